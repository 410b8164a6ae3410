// The ship the station boards advertise: a copy of a fighter of the current system, kept out of
// the ship table so that nothing in flight ever meets it.
#include "world/world.h"

#include "base/log.h"
#include "scene/scene.h"
#include "ships/ships.h"
#include "systems/systems.h"

KZSHT_ship ad_ship;
RNT_poly ad_ship_model;
bool ad_ship_valid = false;

/*
==================
ad_init_ship_advert

A fighter of the system's own Ship Database is made in the table, copied with its placed-model
header and deleted again; the copy points at its own header. A failure keeps what was there.
==================
*/
void ad_init_ship_advert()
{
    LOG_TRACE("Generating Advert");
    const uint32_t category = sl_system_state.race == 0 ? KZ_TYPE_FIGHTER : KZ_TYPE_ALIEN_FIGHTER;
    uint32_t index = 0;
    if (kzsh_generate_ship(nullptr, category, -1, 0, nullptr, &index) == 1)
        return;
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return;
    KZSHT_ship *made = &kz_ships[index];
    ad_ship = *made;
    ad_ship_model = *made->poly;
    ad_ship.poly = &ad_ship_model;
    ad_ship_valid = true;
    kz_delete_ship(made);
}

/*
==================
ad_forget_ship_advert

A jump or a load frees the designs the copy was drawn from: until a new ship is made there is
nothing to show.
==================
*/
void ad_forget_ship_advert()
{
    ad_ship_valid = false;
}
