// 3-D rendering: placed models and the scene passes.
#pragma once
#include <cstdint>

// One placed model. Ships, missiles and other moving objects begin with this header.
struct RNT_poly {
    float position[3];
    float scale;
    uint32_t ax, ay, az; // tenths of a degree
    uint32_t kind;
    float forward[3];   // the three orientation vectors; the third is the heading
    float up[3];
    float direction[3];
    uint8_t in_use;
};
