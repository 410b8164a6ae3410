// Building and station designer: the buildings of each system, station layouts and their screens.
#pragma once
#include <cstddef>
#include <cstdint>

struct BMT_texture;
struct KZSTT_station;

// The collision shape a part carries for the shape tests: 13 words.
struct SDT_comp_shape {
    int32_t kind;         // -1 none
    uint32_t angles[3];   // tenths of a degree
    float min[3], max[3]; // corners
    float radius;
    float value1, value2;
};
static_assert(sizeof(SDT_comp_shape) == 52);

// One placed part of a building, station or animal design.
struct SDT_design_comp {
    float position[3];   // design space (buildings rise toward negative z)
    float world[3];      // written by whoever places or poses the part
    uint32_t angles[3];  // tenths of a degree
    uint32_t poly_def_id; // 65535 none
    float radius;        // the part model's bounding radius, where known
    SDT_comp_shape shape;
    // Buildings: the piece, 128 and up shared; stations: the detail class 1-14; animals: the
    // part kind. Every renderer reads it through its own detail table.
    uint32_t piece_id;
    uint8_t render_mode; // an RNT_render_mode
    // Animals: which record of the part's family it hangs on (limb 0-5 as pair * 2 + side,
    // wing 0-3 likewise, antenna 0-1). An index, not a pointer, so a design copied whole still
    // reads its own records.
    uint32_t part_record;
};

constexpr int SDBD_MAX_PARTS = 80;
constexpr int SDBD_RING_LIST_SIZE = 10;

// A building design.
struct SDBDT_build {
    uint32_t part_count; // 0-80
    SDT_design_comp parts[SDBD_MAX_PARTS];
    SDT_design_comp collision; // the building's bounding part
    BMT_texture *texture;      // for part models without a texture of their own
    uint32_t ring_count;       // 0-10
    uint32_t ring_list[SDBD_RING_LIST_SIZE]; // parts the surface turns each frame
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
