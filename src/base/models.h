// The model slot table: the Direct3D vertex, the "Poly Table" entries, the eight model size
// classes and the dust points.
#pragma once
#include <cstddef>
#include <cstdint>

struct BMT_texture;

// Every vertex written to a vertex buffer: position, normal, one texture coordinate pair.
struct D3DVERTEX {
    float x, y, z;
    float nx, ny, nz;
    float tu, tv;
};
static_assert(sizeof(D3DVERTEX) == 32);

constexpr uint32_t SP_NO_POLY_DEF = 65535; // a poly-def id that names no model
constexpr int SP_POLY_TABLE_SIZE = 3000;   // "Poly Table"; ids 0-50 are reserved and stay empty
constexpr int SP_FIRST_FREE_ID = 51;
constexpr int SP_CLASSES = 8;
constexpr int SP_MAX_SPHERES = 100;

// One entry of the "Poly Table": free while model is null.
struct SPT_poly_entry {
    uint32_t size_class; // 1-8: the pool the model came from
    struct SPT_d3d_poly_def *model;
};

struct SPT_sphere_ref {
    uint32_t vertex; // index into the model's own vertices
    float radius;
};

// The head of one Direct3D model. The record continues with the class's maximum of D3DVERTEX
// vertices and then its u16 index area; sp_poly_def_vertices and sp_poly_def_indexes find them.
struct SPT_d3d_poly_def {
    char name[31];
    uint8_t type;    // copied from the composite polygon
    uint8_t cleared; // the converters clear it
    uint32_t use_static_vb; // 1 when the vertices sit in the record's static buffer
    void *static_vb;        // the record's own static vertex buffer
    uint32_t vertex_count;  // 0 = the record is free
    uint32_t index_count;
    uint32_t face_count;
    uint32_t sphere_count;
    float radius;
    SPT_sphere_ref spheres[SP_MAX_SPHERES];
    uint16_t *indexes;    // the record's own index area
    BMT_texture *texture; // null = untextured
};

// The fixed pools of model records, one per size class.
struct SPT_poly_class {
    const char *label;
    uint32_t max_vertices;
    uint32_t records;
    uint32_t index_entries; // u16 entries of the index area
};
extern const SPT_poly_class sp_poly_classes[SP_CLASSES];

// Bytes of one record of a class (1-8), kept a multiple of 8 so the next record's head is aligned.
constexpr uint32_t sp_poly_def_size(uint32_t max_vertices, uint32_t index_entries)
{
    uint32_t bytes = static_cast<uint32_t>(sizeof(SPT_d3d_poly_def)) + max_vertices * 32u +
                     index_entries * 2u;
    return (bytes + 7u) & ~7u;
}
uint32_t sp_poly_def_record_size(uint32_t size_class);
D3DVERTEX *sp_poly_def_vertices(SPT_d3d_poly_def *model);
uint16_t *sp_poly_def_indexes(SPT_d3d_poly_def *model, uint32_t size_class);

// How sp_place_vertices turns normals: by the matrix itself (a pure turn: the normals keep their
// lengths), or by its inverse transpose, as the device turns them under a scaled world matrix, so
// that lighting, which takes the normals' lengths as they come, is unchanged.
enum SPT_normal_rule { SP_NORMALS_BY_MATRIX, SP_NORMALS_BY_INVERSE_TRANSPOSE };
// Vertices through a world matrix of row vectors (16 floats in the device's order, the move in
// 12-14) into another frame, for batches built once from many placed models; the texture
// coordinates are copied. A matrix that cannot be inverted gives zero normals by the second rule.
void sp_place_vertices(const D3DVERTEX *in, uint32_t count, const float *matrix,
                       SPT_normal_rule normals, D3DVERTEX *out);

// Claiming model records: a free "Poly Table" id (65535 none) and a free pool record
// (0 found, 1 none).
uint32_t sp_find_free_poly_def_table();
int sp_find_free_poly_def(uint32_t vertex_count, SPT_d3d_poly_def **model, uint32_t *size_class);

extern SPT_poly_entry *sp_poly_table;        // "Poly Table"
extern uint8_t *sp_poly_defs[SP_CLASSES];    // "Tiny Poly Defs" ... "Huge Poly Defs", by class - 1
extern D3DVERTEX *sp_d3d_vertices;           // "D3D Vertices", conversion scratch
extern uint16_t sp_d3d_vertex_count;         // shared by the line, dust and sprite drawing
extern uint16_t *sp_d3d_vert_indexes;        // "D3D Vert Indexes"
constexpr int SP_D3D_SCRATCH = 13000;

/* ---- dust points ("Star") ---- */
constexpr int SP_MAX_STARS = 30;
struct SPT_star {
    float x, y, z;
    float screen_x, screen_y, depth;
    float old_screen_x, old_screen_y, old_depth;
    uint32_t colours[3];
    float u, v;
    float camera_x, camera_y, camera_z;
    uint8_t in_use;
};
extern SPT_star *sp_stars; // "Star"
// Places one dust point ahead of the camera (30-129 units for range 130, else below range),
// scattered, and projects it with the scale about the centre.
void sp_create_star(SPT_star *star, uint32_t range, float focal, float half_width,
                    float half_height);

// The class (1-8) of the pool a record lies in, 0 when it lies in none.
uint32_t sp_poly_def_class(const SPT_d3d_poly_def *model);
