// The galactic map's 3-D picture: the nebula, the stars near the viewpoint as glowing sprites,
// the scans with their drop lines and labels, the direction line and the pointer's info box.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "screens/screens.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int GL_SLICE_SPAN = 60;       // slices of 1 pc examined either side of the viewpoint
constexpr float GL_NEAR_DEPTH = 0.1f;
constexpr float GL_FAR_DEPTH = 60.0f;
constexpr uint32_t GL_DIRECTION_STEP_COLOUR = 0x006090;
constexpr uint32_t GL_WHITE = 0xFFFFFF;
// A direction line of at most this many steps fits the scratch array.
constexpr int32_t GL_MAX_DIRECTION_STEPS = 200;

constexpr D3DMATERIAL7 gl_map_material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0},
                                          50.0f};
constexpr D3DMATERIAL7 gl_scan_material = {{0, 0, 0, 0}, {0, 0.3f, 0.3f, 0}, {0, 0, 0, 0},
                                           {0, 0, 0, 0}, 50.0f};

void gl_world_transform(float x, float y, float z, float scale)
{
    D3DMATRIX m;
    d3d_make_world_matrix(x, y, z, scale, 0, 0, 0, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
}

void gl_draw_lit(uint32_t primitive, const GLT_lit_vertex *vertices, uint32_t count)
{
    if (count == 0)
        return;
    in_dx.d3d_result =
        host_dev_draw_primitive(in_dx.device, primitive, GL_FVF_LVERTEX, vertices, count, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Draw Primitive : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

void gl_set_texture(const BMT_texture *texture)
{
    in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, texture ? texture->surface : nullptr);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Texture : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

void gl_enable_light(int enable)
{
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, enable);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", static_cast<uint32_t>(in_dx.d3d_result));
}

// The stars take their colour from the ambient light alone: light 0 is black.
void gl_black_light()
{
    HostLight l = {};
    l.type = HOST_LIGHT_POINT;
    l.range = std::sqrt(FLT_MAX);
    l.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &l);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Source : %x", static_cast<uint32_t>(in_dx.d3d_result));
    gl_enable_light(1);
}

void gl_line_states()
{
    d3d_set_render_state(RS_AMBIENT, 0);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    gl_enable_light(0);
    d3d_set_render_state(RS_LIGHTING, 0);
    gl_set_texture(nullptr);
    d3d_set_material(&gl_scan_material);
}

uint8_t gl_class_letter(const GLT_galaxy_db *star)
{
    return star->spectra[0].sp_class;
}

const GLT_galaxy_db *gl_entry_star(const CLT_cull_object &entry)
{
    return static_cast<const GLT_galaxy_db *>(entry.object);
}

// One sprite pass over "View Stars": the ambient light carries each run's colour. The list is
// drawn and emptied before it would pass the scratch array's end, so one long run of a single
// colour never loses stars.
void gl_sprite_pass(const BMT_texture *texture)
{
    if (gl_view_star_count == 0)
        return;
    sp_d3d_vertex_count = 0;
    uint32_t running = gldb_det_star_colour(gl_class_letter(gl_entry_star(gl_view_stars[0])));
    for (uint16_t i = 0; i < gl_view_star_count; ++i) {
        const CLT_cull_object &e = gl_view_stars[i];
        uint32_t colour = gldb_det_star_colour(gl_class_letter(gl_entry_star(e)));
        if (colour != running || sp_d3d_vertex_count + 6u > static_cast<uint32_t>(SP_D3D_SCRATCH)) {
            d3d_set_render_state(RS_AMBIENT, running);
            rn_draw_d3d_sprite_list(texture);
            sp_d3d_vertex_count = 0;
            running = colour;
        }
        rn_add_d3d_sprite(e.radius, e.radius, e.world, static_cast<uint32_t>(gl_view_pitch),
                          static_cast<uint32_t>(gl_view_yaw), static_cast<uint32_t>(gl_view_roll));
    }
    d3d_set_render_state(RS_AMBIENT, running);
    rn_draw_d3d_sprite_list(texture);
    sp_d3d_vertex_count = 0;
}

void gl_galactic_dump()
{
    int32_t hip = -1;
    if (gl_planets && glwn_planet_count > 0)
        hip = static_cast<int32_t>(gl_planets[0].hip_id);
    host_dump_line("galactic", "%d %d %d %u %d %d %.1f", static_cast<int>(gl_sel_star_id),
                   static_cast<int>(gl_mouse_star_id), static_cast<int>(hip), glwn_planet_count,
                   static_cast<int>(gl_view_pitch), static_cast<int>(gl_view_yaw),
                   static_cast<double>(gl_scan_radius));
}

} // namespace

