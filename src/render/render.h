// 3-D rendering: placed models and the scene passes.
#pragma once
#include <cstdint>

// A placed model, and the head of every moving object.
struct RNT_poly {
    float x, y, z; // world units
    float scale;
    uint32_t ax, ay, az; // tenths of a degree
    uint16_t kind;       // kind bits
    float right[3], up[3], forward[3]; // the third is the velocity handed to the sound pool
    uint32_t poly_def_id; // 65535 = none
    uint32_t colour;
    uint8_t in_use;
};
