// Engines: the nozzle models, the engine clusters of every kind, clusters carried by wings, and
// the per-frame reshaping of the shared flame models.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

namespace {

// A nozzle of one of three profiles by style, always on the engine-part texture so that every
// design's engines look alike whatever its colour scheme.
void sdshen_create_nozzle(SDSHT_ship_temp *temp, float r, float l, const uint32_t types[3],
                          const float tips[3][2], float *model_radius, uint32_t *model)
{
    SDT_cylinder_def cyl{};
    sd_init_cylinder_def(&cyl);
    cyl.segments = 10;
    cyl.texture = sd_texture_ref(&bm_textures[SD_THRUST_TEXTURE_SLOT]);
    cyl.end_mode = 1;
    cyl.start_switch = 1;
    cyl.end_switch = 1;
    cyl.start_x = cyl.mid_x = cyl.end_x = r;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = r;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = r;
    cyl.text_mode = 0;
    uint32_t s = temp->style == 1 ? 1 : temp->style == 2 ? 2 : 0;
    cyl.type = types[s];
    cyl.length = l;
    cyl.length_ends = tips[s][0] * l;
    cyl.length_mid = tips[s][1] * l;
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    *model = SDSH_NO_MODEL; // the old model belongs to the design's components, freed with them
    sd_create_split_d3d_structure(model, &sd_comp_poly);
    sd_create_bounding_spheres(*model, 1);
    *model_radius = cyl.radius;
}

struct SDSHT_offset {
    float x, y;
};

// One engine or booster and its flame right after it.
void sdshen_add_nozzle(SDSHT_ship_temp *temp, SDSHT_engine *e, bool booster, SDSHT_offset at,
                       float z0)
{
    const SDSHT_engine_part &part = temp->engine_parts[booster ? 1 : 0];
    float pos[3] = {e->pos[0] + at.x, e->pos[1] + at.y, z0};
    uint32_t &count = booster ? e->boosters : e->engines;
    uint32_t *list = booster ? e->booster_comps : e->engine_comps;
    if (count >= 10)
        return;
    sdsh_register_comp(temp, booster ? 101 : 100, part.model, part.max_damage, &list[count], pos,
                       part.model_radius);
    count++;
    pos[2] = z0 - part.length;
    uint32_t flame = sdsh_register_comp(temp, booster ? 141 : 140, temp->thrust_ids[0], 0,
                                        nullptr, pos, 0.0f);
    if (flame != SDSH_ABSENT)
        temp->design.comps[flame].scale = part.radius;
}

// The arrangements: engines and boosters relative to the cluster position, and the cowling
// radii. False for a kind that has none.
bool sdshen_arrange(SDSHT_ship_temp *temp, SDSHT_engine *e)
{
    const float r = temp->engine_parts[0].radius, R = temp->engine_parts[1].radius;
    const float z0 = e->pos[2] - temp->engine_parts[0].length / 5.0f;
    auto engines = [&](std::initializer_list<SDSHT_offset> list) {
        for (SDSHT_offset o : list)
            sdshen_add_nozzle(temp, e, false, o, z0);
    };
    auto boosters = [&](std::initializer_list<SDSHT_offset> list) {
        for (SDSHT_offset o : list)
            sdshen_add_nozzle(temp, e, true, o, z0);
    };
    auto cowl = [&](float x, float low, float up) {
        e->cowl_x = x, e->cowl_low = low, e->cowl_up = up;
    };
    switch (e->kind) {
    case 0:
        engines({{-r, 0}, {r, 0}, {0, 2 * r}, {-2 * r, 2 * r}, {2 * r, 2 * r}});
        boosters({{-(2 * r + R), 0}, {2 * r + R, 0}});
        cowl(2 * R + 2 * r, R, R + r);
        return true;
    case 1:
        engines({{0, -R}, {-2 * r, -R}, {2 * r, -R}, {0, R}, {-2 * r, R}, {2 * r, R}});
        boosters({{-R, 0}, {R, 0}});
        cowl(2 * R, r + R, r + R);
        return true;
    case 2:
        engines({{-r, -r}, {r, -r}, {-R, 2.5f * r}, {R, 2.5f * r}});
        boosters({{-(2 * r + R), 0}, {2 * r + R, 0}, {0, R}});
        cowl(2 * R + 2 * r, R, 2 * R);
        return true;
    case 3:
        engines({{-r, -2.5f * r}, {r, -2.5f * r}, {-r, 2.5f * r}, {r, 2.5f * r}});
        boosters({{-R, 0}, {R, 0}, {0, -2.5f * R}, {0, 2.5f * R}});
        cowl(2 * R, 3 * R, 3.2f * R);
        return true;
    case 10:
    case 50:
        engines({{-(r + R / 2), -r}, {-(r + R / 2), r}});
        boosters({{R / 2, 0}});
        cowl(2 * r + 0.8f * R, 1.1f * R, 1.1f * R);
        return true;
    case 20:
    case 60:
        engines({{r + R / 2, -r}, {r + R / 2, r}});
        boosters({{-R / 2, 0}});
        cowl(2 * r + 0.8f * R, 1.1f * R, 1.1f * R);
        return true;
    default:
        return false;
    }
}

// Lathes a cluster part, registers it and gives it its model.
void sdshen_finish_part(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl, uint32_t type)
{
    cyl->text_mode = 1;
    cyl->texture = temp->colour_scheme;
    sd_create_distorted_cylinder(&sd_scratch_poly, cyl);
    sd_scratch_poly.texture = cyl->texture;
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    float pos[3];
    sdsh_get_cyl_pos(cyl, pos);
    uint32_t index = sdsh_register_comp(temp, type, SDSH_NO_MODEL, cyl->reserved3, &cyl->reserved2,
                                        pos, cyl->radius);
    sdsh_finish_comp(temp, index, 20);
}

} // namespace

