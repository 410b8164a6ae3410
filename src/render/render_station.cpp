// The space stations of the current system, drawn part by part in six groups of states, in fog.
#include "render/render.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "ui/ui.h"

#include <bit>

namespace {

// The coarsest level of detail at which a piece is drawn; the garden trees (9) and every piece
// from 16 on only at the nearest.
constexpr std::array<uint32_t, RNST_DETAIL_ENTRIES> rnst_make_detail_table()
{
    std::array<uint32_t, RNST_DETAIL_ENTRIES> t{};
    const uint32_t first[16] = {3, 3, 3, 3, 1, 3, 3, 3, 1, 0, 1, 2, 2, 3, 1, 3};
    for (int i = 0; i < 16; ++i)
        t[i] = first[i];
    return t;
}

constexpr D3DMATERIAL7 rnst_opaque_material = {
    {1.0f, 1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 0.2f}, {0, 0, 0, 0}, 50.0f};
constexpr D3DMATERIAL7 rnst_glow_material = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 0.7f, 0.0f}, 50.0f};
constexpr D3DMATERIAL7 rnst_emissive_material = {
    {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {1.0f, 1.0f, 1.0f, 1.0f}, 50.0f};

constexpr uint32_t RNST_TREE_PIECE = 9;
constexpr uint32_t RNST_UNTURNED_PIECE = 10;
constexpr int RNST_LABEL_CHARS = 13; // "Space Station"

// The parts a station may hold: the count comes from layouts and saved games.
uint32_t rnst_part_count(const KZSTT_station *station)
{
    return station->part_count < static_cast<uint32_t>(KZST_MAX_PARTS)
               ? station->part_count
               : static_cast<uint32_t>(KZST_MAX_PARTS);
}

bool rnst_passes(const SDT_design_comp &part, uint32_t lod)
{
    return lod <= rnst_detail(part.piece_id);
}

BMT_texture *rnst_texture(const KZSTT_station *station)
{
    uint32_t slot = station->texture;
    if (slot == 0 || slot > static_cast<uint32_t>(BM_MAX_TEXTURES))
        return nullptr;
    return &bm_textures[slot - 1];
}

void rnst_prepare_poly(RNT_poly *poly, float scale, uint8_t untextured)
{
    rn_init_poly(poly);
    poly->kind = RN_KIND_PART;
    poly->scale = scale;
    poly->render_mode = RN_MODE_UNCHANGED; // the group's own states stay in force
    poly->untextured = untextured;
}

// One part through the prepared record; a part model without a texture borrows the station's
// for this draw only.
void rnst_draw_part(RNT_poly *poly, const KZSTT_station *station, uint32_t index, bool lend)
{
    const SDT_design_comp &part = station->parts[index];
    poly->x = part.world[0];
    poly->y = part.world[1];
    poly->z = part.world[2];
    poly->ax = rnst_part_angles[index][0];
    poly->ay = rnst_part_angles[index][1];
    poly->az = rnst_part_angles[index][2];
    poly->poly_def_id = part.poly_def_id;
    SPT_d3d_poly_def *model = rn_poly_model(poly);
    if (!model)
        return;
    bool lent = lend && !model->texture;
    if (lent)
        model->texture = rnst_texture(station);
    rn_render_poly(poly, 0.0f);
    if (lent)
        model->texture = nullptr;
}

// The group's parts one by one, or its batch where the station has one ready.
void rnst_draw_group(KZSTT_station *station, uint32_t lod, int group)
{
    if (rnstb_draw_group(station, group, lod))
        return;
    RNT_poly poly;
    const uint8_t untextured = rnst_group_untextured(group) ? 1 : 0;
    rnst_prepare_poly(&poly, rnst_group_scale(group), untextured);
    const uint32_t count = rnst_part_count(station);
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_design_comp &part = station->parts[i];
        if (rnst_passes(part, lod) && rnst_in_group(group, part))
            rnst_draw_part(&poly, station, i, untextured == 0);
    }
}

void rnst_set_opaque_states()
{
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 0);
}

uint32_t rnst_float_bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

} // namespace

const std::array<uint32_t, RNST_DETAIL_ENTRIES> rnst_detail_table = rnst_make_detail_table();
uint32_t rnst_part_angles[KZST_MAX_PARTS][3];

/*
==================
rnst_detail

The coarsest level of detail of a piece id; an id past the table, which only a damaged layout
or saved game gives, counts as the table's unlisted ids do (0).
==================
*/
uint32_t rnst_detail(uint32_t piece_id)
{
    return piece_id < RNST_DETAIL_ENTRIES ? rnst_detail_table[piece_id] : 0;
}

