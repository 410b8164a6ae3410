// Pixel-exact tests of the 2-D writers at 16 and 32 bits: packing, locking, boxes, lines, sprites,
// discs and bitmap-font text at the view window's edges.
#include "ui_test_support.h"
#include "base/screen.h"

#include <climits>
#include <cstring>

namespace {

// Colours are written 0xRRGGBB, as the packing cases show with 0xFF0000 landing in the top five
// bits; each fixture compares written pixels against stored(), not against these raw values.
constexpr uint32_t RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF, WHITE = 0xFFFFFF;

using PackingTest = BackBufferTest;
using LockTest = BackBufferTest;
using BoxTest = BackBufferTest;
using LineTest = BackBufferTest;
using SpriteTest = BackBufferTest;
using DiscTest = BackBufferTest;
using TextTest = BackBufferTest;

/* ---- colours and locking ---- */

TEST(PackColour, SixteenBitsAreFiveFiveFiveAtElevenSixZeroWithBitFiveClear)
{
    // Worked case: red 0xFF keeps its top five bits at bit 11 (0xF800), green keeps five at bit 6
    // (0x07C0) and blue five at bit 0 (0x1F); together they make 0xFFDF, and bit 5 stays clear.
    EXPECT_EQ(rndd_pack16(0xFFFFFF), 0xFFDF);
    EXPECT_EQ(rndd_pack16(0x00FFFF), 0x07DF);
    EXPECT_EQ(rndd_pack16(0x0000FF), 0x001F);
    EXPECT_EQ(rndd_pack16(0xFF0000), 0xF800);
    EXPECT_EQ(rndd_pack16(0x00FF00), 0x07C0);
    EXPECT_EQ(rndd_pack16(0x070707), 0x0000); // darker than 8 in every channel vanishes
    // Stepping by 0x010203 samples about 250 colours spread over all three channels, and every
    // packed result must keep bit 5 zero.
    for (uint32_t c = 0; c < 0x1000000; c += 0x010203)
        EXPECT_EQ(rndd_pack16(c) & 0x20, 0) << std::hex << c;
}

// At 32 bits the top byte of 0xFFFFFFFF survives, so the stored word is not masked to 24 bits.
TEST_P(PackingTest, StoresTheColourPackedAt16BitsAndWholeAt32)
{
    rndd_draw_filled_box(2, 2, 1, 1, 0xFFFFFFFF);
    rndd_draw_filled_box(4, 2, 1, 1, 0x00FFFF);
    EXPECT_EQ(px(2, 2), depth() == 16 ? 0xFFDFu : 0xFFFFFFFFu);
    EXPECT_EQ(px(4, 2), depth() == 16 ? 0x07DFu : 0x00FFFFu);
}

// A 24-bit surface must still take four-byte pixels: exactly one lit pixel holding the full colour
// shows nothing spilled into a neighbour.
TEST_P(PackingTest, OnlyExactly16BitsSelectsTwoBytePixels)
{
    screen(16, 8);
    if (depth() == 32)
        sc_screen.bits_per_pixel = 24; // never offered, but must not write 3-byte pixels
    rndd_draw_filled_box(1, 1, 1, 1, WHITE);
    EXPECT_EQ(px(1, 1), stored(WHITE));
    EXPECT_EQ(lit(), (PixelSet{{1, 1}}));
}

// The failed lock must also skip the unlock. The message must appear exactly once (its first and
// last positions agree), and the log must name the draw call that failed.
TEST_P(LockTest, FailedLockLogsOnceDrawsNothingAndDoesNotUnlock)
{
    fail(HOST_CALL_LOCK);
    rndd_draw_box(5, 5, 10, 10, RED);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), 0u);
    EXPECT_EQ(calls(HOST_CALL_GET_ATTACHED), 1u);
    const std::string log = error_log();
    EXPECT_NE(log.find("FUNCTION : rndd_draw_box"), std::string::npos);
    EXPECT_EQ(log.find("Failed to lock surface"), log.rfind("Failed to lock surface"));
    EXPECT_NE(log.find("Failed to lock surface"), std::string::npos);

    // With the failure no longer in force, the same box draws and pairs one lock with one unlock.
    rndd_draw_box(5, 5, 10, 10, RED);
    EXPECT_FALSE(lit().empty());
    EXPECT_EQ(calls(HOST_CALL_LOCK), 1u);
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), 1u);
}

TEST_P(LockTest, FailedAttachLogsAndNeitherLocksNorDraws)
{
    fail(HOST_CALL_GET_ATTACHED);
    rndd_draw_hline(3, 10, 5, RED);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(calls(HOST_CALL_LOCK), 0u);
    EXPECT_NE(error_log().find("Failed to attach surface"), std::string::npos);
}

// An hline from 3 to 10 covers eight columns, all of which stay lit even though the unlock is
// refused.
TEST_P(LockTest, FailedUnlockIsLoggedAndThePixelsStay)
{
    fail(HOST_CALL_UNLOCK);
    rndd_draw_hline(3, 10, 5, RED);
    EXPECT_EQ(lit().size(), 8u);
    EXPECT_NE(error_log().find("Failed to Unlock Backbuffer"), std::string::npos);
}

