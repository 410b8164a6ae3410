// The geometry kit's start-up, its shared composite and scratch piece, and the piece operations.
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

SDT_comp_poly_def sd_comp_poly;
SDT_poly_def sd_scratch_poly;
SDT_bsphere_vertex *sd_bsphere_vertex_list = nullptr;

// Fin blocks map their faces from the first column of the hull texture into these places.
const uint32_t sd_fin_text_rects[SD_FIN_TEXT_RECTS][8] = {
    {0, 151, 139, 255, 200, 119, 255, 148},   {0, 151, 139, 255, 199, 119, 255, 148},
    {0, 151, 139, 255, 153, 151, 178, 207},   {0, 151, 139, 255, 189, 151, 213, 207},
    {0, 151, 139, 255, 225, 151, 247, 207},   {0, 151, 139, 255, 140, 20, 148, 39},
    {0, 151, 139, 255, 149, 20, 157, 39},     {0, 151, 139, 255, 158, 20, 166, 39},
    {140, 0, 148, 95, 140, 0, 148, 95},       {140, 0, 148, 95, 149, 0, 157, 95},
    {140, 0, 148, 95, 158, 0, 166, 95},       {149, 151, 183, 207, 149, 151, 183, 207},
    {149, 151, 183, 207, 184, 151, 218, 207}, {149, 151, 183, 207, 219, 151, 253, 207},
    {149, 151, 183, 207, 149, 151, 183, 207}, {149, 151, 183, 207, 184, 151, 218, 207},
    {149, 151, 183, 207, 219, 151, 253, 207},
};

const uint32_t (*const sd_text_rect_tables[SD_TEXT_RECT_TABLES])[8] = {sd_fin_text_rects, nullptr};

/*
==================
sd_init

The kit's start-up. The sphere list is taken once here so that no model build allocates.
==================
*/
void sd_init()
{
    sd_bsphere_vertex_list = static_cast<SDT_bsphere_vertex *>(
        in_malloc(SD_BSPHERE_LIST_MAX * sizeof(SDT_bsphere_vertex), "Bounding Sphere Vertex List"));
    sd_create_thrust_objects();
}

/*
==================
sd_texture_slot

Faces, pieces and composites keep a texture as its slot index + 1, 0 meaning none: a u32 that
templates store byte for byte. An unknown slot reads as none.
==================
*/
BMT_texture *sd_texture_slot(uint32_t ref)
{
    if (ref == 0 || ref > static_cast<uint32_t>(BM_MAX_TEXTURES))
        return nullptr;
    return &bm_textures[ref - 1];
}

/*
==================
sd_texture_ref

The stored form of a texture slot; 0 for none or for a record outside the slot table.
==================
*/
uint32_t sd_texture_ref(const BMT_texture *texture)
{
    if (!texture || texture < bm_textures || texture >= bm_textures + BM_MAX_TEXTURES)
        return 0;
    return static_cast<uint32_t>(texture - bm_textures) + 1;
}

/* ---- shared steps ---- */

// The largest distance of a vertex from the origin: summed in double, kept as f32.
static float sd_det_radius(uint32_t count, const SDT_vertex *vertices)
{
    float radius = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const SDT_vertex &v = vertices[i];
        double x = v.x, y = v.y, z = v.z;
        float d = static_cast<float>(std::sqrt(x * x + y * y + z * z));
        if (d > radius)
            radius = d;
    }
    return radius;
}

// A triangle's normal comes from corners 0, 1, 2; any other face's from 0, 1, 3.
static void sd_det_face_normal(const SDT_vertex *vertices, SDT_poly_face *face)
{
    int third = face->vertex_count == 3 ? 2 : 3;
    mt_det_face_normal(&vertices[face->vertex[0]], &vertices[face->vertex[1]],
                       &vertices[face->vertex[third]], &face->normal);
}

// Rebases a copied face onto the vertices behind the existing ones. The fourth index moves too,
// even for a triangle that never reads it.
static void sd_rebase_face(SDT_poly_face *face, uint32_t base, uint32_t texture)
{
    for (uint32_t &index : face->vertex)
        index += base;
    face->texture = texture;
    face->texture2 = texture;
}

