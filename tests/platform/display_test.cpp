// The display start-up and the DirectDraw/Direct3D wrappers on the null back-end.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "host/host.h"
#include "platform/platform.h"
#include "surface/surface.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// SetUp points in_video_description here and empties it, so each test can read the mode
// descriptions that enumeration appends.
char video_text[IN_VIDEO_DESCRIPTION_SIZE];

class DisplayTest : public TempDirTest {
protected:
    // Every test starts from the same settings. The -1 values and the choice flags of 1 leave the
    // start-up to pick for itself: the start-up test shows hi_alt_detail going from -1 to 0 or 1.
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
        mt_create_angle_tables();
        host_gfx_reset_test_controls();
        in_video_description = video_text;
        video_text[0] = 0;
        in_video_settings.width = in_video_settings.height = in_video_settings.bits_per_pixel = -1;
        in_video_settings.surface_text_size = -1;
        in_user_settings.hi_alt_detail = -1;
        in_choose_display_mode = 1;
        d3d_choose_device = 1;
        d3d_best_device = -1;
        in_use_static_vbs = 0;
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = 32;
        // Runs after the requested size and depth are set, so the geometry it derives is that of
        // 1280 x 1024 x 32.
        in_set_screen_geometry();
    }
    // The device and the vertex buffers go before the display objects they were made from. The
    // live-object check then fails any test that left a display object behind.
    void TearDown() override
    {
        d3d_release_device();
        in_release_static_vbs();
        fr_release_vb(); // the screen start-up makes the surface's buffers too
        dd_release_display();
        EXPECT_EQ(host_gfx_stats.live_objects, 0u) << "every display object is released";
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    std::string errors() { return read_file("error_fl.txt"); }
    // The list is copied into contiguous storage and read as rows of four uint32_t. This relies on
    // std::array<uint32_t, 4> having the layout of uint32_t[4].
    void set_modes(std::initializer_list<std::array<uint32_t, 4>> modes)
    {
        std::vector<std::array<uint32_t, 4>> v(modes);
        host_gfx_set_test_modes(reinterpret_cast<const uint32_t(*)[4]>(v.data()),
                                static_cast<int>(v.size()));
    }
};

// Ten modes are offered and five are kept. The repeated 1024 x 768 x 16, the 8- and 24-bit modes,
// and 640 x 480 and 800 x 480 are dropped. The rest come 32-bit first, and larger sizes come first
// within a depth.
TEST_F(DisplayTest, ModesAreFilteredDeduplicatedAndSorted)
{
    set_modes({{1024, 768, 16, 0}, {1024, 768, 16, 0}, {640, 480, 32, 0}, {800, 480, 32, 0},
               {1024, 768, 8, 0}, {1024, 768, 24, 0}, {800, 600, 16, 0}, {1280, 1024, 32, 0},
               {800, 600, 32, 0}, {1280, 960, 32, 0}});
    ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
    ASSERT_EQ(dd_enum_display_modes(), 0);
    const DDT_display_mode want[] = {{1280, 1024, 32}, {1280, 960, 32}, {800, 600, 32},
                                     {1024, 768, 16}, {800, 600, 16}};
    ASSERT_EQ(dd_display_mode_count, 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dd_display_modes[i].width, want[i].width) << i;
        EXPECT_EQ(dd_display_modes[i].height, want[i].height) << i;
        EXPECT_EQ(dd_display_modes[i].bpp, want[i].bpp) << i;
    }
    // Every offered mode is described, kept or not.
    EXPECT_NE(std::string(video_text).find("\nDisplay Resolution          640 x 480 x 32 ( A 0)"),
              std::string::npos);
}

