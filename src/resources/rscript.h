// Texture scripts: the settings that "scripts/textures.txt" attaches to textures by name.
#pragma once

#include <array>
#include <string>
#include <vector>

struct DrawState;
struct Model;
struct Picture;

constexpr int MAX_RSCRIPTS = 512;
constexpr int MAX_SCRIPT_FRAMES = 20;

// Every number is finite. Textures and models are loaded when the script is found, and are 0 or null when missing.
struct Rscript {
    struct Grass {
        std::string name;
        float density = 0;
        Model* model = nullptr;
    };

    std::string name;
    std::string stage_name;
    std::vector<int> stages; // this script and those that `stage` leads to, each once

    bool map = false;
    std::string map_name; // the script's own name unless given
    int map_texture = 0;

    bool anim = false;
    std::vector<std::string> frame_names;
    std::vector<int> frame_textures;
    float anim_time = 1;
    int current_frame = 0;
    double next_frame_time = 0;

    float texture_scale = 1;
    float scroll_s = 0, scroll_t = 0; // 0 when it does not scroll
    bool turb = false;
    float turb_amount = 0, turb_period = 1; // the period is never 0
    float turbvert = 0;                     // 0 when the vertices stay still

    float alpha = 1;
    bool blend = false;
    bool envmap = false;

    std::array<Grass, 2> grass;

    std::string detail_name;
    int detail_texture = 0;
    float detail_scale = 0;

    bool smokefire = false;
    int smokefire_height = 0;
    float smokefire_rate = 0;

    bool water = false; // has moving caustics
};

// Entry 0 stands for no script and stays as it is.
inline std::array<Rscript, MAX_RSCRIPTS> rscript_table;

void RScript_LoadFile();

// The first script of that name in any case, with the images and models of all its stages loaded; 0 for none.
int RScript_FindByName(std::string_view name);

// The present phase, in radians, of the wave that `turb` and `turbvert` send along an axis.
double RScript_RipplePhase(float along);

// How far `turb` moves the texture coordinate `along` at present; `across` is the other one.
double RScript_Turbulence(const Rscript& script, float along, float across);

// In these three an index outside the table counts as 0. Asking for the texture advances the animation.
int RScript_CurrentAnimTexture(int index);
float RScript_TransformS(float s, int index);
float RScript_TransformT(float t, int index);

// One quad for each stage of the picture's script. `state` gives everything but the texture and its environment.
void RScript_DrawPic(int x, int y, const Picture& picture, const DrawState& state);
