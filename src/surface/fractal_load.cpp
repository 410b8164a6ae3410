// Loading a planet's close-up surface: the base mesh from the planet's model and the per-planet
// values every later step reads.
#include "surface/surface.h"

#include "base/log.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"

#include <cmath>
#include <cstring>

uint8_t fr_phase = 0;
float fr_face_area = 0.0f;
float fr_min_cut_radius = 0.0f;
float fr_crater_scale = 0.0f;
float fr_volcano_scale = 0.0f;
uint32_t fr_water = 0;
TXT_text_layer fr_noise_layer = {};
float fr_noise_lattice[TX_LATTICE_SIZE] = {};
uint32_t fr_colour_ramps[FR_RAMPS][FR_RAMP_SIZE] = {};
void *fr_height_guard = nullptr;
void (*fr_set_planet_explored)(int star, int planet) = nullptr;

namespace {

constexpr int FR_HEIGHT_SLOT = 86; // "textures/planets/height.bmp"
const TXT_text_temp *fr_template = nullptr;

struct FR_hash {
    uint32_t value = 2166136261u;
    void add(const void *data, size_t size)
    {
        const uint8_t *bytes = static_cast<const uint8_t *>(data);
        for (size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 16777619u;
        }
    }
};

// Why a planet has no surface to load, or null when it has one.
const char *fr_refusal(const PLT_planet *p)
{
    if (!p->poly)
        return "no placed model";
    if (!pl_is_solid(p->type))
        return "no solid ground";
    if (!pltx_det_solid_template(p))
        return "no noise template";
    return nullptr;
}

} // namespace

/*
==================
fr_load_fractal

A planet with no ground to build (no model, a type without a surface, no noise template) is
refused before anything changes, so no half-loaded surface is left to build.
==================
*/
void fr_load_fractal(uint32_t planet)
{
    if (planet >= static_cast<uint32_t>(PL_MAX_PLANETS) || !sl_planets || !fr_base_poly ||
        !fr_split_poly || !fr_db || sl_planets[planet].type == PL_EMPTY_TYPE) {
        LOG_ERROR("Unable to load the surface of planet %u", planet);
        return;
    }
    PLT_planet *p = &sl_planets[planet];
    LOG_TRACE("Loading Fractal");
    if (fr_set_planet_explored)
        fr_set_planet_explored(sl_system_state.star, static_cast<int>(planet));
    if (p->ring) {
        frrg_load_fractal(p);
        return;
    }
    if (const char *why = fr_refusal(p)) {
        LOG_ERROR("Unable to load the surface of planet %u: %s", planet, why);
        return;
    }
    fr_planet_type = p->type;
    ve_init_planet_vegetation_db(&ve_planet_vegetation_db);
    sdan_reset_species_db(&fran_animal_db);
    fr_init_fractal(p);
    fr_active = nullptr;
    frrg_active = nullptr;
    fr_first_cycle = 1;
    fr_phase = 0;
    frcl_create_state = 0;
    LOG_TRACE("Fractal Loaded");
    fr_dump_load();
}

/*
==================
fr_init_fractal

Rebuilding the model moves the shared generator and overwrites "Temp Planet", so the model is
copied at once. The rebuild also re-derives the planet's relief, which must stay what the system
gave it: a second load would otherwise scale it down again.
==================
*/
int fr_init_fractal(PLT_planet *p)
{
    if (!p || !p->poly || !fr_base_poly || !fr_split_poly || !fr_db)
        return 1;
    const float position[3] = {p->poly->x, p->poly->y, p->poly->z};
    const float relief = p->atmos_thickness;
    SDT_comp_poly_def *model = nullptr;
    pl_generate_planet_poly_def(p, 0, position, &model);
    p->atmos_thickness = relief;
    if (!model)
        return 1;
    fr_crater_scale = p->radius / 85.0f;
    fr_volcano_scale = p->radius / 35.0f;

    FRT_fractal_poly &base = *fr_base_poly;
    base.vertex_count = model->vertex_count < static_cast<uint32_t>(SD_COMP_MAX)
                            ? model->vertex_count
                            : static_cast<uint32_t>(SD_COMP_MAX);
    base.face_count = model->face_count < static_cast<uint32_t>(SD_COMP_MAX)
                          ? model->face_count
                          : static_cast<uint32_t>(SD_COMP_MAX);
    for (int i = 0; i < SD_COMP_MAX; ++i) {
        base.vertices[i] = model->vertices[i];
        base.directions[i] = model->normals[i];
        const SDT_poly_face &mf = model->faces[i];
        FRT_fractal_face &f = base.faces[i];
        f = FRT_fractal_face{};
        f.group = 65535;
        f.type = mf.terrain;
        f.path = 1;
        for (int k = 0; k < 3; ++k) {
            f.uv[k][0] = mf.uv[k][0];
            f.uv[k][1] = mf.uv[k][1];
            // A vertex index past the model would read outside the mesh: it takes vertex 0.
            f.vertex[k] = mf.vertex[k] < base.vertex_count ? mf.vertex[k] : 0;
        }
    }
    const uint32_t first_texture = model->faces[0].texture;
    base.position[0] = p->poly->x;
    base.position[1] = p->poly->y;
    base.position[2] = p->poly->z;
    base.angles[0] = p->poly->ax;
    base.angles[1] = p->poly->ay;
    base.angles[2] = p->poly->az;

    std::memcpy(fr_split_poly, fr_base_poly, sizeof *fr_split_poly);
    frts_clear_midpoints();

    fr_planet_seed = static_cast<uint32_t>(sl_system_state.hip_id) + p->number * 8192u;
    fr_planet = p;
    const float r = p->radius;
    fr_face_area = base.face_count ? 4.0f * static_cast<float>(M_PI) * r * r /
                                         static_cast<float>(base.face_count)
                                   : 0.0f;
    fr_min_cut_radius =
        0.9f * std::sqrt((68000.0f / 256.0f) * fr_face_area / static_cast<float>(M_PI));

    frwv_reset_waves();
    frnr_near_count = 0;
    frnr_near_phase = 0;

    fr_water = pl_is_rock(p->type) ? (r > 20000.0f ? 1u : 0u) : 1u;
    fr_template = pltx_det_solid_template(p);
    fr_create_colour_ramps();
    fr_height_guard = bm_textures[FR_HEIGHT_SLOT].pixels;
    sdbd_set_earthwork_texture(first_texture);
    return 0;
}

