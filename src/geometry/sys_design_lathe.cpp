// Surfaces of revolution: the plain lathe, the distorted cylinder with its type table, bends, fins,
// and the operations the station and building designers run on the rings.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t SD_TABLE_END = 0xFFFFFFFFu;

SDT_poly_def sd_cylinder_profiles[SD_CYLINDER_TYPES];

constexpr SDT_cylinder_type sd_row(uint32_t type, int index, const char *file, int32_t p6,
                                   int32_t p7, int32_t p8, int32_t p9)
{
    return {type, &sd_cylinder_profiles[index], {0, 1, 0, 0, 1, p6, p7, p8, p9}, file};
}

float sd_piece_radius(uint32_t count, const SDT_vertex *vertices)
{
    float radius = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_vertex &v = vertices[i];
        float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (d > radius)
            radius = d;
    }
    return radius;
}

void sd_empty_piece(SDT_poly_def *piece)
{
    piece->vertex_count = 0;
    piece->face_count = 0;
    piece->radius = 0.0f;
}

// The checks both revolving builders make before writing: the piece must fit and every divisor
// must be nonzero. The cylinder splits its length into ring points - 3 bands, so it asks for 4;
// the plain lathe needs one. Returns the reason for a refusal, or nullptr.
const char *sd_lathe_refusal(const SDT_poly_def *profile, uint32_t segments, bool wrap,
                             uint32_t min_ring)
{
    if (!profile)
        return "no profile";
    uint32_t ring = profile->vertex_count / 2;
    if (segments == 0)
        return "zero segments";
    if (wrap && segments < 2)
        return "wrap texturing needs 2 segments";
    if (ring == 0)
        return "profile with no ring points";
    if (ring < min_ring)
        return "profile of fewer than 4 ring points";
    if (uint64_t{ring} * segments > SD_PIECE_MAX ||
        uint64_t{profile->face_count} * segments > SD_PIECE_MAX)
        return "more than 300 vertices or faces";
    return nullptr;
}

void sd_turn_z(SDT_vertex *v, uint32_t angle)
{
    mt_rotate_z_cs(v, mt_cos(angle), mt_sin(angle));
}

} // namespace

