// The converters that turn a composite polygon into a Direct3D model of the slot table.
#include "geometry/geometry.h"
#include "base/log.h"
#include "base/models.h"
#include "host/host.h"
#include "platform/platform.h"

#include <cstring>

namespace {

// Conversion state shared by the helpers: sp_begin fills it from the model's size class, and the
// vertex and index pointers address the model record's own storage that the converters write into.
struct SpConversion {
    const SDT_comp_poly_def *comp;
    SPT_d3d_poly_def *model;
    D3DVERTEX *vertices;
    uint16_t *indexes;
    uint32_t max_vertices, max_indexes;
};

// The face's texture divisors; a textured face also becomes the model's texture.
void sp_face_divisors(const SDT_poly_face &face, SPT_d3d_poly_def *model, float *du, float *dv)
{
    // Texture references are slot index + 1; an unknown slot draws untextured.
    if (face.texture == 0 || face.texture > BM_MAX_TEXTURES) {
        *du = *dv = 255.0f;
        // The model's texture is not touched here, so it stays whatever an earlier textured face
        // set; the last textured face decides it. A divisor of 255 maps a stored coordinate of 255
        // to 1.0.
        return;
    }
    // A reference of 1 names bm_textures[0]. The divisors are side minus one, so on a 257 x 129
    // map a stored uv of (128, 64) becomes (0.5, 0.5).
    BMT_texture *t = &bm_textures[face.texture - 1];
    model->texture = t;
    *du = static_cast<uint16_t>(t->width - 1);
    *dv = static_cast<uint16_t>(t->height - 1);
}

// The face's triangles as corner numbers: one for a triangle, two for a quad.
int sp_face_triangles(const SDT_poly_face &face, int corners[2][3])
{
    // A quad 0,1,2,3 is split along its 1-3 diagonal into triangles 0,1,3 and 2,3,1; any other
    // count is taken as a triangle 0,1,2.
    corners[0][0] = 0;
    corners[0][1] = 1;
    if (face.vertex_count == 4) {
        corners[0][2] = 3;
        corners[1][0] = 2;
        corners[1][1] = 3;
        corners[1][2] = 1;
        return 2;
    }
    corners[0][2] = 2;
    return 1;
}

// What a conversion needs: (vertices, indices) for the indexed form, or emitted vertices.
void sp_conversion_size(const SDT_comp_poly_def *comp, bool indexed, uint64_t *vertices,
                        uint64_t *indexes)
{
    *vertices = indexed ? comp->vertex_count : 0;
    *indexes = 0;
    // Example: one two-sided quad gives 2 triangles. Indexed, that is 12 indexes plus 6 back-face
    // vertices after the composite's own; unindexed, it is 12 emitted vertices.
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        uint64_t triangles = face.vertex_count == 4 ? 2 : 1;
        uint64_t sides = face.two_sided ? 2 : 1;
        if (indexed) {
            *indexes += triangles * 3 * sides;
            *vertices += face.two_sided ? triangles * 3 : 0;
        } else {
            *vertices += triangles * 3 * sides;
        }
    }
}

// Starts a conversion; false (record left empty) when the model would not fit its record.
bool sp_begin(SpConversion *cv, const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model,
              bool indexed, const char *function)
{
    // The header is reset before the size check, so even a refused model leaves a named record
    // with zero vertex, index and face counts and no texture.
    cv->comp = comp;
    cv->model = model;
    cv->vertices = sp_poly_def_vertices(model);
    // Class 0 gives zero capacity and no index block, so only a conversion needing nothing passes
    // the check below.
    uint32_t c = sp_poly_def_class(model);
    cv->max_vertices = c ? sp_poly_classes[c - 1].max_vertices : 0;
    cv->max_indexes = c ? sp_poly_classes[c - 1].index_entries : 0;
    cv->indexes = c ? sp_poly_def_indexes(model, c) : nullptr;
    model->indexes = cv->indexes;
    model->type = comp->type;
    model->cleared = 0;
    model->sphere_count = comp->sphere_count;
    model->radius = comp->radius;
    model->vertex_count = 0;
    model->index_count = 0;
    model->face_count = 0;
    model->texture = nullptr;
    std::memcpy(model->name, comp->name, sizeof model->name);
    uint64_t need_vertices, need_indexes;
    sp_conversion_size(comp, indexed, &need_vertices, &need_indexes);
    // Oversized counts are refused together with a model that exceeds its class; the log reports
    // only the vertex need.
    bool bad_input = comp->vertex_count > SD_COMP_MAX || comp->face_count > SD_COMP_MAX;
    if (bad_input || need_vertices > cv->max_vertices || need_indexes > cv->max_indexes) {
        LOG_ERROR_AS(function, "Polygon too Big %d", static_cast<int>(need_vertices));
        // The sphere count copied above is cleared so a refused record refers to no spheres.
        model->sphere_count = 0;
        return false;
    }
    return true;
}

