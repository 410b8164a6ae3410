// The sky behind every 3-D view: the system's bright nebula, the background stars as seen from the
// current star, and the name boxes of the brightest while the left Alt key is held.
#include "render/render.h"
#include "platform/platform_states.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Slots in the profile table, one per sky layer.
constexpr int PROF_NEBULA = 63;         // "rnsl_render_nebula"
constexpr int PROF_DISTANT_STARS = 64;  // "rnsl_render_distant_stars"
// Space visibility below this skips the nebula completely.
constexpr float RNSL_MIN_VISIBILITY = 0.05f;
constexpr uint32_t RNSL_NEBULA_COLOUR = 223;
constexpr uint32_t RNSL_LABELS = 100;

constexpr D3DMATERIAL7 rnsl_field_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1},
                                              {0, 0, 0, 0}, 50.0f};

// Clears only the depth buffer, to 1.0, so whatever the sky layers leave behind never hides the
// scene; a failure is logged under the caller's name with the result code.
void rnsl_sky_clear(const char *function, const char *message)
{
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, message, static_cast<uint32_t>(in_dx.d3d_result));
}

// A world matrix of pure translation, with scale 1 and no rotation, so each star field is centred
// on the viewer's position.
void rnsl_translate(const float *position)
{
    D3DMATRIX m;
    d3d_make_world_matrix(position[0], position[1], position[2], 1.0f, 0, 0, 0, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
}

// Stage 0 gets the model's surface, or none when it has no texture, modulated and with clamped
// addressing.
void rnsl_field_texture(const char *function, const SPT_d3d_poly_def *model)
{
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0,
                                            model->texture ? model->texture->surface : nullptr);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to set Texture : %x", static_cast<uint32_t>(in_dx.d3d_result));
    HostObject *dev = in_dx.device;
    d3d_set_stage_modulate();
    host_dev_set_texture_stage_state(dev, 0, TSS_ADDRESS, TADDRESS_CLAMP);
}

} // namespace

// When set, the nebula and both star fields still set up their states but skip their draw calls.
bool rnsl_sky_hidden = false;

/*
==================
rnsl_render_nebula

The bright nebula around the position (the origin when none), faded with the visibility of
space; below 0.05 nothing is drawn and the profile slot stays open for the frame.
==================
*/
void rnsl_render_nebula(const float *position)
{
    LOG_TRACE("Start Render Nebula");
    ut_start_profile(PROF_NEBULA);
    // With no position the visibility is taken as 1, so the nebula is always drawn there unless
    // hidden or missing.
    const float v = position ? rn_space_visibility[0] : 1.0f;
    // Returning here leaves every render state as the caller had it.
    if (v < RNSL_MIN_VISIBILITY)
        return;
    // Additive blending by source alpha, so the nebula only brightens what lies behind it.
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);

    RNT_poly nebula;
    rn_init_poly(&nebula);
    nebula.x = position ? position[0] : 0.0f;
    nebula.y = position ? position[1] : 0.0f;
    nebula.z = position ? position[2] : 0.0f;
    nebula.scale = 1.0f;
    nebula.ax = nebula.ay = nebula.az = 0;
    nebula.kind = RN_KIND_NEBULA;
    nebula.colour = RNSL_NEBULA_COLOUR;
    nebula.in_use = 1;
    nebula.render_mode = RN_MODE_UNCHANGED;
    nebula.untextured = 0;
    nebula.texture_address = TADDRESS_WRAP;
    nebula.texture_override = nullptr;
    nebula.second_texture = nullptr;
    nebula.poly_def_id = nb_bnebula_poly_id;

    rn_enable_light("rnsl_render_nebula", 0);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    rnsl_sky_clear("rnsl_render_nebula", "Failed to Clear Back and Z Buffers : %x");
    // Depth writes stay off, so the nebula never hides anything drawn after it.
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    const float n = in_user_settings.nebula_light2;
    // The diffuse alpha is half the visibility: at 0.6 the nebula blends at 0.3. The specular term
    // comes from the user setting nebula_light2.
    const D3DMATERIAL7 m = {{1, 1, 1, v * 0.5f}, {n, n, n, n}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    d3d_set_render_state(RS_AMBIENT, nb_bnebula_ambient);
    // A system with no nebula yet names none: never drawn.
    if (nebula.poly_def_id != SP_NO_POLY_DEF && rn_poly_model(&nebula) && !rnsl_sky_hidden)
        rn_render_poly(&nebula, 0.0f);

    // Opaque blending and depth writes restored for the scene.
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    ut_end_profile(PROF_NEBULA);
}

