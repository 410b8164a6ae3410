// Life designer: animals with their animations and vegetation (their design screens are in
// screens/). May include the folders up to systems.
#pragma once
#include <cstddef>
#include <cstdint>

#include "geometry/geometry.h"

struct SPT_d3d_poly_def;

/* ---- animals (sys_animal_design.cpp, screens/design/animal_design.cpp) ---- */
constexpr int SDAN_MAX_FRAMES = 1000;
constexpr int SDAN_JOINTS = 12;

// An animation as "animations/sdan_%s.anim" stores it, byte for byte (little-endian words).
struct SDANT_animation {
    uint32_t frame_count;    // frames used: the loop length
    uint32_t pairing_offset; // frames added for a pair's second limb or wing
    uint32_t spare[2];       // kept as read
    uint32_t frames[SDAN_MAX_FRAMES][SDAN_JOINTS][3]; // x, y, z angles in tenths of a degree
};

/* ---- animation frames (sys_animal_design.cpp) ---- */
// a and b point at one joint's triple in two frames; frames lie 12 triples apart.
void sd_interpolate_anim_angles(uint32_t *a, const uint32_t *b, uint32_t steps);
void sd_resample_anim_frames(const SDANT_animation *source, SDANT_animation *target);
static_assert(sizeof(SDANT_animation) == 144016);
static_assert(offsetof(SDANT_animation, pairing_offset) == 4);
static_assert(offsetof(SDANT_animation, frames) == 16);

/* ---- the animation store (animal_anim.cpp) ---- */
// Records name animations by their place in the store: the 64 files read at start, then the
// design screen's editable animation; SDAN_NO_ANIM names none.
constexpr int SDAN_ANIM_FILES = 64;
constexpr uint32_t SDAN_ANIM_DESIGN = SDAN_ANIM_FILES;
constexpr uint32_t SDAN_NO_ANIM = 0xFFFFFFFFu;
extern const char *const sdan_anim_names[SDAN_ANIM_FILES];
extern SDANT_animation *sdan_animations; // SDAN_ANIM_FILES + 1 records, allocated once
extern SDANT_animation *sdan_design_animation;
// The store's record of a reference, or nullptr.
SDANT_animation *sdan_animation(uint32_t ref);
// The reference of "animations/sdan_<name>.anim" of the start-up list; SDAN_NO_ANIM when unlisted.
uint32_t sdan_anim_ref(const char *name);
// An angle as the tables may take it: within 0-3599.
inline uint32_t sdan_angle(uint32_t a) { return a % 3600u; }
void sdan_alloc_animations();
// Byte images of the file, field by field.
void sdan_write_animation(const SDANT_animation *anim, uint8_t *out);
// 0 and the record filled when the bytes are a whole, sound animation; else the record unchanged.
int sdan_read_animation(const uint8_t *in, size_t size, SDANT_animation *anim);
void sdan_load_animation(const char *path, SDANT_animation *anim);
void sdan_add_animation(const char *path, SDANT_animation *anim);
// Writes the design animation as "animations/sdan_<sdan_anim_name>.anim"; 0 on success.
int sdan_save_animation();
// 1 for a name of 1-31 letters, digits, '_' or '-'.
int sdan_valid_anim_name(const char *name);
extern char sdan_anim_name[32];
extern uint32_t sdan_anim_frame;               // the design animation's frame being edited
extern uint32_t sdan_edit_frame[SDAN_JOINTS][3]; // the angle fields' copy of that frame

/* ---- animal designs ---- */
constexpr int SDAN_MAX_PARTS = 100;
constexpr int SDAN_ANIM_SETS = 4; // standing, running, walking, flying
constexpr uint32_t SDAN_FREE_SLOT = 65535;

// Part kinds.
constexpr uint32_t SDAN_KIND_BODY = 4;

// One animated family's place in its animation.
struct SDANT_anim_channel {
    uint32_t frame;
    uint32_t animation; // its reference in the store; SDAN_NO_ANIM none
    int32_t rest[3];    // the body's angles when it has no animation
};

// The animations of one movement mode: 11 words.
struct SDANT_anim_set {
    uint32_t front_pair, middle_pair, back_pair, wing, antenna, tail, head, body;
    uint32_t front_offset; // 1: the front pair runs half a cycle behind the back pair
    uint32_t spare;
    float speed; // world units per frame
};
constexpr int SDAN_SET_STAND = 0, SDAN_SET_RUN = 1, SDAN_SET_WALK = 2, SDAN_SET_FLY = 3;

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

/* ---- build parameters ---- */
// Rows of spikes or plates along a lathed part: 19 words.
struct SDANT_spike_def {
    uint32_t code;  // 600 horn piece, 610 plate piece
    uint32_t rows;  // 1-3
    uint32_t spikes; // per row
    uint32_t first_row_angle, last_row_angle; // around the part's axis
    uint32_t start_angle, end_angle;          // along the row
    uint32_t sail; // 1: quads between neighbouring spikes
    float first_size, middle_size, last_size;
    float width, depth;
    int32_t tex_u, tex_v;
    float origin[3];
    float length;
};
static_assert(sizeof(SDANT_spike_def) == 19 * 4);

