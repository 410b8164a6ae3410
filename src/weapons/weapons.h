// Weapons, explosions and collisions. May include the folders up to surface, and ships and
// trade beside it.
#pragma once
#include <cstdint>

#include "scene/scene.h"

// Rail-gun and plasma-cannon shots start their force-feedback kick at most once per frame.
extern uint8_t kzgnrg_fx_started;
extern uint8_t kzgnbm_fx_started;

void kzvp_release_vb();
// Creates the 12 vapour-trail vertex buffers.
void kzvp_create_vb();

struct RNT_line;

/* ---- what the weapon and vapour renderers read; the weapons fill them ---- */
struct HostObject;
struct SPT_d3d_poly_def;
constexpr int KZVP_TRAILS = 12;
// "Vapour Trail Poly Definition": the trail pieces of the last 12 frames, used as a ring; null
// until made.
extern SPT_d3d_poly_def *kzvp_trails[KZVP_TRAILS];
extern HostObject *kzvp_vbs[KZVP_TRAILS]; // their vertex buffers
extern uint32_t kzvp_current;             // the model written during the last frame
// The three shot meshes ("Rail Gun", "Beam Gun" and "Laser Gun Poly Definition"), in world
// coordinates, rewritten as shots fly; null until made.
extern SPT_d3d_poly_def *kzgn_rail_mesh, *kzgn_beam_mesh, *kzgn_laser_mesh;
constexpr uint32_t KZGN_RAIL_MESH_VERTICES = 9600;  // 1200 shots of 8
constexpr uint32_t KZGN_BEAM_MESH_VERTICES = 9600;  // 400 shots of 24
constexpr uint32_t KZGN_LASER_MESH_VERTICES = 6400; // 200 shots of 32

/* ---- shots (kz_gun_fire.cpp, kz_gun_rail.cpp, kz_gun_laser.cpp) ---- */
constexpr int KZGN_MAX_GUN_FIRE = 1000;
constexpr int KZGN_MAX_RAIL_FIRE = 1200;
constexpr int KZGN_MAX_BEAM_FIRE = 400;
constexpr int KZGN_MAX_LASER_FIRE = 200;
constexpr uint32_t KZGN_FREE_BLOCK = 65535; // first vertex and index of a free shot

struct SDWDT_gun;
struct SDWDT_beam_weapon;
struct SDSHT_weapon_pos;
struct KZSHT_ship;

// A spark: a short glowing line flying off an explosion or a ship in light-speed flight; free
// while its line is null.
struct KZGNT_gun_fire {
    RNT_line *line;
    float velocity[3]; // world units per frame
    float age;         // frames lived
    const SDWDT_gun *row;  // spark row 0 or 1
    KZSHT_ship *source;    // the ship in light-speed flight that made it; null for explosions
};

// A rail-gun shot: one block of the rail mesh; free while its row is null.
struct KZGNT_rail_gun_fire {
    uint32_t first_vertex, first_index; // 65535 when free
    float velocity[3];
    uint32_t angles[3]; // the firing ship's angles: the shot's frame for hit tests
    float age;
    float distance;     // from the player's ship to the nose, after every move
    const SDWDT_gun *weapon_row;
    KZSHT_ship *owner;
};
// A plasma-cannon shot: the same, with three bolts in its block.
struct KZGNT_beam_gun_fire {
    uint32_t first_vertex, first_index;
    float velocity[3];
    uint32_t angles[3];
    float age;
    float distance;
    const SDWDT_beam_weapon *weapon_row;
    KZSHT_ship *owner;
};
// A laser shot: a beam re-aimed from its gun every frame, with three pulses running along it.
struct KZGNT_laser_gun_fire {
    uint32_t first_vertex, first_index;
    float origin[3];    // the muzzle
    float aim[3];
    uint32_t angles[3]; // the beam's direction
    uint32_t age;       // the frame counter: 1 at creation, the shot ends at 30
    const SDWDT_gun *weapon_row;
    KZSHT_ship *owner;
    const SDSHT_weapon_pos *slot; // in the owner's design copy
    float length;
};

extern KZGNT_gun_fire *kzgn_gun_fire;         // "Gun Fire"
extern KZGNT_rail_gun_fire *kzgn_rail_fire;   // "Rail Fire"
extern KZGNT_beam_gun_fire *kzgn_beam_fire;   // "Beam Fire"
extern KZGNT_laser_gun_fire *kzgn_laser_fire; // "Laser Fire"

