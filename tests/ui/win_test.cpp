// The window-system helpers, the bevelled box, the progress box and the pointer, drawn into the
// null back-end's back buffer at 16 and 32 bits.
#include "ui_test_support.h"
#include "base/settings.h"
#include "platform/platform_display.h"
#include "platform/platform_input.h"
#include "platform/platform_states.h"

namespace {

constexpr uint32_t FRAME = 0x60A0CF, LIGHT = 0x70F0EF, DARK = 0x48789C, WHITE = 0xFFFFFF;

using WindowUtilTest = BackBufferTest;

TEST(BevelColours, LightOrsInHalfAndDarkTakesThreeQuartersButBlueLosesAQuarter)
{
    uint32_t light = 0, dark = 0;
    wnut_det_bevel_colours(FRAME, &light, &dark);
    EXPECT_EQ(light, LIGHT);
    EXPECT_EQ(dark, DARK);
    wnut_det_bevel_colours(0xFF000003, &light, &dark); // the top byte is shaded too
    EXPECT_EQ(light, 0xFF000003u);
    EXPECT_EQ(dark, 0xBF000003u);
}

TEST(ViewWindowSave, RestoresAllSevenFieldsAndASecondSaveOverwritesTheFirst)
{
    rn_view_window = {1, 2, 3, 4, 5, 6, 7};
    wnut_save_view_window();
    rn_view_window = {10, 20, 30, 40, 50, 60, 70};
    wnut_save_view_window();
    rn_view_window = {};
    wnut_restore_view_window();
    EXPECT_EQ(rn_view_window.left, 10);
    EXPECT_EQ(rn_view_window.right, 20);
    EXPECT_EQ(rn_view_window.half_width, 30);
    EXPECT_EQ(rn_view_window.top, 40);
    EXPECT_EQ(rn_view_window.bottom, 50);
    EXPECT_EQ(rn_view_window.half_height, 60);
    EXPECT_EQ(rn_view_window.proj_scale, 70);
}

TEST_P(WindowUtilTest, LinesAndFillsWriteThroughTheWindowAddressWithinTheirEdges)
{
    lock();
    view(10, 50, 5, 40);
    wnut_draw_vline(49, 0, 100, 0xFF0000); // column R - 1 is allowed here
    EXPECT_EQ(lit(), rect_pixels(49, 6, 49, 39));
    clear();
    wnut_draw_hline(60, 0, 38, 0xFF0000);
    EXPECT_EQ(lit(), rect_pixels(11, 38, 49, 38));
    clear();
    wnut_fill_area(0, 0, 100, 100, 0xFF0000);
    EXPECT_EQ(lit(), rect_pixels(11, 6, 48, 38));
    clear();
    wnut_fill_area(50, 10, 5, 5, 0xFF0000); // wholly right of R
    wnut_fill_area(12, 10, -1, 5, 0xFF0000);
    EXPECT_TRUE(lit().empty());
}

// The darkening sends its white ambient light itself; the state cache must not then believe the
// device still holds the ambient it held before, or a renderer asking for that ambient again
// would be skipped and draw under white.
TEST_P(WindowUtilTest, AmbientAskedForAfterADarkenedAreaReachesTheDevice)
{
    ASSERT_EQ(host_dd_query_direct3d(in_dx.ddraw, &in_dx.d3d), HOST_OK);
    ASSERT_EQ(host_d3d_create_device(in_dx.d3d, HOST_IID_TNL_HAL_DEVICE, in_dx.back_buffer, &in_dx.device),
              HOST_OK);
    d3d_reset_state_cache();
    constexpr uint32_t EARLIER = 0x00505050;
    ASSERT_EQ(d3d_set_render_state(RS_AMBIENT, EARLIER), 0);
    wnut_darken_area(0xFE000000, 4, 4, 20, 10);
    const uint32_t sent = host_gfx_stats.render_state_calls;
    EXPECT_EQ(d3d_set_render_state(RS_AMBIENT, EARLIER), 0);
    EXPECT_EQ(host_gfx_stats.render_state_calls, sent + 1);
    EXPECT_EQ(host_gfx_stats.last_state, RS_AMBIENT);
    EXPECT_EQ(host_gfx_stats.last_state_value, EARLIER);
    d3d_release_device();
}

class WindowTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        make_solid_font(&bm_textures[RNDD_FONT_SLOT]);
        rndd_font = {&bm_textures[RNDD_FONT_SLOT], 7, 11, 16};
    }
};