// Starting a frame goes through the whole attach, lock and unlock cycle and records the locked
// pitch. In this buffer that pitch is width times bytes per pixel.
TEST_P(LockTest, StartOfFrameAttachesLocksAndUnlocksDrawingNothing)
{
    rndd_start_dd();
    EXPECT_EQ(calls(HOST_CALL_GET_ATTACHED), 1u);
    EXPECT_EQ(calls(HOST_CALL_LOCK), 1u);
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), 1u);
    EXPECT_EQ(rndd_draw_context.surface_desc.pitch, width_ * bpp());
    EXPECT_TRUE(lit().empty());

    // A failed lock at frame start skips the unlock too, so the unlock count stays at one.
    fail(HOST_CALL_LOCK);
    rndd_start_dd();
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), 1u);
    EXPECT_NE(error_log().find("FUNCTION : rndd_start_dd"), std::string::npos);
}

TEST_P(LockTest, WritesStayInTheLockedImageWhateverTheViewWindowSays)
{
    // A view window 100 pixels past every edge may not carry any writer beyond the buffer.
    view(-100, width_ + 100, -100, height_ + 100);
    rndd_draw_box(-50, -50, 500, 500, RED);
    rndd_draw_hline(-50, 500, 0, RED);
    rndd_draw_vline(width_ - 1, -50, 500, RED);
    rndd_draw_line(-50, 0, 500, height_ - 1, RED, GREEN, BLUE, 3);
    // A row pitch beyond the locked one would step past the image: nothing is written.
    rndd_draw_context.row_pitch = width_ * bpp() * 2;
    // This window lies inside the buffer and the filled box ignores the view anyway, so only the
    // doubled row pitch can keep the white fill out.
    view(0, width_ - 1, 1, height_ - 1);
    rndd_draw_filled_box(0, 0, width_, height_, WHITE);
    EXPECT_TRUE(lit_in(WHITE).empty());
}

/* ---- boxes ---- */

TEST_P(BoxTest, OutlineSpansOneMoreColumnAndRowAndMissesItsBottomRightPixel)
{
    // With R = 799 the right side may sit at column 798 at most. The box from 790 is therefore cut
    // to w = 8, and its outline runs over columns 790 to 798 and rows 10 to 30.
    screen(800, 600);
    view(0, 799, 1, 599);
    rndd_draw_box(790, 10, 50, 20, RED); // cut to w = 8 at the right edge
    // The sides cover rows y to y + h - 1 and the top and bottom rows cover x to x + w - 1, so the
    // corner at (798, 30) is never painted.
    PixelSet want = rect_pixels(790, 10, 790, 29);
    want += rect_pixels(798, 10, 798, 29);
    want += rect_pixels(790, 10, 797, 10);
    want += rect_pixels(790, 30, 797, 30);
    EXPECT_EQ(lit_in(RED), want);
    EXPECT_EQ(lit(), want);
}

TEST_P(BoxTest, BufferBoxMatchesTheSelfLockingOneAndDegenerateBoxes)
{
    uint8_t *pixels = lock();
    // The _buf variants write into a buffer the caller has already locked, so they neither lock
    // nor clip to the view here.
    rndd_draw_box_buf(pixels, 10, 10, 0, 5, RED); // width 0: one column of h pixels
    EXPECT_EQ(lit_in(RED), rect_pixels(10, 10, 10, 14));
    rndd_draw_box_buf(pixels, 20, 10, 6, 0, GREEN); // height 0: one row of w pixels
    EXPECT_EQ(lit_in(GREEN), rect_pixels(20, 10, 25, 10));
    const uint32_t locks = calls(HOST_CALL_LOCK);
    view(20, 60, 1, 47);
    // Moving x from 15 to the window's left edge costs at least five columns of a width of 4. The
    // box is dropped before any lock is taken.
    rndd_draw_box(15, 30, 4, 5, BLUE); // w < 0 after the left cut: nothing, and no lock
    EXPECT_TRUE(lit_in(BLUE).empty());
    EXPECT_EQ(calls(HOST_CALL_LOCK), locks);
}

TEST_P(BoxTest, FilledBoxClipsToTheScreenAndNeverFillsItsLastColumnOrRow)
{
    view(10, 20, 10, 20); // the filled box ignores the view window
    // Rows -5 to 14 are clipped at the top to 0 to 14, and columns 5 to 8 give w = 4 with no extra
    // column.
    rndd_draw_filled_box(5, -5, 4, 20, RED);
    EXPECT_EQ(lit_in(RED), rect_pixels(5, 0, 8, 14));
    // The far corner is clipped one short of the buffer's last column and row, giving columns 60
    // to 62 and rows 40 to 46.
    rndd_draw_filled_box(60, 40, 100, 100, GREEN);
    EXPECT_EQ(lit_in(GREEN), rect_pixels(60, 40, 62, 46));
}