/* ---- missiles (kz_missile.cpp) and beams (kz_beam.cpp) ---- */
constexpr int KZMS_MAX_MISSILES = 40;
constexpr int KZBM_MAX_BEAMS = 5;
struct SDWDT_missile;
constexpr uint8_t KZMS_FLYING = 14;
constexpr uint8_t KZMS_EXPLODING = 12; // removed on the next frame
constexpr uint8_t KZMS_TARGET_SHIP = 0;
constexpr uint8_t KZMS_TARGET_MISSILE = 6;
constexpr uint8_t KZMS_TARGET_NONE = 255;
constexpr uint32_t KZMS_NONE = 0xFFFFFFFFu;
// A missile in flight; in use while its placed model's in-use flag is set. References are
// indices, each in a 32-bit word, so the table is saved with the game as one fixed block.
struct KZMST_missile {
    RNT_poly poly;           // position, angles, the forward vector, the row's model
    float speed;             // units per frame along the forward vector, constant in flight
    float steer[5];          // the row's 0.1, its speed, its 0.1 again, 0, 0
    uint32_t steer_words[4]; // the row's 20 twice, 0, 0 (the last two cleared at impact)
    uint8_t state;           // KZMS_FLYING or KZMS_EXPLODING
    uint8_t target_kind;     // KZMS_TARGET_*; a player's missile takes the target display's kind
    int32_t target_index;    // -1 none
    // The "Polygons" record it steers at; for a missile target the "Missile" record, whose
    // placed model lies in the record itself. KZMS_NONE flies straight.
    uint32_t target_model;
    float age;               // frames since launch
    uint32_t row;            // catalogue row 0-19
    uint32_t owner;          // "Ships" record of the launching ship
    int32_t vapour[2];       // previous and current trail segment; -1 none
};
// The player's target as a launch takes it: kind, index and the placed model it names (null
// none), and the lock counter.
struct KZMST_player_target {
    uint8_t kind;
    int32_t index;
    const RNT_poly *model;
    int32_t lock;
};
// The frame fills these: the player's target, and the remote view (released when it follows
// the model; followed when idle). Null hooks: no target, no remote view.
extern void (*kzms_player_target_hook)(KZMST_player_target *target);
extern void (*kzms_release_rem_view_hook)(const void *model);
extern void (*kzms_follow_rem_view_hook)(const RNT_poly *model, float radius, const char *title);
// A continuous beam from a heavy mount; free while its placed model is null.
struct KZBMT_beam {
    uint8_t in_use;     // set with the placed model, cleared with it
    RNT_poly *poly;     // its own model in "Polygons"
    uint8_t state;      // 0 reaching out, 1 locked on, 2 dying away
    uint8_t lock;       // the player's target lock at creation
    const RNT_poly *target_model; // what it reaches for
    KZSHT_ship *owner;
    uint32_t counter, limit;
    const void *target;           // the locked target's record
    uint32_t target_index;
    uint32_t target_kind;         // 1 ship, 256 asteroid fragment, 4096 ring asteroid
    float target_radius;
    float hit[3];
    uint32_t vertex_positions[3];
    const SDWDT_beam_weapon *row;
    uint32_t poly_def_id;         // its "Poly Table" entry
    uint32_t length;              // vertices written so far
};
extern KZMST_missile *kzms_missiles; // "Missile"
extern KZBMT_beam *kzbm_beams;       // "Beam"
void kzbm_delete_beam(KZBMT_beam *beam);
void kzvp_init_vapour_trails();
/* ---- vapour trails (kz_vapour.cpp) ---- */
constexpr uint32_t KZVP_MAX_VERTICES = 6400;
constexpr uint32_t KZVP_MAX_INDICES = 9600;
constexpr uint32_t KZVP_FULL_VERTICES = 6392; // 799 segments: no room for another
constexpr uint32_t KZVP_FULL_INDICES = 9588;
constexpr float KZVP_RANGE = 100000.0f;
// Ring state: frames since the last switch (0-2), the buffer closed at the last switch (-1
// none) and the one before the current.
extern uint32_t kzvp_frame_counter;
extern int32_t kzvp_last_closed;
extern uint32_t kzvp_previous;
void kzvp_create_ship_trails(KZSHT_ship *ship, bool switch_frame);
void kzvp_create_missile_trail(KZMST_missile *missile, bool switch_frame);
// A segment at `first` of the current buffer: the flame point in the object's frame, its half
// width and length. Adding appends its 12 indices; updating rewrites the 8 positions only.
void kzvp_add_trail_segment(const float *point, const RNT_poly *object, uint32_t first,
                            uint32_t ax, uint32_t ay, uint32_t az, float w, float length);
