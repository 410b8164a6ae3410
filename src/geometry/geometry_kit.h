// The geometry kit: pieces, the composite polygon, their operations, spheres, frames and the
// conversion into Poly Table models.
#pragma once
#include "base/maths.h"
#include "base/models.h"

#include <cstddef>
#include <cstdint>

struct BMT_texture;

constexpr int SD_PIECE_MAX = 300;      // vertices and faces of a piece
constexpr int SD_COMP_MAX = 4000;      // vertices and faces of the composite polygon
constexpr int SD_COMP_SPHERES = 100;
constexpr uint8_t SD_FACE_TYPE_MASK = 0x0F;
constexpr uint8_t SD_FACE_HIDDEN = 16;  // the face adds nothing to its vertices' normals
constexpr uint8_t SD_FACE_UNTEXTURED = 1;
constexpr uint32_t SD_NO_ID = 0xFFFFFFFFu; // builders' "nothing built yet", like SP_NO_POLY_DEF

using SDT_vertex = MTT_vector;

// One face, a triangle or a quad. Texture references are slot index + 1, 0 = none: a u32 that
// ship templates store byte for byte, which a 64-bit pointer could not fit in.
struct SDT_poly_face {
    uint8_t flags;         // face type in the low four bits, the hidden mark 16
    uint8_t two_sided;
    uint8_t terrain;
    uint8_t vertex_count;  // 3 or 4
    uint32_t texture;
    uint32_t texture2;
    MTT_vector normal;     // from corners 0, 1, 2 of a triangle, 0, 1, 3 of a quad
    uint16_t uv[4][2];     // texels of the face's texture; the fourth pair is a triangle's spare
    uint32_t vertex[4];    // the fourth is a triangle's spare
};
static_assert(sizeof(SDT_poly_face) == 56);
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

// A model's box for the station builders: the caller's shape kind, angles and two shape values
// around the model's extents.
struct SDT_comp_extent {
    uint32_t kind;
    uint32_t angle_x, angle_y, angle_z;
    float min_x, min_y, min_z;
    float max_x, max_y, max_z;
    float radius;
    float value_a, value_b;
};
static_assert(sizeof(SDT_comp_extent) == 52);

extern SDT_comp_poly_def sd_comp_poly; // the composite every designer builds into
extern SDT_poly_def sd_scratch_poly;   // where builders change a copy of a template

/* ---- texture references ---- */
// The slot of a stored reference (slot index + 1), or nullptr for 0 or an unknown slot.
BMT_texture *sd_texture_slot(uint32_t ref);
// The reference that stores a slot; 0 for nullptr.
uint32_t sd_texture_ref(const BMT_texture *texture);

/* ---- texture rectangle tables ---- */
// A row: source left, top, right, bottom, then destination left, top, right, bottom, in texels.
constexpr int SD_FIN_TEXT_RECTS = 17;
constexpr int SD_TEXT_RECT_TABLES = 2;
extern const uint32_t sd_fin_text_rects[SD_FIN_TEXT_RECTS][8];
// Picked by number by the fin blocks: 0 the fin table, 1 none (nullptr).
extern const uint32_t (*const sd_text_rect_tables[SD_TEXT_RECT_TABLES])[8];

/* ---- the kit's start-up (sys_design.cpp) ---- */
void sd_init();

/* ---- piece operations (sys_design.cpp) ---- */
void sd_add_poly_def(const SDT_poly_def *piece, SDT_comp_poly_def *comp);
void sd_merge_poly_defs(SDT_poly_def *dest, const SDT_poly_def *src);
void sd_rotate_vertices(uint32_t count, SDT_vertex *vertices, uint32_t ax, uint32_t ay,
                        uint32_t az);
void sd_translate_vertices(uint32_t count, SDT_vertex *vertices, float dx, float dy, float dz);
void sd_clamp_to_box(uint32_t vertex_count, SDT_vertex *vertices, uint32_t face_count,
                     SDT_poly_face *faces, float min_x, float max_x, float min_y, float max_y,
                     float min_z, float max_z);
