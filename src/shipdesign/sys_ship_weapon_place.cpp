// Weapon slots of a design: the mounts placed on parts while a design is built, and the fitting
// of weapons by grade.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"

#include <cmath>
#include <cstring>

namespace {

// A measure's class by lower bounds (inclusive); below the first bound the first class.
SDSHWT_mount_size sdshwp_det_class(float measure, const float *bounds, const float *sizes,
                                   int classes)
{
    int c = 0;
    for (int k = 1; k < classes; ++k)
        if (measure >= bounds[k])
            c = k;
    return {c, sizes[c]};
}

// Copies a mount mesh into the scratch piece; nullptr when the mesh is missing or degenerate.
SDT_poly_def *sdshwp_copy_mesh(uint32_t code)
{
    const SDT_poly_def *mesh = sdsh_part_template(code);
    if (!mesh || mesh->vertex_count < 6)
        return nullptr;
    sd_scratch_poly = *mesh;
    return &sd_scratch_poly;
}

void sdshwp_append(SDSHT_ship_temp *temp, SDT_poly_def *piece, SDT_comp_poly_def *comp)
{
    sd_map_text_coords(piece->face_count, piece->faces, sdsh_mount_text_rects,
                       temp->style > 2 ? 0 : temp->style);
    sd_add_poly_def(piece, comp);
}

} // namespace

/*
==================
sdshwp_det_wing_mount / _tail_mount / _turret_mount / _heavy_mount

Mount classes and mesh sizes by the part's measure. Turrets need a part of 13 or more.
==================
*/
SDSHWT_mount_size sdshwp_det_wing_mount(float chord)
{
    static constexpr float bounds[9] = {0, 6, 10, 15, 20, 25, 30, 35, 40};
    static constexpr float sizes[9] = {4, 6, 9, 15, 20, 25, 30, 35, 40};
    return sdshwp_det_class(chord, bounds, sizes, 9);
}

SDSHWT_mount_size sdshwp_det_tail_mount(float length)
{
    static constexpr float bounds[9] = {0, 15, 25, 35, 50, 65, 85, 100, 120};
    static constexpr float sizes[9] = {4, 6, 9, 15, 20, 25, 30, 35, 40};
    return sdshwp_det_class(length, bounds, sizes, 9);
}

SDSHWT_mount_size sdshwp_det_turret_mount(float length)
{
    if (!(length >= 13.0f))
        return {-1, 0.0f};
    static constexpr float bounds[9] = {13, 15, 25, 40, 55, 70, 85, 100, 115};
    static constexpr float sizes[9] = {1.1f, 2, 3, 4, 5, 6, 7.5f, 9, 10};
    return sdshwp_det_class(length, bounds, sizes, 9);
}

SDSHWT_mount_size sdshwp_det_heavy_mount(float length)
{
    static constexpr float bounds[6] = {0, 15, 25, 35, 50, 65};
    static constexpr float sizes[6] = {5, 7.5f, 12, 17, 20, 25};
    return sdshwp_det_class(length, bounds, sizes, 6);
}

/*
==================
sdshwp_det_gun_row

Grades 0-3 alternate lasers (even classes) and rail guns (odd); grade 4 fits lasers only,
grade 5 rail guns only.
==================
*/
uint16_t sdshwp_det_gun_row(uint32_t mount_class, uint32_t grade)
{
    if (grade > 5 || mount_class > 8)
        return SDSH_NONE16;
    if (grade == 4)
        return static_cast<uint16_t>(11 + mount_class);
    if (grade == 5)
        return static_cast<uint16_t>(2 + mount_class);
    return static_cast<uint16_t>(mount_class % 2 == 0 ? 11 + mount_class : 2 + mount_class);
}

/*
==================
sdshwp_find_free_weapon_pos

The first empty slot; with all 50 taken, slot 0 is overwritten.
==================
*/
uint32_t sdshwp_find_free_weapon_pos(SDSHT_ship_design *design)
{
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s)
        if (design->weapons[s].kind == SDSH_NONE16)
            return s;
    LOG_ERROR("Unable to find a free Weapon position");
    return 0;
}

