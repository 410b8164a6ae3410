// The procedural geometry and texture kit's public face; each area has its own header, all included here.
// The kit is the floor of the models: it may include ui and what stands below the game folders.
#pragma once
#include "geometry/geometry_fractal.h"
#include "geometry/geometry_kit.h"
#include "geometry/geometry_lathe.h"
#include "geometry/geometry_texture.h"

/* ---- 3-D letters (sys_design_alphabet.cpp) ---- */
struct D3DVERTEX;
constexpr uint32_t SDAL_MAX_VERTS = 1000;
constexpr uint32_t SDAL_MAX_INDICES = 1000;
constexpr uint32_t SDAL_FIXED_SERIFS = 23;
constexpr uint32_t SDAL_LETTER_IDS = 36;     // indexed by character - 'a'
constexpr uint32_t SDAL_MAX_WORD_CHARS = 100;
constexpr uint32_t SDAL_LETTER_TEXTURE_SLOT = 9;
constexpr uint32_t SDAL_NO_LETTER = 0xFFFFFFFFu; // before start-up; 65535 also means none

extern float sdal_half_height, sdal_half_width, sdal_ridge_depth, sdal_thin_width;
extern float sdal_thick_width, sdal_serif_unit, sdal_serif_depth;
extern BMT_texture *sdal_letter_texture;
extern D3DVERTEX sdal_letter_verts[SDAL_MAX_VERTS];
extern uint16_t *sdal_letter_indices;
extern uint32_t sdal_letter_vert_count, sdal_letter_index_count, sdal_letter_face_count;

void sdal_add_bar_stroke(const float *a, const float *b, uint32_t n, float w, uint32_t *vc,
                         uint32_t *ic, D3DVERTEX *verts, uint16_t *idx);
void sdal_add_arc_stroke(int32_t a0, int32_t sweep, float ys, float xs, float zs, float wmin,
                         float wmax, float ox, float oy, uint32_t *vc, uint32_t *ic,
                         D3DVERTEX *verts, uint16_t *idx);
void sdal_add_serif(const float *p0, const float *p1, const float *p2, const float *p3,
                    float depth, uint32_t *vc, uint32_t *ic, D3DVERTEX *verts, uint16_t *idx);
void sdal_add_fixed_serif(uint32_t piece, const float *anchor, uint32_t *vc, uint32_t *ic,
                          D3DVERTEX *verts, uint16_t *idx);
void sdal_scale_letter_verts(D3DVERTEX *verts, uint32_t count, float ys, float xs, float zs);
void sdal_move_letter_verts(D3DVERTEX *verts, uint32_t count, float dx, float dy, float dz);
float sdal_det_letter_width(D3DVERTEX *verts, uint32_t count);
void sdal_create_letter(uint32_t index, void (*builder)());
void sdal_build_letter_a();
void sdal_build_letter_b();
void sdal_build_letter_c();
void sdal_build_letter_d();
void sdal_build_letter_e();
void sdal_build_letter_f();
void sdal_build_letter_g();
void sdal_build_letter_h();
void sdal_build_letter_m();
void sdal_build_letter_n();
void sdal_build_letter_o();
void sdal_build_letter_p();
void sdal_build_letter_r();
void sdal_build_letter_s();
void sdal_build_letter_t();
void sdal_build_letter_v();
void sdal_build_letter_z();

/* ---- 3-D words and the title (screens/design/words_3d.cpp) ---- */
extern uint32_t sdal_letter_pd_ids[SDAL_LETTER_IDS];
extern float sdal_word_positions[SDAL_MAX_WORD_CHARS][3];
extern int32_t sdal_light_angle;
extern const char *sdal_title_words[2];
extern const char *sdal_title_lines[2];

void sdal_init_alphabet();
// One position per character (at most 100); returns the pen, the laid-out width.
float sdal_det_word_layout(const char *text, float (*positions)[3], uint8_t centre, float ox,
                           float oy);
void sdal_draw_letter();                  // the title view's words and light
void sdal_draw_title();
void sdal_draw_game_over(float distance); // "game" and "over" at the distance
