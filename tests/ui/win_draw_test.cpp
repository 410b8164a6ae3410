// The skin's tint and refusal, window drawing and timing, and every gadget kind's box, at 16 and
// 32 bits on the null back-end.
#include "ui_test_support.h"

#include "base/clock.h"
#include "platform/platform_bitmap.h"
#include "ui/window_util.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

class WindowDrawTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        make_solid_font(&bm_textures[RNDD_FONT_SLOT]);
        rndd_font = {&bm_textures[RNDD_FONT_SLOT], 7, 11, 16};
        in_window_settings.frame_colour = 0x60A0CF;
        in_window_settings.corner_colour = 0x0082A0;
        in_window_settings.title_colour = 0xFFFFFF;
        in_window_settings.button_colour = 0x800020;
        in_window_settings.pane_colour = WN_NO_FILL;
        wnut_skin_image = &bm_textures[WNUT_SKIN_IMAGE_SLOT];
        wnut_skin_master = &bm_textures[WNUT_SKIN_MASTER_SLOT];
    }

    // A 256 x 256 skin whose master is grey 128 inside every piece, at 32 bits whatever the
    // display's depth, and an image at the display's depth.
    void make_skin()
    {
        master_.assign(256 * 256, 0);
        for (const WNUTT_skin_piece &p : wnut_skin_pieces)
            for (int y = p.src_y; y < p.src_y + p.height; ++y)
                for (int x = p.src_x; x < p.src_x + p.width; ++x)
                    master_[y * 256 + x] = 0x808080;
        BMT_texture &m = bm_textures[WNUT_SKIN_MASTER_SLOT];
        m = {};
        m.width = m.height = 256;
        m.pixels = master_.data();
        make_image(&bm_textures[WNUT_SKIN_IMAGE_SLOT], 256, 256, [](int, int) { return 0u; });
    }

    uint32_t skin_px(int x, int y) const
    {
        const void *p = bm_textures[WNUT_SKIN_IMAGE_SLOT].pixels;
        return depth() == 16 ? static_cast<const uint16_t *>(p)[y * 256 + x]
                             : static_cast<const uint32_t *>(p)[y * 256 + x];
    }

    std::unique_ptr<WNT_window> window(int x, int y, int w, int h)
    {
        auto win = std::make_unique<WNT_window>();
        wn_init_window(win.get());
        win->x = x, win->y = y, win->width = w, win->height = h;
        win->fill_colour = &in_window_settings.pane_colour;
        return win;
    }

    std::vector<uint32_t> master_;
};

TEST_P(WindowDrawTest, TintScalesTheGreyByTheColourAndLeavesZeroTransparent)
{
    make_skin();
    master_[144 * 256 + 1] = 0; // a hole inside piece 0
    wnut_tint_skin_piece(0, 96, 160, 207);
    EXPECT_EQ(skin_px(2, 144), stored(0x305067)); // 48, 80, 103
    EXPECT_EQ(skin_px(1, 144), 0u);
    wnut_build_skin(); // with the default colours nothing non-zero tints to 0 at either depth
    for (const WNUTT_skin_piece &p : wnut_skin_pieces)
        EXPECT_NE(skin_px(p.src_x + 1, p.src_y + 1), 0u) << p.src_x << "," << p.src_y;
}

