// The station piece catalogue: about seventy models every station of every system is assembled
// from, built once at start-up under the composite name "STATION COMP".
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "life/life.h"
#include "geometry/geometry.h"

#include <cmath>
#include <cstring>
#include <memory>

// Model ids of the catalogue, indexed by the SDST_ piece constants. sdst_create_station_pieces
// frees every entry before rebuilding, and the makers write an entry only when they build a model.
uint32_t sdst_piece_ids[SDST_PIECE_COUNT];
// Placement shapes filled by sdst_shape from each finished model's extents. An entry whose kind is
// -1 was given no shape in the latest build.
SDT_comp_shape sdst_piece_shapes[SDST_PIECE_COUNT];
// Only the strip pieces fill this, through the radius out-parameter, which is the lathe block's
// radius read after the lathe. Every other entry stays 0 from the reset in
// sdst_create_station_pieces.
float sdst_piece_radii[SDST_PIECE_COUNT];
// Filled by sdst_create_station_plants and freed at the start of each rebuild, together with the
// piece ids.
uint32_t sdst_tree_ids[SDST_TREES] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
// These three point into sdst_templates only after sdst_load_piece_templates has run.
// sdst_create_station_pieces tests the canopy pointer for null and stops the build when the
// templates are not loaded.
SDT_poly_def *sdst_canopy_template = nullptr;
SDT_poly_def *sdst_screen_template = nullptr;
SDT_poly_def *sdst_earth_template = nullptr;

namespace {

// Texture references (slot + 1). A piece without one borrows its station's texture per draw.
constexpr uint32_t NONE = 0;
// Used by the frame composites with the texel strip 251,63 to 253,79, and given directly to
// strips, spacers and arms.
constexpr uint32_t FRAME_TEXTURE = 3 + 1;  // "textures/station_gen.bmp"
// The glass composites and glass domes all take texels 0,0 to 18,18 of this texture.
constexpr uint32_t GLASS_TEXTURE = 22 + 1; // "textures/colours.bmp"
constexpr uint32_t SCREEN_TEXTURE = 19 + 1;
constexpr uint32_t GROUND_TEXTURE = 17 + 1;
// sdst_bend_canopy bends the canopy template as a grid of 6 rows by 7 columns, so the loader stops
// the start-up unless the template has exactly 42 vertices.
constexpr uint32_t CANOPY_ROWS = 6, CANOPY_COLUMNS = 7;
// sdst_frame_family is called with this profile type for both the top and the centre frames, so
// its face count per segment decides which columns the frames keep.
constexpr uint32_t FRAME_PROFILE_TYPE = 106;
constexpr uint32_t FRAME_PROFILE_FACES = 7; // the frames copy columns 1-5 of its 12 x 7 grid
// Passed as final_switch, which every maker stores in the block's text_mode.
constexpr uint32_t SWITCH = 1;              // the block's texturing switch for every piece

// Template storage in the order canopy, screen and earth, which the three pointers above rely on.
SDT_poly_def sdst_templates[3];

// The canopy_frame3 spoke's texels squeezed into the frame strip of the texture.
const uint32_t sdst_spoke_text_rect[1][8] = {{0, 0, 255, 255, 210, 0, 243, 56}};

// One line of the diagnostic report printed at the end of sdst_create_station_pieces.
struct SDST_report_line {
    const char *name;
    int piece; // -1: the name describes no piece
};

// Lines whose piece is -1 always print NOT USED. The others print the model's vertex and index
// counts, or NOT USED when sdbd_model finds no model for the id.
const SDST_report_line sdst_report[SDST_REPORT_LINES] = {
    {"sdst_top1_pd_id", SDST_TOP1},
    {"sdst_top2_pd_id", SDST_TOP2},
    {"sdst_bottom_pd_id", SDST_BOTTOM},
    {"sdst_centre1_pd_id", SDST_CENTRE1},
    {"sdst_centre3_pd_id", SDST_CENTRE3},
    {"sdst_centre_frame1_pd_id", SDST_CENTRE_FRAME1},
    {"sdst_ring1_pd_id", SDST_RING1},
    {"sdst_ring2_pd_id", -1},
    {"sdst_ring3_pd_id", -1},
    {"sdst_cyl3_pd_id", -1},
    {"sdst_ring_frame1_pd_id", SDST_RING_FRAME1},
    {"sdst_comp_ring1_pd_id", SDST_COMP_RING1},
    {"sdst_spacer_r1_pd_id", SDST_SPACER_R1},
    {"sdst_spacer_r2_pd_id", SDST_SPACER_R2},
    {"sdst_spacer_r3_pd_id", SDST_SPACER_R3},
    {"sdst_spacer_c3_pd_id", SDST_SPACER_C3},
    {"sdst_strip_r1_pd_id", SDST_STRIP_R1},
    {"sdst_spoke1_pd_id", SDST_SPOKE1},
    {"sdst_spoke2_pd_id", SDST_SPOKE2},
    {"sdst_spoke3_pd_id", SDST_SPOKE3},
    {"sdst_spoke4_pd_id", SDST_SPOKE4},
    {"sdst_spoke5_pd_id", SDST_SPOKE5},
    {"sdst_spoke6_pd_id", SDST_SPOKE6},
    {"sdst_bs1_pd_id", SDST_BS1},
    {"sdst_bs_glass1_pd_id", SDST_BS_GLASS1},
    {"sdst_bs_frame1_pd_id", SDST_BS_FRAME1},
    {"sdst_canopy_glass1_pd_id", SDST_CANOPY_GLASS1},
    {"sdst_canopy_frame1_pd_id", SDST_CANOPY_FRAME1},
    {"sdst_canopy_glass3_pd_id", SDST_CANOPY_GLASS3},
    {"sdst_canopy_frame3_pd_id", SDST_CANOPY_FRAME3},
    {"sdst_earthwork1_pd_id", SDST_EARTHWORK1},
};

// Empties the shared composite. The name is zeroed and then copied with one byte to spare, so it
// always keeps its terminator even if the text were longer than the field.
void sdst_clear_comp()
{
    SDT_comp_poly_def *comp = &sd_comp_poly;
    comp->vertex_count = comp->face_count = comp->sphere_count = comp->d3d_vertex_bound = 0;
    comp->texture = 0;
    std::memset(comp->name, 0, sizeof comp->name);
    std::strncpy(comp->name, "STATION COMP", sizeof comp->name - 1);
}

// Clears first so nothing from the previous piece stays in the composite before the scratch piece
// is added. Because the scratch piece is left as it was, the solid, frame and glass variants can
// each start again from it.
void sdst_comp_from_scratch()
{
    sdst_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
}

// After faces were dropped or retextured: the Direct3D bound follows the faces left.
void sdst_count_indices()
{
    // A quad needs 6 indices and any other face 3, and a two-sided face counts twice. For example,
    // 8 one-sided quads plus 2 two-sided quads give 8×6 + 2×12 = 72.
    SDT_comp_poly_def *comp = &sd_comp_poly;
    comp->d3d_vertex_bound = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        uint32_t count = face.vertex_count == 4 ? 6 : 3;
        comp->d3d_vertex_bound += face.two_sided ? count * 2 : count;
    }
}

