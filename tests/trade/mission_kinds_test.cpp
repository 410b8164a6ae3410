// The seven contract kinds: what each offer holds, the race and purge refusals, the settlement
// tables by fate, the clan's bonus, the purge's count, deliveries and reconnaissance visits.
#include "mission_fixture.h"
#include "base/log.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace {

// Seven stars: the human home at the origin, four near it, the alien home far off (5) and a
// nobody's star between (6).
class KindsTest : public MissionTest {
protected:
    // Saves every global the creators read and installs seven stars lying on the x axis, each with
    // a distance equal to its x, so star i lies xs[i] parsecs from the human home.
    void SetUp() override
    {
        MissionTest::SetUp();
        saved_db = gl_galaxy_db, saved_count = gl_star_count, saved_near = gl_near_indexes;
        saved_human = gl_human_home_star_id, saved_alien = gl_alien_home_star_id;
        saved_planets = sl_planets, saved_explore = gl_explore_db;
        saved_mission_planets = mi_mission_planets;
        const float xs[7] = {0.0f, 3.0f, 4.0f, 8.0f, 12.0f, 200.0f, 100.0f};
        stars.assign(7, GLT_galaxy_db{});
        for (int i = 0; i < 7; ++i) {
            stars[i].hip_id = 100 + i;
            stars[i].x = xs[i];
            stars[i].distance = xs[i];
            stars[i].constellation = stars[i].greek = stars[i].flamsteed = 0xFFFF;
            stars[i].hd_id = stars[i].aux_id = -1;
            stars[i].dm_id = 0xFFFFFFFFu;
            // The near list is simply the identity order of the seven stars.
            near[i] = i;
        }
        gl_galaxy_db = stars.data();
        gl_star_count = 7;
        gl_near_indexes = near;
        gl_human_home_star_id = 0;
        gl_alien_home_star_id = 5;
        // The exploration table is indexed by hip id, so star i is explored through explore[100 +
        // i].
        explore.assign(GL_MAX_HIP_ID, 0);
        gl_explore_db = explore.data();
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        sl_planets = planets.data();
        mission_planets.assign(MI_MISSION_PLANETS, PLT_planet{});
        mi_mission_planets = mission_planets.data();
        // Creators that need destination planets get them from fake_preview instead of a real
        // system build.
        tr_app.preview_system = fake_preview;
        // Set by hand to the same 5, 4 and 3 that OfferStarsTest finds the offer generation
        // computing for these near stars.
        mi_near_counts[0] = 5, mi_near_counts[1] = 4, mi_near_counts[2] = 3;
        sl_system_state.star = 0;
        sl_system_state.planet_count = 4;
        // A fixed seed keeps the member counts, types and bounties drawn by the creators the same
        // on every run.
        mt_seed(77);
    }
    void TearDown() override
    {
        // Every saved global is restored before the base TearDown runs, and the near counts are
        // zeroed so later tests do not inherit them.
        gl_galaxy_db = saved_db, gl_star_count = saved_count, gl_near_indexes = saved_near;
        gl_human_home_star_id = saved_human, gl_alien_home_star_id = saved_alien;
        sl_planets = saved_planets, gl_explore_db = saved_explore;
        mi_mission_planets = saved_mission_planets;
        mi_mission_planet_count = 0;
        mi_near_counts[0] = mi_near_counts[1] = mi_near_counts[2] = 0;
        MissionTest::TearDown();
    }
    // Every destination system has four planet records; record 2 has three cities.
    static void fake_preview(int32_t, PLT_planet *table, uint32_t *count, uint32_t)
    {
        // Every record is cleared and given station_kind -1; only record 2 gets cities, which is
        // why a planet reconnaissance lands on planet 2.
        for (int i = 0; i < 4; ++i) {
            table[i] = PLT_planet{};
            table[i].station_kind = -1;
        }
        table[2].city_count = 3;
        *count = 4;
    }
    // A fresh record as the offer generation hands it to a creator.
    MIT_mission fresh(uint32_t kind, int32_t star = -1)
    {
        // UINT32_MAX in planet means no planet has been chosen yet.
        MIT_mission m = {};
        m.kind = kind;
        m.id = 3;
        m.star = star;
        m.planet = UINT32_MAX;
        return m;
    }
    // A held contract of that kind, ready to settle.
    MIT_mission *held_of(uint32_t kind, uint32_t employer = 0)
    {
        // Always id 5, so a test that calls this twice must have removed the first contract,
        // either by settling it or by resetting the counts.
        MIT_mission *m = accept(5, kind);
        m->employer = employer;
        // With a reward of 4000 and 2 points, the settlement tests look for "credited by 4000" and
        // a score of 2.
        m->reward = 4000;
        m->points = 2;
        std::snprintf(m->sender, sizeof m->sender, "%s", mi_employer_names[employer]);
        return m;
    }
    // The last statement or update posted (rank and employment messages may follow it).
    const std::string &last_text()
    {
        static const std::string none;
        // rfind from position 0 is a prefix test, so both "Contract Statement" and "Contract
        // Update" match; the static empty string gives a reference that stays valid when nothing
        // matches.
        for (size_t i = mi_test_posted.size(); i-- > 0;)
            if (mi_test_posted[i].subject.rfind("Contract ", 0) == 0)
                return mi_test_posted[i].text;
        return none;
    }
    std::vector<GLT_galaxy_db> stars;
    std::vector<PLT_planet> planets, mission_planets;
    std::vector<uint32_t> explore;
    int32_t near[7] = {};
    GLT_galaxy_db *saved_db = nullptr;
    uint32_t saved_count = 0;
    int32_t *saved_near = nullptr;
    int saved_human = -1, saved_alien = -1;
    PLT_planet *saved_planets = nullptr, *saved_mission_planets = nullptr;
    uint32_t *saved_explore = nullptr;
    RNT_poly poly = {};
};