/*
==================
gl_draw_galactic_map

The frame's map picture; the star under the pointer it finds serves the next frame's input.
==================
*/
void gl_draw_galactic_map()
{
    LOG_TRACE("Start of Function");
    RNT_view_window &w = rn_view_window;
    w.left = 0;
    w.right = sc_screen.width;
    w.half_width = sc_screen.width / 2;
    w.top = 1;
    w.bottom = sc_screen.height - 1;
    w.half_height = (sc_screen.height - 2) / 2;
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    in_dx.d3d_result = host_dev_set_viewport(in_dx.device, &vp);

    gl_proj_scale = sc_screen.vfov_tangent > 0.0f
                        ? static_cast<float>(sc_screen.half_height) / sc_screen.vfov_tangent
                        : static_cast<float>(sc_screen.focal_length);
    w.proj_scale = static_cast<int32_t>(gl_proj_scale);

    const uint32_t ax = static_cast<uint32_t>(gl_view_pitch), ay = static_cast<uint32_t>(gl_view_yaw),
                   az = static_cast<uint32_t>(gl_view_roll);
    d3d_set_view_transform(0.0f, 0.0f, 0.0f, ax, ay, az);
    gl_world_transform(0.0f, 0.0f, 0.0f, 1.0f);
    d3d_set_proj_transform();
    in_dx.d3d_result = host_dev_clear(in_dx.device, 0, nullptr,
                                      HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Clear Back and Z Buffers : %x", static_cast<uint32_t>(in_dx.d3d_result));
    d3d_set_material(&gl_map_material);

    rnsl_render_nebula(nullptr);

    gl_world_transform(0.0f, 0.0f, 0.0f, 1.0f);
    d3d_set_view_transform(gl_view_pos[0], gl_view_pos[1], gl_view_pos[2], ax, ay, az);
    gl_draw_galactic_grid();
    gl_draw_stars();

    int32_t current = sl_system_state.star;
    if (gl_star_valid(current)) {
        const int32_t steps = static_cast<int32_t>(gl_scan_radius);
        if (!gl_star_valid(gl_sel_star_id)) {
            gl_draw_scan(current, gl_scan_radius, 1);
        } else {
            const int32_t sel = gl_sel_star_id;
            const bool centre_sel = gl_snap_to_sel != 0;
            const float cur_r = centre_sel ? 1.0f : gl_scan_radius;
            const float sel_r = centre_sel ? gl_scan_radius : 1.0f;
            const int32_t cur_full = centre_sel ? 0 : 1, sel_full = centre_sel ? 1 : 0;
            const float cy = gl_galaxy_db[current].y, sy = gl_galaxy_db[sel].y;
            if (cy < sy) {
                if (gl_show_direction != 0)
                    gl_draw_sel_star_direction(current, sel, steps);
                gl_draw_scan(current, cur_r, cur_full);
                gl_draw_scan(sel, sel_r, sel_full);
            } else if (cy == sy) {
                gl_draw_scan(current, cur_r, cur_full);
                gl_draw_scan(sel, sel_r, sel_full);
                if (gl_show_direction != 0)
                    gl_draw_sel_star_direction(current, sel, steps);
            } else {
                gl_draw_scan(sel, sel_r, sel_full);
                gl_draw_scan(current, cur_r, cur_full);
                if (gl_show_direction != 0)
                    gl_draw_sel_star_direction(current, sel, steps);
            }
        }
    }
    gl_draw_star_info(gl_mouse_star_id, game_mouse_x + 9, game_mouse_y, &gl_label_back_colour, 1);
    LOG_TRACE("End of Function");
    gl_galactic_dump();
}

/*
==================
gl_det_candidate_range

The stars of the slices s - 60 .. s + 59 (s = floor(x) + 1000) as a run of the x-sorted table.
The view flies anywhere, so the range is clamped to the slice index and empty slices are
skipped; the run is still exactly those slices' stars.
==================
*/
void gl_det_candidate_range(float view_x, uint32_t *first, uint32_t *end)
{
    *first = *end = 0;
    if (!gl_x_position || !(std::fabs(view_x) < 1.0e6f))
        return;
    const int32_t s = static_cast<int32_t>(std::floor(view_x)) + 1000;
    const int32_t lo = std::max(s - GL_SLICE_SPAN, 0);
    const int32_t hi = std::min(s + GL_SLICE_SPAN - 1, GL_X_BUCKETS - 1);
    if (lo > hi)
        return;
    int32_t b = lo;
    while (b <= hi && gl_x_position[b] < 0)
        ++b;
    if (b > hi)
        return;
    *first = static_cast<uint32_t>(gl_x_position[b]);
    *end = gl_star_count;
    for (b = hi + 1; b < GL_X_BUCKETS; ++b)
        if (gl_x_position[b] >= 0) {
            *end = static_cast<uint32_t>(gl_x_position[b]);
            break;
        }
    if (*end < *first)
        *end = *first;
}

/*
==================
gl_cull_stars

Fills "View Stars" with the stars in front of the viewpoint whose squares overlap the view
window, and finds the nearest one under the pointer, unless the pointer is over a map window.
==================
*/
void gl_cull_stars()
{
    LOG_TRACE("Start of Function");
    gl_mouse_star_id = -1;
    float nearest = GL_PICK_NONE;
    gl_view_star_count = 0;
    uint32_t first = 0, end = 0;
    gl_det_candidate_range(gl_view_pos[0], &first, &end);
    const RNT_view_window &w = rn_view_window;
    const float cx = static_cast<float>(sc_screen.width / 2);
    const float cy = static_cast<float>(sc_screen.height / 2);
    const bool over_window = glwn_mouse_in_window() != 0;
    const float mx = static_cast<float>(game_mouse_x), my = static_cast<float>(game_mouse_y);
    for (uint32_t i = first; i < end && gl_view_stars; ++i) {
        const GLT_galaxy_db &star = gl_galaxy_db[i];
        MTT_vector v = {star.x - gl_view_pos[0], star.y - gl_view_pos[1], star.z - gl_view_pos[2]};
        mt_inv_rotate_vector(&v, static_cast<uint32_t>(gl_view_pitch),
                             static_cast<uint32_t>(gl_view_yaw), static_cast<uint32_t>(gl_view_roll));
        if (!(v.z > GL_NEAR_DEPTH && v.z < GL_FAR_DEPTH) || gl_view_star_count >= GL_MAX_VIEW_STARS)
            continue;
        const float size = gldb_det_star_map_size(&star);
        const float sp = size / v.z * gl_proj_scale;
        const float sx = cx + v.x / v.z * gl_proj_scale;
        const float sy = cy + v.y / v.z * gl_proj_scale;
        if (!(static_cast<float>(w.left) < sx + sp && static_cast<float>(w.right) > sx - sp &&
              static_cast<float>(w.top) < sy + sp && static_cast<float>(w.bottom) > sy - sp))
            continue;
        CLT_cull_object &e = gl_view_stars[gl_view_star_count];
        e = {};
        e.object = const_cast<GLT_galaxy_db *>(&star);
        e.index = i;
        e.radius = size;
        e.proj_radius = sp;
        e.world[0] = star.x, e.world[1] = star.y, e.world[2] = star.z;
        e.camera[0] = v.x, e.camera[1] = v.y, e.camera[2] = v.z;
        e.screen_x = static_cast<int32_t>(sx);
        e.screen_y = static_cast<int32_t>(sy);
        const float r = sp + 3.0f;
        const float ex = static_cast<float>(e.screen_x), ey = static_cast<float>(e.screen_y);
        if (ex - r <= mx && mx <= ex + r && ey - r <= my && my <= ey + r && v.z < nearest &&
            !over_window) {
            gl_mouse_star_id = static_cast<int32_t>(i);
            nearest = v.z;
        }
        ++gl_view_star_count;
    }
    LOG_TRACE("Start %d %d %d", static_cast<int>(first), static_cast<int>(end),
              static_cast<int>(gl_view_star_count));
}

/*
==================
gl_compare_star_class

Class letters from the greatest down: -1 when a's is greater, else 1, never 0. The sort itself
uses the strict form of the same order, since a comparison that never answers "equal" is not one
a sort may be given.
==================
*/
int gl_compare_star_class(const void *a, const void *b)
{
    const auto *ea = static_cast<const CLT_cull_object *>(a);
    const auto *eb = static_cast<const CLT_cull_object *>(b);
    return gl_class_letter(gl_entry_star(*ea)) > gl_class_letter(gl_entry_star(*eb)) ? -1 : 1;
}

/*
==================
gl_draw_stars

Culls, sorts by class letter so each colour forms one run, then the glow pass and the core pass
at half size (the halved sizes stay in the entries).
==================
*/
void gl_draw_stars()
{
    LOG_TRACE("Start of Function");
    d3d_set_material(&gl_map_material);
    gl_black_light();
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_COLORVERTEX, 1);
    d3d_set_render_state(RS_DIFFUSEMATERIALSOURCE, MCS_MATERIAL);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);

    gl_cull_stars();
    if (gl_view_stars)
        std::stable_sort(gl_view_stars, gl_view_stars + gl_view_star_count,
                         [](const CLT_cull_object &a, const CLT_cull_object &b) {
                             return gl_class_letter(gl_entry_star(a)) >
                                    gl_class_letter(gl_entry_star(b));
                         });

    gl_sprite_pass(&bm_textures[GL_GLOW_SLOT]);
    d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
    d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
    for (uint16_t i = 0; i < gl_view_star_count; ++i)
        gl_view_stars[i].radius *= 0.5f;
    gl_sprite_pass(&bm_textures[GL_CORE_SLOT]);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
}