/*
==================
sdshen_create_engine_poly / sdshen_create_retro_engine_poly

The shared nozzle models of a design: the normal or large engine, and the retro engine.
==================
*/
void sdshen_create_engine_poly(SDSHT_ship_temp *temp, float radius, float length,
                               float *model_radius, uint32_t *model)
{
    static constexpr uint32_t types[3] = {0, 1, 2};
    static constexpr float tips[3][2] = {{1.0f, 1.0f}, {1.1f, 0.95f}, {1.1f, 1.0f}};
    sdshen_create_nozzle(temp, radius, length, types, tips, model_radius, model);
}

void sdshen_create_retro_engine_poly(SDSHT_ship_temp *temp, float radius, float length,
                                     float *model_radius, uint32_t *model)
{
    static constexpr uint32_t types[3] = {5, 6, 7};
    static constexpr float tips[3][2] = {{1.0f, 1.0f}, {1.2f, 0.97f}, {1.2f, 1.0f}};
    sdshen_create_nozzle(temp, radius, length, types, tips, model_radius, model);
}

/*
==================
sdshen_create_engine

One engine cluster at the block's position: its engines and boosters, each followed by its
flame, then the cowling and, for pods beside the hull, the mounting strut. The counts and lists
are emptied first, so a stored block can never name more entries than were built.
==================
*/
void sdshen_create_engine(SDSHT_engine *e, SDSHT_ship_temp *temp)
{
    e->engines = 0;
    e->boosters = 0;
    std::memset(e->engine_comps, 0, sizeof e->engine_comps);
    std::memset(e->booster_comps, 0, sizeof e->booster_comps);
    sdshen_arrange(temp, e);

    const float B = temp->engine_parts[1].length / 2.0f;
    SDT_cylinder_def *c = &e->cowling;
    sd_init_cylinder_def(c);
    c->segments = temp->segments;
    c->type = 20;
    c->end_mode = 1;
    c->start_switch = 0;
    c->end_switch = 0;
    sdsh_set_cyl_pos(c, e->pos[0], e->pos[1], e->pos[2]);
    const float W = e->cowl_x, H = e->cowl_low, U = e->cowl_up;
    c->start_x = W, c->mid_x = 1.2f * W, c->end_x = W;
    c->start_y_low = H, c->mid_y_low = 1.4f * H, c->end_y_low = H;
    c->start_y_up = U, c->mid_y_up = 1.2f * U, c->end_y_up = U;
    c->length = B;
    c->length_ends = 1.25f * B;
    c->length_mid = 0.75f * B;
    if (e->kind >= 50 && e->kind <= 69) {
        c->type = 21;
        sdsh_set_cyl_pos(c, e->pos[0], e->pos[1], e->pos[2] + B);
        c->start_switch = 1;
        c->end_switch = 1;
        c->length *= 2.0f;
        c->length_ends *= 2.0f;
        c->length_mid *= 2.0f;
    }
    sdshen_finish_part(temp, c, 2);

    if (e->kind != 10 && e->kind != 20)
        return;
    SDT_cylinder_def *m = &e->mounting;
    sd_init_cylinder_def(m);
    m->segments = temp->segments;
    m->type = 30;
    m->end_mode = 2;
    m->start_switch = 1;
    m->end_switch = 1;
    sdsh_set_cyl_pos(m, e->pos[0], e->pos[1], e->mount_end_z);
    m->start_x = m->mid_x = m->end_x = W;
    m->start_y_low = m->mid_y_low = m->end_y_low = H;
    m->start_y_up = m->mid_y_up = m->end_y_up = U;
    m->length = m->length_ends = m->length_mid = e->mount_end_z - e->pos[2];
    m->shift_x = -e->pos[0];
    m->shift_y = -e->pos[1];
    sdshen_finish_part(temp, m, 3);
}

