// Shared by the model file, lathe and wing tests: the fixed texture slots the model files name,
// the shipped "objects/" folder, and the outward-facing checks of built pieces.
#pragma once
#include "kit_test_support.h"
#include "base/maths.h"

#include <cmath>
#include <string>
#include <unistd.h>

// The slots the bitmap loader fills with the textures the model files name; the face-texture
// cache then finds them without loading anything.
inline void seed_texture_slots()
{
    for (BMT_texture &t : bm_textures)
        t.path[0] = '\0';
    std::snprintf(bm_textures[3].path, sizeof bm_textures[3].path, "textures/station_gen.bmp");
    std::snprintf(bm_textures[15].path, sizeof bm_textures[15].path, "textures/gun.bmp");
    std::snprintf(bm_textures[16].path, sizeof bm_textures[16].path, "textures/missile.bmp");
    std::snprintf(bm_textures[17].path, sizeof bm_textures[17].path, "textures/grass.bmp");
    std::snprintf(bm_textures[19].path, sizeof bm_textures[19].path, "textures/advert1.bmp");
    std::snprintf(bm_textures[30].path, sizeof bm_textures[30].path, "textures/ship_part.bmp");
    std::snprintf(bm_textures[31].path, sizeof bm_textures[31].path, "textures/ships/ship_tiger.bmp");
    std::snprintf(bm_textures[51].path, sizeof bm_textures[51].path, "textures/build_gen.bmp");
    std::snprintf(bm_textures[57].path, sizeof bm_textures[57].path, "textures/animals/animal1.bmp");
    bm_texture_count = 182;
}

// The test's folder sees the runtime folder's "objects/" as its own.
inline bool link_shipped_objects()
{
    return symlink(DF_GAME_DIR "/objects", "objects") == 0;
}

inline MTT_vector face_normal(const SDT_poly_def &piece, const SDT_poly_face &f)
{
    MTT_vector n{};
    int third = f.vertex_count == 3 ? 2 : 3;
    mt_det_face_normal(&piece.vertices[f.vertex[0]], &piece.vertices[f.vertex[1]],
                       &piece.vertices[f.vertex[third]], &n);
    return n;
}

// Twice the signed area of the profile's ring in the (y, z) plane, closed by its last edge:
// the sign says on which side of each edge the solid lies.
inline double profile_area(const SDT_poly_def &profile)
{
    uint32_t ring = profile.vertex_count / 2;
    double sum = 0.0;
    for (uint32_t j = 0; j < ring; ++j) {
        const SDT_vertex &a = profile.vertices[j], &b = profile.vertices[(j + 1) % ring];
        sum += double(a.y) * b.z - double(b.y) * a.z;
    }
    return sum;
}

// The number of faces of a piece revolved from the profile (identity scales) whose normal does
// not point out of the solid: each face's normal, seen in the plane through the axis, is
// compared with the outward normal of the profile edge it was turned from.
inline int inward_faces(const SDT_poly_def &profile, const SDT_poly_def &piece)
{
    uint32_t ring = profile.vertex_count / 2;
    double area = profile_area(profile);
    int bad = 0;
    for (uint32_t f = 0; f < piece.face_count; ++f) {
        const SDT_poly_face &t = profile.faces[f % profile.face_count];
        uint32_t a = t.vertex[0] % ring, b = t.vertex[1] % ring;
        if ((a + 1) % ring != b)
            std::swap(a, b);
        double dy = double(profile.vertices[b].y) - profile.vertices[a].y;
        double dz = double(profile.vertices[b].z) - profile.vertices[a].z;
        double oy = area < 0 ? -dz : dz, oz = area < 0 ? dy : -dy;
        const SDT_poly_face &q = piece.faces[f];
        MTT_vector n = face_normal(piece, q);
        double cx = 0, cy = 0;
        for (int k = 0; k < q.vertex_count; ++k) {
            cx += piece.vertices[q.vertex[k]].x;
            cy += piece.vertices[q.vertex[k]].y;
        }
        double r = std::sqrt(cx * cx + cy * cy);
        double nr = r > 0 ? (n.x * cx + n.y * cy) / r : 0.0;
        if (nr * oy + n.z * oz <= 0.0)
            ++bad;
    }
    return bad;
}

// Six times the signed volume of a closed piece: positive when its faces face outward.
inline double piece_volume(const SDT_poly_def &piece)
{
    double v = 0.0;
    auto tri = [&](const SDT_vertex &a, const SDT_vertex &b, const SDT_vertex &c) {
        v += a.x * (double(b.y) * c.z - double(b.z) * c.y) - a.y * (double(b.x) * c.z - double(b.z) * c.x) +
             a.z * (double(b.x) * c.y - double(b.y) * c.x);
    };
    for (uint32_t f = 0; f < piece.face_count; ++f) {
        const SDT_poly_face &q = piece.faces[f];
        const SDT_vertex *p = piece.vertices;
        tri(p[q.vertex[0]], p[q.vertex[1]], p[q.vertex[2]]);
        if (q.vertex_count == 4)
            tri(p[q.vertex[0]], p[q.vertex[2]], p[q.vertex[3]]);
    }
    return v;
}

inline const SDT_cylinder_type *cylinder_row(uint32_t type)
{
    for (const SDT_cylinder_type *row = sd_cylinder_types; row->profile; ++row)
        if (row->type == type)
            return row;
    return nullptr;
}
