// The nebulae of the current system: a ragged dim shell of glowing patches and a bright textured
// sphere, both from the star's catalogue number so a system always shows the same sky.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>
#include <utility>

uint32_t nb_bnebula_poly_id = SP_NO_POLY_DEF;
uint32_t nb_dnebula_poly_id = SP_NO_POLY_DEF;
uint32_t nb_light_colour = 0;
uint32_t nb_bnebula_ambient = 0xFFFFFF;
uint32_t nb_colour_index = 0;
uint32_t nb_patch_size = 1;
float nb_patch_threshold = 1.0f;
uint32_t nb_blob_count = 0;

namespace {

constexpr uint32_t NB_COLOURS[11] = {0x108888, 0xC06008, 0x930068, 0x382088, 0x882010, 0x98083C,
                                     0x109656, 0x800032, 0x208810, 0x7300FF, 0x890000};
constexpr uint8_t NB_EMPTY = 1;
constexpr uint8_t NB_SEED = 255;
constexpr uint8_t NB_SHADE_TOP = 32;
constexpr uint32_t NB_DIM_SLOT = 13;
constexpr uint16_t NB_TEXT_SIZE = 512;
constexpr uint32_t NB_BAND_SEGMENTS = 90;
constexpr uint32_t NB_BAND_STRIPS = 3;
constexpr int32_t NB_BAND_CELL = 48;          // texels of one segment's texture cell
constexpr uint16_t NB_BAND_TEXT_SIZE = 256;   // the cells' code pairs are texels of 256 x 256
constexpr float NB_BAND_RADIUS = 4000000.0f;  // as far out as the bright sphere
static_assert(NB_BAND_SEGMENTS * (NB_BAND_STRIPS + 1) <= static_cast<uint32_t>(SD_COMP_MAX));
static_assert(2 * NB_BAND_SEGMENTS * NB_BAND_STRIPS <= static_cast<uint32_t>(SD_COMP_MAX));

uint8_t nb_marks[SD_COMP_MAX];
uint8_t nb_keep[SD_COMP_MAX];
uint32_t nb_blob_angles[16][3];

uint32_t nb_rnd(uint32_t n)
{
    return mt_rand() % n;
}

float nb_distance(const MTT_vector &a, const MTT_vector &b)
{
    MTT_vector d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return mt_det_vector_length(&d);
}

// Every vertex near the point becomes a seed and grows a patch of a few vertices.
void nb_seed_near(SDT_comp_poly_def *mesh, const MTT_vector &p, float within, uint32_t *painted)
{
    for (uint32_t v = 0; v < mesh->vertex_count; ++v) {
        if (!(nb_distance(p, mesh->vertices[v]) < within))
            continue;
        nb_marks[v] = NB_SEED;
        uint32_t calls = 0;
        uint32_t limit = *painted + nb_rnd(5) + 1;
        sdsp_grow_vertex_patch(painted, limit, v, 0, NB_SHADE_TOP, &calls, nb_marks, mesh);
    }
}

// Registers a finished mesh under a new id; 1 when no id or model record was free. The texels of
// the faces are read as of a size x size texture while the mesh is converted.
int nb_register(SDT_comp_poly_def *mesh, uint32_t *id_out, BMT_texture *sized, uint16_t size)
{
    uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        return 1;
    uint32_t need = mesh->d3d_vertex_bound > mesh->vertex_count ? mesh->d3d_vertex_bound
                                                                 : mesh->vertex_count;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(need, &model, &size_class) != 0)
        return 1;
    std::snprintf(mesh->name, sizeof mesh->name, "%s", "NEBULA");
    uint16_t width = sized ? sized->width : 0, height = sized ? sized->height : 0;
    if (sized)
        sized->width = sized->height = size;
    in_convert_poly_def(mesh, model);
    if (sized) {
        sized->width = width;
        sized->height = height;
    }
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    *id_out = id;
    return 0;
}

int nb_delete_model(uint32_t *id)
{
    int had = 0;
    if (sp_poly_table && *id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE)) {
        if (sp_poly_table[*id].model) {
            sp_poly_table[*id].model->vertex_count = 0;
            had = 1;
        }
        sp_poly_table[*id].model = nullptr;
    }
    *id = SP_NO_POLY_DEF;
    return had ? 0 : 1;
}

void nb_copy_medium(SDT_comp_poly_def *mesh, float scale_numerator, float scale_denominator)
{
    std::memcpy(mesh, pl_medium_planet, sizeof *mesh);
    for (uint32_t i = 0; i < mesh->vertex_count && i < static_cast<uint32_t>(SD_COMP_MAX); ++i) {
        SDT_vertex &v = mesh->vertices[i];
        v = {v.x * scale_numerator / scale_denominator, v.y * scale_numerator / scale_denominator,
             v.z * scale_numerator / scale_denominator};
    }
}

} // namespace

