// The solar map's picture: the sky, the orbit circles, the sun with its glow, the bodies far to
// near, the two markers, the names under Left Alt, the snapped planet's cities and the autopilot
// destination.
#include "screens/maps/solar_map.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "host/host_gfx.h"
#include "platform/platform.h"
#include "platform/platform_input.h"
#include "platform/platform_states.h"
#include "ships/ships.h"
#include "screens/screens.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t FVF_LVERTEX = 0x1E2;
constexpr int GLOW_SLOT = 6;
constexpr uint32_t MARKER_BLUE = 0x0000DF, MARKER_RED = 0xDF0000, BLACK = 0;
constexpr int32_t GLYPH_CELL = 9;
constexpr float SQRT_FLT_MAX = 1.8446742e19f;

// White diffuse, ambient and specular with no emissive part and a specular power of 50. It is set
// before the sky and orbit pass and again by slmp_render_sun for the glow sprite.
const D3DMATERIAL7 slmp_white_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
// Kept as a variable because wn_simple_window takes the fill colour by pointer. The markers and
// body labels fill their boxes with it.
const uint32_t slmp_black = BLACK;

// Reads in_dx.d3d_result, so it must come straight after the call that stored it. A failure is
// logged in hex under the display function's name, and the caller carries on.
void slmp_check(const char *message)
{
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("slmp_display_solar_system_map", "%s : %x", message,
                     static_cast<uint32_t>(in_dx.d3d_result));
}

// Clears depth only, so the next pass draws over everything before it. The sky, the orbit lines
// and the bodies each start on a fresh depth buffer.
void slmp_clear_z()
{
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    slmp_check("Failed to Clear Z Buffer");
}

// Only light slot 0 is used by the map.
void slmp_light_enable(int on)
{
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, on);
    slmp_check("Failed to set Light Enable");
}

// The empty initializer leaves position and direction at zero. With attenuation0 at 1 and the
// other terms at zero, brightness does not fade with distance. The huge range keeps every body on
// the map inside the light.
void slmp_point_light(float diffuse, float specular)
{
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.diffuse = {diffuse, diffuse, diffuse, 1.0f};
    l.specular = {specular, specular, specular, 1.0f};
    l.range = SQRT_FLT_MAX;
    l.falloff = 1.0f;
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    slmp_check("Failed to set Light Source");
}

