// The high-detail textures of the two nearest planets, built a budget at a time.
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "systems/systems.h"

#include <cstdint>

int32_t fr_text_planet = -1;
uint32_t nptx_near_planet_slot[2] = {UINT32_MAX, UINT32_MAX};
uint32_t nptx_rows[2] = {0, 0};

namespace {

constexpr int NPTX_PROF = 12;
constexpr uint32_t NPTX_PLANET_MASK = 0xFF;
constexpr uint32_t NPTX_RECREATE_BUDGET = 100000000;

TXT_text_layer nptx_layers[2];
float nptx_lattices[2][TX_LATTICE_SIZE];
uint32_t nptx_columns[2] = {0, 0};

bool nptx_map_screen()
{
    return sc_screen_mode == 2 || sc_screen_mode == 17;
}

// The set of a solid planet's texture; null for every other type.
const TXT_text_temp *nptx_det_set(uint32_t type, uint32_t *count)
{
    if (pl_is_rock(type)) {
        *count = tx_rock_planet_count;
        return tx_rock_planet_temp;
    }
    if (pl_is_life(type)) {
        *count = tx_life_planet_count;
        return tx_life_planet_temp;
    }
    if (pl_is_desert(type)) {
        *count = tx_desert_planet_count;
        return tx_desert_planet_temp;
    }
    *count = 0;
    return nullptr;
}

// A slot "holds" a planet by its index and map bit together: a map-made texture never counts as
// the flight view's.
bool nptx_holds(uint32_t slot, int32_t planet)
{
    uint32_t word = nptx_near_planet_slot[slot];
    return planet >= 0 && word != PL_NONE &&
           (word & (NPTX_PLANET_MASK | NPTX_FOR_MAP)) == static_cast<uint32_t>(planet);
}

void nptx_start(uint32_t slot, int32_t candidates[2], uint32_t budget)
{
    uint32_t other = 1 - slot;
    if (nptx_holds(slot, candidates[0]) || nptx_holds(slot, candidates[1]))
        return;
    int32_t *take = nullptr;
    if (candidates[0] >= 0 && !nptx_holds(other, candidates[0]))
        take = &candidates[0];
    else if (candidates[1] >= 0 && !nptx_holds(other, candidates[1]))
        take = &candidates[1];
    if (!take)
        return;
    nptx_near_planet_slot[slot] = static_cast<uint32_t>(*take) | NPTX_REQUESTED;
    nptx_create_near_planet_text(slot, &sl_planets[*take], budget);
    *take = -1;
}

} // namespace

/*
==================
nptx_det_texel_budget

0 would make a row a frame and never let a slot keep up; a huge value would make a whole texture
in one frame.
==================
*/
uint32_t nptx_det_texel_budget(uint32_t setting)
{
    if (setting < NPTX_MIN_BUDGET)
        return NPTX_MIN_BUDGET;
    return setting > NPTX_MAX_BUDGET ? NPTX_MAX_BUDGET : setting;
}