// The text is filled with 'x' up to 30 bytes short of the limit. After that, only the heading and
// the 1280 x 1024 line fit. The overflow flag is cleared so the run starts with no overflow
// recorded.
TEST_F(DisplayTest, ModeTextStopsAtItsLimitWithOneNote)
{
    std::memset(video_text, 'x', DD_MODE_TEXT_LIMIT - 30); // room for the heading and one line
    video_text[DD_MODE_TEXT_LIMIT - 30] = 0;
    dd_modes_overflowed = 0;
    set_modes({{1280, 1024, 32, 0}, {1024, 768, 32, 0}, {800, 600, 32, 0}, {800, 600, 16, 0}});
    ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
    ASSERT_EQ(dd_enum_display_modes(), 0);
    EXPECT_EQ(dd_display_mode_count, 4u) << "modes past the text's limit are still kept";
    // Starts at the end of the filler, so only the text added by this enumeration is searched.
    std::string text(video_text + DD_MODE_TEXT_LIMIT - 30);
    EXPECT_NE(text.find("\nDisplay Resolution          1280 x 1024 x 32 ( A 0)"), std::string::npos);
    EXPECT_EQ(text.find("1024 x 768"), std::string::npos);
    size_t note = text.find("\nToo many display modes to log ( 1)");
    ASSERT_NE(note, std::string::npos);
    // The note must appear once, both in the video text and in the error log, however many modes
    // fail to fit.
    EXPECT_EQ(text.find("Too many", note + 2), std::string::npos) << "noted once";
    std::string e = errors();
    size_t first = e.find("Too many display modes to log ( 1)");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(e.find("Too many display modes", first + 1), std::string::npos);
}

// The table's cases fix the rules. With 128 MB, 1280 x 1024 x 32 is picked over 1600 x 1200. With
// 64 MB, or 99999999 bytes, 1280 x 1024 drops to 16 bits, while 100000000 bytes keeps 32. With 1
// MB, 1024 x 768 still keeps 32 bits. 1600 x 1200 is never chosen, even with 1 GB.
TEST_F(DisplayTest, AutomaticModeChoiceFollowsTheCandidatesAndTheMemoryBoundary)
{
    struct Case {
        std::vector<DDT_display_mode> modes;
        uint32_t memory;
        DDT_display_mode chosen;
    } cases[] = {
        {{{1600, 1200, 32}, {1280, 1024, 32}, {1280, 1024, 16}}, 128u << 20, {1280, 1024, 32}},
        {{{1600, 1200, 32}, {1280, 1024, 32}, {1280, 1024, 16}}, 64u << 20, {1280, 1024, 16}},
        {{{1280, 1024, 32}, {1280, 1024, 16}}, 99999999u, {1280, 1024, 16}},
        {{{1280, 1024, 32}, {1280, 1024, 16}}, 100000000u, {1280, 1024, 32}},
        {{{1024, 768, 32}, {1024, 768, 16}}, 1u << 20, {1024, 768, 32}},
        {{{1600, 1200, 32}, {1280, 800, 32}}, 1u << 30, {1280, 800, 32}},
    };
    for (const Case &c : cases) {
        // The mode list is written directly, without enumeration, so only the choice is tested.
        dd_display_mode_count = static_cast<uint32_t>(c.modes.size());
        std::copy(c.modes.begin(), c.modes.end(), dd_display_modes);
        in_choose_mode(c.memory);
        EXPECT_EQ(sc_screen.req_width, c.chosen.width) << c.memory;
        EXPECT_EQ(sc_screen.req_height, c.chosen.height) << c.memory;
        EXPECT_EQ(sc_screen.bits_per_pixel, c.chosen.bpp) << c.memory;
    }
}

TEST_F(DisplayTest, StartUpLogsTheDisplayAndHiAltitudeDetailTakesTheBoundary)
{
    // Runs a full start-up on each side of the 100000000-byte boundary. Between runs it releases
    // what the start-up made and resets the settings the start-up overwrites.
    for (uint32_t memory : {99999999u, 100000000u}) {
        host_gfx_set_test_video_memory(memory);
        set_modes({{1280, 1024, 32, 0}});
        in_user_settings.hi_alt_detail = -1;
        in_choose_display_mode = 1;
        ASSERT_EQ(in_screen_init(), 0) << errors();
        EXPECT_EQ(in_user_settings.hi_alt_detail, memory == 100000000u ? 1 : 0);
        EXPECT_EQ(in_video_settings.surface_text_size, 1024);
        d3d_release_device();
        in_release_static_vbs();
        dd_release_display();
    }
    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    EXPECT_NE(diag.find("\n\nPrimary Surface             1280 x 1024 : 32"), std::string::npos);
    EXPECT_NE(diag.find("\nBest D3DDevice Name : Null Device"), std::string::npos);
    EXPECT_NE(diag.find("\nCreated Z Buffer of Depth : 32 - mask ffffffff"), std::string::npos);
    EXPECT_NE(diag.find("\nFOUND Pixel Format : 41 ( 200) 32"), std::string::npos);
}

