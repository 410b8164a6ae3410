// The system editor's changes to "GL Planets": deleting and inserting bodies with the table's order
// kept (sun, main planets, moons by parent and moon index), and refreshing the previews after a page.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"
#include "systems/systems.h"
#include "screens/screens.h"

#include <cstring>

namespace {

constexpr uint32_t GLED_NEAR_TEXT_BUDGET = 20; // as the system view's close-up asks
constexpr uint32_t GLED_SUN_TYPE = 20;
constexpr float GLED_SUN_RADIUS = 12480000.0f;

BMT_texture *gled_editor_texture()
{
    return &bm_textures[GLWN_SELECTED_SLOT];
}

void gled_copy_record(uint32_t to, uint32_t from)
{
    std::memcpy(static_cast<void *>(&gl_planets[to]), &gl_planets[from], sizeof(PLT_planet));
}

// Records from..count-1 one place down (over from - 1), each renumbered with its moons following.
void gled_shift_down(uint32_t from, uint32_t count)
{
    for (uint32_t k = from; k < count; ++k) {
        gled_copy_record(k - 1, k);
        gl_planets[k - 1].number = k - 1;
        gled_move_moons(k, k - 1);
    }
}

// Records at..count-1 one place up, last first, so no parent number is taken twice.
void gled_shift_up(uint32_t at, uint32_t count)
{
    for (uint32_t k = count; k-- > at;) {
        gled_copy_record(k + 1, k);
        gl_planets[k + 1].number = k + 1;
        gled_move_moons(k, k + 1);
    }
}

// A grey rock is made a small airless body; the radius draw is the game's own generator.
void gled_make_small_rock(PLT_planet *p)
{
    p->atmos_poly = nullptr;
    p->radius = static_cast<float>(mt_rand() % 4000u + 14000u);
    p->city_count = 0;
    p->base_count = 0;
    p->volcano_count = 0;
    p->atmos_thickness = 0.05f * p->radius;
}

// A new record: cleared, then the fields the verification and the orbit need; the name is left
// empty so that the reader names it by number.
void gled_fill_new_body(uint32_t n, uint32_t type, uint32_t parent, uint32_t moon_index)
{
    PLT_planet *p = &gl_planets[n];
    pl_clear_planet(p);
    p->type = static_cast<uint8_t>(type);
    p->radius = 0.0f;
    p->star = gl_planets[0].star;
    p->hip_id = gl_planets[0].hip_id;
    p->number = n;
    p->parent = parent;
    p->moon_count = 0;
    p->moon_index = moon_index;
    if (parent == 0) {
        p->parent_type = GLED_SUN_TYPE;
        p->parent_radius = GLED_SUN_RADIUS;
        sl_det_planet_orbit(p, nullptr, 0);
    } else {
        p->parent_type = gl_planets[parent].type;
        p->parent_radius = gl_planets[parent].radius;
        sl_det_planet_orbit(p, &gl_planets[parent], 0);
    }
    pl_generate_planet(p, nullptr, 1);
    p->name[0] = '\0';
}

// The common ending of the three table changes, in its order.
void gled_finish_table_change()
{
    gled_recount_moons();
    uint32_t gas = 0;
    for (uint32_t k = 0; k < glwn_planet_count; ++k) {
        gl_planets[k].gas_index = 0;
        if (pl_is_gas_giant(gl_planets[k].type))
            gl_planets[k].gas_index = gas++;
    }
    glwn_view_mode = GLWN_VIEW_BODY;
    glwn_sel_planet = 0;
    glwn_gen_planet_polygons();
    gled_rebuild_rings();
    gledwn_system_menu();
    pltx_create_sun_text(&gl_planets[0], gled_editor_texture());
    nptx_near_planet_slot[0] = 0 | NPTX_REQUESTED;
    nptx_create_near_planet_text(0, &gl_planets[0], GLED_NEAR_TEXT_BUDGET);
}

} // namespace

