// Bitmap files: reading and refusing damaged files, map and surface conversion with remaps,
// writing files and thumbnails, and the start-up slot layout.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bmp_test_support.h"
#include "geometry/geometry.h"
#include "base/settings.h"

namespace {

using Pixel = std::function<uint32_t(int x, int y)>; // 0x00RRGGBB of image row y, 0 the top

void put16(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    // Stores v's low 16 bits little-endian at at; put32 below is two of these calls.
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t> &b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
uint32_t get32(const std::string &b, size_t at)
{
    // Reads four bytes little-endian. Each char goes through uint8_t first so bytes above 0x7F do
    // not sign-extend into the high bits.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// A bottom-up BMP with 4-byte aligned rows. At 8 bits pixel values are palette indexes and the
// palette is entry i = (i, 255 - i, i / 2) as red, green, blue.
std::vector<uint8_t> make_bmp(int w, int h, int bits, const Pixel &pixel, bool size_image_set = true)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes, giving a stride
    // of 12.
    uint32_t stride = (uint32_t(w) * uint32_t(bits) / 8 + 3) & ~3u;
    // Only 8-bit files carry a palette, 256 entries of 4 bytes.
    uint32_t palette = bits == 8 ? 1024 : 0;
    uint32_t image = stride * uint32_t(h);
    std::vector<uint8_t> b(54 + palette + image, 0);
    // The offsets follow the BMP layout. 0x4D42 writes "BM", then come the file size at 2, pixel
    // offset at 10, info size 40 at 14, width at 18, height at 22, planes at 26, bits at 28 and
    // image size at 34. Compression at 30 stays 0. With size_image_set false the image size is 0,
    // and the reader must derive it.
    put16(b, 0, 0x4D42);
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, 54 + palette);
    put32(b, 14, 40);
    put32(b, 18, uint32_t(w));
    put32(b, 22, uint32_t(h));
    put16(b, 26, 1);
    put16(b, 28, uint32_t(bits));
    put32(b, 34, size_image_set ? image : 0);
    for (uint32_t i = 0; bits == 8 && i < 256; i++) {
        // Palette entries are stored blue, green, red and a zero byte, so entry i reads back as
        // red i, green 255 - i and blue i / 2.
        b[54 + i * 4] = uint8_t(i / 2);
        b[54 + i * 4 + 1] = uint8_t(255 - i);
        b[54 + i * 4 + 2] = uint8_t(i);
    }
    for (int y = 0; y < h; y++) {
        // Image row y goes to stored row h - 1 - y, so the top row is written last.
        size_t row = 54 + palette + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; x++) {
            uint32_t c = pixel(x, y);
            if (bits == 8) {
                b[row + x] = uint8_t(c);
            } else if (bits == 16) {
                put16(b, row + size_t(x) * 2, c);
            } else {
                // 24-bit pixels are stored blue first.
                b[row + size_t(x) * 3] = uint8_t(c);
                b[row + size_t(x) * 3 + 1] = uint8_t(c >> 8);
                b[row + size_t(x) * 3 + 2] = uint8_t(c >> 16);
            }
        }
    }
    return b;
}