TEST_P(BoxTest, BracketBoxHasShortSidesAndItsRightSideOneColumnIn)
{
    // Width 12 and height 20 give top and bottom rows over columns 10 to 21 at rows 5 and 25. Each
    // side is split into rows 5 to 12 and 18 to 24, leaving rows 13 to 17 open.
    rndd_draw_screen_box(10, 5, 12, 20, RED);
    PixelSet want = rect_pixels(10, 5, 21, 5);
    want += rect_pixels(10, 25, 21, 25);
    want += rect_pixels(10, 5, 10, 12);
    want += rect_pixels(10, 18, 10, 24);
    want += rect_pixels(21, 5, 21, 12);
    want += rect_pixels(21, 18, 21, 24);
    EXPECT_EQ(lit(), want);
}

TEST_P(BoxTest, BracketBoxOfWidthZeroDrawsOnlyItsLeftSide)
{
    // With width 0 no top or bottom row is drawn, and the left side alone covers h = 4 rows, 5 to
    // 8.
    rndd_draw_screen_box(0, 5, 0, 4, RED);
    EXPECT_EQ(lit(), rect_pixels(0, 5, 0, 8));
}

TEST_P(BoxTest, LinesKeepToTheirOwnEdgeRules)
{
    // Inside this window an hline keeps to rows T + 1 to B - 2 and columns L + 1 to R - 1. A vline
    // keeps to columns L + 1 to R - 2 and rows T + 1 to B - 1.
    view(10, 50, 5, 40);
    struct Case {
        bool horizontal;
        int a0, a1, at;
        PixelSet want;
    } cases[] = {
        {true, 30, 0, 6, rect_pixels(11, 6, 30, 6)},   // T + 1 draws; ends in either order
        {true, 0, 100, 39, {}},                         // B - 1 is outside for an hline
        {true, 0, 100, 38, rect_pixels(11, 38, 49, 38)}, // columns L + 1 .. R - 1
        {false, 48, 0, 100, rect_pixels(48, 6, 48, 39)}, // a vline reaches B - 1
        {false, 49, 0, 100, {}},                         // but not column R - 1
        {false, 10, 0, 100, {}},                         // nor column L
    };
    // Each case starts from a cleared buffer, so its expected set is exact.
    for (const Case &c : cases) {
        clear();
        if (c.horizontal)
            rndd_draw_hline(c.a0, c.a1, c.at, RED);
        else
            rndd_draw_vline(c.a0, c.a1, c.at, RED);
        EXPECT_EQ(lit(), c.want) << (c.horizontal ? "hline " : "vline ") << c.a0 << " " << c.a1;
    }
    // The buffer variants draw both ends inclusive and accept them in either order: 25 to 20 gives
    // the six rows 20 to 25.
    uint8_t *pixels = lock();
    rndd_draw_hline_buf(pixels, 20, 25, 20, GREEN);
    rndd_draw_vline_buf(pixels, 30, 25, 20, BLUE);
    EXPECT_EQ(lit_in(GREEN), rect_pixels(20, 20, 25, 20));
    EXPECT_EQ(lit_in(BLUE), rect_pixels(30, 20, 30, 25));
}

/* ---- lines ---- */

TEST_P(LineTest, ThreeSegmentsOfTheLineTakeTheirColours)
{
    // Thirteen pixels split as 2 red, 7 green and 4 blue from left to right.
    rndd_draw_line(10, 10, 22, 10, RED, GREEN, BLUE, 1);
    EXPECT_EQ(lit_in(RED), rect_pixels(10, 10, 11, 10));
    EXPECT_EQ(lit_in(GREEN), rect_pixels(12, 10, 18, 10));
    EXPECT_EQ(lit_in(BLUE), rect_pixels(19, 10, 22, 10));
    EXPECT_EQ(lit().size(), 13u);
}

TEST_P(LineTest, WidthThreeWidensBothSidesExceptAtTheEnds)
{
    // Only the low byte, 3, sets the width. The extra rows above and below cover columns 11 to 21,
    // so neither end pixel is widened.
    rndd_draw_line(10, 20, 22, 20, RED, RED, RED, 0x103); // the width is the low byte
    PixelSet want = rect_pixels(10, 20, 22, 20);
    want += rect_pixels(11, 19, 21, 19);
    want += rect_pixels(11, 21, 21, 21);
    EXPECT_EQ(lit(), want);

    clear();
    // A steep line of width 2 gains one column to its right, again skipping both end rows, so
    // column 31 covers rows 6 to 14.
    rndd_draw_line(30, 5, 30, 15, RED, RED, RED, 2); // steep: widened one column right
    PixelSet steep = rect_pixels(30, 5, 30, 15);
    steep += rect_pixels(31, 6, 31, 14);
    EXPECT_EQ(lit(), steep);
}

