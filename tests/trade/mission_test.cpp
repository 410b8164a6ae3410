// Contracts: the clock, employment and ranks, ship fates, ids and registrations, the header, the
// offers of a small star fixture, and the guard over restored tables.
#include "mission_fixture.h"

#include <algorithm>
#include <set>

namespace {

using ClockTest = MissionTest;

TEST_F(ClockTest, OneHourExpiresAtItsSecond3601WithTheForfeit)
{
    // The offer's defaults give a police contract of 3600 seconds.
    MIT_mission *m = accept(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->elapsed, 0u);
    for (int s = 0; s < 3600; ++s)
        tick();
    ASSERT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_user_missions[0].elapsed, 3600u);
    EXPECT_TRUE(mi_test_posted.empty());
    // The 3601st second expires it, posts the forfeit statement and adds a failure to the police
    // record.
    tick();
    EXPECT_EQ(mi_user_mission_count, 0u);
    ASSERT_EQ(mi_test_posted.size(), 1u);
    EXPECT_EQ(mi_test_posted[0].subject, "Contract Statement");
    EXPECT_EQ(mi_test_posted[0].sender, "Police");
    EXPECT_EQ(mi_test_posted[0].text,
              "Re : \nText 7\n\n\nTIME ELAPSED - CONTRACT FORFEIT\n---- -------   -------- -------");
    EXPECT_EQ(kz_ships[0].employment[0].failures, 1u);
}

TEST_F(ClockTest, PauseOverlayAndTheSameSecondStopIt_TheJumpsResetTicks)
{
    accept(1);
    // A repeated call with the same game_seconds does not count again.
    tick();
    mi_update_user_mission_elapsed_time(); // the same second again
    EXPECT_EQ(mi_user_missions[0].elapsed, 1u);
    // Pausing, and then the options overlay, each stop the count for that tick.
    paused = 1;
    tick();
    paused = 0;
    options = 1;
    tick();
    options = 0;
    EXPECT_EQ(mi_user_missions[0].elapsed, 1u);
    tick();
    EXPECT_EQ(mi_user_missions[0].elapsed, 2u);
    // Winding game_seconds back to 0 still counts as a new second, so the count goes from 2 to 3.
    game_seconds = 0; // a jump sets the counter back
    mi_update_user_mission_elapsed_time();
    EXPECT_EQ(mi_user_missions[0].elapsed, 3u);
}

TEST_F(ClockTest, AnExpiryMidWalkLeavesEveryOtherContractItsSecond)
{
    // Slots 1 and 3 expire on this tick, and removing them must not skip or double-count the
    // contracts behind them.
    accept(0, 4, 3600)->elapsed = 10;
    accept(1, 5, 3600)->elapsed = 3600; // expires on this tick
    accept(2, 6, 3600)->elapsed = 20;
    accept(3, 4, 3600)->elapsed = 3600; // and so does the last one
    tick();
    ASSERT_EQ(mi_user_mission_count, 2u);
    EXPECT_EQ(mi_user_missions[0].id, 0u);
    EXPECT_EQ(mi_user_missions[0].elapsed, 11u);
    EXPECT_EQ(mi_user_missions[1].id, 2u);
    EXPECT_EQ(mi_user_missions[1].elapsed, 21u);
    // Two forfeits, and the second failure in a row brings the warning.
    ASSERT_EQ(mi_test_posted.size(), 3u);
    EXPECT_EQ(mi_test_posted[0].subject, "Contract Statement");
    EXPECT_EQ(mi_test_posted[1].subject, "Contract Statement");
    EXPECT_EQ(mi_test_posted[2].subject, "Employment Record");
}

using EmploymentTest = MissionTest;

