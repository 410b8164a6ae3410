// 3-D rendering: drawing the scene tables' models, lines and sprites, the cull lists, the
// particle pass, fire effects and the environment cube map.
// May include every subsystem folder below it (ui up to world); only screens, core and app
// stand above.
#pragma once
#include "scene/scene.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct BMT_texture;
struct HostObject;
struct HostViewport;

// Draws a placed model; distance 0 places it by its own position, otherwise at (0, 0, distance).
// Modes 5-9 rewrite the record's mode and untextured flag and leave them rewritten.
void rn_render_poly(RNT_poly *poly, float distance);
void rn_set_poly_world_transform(const RNT_poly *poly, float distance);
struct SPT_d3d_poly_def;
// A model's triangle list from the given vertex buffer, or from its own vertices when null.
void rn_render_poly_primitive(SPT_d3d_poly_def *model, HostObject *vb);
// Vertices of the caller's own, drawn through the dynamic vertex buffer.
void rn_render_d3d_vertices(const void *vertices, uint32_t count);
void rn_render_d3d_ivertices(const void *vertices, uint32_t count, const uint16_t *indices,
                             uint32_t index_count);

/* ---- the scene (render.cpp) ---- */
// The scene lighting state: reset by every scene, changed near a planet by the surface.
extern uint32_t rn_clear_colour;          // 0x00RRGGBB
extern float rn_space_visibility[4];
extern float rn_sun_specular[3];
extern float rn_sun_diffuse[3];
extern uint32_t rn_ambient_colour;        // 0x00RRGGBB: the dust's ambient
extern uint32_t rn_star_colour;           // 0x00RRGGBB: the distant stars' ambient
extern uint32_t rn_night;                 // modes 8 and 9 draw their night look while set
extern uint32_t rn_fog_enable;
extern uint32_t rn_fog_colour;
extern float rn_fog_start, rn_fog_end;
extern float rn_surface_fog_start, rn_surface_fog_end;
extern uint8_t rn_ambient_level[3];       // r, g, b of lit models' ambient light
extern float rn_sky_light_colour[3];
extern float rn_sun_light_position[3];    // follows the sun's model
// The sun light to the sun's model: at every origin shift, a jump's origin check and a load.
void rn_follow_sun();
// The ambient colour while the atmosphere is drawn from inside: the sky light's colour, written
// only by the surface's atmosphere light (render_fractal.cpp), never reset by a scene.
extern uint32_t rn_sky_ambient;

/* ---- the live planet surface (render_fractal.cpp) ---- */
struct HostObject;
void frrn_render_atmosphere();           // the live planet's shell, at its current scale
void frrn_draw_d3d_fractal_poly();       // the land: cull the groups, then the detail or plain draw
void frrn_draw_detail_fractal_poly();
void frrn_draw_plain_fractal_poly();
void frrn_fractal_poly_vb(HostObject *const *vbs); // the shown groups of 30 land buffers
void frrn_draw_d3d_fractal_w_poly();     // the water, in the groups the land draw left shown
extern HostViewport rn_viewport;

// The 3-D scene seen from the camera into the rectangle x0..x1, y0..y1 with the given
// projection scale; flag non-zero for a secondary view in a cockpit pane. Inside a scene.
void rn_render_scene(int32_t x0, int32_t x1, int32_t y0, int32_t y1, float scale, int flag);
// The face callback of the environment cube map: the first pass alone, in its own scene.
void rn_render_env_map(uint32_t face);
// One placed model alone, centred at (cx, cy) in a viewport `height` pixels high.
void rn_render_d3d_poly(RNT_poly *poly, int32_t cx, int32_t cy, uint32_t height);
// The third pass's tumbling debris of "Polygons".
void rn_render_gen_objects();

/* ---- the sky (render_sky.cpp) ---- */
// The nebula around the position (null: the origin, at full visibility).
void rnsl_render_nebula(const float *position);
// The star layer lit by the colour; the third argument is not used.
void rnsl_render_distant_stars(const float *position, uint32_t colour, uint32_t unused,
                               uint32_t star_field, uint32_t labels);
void rn_render_star_field(const float *position);
void rn_render_bstar_field(const float *position);
void rnsl_draw_star_labels();
// While set, the nebula and the star layers set their states but draw nothing: a body drawn after
// them covers the whole view (rnsl_sky_covered).
extern bool rnsl_sky_hidden;
// Whether a planet body the first pass draws covers the whole view from the camera, opaque, so
// that nothing of the sky behind it shows. Never with batching off.
bool rnsl_sky_covered();

