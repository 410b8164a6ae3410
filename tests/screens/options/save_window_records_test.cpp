// The window placements of a saved game: all five sets written, a load puts every window back as
// saved (a save straight after gives the same records), and only values no running game writes are
// turned away.
#include "../../core/test_support.h"

#include "base/screen.h"
#include "screens/dock/dock.h"
#include "screens/maps/galaxy_map.h"
#include "screens/cockpit/info.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Returns the address of a set's first-entry slot in its global window list, so a test can both
// read and replace that entry. Set numbers 0 to 4 follow this order: the saved records carry the
// set number, and set 4 is in_win_list. The set must be below SV_WINDOW_SETS.
WNT_window **set_slot(uint32_t set)
{
    // The pointers refer to the globals' own first elements, so a write through the returned slot
    // changes the list the game uses.
    WNT_window **slots[SV_WINDOW_SETS] = {&scwn_win_list[0], &dc_win_list[0], &glwn_win_list[0],
                                          &slmpwn_win_ptrs[0], &in_win_list[0]};
    return slots[set];
}

class SaveWindowRecordsTest : public TempDirTest {
protected:
    // Each set gets three windows chained previous to next, with the screen at 1280 x 1024. The
    // screen size is what the range checks in the second test measure against.
    void SetUp() override
    {
        TempDirTest::SetUp();
        saved_screen_ = sc_screen;
        sc_screen.width = 1280, sc_screen.height = 1024;
        for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
            saved_first_[set] = *set_slot(set);
        // Fifteen windows: set s owns indexes 3s to 3s+2, the same indexing win() uses.
        windows_ = std::make_unique<WNT_window[]>(SV_WINDOW_SETS * 3);
        for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set) {
            WNT_window *w = &windows_[set * 3];
            for (int k = 0; k < 3; ++k) {
                WNT_window &win = w[k];
                std::snprintf(win.title, sizeof win.title, "SET %u WINDOW %d", set, k);
                // Window 1 thus starts at x 110, y 210, 300 x 200, with its tab at y 60.
                win.x = 100 + 10 * k, win.y = 200 + 10 * k, win.width = 300, win.height = 200;
                win.min_width = win.min_height = 80;
                win.max_width = 750, win.max_height = 530;
                win.icon_x = 0, win.icon_y = 40 + 20 * k;
                // z_order runs 1, 2, 3, so the 3 expected for window 2 after a load is the saved
                // value and not the 13 that play sets.
                win.z_order = static_cast<uint32_t>(k + 1);
                // w[0] heads each chain and w[2] ends it.
                win.previous = k ? &w[k - 1] : nullptr;
                win.next = k < 2 ? &w[k + 1] : nullptr;
            }
            // A menubar in the top corner (menubars keep no size), and a window made higher than
            // its own maximum.
            w[0].kind = WN_MENUBAR_WINDOW;
            std::memset(w[0].title, 0, sizeof w[0].title);
            w[0].x = w[0].y = w[0].width = w[0].height = w[0].icon_y = 0;
            // Height 540 is above max_height 530, yet the load test expects 540 back, so a saved
            // size over the window's own maximum is restored as saved.
            w[2].width = 750, w[2].height = 540;
            *set_slot(set) = &w[1]; // the list's first entry need not head the chain
        }
        image_.assign(SV_IMAGE_SIZE, 0);
    }
    void TearDown() override
    {
        // The lists must be restored before windows_ is freed, or the globals would point into
        // freed memory.
        for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
            *set_slot(set) = saved_first_[set];
        sc_screen = saved_screen_;
        TempDirTest::TearDown();
    }
    WNT_window &win(uint32_t set, int k) { return windows_[set * 3 + k]; }
    // Loads every set from the one image, each starting at the window sv_window_set_first returns
    // for that set.
    void load_all(const std::vector<uint8_t> &image)
    {
        for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
            ld_load_windows(image.data(), set, sv_window_set_first(set));
    }
    // Joins the whole window-record area with the saved window count, written as decimal text, so
    // one string comparison checks both.
    std::string records(const std::vector<uint8_t> &image) const
    {
        return std::string(reinterpret_cast<const char *>(image.data() + SV_WINDOWS),
                           SV_MAX_WINDOWS * SV_WINDOW_SIZE) +
               std::to_string(sv_get32(image.data() + SV_STATUS + SVS_WIN_COUNT));
    }
    std::unique_ptr<WNT_window[]> windows_;
    std::vector<uint8_t> image_;
    SCT_screen saved_screen_ = {};
    WNT_window *saved_first_[SV_WINDOW_SETS] = {};
};

