// The vegetation builder's records and start-up, the mesh operations every tree and plant build
// uses, and the bark, branch and leaf blocks they are assembled from.
#include "life/life.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

// Builds procedural trees and plants as composite meshes, one per level of detail, from bark
// cylinders and leaf shapes read once by ve_init. A build starts with ve_begin_build, which
// empties every LOD mesh and tip table. Trunk segments and branches then copy a bark piece into a
// shared scratch piece, shape, turn and move it, and append it with ve_add_poly_def, while
// branches record their top vertices in a tip table by depth. ve_det_leaf_type sets a leaf plan
// from an index budget, and ve_add_tip_leaves hangs leaves on the recorded tips of every LOD. The
// delete, stats, scale, rotate and ve_create_d3d_structure steps turn a finished mesh into a model
// held in the poly table.
VET_tree ve_tree;
// One mesh per level of detail; the index count and model id arrays beside it are indexed the same
// way, and every model id starts as SP_NO_POLY_DEF.
SDT_comp_poly_def ve_lod_mesh[VE_LODS];
uint32_t ve_lod_index_count[VE_LODS];
uint32_t ve_lod_poly_id[VE_LODS] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
// One tip table per LOD, filled by depth as branches are built and read back by ve_add_tip_leaves.
VET_tip_table ve_tip_tables[VE_LODS];
uint32_t ve_est_index_count = 0;
char ve_stats_text[VE_STATS_TEXT_SIZE];
uint32_t ve_texture = 0;
VET_piece ve_bark_pieces[VE_BARK_PIECES];
VET_piece ve_leaf_pieces[VE_LEAF_PIECES];

namespace {

// Each shaping call overwrites the whole piece, and ve_add_poly_def copies it into the mesh, so
// nothing keeps using it after the append.
VET_piece ve_bark_scratch; // the two scratch pieces the blocks shape into
VET_piece ve_leaf_scratch;
// ve_begin_build clears it, and ve_create_branch sets it at the first dropped tip.
bool ve_tip_overflow_logged = false; // one entry per build

// Pairs a piece file with the type stored in the piece read from it.
struct VET_piece_file {
    const char *file;
    uint8_t type;
};

// The order is relied on: bark cylinders come first in type order 1-5, so a bark type finds its
// piece at type-1. Leaves follow in groups of three (full, _mr, _lr) per type 1-6, so
// ve_distort_leaf finds them at (type-1)*3+resolution. For example, leaf type 4 at low resolution
// is index 11 of ve_leaf_pieces, leaf4_lr.
constexpr VET_piece_file ve_piece_files[VE_BARK_PIECES + VE_LEAF_PIECES] = {
    {"objects/cylinder8.txt", 1}, {"objects/cylinder5.txt", 2}, {"objects/cylinder3.txt", 3},
    {"objects/cylinder2.txt", 4}, {"objects/cylinder1.txt", 5},
    {"objects/leaf1.txt", 1},     {"objects/leaf1_mr.txt", 1},  {"objects/leaf1_lr.txt", 1},
    {"objects/leaf2.txt", 2},     {"objects/leaf2_mr.txt", 2},  {"objects/leaf2_lr.txt", 2},
    {"objects/leaf3.txt", 3},     {"objects/leaf3_mr.txt", 3},  {"objects/leaf3_lr.txt", 3},
    {"objects/leaf4.txt", 4},     {"objects/leaf4_mr.txt", 4},  {"objects/leaf4_lr.txt", 4},
    {"objects/leaf5.txt", 5},     {"objects/leaf5_mr.txt", 5},  {"objects/leaf5_lr.txt", 5},
    {"objects/leaf6.txt", 6},     {"objects/leaf6_mr.txt", 6},  {"objects/leaf6_lr.txt", 6},
};

// What the bark shaping expects of each cylinder type's file (types 1-5).
struct VET_bark_layout {
    // Inclusive vertex ranges of the base ring and the top ring, and the last face whose v
    // coordinate is stretched with the length. For type 1 these are vertices 0-8, vertices 9-17
    // and faces 0-7.
    uint32_t base_first, base_last, top_first, top_last, stretched_last;
};
// Rows in type order, read as ve_bark_layouts[type - 1].
constexpr VET_bark_layout ve_bark_layouts[VE_BARK_PIECES] = {
    {0, 8, 9, 17, 7}, {0, 5, 6, 11, 4}, {0, 3, 4, 7, 2}, {0, 3, 4, 7, 1}, {0, 3, 4, 7, 0},
};

// Vertex roles of the leaf files by resolution: tips, midrib (first, second), the edges beside
// the first midrib point, beside the second.
struct VET_leaf_roles {
    // Up to three tip vertex indexes, of which only the first tip_count are used.
    uint32_t tips[3];
    uint32_t tip_count;
    uint32_t midrib[2];
};
// Indexed by the resolution ve_distort_leaf picks (0 full, 1 medium, 2 low), matching the file
// order in ve_piece_files; the medium files put their midrib at vertices 8 and 9.
constexpr VET_leaf_roles ve_leaf_roles[3] = {
    {{7, 0, 0}, 1, {2, 4}}, // full
    {{7, 0, 0}, 1, {8, 9}}, // medium
    {{7, 8, 9}, 3, {2, 4}}, // low
};
// Edge vertices are the same at every resolution; these take the first midrib curl plus the edge
// curl, and VE_EDGE2 takes the second.
constexpr uint32_t VE_EDGE1[2] = {1, 3};
constexpr uint32_t VE_EDGE2[2] = {5, 6};

// Folds any angle into 0-3599 on the 3600-step turn, e.g. -450 gives 3150 and 7300 gives 100.
uint32_t ve_wrap(int64_t angle)
{
    while (angle < 0)
        angle += 3600;
    return static_cast<uint32_t>(angle % 3600);
}

// A quad is drawn as two triangles, so 6 indexes, a triangle 3; a two-sided face is drawn twice,
// so a two-sided quad counts 12.
uint32_t ve_face_indexes(const SDT_poly_face &face)
{
    uint32_t count = face.vertex_count == 4 ? 6 : 3;
    return face.two_sided ? count * 2 : count;
}

// x, then y, by the angle tables: the order trunks, branches and leaves are turned in.
void ve_turn_xy(SDT_vertex *v, uint32_t x_angle, uint32_t y_angle)
{
    // Rotations do not commute, so turning about y first would place pieces differently.
    mt_rotate_x_cs(v, mt_cos(x_angle), mt_sin(x_angle));
    mt_rotate_y_cs(v, mt_cos(y_angle), mt_sin(y_angle));
}

// The bark piece of a cylinder type; a type outside 1-5 takes the eight-sided one.
const VET_piece *ve_bark_piece(uint32_t type)
{
    return type >= 1 && type <= 5 ? &ve_bark_pieces[type - 1] : &ve_bark_pieces[0];
}

} // namespace

