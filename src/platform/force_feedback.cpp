// Force-feedback effects of the joystick: the pool's ready-made kicks and forces, and the conditions.
#include "base/log.h"
#include "base/settings.h"
#include "platform/platform.h"

#include <initializer_list>

IXT_input_fx ix_input_fx[IX_MAX_FX];
IXT_input_fx ff_spring_x, ff_spring_y, ff_friction_x, ff_friction_y;
IXT_input_fx ff_spare_fx[4];
uint32_t ff_next_slot = 0;

static const uint32_t ff_axes[2] = {HDI_JOFS_X, HDI_JOFS_Y};

static void ff_clear_record(IXT_input_fx *fx)
{
    fx->effect = nullptr;
    fx->type = -1;
    fx->playing = 0;
}

// The effect description points at the record's own blocks, so a copied record never reads another's.
static void ff_point_desc(IXT_input_fx *fx, const void *type_specific, uint32_t size, bool envelope)
{
    fx->desc.axes = ff_axes;
    fx->desc.direction = fx->direction;
    fx->desc.envelope = envelope ? &fx->envelope : nullptr;
    fx->desc.type_specific = type_specific;
    fx->desc.type_specific_size = size;
}

static void ff_base_desc(IXT_input_fx *fx, uint32_t duration, int32_t dir_x, int32_t dir_y)
{
    HostDiEffectDesc &d = fx->desc;
    d = {};
    d.size = 52;
    d.flags = HDI_EFF_CARTESIAN | HDI_EFF_OBJECTOFFSETS;
    d.duration = duration;
    d.sample_period = 0;
    d.gain = 10000;
    d.trigger_button = HDI_EB_NOTRIGGER;
    d.trigger_repeat_interval = 0;
    d.axes_count = 2;
    fx->direction[0] = dir_x;
    fx->direction[1] = dir_y;
}

/*
==================
ff_standing_record

The eight standing records in the order the once-a-second check visits them; null past them.
==================
*/
IXT_input_fx *ff_standing_record(int index)
{
    static IXT_input_fx *const records[IX_STANDING_EFFECTS] = {
        &ff_spring_x,    &ff_spring_y,    &ff_friction_x,  &ff_friction_y,
        &ff_spare_fx[0], &ff_spare_fx[1], &ff_spare_fx[2], &ff_spare_fx[3]};
    if (index < 0 || index >= IX_STANDING_EFFECTS)
        return nullptr;
    return records[index];
}

/*
==================
ff_init_effects

Empties every pool slot and the eight standing records; nothing exists yet to release.
==================
*/
void ff_init_effects()
{
    ff_next_slot = 0;
    for (IXT_input_fx &fx : ix_input_fx)
        ff_clear_record(&fx);
    for (int i = 0; i < IX_STANDING_EFFECTS; ++i)
        ff_clear_record(ff_standing_record(i));
}

/*
==================
ff_create_pool_effects

Slots 0-9 rail-gun kicks, 10-14 plasma-cannon kicks, 15-24 constant forces.
==================
*/
void ff_create_pool_effects()
{
    if (in_input_settings.force_feedback != 1)
        return;
    ff_next_slot = 0;
    for (int i = 0; i < 10; ++i)
        ff_create_rgun_effect(ff_next_slot++, 0);
    for (int i = 0; i < 5; ++i)
        ff_create_rgun_effect(ff_next_slot++, 1);
    for (int i = 0; i < 10; ++i)
        ff_create_const_frc_effect(ff_next_slot++, 2, 10000, 1.0f);
}

/*
==================
ff_create_rgun_effect

A sawtooth shot kick; type 0 kicks at attack level 300, type 1 at 700.
==================
*/
void ff_create_rgun_effect(uint32_t slot, int32_t type)
{
    if (slot >= IX_MAX_FX)
        return;
    IXT_input_fx *fx = &ix_input_fx[slot];
    fx->type = type;
    fx->playing = 0;
    fx->periodic = {10000, 0, 0, 250000};
    fx->envelope = {20, type == 0 ? 300u : 700u, 10000, 0, 150000};
    ff_base_desc(fx, 500000, 0, 1);
    ff_point_desc(fx, &fx->periodic, sizeof fx->periodic, true);
    fx->effect = nullptr;
    di_result = hdi_create_effect(di_dev.joystick2, HDI_FX_SAWTOOTH_UP, &fx->desc, &fx->effect);
    if (di_result < 0) {
        fx->effect = nullptr;
        LOG_ERROR("Failed to Create Effect due to %x", static_cast<uint32_t>(di_result));
    }
}