// Sets one texel rectangle on every composite face and makes the same texture the composite's own.
void sdst_texture_comp(uint32_t texture, uint16_t l, uint16_t t, uint16_t r, uint16_t b)
{
    sd_set_face_text(sd_comp_poly.face_count, sd_comp_poly.faces, texture, l, t, r, b);
    sd_comp_poly.texture = texture;
}

// Frames each face with width 0.1 and then gives every face the frame texture's narrow strip.
void sdst_frame_comp()
{
    sd_create_face_frames(&sd_comp_poly, 0.1f, 0);
    sdst_texture_comp(FRAME_TEXTURE, 251, 63, 253, 79);
}

// Recounts the indices after texturing, so the bound follows the composite's current faces.
void sdst_glass_comp()
{
    sdst_texture_comp(GLASS_TEXTURE, 0, 0, 18, 18);
    sdst_count_indices();
}

// Columns first-last of the scratch piece's segments x faces grid replace the composite's faces.
void sdst_keep_columns(uint32_t columns, uint32_t first, uint32_t last)
{
    // The row count passed is the scratch face count divided by the columns. For a 12-segment
    // lathe of 7 faces per segment that is 84 / 7 = 12 rows. The copied face count becomes the
    // composite's new face count.
    uint32_t count = 0;
    sd_copy_face_columns(&count, 0, 0, sd_scratch_poly.face_count / columns, columns, first, last);
    sd_comp_poly.face_count = count;
    sdst_count_indices();
}

// Turns the current composite into the piece's model. The spheres argument goes straight to
// sd_create_bounding_spheres; callers pass either 0 or 100.
void sdst_make_model(int piece, uint32_t spheres)
{
    sdvs_split_vertices(&sd_comp_poly);
    sd_create_d3d_structure(&sdst_piece_ids[piece], &sd_comp_poly);
    sd_create_bounding_spheres(sdst_piece_ids[piece], spheres);
}

// Reads the extents from the finished model through its id, so it must run after sdst_make_model
// or a mode 1 maker has filled sdst_piece_ids[piece]. The signed kind is kept as given, while the
// extent call receives it unsigned.
void sdst_shape(int piece, int32_t kind, uint32_t ax, uint32_t ay, uint32_t az, float a, float b)
{
    SDT_comp_extent e{};
    sd_det_comp_extents(sdst_piece_ids[piece], &e, static_cast<uint32_t>(kind), ax, ay, az, a, b);
    SDT_comp_shape &s = sdst_piece_shapes[piece];
    s.kind = kind;
    s.angles[0] = e.angle_x;
    s.angles[1] = e.angle_y;
    s.angles[2] = e.angle_z;
    s.min[0] = e.min_x;
    s.min[1] = e.min_y;
    s.min[2] = e.min_z;
    s.max[0] = e.max_x;
    s.max[1] = e.max_y;
    s.max[2] = e.max_z;
    s.radius = e.radius;
    s.value1 = e.value_a;
    s.value2 = e.value_b;
}

// The common part of the four makers: lathe the block into the scratch piece, hand it to the
// composite and, in modes 1 and 2, make the model at once.
void sdst_lathe(SDT_cylinder_def *cyl, uint32_t mode, uint32_t *id, uint32_t spheres,
                float *radius, void (*after_lathe)(SDT_cylinder_def *) = nullptr)
{
    // The lathe always lands in sd_scratch_poly. The optional after_lathe hook runs on the scratch
    // piece before it is copied into the composite.
    sd_create_distorted_cylinder(&sd_scratch_poly, cyl);
    if (after_lathe)
        after_lathe(cyl);
    sdst_comp_from_scratch();
    // The radius is read after the lathe, so any value the lathe leaves in the block is the one
    // reported.
    if (radius)
        *radius = cyl->radius;
    // In mode 0 no model is made and *id is left untouched. The caller then works on the scratch
    // piece and the composite itself, which is why those callers pass a throwaway id.
    if (mode == 1 || mode == 2) {
        sdvs_split_vertices(&sd_comp_poly);
        sd_create_d3d_structure(id, &sd_comp_poly);
        sd_create_bounding_spheres(*id, spheres);
    }
}

// Each array holds the start, middle and end values, in that order.
void sdst_set_scales(SDT_cylinder_def *cyl, const float x[3], const float low[3], const float up[3])
{
    cyl->start_x = x[0];
    cyl->mid_x = x[1];
    cyl->end_x = x[2];
    cyl->start_y_low = low[0];
    cyl->mid_y_low = low[1];
    cyl->end_y_low = low[2];
    cyl->start_y_up = up[0];
    cyl->mid_y_up = up[1];
    cyl->end_y_up = up[2];
}

void sdst_init_block(SDT_cylinder_def *cyl, uint32_t segments, uint32_t type, int32_t end_mode,
                     uint32_t texture)
{
    // Defaults are set first, so every block field that the makers do not set keeps its initial
    // value.
    sd_init_cylinder_def(cyl);
    cyl->segments = segments;
    cyl->type = type;
    cyl->end_mode = end_mode;
    cyl->start_switch = 0; // both caps
    cyl->end_switch = 0;
    cyl->texture = texture;
}

void sdst_turn_ring(SDT_cylinder_def *)
{
    // Stands the bent ring on edge by turning the scratch piece 900 about z. Because this runs
    // before sdst_lathe copies the scratch piece, the composite receives the turned ring.
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 0, 900);
}

} // namespace