// Sphere references name composite vertices; they are moved to the model vertex at that exact
// position, the highest index winning.
void sp_remap_spheres(const SpConversion &cv, uint32_t vertex_count)
{
    SPT_d3d_poly_def *model = cv.model;
    const SDT_comp_poly_def *comp = cv.comp;
    // All SP_MAX_SPHERES entries are copied raw first, so entries past the used count, and any
    // reference not matched below, keep composite vertex numbers.
    for (int s = 0; s < SP_MAX_SPHERES; ++s) {
        model->spheres[s].vertex = comp->spheres[s].vertex;
        model->spheres[s].radius = comp->spheres[s].radius;
    }
    uint32_t count = comp->sphere_count < SP_MAX_SPHERES ? comp->sphere_count : SP_MAX_SPHERES;
    model->sphere_count = count;
    for (uint32_t s = 0; s < count; ++s) {
        uint32_t cvx = comp->spheres[s].vertex;
        if (cvx >= comp->vertex_count)
            continue;
        const SDT_vertex &p = comp->vertices[cvx];
        // The search runs backwards with exact float comparison, so a position emitted several
        // times (unindexed triangles, back-face copies) resolves to its last copy.
        for (uint32_t i = vertex_count; i-- > 0;)
            if (cv.vertices[i].x == p.x && cv.vertices[i].y == p.y && cv.vertices[i].z == p.z) {
                model->spheres[s].vertex = i;
                break;
            }
    }
}

void sp_upload(SPT_d3d_poly_def *model)
{
    // Cleared first so that disabled static buffers or a failed copy leave the model drawing from
    // its own vertex array; the copy counts as successful when it returns 0.
    model->use_static_vb = 0;
    if (in_use_static_vbs &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0)
        model->use_static_vb = 1;
}

// Builds one emitted vertex from face corner corner: the composite position, the composite normal
// or zero when normals is false, and the face's uv divided by the divisors.
void sp_corner(const SpConversion &cv, const SDT_poly_face &face, int corner, float du, float dv,
               D3DVERTEX *out, bool normals)
{
    uint32_t vi = face.vertex[corner];
    const SDT_vertex &p = cv.comp->vertices[vi];
    out->x = p.x;
    out->y = p.y;
    out->z = p.z;
    if (normals) {
        out->nx = cv.comp->normals[vi].x;
        out->ny = cv.comp->normals[vi].y;
        out->nz = cv.comp->normals[vi].z;
    } else {
        out->nx = out->ny = out->nz = 0.0f;
    }
    out->tu = face.uv[corner][0] / du;
    out->tv = face.uv[corner][1] / dv;
}

// Faces whose corners name vertices the composite lacks would read past it.
bool sp_faces_valid(const SDT_comp_poly_def *comp, const char *function)
{
    // Every face is checked before any vertex is written, and the first bad one abandons the whole
    // conversion, leaving the counts sp_begin zeroed.
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        bool ok = face.vertex_count == 3 || face.vertex_count == 4;
        for (int j = 0; ok && j < face.vertex_count; ++j)
            ok = face.vertex[j] < comp->vertex_count;
        if (!ok) {
            LOG_ERROR_AS(function, "Invalid Face %d in Polygon %.31s", f, comp->name);
            return false;
        }
    }
    return true;
}

void sp_convert_unindexed(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model, bool normals,
                          const char *function)
{
    SpConversion cv;
    if (!sp_begin(&cv, comp, model, false, function) || !sp_faces_valid(comp, function))
        return;
    // m counts emitted vertices, one triangle per three.
    uint32_t m = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        float du, dv;
        sp_face_divisors(face, model, &du, &dv);
        int tri[2][3];
        int n = sp_face_triangles(face, tri);
        for (int t = 0; t < n; ++t) {
            for (int j = 0; j < 3; ++j)
                sp_corner(cv, face, tri[t][j], du, dv, &cv.vertices[m + j], normals);
            if (face.two_sided) {
                // Corners 0,2,1 reverse the winding, so the copy with negated normals faces the
                // other way.
                static const int back[3] = {0, 2, 1};
                for (int j = 0; j < 3; ++j) {
                    cv.vertices[m + 3 + j] = cv.vertices[m + back[j]];
                    cv.vertices[m + 3 + j].nx = -cv.vertices[m + 3 + j].nx;
                    cv.vertices[m + 3 + j].ny = -cv.vertices[m + 3 + j].ny;
                    cv.vertices[m + 3 + j].nz = -cv.vertices[m + 3 + j].nz;
                }
                // A two-sided triangle advances by six in all: three front vertices and three
                // back.
                m += 3;
            }
            m += 3;
        }
    }
    // Here face_count counts triangles, back ones included, unlike the indexed form, which counts
    // composite faces.
    model->vertex_count = m;
    model->face_count = m / 3;
    sp_remap_spheres(cv, m);
}

} // namespace

