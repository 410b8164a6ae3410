// The options overlay: its twelve records and chain, OPTIONS' buttons, the error statement, and the
// option windows that edit the settings records (colours, input, video, preferences) with their
// SAVE buttons, against the null back-end and the null host's recording joystick.
#include "../../ui/ui_test_support.h"

#include "core/core_init.h"
#include "geometry/geometry_texture.h"
#include "platform/platform.h"
#include "platform/platform_sound.h"
#include "screens/options/options.h"
#include "screens/screens.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Handed to scr_app as the quit request, so a test can see whether QUIT raised it.
uint32_t quit_flag = 0;
// Counts calls to the restart hook, which SetUp replaces with a lambda that increments this.
int restarts = 0;

class OptionsTest : public BackBufferTest {
protected:
    // op_init runs last, so the windows it builds see the settings records, the three display
    // modes, the active flag and the scr_app hooks set above.
    void SetUp() override
    {
        BackBufferTest::SetUp();
        screen(1280, 1024);
        sc_screen.half_width = 640, sc_screen.half_height = 512;
        // VIDEO's text pane shows the display start-up's description: one of its own, empty.
        static char video_text[IN_VIDEO_DESCRIPTION_SIZE];
        // The buffer is static so the pointer outlives SetUp, and it is cleared each time so no
        // test inherits another's description.
        video_text[0] = '\0';
        in_video_description = video_text;
        in_load_window_settings();
        in_load_input_settings();
        in_load_user_settings();
        // Three modes, with index 0 in use, so VIDEO's mode list opens on row 0.
        dd_display_modes[0] = {1280, 1024, 32};
        dd_display_modes[1] = {1280, 1024, 16};
        dd_display_modes[2] = {800, 600, 32};
        dd_display_mode_count = 3;
        dd_display_mode_index = 0;
        quit_flag = 0;
        restarts = 0;
        // Cleared first so no hook from an earlier test remains; only quit, restart and the four
        // save hooks are then set.
        scr_app = {};
        scr_app.quit_request = &quit_flag;
        scr_app.restart_game = [] { ++restarts; };
        scr_app.save_window_settings = in_save_window_settings;
        scr_app.save_input_settings = in_save_input_settings;
        scr_app.save_video_settings = in_save_video_settings;
        scr_app.save_user_settings = in_save_user_settings;
        // The null host's input state and the device record are reset, so each test starts with no
        // joystick.
        host_null_input_reset();
        di_dev = {};
        di_device_count = 0;
        op_options_active = 1;
        op_init();
    }
    void TearDown() override
    {
        // Cleared so the pointer to quit_flag and the hooks do not outlive the test.
        scr_app = {};
        op_options_active = 0;
        BackBufferTest::TearDown();
    }
    // No bounds check: pane and index must name a gadget that exists.
    static WNT_gadget &gadget(WNT_window *w, int pane, int index) { return w->panes[pane].body.gadgets[index]; }
    // The lit pixels of the back buffer: how many, and the box that holds them.
    struct LitBox {
        int count, x0, y0, x1, y1;
    };
    // The box starts inverted (x0 at the width, x1 at -1), so the first lit pixel sets both ends;
    // with nothing lit, count stays 0.
    LitBox lit_box() const
    {
        LitBox b = {0, width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (px(x, y) != 0) {
                    ++b.count;
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // The back buffer's pixels over a window's rectangle, row by row.
    std::vector<uint32_t> pixels_of(const WNT_window *w) const
    {
        std::vector<uint32_t> v;
        // Clipped only at the buffer's right and bottom edges; two calls on one unmoved window
        // give vectors of equal length whose entries line up pixel for pixel.
        for (int y = w->y; y < w->y + w->height && y < height_; ++y)
            for (int x = w->x; x < w->x + w->width && x < width_; ++x)
                v.push_back(px(x, y));
        return v;
    }
    static std::vector<uint8_t> bytes(const char *path)
    {
        const std::string s = read_file(path);
        return std::vector<uint8_t>(s.begin(), s.end());
    }
    // Little-endian: bytes CF A0 12 00 give 0x0012A0CF. The top byte is cast first, so the shift
    // into bit 31 is done unsigned.
    static uint32_t word(const std::vector<uint8_t> &b, size_t offset)
    {
        return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
    }
};

} // namespace

TEST_P(OptionsTest, TwelveRecordsInOneChainWithOnlyOptionsShown)
{
    // The expected chain, bottom to top: z_order is position plus one, previous and next link
    // neighbours, both ends are null, and only OPTIONS is shown.
    WNT_window *const order[OP_WINDOWS] = {op_main_win,  op_video_win, op_diag_win,    op_wind_win,
                                           op_music_win, op_input_win, op_load_win,    op_recycle_win,
                                           op_ship_win,  op_error_win, op_blend_win,   op_pref_win};
    for (int i = 0; i < OP_WINDOWS; ++i) {
        ASSERT_NE(order[i], nullptr) << i;
        EXPECT_EQ(order[i]->z_order, static_cast<uint32_t>(i + 1)) << i;
        EXPECT_EQ(order[i]->previous, i > 0 ? order[i - 1] : nullptr) << i;
        EXPECT_EQ(order[i]->next, i + 1 < OP_WINDOWS ? order[i + 1] : nullptr) << i;
        EXPECT_EQ(order[i]->hidden, i == 0 ? 0u : 1u) << i;
    }
    EXPECT_STREQ(op_main_win->title, "OPTIONS");
    EXPECT_EQ(op_main_win->x, 20);
    EXPECT_EQ(op_main_win->width, 390);
    EXPECT_EQ(op_main_win->height, 290);
    EXPECT_EQ(op_main_win->close_icon, 0u);
    // Thirteen buttons, each 120 wide; QUIT at index 10 is a push button and VIDEO at 0 a press
    // button.
    const char *labels[13] = {"VIDEO",      "WINDOWS",     "DIAGNOSTICS",  "MUSIC", "INPUT",
                              "SPACECRAFT SKIN", "PREFERENCES", "LOAD GAME", "RECYCLE BIN",
                              "RESTART GAME", "QUIT",      "RESUME",       "DEBUG BLENDING"};
    int used = 0;
    for (const WNT_gadget &g : op_main_win->panes[0].body.gadgets)
        used += g.kind != WN_GADGET_UNUSED;
    EXPECT_EQ(used, 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_STREQ(gadget(op_main_win, 0, i).label, labels[i]) << i;
        EXPECT_EQ(gadget(op_main_win, 0, i).width, 120) << i;
    }
    EXPECT_EQ(gadget(op_main_win, 0, 10).kind, WN_PUSH_BUTTON);
    EXPECT_EQ(gadget(op_main_win, 0, 0).kind, WN_PRESS_BUTTON);

    // The mode list: packed ids and the mode in use selected.
    ASSERT_EQ(op_mode_count, 3u);
    EXPECT_STREQ(op_mode_list[1].text, "1280 x 1024 x 16");
    EXPECT_STREQ(op_mode_list[2].text, "800  x 600  x 32");
    // Bits per pixel sit in the low six bits, height from bit 6 and width from bit 16: 16 +
    // 1024·64 + 1280·65536 = 0x05010010.
    EXPECT_EQ(op_mode_list[1].id, 16u | 1024u << 6 | 1280u << 16);
    // Gadget 60 is the mode list: c.u is the selected row, 0 being the mode in use, and it shows 3
    // rows.
    EXPECT_EQ(gadget(op_video_win, 0, 60).c.u, 0u);
    EXPECT_EQ(gadget(op_video_win, 0, 60).height, 3);

    // Only OPTIONS is drawn: something, and all of it inside its rectangle.
    op_draw_options_win();
    // Every other window is hidden, so every lit pixel must fall inside OPTIONS' rectangle.
    const LitBox box = lit_box();
    EXPECT_GT(box.count, 0);
    EXPECT_GE(box.x0, op_main_win->x);
    EXPECT_GE(box.y0, op_main_win->y);
    EXPECT_LT(box.x1, op_main_win->x + op_main_win->width);
    EXPECT_LT(box.y1, op_main_win->y + op_main_win->height);
}

TEST_P(OptionsTest, AWindowOpenedTwiceComesBackBesideOptionsOnTop)
{
    // Opening VIDEO (gadget 0) places it 20 right of and 20 below OPTIONS: (100, 50) becomes (120,
    // 70).
    op_main_win->x = 100, op_main_win->y = 50;
    op_main_win_cb(0, 0);
    EXPECT_EQ(op_video_win->hidden, 0u);
    EXPECT_EQ(op_video_win->x, 120);
    EXPECT_EQ(op_video_win->y, 70);
    // Opening WINDOWS (gadget 1) raises it above VIDEO.
    op_main_win_cb(0, 1);
    EXPECT_GT(op_wind_win->z_order, op_video_win->z_order);
    // Reopening a moved, iconised VIDEO puts it back at (120, 70), restores it, and raises it
    // above every window but the error window.
    op_video_win->x = 600, op_video_win->iconised = 1;
    op_main_win_cb(0, 0);
    EXPECT_EQ(op_video_win->x, 120);
    EXPECT_EQ(op_video_win->iconised, 0u);
    for (WNT_window *w : op_win_list) {
        if (w != op_video_win && w != op_error_win) {
            EXPECT_LT(w->z_order, op_video_win->z_order) << w->title;
        }
    }
    // Drawn, VIDEO covers WINDOWS and OPTIONS where they overlap: every pixel it draws alone reads
    // the same with them under it.
    op_draw_options_win();
    // VIDEO's pixels with everything drawn, to compare with VIDEO drawn alone: each pixel it draws
    // must match, so nothing drawn afterwards paints over it.
    const std::vector<uint32_t> together = pixels_of(op_video_win);
    clear();
    // Keeps each window's hidden flag so they can be restored at the end.
    std::vector<std::pair<WNT_window *, uint32_t>> shown;
    for (WNT_window *w : op_win_list) {
        shown.push_back({w, w->hidden});
        if (w != op_video_win)
            w->hidden = 1;
    }
    op_draw_options_win();
    const std::vector<uint32_t> alone = pixels_of(op_video_win);
    size_t drawn = 0, same = 0;
    // Only lit pixels of the lone drawing count; dark ones are where VIDEO draws nothing and
    // windows beneath may show through.
    for (size_t i = 0; i < alone.size(); ++i)
        if (alone[i] != 0) {
            ++drawn;
            same += together[i] == alone[i];
        }
    // Needs at least 1000 drawn pixels, so the match cannot pass on an empty drawing.
    EXPECT_GT(drawn, 1000u) << "VIDEO alone draws next to nothing";
    EXPECT_EQ(same, drawn);
    for (auto &[w, hidden] : shown)
        w->hidden = hidden;
}

TEST_P(OptionsTest, QuitLogsTheShutdownAndOnlyRaisesTheRequest)
{
    // Gadget indices above 12 are ignored, so neither call raises the request.
    op_main_win_cb(0, 13); // above 12: nothing
    op_main_win_cb(0, 99);
    EXPECT_EQ(quit_flag, 0u);
    // RESTART GAME (9) calls the hook once; QUIT (10) sets the flag and writes the log but leaves
    // the overlay active.
    op_main_win_cb(0, 9);
    EXPECT_EQ(restarts, 1);
    op_main_win_cb(0, 10);
    EXPECT_EQ(quit_flag, 1u);
    // The log is read from the working directory, and its lines are matched exactly as written.
    const std::string log = read_file("error_fl.txt");
    EXPECT_NE(log.find("FUNCTION : op_main _win_cb ("), std::string::npos) << log;
    EXPECT_NE(log.find("SHUTTING DOWN >-----------------------------------------"), std::string::npos);
    EXPECT_NE(log.find("src/screens/options/options.cpp Line"), std::string::npos);
    EXPECT_EQ(op_options_active, 1);
    // RESUME (11) is the button that clears the active flag.
    op_main_win_cb(0, 11);
    EXPECT_EQ(op_options_active, 0);
}

TEST_P(OptionsTest, TheErrorStatementFollowsTheTimeout)
{
    // A timeout of 0 keeps the error window hidden.
    in_window_settings.error_timeout = 0;
    op_error_statement("FAILED TO LOAD");
    EXPECT_EQ(op_error_win->hidden, 1u);
    in_window_settings.error_timeout = 3;
    // 3000 characters are cut to OP_ERROR_TEXT_SIZE - 1 plus the terminator.
    const std::string long_text(3000, 'x');
    op_error_statement(long_text.c_str()); // cut to the buffer
    EXPECT_EQ(std::strlen(op_error_text), OP_ERROR_TEXT_SIZE - 1);
    op_error_statement("FAILED TO LOAD");
    EXPECT_EQ(op_error_win->hidden, 0u);
    EXPECT_STREQ(op_error_text, "FAILED TO LOAD");
    EXPECT_EQ(op_error_win->auto_close, 3u);
    // Centred across the 1280-wide screen: (1280 - 380) / 2 = 450.
    EXPECT_EQ(op_error_win->x, (1280 - 380) / 2);
    EXPECT_EQ(op_error_win->fill_colour, &in_window_settings.error_back_colour);
}

TEST_P(OptionsTest, ColoursAreRebuiltWithTheirMarksAndSaveWritesThem)
{
    // Defaults: title and text 0x00FFFFFF, fill 0xFE000000.
    EXPECT_EQ(op_wind_rgb[3][0], 255u);
    op_draw_options_win();
    EXPECT_EQ(in_window_settings.title_colour, 0xFFFFFFFFu);
    EXPECT_EQ(in_window_settings.text_colour, 0xFFFFFFFFu);
    EXPECT_EQ(in_window_settings.fill_colour, 0xFE000000u);
    EXPECT_EQ(in_window_settings.frame_colour, 0x60A0CFu);
    // op_wind_rgb is indexed by colour, then component: row 0 is the frame and row 1 the fill.
    // Column 0 lands in bits 16–23 and column 2 in bits 0–7, so 0x60A0CF becomes 0x12A0CF and
    // 0xFE000000 becomes 0xFE000034.
    op_wind_rgb[0][0] = 0x12; // a slider moving recolours at once
    op_wind_rgb[1][2] = 0x34;
    op_draw_options_win();
    EXPECT_EQ(in_window_settings.frame_colour, 0x12A0CFu);
    EXPECT_EQ(in_window_settings.fill_colour, 0xFE000034u);

    std::filesystem::create_directory("user");
    // Gadget 100 is SAVE: 56 bytes, with the frame at offset 4, the fill at 12 and the two white
    // colours at 16 and 20. Success leaves the error window hidden.
    op_wind_win_cb(0, 100);
    const std::vector<uint8_t> b = bytes("user/window.sav");
    ASSERT_EQ(b.size(), 56u);
    EXPECT_EQ(word(b, 4), 0x12A0CFu);
    EXPECT_EQ(word(b, 12), 0xFE000034u);
    EXPECT_EQ(word(b, 16), 0xFFFFFFFFu);
    EXPECT_EQ(word(b, 20), 0xFFFFFFFFu);
    EXPECT_EQ(op_error_win->hidden, 1u);

    // A write that fails tells the player.
    std::filesystem::remove_all("user");
    // A directory where the file should be makes the write fail, and the error window shows the
    // message.
    std::filesystem::create_directories("user/window.sav");
    op_wind_win_cb(0, 100);
    EXPECT_EQ(op_error_win->hidden, 0u);
    EXPECT_STREQ(op_error_text, "FAILED TO SAVE SETTINGS");
}

TEST_P(OptionsTest, InputMethodsFollowTheJoystickAndItsSlidersReachTheDevice)
{
    // Gadget 10 is the method list; b.u is the number of methods it offers.
    const WNT_gadget &list = gadget(op_input_win, 0, 10);
    EXPECT_EQ(list.b.u, 2u); // no joystick: the mouse methods only
    EXPECT_STREQ(op_joystick_text, "\n\n Joystick Input Devices :\n");

    // A selection past the offered methods is never taken.
    gadget(op_input_win, 0, 10).c.u = 3;
    op_input_win_cb(0, 10);
    EXPECT_EQ(in_input_settings.control_method, 0u);
    gadget(op_input_win, 0, 10).c.u = 1;
    op_input_win_cb(0, 10);
    EXPECT_EQ(in_input_settings.control_method, 1u);
    EXPECT_STREQ(gadget(op_input_win, 0, 12).label, "Mouse    : Fly to Pointer");

    // With a joystick: four methods, and only the dead zone and force gadgets reach the device.
    host_null_add_joystick("Force Stick", 1);
    ASSERT_EQ(hdi_create(), HDI_OK);
    di_dev.object = 1;
    di_enum_dev();
    ASSERT_EQ(di_init_joystick(0), 0);
    op_init_input_window();
    EXPECT_EQ(gadget(op_input_win, 0, 10).b.u, 4u);
    EXPECT_NE(std::string(op_joystick_text).find("\n Force Stick"), std::string::npos);
    struct Case {
        int gadget;
        bool reaches;
    };
    // A callback reaches the device if the null host's set-range count grows: 41, 43 and 58 must
    // not, while 40, 50 and 53 must.
    for (const Case c : {Case{41, false}, Case{43, false}, Case{58, false}, Case{40, true}, Case{50, true},
                         Case{53, true}}) {
        const int before = host_null_calls(HNC_SET_RANGE);
        op_input_win_cb(0, static_cast<uint32_t>(c.gadget));
        EXPECT_EQ(host_null_calls(HNC_SET_RANGE) > before, c.reaches) << c.gadget;
    }
    std::filesystem::create_directory("user");
    // Pane 2, gadget 20 saves the input record: 76 bytes.
    op_input_win_cb(2, 20);
    EXPECT_EQ(bytes("user/input.sav").size(), 76u);
    // Released so the next test starts with no joystick open.
    di_release_devices();
}

TEST_P(OptionsTest, PreferencesSaveTheWholeRecordSkinIncluded)
{
    std::filesystem::create_directory("user");
    // The skin path is written into the record so the save can be checked for it at offset 4, with
    // engine_volume at 276.
    std::snprintf(in_user_settings.skin, sizeof in_user_settings.skin, "%s", "textures/ships/blue.bmp");
    in_user_settings.engine_volume = 4;
    EXPECT_EQ(gadget(op_pref_win, 0, 74).d, &in_user_settings.engine_volume);
    EXPECT_EQ(gadget(op_pref_win, 0, 55).kind, WN_CHECK_BOX);
    EXPECT_EQ(gadget(op_pref_win, 0, 55).d, &in_user_settings.hi_alt_detail);
    op_pref_win_cb(0, 33); // not SAVE: nothing written
    EXPECT_FALSE(std::filesystem::exists("user/user.sav"));
    op_pref_win_cb(0, 0);
    const std::vector<uint8_t> b = bytes("user/user.sav");
    ASSERT_EQ(b.size(), 320u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[4])), "textures/ships/blue.bmp");
    EXPECT_EQ(word(b, 276), 4u);
}