// Returns 0..n-1. Even n == 0 takes one mt_rand value, so ve_draw(0) still moves the random
// sequence on by one.
uint32_t ve_draw(uint32_t n)
{
    uint32_t r = mt_rand();
    return n ? r % n : 0;
}

// The caller's id is cleared before any check, so it reads as no model on every return path.
void ve_free_model(uint32_t *poly_def_id)
{
    const uint32_t id = *poly_def_id;
    *poly_def_id = SP_NO_POLY_DEF;
    // An id out of range, or no table, leaves nothing to free.
    if (id == SP_NO_POLY_DEF || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
        return;
    SPT_poly_entry &entry = sp_poly_table[id];
    if (!entry.model)
        return;
    // A record with no vertices counts as free (see ve_create_d3d_structure), so this returns it
    // to the pool.
    entry.model->vertex_count = 0;
    entry.model = nullptr;
}

/*
==================
ve_init

Reads the 23 bark and leaf pieces through the shared composite; the designer's window comes first
(its start-up entry calls vewn_init before this). A piece file holding more than a piece would
overrun the piece, so it ends the program like a missing one.
==================
*/
void ve_init()
{
    for (size_t i = 0; i < sizeof ve_piece_files / sizeof ve_piece_files[0]; ++i) {
        const VET_piece_file &pf = ve_piece_files[i];
        // Filled by the reader and not used after it.
        uint32_t d3d = 0;
        // Every file lands in the shared sd_comp_poly, so each piece is copied out before the next
        // read.
        in_read_polygon_file(pf.file, &sd_comp_poly, &d3d);
        // Checked before the memcpy below, since a piece's arrays hold VE_PIECE_MAX entries.
        if (sd_comp_poly.vertex_count > static_cast<uint32_t>(VE_PIECE_MAX) ||
            sd_comp_poly.face_count > static_cast<uint32_t>(VE_PIECE_MAX))
            LOG_FATAL("Vegetation piece %s holds %d vertices and %d faces, more than %d", pf.file,
                      static_cast<int>(sd_comp_poly.vertex_count),
                      static_cast<int>(sd_comp_poly.face_count), VE_PIECE_MAX);
        VET_piece &piece = i < VE_BARK_PIECES ? ve_bark_pieces[i] : ve_leaf_pieces[i - VE_BARK_PIECES];
        // Cleared first so that fields the file does not supply start at zero.
        piece = VET_piece{};
        piece.type = pf.type;
        piece.vertex_count = sd_comp_poly.vertex_count;
        piece.face_count = sd_comp_poly.face_count;
        std::memcpy(piece.vertices, sd_comp_poly.vertices, sizeof(SDT_vertex) * piece.vertex_count);
        std::memcpy(piece.faces, sd_comp_poly.faces, sizeof(SDT_poly_face) * piece.face_count);
        piece.texture = sd_comp_poly.texture;
        // The first bark piece's texture is the one ve_begin_build gives every mesh.
        if (i == 0)
            ve_texture = sd_comp_poly.texture;
    }
    for (uint32_t &id : ve_lod_poly_id)
        id = SP_NO_POLY_DEF;
}

/*
==================
ve_add_poly_def

Appends a piece. The margin test of 30 is kept, and a piece that would still pass the mesh's
4000 ends the program too, rather than writing past the mesh.
==================
*/
void ve_add_poly_def(const VET_piece *piece, SDT_comp_poly_def *mesh)
{
    const uint32_t v0 = mesh->vertex_count, f0 = mesh->face_count;
    // A mesh already past 3970 vertices or faces fails even when the piece would fit. Otherwise
    // only the total matters: 3960 vertices plus an 18-vertex piece gives 3978 and passes.
    if (v0 > 3970 || f0 > 3970 || v0 + piece->vertex_count > static_cast<uint32_t>(VE_MESH_MAX) ||
        f0 + piece->face_count > static_cast<uint32_t>(VE_MESH_MAX))
        LOG_FATAL("Adding Polygon Overflow V:%d F:%d -> V:%d F:%d", static_cast<int>(v0),
                  static_cast<int>(f0), static_cast<int>(piece->vertex_count),
                  static_cast<int>(piece->face_count));
    LOG_TRACE("Adding Polygon V:%d F:%d -> V:%d F:%d", static_cast<int>(v0), static_cast<int>(f0),
              static_cast<int>(piece->vertex_count), static_cast<int>(piece->face_count));
    std::memcpy(&mesh->vertices[v0], piece->vertices, sizeof(SDT_vertex) * piece->vertex_count);
    // Face indexes are shifted by v0 so they name the copied vertices: a piece face (0, 1, 9)
    // added to a mesh of 120 vertices becomes (120, 121, 129).
    for (uint32_t f = 0; f < piece->face_count; ++f) {
        SDT_poly_face &face = mesh->faces[f0 + f];
        face = piece->faces[f];
        for (uint32_t &index : face.vertex)
            index += v0;
    }
    mesh->vertex_count = v0 + piece->vertex_count;
    mesh->face_count = f0 + piece->face_count;
}

/*
==================
ve_delete_unused_vert

Vertices no face uses go; the rest keep their order and the faces follow them (corners 0-2, and
3 of a quad). One pass marks and one renumbers, which gives what renumbering vertex by vertex
would, without visiting every face for every vertex.
==================
*/
void ve_delete_unused_vert(SDT_comp_poly_def *mesh)
{
    // Static to keep a VE_MESH_MAX array off the stack.
    static uint32_t renumber[VE_MESH_MAX];
    const uint32_t before = mesh->vertex_count < static_cast<uint32_t>(VE_MESH_MAX)
                                ? mesh->vertex_count
                                : static_cast<uint32_t>(VE_MESH_MAX);
    // No new index reaches this value, since kept stays below VE_MESH_MAX.
    constexpr uint32_t UNUSED = 0xFFFFFFFFu;
    for (uint32_t v = 0; v < before; ++v)
        renumber[v] = UNUSED;
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        const SDT_poly_face &face = mesh->faces[f];
        const uint32_t corners = face.vertex_count == 4 ? 4 : 3;
        for (uint32_t c = 0; c < corners; ++c)
            if (face.vertex[c] < before)
                renumber[face.vertex[c]] = 0;
    }
    uint32_t kept = 0;
    // Compacts in place: kept never exceeds v, so a move never overwrites a vertex not yet
    // visited. With vertex 1 unused out of 0-3, the vertices map 0→0, 2→1 and 3→2.
    for (uint32_t v = 0; v < before; ++v) {
        if (renumber[v] == UNUSED)
            continue;
        renumber[v] = kept;
        if (kept != v)
            mesh->vertices[kept] = mesh->vertices[v];
        ++kept;
    }
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        const uint32_t corners = face.vertex_count == 4 ? 4 : 3;
        for (uint32_t c = 0; c < corners; ++c)
            if (face.vertex[c] < before)
                face.vertex[c] = renumber[face.vertex[c]];
    }
    mesh->vertex_count = kept;
    LOG_TRACE("Before %d : After %d : Faces %d", static_cast<int>(before), static_cast<int>(kept),
              static_cast<int>(mesh->face_count));
}

