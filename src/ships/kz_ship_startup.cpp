// Start-up and new-ship steps of the ship code: the Ship Database's player and carried designs;
// the rest stays empty until the flight code fills it in.
#include "ships/ships.h"

#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"
#include "shipdesign/shipdesign.h"

#include <cstring>

uint32_t kzex_debris_ids[4] = {65535, 65535, 65535, 65535};
uint32_t kzex_veg_debris_ids[2] = {65535, 65535};
uint32_t kzshpl_police_light_ids[2] = {65535, 65535};

namespace {

constexpr uint8_t KZSH_EMPTY_SLOT = 255;
constexpr const char *KZSH_DEFAULT_DESIGN = "Redure";

// Frees the models a loaded slot owns and marks it empty.
void kzsh_empty_design_slot(SDSHT_ship_design *design)
{
    if (design->ship_type != KZSH_EMPTY_SLOT)
        sdsh_delete_ship_pd_ids(design);
    design->ship_type = KZSH_EMPTY_SLOT;
}

// Loads a slot by the design name it holds, which the start-up or the jump wrote there; a slot
// that names no design gets the player's default one.
void kzsh_load_named_design(SDSHT_ship_design *design)
{
    char name[sizeof design->name];
    std::memcpy(name, design->name, sizeof name);
    name[sizeof name - 1] = '\0';
    if (!name[0])
        std::strcpy(name, KZSH_DEFAULT_DESIGN);
    sdsh_load_ship_design(name, design);
}

} // namespace

/*
==================
kzsh_init_ship_types

Every design slot starts empty, keeping the names the start-up gave them.
==================
*/
void kzsh_init_ship_types()
{
    if (!kzsh_ship_db)
        return;
    kzsh_ship_db->user_design.ship_type = KZSH_EMPTY_SLOT;
    kzsh_ship_db->spare_design.ship_type = KZSH_EMPTY_SLOT;
}

/*
==================
kzsh_create_sys_ships

Refills the Ship Database for a star on every arrival: the draws are seeded by the star's
catalogue number, so a system always gets the same designs. The previous system's designs are
freed first, since their ships are gone.
==================
*/
void kzsh_create_sys_ships(int32_t star)
{
    LOG_TRACE("Creating Ships for Star %d", static_cast<int>(star));
    int32_t hip = 0;
    if (gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count)
        hip = gl_galaxy_db[star].hip_id;
    mt_srand(static_cast<uint32_t>(hip));
    if (!kzsh_ship_db)
        return;
    kzsh_empty_design_slot(&kzsh_ship_db->user_design);
    kzsh_empty_design_slot(&kzsh_ship_db->spare_design);
    kzsh_load_named_design(&kzsh_ship_db->user_design);
    kzsh_load_named_design(&kzsh_ship_db->spare_design);
}
void kzex_create_debris_poly(uint32_t *, float) {}
void kzex_create_veg_debris_poly(uint32_t *, float) {}
void kzshsv_create_tractor_beam() {}
void kzshpl_create_police_lights(uint32_t *, uint32_t, uint32_t, uint32_t, uint32_t) {}
void kzshdm_det_ship_status(KZSHT_ship *) {}
void kzsh_det_undercarriage_height(KZSHT_ship *) {}
void kzsh_init_missile_magazines(uint32_t, uint32_t) {}
void kzsh_init_shields(uint32_t) {}