/*
==================
sdst_create_lathe_piece

End mode 0 with both caps: x scaled (s, s, s), y (s, m1, s), z (s, m2, s), the length all along.
==================
*/
void sdst_create_lathe_piece(uint32_t segments, uint32_t type, float s, float m1, float m2,
                             float length, float offset, uint32_t ax, uint32_t ay, uint32_t az,
                             uint32_t texture, uint32_t final_switch, uint32_t mode, uint32_t *id,
                             uint32_t spheres, float *radius)
{
    // Scaled s at both ends, with the middle's lower and upper halves scaled m1 and m2. The offset
    // moves the piece along x, and ax, ay and az turn it.
    SDT_cylinder_def cyl;
    sdst_init_block(&cyl, segments, type, 0, texture);
    const float x[3] = {s, s, s}, low[3] = {s, m1, s}, up[3] = {s, m2, s};
    sdst_set_scales(&cyl, x, low, up);
    cyl.length = cyl.length_ends = cyl.length_mid = length;
    cyl.translate[0] = offset;
    cyl.rotate[0] = ax;
    cyl.rotate[1] = ay;
    cyl.rotate[2] = az;
    cyl.text_mode = final_switch;
    sdst_lathe(&cyl, mode, id, spheres, radius);
}

/*
==================
sdst_create_ring_piece

One 3600/step-th of a ring of the given radius: the lathe bent by the step and stood on edge
(turned 900 about z).
==================
*/
void sdst_create_ring_piece(uint32_t segments, uint32_t type, uint32_t step, float ring_radius,
                            float s, float m1, float m2, uint32_t texture, uint32_t final_switch,
                            uint32_t mode, uint32_t *id, uint32_t spheres, float *radius)
{
    SDT_cylinder_def cyl;
    sdst_init_block(&cyl, segments, type, 0, texture);
    const float x[3] = {s, s, s}, low[3] = {s, m1, s}, up[3] = {s, m2, s};
    sdst_set_scales(&cyl, x, low, up);
    // 3600 stands for the whole ring. With step 450 and radius 900 there are 8 pieces, each of
    // length 2π·900 / 8 ≈ 706.9. A step of 0 counts as a single piece, that is the full
    // circumference.
    const float pieces = step ? 3600.0f / static_cast<float>(step) : 1.0f;
    cyl.length = cyl.length_ends = cyl.length_mid =
        2.0f * 3.14159265f * ring_radius / pieces;
    // The bend angle is the step itself, taken about a centre that lies ring_radius away.
    cyl.bend_x = static_cast<int32_t>(step);
    cyl.bend_x_offset = ring_radius;
    cyl.text_mode = final_switch;
    sdst_lathe(&cyl, mode, id, spheres, radius, sdst_turn_ring);
}

/*
==================
sdst_create_spoke_piece

End mode 2 with both caps, tapered at the start. Every caller's sides are 0; the block keeps one
pair, (a, b).
==================
*/
void sdst_create_spoke_piece(uint32_t segments, uint32_t type, float sx, float sy, float sz,
                             float length, float offset, float side_a, float side_b, float taper,
                             uint32_t texture, uint32_t final_switch, uint32_t mode, uint32_t *id,
                             uint32_t spheres, float *radius)
{
    SDT_cylinder_def cyl;
    sdst_init_block(&cyl, segments, type, 2, texture);
    // The taper scales only the start. With taper 0.5 and sx 120, the start is 60 while the middle
    // and end stay 120; with a taper of 1.5 the start is wider than the rest.
    const float x[3] = {sx * taper, sx, sx}, low[3] = {sy * taper, sy, sy},
                up[3] = {sz * taper, sz, sz};
    sdst_set_scales(&cyl, x, low, up);
    cyl.length = cyl.length_ends = cyl.length_mid = length;
    cyl.shift_x = side_a;
    cyl.shift_y = side_b;
    cyl.translate[0] = offset;
    cyl.text_mode = final_switch;
    sdst_lathe(&cyl, mode, id, spheres, radius);
}

/*
==================
sdst_create_scaled_piece

End mode 1 with both caps: the middle scaled by the factors, the lengths length, length x l2 at
the ends and length x l3 in the middle.
==================
*/
void sdst_create_scaled_piece(uint32_t segments, uint32_t type, float sx, float sy, float sz,
                              float fx, float fy, float fz, float length, float l2, float l3,
                              float offset, uint32_t ax, uint32_t ay, uint32_t az, uint32_t texture,
                              uint32_t final_switch, uint32_t mode, uint32_t *id, uint32_t spheres,
                              float *radius)
{
    SDT_cylinder_def cyl;
    sdst_init_block(&cyl, segments, type, 1, texture);
    // Only the middle takes the factors. For the canopy body, sx 100 with fx 1.2 gives 100, 120
    // and 100; length 300 with l2 2.0 and l3 1.5 gives ends of 600 and a middle of 450.
    const float x[3] = {sx, sx * fx, sx}, low[3] = {sy, sy * fy, sy}, up[3] = {sz, sz * fz, sz};
    sdst_set_scales(&cyl, x, low, up);
    cyl.length = length;
    cyl.length_ends = length * l2;
    cyl.length_mid = length * l3;
    cyl.translate[0] = offset;
    cyl.rotate[0] = ax;
    cyl.rotate[1] = ay;
    cyl.rotate[2] = az;
    cyl.text_mode = final_switch;
    sdst_lathe(&cyl, mode, id, spheres, radius);
}

/*
==================
sdst_finish_dome_piece

A cut sphere of radius 20 in the composite, stretched to the size and height, turned, textured
and made into a model.
==================
*/
void sdst_finish_dome_piece(SDT_comp_poly_def *comp, float size, float height, uint32_t ax,
                            uint32_t ay, uint32_t az, uint32_t texture, uint16_t left, uint16_t top,
                            uint16_t right, uint16_t bottom, uint32_t *id)
{
    // The sphere is made with radius 20, so dividing by 20 maps it onto the requested size. For
    // example, size 650 scales x and z by 32.5, while y follows the height separately.
    for (uint32_t v = 0; v < comp->vertex_count; ++v) {
        comp->vertices[v].x *= size / 20.0f;
        comp->vertices[v].z *= size / 20.0f;
        comp->vertices[v].y *= height / 20.0f;
    }
    sd_rotate_vertices(comp->vertex_count, comp->vertices, ax, ay, az);
    sd_set_face_text(comp->face_count, comp->faces, texture, left, top, right, bottom);
    comp->texture = texture;
    // Only the name is set here; the caller clears the composite first, and the caller also adds
    // the bounding spheres.
    std::strncpy(comp->name, "STATION COMP", sizeof comp->name - 1);
    sdvs_split_vertices(comp);
    sd_create_d3d_structure(id, comp);
}

