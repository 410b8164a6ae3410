// A planet's atmosphere: its cloud type, colours and fog, its shell model, and the system's six
// atmosphere textures.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/profile.h"
#include "galaxy/galaxy.h"
#include "scene/scene.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int PLAT_PROF_ATMOS = 133;
constexpr uint32_t PLAT_SHELL_VERTICES = 600;
constexpr float PLAT_SHELL_SCALE = 1.07f;
constexpr uint16_t PLAT_TEXT_SIZE = 512; // the sphere's texture coordinates are laid out for this
constexpr int32_t PLAT_PROGRESS_POSITION = 2;

struct PLATT_scheme {
    uint8_t sky_tint[3];
    uint8_t cloud[3];
    uint8_t sky[3];
    uint32_t fog;
    uint32_t dark_fog;
};

constexpr PLATT_scheme PLAT_SCHEMES[3] = {
    {{69, 87, 134}, {255, 255, 255}, {53, 99, 255}, 0xFFFFFF, 0x404040},
    {{60, 138, 71}, {60, 254, 254}, {100, 211, 211}, 0x00FFFF, 0x002020},
    {{133, 44, 57}, {255, 44, 255}, {151, 0, 29}, 0x96001D, 0x200010},
};

uint32_t plat_rnd(uint32_t n)
{
    return mt_rand() % n;
}

float plat_channel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

// The density in float: 0.5 to 1.48.
float plat_draw_density()
{
    return static_cast<float>(plat_rnd(50)) / 50.0f + 0.5f;
}

RNT_poly *plat_find_free_poly()
{
    for (int i = 0; rn_polys && i < RN_MAX_POLYS; ++i)
        if (!rn_polys[i].in_use)
            return &rn_polys[i];
    return nullptr;
}

} // namespace

/*
==================
plat_det_atmos_detail

The drawn values first, from the planet's own seed; then a system file's atmosphere wherever the
file gave one. Only stored types 100-105 name a cloud texture: a type below 0 in the file would
otherwise pick an unrelated slot.
==================
*/
void plat_det_atmos_detail(PLT_planet *planet)
{
    mt_srand(pl_det_planet_seed(planet));
    uint32_t scheme = 0;
    float density = 1.0f;
    uint32_t type = planet->type;
    if (pl_is_rock(type)) {
        scheme = plat_rnd(3);
        planet->atmos_texture = 100 + plat_rnd(6);
        density = plat_draw_density();
    } else if (pl_is_desert(type)) {
        planet->atmos_texture = 100 + plat_rnd(6);
        density = plat_draw_density();
    } else {
        planet->atmos_texture = 100 + plat_rnd(6);
    }
    planet->fog_density = density;
    const PLATT_scheme &s = PLAT_SCHEMES[scheme];
    for (int k = 0; k < 3; ++k) {
        planet->atmos_sky_tint[k] = static_cast<float>(s.sky_tint[k]) / 255.0f;
        planet->atmos_cloud_colour[k] = static_cast<float>(s.cloud[k]) / 255.0f;
        planet->sky_colour[k] = s.sky[k];
    }
    planet->fog_colour = s.fog;
    planet->dark_fog_colour = s.dark_fog;

    if (planet->atmos_file_type >= 100 && planet->atmos_file_type < 106)
        planet->atmos_texture = planet->atmos_file_type;
    if (planet->file_sky_tint)
        for (int k = 0; k < 3; ++k)
            planet->atmos_sky_tint[k] = plat_channel(planet->file_sky_tint, 16 - 8 * k);
    if (planet->file_cloud_colour)
        for (int k = 0; k < 3; ++k)
            planet->atmos_cloud_colour[k] = plat_channel(planet->file_cloud_colour, 16 - 8 * k);
    if (planet->file_sky_colour)
        for (int k = 0; k < 3; ++k)
            planet->sky_colour[k] = static_cast<uint8_t>(planet->file_sky_colour >> (16 - 8 * k));
    if (planet->file_fog_colour) {
        uint32_t c = planet->file_fog_colour & 0xFFFFFF;
        planet->fog_colour = c;
        planet->dark_fog_colour = (((c >> 16) & 0xFF) >> 2) << 16 | (((c >> 8) & 0xFF) >> 2) << 8 | (c & 0xFF) >> 2;
    }
    if (planet->file_fog_density > 0.0f && planet->file_fog_density < 4.0f)
        planet->fog_density = planet->file_fog_density;
}