// Sets each face normal and the mesh radius, returns the index count, the widest distance from the
// y axis and the largest -y, then derives vertex normals.
void ve_det_poly_stats(SDT_comp_poly_def *mesh, uint32_t *index_count, float *width, float *height)
{
    *index_count = 0;
    for (uint32_t f = 0; f < mesh->face_count; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        // The normal uses corners 0 and 1 and the last corner: 2 for a triangle, 3 for a quad.
        const uint32_t third = face.vertex_count == 4 ? 3 : 2;
        mt_det_face_normal(&mesh->vertices[face.vertex[0]], &mesh->vertices[face.vertex[1]],
                           &mesh->vertices[face.vertex[third]], &face.normal);
        *index_count += ve_face_indexes(face);
    }
    *width = 0.0f;
    *height = 0.0f;
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        const SDT_vertex &v = mesh->vertices[i];
        const float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // The radius only grows from its current value, which ve_begin_build sets to 0.
        if (d > mesh->radius)
            mesh->radius = d;
        const float w = std::sqrt(v.x * v.x + v.z * v.z);
        if (w > *width)
            *width = w;
        // Height is measured along negative y, so vertices above y = 0 in that sense count and
        // those below add nothing.
        if (-v.y > *height)
            *height = -v.y;
    }
    sd_det_vertex_normals(mesh);
}

// Scales the mesh to the given radius and scales width and height by the same factor, e.g. radius
// 10 over a mesh radius of 4 gives 2.5, so a width of 2 becomes 5.
void ve_scale_poly_def(SDT_comp_poly_def *mesh, float radius, float *width, float *height)
{
    // A zero radius would divide by zero, so the mesh and both sizes stay as they are.
    if (mesh->radius == 0.0f)
        return;
    const float factor = radius / mesh->radius;
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        mesh->vertices[i].x *= factor;
        mesh->vertices[i].y *= factor;
        mesh->vertices[i].z *= factor;
    }
    mesh->radius *= factor;
    *width *= factor;
    *height *= factor;
}

// Normals are turned with their vertices so lighting stays aligned; both arrays need to hold
// vertex_count entries.
void ve_rotate_poly_def(SDT_comp_poly_def *mesh, uint32_t angle_x, uint32_t angle_y, uint32_t angle_z)
{
    for (uint32_t i = 0; i < mesh->vertex_count; ++i) {
        mt_rotate_vector(&mesh->vertices[i], angle_x, angle_y, angle_z);
        mt_rotate_vector(&mesh->normals[i], angle_x, angle_y, angle_z);
    }
}