TEST_P(WindowDrawTest, SkinTooSmallForItsPiecesIsRefusedOnceAndNeverRead)
{
    // A 64 x 64 24-bit file where the skin is read from.
    ASSERT_EQ(std::system("mkdir -p textures"), 0);
    std::string bmp(54 + 64 * 64 * 3, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54), put32(14, 40), put32(18, 64), put32(22, 64);
    bmp[26] = 1, bmp[28] = 24;
    put32(34, 64 * 64 * 3);
    std::fill(bmp.begin() + 54, bmp.end(), '\x80');
    FILE *f = std::fopen("textures/text_win.bmp", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
    make_image(&bm_textures[WNUT_SKIN_IMAGE_SLOT], 64, 64, [](int, int) { return 0x808080u; });
    wnut_load_skin();
    wnut_build_skin();
    lock();
    wnut_draw_skin_piece(30, 30, 0);
    wnut_draw_skin_hstrip(0, 60, 30, 29);
    EXPECT_TRUE(lit().empty());
    const std::string log = error_log();
    EXPECT_NE(log.find("smaller than its pieces"), std::string::npos);
    EXPECT_EQ(log.find("smaller than its pieces"), log.rfind("smaller than its pieces"));
    std::free(bm_textures[WNUT_SKIN_MASTER_SLOT].pixels);
    bm_textures[WNUT_SKIN_MASTER_SLOT].pixels = nullptr;
}

TEST_P(WindowDrawTest, StripsStretchTheFirstColumnOrRowAndPiecesKeyOutZero)
{
    make_skin();
    screen(300, 260);
    wnut_build_skin();
    lock();
    wnut_draw_skin_hstrip(100, 50, 100, 29); // ends in either order
    const PixelSet strip = lit();
    EXPECT_EQ(strip, rect_pixels(50, 98, 100, 102));
    clear();
    view(52, 299, 1, 259);
    wnut_draw_skin_vstrip(52, 10, 20, 31); // starts two columns left of L
    EXPECT_EQ(lit(), rect_pixels(52, 10, 54, 20));
}

TEST_P(WindowDrawTest, TimedWindowShowsUpToItsTimeoutThenHides)
{
    auto w = window(20, 20, 20, 10);
    w->auto_close = 2;
    w->opened_at = 100;
    for (uint32_t second : {100u, 101u, 102u}) {
        game_seconds = second;
        wn_normal_window(w.get());
        EXPECT_EQ(w->hidden, 0u) << second;
    }
    game_seconds = 103;
    wn_normal_window(w.get());
    EXPECT_EQ(w->hidden, 1u);
    w->hidden = 0;
    game_seconds = 0; // the seconds counter is reset by a jump
    wn_normal_window(w.get());
    EXPECT_EQ(w->hidden, 1u);
    w->hidden = 0;
    w->auto_close = WN_NEVER;
    game_seconds = 100000;
    wn_normal_window(w.get());
    EXPECT_EQ(w->hidden, 0u);
}

TEST_P(WindowDrawTest, WindowFillsDrawsItsSkinFrameAndTitle)
{
    make_skin();
    screen(300, 260);
    wnut_build_skin();
    uint32_t fill = 0x102030;
    auto w = window(40, 40, 200, 150);
    w->fill_colour = &fill;
    wn_set_label(w->title, "AB");
    wn_normal_window(w.get());
    EXPECT_EQ(px(140, 120), stored(fill));
    EXPECT_EQ(px(140, 40), stored(0x305067));  // the top edge: grey 128 in the frame colour
    EXPECT_EQ(px(140, 190), stored(0x305067)); // the bottom edge
    EXPECT_EQ(px(60, 40), stored(0xFFFFFF));  // the title's solid glyphs at x + 20, y - 1
}

// A 16-bit gauge's bar stays within the gauge: a value past the maximum fills it exactly, and a
// gauge whose maximum equals its minimum draws no bar at all.
TEST_P(WindowDrawTest, GaugeBarIsCappedAndAnEmptyRangeDrawsNone)
{
    make_skin();
    screen(300, 260);
    wnut_build_skin();
    const uint32_t bar_colour = 0x00A48E;
    auto bar_pixels = [&](uint32_t value, int32_t maximum) {
        clear();
        auto w = window(20, 20, 260, 200);
        WNT_pane_geometry g{};
        g.x = 10, g.y = 20;
        g.visible_width = g.content_width = 240;
        g.visible_height = g.content_height = 160;
        WNT_gadget gadget{};
        gadget.kind = WN_GAUGE_SHORT;
        gadget.button_colour = gadget.title_colour = gadget.text_colour = &in_window_settings.button_colour;
        gadget.x = 40, gadget.y = 40;
        gadget.width = 60, gadget.height = -1;
        gadget.hide_value = 1;
        gadget.bar_colour = &bar_colour;
        gadget.a.i = 0, gadget.b.i = maximum;
        uint32_t word = value;
        gadget.d = &word;
        lock();
        view(0, 299, 1, 259);
        wn_draw_gadget(w.get(), &w->panes[0], g, &gadget);
        return lit_in(bar_colour).size();
    };
    const size_t full = bar_pixels(100, 100);
    EXPECT_GT(full, 0u);
    EXPECT_EQ(bar_pixels(65535, 100), full);
    EXPECT_EQ(bar_pixels(50, 0), 0u);
    EXPECT_EQ(bar_pixels(0, 100), 0u);
}

// A settings file's value is used as read, also beyond a slider's range: the thumb then rests at
// that end of the track (where the range's own end puts it), never off the track or the screen.
TEST_P(WindowDrawTest, SliderValueBeyondItsRangeKeepsTheThumbOnTheTrack)
{
    make_skin();
    screen(400, 260);
    wnut_build_skin();
    auto thumb = [&](uint8_t kind, const void *value) {
        clear();
        auto w = window(20, 20, 360, 200);
        WNT_pane_geometry g{};
        g.x = 10, g.y = 20;
        g.visible_width = g.content_width = 340;
        g.visible_height = g.content_height = 160;
        WNT_gadget gadget{};
        gadget.kind = kind;
        gadget.button_colour = gadget.title_colour = gadget.text_colour = &in_window_settings.button_colour;
        gadget.x = 40, gadget.y = 40;
        gadget.width = 170, gadget.height = -1;
        if (kind == WN_SLIDER_FLOAT)
            gadget.a.f = 0.0f, gadget.b.f = 1.0f;
        else
            gadget.a.i = 1, gadget.b.i = 100;
        gadget.d = const_cast<void *>(value);
        lock();
        view(0, 399, 1, 259);
        wn_draw_gadget(w.get(), &w->panes[0], g, &gadget);
        const WNT_box b = wn_gadget_box(w.get(), g, gadget);
        PixelSet track; // the thumb's rows, without the value written below them
        for (const Pixel &p : lit())
            if (p.second < b.y + 16)
                track.insert(p);
        return track;
    };
    const int32_t low = 1, high = 100, above = 101, huge = INT32_MAX, below = -5;
    const PixelSet at_high = thumb(WN_SLIDER_INT, &high), at_low = thumb(WN_SLIDER_INT, &low);
    EXPECT_NE(at_high, at_low);
    EXPECT_EQ(thumb(WN_SLIDER_INT, &above), at_high);
    EXPECT_EQ(thumb(WN_SLIDER_INT, &huge), at_high);
    EXPECT_EQ(thumb(WN_SLIDER_INT, &below), at_low);
    const float one = 1.0f, zero = 0.0f, big = 1e30f, nan = std::nanf(""), minus = -3.0f;
    const PixelSet f_high = thumb(WN_SLIDER_FLOAT, &one), f_low = thumb(WN_SLIDER_FLOAT, &zero);
    EXPECT_EQ(thumb(WN_SLIDER_FLOAT, &big), f_high);
    EXPECT_EQ(thumb(WN_SLIDER_FLOAT, &minus), f_low);
    EXPECT_EQ(thumb(WN_SLIDER_FLOAT, &nan), f_low);
}

// A spin field's six arrows: the decreasing ones from its left edge inward, the increasing ones
// from its right edge inward, each direction in its own skin piece. Only the arrows are left
// opaque in the skin, the decreasing piece in its first column and the increasing one in its last.
TEST_P(WindowDrawTest, SpinArrowsStandAtBothEndsEachDirectionInItsOwnPiece)
{
    make_skin();
    std::fill(master_.begin(), master_.end(), 0u);
    const WNUTT_skin_piece &down = wnut_skin_pieces[33], &up = wnut_skin_pieces[34];
    for (int y = 0; y < down.height; ++y) {
        master_[(down.src_y + y) * 256 + down.src_x] = 0x808080;
        master_[(up.src_y + y) * 256 + up.src_x + up.width - 1] = 0x808080;
    }
    screen(300, 200);
    wnut_build_skin();
    auto column = [](int x, int y) { return rect_pixels(x, y, x, y + 13); };

    lock();
    wn_draw_spin_arrow(nullptr, WNT_gadget{}, 50, 50, 2);
    wn_draw_spin_arrow(nullptr, WNT_gadget{}, 80, 50, 18);
    PixelSet want = column(50, 47);
    want += column(88, 47);
    EXPECT_EQ(lit(), want);

    clear();
    auto w = window(20, 20, 260, 160);
    WNT_pane_geometry g{};
    g.x = 10, g.y = 20;
    g.visible_width = g.content_width = 240;
    g.visible_height = g.content_height = 120;
    WNT_gadget spin{};
    spin.kind = WN_SPIN_INT;
    spin.button_colour = spin.title_colour = spin.text_colour = &in_window_settings.button_colour;
    spin.x = 20, spin.y = 40;
    spin.width = 150, spin.height = -1;
    lock();
    wn_draw_gadget(w.get(), &w->panes[0], g, &spin);
    const WNT_box b = wn_gadget_box(w.get(), g, spin);
    want.clear();
    for (int k = 0; k < 3; ++k) {
        want += column(b.x + 10 * k, b.y);
        want += column(b.x + b.w - 10 * (k + 1) + up.width - 1, b.y);
    }
    EXPECT_EQ(lit(), want);
}

// Every kind's box with automatic sizes and each alignment, from a window at (0, 0).
TEST(GadgetBoxes, EveryKindsAutomaticSizeAndAlignment)
{
    WNT_window w{};
    w.x = 0, w.y = 0;
    WNT_pane_geometry g = {};
    g.x = 18, g.y = 8; // the box starts at 20 + gadget x, 10 + gadget y
    WNT_list_item entries[2] = {{"SHORT", 1}, {"A LONGER ONE", 2}};
    struct Case { uint8_t kind; int width, height; const char *label; int want_w, want_h; };
    const Case cases[] = {
        {WN_PUSH_BUTTON, -1, -1, "SAVE", 42, 17},
        {WN_LABEL, -1, -1, "AB", 28, 17},
        {WN_INACTIVE_BUTTON, 60, 20, "AB", 60, 20},
        {WN_PRESS_BUTTON, -1, -1, "", 14, 17},
        {WN_TICKED_BOX, -1, -1, "A", 21, 17},
        {WN_EMPTY_BOX, -1, -1, "A", 21, 17},
        {WN_SPIN_FLOAT, -1, -1, "X", 186, 17},
        {WN_SPIN_INT, 100, -1, "X", 100, 17},
        {WN_CHECK_BOX, -1, -1, "ON", 28, 17},
        {WN_SLIDER_FLOAT, -1, -1, "", 100, 17},
        {WN_SLIDER_INT, 180, -1, "", 180, 17},
        {WN_EDIT_FIELD, 8, -1, "", 70, 17},
        {WN_GAUGE_FLOAT, -1, -1, "", 100, 17},
        {WN_GAUGE_INT, -1, 30, "", 100, 30},
        {WN_GAUGE_SHORT, -1, -1, "", 100, 17},
        {WN_LIST, 10, 3, "", 84, 35},
        {WN_OWNER_BUTTON, -1, -1, "AB", 28, 17},
        {WN_CHOICE, -1, -1, "", 12 * 7 + 14, 18},
        {WN_TEXT_BOX, 10, 2, "", 84, 28},
    };
    for (const Case &c : cases)
        for (uint8_t align : {0, 1, 2}) {
            WNT_gadget gd{};
            gd.kind = c.kind;
            gd.alignment = align;
            gd.x = 100, gd.y = 5;
            gd.width = c.width, gd.height = c.height;
            gd.b.u = 0;
            if (c.kind == WN_CHOICE)
                gd.a.u = 2, gd.d = entries;
            std::snprintf(gd.label, sizeof gd.label, "%s", c.label);
            const WNT_box b = wn_gadget_box(&w, g, gd);
            const int left = 120 - (align == 1 ? c.want_w / 2 : align == 2 ? c.want_w : 0);
            EXPECT_EQ(b.x, left) << int(c.kind) << " align " << int(align);
            EXPECT_EQ(b.y, 15) << int(c.kind);
            EXPECT_EQ(b.w, c.want_w) << int(c.kind);
            EXPECT_EQ(b.h, c.want_h) << int(c.kind);
        }
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowDrawTest, DEPTHS);

} // namespace

