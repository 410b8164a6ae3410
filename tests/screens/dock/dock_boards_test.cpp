// The police and navy contract boards on the null back end: which offers each board lists, the
// text shown, the crime and rank gates of ACCEPT MISSION, the criminal record's lines and paying
// the fines, over the contract fixture's small world.
#include "../../trade/mission_fixture.h"
#include "base/settings.h"
#include "screens/dock/dock.h"
#include "screens/dock/dock_boards.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <climits>
#include <string>
#include <vector>

namespace {

class DockBoardsTest : public MissionTest {
protected:
    static void SetUpTestSuite()
    {
        if (!dc_built())
            dc_init();
    }
    void SetUp() override
    {
        MissionTest::SetUp();
        saved_rank_check = in_user_settings.no_rank_check;
        in_user_settings.no_rank_check = 1;
        in_window_settings.error_timeout = 2;
        dc_error_text[0] = '\0';
        dc_dock_planet = 2;
        ships[0].cash = 0;
    }
    void TearDown() override
    {
        in_user_settings.no_rank_check = saved_rank_check;
        MissionTest::TearDown();
    }
    MIT_mission &board_offer(uint32_t id, uint32_t employer, int32_t origin_planet, uint32_t rank = 0)
    {
        MIT_mission &m = offer(id);
        m.employer = employer;
        m.origin_planet = origin_planet;
        m.rank = rank;
        return m;
    }
    static std::vector<uint32_t> ids(const DCMIT_board &board)
    {
        std::vector<uint32_t> out;
        for (uint32_t r = 0; r < board.count; ++r)
            out.push_back(board.rows[r].id);
        return out;
    }
    static WNT_gadget &gadget(WNT_window *w, uint32_t g)
    {
        return w->panes[0].body.gadgets[g];
    }
    void set_crime(uint32_t cd, uint32_t ca, uint32_t pa, uint32_t pi, uint32_t mu, uint32_t pm)
    {
        KZSHT_crime_record &c = ships[0].crime;
        c = {};
        c.criminal_damage = cd, c.common_assault = ca, c.police_assault = pa;
        c.piracy = pi, c.murder = mu, c.police_murder = pm;
        kzshcr_det_crime_status(&ships[0]);
    }
    uint32_t saved_rank_check = 1;
};

TEST_F(DockBoardsTest, EachBoardListsItsEmployersOffersMadeAtThisDock)
{
    board_offer(0, 0, 2);     // police, this planet
    board_offer(1, 0, -1);    // police, the whole system
    board_offer(2, 0, 3);     // police, another planet
    board_offer(3, 1, 2);     // navy, this planet
    board_offer(4, 0, 2, 4);  // police, above the boards' highest rank
    board_offer(5, 1, -1, 3); // navy, the whole system, the highest rank listed
    dcmi_reset_mission_wins();
    EXPECT_EQ(ids(dcmi_police_board), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(ids(dcmi_navy_board), (std::vector<uint32_t>{3, 5}));
    EXPECT_STREQ(dcmi_police_board.rows[1].text, "Offer 1");
    WNT_gadget &list = gadget(dc_pol_miss_win, DCMI_LIST_GADGET);
    EXPECT_EQ(list.kind, WN_LIST);
    EXPECT_EQ(list.b.u, 2u);
    EXPECT_EQ(list.height, 2);
    EXPECT_EQ(list.c.u, 0u);
    EXPECT_EQ(std::string(dcmi_police_board.text),
              "\n\nOffer 0                            00/00/0000 00:00:00\nFrom : Police\n\n\nText 0");
    // The boards come back hidden at their first place, ACCEPT MISSION under the list.
    EXPECT_STREQ(dc_pol_miss_win->title, "POLICE CONTRACT");
    EXPECT_STREQ(dc_navy_miss_win->title, "ROYAL NAVY CONTRACT");
    EXPECT_EQ(dc_pol_miss_win->hidden, 1u);
    EXPECT_EQ(dc_pol_miss_win->x, 120);
    EXPECT_EQ(dc_pol_miss_win->next, dc_navy_miss_win);
    EXPECT_EQ(dc_navy_miss_win->next, dc_ship_win);
    WNT_gadget &accept = gadget(dc_navy_miss_win, DCMI_ACCEPT_GADGET);
    EXPECT_EQ(accept.kind, WN_PRESS_BUTTON);
    EXPECT_STREQ(accept.label, "ACCEPT MISSION");
    EXPECT_EQ(accept.y, 250);
    EXPECT_EQ(accept.width, 120);

    // A new selection in the list shows its offer; an empty board shows nothing.
    list.c.u = 1;
    dcmi_police_win_cb(0, DCMI_LIST_GADGET);
    EXPECT_EQ(dcmi_police_board.selected, 1u);
    EXPECT_NE(std::string(dcmi_police_board.text).find("Text 1"), std::string::npos);
    dc_dock_planet = 7;
    mi_system_mission_count = 4; // offers 0-3
    dcmi_update_mission_wins();
    EXPECT_EQ(ids(dcmi_police_board), (std::vector<uint32_t>{1}));
    EXPECT_EQ(dcmi_police_board.selected, 0u); // clamped to the last row
    EXPECT_EQ(dcmi_navy_board.count, 0u);
    EXPECT_STREQ(dcmi_navy_board.text, "");
    dcmi_navy_win_cb(0, DCMI_ACCEPT_GADGET); // nothing to accept
    EXPECT_EQ(mi_user_mission_count, 0u);
}

TEST_F(DockBoardsTest, AcceptingTakesTheSelectedOfferOffTheBoard)
{
    board_offer(0, 1, -1);
    dcmi_reset_mission_wins();
    dcmi_navy_win_cb(0, DCMI_ACCEPT_GADGET);
    ASSERT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_user_missions[0].id, 0u);
    EXPECT_EQ(dcmi_navy_board.count, 0u);
    EXPECT_STREQ(dcmi_navy_board.text, "");
    EXPECT_EQ(gadget(dc_navy_miss_win, DCMI_LIST_GADGET).b.u, 0u);
    dcmi_reset_mission_wins(); // reopened: still accepted
    EXPECT_EQ(dcmi_navy_board.count, 0u);
    EXPECT_EQ(mi_user_mission_count, 1u);

    // A vanished offer is logged and shown as missing; accepting it does nothing.
    char text[200];
    dcmi_create_mission_text(42, text, sizeof text);
    EXPECT_STREQ(text, "\nUNABLE TO FIND THE REQUIRED CONTRACT");
    dcmi_accept_mission(42);
    EXPECT_EQ(mi_user_mission_count, 1u);
}

TEST_F(DockBoardsTest, ThePoliceRefuseSeriousCriminalsTheNavyDoesNot)
{
    struct Case {
        uint32_t cd, ca, pa, pi, mu, pm;
        bool police;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, true},  // clean
        {3, 1, 0, 0, 0, 0, true},  // petty felon
        {0, 6, 0, 0, 0, 0, false}, // violent
        {0, 0, 0, 1, 0, 0, false}, // pirate
    };
    uint32_t id = 0;
    for (const Case &c : cases) {
        set_crime(c.cd, c.ca, c.pa, c.pi, c.mu, c.pm);
        board_offer(id, 0, -1);
        board_offer(id + 1, 1, -1);
        dcmi_reset_mission_wins();
        dc_error_text[0] = '\0';
        const uint32_t held = mi_user_mission_count;
        dcmi_police_win_cb(0, DCMI_ACCEPT_GADGET);
        EXPECT_EQ(mi_user_mission_count, held + (c.police ? 1 : 0)) << "status " << ships[0].crime.status;
        EXPECT_STREQ(dc_error_text, c.police ? "" : "You must clear your criminal record");
        dcmi_navy_win_cb(0, DCMI_ACCEPT_GADGET);
        EXPECT_EQ(mi_user_mission_count, held + (c.police ? 2 : 1));
        id += 2;
    }
}