void kzvp_update_trail_segment(const float *point, const RNT_poly *object, uint32_t first,
                               uint32_t ax, uint32_t ay, uint32_t az, float w, float length);

/* ---- collisions (collision_det.cpp) ---- */
void co_init();

struct KZSHT_ship;
// Fires the ship's fixed guns and heavy mounts whose fire counters allow it.
void kzgn_fire_ship_guns(KZSHT_ship *ship);
// 0, or 12 none free, 13 illegal magazine, 14 empty.
uint32_t kzms_launch_missile(uint32_t ship, uint32_t magazine);
void kzms_explode_missile(KZMST_missile *missile);
void kzms_delete_ship_missiles(const KZSHT_ship *ship);
int32_t kzms_find_missile_mount(const KZSHT_ship *ship);
// The placed model a missile steers at, null none.
const RNT_poly *kzms_target_poly(const KZMST_missile *missile);
// After a saved game is loaded: frees every missile whose row, owner or target does not fit the
// tables; returns how many.
uint32_t kzms_check_loaded_missiles();
// The `missile` lines of the dump's `shots` tag.
void kzms_dump_missiles();
// Floating origin: missiles move with the world.
void kzms_shift_missiles(const float *d);

/* ---- the frame's weapon steps ---- */
struct KZMST_missile;
void kzex_move_explosion_camera(); // places the camera for view kind 3
void kzex_move_debris();
void kzbm_move_beam();
void kzgn_move_gun_fire();
void kzgn_move_ship_turrets(KZSHT_ship *ship);
void kzms_determine_move_missile(KZMST_missile *missile);
void co_det_collision();
// The bounding-sphere debug view of the third scene pass: it draws nothing.
void co_draw_bspheres();
void kzvp_create_vapour_trails();

/* ---- collision spheres (collision_det.cpp) ---- */
// One bounding sphere of a model in world space, made from the model's own spheres by the tests.
struct COT_bsphere {
    float radius;
    float x, y, z;  // the centre
    uint32_t part;  // the component or part it came from; all bits set for a one-sphere object
};
static_assert(sizeof(COT_bsphere) == 20);

/* ---- shot start-ups (kz_gun_startup.cpp) ---- */
void kzgnrg_init_rail_gun_fire();
void kzgnbm_init_beam_gun_fire();
void kzgnls_init_laser_gun_fire();

/* ---- gun fire (kz_gun_fire.cpp) ---- */
// Indices of the five gun words of a ship record (gun_timers).
constexpr int KZGN_TURRET_LASER_WAIT = 0;
constexpr int KZGN_GUN_LASER_WAIT = 1;
constexpr int KZGN_TURRET_RAIL_CYCLE = 2;
constexpr int KZGN_GUN_RAIL_CYCLE = 3;
constexpr int KZGN_PLASMA_CYCLE = 4;
// Sound gates of a ship record: explosion, rail, plasma, laser.
constexpr int KZGN_GATE_EXPLOSION = 0;
constexpr int KZGN_GATE_RAIL = 1;
constexpr int KZGN_GATE_PLASMA = 2;
constexpr int KZGN_GATE_LASER = 3;
// Live shots of each kind (rail, plasma, laser), recounted by every move.
extern uint32_t kzgn_shot_counts[3];

void kzgn_det_fire_ship_guns(KZSHT_ship *ship);
// 0 when a shot left, 1 when not. direction may be null: the fixed gun's own.
int kzgn_fire_gun(KZSHT_ship *ship, const SDSHT_weapon_pos *slot, const float *direction,
                  uint32_t ax, uint32_t ay, uint32_t az);
