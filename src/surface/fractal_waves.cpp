// Waves: the animated "WAVE" model of four strips that rise, roll, break and fall in turn, and the
// wave tables the render pass draws it at. No build step places a wave, so the tables stay empty.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"

#include <cmath>
#include <cstring>

FRT_wave_model_state frwv_state = {0, 0, {0, 0, 0, 0}, SP_NO_POLY_DEF, 0.0f};
uint32_t frwv_wave_count = 0;
uint32_t frwv_active_wave_count = 0;

namespace {

constexpr uint32_t FRWV_MODEL_VERTICES = 5016;
constexpr uint32_t FRWV_STRIP_VERTICES = 240;
constexpr uint32_t FRWV_STRIP_INDICES = 1254;
constexpr uint32_t FRWV_ROWS = 12;
constexpr uint32_t FRWV_COLUMNS = 20;
constexpr uint32_t FRWV_STAGE_FRAMES = 40;
constexpr uint32_t FRWV_TEXTURE_SLOT = 50;
constexpr float FRWV_WAVE_SIZE = 0.0f;

constexpr float frwv_rise[FRWV_ROWS] = {0, -0.2f, -0.4f, -0.75f, -0.9f, -1.0f,
                                       -1.0f, -0.9f, -0.75f, -0.4f, -0.2f, 0};
constexpr float frwv_roll[FRWV_ROWS] = {0, 0.2f, 0.4f, 0.7f, 0.7f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.1f, 0};
constexpr float frwv_break[FRWV_ROWS] = {0, 0.2f, 0.2f, 0.3f, 0.3f, 0.4f, 0.8f, 0.9f, 0.9f, 0.7f, 0.5f, 0};

// The breaking water's own generator: the game's formula with a state of its own, so the waves
// never shift the seeded draws of the shared one.
uint32_t frwv_rand_state = 1;
uint32_t frwv_rand()
{
    frwv_rand_state = frwv_rand_state * 214013u + 2531011u;
    return (frwv_rand_state >> 16) & 0x7FFFu;
}

SPT_d3d_poly_def *frwv_model()
{
    const uint32_t id = frwv_state.poly_def_id;
    if (id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
        return nullptr;
    return sp_poly_table[id].model;
}

void frwv_create_wave_strip(SPT_d3d_poly_def *model, uint32_t first_vertex, uint32_t first_index)
{
    const uint32_t size_class = sp_poly_def_class(model);
    D3DVERTEX *v = sp_poly_def_vertices(model);
    uint16_t *idx = sp_poly_def_indexes(model, size_class);
    const float s = frwv_state.scale;
    for (uint32_t r = 0; r < FRWV_ROWS; ++r)
        for (uint32_t c = 0; c < FRWV_COLUMNS; ++c) {
            D3DVERTEX &p = v[first_vertex + FRWV_COLUMNS * r + c];
            const uint32_t x = (r & 1u) && c != 0 && c != FRWV_COLUMNS - 1 ? 2 * c + 1 : 2 * c;
            p.x = (static_cast<float>(x) - 19.0f) * s;
            p.y = 0.2f * s;
            p.z = (0.87f * static_cast<float>(r) - 31.32f) * s;
            p.nx = 0.0f, p.ny = -1.0f, p.nz = 0.0f;
            p.tu = 12.0f * static_cast<float>(c) / 256.0f;
            p.tv = 5.0f * static_cast<float>(r) / 256.0f;
        }
    uint32_t at = first_index;
    for (uint32_t r = 0; r + 1 < FRWV_ROWS; ++r)
        for (uint32_t c = 0; c + 1 < FRWV_COLUMNS; ++c) {
            const uint32_t i = first_vertex + FRWV_COLUMNS * r + c;
            const uint32_t cell[6] = {i, i + 1, i + 20, i + 1, i + 21, i + 20};
            for (uint32_t k : cell)
                idx[at++] = static_cast<uint16_t>(k);
        }
}

// Each strip's vertices moved one step by its stage.
void frwv_move_strip(D3DVERTEX *v, uint32_t stage)
{
    const float s = frwv_state.scale;
    for (uint32_t r = 0; r < FRWV_ROWS; ++r)
        for (uint32_t c = 0; c < FRWV_COLUMNS; ++c) {
            D3DVERTEX &p = v[FRWV_COLUMNS * r + c];
            const bool edge = c == 0 || c == FRWV_COLUMNS - 1;
            switch (stage) {
            case 0:
                p.z += 0.23925f * s;
                p.y += frwv_rise[r] / 40.0f * s * 2.0f;
                if (edge)
                    p.y = 0.0f;
                p.tv += 0.004f;
                break;
            case 1:
                p.z += 0.23925f * s;
                p.z += frwv_roll[r] * 7.0f / 40.0f * s;
                p.y += frwv_rise[r] / 60.0f * s * 2.0f;
                if (edge)
                    p.y = 0.0f;
                p.tv += 0.008f;
                break;
            case 2: {
                const float d = static_cast<float>(frwv_rand() % 10);
                p.z += 0.23925f * s;
                p.y += d / 6.0f * (frwv_break[r] * 6.0f / 40.0f) * s * 2.0f;
                if (p.y > 0.0f) {
                    p.y = 0.0f;
                    p.z += 0.119625f * s;
                }
                break;
            }
            default: {
                const float d = static_cast<float>(frwv_rand() % 10);
                p.y += d / 6.0f * (frwv_break[r] * 6.0f / 40.0f) * s;
                if (p.y < 0.0f) {
                    p.z += 0.119625f * s;
                } else {
                    p.y = 0.01f;
                    p.z -= 0.119625f * s;
                }
                break;
            }
            }
        }
}

// Steps until four strips run (160 from none).
void frwv_fill_strips()
{
    while (frwv_state.strips < 4)
        frwv_update_wave_model();
}

} // namespace

/*
==================
frwv_update_wave_model

One animation step: every 40 frames each strip moves to its next stage (a strip past the fall
starts again, rebuilt), and a new strip starts while fewer than four run.
==================
*/
void frwv_update_wave_model()
{
    SPT_d3d_poly_def *model = frwv_model();
    if (!model)
        return;
    ++frwv_state.frame;
    if (frwv_state.frame >= FRWV_STAGE_FRAMES) {
        frwv_state.frame = 0;
        for (uint32_t k = 0; k < frwv_state.strips; ++k)
            if (++frwv_state.stage[k] > 3) {
                frwv_state.stage[k] = 0;
                frwv_create_wave_strip(model, FRWV_STRIP_VERTICES * k, FRWV_STRIP_INDICES * k);
            }
        if (frwv_state.strips < 4) {
            const uint32_t k = frwv_state.strips++;
            frwv_state.stage[k] = 0;
            frwv_create_wave_strip(model, FRWV_STRIP_VERTICES * k, FRWV_STRIP_INDICES * k);
            model->vertex_count += FRWV_STRIP_VERTICES;
            model->index_count += FRWV_STRIP_INDICES;
        }
    }
    D3DVERTEX *v = sp_poly_def_vertices(model);
    for (uint32_t k = 0; k < frwv_state.strips; ++k)
        frwv_move_strip(v + FRWV_STRIP_VERTICES * k, frwv_state.stage[k]);
    // A failed copy is not reported: the model is drawn from its own vertices then.
    model->use_static_vb = 0;
    if (model->static_vb &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count, v) == 0)
        model->use_static_vb = 1;
}