TEST_F(DockBoardsTest, TheRankGateActsOnlyWhenTheSettingsAskForIt)
{
    board_offer(0, 0, -1, 1);
    dcmi_reset_mission_wins();
    in_user_settings.no_rank_check = 0;
    dcmi_police_win_cb(0, DCMI_ACCEPT_GADGET);
    EXPECT_EQ(mi_user_mission_count, 0u);
    EXPECT_STREQ(dc_error_text, "You have not attained sufficient rank");
    ships[0].employment[0].score = 5; // rank 1
    dcmi_police_win_cb(0, DCMI_ACCEPT_GADGET);
    EXPECT_EQ(mi_user_mission_count, 1u);
    board_offer(1, 0, -1, 3);
    dcmi_update_mission_wins();
    in_user_settings.no_rank_check = 1;
    dcmi_police_win_cb(0, DCMI_ACCEPT_GADGET);
    EXPECT_EQ(mi_user_mission_count, 2u);
}

TEST_F(DockBoardsTest, TheCriminalRecordAndItsFines)
{
    // A clean record shows neither record nor button.
    dcmi_init();
    for (uint32_t g = DCMI_RECORD_TITLE_GADGET; g <= DCMI_PAY_GADGET; ++g)
        EXPECT_EQ(gadget(dc_pol_miss_win, g).kind, WN_GADGET_UNUSED) << g;

    set_crime(0, 2, 0, 1, 0, 0);
    dcmi_init();
    struct Line {
        uint32_t gadget;
        int32_t x, y;
        const char *label;
    } lines[] = {
        {30, 8, 300, "Common Assault        x 2   \xA3" "1000"},
        {31, 8, 311, "Piracy                x 1   \xA3" "1000000"},
        {32, 8, 322, "                            ---------"},
        {33, 8, 333, "                            \xA3" "1001000"},
        {20, 8, 289, "CRIMINAL RECORD"},
        {40, 10, 354, "PAY FINES"},
    };
    for (const Line &l : lines) {
        const WNT_gadget &g = gadget(dc_pol_miss_win, l.gadget);
        EXPECT_STREQ(g.label, l.label) << l.gadget;
        EXPECT_EQ(g.x, l.x) << l.gadget;
        EXPECT_EQ(g.y, l.y) << l.gadget;
    }
    EXPECT_EQ(gadget(dc_pol_miss_win, 40).kind, WN_PRESS_BUTTON);
    EXPECT_EQ(gadget(dc_pol_miss_win, 40).width, 100);
    EXPECT_EQ(gadget(dc_pol_miss_win, 34).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(dcmi_fines_total, 1001000);

    // One short: refused, nothing changes. Exactly the total: paid, cash 0, the record gone.
    ships[0].cash = 1000999;
    dcmi_police_win_cb(0, DCMI_PAY_GADGET);
    EXPECT_STREQ(dc_error_text, "Cannot afford to pay fines");
    EXPECT_EQ(ships[0].cash, 1000999u);
    EXPECT_EQ(ships[0].crime.piracy, 1u);
    ships[0].cash = 1001000;
    dcmi_police_win_cb(0, DCMI_PAY_GADGET);
    EXPECT_EQ(ships[0].cash, 0u);
    EXPECT_EQ(dcmi_fines_total, 0);
    EXPECT_EQ(ships[0].crime.common_assault, 0u);
    EXPECT_EQ(ships[0].crime.piracy, 0u);
    EXPECT_EQ(ships[0].crime.status, 0u);
    for (uint32_t g = DCMI_RECORD_TITLE_GADGET; g <= DCMI_PAY_GADGET; ++g)
        EXPECT_EQ(gadget(dc_pol_miss_win, g).kind, WN_GADGET_UNUSED) << g;
}

// Counts from a saved game can make fines past the i32 range; they are summed in 64 bits
// and shown and charged at most the i32 maximum, and the u32 cash is compared without wrapping.
TEST_F(DockBoardsTest, FinesPastTheCashRangeAreCappedNotWrapped)
{
    set_crime(0, 0, 0, 0, 0, 430);
    dcmi_init();
    EXPECT_EQ(dcmi_fines_total, INT32_MAX);
    EXPECT_STREQ(gadget(dc_pol_miss_win, 30).label, "Police Murder         x 430 \xA3" "2147483647");
    EXPECT_STREQ(gadget(dc_pol_miss_win, 32).label, "                            \xA3" "2147483647");
    ships[0].cash = 0x80000000u; // above the i32 range: must not read as negative
    dcmi_police_win_cb(0, DCMI_PAY_GADGET);
    EXPECT_EQ(ships[0].crime.police_murder, 0u);
    EXPECT_EQ(ships[0].cash, 1u);
}

} // namespace
