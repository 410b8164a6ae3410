// The CONTRACTS windows: accepting and removing, the rows newest first, the selection that follows
// its contract, the shown text and the list gadget of a built window.
#include "../../trade/mission_fixture.h"
#include "screens/dock/dock.h"
#include "screens/maps/galaxy_map.h"
#include "screens/cockpit/info.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"
#include "ui/ui.h"

namespace {

class MissionWinTest : public MissionTest {
protected:
    void SetUp() override
    {
        MissionTest::SetUp();
        window = WNT_window{};
        miwn_create_mission_win(&window, nullptr, nullptr, nullptr);
    }
    WNT_gadget &list()
    {
        return window.panes[0].body.gadgets[MIWN_LIST_GADGET];
    }
    std::vector<uint32_t> row_ids()
    {
        std::vector<uint32_t> ids;
        for (uint32_t r = 0; r < mi_user_mission_count; ++r)
            ids.push_back(mi_user_missions[miwn_mission_list[r].id].id);
        return ids;
    }
    WNT_window window;
};

TEST_F(MissionWinTest, TheBuiltWindow)
{
    EXPECT_STREQ(window.title, "CONTRACTS");
    EXPECT_EQ(window.x, 120);
    EXPECT_EQ(window.y, 170);
    EXPECT_EQ(window.width, 765);
    EXPECT_EQ(window.height, 500);
    EXPECT_EQ(window.close_icon, 0u);
    EXPECT_EQ(window.hidden, 0u);
    EXPECT_EQ(list().kind, WN_LIST);
    EXPECT_EQ(list().width, 35);
    EXPECT_EQ(list().height, 0);
    EXPECT_EQ(window.panes[0].body.gadgets[11].kind, WN_LABEL);
    EXPECT_EQ(window.panes[0].body.gadgets[12].kind, WN_GADGET_UNUSED); // no delete button
    EXPECT_EQ(window.panes[1].type, WN_PANE_TEXT);
    EXPECT_EQ(window.panes[1].body.text.text, miwn_mission_text);
}

TEST_F(MissionWinTest, AcceptingMovesTheOfferAndDatesItByTheClock)
{
    offer(0);
    offer(1);
    offer(2);
    miwn_add_mission(0);
    ASSERT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_user_mission_next, 1u);
    // The last offer took the accepted one's place.
    ASSERT_EQ(mi_system_mission_count, 2u);
    EXPECT_EQ(mi_system_missions[0].id, 2u);
    EXPECT_EQ(mi_system_missions[1].id, 1u);
    const MIT_mission &m = mi_user_missions[0];
    const uint32_t want[6] = {20, 13, 22, 14, 11, 2323};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.date[i], want[i]) << i;
    EXPECT_STREQ(miwn_mission_list[0].text, "Offer 0                      22:13");
    EXPECT_STREQ(miwn_mission_text,
                 "\n\nOffer 0                            14/11/2323 22:13:20"
                 "\n                                   Duration   1 Hours"
                 "\n                                   Elapsed    00:00:00"
                 "\nFrom : Police\n\n\nText 0");
    mi_user_missions[0].elapsed = 3 * 3600 + 25 * 60 + 7;
    miwn_create_mission_text();
    EXPECT_NE(std::strstr(miwn_mission_text, "Elapsed    03:25:07"), nullptr);
    // An id no offer holds is ignored.
    miwn_add_mission(99);
    EXPECT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_system_mission_count, 2u);
}

