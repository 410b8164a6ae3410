// The inbox ring: posting, selection, deletion around the wrap, the stored form and the restore guard.
#include "core/core_init.h"
#include "core/core_main.h"
#include "screens/screens.h"
#include "host/host_system.h"
#include "ui/ui.h"
#include "test_support.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <ctime>
#include <set>
#include <string>

namespace {

// The fake inbox clock is a fixed count of seconds that the tests set through msg_test_time.
int64_t msg_test_time = 0;
int64_t msg_test_clock() { return msg_test_time; }

class MessageTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // TZ is pinned to UTC and applied by tzset, so the fixed times below become the same day
        // and hour in any environment.
        setenv("TZ", "UTC", 1);
        tzset();
        // msg_init runs only while msg_messages is null. The array therefore lives on across
        // tests, and the ring is cleared by hand below.
        if (!msg_messages)
            msg_init();
        std::memset(msg_messages, 0, MSG_MAX_MESSAGES * sizeof(MSGT_message));
        msg_count = msg_next = msg_selected = 0;
        msg_text[0] = '\0';
        msg_test_time = 1183000000; // 28 June 2007, 03:06:40 UTC
        // msg_clock is set so posts take the fixed time instead of the host's wall clock.
        msg_clock = msg_test_clock;
    }
    void TearDown() override
    {
        msg_clock = nullptr;
        TempDirTest::TearDown();
    }
    // Posts a message whose subject is "m" followed by n. Ordering tests use these subjects to
    // tell which message sits on which line.
    static void post(int n)
    {
        char subject[32];
        std::snprintf(subject, sizeof subject, "m%d", n);
        msg_add_message(subject, "Sender", "text");
    }
};

// The first post goes to slot 0 and is selected. Its year moves from 2007 to 2307. The shown text
// is two line feeds, the padded subject, the date and time, the sender line and the body. The list
// line pads the subject and adds only hours and minutes.
TEST_F(MessageTest, FirstPostIsSelectedAndShownWithTheYearMovedOn)
{
    msg_add_message("Contract", "Guild", "Body");
    EXPECT_EQ(msg_count, 1u);
    EXPECT_EQ(msg_selected, 0u);
    EXPECT_EQ(msg_messages[0].year, 2307u);
    EXPECT_EQ(msg_messages[0].month, 6u);
    EXPECT_STREQ(msg_text, "\n\nContract                           28/06/2307 03:06:40\nFrom : Guild\n\nBody");
    EXPECT_STREQ(msg_list[0].text, "Contract                     03:06");
}

// Without a clock of its own the inbox reads the host's wall clock; each post is a dump line with
// its line feeds, backslashes and other bytes escaped.
TEST_F(MessageTest, PostsReadTheWallClockAndAreDumpedEscaped)
{
    // With no msg_clock, the post reads the host wall clock, which is fixed here at 1700000000
    // seconds. That gives year 2323 (2023 + 300), hour 22 and second 20.
    msg_clock = nullptr;
    host_fix_wall_time(1700000000);
    // DEEPFIELD_DUMP names the file that host_dump_open writes to. Every dump line is prefixed
    // with the frame set next, here 12.
    setenv("DEEPFIELD_DUMP", "d.txt", 1);
    ASSERT_EQ(host_dump_open(), 0);
    host_dump_set_frame(12);
    // The literal is split at "\xA3" "5" so the 5 is not read as part of the hex escape.
    msg_add_message("Contract Statement", "Po\\lice", "Re : \nA\tB \xA3" "5");
    host_dump_close();
    unsetenv("DEEPFIELD_DUMP");
    host_release_wall_time();
    EXPECT_EQ(msg_messages[0].year, 2323u);
    EXPECT_EQ(msg_messages[0].hour, 22u);
    EXPECT_EQ(msg_messages[0].second, 20u);
    // Subject and sender are quoted, with the backslash doubled. In the text, the line feed
    // becomes \n, the tab becomes \x09 and byte 0xA3 becomes \xA3.
    EXPECT_EQ(read_file("d.txt"), "12 message \"Contract Statement\" \"Po\\\\lice\" Re : \\nA\\x09B \\xA35\n");
}

// Overlong fields are cut rather than rejected: text keeps 4999 characters, and subject and sender
// keep 30 each.
TEST_F(MessageTest, LongTextsAreCut)
{
    std::string text(6000, 'x');
    std::string subject(40, 's');
    msg_add_message(subject.c_str(), subject.c_str(), text.c_str());
    EXPECT_EQ(std::strlen(msg_messages[0].text), 4999u);
    EXPECT_EQ(std::strlen(msg_messages[0].subject), 30u);
    EXPECT_EQ(std::strlen(msg_messages[0].sender), 30u);
}

