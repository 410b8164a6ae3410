// The markets: planet economies, system and planet prices, station markets, the drift and its round
// robin, on small hand-made planet tables.
#include "base/clock.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "trade/trade.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts calls to the market refresh hook. SetUp installs record_refresh as ec_market_refresh and
// zeroes this count, so each test sees only its own refreshes and never reaches the real dock
// update.
int refreshes = 0;
void record_refresh()
{
    ++refreshes;
}

// Draws a market's weapon and equipment rules take: production and consumption.
constexpr uint32_t WEAPON_DRAWS = (20 + 6 + 20 + 7) * 2 + (20 + 6 + 20 + 3);

// The number of generator steps from one state to another (bounded).
uint32_t draws_between(uint32_t from, uint32_t to)
{
    // Counts steps of the recurrence state * 214013 + 2531011 from `from` until it reaches `to`.
    // The tests rely on each generator draw advancing mt_rand_state by exactly this one step. If
    // `to` is not reached within 100000 steps, it returns UINT32_MAX, which fails every EXPECT_LE
    // bound below.
    uint32_t state = from;
    for (uint32_t n = 0; n < 100000; ++n) {
        if (state == to)
            return n;
        state = state * 214013u + 2531011u;
    }
    return UINT32_MAX;
}

// A planet record in brief. The fields follow set()'s copy order, so the brace lists in the tests
// read: type, radius, ring, moons, parent, continents, population, cities.
struct Body {
    uint8_t type;
    float radius;
    uint8_t ring;
    uint32_t moons;
    uint32_t parent;
    uint32_t continents;
    uint32_t population;
    uint32_t cities;
};

// Each test gets PL_MAX_PLANETS planet records, KZST_MAX_STATIONS stations and one ship, owned by
// the fixture. The global tables the economy code reads point into these vectors.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every record starts with the empty type and no station (kind and index -1). A record a
        // test does not set therefore has no economy and no station.
        planets.assign(PL_MAX_PLANETS, PLT_planet{});
        stations.assign(KZST_MAX_STATIONS, KZSTT_station{});
        ships.assign(1, KZSHT_ship{});
        for (PLT_planet &p : planets) {
            p.type = PL_EMPTY_TYPE;
            p.station_kind = -1;
            p.station_index = -1;
        }
        // The globals point into this fixture's vectors. TearDown nulls them because the vectors
        // die with the fixture.
        kzst_stations = stations.data();
        kz_ships = ships.data();
        ec_market_refresh = record_refresh;
        refreshes = 0;
        // The round-robin counters are globals and would otherwise carry over from one test into
        // the next.
        ec_update_calls = ec_planet_cursor = ec_city_cursor = 0;
        game_seconds = 0;
        sl_system_state.current_planet = 0;
    }
    void TearDown() override
    {
        kzst_stations = nullptr;
        kz_ships = nullptr;
        // Restores the real refresh hook, so code run after the fixture does not count into this
        // file's `refreshes`.
        ec_market_refresh = dc_update_market;
    }
    // Copies a Body into record i and sets its number to i. It leaves the market, cities and
    // station fields as SetUp or an earlier call left them.
    PLT_planet &set(uint32_t i, const Body &b)
    {
        PLT_planet &p = planets[i];
        p.number = i;
        p.type = b.type;
        p.radius = b.radius;
        p.ring = b.ring;
        p.moon_count = b.moons;
        p.parent = b.parent;
        p.continents = b.continents;
        p.population = b.population;
        p.city_count = b.cities;
        return p;
    }
    // A sun, a populous life world with two cities, a dead world with one, a ringed gas giant and
    // its moon, a ringless gas giant.
    uint32_t small_system()
    {
        set(0, {22, 0, 0, 0, 0, 0, 0, 0});
        set(1, {6, 60000, 0, 0, 0, 3, 3000000, 2});
        set(2, {4, 40000, 0, 0, 0, 0, 200000, 1});
        set(3, {1, 70000, 1, 1, 0, 0, 0, 0});
        set(4, {5, 20000, 0, 0, 3, 0, 0, 0});
        set(5, {0, 80000, 0, 0, 0, 0, 0, 0});
        // The number of records filled, passed on as the system's planet count.
        return 6;
    }
    // Sized to PL_MAX_PLANETS, so indexes past the system's count, such as record 7 below, still
    // name real, empty records.
    std::vector<PLT_planet> planets;
    std::vector<KZSTT_station> stations;
    std::vector<KZSHT_ship> ships;
};

