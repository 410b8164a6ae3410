// Animals built from part meshes, and the animal design screen.
#include "life/life.h"
#include "geometry/geometry.h"

#include <cstring>

/*
==================
sdan_init

The animal designer's start-up: the body, skull, jaw and limb profiles.
==================
*/
void sdan_init()
{
    sd_load_cylinder_profiles(500, 590);
}

void sdan_create_animal(int) {}

void sdan_draw_animal(int) {}

void sdan_draw_design_win() {}

/*
==================
sd_interpolate_anim_angles

Fills one joint's angles in the steps - 1 frames after key frame a, kept within 0-3599.
==================
*/
void sd_interpolate_anim_angles(uint32_t *a, const uint32_t *b, uint32_t steps)
{
    constexpr uint32_t frame = SDAN_JOINTS * 3;
    int32_t change[3];
    for (int axis = 0; axis < 3; ++axis)
        change[axis] = sd_det_angle_step(static_cast<int32_t>(a[axis]),
                                         static_cast<int32_t>(b[axis]),
                                         static_cast<int32_t>(steps));
    for (uint32_t k = 1; k < steps; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            int32_t angle = static_cast<int32_t>(a[axis]) + static_cast<int32_t>(k) * change[axis];
            if (angle < 0)
                angle += 3600;
            if (angle >= 3600)
                angle -= 3600;
            a[frame * k + axis] = static_cast<uint32_t>(angle);
        }
    }
}

/*
==================
sd_resample_anim_frames

Stretches the source's frames over the target's frame count (set by the caller), interpolating
the frames between, and writes the loop-closing copy of frame 0 at that count. A count that would
put that copy past the frame table does nothing.
==================
*/
void sd_resample_anim_frames(const SDANT_animation *source, SDANT_animation *target)
{
    uint32_t from = source->frame_count, to = target->frame_count;
    if (from >= 999 || from == 0 || to == 0 || to >= static_cast<uint32_t>(SDAN_MAX_FRAMES))
        return;
    float ratio = static_cast<float>(to) / static_cast<float>(from);
    std::memcpy(target->frames[0], source->frames[0], sizeof target->frames[0]);
    uint32_t prev = 0;
    for (uint32_t k = 1; k <= from; ++k) {
        uint32_t t = static_cast<uint32_t>(static_cast<float>(k) * ratio);
        const auto &pose = source->frames[k == from ? 0 : k];
        std::memcpy(target->frames[t], pose, sizeof target->frames[t]);
        if (t > prev + 1)
            for (int joint = 0; joint < SDAN_JOINTS; ++joint)
                sd_interpolate_anim_angles(target->frames[prev][joint], target->frames[t][joint],
                                           t - prev);
        prev = t;
    }
}
