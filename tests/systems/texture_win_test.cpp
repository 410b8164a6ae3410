// The texture designer's windows: the keys, the blend rows' groups, the band edits, the template
// files and the view options.
#include "../core/test_support.h"
#include "base/maths.h"
#include "base/settings.h"
#include "platform/platform_input.h"
#include "screens/design/texture_win.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

class TextureDesigner : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const uint32_t sizes[7] = {256, 256, 256, 256, 256, 256, 128};
        std::memcpy(in_video_settings.text_size, sizes, sizeof sizes);
        in_video_settings.surface_text_size = -1;
        mkdir("textures", 0755);
        mkdir("textures/templates", 0755);
        txwn_window_init();
        txwn_build_windows();
        std::memset(di_keys, 0, sizeof di_keys);
        std::memset(di_old_keys, 0, sizeof di_old_keys);
    }
    static void press(uint8_t key)
    {
        di_keys[key] = 0x80;
        txwn_key_input();
        di_old_keys[key] = 0x80;
        txwn_key_input(); // held: nothing more happens
        di_keys[key] = di_old_keys[key] = 0;
    }
    static std::vector<const char *> shown()
    {
        std::vector<const char *> titles;
        for (WNT_window *w : txwn_win_ptrs)
            if (!w->hidden)
                titles.push_back(w->title);
        return titles;
    }
    static WNT_gadget &gadget(WNT_window *w, int pane, int index) { return w->panes[pane].body.gadgets[index]; }
};

TEST_F(TextureDesigner, WindowsStartAsTheirTableSaysAndKeysShowOneAtATime)
{
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_STREQ(shown()[0], "TEMPLATE FILES");
    EXPECT_EQ(txwn_text_wins[2]->x, 80);
    EXPECT_EQ(txwn_text_wins[2]->icon_x, 0);
    EXPECT_EQ(txwn_text_wins[2]->icon_y, 80);
    EXPECT_EQ(txwn_text_wins[0]->z_order, 1u);
    EXPECT_EQ(txwn_menubar->z_order, 8u);
    press(DIK_A);
    EXPECT_EQ(shown().size(), 8u);
    press(DIK_F);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_STREQ(shown()[0], "TEMPLATE FILES");
    EXPECT_STREQ(shown()[1], "MENUBAR");
    // Within one frame a later key wins.
    di_keys[DIK_1] = di_keys[DIK_V] = 0x80;
    txwn_key_input();
    di_keys[DIK_1] = di_keys[DIK_V] = 0;
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_STREQ(shown()[0], "OPTIONS");
    press(DIK_N);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_STREQ(shown()[0], "MENUBAR");
}

TEST_F(TextureDesigner, BlendGroupsStayExclusiveWithinTheirRow)
{
    for (TXT_blend_row &row : txwn_blend_rows)
        row.copy_out = row.mix_out = 1;
    txwn_blend_rows[1].multiply_out = 1; // as the check box itself leaves it
    txwn_blend_win_cb(1, 20 + 12);
    EXPECT_EQ(txwn_blend_rows[1].multiply_out, 1u);
    EXPECT_EQ(txwn_blend_rows[1].copy_out, 0u);
    EXPECT_EQ(txwn_blend_rows[1].mix_out, 0u);
    EXPECT_EQ(txwn_blend_rows[0].copy_out + txwn_blend_rows[0].mix_out, 2u);
    EXPECT_EQ(txwn_blend_rows[2].copy_out + txwn_blend_rows[2].mix_out, 2u);
    txwn_blend_win_cb(1, 40 + 6);
    EXPECT_EQ(txwn_blend_rows[2].multiply, 1u);
    EXPECT_EQ(txwn_blend_rows[2].mix, 0u);
    EXPECT_EQ(gadget(txwn_blend_win, 1, 100).kind, WN_PRESS_BUTTON);
    EXPECT_EQ(gadget(txwn_blend_win, 1, 52).y, 410);
}

