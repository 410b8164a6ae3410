// Procedural textures: texture maps and slot sizes, the layer record, noise, palettes, layers,
// passes, planet sphere maps and texture templates.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "ui/ui.h"

// A slot's texture surface, whatever pointer type the display layer gives it.
using TXT_surface = decltype(BMT_texture::surface);

/* ---- texture maps and slot sizes (texture_utility.cpp) ---- */

// Generated-texture slot groups of bm_textures.
constexpr int TX_SLOT_NEAR_PLANET = 95;  // 2 slots
constexpr int TX_SLOT_ATMOS = 100;       // 6 slots
constexpr int TX_SLOT_SUN = 106;
constexpr int TX_SLOT_FRACTAL = 107;
constexpr int TX_SLOT_DESIGN = 108;      // 5 slots: the blend result and the designer's four layers
constexpr int TX_SLOT_RING = 113;        // 6 slots
constexpr int TX_SLOT_NEBULA = 119;
constexpr int TX_SLOT_PLANET = 120;      // 31 slots

constexpr uint32_t TX_MAX_MAP_SIZE = 1024; // largest generated map side
constexpr uint32_t TX_DDSCAPS_TEXTURE = 0x1000;

extern BMT_texture txgn_scratch_map;      // "Temp Texture": 1024 x 1024 texels of 4 bytes
extern uint32_t txut_template_text_size;  // the scratch map's size at rest

void txut_create_texture_map(uint32_t width, uint32_t height, uint8_t allocate_map,
                             uint8_t create_surface, BMT_texture *texture);
void txut_clear_text_map(BMT_texture *map, uint32_t red, uint32_t blue, uint32_t green);
void txut_copy_text_map(BMT_texture *destination, const BMT_texture *source);
float txut_smooth_step(float low, float high, float x);
float txut_wrap(float x, float m);
uint32_t txut_pack_colour(uint32_t colour);
uint32_t txut_texel_bytes();
// 1 when the map's pixels can take width x height texels; logs and gives 0 otherwise.
int txut_check_text_map(const BMT_texture *map, const char *function);
// Gives the slot a pixel block of at least texels texels, so later resizes stay inside it.
void txut_reserve_text_map(BMT_texture *texture, uint32_t texels);

void txut_set_near_planet_text_size(uint16_t size);
void txut_set_atmos_text_size(uint16_t size);
void txut_set_sun_text_size(uint16_t size);
void txut_set_fractal_text_size(uint16_t size);
void txut_set_design_text_size(uint16_t size);
void txut_set_ring_text_size(uint16_t size);
void txut_set_nebula_text_size(uint16_t size);
void txut_set_planet_text_size(uint16_t size);
// The planet-surface size of the video settings; -1 there (before the display start-up chose) is 1024.
uint16_t txut_surface_text_size();

/* ---- the texture layer record ---- */

constexpr int TX_MAX_BANDS = 40;      // room in the record
constexpr int TX_MAX_BANDS_USED = 39; // bands a layer may hold
constexpr int TX_PALETTE_SIZE = 10000;

enum : uint32_t { TX_PERLIN = 0, TX_VORONOI = 1, TX_BANDS = 2, TX_TERRAIN = 3 };

// One colour band; the channel order red, blue, green is that of the template files.
struct TXT_colour_band {
    float position;
    float red;
    float blue;
    float green;
};
static_assert(sizeof(TXT_colour_band) == 16);

struct TXT_text_layer;
using TXT_fbm_2d_fn = float (*)(uint32_t row, uint32_t column, TXT_text_layer *layer);
using TXT_fbm_3d_fn = float (*)(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);
using TXT_lattice_2d_fn = float (*)(int32_t x, int32_t y, TXT_text_layer *layer);
using TXT_lattice_3d_fn = float (*)(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);