/*
==================
fr_create_colour_ramps

The noise layer is the one the base heights were drawn from, so midpoint heights meet the base
vertices without cliffs. Ramp r darkens the palette by 2r, each entry with one jitter for all three
channels.
==================
*/
void fr_create_colour_ramps()
{
    if (!fr_planet || !fr_template)
        return;
    txut_set_noise_from_temp(fr_template, fr_planet->texture_seed, &fr_noise_layer, fr_noise_lattice);
    fr_noise_layer.open_top = 1;
    fr_noise_layer.texture = &bm_textures[TX_SLOT_FRACTAL];
    mt_srand(fr_planet->texture_seed);
    const auto channel = [](int32_t c) { return static_cast<uint32_t>(c < 0 ? 0 : c > 255 ? 255 : c); };
    for (int r = 0; r < FR_RAMPS; ++r)
        for (int i = 0; i < FR_RAMP_SIZE; ++i) {
            const uint32_t colour = fr_noise_layer.palette[i];
            const int32_t n = static_cast<int32_t>(mt_rand() & 31u) - 16;
            const int32_t shift = n - 2 * r;
            const uint32_t red = channel(static_cast<int32_t>((colour >> 16) & 255u) + shift);
            const uint32_t green = channel(static_cast<int32_t>((colour >> 8) & 255u) + shift);
            const uint32_t blue = channel(static_cast<int32_t>(colour & 255u) + shift);
            fr_colour_ramps[r][i] = blue + green * 256u + red * 65536u;
        }
}

/*
==================
fr_dump_load

The "surface load" line: what a planet's surface is built from, so two loads can be compared.
==================
*/
void fr_dump_load()
{
    if (!host_dump_active() || !fr_planet || !fr_base_poly)
        return;
    FR_hash ramps;
    ramps.add(fr_colour_ramps, sizeof fr_colour_ramps);
    const FRT_fractal_poly &base = *fr_base_poly;
    FR_hash mesh;
    mesh.add(&base.vertex_count, sizeof base.vertex_count);
    mesh.add(&base.face_count, sizeof base.face_count);
    mesh.add(base.vertices, sizeof(MTT_vector) * base.vertex_count);
    mesh.add(base.directions, sizeof(MTT_vector) * base.vertex_count);
    for (uint32_t f = 0; f < base.face_count; ++f) {
        const FRT_fractal_face &face = base.faces[f];
        mesh.add(&face.type, sizeof face.type);
        mesh.add(&face.path, sizeof face.path);
        mesh.add(face.uv, sizeof face.uv);
        mesh.add(face.vertex, sizeof face.vertex);
    }
    host_dump_line("surface", "load %u %u %u %u %u %u %.9g %.9g %.9g %.9g %08x %08x",
                   fr_planet->number, static_cast<unsigned>(fr_planet_type), fr_planet_seed,
                   fr_water, base.face_count, base.vertex_count, static_cast<double>(fr_face_area),
                   static_cast<double>(fr_min_cut_radius), static_cast<double>(fr_crater_scale),
                   static_cast<double>(fr_volcano_scale), ramps.value, mesh.value);
}