/*
==================
rnst_in_group

Which of the six groups draws a part: the glow under modes 5, 8 and 9; every part neither
blended, emissive nor a tree; the emissive parts; the two-sided ones (mode 6) again with both
faces; the garden trees; the blended parts.
==================
*/
bool rnst_in_group(int group, const SDT_design_comp &p)
{
    const uint8_t m = p.render_mode;
    switch (group) {
    case RNST_GROUP_GLOW:
        return m == RN_MODE_LIT_WINDOWS || m == RN_MODE_NIGHT_LIT || m == RN_MODE_NIGHT_WINDOWS;
    case RNST_GROUP_OPAQUE:
        return m != RN_MODE_ADDITIVE && m != RN_MODE_TRANSLUCENT && m != RN_MODE_EMISSIVE &&
               m != RN_MODE_TWO_SIDED_TRANSLUCENT && p.piece_id != RNST_TREE_PIECE;
    case RNST_GROUP_EMISSIVE:
        return m == RN_MODE_EMISSIVE;
    case RNST_GROUP_MESH:
        return m == RN_MODE_TWO_SIDED;
    case RNST_GROUP_TREES:
        return p.piece_id == RNST_TREE_PIECE;
    case RNST_GROUP_ALPHA:
        return m == RN_MODE_ADDITIVE || m == RN_MODE_TRANSLUCENT ||
               m == RN_MODE_TWO_SIDED_TRANSLUCENT;
    default:
        return false;
    }
}

float rnst_group_scale(int group)
{
    return group == RNST_GROUP_TREES ? 0.6f : 1.0f;
}

// The glow is the vertex lighting alone; every other group is textured, a part model without a
// texture borrowing the station's.
bool rnst_group_untextured(int group)
{
    return group == RNST_GROUP_GLOW;
}

/*
==================
rnst_position_station_parts

World positions and final angles of the parts drawn at this level of detail. A part's own z
angle moves it round the station but never turns it; parts on the axis, and piece 10, are only
oriented by their angles, never moved by them.
==================
*/
void rnst_position_station_parts(KZSTT_station *station, const float position[3], uint32_t lod,
                                 uint32_t ax, uint32_t ay, uint32_t az)
{
    const uint32_t count = rnst_part_count(station);
    const bool unturned = ax == 0 && ay == 0 && az == 0;
    for (uint32_t i = 0; i < count; ++i) {
        SDT_design_comp &part = station->parts[i];
        if (!rnst_passes(part, lod))
            continue;
        MTT_vector v = {part.position[0], part.position[1], part.position[2]};
        bool on_axis = v.x == 0.0f && v.z == 0.0f;
        if (!on_axis && part.piece_id != RNST_UNTURNED_PIECE)
            mt_rotate_vector(&v, part.angles[0], part.angles[1], part.angles[2]);
        uint32_t fx = part.angles[0], fy = part.angles[1], fz = 0;
        if (!unturned) {
            mt_rotate_vector(&v, ax, ay, az);
            fx = ax;
            fy = ay;
            fz = az;
            mt_add_rotation(part.angles[0], part.angles[1], 0, &fx, &fy, &fz);
        }
        part.world[0] = v.x + position[0];
        part.world[1] = v.y + position[1];
        part.world[2] = v.z + position[2];
        rnst_part_angles[i][0] = fx;
        rnst_part_angles[i][1] = fy;
        rnst_part_angles[i][2] = fz;
    }
}

/*
==================
rnst_render_station_mtrl

The untextured warm glow under parts of modes 5, 8 and 9; the opaque group draws them again
textured, and with colour keying on the keyed texels let the glow through.
==================
*/
void rnst_render_station_mtrl(KZSTT_station *station, uint32_t lod)
{
    rnst_set_opaque_states();
    d3d_set_material(&rnst_glow_material);
    rnst_draw_group(station, lod, RNST_GROUP_GLOW);
}

/*
==================
rnst_render_station_opaque

Every part that is neither blended, emissive nor a tree, culled as the pass set.
==================
*/
void rnst_render_station_opaque(KZSTT_station *station, uint32_t lod)
{
    rnst_set_opaque_states();
    d3d_set_material(&rnst_opaque_material);
    rnst_draw_group(station, lod, RNST_GROUP_OPAQUE);
}

/*
==================
rnst_render_station_emissive
==================
*/
void rnst_render_station_emissive(KZSTT_station *station, uint32_t lod)
{
    rnst_set_opaque_states();
    d3d_set_material(&rnst_emissive_material);
    rnst_draw_group(station, lod, RNST_GROUP_EMISSIVE);
}

/*
==================
rnst_render_station_mesh

Two-sided parts (mode 6) again with both faces; the opaque group drew their front faces.
==================
*/
void rnst_render_station_mesh(KZSTT_station *station, uint32_t lod)
{
    rnst_set_opaque_states();
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_material(&rnst_opaque_material);
    rnst_draw_group(station, lod, RNST_GROUP_MESH);
}

/*
==================
rnst_render_station_trees

The garden trees under the states the two-sided group left, without highlights, at 0.6 scale.
==================
*/
void rnst_render_station_trees(KZSTT_station *station, uint32_t lod)
{
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    rnst_draw_group(station, lod, RNST_GROUP_TREES);
}