/*
==================
sdsh_add_wing_gun_mount

A fixed gun mount on a wing just put into the composite; the slot sits at the muzzle.
==================
*/
void sdsh_add_wing_gun_mount(SDSHT_ship_temp *temp, const SDT_wing_def *wing,
                             SDT_comp_poly_def *comp, uint32_t carrier)
{
    uint32_t wt = wing->wing_type;
    if (wt > 7) {
        LOG_ERROR("Unrecognised Wing Type %d", static_cast<int>(wt));
        return;
    }
    float chord = wing->chord;
    if (wt == 5)
        chord *= 0.8f;
    else if (wt == 6 || wt == 7)
        chord *= 0.7f;
    SDSHWT_mount_size m = sdshwp_det_wing_mount(chord);
    uint32_t vertex = 4;
    if (temp->ship_type == 4) {
        if (wt <= 2 || wt == 5)
            vertex = 8;
        else if (wt == 3)
            vertex = 13;
        else if (wt == 4)
            vertex = 12;
        // types 6 and 7 on a battleship are not listed: they keep vertex 4
    } else if (wt == 4) {
        vertex = 8;
    }
    SDT_poly_def *mesh = sdshwp_copy_mesh(201);
    if (!mesh || vertex >= comp->vertex_count)
        return;
    SDSHT_weapon_pos &slot = temp->design.weapons[sdshwp_find_free_weapon_pos(&temp->design)];
    slot.kind = static_cast<uint16_t>(m.mount_class);
    slot.mount = static_cast<uint16_t>(carrier);
    const SDT_vertex at = comp->vertices[vertex];
    float factor = m.size / std::fabs(mesh->vertices[mesh->vertex_count - 1].z);
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        SDT_vertex &v = mesh->vertices[i];
        v.x = v.x * factor + at.x;
        v.y = v.y * factor + at.y;
        v.z = v.z * factor + at.z;
    }
    sdshwp_append(temp, mesh, comp);
    float p[3];
    sdsh_get_wing_pos(wing, p);
    slot.pos[0] = mesh->vertices[5].x + p[0];
    slot.pos[1] = mesh->vertices[5].y + p[1];
    slot.pos[2] = mesh->vertices[5].z + p[2];
}

/*
==================
sdshwp_add_tail_gun_mount

One fixed gun mount under the lower tail, turned to fire forward; with the tail hanging above
the hull it is also turned upside down and lowered.
==================
*/
void sdshwp_add_tail_gun_mount(SDSHT_ship_temp *temp, const SDT_cylinder_def *tail,
                               SDT_comp_poly_def *comp, uint32_t carrier)
{
    SDT_poly_def *mesh = sdshwp_copy_mesh(201);
    if (!mesh)
        return;
    SDSHWT_mount_size m = sdshwp_det_tail_mount(tail->length);
    SDSHT_weapon_pos &slot = temp->design.weapons[sdshwp_find_free_weapon_pos(&temp->design)];
    slot.kind = static_cast<uint16_t>(m.mount_class);
    slot.mount = static_cast<uint16_t>(carrier);
    const float at[3] = {0.0f, 0.0f, tail->end_z};
    float factor = m.size / std::fabs(mesh->vertices[mesh->vertex_count - 1].z);
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        SDT_vertex &v = mesh->vertices[i];
        v.x *= 0.9f * tail->end_x;
        v.y *= factor;
        v.z *= factor;
        mt_rotate_vector(&v, 0, 1800, 0);
        if (temp->tail_flip == 0) {
            mt_rotate_vector(&v, 0, 0, 1800);
            v.y -= tail->mid_y_up * 0.5f;
        }
        v.x += at[0];
        v.y += at[1];
        v.z += at[2] - m.size;
    }
    sdshwp_append(temp, mesh, comp);
    float p[3];
    sdsh_get_cyl_pos(tail, p);
    slot.pos[0] = mesh->vertices[4].x + p[0];
    slot.pos[1] = mesh->vertices[4].y + p[1];
    slot.pos[2] = mesh->vertices[4].z + p[2];
}

/*
==================
sdshwp_add_heavy_mount

One heavy mount on the top front of a fuselage section or cockpit; trains carry none.
==================
*/
void sdshwp_add_heavy_mount(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl,
                            SDT_comp_poly_def *comp, uint32_t carrier)
{
    if (temp->ship_type == 6)
        return;
    SDT_poly_def *mesh = sdshwp_copy_mesh(200);
    if (!mesh)
        return;
    SDSHWT_mount_size m = sdshwp_det_heavy_mount(cyl->length);
    SDSHT_weapon_pos &slot = temp->design.weapons[sdshwp_find_free_weapon_pos(&temp->design)];
    slot.kind = static_cast<uint16_t>(20 + m.mount_class);
    slot.mount = static_cast<uint16_t>(carrier);
    const float at[3] = {0.0f, cyl->mid_y_up - m.size * 0.02f, cyl->start_z};
    float factor = m.size / std::fabs(mesh->vertices[mesh->vertex_count - 1].z);
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        SDT_vertex &v = mesh->vertices[i];
        v.x = v.x * factor + at[0];
        v.y = v.y * factor + at[1];
        v.z = v.z * factor + at[2];
    }
    sdshwp_append(temp, mesh, comp);
    float p[3];
    sdsh_get_cyl_pos(cyl, p);
    slot.pos[0] = mesh->vertices[4].x + p[0];
    slot.pos[1] = mesh->vertices[4].y + p[1];
    slot.pos[2] = mesh->vertices[4].z + p[2];
}