void kzgn_det_gun_direction(const KZSHT_ship *ship, const SDSHT_weapon_pos *slot, float *direction);
int kzgn_move_ship_turret(KZSHT_ship *ship, uint32_t slot);
int kzgn_aim_turret(KZSHT_ship *ship, int32_t target, SDSHT_weapon_pos *slot);
float kzgn_det_weapon_range(const SDWDT_gun *row, const KZSHT_ship *ship);
int kzgn_det_remote_gun_hit(KZSHT_ship *attacker, KZSHT_ship *target, const SDSHT_weapon_pos *slot);
void kzgn_det_gun_fire_ship_hit();
void kzgn_create_hit_ifx(const KZSHT_ship *ship, float damage, const float *hit);
void kzgn_delete_ship_gun_fire(const KZSHT_ship *ship);
uint32_t kzgn_find_free_gun_fire();
void kzgn_move_sparks();
// The gates every shot kind passes before it is made: heat, then the kind's cycle or wait.
// 0 passed.
int kzgn_pass_heat_gate(const KZSHT_ship *ship);
// After a shot left: heat, the kind's sound (gate 1-3) and, for the player, its kick.
void kzgn_after_shot(KZSHT_ship *ship, int gate, uint32_t sound, int kick, bool turret);
// The `shots` lines of the dump.
void kzgn_dump_shots();
// Whether a slot's component indices name a component of the ship (65535 and beyond the
// count are none).
bool kzgn_comp_valid(const KZSHT_ship *ship, uint32_t comp);
bool kzgn_comp_intact(const KZSHT_ship *ship, uint32_t comp);

/* ---- rail-gun and plasma-cannon shots (kz_gun_rail.cpp) ---- */
constexpr uint32_t KZGNRG_VERTICES = 8, KZGNRG_INDICES = 18;
constexpr uint32_t KZGNBM_VERTICES = 24, KZGNBM_INDICES = 54;
int kzgnrg_create_rail_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                const SDWDT_gun *row, const float *direction, uint32_t ax,
                                uint32_t ay, uint32_t az);
int kzgnbm_create_beam_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                const SDWDT_beam_weapon *row, const float *direction, uint32_t ax,
                                uint32_t ay, uint32_t az);
void kzgn_move_rail_gun_fire();
void kzgn_move_beam_gun_fire();
void kzgnrg_det_ship_hit(KZSHT_ship *ship, KZGNT_rail_gun_fire *shot, const float *nose,
                         uint8_t *prepared);
void kzgnbm_det_ship_hit(KZSHT_ship *ship, KZGNT_beam_gun_fire *shot, const float *nose,
                         uint8_t *prepared);
void kzgnrg_delete_rail_gun_fire(KZGNT_rail_gun_fire *shot);
void kzgnbm_delete_beam_gun_fire(KZGNT_beam_gun_fire *shot);
uint32_t kzgnrg_find_free_rail_gun_fire();
uint32_t kzgnbm_find_free_beam_gun_fire();
// A plasma shot's other shape and its plain motion; nothing in the game uses them yet.
void kzgnbm_create_spiked_bolt_poly(const KZGNT_beam_gun_fire *shot, const float *place,
                                    uint32_t ax, uint32_t ay, uint32_t az);
void kzgnbm_translate_beam_gun_fire_poly(const KZGNT_beam_gun_fire *shot);
// Floating origin: shots in world coordinates move with the world.
void kzgnrg_shift_rail_gun_fire(const float *d);
void kzgnbm_shift_beam_gun_fire(const float *d);

/* ---- laser shots (kz_gun_laser.cpp) ---- */
constexpr uint32_t KZGNLS_VERTICES = 32, KZGNLS_INDICES = 48;
constexpr uint32_t KZGNLS_LIFE = 30;
int kzgnls_create_laser_gun_fire(KZSHT_ship *ship, const SDSHT_weapon_pos *slot,
                                 const SDWDT_gun *row);
void kzgnls_aim_laser(KZGNT_laser_gun_fire *laser);
void kzgnls_aim_lasers();
void kzgnls_det_ship_hit(KZSHT_ship *ship, KZGNT_laser_gun_fire *laser, uint8_t *prepared);
void kzgn_move_laser_gun_fire();
void kzgnls_create_laser_gun_fire_poly(KZGNT_laser_gun_fire *laser);
void kzgnls_delete_laser_gun_fire(KZGNT_laser_gun_fire *laser);
void kzgnls_delete_slot_laser_gun_fire(const SDSHT_weapon_pos *slot);
uint32_t kzgnls_find_free_laser_gun_fire();
void kzgnls_shift_laser_gun_fire(const float *d);

/* ---- the player's weapons against the nearby trees (kz_hit_veg.cpp) ---- */
// The hit tests each weapon already has, handed in so the trees are tested the same way.
using KZHVT_shot_test = bool (*)(const float *centre, const float *nose, const uint32_t *angles,
                                 float r);