struct SDANT_limb_def {
    uint32_t leg_kind; // 1: the insect's rest angles
    float length, width, thickness;
    float position[3];
    uint32_t body_slot;
    SDT_cylinder_def segments[3];
    uint32_t piece_code; // 560, 561 foot, 570 hand
    float piece_position[3];
    uint32_t piece_index;
    float piece_radius;
    float z_size, x_size, y_size;
};

struct SDANT_wing_segment {
    float position[3];
    uint32_t index;
    float radius;
};

struct SDANT_wing_def {
    uint32_t kind;       // 40 membrane, 41 feathered
    uint32_t shape_mode; // 0-2
    float span, chord1, chord2, chord3;
    uint32_t fan_angle; // tenths
    uint32_t count;     // spars or fan feathers
    int32_t tex_u, tex_v;
    float position[3];
    uint32_t body_slot;
    uint32_t spare;
    SDANT_wing_segment segments[3]; // fan, middle, inner
};

struct SDANT_antenna_def {
    uint32_t count;
    SDT_cylinder_def segments[9];
};

struct SDANT_feather_block {
    float position[3];
    uint32_t index;
    float radius;
    uint32_t spare[2];
};

struct SDANT_tail_def {
    uint32_t kind; // 20 segmented, 21 tapered, 22 web fan, 23 feather fan
    float length;
    float fan_scales[5];
    float start[3], end[3]; // A, B, C
    uint32_t segments;
    int32_t tex_u, tex_v;
    float position[3];
    uint32_t body_slot;
    SDANT_feather_block feathers[9];
    SDT_cylinder_def cylinders[9];
};

struct SDANT_head_def {
    uint32_t kind; // 30, 31 insect
    float size;    // neck segment length = size * 0.1
    float head_length;
    uint32_t neck_segments; // 4-6
    float position[3];
    uint32_t body_slot;
    SDT_cylinder_def neck[8];
    SDT_cylinder_def skull;
    SDT_cylinder_def jaw;
};

// One animal: the body type, what posing and drawing read, and the parameters it was built from.
// Plain data: zeroed and copied whole.
struct SDANT_animal {
    uint32_t body_type; // 0-5
    SDANT_design design;
    uint32_t texture; // slot reference (slot + 1)
    int32_t tex_u, tex_v;
    float build_radius;
    uint32_t body_segments;
    float body_offset;
    SDANT_spike_def spike;
    SDT_cylinder_def body_cylinder;
    SDANT_limb_def limb_defs[6]; // front, middle, back pair; first side then mirrored
    SDANT_wing_def wing_defs[2];
    SDANT_antenna_def antenna_defs[2];
    SDANT_tail_def tail_def;
    SDANT_head_def head_def;
};

// The caller's state of one moving animal.
struct SDANT_anim_state {
    SDANT_design *design;
    uint8_t species; // the caller's own
    uint8_t mode;    // 0 standing, 1 walking, 2 running, 3 flying
    uint16_t frame;
};

extern SDANT_animal sdan_design_animal;
extern uint32_t sdan_body_type;
constexpr int SDAN_MAX_TEXTURES = 100;
constexpr int SDAN_TEXTURE_NAME_SIZE = 100;
extern char sdan_texture_names[SDAN_MAX_TEXTURES][SDAN_TEXTURE_NAME_SIZE];
extern uint32_t sdan_texture_count;

void sdan_init();
// Builds an animal of sdan_body_type into the record, or into sdan_design_animal with none.
void sdan_create_animal(SDANT_animal *animal);
void sdan_create_animal(int dummy); // the screen keys' form: the design animal
// A planet's species n (0-14) into the record.
void sdan_free_pd_ids(SDANT_animal *animal);
void sdan_create_species(uint32_t hip_id, uint32_t planet, uint32_t species, SDANT_animal *animal);
void sdan_animate_animal(SDANT_anim_state *state);
void sdan_set_anim_frame(SDANT_design *design, uint32_t frame);
// The channels to the set of a mode (0 standing, 1 walking, 2 running, 3 flying; any other logs
// and takes the running set).
void sdan_set_anim_mode(SDANT_design *design, uint32_t mode);
void sdan_set_anim_speeds(SDANT_animal *animal);
// A planet's animal species as the surface keeps them: a count, then 15 records.
constexpr int SDAN_SPECIES = 15;
struct SDANT_species_db {
    uint32_t count; // 0-15 species complete
    SDANT_animal animals[SDAN_SPECIES];
};
// Empties a species table: count 0, every record's models released.
void sdan_reset_species_db(SDANT_species_db *db);

/* ---- part builders (animal_parts.cpp, animal_generators.cpp) ---- */
void sdan_clear_components(SDANT_animal *animal);
// Fills the slot at the component count for a part being built.
void sdan_add_component(SDANT_animal *animal, uint32_t kind, uint32_t *index_field,
                        const float position[3], uint32_t part_record, float radius);
