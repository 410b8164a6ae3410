// The pool of force-feedback effect instances: kicks and pushes started when something hits the ship.
#include "base/clock.h"
#include "base/log.h"
#include "base/profile.h"
#include "base/settings.h"
#include "platform/platform.h"

#include <cmath>

uint32_t ix_fx_this_second = 0;
uint32_t ix_hit_fx_this_second = 0;

constexpr int IX_PROFILE_SLOT = 120; // "ix_create_ifx"
constexpr uint32_t IX_STARTS_PER_SECOND = 6;
constexpr int32_t IX_KIND_COLLISION = 3;
constexpr int32_t IX_KIND_HIT = 4;
constexpr int32_t IX_KIND_EXPLOSION = 5;

// No force feedback, or a mouse control method: the pool plays nothing.
static bool ix_refused()
{
    return in_input_settings.force_feedback == 0 || in_input_settings.control_method <= 1;
}

/*
==================
ix_create_ifx

Starts a shot kick (0 rail gun, 1 plasma cannon). The slot, -1 when none is free, 1 when refused.
==================
*/
int32_t ix_create_ifx(int32_t type)
{
    if (ix_refused())
        return 1;
    if ((type == 0 || type == 1) && in_input_settings.gun_fire_fx == 0)
        return 1;
    if (type != 0 && type != 1) {
        if (ix_fx_this_second >= IX_STARTS_PER_SECOND)
            return 1;
        ++ix_fx_this_second;
    }
    ut_start_profile(IX_PROFILE_SLOT);
    uint32_t slot = ix_find_free_ifx(type);
    if (slot == IX_MAX_FX)
        slot = ix_det_input_fx_not_playing(type);
    if (slot != IX_MAX_FX) {
        ix_play_ifx(slot);
        ut_end_profile(IX_PROFILE_SLOT);
        return static_cast<int32_t>(slot);
    }
    LOG_WARNING("Unable to find free IFX - type %x", static_cast<uint32_t>(type));
    ut_end_profile(IX_PROFILE_SLOT);
    return -1;
}

/*
==================
ix_create_const_force_ifx

A push of kind 3 (collision), 4 (hit) or 5 (explosion) along direction, in the ship's frame.
Hits count against a limit of their own.
==================
*/
int32_t ix_create_const_force_ifx(int32_t kind, const float *direction, float strength,
                                  float seconds)
{
    if (ix_refused())
        return 1;
    uint32_t effect_switch = 0;
    if (kind == IX_KIND_COLLISION)
        effect_switch = in_input_settings.collision_fx;
    else if (kind == IX_KIND_HIT)
        effect_switch = in_input_settings.hit_fx;
    else if (kind == IX_KIND_EXPLOSION)
        effect_switch = in_input_settings.explosion_fx;
    if (effect_switch == 0)
        return 1;
    uint32_t &count = kind == IX_KIND_HIT ? ix_hit_fx_this_second : ix_fx_this_second;
    if (count >= IX_STARTS_PER_SECOND)
        return 1;
    ++count;

    ut_start_profile(IX_PROFILE_SLOT);
    uint32_t slot = ix_find_free_ifx(2);
    if (slot == IX_MAX_FX)
        slot = ix_det_input_fx_not_playing(2);
    if (slot == IX_MAX_FX) {
        LOG_WARNING("Unable to find free IFX - type %x", static_cast<uint32_t>(kind));
        ut_end_profile(IX_PROFILE_SLOT);
        return -1;
    }
    IXT_input_fx *fx = &ix_input_fx[slot];
    float magnitude = 10000.0f * strength;
    fx->constant.magnitude = static_cast<int32_t>(magnitude);
    // The envelope's level is unsigned: a push against the stick (negative magnitude) starts at
    // the same level as one with it.
    fx->envelope.attack_level = static_cast<uint32_t>(0.75f * std::fabs(magnitude));
    fx->envelope.attack_time = static_cast<uint32_t>(seconds * 10000.0f);
    fx->envelope.fade_level = 0;
    fx->envelope.fade_time = static_cast<uint32_t>(seconds * 150000.0f);
    // The stick's forward axis is the ship's z; its y (up and down) has no place on the stick.
    fx->direction[0] = static_cast<int32_t>(100.0f * direction[0]);
    fx->direction[1] = static_cast<int32_t>(-100.0f * direction[2]);
    di_result = hdi_effect_set_parameters(
        fx->effect, &fx->desc, HDI_EP_DIRECTION | HDI_EP_ENVELOPE | HDI_EP_TYPESPECIFICPARAMS);
    if (di_result < 0)
        LOG_ERROR("Failed to Set Parameters of  Effect due to %x", static_cast<uint32_t>(di_result));
    ix_play_ifx(slot);
    ut_end_profile(IX_PROFILE_SLOT);
    return static_cast<int32_t>(slot);
}