// The working record of one procedural texture. Switches are u32 0 or 1.
struct TXT_text_layer {
    BMT_texture *texture;
    uint32_t noise_type;
    uint32_t noise_type_switch[4];
    float frequency;
    float work_frequency;
    float voronoi_frequency;
    float amplitude;
    float cell_weight;
    uint32_t manhattan;
    uint32_t chebyshev;
    uint32_t dual_distance;
    uint32_t seed;
    uint32_t octaves;
    float persistence;
    float lacunarity;
    float jitter;
    uint32_t band_jitter;
    uint32_t smooth_noise;
    float new_band_red;
    float new_band_green;
    float new_band_blue;
    float low_step;
    float high_step;
    uint32_t tileable;
    float octave_frequency;
    uint32_t sphere;
    uint32_t centred;
    uint32_t fade;
    uint32_t linear_interp;
    uint32_t cosine_interp;
    uint32_t line_count;
    uint32_t thin_lines;
    uint32_t pole_fade;
    uint32_t band_count;
    uint32_t open_top;
    uint32_t clamp;
    uint32_t abs_clamp;
    uint32_t norm_clamp;
    uint32_t step_pass;
    uint32_t smooth_step_pass;
    uint32_t large_vortex;
    uint32_t small_vortex;
    uint32_t large_bulge;
    uint32_t small_bulge;
    uint32_t sine_shade;
    uint32_t vortex_size;
    uint32_t bulge_size;
    uint32_t ripple_width;
    uint32_t ripple_height;
    float streak_blend;
    float reserved_streak; // carried through templates, read by nothing
    float streak_length;
    float streak_power;
    float spot_size;
    float spot_red;
    float spot_green;
    float spot_blue;
    uint32_t reflect;
    float new_band_position;
    float reserved_terrain; // carried through templates, read by nothing
    float start_beach;
    float start_grass;
    float start_tundra;
    float start_rock;
    float start_snow;
    TXT_fbm_2d_fn fbm_2d_fn;
    TXT_fbm_3d_fn fbm_3d_fn;
    TXT_lattice_2d_fn lattice_2d_fn;
    TXT_lattice_3d_fn lattice_3d_fn;
    TXT_colour_band bands[TX_MAX_BANDS];
    WNT_list_item band_items[TX_MAX_BANDS];
    uint32_t palette[TX_PALETTE_SIZE]; // 0x00RRGGBB
};

// One blend row: nine switches, then the designer's own words, which generation does not read.
struct TXT_blend_row {
    uint32_t use_layer[4];
    uint32_t mix;
    uint32_t multiply;
    uint32_t copy_out;
    uint32_t mix_out;
    uint32_t multiply_out;
    uint32_t designer[100];
};
static_assert(sizeof(TXT_blend_row) == 436);

/* ---- noise (texture_gen_noise.cpp) ---- */

constexpr int TX_LATTICE_SIZE = 34816; // 32 x 32 x 32 values, then entries 0-2047 again
extern float txgn_noise_lattice[TX_LATTICE_SIZE];
extern uint32_t txgn_perm_table[1024];
extern float txgn_interp_table[3601];

void txgn_fill_interp_table();
float txgn_hash(uint32_t n, uint32_t seed);
float txgn_cell_hash(uint32_t n, uint32_t seed);
int32_t txgn_det_tile_period(float width, float frequency);
float txgn_det_hash_2d(int32_t x, int32_t y, TXT_text_layer *layer);
float txgn_det_hash_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);
float txgn_det_smooth_hash_2d(int32_t x, int32_t y, TXT_text_layer *layer);
float txgn_det_smooth_hash_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);
float txgn_det_cell_hash_2d(int32_t x, int32_t y, uint32_t seed);
float txgn_det_cell_hash_3d(int32_t x, int32_t y, int32_t z, uint32_t seed);
void txgn_create_noise_lattice(float *lattice, uint32_t seed);
float txgn_det_lattice_noise(float x, float y, float z, TXT_text_layer *layer, const float *lattice);
float txgn_det_noise_3d(float x, float y, float z, float start, TXT_text_layer *layer,
                        const float *lattice);
float txgn_det_perm_noise_2d(float x, float y, TXT_text_layer *layer);
float txgn_det_noise_2d(float x, float y, float start, TXT_text_layer *layer);
float txgn_det_voronoi_2d(uint32_t row, uint32_t column, TXT_text_layer *layer);
float txgn_det_voronoi_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);
float txgn_det_interp_noise_2d(float x, float y, TXT_text_layer *layer);
float txgn_det_interp_noise_3d(float x, float y, float z, TXT_text_layer *layer);
float txgn_det_fbm_2d(uint32_t row, uint32_t column, TXT_text_layer *layer);
float txgn_det_fbm_3d(int32_t x, int32_t y, int32_t z, TXT_text_layer *layer);

