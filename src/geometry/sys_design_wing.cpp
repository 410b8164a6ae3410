// Wings, fins and tail planes from the eight wing templates, and the byte images of the blocks.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SDT_poly_def sd_wing_templates[SD_WING_TYPES];

const char *const sd_wing_files[SD_WING_TYPES] = {
    "objects/ship_wing1.txt", "objects/ship_wing2.txt", "objects/ship_wing3.txt",
    "objects/ship_wing4.txt", "objects/ship_wing5.txt", "objects/ship_wing6.txt",
    "objects/ship_wing7.txt", "objects/ship_wing8.txt",
};

namespace {

constexpr int SD_NO_SET = -1;

// The first vertex of each set of four that the sweeps move; the span vertex is the second of
// the third set.
struct SDT_wing_sets {
    int first, second, third;
};
constexpr SDT_wing_sets sd_wing_sets[SD_WING_TYPES] = {
    {4, SD_NO_SET, 8}, {4, 8, 12},         {4, 8, 12},         {4, 8, 12},
    {4, SD_NO_SET, 12}, {4, SD_NO_SET, 8}, {SD_NO_SET, SD_NO_SET, 4}, {SD_NO_SET, SD_NO_SET, 4},
};

void sd_turn_z(SDT_vertex *v, uint32_t angle)
{
    mt_rotate_z_cs(v, mt_cos(angle), mt_sin(angle));
}

} // namespace

/*
==================
sd_wing_vertices_needed

The template vertices a wing type reads: its sets and vertex 2.
==================
*/
uint32_t sd_wing_vertices_needed(uint32_t wing_type)
{
    if (wing_type >= static_cast<uint32_t>(SD_WING_TYPES))
        return 0;
    return static_cast<uint32_t>(sd_wing_sets[wing_type].third) + 4;
}

/*
==================
sd_load_wing_templates

Wing type k from "objects/ship_wing<k+1>.txt"; a template too small for its type's vertex sets
ends the run, as any damaged model file does.
==================
*/
void sd_load_wing_templates()
{
    for (uint32_t k = 0; k < static_cast<uint32_t>(SD_WING_TYPES); ++k) {
        sd_load_poly_template(sd_wing_files[k], k, &sd_wing_templates[k]);
        if (sd_wing_templates[k].vertex_count < sd_wing_vertices_needed(k))
            LOG_FATAL("Wing Template %s has %u vertices, type %u needs %u", sd_wing_files[k],
                      sd_wing_templates[k].vertex_count, k, sd_wing_vertices_needed(k));
    }
}

/*
==================
sd_init_wing_def

The reset; the two fin blocks are the caller's to set.
==================
*/
void sd_init_wing_def(SDT_wing_def *wing)
{
    SDT_fin_def fins[2];
    std::memcpy(fins, wing->fins, sizeof fins);
    *wing = SDT_wing_def{};
    std::memcpy(wing->fins, fins, sizeof fins);
    wing->reserved2 = 1;
    wing->turn_first = 1;
    wing->turn_after = 1;
}

