// Planet surface: the close-up terrain around the viewer.
#pragma once
#include <cstdint>

#include "render/render.h"

void fr_release_vb();

// The planet whose close-up surface is live, and the ring planet whose asteroid field is; null
// when none.
extern RNT_poly *fr_active;
extern RNT_poly *frrg_active;
extern float fr_surface_ceiling; // the planet model's radius minus the planet's radius
extern float fr_view_altitude;   // the camera's distance above the planet, times 1.1
extern uint8_t fr_planet_type;   // 6 = life planet
