// The building designer's own work areas, shared by its style files and their tests.
#pragma once
#include "buildings/buildings.h"
#include "geometry/geometry.h"

#include <cstdint>

/* ---- the piece catalogue (sys_building_pieces.cpp) ---- */
// In the compile report's order.
enum SDBD_piece : int {
    SDBD_PILLAR1, SDBD_PYLON1,
    SDBD_RW_G_CANOPY1, SDBD_RW_F_CANOPY1, SDBD_RW_SPACER1, SDBD_RW_SPACER2, SDBD_RW_PILLAR1,
    SDBD_RW_BASE1, SDBD_RW_BASE2, SDBD_RW_BASE3, SDBD_RW_BASE4, SDBD_RW_TOP1, SDBD_RW_TOP2,
    SDBD_RW_TOP3,
    SDBD_SCREEN1, SDBD_FOUNDATION1, SDBD_FOUNDATION2, SDBD_FOUNDATION3,
    SDBD_SPACER1, SDBD_SPACER2, SDBD_SPACER3, SDBD_SPACER4, SDBD_SPACER5, SDBD_SPACER6,
    SDBD_SPACER7, SDBD_SPACER8, SDBD_SPACER9,
    SDBD_TERRACE1, SDBD_TERRACE2, SDBD_TERRACE_PILLAR1,
    SDBD_TW_BASE1, SDBD_TW_BASE2, SDBD_TW_BASE3, SDBD_TW_MID1, SDBD_TW_TOP1, SDBD_TW_MID2,
    SDBD_TW_TOP2, SDBD_TW_MID3, SDBD_TW_TOP3, SDBD_TW_MID4, SDBD_TW_TOP4, SDBD_TW_MID5,
    SDBD_TW_TOP5, SDBD_TW_MID6A, SDBD_TW_MID6B, SDBD_TW_MID6C, SDBD_TW_MID6D, SDBD_TW_MID6E,
    SDBD_TW_TOP6, SDBD_TW_RING1, SDBD_TW_RING2, SDBD_TW_BUTTRESS1, SDBD_TW_BUTTRESS2,
    SDBD_TIER1, SDBD_TIER2, SDBD_TIER3, SDBD_TIER4, SDBD_TIER5, SDBD_TIER6,
    SDBD_DISK1, SDBD_DISK2, SDBD_DISK3, SDBD_DISK4, SDBD_DISK5, SDBD_DISK6,
    SDBD_ELEVATOR1, SDBD_ELEVATOR2, SDBD_ELEVATOR3, SDBD_ELEVATOR4, SDBD_ELEVATOR5,
    SDBD_PIECE_COUNT
};
static_assert(SDBD_PIECE_COUNT == 70);
constexpr int SDBD_FREED_BY_DRIVER = SDBD_DISK1; // the driver frees every id before the disks

// The ground pieces, in their report's order.
enum SDBD_ground : int {
    SDBD_EARTHWORK1A, SDBD_EARTHWORK2A, SDBD_EARTHWORK3A, SDBD_EARTHWORK4A,
    SDBD_EARTHWORK1B, SDBD_EARTHWORK2B, SDBD_EARTHWORK3B, SDBD_EARTHWORK4B,
    SDBD_GARDEN1, SDBD_GARDEN2, SDBD_DISK_GARDEN1, SDBD_DISK_GARDEN2,
    SDBD_TREE1, SDBD_TREE2, SDBD_TREE3,
    SDBD_GROUND_COUNT
};

extern uint32_t sdbd_piece_ids[SDBD_PIECE_COUNT];
extern const char *const sdbd_piece_names[SDBD_PIECE_COUNT];
extern uint32_t sdbd_ground_ids[SDBD_GROUND_COUNT];
extern const char *const sdbd_ground_names[SDBD_GROUND_COUNT];

// The copied meshes (the profiles live in the geometry kit's cylinder type table).
enum SDBD_mesh : int {
    SDBD_MESH_BUTTRESS1, SDBD_MESH_BUTTRESS2, SDBD_MESH_BUTTRESS3, SDBD_MESH_BUTTRESS8,
    SDBD_MESH_BUTTRESS9, SDBD_MESH_EARTH_A, SDBD_MESH_EARTH_B, SDBD_MESH_GARDEN,
    SDBD_MESH_FOUND1, SDBD_MESH_FOUND2, SDBD_MESH_PYLON1,
    SDBD_MESH_COUNT
};
extern SDT_poly_def sdbd_meshes[SDBD_MESH_COUNT];

