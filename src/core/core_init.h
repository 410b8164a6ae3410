// Start-up phases, memory pools and settings.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- start-up phases (init.cpp) ---- */
int init_app();
void in_initialise();
void in_det_start_star_id();
void in_create_object_types();
void in_create_objects();
void in_restart_game();
void in_release_static_vbs();
int in_refresh_conditions();
int in_sound_init(); // init_sound.cpp