// Builds a world matrix with zero translation, unit scale and zero angles. It is reset before the
// sky and before the orbit lines, whose vertices are already in map space.
void slmp_identity_world()
{
    D3DMATRIX m;
    d3d_make_world_matrix(0.0f, 0.0f, 0.0f, 1.0f, 0, 0, 0, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
}

int32_t slmp_glyph_w()
{
    // A font with no glyph size yet falls back to 7 by 11 pixels. Box widths and line heights
    // below never come out as zero.
    return rndd_font.glyph_width > 0 ? rndd_font.glyph_width : 7;
}

int32_t slmp_glyph_h()
{
    return rndd_font.glyph_height > 0 ? rndd_font.glyph_height : 11;
}

void slmp_text(const char *text, uint32_t colour, int32_t x, int32_t y)
{
    // Draws with the font's own glyph size, unlike the marker glyphs, which use the fixed 9-pixel
    // cell.
    rndd_draw_str(nullptr, text, colour, x, y, rndd_font.sheet, slmp_glyph_w(), slmp_glyph_h(),
                  rndd_font.cell_size);
}

// The line and the two glyphs of a marker at a screen point.
void slmp_marker_glyphs(int32_t x, int32_t y, uint32_t colour)
{
    // The text colour draws the 12-pixel line and the ring glyph. Only the dot glyph takes the
    // caller's colour.
    const uint32_t text = in_window_settings.text_colour;
    rndd_draw_hline(x, x + 12, y, text);
    const char dot[2] = {static_cast<char>(155), 0}, ring[2] = {static_cast<char>(154), 0};
    // The dot and the ring sit at x-4, y-4 in a 9-pixel cell, which spans x-4 to x+4, so both
    // glyphs are centred on the point.
    rndd_draw_str(nullptr, dot, colour, x - 4, y - 4, rndd_font.sheet, GLYPH_CELL, GLYPH_CELL,
                  rndd_font.cell_size);
    rndd_draw_str(nullptr, ring, text, x - 4, y - 4, rndd_font.sheet, GLYPH_CELL, GLYPH_CELL,
                  rndd_font.cell_size);
}

void slmp_draw_marker(int32_t x, int32_t y, uint32_t colour, const char *text)
{
    slmp_marker_glyphs(x, y, colour);
    // Box width is the character count times the glyph width plus 4. For example, "Target
    // Position" has 15 characters; with 7-pixel glyphs the box is 109 wide and 16 high. The box
    // starts at x+10, so the marker line reaches into it.
    const int32_t w = static_cast<int32_t>(std::strlen(text)) * slmp_glyph_w() + 4;
    wn_simple_window(x + 10, y - 7, w, slmp_glyph_h() + 5, &in_window_settings.frame_colour, &slmp_black);
    slmp_text(text, in_window_settings.text_colour, x + 12, y - 3);
}

// A point of the snapped body on the screen: its map offset turned by the model's angles and put
// in camera space. False when it lies on the far half of the body or behind the camera.
bool slmp_project_surface(const RNT_poly &m, const float *local, float centre_depth, int32_t *sx,
                          int32_t *sy)
{
    // c is the model centre relative to the camera. The surface offset is scaled and turned by the
    // model's own angles, moved by c, then turned into camera axes.
    MTT_vector c = {m.x - slmp_camera[0], m.y - slmp_camera[1], m.z - slmp_camera[2]};
    MTT_vector p = {local[0] * m.scale, local[1] * m.scale, local[2] * m.scale};
    mt_rotate_vector(&p, m.ax, m.ay, m.az);
    p.x += c.x, p.y += c.y, p.z += c.z;
    mt_inv_rotate_vector(&p, slmp_camera_angles[0], slmp_camera_angles[1], slmp_camera_angles[2]);
    // A point deeper than the body's centre lies on the hidden half. Writing the near-plane test
    // as a negated comparison also rejects a NaN depth.
    if (p.z > centre_depth || !(p.z > SLMP_MIN_DEPTH))
        return false;
    // Perspective divide about the screen centre. For example, a 640-wide screen with p.x 1, p.z
    // 10 and proj_scale 500 gives sx = 320 + 50 = 370.
    const float scale = static_cast<float>(rn_view_window.proj_scale);
    *sx = static_cast<int32_t>(static_cast<float>(sc_screen.width / 2) + p.x / p.z * scale);
    *sy = static_cast<int32_t>(static_cast<float>(sc_screen.height / 2) + p.y / p.z * scale);
    return true;
}

// The depth of the snapped body's centre and its size on the screen; false when behind.
bool slmp_body_depth(const RNT_poly &m, float *depth, float *size)
{
    // Only the centre is turned into camera axes here; the model's own angles play no part in
    // depth or size.
    MTT_vector c = {m.x - slmp_camera[0], m.y - slmp_camera[1], m.z - slmp_camera[2]};
    mt_inv_rotate_vector(&c, slmp_camera_angles[0], slmp_camera_angles[1], slmp_camera_angles[2]);
    if (!(c.z > SLMP_MIN_DEPTH))
        return false;
    *depth = c.z;
    *size = slmp_model_radius(&m) * m.scale / c.z * static_cast<float>(rn_view_window.proj_scale);
    return true;
}

bool slmp_planet_explored(uint32_t planet)
{
    // Asks about the planet in the star system currently loaded.
    return gldb_det_planet_explored(sl_system_state.star, static_cast<int>(planet)) != 0;
}

void slmp_place_markers()
{
    float pos[3];
    RNT_poly &player = slmp_map_polys[slmp_player_marker];
    // Ship 0 is the player's ship; its marker is moved every frame.
    slmp_det_ship_map_position(0, pos);
    player.x = pos[0], player.y = pos[1], player.z = pos[2];
    RNT_poly &target = slmp_map_polys[slmp_target_marker];
    // The target marker is hidden each frame unless the test below passes. A null target_ship
    // pointer reads as ship 0, which never passes.
    target.in_use = 0;
    const uint32_t ship = slmp_app.target_ship ? *slmp_app.target_ship : 0;
    // Needs entry 4 of the player's equipment hold above zero, a target ship from 1 to
    // KZ_MAX_SHIPS-1, and a model for that ship.
    if (kz_ships && kz_ships[0].holds[KZ_EQUIPMENT_HOLD][4] > 0 && ship >= 1 && ship < static_cast<uint32_t>(KZ_MAX_SHIPS) &&
        kz_ships[ship].poly) {
        slmp_det_ship_map_position(ship, pos);
        target.x = pos[0], target.y = pos[1], target.z = pos[2];
        target.in_use = 1;
    }
}

void slmp_label(const CLT_cull_object &e, const char *text, bool ringed)
{
    // Names show only while Left Alt is held, and never for empty text.
    if (!text[0] || !di_keys[DIK_LMENU])
        return;
    // The offset puts the label up and right of the body's centre. For example, a 20-pixel
    // projected radius gives 15 for a plain body and 6 for a ringed one.
    const int32_t o = static_cast<int32_t>(e.proj_radius * (ringed ? 0.3f : 0.79f));
    const int32_t x = e.screen_x + o, y = e.screen_y - o;
    const int32_t w = static_cast<int32_t>(std::strlen(text)) * slmp_glyph_w() + 4;
    wn_simple_window(x - 2, y - 4, w, slmp_glyph_h() + 5, &in_window_settings.frame_colour, &slmp_black);
    slmp_text(text, in_window_settings.text_colour, x, y);
}

} // namespace