void write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void write_text(const std::string &path, const std::string &text)
{
    write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

class BitmapTest : public NullDisplayTest {
protected:
    void SetUp() override
    {
        NullDisplayTest::SetUp();
        DisplayDepth::set(32);
    }
    void TearDown() override
    {
        for (void *p : maps_)
            std::free(p);
        NullDisplayTest::TearDown();
    }
    BMT_texture map_slot(uint16_t w, uint16_t h)
    {
        // Allocates a zeroed map of w × h 4-byte texels; TearDown frees every one through maps_.
        BMT_texture t{};
        t.width = w;
        t.height = h;
        t.pixels = std::calloc(size_t(w) * h, 4);
        maps_.push_back(t.pixels);
        return t;
    }
    // Loads path and converts it into a map and a surface the way the slot loader does.
    void load_both(const std::string &path, BMT_texture *map, HostObject **surf)
    {
        // The remap file is found from the bitmap's path. The map is filled from the rows as
        // loaded, and the rows are flipped only after that and before the surface copy.
        BMT_bitmap bitmap;
        ASSERT_EQ(bm_load_bmp_file(path.c_str(), &bitmap), 0);
        BMT_colour_remap remaps[BM_MAX_REMAPS];
        uint16_t count = uint16_t(bm_read_colour_remaps(path.c_str(), remaps));
        uint32_t w = uint32_t(bitmap.info_header.width), h = uint32_t(bitmap.info_header.height);
        *map = map_slot(uint16_t(w), uint16_t(h));
        bm_copy_bmp_to_text_map(&bitmap, map, count, remaps);
        *surf = surface(w, h);
        bm_flip_bitmap(bitmap.pixels, bm_row_stride(&bitmap), h);
        EXPECT_EQ(bm_copy_bmp_to_surface(&bitmap, *surf, 0, 0, w, h, count, remaps), 0);
        bm_free_bitmap(&bitmap);
    }
    std::vector<void *> maps_;
    DisplayDepth depth_{32};
};

// Map texels are row-major, at y × width + x.
uint32_t map32(const BMT_texture &t, int x, int y) { return static_cast<uint32_t *>(t.pixels)[y * t.width + x]; }
uint16_t map16(const BMT_texture &t, int x, int y) { return static_cast<uint16_t *>(t.pixels)[y * t.width + x]; }
/* ---- reading ---- */

TEST_F(BitmapTest, RefusesDamagedFilesWithAnErrorEntry)
{
    // Each case starts from a good 4 × 4 24-bit file and damages one field. The load must return
    // 1, leave pixels null and log the case's entry. Writing 'X' over the first byte makes the
    // magic read 0x4D58. small_image claims 10 bytes against the 48 that four rows of 12 need.
    auto plain = [](int, int) { return 0x102030u; };
    struct Case {
        const char *name;
        std::function<void(std::vector<uint8_t> &)> damage;
        const char *entry;
    } cases[] = {
        {"not_bm", [](std::vector<uint8_t> &b) { b[0] = 'X'; }, "Error File is not a Bitmap : not_bm.bmp : 4d58"},
        {"truncated", [](std::vector<uint8_t> &b) { b.resize(b.size() - 5); }, "Error Reading Image : truncated.bmp"},
        {"short_header", [](std::vector<uint8_t> &b) { b.resize(30); }, "Error Reading BMP Info Header : short_header.bmp 16"},
        {"wide", [](std::vector<uint8_t> &b) { put32(b, 18, 70000); }, "Invalid Bitmap Dimensions : wide.bmp 70000 x 4"},
        {"top_down", [](std::vector<uint8_t> &b) { put32(b, 22, uint32_t(-4)); }, "Invalid Bitmap Dimensions : top_down.bmp 4 x -4"},
        {"zero_width", [](std::vector<uint8_t> &b) { put32(b, 18, 0); }, "Invalid Bitmap Dimensions : zero_width.bmp 0 x 4"},
        {"compressed", [](std::vector<uint8_t> &b) { put32(b, 30, 1); }, "Unsupported Bitmap Format : compressed.bmp"},
        {"planes", [](std::vector<uint8_t> &b) { put16(b, 26, 2); }, "Unsupported Bitmap Format : planes.bmp"},
        {"small_info", [](std::vector<uint8_t> &b) { put32(b, 14, 12); }, "Unsupported Bitmap Format : small_info.bmp"},
        {"depth", [](std::vector<uint8_t> &b) { put16(b, 28, 32); }, "Unrecognised Bitmap colour Depth : depth.bmp"},
        {"small_image", [](std::vector<uint8_t> &b) { put32(b, 34, 10); }, "Error Reading Image : small_image.bmp"},
        {"huge_image", [](std::vector<uint8_t> &b) { put32(b, 34, 0xFFFFFFF0u); }, "Error Reading Image : huge_image.bmp"},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = make_bmp(4, 4, 24, plain);
        c.damage(bytes);
        std::string path = std::string(c.name) + ".bmp";
        write_file(path, bytes);
        BMT_bitmap bitmap;
        EXPECT_EQ(bm_load_bmp_file(path.c_str(), &bitmap), 1) << c.name;
        EXPECT_EQ(bitmap.pixels, nullptr) << c.name;
        EXPECT_NE(read_file("error_fl.txt").find(c.entry), std::string::npos) << c.name;
    }
    BMT_bitmap bitmap;
    EXPECT_EQ(bm_load_bmp_file("missing.bmp", &bitmap), 1);
    EXPECT_NE(read_file("error_fl.txt").find("Unable to open BMP File : missing.bmp"), std::string::npos);
}

TEST_F(BitmapTest, ReadsPaddedRowsAndDerivesAMissingImageSize)
{
    // 3 pixels of 24 bits need a pad byte per row; the image size field is 0.
    write_file("odd.bmp", make_bmp(3, 2, 24, [](int x, int y) { return uint32_t(0x100000 * (y + 1) + x); }, false));
    BMT_texture map;
    HostObject *s;
    load_both("odd.bmp", &map, &s);
    // Pixel (x, y) holds 0x100000 × (y + 1) + x, so (2, 0) is 0x100002 and (0, 1) is 0x200000, in
    // the map and on the surface alike.
    EXPECT_EQ(map32(map, 2, 0), 0x100002u);
    EXPECT_EQ(map32(map, 0, 1), 0x200000u);
    EXPECT_EQ(pixel32(s, 2, 1), 0x200002u);
}

TEST_F(BitmapTest, LoadsSixteenBitFilesButNoConverterTakesThem)
{
    // Loading a 16-bit file succeeds, but the map conversion refuses it, leaving the map zero and
    // logging the entry.
    write_file("hi.bmp", make_bmp(4, 2, 16, [](int, int) { return 0x7FFFu; }));
    BMT_bitmap bitmap;
    ASSERT_EQ(bm_load_bmp_file("hi.bmp", &bitmap), 0);
    BMT_texture map = map_slot(4, 2);
    bm_copy_bmp_to_text_map(&bitmap, &map, 0, nullptr);
    EXPECT_EQ(map32(map, 0, 0), 0u);
    EXPECT_NE(read_file("error_fl.txt").find("Bitmap is not 8 or 24 bits"), std::string::npos);
    bm_free_bitmap(&bitmap);
    EXPECT_EQ(bitmap.pixels, nullptr);
}

TEST_F(BitmapTest, EightBitPaletteTurnsIntoRedGreenBlueAndFlagFour)
{
    // Row 0 holds palette indices 0, 80, 160 and 240.
    write_file("pal.bmp", make_bmp(4, 1, 8, [](int x, int) { return uint32_t(x * 80); }));
    BMT_bitmap bitmap;
    ASSERT_EQ(bm_load_bmp_file("pal.bmp", &bitmap), 0);
    // Entry 80 reads back as red 80, green 255 - 80 = 175, blue 40 and a fourth byte of 4.
    EXPECT_EQ(bitmap.palette[80][0], 80);
    EXPECT_EQ(bitmap.palette[80][1], 175);
    EXPECT_EQ(bitmap.palette[80][2], 40);
    EXPECT_EQ(bitmap.palette[80][3], 4);
    bm_free_bitmap(&bitmap);
    BMT_texture map;
    HostObject *s;
    load_both("pal.bmp", &map, &s);
    // Index 80 gives 0x50AF28. Index 240 gives red 0xF0, green 0x0F and blue 120 = 0x78.
    EXPECT_EQ(map32(map, 1, 0), 0x50AF28u);
    EXPECT_EQ(pixel32(s, 3, 0), 0xF00F78u);
}

/* ---- converting ---- */

TEST_F(BitmapTest, MapRowZeroIsTheLastStoredRowAndTheSurfaceIsTopDownToo)
{
    // Row y holds 0x10 × (y + 1): the top row is 0x10 and the bottom row 0x30, which the file
    // stores first.
    write_file("rows.bmp", make_bmp(4, 3, 24, [](int, int y) { return uint32_t(0x10 * (y + 1)); }));
    BMT_texture map;
    HostObject *s;
    load_both("rows.bmp", &map, &s);
    BMT_bitmap bitmap;
    ASSERT_EQ(bm_load_bmp_file("rows.bmp", &bitmap), 0);
    EXPECT_EQ(bitmap.pixels[0], 0x30); // the first stored row is the image's bottom row
    bm_free_bitmap(&bitmap);
    for (int y = 0; y < 3; y++) {
        EXPECT_EQ(map32(map, 0, y), uint32_t(0x10 * (y + 1)));
        EXPECT_EQ(pixel32(s, 0, y), uint32_t(0x10 * (y + 1)));
    }
}

TEST_F(BitmapTest, WhiteAtSixteenBitsIsFFDFAndWritesBackAs248)
{
    DisplayDepth depth(16);
    // White is expected as 0xFFDF in both the map and the 16-bit surface. Written back, the file
    // still has 3 bytes per pixel (54 + 4 × 2 × 3 = 78 bytes, rows of 12 needing no pad), and each
    // channel reads 248.
    write_file("white.bmp", make_bmp(4, 2, 24, [](int, int) { return 0xFFFFFFu; }));
    BMT_texture map;
    HostObject *s;
    load_both("white.bmp", &map, &s);
    EXPECT_EQ(map16(map, 3, 1), 0xFFDF);
    EXPECT_EQ(pixel16(s, 0, 0), 0xFFDF);
    bm_write_bmp_file("back.bmp", s, 4, 2, 16);
    std::string out = read_file("back.bmp");
    ASSERT_EQ(out.size(), 54u + 4 * 2 * 3);
    EXPECT_EQ(uint8_t(out[54]), 248);
    EXPECT_EQ(uint8_t(out[55]), 248);
    EXPECT_EQ(uint8_t(out[56]), 248);
}

TEST_F(BitmapTest, RemapsFromTheColourFile)
{
    // Magenta to black, a grey to black with alpha 255, two pairs for red (the first wins), and
    // comments, a blank line and a line that is not two numbers, all skipped.
    write_text("remap.bmp.col", "# remaps\nff00ff 0\n\n  # indented comment\n808080 ff000000\nnonsense\n"
                                "ff0000 00ff00\nff0000 0000ff\n");
    // The four columns are magenta, the grey, red and an unmapped colour.
    auto pixel = [](int x, int) {
        const uint32_t colours[4] = {0xFF00FF, 0x808080, 0xFF0000, 0x123456};
        return colours[x];
    };
    write_file("remap.bmp", make_bmp(4, 1, 24, pixel));
    BMT_texture map;
    HostObject *s;
    load_both("remap.bmp", &map, &s);
    // Magenta maps to 0 and the grey to 0xFF000000 with its alpha kept. Red takes the first pair's
    // 0x00FF00, and 0x123456 passes through.
    EXPECT_EQ(map32(map, 0, 0), 0u);
    EXPECT_EQ(pixel32(s, 0, 0), 0u);
    EXPECT_EQ(map32(map, 1, 0), 0xFF000000u);
    EXPECT_EQ(pixel32(s, 1, 0), 0xFF000000u); // the alpha shift of the A8R8G8B8 texture format
    EXPECT_EQ(map32(map, 2, 0), 0x00FF00u);
    EXPECT_EQ(map32(map, 3, 0), 0x123456u);
}

TEST_F(BitmapTest, PairsAfterThe256thDoNothing)
{
    std::string text;
    // 256 pairs of 1 to 2 fill the table, so the 257th line, abcdef to 0, is never stored.
    // 0xABCDEF therefore maps to itself even with a count of 300. A bitmap without a colour file
    // reads 0 pairs.
    for (int i = 0; i < 256; i++)
        text += "1 2\n";
    text += "abcdef 0\n";
    write_text("many.bmp.col", text);
    BMT_colour_remap remaps[BM_MAX_REMAPS];
    ASSERT_EQ(bm_read_colour_remaps("many.bmp", remaps), 256);
    EXPECT_EQ(bm_det_remap_colour(0xABCDEF, 300, remaps), 0xABCDEFu);
    EXPECT_EQ(bm_det_remap_colour(1, 300, remaps), 2u);
    EXPECT_EQ(bm_read_colour_remaps("none.bmp", remaps), 0);
}

TEST_F(BitmapTest, SurfaceKeyIsTheBottomRightPixel)
{
    // Only the pixel at column 3, row 1, the bottom-right of a 4 × 2 image, is green, and the
    // surface key must equal it.
    write_file("key.bmp", make_bmp(4, 2, 24, [](int x, int y) { return x == 3 && y == 1 ? 0x00FF00u : 0x0000FFu; }));
    BMT_texture map;
    HostObject *s;
    load_both("key.bmp", &map, &s);
    EXPECT_TRUE(s->has_key);
    EXPECT_EQ(s->key, 0x00FF00u);
}

TEST_F(BitmapTest, ConversionsRefuseMismatchedSizesAndLeaveTheTargetAlone)
{
    write_file("four.bmp", make_bmp(4, 4, 24, [](int, int) { return 0xFFFFFFu; }));
    BMT_bitmap bitmap;
    ASSERT_EQ(bm_load_bmp_file("four.bmp", &bitmap), 0);
    BMT_texture small = map_slot(2, 2); // a help page or save picture of another size
    // A 4 × 4 bitmap is refused by a 2 × 2 map, which stays zero, and an Invalid Dimensions entry
    // is logged.
    bm_copy_bmp_to_text_map(&bitmap, &small, 0, nullptr);
    EXPECT_EQ(map32(small, 1, 1), 0u);
    EXPECT_NE(read_file("error_fl.txt").find("Invalid Dimensions"), std::string::npos);

    HostObject *s = surface(2, 2);
    // Into a 2 × 2 surface the copy still returns 0 but writes nothing and sets no key.
    EXPECT_EQ(bm_copy_bmp_to_surface(&bitmap, s, 0, 0, 4, 4, 0, nullptr), 0);
    EXPECT_EQ(pixel32(s, 1, 1), 0u);
    EXPECT_FALSE(s->has_key);
    bm_free_bitmap(&bitmap);

    uint32_t pixels[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A 3 × 3 text image is refused the same way, returning 0 with the surface's size in the
    // entry. Only the lock failure injected next makes it return 1.
    EXPECT_EQ(bm_copy_text_image_to_surface(pixels, 3, 3, s), 0);
    EXPECT_EQ(pixel32(s, 0, 0), 0u);
    EXPECT_NE(read_file("error_fl.txt").find("Invalid Dimensions 2 x 2"), std::string::npos);

    host_gfx_fail_call(HOST_CALL_LOCK, HOST_E_FAIL, 1);
    EXPECT_EQ(bm_copy_text_image_to_surface(pixels, 1, 1, s), 1);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to lock surface"), std::string::npos);
}

TEST_F(BitmapTest, TextImageCopiesIntoTheTopLeftAndKeysWithTheLastTexel)
{
    HostObject *s = surface(4, 4);
    // Source texels are row-major. With width 3, texel 3 lands at (2, 0) and texel 4 starts row 1
    // at (0, 1). Column 3 stays 0, and the key is the last texel, 6.
    uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(bm_copy_text_image_to_surface(pixels, 3, 2, s), 0);
    EXPECT_EQ(pixel32(s, 2, 0), 3u);
    EXPECT_EQ(pixel32(s, 0, 1), 4u);
    EXPECT_EQ(pixel32(s, 3, 0), 0u);
    EXPECT_EQ(s->key, 6u);
}

/* ---- writing ---- */

// A file that cannot be made, or a picture larger than its surface, is reported as not written.
TEST_F(BitmapTest, AWriteThatFailsSaysSo)
{
    // A missing folder and a width of 9 on an 8-wide surface must both return 1.
    HostObject *s = surface(8, 8);
    EXPECT_EQ(bm_write_bmp_file("no_such_folder/a.bmp", s, 3, 2, 32), 1);
    EXPECT_EQ(bm_write_bmp_file("big.bmp", s, 9, 2, 32), 1);
}

TEST_F(BitmapTest, WrittenFileHasTheHeaderTableAndPadsOddRows)
{
    HostObject *s = surface(8, 8);
    // Rows of 3 pixels at 3 bytes are 9 bytes padded to 12, so the file is 54 + 24 = 78 bytes,
    // with the image size field left 0.
    uint32_t pixels[6] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112};
    bm_copy_text_image_to_surface(pixels, 3, 2, s);
    EXPECT_EQ(bm_write_bmp_file("odd.bmp", s, 3, 2, 32), 0);
    std::string out = read_file("odd.bmp");
    ASSERT_EQ(out.size(), 54u + 12 * 2);
    EXPECT_EQ(out.substr(0, 2), "BM");
    EXPECT_EQ(get32(out, 2), 54u + 24);
    EXPECT_EQ(get32(out, 10), 54u);
    EXPECT_EQ(get32(out, 14), 40u);
    EXPECT_EQ(get32(out, 18), 3u);
    EXPECT_EQ(get32(out, 22), 2u);
    EXPECT_EQ(get32(out, 34), 0u);
    EXPECT_EQ(get32(out, 38), 3779u);
    EXPECT_EQ(get32(out, 42), 3779u);
    // The first stored row is the image's bottom row. Its first pixel, 0x0A0B0C, is written blue
    // 0x0C, then green, then red 0x0A.
    EXPECT_EQ(uint8_t(out[54]), 0x0C); // bottom row first, blue first
    EXPECT_EQ(uint8_t(out[56]), 0x0A);

    BMT_texture map;
    HostObject *back;
    load_both("odd.bmp", &map, &back); // the game's own reader takes it back
    // Reading back 0x101112 at (2, 1), the last source texel, shows the round trip keeps both row
    // order and channel order.
    EXPECT_EQ(map32(map, 2, 1), 0x101112u);
}

TEST_F(BitmapTest, ThumbnailAveragesColumnsAndPutsTheTopRowLast)
{
    // Row 0 alternates black and blue by column, and every other row is grey 0x808080. The buffer
    // is prefilled with 0xEE so any byte the writer skips would show.
    bm_init();
    HostObject *s = surface(1600, 1200);
    for (uint32_t x = 0; x < 1600; x++) {
        uint32_t top = (x % 2 ? 0x0000FFu : 0x000000u); // blue on every other column of row 0
        std::memcpy(s->pixels.data() + size_t(x) * 4, &top, 4);
        uint32_t rest = 0x808080;
        for (uint32_t y = 1; y < 1200; y++)
            std::memcpy(s->pixels.data() + (size_t(y) * 1600 + x) * 4, &rest, 4);
    }
    std::vector<uint8_t> buffer(54 + 256 * 192 * 3, 0xEE);
    // The height for 1600 × 1200 is 256 × 1200 / 1600 = 192, matching the buffer's size.
    bm_write_bmp_buffer(buffer.data(), s, 1600, 1200, 256, sn_thumbnail_height(1600, 1200), 32);
    std::string b(buffer.begin(), buffer.end());
    // In this buffer the size sits at 2, the info size at 16, and width and height at 20 and 24,
    // with bytes 14 and 15 zero.
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(get32(b, 2), 256u * 192 * 3 + 54);
    EXPECT_EQ(get32(b, 16), 40u);
    EXPECT_EQ(get32(b, 20), 256u);
    EXPECT_EQ(get32(b, 24), 192u);
    EXPECT_EQ(uint8_t(b[14]), 0);
    EXPECT_EQ(uint8_t(b[15]), 0);
    // Stored row 191 is source row 0: each pixel the mean of its 6 or 7 columns, half of them blue.
    size_t last_row = 54 + size_t(191) * 256 * 3;
    int blue = buffer[last_row];
    EXPECT_GT(blue, 64); // a running integer mean of 0 and 255 samples, truncated at each step
    EXPECT_LT(blue, 160);
    // Red in the top row stays 0, and the bottom stored row's first byte is the grey 0x80. The
    // final byte, red of the top row's right pixel, is 0 rather than the 0xEE fill.
    EXPECT_EQ(buffer[last_row + 2], 0);
    EXPECT_EQ(buffer[54], 0x80); // stored row 0, the bottom
    EXPECT_EQ(buffer[buffer.size() - 1], 0); // the right column of row 0 is filled too
}

TEST(Thumbnail, HeightFollowsTheDisplayShape)
{
    struct Case {
        uint32_t w, h, expected;
    } cases[] = {{1280, 1024, 204}, {1024, 768, 192}, {800, 600, 192}, {1280, 800, 160}, {1024, 1280, 256}};
    // All five cases fit 256 × h / w, truncated and capped at 256. So 1280 × 1024 gives 204.8 and
    // thus 204, while 1024 × 1280 would give 320 and is capped to 256.
    for (const Case &c : cases)
        EXPECT_EQ(sn_thumbnail_height(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

/* ---- the start-up layout ---- */

class LayoutTest : public BitmapTest {
protected:
    void SetUp() override
    {
        BitmapTest::SetUp();
        // Every texture the start-up loads gets a 4 × 4 grey 24-bit file under textures/, in the
        // folders made first. The video and font settings are saved so TearDown can restore them.
        for (const char *dir : {"textures", "textures/ships", "textures/building", "textures/animals", "textures/planets"})
            ASSERT_EQ(mkdir(dir, 0755), 0);
        const char *names[] = {
            "sights", "radar", "station_gen", "t_o_rng", "t_i_rng", "sun_mask", "sun_stencil", "mouse_ptr",
            "letters", "blu_beam", "exp1b", "lavaball", "vapour", "grass_blade", "gun", "missile", "grass",
            "star", "advert1", "weapon", "asteroid", "colours", "lines", "rock", "sun", "marker", "ship_part",
            "ships/ship_tiger", "ships/ship_reptile2", "ships/ship_fire1", "ships/ship_fire2", "ships/ship_water",
            "ships/ship_water2", "ships/ship_safari", "ships/ship_bmetal", "ships/ship_blue", "ships/ship_bumps",
            "ships/ship_wood", "ships/ship_gold", "ships/ship_leopard", "ships/ship_bronze", "ship_police",
            "train", "ship_anavy", "ship_rnavy", "waveb", "build_gen", "building/build1", "animals/animal1",
            "animals/animal2", "animals/animal3", "animals/animal4", "animals/animal5", "animals/animal6",
            "text_win", "text7x11s", "text7x11b", "tree", "ship_damage0", "ship_damage1", "planets/height",
            "liquid1", "liquid2", "liquid3", "liquid4", "liquid5", "fireball", "planets/planet_detail1bw",
            "planets/planet_detail2bw"};
        for (const char *n : names)
            write_file(std::string("textures/") + n + ".bmp", make_bmp(4, 4, 24, [](int, int) { return 0x404040u; }));
        saved_video_ = in_video_settings;
        saved_font_ = in_window_settings.font;
        for (uint32_t &size : in_video_settings.text_size)
            size = 16; // small maps keep the test light
        in_video_settings.surface_text_size = 32;
    }
    void TearDown() override
    {
        // Surfaces are released before the settings they were sized from are restored.
        bm_release_texture_surfaces();
        in_video_settings = saved_video_;
        in_window_settings.font = saved_font_;
        BitmapTest::TearDown();
    }
    INT_video_settings saved_video_;
    uint32_t saved_font_;
};

TEST_F(LayoutTest, FillsSlotsZeroTo181AndCountsTheGaps)
{
    in_window_settings.font = 1;
    bm_init();
    bm_load_bmp_files();
    // The loader fills slots 0 to 181, and slot 182 is left with width 0.
    EXPECT_EQ(bm_texture_count, 182);
    EXPECT_STREQ(bm_textures[0].path, "textures/sights.bmp");
    EXPECT_NE(bm_textures[0].pixels, nullptr);
    // Slot 2 has no path and slot 3 a surface without a map; slots 63 and 64 share one file.
    EXPECT_STREQ(bm_textures[2].path, "");
    EXPECT_EQ(bm_textures[3].pixels, nullptr); // surface only
    EXPECT_STREQ(bm_textures[38].path, "textures/ships/ship_bmetal.bmp");
    EXPECT_STREQ(bm_textures[41].path, "textures/ships/ship_wood.bmp");
    EXPECT_STREQ(bm_textures[63].path, "textures/text_win.bmp");
    EXPECT_STREQ(bm_textures[64].path, "textures/text_win.bmp");
    // With font 1, slot 65 takes text7x11s; the next test shows font 0 takes text7x11b.
    EXPECT_STREQ(bm_textures[65].path, "textures/text7x11s.bmp");
    EXPECT_NE(bm_textures[65].pixels, nullptr);
    EXPECT_STREQ(bm_textures[83].path, "textures/animals/animal1.bmp");
    // Slots 99 and 113 have no map pixels, 107 is 32 wide, and 109 is 16 high with pixels; slots
    // 151 and 181 measure 64.
    EXPECT_EQ(bm_textures[99].width, 256);
    EXPECT_EQ(bm_textures[99].pixels, nullptr);
    EXPECT_EQ(bm_textures[107].width, 32);
    EXPECT_EQ(bm_textures[109].height, 16);
    EXPECT_NE(bm_textures[109].pixels, nullptr);
    EXPECT_EQ(bm_textures[113].pixels, nullptr);
    EXPECT_EQ(bm_textures[151].width, 64);
    EXPECT_EQ(bm_textures[181].height, 64);
    EXPECT_EQ(bm_textures[182].width, 0);
    std::string diag = read_file("diag_fl.txt");
    (void)diag;
}

TEST_F(LayoutTest, FontSwitchOffLoadsTheOtherSheet)
{
    in_window_settings.font = 0;
    bm_load_bmp_files();
    EXPECT_STREQ(bm_textures[65].path, "textures/text7x11b.bmp");
}

TEST_F(LayoutTest, PathsAreCutAtOneHundredCharacters)
{
    // The name is 9 + 120 + 4 = 133 characters. The slot path is prefilled with 'x' so an
    // unterminated copy would fail the length check, which must find only the first 100
    // characters.
    std::string name = "textures/" + std::string(120, 'a') + ".bmp";
    write_file(name, make_bmp(4, 4, 24, [](int, int) { return 1u; }));
    BMT_texture slot{};
    std::memset(slot.path, 'x', sizeof slot.path);
    bm_read_bmp_file(name.c_str(), false, false, &slot);
    EXPECT_EQ(std::strlen(slot.path), 100u);
    EXPECT_EQ(std::string(slot.path), name.substr(0, 100));
}

using LayoutDeathTest = LayoutTest;

TEST_F(LayoutDeathTest, AMissingOrSixteenBitTextureEndsTheProgram)
{
    // Each EXPECT_EXIT runs the loader in a child that exits with code 1. File changes made in the
    // parent persist, so the second run finds the 16-bit radar and fails on its depth instead.
    std::remove("textures/radar.bmp");
    EXPECT_EXIT(bm_load_bmp_files(), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(read_file("error_fl.txt").find("Unable to Load BMP File : textures/radar.bmp"), std::string::npos);
    write_file("textures/radar.bmp", make_bmp(4, 4, 16, [](int, int) { return 1u; }));
    EXPECT_EXIT(bm_load_bmp_files(), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(read_file("error_fl.txt").find("Bitmap is not 8 or 24 bits : textures/radar.bmp"), std::string::npos);
}

} // namespace