/* ---- palettes and shaded drawing (texture_gen_palette.cpp) ---- */

void txgn_create_palette(TXT_text_layer *layer);
void txgn_init_colour_bands(TXT_text_layer *layer, float red0, float green0, float blue0, float red1,
                            float green1, float blue1);
uint32_t txgn_add_colour_band(TXT_text_layer *layer, float position, float red, float green, float blue);
uint32_t txgn_delete_colour_band(TXT_text_layer *layer, uint32_t index);
void txut_set_band_list(TXT_text_layer *layer, WNT_gadget *gadget);
uint32_t txgn_palette_colour(const TXT_text_layer *layer, float value);
void txgn_draw_shaded_quad(TXT_text_layer *layer, float x0, float y0, float x1, float y1, float x2,
                           float y2, float x3, float y3, float v0, float v1, float v2, float v3);
void txgn_draw_shaded_tri(TXT_text_layer *layer, float x0, float y0, float v0, float x1, float y1,
                          float v1, float x2, float y2, float v2);
void txgn_draw_shaded_tri_down(TXT_text_layer *layer, float ax, float ay, float av, float lx, float lv,
                               float rx, float rv, float edge_y);
void txgn_draw_shaded_tri_up(TXT_text_layer *layer, float ax, float ay, float av, float lx, float lv,
                             float rx, float rv, float edge_y);
void txgn_draw_shaded_span(TXT_text_layer *layer, int32_t x_start, int32_t length, int32_t row,
                           float value, float value_change);

/* ---- layers and blending (texture_gen_layer.cpp) ---- */

void txgn_init();
void txgn_generate_layer(TXT_text_layer *layer);
void txgn_generate_noise_map(TXT_text_layer *layer);
void txgn_generate_voronoi_map(TXT_text_layer *layer);
void txgn_generate_bands(TXT_text_layer *layer);
void txgn_create_sphere_text(TXT_text_layer *layer);
void txgn_create_voronoi_sphere_text(TXT_text_layer *layer);
void txgn_draw_band_rows(TXT_text_layer *layer);
void txgn_blend_layers(uint32_t row_count, const TXT_blend_row *rows, BMT_texture *output,
                       TXT_text_layer *layers, TXT_text_layer **shown_layer);
void txgn_mix_text_maps(const BMT_texture *a, const BMT_texture *b, BMT_texture *out);
void txgn_multiply_text_maps(const BMT_texture *a, const BMT_texture *b, BMT_texture *out);
void txgn_create_callback_map(TXT_text_layer *layer);
void txgn_create_callback_sphere_map(TXT_text_layer *layer);

/* ---- passes (texture_gen_pass.cpp, and the channel passes in texture_utility.cpp) ---- */

constexpr uint32_t TX_MAX_WARP_SIZE = 256;
constexpr uint32_t TX_STREAK_ROWS = 1024;

void txut_smooth_step_text_colours(TXT_text_layer *layer);
void txut_step_text_colours(TXT_text_layer *layer);
void txut_wrap_text_colours(TXT_text_layer *layer);
void txut_clamp_text_colours(TXT_text_layer *layer, float low, float high);
void txgn_warp_ripples(const BMT_texture *source, BMT_texture *destination, uint32_t seed,
                       uint32_t tile_width, uint32_t tile_height);
void txgn_warp_vortices(const BMT_texture *source, BMT_texture *destination, uint32_t seed, uint32_t size);
void txgn_create_bulge_template(uint32_t width, uint32_t height, float exponent_x, float exponent_y);
void txgn_warp_bulges(const BMT_texture *source, BMT_texture *destination, uint32_t width,
                      uint32_t height, float exponent, uint32_t count);
void txgn_draw_spots(BMT_texture *source, BMT_texture *destination, uint32_t seed, uint32_t count,
                     uint32_t middle_band, float size, uint32_t swirl, uint32_t tint, float red,
                     float green, float blue);
void txgn_draw_streaks(BMT_texture *map, BMT_texture *scratch, uint32_t seed, float blend, float limit,
                       float step, uint32_t iterations);
