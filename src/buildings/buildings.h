// Building and station designer: the buildings of each system, station layouts and their screens.
#pragma once
#include <cstddef>
#include <cstdint>

struct BMT_texture;
struct KZSTT_station;

// A building design; its parts come with the building designer.
struct SDBDT_build {
    uint32_t part_count; // up to 80 parts
    BMT_texture *texture; // for part models without a texture of their own
};

// "Building DB": a u32 count, then one design per building type of the current system.
constexpr int SDBD_MAX_BUILDS = 50;
struct SDBDT_build_db {
    uint32_t count;
    SDBDT_build builds[SDBD_MAX_BUILDS];
};
extern SDBDT_build_db *sdbd_build_db;

/* ---- buildings (sys_building_design.cpp) ---- */
void sdbd_init();
void sdbd_load_trains();
// Designs the building types of the system of a catalogue number.
void sdbd_create_sys_build(uint32_t hip_id, SDBDT_build_db *db);
void sdbd_draw_building(int dummy);
void sdbd_draw_design_win();
int sdbd_get_user_input();

/* ---- stations (sys_station_design.cpp) ---- */
void sdst_init();
void sdst_create_station(int dummy);
void sdst_create_station_pieces();
void sdst_set_docking_ports(KZSTT_station *station);
void sd_draw_station(int dummy);
void sdst_draw_design_win();
int sdst_get_user_input();
