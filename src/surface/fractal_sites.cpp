// City, base, crater and volcano faces: their midpoints follow shape tables indexed by the face's
// path code, so the same row shapes the same part of every site.
#include "surface/surface.h"

#include "base/log.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int FRTS_CODES = 128; // path codes 0-127 are made before the fifth split

struct FRTS_row {
    float ab, bc, ca;
};
using FRTS_table = FRTS_row[FRTS_CODES];

struct FRTS_rows {
    std::initializer_list<int> codes;
    FRTS_row row;
};

void frts_fill(FRTS_table &table, std::initializer_list<FRTS_rows> rows)
{
    for (const FRTS_rows &r : rows)
        for (int code : r.codes)
            table[code] = r.row;
}

struct FRTS_tables {
    FRTS_table city{}, base{}, crater{}, volcano{};
    FRTS_tables()
    {
        frts_fill(city, {{{4, 16, 17, 18, 19, 64, 65, 66, 67, 68, 70, 71, 72, 74, 75, 76, 78, 79,
                           81, 90, 95, 97, 106, 111, 113, 122, 127},
                          {1, 1, 1}},
                         {{5, 6, 7, 69, 73, 77, 80, 96, 112}, {0, 1, 0}},
                         {{20, 24, 28}, {1, 0, 1}},
                         {{22, 26, 30}, {1, 1, 0}},
                         {{23, 27, 31}, {0, 1, 1}},
                         {{88, 104, 120}, {0, 0, 1}},
                         {{92, 108, 124}, {1, 0, 0}}});
        frts_fill(base, {{{16, 64, 65, 66, 67}, {1, 1, 1}},
                         {{17, 18, 19}, {0, 1, 0}},
                         {{70, 74, 78}, {1, 0, 0}},
                         {{71, 75, 79}, {0, 0, 1}}});
        frts_fill(crater, {{{16}, {-0.1f, -0.1f, -0.1f}},
                           {{17, 18, 19}, {0.9f, -0.1f, 0.9f}},
                           {{20, 24, 28}, {0.9f, 0, 0.9f}},
                           {{22, 26, 30}, {0.9f, 0.9f, 0}},
                           {{23, 27, 31}, {0, 0.9f, 0.9f}}});
        frts_fill(volcano, {{{4}, {0.9f, 0.9f, 0.9f}},
                            {{5, 6, 7}, {0, 0.9f, 0}},
                            {{17, 18, 19, 20, 24, 28}, {-0.2f, 0, -0.2f}},
                            {{22, 26, 30}, {-0.2f, -0.2f, 0}},
                            {{23, 27, 31}, {0, -0.2f, -0.2f}},
                            {{64}, {-1.9f, -1.9f, -1.9f}},
                            {{65, 66, 67}, {0, -1.9f, 0}}});
    }
};

const FRTS_tables &frts_tables()
{
    static const FRTS_tables tables;
    return tables;
}

// A code past the tables' reach reads as a row of zeros.
FRTS_row frts_row(const FRTS_table &table, uint16_t code)
{
    return code < FRTS_CODES ? table[code] : FRTS_row{0, 0, 0};
}

float frts_mean_height(uint32_t a, uint32_t b)
{
    return (fr_db->height[a] + fr_db->height[b]) * 0.5f;
}

// Each edge at the mean of its ends plus its row value times the scale.
void frts_shape_edges(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                      const FRTS_row &row, float scale, float jitter, float cap)
{
    const uint32_t *v = mesh->faces[face].vertex;
    const uint32_t a = v[0], b = v[1], c = v[2];
    frts_subdivide_vert_height(mesh, vertex_count, face, a, b, frts_mean_height(a, b) + row.ab * scale,
                               jitter, cap);
    frts_subdivide_vert_height(mesh, vertex_count, face, b, c, frts_mean_height(b, c) + row.bc * scale,
                               jitter, cap);
    frts_subdivide_vert_height(mesh, vertex_count, face, c, a, frts_mean_height(c, a) + row.ca * scale,
                               jitter, cap);
}

} // namespace

/*
==================
frts_inverse_shaping

The height of a point at radius r. Below the sphere or with no relief the root has nothing to
take, so it stays at the sphere's height rather than becoming NaN.
==================
*/
float frts_inverse_shaping(float radius)
{
    if (!fr_planet || !(fr_planet->atmos_thickness > 0.0f))
        return 0.5f;
    const float q = (radius - fr_planet->radius) / fr_planet->atmos_thickness;
    return 0.5f + 0.5f * std::sqrt(q > 0.0f ? q : 0.0f);
}

