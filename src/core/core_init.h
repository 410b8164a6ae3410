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

/* ---- pools (init.cpp) ---- */
void *in_malloc(uint32_t size, const char *label);
constexpr uint32_t IN_TEXT_BUFFER_SIZE = 20000;
extern char *ut_text_buffer; // "Text Buffer", shared by contract and message texts