// A byte comparison of the whole object, so a change in any field, or in a padding byte, makes two
// markets differ.
bool same_market(const ECT_market &a, const ECT_market &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename F> void each_item(ECT_market &m, F f)
{
    // Visits only the first ec_section_used[s] rows of each section, with the section, the row and
    // the item fetched through ec_market_item. Unused slots beyond those rows are checked
    // separately.
    for (uint32_t s = 0; s < EC_SECTIONS; ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row)
            f(s, row, *ec_market_item(&m, s, row));
}

/* ---- one planet ---- */

struct DrawCase {
    // Each case gives a body, whether some of goods 0-17 must be produced, and the inclusive range
    // of generator draws one economy may take.
    const char *name;
    Body body;
    bool goods;              // any of goods 0-17 produced
    uint32_t least, most;    // draws taken
};

// Every body pays at least W draws for its weapon and equipment rules. A cell of the goods rules
// that does not apply to the body must take no draws. At radius 25000 the area factor gives
// nothing, yet the manufactured goods' random terms still run.
TEST_F(EconomyTest, EmptyCellsOfTheRulesDrawNothing)
{
    const uint32_t W = WEAPON_DRAWS;
    const DrawCase cases[] = {
        {"sun", {22, 0, 0, 0, 0, 0, 0, 0}, false, W, W},
        {"ringless gas giant", {0, 90000, 0, 0, 0, 0, 0, 0}, false, W, W},
        {"ringed gas giant", {2, 90000, 1, 0, 0, 0, 0, 0}, true, W + 10, W + 10},
        {"dead world of radius 24999", {3, 24999, 0, 0, 0, 0, 50000, 0}, false, W, W},
        {"desert world of radius 24999", {8, 24999, 0, 0, 0, 0, 50000, 0}, false, W, W},
        // a = 0, but the threshold switches on the manufactured goods' random terms: goods 1-6,
        // ten formulas of two draws, five boosts of one or two, nine consumption draws.
        {"dead world of radius 25000", {5, 25000, 0, 0, 0, 0, 50000, 0}, true, W + 6 + 20 + 5 + 9,
         W + 6 + 20 + 10 + 9},
    };
    for (const DrawCase &c : cases) {
        for (uint32_t seed = 1; seed < 40; ++seed) {
            // Re-applies the body on each seed, so every run starts from the same type, radius and
            // counts.
            PLT_planet &p = set(1, c.body);
            mt_seed(seed * 7919u);
            // The state is captured after seeding, so `draws` counts only what
            // ec_det_planet_economy itself takes.
            uint32_t before = mt_rand_state;
            ec_det_planet_economy(&p);
            uint32_t draws = draws_between(before, mt_rand_state);
            EXPECT_GE(draws, c.least) << c.name;
            EXPECT_LE(draws, c.most) << c.name;
            bool goods = false;
            for (int g = 0; g < EC_GOODS; ++g) {
                goods |= p.market.goods[g].production != 0;
                // Gas giants (types 0-2), worlds under radius 25000 and types 20 and up consume
                // nothing.
                if (c.body.type <= 2 || c.body.radius < 25000 || c.body.type >= 20) {
                    EXPECT_EQ(p.market.goods[g].consumption, 0u) << c.name << " good " << g;
                }
            }
            // At exactly radius 25000 the area term is zero, so goods 0-7 have no production. Only
            // manufactured goods come from random terms.
            if (c.body.radius == 25000) {
                for (int g = 0; g <= 7; ++g)
                    EXPECT_EQ(p.market.goods[g].production, 0u) << c.name << " good " << g;
            }
            // A ringed gas giant's ring goods never include goods 0, 6, 7, 8, 13 or 17.
            if (c.body.type <= 2 && c.body.ring) {
                for (int g : {0, 6, 7, 8, 13, 17})
                    EXPECT_EQ(p.market.goods[g].production, 0u) << c.name << " good " << g;
            }
            // Production is required only for seed 1. The other seeds need only keep within the
            // draw bounds.
            if (c.goods && seed == 1) {
                EXPECT_TRUE(goods) << c.name;
            }
            if (!c.goods) {
                EXPECT_FALSE(goods) << c.name;
            }
            // With no goods produced, the weapon production is the bare random term: light cannons
            // at most 29, missiles at most 59.
            if (!goods) // the random term alone, before its division
                for (int i = 0; i < SDWD_GUNS; ++i) {
                    EXPECT_LE(p.market.light_cannons[i].production, 29u) << c.name;
                    EXPECT_LE(p.market.missiles[i].production, 59u) << c.name;
                }
        }
    }
}

TEST_F(EconomyTest, RadiusFiftyThousandHasAnAreaFactorOfExactlyOne)
{
    // In f32, 50000 x 50000 x 3.1415927 x 4 / 31415926784 comes out at exactly 1.0 (not just
    // below it), so the truncated factor is 1: a life world makes its Deuterium and Food, and a
    // dead world (trunc(1.5) = 1) its raw goods; the eighth and the third of A truncate to 0.
    for (uint32_t seed = 1; seed < 30; ++seed) {
        // Worked bounds with a factor of 1: Deuterium 14000..18999 and Food 3000..12999, each
        // multiplied by 1.
        PLT_planet &life = set(1, {6, 50000, 0, 0, 0, 0, 0, 0});
        // Each planet is reseeded, so the dead world's draws do not depend on how many the life
        // world took.
        mt_seed(seed);
        ec_det_planet_economy(&life);
        EXPECT_GE(life.market.goods[0].production, 14000u);
        EXPECT_LE(life.market.goods[0].production, 18999u);
        EXPECT_GE(life.market.goods[7].production, 3000u);
        EXPECT_LE(life.market.goods[7].production, 12999u);
        for (int g = 1; g <= 6; ++g)
            EXPECT_EQ(life.market.goods[g].production, 0u) << g;

        PLT_planet &dead = set(2, {3, 50000, 0, 0, 0, 0, 0, 0});
        mt_seed(seed);
        ec_det_planet_economy(&dead);
        // The dead world's raw goods: good 1 is 50..1049 and good 6 is 20..119, each multiplied by
        // trunc(1.5) = 1.
        EXPECT_GE(dead.market.goods[1].production, 50u);
        EXPECT_LE(dead.market.goods[1].production, 1049u);
        EXPECT_GE(dead.market.goods[6].production, 20u);
        EXPECT_LE(dead.market.goods[6].production, 119u);
    }
}

TEST_F(EconomyTest, NineOrMoreContinentsCountAsEight)
{
    for (uint32_t seed = 1; seed < 20; ++seed) {
        mt_seed(seed);
        // Record 1 is computed with eight continents. Each larger count, reseeded identically into
        // record 2, must give a byte-identical market.
        PLT_planet &eight = set(1, {6, 70000, 0, 0, 0, 8, 1000000, 0});
        ec_det_planet_economy(&eight);
        // 0xFFFFFFFF checks that a count at the top of the range is still treated as eight.
        for (uint32_t k : {9u, 12u, 0xFFFFFFFFu}) {
            mt_seed(seed);
            PLT_planet &many = set(2, {6, 70000, 0, 0, 0, k, 1000000, 0});
            ec_det_planet_economy(&many);
            EXPECT_TRUE(same_market(many.market, planets[1].market)) << k;
        }
        // (13000 - 12000 + r(10000)) x trunc(1.96) at radius 70000
        EXPECT_LE(planets[1].market.goods[0].production, 10999u);
    }
}

TEST_F(EconomyTest, UnrecognisedPlanetTypeEndsTheProgram)
{
    PLT_planet &p = set(1, {9, 30000, 0, 0, 0, 0, 0, 0});
    // Type 9 matches no rule. EXPECT_EXIT runs the call in a child process, so its exit with code
    // 1 leaves the rest of the suite running. The empty pattern accepts any message.
    EXPECT_EXIT(ec_det_planet_economy(&p), ::testing::ExitedWithCode(1), "");
}

/* ---- prices ---- */

struct PriceCase {
    const char *name;
    // P and C are the production and consumption passed in; `price` is the exact result expected.
    uint32_t section, row, P, C;
    int32_t price;
};

TEST_F(EconomyTest, SystemPricesFollowSupplyAgainstDemand)
{
    // For Deuterium, the cases pin the price at 80 with no supply, 20 with no demand or nothing at
    // all, 50 when balanced, and 35 or 65 at a 2:1 ratio either way. The spark row prices at 0
    // whatever the figures.
    const PriceCase cases[] = {
        {"Deuterium nobody makes", 0, 0, 0, 5, 80},
        {"Deuterium balanced", 0, 0, 7, 7, 50},
        {"Deuterium unused and unmade", 0, 0, 0, 0, 20},
        {"Deuterium unconsumed", 0, 0, 9, 0, 20},
        {"Deuterium twice the demand", 0, 0, 2, 1, 35},
        {"Deuterium half the demand", 0, 0, 1, 2, 65},
        {"CYCLONE (odd range 75) nobody makes", 3, 10, 0, 5, 299},
        {"CYCLONE balanced", 3, 10, 5, 5, 262},
        {"spark row, never sold", 1, 0, 0, 5, 0},
        {"PLASMA CANNON C-6 nobody makes", 2, 5, 0, 1, 8000},
        {"Shield Unit (one price)", 4, 0, 0, 9, 1000},
        {"Enhanced SR Scanners balanced", 4, 1, 3, 3, 2500},
    };
    for (const PriceCase &c : cases)
        EXPECT_EQ(ec_det_system_price(c.section, c.row, c.P, c.C), c.price) << c.name;
}

TEST_F(EconomyTest, PlanetPricesMoveTheSystemPriceByAtMostATenthOfHalfTheRange)
{
    // Deuterium's range is 20..80: half of it is 30, and a tenth of that is 3. So a planet may sit
    // at most at 80 + 3 = 83, as the first case shows.
    const PriceCase cases[] = {
        // P, C are the planet's own; the system price is 80 (Deuterium nobody makes)
        {"consumes, makes nothing: above the maximum by half / 10", 0, 0, 0, 1, 83},
        {"consumes a thousand: no rise", 0, 0, 0, 1000, 80},
        {"consumes more: the negative rise is dropped", 0, 0, 0, 5000, 80},
        {"makes half its need", 0, 0, 1, 2, 81},
        {"makes twice its need", 0, 0, 2, 1, 79},
        {"makes and consumes nothing", 0, 0, 0, 0, 80},
        {"consumes nothing", 0, 0, 5, 0, 80},
    };
    // Every case starts from the system price 80. Only the planet's own P and C move it.
    for (const PriceCase &c : cases)
        EXPECT_EQ(ec_det_planet_price(c.section, c.row, 80, c.P, c.C), c.price) << c.name;
    // An odd range: half 37, so at most 3 above.
    EXPECT_EQ(ec_det_planet_price(3, 10, 299, 0, 1), 302);
}

/* ---- the system's economy ---- */

TEST_F(EconomyTest, AMoonOfAThreeMoonGasGiantGainsAThirdOfItsRingGoods)
{
    set(0, {20, 0, 0, 0, 0, 0, 0, 0});
    set(1, {0, 80000, 1, 3, 0, 0, 0, 0});
    // Record 1 is a ringed gas giant counting three moons. Records 2-4 name it as parent and are
    // too small to make anything themselves.
    for (uint32_t i = 2; i <= 4; ++i)
        set(i, {3, 20000, 0, 0, 1, 0, 0, 0}); // too small for goods of their own
    set(5, {0, 80000, 1, 0, 0, 0, 0, 0});   // a parent with no moons counted
    set(6, {3, 20000, 0, 0, 5, 0, 0, 0});
    set(7, {3, 20000, 0, 0, 50, 0, 0, 0}); // a parent beyond the system
    set(8, {3, 20000, 0, 0, 8, 0, 0, 0});  // its own parent
    mt_seed(99);
    // Nine records make the system. Record 7's parent 50 lies outside it.
    ec_create_system_economy(planets.data(), nullptr, 9);
    for (uint32_t i = 2; i <= 4; ++i)
        for (int g = 0; g < EC_GOODS; ++g) {
            // Each moon gets a third of the parent's goods 1-5, truncated: a parent making 1000
            // gives each moon 333. Every other good stays 0.
            uint32_t expected = g >= 1 && g <= 5 ? planets[1].market.goods[g].production / 3 : 0;
            EXPECT_EQ(planets[i].market.goods[g].production, expected) << i << " good " << g;
        }
    for (int g = 1; g <= 5; ++g) {
        EXPECT_GT(planets[1].market.goods[g].production, 0u);
        // Record 5 counts no moons, so its moon, record 6, receives its goods undivided.
        EXPECT_EQ(planets[6].market.goods[g].production, planets[5].market.goods[g].production);
        // A parent beyond the count, or a record that is its own parent, passes on nothing.
        EXPECT_EQ(planets[7].market.goods[g].production, 0u);
        EXPECT_EQ(planets[8].market.goods[g].production, 0u);
    }
}

TEST_F(EconomyTest, SystemTotalsPricesAndStocksHoldTogether)
{
    uint32_t count = small_system();
    // A copy taken before the run, used to show that city slots past each city count are not
    // touched.
    std::vector<PLT_planet> before = planets;
    mt_seed(3821);
    game_seconds = 0;
    ec_create_system_economy(planets.data(), nullptr, count);

    // Record 0 counts itself twice: its total minus the planets' is an even figure of its own.
    ECT_market &total = planets[0].market;
    each_item(total, [&](uint32_t s, uint32_t row, ECT_market_item &t) {
        uint32_t P = t.production, C = t.consumption;
        for (uint32_t i = 1; i < count; ++i) {
            P -= ec_market_item(&planets[i].market, s, row)->production;
            C -= ec_market_item(&planets[i].market, s, row)->consumption;
        }
        EXPECT_EQ(P % 2, 0u);
        EXPECT_EQ(C % 2, 0u);
        EXPECT_EQ(t.net, static_cast<int32_t>(t.production - t.consumption));
        EXPECT_EQ(t.price, ec_det_system_price(s, row, t.production, t.consumption));
        EXPECT_EQ(t.normal_stock, 0);
        EXPECT_EQ(t.current_stock, 0);
    });
    // At least one planet consumes good 7, so the totals checked above are not all zero.
    EXPECT_GT(total.goods[7].consumption, 0u);

    for (uint32_t i = 1; i < count; ++i) {
        PLT_planet &p = planets[i];
        each_item(p.market, [&](uint32_t s, uint32_t row, ECT_market_item &m) {
            EXPECT_EQ(m.net, static_cast<int32_t>(m.production - m.consumption));
            EXPECT_EQ(m.price, ec_det_planet_price(s, row, ec_market_item(&total, s, row)->price,
                                                   m.production, m.consumption));
            // A planet's normal stock is its production. Its current stock lies within a tenth of
            // that: a normal stock of 1000 allows 900..1100.
            EXPECT_EQ(m.normal_stock, static_cast<int32_t>(m.production));
            EXPECT_LE(std::abs(m.current_stock - m.normal_stock), m.normal_stock / 10);
        });
        // Cities share prices and normal stocks; their current stock moves by at most an eighth.
        for (uint32_t c = 0; c < PL_MAX_CITIES; ++c) {
            ECT_market &city = p.cities[c].market;
            // City slots past city_count keep their earlier image byte for byte.
            if (c >= p.city_count) {
                EXPECT_TRUE(same_market(city, before[i].cities[c].market)) << i << " " << c;
                continue;
            }
            each_item(city, [&](uint32_t s, uint32_t row, ECT_market_item &m) {
                const ECT_market_item &own = *ec_market_item(&p.market, s, row);
                EXPECT_EQ(m.price, own.price);
                EXPECT_EQ(m.normal_stock, own.normal_stock);
                EXPECT_LE(std::abs(m.current_stock - own.current_stock), own.current_stock / 8);
            });
        }
    }
    // Unused slots stay zero: saved games store the whole image.
    for (uint32_t i = 0; i < count; ++i)
        for (const ECT_market *m : {&planets[i].market, &planets[1].cities[1].market}) {
            const ECT_market_item zero{};
            // Light cannon slots from SDWD_GUNS and equipment slots from EC_EQUIPMENT lie past the
            // used rows, so each_item never reaches them.
            for (int slot = SDWD_GUNS; slot < EC_LIGHT_CANNON_SLOTS; ++slot)
                EXPECT_EQ(std::memcmp(&m->light_cannons[slot], &zero, sizeof zero), 0);
            for (int slot = EC_EQUIPMENT; slot < EC_EQUIPMENT_SLOTS; ++slot)
                EXPECT_EQ(std::memcmp(&m->equipment[slot], &zero, sizeof zero), 0);
        }
}

TEST_F(EconomyTest, PlanetMarketsRepeatWhileCitiesFollowTheSecondsAndTheGeneratorIsLeftAlone)
{
    uint32_t count = small_system();
    // Each run starts from the untouched `planets` copy with the same seed. Only game_seconds
    // differs, 5 against 6.
    std::vector<PLT_planet> first = planets;
    mt_seed(3821);
    game_seconds = 5;
    ec_create_system_economy(first.data(), nullptr, count);
    uint32_t state_first = mt_rand_state;

    std::vector<PLT_planet> second = planets;
    mt_seed(3821);
    game_seconds = 6;
    ec_create_system_economy(second.data(), nullptr, count);
    // The city stocks come out differently for the two seconds, yet the generator ends at the same
    // state. So the cities take no draws from it.
    EXPECT_EQ(mt_rand_state, state_first);

    // Steps 1 to 6 alone, from the same state: the generator ends where they leave it.
    std::vector<PLT_planet> steps = planets;
    // With no cities at all, the run leaves the generator in that same state. This ties
    // state_first to steps 1 to 6 alone.
    for (uint32_t i = 0; i < count; ++i)
        steps[i].city_count = 0;
    mt_seed(3821);
    ec_create_system_economy(steps.data(), nullptr, count);
    EXPECT_EQ(mt_rand_state, state_first);

    bool cities_differ = false;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(same_market(first[i].market, second[i].market)) << i;
        for (uint32_t c = 0; c < first[i].city_count; ++c)
            cities_differ |= !same_market(first[i].cities[c].market, second[i].cities[c].market);
    }
    EXPECT_TRUE(cities_differ);
}