/*
==================
ix_play_ifx

The mark comes first, so a failed start still counts as playing until it expires.
==================
*/
void ix_play_ifx(uint32_t slot)
{
    if (slot >= IX_MAX_FX || !ix_input_fx[slot].effect)
        return;
    IXT_input_fx *fx = &ix_input_fx[slot];
    fx->playing = 1;
    fx->start_second = game_seconds;
    di_result = hdi_effect_start(fx->effect, 1, 0);
    if (di_result < 0)
        LOG_ERROR("Failed to Play Effect due to %x", static_cast<uint32_t>(di_result));
}

/*
==================
ix_find_free_ifx

The first slot of the type with an effect that is not marked playing; 250 when none.
==================
*/
uint32_t ix_find_free_ifx(int32_t type)
{
    for (uint32_t i = 0; i < IX_MAX_FX; ++i) {
        const IXT_input_fx &fx = ix_input_fx[i];
        if (fx.type == type && fx.effect && fx.playing == 0)
            return i;
    }
    return IX_MAX_FX;
}

/*
==================
ix_det_input_fx_not_playing

The first slot of the type whose effect the device reports stopped, whatever its mark says.
==================
*/
uint32_t ix_det_input_fx_not_playing(int32_t type)
{
    for (uint32_t i = 0; i < IX_MAX_FX; ++i) {
        const IXT_input_fx &fx = ix_input_fx[i];
        if (fx.type != type || !fx.effect)
            continue;
        uint32_t status = 0;
        di_result = hdi_effect_get_status(fx.effect, &status);
        if (di_result < 0) {
            LOG_ERROR("Unable to get Effect Status due to %x", static_cast<uint32_t>(di_result));
            return IX_MAX_FX;
        }
        if (!(status & HDI_EGES_PLAYING))
            return i;
    }
    return IX_MAX_FX;
}

/*
==================
ix_expire_input_fx

Every frame: an instance loses its mark two whole seconds after its start (unsigned, so a reset
of the seconds counter at a jump cannot keep it marked for ever).
==================
*/
void ix_expire_input_fx()
{
    if (in_input_settings.force_feedback != 1)
        return;
    for (IXT_input_fx &fx : ix_input_fx) {
        if (!fx.effect || !fx.playing)
            continue;
        uint32_t elapsed = game_seconds - fx.start_second;
        if (elapsed > static_cast<uint32_t>(fx.duration) + 1)
            fx.playing = 0;
    }
}

/*
==================
ix_reset_second_counts

On the first frame of every second.
==================
*/
void ix_reset_second_counts()
{
    ix_fx_this_second = 0;
    ix_hit_fx_this_second = 0;
}

/*
==================
ix_check_fx_playing

Once a second for each standing record: start it again when the device reports it stopped, or
always when restart is set. The record's mark is left as it is.
==================
*/
void ix_check_fx_playing(int effect, uint32_t iterations, uint32_t restart)
{
    const IXT_input_fx *fx = ff_standing_record(effect);
    if (ix_refused() || !fx || !fx->effect)
        return;
    if (restart == 0) {
        uint32_t status = 0;
        di_result = hdi_effect_get_status(fx->effect, &status);
        if (di_result < 0) {
            LOG_ERROR("Unable to get Effect Status due to %x", static_cast<uint32_t>(di_result));
            return;
        }
        if (status & HDI_EGES_PLAYING)
            return;
        LOG_WARNING("Effect has stopped");
    }
    di_result = hdi_effect_start(fx->effect, iterations, 0);
    if (di_result < 0)
        LOG_ERROR("Unable to Start Effect due to %x", static_cast<uint32_t>(di_result));
}

/*
==================
ix_stop_all_input_fx

At a hyperspace jump; the standing conditions keep playing.
==================
*/
void ix_stop_all_input_fx()
{
    if (in_input_settings.force_feedback != 1)
        return;
    for (uint32_t i = 0; i < IX_MAX_FX; ++i)
        ix_stop_input_fx(i);
}

/*
==================
ix_stop_input_fx
==================
*/
void ix_stop_input_fx(uint32_t slot)
{
    if (slot >= IX_MAX_FX)
        return;
    IXT_input_fx *fx = &ix_input_fx[slot];
    if (!fx->effect || !fx->playing)
        return;
    fx->playing = 0;
    di_result = hdi_effect_stop(fx->effect);
    if (di_result < 0)
        LOG_ERROR("Failed to Stop Effect due to %x", static_cast<uint32_t>(di_result));
}
