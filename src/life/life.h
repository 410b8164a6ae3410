// Life designer: animals with their animations and vegetation (their design screens are in
// screens/). May include the folders up to systems.
#pragma once
#include <cstddef>
#include <cstdint>

#include "geometry/geometry.h"

struct SPT_d3d_poly_def;

/* ---- animals (sys_animal_design.cpp, sys_animal_design_win.cpp) ---- */
constexpr int SDAN_MAX_FRAMES = 1000;
constexpr int SDAN_JOINTS = 12;

// An animation as "animations/sdan_%s.anim" stores it: a 16-byte head, then the frames.
struct SDANT_animation {
    uint32_t frame_count; // frames in use
    uint32_t head[3];
    uint32_t frames[SDAN_MAX_FRAMES][SDAN_JOINTS][3]; // x, y, z angles in tenths of a degree
};

/* ---- animation frames (sys_animal_design.cpp) ---- */
// a and b point at one joint's triple in two frames; frames lie 12 triples apart.
void sd_interpolate_anim_angles(uint32_t *a, const uint32_t *b, uint32_t steps);
void sd_resample_anim_frames(const SDANT_animation *source, SDANT_animation *target);
static_assert(sizeof(SDANT_animation) == 144016);
static_assert(offsetof(SDANT_animation, frames) == 16);

/* ---- animal designs ---- */
constexpr int SDAN_MAX_PARTS = 100;
constexpr int SDAN_ANIM_SETS = 4; // standing, running, walking, flying

// Part kinds.
constexpr uint32_t SDAN_KIND_BODY = 4;

// One animated family's place in its animation.
struct SDANT_anim_channel {
    uint32_t frame;
    uint32_t animation; // which animation of the store it plays
    int32_t rest[3];    // the body's angles when it has no animation
};

// The animations of one movement mode: 11 words.
struct SDANT_anim_set {
    uint32_t front_pair, middle_pair, back_pair, wing, antenna, tail, head, body;
    uint32_t front_offset; // 1: the front pair runs half a cycle behind the back pair
    uint32_t spare;
    float speed; // world units per frame
};

struct SDANT_body {
    int32_t angles[3]; // tenths of a degree
    uint32_t channel;  // the channel the record follows
};

// A leg or an arm: kinds 12-15, segment k hangs below segment k - 1.
struct SDANT_limb {
    uint32_t in_use;
    float attach[3];    // from the animal's origin
    uint32_t body_slot; // the part the limb hangs on
    uint32_t rest[4][3];
    float length[3];
    uint32_t angles[4][3]; // joints 0-3, written by the animation
    uint32_t pairing;      // 1 on a pair's second limb
    float height;
    uint32_t mirror; // 1 on a pair's second limb
    uint32_t channel;
};

struct SDANT_limb_pair {
    SDANT_limb limbs[2]; // first side, mirrored side
    SDANT_anim_channel channel;
};

// A wing: kinds 60 (inner), 61 (middle), 62 (fan).
struct SDANT_wing {
    uint32_t in_use;
    float position[3];
    uint32_t body_slot;
    uint32_t rest[3][3];
    float length[2];       // inner and middle segment
    uint32_t angles[3][3]; // joints 0-2
    uint32_t pairing;
    uint32_t mirror;
    uint32_t channel;
};

struct SDANT_wing_pair {
    SDANT_wing wings[2];
    SDANT_anim_channel channel;
};

// An antenna on the skull: kinds 70-78.
struct SDANT_antenna {
    uint32_t in_use;
    float root[3];
    uint32_t skull_slot; // the skull part it hangs on
    float length[9];
    uint32_t angles[9][3];
    uint32_t mirror;
    uint32_t channel;
};

struct SDANT_antenna_pair {
    SDANT_antenna antennae[2];
    SDANT_anim_channel channel;
};

// The tail: kinds 20-35 (31-35 share angle slots 6-10).
struct SDANT_tail {
    uint32_t in_use;
    float attach[3];
    uint32_t body_slot;
    float length[9];
    uint32_t angles[11][3];
    uint32_t channel;
};

// Neck and head: neck kinds 40-45 (slots 0-5), skull 50 (slot 8), jaw 51 (9), mandibles 52 and
// 53 (10 and 11); slots 6 and 7 stay free.
struct SDANT_head {
    uint32_t in_use;
    float attach[3];
    uint32_t body_slot;
    float neck_length[8];
    float skull_length;
    float jaw_length;
    uint32_t angles[12][3];
    uint32_t channel;
};

// Everything posing and drawing need of an animal.
struct SDANT_design {
    uint32_t body_type;
    char name[32];
    float radius;
    uint32_t part_count; // 0-100, the first slots
    SDT_design_comp parts[SDAN_MAX_PARTS];
    SDANT_anim_set sets[SDAN_ANIM_SETS];
    SDANT_body body;
    SDANT_anim_channel body_channel;
    SDANT_limb_pair limb_pairs[3]; // front, middle, back
    SDANT_wing_pair wing_pairs[2]; // front, back
    SDANT_antenna_pair antennae;
    SDANT_tail tail;
    SDANT_anim_channel tail_channel;
    SDANT_head head;
    SDANT_anim_channel head_channel;
};

// One animal; the build parameters that follow the design come with the animal designer.
struct SDANT_animal {
    uint32_t body_type; // 0-5
    SDANT_design design;
};

