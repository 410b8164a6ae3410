// The animal design screen's animation window: frames, NEXT, EXPAND and UNDO through its callback.
#include "../../core/test_support.h"
#include "base/maths.h"
#include "life/life.h"
#include "render/render.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <cstring>
#include <memory>

namespace {

class AnimalDesignWinTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        sdan_alloc_animations();
        std::memset(static_cast<void *>(sdan_design_animation), 0, sizeof(SDANT_animation));
        if (!sdan_undo_animation)
            sdan_undo_animation = new SDANT_animation();
        std::memset(sdan_edit_frame, 0, sizeof sdan_edit_frame);
        sdan_anim_frame = 0;
        sdan_expand_frames = 0;
    }
};

TEST_F(AnimalDesignWinTest, RunSequenceWrapsAtTheBackPairsLoop)
{
    SDANT_animation &a = sdan_animations[5];
    a.frame_count = 16;
    sdan_design_animal.design.limb_pairs[2].channel.animation = 5;
    EXPECT_EQ(sdan_next_view_frame(14), 15u);
    EXPECT_EQ(sdan_next_view_frame(15), 0u);
    a.frame_count = 0; // a missing file plays as one frame
    EXPECT_EQ(sdan_next_view_frame(0), 0u);
}

TEST_F(AnimalDesignWinTest, NextCarriesThePoseAndStopsAt999)
{
    sdan_edit_frame[3][1] = 1234;
    sdan_anim_frame = 5;
    sdan_anim_win_cb(0, 5);
    EXPECT_EQ(sdan_anim_frame, 6u);
    EXPECT_EQ(sdan_design_animation->frames[6][3][1], 1234u);
    sdan_anim_frame = 999;
    sdan_anim_win_cb(0, 5);
    EXPECT_EQ(sdan_anim_frame, 999u);

    // An edited angle is stored at once; choosing a frame shows its angles.
    sdan_anim_frame = 2;
    sdan_edit_frame[0][0] = 77;
    sdan_anim_win_cb(0, 30);
    EXPECT_EQ(sdan_design_animation->frames[2][0][0], 77u);
    sdan_design_animation->frames[8][0][2] = 900;
    sdan_anim_frame = 8;
    sdan_anim_win_cb(0, 10);
    EXPECT_EQ(sdan_edit_frame[0][2], 900u);
}

TEST_F(AnimalDesignWinTest, ExpandStretchesAndUndoRestores)
{
    SDANT_animation &d = *sdan_design_animation;
    d.frame_count = 10;
    for (uint32_t k = 0; k < 10; ++k)
        d.frames[k][0][0] = 100 * k;
    auto before = std::make_unique<SDANT_animation>(d);
    sdan_expand_frames = 0;
    sdan_anim_win_cb(0, 15);
    EXPECT_EQ(d.frame_count, 10u); // expanding to nothing is refused

    sdan_expand_frames = 40;
    sdan_anim_win_cb(0, 15);
    EXPECT_EQ(d.frame_count, 40u);
    EXPECT_EQ(d.frames[4][0][0], 100u); // old frame 1 lands at 4
    EXPECT_EQ(d.frames[36][0][0], 900u);
    sdan_anim_win_cb(0, 16);
    EXPECT_EQ(std::memcmp(&d, before.get(), sizeof d), 0);
}

// Every gadget of both windows lies across its pane's full width, so no box is cut at the
// window's right edge.
TEST_F(AnimalDesignWinTest, EveryGadgetLiesInsideItsPane)
{
    sdanwn_init();
    for (const WNT_window *w : {sdanwn_main_win, sdanwn_anim_win}) {
        const WNT_pane_geometry &g = w->panes[0].body.g;
        // Pane content coordinates: a window at the origin, no scroll, the pane's offset undone.
        WNT_window origin = *w;
        origin.x = -2 - g.x, origin.y = -2 - g.y;
        WNT_pane_geometry still = g;
        still.scroll_x = still.scroll_y = 0;
        int gadgets = 0;
        for (int k = 0; k < WN_MAX_GADGETS; ++k) {
            const WNT_gadget &gd = w->panes[0].body.gadgets[k];
            if (gd.kind == WN_GADGET_UNUSED)
                continue;
            ++gadgets;
            const WNT_box b = wn_gadget_box(&origin, still, gd);
            EXPECT_GE(b.x, 0) << w->title << " gadget " << k;
            EXPECT_LE(b.x + b.w, g.full_width) << w->title << " gadget " << k;
        }
        EXPECT_GT(gadgets, 6) << w->title;
    }
}

// The view draws with the shared cull list emptied, so nothing another pass left in it stands
// beside the animal.
TEST_F(AnimalDesignWinTest, TheViewEmptiesTheCullList)
{
    sdan_run_sequence = 0;
    cl_cull_count = 5;
    sdan_draw_animal(0);
    EXPECT_EQ(cl_cull_count, 0u);
    sdan_run_sequence = 1;
}

} // namespace