using KZHVT_beam_test = bool (*)(const KZGNT_laser_gun_fire *laser, const float *centre, float r,
                                 float *along);
using KZHVT_beam_point = void (*)(const KZGNT_laser_gun_fire *laser, float t, float *out);
using KZHVT_window_test = bool (*)(const KZMST_missile &missile, const float *p, float along,
                                   float across);
bool kzhv_shot_hit_veg(const KZSHT_ship *owner, const float *nose, const uint32_t *angles,
                       uint32_t hull_damage, KZHVT_shot_test in_shot_frame);
void kzhv_laser_hit_veg(KZGNT_laser_gun_fire *laser, KZHVT_beam_test meets, KZHVT_beam_point at);
bool kzhv_missile_hit_veg(const KZMST_missile &missile, uint32_t damage, KZHVT_window_test window);

/* ---- hits on the surface's animals (kz_hit_animal.cpp); only the player's shots and lasers hit
   them, and only near a live surface without a ring field ---- */
// 1 when the shot hit an animal: the caller deletes it.
int kzha_shot_hit_animal(const KZSHT_ship *owner, const float *nose, const uint32_t *angles,
                         uint32_t hull_damage);
void kzha_laser_hit_animals(KZGNT_laser_gun_fire *laser);
void kzha_missile_hit_animals(KZMST_missile *missile);

/* ---- explosions (kz_explosion.cpp) ---- */
struct BMT_texture;
struct SDSHT_ship_comp;
constexpr uint16_t KZEX_DEBRIS_KIND = 2048;
constexpr uint16_t KZEX_DEBRIS_LIFE = 150;
void kzex_create_explosion(const float *position, const float *direction, float size, float speed,
                           BMT_texture *texture, uint32_t material, uint32_t sound);
void kzex_create_comp_explosion(KZSHT_ship *ship, const float *position,
                                const SDSHT_ship_comp *comp);
int kzex_create_spark(const float *position, const float *velocity);
int kzex_create_debris(const float *position, float size, const float *direction, float speed,
                       BMT_texture *texture, uint32_t model);
int kzex_add_debris_object(const float *position, float size, float scale, const float *direction,
                           float speed, uint32_t model);

/* ---- beams (kz_beam.cpp) ---- */
void kzbm_delete_ship_beams(const KZSHT_ship *ship);
int32_t kzbm_find_heavy_weapon_pos(const KZSHT_ship *ship);
int kzbm_create_beam(KZSHT_ship *ship);

/* ---- hits on ring asteroids (kz_hit_ring.cpp), only while a ring field is live ---- */
struct KZSHT_ship;
// A rail or plasma shot's nose against the near ring asteroids; only the player's shots hit.
// 1 when one was hit: the caller deletes the shot.
int kzhr_shot_hits_ring(const float nose[3], const KZSHT_ship *owner, uint32_t hull_damage);
// A laser against every near ring asteroid its beam meets; each sets its length again.
void kzhr_laser_hits_ring(KZGNT_laser_gun_fire *laser);
// A missile's position against the near ring asteroids: the number hit.
uint32_t kzhr_missile_hits_ring(const float position[3], uint32_t damage);
// The near ring asteroid a beam's end point meets, or -1.
int32_t kzhr_beam_ring_target(const float point[3]);

/* ---- the weapon-hit core (collision_det.cpp) ---- */
constexpr int CO_MAX_BSPHERES = 5000;
constexpr uint32_t CO_PARTS_SHIP = 0;   // parts are SDSHT_ship_comp
constexpr uint32_t CO_PARTS_PLACED = 1; // parts are SDT_design_comp
// A collision object, built on the fly from the record it describes.
struct COT_object {
    float position[3];
    float radius;
    uint32_t angles[3];
    uint32_t part_count; // 0: one sphere of the radius
    uint32_t part_kind;  // CO_PARTS_*
    const void *parts;
};
// "Collision Object1 Vertices" and "Collision Object2 Vertices".
extern COT_bsphere *co_bsphere_list1, *co_bsphere_list2;
extern uint32_t co_bsphere_count1, co_bsphere_count2;
extern COT_object co_prep_object; // the prepared ship of the weapon tests
// Strict overlap of two cubes (centre, half size): touching faces do not overlap.
bool co_cubes_overlap(const float *a, float ra, const float *b, float rb);
void co_create_bsphere_vert_list(const COT_object *object, COT_bsphere *list, uint32_t *count);
void co_prep_det_ship_hit(const KZSHT_ship *ship);
int co_det_ship_2d_hit(const KZSHT_ship *ship, const float *point, const float *origin,
                       uint32_t ax, uint32_t ay, uint32_t az, int32_t *component, float *depth);
