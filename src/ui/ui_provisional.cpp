// PROVISIONAL: the stand-ins of ui_provisional.h, over a plain-memory back buffer.
#include "ui/ui.h"

#include <cstring>

BMT_texture bm_textures[BM_TEXTURE_SLOTS] = {};
RNDD_provisional_display rndd_provisional_display = {};

int rndd_dd_get_attached_back_buffer(RNDD_surface_desc *)
{
    // Every call is counted, failing ones too; the description is never filled in.
    ++rndd_provisional_display.attaches;
    return rndd_provisional_display.fail_attach ? -1 : 0;
}

int rndd_dd_lock_back_buffer(RNDD_surface_desc *desc)
{
    ++rndd_provisional_display.locks;
    // With the zeroed start state, back is null, so every lock fails until back is set; on failure
    // the description is left untouched.
    if (rndd_provisional_display.fail_lock || !rndd_provisional_display.back)
        return -1;
    desc->pitch = rndd_provisional_display.pitch;
    desc->width = static_cast<uint32_t>(rndd_provisional_display.width);
    desc->height = static_cast<uint32_t>(rndd_provisional_display.height);
    desc->surface = rndd_provisional_display.back;
    return 0;
}

int rndd_dd_unlock_back_buffer()
{
    ++rndd_provisional_display.unlocks;
    return rndd_provisional_display.fail_unlock ? -1 : 0;
}

int rndd_dd_flip_primary()
{
    ++rndd_provisional_display.flips;
    // fail_flips counts down: set to 2, the next two flips return -1 and the third returns 0.
    if (rndd_provisional_display.fail_flips > 0) {
        --rndd_provisional_display.fail_flips;
        return -1;
    }
    return 0;
}

int rndd_dd_blt_primary_to_back()
{
    ++rndd_provisional_display.blts;
    RNDD_provisional_display &d = rndd_provisional_display;
    if (d.fail_blt || !d.back || !d.primary)
        return -1;
    // Copies pitch × height bytes, so both buffers must hold that many; width plays no part.
    std::memcpy(d.back, d.primary, static_cast<size_t>(d.pitch) * static_cast<size_t>(d.height));
    return 0;
}