void ve_create_d3d_structure(uint32_t *poly_def_id, SDT_comp_poly_def *mesh, uint32_t index_count)
{
    LOG_TRACE("No D3D Vertices %d", static_cast<int>(index_count));
    // Any previous model is released first, so the id reads SP_NO_POLY_DEF whenever a later step
    // stops.
    ve_free_model(poly_def_id);
    // An empty mesh makes no model: a record of no vertices counts as free and would be handed out
    // again while its entry still named it.
    if (!sp_poly_table || mesh->vertex_count == 0)
        return;
    const uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        return;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    // On failure the table slot found above stays unset and the caller's id stays at no model.
    if (sp_find_free_poly_def(mesh->vertex_count, &model, &size_class) != 0 || !model) {
        LOG_ERROR("Unable to find Free Poly Def");
        return;
    }
    sp_poly_table[id] = {size_class, model};
    // index_count is only logged; the model is filled from the mesh itself.
    in_convert_poly_def(mesh, model);
    *poly_def_id = id;
}

// Estimates the index count of a tree before it is built.
uint32_t ve_det_index_estimate(uint32_t branches, uint32_t depth, uint32_t main_branches,
                               uint32_t trunk_segments)
{
    uint32_t s = 0;
    // Sums branches^1 to branches^(depth-1): with 3 branches and depth 3, s is 3 and then 12. With
    // 2 main branches and 4 trunk segments the estimate is 648 + 90 + 288 = 1026; a depth of 0 or
    // 1 leaves s at 0.
    for (uint32_t i = 1; i < depth; ++i)
        s = branches * (s + 1);
    return s * main_branches * 27 + main_branches * 45 + trunk_segments * 72;
}

/* ---- bark ---- */

void ve_distort_cyl(const VET_piece *bark, VET_piece *scratch, float top_radius, float base_radius,
                    float length, uint32_t bark_texture, uint32_t *top_first)
{
    *scratch = *bark;
    // An unknown type leaves the scratch as an unshaped copy and top_first at 0.
    if (bark->type < 1 || bark->type > 5) {
        LOG_ERROR("Unrecognised Cylinder Type : %x", static_cast<unsigned>(bark->type));
        *top_first = 0;
        return;
    }
    const VET_bark_layout &layout = ve_bark_layouts[bark->type - 1];
    const uint32_t n = scratch->vertex_count;
    // The base ring is widened by base_radius in x and z; the top ring takes top_radius and is
    // pushed up by the length.
    for (uint32_t i = layout.base_first; i <= layout.base_last && i < n; ++i) {
        scratch->vertices[i].x *= base_radius;
        scratch->vertices[i].z *= base_radius;
    }
    for (uint32_t i = layout.top_first; i <= layout.top_last && i < n; ++i) {
        scratch->vertices[i].x *= top_radius;
        scratch->vertices[i].z *= top_radius;
        scratch->vertices[i].y *= length;
    }
    // Bark textures sit 50 u units apart, and the sum wraps as a 16-bit value.
    const uint16_t du = static_cast<uint16_t>(50u * bark_texture);
    for (uint32_t f = 0; f < scratch->face_count; ++f)
        for (auto &uv : scratch->faces[f].uv)
            uv[0] = static_cast<uint16_t>(uv[0] + du);
    // The v coordinate follows the length: 2.5 gives 125, less 2 is 123. The value is capped at
    // 200 before the 2 comes off, and 0.02 gives 1, which ends at 0.
    uint32_t v = static_cast<uint16_t>(mt_float_to_u32(length * 50.0f));
    if (v > 200)
        v = 200;
    v = v >= 2 ? v - 2 : 0;
    for (uint32_t f = 0; f <= layout.stretched_last && f < scratch->face_count; ++f)
        for (auto &uv : scratch->faces[f].uv)
            if (uv[1] == 48)
                uv[1] = static_cast<uint16_t>(v);
    *top_first = layout.top_first;
}

void ve_create_trunk_seg(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *tree,
                         float base_radius, float top_radius, uint32_t tilt, uint32_t turn,
                         float position[3], uint32_t *top_vertex)
{
    // Level 0 uses the tree's own trunk cylinder, levels 1-3 fix types 2-4, and deeper levels take
    // type 5.
    uint32_t type = 5;
    switch (level) {
    case 0: type = tree->trunk_cylinder; break;
    case 1: type = 2; break;
    case 2: type = 3; break;
    case 3: type = 4; break;
    default: break;
    }
    uint32_t top = 0;
    ve_distort_cyl(ve_bark_piece(type), &ve_bark_scratch, top_radius, base_radius,
                   tree->trunk_segment_length, tree->bark_texture, &top);
    for (uint32_t i = 0; i < ve_bark_scratch.vertex_count; ++i) {
        SDT_vertex &v = ve_bark_scratch.vertices[i];
        // Turned about the origin before being moved, so the piece's base lands at position.
        ve_turn_xy(&v, tilt, turn);
        v.x += position[0];
        v.y += position[1];
        v.z += position[2];
    }
    // Computed before the append, while vertex_count still marks where the piece will start.
    if (top_vertex)
        *top_vertex = top + mesh->vertex_count;
    ve_add_poly_def(&ve_bark_scratch, mesh);
    // position is advanced to the top ring so the next segment stacks on this one.
    if (top < ve_bark_scratch.vertex_count) {
        position[0] = ve_bark_scratch.vertices[top].x;
        position[1] = ve_bark_scratch.vertices[top].y;
        position[2] = ve_bark_scratch.vertices[top].z;
    }
}

/* ---- branches ---- */