TEST_P(WindowTest, SimpleWindowFillsThenBevelsThenNotches)
{
    screen(100, 80);
    const uint32_t fill = 0x102030;
    wn_simple_window(20, 20, 40, 20, &in_window_settings.frame_colour, &fill);
    EXPECT_EQ(px(21, 20), stored(DARK));  // top inner line, dark
    EXPECT_EQ(px(28, 20), 0u);            // its notch
    EXPECT_EQ(px(57, 20), stored(DARK));  // the dark top line stops at x + w - 3
    EXPECT_EQ(px(58, 20), stored(fill));
    EXPECT_EQ(px(30, 19), stored(LIGHT)); // top outer line
    EXPECT_EQ(px(30, 41), stored(DARK));  // bottom outer line
    EXPECT_EQ(px(61, 30), stored(DARK));  // right outer line
    EXPECT_EQ(px(19, 30), stored(LIGHT)); // left outer line
    EXPECT_EQ(px(30, 30), stored(fill));
    EXPECT_EQ(px(18, 22), stored(LIGHT)); // the short outer strokes of the corners
    EXPECT_EQ(px(62, 20), stored(DARK));
    EXPECT_EQ(calls(HOST_CALL_UNLOCK), 1u);
}

TEST_P(WindowTest, SimpleWindowLeavesTheBackgroundForNoFillAndForADarkeningFill)
{
    screen(100, 80);
    for (uint32_t fill : {0xFFFFFFFFu, 0xFE000000u}) {
        clear();
        wn_simple_window(20, 20, 40, 20, &in_window_settings.frame_colour, &fill);
        EXPECT_EQ(px(30, 30), 0u) << std::hex << fill;
        EXPECT_EQ(px(30, 19), stored(LIGHT));
    }
}

TEST_P(WindowTest, ProgressBoxStandsAtTheBottomWithItsBarAndPercentage)
{
    screen(640, 480);
    view(0, 639, 1, 479);
    wn_show_progress("LOADING : Solar System", 50, 2);
    EXPECT_EQ(px(121, 380), stored(DARK)); // the box's top line at (120, 380)
    EXPECT_EQ(px(120, 379), stored(LIGHT));
    EXPECT_EQ(px(130, 390), stored(WHITE)); // the message from (130, 390)
    EXPECT_EQ(px(129, 390), 0u);
    PixelSet bar = lit_in(0xDF0000);
    EXPECT_EQ(bar.begin()->first, 132);
    EXPECT_EQ(bar.rbegin()->first, 319); // 188 pixels
    EXPECT_EQ(bar.begin()->second, 410);
    EXPECT_EQ(bar.rbegin()->second, 420);
    EXPECT_EQ(px(140, 411), stored(WHITE)); // "50%" from (140, 411) over the bar
    EXPECT_EQ(px(139, 411), stored(0xDF0000));
    EXPECT_EQ(px(130, 408), stored(FRAME)); // the bar's outline
    EXPECT_EQ(calls(HOST_CALL_FLIP), 1u);
}

TEST_P(WindowTest, ProgressBoxShowsOnlyTheMessageFrom101AndAFullBarAt100)
{
    screen(640, 480);
    view(0, 639, 1, 479);
    wn_show_progress("JUMPING : To Planet", 101, 2);
    EXPECT_TRUE(lit_in(0xDF0000).empty());
    EXPECT_EQ(px(130, 408), 0u);
    wn_show_progress("JUMPING : To Planet", -1, 2); // negative counts as unsigned: above 100
    EXPECT_TRUE(lit_in(0xDF0000).empty());
    wn_show_progress("JUMPING : To Planet", 100, 0);
    PixelSet bar = lit_in(0xDF0000);
    EXPECT_EQ(bar.rbegin()->first - bar.begin()->first + 1, 376);
    EXPECT_EQ(bar.begin()->second, 80);
}