bool contains(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// Each case names a kind, an employer and a destination star, and checks the title, the sender,
// the rank, the points and one line of the text that the creator writes.
TEST_F(KindsTest, EachCreatorFillsItsOffer)
{
    struct Expect {
        uint32_t kind, employer;
        int32_t star;
        const char *title;
        uint32_t rank;
        int32_t points;
        const char *line;
    } cases[] = {
        {0, 0, 1, "Seek & Destroy", 1, 2, "\nWANTED DEAD OR ALIVE\n"},
        {1, 1, 1, "Seek & Destroy Alien Tribe", 2, 3, "\nPirate Clan consisting of the following members : \n"},
        {2, 0, 1, "Purge System of Pirates", 3, 4, "\nsquadron of Police Ships consisting of the following :\n"},
        {3, 0, 1, "Rescue Spacecraft", 1, 2, "\nRescue stranded "},
        {3, 1, 5, "Rescue Ship from Alien Space", 1, 3, " ALIEN Star System"},
        {3, 1, 6, "Rescue Spacecraft", 1, 3, "\nlast seen in the "},
        {4, 1, 2, "Deliver Documents", 0, 1, " to the Planet "},
        {5, 1, 5, "Reconnoitre System", 1, 2, "\nReconnoitre each of the planets in the "},
    };
    for (const Expect &c : cases) {
        SCOPED_TRACE(c.title);
        MIT_mission m = fresh(c.kind, c.star);
        // mi_create_kind returns 0 when it fills the offer and 1 when it refuses, as
        // RaceGatesAndPurgeRefusals shows.
        ASSERT_EQ(mi_create_kind(&m, c.employer), 0);
        EXPECT_STREQ(m.title, c.title);
        EXPECT_STREQ(m.sender, mi_employer_names[c.employer]);
        EXPECT_EQ(m.rank, c.rank);
        EXPECT_EQ(m.points, c.points);
        EXPECT_EQ(m.employer, c.employer);
        EXPECT_TRUE(contains(m.text, c.line)) << m.text;
        EXPECT_TRUE(contains(m.text, "\nDESCRIPTION\n-----------")) << m.text;
        // Durations are whole hours of at least one hour; for example 7200 seconds prints as "2
        // Hours".
        EXPECT_EQ(m.duration % 3600, 0u);
        EXPECT_GE(m.duration, 3600u);
        char reward[40];
        // The reward must appear in the text as the currency byte followed by the number.
        std::snprintf(reward, sizeof reward, "\xA3%d", m.reward);
        EXPECT_TRUE(contains(m.text, reward)) << m.text;
    }
}

TEST_F(KindsTest, BountiesTypesAndTheClanBonus)
{
    // Thirty draws with the employer alternating between 0 and 1, so both employers' clans are
    // exercised.
    for (int i = 0; i < 30; ++i) {
        MIT_mission m = fresh(1, 2);
        ASSERT_EQ(mimd_create_destroy_mship(&m, i & 1), 0);
        ASSERT_GE(m.ship_count, 3u);
        ASSERT_LE(m.ship_count, 7u);
        int64_t sum = 0;
        for (uint32_t n = 0; n < m.ship_count; ++n) {
            const MIT_mission_ship &e = m.ships[n];
            EXPECT_EQ(e.type, m.ships[0].type); // one type for the clan
            EXPECT_EQ(e.design, -1);
            // Byte 5 of the registration is the member's position: the third member (n = 2) has
            // '2' there.
            EXPECT_EQ(e.registration[5], static_cast<char>('0' + n));
            const bool freighter = e.type == 2 || e.type == 16;
            if (freighter) {
                EXPECT_TRUE(e.bounty == 3000 || e.bounty == 4000 || e.bounty == 5000) << e.bounty;
            } else {
                EXPECT_TRUE(e.bounty >= 2000 && e.bounty <= 3900 && e.bounty % 100 == 0) << e.bounty;
            }
            sum += e.bounty;
        }
        // The clan's reward is half the sum of the bounties; for example, bounties of 3000, 2500
        // and 2000 give a reward of 3750.
        EXPECT_EQ(m.reward, sum / 2);
        // The navy hunts aliens; the police pirates.
        EXPECT_EQ(m.ships[0].type >= 16, (i & 1) == 1);
    }
}

TEST_F(KindsTest, RaceGatesAndPurgeRefusals)
{
    struct Case {
        uint32_t kind;
        int32_t star;
        int made;
    } cases[] = {
        {0, 5, 1}, {1, 6, 1}, {4, 5, 1}, // human only
        {5, 1, 1},                       // never human
        {6, 6, 1},                       // alien only (and unexplored turns it into a system recon)
        {2, 0, 1},                       // a purge never names the current system
        {2, 3, 0},
    };
    for (const Case &c : cases) {
        MIT_mission m = fresh(c.kind, c.star);
        EXPECT_EQ(mi_create_kind(&m, 1), c.made) << c.kind << " at " << c.star;
    }
    // A second purge of a star that is offered or held is refused.
    offer(9, 2).star = 3;
    MIT_mission m = fresh(2, 3);
    EXPECT_EQ(misp_create_system_purge(&m, 0), 1);
    // Emptying the offer table leaves the held purge as the only one, which shows that held
    // contracts block a second purge as well.
    mi_system_mission_count = 0;
    accept(9, 2)->star = 3;
    EXPECT_EQ(misp_create_system_purge(&m, 0), 1);
    // Star 4 has no purge offered or held, and mi_det_purge_free reports 1 for it.
    EXPECT_EQ(mi_det_purge_free(4), 1);
    // Drawn destinations avoid both as well.
    for (int i = 0; i < 30; ++i) {
        // With no star given, the creator draws its own destination; whenever it succeeds, the
        // star must be neither the current system (0) nor the purged one (3).
        MIT_mission d = fresh(2);
        if (misp_create_system_purge(&d, 0) == 0) {
            EXPECT_TRUE(d.star != 0 && d.star != 3) << d.star;
        }
    }
}

TEST_F(KindsTest, ReconnaissanceTurnsByExploration)
{
    // An unexplored alien system: a planet reconnaissance becomes a system one.
    MIT_mission m = fresh(6, 5);
    // Star 5 is the alien home, with hip id 105, and explore[105] is still 0.
    ASSERT_EQ(mirc_create_recon_planet(&m, 1), 0);
    EXPECT_EQ(m.kind, 5u);
    EXPECT_EQ(m.planet, 0u);
    // The expected 3400 is 3000 plus 100 times 4, and this fixture has four planets, both in its
    // planet count and in its preview records.
    EXPECT_EQ(m.reward, 3000 + 100 * 4);
    // Explored: a system reconnaissance becomes a planet one, on the planet with cities.
    explore[105] = 1;
    // Marking hip id 105 as explored reverses the turn: a system reconnaissance becomes a planet
    // one.
    m = fresh(5, 5);
    ASSERT_EQ(mirc_create_recon_system(&m, 1), 0);
    EXPECT_EQ(m.kind, 6u);
    EXPECT_EQ(m.planet, 2u);
    EXPECT_STREQ(m.title, "Reconnoitre Planet");
    // An explored system of nobody's yields neither.
    explore[106] = 1;
    // Star 6 is neither home, and even once explored the creator refuses it.
    m = fresh(5, 6);
    EXPECT_EQ(mirc_create_recon_system(&m, 1), 1);
}

// Each settled fate gives one closing line, and the three outcomes affect the record differently:
// success adds the 2 points to the score, failure adds one failure, and a cancellation changes
// neither.
TEST_F(KindsTest, SingleShipContractsSettleByTheirTables)
{
    struct Case {
        uint32_t kind, fate;
        const char *line;
        bool paid;
        int outcome; // 0 success, 1 failure, 2 cancelled
    } cases[] = {
        {0, 1, "\n\nTarget Destroyed - Contract Complete", true, 0},
        {0, 2, "\n\nTarget Captured - Contract Complete", true, 0},
        {0, 3, "\n\nTarget Destroyed by 3rd Part - Contract Cancelled", false, 2},
        {0, 4, "\n\nTarget Captured by 3rd Part - Contract Cancelled", false, 2},
        {0, 5, "\n\nTarget Captured by Aliens-Contract Failed", false, 1},
        {0, 6, "\n\nTarget Captured by Aliens - Contract Cancelled", false, 2},
        {3, 1, "\n\nSpacecraft Destroyed - Contract Cancelled", false, 1},
        {3, 2, "\n\nSpacecraft Rescued - Contract Complete", true, 0},
        {3, 3, "\n\nSpacecraft Destroyed by 3rd Part - Contract Cancelled", false, 1},
        {3, 4, "\n\nSpacecraft Rescued by 3rd Part - Contract Cancelled", false, 2},
        {3, 5, "\n\nSpacecraft Captured by Aliens-Contract Failed", false, 1},
        {3, 6, "\n\nSpacecraft Captured by Aliens - Contract Cancelled", false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // These resets put held_of's contract in slot 0 and make the statement the first post for
        // every case.
        mi_user_mission_count = mi_user_mission_next = 0;
        ships[0].cash = 100;
        ships[0].employment[0] = {};
        mi_test_posted.clear();
        MIT_mission *m = held_of(c.kind);
        m->ship_count = 1;
        m->ships[0].fate = c.fate;
        // Settles from the fate of entry 0; whatever the outcome, the contract leaves the held
        // table.
        mi_update_kind_ship(m, 0);
        EXPECT_EQ(mi_user_mission_count, 0u);
        ASSERT_FALSE(mi_test_posted.empty());
        EXPECT_EQ(mi_test_posted[0].subject, "Contract Statement");
        EXPECT_TRUE(contains(mi_test_posted[0].text, c.line));
        // Cash starts at 100, so a paid contract leaves 4100 (100 + 4000).
        EXPECT_EQ(ships[0].cash, c.paid ? 4100u : 100u);
        EXPECT_EQ(contains(mi_test_posted[0].text, "credited by \xA3" "4000."), c.paid);
        EXPECT_EQ(ships[0].employment[0].score, c.outcome == 0 ? 2 : 0);
        EXPECT_EQ(ships[0].employment[0].failures, c.outcome == 1 ? 1u : 0u);
    }
}

TEST_F(KindsTest, TheClanPaysBountiesAndTheBonusOnlyWhenAllAreThePlayers)
{
    struct Case {
        uint32_t fates[3];
        bool settled;
        int32_t paid;
        bool forfeit;
    } cases[] = {
        {{1, 0, 2}, false, 0, false},
        {{1, 2, 2}, true, 1000 + 2000 + 3000 + 2999, false},
        {{1, 3, 2}, true, 1000 + 3000, true},
        {{3, 4, 5}, true, 0, true},
    };
    for (const Case &c : cases) {
        mi_user_mission_count = mi_user_mission_next = 0;
        ships[0].cash = 0;
        ships[0].employment[0] = {};
        mi_test_posted.clear();
        MIT_mission *m = held_of(1);
        m->ship_count = 3;
        // For this kind the reward field holds the clan bonus, paid on top of the bounties.
        m->reward = 2999; // the bonus
        for (uint32_t n = 0; n < 3; ++n) {
            m->ships[n].type = 4;
            m->ships[n].bounty = static_cast<int32_t>(1000 * (n + 1));
            m->ships[n].fate = c.fates[n];
            std::memcpy(m->ships[n].registration, "ABC-123", 7);
        }
        mi_update_kind_ship(m, 0);
        ASSERT_EQ(mi_test_posted.size(), 1u);
        const PostedMessage &msg = mi_test_posted[0];
        // A type 4 member prints as "Fighter" padded to the column width, followed by its
        // registration.
        EXPECT_TRUE(contains(msg.text, "\n\nContract Update : \n\nFighter          - Registration ABC-123  : "));
        EXPECT_EQ(msg.subject, c.settled ? "Contract Statement" : "Contract Update");
        EXPECT_EQ(mi_user_mission_count, c.settled ? 0u : 1u);
        EXPECT_EQ(ships[0].cash, static_cast<uint32_t>(c.paid));
        EXPECT_EQ(contains(msg.text, "\nBonus is forfeit"), c.forfeit);
        if (c.settled) {
            char line[80];
            std::snprintf(line, sizeof line, "Contract Complete your account has been credited by \xA3%d", c.paid);
            EXPECT_TRUE(contains(msg.text, line)) << msg.text;
            // A clan settled without pay, as in the last case, still adds no failure to the
            // record.
            EXPECT_EQ(ships[0].employment[0].failures, 0u);
        }
    }
}

TEST_F(KindsTest, ThePurgeCountsTheRightKillsAndEndsAtItsLimits)
{
    std::vector<KZSHT_squadron_ship> squadron(KZ_MAX_SHIPS);
    KZSHT_squadron_ship *saved = kzshsq_squadron_ships;
    const uint32_t saved_count = kzshsq_squadron_count;
    kzshsq_squadron_ships = squadron.data();
    // Ship 30 is the live squadron member; ship 31 is marked lost to a third party in both the
    // squadron and the contract.
    kzshsq_squadron_count = 2;
    squadron[0].ship = 30, squadron[1].ship = 31;
    squadron[1].state = MI_FATE_DESTROYED_3RD;
    const uint32_t saved_live = kzshmv_live_counts[4];
    // The purge ends when the count at this index falls to five, counting the loss that just
    // happened, as the second purge below shows.
    kzshmv_live_counts[4] = 10;

    MIT_mission *m = held_of(2);
    m->star = 0;
    m->reward = 70000;
    m->ship_count = 2;
    m->ships[0].ship = 30, m->ships[1].ship = 31;
    m->ships[1].fate = MI_FATE_DESTROYED_3RD; // lost already: it stays out of service
    // Contract id 5 is the purge that held_of makes, so ship 30 is linked to it.
    kz_ships[30].contract_links[0] = 5;
    kz_ships[30].poly = kz_ships[31].poly = &poly; // in use
    // Ship 40 is a pirate and ship 41 an alien raider, both of type 4.
    kz_ships[40].base_purpose = KZ_PURPOSE_PIRACY;
    kz_ships[41].base_purpose = KZ_PURPOSE_A_RAIDER;
    kz_ships[40].type = kz_ships[41].type = 4;
    // Not counted: a police ship outside the squadron, an alien for a police purge.
    mi_update_non_mission_ship(40, 12, MI_FATE_DESTROYED_3RD);
    // For a police purge, even the player's loss of an alien ship is not counted.
    mi_update_non_mission_ship(41, 0, MI_FATE_DESTROYED_3RD);
    EXPECT_TRUE(mi_test_posted.empty());
    // Counted: the squadron's kill and the player's capture.
    mi_update_non_mission_ship(40, 30, MI_FATE_DESTROYED_3RD);
    mi_update_non_mission_ship(40, 0, MI_FATE_CAPTURED_3RD);
    // Each counted event posts one update, so two counted events give two posts.
    ASSERT_EQ(mi_test_posted.size(), 2u);
    EXPECT_TRUE(contains(mi_test_posted[1].text, "\nTotal Ships Destroyed : 1\nTotal Ships Captured  : 1\n"));
    EXPECT_EQ(mi_user_mission_count, 1u);
    // 25 together end it; so does a system down to five enemies counting the one just lost.
    m->destroyed = 23;
    mi_update_non_mission_ship(40, 0, MI_FATE_DESTROYED_3RD);
    EXPECT_EQ(mi_user_mission_count, 0u);
    // Cash started at 0, so the full 70000 reward is paid.
    EXPECT_EQ(ships[0].cash, 70000u);
    EXPECT_TRUE(contains(mi_test_posted.back().text, "credited by \xA3" "70000"));
    EXPECT_EQ(kz_ships[30].mode, KZ_MODE_WORMHOLE_ENTER); // the squadron leaves
    // Squadron member 0 takes state 3 and leaves through the wormhole, while ship 31, already
    // lost, is left where it is.
    EXPECT_EQ(squadron[0].state, 3u);
    EXPECT_NE(kz_ships[31].mode, KZ_MODE_WORMHOLE_ENTER);

    m = held_of(2);
    m->star = 0;
    // A second purge with counters at zero: the live count of 5 alone makes this one loss end it.
    kzshmv_live_counts[4] = 5;
    mi_update_non_mission_ship(40, 0, MI_FATE_DESTROYED_3RD);
    EXPECT_EQ(mi_user_mission_count, 0u);

    // These globals are shared with other tests, so they are restored by hand.
    kzshmv_live_counts[4] = saved_live;
    kzshsq_squadron_ships = saved;
    kzshsq_squadron_count = saved_count;
}

TEST_F(KindsTest, DeliveriesAndVisitsSettleOnceAtTheRightPlace)
{
    MIT_mission *m = held_of(4);
    m->star = 2;
    m->planet = 3;
    // midv_det_delivery returns 1 while the delivery is not yet made: here the planet is right but
    // the system is not.
    EXPECT_EQ(midv_det_delivery(m, 3, 0), 1); // the right planet in another system
    sl_system_state.star = 2;
    // Now the system is right but planet 1 is not the target, planet 3.
    EXPECT_EQ(midv_det_delivery(m, 1, 0), 1);
    mi_ship_docked(3, -1); // landed at a city of the planet
    EXPECT_EQ(mi_user_mission_count, 0u);
    EXPECT_TRUE(contains(last_text(), "\n\nDocument delivered - Contract Complete\n\nYour account has been credited by \xA3" "4000."));

    // A system of four records: planets 1-3 to visit; a repeat says nothing.
    mi_test_posted.clear();
    m = held_of(5);
    m->star = 2;
    m->planet = 0;
    // Record 0 is not visited, so four records leave planets 1 to 3; the repeat visit to planet 1
    // and the visit at star 3 post nothing.
    mi_planet_visited(2, 1);
    mi_planet_visited(2, 1);
    mi_planet_visited(3, 2); // another star
    ASSERT_EQ(mi_test_posted.size(), 1u);
    EXPECT_TRUE(contains(last_text(), "\n\n1 Planets out of 3 reconnoitred"));
    // Planets 2 and 3 post one update and then the closing statement, which makes three posts in
    // all.
    mi_planet_visited(2, 2);
    mi_planet_visited(2, 3);
    EXPECT_EQ(mi_user_mission_count, 0u);
    EXPECT_EQ(mi_test_posted.size(), 3u);

    // A planet of nine cities completes only with every one of them.
    mi_test_posted.clear();
    // The city count is read from the live planet table, so setting it here changes the target
    // from 3 cities to 9.
    planets[2].city_count = 9;
    m = held_of(6);
    m->star = 2;
    m->planet = 2;
    for (int city = 0; city < 8; ++city)
        mi_city_visited(2, 2, city);
    // A repeated city, a city number beyond the count and a city on another planet each post
    // nothing, which leaves eight posts for eight cities.
    mi_city_visited(2, 2, 3);
    mi_city_visited(2, 2, 9); // no such city
    mi_city_visited(2, 1, 8); // another planet
    EXPECT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_test_posted.size(), 8u);
    EXPECT_TRUE(contains(last_text(), "\n\nCity reconnoitred\n\n8 cities out of 9 reconnoitred"));
    mi_city_visited(2, 2, 8);
    EXPECT_EQ(mi_user_mission_count, 0u);
}

TEST_F(KindsTest, ExpiriesOfTheClanAndThePurgeListWhatWasDone)
{
    MIT_mission *m = held_of(1);
    m->ship_count = 2;
    // Member 0 was destroyed by the player and is listed on expiry; member 1 was taken by aliens
    // and is not.
    m->ships[0].type = 2, m->ships[0].fate = 1;
    m->ships[1].type = 4, m->ships[1].fate = 5; // not listed on expiry
    kz_ships[31].contract_links[0] = 5;
    // The link on ship 31 is cleared because it carries the contract's id 5.
    mimd_expire_destroy_mship(m);
    EXPECT_EQ(kz_ships[31].contract_links[0], -1) << "a forfeit clan's ships go on as ordinary ships";
    EXPECT_EQ(mi_user_mission_count, 0u);
    EXPECT_TRUE(contains(last_text(), "\n\nContract Update : \n\nMedium Freighter - Registration "));
    EXPECT_FALSE(contains(last_text(), "Captured by Aliens"));
    EXPECT_TRUE(contains(last_text(), "\n\n\nTIME ELAPSED - CONTRACT FORFEIT"));

    std::vector<KZSHT_squadron_ship> squadron(KZ_MAX_SHIPS);
    KZSHT_squadron_ship *saved = kzshsq_squadron_ships;
    const uint32_t saved_count = kzshsq_squadron_count;
    kzshsq_squadron_ships = squadron.data();
    kzshsq_squadron_count = 1;
    squadron[0].ship = 30;
    kz_ships[30].poly = &poly;
    // Four destroyed and two captured must appear in the totals of the expiry statement.
    m = held_of(2);
    m->destroyed = 4, m->captured = 2;
    kz_ships[30].contract_links[0] = 5; // the id of every contract held_of makes
    kz_ships[30].contract_links[1] = 0;
    misp_expire_system_purge(m);
    // The squadron is sent away, not freed to be ordinary police ships of the system.
    EXPECT_EQ(kz_ships[30].contract_links[0], 5);
    EXPECT_TRUE(contains(last_text(), "\nTotal Ships Destroyed : 4\nTotal Ships Captured  : 2\n"));
    // The squadron table is emptied while its ship keeps its link and leaves through the wormhole.
    EXPECT_EQ(kzshsq_squadron_count, 0u);
    EXPECT_EQ(kz_ships[30].mode, KZ_MODE_WORMHOLE_ENTER);
    kzshsq_squadron_ships = saved;
    kzshsq_squadron_count = saved_count;
}

TEST_F(KindsTest, ASettledContractsShipIsNotCountedAgainByAPurge)
{
    // Logs are written into the working directory, so the test moves into a fresh temporary
    // directory to read error_fl.txt there and removes the directory at the end.
    char dir[] = "/tmp/deepfield_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    ut_start_logs();
    const uint32_t saved_live = kzshmv_live_counts[4];
    kzshmv_live_counts[4] = 10;

    // A purge of this system that would count a pirate's loss, and a wanted pirate, ship 7.
    MIT_mission *purge = accept(60, 2);
    purge->star = 0;
    MIT_mission *wanted = accept(50, 0);
    wanted->ship_count = 1;
    wanted->ships[0].ship = 7;
    kz_ships[7].contract_links[0] = 50;
    kz_ships[7].contract_links[1] = 0;
    kz_ships[7].base_purpose = KZ_PURPOSE_PIRACY;
    kz_ships[7].type = 4;

    // The player destroys the wanted ship 7, which settles contract 50; the purge 60 stays as the
    // only held contract.
    mi_ship_destroyed(7, 0);
    ASSERT_EQ(mi_user_mission_count, 1u);
    EXPECT_EQ(mi_user_missions[0].id, 60u);
    EXPECT_EQ(kz_ships[7].contract_links[0], 50); // the settlement keeps its ship
    const size_t posted = mi_test_posted.size();

    // The same ship met again: dropped with an error entry, not a kill for the purge.
    mi_ship_destroyed(7, 0);
    EXPECT_EQ(mi_user_missions[0].destroyed, 0u);
    EXPECT_EQ(mi_test_posted.size(), posted);
    std::ifstream in("error_fl.txt");
    std::string errors((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The log entry reads 32, which is 50 in hexadecimal.
    EXPECT_TRUE(contains(errors, "Unable to find Mission 32"));

    kzshmv_live_counts[4] = saved_live;
    ASSERT_EQ(chdir(cwd), 0);
    std::system((std::string("rm -rf ") + dir).c_str());
}

} // namespace
