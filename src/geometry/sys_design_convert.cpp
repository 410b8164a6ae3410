// Turning a finished composite into a Poly Table model, and the vertex operations builders run
// on composites: welding, deleting unused vertices, vertex normals.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"

#include <cmath>
#include <cstring>

// A builder's id names a model to give back unless it is one of the two "none" values.
static void sd_free_model(uint32_t id)
{
    if (id == SP_NO_POLY_DEF || id == SD_NO_ID || !sp_poly_table ||
        id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return;
    SPT_poly_entry &entry = sp_poly_table[id];
    if (!entry.model)
        return;
    entry.model->vertex_count = 0;
    entry.model = nullptr;
}

// The vertex count to ask a record for: the composite's Direct3D vertex bound, raised into the
// first size class whose index area also holds the model's indices. A closed mesh needs about
// six indices per vertex, more than the smaller classes keep per vertex, and the index area
// would otherwise overflow into the next record.
static uint32_t sd_model_request(const SDT_comp_poly_def *comp)
{
    uint32_t indexes = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        uint32_t count = face.vertex_count == 4 ? 6 : 3;
        indexes += face.two_sided ? count * 2 : count;
    }
    uint32_t n = comp->d3d_vertex_bound;
    for (const SPT_poly_class &c : sp_poly_classes) {
        if (n > c.max_vertices)
            continue;
        if (indexes <= c.index_entries)
            break;
        n = c.max_vertices + 1;
    }
    return n;
}

// Frees the caller's old model, takes a new id and record and converts into it. Without a free
// record, or when the converter refuses the model, the caller is left with no id: an id naming an
// empty entry would let a later model take that entry, and the caller's next rebuild would free
// that other owner's model.
static void sd_build_model(uint32_t *id, SDT_comp_poly_def *comp,
                           void (*convert)(const SDT_comp_poly_def *, SPT_d3d_poly_def *))
{
    sd_free_model(*id);
    *id = sp_find_free_poly_def_table();
    if (*id == SP_NO_POLY_DEF)
        return;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(sd_model_request(comp), &model, &size_class) != 0 || !model) {
        LOG_ERROR_AS("sd_create_d3d_structure", "Unable to find Free Poly Def");
        *id = SP_NO_POLY_DEF;
        return;
    }
    std::memcpy(model->name, comp->name, sizeof model->name);
    convert(comp, model);
    // A refused conversion leaves the record with no vertices, which marks it free: registered,
    // the next model would take it too and two ids would share one record.
    if (model->vertex_count == 0) {
        *id = SP_NO_POLY_DEF;
        return;
    }
    sp_poly_table[*id].size_class = size_class;
    sp_poly_table[*id].model = model;
}

/*
==================
sd_create_d3d_structure

Rebuilds the caller's model from the composite: the old one is freed first, and the new one may
get another id. The composite must have been split.
==================
*/
void sd_create_d3d_structure(uint32_t *id, SDT_comp_poly_def *comp)
{
    sd_build_model(id, comp, in_convert_poly_def);
}

/*
==================
sd_create_d3d_istructure

As sd_create_d3d_structure, straight through the indexed converter.
==================
*/
void sd_create_d3d_istructure(uint32_t *id, SDT_comp_poly_def *comp)
{
    sd_build_model(id, comp, in_convert_d3d_ipoly_def);
}

/*
==================
sd_create_split_d3d_structure

How almost every builder ends a model: split, then convert.
==================
*/
void sd_create_split_d3d_structure(uint32_t *id, SDT_comp_poly_def *comp)
{
    sdvs_split_vertices(comp);
    sd_create_d3d_structure(id, comp);
}

// Every reference to vertex from in the first three corners becomes to.
static void sd_replace_index(SDT_comp_poly_def *comp, uint32_t from, uint32_t to, int corners)
{
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        SDT_poly_face &face = comp->faces[f];
        for (int k = 0; k < corners; ++k)
            if (face.vertex[k] == from)
                face.vertex[k] = to;
    }
}

/*
==================
sd_weld_vertices

Merges vertices closer than 0.45 on every axis. Only the first three corners are renumbered and
normals do not follow the moved positions: callers recompute them, and the split separates the
texture pairs again.
==================
*/
void sd_weld_vertices(SDT_comp_poly_def *comp)
{
    ut_diag("\nPlanet CULL %d %d", static_cast<int>(comp->vertex_count),
            static_cast<int>(comp->face_count));
    uint32_t n = comp->vertex_count;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = i + 1;
        while (j < n) {
            const SDT_vertex &a = comp->vertices[i];
            const SDT_vertex &b = comp->vertices[j];
            if (std::fabs(a.x - b.x) < 0.45f && std::fabs(a.y - b.y) < 0.45f &&
                std::fabs(a.z - b.z) < 0.45f) {
                --n;
                comp->vertices[j] = comp->vertices[n];
                sd_replace_index(comp, j, i, 3);
                sd_replace_index(comp, n, j, 3);
            } else {
                ++j;
            }
        }
    }
    comp->vertex_count = n;
    ut_diag("-> %d %d", static_cast<int>(comp->vertex_count), static_cast<int>(comp->face_count));
}

static bool sd_vertex_used(const SDT_comp_poly_def *comp, uint32_t vertex)
{
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        int corners = face.vertex_count == 4 ? 4 : 3;
        for (int k = 0; k < corners; ++k)
            if (face.vertex[k] == vertex)
                return true;
    }
    return false;
}

/*
==================
sd_delete_unused_vert

Fills each unused vertex with the last one. The moved vertex is not tested again in this pass.
==================
*/
void sd_delete_unused_vert(SDT_comp_poly_def *comp)
{
    for (uint32_t i = 0; i < comp->vertex_count; ++i) {
        if (sd_vertex_used(comp, i))
            continue;
        --comp->vertex_count;
        uint32_t last = comp->vertex_count;
        comp->vertices[i] = comp->vertices[last];
        sd_replace_index(comp, last, i, 4);
    }
}

/*
==================
sd_det_vertex_normals

Each vertex normal is the normalised sum of its faces' normals; a vertex no face lights keeps 0.
==================
*/
void sd_det_vertex_normals(SDT_comp_poly_def *comp)
{
    for (uint32_t i = 0; i < comp->vertex_count; ++i)
        comp->normals[i] = {0.0f, 0.0f, 0.0f};
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        int corners = face.vertex_count == 4 ? 4 : 3;
        for (int k = 0; k < corners; ++k) {
            SDT_vertex &n = comp->normals[face.vertex[k]];
            n.x += face.normal.x;
            n.y += face.normal.y;
            n.z += face.normal.z;
        }
    }
    for (uint32_t i = 0; i < comp->vertex_count; ++i) {
        float length = mt_det_vector_length(&comp->normals[i]);
        if (length > 0.0f)
            mt_div_vector(&comp->normals[i], length);
    }
}
