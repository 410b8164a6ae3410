// Lathes, distorted cylinders, wings, the thrust models and animation resampling: their parameter
// blocks (stored whole in ship templates and saved games) and the builders.
#pragma once
#include "geometry/geometry_kit.h"

#include <cstddef>
#include <cstdint>

/* ---- parameter blocks: every field a 4-byte word at a fixed offset ---- */

// A fin block: one wing or a pair hung on a cylinder or a wing.
struct SDT_fin_def {
    uint32_t mode;          // 0 none, 1 one fin, anything else a pair
    uint32_t rect_row;      // texture rectangle row + 1; 0 keeps the wing's coordinates
    uint32_t rect_table;    // number in sd_text_rect_tables
    uint32_t wing_type;
    float span;
    float chord;
    float sweep1;
    float sweep2;
    uint32_t angle;         // tenths of a degree
    float x, y, z;
    uint32_t reserved[2];
};
static_assert(sizeof(SDT_fin_def) == 56);
static_assert(offsetof(SDT_fin_def, wing_type) == 12 && offsetof(SDT_fin_def, angle) == 32 &&
              offsetof(SDT_fin_def, x) == 36 && offsetof(SDT_fin_def, reserved) == 48);

struct SDT_cylinder_def {
    uint32_t reserved0;
    uint32_t segments;       // n around the axis
    uint32_t texture;        // slot reference (slot + 1, 0 none) for every face and the fins
    uint32_t type;           // row of sd_cylinder_types
    int32_t end_mode;        // 0-3
    uint32_t start_switch;   // 0: the first three ring points take the start scales
    uint32_t end_switch;     // 0: the last three take the end scales
    uint32_t reserved1[3];
    float start_z;           // out: z of the start reference point
    float end_z;             // out: z of the end reference point
    float start_x, mid_x, end_x;
    float start_y_low, mid_y_low, end_y_low;
    float start_y_up, mid_y_up, end_y_up;
    float length;
    float length_ends;       // at the segments around segment 0 (end modes 1 and 3)
    float length_mid;        // at the segments around segment n / 2
    float shift_x, shift_y;  // of the start
    float translate[3];
    int32_t bend_x;          // tenths of a degree; 0 or below: no bend
    uint32_t bend_x_reversed;
    float bend_x_offset;
    int32_t bend_y;
    uint32_t bend_y_reversed;
    float bend_y_offset;
    uint32_t rotate[3];      // tenths of a degree
    uint32_t text_mode;      // 0 mirror on odd segments, else wrap across each half turn
    float radius;            // out
    uint32_t reserved2;      // left as it was by the reset
    uint32_t reserved3;
    SDT_fin_def fins[2];
    uint32_t reserved4[22];
};
static_assert(sizeof(SDT_cylinder_def) == 368);
static_assert(offsetof(SDT_cylinder_def, texture) == 8 && offsetof(SDT_cylinder_def, end_mode) == 16 &&
              offsetof(SDT_cylinder_def, start_z) == 40 && offsetof(SDT_cylinder_def, start_x) == 48 &&
              offsetof(SDT_cylinder_def, end_y_up) == 80 && offsetof(SDT_cylinder_def, length) == 84 &&
              offsetof(SDT_cylinder_def, length_mid) == 92 &&
              offsetof(SDT_cylinder_def, shift_x) == 96 &&
              offsetof(SDT_cylinder_def, translate) == 104 &&
              offsetof(SDT_cylinder_def, bend_x) == 116 && offsetof(SDT_cylinder_def, bend_y) == 128 &&
              offsetof(SDT_cylinder_def, rotate) == 140 &&
              offsetof(SDT_cylinder_def, text_mode) == 152 &&
              offsetof(SDT_cylinder_def, radius) == 156 &&
              offsetof(SDT_cylinder_def, reserved2) == 160 && offsetof(SDT_cylinder_def, fins) == 168 &&
              offsetof(SDT_cylinder_def, reserved4) == 280);

struct SDT_wing_def {
    uint32_t texture;        // slot reference for every face and the fins
    uint32_t reserved0[3];
    uint32_t wing_type;      // 0-7
    float span;
    float chord;
    float sweep1;            // added to y of the first and second vertex sets
    float sweep2;            // added to y of the third
    uint32_t angle;          // about z, tenths of a degree
    uint32_t mirror;         // nonzero: mirrored in x
    float radius;            // out
    uint32_t reserved1;
    uint32_t reserved2;      // 1 after the reset
    float fin_z;             // kept for the fin builders; the wing builder does not read it
    uint32_t turn_first;     // 1: turn by the angle before scaling
    uint32_t turn_after;     // 1: turn by the angle after the sweeps
    SDT_fin_def fins[2];     // on the first vertex of the first set, of the third set
    uint32_t reserved3[19];
};
static_assert(sizeof(SDT_wing_def) == 256);
static_assert(offsetof(SDT_wing_def, wing_type) == 16 && offsetof(SDT_wing_def, angle) == 36 &&
              offsetof(SDT_wing_def, radius) == 44 && offsetof(SDT_wing_def, reserved2) == 52 &&
              offsetof(SDT_wing_def, turn_first) == 60 && offsetof(SDT_wing_def, fins) == 68 &&
              offsetof(SDT_wing_def, reserved3) == 180);