/*
==================
plat_create_planet_atmos

A rebuild reuses the shell's placed model, id and record. A failure is told only by the result;
the planet then keeps the shell it had.
==================
*/
int plat_create_planet_atmos(PLT_planet *planet, uint32_t)
{
    ut_start_profile(PLAT_PROF_ATMOS);
    RNT_poly *poly = planet->atmos_poly;
    uint32_t id = SP_NO_POLY_DEF;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (poly && sp_poly_table && poly->poly_def_id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) &&
        sp_poly_table[poly->poly_def_id].model) {
        id = poly->poly_def_id;
        model = sp_poly_table[id].model;
        size_class = sp_poly_table[id].size_class;
    } else {
        poly = plat_find_free_poly();
        if (poly)
            id = sp_find_free_poly_def_table();
        if (!poly || id == SP_NO_POLY_DEF ||
            sp_find_free_poly_def(PLAT_SHELL_VERTICES, &model, &size_class) != 0) {
            ut_end_profile(PLAT_PROF_ATMOS);
            return 1;
        }
    }
    *poly = {};
    poly->x = planet->x;
    poly->y = planet->y;
    poly->z = planet->z;
    poly->scale = 1.0f;
    poly->right[2] = 1.0f;
    poly->up[1] = poly->up[2] = 1.0f;
    poly->forward[2] = 1.0f;
    poly->kind = RN_KIND_ATMOSPHERE;
    poly->colour = 0xDF0000;
    poly->in_use = 1;
    poly->render_mode = 0;
    poly->texture_address = 1;
    poly->poly_def_id = SP_NO_POLY_DEF;
    planet->atmos_poly = poly;

    SDT_comp_poly_def *mesh = pl_temp_planet;
    std::memcpy(mesh, pl_medium_planet, sizeof *mesh);
    float scale = planet->radius / 20.0f;
    for (uint32_t i = 0; i < mesh->vertex_count && i < static_cast<uint32_t>(SD_COMP_MAX); ++i) {
        SDT_vertex &v = mesh->vertices[i];
        v = {v.x * scale * PLAT_SHELL_SCALE, v.y * scale * PLAT_SHELL_SCALE,
             v.z * scale * PLAT_SHELL_SCALE};
    }
    mesh->radius = planet->radius * PLAT_SHELL_SCALE;
    plat_det_atmos_detail(planet);
    BMT_texture *clouds = &bm_textures[TX_SLOT_ATMOS];
    uint32_t ref = sd_texture_ref(clouds);
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(SD_COMP_MAX); ++f)
        mesh->faces[f].texture = mesh->faces[f].texture2 = ref;
    ut_end_profile(PLAT_PROF_ATMOS);

    uint16_t width = clouds->width, height = clouds->height;
    clouds->width = clouds->height = PLAT_TEXT_SIZE;
    std::snprintf(mesh->name, sizeof mesh->name, "%s", "ATMOSPHERE");
    sdvs_split_vertices(mesh);
    in_convert_poly_def(mesh, model);
    clouds->width = width;
    clouds->height = height;
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    poly->poly_def_id = id;
    return 0;
}

/*
==================
plat_create_atmos_texts

Only the templates that exist are used: a shorter set leaves the rest of the six slots as they were.
==================
*/
void plat_create_atmos_texts(int32_t star)
{
    if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    if (!tx_planet_atmos_temp || tx_planet_atmos_count == 0) {
        LOG_ERROR("No atmosphere texture templates");
        return;
    }
    uint32_t hip = static_cast<uint32_t>(gl_galaxy_db[star].hip_id);
    if (sl_show_progress)
        wn_show_progress("CREATING : Atmospheric Textures", 10, PLAT_PROGRESS_POSITION);
    // Built beside the rest of the arrival and joined before the slots are drawn (on one thread, at
    // once): nothing after this in the jump draws from the generator before seeding it again. The
    // six are under way together, so the box shows one step for them rather than one per texture.
    TXT_text_map_order orders[6];
    uint32_t count = 0;
    for (uint32_t k = 0; k < 6 && k < tx_planet_atmos_count; ++k)
        orders[count++] = {&tx_planet_atmos_temp[k], &bm_textures[TX_SLOT_ATMOS + k], hip + k * 8192u};
    txut_start_text_maps(orders, count);
}
