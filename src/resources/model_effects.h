// The effects that a model shows by itself, chosen by its name and its model script.
#pragma once

enum ModelEffectCode {
    MODELFX_NONE = 0,
    MODELFX_MISSILE = 1,
    MODELFX_FIRELAMP = 2,
    MODELFX_BOLT = 3,
    MODELFX_FIRE2 = 4,
    MODELFX_BLUEFIRE = 6,
    MODELFX_BLUEFIRE2 = 7,
    MODELFX_DOWFIRE = 8,
    MODELFX_ENGINEFIRE2 = 9,
    MODELFX_BIGFIRE = 10,
    MODELFX_FOGMAKER = 11,
    MODELFX_FOGMAKERLITE = 12,
    MODELFX_WATERFALL = 13,
    MODELFX_SPARKSHOWER = 14,
    MODELFX_GLOWHALO = 15,
    MODELFX_ALIENBLOOD = 16,
    MODELFX_BOLTFX = 17,
    MODELFX_SUN = 18,
    MODELFX_LASER = 19,
    MODELFX_SPIKE = 20,
    MODELFX_LUX = 21,
    MODELFX_GLOW = 22,
    MODELFX_GIB = 23,
    MODELFX_GRASS = 24,
    MODELFX_LUX2 = 25,
    MODELFX_LASERBEAM = 26,
    MODELFX_FOOTSOUND = 27,
};

struct ModelEffectFields {
    ModelEffectCode code = MODELFX_NONE;
    int parameter = 0;     // the size of the model's corona
    unsigned scripted = 0; // the effects that the model script adds, one bit for each code

    bool Has(ModelEffectCode effect) const { return code == effect || (scripted >> effect & 1); }
};