// A line record's width follows its level and the distance against its two thresholds; the
// end points are truncated.
TEST_P(LineTest, LineRecordThinsWithDistance)
{
    struct Case {
        uint8_t level;
        float distance;
        size_t rows; // rows lit by a horizontal line
    } cases[] = {{1, 0.0f, 1}, {2, 150.0f, 1}, {2, 100.0f, 2}, {2, 60.0f, 2}, {2, 50.0f, 3},
                 {3, 0.0f, 3}};
    for (const Case &c : cases) {
        clear();
        // Fields in order: end points, three colours, level, then the two distance thresholds (100
        // and 50 here).
        RNDDT_line_record line = {10.9f, 20.7f, 22.2f, 20.1f, {RED, RED, RED}, c.level, 100.0f, 50.0f};
        // For level 2, distance 150 gives one row, 100 and 60 give two, and 50 gives three, so a
        // distance equal to a threshold already counts as the nearer band.
        rndd_draw_line_record(&line, c.distance);
        std::set<int32_t> rows;
        for (const auto &p : lit())
            rows.insert(p.second);
        EXPECT_EQ(rows.size(), c.rows) << int(c.level) << " at " << c.distance;
        // 10.9 and 22.2 truncate to columns 10 and 22 and both y values truncate to 20, so the
        // line ends at column 22 and never reaches 23.
        EXPECT_TRUE(lit().count({10, 20}) && lit().count({22, 20}) && !lit().count({23, 20}));
    }
}

TEST_P(LineTest, DiagonalFollowsTheErrorTermAndZeroLengthIsOnePixelOfTheMiddleColour)
{
    // The error term moves sideways only once it exceeds the run, so a diagonal starts with a
    // straight step and ends one pixel short.
    rndd_draw_line(5, 5, 8, 8, RED, RED, RED, 1);
    EXPECT_EQ(lit(), (PixelSet{{5, 5}, {5, 6}, {6, 7}, {7, 8}}));
    clear();
    // A zero-length line of width 3 is not widened: a single green pixel.
    rndd_draw_line(20, 20, 20, 20, RED, GREEN, BLUE, 3);
    EXPECT_EQ(lit_in(GREEN), (PixelSet{{20, 20}}));
    EXPECT_EQ(lit().size(), 1u);
}

TEST_P(LineTest, EndsAreClippedAlongTheSlope)
{
    screen(200, 200);
    int32_t x = -50, y = 100;
    // Clipping at x = 0 moves y by the slope times the 50 columns cut off: 100 + 50 * 0.5 = 125.
    rndd_clip_line_x(&x, &y, 0.5f);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 125);
    // After clipping the line runs from (0, 125) to (50, 150). It steps one pixel per column,
    // giving 51 pixels, and nothing stays above the clipped start.
    rndd_draw_line(-50, 100, 50, 150, RED, RED, RED, 1);
    EXPECT_EQ(px(0, 125), stored(RED));
    EXPECT_EQ(px(0, 124), 0u);
    EXPECT_EQ(lit().size(), 51u);
}

TEST_P(LineTest, LinesBeyondOneEdgeAreRejectedWithoutLocking)
{
    // Both lines lie wholly beyond a single edge, one to the left and one below, so neither call
    // locks.
    rndd_draw_line(-10, 5, -2, 30, RED, RED, RED, 1);
    rndd_draw_line(5, 47, 30, 60, RED, RED, RED, 1);
    EXPECT_EQ(calls(HOST_CALL_LOCK), 0u);
}

TEST_P(LineTest, WideningPixelsStayInsideTheBackBufferAtItsEdges)
{
    // The window reaches the buffer's own edges, so only the writer's own bounds checks can hold
    // the widening pixels in.
    view(0, width_, 0, height_); // a window that touches the buffer's edges
    rndd_draw_line(0, 0, width_ - 1, 5, RED, RED, RED, 3);
    rndd_draw_line(width_ - 4, 0, width_ - 1, height_ - 1, GREEN, GREEN, GREEN, 3);
    EXPECT_EQ(px(1, 0), stored(RED));
    EXPECT_EQ(px(1, 1), stored(RED));
    // Rows are stored back to back at this pitch, so a pixel written past the last column would
    // appear at a small x on the next row; any green x below width - 5 shows that.
    for (const Pixel &p : lit_in(GREEN))
        EXPECT_GE(p.first, width_ - 5) << "a widening pixel wrapped into the next row";
}

/* ---- sprites ---- */

TEST_P(SpriteTest, ImageIsCutAtTheLeftEdgeInsideAndTheRightEdgeOutside)
{
    screen(128, 48);
    view(20, 100, 1, 47);
    BMT_texture image;
    // Each image column carries its own green level, x + 8, so a pixel's value tells which source
    // column landed there.
    make_image(&image, 64, 4, [](int x, int) { return 0x000100u * static_cast<uint32_t>(x + 8); });
    rndd_draw_sprite_vd(0, 10, 5, &image, 2); // x = L - 10: columns 10..63 at L..L+53
    EXPECT_EQ(lit(), rect_pixels(20, 5, 73, 8));
    // Screen column 20 takes image column 10, whose level is 10 + 8 = 18. Column 73 takes image
    // column 63, level 71.
    EXPECT_EQ(px(20, 5), stored(0x000100u * 18));
    EXPECT_EQ(px(73, 8), stored(0x000100u * 71));

    clear();
    rndd_draw_sprite_vd(0, 36, 10, &image, 2); // x + width = R: whole
    EXPECT_EQ(lit(), rect_pixels(36, 10, 99, 13));
    clear();
    rndd_draw_sprite_vd(0, 41, 10, &image, 2); // R + 5: the last 5 columns cut
    EXPECT_EQ(lit(), rect_pixels(41, 10, 99, 13));
    EXPECT_EQ(calls(HOST_CALL_GET_ATTACHED), 0u); // sprites use the surface already attached
}