/*
==================
gled_move_moons

The moons of the record that moved follow it, and take its type and radius as their parent's.
==================
*/
void gled_move_moons(uint32_t old_number, uint32_t new_number)
{
    for (uint32_t k = 0; k < glwn_planet_count && k < static_cast<uint32_t>(GL_PLANETS); ++k) {
        PLT_planet &p = gl_planets[k];
        if (p.parent != old_number)
            continue;
        p.parent = new_number;
        p.parent_type = gl_planets[new_number].type;
        p.parent_radius = gl_planets[new_number].radius;
    }
}

/*
==================
gled_recount_moons

Moon counts and indices from the parents in record order; the table's order makes each parent's
moons come out numbered 1, 2, 3 ...
==================
*/
void gled_recount_moons()
{
    for (uint32_t k = 0; k < glwn_planet_count; ++k)
        gl_planets[k].moon_count = gl_planets[k].moon_index = 0;
    for (uint32_t k = 0; k < glwn_planet_count; ++k) {
        PLT_planet &p = gl_planets[k];
        const uint32_t parent = p.parent;
        if (parent == 0 || parent >= glwn_main_count)
            continue;
        PLT_planet &q = gl_planets[parent];
        p.moon_index = ++q.moon_count;
        p.parent_type = q.type;
        p.parent_radius = q.radius;
    }
}

/*
==================
gled_rebuild_rings

Each ringed body's ring model again. A ring without a model takes the system view's ring model of
its gas-giant index, so repeated rebuilds never claim new model records.
==================
*/
void gled_rebuild_rings()
{
    for (uint32_t k = 0; k < glwn_planet_count; ++k) {
        PLT_planet *p = &gl_planets[k];
        if (!p->ring || p->type == PL_EMPTY_TYPE)
            continue;
        if (p->ring_poly_id == PL_NONE || p->ring_poly_id == SP_NO_POLY_DEF)
            p->ring_poly_id = gm_ring_poly_ids[p->gas_index % 6u];
        plrg_create_planet_ring(p, p->seed);
    }
    plrg_copy_ring_text();
}

/*
==================
gled_delete_planet

0 when the record went, 1 when refused (shown in the error statement); a refusal changes nothing.
==================
*/
int gled_delete_planet(uint32_t n)
{
    if (n == 0) {
        gledwn_show_error("Cannot delete Sun");
        return 1;
    }
    if (n >= glwn_planet_count) {
        gledwn_show_error("Unrecognised Planet");
        return 1;
    }
    if (gl_planets[n].moon_count != 0) {
        gledwn_show_error("Planet's moons must be deleted first");
        return 1;
    }
    gled_shift_down(n + 1, glwn_planet_count);
    --glwn_planet_count;
    if (n < glwn_main_count)
        --glwn_main_count;
    gled_finish_table_change();
    return 0;
}

/*
==================
gled_add_planet

A main planet of the type at record n; later records move up. "GL Planets" holds 31 records, and a
full table refuses rather than writing past it.
==================
*/
int gled_add_planet(uint32_t n, uint32_t type)
{
    if (n == 0) {
        gledwn_show_error("Cannot add a Sun");
        return 1;
    }
    // Main planets stand before the moons: a place past the last main planet would put one among
    // them and break the table's order.
    if (n > glwn_planet_count || n > glwn_main_count) {
        gledwn_show_error("Out of Sequence Main Planet");
        return 1;
    }
    if (glwn_planet_count >= static_cast<uint32_t>(GL_PLANETS)) {
        gledwn_show_error("Too many Planets");
        return 1;
    }
    const uint32_t count = glwn_planet_count;
    ++glwn_planet_count;
    ++glwn_main_count;
    gled_shift_up(n, count);
    gled_fill_new_body(n, type, 0, 0);
    if (type == 5)
        gled_make_small_rock(&gl_planets[n]);
    gled_finish_table_change();
    return 0;
}

