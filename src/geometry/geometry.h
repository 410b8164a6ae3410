// Procedural geometry kit: pieces, the composite polygon and the kit's start-up.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SD_PIECE_MAX = 300;      // vertices and faces of a piece
constexpr int SD_COMP_MAX = 4000;      // vertices and faces of the composite polygon
constexpr int SD_COMP_SPHERES = 100;
constexpr uint8_t SD_FACE_TYPE_MASK = 0x0F;
constexpr uint8_t SD_FACE_HIDDEN = 16;  // the face adds nothing to its vertices' normals

// One face, a triangle or a quad. Texture references are slot index + 1, 0 = none.
struct SDT_poly_face {
    uint8_t flags;         // face type in the low four bits, the hidden mark 16
    uint8_t two_sided;
    uint8_t terrain;
    uint8_t vertex_count;  // 3 or 4
    uint32_t texture;
    uint32_t texture2;
    float normal[3];
    uint16_t uv[4][2];     // texels of the face's texture
    uint32_t vertex[4];
};
static_assert(sizeof(SDT_poly_face) == 56);

struct SDT_vertex {
    float x, y, z;
};
static_assert(sizeof(SDT_vertex) == 12);

// A piece: a template read from a model file or made by a builder.
struct SDT_poly_def {
    uint8_t type;          // cylinder or wing type it was loaded for
    uint32_t vertex_count; // at most 300
    uint32_t face_count;   // at most 300
    float radius;
    SDT_vertex vertices[SD_PIECE_MAX];
    SDT_poly_face faces[SD_PIECE_MAX];
    uint32_t texture;      // given to every face when the piece is added
};

struct SDT_sphere {
    uint32_t vertex;
    float radius;
};

// The composite polygon that a designer builds a model in.
struct SDT_comp_poly_def {
    char name[31];
    uint8_t type;          // of the last piece added
    uint32_t vertex_count; // at most 4000
    uint32_t face_count;   // at most 4000
    uint32_t sphere_count;
    float radius;
    uint32_t d3d_vertex_bound; // Direct3D vertices the conversion needs
    SDT_vertex vertices[SD_COMP_MAX];
    SDT_vertex normals[SD_COMP_MAX];
    SDT_poly_face faces[SD_COMP_MAX];
    SDT_sphere spheres[SD_COMP_SPHERES];
    uint32_t texture;
};

/* ---- the kit's start-up (sys_design.cpp) ---- */
void sd_init();

/* ---- texture templates ---- */
extern uint32_t txut_template_text_size; // the template scratch map's size