TEST_F(EmploymentTest, FailuresInARowThenASuccess)
{
    // The navy record (index 1) starts at 20 points, which is the Midshipman rank.
    MIT_employment &e = kz_ships[0].employment[1];
    e.score = 20; // Midshipman
    MIT_mission m = {};
    m.employer = 1;
    std::snprintf(m.sender, sizeof m.sender, "Royal Navy");
    struct Step {
        int32_t outcome, points;
        int32_t score;
        uint32_t failures;
        int32_t failure_points;
        std::vector<std::string> subjects;
        const char *text; // of the last message, when any
    };
    const Step steps[] = {
        {1, 5, 20, 1, 5, {}, nullptr},
        {1, 5, 20, 2, 10, {"Employment Record"}, "You have failed your last two contracts.\nDo not fail us again."},
        {1, 5, 5, 3, 0, {"Employment Record", "Demotion"},
         "\nYour recent disgraceful record has earned your\ndemotion.\n\nNew Rank : Able-Spaceman"},
        {1, 10, 0, 4, 0, {"Employment Record", "Demotion"},
         "\nYour recent disgraceful record has earned your\ndemotion.\n\nNew Rank : None"},
        {-1, 50, 0, 4, 0, {}, nullptr},
        {0, 100, 100, 0, 0, {"Promotion"},
         "Congratulations ! Your recent outstanding record has\nearned your promotion.\n\nNew Rank : Sub-Commander"},
        {0, 3, 103, 0, 0, {}, nullptr},
    };
    int n = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(n++);
        mi_test_posted.clear();
        m.points = s.points;
        mi_update_employment(&m, s.outcome);
        EXPECT_EQ(e.score, s.score);
        EXPECT_EQ(e.failures, s.failures);
        EXPECT_EQ(e.failure_points, s.failure_points);
        ASSERT_EQ(mi_test_posted.size(), s.subjects.size());
        for (size_t i = 0; i < s.subjects.size(); ++i)
            EXPECT_EQ(mi_test_posted[i].subject, s.subjects[i]);
        if (s.text) {
            EXPECT_EQ(mi_test_posted.back().text, s.text);
        }
    }
    // Only the employer's own record changes.
    EXPECT_EQ(kz_ships[0].employment[0].score, 0); // the police record untouched
}

TEST_F(EmploymentTest, TheFourthFailureNamesItsCountAndSumsDoNotWrap)
{
    MIT_employment &e = kz_ships[0].employment[0];
    e.score = INT32_MAX;
    e.failures = 3;
    e.failure_points = INT32_MAX;
    MIT_mission m = {};
    m.points = INT32_MAX;
    // The failure subtracts INT32_MAX points, and the score stops at 0 instead of wrapping.
    mi_update_employment(&m, 1);
    EXPECT_EQ(e.failures, 4u);
    EXPECT_EQ(e.score, 0);
    ASSERT_FALSE(mi_test_posted.empty());
    EXPECT_EQ(mi_test_posted[0].text, "You have failed your last 4 contracts.\nYour unreliability has been noted.");
    e.score = INT32_MAX;
    // INT32_MAX plus INT32_MAX would overflow, so the score stays at INT32_MAX.
    mi_update_employment(&m, 0);
    EXPECT_EQ(e.score, INT32_MAX);
}