// Turns the composite into the model of the slot just added and counts it.
void sdan_finish_component(SDANT_animal *animal);
// Registers one more slot sharing the model of the slot before it (a pair's mirrored limb).
void sdan_add_shared_component(SDANT_animal *animal, uint32_t kind, uint32_t *index_field,
                               const float position[3], uint32_t part_record, float radius);
// One two-sided face of 3 or 4 corners (p[3] always given) textured at u, v 10-29.
void sdan_add_quad(SDANT_animal *animal, uint32_t corners, const MTT_vector p[4], int32_t u);
// The renderer's poser, when linked: sdan_det_radius measures the posed animal with it.
extern void (*sdan_pose_part)(SDANT_design *design, uint32_t part);
void sdan_det_radius(SDANT_animal *animal);
void sdan_create_spike_def(SDANT_animal *animal, float length, float radius);
void sdan_create_spikes(SDANT_animal *animal, const SDT_cylinder_def *cyl,
                        const SDANT_spike_def *spike);
// A static part piece by its table position (SDAN_PIECE_*).
enum : uint32_t {
    SDAN_PIECE_BODY1, SDAN_PIECE_BODY2, SDAN_PIECE_SKULL, SDAN_PIECE_JAW, SDAN_PIECE_ULEG,
    SDAN_PIECE_LLEG, SDAN_PIECE_CYL1, SDAN_PIECE_CYL2, SDAN_PIECE_CYL3, SDAN_PIECE_CYL3A,
    SDAN_PIECE_FOOT1, SDAN_PIECE_FOOT2, SDAN_PIECE_HAND, SDAN_PIECE_HORN, SDAN_PIECE_FEATHER,
    SDAN_PIECE_PLATE, SDAN_PIECE_REYE, SDAN_PIECE_LEYE, SDAN_PIECE_SEYE_L, SDAN_PIECE_SEYE_R,
    SDAN_PIECE_RMAND, SDAN_PIECE_LMAND, SDAN_PIECES
};
extern const char *const sdan_piece_files[SDAN_PIECES]; // nullptr for the spheres
extern SDT_poly_def *sdan_pieces;                       // SDAN_PIECES records
void sdan_load_pieces();
void sdan_create_head_neck(SDANT_animal *animal, SDANT_head *head, uint32_t spare,
                           SDANT_head_def *def);
void sdan_create_leg_pair(SDANT_animal *animal, uint32_t first, uint32_t second, uint32_t kind_base,
                          uint32_t spare, SDANT_limb_def *def1, SDANT_limb_def *def2);
void sdan_create_arm_pair(SDANT_animal *animal, uint32_t first, uint32_t second, uint32_t kind_base,
                          uint32_t spare, SDANT_limb_def *def1, SDANT_limb_def *def2);
void sdan_create_limb_segment(SDANT_animal *animal, SDT_cylinder_def *cyl, uint32_t profile,
                              const float position[3], float length, float a, float b, float c,
                              float end_factor);
void sdan_create_tail(SDANT_animal *animal, SDANT_tail *tail, uint32_t spare, SDANT_tail_def *def);
void sdan_create_segmented_tail(SDANT_animal *animal, SDANT_tail *tail, uint32_t spare,
                                SDANT_tail_def *def);
void sdan_create_fan_tail_def(SDANT_animal *animal, SDANT_tail_def *def);
void sdan_create_wing_def(SDANT_animal *animal, SDANT_wing_def *def);
void sdan_create_wing(SDANT_animal *animal, uint32_t wing, SDANT_wing_def *def);
void sdan_create_type0_animal(SDANT_animal *animal);
void sdan_create_type1_animal(SDANT_animal *animal);
void sdan_create_type2_animal(SDANT_animal *animal);
void sdan_create_type3_animal(SDANT_animal *animal);
void sdan_create_type4_animal(SDANT_animal *animal);
void sdan_create_type5_animal(SDANT_animal *animal);

/* ---- the design screen (sys_animal_design.cpp, screens/design/animal_design.cpp) ---- */
void sdan_draw_animal(int dummy);
void sdan_draw_design_win();
int sdanwn_win_get_user_input();
// The screen's two windows, built at start before the window system starts.
void sdanwn_init();
struct WNT_window;
extern WNT_window *sdanwn_main_win, *sdanwn_anim_win;
void sdan_main_win_cb(uint32_t pane, uint32_t gadget);
void sdan_anim_win_cb(uint32_t pane, uint32_t gadget);
extern uint32_t sdan_expand_frames;
extern SDANT_animation *sdan_undo_animation;
extern uint32_t sdan_run_sequence; // 1 while RUN SEQUENCE steps the frames
extern uint32_t sdan_view_mode;    // the set the view plays, 0-3
extern uint32_t sdan_view_x_angle, sdan_view_y_angle; // the view's turn, from the sliders
// The frame-step of the view: the next frame of the back pair's loop.
uint32_t sdan_next_view_frame(uint32_t frame);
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
