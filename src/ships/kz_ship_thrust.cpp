// The length factor of engine flames, read by the flame and vapour-trail drawing.
#include "ships/ships.h"

/*
==================
kz_det_engine_thrust

Forward flames grow with acceleration and speed (at most 4); retro flames with braking and
reversing (at least -100). A ship at rest, speed exactly 0, shows none.
==================
*/
float kz_det_engine_thrust(float acceleration, float speed, uint32_t kind)
{
    float value = 0.0f;
    if (kind == 140 || kind == 141) {
        if (acceleration > 0.0f || (acceleration == 0.0f && speed > 0.5f)) {
            value = acceleration * 20.0f;
            if (speed > 0.0f)
                value += speed;
        }
        if (speed == 0.0f)
            value = 0.0f;
        float r = value * 0.5f;
        return r > 4.0f ? 4.0f : r;
    }
    if (kind == 142) {
        if (acceleration < 0.0f || (acceleration == 0.0f && speed < -0.5f)) {
            value = acceleration * 20.0f;
            if (speed < 0.0f)
                value += speed;
        }
        if (speed == 0.0f)
            value = 0.0f;
        float r = value * 0.5f;
        return r < -100.0f ? -100.0f : r;
    }
    return 0.0f;
}