// The 762 draws are 254 middle entries times three: entries 1 to 254 each take three generator
// values. Entry 0 starts at 0 and entry 255 ends at 255 without drawing.
TEST_F(DisplayTest, PaletteDrawsTheGeneratorThreeTimesPerMiddleEntry)
{
    mt_srand(77);
    ASSERT_EQ(in_screen_init(), 0);
    uint32_t after = mt_rand_state;
    mt_srand(77);
    for (int i = 0; i < 762; ++i)
        mt_rand();
    EXPECT_EQ(after, mt_rand_state);
    EXPECT_EQ(in_palette_entries[0][0], 0);
    EXPECT_EQ(in_palette_entries[255][2], 255);
}

TEST_F(DisplayTest, ZBufferFallsBackTo16Bits)
{
    // A count of 1 fails only the first z-buffer creation. The start-up still succeeds by retrying
    // with a 16-bit mask, as the diag line with mask ffff shows.
    host_gfx_fail_call(HOST_CALL_CREATE_ZBUFFER, HOST_E_OUT_OF_MEMORY, 1);
    ASSERT_EQ(in_screen_init(), 0);
    EXPECT_NE(in_dx.z_buffer, nullptr);
    EXPECT_NE(errors().find("Failed to Create Z Buffer : 8007000e Bit Mask 32 : ffffffff"),
              std::string::npos);
    ut_close_diag_log();
    EXPECT_NE(read_file("diag_fl.txt").find("\nCreated Z Buffer of Depth : 32 - mask ffff"),
              std::string::npos);
}

TEST_F(DisplayTest, FailedSetDisplayModeIsLoggedAndEndsTheStartUp)
{
    // A count of -1 keeps the call failing, unlike the count of 1 in the z-buffer test, so the
    // start-up returns 1 before any primary surface exists.
    host_gfx_fail_call(HOST_CALL_SET_MODE, HOST_E_FAIL, -1);
    EXPECT_EQ(in_screen_init(), 1);
    EXPECT_NE(errors().find("FUNCTION : game_init"), std::string::npos);
    EXPECT_NE(errors().find("Failed to Set display mode 80004005"), std::string::npos);
    EXPECT_EQ(in_dx.primary, nullptr);
}

TEST_F(DisplayTest, NoAcceptedDeviceFailsTheStartUp)
{
    set_modes({{1280, 1024, 32, 0}});
    host_gfx_fail_call(HOST_CALL_ENUM_DEVICES, HOST_E_FAIL, -1);
    EXPECT_EQ(in_screen_init(), 1);
    EXPECT_EQ(in_dx.device, nullptr);
}