/*
==================
sd_add_poly_def

Appends a piece to the composite and brings every face normal, the Direct3D vertex bound, the
radius and the vertex normals up to date. A piece that would take the composite past its
capacity is refused whole, so a damaged template cannot overrun it.
==================
*/
void sd_add_poly_def(const SDT_poly_def *piece, SDT_comp_poly_def *comp)
{
    uint32_t v0 = comp->vertex_count;
    uint32_t f0 = comp->face_count;
    if (piece->vertex_count > SD_PIECE_MAX || piece->face_count > SD_PIECE_MAX ||
        uint64_t{v0} + piece->vertex_count > SD_COMP_MAX ||
        uint64_t{f0} + piece->face_count > SD_COMP_MAX) {
        LOG_ERROR("Composite Polygon full: V:%u F:%u + piece V:%u F:%u (max %d)", v0, f0,
                  piece->vertex_count, piece->face_count, SD_COMP_MAX);
        return;
    }
    std::memcpy(&comp->vertices[v0], piece->vertices, piece->vertex_count * sizeof(SDT_vertex));
    std::memcpy(&comp->faces[f0], piece->faces, piece->face_count * sizeof(SDT_poly_face));
    for (uint32_t f = f0; f < f0 + piece->face_count; ++f)
        sd_rebase_face(&comp->faces[f], v0, piece->texture);

    comp->type = piece->type;
    comp->vertex_count += piece->vertex_count;
    comp->face_count += piece->face_count;
    comp->sphere_count = 0;
    comp->texture = piece->texture;
    comp->d3d_vertex_bound = 0;

    for (uint32_t f = 0; f < comp->face_count; ++f) {
        SDT_poly_face &face = comp->faces[f];
        sd_det_face_normal(comp->vertices, &face);
        uint32_t count = face.vertex_count == 3 ? 3 : 6;
        if (face.flags > 15)
            face.normal = {0.0f, 0.0f, 0.0f};
        comp->d3d_vertex_bound += face.two_sided ? count * 2 : count;
    }
    comp->radius = sd_det_radius(comp->vertex_count, comp->vertices);
    sd_det_vertex_normals(comp);
}

/*
==================
sd_merge_poly_defs

Appends one piece to another; a result reaching 300 vertices or faces is silently refused.
==================
*/
void sd_merge_poly_defs(SDT_poly_def *dest, const SDT_poly_def *src)
{
    uint32_t v0 = dest->vertex_count;
    uint32_t f0 = dest->face_count;
    if (uint64_t{v0} + src->vertex_count >= SD_PIECE_MAX ||
        uint64_t{f0} + src->face_count >= SD_PIECE_MAX)
        return;
    std::memcpy(&dest->vertices[v0], src->vertices, src->vertex_count * sizeof(SDT_vertex));
    std::memcpy(&dest->faces[f0], src->faces, src->face_count * sizeof(SDT_poly_face));
    for (uint32_t f = f0; f < f0 + src->face_count; ++f)
        sd_rebase_face(&dest->faces[f], v0, src->texture);
    dest->vertex_count += src->vertex_count;
    dest->face_count += src->face_count;
    dest->radius = sd_det_radius(dest->vertex_count, dest->vertices);
}

/*
==================
sd_rotate_vertices

Turns about z, then x, then y (tenths of a degree).
==================
*/
void sd_rotate_vertices(uint32_t count, SDT_vertex *vertices, uint32_t ax, uint32_t ay,
                        uint32_t az)
{
    for (uint32_t i = 0; i < count; ++i)
        mt_rotate_vector(&vertices[i], ax, ay, az);
}

/*
==================
sd_translate_vertices

Adds in double and stores f32, so designs repeat exactly.
==================
*/
void sd_translate_vertices(uint32_t count, SDT_vertex *vertices, float dx, float dy, float dz)
{
    for (uint32_t i = 0; i < count; ++i) {
        SDT_vertex &v = vertices[i];
        v.x = static_cast<float>(static_cast<double>(v.x) + static_cast<double>(dx));
        v.y = static_cast<float>(static_cast<double>(v.y) + static_cast<double>(dy));
        v.z = static_cast<float>(static_cast<double>(v.z) + static_cast<double>(dz));
    }
}

// Marks a triangle or quad whose every corner satisfies on_box. Faces of another vertex count
// are never marked; the face type bits are kept.
template <typename OnBox>
static void sd_mark_boundary_faces(uint32_t face_count, SDT_poly_face *faces,
                                   const SDT_vertex *vertices, OnBox on_box)
{
    for (uint32_t f = 0; f < face_count; ++f) {
        SDT_poly_face &face = faces[f];
        if (face.vertex_count != 3 && face.vertex_count != 4)
            continue;
        bool all = true;
        for (int k = 0; all && k < face.vertex_count; ++k)
            all = on_box(vertices[face.vertex[k]]);
        if (all)
            face.flags |= SD_FACE_HIDDEN;
    }
}

static bool sd_outside_box(const SDT_vertex &v, float min_x, float max_x, float min_y,
                           float max_y, float min_z, float max_z)
{
    return v.x <= min_x || v.x >= max_x || v.y <= min_y || v.y >= max_y || v.z <= min_z ||
           v.z >= max_z;
}