void txgn_shade_sine_waves(BMT_texture *map);
void txgn_tint_poles(BMT_texture *map, float outer, float inner, uint32_t colour);
void txgn_tint_rim(BMT_texture *map, float outer, float inner, uint32_t colour);
void txgn_join_row_seam(BMT_texture *map);
void txgn_speckle_text_map(const BMT_texture *source, BMT_texture *destination);
void txgn_blend_row_ends(BMT_texture *map, float fraction);

/* ---- planet sphere textures (texture_gen_sphere.cpp) ---- */

int txgn_create_sphere_text_part(TXT_text_layer *layer, const float *lattice, uint32_t *column,
                                 uint32_t *row, uint32_t budget);

/* ---- texture templates (texture_template.cpp) ---- */

constexpr int TX_TEMP_FILE_SIZE = 5936;
constexpr int TX_TEMP_LAYER_SIZE = 1148;
constexpr int TX_TEMP_ROW_SIZE = 436;
constexpr int TX_MAX_TEMP_FILES = 500;
constexpr int TX_TEMP_NAME_LEN = 100;

// The stored settings of one layer: every field the layer copy moves, in file order.
struct TXT_temp_layer {
    uint32_t width;
    uint32_t height;
    uint32_t noise_type;
    float freq_down_variation;
    float freq_up_variation;
    float amplitude_variation;
    uint32_t palette_variation;
    uint32_t line_variation;
    float frequency;
    float amplitude;
    uint32_t seed;
    uint32_t octaves;
    float persistence;
    uint32_t smooth_noise;
    float low_step;
    float high_step;
    uint32_t tileable;
    uint32_t sphere;
    uint32_t linear_interp;
    uint32_t cosine_interp;
    uint32_t line_count;
    uint32_t band_count;
    uint32_t clamp;
    uint32_t abs_clamp;
    uint32_t norm_clamp;
    uint32_t step_pass;
    uint32_t smooth_step_pass;
    float voronoi_frequency;
    float cell_weight;
    uint32_t manhattan;
    uint32_t chebyshev;
    uint32_t dual_distance;
    uint32_t thin_lines;
    uint32_t pole_fade;
    uint32_t large_vortex;
    uint32_t small_vortex;
    uint32_t large_bulge;
    uint32_t small_bulge;
    uint32_t sine_shade;
    uint32_t vortex_size;
    uint32_t bulge_size;
    uint32_t ripple_width;
    uint32_t ripple_height;
    uint32_t band_jitter;
    uint32_t centred;
    uint32_t fade;
    float streak_blend;
    float reserved_streak;
    float streak_length;
    float streak_power;
    float spot_size;
    float spot_red;
    float spot_green;
    float spot_blue;
    uint32_t reflect;
    float jitter;
    float lacunarity;
    float reserved_terrain;
    float start_beach;
    float start_grass;
    float start_tundra;
    float start_rock;
    float start_snow;
    uint8_t unused[256]; // carried unchanged from the template in memory
    TXT_colour_band bands[TX_MAX_BANDS];
};
static_assert(sizeof(TXT_temp_layer) == TX_TEMP_LAYER_SIZE);
static_assert(offsetof(TXT_temp_layer, noise_type) == 8);
static_assert(offsetof(TXT_temp_layer, frequency) == 32);
static_assert(offsetof(TXT_temp_layer, voronoi_frequency) == 108);
static_assert(offsetof(TXT_temp_layer, band_jitter) == 172);
static_assert(offsetof(TXT_temp_layer, streak_blend) == 184);
static_assert(offsetof(TXT_temp_layer, reflect) == 216);
static_assert(offsetof(TXT_temp_layer, start_beach) == 232);
static_assert(offsetof(TXT_temp_layer, unused) == 252);
static_assert(offsetof(TXT_temp_layer, bands) == 508);

// A texture template: four layer settings and three blend rows (5936 bytes as stored).
struct TXT_text_temp {
    uint32_t zero;
    char name[32];
    TXT_temp_layer layers[4];
    TXT_blend_row rows[3];
};
static_assert(sizeof(TXT_text_temp) == TX_TEMP_FILE_SIZE);
static_assert(offsetof(TXT_text_temp, layers) == 36);
static_assert(offsetof(TXT_text_temp, rows) == 4628);