TEST_F(DisplayTest, FailedDisplayStartUpEndsTheGameWithAFatalEntry)
{
    host_gfx_fail_call(HOST_CALL_SET_MODE, HOST_E_FAIL, -1);
    // EXPECT_EXIT runs the start-up in a child process, so the fatal exit does not end the test
    // run. The error file the child writes is then read here.
    EXPECT_EXIT(in_device_startups[3].start(), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    std::string e = errors();
    size_t mode = e.find("Failed to Set display mode 80004005");
    ASSERT_NE(mode, std::string::npos);
    // The search starts at the mode failure, so the fatal entry must come after it.
    EXPECT_NE(e.find("FUNCTION : in_game_init ( 0)\nDisplay start-up failed", mode), std::string::npos);
}

// Only the surfaces, device and buffers are released. The second start-up must reuse the same
// DirectDraw object and keep the device picked the first time.
TEST_F(DisplayTest, ASecondRunKeepsDirectDrawAndTheChosenDevice)
{
    ASSERT_EQ(in_screen_init(), 0);
    HostObject *dd = in_dx.ddraw;
    int32_t best = d3d_best_device;
    d3d_release_device();
    in_release_static_vbs();
    HostObject **objects[] = {&in_dx.z_buffer, &in_dx.back_buffer, &in_dx.primary, &in_dx.clipper,
                              &in_dx.palette};
    for (HostObject **o : objects) {
        dd_release_surface(*o);
        *o = nullptr;
    }
    ASSERT_EQ(in_screen_init(), 0);
    EXPECT_EQ(in_dx.ddraw, dd);
    EXPECT_EQ(d3d_best_device, best);
}

// The callback is called directly with hand-made descriptions. The RGB device has no hardware
// rasterization and the 16-only device lacks 32-bit depth, so neither is counted: after four calls
// the count is 2. HAL takes index 0, and the later TnL HAL replaces it as best at index 1.
TEST_F(DisplayTest, DeviceChoiceTakesTheFirstHardwareDeviceAndALaterTnlHal)
{
    HostDeviceDesc rgb = {}, hal = {}, tnl = {}, shallow = {};
    rgb.render_bit_depths = hal.render_bit_depths = tnl.render_bit_depths = HOST_BD_32;
    hal.dev_caps = tnl.dev_caps = shallow.dev_caps = HOST_DEVCAPS_HWRASTERIZATION;
    shallow.render_bit_depths = HOST_BD_16;
    rgb.guid = HOST_IID_RGB_DEVICE;
    hal.guid = shallow.guid = HOST_IID_HAL_DEVICE;
    tnl.guid = HOST_IID_TNL_HAL_DEVICE;
    d3d_device_count = 0;
    d3d_best_device_caps = 0;
    d3d_enum_dev_cb("", "RGB", &rgb, &d3d_best_device);
    d3d_enum_dev_cb("", "HAL", &hal, &d3d_best_device);
    EXPECT_EQ(d3d_best_device, 0);
    d3d_enum_dev_cb("", "16 only", &shallow, &d3d_best_device);
    d3d_enum_dev_cb("", "TnL", &tnl, &d3d_best_device);
    EXPECT_EQ(d3d_device_count, 2u);
    EXPECT_EQ(d3d_best_device, 1);
    // Each call returns 1 to go on until the fifth device is counted; after that it returns 0. The
    // sixth call, though a TnL HAL, neither adds a device nor changes the best.
    EXPECT_EQ(d3d_enum_dev_cb("", "3", &hal, &d3d_best_device), 1);
    EXPECT_EQ(d3d_enum_dev_cb("", "4", &hal, &d3d_best_device), 1);
    EXPECT_EQ(d3d_enum_dev_cb("", "5", &hal, &d3d_best_device), 0) << "stops after the fifth";
    EXPECT_EQ(d3d_enum_dev_cb("", "6", &tnl, &d3d_best_device), 0);
    EXPECT_EQ(d3d_device_count, 5u);
    EXPECT_EQ(d3d_best_device, 1);
    // A name longer than the field is cut and terminated.
    d3d_device_count = 0;
    std::string long_name(80, 'x');
    d3d_enum_dev_cb("", long_name.c_str(), &hal, &d3d_best_device);
    EXPECT_EQ(std::string(d3d_device_names[0]), std::string(49, 'x'));
}

TEST_F(DisplayTest, TextureFormatIsTheLastMatchWithItsShifts)
{
    DDPIXELFORMAT x1555 = {32, HOST_PF_RGB, 0, 16, 0x7C00, 0x03E0, 0x1F, 0x8000};
    DDPIXELFORMAT r565 = {32, HOST_PF_RGB, 0, 16, 0xF800, 0x07E0, 0x1F, 0};
    DDPIXELFORMAT x8 = {32, HOST_PF_RGB, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
    DDPIXELFORMAT a8 = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF,
                        0xFF000000u};
    // At 16 bits, 1555 then 565 leaves 565, the later match, with shifts 11, 5, 0 and 0.
    sc_screen.bits_per_pixel = 16;
    d3d_enum_txt_cb(&x1555, nullptr);
    d3d_enum_txt_cb(&r565, nullptr);
    EXPECT_EQ(d3d_texture_format.r_mask, 0xF800u);
    EXPECT_EQ(d3d_red_shift, 11u);
    EXPECT_EQ(d3d_green_shift, 5u);
    EXPECT_EQ(d3d_blue_shift, 0u);
    EXPECT_EQ(d3d_alpha_shift, 0u);
    // At 32 bits, the format without alpha does not replace the one with alpha, even when it comes
    // later, so the alpha mask and the shift of 24 remain.
    sc_screen.bits_per_pixel = 32;
    d3d_enum_txt_cb(&x8, nullptr);
    d3d_enum_txt_cb(&a8, nullptr);
    d3d_enum_txt_cb(&x8, nullptr);
    EXPECT_EQ(d3d_texture_format.a_mask, 0xFF000000u);
    EXPECT_EQ(d3d_red_shift, 16u);
    EXPECT_EQ(d3d_alpha_shift, 24u);
    // The shift is the position of the lowest set bit, so 0x07E0 gives 5. An empty mask gives 0.
    EXPECT_EQ(d3d_det_mask_shift(0x07E0), 5u);
    EXPECT_EQ(d3d_det_mask_shift(0), 0u);
}

class DeviceTest : public DisplayTest {
protected:
    // The full start-up runs first, then the controls are reset, so each device test counts only
    // its own host calls.
    void SetUp() override
    {
        DisplayTest::SetUp();
        ASSERT_EQ(in_screen_init(), 0);
        host_gfx_reset_test_controls();
    }
};

TEST_F(DeviceTest, RenderStateCacheSkipsRepeatsAndTheEmptyMarker)
{
    // The repeated pair reaches the host once.
    EXPECT_EQ(d3d_set_render_state(22, 3), 0);
    EXPECT_EQ(d3d_set_render_state(22, 3), 0);
    EXPECT_EQ(host_gfx_stats.render_state_calls, 1u);
    d3d_reset_state_cache();
    // After a cache reset, 0xFFFFFFFF equals the empty marker and is never sent.
    EXPECT_EQ(d3d_set_render_state(139, 0xFFFFFFFFu), 0);
    EXPECT_EQ(host_gfx_stats.render_state_calls, 1u) << "-1 matches the empty marker";
    // A refused state keeps its entry, so the same request is tried again.
    EXPECT_EQ(d3d_set_render_state(7, 2), 1);
    EXPECT_EQ(d3d_set_render_state(7, 2), 1);
    EXPECT_EQ(host_gfx_stats.render_state_calls, 3u);
    EXPECT_NE(errors().find("Failed to set Render State 7 to 2 due to 80004001"), std::string::npos);
}

// A zero material matches the cleared cache and is not sent. White is sent once for two calls. NaN
// never equals itself, so both NaN calls are sent, making three.
TEST_F(DeviceTest, MaterialCacheComparesFloatsAndNeverMatchesNaN)
{
    D3DMATERIAL7 zero = {};
    EXPECT_EQ(d3d_set_material(&zero), 0);
    EXPECT_EQ(host_gfx_stats.material_calls, 0u);
    D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50};
    d3d_set_material(&white);
    d3d_set_material(&white);
    EXPECT_EQ(host_gfx_stats.material_calls, 1u);
    D3DMATERIAL7 nan = white;
    nan.power = std::numeric_limits<float>::quiet_NaN();
    d3d_set_material(&nan);
    d3d_set_material(&nan);
    EXPECT_EQ(host_gfx_stats.material_calls, 3u);
}

