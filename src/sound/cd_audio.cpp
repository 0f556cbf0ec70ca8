// Music from the tracks of a CD, and the `cd` command.
#include "sound/cd_audio.h"

#include "core/args.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/text.h"
#include "sound/cd_drive.h"
#include "sound/output.h"
#include "sound/sound.h"

#include <numeric>

namespace {

// Turns requests for a track, from the `cd` command or CDAudio_StartTrack, into calls on the
// drive, and keeps in `cd` what the drive was last told to do. A request is remapped, then checked
// against the disc and started by PlayDiscTrack; the stop, pause and resume functions change the
// drive and `activity` together. CDAudio_FollowVolume has to run every frame, since it collects
// the drive's notice that a track has ended and restarts a looping one. `max_track` is a cached
// reading of the disc: while it is 0, HasDisc looks again.
constexpr int REMAP_SIZE = 100;

enum class Activity { Idle, Playing, Paused };

struct CDAudioState {
    bool enabled = false;
    int max_track = 0; // 0 while no disc is known
    Activity activity = Activity::Idle;
    int track = 0; // after remapping
    bool looping = false;
    std::array<int, REMAP_SIZE> remap{};
    float volume = 0; // the last bgmvolume acted on
} cd;

bool CDAudio_ReadDiscInfo() {
    cd.max_track = CdDrive_TrackCount();
    if (cd.max_track == 0)
        Con_DevWrite(CdDrive_IsReady() ? "CDAudio: no music tracks\n" : "CDAudio: drive not ready\n");
    return cd.max_track > 0;
}

bool HasDisc() {
    return cd.max_track > 0 || CDAudio_ReadDiscInfo();
}

void CDAudio_StopTrack() {
    CdDrive_Stop();
    cd.activity = Activity::Idle;
}

void CDAudio_PauseTrack() {
    if (cd.activity != Activity::Playing)
        return;
    CdDrive_SetPaused(true);
    cd.activity = Activity::Paused;
}

void CDAudio_ResumeTrack() {
    if (cd.activity != Activity::Paused)
        return;
    CdDrive_SetPaused(false);
    cd.activity = Activity::Playing;
}

void PlayDiscTrack(int track, bool looping) {
    if (track < 1 || track > cd.max_track)
        return Con_DevWrite("CDAudio: Bad track number %i.\n", track);
    if (!CdDrive_IsAudioTrack(track))
        return Con_Write("CDAudio: track %i is not audio\n", track);
    // A paused track does not count as playing and is started from its beginning. For one that is
    // playing, the loop flag stays as it was.
    if (cd.activity == Activity::Playing && cd.track == track)
        return;

    // Stopping first leaves the activity Idle if the drive then fails to play.
    CDAudio_StopTrack();
    if (!CdDrive_Play(track))
        return Con_DevWrite("CDAudio: MCI_PLAY failed (%i)\n", track);
    cd.activity = Activity::Playing;
    cd.track = track;
    cd.looping = looping;
    // With the volume off the track is still started, then held at once, so that switching the
    // volume on finds a track to resume.
    if (cd.volume == 0)
        CDAudio_PauseTrack();
}

void CDAudio_NotifyHandler(CdNotification notification) {
    if (notification == CdNotification::None)
        return;
    // This must come before the restart below: while the activity is Playing, PlayDiscTrack takes
    // the same track for one still running and returns.
    cd.activity = Activity::Idle;
    if (notification == CdNotification::Failed) {
        Con_DevWrite("MCI_NOTIFY_FAILURE\n");
        cd.max_track = 0;
    } else if (cd.looping) {
        // The stored track is already remapped; going through CDAudio_StartTrack would map it a
        // second time.
        PlayDiscTrack(cd.track, true);
    }
}

void Reset() {
    cd.enabled = true;
    CDAudio_StopTrack();
    std::iota(cd.remap.begin(), cd.remap.end(), 0);
    CDAudio_ReadDiscInfo();
}

void SwitchOff() {
    CDAudio_StopTrack();
    cd.enabled = false;
}

void Remap() {
    // `cd remap 5 6` has four arguments, so two are given: track 1 becomes 5, track 2 becomes 6,
    // and the rest keep their mapping. With none given, the tracks that differ from their own
    // number are listed.
    const int given = Cmd_ArgCount() - 2;
    for (int track = 1; track < REMAP_SIZE; track++) {
        if (track <= given)
            cd.remap[track] = Com_ParseInt(Cmd_Arg(track + 1));
        else if (given == 0 && cd.remap[track] != track)
            Con_Write("  %i -> %i\n", track, cd.remap[track]);
    }
}

void CDAudio_OpenTray() {
    CDAudio_StopTrack();
    CdDrive_SetDoorOpen(true);
    cd.max_track = 0;
}

void CDAudio_CloseTray() {
    CdDrive_SetDoorOpen(false);
}

void PrintInfo() {
    Con_Write("%i tracks\n", cd.max_track);
    if (cd.activity != Activity::Idle)
        Con_Write("%s %s track %i\n", cd.activity == Activity::Playing ? "Currently" : "Paused",
                  cd.looping ? "looping" : "playing", cd.track);
    Con_Write("Volume is %f\n", cd.volume);
}

constexpr ConsoleCommand DRIVE_COMMANDS[] = {
    {"on", [] { cd.enabled = true; }}, {"off", SwitchOff}, {"reset", Reset}, {"remap", Remap},
    {"close", CDAudio_CloseTray},
};

constexpr ConsoleCommand DISC_COMMANDS[] = {
    {"play", [] { CDAudio_StartTrack(Com_ParseInt(Cmd_Arg(2)), false); }},
    {"loop", [] { CDAudio_StartTrack(Com_ParseInt(Cmd_Arg(2)), true); }},
    {"stop", CDAudio_StopTrack},
    {"pause", CDAudio_PauseTrack},
    {"resume", CDAudio_ResumeTrack},
    {"eject", CDAudio_OpenTray},
    {"info", PrintInfo},
};

bool RunOneOf(std::span<const ConsoleCommand> commands) {
    for (const ConsoleCommand& command : commands) {
        if (Com_EqualsNoCase(Cmd_Arg(1), command.name)) {
            command.handler();
            return true;
        }
    }
    return false;
}

void CDAudio_Command() {
    // These run without looking for a disc, so that the tray can be closed or the drive reset
    // while there is none.
    if (Cmd_ArgCount() < 2 || RunOneOf(DRIVE_COMMANDS))
        return;
    if (HasDisc())
        RunOneOf(DISC_COMMANDS);
    else
        Con_Write("No CD in player.\n");
}

} // namespace

