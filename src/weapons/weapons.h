// Weapons, explosions and collisions.
#pragma once
#include <cstdint>

#include "render/render.h"

// Rail-gun and plasma-cannon shots start their force-feedback kick at most once per frame.
extern uint8_t kzgnrg_fx_started;
extern uint8_t kzgnbm_fx_started;

void kzvp_release_vb();

constexpr int KZ_MAX_MISSILES = 40;

// A missile in flight; a record is in use while its placed model's in-use flag is set.
struct KZMST_missile {
    RNT_poly poly;
    int32_t target_ship; // index in "Ships"
};
// "Missile", allocated at start-up; nullptr before.
extern KZMST_missile *kzms_missiles;