TEST_F(EmploymentTest, RankBoundaries)
{
    struct Case {
        int32_t score;
        uint32_t rank;
        const char *police, *navy;
    };
    // The rank thresholds are 5, 15, 30, 60 and 100, and a negative score reads as rank 0.
    const Case cases[] = {{0, 0, "None", "None"},
                          {4, 0, "None", "None"},
                          {5, 1, "Constable", "Able-Spaceman"},
                          {14, 1, "Constable", "Able-Spaceman"},
                          {15, 2, "Sergeant", "Midshipman"},
                          {30, 3, "Inspector", "Sub-Lieutenant"},
                          {59, 3, "Inspector", "Sub-Lieutenant"},
                          {60, 4, "Chief Inspector", "Lieutenant"},
                          {99, 4, "Chief Inspector", "Lieutenant"},
                          {100, 5, "Superintendent", "Sub-Commander"},
                          {INT32_MAX, 5, "Superintendent", "Sub-Commander"},
                          {-7, 0, "None", "None"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        kz_ships[3].employment[0].score = kz_ships[3].employment[1].score = c.score;
        char name[MI_NAME_SIZE];
        EXPECT_EQ(mi_det_rank(3, 0, name), c.rank);
        EXPECT_STREQ(name, c.police);
        EXPECT_EQ(mi_det_rank(3, 1, name), c.rank);
        EXPECT_STREQ(name, c.navy);
        // A null name buffer is allowed, and the rank is still returned.
        EXPECT_EQ(mi_det_rank(3, 1, nullptr), c.rank);
    }
    char name[MI_NAME_SIZE] = "x";
    // Employer 2 gives rank 0 and the name "None".
    EXPECT_EQ(mi_det_rank(3, 2, name), 0u);
    EXPECT_STREQ(name, "None");
}

using FateTest = MissionTest;

TEST_F(FateTest, FatesByEventResponsibleShipAndRace)
{
    struct Case {
        bool destroyed;
        int32_t who;
        int32_t race;
        uint32_t fate;
    };
    // who is the responsible ship (0 the player, -1 none); race is the system's race. A capture in
    // a race-1 or race -1 system counts as by aliens, and a player's loss with no responsible ship
    // (-1) in a race-1 system is a third-party loss.
    const Case cases[] = {
        {true, 0, 0, MI_FATE_DESTROYED},         {true, 5, 0, MI_FATE_DESTROYED_3RD},
        {true, -1, 1, MI_FATE_DESTROYED_3RD},    {false, 0, 0, MI_FATE_CAPTURED},
        {false, 0, 1, MI_FATE_CAPTURED_ALIENS},  {false, 0, -1, MI_FATE_CAPTURED_ALIENS},
        {false, 7, 0, MI_FATE_CAPTURED_3RD},     {false, -1, 0, MI_FATE_CAPTURED_3RD},
        {false, 7, 1, MI_FATE_CAPTURED_ALIENS_3RD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.destroyed << " " << c.who << " " << c.race);
        mi_user_mission_count = mi_user_mission_next = 0;
        MIT_mission *m = accept(9, 0);
        m->ship_count = 2;
        m->ships[1].ship = 42;
        // The link's second value is the entry index, so ship 42 is entry 1 of contract 9.
        kz_ships[42].contract_links[0] = 9;
        kz_ships[42].contract_links[1] = 1;
        sl_system_state.race = c.race;
        if (c.destroyed)
            mi_ship_destroyed(42, c.who);
        else
            mi_ship_salvaged(42, c.who);
        EXPECT_EQ(m->ships[1].fate, c.fate);
        EXPECT_EQ(m->ships[0].fate, 0u);
        // A ship is accounted for once: a later event changes nothing.
        mi_ship_destroyed(42, c.who == 0 ? 3 : 0);
        EXPECT_EQ(m->ships[1].fate, c.fate);
    }
}

TEST_F(FateTest, EntriesBeyondTheShipCountAndUnknownContractsAreDropped)
{
    MIT_mission *m = accept(4, 0);
    m->ship_count = 1;
    // Entry 1 is beyond a ship count of 1, so the event is dropped.
    kz_ships[10].contract_links[0] = 4;
    kz_ships[10].contract_links[1] = 1; // beyond the count
    mi_ship_destroyed(10, 0);
    EXPECT_EQ(m->ships[1].fate, 0u);
    // A huge entry index is dropped in the same way.
    kz_ships[10].contract_links[1] = 1000000;
    mi_ship_destroyed(10, 0);
    kz_ships[11].contract_links[0] = 77; // no such contract
    kz_ships[11].contract_links[1] = 0;
    mi_ship_salvaged(11, 0);
    EXPECT_EQ(m->ships[0].fate, 0u);
    // A ship index beyond the table is ignored.
    mi_ship_destroyed(KZ_MAX_SHIPS + 5, 0); // no such ship
    // The contract's ships are released with it.
    kz_ships[12].contract_links[0] = 4;
    // Only the ships linked to contract 4 are released; ship 11's link to 77 stays.
    mi_release_mission_ships(4);
    EXPECT_EQ(kz_ships[10].contract_links[0], -1);
    EXPECT_EQ(kz_ships[12].contract_links[0], -1);
    EXPECT_EQ(kz_ships[11].contract_links[0], 77);
}

TEST_F(FateTest, ThePurgeSquadronTakesTheShipsAtLargeOnceAndFollowsTheirFates)
{
    std::vector<KZSHT_squadron_ship> squadron(KZ_MAX_SHIPS);
    KZSHT_squadron_ship *saved = kzshsq_squadron_ships;
    uint32_t saved_count = kzshsq_squadron_count;
    kzshsq_squadron_ships = squadron.data();
    kzshsq_squadron_count = 0;
    MIT_mission m = {};
    m.ship_count = 3;
    const uint32_t indices[3] = {20, 21, 22};
    for (int i = 0; i < 3; ++i) {
        m.ships[i].ship = indices[i];
        kz_ships[indices[i]].purpose = static_cast<uint8_t>(8 + i);
    }
    // Ship 21 is already lost, so only ships 20 and 22 join the squadron, each keeping its purpose
    // (22 keeps purpose 10).
    m.ships[1].fate = MI_FATE_DESTROYED;
    mi_create_squadron_ships(&m);
    ASSERT_EQ(kzshsq_squadron_count, 2u);
    EXPECT_EQ(squadron[0].ship, 20u);
    EXPECT_EQ(squadron[1].ship, 22u);
    EXPECT_EQ(squadron[1].purpose, 10u);
    mi_create_squadron_ships(&m); // a squadron already there: nothing added
    EXPECT_EQ(kzshsq_squadron_count, 2u);
    m.ships[2].fate = MI_FATE_DESTROYED_3RD;
    m.ship_count = 1000; // a saved count beyond the entries
    // The fates are copied up to the entries that exist, so the squadron slot for ship 22 takes
    // its third-party loss.
    mi_update_squadron_ships(&m);
    EXPECT_EQ(squadron[0].state, 0u);
    EXPECT_EQ(squadron[1].state, MI_FATE_DESTROYED_3RD);
    kzshsq_squadron_ships = saved;
    kzshsq_squadron_count = saved_count;
}

using OfferTest = MissionTest;

TEST_F(OfferTest, IdsAreTheSmallestFreeInBothTables)
{
    // Ids are the smallest not in use in either the offer table or the held table.
    EXPECT_EQ(mi_det_mission_id(), 0u);
    accept(0);
    offer(1);
    offer(3);
    EXPECT_EQ(mi_det_mission_id(), 2u);
    offer(2);
    EXPECT_EQ(mi_det_mission_id(), 4u);
    miwn_delete_mission(0);
    // Deleting held contract 0 frees id 0 again.
    EXPECT_EQ(mi_det_mission_id(), 0u);
    // An offer beyond the count is not in use.
    offers[mi_system_mission_count].id = 0;
    EXPECT_EQ(mi_det_mission_id(), 0u);
}

TEST_F(OfferTest, RegistrationsDrawCharacters157InOrder)
{
    mt_seed(12345);
    char reg[8] = {};
    // Three draws, in order: the first letter is 'B' + 2 × (a % 12), for example a % 12 = 3 gives
    // 'H'; then a digit from b % 10 after "BB-"; then '1' from the second argument; then a digit
    // from c % 10.
    mi_create_registration(27, 1, reg);
    mt_seed(12345);
    uint32_t a = mt_rand(), b = mt_rand(), c = mt_rand();
    EXPECT_EQ(reg[0], static_cast<char>('B' + 2 * (a % 12)));
    EXPECT_EQ(std::string(reg + 1, 4), "BB-" + std::string(1, static_cast<char>('0' + b % 10)));
    EXPECT_EQ(reg[5], '1');
    EXPECT_EQ(reg[6], static_cast<char>('0' + c % 10));
    EXPECT_EQ(reg[7], '\0'); // seven characters, nothing more written
    // Any draw gives one of the twelve letters B, D, F through X.
    for (int i = 0; i < 200; ++i) {
        mi_create_registration(0, 9, reg);
        EXPECT_NE(std::string("BDFHJLNPRTVX").find(reg[0]), std::string::npos);
    }
}

// Six stars: the human home at the origin, four near it and one far; the alien home far off.
class OfferStarsTest : public MissionTest {
protected:
    void SetUp() override
    {
        // Six stars on the x axis around the human home. Planet 1 has a station and cities, planet
        // 2 a station only and planet 3 cities only, so only planet 1 should offer.
        MissionTest::SetUp();
        saved_db = gl_galaxy_db, saved_count = gl_star_count, saved_near = gl_near_indexes;
        saved_border = gl_border_indexes, saved_border_count = gl_border_star_count;
        saved_human = gl_human_home_star_id, saved_alien = gl_alien_home_star_id;
        saved_planets = sl_planets;
        const float xs[6] = {0.0f, 3.0f, 4.0f, 8.0f, 12.0f, 200.0f};
        stars.assign(6, GLT_galaxy_db{});
        for (int i = 0; i < 6; ++i) {
            stars[i].hip_id = 100 + i;
            stars[i].x = xs[i];
            stars[i].distance = xs[i];
            stars[i].constellation = stars[i].greek = stars[i].flamsteed = 0xFFFF;
            stars[i].hd_id = stars[i].aux_id = -1;
            stars[i].dm_id = 0xFFFFFFFFu;
            near[i] = i;
        }
        std::snprintf(stars[1].name, sizeof stars[1].name, "Barnard");
        gl_galaxy_db = stars.data();
        gl_star_count = 6;
        gl_near_indexes = near;
        // The border list holds stars 5 and 4, but its count stays 0 until a test turns it on.
        gl_border_indexes = border;
        gl_border_star_count = 0;
        gl_human_home_star_id = 0;
        gl_alien_home_star_id = 5;
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        for (PLT_planet &p : planets)
            p.station_kind = p.station_index = -1;
        sl_planets = planets.data();
        sl_system_state.planet_count = 4;
        // Hip id 100 is star 0, so the current system is the human home.
        sl_system_state.hip_id = 100;
        planets[1].station_kind = 0, planets[1].city_count = 2; // offers
        planets[2].station_kind = 0;                          // a station, no cities
        planets[3].city_count = 3;                            // cities, no station
    }
    void TearDown() override
    {
        gl_galaxy_db = saved_db, gl_star_count = saved_count, gl_near_indexes = saved_near;
        gl_border_indexes = saved_border, gl_border_star_count = saved_border_count;
        gl_human_home_star_id = saved_human, gl_alien_home_star_id = saved_alien;
        sl_planets = saved_planets;
        MissionTest::TearDown();
    }
    std::vector<GLT_galaxy_db> stars;
    std::vector<PLT_planet> planets;
    int32_t near[6] = {}, border[2] = {5, 4};
    GLT_galaxy_db *saved_db = nullptr;
    uint32_t saved_count = 0, saved_border_count = 0;
    int32_t *saved_near = nullptr, *saved_border = nullptr;
    int saved_human = -1, saved_alien = -1;
    PLT_planet *saved_planets = nullptr;
};

TEST_F(OfferStarsTest, OnlyStationPlanetsWithCitiesOfferAndDestinationsLieWithin10)
{
    std::set<int32_t> destinations;
    // Forty clock values give forty generations, each regenerating the offer table from its own
    // seed.
    for (int64_t clock = 1700000000; clock < 1700000040; ++clock) {
        host_fix_wall_time(clock);
        mi_create_system_missions();
        EXPECT_EQ(mi_near_counts[0], 5u); // 0, 3, 4, 8 and 12 parsecs
        EXPECT_EQ(mi_near_counts[1], 4u);
        EXPECT_EQ(mi_near_counts[2], 3u);
        EXPECT_LE(mi_system_mission_count, 13u);
        for (uint32_t i = 0; i < mi_system_mission_count; ++i) {
            const MIT_mission &m = mi_system_missions[i];
            EXPECT_EQ(m.id, i);
            EXPECT_EQ(m.origin_planet, 1);
            EXPECT_EQ(m.origin_star, 0u);
            EXPECT_LT(m.kind, 7u);
            EXPECT_TRUE(m.kind != 5 && m.kind != 6); // every destination is human
            if (m.kind == 2) {
                EXPECT_NE(m.star, 0); // a purge never names the current system
            }
            destinations.insert(m.star);
        }
    }
    // Fewer than 5 stars within 5 parsecs: destinations are drawn among the 4 within 10.
    EXPECT_EQ(destinations, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(OfferStarsTest, TheSameClockGivesTheSameOffersAndNoBorderStarsNoStarOffers)
{
    mi_create_system_missions();
    std::vector<MIT_mission> first(mi_system_missions, mi_system_missions + mi_system_mission_count);
    // The same fixed clock reseeds the same way, so the offers are identical byte for byte.
    mi_create_system_missions();
    ASSERT_EQ(mi_system_mission_count, first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::memcmp(&first[i], &mi_system_missions[i], sizeof(MIT_mission)), 0);
    // With border stars the navy offers for them at every dock; star 4 is human, 5 alien.
    gl_border_star_count = 2;
    mi_create_system_missions();
    uint32_t star_offers = 0;
    for (uint32_t i = 0; i < mi_system_mission_count; ++i) {
        const MIT_mission &m = mi_system_missions[i];
        // An offer with no origin planet (-1) is a border-star offer.
        if (m.origin_planet != -1)
            continue;
        ++star_offers;
        EXPECT_EQ(m.employer, 1u);
        EXPECT_TRUE(m.star == 4 || m.star == 5);
    }
    EXPECT_GT(star_offers, 0u);
}

// The offers draw from a clock-seeded sequence; the arrival's later draws must not depend on it.
TEST_F(OfferStarsTest, TheGeneratorComesBackAsItWas)
{
    mt_seed(4242);
    mi_create_system_missions();
    ASSERT_GT(mi_system_mission_count, 0u);
    // The generation seeds from the clock, but the caller's seed of 4242 is put back afterwards.
    EXPECT_EQ(mt_rand_state, 4242u);
}

TEST_F(OfferStarsTest, OutsideHumanSpaceTheLastOffersStay)
{
    mi_create_system_missions();
    uint32_t count = mi_system_mission_count;
    ASSERT_GT(count, 0u);
    // Planet 2 gains cities so that a regeneration would change the offers; outside human space
    // the count stays as before.
    for (int32_t race : {1, -1}) {
        sl_system_state.race = race;
        planets[2].city_count = 5;
        mi_create_system_missions();
        EXPECT_EQ(mi_system_mission_count, count);
    }
}

TEST_F(OfferStarsTest, TheHeader)
{
    MIT_mission m = {};
    m.star = 1;
    m.planet = UINT32_MAX;
    m.duration = 7200;
    m.reward = 1500;
    m.rank = 2;
    m.employer = 1;
    mi_create_mission_header(&m);
    // The distance prints with six decimals, 7200 seconds prints as 2 Hours, and rank 2 for the
    // navy reads Midshipman.
    EXPECT_STREQ(m.text, "\n\nDestination System : Barnard  - ( Hi101)\nDistance           : 3.000000 Parsecs"
                         "\nDuration           : 2 Hours\nReward             : \xA3" "1500 "
                         "\nRequired Rank      : Midshipman \n\n\nDESCRIPTION\n-----------");
    // A catalogue-number name has no suffix; any employer but the navy reads the police ranks.
    m.star = 2;
    // Employer 7 reads the police ranks, so rank 2 is Sergeant; star 2 has no name and prints as
    // "Hi102", built from its hip id.
    m.employer = 7;
    mi_create_mission_header(&m);
    EXPECT_NE(std::strstr(m.text, "Destination System : Hi102\n"), nullptr);
    EXPECT_NE(std::strstr(m.text, "Required Rank      : Sergeant "), nullptr);
    // With no star, the destination lines are left out.
    m.star = -1;
    mi_create_mission_header(&m);
    EXPECT_EQ(std::strstr(m.text, "Destination System"), nullptr);
}

TEST_F(OfferStarsTest, APlanetDrawNeedsMoreThanRecord0)
{
    std::vector<PLT_planet> table(MI_MISSION_PLANETS);
    PLT_planet *saved = mi_mission_planets;
    mi_mission_planets = table.data();
    MIT_mission m = {};
    m.planet = UINT32_MAX;
    // Record 0 is never drawn, so a count of 0 or 1 has no planet to give and returns 1.
    for (uint32_t count : {0u, 1u}) {
        mi_mission_planet_count = count;
        EXPECT_EQ(mi_det_destination_planet(&m, nullptr), 1);
    }
    mi_mission_planet_count = 3;
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(mi_det_destination_planet(&m, nullptr), 0);
        EXPECT_TRUE(m.planet == 1 || m.planet == 2);
    }
    // A filter that rejects every planet also returns 1.
    EXPECT_EQ(mi_det_destination_planet(&m, [](const PLT_planet *) { return false; }), 1);
    mi_mission_planets = saved;
    mi_mission_planet_count = 0;
}

// The destination planets come from a preview build with the last build's time value; a count
// beyond the table is cut to it.
int32_t preview_star = -1;
uint32_t preview_time = 0;
void fake_preview(int32_t star, PLT_planet *planets, uint32_t *count, uint32_t time_value)
{
    preview_star = star;
    preview_time = time_value;
    planets[1].number = 1;
    *count = 40;
}

TEST_F(MissionTest, MissionPlanetsAreAPreviewBuild)
{
    std::vector<PLT_planet> table(MI_MISSION_PLANETS);
    PLT_planet *saved = mi_mission_planets;
    mi_mission_planets = table.data();
    // With no preview hook set, the build returns 1.
    EXPECT_EQ(mi_build_mission_planets(3), 1); // nothing connected to build with
    uint32_t jump_time = 77;
    tr_app.jump_time = &jump_time;
    // The hook receives the star and the value behind tr_app.jump_time.
    tr_app.preview_system = fake_preview;
    EXPECT_EQ(mi_build_mission_planets(3), 0);
    EXPECT_EQ(preview_star, 3);
    EXPECT_EQ(preview_time, 77u);
    EXPECT_EQ(mi_mission_planet_count, static_cast<uint32_t>(MI_MISSION_PLANETS));
    mi_mission_planets = saved;
    mi_mission_planet_count = 0;
}

TEST_F(MissionTest, ARestoredTableOutOfBoundsIsEmptied)
{
    accept(0);
    accept(1);
    EXPECT_EQ(mi_check_restored(), 1);
    struct Damage {
        uint32_t count, next, selected, offers;
    };
    // The damaged cases are a contract count of 101, a next value of 3 with only 2 contracts, and
    // 201 offers; each empties both tables and returns 0.
    for (const Damage &d : {Damage{101, 1, 0, 0}, Damage{2, 3, 0, 0}, Damage{2, 2, 0, 201}}) {
        mi_user_mission_count = d.count, mi_user_mission_next = d.next, miwn_selected_row = d.selected;
        mi_system_mission_count = d.offers;
        EXPECT_EQ(mi_check_restored(), 0);
        EXPECT_EQ(mi_user_mission_count, 0u);
        EXPECT_EQ(mi_system_mission_count, 0u);
    }
    accept(5);
    // A text filled to the end with no terminator is rejected as well.
    std::memset(mi_user_missions[0].text, 'x', sizeof mi_user_missions[0].text);
    EXPECT_EQ(mi_check_restored(), 0);
}

// The selected row is not saved: one past the loaded contracts moves to the newest, and the
// contracts stay.
TEST_F(MissionTest, ASelectedRowPastTheRestoredContractsMovesToTheNewestAndTheyStay)
{
    accept(0);
    accept(1);
    // Rows 2, 4 and 99 all lie at or past the two contracts, and each resets the selection to 0.
    for (uint32_t row : {2u, 4u, 99u}) {
        miwn_selected_row = row;
        EXPECT_EQ(mi_check_restored(), 1) << row;
        EXPECT_EQ(mi_user_mission_count, 2u);
        EXPECT_EQ(miwn_selected_row, 0u);
    }
    // Row 1 is a valid row and is left as it is.
    miwn_selected_row = 1;
    EXPECT_EQ(mi_check_restored(), 1);
    EXPECT_EQ(miwn_selected_row, 1u);
}

} // namespace