/*
==================
nptx_create_near_planet_text

A requested slot sets its noise up from the planet's own template and seed, so the detail matches
the planet's texture; then each call makes whole rows up to the budget.
==================
*/
int nptx_create_near_planet_text(uint32_t slot, PLT_planet *planet, uint32_t budget)
{
    if (slot > 1)
        return 0;
    uint32_t &word = nptx_near_planet_slot[slot];
    if (word == PL_NONE)
        return 0;
    if ((word & NPTX_FOR_MAP) && !nptx_map_screen()) {
        word = PL_NONE;
        return 0;
    }
    if (!(word & (NPTX_GENERATING | NPTX_REQUESTED)))
        return 0;
    if (budget > NPTX_MAX_BUDGET)
        budget = NPTX_MAX_BUDGET;
    ut_start_profile(NPTX_PROF);
    TXT_text_layer *layer = &nptx_layers[slot];
    BMT_texture *texture = &bm_textures[TX_SLOT_NEAR_PLANET + slot];
    if (word & NPTX_REQUESTED) {
        if (!planet) {
            ut_end_profile(NPTX_PROF);
            return 0;
        }
        uint32_t count = 0;
        const TXT_text_temp *set = nptx_det_set(planet->type, &count);
        if (!set || count == 0) {
            if (pl_is_solid(planet->type))
                LOG_ERROR("No texture templates for near planet %d", static_cast<int>(planet->number));
            word = PL_NONE;
            ut_end_profile(NPTX_PROF);
            return 0;
        }
        uint32_t t = planet->texture_template;
        if (t >= count) {
            LOG_WARNING("Near planet %d texture template %d outside the %d templates",
                        static_cast<int>(planet->number), static_cast<int>(t), static_cast<int>(count));
            t = mt_rand() % count;
        }
        uint32_t seed = planet->texture_seed != PL_NONE ? planet->texture_seed : pl_det_planet_seed(planet);
        txut_set_noise_from_temp(&set[t], seed, layer, nptx_lattices[slot]);
        layer->texture = texture;
        nptx_columns[slot] = nptx_rows[slot] = 0;
        word = (word & (NPTX_PLANET_MASK | NPTX_FOR_MAP)) | NPTX_GENERATING;
        if (nptx_map_screen())
            word |= NPTX_FOR_MAP;
    }
    if (txgn_create_sphere_text_part(layer, nptx_lattices[slot], &nptx_columns[slot], &nptx_rows[slot],
                                     budget)) {
        if (texture->pixels && texture->surface)
            bm_copy_text_image_to_surface(texture->pixels, texture->width, texture->height,
                                          texture->surface);
        word &= ~NPTX_GENERATING;
    }
    ut_end_profile(NPTX_PROF);
    return 1;
}

/*
==================
nptx_recreate_near_planet_texts
==================
*/
void nptx_recreate_near_planet_texts()
{
    for (uint32_t slot = 0; slot < 2; ++slot) {
        uint32_t &word = nptx_near_planet_slot[slot];
        if (word == PL_NONE)
            continue;
        BMT_texture *texture = &bm_textures[TX_SLOT_NEAR_PLANET + slot];
        nptx_columns[slot] = nptx_rows[slot] = 0;
        txgn_create_sphere_text_part(&nptx_layers[slot], nptx_lattices[slot], &nptx_columns[slot],
                                     &nptx_rows[slot], NPTX_RECREATE_BUDGET);
        if (texture->pixels && texture->surface)
            bm_copy_text_image_to_surface(texture->pixels, texture->width, texture->height,
                                          texture->surface);
        word &= ~(NPTX_REQUESTED | NPTX_GENERATING);
    }
}

/*
==================
nptx_select_near_planets

Only solid planets in use get a slot. A missing first or second candidate is filled from the
third, and each planet taken is used once.
==================
*/
void nptx_select_near_planets()
{
    if (sc_screen_mode == 1 || nptx_map_screen() || !sl_planets)
        return;
    uint32_t surface = fr_text_planet >= 0 ? static_cast<uint32_t>(fr_text_planet) : PL_NONE;
    for (uint32_t &word : nptx_near_planet_slot)
        if (word != PL_NONE && surface != PL_NONE &&
            (word & (NPTX_PLANET_MASK | NPTX_FOR_MAP)) == surface)
            word = PL_NONE;
    if (!sl_app.near_planets)
        return;
    int32_t c[3];
    for (int k = 0; k < 3; ++k) {
        int32_t n = sl_app.near_planets[k];
        bool valid = n >= 0 && n < PL_MAX_PLANETS && static_cast<uint32_t>(n) < sl_system_state.planet_count &&
                     sl_planets[n].type != PL_EMPTY_TYPE && static_cast<uint32_t>(n) != surface &&
                     pl_is_solid(sl_planets[n].type);
        c[k] = valid ? n : -1;
    }
    if (c[0] < 0)
        c[0] = c[2];
    if (c[1] < 0 && c[0] != c[2])
        c[1] = c[2];
    uint32_t budget = nptx_det_texel_budget(in_user_settings.near_text_create) / 8;
    nptx_start(0, c, budget);
    nptx_start(1, c, budget);
}