extern TXT_text_temp txut_work_temp;
extern char txut_temp_names[TX_MAX_TEMP_FILES][TX_TEMP_NAME_LEN];
extern WNT_list_item txut_temp_items[TX_MAX_TEMP_FILES];
extern uint32_t txut_temp_count;
extern uint32_t txut_temp_selection;

// Byte-exact form of a template, little-endian at the stored offsets.
void txut_encode_temp(const TXT_text_temp *temp, uint8_t *bytes);
void txut_decode_temp(const uint8_t *bytes, TXT_text_temp *temp);
// Reads and checks one template file; 0 on success, 1 when refused (logged).
int txut_read_temp_file(const char *path, TXT_text_temp *temp);
int txut_write_temp_file(const char *path, const TXT_text_temp *temp);
int txut_valid_temp_name(const char *name);

void txut_get_temp_layers(TXT_text_temp *temp, const TXT_text_layer *layers);
void txut_set_temp_layers(const TXT_text_temp *temp, TXT_text_layer *layers);
void txut_get_temp_blends(TXT_text_temp *temp, const TXT_blend_row *rows);
void txut_set_temp_blends(const TXT_text_temp *temp, TXT_blend_row *rows);
int txut_save_temp(TXT_text_temp *temp, const TXT_text_layer *layers, const TXT_blend_row *rows);
int txut_load_temp(TXT_text_temp *temp, TXT_text_layer *layers, TXT_blend_row *rows);
void txut_list_temp_files();
void txut_load_temp_files(const char *folder, uint32_t limit, int32_t required_type, uint32_t *count,
                          TXT_text_temp *temps);
// The map the result was left in (the shown layer's or the output's), or null when refused.
BMT_texture *txut_create_text_from_temp(const TXT_text_temp *temp, uint32_t size, uint32_t seed,
                                        TXT_text_layer *layers, TXT_blend_row *rows,
                                        TXT_surface surface);
void txut_create_text_map(const TXT_text_temp *temp, BMT_texture *texture, uint32_t seed);
// Texture slots built from templates on a worker thread while the main thread goes on; the same
// pixels, the same designer's maps afterwards and the same logs as txut_create_text_map called for
// each in turn (which is what one thread does, at once). The slots, the surfaces and the designer's
// maps are written when finished: by txut_finish_text_maps, which the main thread's own texture
// work calls first, and which must come before the slots are drawn or read. The random generator's
// state afterwards is not the one-thread order's: a caller seeds it again before its next draw.
struct TXT_text_map_order {
    const TXT_text_temp *temp;
    BMT_texture *texture;
    uint32_t seed;
};
void txut_start_text_maps(const TXT_text_map_order *orders, uint32_t count);
void txut_finish_text_maps();
void txut_set_noise_from_temp(const TXT_text_temp *temp, uint32_t seed, TXT_text_layer *layer,
                              float *lattice);

/* ---- texture designer start-up and the template sets (texture_win_design.cpp) ---- */
void txwn_window_init();
constexpr int TXWN_LAYERS = 5;      // record 0 the blend result, 1-4 the designer's layers
constexpr int TXWN_BLEND_ROWS = 3;
constexpr int TX_SUN_TEMPLATES = 7;

extern TXT_text_layer txwn_layers[TXWN_LAYERS];
extern TXT_blend_row txwn_blend_rows[TXWN_BLEND_ROWS];
extern uint32_t txwn_gen_time;

extern TXT_text_temp *tx_gas_planet_temp;
extern TXT_text_temp *tx_life_planet_temp;
extern TXT_text_temp *tx_desert_planet_temp;
extern TXT_text_temp *tx_rock_planet_temp;
extern TXT_text_temp *tx_planet_atmos_temp;
extern TXT_text_temp *tx_nebula_temp;
extern TXT_text_temp *tx_sun_temp;
extern uint32_t tx_gas_planet_count;
extern uint32_t tx_life_planet_count;
extern uint32_t tx_desert_planet_count;
extern uint32_t tx_rock_planet_count;
extern uint32_t tx_planet_atmos_count;
extern uint32_t tx_nebula_count;
extern uint32_t tx_sun_count;