// An animal's animation as a preview drives it: the animal, its set 0-3 and its frame.
struct SDANT_anim_state {
    SDANT_animal *animal;
    uint32_t set;
    uint32_t frame;
};

void sdan_init();
void sdan_create_animal(int dummy);
// A planet's species, as the planet surface and the solar map's preview ask for them. Until the
// life designer builds them the animal stays empty and no vegetation model is made.
void sdan_free_pd_ids(SDANT_animal *animal);
void sdan_create_species(uint32_t hip_id, uint32_t planet, uint32_t species, SDANT_animal *animal);
void sdan_animate_animal(SDANT_anim_state *state);
// A planet's animal species as the surface keeps them: a count, then 15 records.
constexpr int SDAN_SPECIES = 15;
struct SDANT_species_db {
    uint32_t count; // 0-15 species complete
    SDANT_animal animals[SDAN_SPECIES];
};
// Empties a species table: count 0, every record's models released.
void sdan_reset_species_db(SDANT_species_db *db);
void sdan_draw_animal(int dummy);
void sdan_draw_design_win();
int sdanwn_win_get_user_input();

/* ---- vegetation (vegetation.cpp, vegetation_win.cpp) ---- */
// The design parameters of one tree or plant. Angles are tenths of a degree (0-3599); lengths
// are in the mesh's own units before the final scaling.
constexpr uint32_t VE_EMPTY_SLOT = 255; // `type` of an empty species slot
struct VET_tree {
    uint32_t type; // tree 0-9 or plant 0-2; all bits set: draw new parameters
    float min_size;
    float size;
    float skeleton_height;
    float skeleton_width;
    float final_height;
    float final_width;
    uint32_t main_branches;
    float trunk_segment_length;
    uint8_t trunk_segments;
    uint8_t first_branching_segment;
    uint8_t side_branch_cylinder;
    uint32_t side_branches_drawn;
    uint32_t side_branches;
    uint32_t side_branch_depth;
    float trunk_top_radius;
    uint8_t trunk_cylinder;
    uint32_t trunk_tilt;
    uint32_t trunk_tilt_direction;
    uint32_t x_angle;
    uint32_t x_base_angle;
    uint32_t x_spread;
    uint32_t x_jitter;
    uint8_t even_x_spread;
    uint32_t y_angle;
    uint32_t y_spread;
    uint32_t y_jitter;
    float branch_length;
    float branch_shortening;
    float branch_length_variation;
    float branch_radius;
    float branch_radius_reduction;
    uint8_t branch_cylinder;
    uint32_t branch_min;
    uint32_t branch_max;
    uint32_t bark_texture;
    uint8_t branch_end;
    uint32_t max_depth;
    uint8_t leaves_on;
    uint8_t last_level_only;
    uint8_t leaf_type; // 1-6; 255 not yet chosen
    uint32_t leaves_per_tip;
    uint32_t leaf_depth;
    float leaf_length;
    float leaf_width;
    float leaf_size;
    float spare_leaf_factor;
    float curl_tip;
    float curl_middle1;
    float curl_middle2;
    float curl_edge;
    uint32_t leaf_x_angle;
    uint32_t reserved1;
    uint32_t leaf_x_jitter;
    uint32_t leaf_y_spread;
    uint32_t reserved2;
    uint32_t leaf_y_jitter;
    float leaf_size_growth;
    float leaf_length_growth;
};

// One level of detail of a built species: its "Poly Table" id (65535 none), the model record the
// entry held when the species was built, and the model's index count.
struct VET_lod {
    uint32_t poly_def_id;
    SPT_d3d_poly_def *model;
    uint32_t index_count;
};
constexpr int VE_LODS = 4;
struct VET_vegetation {
    VET_tree tree;
    VET_lod lods[VE_LODS];
};

// The flora of the planet whose surface is loaded: 15 tree and 5 plant species, built one at a
// time; a slot owns its models until the database is reset.
constexpr int VE_TREE_SPECIES = 15;
constexpr int VE_PLANT_SPECIES = 5;
struct VET_vegetation_db {
    uint32_t tree_count;  // trees complete, 0-15
    uint32_t plant_count; // plants complete, 0-5
    VET_vegetation trees[VE_TREE_SPECIES];
    VET_vegetation plants[VE_PLANT_SPECIES];
};
extern VET_vegetation_db ve_planet_vegetation_db;
// Empties a database: counts 0, every slot marked empty and its models freed.
void ve_init_planet_vegetation_db(VET_vegetation_db *db);
extern uint32_t ve_last_pd_id; // the level-0 model the last vegetation build left; 65535 none
// Species n of a planet into the database, or with none the models stay for the caller.
void ve_create_planet_tree(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db);
void ve_create_planet_plant(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db);
void ve_init();
void ve_create_tree(int a, int b, int c, int d, float scale);
// A station garden's tree k (0-2) of a seed, into the caller's id (its old model is freed). The
// generator continues from the reseed.
void ve_create_station_tree(uint32_t seed, uint32_t k, uint32_t *poly_def_id);
// A city garden's tree of a seed and tree number, at a scale, into the caller's id (its old
// model is freed). The generator continues from the reseed.
void ve_create_building_tree(uint32_t seed, uint32_t number, uint32_t *poly_def_id, float scale);
void ve_draw_vegetation(int dummy);
void vewn_draw_design_win();
int vewn_win_get_user_input();
