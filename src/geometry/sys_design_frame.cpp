// Face frames, face neighbour lists and the bounding spheres of converted models.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"

#include <algorithm>
#include <cstring>

// The neighbour lists are built here and copied out only when every list fits.
static SDT_face_neighbours sd_neighbour_scratch[SD_COMP_MAX];

// The inset point of corner c: a fraction of the way towards the face's centre m.
static SDT_vertex sd_inset_point(const SDT_vertex &c, const MTT_vector &m, float fraction)
{
    MTT_vector d;
    mt_sub_vector(&c, &m, &d);
    float length = mt_det_vector_length(&d);
    if (length == 0.0f)
        return c;
    float step = fraction * length;
    return {c.x + step * (d.x / length), c.y + step * (d.y / length), c.z + step * (d.z / length)};
}

/*
==================
sd_create_face_frames

Turns every face into an open frame of quads between its outline and an inset copy, and pushes
the original vertices out by a tenth of the fraction. Vertex normals are left to the caller.
Returns 1, with the composite unchanged, when the frames would not fit.
==================
*/
uint32_t sd_create_face_frames(SDT_comp_poly_def *comp, float fraction, uint8_t two_sided)
{
    uint32_t n0 = comp->face_count;
    uint32_t v0 = comp->vertex_count;
    uint32_t new_vertices = 0, new_faces = 0;
    for (uint32_t i = 0; i < n0; ++i) {
        bool triangle = comp->faces[i].vertex_count == 3;
        new_vertices += triangle ? 3 : 4;
        new_faces += triangle ? 2 : 3;
    }
    if (v0 + new_vertices > SD_COMP_MAX || n0 + new_faces > SD_COMP_MAX) {
        LOG_ERROR("Too many vertices or faces V:%u F:%u -> V:%u F:%u (max %d)", v0, n0,
                  v0 + new_vertices, n0 + new_faces, SD_COMP_MAX);
        return 1;
    }

    for (uint32_t i = 0; i < n0; ++i) {
        SDT_poly_face &face = comp->faces[i];
        uint32_t corners = face.vertex_count == 3 ? 3 : 4;
        uint32_t c[4];
        MTT_vector m = {0.0f, 0.0f, 0.0f};
        for (uint32_t k = 0; k < corners; ++k) {
            c[k] = face.vertex[k];
            m.x += comp->vertices[c[k]].x;
            m.y += comp->vertices[c[k]].y;
            m.z += comp->vertices[c[k]].z;
        }
        mt_div_vector(&m, static_cast<float>(corners));
        uint32_t v = comp->vertex_count;
        for (uint32_t k = 0; k < corners; ++k)
            comp->vertices[v + k] = sd_inset_point(comp->vertices[c[k]], m, fraction);
        comp->vertex_count += corners;

        // Side k runs from corner k to the next, outside, and back along the inset points.
        face.vertex_count = 4;
        face.two_sided = two_sided;
        for (uint32_t k = 1; k < corners; ++k) {
            uint32_t next = (k + 1) % corners;
            SDT_poly_face &side = comp->faces[comp->face_count++];
            side = face;
            side.vertex[0] = c[k];
            side.vertex[1] = c[next];
            side.vertex[2] = v + next;
            side.vertex[3] = v + k;
        }
        face.vertex[0] = c[0];
        face.vertex[1] = c[1];
        face.vertex[2] = v + 1;
        face.vertex[3] = v;
    }

    for (uint32_t i = 0; i < v0; ++i) {
        SDT_vertex &p = comp->vertices[i];
        float length = mt_det_vector_length(&p);
        if (length > 0.0f) {
            float step = fraction * length * 0.1f;
            p = {p.x + step * (p.x / length), p.y + step * (p.y / length),
                 p.z + step * (p.z / length)};
        }
    }

    comp->d3d_vertex_bound = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        SDT_poly_face &face = comp->faces[f];
        int third = face.vertex_count == 3 ? 2 : 3;
        mt_det_face_normal(&comp->vertices[face.vertex[0]], &comp->vertices[face.vertex[1]],
                           &comp->vertices[face.vertex[third]], &face.normal);
        uint32_t count = face.vertex_count == 3 ? 3 : 6;
        comp->d3d_vertex_bound += face.two_sided ? count * 2 : count;
    }
    return 0;
}

static int sd_face_corners(const SDT_poly_face &face) { return face.vertex_count == 4 ? 4 : 3; }

static bool sd_faces_touch(const SDT_poly_face &a, const SDT_poly_face &b)
{
    for (int i = 0; i < sd_face_corners(a); ++i)
        for (int j = 0; j < sd_face_corners(b); ++j)
            if (a.vertex[i] == b.vertex[j])
                return true;
    return false;
}

/*
==================
sd_det_face_neighbours

For each face, the faces sharing a vertex with it, itself included, in ascending order. A face
with more than 20 such faces is reported and the table is left as it was.
==================
*/
void sd_det_face_neighbours(const SDT_comp_poly_def *comp, SDT_face_neighbours *table)
{
    uint32_t faces = std::min<uint32_t>(comp->face_count, SD_COMP_MAX);
    for (uint32_t a = 0; a < faces; ++a) {
        SDT_face_neighbours &list = sd_neighbour_scratch[a];
        list.count = 0;
        for (uint32_t b = 0; b < faces; ++b) {
            if (!sd_faces_touch(comp->faces[a], comp->faces[b]))
                continue;
            if (list.count == SD_MAX_NEIGHBOURS) {
                LOG_ERROR("Too many neighbours of face %u: more than %d (F:%u)", a,
                          SD_MAX_NEIGHBOURS, comp->face_count);
                return;
            }
            list.faces[list.count++] = b;
        }
    }
    for (uint32_t a = 0; a < SD_COMP_MAX; ++a)
        table[a].count = 0;
    std::copy(sd_neighbour_scratch, sd_neighbour_scratch + faces, table);
}