namespace {

// The shipped skin: transparent outside its pieces, and no piece pixel lost to the default tints at
// 16 bits, where each channel keeps only its top five bits.
TEST(ShippedSkin, PiecesOnATransparentGroundSurviveTheDefaultTintsAt16Bits)
{
    const std::string path = std::string(DF_GAME_DIR) + "/textures/text_win.bmp";
    sc_screen.bits_per_pixel = 32;
    BMT_texture master = {};
    bm_read_bmp_file(path.c_str(), true, false, &master);
    ASSERT_EQ(master.width, 256);
    ASSERT_EQ(master.height, 256);
    const uint32_t *m = static_cast<const uint32_t *>(master.pixels);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            bool inside = false;
            for (const WNUTT_skin_piece &p : wnut_skin_pieces)
                inside = inside || (x >= p.src_x && x < p.src_x + p.width && y >= p.src_y &&
                                    y < p.src_y + p.height);
            if (!inside) {
                ASSERT_EQ(m[y * 256 + x], 0u) << x << "," << y;
            }
        }

    std::vector<uint16_t> image(256 * 256, 0);
    BMT_texture &skin = bm_textures[WNUT_SKIN_IMAGE_SLOT];
    skin = {};
    skin.width = skin.height = 256;
    skin.pixels = image.data();
    bm_textures[WNUT_SKIN_MASTER_SLOT] = master;
    wnut_skin_image = &skin;
    wnut_skin_master = &bm_textures[WNUT_SKIN_MASTER_SLOT];
    in_window_settings.frame_colour = 0x60A0CF;
    in_window_settings.corner_colour = 0x0082A0;
    in_window_settings.title_colour = 0xFFFFFF;
    in_window_settings.button_colour = 0x800020;
    sc_screen.bits_per_pixel = 16;
    wnut_build_skin();
    for (int i = 0; i < 256 * 256; ++i)
        if (m[i] != 0) {
            ASSERT_NE(image[i], 0u) << i % 256 << "," << i / 256;
        }
    bm_textures[WNUT_SKIN_MASTER_SLOT] = {};
    skin = {};
    std::free(master.pixels);
}

} // namespace