TEST_F(EconomyTest, CityRecordsStopAtTwenty)
{
    set(0, {22, 0, 0, 0, 0, 0, 0, 0});
    set(1, {6, 60000, 0, 0, 0, 2, 1000000, 500});
    // Record 1 claims 500 cities. Only the 20 city records exist, and the last of them, index 19,
    // still gets the planet's price.
    ec_create_system_economy(planets.data(), nullptr, 2);
    EXPECT_EQ(planets[1].cities[19].market.goods[0].price, planets[1].market.goods[0].price);
}

/* ---- stations ---- */

TEST_F(EconomyTest, StationsSellATenthDearerWhatTheirPlanetHasInSurplus)
{
    // Two stations, 4 and 9, both belong to planet 1, whose economy is built first.
    uint32_t count = small_system();
    ec_create_system_economy(planets.data(), nullptr, count);
    for (int st : {4, 9}) {
        stations[st].in_use = 1;
        stations[st].planet = 1;
    }
    game_seconds = 77;
    mt_seed(1234);
    ec_create_station_market(4, planets.data());
    // Building a station market leaves the generator where it was. With the same game second, both
    // stations therefore get the same stocks.
    EXPECT_EQ(mt_rand_state, 1234u);
    ec_create_station_market(9, planets.data());
    EXPECT_EQ(mt_rand_state, 1234u);
    EXPECT_TRUE(same_market(stations[4].market, stations[9].market)); // the same second's draws

    int up = 0, down = 0;
    each_item(stations[4].market, [&](uint32_t s, uint32_t row, ECT_market_item &m) {
        const ECT_market_item &own = *ec_market_item(&planets[1].market, s, row);
        // A surplus (net > 0) sells a tenth dearer and anything else a tenth cheaper: a price of
        // 80 becomes 88 or 72. A net of 0 counts as down.
        int32_t expected = own.net > 0 ? own.price + own.price / 10 : own.price - own.price / 10;
        (own.net > 0 ? up : down)++;
        EXPECT_EQ(m.price, expected) << s << " " << row;
        EXPECT_EQ(m.normal_stock, own.normal_stock);
        EXPECT_LE(std::abs(m.current_stock - own.current_stock), own.current_stock / 8);
    });
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    // The lookup returns the station's own market record.
    EXPECT_EQ(kzst_det_station_market(4), &stations[4].market);
}