TEST_P(WindowTest, ProgressFlipGivesUpAfterItsTriesAndSaysSo)
{
    fail(HOST_CALL_FLIP, 3); // refused three times, then shown
    wn_show_progress("LOADING : Solar System", 10, 2);
    EXPECT_EQ(calls(HOST_CALL_FLIP), 1u);
    EXPECT_EQ(error_log().find("Failed to Flip"), std::string::npos);
    fail(HOST_CALL_FLIP, -1); // never shown: the box gives up instead of hanging
    wn_show_progress("LOADING : Solar System", 10, 2);
    EXPECT_EQ(calls(HOST_CALL_FLIP), 1u);
    EXPECT_NE(error_log().find("Failed to Flip : 80004005"), std::string::npos);
}

TEST_P(WindowTest, PrepareStatusLogsAFailedBlit)
{
    wn_prepare_status();
    EXPECT_EQ(error_log().find("Failed to Blit"), std::string::npos);
    HostObject *primary = in_dx.primary;
    in_dx.primary = nullptr;
    wn_prepare_status();
    in_dx.primary = primary;
    EXPECT_NE(error_log().find("Failed to Blit : 80070057"), std::string::npos);
}

class PointerTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        screen(128, 128);
        // Each pointer cell is filled with a colour naming it; a black border is keyed out.
        make_image(&bm_textures[WN_POINTER_SLOT], 128, 128, [](int x, int y) -> uint32_t {
            if (x % 32 == 0 || y % 32 == 0)
                return 0;
            return 0x080808u * static_cast<uint32_t>(1 + x / 32 + 4 * (y / 32));
        });
    }
    static uint32_t cell_colour(int cx, int cy) { return 0x080808u * (1 + cx / 32 + 4 * (cy / 32)); }
};

TEST_P(PointerTest, EachKindDrawsItsCellAtItsOffset)
{
    struct Case {
        uint32_t kind;
        int large;
        int cell_x, cell_y, off_x, off_y;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},      {1, 0, 32, 0, -8, -8},  {4, 0, 32, 0, -8, -8},
        {2, 0, 64, 0, -8, -8},   {3, 0, 64, 0, -8, -8},  {5, 0, 96, 0, 0, -8},
        {6, 0, 96, 0, 0, -8},    {7, 0, 0, 32, -8, 0},   {8, 0, 0, 32, -8, 0},
        {9, 0, 0, 0, 0, 0},      {10, 0, 0, 0, 0, 0},    {77, 0, 0, 0, 0, 0},
        {8, 1, 0, 96, -8, 0},    {1, 1, 32, 64, -8, -8}, {0, 1, 0, 64, 0, 0},
    };
    for (const Case &c : cases) {
        clear();
        wn_cursor_kind = c.kind;
        in_window_settings.large_pointer = static_cast<uint32_t>(c.large);
        game_mouse_x = 40;
        game_mouse_y = 50;
        wn_draw_cursor();
        const int s = c.large ? 30 : 23;
        const int x = 40 + c.off_x, y = 50 + c.off_y;
        // The cell's first row and column are its keyed border.
        EXPECT_EQ(lit(), rect_pixels(x + 1, y + 1, x + s - 1, y + s - 1)) << "kind " << c.kind;
        EXPECT_EQ(px(x + 1, y + 1), stored(cell_colour(c.cell_x + 1, c.cell_y + 1)))
            << "kind " << c.kind << " large " << c.large;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowUtilTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, WindowTest, DEPTHS);
INSTANTIATE_TEST_SUITE_P(Depths, PointerTest, DEPTHS);

} // namespace