void ve_create_branch(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *branch,
                      const float start[3], VET_tip_table *tips, uint32_t *depth)
{
    // depth is shared by the whole recursion and is restored on every return.
    ++*depth;
    // Capped at VE_TIP_LEVELS so that tips->counts[d - 1] stays in range.
    const uint32_t max_depth = branch->max_depth < static_cast<uint32_t>(VE_TIP_LEVELS)
                                   ? branch->max_depth
                                   : static_cast<uint32_t>(VE_TIP_LEVELS);
    if (*depth > max_depth) {
        --*depth;
        return;
    }
    const uint32_t d = *depth;

    // Picks a count from min to max-1, e.g. 2-4 for min 2 and max 5; max below min leaves min.
    uint32_t count = branch->branch_min;
    if (branch->branch_min != branch->branch_max)
        count = branch->branch_min +
                ve_draw(branch->branch_max > branch->branch_min ? branch->branch_max - branch->branch_min : 0);
    // Level 2 halves the count at depths 2-3 and keeps one deeper; level 3 keeps one past depth 1.
    // For example, 5 at depth 2 on level 2 becomes 2.
    if (level == 2 && d > 1)
        count = d <= 3 ? count / 2 : 1;
    else if (level == 3 && d > 1)
        count = 1;

    // A percentage of the parent length: shortening 0.7 and variation 0.2 give 70-89, so a parent
    // length of 10 yields 7.0-8.9.
    const uint32_t p = mt_float_to_u32(branch->branch_shortening * 100.0f) +
                       ve_draw(mt_float_to_u32(branch->branch_length_variation * 100.0f));
    const float length = static_cast<float>(p) / 100.0f * branch->branch_length;
    // The child's base radius is set to this top radius, so the rings meet.
    const float top_radius = branch->branch_radius * branch->branch_radius_reduction;
    const float base_radius = branch->branch_radius;

    uint32_t own = branch->branch_cylinder;
    if (own < 1 || own > 5)
        own = 3;
    // Indexed by own (1-5), so slot 0 is never read: types 1 and 2 give 2 and 3, and the others
    // give their own type.
    static constexpr uint8_t child_rule[6] = {3, 2, 3, 3, 4, 5};
    const uint8_t child_type = child_rule[own];
    uint32_t type = own;
    if (level == 1)
        type = d == 1 ? 3 : 4;
    else if (level >= 2)
        type = 5;

    uint32_t top = 0;
    ve_distort_cyl(ve_bark_piece(type), &ve_bark_scratch, top_radius, base_radius, length,
                   branch->bark_texture, &top);
    for (uint32_t i = 0; i < ve_bark_scratch.vertex_count; ++i) {
        SDT_vertex &v = ve_bark_scratch.vertices[i];
        ve_turn_xy(&v, branch->x_angle, branch->y_angle);
        v.x += start[0];
        v.y += start[1];
        v.z += start[2];
    }
    // Vertex 0 is taken as the base and the top ring's first vertex as the tip; the axis between
    // them places side children along the branch.
    const SDT_vertex base = ve_bark_scratch.vertices[0];
    const SDT_vertex tip = ve_bark_scratch.vertices[top < ve_bark_scratch.vertex_count ? top : 0];
    const SDT_vertex axis = {tip.x - base.x, tip.y - base.y, tip.z - base.z};

    // A level holds 4000 tips: a tree that would pass it loses the extra tips (logged once)
    // rather than writing past the table; the depth is held to the table's five levels above.
    uint32_t &tip_count = tips->counts[d - 1];
    if (tip_count < static_cast<uint32_t>(VE_TIPS)) {
        // The index is the top vertex's place after the append below.
        tips->tips[d - 1][tip_count] = {top + mesh->vertex_count, top_radius, branch->x_angle,
                                        branch->y_angle};
        ++tip_count;
    } else if (!ve_tip_overflow_logged) {
        ve_tip_overflow_logged = true;
        LOG_ERROR("Vegetation tip table full at depth %d : tip dropped", static_cast<int>(d));
    }

    ve_add_poly_def(&ve_bark_scratch, mesh);
    // These branches keep their vertices but drop their faces, so no bark is drawn while the
    // recorded tip index still names real coordinates.
    if ((level == 2 && d > 2) || (level == 3 && d >= 2))
        mesh->face_count -= ve_bark_scratch.face_count;

    const int64_t xs = branch->x_spread, xj = branch->x_jitter;
    const int64_t ys = branch->y_spread, yj = branch->y_jitter;
    for (uint32_t i = 0; i < count; ++i) {
        int64_t t;
        // Children are spaced xs/(count-1) apart about zero: xs 600 and count 3 give -300, 0 and
        // 300. The jitter term runs from -xj to -1, and is 0 when xj is 0.
        if (branch->even_x_spread) {
            t = count == 1 ? 0 : (xs / (count - 1)) * i - xs / 2;
            t = t + (static_cast<int64_t>(ve_draw(static_cast<uint32_t>(xj))) - xj) + branch->x_base_angle;
        } else {
            t = branch->x_base_angle + static_cast<int64_t>(ve_draw(static_cast<uint32_t>(xj))) - xj;
        }
        int64_t u = 0;
        if (count > 1) {
            // Up to 1800 the spread is divided by count-1 so both edges are used. A wider spread
            // is divided by count so the ends do not meet: 3600 over 4 gives 1800, 2700, 0 and 900
            // after wrapping, where count-1 would put two children at 1800.
            const int64_t step = ys <= 1800 ? ys / (count - 1) : ys / count;
            u = step * i - ys / 2;
        }
        u = u + (static_cast<int64_t>(ve_draw(static_cast<uint32_t>(yj))) - yj / 2) + branch->y_angle;
        float child_start[3] = {tip.x, tip.y, tip.z};
        // Every child but the last starts 0-90% of the way along this branch unless branch_end is
        // set; the last always starts at the tip.
        if (!branch->branch_end && i != count - 1) {
            const float f = static_cast<float>(ve_draw(10)) / 10.0f;
            child_start[0] = base.x + axis.x * f;
            child_start[1] = base.y + axis.y * f;
            child_start[2] = base.z + axis.z * f;
        }
        // The child inherits every field; its length becomes this branch's length, so shortening
        // compounds with depth.
        VET_tree child = *branch;
        child.x_angle = ve_wrap(t);
        child.x_base_angle = child.x_angle;
        child.y_angle = ve_wrap(u);
        child.branch_length = length;
        child.branch_radius = top_radius;
        child.branch_cylinder = child_type;
        ve_create_branch(level, mesh, &child, child_start, tips, depth);
    }
    --*depth;
}