TEST_F(EconomyTest, AStationWithoutAPlanetOfThisSystemGetsNoMarket)
{
    uint32_t count = small_system();
    ec_create_system_economy(planets.data(), nullptr, count);
    struct Case {
        const char *name;
        int32_t station;
        uint8_t in_use;
        uint32_t planet;
    };
    const Case cases[] = {
        {"planet index 31", 0, 1, 31},
        {"planet index far out", 0, 1, 0x80000000u},
        {"empty planet record", 0, 1, 7},
        {"record not in use", 0, 0, 1},
        {"index 30", 30, 1, 1},
        {"index -1", -1, 1, 1},
    };
    for (const Case &c : cases) {
        // Filling the market with 0xAB makes any write by ec_create_station_market show up in the
        // byte comparison.
        std::memset(&stations[0].market, 0xAB, sizeof stations[0].market);
        stations[0].in_use = c.in_use;
        stations[0].planet = c.planet;
        ECT_market sentinel = stations[0].market;
        ec_create_station_market(c.station, planets.data());
        EXPECT_TRUE(same_market(stations[0].market, sentinel)) << c.name;
        // The lookup is checked only where the station index or its in-use flag is itself
        // rejected.
        if (c.station != 0 || !c.in_use) {
            EXPECT_EQ(kzst_det_station_market(c.station), nullptr) << c.name;
        }
    }
}

