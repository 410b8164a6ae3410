// The vegetation design screen's callbacks: level boxes, view boxes and the sliders of the free view.
#include "../../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "life/life.h"
#include "screens/screens.h"
#include "ui/ui.h"

namespace {

class VegetationWinTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        mt_create_angle_tables();
        op_options_active = 0;
        vewn_init();
        ASSERT_NE(vewn_main_win, nullptr);
    }
    void TearDown() override
    {
        op_options_active = 0;
        TempDirTest::TearDown();
    }
    static uint8_t kind(uint32_t pane, uint32_t gadget)
    {
        return vewn_main_win->panes[pane].body.gadgets[gadget].kind;
    }
};

} // namespace

TEST_F(VegetationWinTest, BoxesChooseLevelsAndViews)
{
    const WNT_window &w = *vewn_main_win;
    EXPECT_STREQ(w.title, "MAIN");
    EXPECT_EQ(w.x, 20);
    EXPECT_EQ(w.y, 20);
    EXPECT_EQ(w.width, 360);
    EXPECT_EQ(w.height, 530);
    EXPECT_EQ(kind(1, 20), WN_GADGET_UNUSED) << "no sliders while turning";

    struct Case {
        uint32_t pane, gadget;
        uint32_t choice, level;      // level choice and the level it shows (pane 0)
        uint32_t mode, angles[3];    // view mode and angles (pane 1)
        bool sliders;
    };
    vewn_view_angles[1] = 1234;
    const Case cases[] = {
        {0, 21, 1, 2, 0, {0, 1234, 0}, false},     // LOW: level 2
        {0, 22, 2, 1, 0, {0, 1234, 0}, false},     // MED: level 1
        {0, 23, 3, 3, 0, {0, 1234, 0}, false},     // TINY
        {1, 13, 3, 3, 2, {900, 1800, 0}, false},   // TOP stops the turning
        {1, 12, 3, 3, 1, {900, 1800, 0}, true},    // 3D keeps the angles, shows the sliders
        {1, 11, 3, 3, 0, {0, 1800, 0}, false},     // ROTATE: x and z back to 0, y kept
        {1, 15, 3, 3, 4, {0, 900, 0}, false},      // SIDE
        {0, 20, 0, 0, 4, {0, 900, 0}, false},      // HI
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pane * 100 + c.gadget);
        vewn_main_win_cb(c.pane, c.gadget);
        EXPECT_EQ(vewn_lod_choice, c.choice);
        EXPECT_EQ(vewn_chosen_level(vewn_lod_choice), c.level);
        EXPECT_EQ(vewn_view_mode, c.mode);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(vewn_view_angles[k], c.angles[k]) << k;
        for (uint32_t g = 20; g <= 23; ++g)
            EXPECT_EQ(kind(0, g), g - 20 == c.choice ? WN_TICKED_BOX : WN_EMPTY_BOX) << g;
        for (uint32_t g = 11; g <= 17; ++g)
            EXPECT_EQ(kind(1, g), g - 11 == c.mode ? WN_TICKED_BOX : WN_EMPTY_BOX) << g;
        for (uint32_t g = 20; g <= 22; ++g)
            EXPECT_EQ(kind(1, g), c.sliders ? WN_SLIDER_INT : WN_GADGET_UNUSED) << g;
    }
    // Under the options overlay the window takes no input.
    op_options_active = 1;
    EXPECT_EQ(vewn_win_get_user_input(), 0);
}

#include "../../life/vegetation_support.h"

// The type slider writes the work record; its callback builds that type at once, and the
// statistics pane shows the new counts.
TEST_F(VegetationTest, TreeTypeSliderBuildsThatType)
{
    vewn_init();
    const WNT_gadget &slider = vewn_main_win->panes[0].body.gadgets[10];
    ASSERT_EQ(slider.d, &ve_tree.type);
    EXPECT_EQ(vewn_main_win->panes[2].body.text.text, vewn_stats_text);
    ve_tree.type = 7;
    vewn_main_win_cb(0, 10);
    EXPECT_EQ(ve_tree.type, 7u);
    const uint32_t shown = vewn_lod_ids[0];
    ASSERT_NE(shown, SP_NO_POLY_DEF);
    char line[64];
    std::snprintf(line, sizeof line, "\nNumber of Vertices      : %d\n", static_cast<int>(ve_lod_mesh[0].vertex_count));
    const std::string figures = vewn_stats_text;
    EXPECT_NE(figures.find(line), std::string::npos);

    // A planet's species built meanwhile (the surface's species step) leaves the shown tree alone.
    VET_vegetation_db db = ve_planet_vegetation_db;
    db.tree_count = 0;
    for (auto &slot : db.trees)
        slot.tree.type = VE_EMPTY_SLOT;
    ve_create_planet_tree(1234, 1, 0, &db);
    EXPECT_EQ(vewn_lod_ids[0], shown);
    ASSERT_NE(sp_poly_table[shown].model, nullptr);
    EXPECT_EQ(std::string(vewn_stats_text), figures);
    for (auto &lod : db.trees[0].lods)
        ve_free_model(&lod.poly_def_id);
}

#include "galaxy/galaxy.h"
#include "screens/maps/solar_map.h"
#include "systems/systems.h"

// The galactic map's species buttons build the chosen tree or plant of the shown planet into the
// preview model the flora view draws.
TEST_F(VegetationTest, GalacticMapSpeciesButtonsBuildThePreview)
{
    gl_sel_star_id = -1; // none selected: the current system's
    sl_system_state.hip_id = 1234;
    glwn_sel_planet = 1;
    slmpwn_veg_pd_id = SP_NO_POLY_DEF;
    ve_create_planet_tree(1234, 1, 2, nullptr);
    const uint32_t want = ve_lod_index_count[0];
    glwn_system_win_cb(3, 52); // "Tree 3"
    ASSERT_NE(slmpwn_veg_pd_id, SP_NO_POLY_DEF);
    EXPECT_EQ(sp_poly_table[slmpwn_veg_pd_id].model->index_count, want);
    EXPECT_EQ(ve_lod_poly_id[0], SP_NO_POLY_DEF) << "the preview took the model";
    glwn_system_win_cb(3, 70); // "Plant 1"
    ASSERT_NE(slmpwn_veg_pd_id, SP_NO_POLY_DEF);
    EXPECT_NE(sp_poly_table[slmpwn_veg_pd_id].model->index_count, want);
    slmpwn_veg_pd_id = SP_NO_POLY_DEF;
}