// Texture slot references (slot + 1).
constexpr uint32_t SDBD_BUILD_TEXTURE_SLOT = 52;
constexpr uint32_t SDBD_BUILD_TEXTURE = SDBD_BUILD_TEXTURE_SLOT + 1;
constexpr uint32_t SDBD_GEN_TEXTURE = 51 + 1;     // "textures/build_gen.bmp"
constexpr uint32_t SDBD_STATION_TEXTURE = 3 + 1;  // "textures/station_gen.bmp"
constexpr uint32_t SDBD_ADVERT_TEXTURE = 19 + 1;  // "textures/advert1.bmp"
constexpr uint32_t SDBD_COLOUR_TEXTURE = 22 + 1;  // "textures/colours.bmp"
constexpr uint32_t SDBD_GRASS_TEXTURE = 17 + 1;   // "textures/grass.bmp"
constexpr uint32_t SDBD_TRAIN_TEXTURE = 46 + 1;   // "textures/train.bmp"

// Values the piece builders leave for the generators.
struct SDBDT_piece_values {
    float pillar_radius;
    uint32_t pillar_sides;
    uint32_t pillar_type;
    float slab_quarter, slab_third, slab_half;
    float disk_height, disk_radius, disk_inner, disk_length; // D, R, Ri, L
    float elevator_height;                                   // E
};
extern SDBDT_piece_values sdbd_values;

// Work slots A to C of the style builders.
extern SDT_poly_def sdbd_slots[3];
enum : int { SDBD_SLOT_A, SDBD_SLOT_B, SDBD_SLOT_C };

// A lathe request; the four operations differ in their scales and the step after the lathe.
struct SDBDT_lathe {
    uint32_t sides;
    uint32_t type;
    float r1, r2, r3;
    float length;
    float z_offset;
    uint32_t ax, ay, az;
    uint32_t texture = SDBD_BUILD_TEXTURE;
    uint32_t face_mapping = 0; // the block's texture mode: 0 mirror per segment, else wrap
    uint32_t mode = 2;   // 3 scratch only, 0 merge, 1 and 2 also the model
    bool empty = true;   // empty the composite before merging
    uint32_t *id = nullptr;
    uint32_t spheres = 0;
    float *radius = nullptr;
};

uint32_t sdbd_det_pillar_type();
uint32_t sdbd_det_ring_type();
uint32_t sdbd_det_terrace_top_type();
uint32_t sdbd_det_base_type();
uint32_t sdbd_det_body_type();
uint32_t sdbd_det_spire_type();
void sdbd_create_buttress_piece(SDT_poly_def *piece, float x, float y, float z);
void sdbd_create_cylinder_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l);
void sdbd_create_box_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l);
void sdbd_create_sized_box_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l, float d);
void sdbd_create_tapered_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l, float f);

// Composite helpers.
void sdbd_clear_comp();
void sdbd_add_scratch(float dx, float dy, float dz);
void sdbd_keep_slot(int slot);
void sdbd_add_slot(int slot, float dx, float dy, float dz);
void sdbd_make_model(uint32_t *id, uint32_t spheres);
// A catalogue's model by id (null for none) and a model given back; the station catalogue's too.
void sdbd_free_pd_id(uint32_t *id);
SPT_d3d_poly_def *sdbd_model(uint32_t id);
void sdbd_count_indices();

void sdbd_load_piece_templates();
void sdbd_create_spacer_pieces(); // no draws
void sdbd_create_pillar_piece();  // three draws
void sdbd_create_build_pieces();

/* ---- style piece builders ---- */
void sdbd_create_rw_canopy_pieces();
void sdbd_create_rw_pieces();
void sdbd_create_terrace_pieces();
void sdbd_create_tower_pieces();
void sdbd_create_tier_pieces();
void sdbd_create_disk_pieces();
void sdbd_create_elevator_pieces();
void sdbd_create_earthwork_pieces(uint32_t seed);

/* ---- the design record ---- */
constexpr int SDBD_FREE_MAX_LEGS = 14;
constexpr int SDBD_FREE_MAX_STOREYS = 4;

// One storey of a free-form building: its body, its ring and the pillars about it.
struct SDBDT_storey_area {
    SDT_cylinder_def body_block, ring_block;
    uint32_t pillar_count;
    uint32_t pillar_profile;
    float pillar_thickness, pillar_width;
    SDT_cylinder_def pillar_blocks[SDBD_FREE_MAX_LEGS];
};

