// The font and pointer sheets the build draws into the runtime folder: their size, the glyphs the
// game relies on, and the pointer cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Pixels decoded by read_bmp; a failed or rejected read leaves width and height 0 and pixels
// empty, so the size assertions fail before any at() call.
struct Bmp {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    // No bounds check: the index is y * width + x, so (3, 2) on a 256-wide sheet reads element
    // 515.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The runtime folder sits beside the tests folder of the build.
std::string runtime_textures()
{
    char exe[4096];
    // readlink writes no terminator and returns -1 on failure, so the string is built from the
    // returned length, or left empty when nothing was read.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    path = path.substr(0, path.rfind('/'));
    return path + "/../game/textures/";
}

// Reads `bytes` little-endian bytes by shifting in the highest offset first, so bytes 0x00 0x01
// give 0x0100, or 256.
uint32_t le(const std::vector<uint8_t> &d, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | d[at + static_cast<size_t>(i)];
    return v;
}

Bmp read_bmp(const std::string &name)
{
    std::ifstream in(runtime_textures() + name, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Bmp bmp;
    // Only an uncompressed 24-bit file is accepted: "BM", bit count 24 at offset 28 and
    // compression 0 at offset 30.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || le(d, 28, 2) != 24 || le(d, 30, 4) != 0)
        return bmp;
    bmp.width = static_cast<int>(le(d, 18, 4));
    bmp.height = static_cast<int>(le(d, 22, 4));
    // Each stored row is padded to a multiple of four bytes, so a 7-pixel row takes 21 bytes
    // rounded up to 24.
    const size_t row_bytes = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t(3);
    const size_t image_size = le(d, 34, 4);
    // The stored image size must equal the padded rows exactly; any mismatch returns an empty Bmp
    // rather than a partly read one.
    if (image_size != row_bytes * static_cast<size_t>(bmp.height) || d.size() < 54 + image_size)
        return {};
    // The reader takes the last image-size bytes of the file as the pixels.
    const uint8_t *pixels = d.data() + d.size() - image_size;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            // Rows are stored bottom row first, so output row y reads stored row height - 1 - y,
            // and each pixel's bytes are blue, green, red.
            const uint8_t *p = pixels + static_cast<size_t>(bmp.height - 1 - y) * row_bytes + x * 3;
            bmp.pixels.push_back(uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
        }
    return bmp;
}

// Counts the non-black pixels of a w x h rectangle; the caller keeps it inside the sheet.
int ink_in(const Bmp &b, int x0, int y0, int w, int h)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += b.at(x, y) != 0;
    return n;
}

int glyph_ink(const Bmp &b, int code)
{
    // Codes form a 16 x 16 grid of 16-pixel cells, low nibble across and high nibble down, and
    // only the top-left 7 x 11 of a cell is counted: 'A' (65) starts at (16, 64).
    return ink_in(b, 16 * (code & 15), 16 * (code >> 4), 7, 11);
}

TEST(FontSheets, HoldTheGlyphsInTheTopLeftOfTheirCellsInWhite)
{
    for (const char *name : {"text7x11s.bmp", "text7x11b.bmp"}) {
        SCOPED_TRACE(name);
        const Bmp b = read_bmp(name);
        ASSERT_EQ(b.width, 256);
        ASSERT_EQ(b.height, 256);
        EXPECT_EQ(glyph_ink(b, ' '), 0);
        EXPECT_EQ(glyph_ink(b, 0), 0);
        // Code 160 must fill its whole glyph area, 7 * 11 = 77 pixels.
        EXPECT_EQ(glyph_ink(b, 160), 7 * 11);
        EXPECT_GT(glyph_ink(b, 0xA3), 0);
        for (int c = 33; c <= 126; ++c)
            EXPECT_GT(glyph_ink(b, c), 0) << "code " << c;
        for (int c = 0xC0; c <= 0xFF; ++c)
            EXPECT_GT(glyph_ink(b, c), 0) << "code " << c;
        // Rules that join into lines: 7 across, 8 down the centre, 12 both.
        EXPECT_EQ(ink_in(b, 16 * 7, 5, 7, 1), 7);
        EXPECT_GE(ink_in(b, 16 * 8 + 3, 0, 1, 11), 11);
        // The horizontal row of 7 and the centre column of 11 share one pixel, so 18 counts it
        // twice.
        EXPECT_GE(ink_in(b, 16 * 12, 5, 7, 1) + ink_in(b, 16 * 12 + 3, 0, 1, 11), 18);
        int outside_glyphs = 0, not_white = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t p = b.at(x, y);
                const int code = (y / 16) * 16 + x / 16;
                // Codes 154 and 155 are the map markers; their cells may use 9 x 9 instead of 7 x
                // 11.
                const bool marker = code == 154 || code == 155; // 9 x 9 cells
                outside_glyphs += p != 0 && (marker ? (x % 16 >= 9 || y % 16 >= 9)
                                                    : (x % 16 >= 7 || y % 16 >= 11));
                not_white += p != 0 && p != 0xFFFFFF;
            }
        EXPECT_EQ(outside_glyphs, 0);
        EXPECT_EQ(not_white, 0);
        // The map markers: a dot, and a ring round it whose centre stays clear.
        EXPECT_EQ(ink_in(b, 16 * 11 + 4, 16 * 9 + 4, 1, 1), 1); // the centre of 155
        EXPECT_EQ(ink_in(b, 16 * 10 + 4, 16 * 9 + 4, 1, 1), 0); // the centre of 154
        EXPECT_GE(ink_in(b, 16 * 10, 16 * 9, 9, 9), 20);
        EXPECT_EQ(ink_in(b, 16 * 10 + 8, 16 * 9 + 4, 1, 1), 1); // the right edge of 154
    }
}

