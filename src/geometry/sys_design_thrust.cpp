// The shared engine-flame ("THRUST") models and the animal designer's animation resampling.
#include "geometry/geometry.h"

#include "platform/platform.h"

#include <cstring>

SDT_cylinder_def sd_thrust_cyl;
uint32_t sd_thrust_pd_ids[SD_THRUST_MODELS];

namespace {

// One pair of flame models: the inner and the outer flame in one composite, converted twice.
void sd_create_thrust_pair(uint32_t *ids)
{
    uint32_t texture = sd_texture_ref(&bm_textures[SD_THRUST_TEXTURE_SLOT]);
    struct {
        uint32_t type;
        float scale, length;
    } const flames[2] = {{161, 0.3f, 3.0f}, {160, 1.0f, 7.0f}};
    sd_comp_poly.vertex_count = 0;
    sd_comp_poly.face_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
    for (const auto &flame : flames) {
        sd_thrust_cyl.type = flame.type;
        sd_thrust_cyl.mid_x = flame.scale;
        sd_thrust_cyl.mid_y_low = flame.scale;
        sd_thrust_cyl.mid_y_up = flame.scale;
        sd_thrust_cyl.length = flame.length;
        sd_create_distorted_cylinder(&sd_scratch_poly, &sd_thrust_cyl);
        sd_scratch_poly.texture = texture;
        sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    }
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strcpy(sd_comp_poly.name, "THRUST");
    sdvs_split_vertices(&sd_comp_poly);
    ids[0] = SD_NO_ID;
    sd_create_d3d_istructure(&ids[0], &sd_comp_poly);
    ids[1] = SD_NO_ID;
    sd_create_d3d_istructure(&ids[1], &sd_comp_poly);
}

} // namespace

/*
==================
sd_create_thrust_objects

The six flame models every ship's engines copy: two for each of three directions (unturned,
turned 180 degrees about x, turned 90 degrees).
==================
*/
void sd_create_thrust_objects()
{
    for (const SDT_cylinder_type *row = sd_cylinder_types; row->profile; ++row)
        if (row->type == 160 || row->type == 161)
            sd_load_poly_template(row->file, row->type, row->profile);

    sd_init_cylinder_def(&sd_thrust_cyl);
    sd_thrust_cyl.segments = 10;
    sd_thrust_cyl.type = 160;
    sd_thrust_cyl.end_mode = 0;
    sd_thrust_cyl.start_switch = 1;
    sd_thrust_cyl.end_switch = 1;
    sd_thrust_cyl.start_x = sd_thrust_cyl.mid_x = sd_thrust_cyl.end_x = 1.0f;
    sd_thrust_cyl.start_y_low = sd_thrust_cyl.mid_y_low = sd_thrust_cyl.end_y_low = 1.0f;
    sd_thrust_cyl.start_y_up = sd_thrust_cyl.mid_y_up = sd_thrust_cyl.end_y_up = 1.0f;
    sd_thrust_cyl.length_ends = sd_thrust_cyl.length;
    sd_thrust_cyl.length_mid = sd_thrust_cyl.length;
    sd_thrust_cyl.text_mode = 0;
    sd_thrust_cyl.texture = sd_texture_ref(&bm_textures[SD_THRUST_TEXTURE_SLOT]);
    std::memset(sd_thrust_cyl.reserved1, 0, sizeof sd_thrust_cyl.reserved1);

    sd_create_thrust_pair(&sd_thrust_pd_ids[0]);
    sd_thrust_cyl.rotate[0] = 1800;
    sd_create_thrust_pair(&sd_thrust_pd_ids[2]);
    sd_thrust_cyl.rotate[0] = 900;
    sd_create_thrust_pair(&sd_thrust_pd_ids[4]);
}

/*
==================
sd_det_angle_step

The signed change per step from a to b the short way round; exactly half a turn goes backwards
from a <= b. Division truncates toward zero.
==================
*/
int32_t sd_det_angle_step(int32_t from, int32_t to, int32_t steps)
{
    if (steps < 1)
        return 0;
    if (from <= to && to - from >= 1800)
        return (to - (from + 3600)) / steps;
    if (from > to && from - to >= 1800)
        return (to + 3600 - from) / steps;
    return (to - from) / steps;
}