/*
==================
sdshwp_add_hull_turrets

Whether and where a hull part gets a turret pair, by ship type and the part's cylinder type.
==================
*/
void sdshwp_add_hull_turrets(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl,
                             SDT_comp_poly_def *comp, uint32_t carrier)
{
    uint32_t st = temp->ship_type, ct = cyl->type;
    bool freighter = st == 3 || st == 5 || st == 7 || st == 11 || st == 12 || st == 13 ||
                     (st >= 25 && st <= 27) || (st >= 30 && st <= 41);
    if (st == 2 && ct == 15)
        sdshwp_add_turret_pair(temp, cyl, 1, cyl->end_z, comp, carrier);
    else if (freighter && ct == 11)
        sdshwp_add_turret_pair(temp, cyl, 0, cyl->end_z, comp, carrier);
    else if (st == 4 && ct == 11)
        sdshwp_add_turret_pair(temp, cyl, 0, cyl->end_z, comp, carrier);
    else if (st == 4 && ct == 15)
        sdshwp_add_turret_pair(temp, cyl, 1, cyl->start_z, comp, carrier);
    else if (st >= 42 && st <= 44 && ct == 11)
        sdshwp_add_turret_pair(temp, cyl, 0, cyl->end_z, comp, carrier);
    else if (st >= 42 && st <= 44 && (ct == 40 || ct == 41))
        sdshwp_add_turret_pair(temp, cyl, 1, cyl->start_z, comp, carrier);
}

/*
==================
sdshwp_add_turret_pair

Two turrets on the sides or on top and bottom of a part, each turned to face out of the hull.
==================
*/
void sdshwp_add_turret_pair(SDSHT_ship_temp *temp, const SDT_cylinder_def *cyl, uint32_t sides,
                            float z, SDT_comp_poly_def *comp, uint32_t carrier)
{
    if (temp->ship_type == 6)
        return;
    SDSHWT_mount_size m = sdshwp_det_turret_mount(cyl->length);
    if (m.mount_class < 0 || !sdsh_part_template(202))
        return;
    float q = m.size * 0.25f;
    struct Place {
        float x, y;
        uint32_t turn;
    } places[2];
    if (sides) {
        places[0] = {-cyl->mid_x + q, 0.0f, 900};
        places[1] = {cyl->mid_x - q, 0.0f, 2700};
    } else {
        places[0] = {0.0f, cyl->mid_y_up - q, 1800};
        places[1] = {0.0f, -cyl->mid_y_low + q, 0};
    }
    float p[3];
    sdsh_get_cyl_pos(cyl, p);
    for (const Place &place : places) {
        SDT_poly_def *mesh = sdshwp_copy_mesh(202);
        if (!mesh)
            return;
        SDSHT_weapon_pos &slot =
            temp->design.weapons[sdshwp_find_free_weapon_pos(&temp->design)];
        slot.kind = static_cast<uint16_t>(10 + m.mount_class);
        slot.mount = static_cast<uint16_t>(carrier);
        float factor = m.size / std::fabs(mesh->vertices[mesh->vertex_count - 1].y);
        for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
            SDT_vertex &v = mesh->vertices[i];
            v.x *= factor;
            v.y *= factor;
            v.z *= factor;
            mt_rotate_vector(&v, 0, 0, place.turn);
            v.x += place.x;
            v.y += place.y;
            v.z += z;
        }
        sdshwp_append(temp, mesh, comp);
        slot.pos[0] = place.x + p[0];
        slot.pos[1] = place.y + p[1];
        slot.pos[2] = z + p[2];
    }
}

