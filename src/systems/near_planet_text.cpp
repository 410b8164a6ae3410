// The high-detail textures of the two nearest planets, built a budget at a time.
#include "systems/systems.h"

uint32_t nptx_near_planets[NPTX_SLOTS] = {0xFFFFFFFFu, 0xFFFFFFFFu};

int nptx_create_near_planet_text(uint32_t, PLT_planet *, uint32_t)
{
    return 0;
}

void nptx_recreate_near_planet_texts() {}

void nptx_select_near_planets() {}