static float sd_vertex_distance(const D3DVERTEX &a, const D3DVERTEX &b)
{
    MTT_vector pa = {a.x, a.y, a.z}, pb = {b.x, b.y, b.z}, d;
    mt_sub_vector(&pa, &pb, &d);
    return mt_det_vector_length(&d);
}

/*
==================
sd_compare_sphere_dist

1 when the first entry's distance is at least the second's, else -1.
==================
*/
int sd_compare_sphere_dist(const SDT_bsphere_vertex *a, const SDT_bsphere_vertex *b)
{
    return a->distance >= b->distance ? 1 : -1;
}

/*
==================
sd_sort_sphere_vertices

Lists every vertex with its farthest distance to another, nearest-to-the-middle first. The sort
is stable, so equal distances keep vertex order and two runs place the same spheres.
==================
*/
void sd_sort_sphere_vertices(SPT_d3d_poly_def *model, SDT_bsphere_vertex *list)
{
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        float largest = 0.0f;
        for (uint32_t j = 0; j < model->vertex_count; ++j) {
            float d = sd_vertex_distance(v[i], v[j]);
            if (d > largest)
                largest = d;
        }
        list[i] = {i, largest};
    }
    std::stable_sort(list, list + model->vertex_count,
                     [](const SDT_bsphere_vertex &a, const SDT_bsphere_vertex &b) {
                         return sd_compare_sphere_dist(&a, &b) < 0;
                     });
}

/*
==================
sd_det_longest_edge

The longest triangle edge, from the index list or, without one, from consecutive vertices.
==================
*/
float sd_det_longest_edge(SPT_d3d_poly_def *model)
{
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    bool indexed = model->indexes && model->index_count > 0;
    uint32_t count = indexed ? model->index_count : model->vertex_count;
    float longest = 0.0f;
    for (uint32_t t = 0; t + 2 < count; t += 3) {
        uint32_t i[3] = {t, t + 1, t + 2};
        if (indexed)
            for (uint32_t &k : i)
                k = model->indexes[k];
        for (int e = 0; e < 3; ++e) {
            float d = sd_vertex_distance(v[i[e]], v[i[(e + 1) % 3]]);
            if (d > longest)
                longest = d;
        }
    }
    return longest;
}

/*
==================
sd_place_bounding_spheres

Covers every vertex with spheres of sphere 0's radius centred on vertices; 1 when more than
max_spheres would be needed. A sphere's own centre does not count as covered by it.
==================
*/
uint32_t sd_place_bounding_spheres(SPT_d3d_poly_def *model, uint32_t max_spheres)
{
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    float radius = model->spheres[0].radius;
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        bool covered = false;
        for (uint32_t s = 0; !covered && s < model->sphere_count; ++s) {
            const SPT_sphere_ref &sphere = model->spheres[s];
            covered = sphere.vertex != i &&
                      sd_vertex_distance(v[i], v[sphere.vertex]) <= sphere.radius;
        }
        if (covered)
            continue;
        if (model->sphere_count >= max_spheres)
            return 1;
        model->spheres[model->sphere_count++] = {i, radius};
    }
    return 0;
}

/*
==================
sd_create_bounding_spheres

Gives a converted model up to max_spheres equal spheres centred on its vertices, for the hit
tests. Fewer than 2 asked for, or a model without vertices, gets none.
==================
*/
void sd_create_bounding_spheres(uint32_t id, uint32_t max_spheres)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
        !sp_poly_table[id].model)
        return;
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    if (max_spheres < 2 || model->vertex_count == 0) {
        model->sphere_count = 0;
        return;
    }
    if (model->vertex_count > SD_BSPHERE_LIST_MAX || !sd_bsphere_vertex_list) {
        LOG_ERROR("Too many vertices for bounding spheres V:%u (max %d)", model->vertex_count,
                  SD_BSPHERE_LIST_MAX);
        return;
    }
    uint32_t k = std::min<uint32_t>({max_spheres, model->vertex_count,
                                     static_cast<uint32_t>(SP_MAX_SPHERES)});
    sd_sort_sphere_vertices(model, sd_bsphere_vertex_list);
    model->spheres[0] = {sd_bsphere_vertex_list[0].vertex, sd_bsphere_vertex_list[0].distance};
    model->sphere_count = 1;
    if (k <= 1)
        return;
    model->spheres[0].radius = 0.33f * sd_det_longest_edge(model);
    while (sd_place_bounding_spheres(model, k) != 0) {
        // A model whose triangles have no length would double a radius of 0 for ever; its
        // farthest distance covers every vertex.
        float grown = model->spheres[0].radius * 2.0f;
        model->spheres[0].radius = grown > 0.0f ? grown : sd_bsphere_vertex_list[0].distance;
        model->sphere_count = 1;
    }
}
