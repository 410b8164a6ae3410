// A small world for the contract tests: the player's ship, the contract tables, an inbox that
// records what is posted, and a few stars around a human home (alien home far off).
#pragma once
#include "base/clock.h"
#include "base/maths.h"
#include "base/pool.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "trade/trade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// One captured post, held as std::string copies so the record stays readable after the caller's
// buffers are reused or freed.
struct PostedMessage {
    std::string subject, sender, text;
};
// Shared by every test in the program; SetUp clears it so each test starts with an empty inbox and
// can index the first post at [0].
inline std::vector<PostedMessage> mi_test_posted;
// Installed as kz_post_message in SetUp; posts are appended in call order, so tests read the first
// with [0] and the newest with back().
inline void mi_test_post(const char *subject, const char *sender, const char *text)
{
    mi_test_posted.push_back({subject, sender, text});
}

class MissionTest : public ::testing::Test {
protected:
    // Points the contract tables, the ship table, the text buffer and the post hook at storage
    // owned by this fixture, keeping the previous pointers so TearDown can put them back.
    void SetUp() override
    {
        ships.assign(KZ_MAX_SHIPS, KZSHT_ship{});
        // Both links start at -1, the same value mi_release_mission_ships leaves behind; tests put
        // a contract id in [0] and an entry index in [1].
        for (KZSHT_ship &s : ships)
            s.contract_links[0] = s.contract_links[1] = -1;
        // kz_ships aliases the vector's storage, so ships must not be resized while a test runs or
        // the global would dangle.
        kz_ships = ships.data();
        offers.assign(MI_MAX_SYSTEM_MISSIONS, MIT_mission{});
        held.assign(MI_MAX_USER_MISSIONS, MIT_mission{});
        mi_system_missions = offers.data();
        mi_user_missions = held.data();
        mi_system_mission_count = mi_user_mission_count = mi_user_mission_next = 0;
        miwn_selected_row = 0;
        miwn_mission_text[0] = '\0';
        mi_last_second = 0;
        game_seconds = 0;
        text_buffer.assign(IN_TEXT_BUFFER_SIZE, '\0');
        saved_text_buffer = ut_text_buffer;
        ut_text_buffer = text_buffer.data();
        saved_post = kz_post_message;
        kz_post_message = mi_test_post;
        mi_test_posted.clear();
        saved_state = sl_system_state;
        // tr_app is reset first and then pointed at this fixture's paused and options bytes, so a
        // test can stop the contract clock just by writing those fields.
        tr_app = {};
        tr_app.paused = &paused;
        tr_app.options_active = &options;
        paused = options = 0;
        sl_system_state.race = 0;
        sl_system_state.star = 0;
        // A fixed wall time keeps the clock-seeded offer generation repeatable from run to run.
        host_fix_wall_time(1700000000); // 2023-11-14 22:13:20 UTC
    }
    void TearDown() override
    {
        // The tables are nulled because the vectors that back them are destroyed with the fixture.
        kz_ships = nullptr;
        mi_system_missions = mi_user_missions = nullptr;
        mi_system_mission_count = mi_user_mission_count = mi_user_mission_next = 0;
        ut_text_buffer = saved_text_buffer;
        kz_post_message = saved_post;
        tr_app = {};
        sl_system_state = saved_state;
        host_release_wall_time();
    }
    // An offer in the next offer slot; kind 4 (no ships) unless told otherwise.
    MIT_mission &offer(uint32_t id, uint32_t kind = 4, uint32_t duration = 3600)
    {
        // mi_system_mission_count is advanced here, so the new offer is counted as soon as it is
        // written.
        MIT_mission &m = offers[mi_system_mission_count++];
        m = {};
        m.id = id;
        m.kind = kind;
        m.duration = duration;
        m.points = 1;
        // A star of -1 means no destination; TheHeader shows that such a contract prints no
        // destination line.
        m.star = -1;
        std::snprintf(m.title, sizeof m.title, "Offer %u", id);
        std::snprintf(m.sender, sizeof m.sender, "Police");
        // The leading newline is kept in the forfeit statement, which reads "Re : " followed by
        // this text.
        std::snprintf(m.text, sizeof m.text, "\nText %u", id);
        return m;
    }
    // Accepts a new offer with that id.
    MIT_mission *accept(uint32_t id, uint32_t kind = 4, uint32_t duration = 3600)
    {
        // miwn_add_mission takes the offer with this id into the held table; the returned pointer
        // comes from a lookup by id in the held table.
        offer(id, kind, duration);
        miwn_add_mission(id);
        return mi_find_user_mission(id);
    }
    void tick()
    {
        // The clock counts a second only when game_seconds differs from the last value it saw, so
        // each tick must change it first.
        ++game_seconds;
        mi_update_user_mission_elapsed_time();
    }
    std::vector<KZSHT_ship> ships;
    std::vector<MIT_mission> offers, held;
    std::vector<char> text_buffer;
    char *saved_text_buffer = nullptr;
    void (*saved_post)(const char *, const char *, const char *) = nullptr;
    uint8_t paused = 0, options = 0;
    SLT_system_state saved_state = {};
};