// Rows in the order the designers index them: the codes are not sorted.
SDT_cylinder_type sd_cylinder_types[SD_CYLINDER_TYPES + 1] = {
    sd_row(0, 0, "objects/engine1.txt", 2, 0, 0, 8),
    sd_row(1, 1, "objects/engine2.txt", 2, 0, 0, 8),
    sd_row(2, 2, "objects/engine3.txt", 2, 0, 0, 7),
    sd_row(5, 3, "objects/retro_engine1.txt", 2, 0, 0, 2),
    sd_row(6, 4, "objects/retro_engine2.txt", 2, 0, 0, 3),
    sd_row(7, 5, "objects/retro_engine3.txt", 2, 0, 0, 3),
    sd_row(160, 6, "objects/thrust1.txt", 0, 0, 0, 0),
    sd_row(161, 7, "objects/thrust_inner1.txt", 0, 0, 0, 0),
    sd_row(10, 8, "objects/ship_body1.txt", 0, 3, 4, 4),
    sd_row(11, 9, "objects/ship_body2.txt", 0, 3, 4, 4),
    sd_row(15, 10, "objects/ship_lbody1.txt", 2, 4, 4, 5),
    sd_row(20, 11, "objects/ship_cowl1.txt", 0, 0, 0, 4),
    sd_row(21, 12, "objects/ship_cowl2.txt", 0, 0, 0, 4),
    sd_row(30, 13, "objects/ship_cyl1.txt", 0, 3, 4, 0),
    sd_row(40, 14, "objects/ship_cabin1.txt", 2, 2, 2, 3),
    sd_row(41, 15, "objects/ship_cabin2.txt", 2, 2, 2, 3),
    sd_row(48, 16, "objects/ship_canopy1.txt", 2, 0, 0, 3),
    sd_row(51, 17, "objects/ship_uleg1.txt", 2, 0, 0, 3),
    sd_row(55, 18, "objects/ship_lleg1.txt", 2, 0, 0, 3),
    sd_row(60, 19, "objects/ship_bridge1.txt", 2, 0, 0, 3),
    sd_row(61, 20, "objects/ship_bridge2.txt", 0, 0, 0, 3),
    sd_row(62, 21, "objects/ship_bridge3.txt", 0, 0, 0, 3),
    sd_row(100, 22, "objects/station_top1.txt", 0, 0, 0, 0),
    sd_row(101, 23, "objects/station_top2.txt", 0, 0, 0, 0),
    sd_row(105, 24, "objects/station_centre1.txt", 0, 0, 0, 0),
    sd_row(106, 25, "objects/station_centre2.txt", 0, 0, 0, 0),
    sd_row(110, 26, "objects/station_ring1.txt", 0, 0, 0, 0),
    sd_row(111, 27, "objects/station_ring2.txt", 0, 0, 0, 0),
    sd_row(112, 28, "objects/station_ring3.txt", 0, 0, 0, 0),
    sd_row(114, 29, "objects/station_comp_ring1.txt", 0, 3, 4, 0),
    sd_row(115, 30, "objects/station_spoke1.txt", 0, 0, 0, 0),
    sd_row(116, 31, "objects/station_spoke2.txt", 0, 0, 0, 0),
    sd_row(117, 32, "objects/station_spoke3.txt", 0, 0, 0, 0),
    sd_row(120, 33, "objects/station_bot1.txt", 0, 0, 0, 0),
    sd_row(125, 34, "objects/station_bs1.txt", 0, 0, 0, 0),
    sd_row(130, 35, "objects/station_spacer1.txt", 0, 0, 0, 0),
    sd_row(140, 36, "objects/station_strip1.txt", 0, 0, 0, 0),
    sd_row(250, 37, "objects/city_base1.txt", 0, 3, 4, 0),
    sd_row(260, 38, "objects/landing_pad1.txt", 0, 3, 4, 0),
    sd_row(300, 39, "objects/build_cyl1.txt", 0, 3, 4, 0),
    sd_row(301, 40, "objects/build_cyl2.txt", 0, 3, 4, 0),
    sd_row(310, 41, "objects/build_base1.txt", 0, 3, 4, 0),
    sd_row(311, 42, "objects/build_base2.txt", 0, 3, 4, 0),
    sd_row(320, 43, "objects/build_body1.txt", 0, 3, 4, 0),
    sd_row(321, 44, "objects/build_body2.txt", 0, 3, 4, 0),
    sd_row(330, 45, "objects/build_spire1.txt", 0, 3, 4, 0),
    sd_row(331, 46, "objects/build_spire2.txt", 0, 3, 4, 0),
    sd_row(332, 47, "objects/build_spire3.txt", 0, 3, 4, 0),
    sd_row(333, 48, "objects/build_spire4.txt", 0, 3, 4, 0),
    sd_row(334, 49, "objects/build_spire5.txt", 0, 3, 4, 0),
    sd_row(390, 50, "objects/build_pillar1.txt", 0, 3, 4, 0),
    sd_row(391, 51, "objects/build_pillar2.txt", 0, 3, 4, 0),
    sd_row(392, 52, "objects/build_pillar3.txt", 0, 3, 4, 0),
    sd_row(393, 53, "objects/build_pillar4.txt", 0, 3, 4, 0),
    sd_row(394, 54, "objects/build_pillar5.txt", 0, 3, 4, 0),
    sd_row(400, 55, "objects/build_found0.txt", 0, 3, 4, 0),
    sd_row(340, 56, "objects/build_dome1.txt", 0, 3, 4, 0),
    sd_row(350, 57, "objects/build_disk1.txt", 0, 3, 4, 0),
    sd_row(351, 58, "objects/build_disk2.txt", 0, 3, 4, 0),
    sd_row(352, 59, "objects/build_disk3.txt", 0, 3, 4, 0),
    sd_row(355, 60, "objects/build_spacer1.txt", 0, 0, 0, 0),
    sd_row(360, 61, "objects/build_ring1.txt", 0, 3, 4, 0),
    sd_row(369, 62, "objects/build_spoke1.txt", 0, 3, 4, 0),
    sd_row(420, 63, "objects/build_terrace_top1.txt", 0, 3, 4, 0),
    sd_row(430, 64, "objects/build_tier1.txt", 0, 0, 0, 0),
    sd_row(500, 65, "objects/animal_body1.txt", 0, 3, 4, 4),
    sd_row(501, 66, "objects/animal_body2.txt", 0, 3, 4, 4),
    sd_row(580, 67, "objects/animal_skull1.txt", 0, 3, 4, 4),
    sd_row(590, 68, "objects/animal_jaw1.txt", 0, 3, 4, 3),
    sd_row(520, 69, "objects/animal_cyl1.txt", 0, 3, 4, 0),
    sd_row(521, 70, "objects/animal_cyl2.txt", 0, 3, 4, 0),
    sd_row(522, 71, "objects/animal_cyl3.txt", 0, 3, 4, 0),
    sd_row(523, 72, "objects/animal_cyl3a.txt", 0, 3, 4, 0),
    sd_row(551, 73, "objects/animal_uleg1.txt", 2, 0, 0, 3),
    sd_row(555, 74, "objects/animal_lleg1.txt", 2, 0, 0, 3),
    {SD_TABLE_END, nullptr, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, nullptr},
};