/* ---- leaves ---- */

bool ve_distort_leaf(uint8_t level, uint8_t leaf_type, VET_piece *scratch, float curl_tip,
                     float curl_middle1, float curl_middle2, float curl_edge, float length,
                     float width, float size, uint32_t *anchor)
{
    if (leaf_type < 1 || leaf_type > 6) {
        LOG_ERROR("Unrecognised Leaf Type : %x", static_cast<unsigned>(leaf_type));
        return false;
    }
    *anchor = leaf_type == 4 || leaf_type == 5 ? 2 : 0;
    // The LOD passed in chooses the resolution: 0 full, 1-3 medium, higher low.
    const uint32_t resolution = level == 0 ? 0 : level <= 3 ? 1 : 2;
    *scratch = ve_leaf_pieces[(leaf_type - 1) * 3 + resolution];
    const VET_leaf_roles &roles = ve_leaf_roles[resolution];
    const uint32_t n = scratch->vertex_count;
    // Role indexes beyond the piece's vertices are skipped, so a smaller file is never read past
    // its count.
    auto vertex = [&](uint32_t i) -> SDT_vertex * { return i < n ? &scratch->vertices[i] : nullptr; };

    // Curls are set as absolute y values; the edges are placed relative to the midrib curls.
    for (uint32_t k = 0; k < roles.tip_count; ++k)
        if (SDT_vertex *v = vertex(roles.tips[k]))
            v->y = curl_tip;
    // At level 3 the midrib keeps the y from its file.
    if (level != 3) {
        if (SDT_vertex *v = vertex(roles.midrib[0]))
            v->y = curl_middle1;
        if (SDT_vertex *v = vertex(roles.midrib[1]))
            v->y = curl_middle2;
    }
    for (uint32_t e : VE_EDGE1)
        if (SDT_vertex *v = vertex(e))
            v->y = curl_middle1 + curl_edge;
    for (uint32_t e : VE_EDGE2)
        if (SDT_vertex *v = vertex(e))
            v->y = curl_middle2 + curl_edge;

    // Length stretches along z and width along x.
    for (uint32_t k = 0; k < roles.tip_count; ++k)
        if (SDT_vertex *v = vertex(roles.tips[k]))
            v->z *= length;
    for (uint32_t m : roles.midrib)
        if (SDT_vertex *v = vertex(m))
            v->z *= length;
    for (uint32_t e : {VE_EDGE1[0], VE_EDGE1[1], VE_EDGE2[0], VE_EDGE2[1]})
        if (SDT_vertex *v = vertex(e)) {
            v->z *= length;
            v->x *= width;
        }
    // Only the low files have extra tip vertices, and these are widened like the edges.
    if (resolution == 2)
        for (uint32_t k = 1; k < roles.tip_count; ++k)
            if (SDT_vertex *v = vertex(roles.tips[k]))
                v->x *= width;
    // The overall size is applied last, so curls and stretches scale with it.
    for (uint32_t i = 0; i < n; ++i) {
        scratch->vertices[i].x *= size;
        scratch->vertices[i].y *= size;
        scratch->vertices[i].z *= size;
    }
    return true;
}

void ve_create_leaves(uint8_t level, SDT_comp_poly_def *mesh, const VET_tree *cluster,
                      const VET_tip *tip, uint32_t *)
{
    const uint32_t count = cluster->leaves_per_tip;
    const int64_t spread = cluster->leaf_y_spread, yj = cluster->leaf_y_jitter,
                  xj = cluster->leaf_x_jitter;
    for (uint32_t j = 0; j < count; ++j) {
        int64_t u = 0;
        if (count > 1) {
            // A full turn is divided by count so that the first and last leaves do not overlap:
            // 3600 over 4 gives 900 apart. Narrower spreads use count-1.
            const int64_t step = spread < 3600 ? spread / (count - 1) : spread / count;
            u = step * j;
            if (yj > 0)
                u += static_cast<int64_t>(ve_draw(static_cast<uint32_t>(yj))) - yj / 2;
        }
        u += tip->y_angle;
        int64_t t = cluster->leaf_x_angle;
        if (xj > 0)
            t += static_cast<int64_t>(ve_draw(static_cast<uint32_t>(xj))) - xj / 2;
        const uint32_t turn = ve_wrap(u), tilt = ve_wrap(t);

        uint32_t anchor = 0;
        if (!ve_distort_leaf(level, cluster->leaf_type, &ve_leaf_scratch, cluster->curl_tip,
                             cluster->curl_middle1, cluster->curl_middle2, cluster->curl_edge,
                             cluster->leaf_length, cluster->leaf_width, cluster->leaf_size, &anchor))
            continue;
        // A tip whose vertex is not in this mesh gets no leaf.
        if (tip->vertex >= mesh->vertex_count)
            continue;
        const SDT_vertex a = anchor < ve_leaf_scratch.vertex_count ? ve_leaf_scratch.vertices[anchor]
                                                                   : SDT_vertex{0.0f, 0.0f, 0.0f};
        const SDT_vertex at = mesh->vertices[tip->vertex];
        for (uint32_t i = 0; i < ve_leaf_scratch.vertex_count; ++i) {
            SDT_vertex &v = ve_leaf_scratch.vertices[i];
            // The anchor is moved to the origin before turning, so it is the point that lands on
            // the tip vertex.
            v.x -= a.x;
            v.y -= a.y;
            v.z -= a.z;
            ve_turn_xy(&v, tilt, turn);
            v.x += at.x;
            v.y += at.y;
            v.z += at.z;
        }
        ve_add_poly_def(&ve_leaf_scratch, mesh);
    }
}