void sd_push_out_to_box(uint32_t vertex_count, SDT_vertex *vertices, uint32_t face_count,
                        SDT_poly_face *faces, float half_x, float half_y, float half_z);
void sd_scale_in_box(uint32_t vertex_count, SDT_vertex *vertices, float min_x, float max_x,
                     float min_y, float max_y, float min_z, float max_z, float scale_x,
                     float scale_y, float scale_z);
void sd_scale_to_size(uint32_t vertex_count, SDT_vertex *vertices, float size_x, float size_y,
                      float size_z);
void sd_delete_faces_outside_box(uint32_t vertex_count, const SDT_vertex *vertices,
                                 uint32_t *face_count, SDT_poly_face *faces, float min_x,
                                 float max_x, float min_y, float max_y, float min_z, float max_z);
void sd_det_poly_def_extents(SPT_d3d_poly_def *model, float *min_x, float *min_y, float *min_z,
                             float *max_x, float *max_y, float *max_z, float *radius);
void sd_det_comp_extents(uint32_t id, SDT_comp_extent *extent, uint32_t kind, uint32_t angle_x,
                         uint32_t angle_y, uint32_t angle_z, float value_a, float value_b);
void sd_offset_text_coords(uint32_t face_count, SDT_poly_face *faces, int16_t du, uint16_t dv);
void sd_set_face_text(uint32_t face_count, SDT_poly_face *faces, uint32_t texture, uint16_t left,
                      uint16_t top, uint16_t right, uint16_t bottom);
void sd_map_text_coords(uint32_t face_count, SDT_poly_face *faces, const uint32_t (*table)[8],
                        uint32_t row);

/* ---- conversion and vertex operations (sys_design_convert.cpp) ---- */
void sd_create_d3d_structure(uint32_t *id, SDT_comp_poly_def *comp);
void sd_create_d3d_istructure(uint32_t *id, SDT_comp_poly_def *comp);
void sd_create_split_d3d_structure(uint32_t *id, SDT_comp_poly_def *comp);
void sd_weld_vertices(SDT_comp_poly_def *comp);
void sd_delete_unused_vert(SDT_comp_poly_def *comp);
void sd_det_vertex_normals(SDT_comp_poly_def *comp);

/* ---- one texture pair per vertex, one-sided faces (sys_design_split.cpp) ---- */
// One use of a vertex by a face corner; the split's scratch.
struct SDVST_corner {
    uint32_t vertex;
    uint32_t face;
    uint32_t corner; // 1-4 for corners 0-3
    uint16_t u, v;
};
constexpr int SDVS_CORNER_LIST_MAX = 4000;
extern SDVST_corner sdvs_corner_list[SDVS_CORNER_LIST_MAX];
extern uint32_t sdvs_corner_count;
// 0 on success; 1 when the result would not fit (the composite is then left as it was).
uint32_t sdvs_split_vertices(SDT_comp_poly_def *comp);

/* ---- spheres and domes (sys_design_sphere.cpp) ---- */
constexpr uint32_t SDSP_TEXT_WIDTH = 512; // the planet textures' width in texels
void sdsp_create_sphere(SDT_comp_poly_def *comp, float radius, uint32_t pole);
void sdsp_subdivide_sphere(SDT_comp_poly_def *comp);
float sdsp_push_to_radius(const MTT_vector *a, const MTT_vector *b, MTT_vector *out,
                          float radius);
void sdsp_det_text_coord(float radius, uint32_t d, uint32_t full_turn, uint32_t half_turn,
                         const MTT_vector *direction, uint16_t *u, uint16_t *v);
void sdsp_set_face_text_coords(float radius, uint32_t width, uint32_t full_turn,
                               uint32_t half_turn, SDT_comp_poly_def *comp, uint32_t face);
