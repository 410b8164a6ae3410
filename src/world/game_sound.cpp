// The game's side of the sound: the music theme the player's situation wants, the player's own
// sounds from the player's ship and the missiles aimed at it, and the ships the sound pool
// follows. The pool and the music director below play what these hand them.
#include "base/log.h"
#include "base/settings.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "weapons/weapons.h"
#include "world/world.h"

#include <cmath>

namespace {

KZSHT_ship *sx_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

// The player's placed model, or null before the player's ship exists.
const RNT_poly *sx_player_model()
{
    const KZSHT_ship *ship = sx_player();
    return ship ? ship->poly : nullptr;
}

const float *sx_player_position()
{
    const RNT_poly *model = sx_player_model();
    return model ? &model->x : nullptr; // x, y, z follow one another
}

const float *sx_player_forward()
{
    const RNT_poly *model = sx_player_model();
    return model ? model->forward : nullptr;
}

bool sx_ship_present(int32_t index)
{
    const bool known = kz_ships && index >= 0 && index < KZ_MAX_SHIPS;
    const RNT_poly *model = known ? kz_ships[index].poly : nullptr;
    return model && model->in_use;
}

int32_t sx_engine_volume(const KZSHT_ship *ship)
{
    float speed = ship ? ship->speed : 0.0f;
    float max_speed = ship ? ship->max_speed : 0.0f;
    // A ship with no design yet has no maximum speed to compare with: it counts as at rest.
    float ratio = max_speed > 0.0f ? std::fabs(speed) / max_speed : 0.0f;
    float v = ratio * 0.4f + 0.6f;
    v = static_cast<float>(in_user_settings.engine_volume) * v / 11.0f;
    if (v > 1.0f)
        v = 1.0f;
    return static_cast<int32_t>(10000.0f * v) - 10000;
}

bool sx_missile_aimed_at_player()
{
    if (!kzms_missiles)
        return false;
    for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use && kzms_missiles[i].target_kind == KZMS_TARGET_SHIP &&
            kzms_missiles[i].target_index == 0)
            return true;
    return false;
}

} // namespace

/*
==================
sx_set_game_calls

Hands the sound pool the player's ship and the ships' presence; called once at start-up.
==================
*/
void sx_set_game_calls()
{
    sx_game.player_position = sx_player_position;
    sx_game.player_forward = sx_player_forward;
    sx_game.ship_present = sx_ship_present;
}

/*
==================
sx_create_user_sfx

The player's own sounds, once per frame: the engine always (also under the options overlay),
then jet start, tractor beam, wormhole and missile alarm.
==================
*/
void sx_create_user_sfx(uint8_t options_active)
{
    KZSHT_ship *ship = sx_player();

    int engine = sx_find_sfx(SX_USER_ENGINE);
    if (engine != SX_NONE) {
        int32_t volume = sx_engine_volume(ship);
        if (sx_sound_fx[engine].buffer) {
            ds_result = hsnd_set_volume(sx_sound_fx[engine].buffer, volume);
            if (ds_result != 0)
                LOG_ERROR("Failed to Set Engine Volume %x", static_cast<unsigned>(ds_result));
        }
        sx_play_user_sfx(engine);
    }

    if (options_active || !ship)
        return;

    if ((ship->old_speed <= 0.0f && ship->speed > 0.0f) ||
        (ship->old_speed >= 0.0f && ship->speed < 0.0f))
        sx_restart_user_sfx(SX_USER_JET_START);

    if (ship->tractor_state != 0)
        sx_play_user_sfx(sx_find_sfx(SX_USER_TRACTOR));
    else
        sx_stop_sound_fx(sx_find_sfx(SX_USER_TRACTOR));

    if (ship->mode == KZ_MODE_WORMHOLE_EXIT && ship->mode_counter == 0)
        sx_restart_user_sfx(SX_USER_WORM_EXIT);
    if (ship->mode == KZ_MODE_WORMHOLE_EXIT && ship->mode_counter == 33)
        sx_restart_user_sfx(SX_USER_WORM_TWANG);
    if (ship->mode == KZ_MODE_WORMHOLE_ENTER && ship->mode_counter < 2)
        sx_restart_user_sfx(SX_USER_WORM_ENTER);

    int alarm = sx_find_sfx(SX_MISSILE_ALARM);
    if (ship->holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] >= 1 && sx_missile_aimed_at_player())
        sx_play_user_sfx(alarm);
    else
        sx_stop_sound_fx(alarm);
}

/*
==================
mx_wanted_theme

The theme the player's situation wants, the first that holds.
==================
*/
uint32_t mx_wanted_theme()
{
    if (kz_ships && kz_ships[0].poly) {
        uint8_t mode = kz_ships[0].mode;
        if ((mode >= KZ_MODE_STATION_DOCK_INIT && mode <= KZ_MODE_STATION_DOCKED) ||
            (mode >= KZ_MODE_LANDING_P1 && mode <= KZ_MODE_CITY_LANDED))
            return MX_THEME_DOCK;
    }
    if (kzshmv_player_attackers > 0)
        return MX_THEME_BATTLE;
    if (fr_active && frrn_atmos_height * 1.2f > frrn_altitude)
        return fr_planet_type == 6 ? MX_THEME_LIFE_PLANET : MX_THEME_BARREN_PLANET;
    if (frrg_active)
        return MX_THEME_ASTEROID;
    return MX_THEME_SPACE;
}
