// Weapons, explosions and collisions.
#pragma once
#include <cstdint>

// Rail-gun and plasma-cannon shots start their force-feedback kick at most once per frame.
extern uint8_t kzgnrg_fx_started;
extern uint8_t kzgnbm_fx_started;

void kzvp_release_vb();

constexpr int KZMS_MAX_MISSILES = 40;
struct KZMST_missile {
    uint8_t in_use;
    int32_t target_ship; // index in "Ships"
};
extern KZMST_missile *kzms_missiles; // "Missile"