/*
==================
frtsct_subdivide_city_vertices

The site's record is the City DB instance's copy of the planet's. An index that names no instance
splits the face like plain ground.
==================
*/
void frtsct_subdivide_city_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face)
{
    const uint32_t index = fr_db->city[face];
    if (index == 0xFFFFFFFFu) {
        LOG_ERROR("Unable to determine City ID of Face %x", face);
        frts_subdivide_face_verts(mesh, vertex_count, face);
        return;
    }
    const FRTS_tables &t = frts_tables();
    if (!frbd_city_db || index >= frbd_city_db->cities + frbd_city_db->bases ||
        index >= static_cast<uint32_t>(SDBD_MAX_INSTANCES)) {
        frts_subdivide_face_verts(mesh, vertex_count, face);
        return;
    }
    const bool base = index >= frbd_city_db->cities;
    const FRTS_row row = frts_row(base ? t.base : t.city, mesh->faces[face].path);
    if (row.ab == 0 && row.bc == 0 && row.ca == 0) {
        frts_subdivide_face_verts(mesh, vertex_count, face);
        return;
    }
    const PLT_city &site = frbd_city_db->instances[index].city;
    const uint32_t *v = mesh->faces[face].vertex;
    const float flags[3] = {row.ab, row.bc, row.ca};
    for (int e = 0; e < 3; ++e) {
        const uint32_t a = v[e], b = v[(e + 1) % 3];
        const float value = flags[e] * site.rise;
        if (value != 0.0f)
            frts_subdivide_vert_height(mesh, vertex_count, face, a, b, value + site.highest_corner,
                                       site.rise_copy, site.top_height);
        else
            frts_subdivide_vert(mesh, vertex_count, face, a, b);
    }
}

/*
==================
frtscr_subdivide_crater_vertices

Rows of zeros still place the midpoints, at the mean height plus jitter.
==================
*/
void frtscr_subdivide_crater_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count,
                                      uint32_t face)
{
    const uint32_t index = fr_db->crater[face];
    if (!frtscr_craters || index >= frtscr_crater_count ||
        index >= static_cast<uint32_t>(FR_MAX_CRATERS)) {
        frts_subdivide_face_verts(mesh, vertex_count, face);
        return;
    }
    const FRT_crater &crater = frtscr_craters[index];
    frts_shape_edges(mesh, vertex_count, face, frts_row(frts_tables().crater, mesh->faces[face].path),
                     crater.depth, crater.jitter, 2.0f);
}

/*
==================
frtsvc_subdivide_volcano_vertices

The lava level is set before the midpoints, which read it for their water positions. The cone's
record follows its centre face down: out half a size at code 4, in half a size at code 16, where
the face becomes the vent.
==================
*/
void frtsvc_subdivide_volcano_vertices(FRT_fractal_poly *mesh, uint32_t *vertex_count,
                                       uint32_t face)
{
    const uint32_t index = fr_db->volcano[face];
    if (!frvc_volcanoes || index >= frvc_volcano_count ||
        index >= static_cast<uint32_t>(FR_MAX_VOLCANOES)) {
        frts_subdivide_face_verts(mesh, vertex_count, face);
        return;
    }
    FRT_volcano &v = frvc_volcanoes[index];
    const uint16_t code = mesh->faces[face].path;
    const FRTS_row row = frts_row(frts_tables().volcano, code);
    fr_lava_level = v.size * 0.68f + v.centre_distance;
    if (code == 4 || code == 16) {
        frvc_create_volcano(mesh, face, &v, 1);
        const float shift = (code == 4 ? 0.5f : -0.5f) * v.size;
        for (int k = 0; k < 3; ++k) {
            v.centre[k] += v.up[k] * shift;
            v.corner_radius[k] *= 2.0f;
        }
        if (code == 16)
            mesh->faces[face].type = 34;
    }
    frts_shape_edges(mesh, vertex_count, face, row, v.shape_scale, v.jitter, v.cap);
}

/*
==================
frtscr_create_crater

A crater is 0.55 to 1.0 of the planet's crater scale, the same for every face of one base face.
==================
*/
void frtscr_create_crater(FRT_fractal_poly *mesh, uint32_t face, FRT_crater *crater)
{
    if (!fr_planet || !fr_db || face >= static_cast<uint32_t>(FR_MAX_FACES))
        return;
    const uint32_t base = fr_db->base_face[face];
    crater->size = (1.0f - static_cast<float>(base % 10) / 20.0f) * fr_crater_scale;
    MTT_vector c = {0, 0, 0};
    const uint32_t *v = mesh->faces[face].vertex;
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const uint32_t i = v[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? v[k] : 0;
        c.x += mesh->vertices[i].x / 3.0f;
        c.y += mesh->vertices[i].y / 3.0f;
        c.z += mesh->vertices[i].z / 3.0f;
        crater->corner_height[k] = fr_db->height[i];
        sum += fr_db->height[i];
    }
    mt_rotate_vector(&c, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
    crater->centre_distance = mt_det_vector_length(&c);
    crater->centre[0] = c.x + mesh->position[0];
    crater->centre[1] = c.y + mesh->position[1];
    crater->centre[2] = c.z + mesh->position[2];
    crater->mean_height = sum / 3.0f;
    crater->depth = frts_inverse_shaping(crater->centre_distance + crater->size) - crater->mean_height;
    crater->jitter = 0.15f * crater->depth;
    crater->rim_height = crater->depth + crater->mean_height;
}