/*
==================
in_convert_d3d_ipoly_def

Indexed conversion: composite vertex i is model vertex i; two-sided faces add their back
triangles as copies with negated normals after the composite's vertices.
==================
*/
void in_convert_d3d_ipoly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model)
{
    LOG_TRACE("Converting Polygon %.31s V:%d F:%d", comp->name, comp->vertex_count, comp->face_count);
    SpConversion cv;
    if (!sp_begin(&cv, comp, model, true, __func__) || !sp_faces_valid(comp, __func__))
        return;
    // Vertex i keeps index i. Texture coordinates are zeroed, then set by every face that uses the
    // vertex, so a vertex shared by faces with different uv keeps the last face's.
    for (uint32_t i = 0; i < comp->vertex_count; ++i) {
        D3DVERTEX &v = cv.vertices[i];
        v.x = comp->vertices[i].x;
        v.y = comp->vertices[i].y;
        v.z = comp->vertices[i].z;
        v.nx = comp->normals[i].x;
        v.ny = comp->normals[i].y;
        v.nz = comp->normals[i].z;
        v.tu = v.tv = 0.0f;
    }
    // k counts written indexes; m is the next free vertex after the composite's, where back-face
    // copies go.
    uint32_t k = 0, m = comp->vertex_count;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        float du, dv;
        sp_face_divisors(face, model, &du, &dv);
        int tri[2][3];
        int n = sp_face_triangles(face, tri);
        for (int t = 0; t < n; ++t) {
            for (int j = 0; j < 3; ++j) {
                uint32_t vi = face.vertex[tri[t][j]];
                // Indexes are stored as 16 bits, so this form addresses vertices below 65536 only.
                cv.indexes[k++] = static_cast<uint16_t>(vi);
                cv.vertices[vi].tu = face.uv[tri[t][j]][0] / du;
                cv.vertices[vi].tv = face.uv[tri[t][j]][1] / dv;
            }
            if (face.two_sided) {
                for (int j = 0; j < 3; ++j) {
                    D3DVERTEX &copy = cv.vertices[m + j];
                    // The copy is taken after this triangle set the vertex's uv, so the back face
                    // carries this face's coordinates even if a later face overwrites the
                    // original.
                    copy = cv.vertices[face.vertex[tri[t][j]]];
                    copy.nx = -copy.nx;
                    copy.ny = -copy.ny;
                    copy.nz = -copy.nz;
                }
                // The order m, m+2, m+1 reverses the winding of the copied corners.
                cv.indexes[k++] = static_cast<uint16_t>(m);
                cv.indexes[k++] = static_cast<uint16_t>(m + 2);
                cv.indexes[k++] = static_cast<uint16_t>(m + 1);
                m += 3;
            }
        }
    }
    model->vertex_count = m;
    model->index_count = k;
    model->face_count = comp->face_count;
    sp_remap_spheres(cv, m);
    sp_upload(model);
}

/*
==================
in_convert_poly_def

The conversion every model builder calls: the indexed one.
==================
*/
void in_convert_poly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model)
{
    in_convert_d3d_ipoly_def(comp, model);
}

/*
==================
in_convert_d3d_poly_def

Unindexed conversion: every triangle has its own three vertices.
==================
*/
void in_convert_d3d_poly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model)
{
    LOG_TRACE("Converting Polygon %.31s V:%d F:%d", comp->name, comp->vertex_count, comp->face_count);
    sp_convert_unindexed(comp, model, true, __func__);
    // Refused or empty conversions leave the vertex count at 0 and are not uploaded.
    if (model->vertex_count)
        sp_upload(model);
}

/*
==================
in_convert_d3d_lpoly_def

Unindexed conversion without normals and without the upload to the static buffer.
==================
*/
void in_convert_d3d_lpoly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model)
{
    LOG_TRACE("Converting Polygon %.31s", comp->name);
    sp_convert_unindexed(comp, model, false, __func__);
}

/*
==================
in_det_poly_def_extent

The model's axis extents; the box always holds the origin.
==================
*/
void in_det_poly_def_extent(uint32_t id, float *min_x, float *max_x, float *min_y, float *max_y,
                            float *min_z, float *max_z)
{
    *min_x = *max_x = *min_y = *max_y = *min_z = *max_z = 0.0f;
    // A missing table, an id past the table or an empty slot gives the all-zero box. Because the
    // bounds start at zero, x values all in [2, 5] give min_x 0 and max_x 5.
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table[id].model)
        return;
    SPT_d3d_poly_def *model = sp_poly_table[id].model;
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        if (v[i].x < *min_x) *min_x = v[i].x;
        if (v[i].x > *max_x) *max_x = v[i].x;
        if (v[i].y < *min_y) *min_y = v[i].y;
        if (v[i].y > *max_y) *max_y = v[i].y;
        if (v[i].z < *min_z) *min_z = v[i].z;
        if (v[i].z > *max_z) *max_z = v[i].z;
    }
}