// Byte images, little-endian word by word, as ship templates and saved games store the blocks.
void sd_write_fin_def(const SDT_fin_def *fin, uint8_t out[sizeof(SDT_fin_def)]);
void sd_read_fin_def(const uint8_t in[sizeof(SDT_fin_def)], SDT_fin_def *fin);
void sd_write_cylinder_def(const SDT_cylinder_def *cyl, uint8_t out[sizeof(SDT_cylinder_def)]);
void sd_read_cylinder_def(const uint8_t in[sizeof(SDT_cylinder_def)], SDT_cylinder_def *cyl);
void sd_write_wing_def(const SDT_wing_def *wing, uint8_t out[sizeof(SDT_wing_def)]);
void sd_read_wing_def(const uint8_t in[sizeof(SDT_wing_def)], SDT_wing_def *wing);

/* ---- the cylinder type table (sys_design_lathe.cpp) ---- */
struct SDT_cylinder_type {
    uint32_t type;          // 0xFFFFFFFF ends the table
    SDT_poly_def *profile;  // filled at start-up from the file
    int32_t p[9];           // p1-p9
    const char *file;
};
constexpr int SD_CYLINDER_TYPES = 75;
constexpr uint32_t SD_CYLINDER_FALLBACK_TYPE = 10;
extern SDT_cylinder_type sd_cylinder_types[SD_CYLINDER_TYPES + 1];

// Reads a model file into sd_comp_poly and makes a template of it; a file larger than a piece
// ends the run.
void sd_load_poly_template(const char *file, uint32_t type, SDT_poly_def *tmpl);
// Loads the profiles of the table rows whose codes lie in [first, last], in table order.
void sd_load_cylinder_profiles(uint32_t first, uint32_t last);

/* ---- lathes and distorted cylinders (sys_design_lathe.cpp) ---- */
void sd_init_cylinder_def(SDT_cylinder_def *cyl);
void sd_create_distorted_cylinder(SDT_poly_def *piece, SDT_cylinder_def *cyl);
void sd_create_lathe(const SDT_poly_def *profile, SDT_poly_def *piece, uint32_t segments,
                     float radius, float length, float *radius_out);
void sd_bend_vertex_grid(SDT_vertex *vertices, uint32_t rows, uint32_t columns, uint32_t caps,
                         int32_t angle_x, uint32_t reversed_x, float offset_x, int32_t angle_y,
                         uint32_t reversed_y, float offset_y);
void sd_add_cylinder_fins(SDT_poly_def *piece, const SDT_cylinder_def *cyl,
                          const SDT_fin_def *fin);
// False, with an error entry, for a fin block whose texture table or row does not exist.
bool sd_fin_def_valid(const SDT_fin_def *fin);
void sd_copy_face_columns(uint32_t *count, uint32_t unused1, uint32_t unused2, uint32_t rows,
                          uint32_t columns, uint32_t first, uint32_t last);
void sd_flatten_rings(SDT_poly_def *piece, const MTT_vector *directions, uint32_t rings);

/* ---- wings (sys_design_wing.cpp) ---- */
constexpr int SD_WING_TYPES = 8;
extern SDT_poly_def sd_wing_templates[SD_WING_TYPES];
// The template files of wing types 0-7, "objects/ship_wing1.txt" onwards.
extern const char *const sd_wing_files[SD_WING_TYPES];
// The vertex count a wing template needs for its type's vertex sets.
uint32_t sd_wing_vertices_needed(uint32_t wing_type);
void sd_load_wing_templates();
void sd_init_wing_def(SDT_wing_def *wing);
void sd_create_wing(SDT_poly_def *piece, SDT_wing_def *wing);
void sd_add_wing_fins(SDT_poly_def *piece, const SDT_wing_def *wing, const SDT_vertex *anchor,
                      const SDT_fin_def *fin);

/* ---- thrust models and animation resampling (sys_design_thrust.cpp) ---- */
constexpr int SD_THRUST_MODELS = 6;
constexpr uint32_t SD_THRUST_TEXTURE_SLOT = 30;
extern SDT_cylinder_def sd_thrust_cyl;
extern uint32_t sd_thrust_pd_ids[SD_THRUST_MODELS];
void sd_create_thrust_objects();

int32_t sd_det_angle_step(int32_t from, int32_t to, int32_t steps);