/*
==================
rnsl_render_distant_stars

The star layer, lit by the colour as ambient under a black light; a colour whose blue byte is
below 128 (an atmosphere by day) hides every star, and the profile slot stays open.
==================
*/
void rnsl_render_distant_stars(const float *position, uint32_t colour, uint32_t, uint32_t star_field,
                               uint32_t labels)
{
    LOG_TRACE("Start Render Distant Stars");
    ut_start_profile(PROF_DISTANT_STARS);
    // A second depth clear, so nothing drawn before the stars can hide them.
    rnsl_sky_clear("rnsl_render_distant_stars", "Failed to Z Buffer : %x");
    rn_enable_light("rnsl_render_distant_stars", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    // A point light at the sun's position with constant attenuation; its colour stays zeroed. The
    // range sqrt(FLT_MAX) is the largest whose square still fits in a float.
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    for (int i = 0; i < 3; ++i)
        l.position[i] = rn_sun_light_position[i];
    l.range = std::sqrt(FLT_MAX);
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    rn_set_light("rnsl_render_distant_stars", &l);
    d3d_set_render_state(RS_AMBIENT, colour);
    // The low byte of the colour is tested: 0x7F hides the stars, 0x80 shows them. The light and
    // ambient are already set at this point.
    if ((colour & 0xFF) < 128)
        return;
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    // Faint stars only on request, bright stars always, and the labels last so they lie on top.
    if (star_field)
        rn_render_star_field(position);
    rn_render_bstar_field(position);
    if (labels)
        rnsl_draw_star_labels();
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
    ut_end_profile(PROF_DISTANT_STARS);
}

/*
==================
rn_render_star_field

The faint stars as opaque points around the position, from the model's static buffer.
==================
*/
void rn_render_star_field(const float *position)
{
    // No model when the galaxy names no star field.
    SPT_d3d_poly_def *model = gl_star_field_poly_id == SP_NO_POLY_DEF ? nullptr
                                                                      : rn_poly_def(gl_star_field_poly_id);
    // Returning before the translation leaves the world transform untouched.
    if (!model || !position)
        return;
    rnsl_translate(position);
    d3d_set_material(&rnsl_field_material);
    rnsl_field_texture("rn_render_star_field", model);
    // Translation, material and texture are set even when the draw is skipped.
    if (!model->use_static_vb || !model->static_vb || model->vertex_count == 0 || rnsl_sky_hidden)
        return;
    // One point per vertex, from vertex 0 of the static buffer.
    in_dx.d3d_result = host_dev_draw_primitive_vb(in_dx.device, HOST_PT_POINTLIST,
                                                  static_cast<HostObject *>(model->static_vb), 0,
                                                  model->vertex_count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

/*
==================
rn_render_bstar_field

The brightest stars as small textured triangles, added over the sky.
==================
*/
void rn_render_bstar_field(const float *position)
{
    SPT_d3d_poly_def *model = gl_bstar_field_poly_id == SP_NO_POLY_DEF
                                  ? nullptr
                                  : rn_poly_def(gl_bstar_field_poly_id);
    if (!model || !position)
        return;
    rnsl_translate(position);
    d3d_set_material(&rnsl_field_material);
    // Additive by source alpha with colour keying, so a texel's transparent parts add nothing.
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    rnsl_field_texture("rn_render_bstar_field", model);
    // The indexed draw also needs an index list, unlike the point field.
    if (model->use_static_vb && model->static_vb && model->vertex_count > 0 && model->indexes &&
        !rnsl_sky_hidden) {
        in_dx.d3d_result = host_dev_draw_indexed_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                    static_cast<HostObject *>(model->static_vb), 0,
                                                    model->vertex_count, model->indexes,
                                                    model->index_count, 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<uint32_t>(in_dx.d3d_result));
    }
    // Only the blend factors are reset; alpha blending and colour keying stay on.
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
}

/*
==================
rnsl_draw_star_labels

While the left Alt key is held: the info boxes of the 100 brightest stars in front of the camera
whose projection lies strictly inside the view window, without the fuel line.
==================
*/
void rnsl_draw_star_labels()
{
    // Nothing without the key held or without the bright-star table.
    if (!di_keys[DIK_LMENU] || !gl_bright_stars)
        return;
    const RNT_view_window &w = rn_view_window;
    const float scale = static_cast<float>(w.proj_scale);
    // At most 100 stars, taken in the table's order.
    const uint32_t count = gl_bright_star_count < RNSL_LABELS ? gl_bright_star_count : RNSL_LABELS;
    for (uint32_t k = 0; k < count; ++k) {
        const GLT_bright_star &b = gl_bright_stars[k];
        MTT_vector v = {b.x, b.y, b.z};
        // The inverse of the view rotation turns the star's direction into camera space.
        mt_inv_rotate_vector(&v, sc_view.ax, sc_view.ay, sc_view.az);
        // Written as a negation so that a NaN depth is skipped too, along with stars behind the
        // camera or at its plane.
        if (!(v.z > 0.0f))
            continue;
        // Perspective projection: x 1, z 2 and scale 400 give 200, plus a half width of 320 gives
        // 520.
        const int32_t x = cl_clamp_to_int(v.x / v.z * scale) + w.half_width;
        const int32_t y = cl_clamp_to_int(v.y / v.z * scale) + w.half_height;
        // Strict comparisons, so a star exactly on the window edge gets no box.
        if (w.left < x && x < w.right && w.top < y && y < w.bottom)
            gl_draw_star_info(b.star, x, y, &gl_label_back_colour, 0);
    }
}

namespace {

// Glyph size used when the loaded font reports zero.
constexpr int32_t GL_GLYPH_W = 7, GL_GLYPH_H = 11; // when no font is loaded

} // namespace

/*
==================
gl_draw_star_info

The framed box of a star's name, spectral type, radius and distance from the current star, and
below it the fuel a jump there costs (which never minds the free-jump switch).
==================
*/
void gl_draw_star_info(int32_t star, int32_t x, int32_t y, const uint32_t *back_colour,
                       int32_t with_fuel)
{
    // An invalid star draws nothing.
    if (!gl_star_valid(star))
        return;
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    char lines[5][96];
    // Cleared first so the line is an empty string if the name function writes nothing.
    lines[0][0] = '\0';
    gldb_det_star_name(&s, lines[0], sizeof lines[0]);
    gldb_det_spectral_text(&s, lines[1], sizeof lines[1]);
    std::snprintf(lines[2], sizeof lines[2], "Radius   %f", static_cast<double>(s.radius));
    // Distance stays 0 when the current star is invalid, and the fuel line then shows the cost of
    // a zero-length jump.
    float d = 0.0f;
    if (gl_star_valid(sl_system_state.star)) {
        const GLT_galaxy_db &c = gl_galaxy_db[sl_system_state.star];
        const float dx = s.x - c.x, dy = s.y - c.y, dz = s.z - c.z;
        d = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    std::snprintf(lines[3], sizeof lines[3], "Distance %f", static_cast<double>(d));
    // The cost takes the cargo capacity of the first ship's design, or 0 when no ships exist.
    const uint32_t cargo = kz_ships ? kz_ships[0].design.cargo_capacity : 0;
    std::snprintf(lines[4], sizeof lines[4], "Fuel     %d Tons",
                  static_cast<int>(gl_det_jump_fuel(d, cargo)));
    const int shown = with_fuel != 0 ? 5 : 4;
    int32_t longest = 0;
    for (int i = 0; i < shown; ++i)
        longest = std::max(longest, static_cast<int32_t>(std::strlen(lines[i])));
    const int32_t gw = rndd_font.glyph_width ? rndd_font.glyph_width : GL_GLYPH_W;
    const int32_t gh = rndd_font.glyph_height ? rndd_font.glyph_height : GL_GLYPH_H;
    // Two pixels of margin on each side: 20 characters of 7 pixels give a box 144 wide.
    const int32_t width = longest * gw + 4;
    // The box starts 12 pixels right of the star and 4 above it, four lines high plus margin.
    wn_simple_window(x + 12, y - 4, width, 4 * gh + 4, &in_window_settings.frame_colour, back_colour);
    const RNDDT_font &f = rndd_font;
    // The four information lines are drawn whether or not the fuel line follows.
    for (int i = 0; i < 4; ++i)
        rndd_draw_str(nullptr, lines[i], in_window_settings.text_colour, x + 14, y + i * gh, f.sheet,
                      gw, gh, f.cell_size);
    if (with_fuel == 0)
        return;
    // The fuel line gets its own box of the same width, one pixel below the first.
    wn_simple_window(x + 12, y + 4 * gh + 1, width, gh + 4, &in_window_settings.frame_colour,
                     back_colour);
    rndd_draw_str(nullptr, lines[4], in_window_settings.text_colour, x + 14, y + 4 * gh + 5, f.sheet,
                  gw, gh, f.cell_size);
}