/*
==================
sd_load_poly_template

A template keeps at most a piece's 300 vertices and faces; a larger file would leave faces
pointing past the copied vertices, so it ends the run instead.
==================
*/
void sd_load_poly_template(const char *file, uint32_t type, SDT_poly_def *tmpl)
{
    uint32_t count = 0;
    in_read_polygon_file(file, &sd_comp_poly, &count);
    if (sd_comp_poly.vertex_count > SD_PIECE_MAX || sd_comp_poly.face_count > SD_PIECE_MAX)
        LOG_FATAL("Template larger than a piece : %s ( %u %u, at most 300 )", file,
                  sd_comp_poly.vertex_count, sd_comp_poly.face_count);
    tmpl->type = static_cast<uint8_t>(type);
    tmpl->vertex_count = sd_comp_poly.vertex_count;
    tmpl->face_count = sd_comp_poly.face_count;
    tmpl->texture = sd_comp_poly.texture;
    tmpl->radius = sd_comp_poly.radius;
    std::memcpy(tmpl->vertices, sd_comp_poly.vertices, sizeof tmpl->vertices);
    std::memcpy(tmpl->faces, sd_comp_poly.faces, sizeof tmpl->faces);
}

/*
==================
sd_load_cylinder_profiles

Each designer loads its own rows of the type table, in table order.
==================
*/
void sd_load_cylinder_profiles(uint32_t first, uint32_t last)
{
    for (SDT_cylinder_type *row = sd_cylinder_types; row->type != SD_TABLE_END; ++row)
        if (row->type >= first && row->type <= last)
            sd_load_poly_template(row->file, row->type, row->profile);
}

/*
==================
sd_init_cylinder_def

The reset every designer starts a block from; offset 160 is left as it was.
==================
*/
void sd_init_cylinder_def(SDT_cylinder_def *cyl)
{
    uint32_t kept = cyl->reserved2;
    *cyl = SDT_cylinder_def{};
    cyl->reserved2 = kept;
    cyl->type = SD_TABLE_END;
    cyl->end_mode = -1;
    cyl->text_mode = 1;
}