/* ---- sprite quads (render_sprite_quad.cpp) ---- */
// One camera-facing square of half sizes w and h at once (angles in tenths of a degree).
void rn_draw_d3d_sprite(float w, float h, const float *centre, uint32_t ax, uint32_t ay,
                        uint32_t az, const BMT_texture *texture);
// Appends one square in world coordinates to the scratch array ("D3D Vertices"); the caller
// empties the count before the first and after each list it draws. A square that would pass the
// array's end is refused.
void rn_add_d3d_sprite(float w, float h, const float *centre, uint32_t ax, uint32_t ay,
                       uint32_t az);
// The collected squares with one texture and the current world matrix; the count stays.
void rn_draw_d3d_sprite_list(const BMT_texture *texture);

/* ---- lines, dust and general sprites (render_lines.cpp) ---- */
void rn_render_lines_and_dust(uint8_t flag); // flag: the scene's secondary-view flag
void rn_render_lines();
void rn_render_stars(uint16_t first, uint16_t last);
void rn_render_sprites(uint16_t kind_mask);
void rn_render_gen_sprites();

/* ---- ship views (render_ship_views.cpp) ---- */
// Raised when a hull part is found without a ship skin; the frame then shows "FAULT".
extern uint8_t rnsh_texture_lost;
struct KZSHT_ship;
struct SDSHT_ship_design;
// One ship in a window's 3-D pane: every intact part with its damage; with a picked component
// (-1 none) the others glow translucent under a white wireframe.
void rnsh_render_info_ship(SDSHT_ship_design *design, const float *pos, uint32_t ax, uint32_t ay,
                           uint32_t az, int32_t picked, const KZSHT_ship *ship);
// One ship as in flight at a level of detail, flames sized by the speed and acceleration.
void rnsh_render_comp_ship(SDSHT_ship_design *design, const float *pos, uint32_t level,
                           uint32_t ax, uint32_t ay, uint32_t az, float speed, float acceleration,
                           const KZSHT_ship *ship);

/* ---- damage diagram (render_ship_damage.cpp) ---- */
// A ship's shields and damaged components as labelled bar rows at (x, y), bars `width` pixels
// long: into a back buffer the caller has locked, or locking it itself.
void rnsh_draw_damage_buf(uint8_t *pixels, const KZSHT_ship *ship, uint32_t colour, int32_t x,
                          int32_t y, uint32_t width);
void rnsh_draw_damage(const KZSHT_ship *ship, uint32_t colour, int32_t x, int32_t y,
                      uint32_t width);

/* ---- weapons in flight (render_weapons.cpp) ---- */
void rnwp_render_beams();
void rnwp_render_missiles();
void rnwp_render_gun_fire();

/* ---- lights (render.cpp) ---- */
// Light 0 switched; a failure is logged under the caller's name.
void rn_enable_light(const char *function, int enable);
// Light 0 as the sun with its colours scaled; neither setter enables the light.
void rn_set_sun_light(float diffuse_factor, float specular_factor);
void rn_set_sky_light();
// Light 0 as the design screens' lamp: white, at the given place, reaching everywhere.
void rn_set_design_light(const char *function, const float position[3]);

/* ---- face culling (render.cpp) ---- */
// Draws the view-object list in order; cx and cy are not used.
void rn_cull_faces(int32_t cx, int32_t cy, float distance);
void rn_cull_lit_faces();
// Farthest first by depth; 0 for equal depths.
int rn_compare_primitive_far_first(const void *a, const void *b);

/* ---- cull lists (culling.cpp) ---- */
constexpr int CL_MAX_OBJECTS = 8000;
constexpr int CL_MAX_PRIMITIVES = 9000;


struct CLT_view_object {
    uint16_t flags;
    RNT_poly *poly;
};

struct CLT_view_primitive {
    uint8_t kind;
    RNT_poly *poly;
    uint8_t colour[3];
    float proj_radius;
    int32_t screen_x, screen_y;
    float depth;
};

extern CLT_view_object *cl_view_objects;       // "View Objects"
extern uint32_t cl_view_object_count;
extern CLT_cull_object *cl_cull_list;          // "Cull Objects"
extern uint32_t cl_cull_count;
extern CLT_cull_object *mouse_sel_objects;     // "mouse_sel_objects"
extern uint32_t mouse_sel_object_count;
extern CLT_view_primitive *cl_view_primitives; // "View Primitives"
extern uint16_t cl_view_primitive_count;