/*
==================
slmp_render_sun

The sun's map model lit by white alone, then its glow added over it.
==================
*/
void slmp_render_sun()
{
    LOG_TRACE("Start Render Sun");
    // Slot 0 of the map models is the sun.
    RNT_poly &sun = slmp_map_polys[0];
    // The first pass draws the sun's model at full ambient with colour keying off.
    d3d_set_render_state(RS_AMBIENT, 0xFFFFFFFFu);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    rn_render_poly(&sun, 0.0f);
    d3d_set_material(&slmp_white_material);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    slmp_light_enable(1);
    d3d_set_render_state(RS_LIGHTING, 1);
    // Source-colour plus destination blending adds the glow onto what is already drawn, so dark
    // texels leave it unchanged.
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    // Depth is cleared so the glow is never hidden by the sun's own model.
    slmp_clear_z();
    // The glow is tinted by the first sun's colour, or by white when there is no sun table.
    d3d_set_render_state(RS_AMBIENT, sl_suns ? sl_suns[0].colour : 0xFFFFFFu);
    // The glow is 1.75 times the model radius, scaled by SLMP_SUN_SCALE. It is turned to face the
    // camera through the camera's pitch and yaw.
    const float size = slmp_model_radius(&sun) * 1.75f * SLMP_SUN_SCALE;
    const float centre[3] = {sun.x, sun.y, sun.z};
    rn_draw_d3d_sprite(size, size, centre, slmp_camera_angles[0], slmp_camera_angles[1], 0,
                       &bm_textures[GLOW_SLOT]);
    // Restores opaque blending and colour keying. Bodies drawn after the sun in the same loop rely
    // on these states.
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

/*
==================
slmp_render_planet

One body with its atmosphere and ring under a white light at the sun's place.
==================
*/
void slmp_render_planet(PLT_planet *planet)
{
    LOG_TRACE("Start Render Planet");
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    // Only the low byte of the user's ambient level is used, repeated into three channels. For
    // example, a level of 0x40 gives the grey 0x404040.
    const uint32_t a = static_cast<uint32_t>(in_user_settings.ambient_level) & 0xFF;
    d3d_set_render_state(RS_AMBIENT, a * 0x010101u);
    // This full-strength light replaces the dimmer one the display function set before its loop.
    slmp_point_light(1.0f, 1.0f);
    const D3DMATERIAL7 m = {{1, 1, 1, 0.7f}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&m);
    // Specular is off only while the planet is drawn and is switched back on afterwards.
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    rnsl_render_planet(planet);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
}

/*
==================
slmp_draw_city_labels

The near-half cities of an explored planet once it is at least 100 pixels wide on the screen.
==================
*/
void slmp_draw_city_labels(uint32_t planet)
{
    // Unexplored planets and bad indices get no city labels.
    if (planet >= slmp_planet_count || !slmp_planet_explored(planet))
        return;
    const RNT_poly &m = slmp_map_polys[planet];
    float depth = 0.0f, size = 0.0f;
    // The 100-pixel test compares the projected radius from slmp_body_depth.
    if (!slmp_body_depth(m, &depth, &size) || size < 100.0f)
        return;
    const PLT_planet &p = slmp_planets[planet];
    // The city count is capped at the fixed array size.
    const uint32_t cities = std::min<uint32_t>(p.city_count, PL_MAX_CITIES);
    for (uint32_t c = 0; c < cities; ++c) {
        int32_t x = 0, y = 0;
        // Cities on the hidden half or behind the camera are skipped one by one.
        if (!slmp_project_surface(m, p.cities[c].centre, depth, &x, &y))
            continue;
        slmp_marker_glyphs(x, y, MARKER_BLUE);
        x += 12, y -= 3;
        char name[PL_NAME_SIZE + 1];
        // Copied into a buffer of PL_NAME_SIZE plus one bytes, so the label holds at most
        // PL_NAME_SIZE characters.
        std::snprintf(name, sizeof name, "%s", p.cities[c].name);
        const int32_t w = static_cast<int32_t>(std::strlen(name)) * slmp_glyph_w() + 4;
        // City boxes use the window fill colour, whereas body labels use black.
        wn_simple_window(x - 2, y - 4, w, slmp_glyph_h() + 5, &in_window_settings.frame_colour,
                         &in_window_settings.fill_colour);
        slmp_text(name, in_window_settings.text_colour, x, y);
    }
}

/*
==================
slmp_draw_autopilot_dest

The chosen surface point with its box and the autopilot's state.
==================
*/
void slmp_draw_autopilot_dest(uint32_t planet, int32_t vertex)
{
    // A negative vertex means no destination has been chosen.
    if (planet >= slmp_planet_count || vertex < 0 || !sp_poly_table)
        return;
    const RNT_poly &m = slmp_map_polys[planet];
    // Markers carry SLMP_NO_MODEL as their poly-def id, so they stop here as well as any id past
    // the table.
    if (m.poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    SPT_d3d_poly_def *model = sp_poly_table[m.poly_def_id].model;
    if (!model || static_cast<uint32_t>(vertex) >= model->vertex_count)
        return;
    // The vertex is in model-local coordinates, which slmp_project_surface scales and turns.
    const D3DVERTEX &v = sp_poly_def_vertices(model)[vertex];
    const float local[3] = {v.x, v.y, v.z};
    float depth = 0.0f, size = 0.0f;
    int32_t x = 0, y = 0;
    // The centre's depth is needed first because it is the cut-off for the near half.
    if (!slmp_body_depth(m, &depth, &size) || !slmp_project_surface(m, local, depth, &x, &y))
        return;
    slmp_marker_glyphs(x, y, MARKER_BLUE);
    x += 12, y -= 3;
    const char *head = "Selected Autopilot Destination  ";
    const int32_t gh = slmp_glyph_h();
    // The box is two glyph lines tall, for the heading and the state text below it.
    wn_simple_window(x - 2, y - 4, static_cast<int32_t>(std::strlen(head)) * slmp_glyph_w() + 4, 2 * gh + 5,
                     &in_window_settings.frame_colour, &in_window_settings.fill_colour);
    slmp_text(head, in_window_settings.text_colour, x, y);
    slmp_text(slmp_autopilot_state_text(), in_window_settings.text_colour, x, y + gh);
}

/*
==================
slmp_autopilot_state_text

Reads the disengage flag that a cancel request sets, not the autopilot's planning step: the
planning step moves on almost every frame of a normal run.
==================
*/
const char *slmp_autopilot_state_text()
{
    // With no ship table the map shows the engage hint.
    if (!kz_ships || kz_ships[0].mode != KZ_MODE_AUTO_PILOT)
        return "'A' to engage Autopilot";
    return kz_ships[0].halt != 0 ? "Disengaging Autopilot" : "'A' to disengage current heading";
}

/*
==================
slmp_display_solar_system_map

One frame of the map. Every failing device call is logged and drawing goes on.
==================
*/
void slmp_display_solar_system_map(int)
{
    // Without a planet table there is nothing to draw, and the frame is left untouched.
    if (!slmp_planets || slmp_planet_count == 0)
        return;
    rn_clear_colour = 0;
    rn_space_visibility[0] = rn_space_visibility[1] = rn_space_visibility[2] = 1.0f;
    rn_ambient_colour = 0xFFFFFF;
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width;
    rn_view_window.half_width = sc_screen.width / 2;
    rn_view_window.top = 0;
    rn_view_window.bottom = sc_screen.height - 1;
    rn_view_window.half_height = sc_screen.height / 2;

    slmp_focal_length = slmp_det_focal_length();
    // The focal length is cut to an integer for proj_scale, which both projection helpers above
    // use.
    rn_view_window.proj_scale = static_cast<int32_t>(slmp_focal_length);
    slmp_det_camera();
    // sc_view is loaded with the map camera, so anything reading it this frame sees the map's
    // view.
    sc_view.x = slmp_camera[0], sc_view.y = slmp_camera[1], sc_view.z = slmp_camera[2];
    sc_view.ax = slmp_camera_angles[0], sc_view.ay = slmp_camera_angles[1], sc_view.az = 0;
    d3d_set_view_transform(slmp_camera[0], slmp_camera[1], slmp_camera[2], slmp_camera_angles[0],
                           slmp_camera_angles[1], 0);

    slmp_identity_world();
    d3d_set_proj_transform();
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0,
                                      1.0f, 0);
    slmp_check("Failed to Clear Back and Z Buffers");
    d3d_set_render_state(RS_FOGENABLE, 0);
    d3d_set_material(&slmp_white_material);

    // The sky is drawn first, under everything else.
    rnsl_render_nebula(nullptr);
    rnsl_render_distant_stars(slmp_camera, 0xFFFFFF, 0, 1, 1);

    slmp_clear_z();
    slmp_identity_world();
    // Orbit lines are drawn unlit with no texture, so each vertex's own colour shows as stored.
    d3d_set_render_state(RS_AMBIENT, 0);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_COLOR1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    slmp_light_enable(0);
    d3d_set_render_state(RS_LIGHTING, 0);
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, nullptr);
    slmp_check("Failed to set Texture");
    if (slmp_orbit_count > 0) {
        // A line list takes two vertices per segment; slmp_orbit_count is a vertex count.
        in_dx.d3d_result = host_dev_draw_primitive(in_dx.device, HOST_PT_LINELIST, FVF_LVERTEX,
                                                   slmp_orbit_lines, slmp_orbit_count, 0);
        slmp_check("Failed to Draw Index Primitive");
    }

    // Depth is cleared again so every body draws over the orbit lines.
    slmp_clear_z();
    slmp_light_enable(1);
    d3d_set_render_state(RS_LIGHTING, 1);
    slmp_point_light(0.6f, 0.1f);

    // Markers are placed before culling so this frame's positions are culled and sorted with the
    // bodies. Sorting far first lets nearer objects overdraw farther ones.
    slmp_place_markers();
    slmp_cull_map_objects(slmp_map_polys);
    slmp_sort_map_objects();

    char text[80];
    for (uint16_t i = 0; i < slmp_map_object_count; ++i) {
        const CLT_cull_object &e = slmp_map_objects[i];
        // Objects with no positive projected radius are skipped.
        if (!(e.proj_radius > 0.0f))
            continue;
        text[0] = 0;
        const uint32_t index = e.index;
        bool ringed = false;
        // The cull entry's lod field holds the object's kind.
        switch (e.lod) {
        case SLMP_KIND_SUN:
            slmp_render_sun();
            if (gl_galaxy_db && sl_system_state.star >= 0 &&
                static_cast<uint32_t>(sl_system_state.star) < gl_star_count)
                gldb_det_star_name(&gl_galaxy_db[sl_system_state.star], text, sizeof text);
            break;
        case SLMP_KIND_BODY:
        case SLMP_KIND_RINGED: {
            const PLT_planet &src = slmp_planets[index];
            ringed = src.ring != 0;
            // A body under 2 pixels in radius gets only its label.
            if (e.proj_radius > 2.0f) {
                // A copy of the body's record with the map's models in it; the ring and
                // atmosphere values come along.
                static PLT_planet record;
                record = src;
                record.poly = &slmp_map_polys[index];
                record.atmos_poly = slmp_map_atmos_polys[index].in_use ? &slmp_map_atmos_polys[index] : nullptr;
                record.ring_poly_id = slmp_map_ring_ids[index];
                slmp_render_planet(&record);
            }
            std::snprintf(text, sizeof text, "Planet : %s", src.name);
            break;
        }
        case SLMP_KIND_PLAYER:
            slmp_draw_marker(e.screen_x, e.screen_y, MARKER_BLUE, "Current Position");
            break;
        case SLMP_KIND_TARGET:
            slmp_draw_marker(e.screen_x, e.screen_y, MARKER_RED, "Target Position");
            break;
        default:
            break;
        }
        slmp_label(e, text, ringed);
    }

    // The mouse vertex is cleared every frame. It is set again only for a snapped plain body, not
    // a ringed one or the sun.
    slmp_mouse_vertex = -1;
    if (slmp_snap_planet >= 0 && static_cast<uint32_t>(slmp_snap_planet) < slmp_planet_count &&
        slmp_map_kinds[slmp_snap_planet] == SLMP_KIND_BODY) {
        const uint32_t snap = static_cast<uint32_t>(slmp_snap_planet);
        slmp_draw_city_labels(snap);
        if (slmp_dest_vertex != -1)
            slmp_draw_autopilot_dest(snap, slmp_dest_vertex);
        // Only the probe's poly is written; pl_det_mouse_vertex gets the snapped map model and the
        // screen bounds of the view.
        static PLT_planet probe;
        probe.poly = &slmp_map_polys[snap];
        slmp_mouse_vertex = pl_det_mouse_vertex(&probe, game_mouse_x, game_mouse_y, rn_view_window.left,
                                                rn_view_window.right, rn_view_window.top,
                                                rn_view_window.bottom);
    }
}