/*
==================
sd_clamp_to_box

Clamps the vertices into the box and hides the faces lying wholly on its boundary (their corners
may lie on different sides).
==================
*/
void sd_clamp_to_box(uint32_t vertex_count, SDT_vertex *vertices, uint32_t face_count,
                     SDT_poly_face *faces, float min_x, float max_x, float min_y, float max_y,
                     float min_z, float max_z)
{
    auto clamp = [](float &c, float lo, float hi) {
        if (c < lo)
            c = lo;
        if (c > hi)
            c = hi;
    };
    for (uint32_t i = 0; i < vertex_count; ++i) {
        clamp(vertices[i].x, min_x, max_x);
        clamp(vertices[i].y, min_y, max_y);
        clamp(vertices[i].z, min_z, max_z);
    }
    sd_mark_boundary_faces(face_count, faces, vertices, [&](const SDT_vertex &v) {
        return sd_outside_box(v, min_x, max_x, min_y, max_y, min_z, max_z);
    });
}

/*
==================
sd_push_out_to_box

Squares off a curved piece: each coordinate moves out to its axis's half-extent. A coordinate of
exactly 0 stays; faces whose corners all sit exactly on the box are hidden.
==================
*/
void sd_push_out_to_box(uint32_t vertex_count, SDT_vertex *vertices, uint32_t face_count,
                        SDT_poly_face *faces, float half_x, float half_y, float half_z)
{
    auto push = [](float &c, float h) {
        if (c > 0.0f && c < h)
            c = h;
        else if (c < 0.0f && c > -h)
            c = -h;
    };
    for (uint32_t i = 0; i < vertex_count; ++i) {
        push(vertices[i].x, half_x);
        push(vertices[i].y, half_y);
        push(vertices[i].z, half_z);
    }
    sd_mark_boundary_faces(face_count, faces, vertices, [&](const SDT_vertex &v) {
        return v.x == -half_x || v.x == half_x || v.y == -half_y || v.y == half_y ||
               v.z == -half_z || v.z == half_z;
    });
}

/*
==================
sd_scale_in_box

Scales only the vertices inside the box, its faces included.
==================
*/
void sd_scale_in_box(uint32_t vertex_count, SDT_vertex *vertices, float min_x, float max_x,
                     float min_y, float max_y, float min_z, float max_z, float scale_x,
                     float scale_y, float scale_z)
{
    for (uint32_t i = 0; i < vertex_count; ++i) {
        SDT_vertex &v = vertices[i];
        if (v.x >= min_x && v.x <= max_x && v.y >= min_y && v.y <= max_y && v.z >= min_z &&
            v.z <= max_z) {
            v.x *= scale_x;
            v.y *= scale_y;
            v.z *= scale_z;
        }
    }
}

/*
==================
sd_scale_to_size

The largest |coordinate| on each axis becomes the size; an axis narrower than 1 unit is scaled
as if it were 1 wide.
==================
*/
void sd_scale_to_size(uint32_t vertex_count, SDT_vertex *vertices, float size_x, float size_y,
                      float size_z)
{
    float max_x = 1.0f, max_y = 1.0f, max_z = 1.0f;
    for (uint32_t i = 0; i < vertex_count; ++i) {
        const SDT_vertex &v = vertices[i];
        if (std::fabs(v.x) > max_x)
            max_x = std::fabs(v.x);
        if (std::fabs(v.y) > max_y)
            max_y = std::fabs(v.y);
        if (std::fabs(v.z) > max_z)
            max_z = std::fabs(v.z);
    }
    for (uint32_t i = 0; i < vertex_count; ++i) {
        SDT_vertex &v = vertices[i];
        v.x = v.x * size_x;
        v.x = v.x / max_x;
        v.y = v.y * size_y;
        v.y = v.y / max_y;
        v.z = v.z * size_z;
        v.z = v.z / max_z;
    }
}

/*
==================
sd_delete_faces_outside_box

Removes the faces whose corners are all out (on the boundary counts as out); the last face takes
the freed place, so the order changes. Vertices stay.
==================
*/
void sd_delete_faces_outside_box(uint32_t, const SDT_vertex *vertices, uint32_t *face_count,
                                 SDT_poly_face *faces, float min_x, float max_x, float min_y,
                                 float max_y, float min_z, float max_z)
{
    auto out = [&](uint32_t index) {
        return sd_outside_box(vertices[index], min_x, max_x, min_y, max_y, min_z, max_z);
    };
    uint32_t i = 0;
    while (i < *face_count) {
        const SDT_poly_face &face = faces[i];
        bool gone = out(face.vertex[0]) && out(face.vertex[1]) && out(face.vertex[2]) &&
                    (face.vertex_count == 3 || (face.vertex_count == 4 && out(face.vertex[3])));
        if (gone) {
            --*face_count;
            if (i < *face_count)
                faces[i] = faces[*face_count];
            else
                ++i;
        } else {
            ++i;
        }
    }
}