TEST_F(SaveWindowRecordsTest, EverySetIsSavedAndALoadGivesTheSameRecordsBack)
{
    sv_save_windows(image_.data());
    // Five sets of three windows gives 15 records.
    ASSERT_EQ(sv_get32(image_.data() + SV_STATUS + SVS_WIN_COUNT), SV_WINDOW_SETS * 3);
    // Every set, set 4 (the information screen's) like the others, is written from its chain's
    // head, the untitled menubar, and not from its list's first entry.
    for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
        for (uint32_t k = 0; k < 3; ++k) {
            // Records lie set by set in chain order. Each starts with its set number in the first
            // word, and its title at byte 4.
            const uint8_t *r = image_.data() + SV_WINDOWS + (set * 3 + k) * SV_WINDOW_SIZE;
            EXPECT_EQ(sv_get32(r), set) << k;
            EXPECT_STREQ(reinterpret_cast<const char *>(r + 4), win(set, static_cast<int>(k)).title) << set;
        }

    // Play moves everything; the load puts it back.
    for (uint32_t i = 0; i < SV_WINDOW_SETS * 3; ++i) {
        WNT_window &w = windows_[i];
        // Every restored field is moved away from its saved value, so each check below can only
        // pass if the load wrote it.
        w.x += 7, w.y += 9, w.icon_x += 3, w.icon_y += 4, w.width += 5, w.height += 6;
        w.z_order += 10, w.iconised = 1, w.hidden = 1, w.mouse_state = 2, w.opened_at = 99;
    }
    load_all(image_);
    for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set) {
        // The menubar comes back at 0, 0 with size 0, as it was saved.
        EXPECT_EQ(win(set, 0).x, 0) << set;
        EXPECT_EQ(win(set, 0).y, 0) << set;
        EXPECT_EQ(win(set, 0).width, 0) << set;
        EXPECT_EQ(win(set, 2).height, 540) << set;
        EXPECT_EQ(win(set, 2).z_order, 3u) << set;
        // 40 + 20 * 1, the tab position saved for window 1.
        EXPECT_EQ(win(set, 1).icon_y, 60) << set;
        // hidden and mouse_state come back as 0 rather than the 1 and 2 play set, so the load
        // clears them instead of keeping them.
        EXPECT_EQ(win(set, 1).hidden, 0u) << set;
        EXPECT_EQ(win(set, 1).mouse_state, 0u) << set;
    }
    // A second save after the load must give byte-identical records and count, which shows the
    // round trip loses nothing.
    std::vector<uint8_t> again(SV_IMAGE_SIZE, 0);
    sv_save_windows(again.data());
    EXPECT_EQ(records(again), records(image_));
    EXPECT_EQ(read_file("error_fl.txt"), ""); // no placement of a sound file is turned away (logged)
}

TEST_F(SaveWindowRecordsTest, OnlyValuesNoGameWritesAreTurnedAway)
{
    struct Case {
        const char *name;
        uint32_t offset; // in the record
        int32_t value;
        bool kept; // the window keeps its own value of that field
    };
    // Offsets 84 to 104 are x, y, tab x, tab y, width and height, in that order. With the 300-wide
    // window, x -300 ends at column 0, which is wholly off screen, while -299 leaves one column
    // visible. Width 1280 and tab y 1023 still fit the 1280 x 1024 screen. "kept" false means the
    // planted value is accepted.
    const Case cases[] = {
        {"width -1", 100, -1, true},
        {"width beyond the screen", 100, 1281, true},
        {"height beyond the screen", 104, 1025, true},
        {"width of the whole screen", 100, 1280, false},
        {"x wholly left of the screen", 84, -300, true},
        {"x partly off the left", 84, -299, false},
        {"x at the right edge", 84, 1280, true},
        {"y wholly below the screen", 88, 1024, true},
        {"y huge", 88, 0x7FFFFFF0, true},
        {"tab x -1", 92, -1, true},
        {"tab y past the screen", 96, 1024, true},
        {"tab y at the last row", 96, 1023, false},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> image(SV_IMAGE_SIZE, 0);
        sv_save_windows(image.data());
        // Record 13 is set 4 (4 * 3 = 12) plus window 1.
        uint8_t *r = image.data() + SV_WINDOWS + 13 * SV_WINDOW_SIZE; // set 4, window 1
        ASSERT_STREQ(reinterpret_cast<const char *>(r + 4), "SET 4 WINDOW 1");
        sv_put32(r + c.offset, static_cast<uint32_t>(c.value));
        WNT_window &w = win(4, 1);
        // The window's values before the load, so a refused field can be told from an accepted
        // one.
        const int32_t own[6] = {w.x, w.y, w.icon_x, w.icon_y, w.width, w.height};
        ld_load_windows(image.data(), 4, in_win_list[0]);
        const int32_t now[6] = {w.x, w.y, w.icon_x, w.icon_y, w.width, w.height};
        // For example, offset 100 gives (100 - 84) / 4 = 4, the width.
        const int field = static_cast<int>(c.offset - 84) / 4;
        EXPECT_EQ(now[field], c.kept ? own[field] : c.value) << c.name;
        // Puts the window back so each case starts from the same placement.
        w.x = own[0], w.y = own[1], w.icon_x = own[2], w.icon_y = own[3], w.width = own[4], w.height = own[5];
    }
    // A refused size is logged with the title, the planted size, and the size kept. The height 200
    // shown there is the one read from the record.
    EXPECT_NE(read_file("error_fl.txt").find("Saved window SET 4 WINDOW 1 : size -1 x 200 kept at 300 x 200"),
              std::string::npos);
}

} // namespace