/*
==================
gl_scan_disc_count

A scan stacks one disc for each whole parsec up to its radius.
==================
*/
int32_t gl_scan_disc_count(float radius)
{
    int32_t n = 0;
    for (int32_t r = 1; static_cast<float>(r) <= radius && r <= 1000; ++r)
        ++n;
    return n;
}

/*
==================
gl_draw_scan

Drop lines (and labels) for the stars on screen strictly inside the radius, then the stacked
discs, brightest at the centre; full adds the ring lines.
==================
*/
void gl_draw_scan(int32_t star, float radius, int32_t full)
{
    if (!gl_star_valid(star))
        return;
    const GLT_galaxy_db &c = gl_galaxy_db[star];
    gl_world_transform(c.x, c.y, c.z, 1.0f);
    gl_line_states();
    const bool alt = di_keys[DIK_LMENU] != 0;
    const bool labels = (gl_show_labels != 0) != alt;
    for (uint16_t i = 0; i < gl_view_star_count; ++i) {
        const CLT_cull_object &e = gl_view_stars[i];
        const GLT_galaxy_db *s = gl_entry_star(e);
        if (!(gldb_det_star_distance(star, static_cast<int>(e.index)) < static_cast<double>(radius)))
            continue;
        const float dx = s->x - c.x, dy = s->y - c.y, dz = s->z - c.z;
        const GLT_lit_vertex line[2] = {gl_lit(dx, dy, dz, gldb_det_star_colour(gl_class_letter(s))),
                                        gl_lit(dx, 0.0f, dz, 0)};
        gl_draw_lit(HOST_PT_LINELIST, line, 2);
        if (labels)
            gl_draw_star_info(static_cast<int32_t>(e.index), e.screen_x, e.screen_y,
                              &gl_label_back_colour, 1);
    }
    const int32_t discs = gl_scan_disc_count(radius);
    for (int32_t r = 1; r <= discs; ++r) {
        d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
        d3d_set_render_state(RS_SRCBLEND, BLEND_SRCCOLOR);
        d3d_set_render_state(RS_DESTBLEND, BLEND_ONE);
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
        d3d_set_render_state(RS_ZWRITEENABLE, 0);
        gl_world_transform(c.x, c.y, c.z, static_cast<float>(r));
        gl_draw_lit(HOST_PT_TRIANGLEFAN, gl_scan_disc, GL_SCAN_DISC_VERTICES);
        d3d_set_render_state(RS_SRCBLEND, BLEND_ONE);
        d3d_set_render_state(RS_DESTBLEND, BLEND_ZERO);
        d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
        d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
        if (full != 0)
            gl_draw_lit(HOST_PT_LINELIST, gl_scan_lines, GL_SCAN_LINE_VERTICES);
    }
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}