TEST(FontSheets, BoldIsTheStandardFaceThickenedToTheRight)
{
    const Bmp s = read_bmp("text7x11s.bmp"), b = read_bmp("text7x11b.bmp");
    ASSERT_EQ(s.pixels.size(), b.pixels.size());
    ASSERT_FALSE(s.pixels.empty());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // A bold pixel is inked where the standard one is or where its left neighbour is, but
            // only in glyph columns 1 to 6, since column 0 has no left neighbour in its cell.
            const bool left_inked = x % 16 > 0 && x % 16 < 7 && s.at(x - 1, y) != 0;
            EXPECT_EQ(b.at(x, y) != 0, s.at(x, y) != 0 || left_inked) << x << "," << y;
        }
}

TEST(PointerSheet, HasAllTenCellsInkedWithColoursThatSurvive16Bits)
{
    const Bmp b = read_bmp("mouse_ptr.bmp");
    ASSERT_EQ(b.width, 128);
    ASSERT_EQ(b.height, 128);
    // Each entry is the left, top and side of a square cell: five cells of 23 and five of 30.
    const int cells[10][3] = {{0, 0, 23},  {32, 0, 23},  {64, 0, 23},  {96, 0, 23},  {0, 32, 23},
                              {0, 64, 30}, {32, 64, 30}, {64, 64, 30}, {96, 64, 30}, {0, 96, 30}};
    int inked = 0;
    for (const auto &c : cells) {
        const int n = ink_in(b, c[0], c[1], c[2], c[2]);
        EXPECT_GT(n, 20) << c[0] << "," << c[1];
        inked += n;
    }
    // The cells don't overlap, so their total matching the whole sheet's ink means no pixel
    // outside them is inked.
    EXPECT_EQ(inked, ink_in(b, 0, 0, 128, 128)) << "ink outside the cells";
    for (uint32_t p : b.pixels) {
        // A channel below 8 has nothing left when only its top five bits are kept, since 8 >> 3 =
        // 1 is the smallest non-zero result.
        const bool survives = (p >> 16 & 0xFF) >= 8 && (p >> 8 & 0xFF) >= 8 && (p & 0xFF) >= 8;
        EXPECT_TRUE(p == 0 || survives) << std::hex << p;
    }
    EXPECT_NE(b.at(0, 0), 0u); // the arrow's tip is the hot spot
}

} // namespace