TEST_P(OptionsTest, VideoSaveWritesTheModeInUseAndApplyOnItDoesNothing)
{
    std::filesystem::create_directory("user");
    // The mode in use is 1280×1024×32 while the list selects row 2. SAVE (98) writes the settings
    // record, with 1280 at 4 and 32 at 12, while gadget 62 shows row 2's text.
    in_video_settings.width = 1280, in_video_settings.height = 1024, in_video_settings.bits_per_pixel = 32;
    gadget(op_video_win, 0, 60).c.u = 2;
    op_video_win_cb(0, 98);
    EXPECT_STREQ(gadget(op_video_win, 0, 62).label, "800  x 600  x 32");
    const std::vector<uint8_t> b = bytes("user/video.sav");
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(word(b, 4), 1280u);
    EXPECT_EQ(word(b, 12), 32u);

    // Apply (99) on the mode in use flips nothing and keeps mode index 0.
    gadget(op_video_win, 0, 60).c.u = 0; // the mode in use: no progress box, nothing released
    const uint32_t flips = calls(HOST_CALL_FLIP);
    op_video_win_cb(0, 99);
    EXPECT_EQ(calls(HOST_CALL_FLIP), flips);
    EXPECT_EQ(dd_display_mode_index, 0u);
}

TEST_P(OptionsTest, SlotsGetBackWhatTheyHeldAtTheirNewSize)
{
    const HostPixelFormat saved = d3d_texture_format;
    // A 32-bit format with alpha, used only in this test and put back at the end.
    d3d_texture_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    BMT_texture &pixels_only = bm_textures[TX_SLOT_PLANET];
    BMT_texture &surface_only = bm_textures[TX_SLOT_PLANET + 1];
    BMT_texture &both = bm_textures[TX_SLOT_PLANET + 2];
    BMT_texture &design = bm_textures[TX_SLOT_DESIGN];
    // The third and fourth arguments pick pixels and a surface, so the three planet slots hold
    // pixels only, a surface only, or both.
    txut_create_texture_map(64, 64, 1, 0, &pixels_only);
    txut_create_texture_map(64, 64, 0, 1, &surface_only);
    txut_create_texture_map(64, 64, 1, 1, &both);
    txut_create_texture_map(512, 512, 1, 0, &design);
    // Release drops the surfaces; after the sizes rise, recreate gives each slot what it held,
    // pixels with capacity of at least 128·128 = 16384 and the design at least 1024·1024 =
    // 1048576.
    op_release_texture_slots();
    EXPECT_EQ(surface_only.surface, nullptr);
    EXPECT_EQ(both.surface, nullptr);
    txut_set_planet_text_size(128); // a larger size than the blocks were taken for
    txut_set_design_text_size(1024);
    op_recreate_texture_slots();
    EXPECT_NE(pixels_only.pixels, nullptr);
    EXPECT_EQ(pixels_only.surface, nullptr);
    EXPECT_EQ(surface_only.pixels, nullptr);
    EXPECT_NE(surface_only.surface, nullptr);
    EXPECT_NE(both.pixels, nullptr);
    EXPECT_NE(both.surface, nullptr);
    for (const BMT_texture *t : {&pixels_only, &both}) {
        EXPECT_EQ(t->width, 128);
        EXPECT_GE(t->map_capacity, 128u * 128u);
    }
    EXPECT_GE(design.map_capacity, 1024u * 1024u);
    EXPECT_EQ(bm_textures[TX_SLOT_PLANET + 3].pixels, nullptr); // held nothing: stays empty
    EXPECT_EQ(bm_textures[TX_SLOT_PLANET + 3].surface, nullptr);
    d3d_texture_format = saved;
}

