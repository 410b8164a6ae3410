// DirectDraw- and Direct3D-shaped display and device calls.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- display (dd_lib.cpp) ---- */
int dd_flip_primary(); // 0 on success
void dd_release_display();

/* ---- Direct3D device (d3d_lib.cpp) ---- */
void d3d_release_device();
