// The recipe of every sound effect.
#include "sample/audio/audio.h"

#include "sample/audio/synth.h"
#include "sample/catalog.h"

namespace sample {

namespace {

using enum Voice;

// Keeps the sound effects as tables of tones and renders them into WAVE data among the game's
// packed files. AddRecipes mixes the tones of a recipe into one signal, joins its ends if it is to
// loop, scales it to its peak and stores it under its name. The sounds of the first two tables
// play once, those in LOOPS repeat from their first sample, so a new effect needs only a row in
// the right table. The overlap is the length in seconds of the crossfade that joins the ends of a
// loop.
constexpr float LOOP_OVERLAP = 0.2f;

// The tones are mixed by their own start times, not played in turn, and the last one to end sets
// the length. SOUND_HEALTH has short slides at 0 and 0.08 s and a bell from 0.16 s to 0.66 s, so
// it lasts 0.66 s.
struct Recipe {
    // The path below sound/, extension included: misc/talk.wav is stored as sound/misc/talk.wav.
    const char* name;
    // The loudest sample as a share of full scale, at most 1. Record scales to it whatever the
    // tones add up to, so gains only weigh the tones of one recipe against each other, and
    // doubling them all changes nothing.
    float peak;
    // Start, length and attack are in seconds, pitches and tremolo in hertz. Decay works on the
    // age of the tone from 0 to 1, so 3 brings it down to about a twentieth by its end at any
    // length, and 0 holds the level. Take {Rumble, 0, 0.55f, 3500, 250, 1.4f, 6}: half-way, at
    // 0.275 s, the pitch is about 935 Hz and the level 1.4 * exp(-3), about 0.07. Values left out
    // at the end take the defaults of Tone.
    std::vector<Tone> tones; // voice, start, length, from pitch, to pitch, gain, decay, attack, tremolo
};

// clang-format off
const Recipe GAME_SOUNDS[] = {
    {SOUND_SCATTER_FIRE, 0.95f, {{Rumble, 0, 0.55f, 3500, 250, 1.4f, 6}, {Sine, 0, 0.2f, 150, 45},
                                 {Hiss, 0.3f, 0.05f, 2200, 1800, 0.35f}, {Bell, 0.39f, 0.08f, 900, 880, 0.2f}}},
    {SOUND_LAUNCHER_FIRE, 0.9f, {{Sine, 0, 0.3f, 120, 38}, {Rumble, 0, 0.25f, 1500, 300},
                                 {Hiss, 0.02f, 0.8f, 1700, 500, 0.9f, 3.5f, 0.06f}}},
    {SOUND_NO_AMMO, 0.4f, {{Hiss, 0, 0.03f, 2800, 2400}, {Bell, 0.04f, 0.06f, 1300, 1250, 0.5f}}},
    {SOUND_JUMP, 0.35f, {{Throat, 0, 0.17f, 128, 150, 0.6f, 3, 0.02f}, {Hiss, 0, 0.2f, 900, 1400, 0.5f, 3, 0.02f}}},
    {SOUND_LAND, 0.55f, {{Sine, 0, 0.16f, 105, 48}, {Rumble, 0, 0.18f, 900, 200, 0.8f}}},
    {SOUND_PLAYER_PAIN, 0.7f, {{Throat, 0, 0.3f, 185, 115, 1, 2.5f, 0.015f}, {Hiss, 0, 0.25f, 1100, 800, 0.3f}}},
    {SOUND_PLAYER_DEATH, 0.8f, {{Throat, 0, 1, 205, 72, 1, 2.5f, 0.03f, 13}, {Rumble, 0.6f, 0.3f, 600, 120}}},
    {SOUND_BURN, 0.6f, {{Hiss, 0, 0.55f, 3200, 2200, 1, 3, 0.02f}, {Crackle, 0, 0.5f, 1800, 1500, 1, 2},
                        {Throat, 0, 0.3f, 215, 150, 0.5f, 3, 0.02f}}},
    {SOUND_SENTINEL_SIGHT, 0.8f, {{Reed, 0, 0.9f, 62, 98, 1, 1.5f, 0.08f, 24}, {Reed, 0.1f, 0.8f, 93, 147, 0.6f, 1.5f, 0.1f},
                                  {Bell, 0, 0.7f, 311, 311, 0.6f}}},
    {SOUND_SENTINEL_ATTACK, 0.85f, {{Hiss, 0, 0.3f, 400, 1500, 0.6f, 0, 0.25f}, {Sine, 0.28f, 0.3f, 95, 40, 1.3f},
                                    {Bell, 0.28f, 0.4f, 175, 168, 0.7f}, {Rumble, 0.28f, 0.3f, 1400, 200}}},
    {SOUND_SENTINEL_PAIN, 0.7f, {{Bell, 0, 0.45f, 392, 370}, {Bell, 0, 0.35f, 563, 540, 0.6f},
                                 {Reed, 0, 0.3f, 130, 80, 0.5f, 3, 0.01f, 32}}},
    {SOUND_SENTINEL_DEATH, 0.9f, {{Reed, 0, 1.2f, 170, 30, 0.8f, 2, 0.01f, 17}, {Bell, 0, 0.5f, 330, 310, 0.6f},
                                  {Rumble, 0.6f, 0.8f, 1100, 90, 1.5f}, {Bell, 0.65f, 0.6f, 147, 140},
                                  {Crackle, 0.65f, 0.8f, 1200, 700, 1, 2}}},
    {SOUND_HEALTH, 0.5f, {{Sine, 0, 0.09f, 300, 520}, {Sine, 0.08f, 0.09f, 380, 660}, {Bell, 0.16f, 0.5f, 880, 880, 0.7f}}},
    {SOUND_ARMOR, 0.55f, {{Hiss, 0, 0.12f, 1500, 3000, 0.6f}, {Bell, 0.06f, 0.5f, 294, 294}, {Bell, 0.14f, 0.5f, 440, 440}}},
    {SOUND_AMMO, 0.5f, {{Hiss, 0, 0.05f, 1700, 1400}, {Bell, 0.02f, 0.1f, 740, 730, 0.6f}, {Hiss, 0.1f, 0.06f, 2400, 2000},
                        {Bell, 0.11f, 0.16f, 990, 980, 0.6f}}},
    {SOUND_WEAPON, 0.65f, {{Hiss, 0, 0.14f, 800, 2000, 0.7f, 1}, {Sine, 0.14f, 0.14f, 160, 70},
                           {Bell, 0.14f, 0.6f, 220, 220}, {Bell, 0.24f, 0.6f, 587, 587, 0.5f}}},
    {SOUND_RESPAWN, 0.45f, {{Sine, 0, 0.45f, 290, 1170, 0.6f, 0, 0.3f, 22}, {Bell, 0.38f, 0.6f, 1175, 1175}}},
    {SOUND_MOVER_STOP, 0.7f, {{Sine, 0, 0.35f, 80, 42}, {Rumble, 0, 0.45f, 700, 110}, {Bell, 0, 0.3f, 131, 128, 0.3f}}},
    {SOUND_BUTTON, 0.6f, {{Hiss, 0, 0.05f, 1500, 1100}, {Sine, 0.05f, 0.12f, 180, 90}, {Bell, 0.1f, 0.5f, 587, 587, 0.5f}}},
    {SOUND_TELEPORT, 0.7f, {{Hiss, 0, 0.9f, 500, 3300, 0.8f, 3, 0.1f}, {Sine, 0, 0.8f, 147, 1175, 0.7f, 3, 0.05f, 19},
                            {Bell, 0.15f, 0.9f, 880, 880, 0.4f}}},
    {SOUND_SECRET, 0.55f, {{Bell, 0, 0.9f, 587, 587}, {Bell, 0.13f, 0.9f, 880, 880}, {Bell, 0.26f, 0.9f, 784, 784},
                           {Bell, 0.39f, 1.3f, 1319, 1319}}},
};

// The engine asks for these by name.
const Recipe ENGINE_SOUNDS[] = {
    {"misc/menu1.wav", 0.3f, {{Bell, 0, 0.12f, 880, 880}}},
    {"misc/menu2.wav", 0.4f, {{Bell, 0, 0.25f, 587, 587}, {Bell, 0.07f, 0.4f, 880, 880}}},
    {"misc/menu3.wav", 0.3f, {{Hiss, 0, 0.025f, 2200, 2000}, {Bell, 0, 0.08f, 1175, 1175, 0.6f}}},
    {"misc/talk.wav", 0.35f, {{Sine, 0, 0.1f, 784, 784}, {Sine, 0.08f, 0.25f, 1175, 1175}}},
    {"misc/h2ohit1.wav", 0.6f, {{Hiss, 0, 0.6f, 2400, 700, 1, 4, 0.02f}, {Sine, 0.02f, 0.12f, 170, 420, 0.5f},
                                {Sine, 0.2f, 0.07f, 420, 800, 0.2f}, {Sine, 0.33f, 0.06f, 560, 1000, 0.12f}}},
    {"autofoot.wav", 0.2f, {{Rumble, 0, 0.09f, 1100, 300}, {Sine, 0, 0.07f, 110, 70, 0.6f}}},
    {"demon/dland2.wav", 0.55f, {{Sine, 0, 0.22f, 85, 40}, {Rumble, 0, 0.25f, 650, 130}}},
    {"wizard/hit.wav", 0.55f, {{Hiss, 0, 0.35f, 2800, 800}, {Sine, 0, 0.2f, 620, 160, 0.5f, 5, 0.003f, 45}}},
    {"hknight/hit.wav", 0.6f, {{Rumble, 0, 0.35f, 2400, 400}, {Crackle, 0, 0.35f, 1500, 1200, 1, 2}}},
    {"weapons/tink1.wav", 0.35f, {{Bell, 0, 0.14f, 2350, 2300}, {Hiss, 0, 0.02f, 3200, 3000}}},
    {"weapons/ric1.wav", 0.35f, {{Sine, 0, 0.3f, 3100, 1300, 0.6f, 4, 0.003f, 70}, {Hiss, 0, 0.05f, 3000, 2200}}},
    {"weapons/ric2.wav", 0.35f, {{Sine, 0, 0.38f, 2500, 850, 0.6f, 4, 0.003f, 55}, {Hiss, 0, 0.05f, 2600, 2000}}},
    {"weapons/ric3.wav", 0.35f, {{Sine, 0, 0.22f, 3700, 1900, 0.6f, 4, 0.003f, 90}, {Hiss, 0, 0.04f, 3300, 2600}}},
    {"weapons/r_exp3.wav", 0.98f, {{Rumble, 0, 1.5f, 1600, 60, 1.5f, 4}, {Sine, 0, 0.6f, 90, 28, 1.2f, 4},
                                   {Hiss, 0, 0.12f, 2500, 900}, {Crackle, 0.15f, 1.1f, 1300, 600, 0.5f, 3}}},
    {"weapons/lhit.wav", 0.6f, {{Reed, 0, 0.5f, 110, 100, 0.6f, 2, 0.003f, 47}, {Hiss, 0, 0.5f, 3200, 2600, 1, 3, 0.003f, 31},
                                {Crackle, 0, 0.5f, 2600, 2200, 1, 1}}},
    {"weapons/lstart.wav", 0.7f, {{Hiss, 0, 0.2f, 3400, 1500}, {Rumble, 0, 0.9f, 2200, 160, 1, 4, 0.003f, 23}}},
    {"ambience/thunder1.wav", 0.9f, {{Rumble, 0, 0.7f, 1500, 250, 0.8f, 3, 0.02f, 14}, {Rumble, 0.1f, 4, 240, 55, 1, 3, 0.25f, 2.3f},
                                     {Rumble, 1.1f, 2.4f, 160, 60, 0.6f, 3, 0.3f, 5}}},
};

// The steady tones have a decay of 0 and run to the end, so the level matches where the loop
// closes. CloseLoop keeps nine tenths of the length less the overlap: 2 s become 1.6 and 4 s
// become 3.4. The tremolo fits whole cycles into that, or nearly: 10 * 1.6 = 16 for
// SOUND_DOOR_MOVE, 0.588 * 3.4 = 2 for SOUND_HUM. A change of length therefore calls for new
// rates. Passing tones, such as the short ones in the water, must end before the cut.
const Recipe LOOPS[] = {
    {SOUND_DOOR_MOVE, 0.5f, {{Rumble, 0, 2, 230, 230, 1, 0, 0.003f, 10}, {Reed, 0, 2, 50, 50, 0.3f, 0},
                             {Crackle, 0, 2, 700, 700, 0.4f, 0}}},
    {SOUND_LIFT_MOVE, 0.45f, {{Reed, 0, 2, 75, 75, 0.7f, 0, 0.003f, 5}, {Hiss, 0, 2, 1300, 1300, 0.3f, 0, 0.003f, 10},
                              {Rumble, 0, 2, 150, 150, 0.5f, 0}}},
    {SOUND_TORCH, 0.45f, {{Rumble, 0, 4, 260, 260, 0.35f, 0}, {Crackle, 0, 4, 2300, 2300, 0.8f, 0},
                          {Crackle, 0, 4, 900, 900, 0.4f, 0}}},
    {SOUND_HUM, 0.35f, {{Sine, 0, 4, 55, 55, 1, 0}, {Reed, 0, 4, 110, 110, 0.4f, 0, 0.003f, 0.588f},
                        {Sine, 0, 4, 330, 330, 0.12f, 0, 0.003f, 2.94f}}},
    {"ambience/water1.wav", 0.4f, {{Hiss, 0, 6, 650, 650, 0.5f, 0, 0.003f, 0.77f}, {Hiss, 0, 6, 1700, 1700, 0.2f, 0, 0.003f, 1.35f},
                                   {Sine, 0.9f, 0.08f, 450, 900, 0.4f}, {Sine, 2.3f, 0.07f, 620, 1150, 0.3f},
                                   {Sine, 2.6f, 0.1f, 330, 700, 0.4f}, {Sine, 4.2f, 0.08f, 520, 1000, 0.3f}}},
    {"ambience/wind2.wav", 0.4f, {{Rumble, 0, 9, 280, 280, 0.6f, 0, 0.003f, 0.253f}, {Hiss, 0.5f, 4, 380, 720, 0.9f, 2, 2.5f},
                                  {Hiss, 3.5f, 4, 800, 420, 0.8f, 2, 2}}},
};
// clang-format on

void AddRecipes(Game& game, std::span<const Recipe> recipes, bool looping) {
    for (const Recipe& recipe : recipes) {
        // Starts empty for each recipe; Play lengthens it as far as a tone needs and adds to what
        // is there.
        Signal signal;
        for (const Tone& tone : recipe.tones)
            Play(signal, tone);
        // Must come after the last tone and before Record, since the crossfade can change which
        // value is the loudest.
        if (looping)
            CloseLoop(signal, LOOP_OVERLAP);
        formats::Wav wav = Record({signal}, recipe.peak);
        // With no loop length set, the loop runs to the end of the samples, which is just the part
        // that CloseLoop kept.
        if (looping)
            wav.loop_start = 0;
        game.packed[std::string("sound/") + recipe.name] = formats::WriteWav(wav);
    }
}

} // namespace

// Only the loops may pass true: CloseLoop would cut the last tenth and more off a sound that plays
// once, and lay part of its end over its attack.
void AddSounds(Game& game) {
    AddRecipes(game, GAME_SOUNDS, false);
    AddRecipes(game, ENGINE_SOUNDS, false);
    AddRecipes(game, LOOPS, true);
}

} // namespace sample