TEST_P(SpriteTest, KeyedModesSkipZeroPixelsAndModeTwoCopiesThem)
{
    BMT_texture image;
    // Odd columns are white and even ones are zero. Pre-painting the row red means a pixel left
    // red proves the sprite skipped it.
    make_image(&image, 4, 1, [](int x, int) { return x % 2 ? WHITE : 0u; });
    for (int x = 0; x < 20; ++x)
        rndd_draw_filled_box(x, 10, 1, 1, RED);
    rndd_draw_sprite_vd(0, 0, 10, &image, 0x100); // low byte 0: keyed
    EXPECT_EQ(px(0, 10), stored(RED));
    EXPECT_EQ(px(1, 10), stored(WHITE));
    rndd_draw_sprite_vd(0, 10, 10, &image, 0x302); // low byte 2: opaque
    EXPECT_EQ(px(10, 10), 0u);
    EXPECT_EQ(px(11, 10), stored(WHITE));
}

TEST_P(SpriteTest, SheetCellIsCutToTheWindowToTheSheetAndRejectedByTheWholeSheet)
{
    BMT_texture sheet;
    // Only the 23 by 23 cell at sheet column 32, row 0 is white, so any red pixel would show
    // source pixels read from outside the cell.
    make_image(&sheet, 128, 128, [](int x, int y) { return x >= 32 && x < 55 && y < 23 ? WHITE : RED; });
    view(10, 20, 1, 47); // narrower than the cell
    // The cell, placed at x = 5, is cut to columns 10 to 19: it starts at L and stops before R,
    // like a whole sprite. All 23 rows, 3 to 25, stay.
    rndd_draw_sub_sprite_vd(0, 5, 3, 32, 0, 23, 23, &sheet, 0);
    EXPECT_EQ(lit_in(WHITE), rect_pixels(10, 3, 19, 25));
    EXPECT_EQ(lit(), lit_in(WHITE));

    // Left of the window, but the sheet's width reaches in: not rejected, nothing drawn.
    clear();
    const uint32_t locks = calls(HOST_CALL_LOCK);
    // The cell alone would end at column 3, left of L = 10. The visibility test uses the 128-wide
    // sheet instead, so the call locks once and then draws nothing.
    rndd_draw_sub_sprite_vd(0, -20, 3, 32, 0, 23, 23, &sheet, 0);
    EXPECT_EQ(calls(HOST_CALL_LOCK), locks + 1u);
    EXPECT_TRUE(lit().empty());

    // A cell that reaches past the sheet draws only the sheet's part.
    view(0, 63, 1, 47);
    // Source columns and rows 120 to 127 are all that exist, so only 8 by 8 pixels are copied, at
    // 10 to 17.
    rndd_draw_sub_sprite_vd(0, 10, 10, 120, 120, 23, 23, &sheet, 2);
    EXPECT_EQ(lit(), rect_pixels(10, 10, 17, 17));
}

/* ---- blitted sprites ---- */

// make_image with the pixels also in a texture surface, as a loaded image has them.
class BlitSpriteTest : public BackBufferTest {
protected:
    // Releases every texture surface this fixture made before the base fixture finishes its own
    // teardown.
    void TearDown() override
    {
        for (HostObject *s : surfaces_)
            host_release(s);
        BackBufferTest::TearDown();
    }

    template <typename F>
    void make_surface_image(BMT_texture *t, int w, int h, F colour_at)
    {
        make_image(t, w, h, colour_at);
        HostSurfaceDesc desc = {};
        desc.size = sizeof desc;
        desc.width = static_cast<uint32_t>(w);
        desc.height = static_cast<uint32_t>(h);
        desc.caps = HOST_CAPS_TEXTURE;
        desc.pixel_format.bit_count = static_cast<uint32_t>(depth());
        ASSERT_EQ(host_dd_create_surface(in_dx.ddraw, &desc, &t->surface), HOST_OK);
        surfaces_.push_back(t->surface);
        ASSERT_EQ(host_surface_lock(t->surface, &desc, 0), HOST_OK);
        // Source rows are packed at w * bpp bytes, but the surface's rows sit desc.pitch apart, so
        // copying proceeds one row at a time.
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t *>(desc.surface) + y * desc.pitch,
                        static_cast<const uint8_t *>(t->pixels) + static_cast<ptrdiff_t>(y) * w * bpp(),
                        static_cast<size_t>(w * bpp()));
        ASSERT_EQ(host_surface_unlock(t->surface), HOST_OK);
    }

    std::vector<HostObject *> surfaces_;
};

