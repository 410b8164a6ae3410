// Preparing a composite for conversion: one texture pair per vertex and one-sided faces only.
#include "geometry/geometry.h"

#include "base/log.h"

#include <algorithm>
#include <utility>

SDVST_corner sdvs_corner_list[SDVS_CORNER_LIST_MAX];
uint32_t sdvs_corner_count = 0;

// The faces as they were before the split, so that an overflow can leave the composite whole.
static SDT_poly_face sdvs_face_backup[SD_COMP_MAX];

static constexpr uint32_t SDVS_NO_COPY = 0xFFFFFFFFu;

static int sdvs_corners(const SDT_poly_face &face) { return face.vertex_count == 4 ? 4 : 3; }

// Gathers every corner that uses vertex v, in face and corner order; false when they overflow
// the list.
static bool sdvs_gather_uses(const SDT_comp_poly_def *comp, uint32_t v)
{
    sdvs_corner_count = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        for (int k = 0; k < sdvs_corners(face); ++k) {
            if (face.vertex[k] != v)
                continue;
            if (sdvs_corner_count == SDVS_CORNER_LIST_MAX)
                return false;
            sdvs_corner_list[sdvs_corner_count++] = {v, f, static_cast<uint32_t>(k + 1),
                                                     face.uv[k][0], face.uv[k][1]};
        }
    }
    return true;
}

static void sdvs_copy_vertex(SDT_comp_poly_def *comp, uint32_t from, uint32_t to)
{
    comp->vertices[to] = comp->vertices[from];
    comp->normals[to] = comp->normals[from];
}

// Phase 1: the uses of a vertex that disagree with its first use move to one new vertex, which
// is visited later in the same pass and split again; in the end each pair has its own vertex.
static bool sdvs_split_texture_pairs(SDT_comp_poly_def *comp)
{
    for (uint32_t v = 0; v < comp->vertex_count; ++v) {
        uint32_t n = comp->vertex_count;
        if (!sdvs_gather_uses(comp, v)) {
            LOG_ERROR_AS("sdvs_split_vertices", "Too many corners on vertex %u (max %d) V:%u F:%u",
                         v, SDVS_CORNER_LIST_MAX, comp->vertex_count, comp->face_count);
            return false;
        }
        bool differs = false;
        for (uint32_t r = 1; r < sdvs_corner_count; ++r) {
            SDVST_corner &c = sdvs_corner_list[r];
            if (c.u != sdvs_corner_list[0].u || c.v != sdvs_corner_list[0].v) {
                c.vertex = n;
                differs = true;
            }
        }
        if (!differs)
            continue;
        if (n == SD_COMP_MAX) {
            LOG_ERROR_AS("sdvs_split_vertices", "Too many vertices V:%u F:%u (max %d)", n,
                         comp->face_count, SD_COMP_MAX);
            return false;
        }
        sdvs_copy_vertex(comp, v, n);
        ++comp->vertex_count;
        for (uint32_t r = 0; r < sdvs_corner_count; ++r) {
            const SDVST_corner &c = sdvs_corner_list[r];
            if (c.vertex >= n)
                comp->faces[c.face].vertex[c.corner - 1] = c.vertex;
        }
    }
    return true;
}

// Phase 2: each two-sided face becomes a back face in its place, on back copies of its vertices
// shared through the map, and a front copy at the end. The face count was checked beforehand.
static bool sdvs_split_two_sided(SDT_comp_poly_def *comp)
{
    for (uint32_t i = 0; i < SDVS_CORNER_LIST_MAX; ++i)
        sdvs_corner_list[i].vertex = SDVS_NO_COPY;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        SDT_poly_face &face = comp->faces[f];
        if (!face.two_sided)
            continue;
        face.two_sided = 0;
        comp->faces[comp->face_count++] = face;
        face.normal = {-face.normal.x, -face.normal.y, -face.normal.z};
        for (int k = 0; k < sdvs_corners(face); ++k) {
            uint32_t v = face.vertex[k];
            uint32_t &copy = sdvs_corner_list[v].vertex;
            if (copy == SDVS_NO_COPY) {
                uint32_t n = comp->vertex_count;
                if (n == SD_COMP_MAX) {
                    LOG_ERROR_AS("sdvs_split_vertices", "Too many vertices V:%u F:%u (max %d)", n,
                                 comp->face_count, SD_COMP_MAX);
                    return false;
                }
                sdvs_copy_vertex(comp, v, n);
                comp->normals[n] = {-comp->normals[n].x, -comp->normals[n].y, -comp->normals[n].z};
                ++comp->vertex_count;
                copy = n;
            }
            face.vertex[k] = copy;
        }
        int a = 1, b = face.vertex_count == 4 ? 3 : 2;
        std::swap(face.vertex[a], face.vertex[b]);
        std::swap(face.uv[a][0], face.uv[b][0]);
        std::swap(face.uv[a][1], face.uv[b][1]);
    }
    return true;
}

/*
==================
sdvs_split_vertices

Makes a composite fit the conversion: every vertex carries one texture pair and every face is
one-sided. Returns 1, with the composite as it was, when the result would pass 4000 vertices or
faces or a vertex has more than 4000 corner uses.
==================
*/
uint32_t sdvs_split_vertices(SDT_comp_poly_def *comp)
{
    uint32_t v0 = comp->vertex_count;
    uint32_t f0 = comp->face_count;
    uint32_t bound = comp->d3d_vertex_bound;
    uint32_t two_sided = 0;
    for (uint32_t f = 0; f < f0; ++f)
        two_sided += comp->faces[f].two_sided ? 1 : 0;
    if (v0 > SD_COMP_MAX || f0 + two_sided > SD_COMP_MAX) {
        LOG_ERROR("Too many faces V:%u F:%u + %u two-sided (max %d)", v0, f0, two_sided,
                  SD_COMP_MAX);
        return 1;
    }
    std::copy(comp->faces, comp->faces + f0, sdvs_face_backup);
    if (!sdvs_split_texture_pairs(comp) || !sdvs_split_two_sided(comp)) {
        std::copy(sdvs_face_backup, sdvs_face_backup + f0, comp->faces);
        comp->vertex_count = v0;
        comp->face_count = f0;
        comp->d3d_vertex_bound = bound;
        return 1;
    }
    comp->d3d_vertex_bound = comp->vertex_count;
    return 0;
}
