// 3-D words: the letter models laid out in rows, the title with its circling light, and game over.
#include "geometry/geometry.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "render/render.h"
#include "ui/ui.h"
#include "screens/screens.h"

#include <cmath>
#include <cstring>

uint32_t sdal_letter_pd_ids[SDAL_LETTER_IDS];
float sdal_word_positions[SDAL_MAX_WORD_CHARS][3];
int32_t sdal_light_angle = 0;

// Only letters with a model can be spelled in 3-D, so the words use those alone.
const char *sdal_title_words[2] = {"deep", "space"};
const char *sdal_title_lines[2] = {"DEEPFIELD", "a space flight, trading and combat game"};
static const char sdal_version_text[] = "Deepfield " DF_PROJECT_VERSION;

constexpr uint32_t SDAL_FONT_SLOT = 65;
constexpr int32_t SDAL_GLYPH_WIDTH = 7;
constexpr int32_t SDAL_GLYPH_HEIGHT = 11;
constexpr uint32_t SDAL_FONT_CELL = 16;

/*
==================
sdal_init_alphabet

Sets the letter style and builds the seventeen letter models.
==================
*/
void sdal_init_alphabet()
{
    for (uint32_t &id : sdal_letter_pd_ids)
        id = SDAL_NO_LETTER;
    sdal_half_height = 10.0f;
    sdal_half_width = 7.0f;
    sdal_ridge_depth = 1.0f;
    sdal_thin_width = 0.5f;
    sdal_thick_width = 2.0f;
    sdal_serif_unit = 0.5f;
    sdal_serif_depth = 1.5f;
    sdal_light_angle = 0;
    sdal_letter_texture = &bm_textures[SDAL_LETTER_TEXTURE_SLOT];
    struct {
        char letter;
        void (*build)();
    } const builders[] = {
        {'a', sdal_build_letter_a}, {'b', sdal_build_letter_b}, {'c', sdal_build_letter_c},
        {'d', sdal_build_letter_d}, {'e', sdal_build_letter_e}, {'f', sdal_build_letter_f},
        {'g', sdal_build_letter_g}, {'h', sdal_build_letter_h}, {'m', sdal_build_letter_m},
        {'n', sdal_build_letter_n}, {'o', sdal_build_letter_o}, {'p', sdal_build_letter_p},
        {'r', sdal_build_letter_r}, {'s', sdal_build_letter_s}, {'t', sdal_build_letter_t},
        {'v', sdal_build_letter_v}, {'z', sdal_build_letter_z},
    };
    for (const auto &b : builders)
        sdal_create_letter(static_cast<uint32_t>(b.letter - 'a'), b.build);
}