/*
==================
sd_create_lathe

Revolves the profile in n segments scaled to the radius and the length. A request that would not
fit a piece, or would divide by zero, leaves an empty piece.
==================
*/
void sd_create_lathe(const SDT_poly_def *profile, SDT_poly_def *piece, uint32_t segments,
                     float radius, float length, float *radius_out)
{
    if (const char *why = sd_lathe_refusal(profile, segments, false, 1)) {
        LOG_ERROR("Unable to build Lathe : %s", why);
        sd_empty_piece(piece);
        *radius_out = 0.0f;
        return;
    }
    uint32_t ring = profile->vertex_count / 2;
    uint32_t total = ring * segments;
    uint32_t step = MT_FULL_TURN / segments;
    float y_max = 0.0f, z_max = 0.0f;
    for (uint32_t j = 0; j < ring; ++j) {
        y_max = std::max(y_max, std::fabs(profile->vertices[j].y));
        z_max = std::max(z_max, std::fabs(profile->vertices[j].z));
    }
    // A profile from a damaged template file may have no radius or no length to scale to.
    if (y_max == 0.0f || z_max == 0.0f) {
        LOG_ERROR("Unable to build Lathe : %s", "profile with no radius or no length");
        sd_empty_piece(piece);
        *radius_out = 0.0f;
        return;
    }
    float y_scale = radius / y_max, z_scale = length / z_max;
    for (uint32_t s = 0; s < segments; ++s) {
        for (uint32_t j = 0; j < ring; ++j) {
            SDT_vertex &v = piece->vertices[ring * s + j];
            v = profile->vertices[j];
            v.y *= y_scale;
            v.z *= z_scale;
            sd_turn_z(&v, s * step);
        }
    }
    uint32_t faces = profile->face_count;
    for (uint32_t s = 0; s < segments; ++s) {
        for (uint32_t f = 0; f < faces; ++f) {
            const SDT_poly_face &t = profile->faces[f];
            SDT_poly_face &q = piece->faces[faces * s + f];
            q = t;
            if (t.vertex_count == 4) {
                uint32_t c = (t.vertex[2] + ring * s) % total;
                uint32_t d = (t.vertex[3] + ring * s) % total;
                q.vertex[0] = (d + ring) % total;
                q.vertex[1] = (c + ring) % total;
                q.vertex[2] = c;
                q.vertex[3] = d;
                if (s & 1)
                    for (int k = 0; k < 4; ++k)
                        std::memcpy(q.uv[k], t.uv[3 - k], sizeof q.uv[k]);
            } else {
                uint32_t a = (t.vertex[0] + ring * s) % total;
                uint32_t b = (t.vertex[1] + ring * s) % total;
                if (f == 0) {
                    q.vertex[0] = a;
                    q.vertex[1] = (b + ring) % total;
                    q.vertex[2] = b;
                } else {
                    q.vertex[0] = (a + ring) % total;
                    q.vertex[1] = b;
                    q.vertex[2] = a;
                }
            }
        }
    }
    piece->vertex_count = total;
    piece->face_count = segments * faces;
    piece->texture = profile->texture;
    piece->radius = sd_piece_radius(total, piece->vertices);
    *radius_out = piece->radius;
}

namespace {

// One half's scale factors: start, middle, end and the slope between start and end.
struct SDT_scales {
    float start, mid, end, slope;
};

// Wrap texturing: the texture runs once across the first half turn and back across the second.
// All of it is 16-bit arithmetic, as the texel pairs are.
void sd_wrap_face_text(SDT_poly_face *q, const SDT_poly_face &t, bool first_face, uint32_t s,
                       uint32_t half)
{
    uint16_t base = t.uv[1][0];
    uint16_t width = static_cast<uint16_t>(t.uv[2][0] - t.uv[1][0]);
    float w = static_cast<float>(width) / static_cast<float>(half);
    auto step = [w](uint32_t k) {
        return static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(k) * w));
    };
    if (t.vertex_count == 4) {
        uint16_t near, far;
        if (s < half) {
            near = static_cast<uint16_t>(base + step(s));
            far = static_cast<uint16_t>(base + step(s + 1));
        } else {
            uint16_t top = static_cast<uint16_t>(base + width);
            near = static_cast<uint16_t>(top - step(s - half));
            far = static_cast<uint16_t>(top - step(s - half + 1));
        }
        q->uv[3][0] = near;
        q->uv[2][0] = near;
        q->uv[1][0] = far;
        q->uv[0][0] = far;
        return;
    }
    uint16_t near, far;
    if (s < half) {
        near = step(s);
        far = step(s + 1);
    } else {
        near = static_cast<uint16_t>(width - step(s - half));
        far = static_cast<uint16_t>(width - step(s - half + 1));
    }
    uint16_t middle = static_cast<uint16_t>(width / 2);
    int far_pair = first_face ? 1 : 0;
    int mid_pair = first_face ? 0 : 1;
    q->uv[2][0] = static_cast<uint16_t>(near + base);
    q->uv[far_pair][0] = static_cast<uint16_t>(far + base);
    q->uv[mid_pair][0] = static_cast<uint16_t>(middle + base);
}

} // namespace

