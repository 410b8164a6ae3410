// Trees and plants in four levels of detail.
#include "life/life.h"

#include "base/maths.h"
#include "geometry/geometry.h"


namespace {

constexpr uint32_t VE_TREE_SLOT = 66;
constexpr uint32_t VE_TRUNK_TYPE = 115; // a plain closed cylinder

} // namespace

void ve_init() {}

void ve_create_tree(int, int, int, int, float) {}

void ve_draw_vegetation(int) {}

/*
==================
ve_create_station_tree

A stand-in until the tree designer comes: a trunk under a round crown, its size by the drawn
kind, stood upright (x angle 900) as the gardens place it. One draw after the reseed, as the
designer's first draw chooses the kind.
==================
*/
void ve_create_station_tree(uint32_t seed, uint32_t k, uint32_t *poly_def_id)
{
    mt_srand(seed + k * 8192u);
    const uint32_t kind = mt_rand() % 10;
    const float radius = static_cast<float>(10 + kind) * 15.0f;
    const uint32_t texture = VE_TREE_SLOT + 1;

    SDT_comp_poly_def *comp = &sd_comp_poly;
    comp->vertex_count = comp->face_count = comp->d3d_vertex_bound = 0;
    sdsp_create_sphere(comp, radius * 0.5f, 0);
    sd_translate_vertices(comp->vertex_count, comp->vertices, 0.0f, 0.0f, -radius * 1.3f);
    sd_rotate_vertices(comp->vertex_count, comp->vertices, 900, 0, 0);

    SDT_cylinder_def cyl{};
    sd_init_cylinder_def(&cyl);
    cyl.segments = 6;
    cyl.type = VE_TRUNK_TYPE;
    cyl.end_mode = 0;
    cyl.start_x = cyl.mid_x = cyl.end_x = radius * 0.1f;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = radius * 0.1f;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = radius * 0.1f;
    cyl.length = cyl.length_ends = cyl.length_mid = radius;
    cyl.texture = texture;
    cyl.rotate[0] = 900;
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    sd_add_poly_def(&sd_scratch_poly, comp); // brings every face and vertex normal up to date

    sd_set_face_text(comp->face_count, comp->faces, texture, 0, 0, 255, 255);
    comp->texture = texture;
    sd_create_split_d3d_structure(poly_def_id, comp);
}

/*
==================
ve_create_building_tree

A city garden's tree until the tree designer comes: the station stand-in of the reseed seed +
number x 8192, laid the other way up (x angle 2700) as buildings stand, at the caller's scale.
==================
*/
void ve_create_building_tree(uint32_t seed, uint32_t number, uint32_t *poly_def_id, float scale)
{
    mt_srand(seed + number * 8192u);
    const uint32_t kind = mt_rand() % 10;
    const float radius = static_cast<float>(10 + kind) * 15.0f * scale;
    const uint32_t texture = VE_TREE_SLOT + 1;

    SDT_comp_poly_def *comp = &sd_comp_poly;
    comp->vertex_count = comp->face_count = comp->d3d_vertex_bound = 0;
    sdsp_create_sphere(comp, radius * 0.5f, 0);
    sd_translate_vertices(comp->vertex_count, comp->vertices, 0.0f, 0.0f, -radius * 1.3f);
    sd_rotate_vertices(comp->vertex_count, comp->vertices, 2700, 0, 0);

    SDT_cylinder_def cyl{};
    sd_init_cylinder_def(&cyl);
    cyl.segments = 6;
    cyl.type = VE_TRUNK_TYPE;
    cyl.end_mode = 0;
    cyl.start_x = cyl.mid_x = cyl.end_x = radius * 0.1f;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = radius * 0.1f;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = radius * 0.1f;
    cyl.length = cyl.length_ends = cyl.length_mid = radius;
    cyl.texture = texture;
    cyl.rotate[0] = 2700;
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    sd_add_poly_def(&sd_scratch_poly, comp);

    sd_set_face_text(comp->face_count, comp->faces, texture, 0, 0, 255, 255);
    comp->texture = texture;
    sd_create_split_d3d_structure(poly_def_id, comp);
}