TEST_F(TextureDesigner, BandEditsAreRefusedAtTheEndsAndWhenFull)
{
    TXT_text_layer &l = txwn_layers[2];
    WNT_gadget &list = gadget(txwn_text_wins[1], 3, 40);
    ASSERT_EQ(l.band_count, 5u);
    struct Case {
        float position;
        bool accepted;
    };
    for (const Case c : {Case{0.0f, false}, Case{1.0f, false}, Case{0.3f, true}}) {
        l.new_band_position = c.position;
        const uint32_t before = l.band_count;
        txwn_text_win_cb(txwn_text_wins[1], 3, 41, &l);
        EXPECT_EQ(l.band_count, before + (c.accepted ? 1 : 0)) << c.position;
        EXPECT_EQ(list.b.u, l.band_count);
    }
    EXPECT_EQ(l.bands[list.c.u].position, 0.3f);
    for (uint32_t b : {0u, l.band_count - 1}) {
        list.c.u = b;
        const uint32_t before = l.band_count;
        txwn_text_win_cb(txwn_text_wins[1], 3, 42, &l);
        EXPECT_EQ(l.band_count, before) << b;
    }
    while (l.band_count < 39) {
        l.new_band_position = 0.01f * static_cast<float>(l.band_count);
        ASSERT_TRUE(txwn_band_add(&l, &list));
    }
    l.new_band_position = 0.5f;
    EXPECT_FALSE(txwn_band_add(&l, &list));
    EXPECT_EQ(l.band_count, 39u);
    // The red slider edits a band only when the editor stands exactly on it.
    list.c.u = 1;
    const float red = l.bands[1].red;
    l.new_band_position = l.bands[1].position + 0.001f;
    l.new_band_red = 200.0f;
    txwn_text_win_cb(txwn_text_wins[1], 3, 30, &l);
    EXPECT_EQ(l.bands[1].red, red);
}

TEST_F(TextureDesigner, SaveThenLoadRoundTripsTheFileAndRefreshesTheList)
{
    std::snprintf(txut_work_temp.name, sizeof txut_work_temp.name, "rt");
    txwn_main_win_cb(0, 102);
    const std::string saved = read_file("textures/templates/temp_rt.tmp");
    ASSERT_EQ(saved.size(), 5936u);
    EXPECT_EQ(gadget(txwn_main_win, 0, 109).b.u, 1u);
    EXPECT_EQ(gadget(txwn_main_win, 0, 109).height, 1);
    // LOAD applies the file to the layers; saving them again writes the same bytes.
    txwn_main_win_cb(0, 103);
    txwn_main_win_cb(0, 102);
    EXPECT_TRUE(read_file("textures/templates/temp_rt.tmp") == saved);
    EXPECT_STREQ(txut_work_temp.name, "rt");
    EXPECT_STREQ(gadget(txwn_main_win, 0, 108).label, "Time to Generate 0 ms");
    txwn_main_win_cb(0, 106); // does nothing
    EXPECT_STREQ(gadget(txwn_main_win, 0, 108).label, "Time to Generate 0 ms");
}

TEST_F(TextureDesigner, ViewOptionsSetTheirAnglesAndTerrainChangesTheFirstLayersGadgets)
{
    txwn_y_angle = 1234;
    txwn_option_win_cb(0, 13);
    EXPECT_EQ(txwn_view_option, 2u);
    EXPECT_EQ(txwn_x_angle, 0u);
    EXPECT_EQ(txwn_y_angle, 2700u);
    EXPECT_EQ(txwn_z_angle, 900u);
    EXPECT_EQ(gadget(txwn_option_win, 0, 13).kind, WN_TICKED_BOX);
    EXPECT_EQ(gadget(txwn_option_win, 0, 20).kind, WN_GADGET_UNUSED);
    txwn_option_win_cb(0, 11);
    EXPECT_EQ(txwn_x_angle, 300u);
    EXPECT_EQ(txwn_y_angle, 2700u);
    EXPECT_EQ(txwn_z_angle, 0u);

    EXPECT_EQ(gadget(txwn_text_wins[1], 1, 7).kind, WN_GADGET_UNUSED); // Terrain is the first layer's only
    ASSERT_EQ(gadget(txwn_text_wins[0], 1, 7).kind, WN_CHECK_BOX);
    txwn_layers[1].noise_type_switch[TX_TERRAIN] = 1;
    txwn_layer_win_cb(1, 1, 7);
    EXPECT_EQ(txwn_layers[1].noise_type, TX_TERRAIN);
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 85).kind, WN_SLIDER_FLOAT);
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 50).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 36).kind, WN_GADGET_UNUSED);
    txwn_layers[1].sphere = 1;
    txwn_layer_win_cb(1, 1, 5); // back to Perlin, with the sphere on
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 54).kind, WN_CHECK_BOX);
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 53).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(gadget(txwn_text_wins[0], 1, 26).kind, WN_GADGET_UNUSED);
}

TEST_F(TextureDesigner, PlainSeedingDrawsNothing)
{
    mt_seed(1234);
    EXPECT_EQ(mt_rand_state, 1234u);
}

} // namespace
