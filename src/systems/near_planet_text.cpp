// The high-detail textures of the two nearest planets, built a budget at a time.
#include "systems/systems.h"

#include <cstdint>

uint32_t nptx_near_planet_slot[2] = {UINT32_MAX, UINT32_MAX};

int nptx_create_near_planet_text(uint32_t, PLT_planet *, uint32_t)
{
    return 0;
}

void nptx_recreate_near_planet_texts() {}

void nptx_select_near_planets() {}
