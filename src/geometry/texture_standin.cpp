// Stand-ins for services of the core, window and display work that has not landed yet. They are
// weak, so the owners' versions take over as soon as they are linked; delete each when its owner
// arrives on main.
#include <cmath>
#include <cstdlib>

#include "core/core.h"
#include "geometry/texture_standin.h"

uint32_t txsi_bits_per_pixel = 32;
uint32_t txsi_video_text_sizes[8] = {512, 256, 512, 512, 512, 512, 512, 1024};
float txsi_sin_table[3601];
float txsi_cos_table[3601];

__attribute__((weak)) void *in_malloc(uint32_t size, const char *label)
{
    LOG_TRACE("Allocating Memory : %s -> %d %x", label, static_cast<int>(size), size);
    ut_diag("\nAllocating Memory : %s -> %d %x", label, static_cast<int>(size), size);
    void *block = std::calloc(1, size ? size : 1);
    if (!block)
        LOG_FATAL("FAIL to allocate memory");
    return block;
}

void txsi_build_angle_tables()
{
    for (int i = 0; i <= 3600; i++) {
        float angle = (2.0f * static_cast<float>(i) * 3.141592654f) / 3600.0f;
        txsi_sin_table[i] = static_cast<float>(std::sin(static_cast<double>(angle)));
        txsi_cos_table[i] = static_cast<float>(std::cos(static_cast<double>(angle)));
    }
}

__attribute__((weak)) void wn_clamp_list_scroll(WNT_list_gadget *) {}

// The core builds its angle tables at start-up; until then the tables fill themselves at load.
static const int txsi_tables_built = (txsi_build_angle_tables(), 1);
