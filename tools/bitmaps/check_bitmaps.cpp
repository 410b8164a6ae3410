// Reads every generated bitmap back through the game's own reader and checks its size and depth.
// Run in the runtime folder; exits 1 at the first file that does not come back as drawn.
#include "bitmap_set.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A 24-bit file's pixel as grey (its green), rows counted from the top; -1 when unreadable.
struct Grey {
    BMT_bitmap bitmap{};
    bool ok = false;
    explicit Grey(const char *path) { ok = bm_load_bmp_file(path, &bitmap) == 0; }
    ~Grey()
    {
        if (ok)
            bm_free_bitmap(&bitmap);
    }
    int at(int x, int y) const
    {
        const int w = int(bitmap.info_header.width), h = int(bitmap.info_header.height);
        return bitmap.pixels[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 3 + 1];
    }
    double mean() const
    {
        const int w = int(bitmap.info_header.width), h = int(bitmap.info_header.height);
        double sum = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                sum += at(x, y);
        return sum / (double(w) * h);
    }
};

// The land's detail atlases and the liquid frames multiply what lies under them, so they stay
// light; the two atlases differ; each tile's top row, left column and diagonal (the lines along
// which neighbouring faces meet) read the same from either end of the line.
int check_surface_textures()
{
    int failures = 0;
    const int tiles[6][2] = {{1, 1}, {171, 1}, {341, 1}, {1, 171}, {171, 171}, {341, 171}};
    const Grey a("textures/planets/planet_detail1bw.bmp"), b("textures/planets/planet_detail2bw.bmp");
    if (!a.ok || !b.ok)
        return 1;
    int differing = 0;
    for (const Grey *g : {&a, &b}) {
        if (g->mean() < 190.0) {
            std::printf("detail atlas too dark: mean %.1f\n", g->mean());
            failures++;
        }
        for (const auto &t : tiles)
            for (int s = 0; s < 168; s++) {
                int top = g->at(t[0] + s, t[1]), left = g->at(t[0], t[1] + s);
                int diagonal = g->at(t[0] + 167 - s, t[1] + s);
                if (top != left || top != diagonal) {
                    std::printf("detail tile at %d,%d: edges differ at %d\n", t[0], t[1], s);
                    failures++;
                    break;
                }
            }
    }
    for (int y = 0; y < 512; y++)
        for (int x = 0; x < 512; x++)
            differing += a.at(x, y) != b.at(x, y);
    if (differing < 512 * 340 / 2) {
        std::printf("detail atlases nearly alike: %d pixels differ\n", differing);
        failures++;
    }
    char path[32];
    for (int frame = 1; frame <= 5; frame++) {
        std::snprintf(path, sizeof path, "textures/liquid%d.bmp", frame);
        const Grey liquid(path);
        if (!liquid.ok || liquid.mean() < 190.0) {
            std::printf("%s missing or too dark\n", path);
            failures++;
        }
    }
    return failures;
}

// A system's keyed building textures: the key (the bottom-right pixel) is black, the colour of
// the windows lit at night, and the black windows are a small part of the wall: with half the
// texture black the cities read as black and white stripes by day.
int check_building_textures()
{
    int failures = 0;
    char path[48];
    for (int n = 2; n <= 8; n++) {
        std::snprintf(path, sizeof path, "textures/building/build%d.bmp", n);
        BMT_bitmap bitmap;
        if (bm_load_bmp_file(path, &bitmap)) {
            failures++;
            continue;
        }
        const int w = int(bitmap.info_header.width), h = int(bitmap.info_header.height);
        const uint8_t *p = bitmap.pixels;
        // Rows are stored bottom-up: the bottom-right pixel is the first row's last.
        const uint8_t *corner = p + size_t(w - 1) * 3;
        if (corner[0] || corner[1] || corner[2]) {
            std::printf("%s: the key (bottom-right pixel) is not black\n", path);
            failures++;
        }
        int black = 0;
        for (int i = 0; i < w * h; i++)
            black += !p[i * 3] && !p[i * 3 + 1] && !p[i * 3 + 2];
        if (black < w * h / 100 || black > w * h * 15 / 100) {
            std::printf("%s: %d of %d pixels are black\n", path, black, w * h);
            failures++;
        }
        bm_free_bitmap(&bitmap);
    }
    return failures;
}

} // namespace

int main()
{
    int failures = 0;
    for (const BitmapFile &f : bitmap_files) {
        BMT_bitmap bitmap;
        if (bm_load_bmp_file(f.path, &bitmap)) {
            std::printf("unreadable: %s\n", f.path);
            failures++;
            continue;
        }
        const BMT_info_header &info = bitmap.info_header;
        if (info.width != f.width || info.height != f.height || info.bit_count != f.bits) {
            std::printf("%s: %d x %d x %d, drawn as %d x %d x %d\n", f.path, int(info.width), int(info.height),
                        int(info.bit_count), int(f.width), int(f.height), int(f.bits));
            failures++;
        }
        bm_free_bitmap(&bitmap);
        BMT_texture slot{};
        bm_read_bmp_file(f.path, true, false, &slot); // ends the program on any refusal
        std::free(slot.pixels); // the game keeps its maps for the run; the check lets each go
    }
    failures += check_surface_textures();
    failures += check_building_textures();
    std::printf("%d bitmaps checked, %d failed\n", bitmap_file_count, failures);
    return failures ? 1 : 0;
}