/*
==================
sdshen_add_wing_engine

Moves a cluster built at the origin onto the wing whose piece is the composite's first piece.
The mounting strut belongs to hull pods only and stays.
==================
*/
void sdshen_add_wing_engine(SDSHT_ship_temp *temp, const SDT_wing_def *wing, SDSHT_engine *e,
                            const SDT_comp_poly_def *comp)
{
    uint32_t a, b;
    float f;
    switch (wing->wing_type) {
    case 0: case 5: a = 8, b = 10, f = 0.0f; break;
    case 1: a = 8, b = 10, f = 0.1f; break;
    case 2: a = 4, b = 6, f = 0.2f; break;
    case 3: a = 4, b = 6, f = 0.25f; break;
    case 4: a = 12, b = 14, f = 0.0f; break;
    case 6: case 7: a = 4, b = 6, f = 0.0f; break;
    default:
        LOG_ERROR("Unrecognised Wing Type %d", static_cast<int>(wing->wing_type));
        return;
    }
    if (b >= comp->vertex_count)
        return;
    const SDT_vertex &A = comp->vertices[a], &Bv = comp->vertices[b];
    float p[3];
    sdsh_get_wing_pos(wing, p);
    const float off[3] = {(A.x + Bv.x) / 2 + (Bv.x - A.x) * f + p[0],
                          (A.y + Bv.y) / 2 + (Bv.y - A.y) * f + p[1],
                          (A.z + Bv.z) / 2 + (Bv.z - A.z) * f + p[2]};
    SDSHT_ship_design &d = temp->design;
    auto move = [&](float *v) {
        for (int k = 0; k < 3; ++k)
            v[k] += off[k];
    };
    auto move_comp = [&](uint32_t index) {
        if (index < d.comp_count)
            move(d.comps[index].pos);
    };
    move(e->pos);
    float cp[3];
    sdsh_get_cyl_pos(&e->cowling, cp);
    move(cp);
    sdsh_set_cyl_pos(&e->cowling, cp[0], cp[1], cp[2]);
    move_comp(e->cowling.reserved2);
    for (uint32_t i = 0; i < e->engines && i < 10; ++i) {
        move_comp(e->engine_comps[i]);
        move_comp(e->engine_comps[i] + 1);
    }
    for (uint32_t i = 0; i < e->boosters && i < 10; ++i) {
        move_comp(e->booster_comps[i]);
        move_comp(e->booster_comps[i] + 1);
    }
}

/*
==================
sdshen_set_thrust_ids

The design's flames point at the shared working copies: forward, reverse, sideways.
==================
*/
void sdshen_set_thrust_ids(SDSHT_ship_temp *temp)
{
    for (int k = 0; k < 3; ++k) {
        temp->thrust_ids[k] = sd_thrust_pd_ids[2 * k + 1];
        temp->design.thrust_ids[k] = temp->thrust_ids[k];
    }
}

/*
==================
sdshen_scale_thrust_poly

Refills a flame working copy from its master, scaled and jittered, before each ship is drawn.
It allocates nothing: the copy shares the master's index list and is drawn from its vertex
array.
==================
*/
void sdshen_scale_thrust_poly(uint32_t target, uint32_t source, float fx, float fy, float fz)
{
    if (!sp_poly_table || target >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
        source >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || target == source)
        return;
    SPT_d3d_poly_def *t = sp_poly_table[target].model;
    SPT_d3d_poly_def *s = sp_poly_table[source].model;
    if (!t || !s)
        return;
    uint32_t cls = sp_poly_def_class(t);
    if (cls == 0 || s->vertex_count > sp_poly_classes[cls - 1].max_vertices)
        return;
    fx *= 2.0f, fy *= 2.0f, fz *= 2.0f;
    t->type = s->type;
    t->cleared = s->cleared;
    t->vertex_count = s->vertex_count;
    t->index_count = s->index_count;
    t->face_count = s->face_count;
    t->sphere_count = 0;
    t->radius = s->radius;
    t->indexes = s->indexes;
    t->texture = s->texture;
    t->use_static_vb = 0;
    const D3DVERTEX *from = sp_poly_def_vertices(s);
    D3DVERTEX *to = sp_poly_def_vertices(t);
    for (uint32_t i = 0; i < s->vertex_count; ++i) {
        to[i] = from[i];
        to[i].x = from[i].x * fx + (0.05f - static_cast<float>(mt_rand() % 100) / 1000.0f);
        to[i].y = from[i].y * fy + (0.05f - static_cast<float>(mt_rand() % 100) / 1000.0f);
        to[i].z = from[i].z * fz + (0.05f - static_cast<float>(mt_rand() % 100) / 1000.0f);
    }
}