TEST_F(MessageTest, SelectionFollowsItsMessageAndTheHundredAndFirstDropsTheOldest)
{
    for (int i = 0; i < 7; ++i)
        post(i);
    msg_selected = 5;
    uint32_t slot = msg_list[5].id;
    post(7);
    EXPECT_EQ(msg_selected, 6u);
    EXPECT_EQ(msg_list[6].id, slot);
    for (int i = 8; i < 101; ++i)
        post(i);
    EXPECT_EQ(msg_count, 100u);
    EXPECT_EQ(msg_next, 1u);
    EXPECT_STREQ(msg_messages[0].subject, "m100");
    EXPECT_STREQ(msg_list[99].text, "m1                           03:06");
    EXPECT_EQ(msg_selected, 99u);
}

TEST_F(MessageTest, DeletingTheSelectedLastLineSelectsTheLineAbove)
{
    for (int i = 0; i < 3; ++i)
        post(i);
    msg_selected = 2;
    msg_delete_message(msg_list[2].id);
    EXPECT_EQ(msg_count, 2u);
    EXPECT_EQ(msg_selected, 1u);
    EXPECT_NE(std::strstr(msg_text, "m1"), nullptr);
    msg_delete_message(msg_list[0].id);
    msg_delete_message(msg_list[0].id);
    EXPECT_EQ(msg_count, 0u);
    EXPECT_EQ(msg_next, 0u);
    EXPECT_STREQ(msg_text, "");
}

TEST_F(MessageTest, AWrappedRingListsEachMessageOnceAfterADeletion)
{
    for (int i = 0; i < 130; ++i)
        post(i);
    msg_delete_message(msg_list[40].id); // m89
    ASSERT_EQ(msg_count, 99u);
    std::set<std::string> seen;
    int expected = 129;
    for (uint32_t i = 0; i < msg_count; ++i, --expected) {
        if (expected == 89)
            --expected;
        char want[16];
        std::snprintf(want, sizeof want, "m%d", expected);
        EXPECT_STREQ(msg_messages[msg_list[i].id].subject, want) << "line " << i;
        seen.insert(msg_messages[msg_list[i].id].subject);
    }
    EXPECT_EQ(seen.size(), 99u);
}

// The stored form has fixed offsets: 'S' of the subject at byte 31, the year as little-endian
// bytes 84 and 85, and the text from byte 88. The 5000 'z' bytes leave no terminator in the text
// field, but the read still stops at 4999 characters.
TEST_F(MessageTest, StoredFormRoundTripsAndTheRestoreGuardRefusesBadCounters)
{
    msg_add_message("Subject", "Sender", "Text");
    uint8_t bytes[MSG_RECORD_SIZE];
    msg_write_message(&msg_messages[0], bytes);
    EXPECT_EQ(bytes[31], 'S');
    EXPECT_EQ(bytes[84] | bytes[85] << 8, 2307);
    EXPECT_EQ(bytes[88], 'T');
    std::memset(bytes + 88, 'z', 5000);
    MSGT_message back;
    msg_read_message(bytes, &back);
    EXPECT_EQ(std::strlen(back.text), 4999u);

    EXPECT_EQ(msg_check_restored(), 1);
    // A count over 100 or a msg_next of 100 is refused, and the refusal empties the inbox.
    struct { uint32_t count, next, selected; } bad[] = {{101, 0, 0}, {5, 100, 0}};
    for (auto &b : bad) {
        msg_count = b.count;
        msg_next = b.next;
        msg_selected = b.selected;
        EXPECT_EQ(msg_check_restored(), 0);
        EXPECT_EQ(msg_count, 0u);
    }
    msg_add_message("a", "b", "c");
    // A sender of 31 'q' bytes with no terminator also fails the guard.
    std::memset(msg_messages[0].sender, 'q', 31);
    EXPECT_EQ(msg_check_restored(), 0);
}

// A save holds records 0 to count-1 and the ring position: a wrapped ring with a message deleted
// comes back whole, every line the same message, when the records are written oldest first.
TEST_F(MessageTest, AWrappedInboxWithADeletionSurvivesTheSavedRecords)
{
    for (int i = 0; i < 105; ++i) {
        char subject[16];
        std::snprintf(subject, sizeof subject, "m%d", i);
        msg_add_message(subject, "Sender", "Text");
    }
    msg_delete_message(msg_list[40].id);
    ASSERT_EQ(msg_count, 99u);
    std::vector<std::string> before;
    for (uint32_t i = 0; i < msg_count; ++i)
        before.push_back(msg_messages[msg_list[i].id].subject);
    const uint32_t count = msg_count;
    std::vector<uint8_t> records(count * MSG_RECORD_SIZE);
    // msg_saved_slot turns record index i into the ring slot that should be written i-th, oldest
    // first.
    for (uint32_t i = 0; i < count; ++i)
        msg_write_message(&msg_messages[msg_saved_slot(i)], &records[i * MSG_RECORD_SIZE]);

    std::memset(msg_messages, 0, MSG_MAX_MESSAGES * sizeof(MSGT_message));
    for (uint32_t i = 0; i < count; ++i)
        msg_read_message(&records[i * MSG_RECORD_SIZE], &msg_messages[i]);
    msg_count = count;
    // The reloaded records fill slots 0 to 98, so msg_next is 99 and the ring has not wrapped.
    msg_next = count % MSG_MAX_MESSAGES;
    msg_selected = 0;
    ASSERT_EQ(msg_check_restored(), 1);
    msg_build_list();
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(before[i], msg_messages[msg_list[i].id].subject) << "line " << i;
}

