// Fuzz target of texture files: a BMP and its ".col" remaps read into a slot as a map, a surface or
// both, on a display of 16 or 32 bits. The first byte holds the switches, the second the length of
// the remap text that follows; the rest is the BMP file.
#include "fuzz_support.h"
#include "base/screen.h"
#include "host/host.h"
#include "host/host_gfx_native.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void fz_set_depth(uint32_t bpp)
{
    sc_screen.bits_per_pixel = bpp;
    if (bpp == 16) {
        d3d_texture_format = {32, HOST_PF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0};
        d3d_red_shift = 11, d3d_green_shift = 5, d3d_blue_shift = 0, d3d_alpha_shift = 0;
    } else {
        d3d_texture_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        d3d_red_shift = 16, d3d_green_shift = 8, d3d_blue_shift = 0, d3d_alpha_shift = 24;
    }
}

void fz_put(std::vector<uint8_t> &b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A small BMP of the given depth: 8 bits with a palette of `colours`, or 24.
std::vector<uint8_t> fz_bmp(uint32_t w, uint32_t h, uint32_t bits, uint32_t colours)
{
    uint32_t stride = (w * bits / 8 + 3) & ~3u;
    uint32_t palette = bits == 8 ? colours * 4 : 0;
    std::vector<uint8_t> b = {'B', 'M'};
    fz_put(b, 54 + palette + stride * h, 4);
    fz_put(b, 0, 4);
    fz_put(b, 54 + palette, 4);
    for (uint32_t v : {40u, w, h})
        fz_put(b, v, 4);
    fz_put(b, 1, 2);
    fz_put(b, bits, 2);
    for (uint32_t v : {0u, stride * h, 3779u, 3779u, bits == 8 ? colours : 0u, 0u})
        fz_put(b, v, 4);
    for (uint32_t i = 0; i < palette; ++i)
        b.push_back(static_cast<uint8_t>(i * 37));
    for (uint32_t i = 0; i < stride * h; ++i)
        b.push_back(static_cast<uint8_t>(i * 11));
    return b;
}

void fz_seed(const char *name, uint8_t switches, const std::string &remaps, const std::vector<uint8_t> &bmp)
{
    std::vector<uint8_t> bytes = {switches, static_cast<uint8_t>(remaps.size())};
    bytes.insert(bytes.end(), remaps.begin(), remaps.end());
    bytes.insert(bytes.end(), bmp.begin(), bmp.end());
    fz_write_seed(name, bytes.data(), bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        fz_seed("map24.bin", 6, "", fz_bmp(5, 3, 24, 0));
        fz_seed("map8.bin", 7, "# remaps\n000000 ffffff\nff 00\n", fz_bmp(4, 4, 8, 16));
        fz_seed("surface8.bin", 4, "", fz_bmp(7, 2, 8, 0));
        fz_seed("depth16.bin", 2, "", fz_bmp(2, 2, 16, 0));
        std::exit(0);
    }
    const char *const folders[] = {"textures", nullptr};
    fz_enter_folder(folders);
    if (host_dd_create(&in_dx.ddraw) != HOST_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size - 2 < data[1])
        return 0;
    const uint8_t switches = data[0];
    const size_t remap_bytes = data[1];
    std::remove("textures/fz.bmp.col");
    if ((switches & 8) == 0 && !fz_write_file("textures/fz.bmp.col", data + 2, remap_bytes))
        return 0;
    if (!fz_write_file("textures/fz.bmp", data + 2 + remap_bytes, size - 2 - remap_bytes))
        return 0;
    fz_set_depth(switches & 1 ? 16 : 32);
    static BMT_texture slot;
    slot = BMT_texture{};
    fz_run([&] { bm_read_bmp_file("textures/fz.bmp", (switches & 2) != 0, (switches & 4) != 0, &slot); });
    std::free(slot.pixels);
    dd_release_surface(slot.surface);
    return 0;
}