TEST_F(DeviceTest, TransformsFollowTheAngleConvention)
{
    D3DMATRIX m;
    // With no angles and a scale of 2, the matrix is the diagonal 2, 2, 2, 1.
    d3d_make_world_matrix(0, 0, 0, 2.0f, 0, 0, 0, &m);
    const float diag[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ((&m._11)[i], diag[i]) << i;
    d3d_make_world_matrix(0, 0, 0, 1.0f, 0, 0, 900, &m);
    // The point (1, 0, 0) is the first row: turned about z by 90 degrees it is (0, -1, 0).
    EXPECT_NEAR(m._11, 0.0f, 1e-6);
    EXPECT_NEAR(m._12, -1.0f, 1e-6);
    MTT_vector v = {0.3f, -0.7f, 0.2f};
    // The matrix works on row vectors: a point times the 3x3 part, plus the row _41 to _43, equals
    // mt_rotate_vector's result moved by the offset 5, 6, 7.
    d3d_make_world_matrix(5, 6, 7, 1.0f, 123, 2345, 3500, &m);
    MTT_vector p = v;
    mt_rotate_vector(&p, 123, 2345, 3500);
    EXPECT_NEAR(v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41, p.x + 5, 1e-5);
    EXPECT_NEAR(v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42, p.y + 6, 1e-5);
    EXPECT_NEAR(v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43, p.z + 7, 1e-5);
    D3DMATRIX r, prod;
    // The reverse matrix undoes the same angles, so the product's 3x3 part is the identity. The
    // 3x3 product leaves _44 at 0.
    d3d_make_reverse_world_matrix(0, 0, 0, 0, 123, 2345, 3500, &r);
    d3d_mult_3x3_matrix(&m, &r, &prod);
    EXPECT_NEAR(prod._11, 1.0f, 1e-5);
    EXPECT_NEAR(prod._22, 1.0f, 1e-5);
    EXPECT_NEAR(prod._12, 0.0f, 1e-5);
    EXPECT_EQ(prod._44, 0.0f);

    ASSERT_EQ(d3d_set_view_transform(0, 0, 0, 0, 0, 0), 0);
    // At the origin with no angles, the view matrix only flips y.
    const float view[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_VIEW][i], view[i]) << i;
    // 1.732 is 1/tan of 30 degrees, with the 300 read in tenths of a degree as the 900 above was.
    sc_screen.hfov = sc_screen.vfov = 300;
    ASSERT_EQ(d3d_set_proj_transform(), 0);
    const float *proj = host_gfx_stats.transforms[HOST_TRANSFORM_PROJECTION];
    EXPECT_NEAR(proj[0], 1.732f, 1e-3);
    EXPECT_NEAR(proj[5], 1.732f, 1e-3);
    EXPECT_EQ(proj[11], 1.0f);
    EXPECT_EQ(proj[14], -5.0f);
    // Both projection calls fail with every transform refused, and each logs under
    // d3d_set_proj_transform, so two entries are expected.
    host_gfx_fail_call(HOST_CALL_TRANSFORM, HOST_E_FAIL, -1);
    EXPECT_EQ(d3d_set_near_proj_transform(10), 1);
    EXPECT_EQ(d3d_set_screen_proj_transform(1280, 1024), 1);
    std::string e = errors();
    size_t first = e.find("FUNCTION : d3d_set_proj_transform");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(e.find("FUNCTION : d3d_set_proj_transform", first + 1), std::string::npos);
}