/*
==================
nb_init

A start-up that re-creates a model only when its id says none must not take 0 for a model.
==================
*/
void nb_init()
{
    nb_bnebula_poly_id = SP_NO_POLY_DEF;
    nb_dnebula_poly_id = SP_NO_POLY_DEF;
}

/*
==================
nb_generate_nebulae

The colour, the patch size, the blobs and the sky texture all follow from one reseed with the
star's catalogue number. A sky template a file named past the set's end is replaced by a drawn one.
==================
*/
void nb_generate_nebulae()
{
    nb_delete_nebulae();
    uint32_t hip = static_cast<uint32_t>(sl_system_state.hip_id);
    mt_srand(hip);
    nb_colour_index = (mt_rand() >> 4) % 11;
    nb_light_colour = NB_COLOURS[nb_colour_index];
    nb_patch_size = nb_rnd(150) + 1;
    nb_patch_threshold = static_cast<float>(nb_patch_size) / 150.0f * 2.0f + 1.0f;
    if (pl_medium_planet && pl_temp_planet) {
        nb_generate_dnebula();
        nb_generate_bnebula();
    }
    nb_bnebula_ambient = 0xFFFFFF;
    if (!tx_nebula_temp || tx_nebula_count == 0) {
        LOG_ERROR("No nebula texture templates");
        return;
    }
    int32_t sky = sl_system_state.sky_template;
    uint32_t t;
    if (sky < 0) {
        t = nb_rnd(tx_nebula_count);
    } else if (static_cast<uint32_t>(sky) >= tx_nebula_count) {
        LOG_WARNING("Sky template %d outside the %d nebula templates", static_cast<int>(sky),
                    static_cast<int>(tx_nebula_count));
        t = nb_rnd(tx_nebula_count);
    } else {
        t = static_cast<uint32_t>(sky);
    }
    txut_create_text_map(&tx_nebula_temp[t], &bm_textures[TX_SLOT_NEBULA], hip);
}

/*
==================
nb_generate_dnebula

The jitter is computed in float and signed: each coordinate moves by -0.625 to 0.6125 before the
shell is scaled up.
==================
*/
int nb_generate_dnebula()
{
    LOG_TRACE("Generating Dim Nebula");
    SDT_comp_poly_def *mesh = pl_temp_planet;
    nb_copy_medium(mesh, 10.0f, 20.0f);
    uint32_t vertices = mesh->vertex_count < static_cast<uint32_t>(SD_COMP_MAX) ? mesh->vertex_count
                                                                                 : SD_COMP_MAX;
    mesh->vertex_count = vertices;
    std::memset(nb_marks, NB_EMPTY, sizeof nb_marks);
    std::memset(nb_keep, 0, sizeof nb_keep);
    uint32_t painted = 0;
    for (uint32_t a = 0; a <= 3520; a += 80) {
        MTT_vector p = {10.0f, 0.0f, 0.0f};
        mt_rotate_vector(&p, 0, a, 0);
        nb_seed_near(mesh, p, nb_patch_threshold, &painted);
    }
    nb_blob_count = nb_rnd(16);
    for (uint32_t b = 0; b < nb_blob_count; ++b) {
        uint32_t ay = nb_rnd(3400) + 100;
        uint32_t az = nb_rnd(600) + 100;
        if (nb_rnd(2) == 0)
            az = 3600 - az;
        nb_blob_angles[b][0] = 0;
        nb_blob_angles[b][1] = ay;
        nb_blob_angles[b][2] = az;
        MTT_vector p = {10.0f, 0.0f, 0.0f};
        mt_rotate_vector(&p, 0, ay, az);
        nb_seed_near(mesh, p, 1.0f, &painted);
    }
    uint32_t fill = vertices / 5;
    while (vertices && painted < fill) {
        uint32_t calls = 0;
        sdsp_grow_vertex_patch(&painted, fill, nb_rnd(vertices), 0, NB_SHADE_TOP, &calls, nb_marks,
                               mesh);
    }

    uint32_t kept = 0;
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(SD_COMP_MAX); ++f) {
        const SDT_poly_face &face = mesh->faces[f];
        if (nb_marks[face.vertex[0]] == NB_EMPTY && nb_marks[face.vertex[1]] == NB_EMPTY &&
            nb_marks[face.vertex[2]] == NB_EMPTY)
            continue;
        for (int k = 0; k < 3; ++k)
            nb_keep[face.vertex[k]] = 1;
        mesh->faces[kept++] = face;
    }
    mesh->face_count = kept;
    uint32_t ref = sd_texture_ref(&bm_textures[NB_DIM_SLOT]);
    for (uint32_t f = 0; f < kept; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        face.flags &= 0xF0;
        face.terrain = 1;
        face.texture = face.texture2 = ref;
        face.two_sided = 0;
        face.vertex_count = 3;
        face.normal = {-face.normal.x, -face.normal.y, -face.normal.z};
        static constexpr uint16_t u[3] = {0, 25, 50};
        for (int k = 0; k < 3; ++k) {
            face.uv[k][0] = u[k];
            face.uv[k][1] = static_cast<uint16_t>(
                static_cast<float>(nb_marks[face.vertex[k]]) / 32.0f * 255.0f);
        }
    }
    // Drop the unused vertices and renumber the corners.
    uint32_t renumber[SD_COMP_MAX];
    uint32_t count = 0;
    for (uint32_t v = 0; v < vertices; ++v) {
        renumber[v] = count;
        if (nb_keep[v]) {
            mesh->vertices[count] = mesh->vertices[v];
            mesh->normals[count] = mesh->normals[v];
            ++count;
        }
    }
    mesh->vertex_count = count;
    for (uint32_t f = 0; f < kept; ++f)
        for (int k = 0; k < 3; ++k)
            mesh->faces[f].vertex[k] = renumber[mesh->faces[f].vertex[k]];
    for (uint32_t v = 0; v < count; ++v) {
        SDT_vertex &p = mesh->vertices[v];
        p.x += static_cast<float>(static_cast<int32_t>(nb_rnd(100)) - 50) / 80.0f;
        p.y += static_cast<float>(static_cast<int32_t>(nb_rnd(100)) - 50) / 80.0f;
        p.z += static_cast<float>(static_cast<int32_t>(nb_rnd(100)) - 50) / 80.0f;
    }
    for (uint32_t v = 0; v < count; ++v) {
        SDT_vertex &p = mesh->vertices[v];
        p = {p.x * 250000.0f, p.y * 250000.0f, p.z * 250000.0f};
    }
    mesh->radius = mesh->radius / 2.0f * 250000.0f;
    mesh->sphere_count = 0;
    sdvs_split_vertices(mesh);
    return nb_register(mesh, &nb_dnebula_poly_id, nullptr, 0);
}