int co_det_ship_hit(const KZSHT_ship *ship, const float *point, int32_t *component);

// Whether two one-sphere or multi-part objects touch: 1 with the deepest sphere pair's direction
// (from A to B) and |L - ri - rj|. Builds A into list 1 and B into list 2.
int co_det_object_collision(const COT_object *a, const COT_object *b, float *direction,
                            float *depth);
// The player's force-feedback jolt of a contact (effect kind 3); other ships feel nothing.
constexpr int32_t CO_JOLT_KIND = 3;
void co_create_collision_ifx(const KZSHT_ship *ship, float strength, const float *direction);
// The pair tests of the frame's pass.
void co_det_ship_ship_collision();
void co_det_ship_asteroid_collision();
void co_det_ship_ring_asteroid_collision();
void co_det_ship_station_collision();
void co_det_asteroid_asteroid_collision();
void co_det_asteroid_station_collision();
// The collision object of a ship: one sphere when `far_reduce` and the ship is not the player's
// and 10000 or more from it.
void co_make_ship_object(const KZSHT_ship *ship, bool far_reduce, COT_object *object);
struct KZSTT_station;
void co_make_station_object(const KZSTT_station *station, COT_object *object);
// The world position of one bounding-sphere vertex of a placed part.
struct SPT_d3d_poly_def;
void co_det_part_vertex_pos(const COT_object *object, uint32_t part, const SPT_d3d_poly_def *model,
                            uint32_t sphere, float *point);
void co_prep_det_station_hit(const KZSTT_station *station);

/* ---- collision shapes (collision_shape.cpp) ---- */
constexpr int32_t CO_SHAPE_CUBE = 0;
constexpr int32_t CO_SHAPE_BOX = 1;
constexpr int32_t CO_SHAPE_CYLINDER = 4;
constexpr int32_t CO_SHAPE_TUBE = 5;
constexpr int32_t CO_SHAPE_DOME = 6;
constexpr int32_t CO_SHAPE_BOWL = 7;
struct SDT_design_comp;
// Moves the sphere object out of the shaped object's parts; the out direction is the deepest
// push, not normalised, and the depth its length.
int co_det_shape_collision(const COT_object *shaped, COT_object *sphere, float *direction,
                           float *depth);
int co_det_cube_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth);
int co_det_box_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                               COT_object *sphere, float *push, float *depth);
int co_det_cylinder_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                    COT_object *sphere, float *push, float *depth);
int co_det_tube_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth);
int co_det_dome_shape_collision(const COT_object *shaped, const SDT_design_comp *part,
                                COT_object *sphere, float *push, float *depth);

/* ---- ships against cities (collision_build.cpp) ---- */
void cobd_det_ship_city_collision();
void cobd_det_ship_city_dome_collision();
void cobd_det_ship_landing_pad_collision();
void cobd_det_ship_building_collision();
void cobd_det_ship_city_part_collision(uint32_t ship, uint32_t city);
// The older building test that nothing calls, with its four mechanisms (1 box, 2 spindle,
// 3 cylinder, 4 part list).
struct FRT_building;
void cobd_det_ship_city_building_collision(uint32_t ship, uint32_t city);
int cobd_det_box_collision(KZSHT_ship *ship, const FRT_building *building, float w, float h);
int cobd_det_spindle_collision(KZSHT_ship *ship, const FRT_building *building, float w, float h);
int cobd_det_cylinder_collision(KZSHT_ship *ship, const FRT_building *building, float r, float h);
int cobd_det_part_list_collision(KZSHT_ship *ship, const FRT_building *building);
// The selector the older building test runs; anything but 1-4 is logged and runs the box.
int cobd_run_collision_mechanism(uint32_t selector, KZSHT_ship *ship, const FRT_building *building);

/* ---- landing-spot occupancy (collision_det.cpp) ---- */
// 1 when any ship's cube (position, radius) overlaps the cube of half size h about the point.
int co_det_pos_ship_collision(const float *point, float half_size);
// 1 when the cube about the landing spot of any ship landing, landed at a city or taking off
// overlaps the cube of half size h about the point.
int co_det_pos_landing_ship_collision(const float *point, float half_size);
