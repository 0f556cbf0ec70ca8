// Records and plays demos. A demo is a line with a CD track, then frames: a length, the view angles and a message.
#include "client/demo.h"

#include "client/client.h"
#include "client/cvars.h"
#include "client/screen.h"
#include "core/byte_reader.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/host_state.h"
#include "core/numbers.h"

namespace {

// Records the messages a client receives and later feeds them back as if they came from the
// network. CL_GetMessage chooses the source: GetDemoMessage waits until a frame is due and reads
// it into net_incoming, while GetNetworkMessage takes a message from the connection and appends it
// to an open recording. `recording` and `playback` hold the files, and flags in cl_persist tell
// the rest of the client about them, so file and flag must change together. Playback ends itself
// when a frame can't be read in full.
constexpr std::string_view EXTENSION = ".dem";
// Four bytes of length and three angles of four bytes each.
constexpr int FRAME_HEADER_SIZE = 16;
constexpr size_t MAX_TRACK_LINE = 16;

// last_frame starts at -1, which matches no frame number, so the first frame of a timed demo is
// not taken for one already served.
struct TimedemoCounters {
    int start_frame = 0, last_frame = -1;
    double start_time = 0;
};

std::optional<File> recording;
std::optional<FileStream> playback;
TimedemoCounters timing;

bool IsLocalCommand() {
    return cmd_origin == CommandOrigin::Local;
}

void CloseRecording() {
    recording.reset();
    cl_persist.demo_recording = false;
}

// A failure ends the recording.
bool WriteToDemo(ByteSpan bytes) {
    // The caller must have made sure that a recording is open; it is used unchecked here.
    if (recording->Write(bytes))
        return true;
    Con_Write("ERROR: couldn't write the demo; recording stopped.\n");
    CloseRecording();
    return false;
}

bool CL_RecordDemoFrame(ByteSpan message) {
    MessageBuffer<FRAME_HEADER_SIZE + NET_MAX_MESSAGE> frame;
    // Length, angles, message: ReadDemoFrame relies on this order.
    SZ_PutLong(frame, static_cast<int>(message.size()));
    for (int axis = 0; axis < 3; axis++)
        SZ_PutFloat(frame, cl.view_angles[axis]);
    SZ_AppendBytes(frame, message);
    return WriteToDemo(frame.Contents());
}

void StartRecording(const std::string& name, int track) {
    // A recording already under way is completed first, so its closing message goes into its own
    // file.
    CL_EndDemoRecording();
    const std::optional<std::string> path = COM_GamePath(name);
    Con_Write("recording to %s.\n", path.value_or(name).c_str());
    if (path)
        recording = File::Open(*path, File::Mode::Write);
    if (!recording)
        return Con_Write("ERROR: couldn't open.\n");
    cl_persist.forced_cd_track = track;
    // Set before the first write: if that fails, WriteToDemo closes the recording and clears the
    // flag, and setting it afterwards would leave it on with no file.
    cl_persist.demo_recording = true;
    WriteToDemo(AsBytes(Com_Format("%i\n", track)));
}

int ReadTrackLine() {
    std::string line;
    // Read byte by byte so that the stream stops exactly at the first frame. Characters beyond
    // MAX_TRACK_LINE are consumed but not kept, and the end of the file also ends the line.
    for (uint8_t byte = 0; playback->Read({&byte, 1}) == 1 && byte != '\n';)
        if (line.size() < MAX_TRACK_LINE)
            line += static_cast<char>(byte);
    return Com_DecimalInt(line);
}

bool StartPlayback(std::string_view demo) {
    const std::string name = COM_EnsureExtension(demo, EXTENSION);
    CL_CloseConnection();
    CL_EndDemoRecording();
    Con_Write("Playing demo from %s.\n", name.c_str());
    playback = COM_FindFile(name);
    if (!playback) {
        Con_Write("ERROR: couldn't open.\n");
        // Stops the demo loop, so CL_PlayNextDemo does nothing after a demo that can't be opened.
        cl_persist.demo_index = DEMO_LOOP_OFF;
        SCR_LeaveLoadingScreen();
        return false;
    }
    cl_persist.demo_playback = true;
    cl_persist.state = ConnectionState::Connected;
    cl_persist.forced_cd_track = ReadTrackLine();
    return true;
}

void CL_ReportTimedemo() {
    cl_persist.timedemo = false;
    // The frame of the command is left out: started in frame 100 and ended in frame 301, the demo
    // counts 200 frames. The lower limit of 0 covers a demo that ends in its first frame.
    const int frames = std::max(host_frame_number - timing.start_frame - 1, 0);
    // An elapsed time of 0 is taken as one second, to keep the division below defined.
    const double elapsed = host_real_seconds - timing.start_time, seconds = elapsed == 0 ? 1 : elapsed;
    Con_Write("%i frames %5.7f seconds %5.7f fps\n", frames, seconds, frames / seconds);
}

bool IsNextFrameDue() {
    // Messages of the sign-on are handed out at once, without waiting for the clock or for
    // `demopause`.
    if (cl_persist.signon != SIGNON_COMPLETE)
        return true;
    if (demopause.IsOn())
        return false;
    // In normal playback a frame is due once the client's time has passed the newest server time.
    // A timed demo ignores the clock and takes one message per host frame.
    if (!cl_persist.timedemo)
        return cl.time > cl.server_times[0];
    if (timing.last_frame == host_frame_number)
        return false;
    timing.last_frame = host_frame_number;
    // The frame of the command loaded the level, and does not count.
    if (host_frame_number == timing.start_frame + 1)
        timing.start_time = host_real_seconds;
    return true;
}

// False at the end of the file.
bool ReadDemoFrame() {
    const Bytes header = playback->Read(FRAME_HEADER_SIZE);
    // Too few bytes for a header count as the end of the demo, as does a message cut short below.
    if (header.size() < FRAME_HEADER_SIZE)
        return false;
    ByteReader reader(header);
    const int length = reader.I32();
    const Vec3 angles = reader.Vector();
    // Checked before the length is used to size the read into net_incoming.
    if (length < 0 || length > MAX_MSGLEN)
        Host_Error("Demo message > MAX_MSGLEN");
    // The newest angles go first and the previous ones move to second place; the right side is
    // built before the assignment, so the old value is still there to copy. Angles that are not
    // finite become zero.
    cl.server_view_angles = {std::isfinite(Length(angles)) ? angles : Vec3{}, cl.server_view_angles[0]};
    net_incoming.length = length;
    return playback->Read(net_incoming.storage.first(static_cast<size_t>(length))) == static_cast<size_t>(length);
}

NetResult GetDemoMessage() {
    if (!IsNextFrameDue())
        return NetResult::Nothing;
    if (ReadDemoFrame())
        return NetResult::Reliable;
    CL_EndDemoPlayback();
    SCR_LeaveLoadingScreen();
    return NetResult::Nothing;
}

NetResult GetNetworkMessage() {
    NetResult result = NET_GetMessage(cl_persist.connection);
    // A message holding just svc_nop is skipped and the next one fetched, so keepalives reach
    // neither the caller nor the recording.
    while (result == NetResult::Unreliable && net_incoming.length == 1 && net_incoming.storage[0] == svc_nop) {
        Con_Write("<-- server to client keepalive\n");
        result = NET_GetMessage(cl_persist.connection);
    }
    const bool received = result == NetResult::Reliable || result == NetResult::Unreliable;
    // While `demopause` is on, messages still reach the client but are left out of the file.
    if (received && recording && !demopause.IsOn())
        CL_RecordDemoFrame(net_incoming.Contents());
    return result;
}

} // namespace