/*
==================
ff_create_const_frc_effect

A constant force of magnitude M over S seconds; the pool's forces are made with 10000 and 1.0.
==================
*/
void ff_create_const_frc_effect(uint32_t slot, int32_t type, uint32_t magnitude, float seconds)
{
    if (slot >= IX_MAX_FX)
        return;
    IXT_input_fx *fx = &ix_input_fx[slot];
    fx->type = type;
    fx->playing = 0;
    fx->constant.magnitude = static_cast<int32_t>(magnitude);
    fx->envelope.size = 20;
    fx->envelope.attack_level = static_cast<uint32_t>(0.75f * static_cast<float>(magnitude));
    // Hundredths and fifteen hundredths of S, in microseconds: scaled in one step, since 0.01 and
    // 0.15 have no exact float and S = 1 must give exactly 10000 and 150000.
    fx->envelope.attack_time = static_cast<uint32_t>(seconds * 10000.0f);
    fx->envelope.fade_level = 0;
    fx->envelope.fade_time = static_cast<uint32_t>(seconds * 150000.0f);
    ff_base_desc(fx, static_cast<uint32_t>(seconds * 1000000.0f), 0, 1);
    ff_point_desc(fx, &fx->constant, sizeof fx->constant, true);
    fx->effect = nullptr;
    di_result = hdi_create_effect(di_dev.joystick2, HDI_FX_CONSTANT, &fx->desc, &fx->effect);
    if (di_result < 0) {
        fx->effect = nullptr;
        LOG_ERROR("Failed to Create Effect due to %x", static_cast<uint32_t>(di_result));
    }
}

/*
==================
ff_create_all_conditions

The spring pair, then the friction pair.
==================
*/
void ff_create_all_conditions()
{
    if (in_input_settings.force_feedback != 1)
        return;
    ff_create_conditions(FF_SPRING);
    ff_create_conditions(FF_FRICTION);
}

/*
==================
ff_create_conditions

The X and Y records of one kind; a strength of 0 makes no effect at all.
==================
*/
void ff_create_conditions(int kind)
{
    IXT_input_fx *x = kind == FF_SPRING ? &ff_spring_x : &ff_friction_x;
    IXT_input_fx *y = kind == FF_SPRING ? &ff_spring_y : &ff_friction_y;
    uint32_t strength =
        kind == FF_SPRING ? in_input_settings.spring_strength : in_input_settings.friction_strength;
    HostDiEffectKind effect_kind = kind == FF_SPRING ? HDI_FX_SPRING : HDI_FX_FRICTION;
    x->playing = 0;
    y->playing = 0;
    if (strength == 0)
        return;

    x->condition = {};
    x->condition.positive_coefficient = 10000;
    x->condition.negative_coefficient = 10000;
    x->condition.positive_saturation = strength * 100;
    x->condition.negative_saturation = strength * 100;
    ff_base_desc(x, HDI_INFINITE, 1, 0);
    ff_point_desc(x, &x->condition, sizeof x->condition, false);
    x->effect = nullptr;
    di_result = hdi_create_effect(di_dev.joystick2, effect_kind, &x->desc, &x->effect);
    if (di_result < 0) {
        x->effect = nullptr;
        LOG_ERROR("Failed to Create Condition due to %x", static_cast<uint32_t>(di_result));
    }

    *y = *x;
    y->direction[0] = 0;
    y->direction[1] = 1;
    ff_point_desc(y, &y->condition, sizeof y->condition, false);
    y->effect = nullptr;
    di_result = hdi_create_effect(di_dev.joystick2, effect_kind, &y->desc, &y->effect);
    if (di_result < 0) {
        y->effect = nullptr;
        LOG_ERROR("Failed to Create Condition due to %x", static_cast<uint32_t>(di_result));
    }
}

/*
==================
ff_start_conditions

Every frame: a condition not marked playing is marked first, so a failed start is not retried
each frame; the once-a-second check tries again.
==================
*/
void ff_start_conditions()
{
    if (in_input_settings.force_feedback != 1)
        return;
    for (IXT_input_fx *fx : {&ff_spring_x, &ff_spring_y, &ff_friction_x, &ff_friction_y}) {
        if (!fx->effect || fx->playing)
            continue;
        fx->playing = 1;
        di_result = hdi_effect_start(fx->effect, HDI_INFINITE, 0);
        if (di_result < 0)
            LOG_ERROR("Failed to Play Condition due to %x", static_cast<uint32_t>(di_result));
    }
}

/*
==================
ff_stop_conditions
==================
*/
void ff_stop_conditions()
{
    if (in_input_settings.force_feedback != 1)
        return;
    for (IXT_input_fx *fx : {&ff_spring_x, &ff_spring_y, &ff_friction_x, &ff_friction_y}) {
        if (fx->effect)
            di_result = hdi_effect_stop(fx->effect);
        fx->playing = 0;
    }
}

/*
==================
ff_release_effects

The eight standing records; a record without an effect is only reset.
==================
*/
void ff_release_effects()
{
    for (int i = 0; i < IX_STANDING_EFFECTS; ++i) {
        IXT_input_fx *fx = ff_standing_record(i);
        if (fx->effect)
            hdi_effect_release(fx->effect);
        ff_clear_record(fx);
    }
}

/*
==================
ff_release_pool_effects
==================
*/
void ff_release_pool_effects()
{
    for (IXT_input_fx &fx : ix_input_fx) {
        if (fx.effect) {
            hdi_effect_stop(fx.effect);
            hdi_effect_unload(fx.effect);
            hdi_effect_release(fx.effect);
        }
        ff_clear_record(&fx);
    }
}
