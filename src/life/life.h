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
// Species n of a planet into the database, or with none the models stay for the caller.
void ve_create_planet_tree(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db);
void ve_create_planet_plant(uint32_t hip_id, uint32_t planet, uint32_t species, VET_vegetation_db *db);
void ve_init();
// Builds a tree of the work record's type in four levels of detail into ve_lod_poly_id: keep 0
// draws new parameters; the angles (tenths) turn the finished meshes, scale multiplies the size.
void ve_create_tree(int keep, int angle_x, int angle_y, int angle_z, float scale);
// A station garden's tree k (0-2) of a seed, into the caller's id (its old model is freed). The
// generator continues from the reseed.
void ve_create_station_tree(uint32_t seed, uint32_t k, uint32_t *poly_def_id);
// A city garden's tree of a seed and tree number, at a scale, into the caller's id (its old
// model is freed). The generator continues from the reseed.
void ve_create_building_tree(uint32_t seed, uint32_t number, uint32_t *poly_def_id, float scale);
void ve_draw_vegetation(int dummy);
void vewn_draw_design_win();
int vewn_win_get_user_input();

/* ---- the vegetation builder (vegetation.cpp, vegetation_tree.cpp, vegetation_plant.cpp) ---- */
constexpr int VE_PIECE_MAX = 100;  // vertices and faces of a bark or leaf piece
constexpr int VE_MESH_MAX = 4000;  // vertices and faces of a working mesh
constexpr int VE_TIP_LEVELS = 5;   // branch depths a tip table holds (the deepest tree)
constexpr int VE_TIPS = 4000;      // tips per depth
constexpr int VE_BARK_PIECES = 5;
constexpr int VE_LEAF_PIECES = 18; // six leaf types in full, medium and low resolution
constexpr uint32_t VE_ALL_BITS = 0xFFFFFFFFu; // `type`: draw new parameters

// A small mesh appended to a working mesh: a bark cylinder (type 1-5) or a leaf (type 1-6).
struct VET_piece {
    uint8_t type;
    uint32_t vertex_count;
    uint32_t face_count;
    SDT_vertex vertices[VE_PIECE_MAX];
    SDT_poly_face faces[VE_PIECE_MAX];
    uint32_t texture;
};

// One branch tip: the first vertex of its top ring in the working mesh, its radius and angles.
struct VET_tip {
    uint32_t vertex;
    float radius;
    uint32_t x_angle;
    uint32_t y_angle;
};
// Level k holds the tips of branches at depth k + 1; one table per level of detail.
struct VET_tip_table {
    uint32_t counts[VE_TIP_LEVELS];
    VET_tip tips[VE_TIP_LEVELS][VE_TIPS];
};

extern VET_tree ve_tree; // the work record every build starts from and leaves its parameters in
extern SDT_comp_poly_def ve_lod_mesh[VE_LODS];
extern uint32_t ve_lod_index_count[VE_LODS];
extern uint32_t ve_lod_poly_id[VE_LODS]; // models of the last build; a keeper takes an id, leaving 65535
extern VET_tip_table ve_tip_tables[VE_LODS];
extern uint32_t ve_est_index_count;
constexpr int VE_STATS_TEXT_SIZE = 1024;
extern char ve_stats_text[VE_STATS_TEXT_SIZE];
extern uint32_t ve_texture; // the one vegetation texture, a slot reference (index + 1)
extern VET_piece ve_bark_pieces[VE_BARK_PIECES]; // cylinder8, 5, 3, 2, 1: types 1-5
extern VET_piece ve_leaf_pieces[VE_LEAF_PIECES]; // (type - 1) x 3 + full 0, medium 1, low 2

// draw n: the generator's next number modulo n; n = 0 gives 0 and still draws.
uint32_t ve_draw(uint32_t n);
// Frees a model a vegetation id names and sets the id to 65535; an empty entry or an id outside
// the table is nothing to free.
void ve_free_model(uint32_t *poly_def_id);

/* mesh operations */
void ve_add_poly_def(const VET_piece *piece, SDT_comp_poly_def *mesh);
void ve_delete_unused_vert(SDT_comp_poly_def *mesh);
void ve_det_poly_stats(SDT_comp_poly_def *mesh, uint32_t *index_count, float *width, float *height);
void ve_scale_poly_def(SDT_comp_poly_def *mesh, float radius, float *width, float *height);
void ve_rotate_poly_def(SDT_comp_poly_def *mesh, uint32_t angle_x, uint32_t angle_y, uint32_t angle_z);
void ve_create_d3d_structure(uint32_t *poly_def_id, SDT_comp_poly_def *mesh, uint32_t index_count);
uint32_t ve_det_index_estimate(uint32_t branches, uint32_t depth, uint32_t main_branches,
                               uint32_t trunk_segments);

/* bark, branches and leaves */
void ve_distort_cyl(const VET_piece *bark, VET_piece *scratch, float top_radius, float base_radius,
                    float length, uint32_t bark_texture, uint32_t *top_first);
// position: in the segment's base, out the next base; top_vertex may be nullptr.
void ve_create_trunk_seg(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *tree,
                         float base_radius, float top_radius, uint32_t tilt, uint32_t turn,
                         float position[3], uint32_t *top_vertex);
void ve_create_branch(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *branch,
                      const float start[3], VET_tip_table *tips, uint32_t *depth);
// False (scratch unchanged) for a leaf type outside 1-6.
bool ve_distort_leaf(uint8_t level, uint8_t leaf_type, VET_piece *scratch, float curl_tip,
                     float curl_middle1, float curl_middle2, float curl_edge, float length,
                     float width, float size, uint32_t *anchor);
void ve_create_leaves(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *cluster,
                      const VET_tip *tip, uint32_t *depth);
void ve_add_tip_leaves(const VET_tree *tree);
void ve_det_leaf_type(VET_tree *tree, const VET_tip_table *tips, uint32_t index_count);
void ve_det_leaf_single(VET_tree *tree, uint32_t index_count, uint32_t budget, uint32_t branches,
                        uint32_t tips);
void ve_det_leaf_multi(VET_tree *tree, uint32_t index_count, uint32_t budget, uint32_t branches,
                       uint32_t tips);
void ve_det_whorl_leaf(VET_tree *tree);
void ve_det_plant_leaf(VET_tree *tree);

/* generators */
void ve_create_tree_spread1(VET_tree *tree);
void ve_create_tree_spread2(VET_tree *tree);
void ve_create_tree_tall1(VET_tree *tree);
void ve_create_tree_tall2(VET_tree *tree);
void ve_create_tree_tall_spread1(VET_tree *tree);
void ve_create_tree_tall_spread2(VET_tree *tree);
void ve_create_tree_whorl1(VET_tree *tree);
void ve_create_tree_whorl2(VET_tree *tree);
void ve_create_tree_whorl_spread1(VET_tree *tree);
void ve_create_tree_whorl_spread2(VET_tree *tree);
// A plant of the work record's type (0-2); no scale.
void ve_create_plant(uint8_t keep, uint32_t angle_x, uint32_t angle_y, uint32_t angle_z);
void ve_create_plant_rosette1(VET_tree *tree);
void ve_create_plant_stem1(VET_tree *tree);
void ve_create_plant_stalk1(VET_tree *tree);
// The emptied working meshes and tip tables every build starts from (steps shared by trees and plants).
void ve_begin_build(uint8_t keep);