// Moves the cull list into camera space, hides what is out of view and sets the level of
// detail; flag non-zero leaves visible what is wholly behind the near limit.
void cl_cull_objects(uint8_t flag);
// The in-use "Polygons" records whose kind shares a bit with the mask into the view lists.
void cl_cull_polygons(uint32_t kind_mask);
// Nearest first by camera-space depth, for the standard sort; never 0.
int cl_compare_near_first(const void *a, const void *b);
// Farthest first by camera-space depth; never 0.
int cl_compare_far_first(const void *a, const void *b);
// The ship pass's uses of its cull list, in this order.
void cl_add_mouse_sel_objects();
void cl_det_squadron_screen_pos();
void cl_det_aggressor_screen_pos();

/* ---- stations (render_station.cpp) ---- */
struct KZSTT_station;
constexpr int RNST_DETAIL_ENTRIES = 160;
constexpr int RNST_MAX_PARTS = 500;
// By piece id, the coarsest level of detail (0 nearest, 3 farthest) a part is drawn at.
extern const std::array<uint32_t, RNST_DETAIL_ENTRIES> rnst_detail_table;
uint32_t rnst_detail(uint32_t piece_id);
// The final angles of each part of the station being drawn.
extern uint32_t rnst_part_angles[RNST_MAX_PARTS][3];

void rnst_render_stations();
void rnst_render_station(KZSTT_station *station, const float position[3], uint32_t lod,
                         uint32_t ax, uint32_t ay, uint32_t az);
void rnst_position_station_parts(KZSTT_station *station, const float position[3], uint32_t lod,
                                 uint32_t ax, uint32_t ay, uint32_t az);
// The six groups, in the order a station is drawn.
void rnst_render_station_mtrl(KZSTT_station *station, uint32_t lod);
void rnst_render_station_opaque(KZSTT_station *station, uint32_t lod);
void rnst_render_station_emissive(KZSTT_station *station, uint32_t lod);
void rnst_render_station_mesh(KZSTT_station *station, uint32_t lod);
void rnst_render_station_trees(KZSTT_station *station, uint32_t lod);
void rnst_render_station_alpha(KZSTT_station *station, uint32_t lod);
void rnst_draw_station_labels();

struct SDT_design_comp;
// The groups a station is drawn in, in order; a part may belong to more than one.
enum RNST_group : int {
    RNST_GROUP_GLOW,     // untextured warm glow under lit windows
    RNST_GROUP_OPAQUE,
    RNST_GROUP_EMISSIVE,
    RNST_GROUP_MESH,     // two-sided parts again, both faces
    RNST_GROUP_TREES,    // garden trees at 0.6 scale
    RNST_GROUP_ALPHA,    // blended parts, in part order
    RNST_GROUPS
};
bool rnst_in_group(int group, const SDT_design_comp &part);
float rnst_group_scale(int group);
bool rnst_group_untextured(int group);

/* ---- a station's fixed parts in shared buffers (render_station_batch.cpp) ---- */
// Readies the batch of a station of the table for this draw (built when its layout, part models
// or the device changed), under the station's place and angles; false when the station must be
// drawn part by part (batching off, not a table station, its rings not turned as one).
bool rnstb_prepare(KZSTT_station *station, const float position[3], uint32_t ax, uint32_t ay,
                   uint32_t az);
// Ends the prepared station's draw: the groups drawn later by themselves go part by part.
void rnstb_finish();
// Draws a prepared station's group: one draw per texture and ring level (blended parts: per run
// of them). False when the station is not prepared; the caller then draws part by part.
bool rnstb_draw_group(const KZSTT_station *station, int group, uint32_t lod);
// Forgets every batch and its buffers (device loss, tests).
void rnstb_release_batches();
// Draws made from batches since the last release (tests).
extern uint32_t rnstb_batched_draws;
// Off: every station part by part, as with the harness's batching switch off (tests compare the
// two ways of drawing in one run).
extern bool rnstb_enabled;

/* ---- a ship's fixed components in shared buffers (render_ship_batch.cpp) ---- */
// Draws, under the ship's matrix, those components of a ship of the table that keep their place
// in the ship's frame and that `wanted` marks (intact, undamaged, detailed enough for the level),
// from the ship's batch (built when its parts, their poses, skin or models, or the device change):
// one draw per texture. Marks in `drawn` what it drew. False, with nothing drawn, when the ship
// must go part by part (batching off, not a table ship, its batch not to be made).
bool rnshb_draw_ship(KZSHT_ship *ship, uint32_t level, const bool *wanted, bool *drawn);
// Forgets every batch and its buffers (device loss, tests).
void rnshb_release_batches();
// Draws made from batches since the last release (tests).
extern uint32_t rnshb_batched_draws;
// Off: every ship part by part, as with the harness's batching switch off.
extern bool rnshb_enabled;