/*
==================
rnst_render_station_alpha

Blended parts last, half transparent through the diffuse alpha 0.5, without depth writes.
==================
*/
void rnst_render_station_alpha(KZSTT_station *station, uint32_t lod)
{
    d3d_set_render_state(RS_SRCBLEND, BLEND_SRCALPHA);
    d3d_set_render_state(RS_DESTBLEND, BLEND_INVSRCALPHA);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 1);
    d3d_set_render_state(RS_ALPHABLENDENABLE, 1);
    d3d_set_render_state(RS_CULLMODE, CULL_NONE);
    d3d_set_render_state(RS_ZBIAS, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 0);
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    d3d_set_material(&rnst_opaque_material);
    rnst_draw_group(station, lod, RNST_GROUP_ALPHA);
}

/*
==================
rnst_render_station

One station at a level of detail. The caller sets lighting, fog and culling; colour keying is
left off and depth writes on.
==================
*/
void rnst_render_station(KZSTT_station *station, const float position[3], uint32_t lod,
                         uint32_t ax, uint32_t ay, uint32_t az)
{
    LOG_TRACE("Render Station Type %x No Poly %d Detail %d", station->kind,
              static_cast<int>(station->part_count), static_cast<int>(lod));
    rnst_position_station_parts(station, position, lod, ax, ay, az);
    rnstb_prepare(station, position, ax, ay, az);
    d3d_set_render_state(RS_COLORKEYENABLE, 1);
    d3d_set_render_state(RS_COLORKEYBLENDENABLE, 0);
    d3d_set_render_state(RS_AMBIENT, rn_ambient_level_colour());
    rnst_render_station_mtrl(station, lod);
    rnst_render_station_opaque(station, lod);
    rnst_render_station_emissive(station, lod);
    rnst_render_station_mesh(station, lod);
    rnst_render_station_trees(station, lod);
    rnst_render_station_alpha(station, lod);
    rnstb_finish();
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_render_state(RS_ZWRITEENABLE, 1);
}

/*
==================
rnst_draw_station_labels

"Space Station" up and to the right of each station in view while the left Alt key is held.
The entry's screen position is relative to the view window's centre, so the window's own
corner is added as well as its half sizes.
==================
*/
void rnst_draw_station_labels()
{
    if (!di_keys[DIK_LMENU])
        return;
    const RNDDT_font &f = rndd_font;
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        if (o.hidden || !(o.camera[2] > CL_NEAR_LIMIT))
            continue;
        int32_t offset = cl_clamp_to_int(0.6f * o.proj_radius);
        int32_t x = o.screen_x + rn_view_window.left + rn_view_window.half_width + offset;
        int32_t y = o.screen_y + rn_view_window.top + rn_view_window.half_height - offset;
        wn_simple_window(x - 2, y - 4, RNST_LABEL_CHARS * f.glyph_width + 4, f.glyph_height + 5,
                         &in_window_settings.frame_colour, &gl_label_back_colour);
        rndd_draw_str(nullptr, "Space Station", in_window_settings.text_colour, x, y, f.sheet,
                      f.glyph_width, f.glyph_height, f.cell_size);
    }
}

/*
==================
rnst_render_stations

The second pass's last step: every station in use that is large enough on screen, lit by the
sun, in the surface's fog pushed out, then their labels.
==================
*/
void rnst_render_stations()
{
    LOG_TRACE_AS("rnst_draw_stations", "Render Stations");
    ut_start_profile(PROF_STATIONS);
    rn_enable_light("rnst_render_stations", 1);
    d3d_set_render_state(RS_LIGHTING, 1);
    d3d_set_render_state(RS_FOGENABLE, rn_fog_enable);
    d3d_set_render_state(RS_FOGCOLOR, rn_fog_colour);
    d3d_set_render_state(RS_FOGVERTEXMODE, FOG_LINEAR);
    d3d_set_render_state(RS_FOGSTART, rnst_float_bits(2.0f * rn_surface_fog_start));
    d3d_set_render_state(RS_FOGEND, rnst_float_bits(5.0f * rn_surface_fog_end));
    d3d_set_render_state(RS_CULLMODE, CULL_CW);

    cl_cull_count = 0;
    const bool tables = kzst_stations && cl_cull_list;
    for (uint32_t i = 0; tables && i < static_cast<uint32_t>(KZST_MAX_STATIONS); ++i) {
        KZSTT_station &s = kzst_stations[i];
        if (!s.in_use)
            continue;
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.object = &s;
        o.index = i;
        o.hidden = 1;
        o.world[0] = s.position[0];
        o.world[1] = s.position[1];
        o.world[2] = s.position[2];
        o.radius = s.radius;
    }
    cl_cull_objects(0);
    for (uint32_t i = 0; i < cl_cull_count; ++i) {
        const CLT_cull_object &o = cl_cull_list[i];
        if (o.hidden)
            continue;
        KZSTT_station *s = static_cast<KZSTT_station *>(o.object);
        rnst_render_station(s, s->position, o.lod, s->angles[0], s->angles[1], s->angles[2]);
    }
    rnst_draw_station_labels();
    d3d_set_render_state(RS_FOGENABLE, 0);
    ut_end_profile(PROF_STATIONS);
}