TEST_P(BlitSpriteTest, ModeZeroKeysWithTheImagesOwnKeyAndOtherModesCopyOpaque)
{
    BMT_texture image;
    make_surface_image(&image, 4, 2, [](int x, int) { return x % 2 ? WHITE : BLUE; });
    // Blue becomes the surface's colour key, so mode 0 must leave the red under blue pixels
    // untouched.
    ASSERT_EQ(host_surface_set_colour_key(image.surface, stored(BLUE), stored(BLUE)), HOST_OK);
    for (int x = 0; x < 20; ++x)
        rndd_draw_filled_box(x, 10, 1, 2, RED);

    rndd_draw_sprite(0, 0, 10, &image, 0);
    EXPECT_EQ(px(0, 10), stored(RED));
    EXPECT_EQ(px(1, 11), stored(WHITE));
    rndd_draw_sprite(0, 10, 10, &image, 1);
    EXPECT_EQ(px(10, 10), stored(BLUE));
    EXPECT_EQ(px(11, 11), stored(WHITE));
    // Rows 10 and 11 over columns 0 to 19 are all lit, whether by the red boxes or by the sprites.
    EXPECT_EQ(lit(), rect_pixels(0, 10, 19, 11));

    // Cut at the back buffer's edge; wholly outside the view window, nothing is asked for.
    rndd_draw_sprite(0, width_ - 2, 20, &image, 1);
    EXPECT_EQ(px(width_ - 1, 20), stored(WHITE));
    const uint32_t blits = calls(HOST_CALL_BLT);
    // At x = -4 the whole sprite sits left of the window, so no blit is even requested.
    rndd_draw_sprite(0, -4, 20, &image, 1);
    EXPECT_EQ(calls(HOST_CALL_BLT), blits);
    EXPECT_EQ(error_log().find("Failed to Blit"), std::string::npos);
}

TEST_P(BlitSpriteTest, ABusyBlitterGetsOneMoreTryAndASecondRefusalIsLogged)
{
    BMT_texture image;
    make_surface_image(&image, 2, 1, [](int, int) { return WHITE; });
    // One busy refusal is absorbed by the retry: the pixel is drawn and nothing is logged.
    host_gfx_fail_call(HOST_CALL_BLT, HOST_E_STILL_DRAWING, 1);
    rndd_draw_sprite(0, 5, 5, &image, 2);
    EXPECT_EQ(px(5, 5), stored(WHITE));
    EXPECT_EQ(error_log().find("Failed to Blit"), std::string::npos);

    // Two refusals use up the retry, so nothing is drawn and the failure is logged.
    host_gfx_fail_call(HOST_CALL_BLT, HOST_E_STILL_DRAWING, 2);
    rndd_draw_sprite(0, 5, 8, &image, 0);
    EXPECT_EQ(px(5, 8), 0u);
    EXPECT_NE(error_log().find("Failed to Blit 8876021c 0"), std::string::npos);
}

TEST_P(BlitSpriteTest, ScaledSpriteStretchesAndModeZeroKeysOutZeroWhateverTheImagesKey)
{
    BMT_texture image;
    // Only the top-left source pixel is zero and the surface key is green. Mode 0 still drops the
    // zero pixel and keeps the green ones.
    make_surface_image(&image, 2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0u : GREEN; });
    ASSERT_EQ(host_surface_set_colour_key(image.surface, stored(GREEN), stored(GREEN)), HOST_OK);
    for (int x = 0; x < 30; ++x)
        rndd_draw_filled_box(x, 0, 1, 20, RED);

    // The stretched source pixel (0, 0) covers 2 to 3 on both axes, so (3, 3) stays red while the
    // rest of the 4 by 4 square turns green.
    rndd_draw_scaled_sprite(0, 4, 4, 2, 2, &image, 0); // 2 x 2 into 4 x 4 at (2, 2)
    PixelSet green = rect_pixels(4, 2, 5, 5);
    green += rect_pixels(2, 4, 3, 5);
    EXPECT_EQ(lit_in(GREEN), green);
    EXPECT_EQ(px(3, 3), stored(RED));

    // The opaque mode copies the zero pixel as well, blacking out 12 to 13 on both axes.
    rndd_draw_scaled_sprite(0, 14, 4, 2, 2, &image, 3); // opaque
    EXPECT_EQ(px(12, 2), 0u);
    EXPECT_EQ(px(13, 3), 0u);
    EXPECT_EQ(px(14, 2), stored(GREEN));

    const uint32_t blits = calls(HOST_CALL_BLT);
    view(10, 40, 10, 40);
    // Centred at 8, the 4-wide rectangle ends where the window begins, so nothing is blitted. One
    // pixel further right it overlaps, and exactly one blit follows.
    rndd_draw_scaled_sprite(0, 8, 8, 2, 2, &image, 3); // right edge on the window's left: outside
    EXPECT_EQ(calls(HOST_CALL_BLT), blits);
    rndd_draw_scaled_sprite(0, 9, 9, 2, 2, &image, 3);
    EXPECT_EQ(calls(HOST_CALL_BLT), blits + 1);
    EXPECT_EQ(error_log().find("Failed to Blit"), std::string::npos);
}