/*
==================
sdshwp_det_weapon_pos_clear

1 when a heavy slot can fire straight ahead along the centre plane: no solid vertex and no other
heavy slot stands in front of it and above it. The lower tail and the carrying part never block.
==================
*/
uint32_t sdshwp_det_weapon_pos_clear(const SDSHT_ship_design *design, uint32_t slot)
{
    if (slot >= static_cast<uint32_t>(SDSH_WEAPON_SLOTS))
        return 0;
    const SDSHT_weapon_pos &s = design->weapons[slot];
    uint32_t count = design->comp_count > 100u ? 100u : design->comp_count;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        if (c.type >= 120 || c.type == 8 || i == s.mount)
            continue;
        if (c.model >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table ||
            !sp_poly_table[c.model].model)
            continue;
        SPT_d3d_poly_def *m = sp_poly_table[c.model].model;
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k) {
            float x = c.pos[0] + v[k].x, y = c.pos[1] + v[k].y, z = c.pos[2] + v[k].z;
            if (x == 0.0f && z >= s.pos[2] && y > s.pos[1])
                return 0;
        }
    }
    for (uint32_t o = 0; o < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++o) {
        const SDSHT_weapon_pos &w = design->weapons[o];
        if (o == slot || w.kind < 20 || w.kind > 28 || w.pos[0] != 0.0f)
            continue;
        if (w.pos[2] >= s.pos[2] && w.pos[1] >= s.pos[1])
            return 0;
    }
    return 1;
}

/*
==================
sdshwp_fit_ship_weapons

Removes the old weapons and fits new ones by grade. Weapon components always stand at the end
of the list, so the new ones take the places of the old. A stored weapon index is used only when
it names a component in use, and the count never goes below zero.
==================
*/
void sdshwp_fit_ship_weapons(SDSHT_ship_design *design, uint32_t grade)
{
    SDSHT_ship_design &d = *design;
    if (d.comp_count > static_cast<uint32_t>(SDSH_MAX_COMPS))
        d.comp_count = SDSH_MAX_COMPS;
    const uint32_t in_use = d.comp_count;
    for (SDSHT_weapon_pos &w : d.weapons) {
        w.row = SDSH_NONE16;
        if (w.weapon != SDSH_NONE16) {
            if (w.weapon < in_use) {
                d.comps[w.weapon].damage = 65535;
                if (d.comp_count > 0)
                    d.comp_count--;
            }
            w.weapon = SDSH_NONE16;
        }
    }
    grade &= 0xFF;
    if (grade > 5)
        return;
    for (uint32_t s = 0; s < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++s) {
        if (d.comp_count >= 99)
            break;
        SDSHT_weapon_pos &w = d.weapons[s];
        uint32_t before = d.comp_count;
        uint32_t index = 0;
        if (w.kind <= 8 || (w.kind >= 10 && w.kind <= 18)) {
            uint32_t c = w.kind % 10;
            w.row = sdshwp_det_gun_row(c, grade);
            if (w.row >= SDWD_GUNS)
                continue;
            const SDWDT_gun &gun = sdwd_guns[w.row];
            float size = 0.0f;
            if (gun.model < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table &&
                sp_poly_table[gun.model].model)
                size = sp_poly_table[gun.model].model->radius;
            sdsh_add_ship_comp(&d.comps[d.comp_count], 120 + c, gun.model, c == 0 ? 10 : 20,
                               d.comp_count, &index, w.pos, size);
            w.weapon = static_cast<uint16_t>(index);
            d.comp_count++;
        } else if (w.kind >= 20 && w.kind <= 25) {
            if (!sdshwp_det_weapon_pos_clear(&d, s))
                continue;
            uint32_t c = w.kind - 20u;
            w.row = static_cast<uint16_t>(c);
            const SDWDT_beam_weapon &cannon = sdwd_beam_weapons[c];
            float size = 0.0f;
            if (cannon.model < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table &&
                sp_poly_table[cannon.model].model)
                size = sp_poly_table[cannon.model].model->radius;
            sdsh_add_ship_comp(&d.comps[d.comp_count], 130 + c, cannon.model, 20, d.comp_count,
                               &index, w.pos, size);
            w.weapon = static_cast<uint16_t>(index);
            d.comp_count++;
        } else {
            continue;
        }
        if (grade == 0) {
            w.row = SDSH_NONE16;
            d.comps[before].damage = 65535;
        }
    }
    sdshwp_set_weapon_max_damage(design);
}

/*
==================
sdshwp_set_weapon_max_damage

Each fitted weapon's maximum damage from its catalogue row.
==================
*/
void sdshwp_set_weapon_max_damage(SDSHT_ship_design *design)
{
    for (const SDSHT_weapon_pos &w : design->weapons) {
        if (w.row == SDSH_NONE16 || w.weapon == SDSH_NONE16 || w.weapon >= SDSH_MAX_COMPS)
            continue;
        if (w.kind >= 20) {
            if (w.row < SDWD_BEAM_WEAPONS)
                design->comps[w.weapon].max_damage = sdwd_beam_weapons[w.row].max_damage;
        } else if (w.row < SDWD_GUNS) {
            design->comps[w.weapon].max_damage = sdwd_guns[w.row].max_damage;
        }
    }
}
