// Clouds of the close-up surface: the layer is off, so the cloud state machine only has to reach
// its end. The sky's clouds are the atmosphere shell's.
#include "surface/surface.h"

namespace {

constexpr uint8_t FRCL_FINISHED = 15;

// No cloud position table exists, so no buffer is ever held locked.
uint32_t frcl_locked = 0;

} // namespace

void frcl_init()
{
    frcl_create_state = 0;
    frcl_locked = 0;
}

uint32_t frcl_cloud_state()
{
    return frcl_create_state;
}

/*
==================
frcl_create_clouds

One step of the cloud machine. The settings' cloud switch counts as off whatever it holds: with it
on there would be nothing to build from and nothing to draw, and the machine would never finish.
==================
*/
void frcl_create_clouds()
{
    frcl_create_state = FRCL_FINISHED;
}

// Runs the machine to its end, for a live or loading surface only.
void frcl_create_all_clouds()
{
    if (!fr_active && !fr_first_cycle)
        return;
    frcl_create_state = 0;
    while (frcl_create_state != FRCL_FINISHED)
        frcl_create_clouds();
}

void frcl_release_lock()
{
    frcl_locked = 0;
}