void ve_add_tip_leaves(const VET_tree *tree)
{
    if (!tree->leaves_on)
        return;
    const uint32_t depth = tree->max_depth < static_cast<uint32_t>(VE_TIP_LEVELS)
                               ? tree->max_depth
                               : static_cast<uint32_t>(VE_TIP_LEVELS);
    if (depth == 0)
        return;
    // last_level_only limits leaves to the deepest recorded level.
    const uint32_t first = tree->last_level_only ? depth - 1 : 0;
    const uint32_t seed = mt_rand();
    for (uint32_t level = first; level < depth; ++level)
        for (uint8_t lod = 0; lod < VE_LODS; ++lod) {
            // Every LOD of a level starts from the same random state, so matching tips draw the
            // same angles and shapes until a skipped tip shifts the sequence.
            mt_srand(seed);
            const VET_tip_table &table = ve_tip_tables[lod];
            for (uint32_t i = 0; i < table.counts[level]; ++i) {
                // LOD 2 keeps every second tip and LOD 3 every fifth: 12 tips give 6 and 3.
                if ((lod == 2 && i % 2 != 0) || (lod == 3 && i % 5 != 0))
                    continue;
                uint32_t d = 0;
                // The LOD index is passed as the level that ve_distort_leaf maps to a resolution.
                ve_create_leaves(lod, &ve_lod_mesh[lod], tree, &table.tips[level][i], &d);
            }
        }
}

/* ---- leaf type and parameters ---- */

void ve_det_leaf_type(VET_tree *tree, const VET_tip_table *tips, uint32_t index_count)
{
    // Each leaf is counted as 48 indexes within 7000: an index count of 4600 leaves room for 50
    // leaves.
    const uint32_t budget = index_count >= 7000 ? 0 : (7000 - index_count) / 48;
    const uint32_t depth = tree->max_depth < static_cast<uint32_t>(VE_TIP_LEVELS)
                               ? tree->max_depth
                               : static_cast<uint32_t>(VE_TIP_LEVELS);
    const uint32_t t = depth == 0 ? 0 : tips->counts[depth - 1];
    uint32_t b = 0;
    for (uint32_t c : tips->counts)
        b += c;
    if (t == 0 || b == 0) {
        tree->leaves_on = 0;
        return;
    }
    LOG_TRACE("Branch %d Tips %d Leaves %d D3D %d", static_cast<int>(b), static_cast<int>(t),
              static_cast<int>(budget), static_cast<int>(index_count));
    // With budget 50: 40 tips in all and 30 deepest gives one leaf per tip on every level; 60 and
    // 30 gives one per deepest tip. A budget of 100 with 40 and 30 gives the multi plan, and fewer
    // leaves than deepest tips turns leaves off.
    if (budget / t == 0) {
        tree->leaves_on = 0;
    } else if (budget / b == 1) {
        tree->leaves_on = 1;
        tree->last_level_only = 0;
        ve_det_leaf_single(tree, index_count, budget, b, t);
    } else if (budget / t == 1) {
        tree->leaves_on = 1;
        tree->last_level_only = 1;
        ve_det_leaf_single(tree, index_count, budget, b, t);
    } else {
        tree->leaves_on = 1;
        tree->last_level_only = 0;
        ve_det_leaf_multi(tree, index_count, budget, b, t);
    }
}