// The letter model of a character, or null.
static SPT_d3d_poly_def *sdal_letter_model(char c, uint32_t *id_out)
{
    if (c < 'a' || c > 'z')
        return nullptr;
    uint32_t id = sdal_letter_pd_ids[c - 'a'];
    if (id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
        return nullptr;
    if (id_out)
        *id_out = id;
    return sp_poly_table[id].model;
}

/*
==================
sdal_det_word_layout

One centre per character; a space advances 7, a character without a model takes no room. At
most 100 characters are laid out.
==================
*/
float sdal_det_word_layout(const char *text, float (*positions)[3], uint8_t centre, float ox,
                           float oy)
{
    float pen = 0.0f;
    uint32_t n = 0;
    for (; text[n] && n < SDAL_MAX_WORD_CHARS; ++n) {
        float *p = positions[n];
        p[0] = p[1] = p[2] = 0.0f;
        if (text[n] == ' ') {
            p[0] = pen + sdal_half_width / 2.0f;
            pen += sdal_half_width;
            continue;
        }
        SPT_d3d_poly_def *model = sdal_letter_model(text[n], nullptr);
        if (!model)
            continue;
        p[0] = pen + model->radius / 2.0f;
        pen += model->radius;
    }
    for (uint32_t i = 0; i < n; ++i) {
        positions[i][0] += ox;
        positions[i][1] += oy;
        if (centre)
            positions[i][0] -= pen / 2.0f;
    }
    return pen;
}

// Draws the joined characters at their laid-out positions at the distance.
static void sdal_draw_chars(const char *chars, float distance)
{
    for (uint32_t i = 0; chars[i] && i < SDAL_MAX_WORD_CHARS; ++i) {
        uint32_t id = 0;
        if (!sdal_letter_model(chars[i], &id))
            continue;
        RNT_poly poly = {};
        poly.x = sdal_word_positions[i][0];
        poly.y = sdal_word_positions[i][1];
        poly.z = distance;
        poly.scale = 1.0f;
        poly.kind = 1;
        poly.poly_def_id = id;
        poly.colour = 223u << 16;
        poly.in_use = 1;
        poly.render_mode = 0;
        poly.untextured = 0;
        poly.texture_address = 2; // mirrored
        rn_render_poly(&poly, 0.0f);
    }
}

// Two words, the first above the second, drawn at depth d.
static void sdal_draw_two_words(const char *first, const char *second, float d)
{
    char joined[SDAL_MAX_WORD_CHARS + 1] = {};
    size_t a = std::strlen(first), b = std::strlen(second);
    if (a > SDAL_MAX_WORD_CHARS)
        a = SDAL_MAX_WORD_CHARS;
    if (a + b > SDAL_MAX_WORD_CHARS)
        b = SDAL_MAX_WORD_CHARS - a;
    std::memcpy(joined, first, a);
    std::memcpy(joined + a, second, b);
    float gap = 1.2f * sdal_half_height;
    char word[SDAL_MAX_WORD_CHARS + 1] = {};
    std::memcpy(word, first, a);
    sdal_det_word_layout(word, sdal_word_positions, 1, 0.0f, -gap);
    // The second word's letters take the positions after the first word's.
    sdal_det_word_layout(joined + a, sdal_word_positions + a, 1, 0.0f, gap);
    // Before the screen geometry exists the tangent is 0: a distance divided by it would be infinite.
    float tangent = sc_screen.vfov_tangent > 0.0f ? sc_screen.vfov_tangent : 1.0f;
    sdal_draw_chars(joined, d / tangent);
}

/*
==================
sdal_draw_game_over

"game" over "over", each centred, at the distance.
==================
*/
void sdal_draw_game_over(float distance)
{
    sdal_draw_two_words("game", "over", distance);
}

/*
==================
sdal_draw_title

The two title words and the credit and version lines beneath them.
==================
*/
void sdal_draw_title()
{
    sdal_draw_two_words(sdal_title_words[0], sdal_title_words[1], 40.0f);
    BMT_texture *font = &bm_textures[SDAL_FONT_SLOT];
    int32_t w = sc_screen.width, h = sc_screen.height;
    uint32_t colour = in_window_settings.text_colour;
    for (int i = 0; i < 2; ++i) {
        int32_t chars = static_cast<int32_t>(std::strlen(sdal_title_lines[i]));
        int32_t x = w / 2 - (chars * SDAL_GLYPH_WIDTH) / 2;
        rndd_draw_str(nullptr, sdal_title_lines[i], colour, x, h - 140 + i * SDAL_GLYPH_HEIGHT,
                      font, SDAL_GLYPH_WIDTH, SDAL_GLYPH_HEIGHT, SDAL_FONT_CELL);
    }
    rndd_draw_str(nullptr, sdal_version_text, colour, 10, 20, font, SDAL_GLYPH_WIDTH,
                  SDAL_GLYPH_HEIGHT, SDAL_FONT_CELL);
}

/*
==================
sdal_draw_letter

The title's view and its light circling the camera, 5 degrees a frame, then the title.
==================
*/
void sdal_draw_letter()
{
    int32_t w = sc_screen.width, h = sc_screen.height;
    rn_view_window.left = 0;
    rn_view_window.right = w - 1;
    rn_view_window.half_width = (w - 1) / 2;
    rn_view_window.top = 1;
    rn_view_window.bottom = h - 1;
    rn_view_window.half_height = (h - 2) / 2 + 1;
    rn_view_window.proj_scale = sc_screen.focal_length;
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &vp);
    in_dx.d3d_result =
        host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", in_dx.d3d_result);
    d3d_set_render_state(41, 0); // colour keying off
    D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    d3d_set_render_state(22, 2); // cull clockwise
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    d3d_set_render_state(29, 1); // specular on
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", in_dx.d3d_result);
    d3d_set_render_state(137, 1);         // lighting on
    d3d_set_render_state(139, 0x808080u); // grey ambient light
    sdal_light_angle = (sdal_light_angle + 50) % 3600;
    uint32_t a = static_cast<uint32_t>(sdal_light_angle);
    HostLight light = {};
    light.type = HOST_LIGHT_POINT;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {1, 1, 1, 1};
    light.position[0] = -60.0f * mt_sin(a);
    light.position[1] = 0.0f;
    light.position[2] = -30.0f * mt_cos(a);
    light.range = std::sqrt(3.402823466e38f);
    light.falloff = 1.0f;
    light.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &light);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Source : %x", in_dx.d3d_result);
    sdal_draw_title();
}
