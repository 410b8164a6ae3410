// City buildings part by part (four passes under the city's states, or one call with its own),
// and the city trains.
#include "render/render.h"
#include "render/render_local.h"

#include "buildings/buildings.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <algorithm>

namespace {

constexpr std::array<uint32_t, RNBD_DETAIL_ENTRIES> rnbd_make_detail_table()
{
    std::array<uint32_t, RNBD_DETAIL_ENTRIES> t{};
    for (uint32_t &e : t)
        e = 3;
    t[128] = 1;
    t[129] = 0;
    t[130] = 0;
    t[132] = 1;
    t[133] = 1;
    t[135] = 2;
    t[137] = 1;
    t[140] = 1;
    t[144] = 2;
    t[145] = 2;
    return t;
}

constexpr uint32_t RNBD_MOUND_PIECE = 135; // the earthwork mound, drawn last with the Z bias
constexpr uint32_t RNBD_NO_LOD = 4;        // a building this far or farther is not drawn
constexpr uint32_t RNBD_MIRRORED_TYPE = 6; // a train component drawn again, front to back
constexpr uint32_t RNBD_PART_COLOUR = 0xDF00;

constexpr D3DMATERIAL7 rnbd_view_material = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 rnbd_default_material = {
    {1, 1, 1, 0.5f}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};

uint32_t rnbd_part_count(const SDBDT_build *build)
{
    return std::min(build->part_count, static_cast<uint32_t>(SDBD_MAX_PARTS));
}

bool rnbd_passes(const SDT_design_comp &part, uint32_t lod)
{
    return lod <= rnbd_detail(part.piece_id);
}

bool rnbd_blended(uint8_t mode)
{
    return mode == RN_MODE_ADDITIVE || mode == RN_MODE_TRANSLUCENT ||
           mode == RN_MODE_TWO_SIDED_TRANSLUCENT;
}

// A part's world position: turned about z, x, then y by the building's angles, then moved.
void rnbd_place(const SDT_design_comp &part, const float position[3], uint32_t ax, uint32_t ay,
                uint32_t az, float out[3], uint32_t *angle_z)
{
    MTT_vector v = {part.position[0], part.position[1], part.position[2]};
    mt_rotate_vector(&v, ax, ay, az);
    out[0] = v.x + position[0];
    out[1] = v.y + position[1];
    out[2] = v.z + position[2];
    *angle_z = (az + part.angles[2]) % MT_FULL_TURN;
}

template <typename Select>
void rnbd_city_pass(SDBDT_build *build, const float position[3], uint32_t lod, uint32_t ax,
                    uint32_t ay, uint32_t az, bool textured, Select select)
{
    if (lod >= RNBD_NO_LOD)
        return;
    const uint32_t count = rnbd_part_count(build);
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_design_comp &part = build->parts[i];
        if (rnbd_passes(part, lod) && select(part))
            rnbd_draw_city_part(build, part, position, ax, ay, az, textured);
    }
}

// The design view's placed model for one part; a part model without a texture borrows the
// building's for this draw when asked.
void rnbd_draw_placed(RNT_poly *poly, const SDBDT_build *build, const SDT_design_comp &part,
                      const float position[3], uint32_t ax, uint32_t ay, uint32_t az, bool lend)
{
    float world[3];
    uint32_t angle_z;
    rnbd_place(part, position, ax, ay, az, world, &angle_z);
    poly->x = world[0];
    poly->y = world[1];
    poly->z = world[2];
    poly->ax = ax;
    poly->ay = ay;
    poly->az = angle_z;
    poly->poly_def_id = part.poly_def_id;
    poly->render_mode = part.render_mode;
    SPT_d3d_poly_def *model = rn_poly_model(poly);
    if (!model)
        return;
    bool lent = lend && !model->texture;
    if (lent)
        model->texture = build->texture;
    rn_render_poly(poly, 0.0f);
    if (lent)
        model->texture = nullptr;
}

} // namespace

const std::array<uint32_t, RNBD_DETAIL_ENTRIES> rnbd_detail_table = rnbd_make_detail_table();

/*
==================
rnbd_detail

The coarsest level of detail of a piece; an id past the table counts as an unlisted one (3).
==================
*/
uint32_t rnbd_detail(uint32_t piece_id)
{
    return piece_id < RNBD_DETAIL_ENTRIES ? rnbd_detail_table[piece_id] : 3;
}

