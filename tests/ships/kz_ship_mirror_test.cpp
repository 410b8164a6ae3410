// The mirror finish: one back-buffer rectangle copied into skin slots 31-43, a missing slot
// surface logged and passed over.
#include "../render/render_test_support.h"
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MirrorTest : public RenderTest {};

uint32_t texel(HostObject *surface, int x, int y)
{
    HostSurfaceDesc desc{};
    desc.size = sizeof desc;
    if (host_surface_lock(surface, &desc, HOST_LOCK_WAIT) != HOST_OK)
        return 0xDEADBEEFu;
    const auto *row = static_cast<const uint8_t *>(desc.surface) + y * desc.pitch;
    uint32_t v = reinterpret_cast<const uint32_t *>(row)[x];
    host_surface_unlock(surface);
    return v & 0xFFFFFFu;
}

TEST_F(MirrorTest, TheRectangleReachesEverySlotButTheLast)
{
    // White skins: the copied rectangle of the fresh back buffer is not white.
    for (uint32_t slot = 31; slot <= 44; ++slot) {
        bm_textures[slot] = BMT_texture{};
        if (slot == 36)
            continue;
        bm_textures[slot].surface = dd_create_surface(50, 30, HOST_CAPS_TEXTURE, 0);
        ASSERT_EQ(host_surface_fill(bm_textures[slot].surface, nullptr, 0xFFFFFFu), HOST_OK);
    }
    kzshmr_assign_mirror_text();
    for (uint32_t slot = 31; slot <= 44; ++slot) {
        if (slot == 36)
            continue;
        EXPECT_EQ(texel(bm_textures[slot].surface, 10, 10) == 0xFFFFFFu, slot == 44) << slot;
    }
    std::string errors = read_file("error_fl.txt");
    size_t first = errors.find("Failed to Blit : ");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(errors.find("Failed to Blit : ", first + 1), std::string::npos) << "only slot 36";
    for (uint32_t slot = 31; slot <= 44; ++slot) {
        dd_release_surface(bm_textures[slot].surface);
        bm_textures[slot] = BMT_texture{};
    }
}

} // namespace