/* ---- the drift ---- */

struct DriftCase {
    const char *name;
    int32_t normal, current;
    // The bounds are int64_t so that figures near INT32_MAX compare without overflow.
    int64_t least, most; // the current stock after
};

TEST_F(EconomyTest, DriftMovesOnlyItemsTenPercentOrMoreAway)
{
    // The cases show an item 10 or more from its normal stock being moved toward it. An empty item
    // with normal stock 100 ends at 10..39, and one at 200 ends at 161..190. A negative stock ends
    // at 0.
    const DriftCase cases[] = {
        {"within 10 %", 100, 91, 91, 91},
        {"10 % below", 100, 90, 91, 93},
        {"empty", 100, 0, 10, 39},
        {"above", 100, 200, 161, 190},
        {"no normal stock, 9 held", 0, 9, 9, 9},
        {"no normal stock, 10 held", 0, 10, 7, 9},
        {"huge normal stock", INT32_MAX, 0, INT32_MAX / 10, INT32_MAX / 100 * 39 + 39},
        {"huge current stock", 1, INT32_MAX, 0, INT32_MAX - INT32_MAX / 10 + 1},
        {"negative stock from a save", 0, -50, 0, 0},
    };
    for (const DriftCase &c : cases) {
        for (uint32_t second = 0; second < 20; ++second) {
            ECT_market m{};
            m.goods[3].normal_stock = c.normal;
            m.goods[3].current_stock = c.current;
            // Twenty different seconds are tried for every case, with the generator reseeded each
            // time.
            game_seconds = second;
            mt_seed(555);
            int changed = ec_drift_market(&m);
            // The drift takes no generator draws.
            EXPECT_EQ(mt_rand_state, 555u);
            EXPECT_GE(m.goods[3].current_stock, c.least) << c.name;
            EXPECT_LE(m.goods[3].current_stock, c.most) << c.name;
            // The return value must be nonzero exactly when the case's bounds allow the stock to
            // have moved.
            EXPECT_EQ(changed, c.least != c.current || c.most != c.current) << c.name;
        }
    }
}