NetResult CL_GetMessage() {
    return cl_persist.demo_playback ? GetDemoMessage() : GetNetworkMessage();
}

void CL_RecordCommand() {
    if (!IsLocalCommand())
        return;
    const int arguments = Cmd_ArgCount() - 1;
    if (arguments < 1 || arguments > 3)
        return Con_Write("record <demoname> [<map> [cd track]]\n");
    if (Cmd_Arg(1).find("..") != std::string::npos)
        return Con_Write("Relative pathnames are not allowed.\n");
    // Without a map the recording must begin before the connection, so that it contains the
    // messages of the sign-on.
    if (arguments == 1 && CL_IsConnected())
        return Con_Write("Can not record - already connected to server\n"
                         "Client demo recording must be started before connecting\n");

    // The name and the track are worked out before Cmd_RunLine, which runs another command with
    // arguments of its own.
    const std::string name = COM_EnsureExtension(Cmd_Arg(1), EXTENSION);
    const int track = arguments == 3 ? Com_DecimalInt(Cmd_Arg(3)) : NO_FORCED_TRACK;
    if (arguments == 3)
        Con_Write("Forcing CD track to %i\n", track);
    if (arguments >= 2)
        Cmd_RunLine("map " + Com_AsOneWord(Cmd_Arg(2)));
    StartRecording(name, track);
}