/*
==================
nb_generate_bnebula
==================
*/
int nb_generate_bnebula()
{
    LOG_TRACE("Generating Bright Nebula");
    SDT_comp_poly_def *mesh = pl_temp_planet;
    nb_copy_medium(mesh, 200000.0f, 1.0f);
    mesh->radius = mesh->radius * 200000.0f;
    sdvs_split_vertices(mesh);
    BMT_texture *sky = &bm_textures[TX_SLOT_NEBULA];
    uint32_t ref = sd_texture_ref(sky);
    for (uint32_t f = 0; f < mesh->face_count && f < static_cast<uint32_t>(SD_COMP_MAX); ++f)
        mesh->faces[f].texture = mesh->faces[f].texture2 = ref;
    return nb_register(mesh, &nb_bnebula_poly_id, mesh->face_count ? sky : nullptr, NB_TEXT_SIZE);
}

/*
==================
nb_det_band_uv

The texel a band segment samples, by cell code; codes past the table take the last cell.
==================
*/
void nb_det_band_uv(uint32_t code, uint16_t *u, uint16_t *v)
{
    static constexpr uint16_t cells[9][2] = {{155, 87}, {155, 130}, {155, 110}, {155, 9}, {59, 58},
                                             {59, 160}, {155, 206}, {253, 160}, {253, 58}};
    if (code > 8)
        code = 8;
    *u = cells[code][0];
    *v = cells[code][1];
}