TEST_F(MissionWinTest, TheSelectionFollowsItsContract)
{
    for (uint32_t id = 0; id < 6; ++id)
        accept(id);
    EXPECT_EQ(row_ids(), (std::vector<uint32_t>{5, 4, 3, 2, 1, 0}));
    // Accepting while the 5th row is selected keeps that contract, now in the 6th row.
    miwn_selected_row = 4;
    accept(6);
    EXPECT_EQ(miwn_selected_row, 5u);
    EXPECT_EQ(row_ids()[5], 1u);
    // Removing the last row's contract while it is selected moves the selection up.
    miwn_selected_row = 6;
    miwn_create_mission_text();
    miwn_delete_mission(0);
    EXPECT_EQ(mi_user_mission_count, 6u);
    EXPECT_EQ(mi_user_mission_next, 6u);
    EXPECT_EQ(miwn_selected_row, 5u);
    EXPECT_EQ(row_ids(), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_NE(std::strstr(miwn_mission_text, "Offer 1"), nullptr);
    // The gap closes in acceptance order.
    miwn_delete_mission(3);
    for (uint32_t s = 0; s < 5; ++s)
        EXPECT_EQ(mi_user_missions[s].id, (std::vector<uint32_t>{1, 2, 4, 5, 6})[s]);
    miwn_delete_mission(77); // not held: nothing
    EXPECT_EQ(mi_user_mission_count, 5u);
    for (uint32_t id : {1u, 2u, 4u, 5u, 6u})
        miwn_delete_mission(id);
    EXPECT_EQ(mi_user_mission_count, 0u);
    EXPECT_EQ(mi_user_mission_next, 0u);
    EXPECT_EQ(miwn_selected_row, 0u);
    EXPECT_STREQ(miwn_mission_text, "");
}

TEST_F(MissionWinTest, FortyContractsShow36RowsAndAClickSelects)
{
    for (uint32_t id = 0; id < 40; ++id)
        accept(id);
    miwn_update_mission_win(&window);
    EXPECT_EQ(list().height, 36);
    EXPECT_EQ(list().b.u, 40u);
    EXPECT_EQ(list().c.u, miwn_selected_row);
    list().c.u = 12;
    miwn_mission_win_cb(&window, 0, MIWN_LIST_GADGET);
    EXPECT_EQ(miwn_selected_row, 12u);
    EXPECT_NE(std::strstr(miwn_mission_text, "Offer 27 "), nullptr);
    list().c.u = 40; // beyond the rows: nothing
    miwn_mission_win_cb(&window, 0, MIWN_LIST_GADGET);
    EXPECT_EQ(miwn_selected_row, 12u);
}

TEST_F(MissionWinTest, AHundredHeldRefuseTheNextAndRemovalWraps)
{
    for (uint32_t id = 0; id < 100; ++id)
        accept(id, 4, 7200);
    EXPECT_EQ(mi_user_mission_count, 100u);
    EXPECT_EQ(mi_user_mission_next, 0u);
    EXPECT_EQ(miwn_selected_row, 99u);
    offer(100);
    miwn_add_mission(100);
    EXPECT_EQ(mi_user_mission_count, 100u);
    EXPECT_EQ(mi_system_mission_count, 1u); // the offer stays on the board
    miwn_delete_mission(50);
    EXPECT_EQ(mi_user_mission_count, 99u);
    EXPECT_EQ(mi_user_mission_next, 99u);
    for (uint32_t s = 0; s < 99; ++s)
        ASSERT_EQ(mi_user_missions[s].id, s < 50 ? s : s + 1);
    EXPECT_EQ(row_ids().front(), 99u);
    EXPECT_EQ(row_ids().back(), 0u);
    miwn_add_mission(100);
    EXPECT_EQ(mi_user_mission_count, 100u);
    EXPECT_EQ(mi_user_missions[99].id, 100u);
}

// The next-slot index names the slot an accepted contract takes and moves on by one, whatever the
// count; the two agree under the adding and removing rules, so the index is set apart by hand here.
TEST_F(MissionWinTest, AnAcceptedContractTakesTheNextSlot)
{
    accept(0);
    accept(1);
    mi_user_mission_next = 3;
    offer(7);
    miwn_add_mission(7);
    EXPECT_EQ(mi_user_mission_count, 3u);
    EXPECT_EQ(mi_user_missions[3].id, 7u);
    EXPECT_EQ(mi_user_mission_next, 4u);
}

TEST_F(MissionWinTest, WithNothingHeldClicksChangeNothing)
{
    list().c.u = 3;
    miwn_mission_win_cb(&window, 0, MIWN_LIST_GADGET);
    EXPECT_EQ(miwn_selected_row, 0u);
    miwn_create_mission_text();
    EXPECT_STREQ(miwn_mission_text, "");
}

// Every screen's CONTRACTS window follows an acceptance: the dock's, the cockpit's, both maps' and
// the information screen's list all show the held rows.
TEST_F(MissionWinTest, EveryScreensListFollowsTheHeldContracts)
{
    WNT_window built[4] = {};
    for (WNT_window &w : built)
        miwn_create_mission_win(&w, nullptr, nullptr, nullptr);
    const WNT_window cockpit = scwn_mission_win;
    WNT_window *const saved[4] = {slmpwn_mission_win, glwn_mission_win, dc_mission_win, in_mission_win};
    slmpwn_mission_win = &built[0], glwn_mission_win = &built[1], dc_mission_win = &built[2];
    in_mission_win = &built[3];
    scwn_mission_win = window;
    for (uint32_t id = 0; id < 3; ++id)
        accept(id);
    struct Seen {
        const char *screen;
        WNT_window *window;
    };
    const Seen seen[5] = {{"solar map", slmpwn_mission_win},
                          {"galactic map", glwn_mission_win},
                          {"dock", dc_mission_win},
                          {"information", in_mission_win},
                          {"cockpit", &scwn_mission_win}};
    for (const Seen &s : seen) {
        const WNT_gadget &g = s.window->panes[0].body.gadgets[MIWN_LIST_GADGET];
        EXPECT_EQ(g.b.u, 3u) << s.screen;
        EXPECT_EQ(g.height, 3) << s.screen;
        EXPECT_EQ(g.c.u, miwn_selected_row) << s.screen;
    }
    slmpwn_mission_win = saved[0], glwn_mission_win = saved[1], dc_mission_win = saved[2];
    in_mission_win = saved[3];
    scwn_mission_win = cockpit;
}

} // namespace