TEST_F(DeviceTest, VertexBufferTakesItsCapacityAndRefusesOneMore)
{
    HostObject *vb = nullptr;
    // A capacity of 150 vertices.
    ASSERT_EQ(d3d_refresh_vb(&vb, 0, 150), 0);
    std::vector<D3DVERTEX> verts(151);
    EXPECT_EQ(d3d_copy_vert_to_vb(vb, 150, verts.data()), 0);
    EXPECT_EQ(d3d_copy_vert_to_vb(vb, 0, verts.data()), 0);
    // 151 vertices are refused. In the log, 12c0 is 150 vertices of 32 bytes (4800), and 97 is the
    // 151 asked for.
    EXPECT_EQ(d3d_copy_vert_to_vb(vb, 151, verts.data()), 1);
    EXPECT_NE(errors().find("Invalid VB Size : 12c0 -> 97 ( Addr "), std::string::npos);
    EXPECT_EQ(d3d_copy_vert_to_vb(vb, 1, verts.data()), 0) << "the buffer was unlocked again";
    host_release(vb);
}

TEST_F(DeviceTest, ClipperThatCannotBeSetIsReleased)
{
    uint32_t live = host_gfx_stats.live_objects;
    // Only the first SetClipper fails. The clipper made for it must be released, leaving the
    // live-object count as it was, and the second attempt succeeds.
    host_gfx_fail_call(HOST_CALL_SET_CLIPPER, HOST_E_FAIL, 1);
    RECT r = {0, 0, 1280, 1024};
    EXPECT_EQ(dd_create_clipper(in_dx.back_buffer, 1, &r), nullptr);
    EXPECT_EQ(host_gfx_stats.live_objects, live);
    HostObject *clipper = dd_create_clipper(in_dx.back_buffer, 1, &r);
    ASSERT_NE(clipper, nullptr);
    RECT bounds;
    host_clipper_get_bounds(clipper, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 1280);
    EXPECT_EQ(bounds.bottom, 1024);
    dd_release_surface(clipper);
}