/*
==================
sd_create_distorted_cylinder

Builds the piece of the block's cylinder type: revolved, scaled in bands, shifted, stretched at
the special segments, bent, turned, moved, textured and given its fins. A block that would not
fit a piece or would divide by zero (these blocks also come from template files) leaves an empty
piece and zero outputs.
==================
*/
void sd_create_distorted_cylinder(SDT_poly_def *piece, SDT_cylinder_def *cyl)
{
    const SDT_cylinder_type *row = sd_cylinder_types;
    while (row->type != SD_TABLE_END && row->type != cyl->type)
        ++row;
    int32_t p[9];
    const SDT_poly_def *profile;
    if (row->type == SD_TABLE_END) {
        LOG_ERROR_AS("sd_create_distorted_cylinder", "Unrecognised Cylinder Type %x", cyl->type);
        const SDT_cylinder_type *fallback = sd_cylinder_types;
        while (fallback->type != SD_CYLINDER_FALLBACK_TYPE)
            ++fallback;
        profile = fallback->profile;
        std::memset(p, 0, sizeof p);
    } else {
        profile = row->profile;
        std::memcpy(p, row->p, sizeof p);
    }

    uint32_t n = cyl->segments;
    const char *why = sd_lathe_refusal(profile, n, cyl->text_mode != 0, 4);
    const uint32_t ring = why ? 0 : profile->vertex_count / 2;
    const SDT_vertex *pts = profile->vertices;
    float ys = 0.0f, ye = 0.0f, y_max = 0.0f, z_max = 0.0f;
    if (!why) {
        ys = std::fabs(pts[1].y), ye = std::fabs(pts[ring - 2].y);
        for (uint32_t j = 0; j < ring; ++j) {
            y_max = std::max(y_max, std::fabs(pts[j].y));
            z_max = std::max(z_max, std::fabs(pts[j].z));
        }
        // The bands divide by these; a damaged template file may make any of them zero.
        if (!(ys > 0.0f) || !(ye > 0.0f) || !(z_max > 0.0f))
            why = "profile with no radius at an end band or no length";
    }
    if (why) {
        LOG_ERROR("Unable to build Cylinder Type %x : %s", cyl->type, why);
        sd_empty_piece(piece);
        cyl->start_z = cyl->end_z = cyl->radius = 0.0f;
        return;
    }
    const uint32_t half = n / 2;
    const uint32_t total = ring * n;
    const uint32_t step = MT_FULL_TURN / n;
    const float bands = static_cast<float>(ring - 3);
    SDT_scales sx{cyl->start_x / ys, cyl->mid_x / y_max, cyl->end_x / ye, 0.0f};
    SDT_scales low{cyl->start_y_low / ys, cyl->mid_y_low / y_max, cyl->end_y_low / ye, 0.0f};
    SDT_scales up{cyl->start_y_up / ys, cyl->mid_y_up / y_max, cyl->end_y_up / ye, 0.0f};
    for (SDT_scales *sc : {&sx, &low, &up})
        sc->slope = (sc->end - sc->start) / bands;
    const float len = cyl->length / z_max;
    const float len_ends = cyl->length_ends / z_max;
    const float len_mid = cyl->length_mid / z_max;
    const float shift_x = cyl->shift_x / bands, shift_y = cyl->shift_y / bands;
    const int32_t mode = cyl->end_mode;

    for (uint32_t s = 0; s < n; ++s) {
        for (uint32_t j = 0; j < ring; ++j) {
            SDT_vertex &v = piece->vertices[ring * s + j];
            v = pts[j];
            sd_turn_z(&v, s * step);
            const SDT_scales &sy = v.y < 0.0f ? low : up;
            const float back = static_cast<float>(static_cast<int32_t>(ring - 2 - j));
            const bool last_two = j >= ring - 2;
            if (mode == 2) {
                v.x *= last_two ? sx.mid : sx.mid - back * sx.slope;
                v.y *= last_two ? sy.mid : sy.mid - back * sy.slope;
            } else if (mode == 3) {
                v.x *= last_two ? sx.mid : cyl->end_x - back * sx.slope;
                v.y *= last_two ? sy.mid : cyl->end_y_low - back * sy.slope;
            }
            if (mode == 0 || mode == 1 || mode == 3) {
                if (j <= 2 && cyl->start_switch == 0) {
                    v.x *= sx.start;
                    v.y *= sy.start;
                } else if (j + 3 >= ring && cyl->end_switch == 0) {
                    v.x *= sx.end;
                    v.y *= sy.end;
                } else {
                    v.x *= sx.mid;
                    v.y *= sy.mid;
                }
            }
            if (!last_two) {
                v.x += back * shift_x;
                v.y += back * shift_y;
            }
            float z_scale = len;
            if ((mode == 1 || mode == 3) && static_cast<int32_t>(j) == p[8]) {
                int32_t k = std::abs(static_cast<int32_t>(s) - static_cast<int32_t>(half));
                int32_t h = static_cast<int32_t>(half);
                if (k == p[0] || k == p[1] || k == p[2])
                    z_scale = len_mid;
                if (k == h - p[3] || k == h - p[4] || k == h - p[5])
                    z_scale = len_ends;
            }
            v.z *= z_scale;
        }
    }
    piece->vertex_count = total;
    sd_bend_vertex_grid(piece->vertices, n, ring, 1, cyl->bend_x, cyl->bend_x_reversed,
                        cyl->bend_x_offset, cyl->bend_y, cyl->bend_y_reversed, cyl->bend_y_offset);
    sd_rotate_vertices(total, piece->vertices, cyl->rotate[0], cyl->rotate[1], cyl->rotate[2]);
    sd_translate_vertices(total, piece->vertices, cyl->translate[0], cyl->translate[1],
                          cyl->translate[2]);

    // The reference points: the end one lies past the piece when p8 = 0 and n < 3.
    uint32_t start_ref = static_cast<uint32_t>(p[6]);
    uint64_t end_ref = uint64_t{half} * ring + (ring - static_cast<uint32_t>(p[7]));
    cyl->start_z = start_ref < total ? piece->vertices[start_ref].z : 0.0f;
    cyl->end_z = end_ref < total ? piece->vertices[end_ref].z : 0.0f;

    const uint32_t faces = profile->face_count;
    for (uint32_t s = 0; s < n; ++s) {
        for (uint32_t f = 0; f < faces; ++f) {
            const SDT_poly_face &t = profile->faces[f];
            SDT_poly_face &q = piece->faces[faces * s + f];
            q = t;
            q.texture = cyl->texture;
            q.texture2 = cyl->texture;
            uint32_t a = (t.vertex[0] + ring * s) % total;
            uint32_t b = (t.vertex[1] + ring * s) % total;
            if (t.vertex_count == 4) {
                q.vertex[0] = (a + ring) % total;
                q.vertex[1] = (b + ring) % total;
                q.vertex[2] = b;
                q.vertex[3] = a;
            } else if (f == 0) {
                q.vertex[0] = a;
                q.vertex[1] = (b + ring) % total;
                q.vertex[2] = b;
            } else {
                q.vertex[0] = (a + ring) % total;
                q.vertex[1] = b;
                q.vertex[2] = a;
            }
            if (cyl->text_mode == 0) {
                if (s & 1) {
                    if (t.vertex_count == 4) {
                        for (int k = 0; k < 4; ++k)
                            std::memcpy(q.uv[k], t.uv[3 - k], sizeof q.uv[k]);
                    } else {
                        int x = f == 0 ? 1 : 0;
                        std::memcpy(q.uv[x], t.uv[2], sizeof q.uv[x]);
                        std::memcpy(q.uv[2], t.uv[x], sizeof q.uv[2]);
                    }
                }
            } else {
                sd_wrap_face_text(&q, t, f == 0, s, half);
            }
        }
    }
    piece->vertex_count = total;
    piece->face_count = n * faces;
    piece->texture = cyl->texture;
    sd_add_cylinder_fins(piece, cyl, &cyl->fins[0]);
    sd_add_cylinder_fins(piece, cyl, &cyl->fins[1]);
    piece->radius = sd_piece_radius(piece->vertex_count, piece->vertices);
    cyl->radius = piece->radius;
}