/*
==================
nb_create_band

A band of NB_BAND_SEGMENTS x NB_BAND_STRIPS quads, each split into two triangles that face the
origin, wound once round the y axis with its centre line riding a few sine waves. Each segment
samples one texture cell, NB_BAND_CELL texels square, its right edge at the code pair's u and its
top at the pair's v; a cell that would leave the 256 x 256 texels is cut at the edge.
==================
*/
void nb_create_band(SDT_comp_poly_def *mesh, float radius)
{
    uint32_t waves = nb_rnd(3) + 2;
    int32_t amplitude = static_cast<int32_t>(nb_rnd(200)) + 100; // tenths of a degree
    uint32_t phase = nb_rnd(3600);
    int32_t width = static_cast<int32_t>(nb_rnd(100)) + 150;
    const uint32_t rows = NB_BAND_STRIPS + 1;
    for (uint32_t k = 0; k < NB_BAND_SEGMENTS; ++k) {
        uint32_t a = 3600 / NB_BAND_SEGMENTS * k;
        int32_t centre = static_cast<int32_t>(static_cast<float>(amplitude) * mt_sin(waves * a + phase));
        for (uint32_t j = 0; j < rows; ++j) {
            int32_t e = centre - width / 2 + width * static_cast<int32_t>(j) / NB_BAND_STRIPS;
            uint32_t elevation = static_cast<uint32_t>(e + 3600) % 3600;
            MTT_vector dir = {mt_cos(elevation) * mt_sin(a), mt_sin(elevation), mt_cos(elevation) * mt_cos(a)};
            mesh->vertices[k * rows + j] = {dir.x * radius, dir.y * radius, dir.z * radius};
            mesh->normals[k * rows + j] = {-dir.x, -dir.y, -dir.z};
        }
    }
    uint32_t ref = sd_texture_ref(&bm_textures[TX_SLOT_NEBULA]);
    uint32_t f = 0;
    for (uint32_t k = 0; k < NB_BAND_SEGMENTS; ++k) {
        uint32_t next = (k + 1) % NB_BAND_SEGMENTS;
        uint16_t cu, cv;
        nb_det_band_uv(nb_rnd(9), &cu, &cv);
        for (uint32_t j = 0; j < NB_BAND_STRIPS; ++j) {
            const uint32_t corners[2][3] = {{k * rows + j, next * rows + j, next * rows + j + 1},
                                            {k * rows + j, next * rows + j + 1, k * rows + j + 1}};
            const uint32_t du[2][3] = {{0, 1, 1}, {0, 1, 0}}, dv[2][3] = {{0, 0, 1}, {0, 1, 1}};
            for (int t = 0; t < 2; ++t) {
                SDT_poly_face &face = mesh->faces[f++];
                face = {};
                face.terrain = 1;
                face.vertex_count = 3;
                face.texture = face.texture2 = ref;
                for (int c = 0; c < 3; ++c) {
                    face.vertex[c] = corners[t][c];
                    int32_t u = cu - NB_BAND_CELL + static_cast<int32_t>(du[t][c]) * NB_BAND_CELL;
                    int32_t v = cv + static_cast<int32_t>((j + dv[t][c]) * NB_BAND_CELL / NB_BAND_STRIPS);
                    face.uv[c][0] = static_cast<uint16_t>(u < 0 ? 0 : (u > 255 ? 255 : u));
                    face.uv[c][1] = static_cast<uint16_t>(v > 255 ? 255 : v);
                }
                // The sky is seen from inside: the face must look at the origin.
                mt_det_face_normal(&mesh->vertices[face.vertex[0]], &mesh->vertices[face.vertex[1]],
                                   &mesh->vertices[face.vertex[2]], &face.normal);
                const MTT_vector &p = mesh->vertices[face.vertex[0]];
                if (mt_dot_product(&face.normal, &p) > 0.0f) {
                    std::swap(face.vertex[1], face.vertex[2]);
                    std::swap(face.uv[1][0], face.uv[2][0]);
                    std::swap(face.uv[1][1], face.uv[2][1]);
                    face.normal = {-face.normal.x, -face.normal.y, -face.normal.z};
                }
            }
        }
    }
    mesh->vertex_count = NB_BAND_SEGMENTS * rows;
    mesh->face_count = f;
    mesh->sphere_count = 0;
    mesh->radius = radius;
}

/*
==================
nb_generate_band_nebula

In place of the bright sphere: a band from the star's catalogue number, registered as the bright
nebula so the renderer and nb_delete_bnebula treat it as one. 1 when no "Poly Table" id or model
record could be had.
==================
*/
int nb_generate_band_nebula()
{
    LOG_TRACE("Generating Band Nebula");
    nb_delete_bnebula();
    SDT_comp_poly_def *mesh = pl_temp_planet;
    if (!mesh)
        return 1;
    mt_srand(static_cast<uint32_t>(sl_system_state.hip_id));
    nb_create_band(mesh, NB_BAND_RADIUS);
    std::snprintf(mesh->name, sizeof mesh->name, "%s", "NEBULA");
    if (sdvs_split_vertices(mesh) != 0)
        return 1;
    return nb_register(mesh, &nb_bnebula_poly_id, &bm_textures[TX_SLOT_NEBULA], NB_BAND_TEXT_SIZE);
}

/*
==================
nb_delete_dnebula, nb_delete_bnebula

The model record is emptied and the "Poly Table" entry freed; 1 when there was no model.
==================
*/
int nb_delete_dnebula()
{
    return nb_delete_model(&nb_dnebula_poly_id);
}

int nb_delete_bnebula()
{
    return nb_delete_model(&nb_bnebula_poly_id);
}

/*
==================
nb_delete_nebulae

Both nebula models go with the system they were made for.
==================
*/
void nb_delete_nebulae()
{
    nb_delete_bnebula();
    nb_delete_dnebula();
}