TEST_F(DeviceTest, BackBufferImageIsTheNullPicture)
{
    HostSurfaceDesc d = {};
    d.size = 124;
    // The back buffer is 32 bits per pixel, so index 5 is the sixth pixel of the top row. After
    // the flip, the same value must reach the window.
    ASSERT_EQ(host_surface_lock(in_dx.back_buffer, &d, 0), HOST_OK);
    static_cast<uint32_t *>(d.surface)[5] = 0x123456;
    host_surface_unlock(in_dx.back_buffer);
    ASSERT_EQ(dd_flip_primary(), 0);
    std::vector<uint32_t> shown(1280 * 1024);
    ASSERT_EQ(host_gfx_read_window(shown.data(), 1280, 1024), 1);
    EXPECT_EQ(shown[5], 0x123456u);
}

} // namespace

namespace {

// The poly table and one record pool per size class are owned by the test, and the globals point
// into them.
class StaticVbTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            // Size classes are numbered from 1, while the pools are indexed from 0.
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
    }
    void TearDown() override
    {
        // The base TearDown releases the vertex buffers first. Only then are the globals cleared,
        // so they never point into freed vectors.
        DisplayTest::TearDown();
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
    }
    // A record's address is its class pool plus record size times i. The class is 1-based.
    SPT_d3d_poly_def *record(int size_class, uint32_t i)
    {
        return reinterpret_cast<SPT_d3d_poly_def *>(sp_poly_defs[size_class - 1] +
                                                    sp_poly_def_record_size(size_class) * i);
    }
    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
};

// in_use_static_vbs is still 0 from SetUp, so filling leaves every record on the shared buffer,
// with no static buffer and no use flag.
TEST_F(StaticVbTest, SwitchOffLeavesEveryModelOnTheSharedBuffer)
{
    ASSERT_EQ(in_screen_init(), 0);
    EXPECT_NE(in_shared_vb, nullptr);
    in_fill_static_vbs();
    for (int c = 1; c <= SP_CLASSES; ++c) {
        EXPECT_EQ(record(c, 0)->static_vb, nullptr);
        EXPECT_EQ(record(c, 0)->use_static_vb, 0u);
    }
}

TEST_F(StaticVbTest, RefreshedBufferIsNamedByTheModelAndHoldsItsVertices)
{
    in_use_static_vbs = 1;
    ASSERT_EQ(in_screen_init(), 0);
    in_fill_static_vbs();
    // Class 1, record 7 maps to in_static_vbs[0][7].
    SPT_d3d_poly_def *model = record(1, 7);
    EXPECT_EQ(model->static_vb, in_static_vbs[0][7]);
    model->vertex_count = 3;
    D3DVERTEX *v = sp_poly_def_vertices(model);
    for (int i = 0; i < 3; ++i)
        v[i] = D3DVERTEX{static_cast<float>(i), 2, 3, 0, 0, 1, 0.5f, 0.25f};
    // Table entry 60, logged as 3c, names the model with type 1. The refresh copies its three
    // vertices into the model's buffer.
    table[60] = {1, model};
    ASSERT_EQ(d3d_refresh_poly_def_vb(60), 0);
    EXPECT_EQ(model->static_vb, in_static_vbs[0][7]);
    EXPECT_EQ(model->use_static_vb, 1u);
    void *data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(host_vb_lock(in_static_vbs[0][7], 0, &data, &size), HOST_OK);
    EXPECT_EQ(std::memcmp(data, v, 3 * sizeof(D3DVERTEX)), 0);
    host_vb_unlock(in_static_vbs[0][7]);

    // With the buffer cleared, the refresh fails. Entry 61, logged as 3d, with type 9 fails as an
    // unknown type.
    model->static_vb = nullptr;
    EXPECT_EQ(d3d_refresh_poly_def_vb(60), 1);
    EXPECT_NE(errors().find("Unknown able to find VB for : 1 ID 3c"), std::string::npos);
    table[61] = {9, model};
    EXPECT_EQ(d3d_refresh_poly_def_vb(61), 1);
    EXPECT_NE(errors().find("Unknown Polygon Type: 9 ID 3d"), std::string::npos);
}

} // namespace