TEST_P(OptionsTest, BlendingListsGiveTheirIdsAndEveryChangeRereadsAll)
{
    // Ids are not row numbers: rows 12 and 14 share a text but have ids 13 and 15, row 21 has 24,
    // and args row 3 has 3.
    EXPECT_STREQ(op_texture_ops[12].text, "BLEND TEXT ALPHA");
    EXPECT_STREQ(op_texture_ops[14].text, "BLEND TEXT ALPHA");
    EXPECT_EQ(op_texture_ops[12].id, 13u);
    EXPECT_EQ(op_texture_ops[14].id, 15u);
    EXPECT_EQ(op_texture_ops[21].id, 24u);
    EXPECT_EQ(op_blend_factors[12].id, 13u);
    EXPECT_EQ(op_texture_args[3].id, 3u);

    // Defaults are copied, the window rebuilt from them, and one event with nothing changed must
    // leave the stage states equal.
    in_set_default_blending();
    const INT_blending defaults = in_blending;
    op_init_blend_window();
    op_blend_win_cb(0, 0); // the lists open on the defaults: nothing changes
    EXPECT_EQ(std::memcmp(in_blending.stage_states, defaults.stage_states, sizeof defaults.stage_states), 0);
    EXPECT_EQ(in_blending.src_blend[1], 2u);
    EXPECT_EQ(in_blending.dest_blend[1], 1u);

    WNT_pane_body &b = op_blend_win->panes[0].body;
    // The stored values are list ids: source row 5 gives 6, row 14 gives 15, args row 4 gives 4,
    // and an untouched stage keeps 1.
    b.gadgets[22].c.u = 5;  // ALPHA BLENDING 2, source INVSRC ALPHA
    b.gadgets[71].c.u = 14; // TEXTURE STAGE 3, colour operation: the second BLEND TEXT ALPHA
    b.gadgets[101].c.u = 4; // TEXTURE STAGE 4, alpha argument 2: SPECULAR
    op_blend_win_cb(0, 0);  // one event rereads every list
    EXPECT_EQ(in_blending.src_blend[1], 6u);
    EXPECT_EQ(in_blending.stage_states[1][0][0], 15u);
    EXPECT_EQ(in_blending.stage_states[1][1][5], 4u);
    EXPECT_EQ(in_blending.stage_states[0][0][0], 1u);
    EXPECT_EQ(gadget(op_blend_win, 0, 14).d, &in_blending.alpha_value[0]);
}