void CL_StopRecordCommand() {
    if (!IsLocalCommand())
        return;
    if (!recording)
        return Con_Write("Not recording a demo.\n");
    CL_EndDemoRecording();
}

void CL_PlaydemoCommand() {
    if (!IsLocalCommand())
        return;
    if (Cmd_ArgCount() != 2)
        return Con_Write("playdemo <demoname> : plays a demo\n");
    StartPlayback(Cmd_Arg(1));
}

void CL_TimedemoCommand() {
    if (!IsLocalCommand())
        return;
    if (Cmd_ArgCount() != 2)
        return Con_Write("timedemo <demoname> : gets demo speeds\n");
    if (!StartPlayback(Cmd_Arg(1)))
        return;
    cl_persist.timedemo = true;
    // last_frame falls back to -1 here. The start time is provisional, as IsNextFrameDue sets it
    // again in the first frame that counts.
    timing = {.start_frame = host_frame_number, .start_time = host_real_seconds};
}

void CL_EndDemoRecording() {
    constexpr uint8_t LAST_MESSAGE[] = {svc_disconnect};
    // The closing svc_disconnect makes playback end like a server that hangs up. If writing it
    // fails, WriteToDemo has already closed the recording and reported the error.
    if (!recording || !CL_RecordDemoFrame(LAST_MESSAGE))
        return;
    CloseRecording();
    Con_Write("Completed demo\n");
}

void CL_EndDemoPlayback() {
    if (!cl_persist.demo_playback)
        return;
    playback.reset();
    cl_persist.demo_playback = false;
    cl_persist.state = ConnectionState::Disconnected;
    cl_persist.signon = SIGNON_NONE;
    if (cl_persist.timedemo)
        CL_ReportTimedemo();
}

void CL_PlayNextDemo() {
    int& index = cl_persist.demo_index;
    if (index == DEMO_LOOP_OFF)
        return;
    // Past the last name the loop starts over. If the first name is empty too, there is nothing to
    // play and the loop is turned off.
    if (index >= MAX_DEMOS || cl_persist.demo_names[static_cast<size_t>(index)].empty())
        index = 0;
    const std::string_view name = cl_persist.demo_names[static_cast<size_t>(index)];
    if (name.empty()) {
        index = DEMO_LOOP_OFF;
        return Con_Write("No demos listed with startdemos\n");
    }
    SCR_EnterLoadingScreen();
    // The command is queued, so it runs after the index has moved on. A failed start can then set
    // DEMO_LOOP_OFF without the increment spoiling it.
    Cbuf_PrependText("playdemo " + Com_AsOneWord(name) + "\n");
    index++;
}
