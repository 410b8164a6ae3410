// Planet surface textures: each body's texture from the template set of its kind, seeded from the
// planet so that a system always looks the same.
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "systems/systems.h"

namespace {

constexpr uint32_t PLTX_BUFFER_BYTES = 360000;

uint8_t *pltx_buffer = nullptr; // "Planet Texture Buffer", the ring painters' work image

uint32_t pltx_rnd(uint32_t n)
{
    return mt_rand() % n;
}

/*
The template of a body with its set: the record keeps the one chosen, so a rebuild gives the same
texture. A template index a system file gave for another type can lie past this set's end; it is
replaced by a drawn one. An empty set leaves the body untextured.
*/
const TXT_text_temp *pltx_det_template(PLT_planet *p, const TXT_text_temp *set, uint32_t count,
                                       const char *kind)
{
    if (!set || count == 0) {
        LOG_ERROR("No %s texture templates for planet %d", kind, static_cast<int>(p->number));
        return nullptr;
    }
    if (p->texture_template == PL_NONE) {
        p->texture_template = pltx_rnd(count);
    } else if (p->texture_template >= count) {
        LOG_WARNING("Planet %d texture template %d outside the %d %s templates",
                    static_cast<int>(p->number), static_cast<int>(p->texture_template),
                    static_cast<int>(count), kind);
        p->texture_template = pltx_rnd(count);
    }
    return &set[p->texture_template];
}

void pltx_create_text(PLT_planet *p, BMT_texture *texture, uint32_t reseed, const TXT_text_temp *set,
                      uint32_t count, const char *kind)
{
    uint32_t s = pl_det_planet_seed(p);
    mt_srand(reseed);
    if (p->texture_seed == PL_NONE)
        p->texture_seed = s;
    const TXT_text_temp *temp = pltx_det_template(p, set, count, kind);
    if (temp && texture)
        txut_create_text_map(temp, texture, p->texture_seed);
}

uint32_t pltx_solid_reseed(PLT_planet *p)
{
    return pl_det_planet_seed(p) + pl_det_planet_seed2(p);
}

} // namespace

/*
==================
pltx_init
==================
*/
void pltx_init()
{
    if (!pltx_buffer)
        pltx_buffer = static_cast<uint8_t *>(in_malloc(PLTX_BUFFER_BYTES, "Planet Texture Buffer"));
    if (!pltx_buffer)
        LOG_FATAL("Unable to allocate memory for Planet Texture Buffer");
}

BMT_texture *pltx_det_texture(const PLT_planet *planet)
{
    if (planet->texture >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return nullptr;
    return &bm_textures[planet->texture];
}

/*
==================
pltx_create_gas_planet_text

A gas giant past the sixth would write the nebula's and the planets' slots and ring rows: it stays
untextured.
==================
*/
void pltx_create_gas_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Gas Giant Text");
    if (planet->gas_index > PL_MAX_GAS_INDEX) {
        LOG_ERROR("Gas giant %d of planet %d has no texture slot", static_cast<int>(planet->gas_index),
                  static_cast<int>(planet->number));
        return;
    }
    pltx_create_text(planet, texture, pl_det_gas_planet_seed(planet) + pl_det_gas_planet_seed2(planet),
                     tx_gas_planet_temp, tx_gas_planet_count, "gas giant");
}

void pltx_create_life_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_life_planet_temp,
                     tx_life_planet_count, "life");
}

void pltx_create_desert_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_desert_planet_temp,
                     tx_desert_planet_count, "desert");
}

void pltx_create_rock_planet_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Life Supporting Planet Text");
    pltx_create_text(planet, texture, pltx_solid_reseed(planet), tx_rock_planet_temp,
                     tx_rock_planet_count, "rock");
}

/*
==================
pltx_det_solid_template

The template the texture of a rock, life or desert planet was made from; the noise of its relief
comes from the same one.
==================
*/
const TXT_text_temp *pltx_det_solid_template(const PLT_planet *planet)
{
    const TXT_text_temp *set = nullptr;
    uint32_t count = 0;
    if (pl_is_rock(planet->type)) {
        set = tx_rock_planet_temp;
        count = tx_rock_planet_count;
    } else if (pl_is_life(planet->type)) {
        set = tx_life_planet_temp;
        count = tx_life_planet_count;
    } else if (pl_is_desert(planet->type)) {
        set = tx_desert_planet_temp;
        count = tx_desert_planet_count;
    }
    if (!set || planet->texture_template >= count)
        return nullptr;
    return &set[planet->texture_template];
}

/*
==================
pltx_create_sun_text

The reseed takes (number - 4) << 13 in u32, so record 0 wraps to 0xFFFF8000 on both terms. A sun
type without a template of its own takes the first.
==================
*/
void pltx_create_sun_text(PLT_planet *planet, BMT_texture *texture)
{
    LOG_TRACE("Generating Sun Text");
    uint32_t t = planet->hip_id + (planet->number << 13);
    uint32_t next_hip = pl_det_planet_seed2(planet) - (planet->number << 13);
    uint32_t shift = (planet->number - 4u) << 13;
    mt_srand((planet->hip_id + shift) + (next_hip + shift));
    if (!tx_sun_temp || tx_sun_count == 0) {
        LOG_ERROR("No sun texture templates");
        return;
    }
    uint32_t k = pl_is_sun(planet->type) ? planet->type - 20u : 0u;
    if (k >= tx_sun_count)
        k = 0;
    if (texture)
        txut_create_text_map(&tx_sun_temp[k], texture, t);
}

/*
==================
pltx_create_planet_texts

After a display or texture-size change: every body's texture again, from the template and seed its
record kept.
==================
*/
void pltx_create_planet_texts(PLT_planet *planets, uint32_t count)
{
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet *p = &planets[i];
        BMT_texture *texture = pltx_det_texture(p);
        if (pl_is_gas_giant(p->type))
            pltx_create_gas_planet_text(p, texture);
        else if (pl_is_rock(p->type))
            pltx_create_rock_planet_text(p, texture);
        else if (pl_is_life(p->type))
            pltx_create_life_planet_text(p, texture);
        else if (pl_is_desert(p->type))
            pltx_create_desert_planet_text(p, texture);
        else if (pl_is_sun(p->type))
            pltx_create_sun_text(p, texture);
    }
}