/*
==================
sd_bend_vertex_grid

Bends a grid whose columns run along the piece into an arc about x and/or y. With caps the first
two and the last two columns share their angles, so a capped cylinder's end rings stay together.
==================
*/
void sd_bend_vertex_grid(SDT_vertex *vertices, uint32_t rows, uint32_t columns, uint32_t caps,
                         int32_t angle_x, uint32_t reversed_x, float offset_x, int32_t angle_y,
                         uint32_t reversed_y, float offset_y)
{
    if (angle_x <= 0 && angle_y <= 0)
        return;
    // With no span of columns to share the angle the step would divide by zero (or by a wrapped
    // count), so such a grid is left straight.
    if (columns <= (caps ? 3u : 1u)) {
        LOG_ERROR("Unable to bend %u columns", columns);
        return;
    }
    uint32_t m = caps ? columns - 3 : columns - 1;
    uint32_t step_x = static_cast<uint32_t>(angle_x) / m;
    uint32_t step_y = static_cast<uint32_t>(angle_y) / m;
    auto column_angle = [&](uint32_t step, uint32_t c, uint32_t reversed) {
        uint32_t a = step * c;
        if (caps)
            a = c == columns - 1 ? step * (c - 2) : step * (c - 1);
        return reversed ? MT_FULL_TURN - a : a;
    };
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            SDT_vertex &v = vertices[columns * r + c];
            if (angle_x > 0) {
                v.z = 0.0f;
                v.y = reversed_x ? v.y - offset_x : v.y + offset_x;
                if (c != 0) {
                    uint32_t a = column_angle(step_x, c, reversed_x);
                    mt_rotate_x_cs(&v, mt_cos(a), mt_sin(a));
                }
            }
            if (angle_y > 0) {
                v.z = 0.0f;
                v.x = reversed_y ? v.x - offset_y : v.x + offset_y;
                if (c != 0) {
                    uint32_t a = column_angle(step_y, c, reversed_y);
                    mt_rotate_y_cs(&v, mt_cos(a), mt_sin(a));
                }
            }
        }
    }
}