// The file holds no selection, so a loaded inbox may be smaller than the running game's selection:
// the selection moves to the newest message and the loaded messages stay.
TEST_F(MessageTest, ASelectionPastTheRestoredInboxMovesToTheNewestAndTheMessagesStay)
{
    for (const char *s : {"m1", "m2", "m3"})
        msg_add_message(s, "Sender", "Text");
    for (uint32_t selected : {3u, 4u, 99u, 100u, 0xFFFFFFFFu}) {
        msg_selected = selected;
        EXPECT_EQ(msg_check_restored(), 1) << selected;
        EXPECT_EQ(msg_count, 3u);
        EXPECT_EQ(msg_next, 3u);
        EXPECT_EQ(msg_selected, 0u);
    }
    msg_build_list();
    msg_show_message();
    EXPECT_STREQ(msg_messages[msg_list[0].id].subject, "m3");
    EXPECT_NE(std::strstr(msg_text, "m3"), nullptr);
    msg_selected = 2;
    EXPECT_EQ(msg_check_restored(), 1);
    EXPECT_EQ(msg_selected, 2u); // a selection that names a message is kept
}

} // namespace

// The galactic map builds its messages window before the inbox starts: a post still reaches its list.
TEST_F(MessageTest, AWindowBuiltBeforeTheInboxStartsIsRefreshed)
{
    auto window = std::make_unique<WNT_window>();
    // The window is registered before msg_init runs. Later posts must still update its list gadget
    // 10, whose height and b.u both follow the message count.
    msg_init_win(window.get(), nullptr, nullptr, nullptr);
    msg_init();
    msg_clock = msg_test_clock;
    post(1);
    post(2);
    const WNT_gadget &list = window->panes[0].body.gadgets[10];
    EXPECT_EQ(list.height, 2);
    EXPECT_EQ(list.b.u, 2u);
    // This unregisters the window before the unique_ptr destroys it.
    msg_forget_windows();
}

// M in flight opens the cockpit's messages window: the list and the delete button act on the inbox
// as on every other screen's.
TEST_F(MessageTest, TheCockpitWindowListsAPostAndDeletesItFromTheInbox)
{
    // The cockpit's messages window is ninth in scwn_win_list and is linked between the ship
    // window and the mission window. It starts hidden and has a close icon.
    scwn_init();
    ASSERT_NE(scwn_salvage_win, nullptr);
    EXPECT_STREQ(scwn_msg_win.title, "MESSAGES");
    EXPECT_EQ(scwn_msg_win.width, 765);
    EXPECT_EQ(scwn_msg_win.height, 500);
    EXPECT_EQ(scwn_msg_win.hidden, 1u);
    EXPECT_EQ(scwn_msg_win.close_icon, 1u);
    EXPECT_EQ(scwn_msg_win.next, &scwn_mission_win);
    EXPECT_EQ(scwn_msg_win.previous, &scwn_ship_win);
    EXPECT_EQ(scwn_win_list[8], &scwn_msg_win);

    post(1);
    post(2);
    const WNT_pane_body &panes = scwn_msg_win.panes[0].body;
    const WNT_gadget &list = panes.gadgets[10];
    EXPECT_EQ(list.kind, WN_LIST);
    EXPECT_EQ(list.b.u, 2u);
    EXPECT_EQ(list.height, 2);
    const WNT_gadget &remove = panes.gadgets[MSG_DELETE_GADGET];
    EXPECT_EQ(remove.kind, WN_PUSH_BUTTON);
    EXPECT_STREQ(remove.label, "DELETE MESSAGE");
    // The text pane points at msg_text itself, so the shown message changes without copying.
    EXPECT_EQ(scwn_msg_win.panes[1].body.text.text, msg_text);
    EXPECT_EQ(list.c.u, 1u); // the selection stayed on the first post, now the second line
    EXPECT_NE(std::strstr(msg_text, "m1"), nullptr);

    ASSERT_NE(remove.callback, nullptr);
    remove.callback(0, MSG_DELETE_GADGET);
    EXPECT_EQ(msg_count, 1u);
    EXPECT_EQ(list.b.u, 1u);
    EXPECT_STREQ(msg_messages[msg_list[0].id].subject, "m2");
    remove.callback(0, MSG_DELETE_GADGET);
    EXPECT_EQ(msg_count, 0u);
    EXPECT_EQ(list.b.u, 0u);
    EXPECT_STREQ(msg_text, "");
    msg_forget_windows();
}