/* ---- discs ---- */

TEST_P(DiscTest, RadiusThreeFillsAndOutlinesExactly)
{
    // The first colour is the outline and the second the fill. For radius 3, the half-heights per
    // column offset i = 0, 1 and 2 are 3, 2 and 2.
    rndd_draw_sphere(20, 20, 3, GREEN, RED);
    PixelSet fill;
    const int js[3] = {3, 2, 2};
    for (int i = 0; i < 3; ++i) {
        // Each fill column covers rows 20 - j to 20 + j - 1, one short below, while the outline
        // reaches 20 + j. So (20, 23) is outline but never fill.
        fill += rect_pixels(20 + i, 20 - js[i], 20 + i, 20 + js[i] - 1);
        fill += rect_pixels(20 - i, 20 - js[i], 20 - i, 20 + js[i] - 1);
    }
    PixelSet outline;
    for (int i = 0; i < 3; ++i)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                // The outline is mirrored across both axes and the diagonal, so each (i, j) also
                // lights (j, i).
                outline.insert({20 + sx * i, 20 + sy * js[i]});
                outline.insert({20 + sx * js[i], 20 + sy * i});
            }
    PixelSet want_fill;
    for (const Pixel &p : fill)
        if (!outline.count(p))
            want_fill.insert(p);
    EXPECT_EQ(lit_in(GREEN), outline);
    EXPECT_EQ(lit_in(RED), want_fill);
    EXPECT_TRUE(outline.count({23, 20}) && outline.count({20, 17}) && outline.count({20, 23}));
}

TEST_P(DiscTest, VisibilityIsStrictAndZeroRadiusStillLocks)
{
    screen(100, 100);
    view(0, 99, 1, 99);
    struct Case {
        uint32_t x, y, r;
        bool drawn;
    } cases[] = {
        {30, 50, 30, false}, {31, 50, 30, true}, {68, 50, 30, true}, {69, 50, 30, false}, {50, 50, 49, false},
        {0x10000 + 40, 50, 5, true}, // only the low 16 bits count
    };
    for (const Case &c : cases) {
        clear();
        rndd_draw_sphere(c.x, c.y, c.r, GREEN, RNDD_NO_COLOUR);
        EXPECT_EQ(!lit().empty(), c.drawn) << c.x << " " << c.r;
    }
    const uint32_t locks = calls(HOST_CALL_LOCK);
    // A zero radius draws nothing visible to these checks but still takes a full lock and unlock.
    rndd_draw_sphere(50, 50, 0, GREEN, RED);
    EXPECT_EQ(calls(HOST_CALL_LOCK), locks + 1u);
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), locks + 1u);
}

TEST_P(DiscTest, NoColourLeavesThatPartOutAndTheUnlockMessageNamesTheDepth)
{
    // With no fill colour, only the outline is written and the centre keeps zero.
    rndd_draw_sphere(20, 20, 5, 0x00DF00, RNDD_NO_COLOUR);
    EXPECT_EQ(lit(), lit_in(0x00DF00));
    EXPECT_EQ(px(20, 20), 0u);
    fail(HOST_CALL_UNLOCK);
    rndd_draw_sphere(20, 20, 5, RNDD_NO_COLOUR, RED);
    EXPECT_EQ(px(20, 20), stored(RED));
    // The unlock message carries a suffix naming the surface depth, "16b" only in 16-bit runs.
    const bool sixteen = error_log().find("Failed to Unlock Backbuffer16b") != std::string::npos;
    EXPECT_EQ(sixteen, depth() == 16);
}

/* ---- text ---- */

class FontTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        // Every glyph cell of this font is solid, so a drawn glyph lights its full 7 by 11 box.
        make_solid_font(&font_);
    }
    void str(const char *text, int x, int y, uint32_t colour = WHITE)
    {
        rndd_draw_str(0, text, colour, x, y, &font_, 7, 11, 16);
    }
    BMT_texture font_;
};

TEST_P(FontTest, GlyphsAreClippedStrictlyInsideTheViewWindow)
{
    view(20, 40, 5, 30);
    // Glyph A would cover columns 13 to 19, wholly left of L + 1, so it vanishes. B covers 20 to
    // 26 and keeps 21 to 26 over 11 rows.
    str("AB", 13, 10); // x = L - 7: nothing of A, B from L + 1
    EXPECT_EQ(lit(), rect_pixels(21, 10, 26, 20));

    clear();
    // Rows are cut after B - 1 = 29 and columns after R - 1 = 39, leaving rows 25 to 29 and
    // columns 21 to 39.
    str("ABCD", 20, 25); // rows past B - 1 and columns from R are cut
    EXPECT_EQ(lit(), rect_pixels(21, 25, 39, 29));
}