namespace {

// Builds one fin of a block into a local piece, moves it, remaps its texture and appends it.
void sd_append_fin(SDT_poly_def *piece, SDT_wing_def *wing, const SDT_fin_def *fin, float x,
                   float y, float z)
{
    SDT_poly_def local;
    sd_empty_piece(&local);
    sd_create_wing(&local, wing);
    sd_translate_vertices(local.vertex_count, local.vertices, x, y, z);
    if (fin->rect_row != 0)
        if (auto table = sd_text_rect_tables[fin->rect_table])
            sd_map_text_coords(local.face_count, local.faces, table, fin->rect_row - 1);
    sd_merge_poly_defs(piece, &local);
}

} // namespace

/*
==================
sd_fin_def_valid

A fin block also arrives from template files: its table and row must name a real row. Row 0
keeps the wing's own texture coordinates and reads no table, so its table number is not checked.
==================
*/
bool sd_fin_def_valid(const SDT_fin_def *fin)
{
    if (fin->rect_row == 0)
        return true;
    if (fin->rect_table >= static_cast<uint32_t>(SD_TEXT_RECT_TABLES)) {
        LOG_ERROR("Unable to add Fin : table %u", fin->rect_table);
        return false;
    }
    if (fin->rect_row > static_cast<uint32_t>(SD_FIN_TEXT_RECTS)) {
        LOG_ERROR("Unable to add Fin : row %u", fin->rect_row);
        return false;
    }
    return true;
}