namespace {

// The framed variant gets frame texels and the unframed one glass texels. The glass domes are
// built with 0 spheres and the framed ones with 100.
void sdst_dome(bool framed, float size, float height, uint32_t ax, int piece, uint32_t spheres)
{
    sdst_clear_comp();
    // Pointed caps, as the city dome has: every vertex on the sphere, so the dome keeps its height.
    sdsp_create_sphere(&sd_comp_poly, 20.0f, 1);
    sdsp_subdivide_sphere(&sd_comp_poly);
    if (framed) {
        sdsp_cut_framed_dome(&sd_comp_poly, 0.1f, 0);
        sdst_finish_dome_piece(&sd_comp_poly, size, height, ax, 0, 0, FRAME_TEXTURE, 251, 63, 253,
                               79, &sdst_piece_ids[piece]);
    } else {
        sdsp_cut_dome(&sd_comp_poly, 0);
        sdst_finish_dome_piece(&sd_comp_poly, size, height, ax, 0, 0, GLASS_TEXTURE, 0, 0, 18, 18,
                               &sdst_piece_ids[piece]);
    }
    sd_create_bounding_spheres(sdst_piece_ids[piece], spheres);
}

// A lathe whose solid, framed (columns) and glass (columns) versions are three pieces.
void sdst_frame_family(int solid, int frame, int glass, uint32_t segments, uint32_t type, float s,
                       float length, uint32_t columns_first, uint32_t columns_last, bool whole)
{
    uint32_t scratch_id = SP_NO_POLY_DEF;
    // Built in mode 0, so no model exists yet and the lathe is already both in the scratch piece
    // and in the composite.
    sdst_create_lathe_piece(segments, type, s, s, s, length, 0.0f, 2700, 0, 0, NONE, SWITCH, 0,
                            &scratch_id, 0, nullptr);
    // Faces per segment. With 12 segments and the 7-face profile this gives 7, and columns 1 to 5
    // are then kept.
    const uint32_t columns = sd_scratch_poly.face_count / (segments ? segments : 1);
    // A negative solid index skips the solid model, as for the centre frame, which has only frame
    // and glass variants.
    if (solid >= 0)
        sdst_make_model(solid, 100);
    // Refilled from the scratch piece because making the solid model changed the composite. The
    // glass variant below is refilled for the same reason after framing.
    sdst_comp_from_scratch();
    if (!whole)
        sdst_keep_columns(columns, columns_first, columns_last);
    sdst_frame_comp();
    sdst_make_model(frame, 100);
    sdst_comp_from_scratch();
    if (!whole)
        sdst_keep_columns(columns, columns_first, columns_last);
    sdst_glass_comp();
    sdst_make_model(glass, 100);
}

void sdst_ring_family(int solid, int frame, int glass, int inner, uint32_t step, float radius,
                      float inner_radius)
{
    uint32_t unused = SP_NO_POLY_DEF;
    // Outer ring in mode 0, shared by the solid, frame and glass models. With step 450 it is one
    // of 8 sectors, and with step 225 one of 16.
    sdst_create_ring_piece(10, 110, step, radius, 200, 50, 250, NONE, SWITCH, 0, &unused, 0,
                           nullptr);
    sdst_make_model(solid, 100);
    sdst_comp_from_scratch();
    sdst_frame_comp();
    sdst_make_model(frame, 100);
    sdst_comp_from_scratch();
    sdst_glass_comp();
    sdst_make_model(glass, 0);
    // The inner lining is made directly as a model in mode 1, on the inner radius and with its own
    // smaller scales.
    sdst_create_ring_piece(6, 110, step, inner_radius, 120, -20, 70, NONE, SWITCH, 1,
                           &sdst_piece_ids[inner], 0, nullptr);
}

void sdst_build_tops_and_centres()
{
    // Mode 1 makes the model inside the maker, so sdst_shape can read it right away.
    sdst_create_lathe_piece(14, 100, 900, 900, 900, 900, 0, 2700, 0, 0, NONE, SWITCH, 1,
                            &sdst_piece_ids[SDST_TOP1], 100, nullptr);
    sdst_shape(SDST_TOP1, 7, 2700, 0, 0, 940, 900);
    sdst_create_lathe_piece(14, 101, 1000, 1000, 1000, 500, 0, 2700, 0, 0, NONE, SWITCH, 1,
                            &sdst_piece_ids[SDST_TOP2], 100, nullptr);
    sdst_shape(SDST_TOP2, 7, 2700, 0, 0, 940, 900);
    sdst_frame_family(SDST_TOP3, SDST_TOP3_FRAME, SDST_TOP3_GLASS, 12, 106, 600, 750, 1, 5, false);
    sdst_shape(SDST_TOP3_GLASS, 4, 2700, 0, 0, 200, 0);
    sdst_create_lathe_piece(14, 120, 500, 500, 500, 750, 0, 2700, 0, 0, NONE, SWITCH, 1,
                            &sdst_piece_ids[SDST_BOTTOM], 100, nullptr);
    sdst_shape(SDST_BOTTOM, 4, 2700, 0, 0, 500, 750);
    const struct {
        int piece;
        uint32_t type;
        float length;
    } centres[] = {{SDST_CENTRE1, 105, 500}, {SDST_CENTRE2, 105, 800}, {SDST_CENTRE3, 106, 500}};
    for (const auto &c : centres) {
        sdst_create_lathe_piece(12, c.type, 200, 200, 200, c.length, 0, 2700, 0, 0, NONE, SWITCH, 1,
                                &sdst_piece_ids[c.piece], 100, nullptr);
        sdst_shape(c.piece, 4, 2700, 0, 0, 200, 0);
    }
    // -1: the centre family has no solid model of its own.
    sdst_frame_family(-1, SDST_CENTRE_FRAME1, SDST_CENTRE_GLASS1, 12, 106, 300, 750, 1, 5, false);
    sdst_shape(SDST_CENTRE_GLASS1, 4, 2700, 0, 0, 200, 0);
}

void sdst_build_rings_and_pods()
{
    // Ring sectors of 8 × 450 and big ring sectors of 16 × 225 each close a full 3600.
    sdst_ring_family(SDST_RING1, SDST_RING_FRAME1, SDST_RING_GLASS1, SDST_RING_INNER1, 450, 900,
                     1100);
    sdst_shape(SDST_RING1, 5, 900, 0, 0, 750, 1250);
    sdst_ring_family(SDST_BIG_RING1, SDST_BIG_RING_FRAME1, SDST_BIG_RING_GLASS1,
                     SDST_BIG_RING_INNER1, 225, 1850, 2050);
    sdst_shape(SDST_BIG_RING1, 5, 900, 0, 0, 1700, 2250);

    uint32_t unused = SP_NO_POLY_DEF;
    // The pod follows the ring family's sequence of solid, frame, glass and inner pieces, but on a
    // straight lathe instead of a bent ring.
    sdst_create_lathe_piece(10, 110, 400, 50, 250, 800, 0, 2700, 0, 0, NONE, SWITCH, 0, &unused, 0,
                            nullptr);
    sdst_make_model(SDST_POD1, 100);
    sdst_shape(SDST_POD1, 1, 2700, 0, 0, 0, 400);
    sdst_comp_from_scratch();
    sdst_frame_comp();
    sdst_make_model(SDST_POD_FRAME1, 100);
    sdst_comp_from_scratch();
    sdst_glass_comp();
    sdst_make_model(SDST_POD_GLASS1, 0);
    sdst_create_lathe_piece(10, 110, 190, -20, 70, 800, 0, 2700, 0, 0, NONE, SWITCH, 1,
                            &sdst_piece_ids[SDST_POD_INNER1], 0, nullptr);

    // A quarter ring (step 900 of 3600). sdst_lathe already copied the scratch piece, so the extra
    // turns below act on the scratch piece, and the copy is taken again to pick them up.
    sdst_create_ring_piece(10, 111, 900, 900, 200, 50, 250, NONE, SWITCH, 0, &unused, 0, nullptr);
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 450, 0);
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 0, 450);
    sdst_comp_from_scratch();
    sdst_make_model(SDST_CROSS1, 0);
    sdst_shape(SDST_CROSS1, 1, 0, 0, 0, 0, 250);
    // Same as the first cross, but with radius 700, turned 700 about y and 900 about z, and moved
    // -200 along y before it is copied again.
    sdst_create_ring_piece(10, 112, 900, 700, 300, 50, 250, NONE, SWITCH, 0, &unused, 0, nullptr);
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 700, 0);
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 0, 900);
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, -200, 0);
    sdst_comp_from_scratch();
    sdst_make_model(SDST_CROSS2, 0);
    sdst_shape(SDST_CROSS2, 1, 0, 0, 0, 0, 250);
}