/* ---- sun, planets and atmospheres (render_solar_sys.cpp) ---- */
struct PLT_planet;
// The sun (record 0's model) with its glare; a sun colour 0x00RRGGBB.
void rnsl_render_sun(PLT_planet *planets, uint32_t sun_colour);
// Every planet of "Planet", farthest first, each on a freshly cleared depth buffer.
void rnsl_render_planets();
void rnsl_render_planet(PLT_planet *planet);
void rnsl_render_atmosphere(PLT_planet *planet);
void rnsl_draw_planet_labels();
// The haze's and clouds' diffuse alpha for a fog density.
float rnsl_atmosphere_alpha(float fog_density);
// The texture slot that stands in for a planet's own while it is drawn, or -1.
int32_t rnsl_override_slot(uint32_t planet_number);

/* ---- buildings and trains (render_building.cpp) ---- */
struct SDBDT_build;
struct SDSHT_ship_design;
constexpr int RNBD_DETAIL_ENTRIES = 160;
extern const std::array<uint32_t, RNBD_DETAIL_ENTRIES> rnbd_detail_table;
uint32_t rnbd_detail(uint32_t piece_id);

// The four city passes draw under the caller's states, a world transform per part.
void rnbd_render_building_mtrl(SDBDT_build *build, const float position[3], uint32_t lod,
                               uint32_t ax, uint32_t ay, uint32_t az);
void rnbd_render_building_opaque(SDBDT_build *build, const float position[3], uint32_t lod,
                                 uint32_t sub_pass, uint32_t z_bias, uint32_t ax, uint32_t ay,
                                 uint32_t az);
void rnbd_render_building_mesh(SDBDT_build *build, const float position[3], uint32_t lod,
                               uint32_t ax, uint32_t ay, uint32_t az);
void rnbd_render_building_alpha(SDBDT_build *build, const float position[3], uint32_t lod,
                                uint32_t ax, uint32_t ay, uint32_t az);
// The design view's single call with its own states; mask bit 0 the solid parts, bit 1 the
// blended ones.
void rnbd_render_building(SDBDT_build *build, const float position[3], uint32_t lod,
                          uint32_t mask, uint32_t z_bias, uint32_t ax, uint32_t ay, uint32_t az);
void rnbd_render_train(const SDSHT_ship_design *train, const float position[3],
                       uint8_t untextured, uint32_t ax, uint32_t ay, uint32_t az);

/* ---- a city's buildings from shared buffers (render_building_batch.cpp) ---- */
struct FRT_visible_building;
// One pass (FRBD_PASS_*) of an instance's listed buildings, a draw per texture (and mound bias)
// from buffers made at the instance's first draw after its layout; 0 when it has none and drew
// nothing. The spinning parts are drawn one by one after the shared draws.
int rnbb_render_pass(uint32_t instance, const FRT_visible_building *list, uint32_t count,
                     uint32_t pass);
// What an instance's buffers hold (0s when they are not made): vertices, the shared draws a
// pass could need at most, and the buffers.
struct RNBB_stats {
    uint32_t vertices, groups, buffers;
};
RNBB_stats rnbb_stats(uint32_t instance);
// Lets every buffer go (a new device, the tests).
void rnbb_release();

/* ---- animals (render_animal.cpp) ---- */
struct SDANT_design;
constexpr int RNAN_DETAIL_ENTRIES = 96;
extern const std::array<uint32_t, RNAN_DETAIL_ENTRIES> rnan_detail_table;
uint32_t rnan_detail(uint32_t part_kind);

void rnan_render_animal(SDANT_design *animal, const float position[3], uint32_t lod,
                        uint32_t ax, uint32_t ay, uint32_t az);
// Poses one part by its family from the rest state (world = design position, angles 0).
void rnan_pose_animal(SDANT_design *animal, uint32_t part);
void rnan_pose_body(SDANT_design *animal, uint32_t part);
void rnan_pose_leg(SDANT_design *animal, uint32_t part);
void rnan_pose_arm(SDANT_design *animal, uint32_t part);
void rnan_pose_tail(SDANT_design *animal, uint32_t part);
void rnan_pose_neck(SDANT_design *animal, uint32_t part);
void rnan_pose_head_chain(SDANT_design *animal, uint32_t part);