void CDAudio_Init() {
    if (COM_HasArg("-nocdaudio"))
        return;
    Reset();
    if (cd.max_track == 0)
        Con_Write("CDAudio_Init: No CD in player.\n");
    Cmd_AddCommand("cd", CDAudio_Command);
    Con_Write("CD Audio Initialized\n");
}

void CDAudio_Shutdown() {
    SwitchOff();
}

void CDAudio_StartTrack(int track, bool looping) {
    // A number outside the table goes on unmapped, and PlayDiscTrack turns it down as out of
    // range.
    if (cd.enabled && HasDisc())
        PlayDiscTrack(track >= 0 && track < REMAP_SIZE ? cd.remap[track] : track, looping);
}

void CDAudio_FollowVolume() {
    if (!cd.enabled)
        return;
    // With these outputs the playing position stands still, so the mixer soon stops reading the
    // drive. The frame's time moves the track on instead, and it still reaches its end.
    if (sound_dma.kind == OutputKind::None || sound_dma.kind == OutputKind::Simulated)
        CdDrive_Skip(host_frame_seconds);
    CDAudio_NotifyHandler(CdDrive_TakeNotification());

    if (bgmvolume.value == cd.volume)
        return;
    // Whatever number was set, a difference flips between 0 and 1: from 1, setting 0.5 gives 0 and
    // pauses. Writing the result back makes both equal, so the next frame does not flip again.
    cd.volume = cd.volume == 0 ? 1 : 0;
    Cvar_SetNumber("bgmvolume", cd.volume);
    if (cd.volume == 0)
        CDAudio_PauseTrack();
    else
        CDAudio_ResumeTrack();
}