/*
==================
frwv_init

Reserves and builds the model, only while the wave switch is on; no free model ends the program.
==================
*/
void frwv_init()
{
    if (!in_user_settings.waves)
        return;
    frwv_state.frame = 0;
    frwv_state.strips = 0;
    std::memset(frwv_state.stage, 0, sizeof frwv_state.stage);
    const uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        LOG_FATAL("Unable to Find free Poly Def ID");
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(FRWV_MODEL_VERTICES, &model, &size_class) || !model)
        LOG_FATAL("Unable to Find free Poly Def");
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    frwv_state.poly_def_id = id;
    model->texture = &bm_textures[FRWV_TEXTURE_SLOT];
    model->vertex_count = 0;
    model->index_count = 0;
    std::memset(model->name, 0, sizeof model->name);
    std::memcpy(model->name, "WAVE", 4);
    frwv_fill_strips();
}

// At the first cycle of every surface build: the strips from scratch at the current scale.
void frwv_reset_waves()
{
    if (!in_user_settings.waves)
        return;
    frwv_state.scale = FRWV_WAVE_SIZE / std::sqrt(1454.64f);
    frwv_state.frame = 0;
    frwv_state.strips = 0;
    std::memset(frwv_state.stage, 0, sizeof frwv_state.stage);
    SPT_d3d_poly_def *model = frwv_model();
    if (!model)
        return;
    model->vertex_count = 0;
    model->index_count = 0;
    frwv_fill_strips();
    model->texture = &bm_textures[FRWV_TEXTURE_SLOT];
}

// Phase 15: the build table becomes the drawn one (no step places a wave, so both stay empty).
void frwv_commit_waves()
{
    frwv_active_wave_count = frwv_wave_count < static_cast<uint32_t>(FR_MAX_WAVES)
                                 ? frwv_wave_count
                                 : static_cast<uint32_t>(FR_MAX_WAVES);
    if (frwv_waves && frwv_active_waves && frwv_active_wave_count)
        std::memcpy(frwv_active_waves, frwv_waves, sizeof(FRT_wave) * frwv_active_wave_count);
}