/*
==================
sd_create_wing

Scales the template to the span and the chord, sweeps its vertex sets, turns and mirrors it and
hangs its fin blocks on it. An unknown type leaves the piece and the radius field as they were.
==================
*/
void sd_create_wing(SDT_poly_def *piece, SDT_wing_def *wing)
{
    if (wing->wing_type >= static_cast<uint32_t>(SD_WING_TYPES)) {
        LOG_ERROR_AS("sd_create_wing", "Unrecognised Wing Type %d",
                     static_cast<int>(wing->wing_type));
        return;
    }
    const SDT_poly_def &t = sd_wing_templates[wing->wing_type];
    const SDT_wing_sets &sets = sd_wing_sets[wing->wing_type];
    if (t.vertex_count < sd_wing_vertices_needed(wing->wing_type)) {
        LOG_ERROR("Wing Template %u not loaded", wing->wing_type);
        return;
    }
    float chord = wing->chord / std::fabs(t.vertices[2].z);
    float span = wing->span / std::fabs(t.vertices[sets.third + 1].x);
    for (uint32_t i = 0; i < t.vertex_count; ++i) {
        SDT_vertex &v = piece->vertices[i];
        v = t.vertices[i];
        if (wing->turn_first == 1)
            sd_turn_z(&v, wing->angle);
        v.x *= span;
        v.y *= chord;
        v.z *= chord;
    }
    for (int set : {sets.first, sets.second})
        if (set != SD_NO_SET)
            for (int i = set; i < set + 4; ++i)
                piece->vertices[i].y += wing->sweep1;
    for (int i = sets.third; i < sets.third + 4; ++i)
        piece->vertices[i].y += wing->sweep2;
    for (uint32_t i = 0; i < t.vertex_count; ++i) {
        SDT_vertex &v = piece->vertices[i];
        if (wing->turn_after == 1)
            sd_turn_z(&v, wing->angle);
        if (wing->mirror)
            v.x = -v.x;
    }
    for (uint32_t f = 0; f < t.face_count; ++f) {
        SDT_poly_face &q = piece->faces[f];
        q = t.faces[f];
        q.texture = wing->texture;
        q.texture2 = wing->texture;
        if (wing->mirror) {
            std::swap(q.vertex[1], q.vertex[3]);
            std::swap(q.uv[1][0], q.uv[3][0]);
            std::swap(q.uv[1][1], q.uv[3][1]);
        }
    }
    piece->vertex_count = t.vertex_count;
    piece->face_count = t.face_count;
    piece->texture = wing->texture;
    if (sets.first != SD_NO_SET) {
        SDT_vertex anchor = piece->vertices[sets.first];
        sd_add_wing_fins(piece, wing, &anchor, &wing->fins[0]);
    }
    SDT_vertex anchor = piece->vertices[sets.third];
    sd_add_wing_fins(piece, wing, &anchor, &wing->fins[1]);

    float radius = 0.0f;
    for (uint32_t i = 0; i < piece->vertex_count; ++i) {
        const SDT_vertex &v = piece->vertices[i];
        radius = std::max(radius, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
    }
    piece->radius = radius;
    wing->radius = radius;
}

namespace {

void sd_append_wing_fin(SDT_poly_def *piece, SDT_wing_def *fin_wing, const SDT_fin_def *fin,
                        const SDT_vertex &at)
{
    SDT_poly_def local;
    local.vertex_count = 0;
    local.face_count = 0;
    local.radius = 0.0f;
    sd_create_wing(&local, fin_wing);
    sd_translate_vertices(local.vertex_count, local.vertices, at.x, at.y, at.z);
    if (fin->rect_row != 0)
        if (auto table = sd_text_rect_tables[fin->rect_table])
            sd_map_text_coords(local.face_count, local.faces, table, fin->rect_row - 1);
    sd_merge_poly_defs(piece, &local);
}

} // namespace

/*
==================
sd_add_wing_fins

Hangs one fin block on a wing at the anchor vertex; a pair is mirrored in angle, the second fin
turned to 3600 minus the first's angle.
==================
*/
void sd_add_wing_fins(SDT_poly_def *piece, const SDT_wing_def *wing, const SDT_vertex *anchor,
                      const SDT_fin_def *fin)
{
    if (fin->mode == 0 || !sd_fin_def_valid(fin))
        return;
    SDT_wing_def fin_wing{};
    sd_init_wing_def(&fin_wing);
    fin_wing.texture = wing->texture;
    fin_wing.wing_type = fin->wing_type;
    fin_wing.span = fin->span;
    fin_wing.chord = fin->chord;
    fin_wing.sweep1 = fin->sweep1;
    fin_wing.sweep2 = fin->sweep2;
    fin_wing.angle = fin->angle;
    fin_wing.turn_first = 0;
    fin_wing.turn_after = 1;
    fin_wing.mirror = wing->mirror;
    fin_wing.fins[0].mode = 0;
    fin_wing.fins[1].mode = 0;
    SDT_vertex at{wing->mirror ? anchor->x - fin->x : anchor->x + fin->x, anchor->y + fin->y,
                  anchor->z + fin->z};
    sd_append_wing_fin(piece, &fin_wing, fin, at);
    if (fin->mode != 1) {
        fin_wing.angle = MT_FULL_TURN - fin->angle;
        sd_append_wing_fin(piece, &fin_wing, fin, at);
    }
}

/* ---- byte images of the parameter blocks ---- */

namespace {

// Every field of the three blocks is a 4-byte word, so a block is written word by word.
template <typename T> void sd_write_words(const T *block, uint8_t *out)
{
    static_assert(sizeof(T) % 4 == 0);
    const auto *bytes = reinterpret_cast<const uint8_t *>(block);
    for (size_t off = 0; off < sizeof(T); off += 4) {
        uint32_t word;
        std::memcpy(&word, bytes + off, 4);
        for (int k = 0; k < 4; ++k)
            out[off + k] = static_cast<uint8_t>(word >> (8 * k));
    }
}

template <typename T> void sd_read_words(const uint8_t *in, T *block)
{
    auto *bytes = reinterpret_cast<uint8_t *>(block);
    for (size_t off = 0; off < sizeof(T); off += 4) {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word |= static_cast<uint32_t>(in[off + k]) << (8 * k);
        std::memcpy(bytes + off, &word, 4);
    }
}

} // namespace

/*
==================
sd_write_fin_def / sd_read_fin_def, sd_write_cylinder_def / sd_read_cylinder_def,
sd_write_wing_def / sd_read_wing_def

The blocks as ship templates and saved games store them: little-endian words at fixed offsets.
==================
*/
void sd_write_fin_def(const SDT_fin_def *fin, uint8_t out[sizeof(SDT_fin_def)])
{
    sd_write_words(fin, out);
}

void sd_read_fin_def(const uint8_t in[sizeof(SDT_fin_def)], SDT_fin_def *fin)
{
    sd_read_words(in, fin);
}

void sd_write_cylinder_def(const SDT_cylinder_def *cyl, uint8_t out[sizeof(SDT_cylinder_def)])
{
    sd_write_words(cyl, out);
}

void sd_read_cylinder_def(const uint8_t in[sizeof(SDT_cylinder_def)], SDT_cylinder_def *cyl)
{
    sd_read_words(in, cyl);
}

void sd_write_wing_def(const SDT_wing_def *wing, uint8_t out[sizeof(SDT_wing_def)])
{
    sd_write_words(wing, out);
}

void sd_read_wing_def(const uint8_t in[sizeof(SDT_wing_def)], SDT_wing_def *wing)
{
    sd_read_words(in, wing);
}
