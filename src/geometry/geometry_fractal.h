// Surface meshes: the mesh records, their side tables and the edge-midpoint subdivision that the
// planet surface and the building designer's ground pieces share.
#pragma once
#include "base/maths.h"

#include <cstdint>

/* ---- the surface meshes and their side tables (fractal_ts.cpp) ---- */
constexpr int FR_MAX_VERTS = 64000;
constexpr int FR_MAX_FACES = 68000;
constexpr int FR_MIDPOINT_VERTS = 8000; // vertices the edge-midpoint table reaches
constexpr int FR_MIDPOINT_PAIRS = 12;
constexpr uint16_t FR_NO_NEIGHBOUR = 65535;

// One triangle of a surface mesh.
struct FRT_fractal_face {
    uint16_t group;     // vertex-buffer group; 65535 unassigned
    uint8_t type;       // terrain kind
    uint16_t path;      // 1 for a base face; a split's child k gets parent x 4 + k
    uint16_t uv[3][2];  // texels, one pair per corner
    uint32_t vertex[3]; // A, B, C
    uint32_t land[3];
    uint32_t water[3];
    float water_weight[3];
};

// One surface mesh: the base mesh and the subdivided mesh are two of these.
struct FRT_fractal_poly {
    float position[3];
    uint32_t angles[3];
    uint32_t vertex_count;
    uint32_t face_count;
    MTT_vector vertices[FR_MAX_VERTS];
    MTT_vector water_vertices[FR_MAX_VERTS];
    MTT_vector directions[FR_MAX_VERTS]; // midpoints: the mean of their ends, not renormalised
    FRT_fractal_face faces[FR_MAX_FACES];
    MTT_vector view_vertices[FR_MAX_VERTS];
};

struct FRT_midpoint_pair {
    uint16_t neighbour; // 65535: empty, and the end of the vertex's pairs
    uint16_t midpoint;
};

struct FRT_face_history {
    uint32_t bits;
    uint32_t id;
};

// "Fractal DB": what the mesh record has no room for.
struct FRT_fractal_db {
    FRT_midpoint_pair midpoints[FR_MIDPOINT_VERTS][FR_MIDPOINT_PAIRS];
    uint32_t base_remap[FR_MAX_VERTS];
    float height[FR_MAX_VERTS];
    uint32_t seed[FR_MAX_VERTS];
    FRT_face_history history[FR_MAX_FACES];
    uint32_t base_face[FR_MAX_FACES];
    uint32_t city[FR_MAX_FACES];
    uint32_t volcano[FR_MAX_FACES];
    uint32_t crater[FR_MAX_FACES];
    float face_map[FR_MAX_FACES][3][2];
    MTT_vector face_normal[FR_MAX_FACES];
    MTT_vector vertex_normal[FR_MAX_VERTS];
};

extern FRT_fractal_poly *fr_base_poly;  // "Fractal Poly", the planet's whole model
extern FRT_fractal_poly *fr_split_poly; // "Fractal Poly", the subdivided mesh
extern FRT_fractal_db *fr_db;           // "Fractal DB"

struct PLT_planet;
// The planet whose surface is loaded and its seed; both cleared by the building designer, whose
// ground pieces must come out the same on every visit.
extern PLT_planet *fr_planet;
extern uint32_t fr_planet_seed;

/* ---- edge midpoints (fractal_ts.cpp) ---- */
// The midpoint of an edge, or 0 when it has not been made (vertex 0 is never a midpoint).
uint16_t frts_find_subdivided_vert(uint16_t vertex, uint16_t neighbour);
// The same, with an error entry when it is missing.
uint16_t frts_det_subdivide_vert(uint16_t vertex, uint16_t neighbour);
void frts_log_vert_pair_subdivided(uint16_t vertex, uint16_t neighbour, uint16_t midpoint);
// Empties the edge-midpoint table (all bytes 0xFF).
void frts_clear_midpoints();

/* ---- one whole split step of a mesh the caller filled (fractal_ts_sm.cpp) ---- */
void frtssm_subdivide_vert(FRT_fractal_poly *mesh, uint32_t *vertex_count, uint32_t face,
                           uint32_t a, uint32_t b, float amplitude);
// The split half-step both kinds of mesh share; a tile corner below 0 marks a planet's mesh.
void frts_split_mesh_faces(FRT_fractal_poly *mesh, uint16_t level, int32_t tile_corner);
void frtssm_cull_fractal_poly_faces(FRT_fractal_poly *mesh, uint16_t level, float amplitude,
                                    uint16_t tile);