namespace {

// Width, size, spare factor and curls: the steps single and multi share.
void ve_det_leaf_common(VET_tree *tree)
{
    tree->leaf_length = 1.0f;
    // Width factor 0.80-1.19.
    tree->leaf_width = static_cast<float>(ve_draw(40)) / 100.0f + 0.8f;
    const float sw = tree->skeleton_width, sh = tree->skeleton_height;
    // Reduces to sh/3 * 20 * radius/length. Then s is divided by 1.5 until 4s fits within both
    // 2*sh and 0.75*sw: sh 6, sw 4 and length/radius 10 give 4, which shrinks to about 0.53.
    float s = (sw / 3.0f * sh / sw) * (20.0f / (tree->branch_length / tree->branch_radius));
    if (!std::isfinite(s) || s < 0.0f)
        s = 0.0f; // a flat or zero-length skeleton would never leave the loops below
    while (s * 4.0f > sh * 2.0f)
        s = s / 1.5f;
    while (s * 4.0f > sw * 0.75f)
        s = s / 1.5f;
    tree->leaf_size = s;
    tree->spare_leaf_factor = static_cast<float>(ve_draw(40)) / 100.0f + 0.8f;
    tree->curl_tip = static_cast<float>(ve_draw(120) + 20) / 100.0f;
    tree->curl_middle1 = -static_cast<float>(ve_draw(60) + 40) / 100.0f;
    tree->curl_middle2 = tree->curl_middle1;
    tree->curl_edge = static_cast<float>(ve_draw(40) + 20) / 100.0f;
    // Moves the random sequence on by one draw whose value is not used.
    ve_draw(0);
    // Curls scale with the skeleton's height over width; a zero width gives a non-finite ratio and
    // leaves them unscaled.
    const float ratio = sh / sw;
    if (std::isfinite(ratio)) {
        tree->curl_tip *= ratio;
        tree->curl_middle1 *= ratio;
        tree->curl_middle2 *= ratio;
        tree->curl_edge *= ratio;
    }
}

void ve_clear_leaf_angles(VET_tree *tree)
{
    // One leaf per tip takes its direction from the tip alone, so every leaf angle field is
    // zeroed.
    tree->leaf_x_angle = tree->reserved1 = tree->leaf_x_jitter = 0;
    tree->leaf_y_spread = tree->reserved2 = tree->leaf_y_jitter = 0;
}

// The whorl and plant setters after the leaf type.
void ve_det_leaf_plain(VET_tree *tree)
{
    tree->leaf_length = 1.0f;
    tree->leaf_width = static_cast<float>(ve_draw(40)) / 100.0f + 0.8f;
    const float ratio = tree->trunk_segment_length / tree->trunk_top_radius;
    // 10-39 over 20, times 20 over the segment's length-to-radius ratio: a draw of 10 with a ratio
    // of 10 gives 2.
    const float size = static_cast<float>(ve_draw(30) + 10) / 20.0f * (20.0f / ratio);
    // A zero top radius or a non-finite result gives size 0.
    tree->leaf_size = tree->trunk_top_radius == 0.0f || !std::isfinite(size) ? 0.0f : size;
    tree->spare_leaf_factor = static_cast<float>(ve_draw(40)) / 100.0f + 0.8f;
    tree->curl_tip = static_cast<float>(ve_draw(120) + 20) / 100.0f;
    tree->curl_middle1 = -static_cast<float>(ve_draw(60) + 40) / 100.0f;
    tree->curl_middle2 = tree->curl_middle1;
    tree->curl_edge = static_cast<float>(ve_draw(40) + 20) / 100.0f;
    ve_draw(0);
    tree->leaves_per_tip = 1;
    tree->leaf_depth = 1;
    ve_clear_leaf_angles(tree);
}

} // namespace

void ve_det_leaf_single(VET_tree *tree, uint32_t, uint32_t, uint32_t, uint32_t)
{
    // 255 means no leaf type has been chosen yet; single leaves then take type 4 or 5.
    if (tree->leaf_type == 255)
        tree->leaf_type = ve_draw(2) == 0 ? 4 : 5;
    ve_det_leaf_common(tree);
    tree->leaves_per_tip = 1;
    tree->leaf_depth = 1;
    ve_clear_leaf_angles(tree);
}

void ve_det_leaf_multi(VET_tree *tree, uint32_t, uint32_t budget, uint32_t branches, uint32_t)
{
    if (tree->leaf_type == 255) {
        static constexpr uint8_t types[4] = {1, 2, 3, 6};
        tree->leaf_type = types[ve_draw(4)];
    }
    ve_det_leaf_common(tree);
    // Leaves per tip are the budget shared over all tips, capped at 5.
    uint32_t per_tip = branches ? budget / branches : 0;
    if (per_tip > 5)
        per_tip = 5;
    tree->leaves_per_tip = per_tip;
    // Fewer than 3 leaves fan over 450-899 steps of the turn; 3 or more ring the whole turn, which
    // ve_create_leaves divides by the count.
    if (per_tip < 3) {
        tree->leaf_y_spread = ve_draw(450) + 450;
        tree->leaf_y_jitter = 200;
    } else {
        tree->leaf_y_spread = 3600;
        tree->leaf_y_jitter = 100;
    }
    tree->leaf_depth = 1;
    tree->leaf_x_angle = tree->leaf_x_jitter = 0;
    tree->reserved1 = tree->reserved2 = 0;
}

void ve_det_whorl_leaf(VET_tree *tree)
{
    // Any of the six leaf types.
    tree->leaf_type = static_cast<uint8_t>(ve_draw(6) + 1);
    ve_det_leaf_plain(tree);
}

void ve_det_plant_leaf(VET_tree *tree)
{
    static constexpr uint8_t types[4] = {1, 2, 3, 6};
    tree->leaf_type = types[ve_draw(4)];
    ve_det_leaf_plain(tree);
}

void ve_begin_build(uint8_t keep)
{
    // Mesh 0 is reset in full, and the other LODs copy its header.
    SDT_comp_poly_def &m0 = ve_lod_mesh[0];
    m0.type = 0;
    m0.vertex_count = 0;
    m0.face_count = 0;
    m0.sphere_count = 0;
    m0.radius = 0.0f;
    m0.texture = ve_texture;
    std::memset(m0.name, 0, sizeof m0.name);
    std::strcpy(m0.name, "VEGETATION");
    // The counts, name and texture are all a build reads of an emptied mesh.
    for (int k = 1; k < VE_LODS; ++k) {
        SDT_comp_poly_def &m = ve_lod_mesh[k];
        std::memcpy(m.name, m0.name, sizeof m.name);
        m.type = m0.type;
        m.vertex_count = m.face_count = m.sphere_count = 0;
        m.radius = 0.0f;
        // Taken from mesh 0, which this function does not set.
        m.d3d_vertex_bound = m0.d3d_vertex_bound;
        m.texture = m0.texture;
    }
    // Only the counts are cleared; a stale tip past its count is never read.
    for (VET_tip_table &table : ve_tip_tables)
        for (uint32_t &c : table.counts)
            c = 0;
    ve_tip_overflow_logged = false;
    // A keep of 0 resets the tree's type to VE_ALL_BITS.
    if (keep == 0)
        ve_tree.type = VE_ALL_BITS;
}