/* ---- particles (particle.cpp) ---- */
// The particle pass of the third scene pass.
void rnpt_render_particles();

/* ---- fire effects (fire_effect.cpp) ---- */
constexpr uint32_t FE_RAND_ENTRIES = 12345;
// Heat grids of 32-bit cells, row-major: two of 80 x 80 and two of 60 x 60, the 80 x 80 mask,
// the 60 x 90 image; and the random tables, directions -1, 0, +1 balanced.
extern int32_t *fe_fire_large[2];
extern int32_t *fe_fire_small[2];
extern int32_t *fe_fire_mask;
extern int32_t *fe_fire_image;
extern int32_t *fe_rand_dir;
extern int32_t *fe_rand;
extern uint32_t fe_rand_index; // shared by both tables; every use moves it on

void fe_init_fire_effects();
void fe_draw_fire_effects();
void fe_create_fire_mask(int32_t *mask, uint32_t n);
// The grid steps: the destination from the source, no cell cooled below 0, columns wrapping.
void fe_blur_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_rise_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_rise_fire_hot(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_scatter_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_flicker_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_smoke_fire(const int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
// The burst steps seed the source's centre and write through the mask.
void fe_burst_fire(int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_burst_fire_smooth(int32_t *src, int32_t *dst, uint32_t n, int32_t cooling);
void fe_mirror_fire(int32_t *image, uint32_t n, uint32_t unused, const int32_t *src);
void fe_draw_fire_surface(const int32_t *grid, uint32_t width, uint32_t height,
                          const uint32_t *red, const uint32_t *green, const uint32_t *blue,
                          uint8_t *surface, uint32_t x, uint32_t y, uint32_t pitch);
void fe_draw_fire_pixels(const int32_t *grid, uint32_t width, uint32_t height,
                         const uint32_t *red, const uint32_t *green, const uint32_t *blue,
                         void *pixels, uint32_t x, uint32_t y, uint32_t pitch);

/* ---- environment cube map (env_mapping.cpp) ---- */
struct EMT_cube_map {
    uint32_t width, height;   // of each face: 512
    HostObject *cube;         // the cube texture, the same surface as face +X
    HostObject *faces[6];     // +X, -X, +Y, -Y, +Z, -Z
    HostObject *z_buffer;     // attached to all six faces
};
constexpr uint32_t EM_FACE_SIZE = 512;
extern EMT_cube_map *em_env_map; // the environment cube map; null until it is first made
void em_init();
void em_create_env_map();
void em_create_cube_map(EMT_cube_map *map);
void em_create_z_buffer(EMT_cube_map *map);
void em_release_env_map();
void em_release_cube_map(EMT_cube_map *map);
int em_set_proj_transform(); // 0 done, 1 failed
// The cube-map surface that render mode 11 binds; null while the map is off or incomplete.
HostObject *em_cube_map_surface();
// Renders the six faces around a position (null: the origin); the callback draws one whole scene.
void em_render_scene(EMT_cube_map *map, const float *position, void (*face_callback)(uint32_t face));

/* ---- the star labels of the sky and the map (render_sky.cpp) ---- */
// The framed box of a star's name, spectral type, radius, distance and (with_fuel) jump fuel.
void gl_draw_star_info(int32_t star, int32_t x, int32_t y, const uint32_t *back_colour,
                       int32_t with_fuel);

/* ---- the radar's aggressor list and markers (radar.cpp) ---- */
constexpr int RD_MAX_AGGRESSORS = 500;
// One row of the aggressor list: its text and the ship it names.
struct RDT_aggressor {
    char text[80];
    uint32_t ship;
};
// The screen marker of one listed ship, written by the culling each frame.
struct RDT_aggressor_marker {
    uint32_t ship;
    uint32_t shown;
    float proj_radius;
    float camera[3]; // x right, y down, depth ahead
    int32_t screen_x, screen_y; // pixels from the screen centre
};
extern RDT_aggressor rd_aggressor_rows[RD_MAX_AGGRESSORS];
extern uint32_t rd_aggressor_count;
extern RDT_aggressor_marker rd_aggressor_markers[RD_MAX_AGGRESSORS];

/* ---- the ships' mirror finish (kz_ship_mirror.cpp) ---- */
// A view of the nebula copied into skin slots 31-43 as a mirror finish; nothing calls it yet.
void kzshmr_prepare_view_port();
void kzshmr_assign_mirror_text();