void sdst_build_spokes()
{
    const struct {
        int piece;
        uint32_t type;
        float x, y, z, length;
        uint32_t az;
    } lathes[] = {{SDST_SPOKE1, 115, 90, 120, 120, 900, 0},
                  {SDST_SPOKE4, 115, 90, 120, 120, 1850, 0},
                  {SDST_SPOKE5, 117, 90, 90, 200, 900, 3150},
                  {SDST_SPOKE6, 117, 90, 90, 200, 650, 0}};
    for (const auto &l : lathes) {
        sdst_create_lathe_piece(12, l.type, l.x, l.y, l.z, l.length, 0, 0, 0, l.az, NONE, SWITCH, 1,
                                &sdst_piece_ids[l.piece], 100, nullptr);
        sdst_shape(l.piece, 4, 0, 0, 0, 150, 0);
    }
    const struct {
        int piece;
        float length;
    } spokes[] = {{SDST_SPOKE2, 1300}, {SDST_SPOKE3, 2100}};
    for (const auto &s : spokes) {
        // The offset equals the length, and the taper of 0.5 halves the start scales.
        sdst_create_spoke_piece(8, 115, 120, 80, 100, s.length, s.length, 0, 0, 0.5f, NONE, SWITCH,
                                1, &sdst_piece_ids[s.piece], 100, nullptr);
        sdst_shape(s.piece, 4, 0, 0, 0, 120, 0);
    }
}

void sdst_build_strips()
{
    const struct {
        int piece;
        uint32_t step;
        float radius, s, m;
    } rings[] = {{SDST_STRIP_R1, 350, 990, 220, 100},
                 {SDST_STRIP_R2, 350, 1090, 150, 30},
                 {SDST_STRIP_R3, 125, 1940, 220, 100},
                 {SDST_STRIP_R4, 125, 2040, 150, 30}};
    uint32_t unused = SP_NO_POLY_DEF;
    for (const auto &r : rings) {
        sdst_create_ring_piece(8, 140, r.step, r.radius, r.s, r.m, r.m, FRAME_TEXTURE, SWITCH, 0,
                               &unused, 0, &sdst_piece_radii[r.piece]);
        // Tilted 50 about y on the scratch piece, so the composite must be refilled from the
        // scratch piece before the model is made.
        sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 50, 0);
        sdst_comp_from_scratch();
        sdst_make_model(r.piece, 0);
    }
    sdst_create_lathe_piece(8, 140, 420, 100, 100, 700, 0, 2700, 0, 0, FRAME_TEXTURE, SWITCH, 1,
                            &sdst_piece_ids[SDST_POD_STRIP1], 0, &sdst_piece_radii[SDST_POD_STRIP1]);
    sdst_create_lathe_piece(8, 140, 350, 30, 30, 700, 0, 2700, 0, 0, FRAME_TEXTURE, SWITCH, 1,
                            &sdst_piece_ids[SDST_POD_STRIP2], 0, &sdst_piece_radii[SDST_POD_STRIP2]);
    sdst_create_lathe_piece(8, 140, 60, 150, 150, 600, 0, 0, 0, 900, FRAME_TEXTURE, SWITCH, 1,
                            &sdst_piece_ids[SDST_STRIP_S1], 0, &sdst_piece_radii[SDST_STRIP_S1]);
}

// One part of a joined spacer: the lathe's end scale, its two middle scales, its length and its
// turn about x, followed by the move applied to it before merging.
struct SDST_joined_lathe {
    float s, m1, m2, length;
    uint32_t ax;
    float dx, dy, dz;
};