/*
==================
rnbd_part_world_matrix

The world matrix of a building's part: the building's angles with the part's own turn about z
added, at the part's place.
==================
*/
void rnbd_part_world_matrix(const SDT_design_comp &part, const float position[3], uint32_t ax,
                            uint32_t ay, uint32_t az, D3DMATRIX *m)
{
    float world[3];
    uint32_t angle_z;
    rnbd_place(part, position, ax, ay, az, world, &angle_z);
    d3d_make_world_matrix(world[0], world[1], world[2], 1.0f, ax, ay, angle_z, m);
}

/*
==================
rnbd_part_texture

A part model without a texture of its own wears the building's.
==================
*/
BMT_texture *rnbd_part_texture(const SDBDT_build *build, const SPT_d3d_poly_def *model)
{
    return model->texture ? model->texture : build->texture;
}

/*
==================
rnbd_in_pass

Which city pass draws a part: the night glow takes modes 5, 8 and 9 (drawn again as solids),
the solids every one-sided unblended part but the mounds, which have a pass of their own after
them; the two-sided and the blended parts their own.
==================
*/
bool rnbd_in_pass(const SDT_design_comp &part, uint32_t pass)
{
    const uint8_t m = part.render_mode;
    const bool solid = !rnbd_blended(m) && m != RN_MODE_TWO_SIDED;
    switch (pass) {
    case FRBD_PASS_NIGHT:
        return m == RN_MODE_LIT_WINDOWS || m == RN_MODE_NIGHT_LIT || m == RN_MODE_NIGHT_WINDOWS;
    case FRBD_PASS_SOLID:
        return solid && part.piece_id != RNBD_MOUND_PIECE;
    case FRBD_PASS_MOUNDS:
        return solid && part.piece_id == RNBD_MOUND_PIECE;
    case FRBD_PASS_MESH:
        return m == RN_MODE_TWO_SIDED;
    case FRBD_PASS_BLENDED:
        return rnbd_blended(m);
    default:
        return false;
    }
}

/*
==================
rnbd_draw_city_part

One part of a city pass: its texture (or the building's) when asked, its world matrix, and its
model straight from its vertex buffer.
==================
*/
void rnbd_draw_city_part(const SDBDT_build *build, const SDT_design_comp &part,
                         const float position[3], uint32_t ax, uint32_t ay, uint32_t az,
                         bool textured)
{
    SPT_d3d_poly_def *model = rn_poly_def(part.poly_def_id);
    if (!model)
        return;
    if (textured) {
        const BMT_texture *t = rnbd_part_texture(build, model);
        in_dx.d3d_result = host_dev_set_texture(in_dx.device, 0, t ? t->surface : nullptr);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR_AS("rnbd_render_building", "Failed to set Texture : %x",
                         static_cast<uint32_t>(in_dx.d3d_result));
    }
    D3DMATRIX m;
    rnbd_part_world_matrix(part, position, ax, ay, az, &m);
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("rnbd_render_building", "Failed to set World Transformation");
    rn_render_poly_primitive(model, model->use_static_vb ? static_cast<HostObject *>(model->static_vb)
                                                         : nullptr);
}

/*
==================
rnbd_render_building_mtrl

The night's warm glow under the parts of modes 5, 8 and 9, untextured.
==================
*/
void rnbd_render_building_mtrl(SDBDT_build *build, const float position[3], uint32_t lod,
                               uint32_t ax, uint32_t ay, uint32_t az)
{
    if (lod >= RNBD_NO_LOD)
        return;
    host_dev_set_texture(in_dx.device, 0, nullptr);
    rnbd_city_pass(build, position, lod, ax, ay, az, false,
                   [](const SDT_design_comp &p) { return rnbd_in_pass(p, FRBD_PASS_NIGHT); });
}

/*
==================
rnbd_render_building_opaque

Sub-pass 0 every solid one-sided part but the mounds; sub-pass 1 the mounds alone, after every
other solid part, with the building's Z bias (left set for the caller to reset).
==================
*/
void rnbd_render_building_opaque(SDBDT_build *build, const float position[3], uint32_t lod,
                                 uint32_t sub_pass, uint32_t z_bias, uint32_t ax, uint32_t ay,
                                 uint32_t az)
{
    const bool mounds = sub_pass == 1;
    rnbd_city_pass(build, position, lod, ax, ay, az, true, [&](const SDT_design_comp &p) {
        if (!rnbd_in_pass(p, mounds ? FRBD_PASS_MOUNDS : FRBD_PASS_SOLID))
            return false;
        if (mounds)
            d3d_set_render_state(RS_ZBIAS, z_bias);
        return true;
    });
}