namespace {

TEST_F(DeviceTest, TextureSizesRiseToPowersOfTwoOnlyWhereTheDeviceNeedsThem)
{
    struct Case {
        uint32_t caps, w, h, want_w, want_h;
    } cases[] = {{HOST_TEXCAPS_POW2, 100, 60, 128, 64},
                 {HOST_TEXCAPS_POW2, 256, 256, 256, 256},
                 {0, 100, 60, 100, 60}};
    for (const Case &c : cases) {
        d3d_device_desc.tri_texture_caps = c.caps;
        HostObject *t = dd_create_surface(c.w, c.h, HOST_CAPS_TEXTURE, 0);
        ASSERT_NE(t, nullptr);
        HostSurfaceDesc d = {};
        ASSERT_EQ(host_surface_get_desc(t, &d), HOST_OK);
        EXPECT_EQ(d.width, c.want_w);
        EXPECT_EQ(d.height, c.want_h);
        EXPECT_EQ(d.caps2, HOST_CAPS2_TEXTUREMANAGE);
        EXPECT_EQ(d.pixel_format.a_mask, 0xFF000000u) << "every texture takes the texture format";
        dd_release_surface(t);
    }
    d3d_device_desc.tri_texture_caps = 0;
    // Releasing null returns 0.
    EXPECT_EQ(dd_release_surface(nullptr), 0);
}

TEST_F(DeviceTest, MissingZDepthIsAskedForWithAPlainFullMask)
{
    // Only 16- and 24-bit depths are listed. A 32-bit request still gets a z buffer whose format
    // has 32 bits and an all-ones mask.
    d3d_z_format_count = 2;
    d3d_z_formats[0] = {32, HOST_PF_ZBUFFER, 0, 16, 0xFFFF, 0, 0, 0};
    d3d_z_formats[1] = {32, HOST_PF_ZBUFFER, 0, 24, 0xFFFFFF, 0, 0, 0};
    HostObject *z = nullptr;
    ASSERT_EQ(d3d_create_z_buffer(32, 64, 64, &z, nullptr), 0);
    HostSurfaceDesc d = {};
    ASSERT_EQ(host_surface_get_desc(z, &d), HOST_OK);
    EXPECT_EQ(d.pixel_format.bit_count, 32u);
    EXPECT_EQ(d.pixel_format.r_mask, 0xFFFFFFFFu);
    EXPECT_EQ(d.pixel_format.flags, HOST_PF_ZBUFFER);
    dd_release_surface(z);
}

TEST_F(StaticVbTest, ModeChangeRefillsTheBuffersFromTheRecords)
{
    // The vertices live in the test's record pools, which the release and start-up below do not
    // touch, so the refill can copy them again.
    in_use_static_vbs = 1;
    ASSERT_EQ(in_screen_init(), 0);
    in_fill_static_vbs();
    SPT_d3d_poly_def *model = record(2, 3);
    model->vertex_count = 2;
    D3DVERTEX *v = sp_poly_def_vertices(model);
    v[0] = D3DVERTEX{1, 2, 3, 0, 1, 0, 0, 0};
    v[1] = D3DVERTEX{4, 5, 6, 0, 1, 0, 1, 1};
    // What the options window's mode change does around the display start-up.
    d3d_release_device();
    in_release_static_vbs();
    dd_release_surface(in_dx.z_buffer);
    dd_release_surface(in_dx.back_buffer);
    dd_release_surface(in_dx.primary);
    dd_release_surface(in_dx.clipper);
    dd_release_surface(in_dx.palette);
    // The pointers are cleared so the next start-up creates new surfaces instead of finding the
    // released ones.
    in_dx.z_buffer = in_dx.back_buffer = in_dx.primary = in_dx.clipper = in_dx.palette = nullptr;
    ASSERT_EQ(in_screen_init(), 0);
    in_fill_static_vbs();
    // Class 2, record 3 maps to in_static_vbs[1][3], and the refilled buffer must hold the two
    // vertices written before the mode change.
    EXPECT_EQ(model->static_vb, in_static_vbs[1][3]);
    EXPECT_EQ(model->use_static_vb, 1u);
    void *data = nullptr;
    ASSERT_EQ(host_vb_lock(in_static_vbs[1][3], 0, &data, nullptr), HOST_OK);
    EXPECT_EQ(std::memcmp(data, v, 2 * sizeof(D3DVERTEX)), 0);
    host_vb_unlock(in_static_vbs[1][3]);
}

} // namespace