struct SDBDT_build_design {
    uint32_t first;
    uint32_t type;      // 0-44, 101-104
    uint32_t texture;   // slot reference
    float radius;
    SDBDT_build build;
    // The style work area.
    int32_t style_mark; // -1 after the reset
    uint32_t style_values[3];
    float build_size;   // S, stored by the finish
    float finish_value; // 10.0
    SDT_cylinder_def blocks[4];
    // The free-form generators' working values.
    uint32_t storeys;
    uint32_t ring_kind;    // 1 a plain ring, 0 a ring with two spokes
    float taper;           // ring or storey scale per storey
    uint32_t crown_count;  // pillars of the crown, 0 none
    uint32_t crown_profile; // 330 or 340
    int32_t crown_length;  // whole units
    SDT_cylinder_def base_block;
    float footprint_x, footprint_y;
    SDT_cylinder_def core_block;
    uint32_t leg_count, leg_kind; // leg kind 1 distorted, 0 bent
    float leg_a, leg_b, leg_t, leg_w; // length, depth, thickness, width
    SDT_cylinder_def leg_blocks[SDBD_FREE_MAX_LEGS];
    SDBDT_storey_area storey_areas[SDBD_FREE_MAX_STOREYS];
    SDT_cylinder_def top_block, crown_block;
};
extern SDBDT_build_design sdbd_design;
extern uint32_t sdbd_current_type;

void sdbd_reset_build(SDBDT_build_design *d);
void sdbd_add_build_comp(SDT_design_comp *part, uint32_t piece_id, uint8_t render_mode,
                         uint32_t poly_def_id, uint32_t index, uint32_t *index_out,
                         const float position[3], float radius);
void sdbd_finish_build(SDBDT_build_design *d);
void sdbd_det_build_extents(SDBDT_build *build);
void sdbd_free_build_comps(SDBDT_build_design *d);
void sdbd_load_build_vertex_buffers(SDBDT_build_design *d);
uint32_t sdbd_find_build_comp_pd_id(uint32_t poly_def_id, const SDT_design_comp *parts,
                                    uint32_t count);
void sdbd_create_build(SDBDT_build *destination, uint32_t texture);
// A generator's part: appended at (x, y, z), the count raised; its index.
uint32_t sdbd_place(SDBDT_build_design *d, uint32_t poly_def_id, float x, float y, float z,
                    uint32_t piece_id, uint8_t render_mode);
void sdbd_set_collision(SDBDT_build_design *d, float size);

void sdbd_create_foundation_build(SDBDT_build_design *d);
void sdbd_create_terrace_build(SDBDT_build_design *d);
void sdbd_create_tower_build(SDBDT_build_design *d);
void sdbd_create_rw_build(SDBDT_build_design *d);
void sdbd_create_disk_build(SDBDT_build_design *d);
void sdbd_create_elevator_build(SDBDT_build_design *d);
void sdbd_create_earthwork_build(SDBDT_build_design *d);
void sdbd_create_free_build(SDBDT_build_design *d);
void sdbd_create_free_type101(SDBDT_build_design *d);
void sdbd_create_free_type102(SDBDT_build_design *d);
void sdbd_create_free_type103(SDBDT_build_design *d);
void sdbd_create_free_type104(SDBDT_build_design *d);
// The free-form leg mesh into the piece, with the building texture (one draw).
void sdbd_pick_leg_mesh(SDT_poly_def *piece);

/* ---- building textures ---- */
constexpr int SDBD_MAX_TEXTURE_NAMES = 200;
constexpr int SDBD_TEXTURE_NAME_SIZE = 100;
extern char sdbd_texture_names[SDBD_MAX_TEXTURE_NAMES][SDBD_TEXTURE_NAME_SIZE];
extern uint32_t sdbd_texture_count;
void sdbd_list_build_textures();
void sdbd_assign_build_texture();

/* ---- the design screen (screens/design/building_design.cpp) ---- */
struct WNT_window;
struct WNT_pane;
extern uint32_t sdbd_view_mode;     // 0-6
extern uint32_t sdbd_view_angle[3]; // tenths of a degree
extern uint32_t sdbd_shown_type;
extern WNT_window *sdbd_main_win;
void sdbd_create_main_win();
void sdbd_init_main_win();
void sdbd_init_view_pane(WNT_pane *pane, uint32_t view_mode, uint32_t ax, uint32_t ay,
                         uint32_t az, int32_t x, int32_t y, void (*callback)(uint32_t, uint32_t));
void sdbd_main_win_cb(uint32_t pane, uint32_t gadget);