TEST_P(OptionsTest, MusicRowsAndTheEditRules)
{
    // The track table is swapped for a zeroed static one and put back at the end.
    static MXT_music_track tracks[MX_MAX_TRACKS];
    MXT_music_track *const saved = mx_tracks;
    const uint32_t saved_count = mx_track_count;
    std::memset(tracks, 0, sizeof tracks);
    mx_tracks = tracks;
    mx_track_count = 0;
    op_init_music_window(); // no tracks: the message alone
    EXPECT_STREQ(gadget(op_music_win, 0, 11).label, "NO MIDI FILES FOUND IN THE 'MIDI' DIRECTORY");
    EXPECT_EQ(gadget(op_music_win, 0, 10).kind, WN_GADGET_UNUSED);
    op_music_win_cb(0, 24);

    // Themes 0x05 sets bits 0 and 2, marking the first and third theme columns and
    // op_music_theme[2]; the name is cut to its first 20 characters.
    tracks[0] = {.name = {}, .memory_bytes = 0, .segment = 0, .segment_state = 0, .length = 0,
                 .duration = 120, .themes = 0x05, .volume = -300};
    std::snprintf(tracks[0].name, sizeof tracks[0].name, "midi/a_rather_long_track_name.mid");
    tracks[1] = {.name = {}, .memory_bytes = 0, .segment = 0, .segment_state = 0, .length = 0,
                 .duration = 60, .themes = 0x40, .volume = 0};
    std::snprintf(tracks[1].name, sizeof tracks[1].name, "midi/two.mid");
    mx_track_count = 2;
    op_init_music_window();
    EXPECT_STREQ(op_music_rows[0].text,
                 "midi/a_rather_long_t   -300     120      \x08X \x08  \x08X \x08  \x08  \x08  \x08  \x08");
    EXPECT_EQ(op_music_volume, -300);
    EXPECT_EQ(op_music_theme[2], 1u);
    EXPECT_EQ(gadget(op_music_win, 0, 10).height, 2);
    // The swapped boxes: 44 is the life planet theme, 43 the barren planet theme.
    EXPECT_EQ(gadget(op_music_win, 0, 44).d, &op_music_theme[3]);
    EXPECT_EQ(gadget(op_music_win, 0, 43).d, &op_music_theme[4]);

    // Edits while the selection stays are stored and the row follows.
    op_music_duration = 200;
    op_music_theme[6] = 1;
    op_music_win_cb(0, 23);
    EXPECT_EQ(tracks[0].duration, 200u);
    EXPECT_EQ(tracks[0].themes, 0x45u);
    EXPECT_NE(std::string(op_music_rows[0].text).find("200"), std::string::npos);
    // A new selection loads its values and writes nothing into either track.
    op_music_duration = 999;
    gadget(op_music_win, 0, 10).c.u = 1;
    op_music_win_cb(0, 10);
    EXPECT_EQ(tracks[0].duration, 200u);
    EXPECT_EQ(tracks[1].duration, 60u);
    EXPECT_EQ(op_music_duration, 60u);
    EXPECT_STREQ(gadget(op_music_win, 0, 21).label, "midi/two.mid");
    // A selection past the tracks is not taken.
    gadget(op_music_win, 0, 10).c.u = 7;
    op_music_win_cb(0, 10);
    EXPECT_EQ(op_music_sel, 1u);

    // With no track playing (-1), the label reads "None".
    mx_current_track = -1;
    op_update_music_playing();
    EXPECT_STREQ(gadget(op_music_win, 0, 29).label, "None");
    mx_tracks = saved;
    mx_track_count = saved_count;
}