/*
==================
gled_add_moon

Moon k (1 = first) of main planet p. Only a main planet may be a parent: any other number is
refused before its record is read.
==================
*/
int gled_add_moon(uint32_t p, uint32_t k, uint32_t type)
{
    if (p == 0) {
        gledwn_show_error("Cannot add a Moon to the Sun");
        return 1;
    }
    if (p >= glwn_main_count || p >= glwn_planet_count) {
        gledwn_show_error("Unrecognised Planet");
        return 1;
    }
    if (k == 0 || k - 1 > gl_planets[p].moon_count) {
        gledwn_show_error("Out of Sequence Moon");
        return 1;
    }
    if (glwn_planet_count >= static_cast<uint32_t>(GL_PLANETS)) {
        gledwn_show_error("Too many Planets");
        return 1;
    }
    uint32_t i = glwn_main_count;
    while (i < glwn_planet_count && gl_planets[i].parent < p)
        ++i;
    while (i < glwn_planet_count && gl_planets[i].parent == p && gl_planets[i].moon_index < k)
        ++i;
    const uint32_t count = glwn_planet_count;
    ++glwn_planet_count;
    gled_shift_up(i, count);
    gled_fill_new_body(i, type, p, k);
    if (type == 5) {
        gled_make_small_rock(&gl_planets[i]);
        gl_planets[i].station_kind = -1;
    }
    gled_finish_table_change();
    return 0;
}

/*
==================
gled_update_planet

After a page applied its values: the models and rings of the row, and for the selected body its
close-up model and texture. The close-up takes near-planet slot 0 here, while a new selection takes
slot 1.
==================
*/
int gled_update_planet(uint32_t n)
{
    gled_recount_moons();
    glwn_gen_planet_polygons();
    gled_rebuild_rings();
    if (n != glwn_sel_planet || n >= glwn_planet_count)
        return 0;
    PLT_planet *copy = glwn_selected_copy();
    glwn_build_selected_copy(n);
    nptx_near_planet_slot[0] = n | NPTX_REQUESTED;
    nptx_create_near_planet_text(0, copy, GLED_NEAR_TEXT_BUDGET);
    if (sp_poly_table && gmsel_planet_poly_id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) &&
        sp_poly_table[gmsel_planet_poly_id].model)
        sp_poly_table[gmsel_planet_poly_id].model->texture = gled_editor_texture();
    const uint32_t type = copy->type;
    if (pl_is_gas_giant(type))
        pltx_create_gas_planet_text(copy, gled_editor_texture());
    else if (pl_is_rock(type))
        pltx_create_rock_planet_text(copy, gled_editor_texture());
    else if (pl_is_life(type))
        pltx_create_life_planet_text(copy, gled_editor_texture());
    else if (pl_is_desert(type))
        pltx_create_desert_planet_text(copy, gled_editor_texture());
    else if (pl_is_sun(type))
        pltx_create_sun_text(copy, gled_editor_texture());
    return 0;
}

/*
==================
gled_copy_atmos_to_system

The atmosphere page's values into record n of the current system, so the player sees them at once.
It copies whatever star is shown: the record of that number in the current system changes.
==================
*/
void gled_copy_atmos_to_system(uint32_t n)
{
    if (!sl_planets || n >= static_cast<uint32_t>(PL_MAX_PLANETS) || n >= static_cast<uint32_t>(GL_PLANETS))
        return;
    const PLT_planet &from = gl_planets[n];
    PLT_planet &to = sl_planets[n];
    to.atmos_texture = from.atmos_texture;
    const uint32_t words[2] = {from.file_sky_tint, from.file_cloud_colour};
    float *floats[2] = {to.atmos_sky_tint, to.atmos_cloud_colour};
    for (int w = 0; w < 2; ++w)
        for (int c = 0; c < 3; ++c)
            floats[w][c] = static_cast<float>((words[w] >> (16 - 8 * c)) & 0xFF) / 255.0f;
    for (int c = 0; c < 3; ++c)
        to.sky_colour[c] = static_cast<uint8_t>((from.file_sky_colour >> (16 - 8 * c)) & 0xFF);
    to.fog_colour = from.file_fog_colour;
    uint32_t dark = 0;
    for (int c = 0; c < 3; ++c)
        dark |= (((from.file_fog_colour >> (16 - 8 * c)) & 0xFF) / 4u) << (16 - 8 * c);
    to.dark_fog_colour = dark;
    to.fog_density = from.file_fog_density;
}