TEST_P(FontTest, BlanksCountOnlyInsideTheTextAndEmptyTextDoesNotLock)
{
    str("", 10, 10);
    // All-blank text counts as empty and takes no lock.
    str("    ", 10, 10);
    EXPECT_EQ(calls(HOST_CALL_LOCK), 0u);
    view(20, 60, 1, 47);
    // Trailing blanks do not extend the visible extent: "A   " ends at column 20 = L and is
    // rejected without locking.
    str("A   ", 13, 10); // visible as one glyph ending at L: rejected
    EXPECT_EQ(calls(HOST_CALL_LOCK), 0u);
    str("AB  ", 13, 10); // two glyphs: drawn, the blanks' empty cells leave the buffer alone
    EXPECT_EQ(lit(), rect_pixels(21, 10, 26, 20));
}

TEST_P(FontTest, EveryByteButZeroIsDrawnFromItsOwnCell)
{
    BMT_texture dots;
    // Glyph c inks one pixel that names its cell: column c & 7, row (c >> 4) % 11.
    make_image(&dots, 256, 256, [](int x, int y) -> uint32_t {
        // Sheet cells are 16 pixels square and laid out 16 to a row, so byte c sits at column c %
        // 16 and row c / 16 of the grid.
        const int c = (y / 16) * 16 + x / 16;
        return (x % 16 == (c & 7) && y % 16 == (c >> 4) % 11) ? WHITE : 0;
    });
    const unsigned char text[] = {0xA3, 200, '\n', 0};
    rndd_draw_str(0, reinterpret_cast<const char *>(text), WHITE, 10, 10, &dots, 7, 11, 16);
    // For 0xA3, the ink lands at column 3 and row 10 % 11 = 10. For 200, at column 0 and row 12 %
    // 11 = 1, one glyph (7 columns) further. The newline is an ordinary glyph at column 2, row 0.
    // The zero byte ends the text.
    PixelSet want = {{10 + (0xA3 & 7), 10 + 10}, {17 + (200 & 7), 10 + 12 % 11}, {24 + 2, 10}};
    EXPECT_EQ(lit(), want);
}

TEST_P(FontTest, NumbersDrawOnlyFromAStrictlyInsideOriginAndHoldAnyValue)
{
    view(10, 63, 1, 47);
    // An origin at x = L is not strictly inside the window, so the number is dropped before
    // locking.
    rndd_draw_num(0, 5, WHITE, 10, 10, &font_, 7, 11, 16); // x = L
    EXPECT_EQ(calls(HOST_CALL_LOCK), 0u);
    rndd_draw_num(0, -42, WHITE, 11, 10, &font_, 7, 11, 16);
    // "-42" is three glyphs, 21 columns, from 11 to 31.
    EXPECT_EQ(lit(), rect_pixels(11, 10, 31, 20)); // three glyphs, from column L + 1
    clear();
    screen(200, 48);
    // INT_MIN prints as eleven characters including the sign, so 77 columns from 5 to 81. This
    // needs the wider screen set just above.
    rndd_draw_num(0, INT_MIN, WHITE, 5, 5, &font_, 7, 11, 16);
    EXPECT_EQ(lit(), rect_pixels(5, 5, 5 + 11 * 7 - 1, 15));
    clear();
    uint8_t *pixels = lock();
    rndd_draw_num_buf(pixels, 7, GREEN, 5, 5, &font_, 7, 11, 16);
    EXPECT_EQ(lit_in(GREEN), rect_pixels(5, 5, 11, 15));
}

TEST_P(FontTest, ASheetTooSmallForSixteenCellsIsRefusedWithOneLogEntry)
{
    BMT_texture small;
    // Sizes differ per depth so each run meets a sheet it has not refused before.
    make_image(&small, 96 + depth(), 256, [](int, int) { return WHITE; });
    snprintf(small.path, sizeof small.path, "%s", "textures/text7x11s.bmp");
    rndd_draw_str(0, "\xff", WHITE, 10, 10, &small, 7, 11, 16);
    rndd_draw_str(0, "A", WHITE, 10, 10, &small, 7, 11, 16);
    // Refusal also covers the buffer variant. Across three calls, the sheet's path appears in the
    // log and "Font sheet" appears once.
    rndd_draw_str_buf(lock(), "A", WHITE, 10, 10, &small, 7, 11, 16);
    EXPECT_TRUE(lit().empty());
    const std::string log = error_log();
    EXPECT_NE(log.find("textures/text7x11s.bmp"), std::string::npos);
    EXPECT_EQ(log.find("Font sheet"), log.rfind("Font sheet"));
}

// Each fixture runs once for every depth that DEPTHS lists, and depth() gives the current one.
INSTANTIATE_TEST_SUITE_P(Depths, PackingTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, LockTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, BoxTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, LineTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, SpriteTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, BlitSpriteTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, DiscTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, FontTest, DEPTHS);

} // namespace