/*
==================
gl_make_direction_line

The line from A to B and, for each whole parsec of horizontal distance up to n, a step: from the
line's point i parsecs out (horizontally) down to the plane, then back to A. 2 + 4n vertices.
==================
*/
uint32_t gl_make_direction_line(const float d[3], int32_t steps, GLT_lit_vertex *out,
                                uint32_t capacity)
{
    if (capacity < 2)
        return 0;
    const float hl = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    const float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    int32_t n = std::max(steps, 0);
    if (static_cast<float>(n) > hl)
        n = static_cast<int32_t>(hl);
    n = std::min<int32_t>(n, static_cast<int32_t>((capacity - 2) / 4));
    out[0] = gl_lit(0.0f, 0.0f, 0.0f, GL_WHITE);
    out[1] = gl_lit(d[0], d[1], d[2], GL_WHITE);
    if (!(hl > 0.0f) || !(dl > 0.0f))
        return 2;
    const float e[3] = {d[0] / hl, 0.0f, d[2] / hl};
    const float u[3] = {d[0] / dl, d[1] / dl, d[2] / dl};
    const float k = 1.0f / (e[0] * u[0] + e[2] * u[2]);
    uint32_t c = 2;
    for (int32_t i = 1; i <= n; ++i) {
        const float f = static_cast<float>(i);
        out[c++] = gl_lit(u[0] * k * f, u[1] * k * f, u[2] * k * f, GL_WHITE);
        out[c++] = gl_lit(e[0] * f, 0.0f, e[2] * f, GL_DIRECTION_STEP_COLOUR);
        out[c++] = gl_lit(e[0] * f, 0.0f, e[2] * f, GL_DIRECTION_STEP_COLOUR);
        out[c++] = gl_lit(0.0f, 0.0f, 0.0f, GL_DIRECTION_STEP_COLOUR);
    }
    return c;
}

/*
==================
gl_draw_sel_star_direction

The line from the current star to the selected one with its parsec steps.
==================
*/
void gl_draw_sel_star_direction(int32_t from, int32_t to, int32_t steps)
{
    if (!gl_star_valid(from) || !gl_star_valid(to))
        return;
    const GLT_galaxy_db &a = gl_galaxy_db[from], &b = gl_galaxy_db[to];
    const float d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    static GLT_lit_vertex line[2 + 4 * GL_MAX_DIRECTION_STEPS];
    const uint32_t count = gl_make_direction_line(d, steps, line, 2 + 4 * GL_MAX_DIRECTION_STEPS);
    gl_world_transform(a.x, a.y, a.z, 1.0f);
    gl_line_states();
    gl_draw_lit(HOST_PT_LINELIST, line, count);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}

/*
==================
gl_draw_galactic_grid

The map draws no coordinate grid.
==================
*/
void gl_draw_galactic_grid() {}