TEST_F(EconomyTest, FortyNineCallsChangeNothingAndCountZeroDoesNotCount)
{
    uint32_t count = small_system();
    ec_create_system_economy(planets.data(), nullptr, count);
    planets[1].station_kind = 0;
    planets[1].station_index = 0;
    stations[0].in_use = 1;
    stations[0].planet = 1;
    // Station 0's market was never built, so its zero current stock lies far from this normal
    // stock of 1000.
    stations[0].market.goods[0].normal_stock = 1000;
    for (uint32_t c = 0; c < 2; ++c)
        planets[1].cities[c].market.goods[0].current_stock = 0; // far from normal
    planets[0].city_count = 0;

    // A zero count and a null table are both ignored without counting as calls.
    ec_update_system_economy(planets.data(), 0);
    ec_update_system_economy(nullptr, count);
    EXPECT_EQ(ec_update_calls, 0u);
    std::vector<PLT_planet> before = planets;
    ECT_market station_before = stations[0].market;
    // The first 49 counted calls move no market. Only the 50th steps the walk.
    for (int i = 0; i < 49; ++i)
        ec_update_system_economy(planets.data(), count);
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t c = 0; c < PL_MAX_CITIES; ++c)
            EXPECT_TRUE(same_market(planets[i].cities[c].market, before[i].cities[c].market));
    EXPECT_TRUE(same_market(stations[0].market, station_before));
    ec_update_system_economy(planets.data(), count);
    // From (0, 0), with record 0 holding no cities, the walk moves to record 1, city 0. It drifts
    // record 1's station and that city. With the ship left in its zeroed state, no refresh
    // follows.
    EXPECT_EQ(ec_planet_cursor, 1u);
    EXPECT_EQ(ec_city_cursor, 0u);
    EXPECT_FALSE(same_market(stations[0].market, station_before));
    EXPECT_FALSE(same_market(planets[1].cities[0].market, before[1].cities[0].market));
    EXPECT_EQ(refreshes, 0);
}