/*
==================
sd_add_cylinder_fins

Hangs one fin block on the piece: a fin is a wing without fins, turned once; a pair is mirrored
in x.
==================
*/
void sd_add_cylinder_fins(SDT_poly_def *piece, const SDT_cylinder_def *cyl,
                          const SDT_fin_def *fin)
{
    if (fin->mode == 0 || !sd_fin_def_valid(fin))
        return;
    SDT_wing_def wing{};
    sd_init_wing_def(&wing);
    wing.texture = cyl->texture;
    wing.wing_type = fin->wing_type;
    wing.span = fin->span;
    wing.chord = fin->chord;
    wing.sweep1 = fin->sweep1;
    wing.sweep2 = fin->sweep2;
    wing.angle = fin->angle;
    wing.turn_first = 0;
    wing.turn_after = 1;
    wing.fins[0].mode = 0;
    wing.fins[1].mode = 0;
    sd_append_fin(piece, &wing, fin, fin->x, fin->y, fin->z);
    if (fin->mode != 1) {
        wing.mirror = 1;
        sd_append_fin(piece, &wing, fin, -fin->x, fin->y, fin->z);
    }
}

/*
==================
sd_copy_face_columns

Copies the faces of the chosen columns of the scratch piece to the composite from index 0; the
composite's face count is left to the caller. Faces outside the scratch piece are not read.
==================
*/
void sd_copy_face_columns(uint32_t *count, uint32_t, uint32_t, uint32_t rows, uint32_t columns,
                          uint32_t first, uint32_t last)
{
    *count = 0;
    for (uint32_t r = 0; r < rows; ++r) {
        // A last column past the row's end stops at the row: reading on would copy the next
        // row's first faces a second time.
        for (uint32_t c = first; c <= last && c < columns; ++c) {
            uint64_t index = uint64_t{columns} * r + c;
            if (index >= static_cast<uint64_t>(SD_PIECE_MAX) || *count >= SD_COMP_MAX)
                return;
            sd_comp_poly.faces[(*count)++] = sd_scratch_poly.faces[index];
        }
    }
}

/*
==================
sd_flatten_rings

Puts each ring's points on the ellipse its direction vector gives, keeping their distances from
the axis in proportion. A ring whose points all lie on the axis is left as it is.
==================
*/
void sd_flatten_rings(SDT_poly_def *piece, const MTT_vector *directions, uint32_t rings)
{
    if (rings == 0)
        return;
    uint32_t k = piece->vertex_count / rings;
    for (uint32_t r = 0; r < rings; ++r) {
        SDT_vertex *ring = &piece->vertices[k * r];
        float longest = 0.0f;
        for (uint32_t i = 0; i < k; ++i)
            longest = std::max(longest, std::sqrt(ring[i].x * ring[i].x + ring[i].y * ring[i].y));
        if (longest == 0.0f)
            continue;
        const MTT_vector &d = directions[r];
        for (uint32_t i = 0; i < k; ++i) {
            float f = std::sqrt(ring[i].x * ring[i].x + ring[i].y * ring[i].y) / longest;
            ring[i].x = f * d.x;
            ring[i].y = f * d.y;
        }
    }
}