void sdsp_match_text_coords(SDT_comp_poly_def *comp, float radius, uint32_t width);
void sdsp_cut_dome(SDT_comp_poly_def *comp, uint32_t unused = 0);
void sdsp_cut_framed_dome(SDT_comp_poly_def *comp, float fraction, uint8_t two_sided);
void sdsp_grow_vertex_patch(uint32_t *painted, uint32_t budget, uint32_t vertex,
                            uint32_t first_call, uint8_t range, uint32_t *calls,
                            uint8_t *shades, const SDT_comp_poly_def *comp);

/* ---- frames, neighbours and bounding spheres (sys_design_frame.cpp) ---- */
constexpr int SD_MAX_NEIGHBOURS = 20;
// The faces that share a vertex with one face, the face itself included, ascending.
struct SDT_face_neighbours {
    uint32_t count;
    uint32_t faces[SD_MAX_NEIGHBOURS];
};

// One entry of the "Bounding Sphere Vertex List": a vertex and its farthest distance to another.
struct SDT_bsphere_vertex {
    uint32_t vertex;
    float distance;
};
static_assert(sizeof(SDT_bsphere_vertex) == 8);
constexpr int SD_BSPHERE_LIST_MAX = 7000;
extern SDT_bsphere_vertex *sd_bsphere_vertex_list; // "Bounding Sphere Vertex List"

// 0 on success; 1 when the frames would not fit (the composite is then left as it was).
uint32_t sd_create_face_frames(SDT_comp_poly_def *comp, float fraction, uint8_t two_sided);
// table holds SD_COMP_MAX records.
void sd_det_face_neighbours(const SDT_comp_poly_def *comp, SDT_face_neighbours *table);
void sd_create_bounding_spheres(uint32_t id, uint32_t max_spheres);
void sd_sort_sphere_vertices(SPT_d3d_poly_def *model, SDT_bsphere_vertex *list);
int sd_compare_sphere_dist(const SDT_bsphere_vertex *a, const SDT_bsphere_vertex *b);
float sd_det_longest_edge(SPT_d3d_poly_def *model);
uint32_t sd_place_bounding_spheres(SPT_d3d_poly_def *model, uint32_t max_spheres);

/* ---- the converters into slot-table models (poly_convert.cpp) ---- */
void in_convert_poly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model);
void in_convert_d3d_ipoly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model);
void in_convert_d3d_poly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model);
void in_convert_d3d_lpoly_def(const SDT_comp_poly_def *comp, SPT_d3d_poly_def *model);
void in_det_poly_def_extent(uint32_t id, float *min_x, float *max_x, float *min_y, float *max_y,
                            float *min_z, float *max_z);

/* ---- polygon model files (poly_file.cpp) ---- */
// Fills the composite from the file; d3d_count gets the vertices its unindexed conversion emits.
// A missing or damaged file ends the run.
void in_read_polygon_file(const char *file, SDT_comp_poly_def *comp, uint32_t *d3d_count);
void in_find_texture(const char *name, BMT_texture **texture);
void in_create_d3d_polygon_file(const char *file, uint32_t id);

/* ---- placed parts of building, station and animal designs ---- */
// The collision shape a part carries for the shape tests: 13 words.
struct SDT_comp_shape {
    int32_t kind;         // -1 none
    uint32_t angles[3];   // tenths of a degree
    float min[3], max[3]; // corners
    float radius;
    float value1, value2;
};
static_assert(sizeof(SDT_comp_shape) == 52);

// One placed part of a building, station or animal design.
struct SDT_design_comp {
    float position[3];   // design space (buildings rise toward negative z)
    float world[3];      // written by whoever places or poses the part
    uint32_t angles[3];  // tenths of a degree
    uint32_t poly_def_id; // 65535 none
    float radius;        // the part model's bounding radius, where known
    SDT_comp_shape shape;
    // Buildings: the piece, 128 and up shared; stations: the detail class 1-14; animals: the
    // part kind. Every renderer reads it through its own detail table.
    uint32_t piece_id;
    uint8_t render_mode; // an RNT_render_mode
    // Animals: which record of the part's family it hangs on (limb 0-5 as pair * 2 + side,
    // wing 0-3 likewise, antenna 0-1). An index, not a pointer, so a design copied whole still
    // reads its own records.
    uint32_t part_record;
};