// Three spacer lathes moved apart and joined in one model.
void sdst_joined_spacer(int piece, const SDST_joined_lathe (&parts)[3])
{
    // A fresh value-initialised piece is made on each call, so no parts of another spacer are
    // merged into it.
    auto joined_piece = std::make_unique<SDT_poly_def>();
    SDT_poly_def &joined = *joined_piece;
    uint32_t unused = SP_NO_POLY_DEF;
    for (const SDST_joined_lathe &p : parts) {
        // Each part is built in mode 0 with offset 100. Only the scratch piece is used from it,
        // and the composite copy made by the maker is replaced below.
        sdst_create_lathe_piece(10, 130, p.s, p.m1, p.m2, p.length, 100, p.ax, 0, 0, FRAME_TEXTURE,
                                SWITCH, 0, &unused, 0, nullptr);
        sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, p.dx, p.dy,
                              p.dz);
        sd_merge_poly_defs(&joined, &sd_scratch_poly);
    }
    // Set before the joined piece is added, so the frame texture is carried into the composite.
    joined.texture = FRAME_TEXTURE;
    sdst_clear_comp();
    sd_add_poly_def(&joined, &sd_comp_poly);
    sdst_make_model(piece, 0);
    sdst_shape(piece, 1, 0, 0, 0, 290, 0);
}

void sdst_build_spacers()
{
    sdst_create_lathe_piece(10, 130, 240, 90, 290, 100, 50, 0, 0, 2700, FRAME_TEXTURE, SWITCH, 1,
                            &sdst_piece_ids[SDST_SPACER_R1], 0, nullptr);
    sdst_shape(SDST_SPACER_R1, 4, 0, 0, 2700, 290, 0);
    sdst_joined_spacer(SDST_SPACER_R2, {{240, 90, 490, 200, 900, 0, 100, 0},
                                        {140, 50, 390, 200, 900, 300, -200, 100},
                                        {140, 50, 390, 200, 900, -300, 400, 100}});
    sdst_joined_spacer(SDST_SPACER_R3, {{340, 90, 390, 200, 1200, 0, -270, 100},
                                        {340, 90, 390, 200, 900, 0, 0, 120},
                                        {240, 50, 290, 200, 450, 0, 380, 440}});
    uint32_t unused = SP_NO_POLY_DEF;
    sdst_create_lathe_piece(10, 130, 440, 90, 290, 100, 0, 2700, 0, 0, FRAME_TEXTURE, SWITCH, 0,
                            &unused, 0, nullptr);
    // Moved -50 along y after the maker had already copied the scratch piece, hence the second
    // copy.
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, -50, 0);
    sdst_comp_from_scratch();
    sdst_make_model(SDST_POD_SPACER1, 0);
    sdst_shape(SDST_POD_SPACER1, 4, 2700, 0, 0, 440, 0);

    const struct {
        int piece;
        uint32_t segments;
        float s, length;
        uint32_t ax;
        float a;
    } plain[] = {{SDST_SPACER_C1, 10, 140, 100, 2700, 440}, {SDST_SPACER_C2, 10, 240, 100, 2700, 240},
                 {SDST_SPACER_C4, 14, 530, 100, 2700, 530}, {SDST_SPACER_C3, 14, 960, 150, 2700, 960},
                 {SDST_SPACER_C5, 10, 240, 100, 0, 240},    {SDST_SPACER_C6, 14, 530, 100, 0, 530},
                 {SDST_SPACER_C7, 20, 750, 120, 0, 750}};
    for (const auto &p : plain) {
        sdst_create_lathe_piece(p.segments, 130, p.s, p.s, p.s, p.length, 0, p.ax, 0, 0,
                                FRAME_TEXTURE, SWITCH, 1, &sdst_piece_ids[p.piece], 0, nullptr);
        sdst_shape(p.piece, 4, p.ax, 0, 0, p.a, 0);
    }
    const struct {
        int piece;
        float s, a;
    } comp_rings[] = {{SDST_COMP_RING1, 1040, 890}, {SDST_COMP_RING2, 1740, 1590}};
    for (const auto &c : comp_rings) {
        // Both rings use 20 segments of type 114, turned 900 about x, and the shape takes both the
        // a value and the scale.
        sdst_create_lathe_piece(20, 114, c.s, c.s, c.s, 100, 0, 900, 0, 0, FRAME_TEXTURE, SWITCH, 1,
                                &sdst_piece_ids[c.piece], 0, nullptr);
        sdst_shape(c.piece, 5, 900, 0, 0, c.a, c.s);
    }
}

void sdst_build_domes()
{
    sdst_create_lathe_piece(14, 125, 700, 700, 700, 1200, 0, 0, 0, 0, NONE, SWITCH, 1,
                            &sdst_piece_ids[SDST_BS1], 100, nullptr);
    sdst_shape(SDST_BS1, 7, 0, 0, 0, 700, 1200);
    // The bubble's glass and frame share size and height, both turned 900 about x to match the
    // lathe below them.
    sdst_dome(false, 658.82355f, 650, 900, SDST_BS_GLASS1, 0);
    sdst_shape(SDST_BS_GLASS1, 7, 900, 0, 0, 658.82355f, 650);
    sdst_dome(true, 658.82355f, 650, 900, SDST_BS_FRAME1, 100);
    sdst_create_lathe_piece(30, 130, 1900, 1900, 1900, 160, 0, 2700, 0, 0, FRAME_TEXTURE, SWITCH, 1,
                            &sdst_piece_ids[SDST_SPACER_C8], 0, nullptr);
    sdst_shape(SDST_SPACER_C8, 4, 2700, 0, 0, 1900, 0);
    // The large dome is not turned, and its shape is given 2060 rather than its size.
    sdst_dome(false, 1788.2354f, 650, 0, SDST_DOME_GLASS1, 0);
    sdst_shape(SDST_DOME_GLASS1, 6, 2700, 0, 0, 2060, 650);
    sdst_dome(true, 1788.2354f, 650, 0, SDST_DOME_FRAME1, 100);
}

// The canopy template sized and bent into one sector of a ring, in the scratch piece.
void sdst_bend_canopy(int32_t angle, float radius)
{
    // Copies the template by assignment into the scratch piece, so the template itself is never
    // changed. The bend treats the vertices as the 6 × 7 grid that the loader checked.
    sd_scratch_poly = *sdst_canopy_template;
    sd_scratch_poly.texture = NONE;
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 300, 150, 500);
    sd_bend_vertex_grid(sd_scratch_poly.vertices, CANOPY_ROWS, CANOPY_COLUMNS, 0, angle, 0, radius,
                        0, 0, 0.0f);
}