struct Round {
    // The cursors expected after a round of 50 calls, and which station index and city of that
    // record drifted.
    uint32_t planet, city;
    int32_t station_drifted; // -1 none
    int32_t city_drifted;    // -1 none
};

TEST_F(EconomyTest, RoundRobinWalksRecordZeroThenEachRecordsStationAndCities)
{
    // Record 0 carries the system's three cities; record 1 has two and a station, record 2 one
    // and a station index no record answers to.
    set(0, {22, 0, 0, 0, 0, 0, 0, 3});
    set(1, {6, 60000, 0, 0, 0, 2, 1000000, 2});
    set(2, {4, 40000, 0, 0, 0, 0, 100000, 1});
    // Record 1's station, index 6, is in use and belongs to it. Record 2's index 12 answers to no
    // station in use.
    planets[1].station_kind = 3;
    planets[1].station_index = 6;
    planets[2].station_kind = 1;
    planets[2].station_index = 12; // not in use
    stations[6].in_use = 1;
    stations[6].planet = 1;
    // Only cities 0 and 1 of records 1 and 2 get a normal stock. Record 0's cities have none and
    // zero stock, so visiting them changes nothing.
    for (uint32_t i = 1; i <= 2; ++i)
        for (uint32_t c = 0; c < 2; ++c)
            planets[i].cities[c].market.goods[2].normal_stock = 500;
    stations[6].market.goods[2].normal_stock = 500;

    // Each round first steps the cursors and then drifts at the new place: (0,1) and (0,2), then
    // record 1 with its station, then (1,1), then record 2's single city. After that the walk
    // wraps to record 0.
    const Round rounds[] = {
        {0, 1, -1, -1}, {0, 2, -1, -1}, {1, 0, 6, 0}, {1, 1, -1, 1},
        {2, 0, -1, 0},  {0, 0, -1, -1}, {0, 1, -1, -1},
    };
    for (const Round &r : rounds) {
        std::vector<PLT_planet> before = planets;
        ECT_market station_before = stations[6].market;
        for (int i = 0; i < 50; ++i)
            ec_update_system_economy(planets.data(), 3);
        EXPECT_EQ(ec_planet_cursor, r.planet);
        EXPECT_EQ(ec_city_cursor, r.city);
        EXPECT_EQ(!same_market(stations[6].market, station_before), r.station_drifted == 6);
        for (uint32_t i = 0; i < 3; ++i)
            for (uint32_t c = 0; c < 2; ++c) {
                bool drifted = !same_market(planets[i].cities[c].market, before[i].cities[c].market);
                bool expected = i == r.planet && static_cast<int32_t>(c) == r.city_drifted;
                EXPECT_EQ(drifted, expected) << "planet " << i << " city " << c;
                // Resetting the stock to 0 makes every item deviate again, so each later visit
                // drifts.
                planets[i].cities[c].market.goods[2].current_stock = 0; // deviates again
            }
        stations[6].market.goods[2].current_stock = 0;
    }
}