// Each test runs twice, at back-buffer depths 16 and 32.
INSTANTIATE_TEST_SUITE_P(Depths, OptionsTest, ::testing::Values(16, 32));

// SPACECRAFT SKIN: the skins listed without "ship_part.bmp", nine rows at most, the first row
// highlighted; SAVE keeps the skin in use rather than the highlighted row; the view buttons.
TEST_P(OptionsTest, TheSkinWindowListsTheSkinsAndSavesTheOneInUse)
{
    // Eleven skins, ship_10 to ship_20, plus ship_part.bmp, which the list leaves out: 11 rows, 9
    // shown, row 0 selected, sorted by name.
    std::filesystem::create_directories("textures/ships");
    for (int i = 0; i <= 10; ++i)
        std::ofstream("textures/ships/ship_" + std::to_string(10 + i) + ".bmp") << "x";
    std::ofstream("textures/ships/ship_part.bmp") << "x";
    opus_update_ship_texture_list();
    EXPECT_STREQ(op_ship_win->title, "SPACECRAFT SKIN");
    const WNT_gadget &list = gadget(op_ship_win, 3, 0);
    EXPECT_EQ(list.b.u, 11u);
    EXPECT_EQ(list.height, 9);
    EXPECT_EQ(list.c.u, 0u);
    const auto *rows = static_cast<const WNT_list_item *>(list.d);
    EXPECT_STREQ(rows[0].text, "ship_10.bmp");
    EXPECT_STREQ(rows[10].text, "ship_20.bmp");

    // Reselecting the row in use loads nothing. SAVE with row 5 highlighted still writes row 2,
    // ship_12.
    opus_skin_in_use = 2;
    gadget(op_ship_win, 3, 0).c.u = 2; // the row in use again loads nothing
    opus_ship_win_cb(3, 0);
    EXPECT_EQ(opus_skin_in_use, 2u);
    gadget(op_ship_win, 3, 0).c.u = 5;
    opus_ship_win_cb(1, 0); // SAVE
    const std::vector<uint8_t> b = bytes("user/user.sav");
    ASSERT_EQ(b.size(), 320u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(b.data() + 4)), "textures/ships/ship_12.bmp");

    // TOP sets view option 2, angles 2700 and 900, and ticks its box.
    opus_ship_win_cb(4, 13); // TOP
    EXPECT_EQ(opus_view_option, 2u);
    EXPECT_EQ(opus_angle_y, 2700u);
    EXPECT_EQ(opus_angle_z, 900u);
    EXPECT_EQ(gadget(op_ship_win, 4, 13).kind, WN_TICKED_BOX);
    op_ship_win->hidden = 0;
    // The preview without a ship draws its backdrop only: the window is drawn, and the gear, which
    // moves only as a ship is drawn, stays where it was.
    opus_gear_extension = 5;
    opus_retract_gear = 0;
    clear();
    op_draw_options_win();
    EXPECT_EQ(opus_gear_extension, 5u);
    size_t drawn = 0;
    for (uint32_t p : pixels_of(op_ship_win))
        drawn += p != 0;
    EXPECT_GT(drawn, 1000u);
}