/*
==================
sd_det_poly_def_extents

The extents of a converted model; they start at 0, so the box always holds the origin.
radius may be nullptr.
==================
*/
void sd_det_poly_def_extents(SPT_d3d_poly_def *model, float *min_x, float *min_y, float *min_z,
                             float *max_x, float *max_y, float *max_z, float *radius)
{
    *min_x = *min_y = *min_z = 0.0f;
    *max_x = *max_y = *max_z = 0.0f;
    if (radius)
        *radius = 0.0f;
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    for (uint32_t i = 0; i < model->vertex_count; ++i) {
        const D3DVERTEX &p = v[i];
        if (p.x > *max_x)
            *max_x = p.x;
        if (p.y > *max_y)
            *max_y = p.y;
        if (p.z > *max_z)
            *max_z = p.z;
        if (p.x < *min_x)
            *min_x = p.x;
        if (p.y < *min_y)
            *min_y = p.y;
        if (p.z < *min_z)
            *min_z = p.z;
        if (radius) {
            float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (d > *radius)
                *radius = d;
        }
    }
}

/*
==================
sd_det_comp_extents

Fills a station builder's shape record from the model of a Poly Table entry. An id naming no
model leaves the extents at 0.
==================
*/
void sd_det_comp_extents(uint32_t id, SDT_comp_extent *extent, uint32_t kind, uint32_t angle_x,
                         uint32_t angle_y, uint32_t angle_z, float value_a, float value_b)
{
    extent->min_x = extent->min_y = extent->min_z = 0.0f;
    extent->max_x = extent->max_y = extent->max_z = 0.0f;
    extent->radius = 0.0f;
    if (sp_poly_table && id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table[id].model)
        sd_det_poly_def_extents(sp_poly_table[id].model, &extent->min_x, &extent->min_y,
                                &extent->min_z, &extent->max_x, &extent->max_y, &extent->max_z,
                                &extent->radius);
    extent->kind = kind;
    extent->angle_x = angle_x;
    extent->angle_y = angle_y;
    extent->angle_z = angle_z;
    extent->value_a = value_a;
    extent->value_b = value_b;
}

/*
==================
sd_offset_text_coords

Moves every pair of every face; u and v wrap at 65536.
==================
*/
void sd_offset_text_coords(uint32_t face_count, SDT_poly_face *faces, int16_t du, uint16_t dv)
{
    for (uint32_t f = 0; f < face_count; ++f)
        for (auto &pair : faces[f].uv) {
            pair[0] = static_cast<uint16_t>(pair[0] + du);
            pair[1] = static_cast<uint16_t>(pair[1] + dv);
        }
}

/*
==================
sd_set_face_text

Gives each face the texture and the whole rectangle, corners clockwise from the top left.
==================
*/
void sd_set_face_text(uint32_t face_count, SDT_poly_face *faces, uint32_t texture, uint16_t left,
                      uint16_t top, uint16_t right, uint16_t bottom)
{
    for (uint32_t f = 0; f < face_count; ++f) {
        SDT_poly_face &face = faces[f];
        face.texture = texture;
        face.texture2 = texture;
        face.uv[0][0] = left;
        face.uv[0][1] = top;
        face.uv[1][0] = right;
        face.uv[1][1] = top;
        face.uv[2][0] = right;
        face.uv[2][1] = bottom;
        face.uv[3][0] = left;
        face.uv[3][1] = bottom;
    }
}

/*
==================
sd_map_text_coords

Moves the faces whose pairs all lie in the row's source rectangle into its destination, in
integers with truncation. A row with an empty source rectangle is refused: it would divide by 0.
==================
*/
void sd_map_text_coords(uint32_t face_count, SDT_poly_face *faces, const uint32_t (*table)[8],
                        uint32_t row)
{
    const uint32_t *r = table[row];
    uint32_t sl = r[0], st = r[1], sr = r[2], sb = r[3];
    uint32_t dl = r[4], dt = r[5], dr = r[6], db = r[7];
    if (sr == sl || sb == st) {
        LOG_ERROR("Empty source rectangle in row %u: %u %u %u %u", row, sl, st, sr, sb);
        return;
    }
    for (uint32_t f = 0; f < face_count; ++f) {
        SDT_poly_face &face = faces[f];
        int pairs = face.vertex_count == 3 ? 3 : 4;
        bool inside = true;
        for (int k = 0; inside && k < pairs; ++k) {
            uint32_t u = face.uv[k][0], v = face.uv[k][1];
            inside = sl <= u && u <= sr && st <= v && v <= sb;
        }
        if (!inside)
            continue;
        for (auto &pair : face.uv) {
            uint32_t u = pair[0], v = pair[1];
            pair[0] = static_cast<uint16_t>((u - sl) * (dr - dl) / (sr - sl) + dl);
            pair[1] = static_cast<uint16_t>((v - st) * (db - dt) / (sb - st) + dt);
        }
    }
}