TEST_F(EconomyTest, CursorsLeftByABiggerSystemMoveOn)
{
    set(0, {22, 0, 0, 0, 0, 0, 0, 2});
    set(1, {6, 60000, 0, 0, 0, 2, 1000000, 2});
    struct Case {
        uint32_t planet, city, count;
        uint32_t planet_after, city_after;
    };
    const Case cases[] = {
        {1, 15, 2, 0, 0},  // past record 1's two cities
        {25, 7, 2, 0, 0},  // past the system: 25 % 2 is record 1, whose cities are passed
        {0, 40, 2, 1, 0},  // record 0 with the old system's total
        {1, 0, 2, 1, 1},   // in range: one step on
    };
    for (const Case &c : cases) {
        ec_planet_cursor = c.planet;
        ec_city_cursor = c.city;
        // At 49 counted calls, the next call is the 50th and steps the cursors once.
        ec_update_calls = 49;
        ec_update_system_economy(planets.data(), c.count);
        EXPECT_EQ(ec_planet_cursor, c.planet_after) << c.planet << " " << c.city;
        EXPECT_EQ(ec_city_cursor, c.city_after) << c.planet << " " << c.city;
    }
    // A saved planet record with more cities than its 20 records: the walk passes them by.
    planets[1].city_count = 25;
    ec_planet_cursor = 1;
    ec_city_cursor = 19;
    // From city 19, six steps pass cities 20 to 24, which have no records, and then wrap to (0,
    // 0).
    for (int round = 0; round < 6; ++round) {
        ec_update_calls = 49;
        ec_update_system_economy(planets.data(), 2);
    }
    EXPECT_EQ(ec_planet_cursor, 0u);
    EXPECT_EQ(ec_city_cursor, 0u);
}

struct RefreshCase {
    // The ship's mode, docked station, planet and landing city, and the refreshes expected over
    // 100 calls.
    const char *name;
    uint8_t mode;
    int32_t station;
    uint32_t current_planet;
    int32_t landing_city;
    int refreshes; // over the station round and the next city round
};

TEST_F(EconomyTest, OnlyTheMarketThePlayerTradesAtRefreshesTheDock)
{
    const RefreshCase cases[] = {
        {"docked at the drifted station", KZ_MODE_STATION_DOCKED, 6, 0, -1, 1},
        {"docked at another station", KZ_MODE_STATION_DOCKED, 5, 0, -1, 0},
        {"landed at the drifted city", KZ_MODE_CITY_LANDED, -1, 1, 1, 1},
        {"landed at another city", KZ_MODE_CITY_LANDED, -1, 1, 0, 1}, // city 0 drifts first
        {"landed on another planet", KZ_MODE_CITY_LANDED, -1, 2, 1, 0},
        {"flying", 13, 6, 1, 1, 0},
    };
    for (const RefreshCase &c : cases) {
        // Calling SetUp again resets the tables, cursors and refresh count between cases.
        SetUp();
        set(0, {22, 0, 0, 0, 0, 0, 0, 0});
        set(1, {6, 60000, 0, 0, 0, 2, 1000000, 2});
        planets[1].station_kind = 3;
        planets[1].station_index = 6;
        stations[6].in_use = 1;
        stations[6].planet = 1;
        stations[6].market.goods[2].normal_stock = 500;
        for (uint32_t city = 0; city < 2; ++city)
            planets[1].cities[city].market.goods[2].normal_stock = 500;
        // kz_ships[0] is the ship whose place the update checks before it calls the refresh hook.
        kz_ships[0].mode = c.mode;
        kz_ships[0].station = c.station;
        kz_ships[0].landing_city = c.landing_city;
        sl_system_state.current_planet = c.current_planet;
        // Record 0 has no cities, so the first 50 calls reach (1, 0) and drift station 6 and city
        // 0. The next 50 reach (1, 1) and drift city 1.
        for (int i = 0; i < 100; ++i) // (1, 0) with the station, then (1, 1)
            ec_update_system_economy(planets.data(), 2);
        EXPECT_EQ(refreshes, c.refreshes) << c.name;
    }
    // An unchanged market refreshes nothing.
    SetUp();
    set(0, {22, 0, 0, 0, 0, 0, 0, 0});
    set(1, {6, 60000, 0, 0, 0, 2, 1000000, 1});
    planets[1].station_kind = 3;
    planets[1].station_index = 6;
    stations[6].in_use = 1;
    kz_ships[0].mode = KZ_MODE_STATION_DOCKED;
    kz_ships[0].station = 6;
    for (int i = 0; i < 50; ++i)
        ec_update_system_economy(planets.data(), 2);
    EXPECT_EQ(ec_planet_cursor, 1u);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(EconomyTest, NameTablesHoldTheirRowsAndBounds)
{
    // The rows are checked by index: 0 and 17 name the first and last goods, and 6 an equipment
    // row.
    EXPECT_STREQ(ec_goods[0].name, "Deuterium");
    EXPECT_STREQ(ec_goods[17].name, "Communication Equipment");
    EXPECT_EQ(ec_goods[16].min_price, 220);
    EXPECT_EQ(ec_goods[16].max_price, 400);
    EXPECT_STREQ(ec_equipment[6].name, "Enhanced Trading Computer");
    EXPECT_EQ(ec_equipment[3].max_price, 7000);
    // Every byte after each name's terminator must be zero.
    for (const ECT_item_row &row : ec_goods)
        for (size_t i = std::strlen(row.name); i < sizeof row.name; ++i)
            EXPECT_EQ(row.name[i], '\0'); // zero-padded
}

} // namespace