void sdst_build_canopies()
{
    const struct {
        int glass, frame;
        int32_t angle;
        float radius, a, b;
    } bent[] = {{SDST_CANOPY_GLASS1, SDST_CANOPY_FRAME1, 450, 1600, 1300, 2000},
                {SDST_CANOPY_GLASS2, SDST_CANOPY_FRAME2, 225, 2400, 2050, 2900}};
    for (const auto &c : bent) {
        // The glass is made first. The frame then starts again from the scratch piece, because
        // texturing the glass changed the composite.
        sdst_bend_canopy(c.angle, c.radius);
        sdst_comp_from_scratch();
        sdst_glass_comp();
        sdst_make_model(c.glass, 0);
        sdst_shape(c.glass, 5, 900, 0, 0, c.a, c.b);
        sdst_comp_from_scratch();
        sdst_frame_comp();
        sdst_make_model(c.frame, 100);
    }

    uint32_t unused = SP_NO_POLY_DEF;
    // The spoke is built in mode 0 and tapered 1.5 at the start, turned 900 about y, and its
    // texels remapped into the frame strip.
    sdst_create_spoke_piece(8, 116, 30, 10, 50, 300, 50, 0, 0, 1.5f, NONE, SWITCH, 0, &unused, 0,
                            nullptr);
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 900, 0);
    sd_map_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, sdst_spoke_text_rect, 0);
    // Kept aside in its own piece because the next maker overwrites the scratch piece.
    auto spoke = std::make_unique<SDT_poly_def>(sd_scratch_poly);

    sdst_create_scaled_piece(10, 21, 100, 100, 120, 1.2f, 1.2f, 1.2f, 300, 2.0f, 1.5f, 0, 0, 2700,
                             0, NONE, SWITCH, 0, &unused, 0, nullptr);
    // The body has 10 segments, so this gives faces per segment, and the four columns 0 to 3 are
    // kept for both the frame and the glass.
    const uint32_t columns = sd_scratch_poly.face_count / 10;
    sdst_keep_columns(columns, 0, 3);
    sdst_frame_comp();
    // The spoke is added after framing, so it keeps its own remapped texels rather than the frame
    // strip.
    sd_add_poly_def(spoke.get(), &sd_comp_poly);
    sdst_make_model(SDST_CANOPY_FRAME3, 100);
    sdst_comp_from_scratch();
    sdst_keep_columns(columns, 0, 3);
    sdst_glass_comp();
    sdst_make_model(SDST_CANOPY_GLASS3, 0);
    sdst_shape(SDST_CANOPY_GLASS3, 4, 0, 0, 0, 500, 0);
}

void sdst_build_screen()
{
    // Copied from the template, so the template stays unscaled for any later rebuild.
    sd_scratch_poly = *sdst_screen_template;
    sd_scratch_poly.texture = SCREEN_TEXTURE;
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 144, 99, 20);
    sdst_comp_from_scratch();
    sdst_make_model(SDST_SCREEN1, 0);
    sdst_shape(SDST_SCREEN1, 1, 0, 0, 0, 0, 144);
}

void sdst_create_arm_pieces()
{
    // Six entries per arm, as many as the lathe's segments, handed to sd_flatten_rings with a
    // count of 6.
    const MTT_vector tables[2][6] = {
        {{500, 500, 0}, {500, -100, 0}, {-1250, -300, 0}, {-1250, -200, 0}, {-200, 200, 0},
         {-300, 700, 0}},
        {{500, 500, 0}, {500, -100, 0}, {-550, -500, 0}, {-550, -400, 0}, {100, 0, 0},
         {100, 600, 0}}};
    const int pieces[2] = {SDST_ARM1, SDST_ARM2};
    for (int arm = 0; arm < 2; ++arm) {
        uint32_t unused = SP_NO_POLY_DEF;
        sdst_create_lathe_piece(6, 130, 240, 90, 290, 100, 50, 0, 0, 0, FRAME_TEXTURE, SWITCH, 0,
                                &unused, 0, nullptr);
        sd_flatten_rings(&sd_scratch_poly, tables[arm], 6);
        // A turn of 1800, half of the 3600 full turn, about y. The shape is given the same 1800
        // about y.
        sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 1800, 0);
        sdst_comp_from_scratch();
        sdst_make_model(pieces[arm], 0);
        sdst_shape(pieces[arm], 1, 0, 1800, 0, 0, 290);
    }
}

} // namespace

/*
==================
sdst_load_earthwork_mesh

The ground template into the surface's base mesh: x and y scaled to the radius, z to the height,
each face a triangle of the given kind.
==================
*/
void sdst_load_earthwork_mesh(const SDT_poly_def *ground, uint32_t kind, float height, float radius)
{
    // fr_base_poly must have room for the template's vertex and face counts, because both are
    // copied without a limit.
    FRT_fractal_poly *mesh = fr_base_poly;
    mesh->vertex_count = ground->vertex_count;
    mesh->face_count = ground->face_count;
    for (uint32_t v = 0; v < ground->vertex_count; ++v) {
        const SDT_vertex &t = ground->vertices[v];
        // For example, with radius 650 and height 100, the template vertex (1, 0, 0.5) becomes
        // (650, 0, 50).
        mesh->vertices[v] = {t.x * radius, t.y * radius, t.z * height};
        // The template's vertices are positions only, so its direction from the centre stands in
        // for the normal; the flattening that follows sets every normal straight up anyway.
        float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
        // A vertex at the origin keeps its zero vector instead of being divided by zero.
        mesh->directions[v] = length > 0.0f ? MTT_vector{t.x / length, t.y / length, t.z / length} : t;
    }
    for (uint32_t f = 0; f < ground->face_count; ++f) {
        FRT_fractal_face &face = mesh->faces[f];
        // Each face is reset first so nothing from an earlier mesh survives, and then takes its
        // three corners from the template. The loader has already checked that these indices are
        // in range.
        face = FRT_fractal_face{};
        face.type = static_cast<uint8_t>(kind);
        for (int c = 0; c < 3; ++c)
            face.vertex[c] = ground->faces[f].vertex[c];
        // Each base face maps to itself.
        fr_db->base_face[f] = f;
    }
}

