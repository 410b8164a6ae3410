// Start-up phases, memory pools and settings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

/* ---- start-up phases (init.cpp) ---- */
int init_app();
void in_initialise();
void in_det_start_star_id();
void in_create_object_types();
void in_create_objects();
void in_restart_game();
void in_release_static_vbs();
int in_refresh_conditions();

/* ---- text line reader (init_read_line.cpp) ---- */
constexpr int IN_LINE_SIZE = 200; // a read takes at most 199 characters and the terminator
uint8_t in_read_line(FILE *fp, char *buffer);