/*
==================
rnbd_render_building_mesh
==================
*/
void rnbd_render_building_mesh(SDBDT_build *build, const float position[3], uint32_t lod,
                               uint32_t ax, uint32_t ay, uint32_t az)
{
    rnbd_city_pass(build, position, lod, ax, ay, az, true,
                   [](const SDT_design_comp &p) { return rnbd_in_pass(p, FRBD_PASS_MESH); });
}

/*
==================
rnbd_render_building_alpha
==================
*/
void rnbd_render_building_alpha(SDBDT_build *build, const float position[3], uint32_t lod,
                                uint32_t ax, uint32_t ay, uint32_t az)
{
    rnbd_city_pass(build, position, lod, ax, ay, az, true,
                   [](const SDT_design_comp &p) { return rnbd_in_pass(p, FRBD_PASS_BLENDED); });
}

/*
==================
rnbd_render_building

The design view's whole building with its own states. Blended parts of modes 1 and 2 show at
every level of detail; those of mode 7 only when their piece passes.
==================
*/
void rnbd_render_building(SDBDT_build *build, const float position[3], uint32_t lod,
                          uint32_t mask, uint32_t z_bias, uint32_t ax, uint32_t ay, uint32_t az)
{
    if (lod >= RNBD_NO_LOD)
        return;
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_AMBIENT, rn_system_ambient_colour());
    d3d_set_material(&rnbd_view_material);
    d3d_set_render_state(RS_ZBIAS, 0);

    RNT_poly poly;
    rn_init_poly(&poly);
    poly.kind = RN_KIND_PART;
    poly.colour = RNBD_PART_COLOUR;
    const uint32_t count = rnbd_part_count(build);
    if (mask & 1)
        for (uint32_t i = 0; i < count; ++i) {
            const SDT_design_comp &part = build->parts[i];
            if (rnbd_blended(part.render_mode) || !rnbd_passes(part, lod))
                continue;
            if (part.piece_id == RNBD_MOUND_PIECE)
                d3d_set_render_state(RS_ZBIAS, z_bias);
            rnbd_draw_placed(&poly, build, part, position, ax, ay, az, true);
        }

    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    d3d_set_material(&rnbd_view_material);
    if (mask & 2)
        for (uint32_t i = 0; i < count; ++i) {
            const SDT_design_comp &part = build->parts[i];
            uint8_t m = part.render_mode;
            bool drawn = m == RN_MODE_ADDITIVE || m == RN_MODE_TRANSLUCENT ||
                         (m == RN_MODE_TWO_SIDED_TRANSLUCENT && rnbd_passes(part, lod));
            if (drawn)
                rnbd_draw_placed(&poly, build, part, position, ax, ay, az, false);
        }

    d3d_set_material(&rnbd_default_material);
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}

/*
==================
rnbd_render_train

A city train, a ship design drawn part by part under the caller's states. A component of type 6
is drawn again mirrored front to back; the next component starts from the train's own angles.
==================
*/
void rnbd_render_train(const SDSHT_ship_design *train, const float position[3],
                       uint8_t untextured, uint32_t ax, uint32_t ay, uint32_t az)
{
    RNT_poly poly;
    rn_init_poly(&poly);
    poly.kind = RN_KIND_SHIP;
    poly.colour = RNBD_PART_COLOUR;
    poly.render_mode = RN_MODE_UNCHANGED;
    poly.untextured = untextured;
    const uint32_t count =
        std::min(train->comp_count, static_cast<uint32_t>(SDSH_MAX_COMPS));
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = train->comps[i];
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            if (mirrored && c.type != RNBD_MIRRORED_TYPE)
                break;
            MTT_vector v = {c.pos[0], c.pos[1],
                            mirrored ? -c.pos[2] : c.pos[2]};
            mt_rotate_vector(&v, ax, ay, az);
            poly.x = v.x + position[0];
            poly.y = v.y + position[1];
            poly.z = v.z + position[2];
            poly.ax = ax;
            poly.ay = ay;
            poly.az = az;
            if (mirrored)
                mt_add_rotation(0, 1800, 0, &poly.ax, &poly.ay, &poly.az);
            poly.poly_def_id = c.model;
            rn_render_poly(&poly, 0.0f);
        }
    }
}