/*
==================
sdst_create_earthwork_piece

A circular garden ground: the template flattened on top, roughened once by the surface builder
(passes 1, k 1.0, roughness the surface value, h 1.0; the detail is not used), and its rim pushed
out to the exact radius.
==================
*/
void sdst_create_earthwork_piece(const SDT_poly_def *ground, uint32_t kind, uint32_t, float surface,
                                 float height, float radius, uint32_t *id)
{
    // Without the surface builder's buffers nothing is built and *id is left as it was.
    if (!fr_base_poly || !fr_db)
        return;
    sdst_load_earthwork_mesh(ground, kind, height, radius);
    FRT_fractal_poly *mesh = fr_base_poly;
    for (uint32_t v = 0; v < mesh->vertex_count; ++v) {
        // Anything above z 0 is lifted to the full height, so the top is flat and only the
        // underside keeps the template's shape.
        if (mesh->vertices[v].z > 0.0f)
            mesh->vertices[v].z = height;
        mesh->directions[v] = {0.0f, 0.0f, 1.0f};
    }
    // The following code reads the built surface from sd_comp_poly.
    sdbd_create_surface_piece(1, 1.0f, surface, 1.0f);
    std::strncpy(sd_comp_poly.name, "STATION COMP", sizeof sd_comp_poly.name - 1);
    for (uint32_t v = 0; v < sd_comp_poly.vertex_count; ++v) {
        SDT_vertex &p = sd_comp_poly.vertices[v];
        float d = std::sqrt(p.x * p.x + p.y * p.y);
        // Only vertices beyond 85% of the radius are moved. For radius 650 the threshold is 552.5,
        // so a vertex at distance 600 is scaled by 650/600 to sit exactly on the rim, while one at
        // 500 stays where it is.
        if (d > 0.85f * radius) {
            p.x *= radius / d;
            p.y *= radius / d;
        }
    }
    // An empty surface leaves *id untouched and gives no model.
    if (sd_comp_poly.face_count == 0)
        return;
    sdvs_split_vertices(&sd_comp_poly);
    sd_create_d3d_structure(id, &sd_comp_poly);
    // The ground texture is set on the model after it is made, not on the composite.
    sdbd_set_pd_texture(*id, GROUND_TEXTURE);
}

/*
==================
sdst_load_piece_templates

The canopy, screen and ground templates. The builders index the canopy's 6 x 7 vertex grid and
the frames' 12 x 7 face grid of profile 106, so any other shape stops the start-up.
==================
*/
void sdst_load_piece_templates()
{
    // Load order matters: the three pointers below are fixed to slots 0, 1 and 2.
    sd_load_poly_template("objects/station_canopy1.txt", 145, &sdst_templates[0]);
    sd_load_poly_template("objects/station_screen1.txt", 150, &sdst_templates[1]);
    sd_load_poly_template("objects/station_earth.txt", 126, &sdst_templates[2]);
    sdst_canopy_template = &sdst_templates[0];
    sdst_screen_template = &sdst_templates[1];
    sdst_earth_template = &sdst_templates[2];
    if (sdst_canopy_template->vertex_count != CANOPY_ROWS * CANOPY_COLUMNS)
        LOG_FATAL("Station template not a 6 x 7 grid : %s ( %u vertices )",
                  "objects/station_canopy1.txt", sdst_canopy_template->vertex_count);
    // The cylinder type table ends at the 0xFFFFFFFF sentinel, and only the rows of the frame
    // profile type are checked.
    for (const SDT_cylinder_type *row = sd_cylinder_types; row->type != 0xFFFFFFFFu; ++row)
        if (row->type == FRAME_PROFILE_TYPE && row->profile->face_count != FRAME_PROFILE_FACES)
            LOG_FATAL("Station template not 7 faces a segment : %s ( %u faces )", row->file,
                      row->profile->face_count);
    // Each earth face's three corners must index existing vertices, because
    // sdst_load_earthwork_mesh copies them unchecked.
    for (uint32_t f = 0; f < sdst_earth_template->face_count; ++f)
        for (int c = 0; c < 3; ++c)
            if (sdst_earth_template->faces[f].vertex[c] >= sdst_earth_template->vertex_count)
                LOG_FATAL("Station template face past its vertices : %s",
                          "objects/station_earth.txt");
}

/*
==================
sdst_create_station_plants

The three garden tree models of a seed; each call reseeds the one generator.
==================
*/
void sdst_create_station_plants(uint32_t seed)
{
    for (uint32_t k = 0; k < SDST_TREES; ++k)
        ve_create_station_tree(seed, k, &sdst_tree_ids[k]);
}

/*
==================
sdst_create_station_pieces

Builds the catalogue once at start-up, then writes its report. Built again, it gives back every
model it held first.
==================
*/
void sdst_create_station_pieces()
{
    // Every old model is freed first, every shape is reset to kind -1 and every radius to 0, so a
    // rebuild starts from the same state as the first build.
    for (uint32_t &id : sdst_piece_ids)
        sdbd_free_pd_id(&id);
    for (uint32_t &id : sdst_tree_ids)
        sdbd_free_pd_id(&id);
    for (SDT_comp_shape &s : sdst_piece_shapes) {
        s = SDT_comp_shape{};
        s.kind = -1;
    }
    for (float &r : sdst_piece_radii)
        r = 0.0f;
    sdst_clear_comp();
    // The trees are built before the template check, so they exist even when the pieces are not
    // built.
    sdst_create_station_plants(0);
    // Stopping here leaves every piece id freed and every shape reset.
    if (!sdst_canopy_template) {
        LOG_ERROR("Station templates not loaded");
        return;
    }
    // The builders share the scratch piece and the composite, so they run strictly one after
    // another; each one overwrites what the previous left.
    sdst_build_tops_and_centres();
    sdst_build_rings_and_pods();
    sdst_build_spokes();
    sdst_build_strips();
    sdst_build_spacers();
    sdst_build_domes();
    sdst_build_canopies();
    sdst_build_screen();
    // Both grounds use kind 3, surface 10 and height 100, and differ only in radius (650 and
    // 1720). The unnamed fourth argument is ignored.
    sdst_create_earthwork_piece(sdst_earth_template, 3, 100, 10, 100, 650,
                                &sdst_piece_ids[SDST_EARTHWORK1]);
    sdst_create_earthwork_piece(sdst_earth_template, 3, 100, 10, 100, 1720,
                                &sdst_piece_ids[SDST_EARTHWORK2]);
    sdst_create_arm_pieces();

    for (const SDST_report_line &line : sdst_report) {
        // Lines with piece -1 skip the model lookup altogether.
        SPT_d3d_poly_def *model = line.piece < 0 ? nullptr : sdbd_model(sdst_piece_ids[line.piece]);
        if (model)
            ut_diag("\n%-20.20s : No Vert %5d  Indexed %5d", line.name,
                    static_cast<int>(model->vertex_count), static_cast<int>(model->index_count));
        else
            ut_diag("\n%-20.20s : NOT USED", line.name);
    }
}
