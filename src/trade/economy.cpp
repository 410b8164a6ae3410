// The markets of the current system: built from its planets on arrival, then drifting back toward
// their normal stocks one market at a time.
#include "trade/trade.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "host/host_system.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cstdint>
#include <cstring>

constexpr int EC_PROF_UPDATE_ECONOMY = 140;
constexpr uint32_t EC_DRIFT_CALLS = 50;   // one market drifts every this many unpaused frames
constexpr float EC_MIN_GOODS_RADIUS = 25000.0f; // smaller dead and desert worlds make no goods

const ECT_item_row ec_goods[EC_GOODS] = {
    {"Deuterium", 20, 80},
    {"Ferrous Metals", 30, 70},
    {"Strategic Metals", 70, 150},
    {"Precious Metals", 200, 350},
    {"Gemstones", 220, 360},
    {"Inorganic Chemicals", 60, 120},
    {"Hydrocarbons", 60, 120},
    {"Food", 20, 80},
    {"Polymers", 70, 160},
    {"Ceramics", 60, 150},
    {"Textiles", 40, 100},
    {"Building Materials", 30, 80},
    {"Industrial Materials", 30, 80},
    {"Consumer Goods", 100, 170},
    {"Pharmaceuticals", 200, 380},
    {"Electronic Parts", 180, 250},
    {"Machine Tools", 220, 400},
    {"Communication Equipment", 230, 380},
};

const ECT_item_row ec_equipment[EC_EQUIPMENT] = {
    {"Shield Unit", 1000, 1000},
    {"Enhanced SR Scanners", 2000, 3000},
    {"Enhanced LR Scanners", 3000, 4000},
    {"Signal Interpreter", 5000, 7000},
    {"Tracking Computer", 4000, 6000},
    {"Trading Computer", 1000, 2000},
    {"Enhanced Trading Computer", 10000, 10000},
};

const uint32_t ec_section_used[EC_SECTIONS] = {EC_GOODS, SDWD_GUNS, SDWD_BEAM_WEAPONS, SDWD_MISSILES,
                                               EC_EQUIPMENT};

void (*ec_market_refresh)() = dc_update_market;
uint32_t ec_update_calls = 0;
uint32_t ec_planet_cursor = 0;
uint32_t ec_city_cursor = 0;

enum : uint32_t { EC_GOODS_SECTION, EC_LIGHT_SECTION, EC_HEAVY_SECTION, EC_MISSILE_SECTION,
                  EC_EQUIPMENT_SECTION };

static ECT_market_item *ec_section(ECT_market *market, uint32_t section)
{
    switch (section) {
    case EC_GOODS_SECTION:
        return market->goods;
    case EC_LIGHT_SECTION:
        return market->light_cannons;
    case EC_HEAVY_SECTION:
        return market->heavy_cannons;
    case EC_MISSILE_SECTION:
        return market->missiles;
    default:
        return market->equipment;
    }
}

ECT_market_item *ec_market_item(ECT_market *market, uint32_t section, uint32_t row)
{
    if (!market || section >= static_cast<uint32_t>(EC_SECTIONS) || row >= ec_section_used[section])
        return nullptr;
    return &ec_section(market, section)[row];
}

static void ec_price_bounds(uint32_t section, uint32_t row, uint32_t *min, uint32_t *max)
{
    switch (section) {
    case EC_GOODS_SECTION:
        *min = ec_goods[row].min_price, *max = ec_goods[row].max_price;
        return;
    case EC_LIGHT_SECTION:
        *min = sdwd_guns[row].min_price, *max = sdwd_guns[row].max_price;
        return;
    case EC_HEAVY_SECTION:
        *min = sdwd_beam_weapons[row].min_price, *max = sdwd_beam_weapons[row].max_price;
        return;
    case EC_MISSILE_SECTION:
        *min = sdwd_missiles[row].min_price, *max = sdwd_missiles[row].max_price;
        return;
    default:
        *min = ec_equipment[row].min_price, *max = ec_equipment[row].max_price;
        return;
    }
}

// Half the price range; a table whose bounds are reversed gives 0 rather than a huge range.
static uint32_t ec_half_range(uint32_t section, uint32_t row, uint32_t *min)
{
    uint32_t max;
    ec_price_bounds(section, row, min, &max);
    return max > *min ? (max - *min) >> 1 : 0;
}

// The next draw modulo n. Every draw is taken into a named local, left to right as the rules read:
// the order of the draws is what makes a market, and C++ leaves operand order open.
static uint32_t ec_rnd(uint32_t n)
{
    return mt_rand() % n;
}

// Stocks are signed words that saves and sales can push anywhere; the result stays in 0..INT32_MAX.
static int32_t ec_clamp_stock(int64_t stock)
{
    if (stock < 0)
        return 0;
    if (stock > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(stock);
}

// Wrapping addition of signed words, without the undefined overflow of int32_t.
static int32_t ec_add(int32_t a, uint32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + b);
}

/*
==================
ec_move_stock

The city and station rule: a current stock above 0 moves by current / (r(4) + 8), up on an odd
draw, down otherwise; an empty item draws nothing.
==================
*/
static void ec_move_stock(ECT_market_item *item)
{
    if (item->current_stock <= 0)
        return;
    uint32_t divisor = ec_rnd(4) + 8;
    int64_t d = item->current_stock / static_cast<int32_t>(divisor);
    uint32_t odd = mt_rand() & 1u;
    item->current_stock = ec_clamp_stock(item->current_stock + (odd ? d : -d));
}

/* ---- production and consumption of one planet ---- */

struct ECT_area {
    float A;
    uint32_t a;  // trunc(A x 1.5) for dead worlds, trunc(A) for life worlds
    uint32_t a1; // trunc(A)
    uint32_t a8; // trunc(A / 8)
    uint32_t a3; // trunc(A / 3)
};

// About (radius / 50000) squared, in float and in this order: the divisor is exact in f32.
static ECT_area ec_area(float radius, bool dead)
{
    ECT_area r;
    r.A = radius * radius * 3.1415927f * 4 / 31415926784.0f;
    r.a1 = static_cast<uint32_t>(r.A);
    r.a = dead ? static_cast<uint32_t>(r.A * 1.5f) : r.a1;
    r.a8 = static_cast<uint32_t>(r.A / 8);
    r.a3 = static_cast<uint32_t>(r.A / 3);
    return r;
}

// Only a ringed gas giant makes goods: 1-5, from its ring.
static void ec_gas_giant_goods(uint32_t *P)
{
    uint32_t x, y;
    x = ec_rnd(5000), y = ec_rnd(7);
    P[1] = (x + 10) * (y + 2);
    x = ec_rnd(4000), y = ec_rnd(4);
    P[2] = (x + 10) * (y + 2);
    x = ec_rnd(1000), y = ec_rnd(3);
    P[3] = (x + 10) * (y + 2);
    x = ec_rnd(500), y = ec_rnd(6);
    P[4] = (x + 10) * (y + 1);
    x = ec_rnd(5000), y = ec_rnd(4);
    P[5] = (x + 10) * (y + 4);
}

static void ec_dead_world_goods(uint32_t *P, const ECT_area &r)
{
    P[0] = 0;
    P[1] = (ec_rnd(1000) + 50) * r.a;
    P[2] = (ec_rnd(400) + 10) * r.a;
    P[3] = (ec_rnd(400) + 5) * r.a;
    P[4] = (ec_rnd(200) + 5) * r.a;
    P[5] = (ec_rnd(1500) + 70) * r.a;
    P[6] = (ec_rnd(100) + 20) * r.a1;
    P[7] = 0;
}

// Nine or more continents would take the Deuterium term below zero, which in an unsigned word is
// an enormous production: a system file's count is held at 8.
static void ec_life_world_goods(uint32_t *P, const ECT_area &r, uint32_t continents)
{
    if (continents > 0) {
        uint32_t k = continents < 8 ? continents : 8;
        P[0] = (13000 - 1500 * k + ec_rnd(10000)) * r.a;
        P[1] = (ec_rnd(1000) + 500) * r.a;
        P[2] = (ec_rnd(400) + 100) * r.a;
        P[3] = (ec_rnd(200) + 5) * r.a;
        P[4] = (ec_rnd(200) + 5) * r.a;
        P[5] = (ec_rnd(1000) + 500) * r.a;
        P[6] = (ec_rnd(1400) + 200) * r.a;
        P[7] = (ec_rnd(20000) + 5000) * r.a;
    } else {
        P[0] = (ec_rnd(5000) + 14000) * r.a;
        P[1] = (ec_rnd(200) + 10) * r.a8;
        P[2] = (ec_rnd(100) + 5) * r.a8;
        P[3] = ec_rnd(50) * r.a8;
        P[4] = ec_rnd(80) * r.a8;
        P[5] = (ec_rnd(200) + 10) * r.a8;
        P[6] = ec_rnd(1000) * r.a3;
        P[7] = (ec_rnd(10000) + 3000) * r.a;
    }
}

// One draw; only when it is a multiple of the base does a second draw pick r(3) + offset.
static uint32_t ec_boost(uint32_t base, uint32_t offset)
{
    uint32_t draw = mt_rand();
    if (draw % base != 0)
        return 1;
    return ec_rnd(3) + offset;
}

static void ec_manufactured_goods(uint32_t *P)
{
    uint32_t x, y;
    x = ec_rnd(60), y = ec_rnd(4);
    P[8] = (P[5] + P[6] + x) / (y + 2);
    x = ec_rnd(30), y = ec_rnd(4);
    P[9] = (P[5] + x) / (y + 1);
    x = ec_rnd(60), y = ec_rnd(4);
    P[10] = (P[5] + P[8] + x) / (y + 2);
    x = ec_rnd(60), y = ec_rnd(3);
    P[11] = (P[5] + P[1] + x) / (y + 1);
    x = ec_rnd(100), y = ec_rnd(4);
    P[12] = (P[5] + P[8] + P[1] + P[2] + x) / (y + 2);
    x = ec_rnd(100), y = ec_rnd(4);
    P[13] = (P[1] + P[3] + P[4] + P[8] + x) / (y + 4);
    P[13] *= ec_boost(3, 4);
    x = ec_rnd(100), y = ec_rnd(3);
    P[14] = (P[5] + P[6] + P[8] + x) / (y + 4);
    P[14] *= ec_boost(5, 5);
    x = ec_rnd(100), y = ec_rnd(4);
    P[15] = (P[2] + P[3] + P[5] + P[8] + x) / (y + 4);
    P[15] *= ec_boost(5, 4);
    x = ec_rnd(100), y = ec_rnd(4);
    P[16] = (P[2] + P[1] + P[9] + P[15] + x) / (y + 4);
    P[16] *= ec_boost(5, 4);
    x = ec_rnd(100), y = ec_rnd(4);
    P[17] = (P[2] + P[3] + P[9] + P[15] + x) / (y + 4);
    P[17] *= ec_boost(5, 4);
}

// Halving is a shift of the unsigned value; good 7 divides the population before multiplying.
static void ec_goods_consumption(const uint32_t *P, uint32_t Q, uint32_t *C)
{
    C[0] = (P[8] + P[9] + (P[10] >> 1) + (P[13] >> 1) + (P[14] >> 1) + (P[15] >> 1) + P[16]) * 3;
    C[1] = (P[16] >> 1) + (P[13] >> 1) + P[12] + P[11];
    C[2] = (P[17] + P[16] + P[15] + P[12]) >> 1;
    C[3] = (P[17] + P[15] + P[13]) >> 1;
    C[4] = P[13] / 5 + Q / (ec_rnd(5000) + 20000);
    C[5] = (P[15] + P[14] + 3 * P[12] + 3 * P[11] + P[10] + P[9] + P[8]) / 6;
    C[6] = (5 * P[8] + P[14]) / 6;
    C[7] = Q / (ec_rnd(200) + 500) * 4;
    C[8] = (P[10] + 2 * P[12] + (P[13] >> 1) + P[14]) / 5;
    C[9] = P[16] + P[17] + Q / (ec_rnd(3000) + 19900);
    C[10] = Q / (ec_rnd(1000) + 9600);
    C[11] = Q / (ec_rnd(500) + 5600);
    C[12] = (P[13] + P[15] + P[16] + P[17]) >> 2;
    C[13] = Q / (ec_rnd(300) + 5000);
    C[14] = Q / (ec_rnd(300) + 6000);
    C[15] = P[16] + P[17] + Q / (ec_rnd(1000) + 9900);
    C[16] = (P[13] + P[15] + P[10] + P[17]) >> 2;
    C[17] = Q / (ec_rnd(1000) + 9600);
}

// Every record: weapons and equipment from the goods it makes, consumption from its population.
static void ec_weapons_and_equipment(ECT_market *m, const uint32_t *P, uint32_t Q)
{
    std::memset(m->light_cannons, 0, sizeof m->light_cannons);
    std::memset(m->heavy_cannons, 0, sizeof m->heavy_cannons);
    std::memset(m->missiles, 0, sizeof m->missiles);
    std::memset(m->equipment, 0, sizeof m->equipment);
    uint32_t x, y;
    for (int i = 0; i < SDWD_GUNS; ++i) {
        x = ec_rnd(30), y = ec_rnd(4);
        m->light_cannons[i].production = (P[2] + P[9] + P[15] + P[4] + x) / (y + 1);
    }
    for (int i = 0; i < SDWD_BEAM_WEAPONS; ++i) {
        x = ec_rnd(30), y = ec_rnd(4);
        m->heavy_cannons[i].production = (P[2] + P[9] + P[15] + P[4] + x) / (y + 1);
    }
    for (int i = 0; i < SDWD_MISSILES; ++i) {
        x = ec_rnd(60), y = ec_rnd(4);
        m->missiles[i].production = (P[2] + P[5] + P[15] + P[6] + x) / (y + 1);
    }
    x = ec_rnd(60), y = ec_rnd(4);
    m->equipment[0].production = (P[2] + P[9] + P[15] + x) / (y + 1);
    for (int i = 1; i < EC_EQUIPMENT; ++i) {
        x = ec_rnd(60), y = ec_rnd(4);
        m->equipment[i].production = (P[15] + P[17] + x) / (y + 1);
    }
    for (int i = 0; i < SDWD_GUNS; ++i)
        m->light_cannons[i].consumption = Q / (ec_rnd(10000) + 20000);
    for (int i = 0; i < SDWD_BEAM_WEAPONS; ++i)
        m->heavy_cannons[i].consumption = Q / (ec_rnd(10000) + 20000);
    for (int i = 0; i < SDWD_MISSILES; ++i)
        m->missiles[i].consumption = Q / (ec_rnd(10000) + 20000);
    for (int i = 0; i < 3; ++i)
        m->equipment[i].consumption = Q / (ec_rnd(10000) + 20000);
}

/*
==================
ec_det_planet_economy

Empty cells of the rules draw nothing, so a ringless gas giant and a small dead world go straight
to the weapon rules. "Unrecognised Planet Type %d" ends the program.
==================
*/
void ec_det_planet_economy(PLT_planet *planet)
{
    uint32_t P[EC_GOODS] = {};
    uint32_t C[EC_GOODS] = {};
    const uint32_t type = planet->type;
    const uint32_t Q = planet->population;
    if (pl_is_gas_giant(type)) {
        if (planet->ring)
            ec_gas_giant_goods(P);
    } else if (pl_is_rock(type) || pl_is_desert(type)) {
        if (planet->radius >= EC_MIN_GOODS_RADIUS) {
            ec_dead_world_goods(P, ec_area(planet->radius, true));
            ec_manufactured_goods(P);
            ec_goods_consumption(P, Q, C);
        }
    } else if (pl_is_life(type)) {
        ec_life_world_goods(P, ec_area(planet->radius, false), planet->continents);
        ec_manufactured_goods(P);
        ec_goods_consumption(P, Q, C);
    } else if (!pl_is_sun(type)) {
        LOG_FATAL("Unrecognised Planet Type %d", static_cast<int>(type));
        return;
    }
    for (int i = 0; i < EC_GOODS; ++i) {
        planet->market.goods[i].production = P[i];
        planet->market.goods[i].consumption = C[i];
    }
    ec_weapons_and_equipment(&planet->market, P, Q);
}

/* ---- the system's economy ---- */

// Moons share their parent's ring goods. The parent comes from a file: used only when it is a
// record of this system other than record 0.
static void ec_add_moon_goods(PLT_planet *planets, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t parent = planets[i].parent;
        if (parent == 0)
            continue;
        if (parent >= count)
            continue;
        uint32_t moons = planets[parent].moon_count ? planets[parent].moon_count : 1;
        for (int g = 1; g <= 5; ++g)
            planets[i].market.goods[g].production += planets[parent].market.goods[g].production / moons;
    }
}

// Record 0 is added to itself first, so its own figures count twice.
static void ec_sum_system_totals(PLT_planet *planets, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t s = 0; s < EC_SECTIONS; ++s)
            for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
                ECT_market_item *item = ec_market_item(&planets[i].market, s, row);
                ECT_market_item *total = ec_market_item(&planets[0].market, s, row);
                item->net = static_cast<int32_t>(item->production - item->consumption);
                total->production += item->production;
                total->consumption += item->consumption;
                total->net = ec_add(total->net, static_cast<uint32_t>(item->net));
            }
}

/*
==================
ec_det_system_price

Supply against demand over the whole system: a good nobody makes costs min + 2 x half (the
maximum, or one below it for an odd range), a balanced one min + half, an unconsumed one min.
==================
*/
int32_t ec_det_system_price(uint32_t section, uint32_t row, uint32_t P, uint32_t C)
{
    uint32_t min;
    uint32_t half = ec_half_range(section, row, &min);
    uint32_t price;
    if (P <= C && C > 0)
        price = min + 2 * half - half * P / C;
    else if (P <= C)
        price = min;
    else
        price = min + half * C / P;
    return static_cast<int32_t>(price);
}

/*
==================
ec_det_planet_price

A planet moves the system price by at most a tenth of the half range: up where it consumes more
than it makes, down where it makes more. So a price can pass the maximum by up to half / 10.
==================
*/
int32_t ec_det_planet_price(uint32_t section, uint32_t row, int32_t S, uint32_t p, uint32_t c)
{
    uint32_t min;
    uint32_t half = ec_half_range(section, row, &min);
    int32_t price = S;
    if (p > 0 && c > 0) {
        if (p <= c)
            price = ec_add(price, (half - half * p / c) / 10);
        else
            price = ec_add(price, 0u - (half - half * c / p) / 10);
    } else if (p == 0 && c > 0) {
        int32_t rise = (static_cast<int32_t>(half) - static_cast<int32_t>(half * c / 1000)) / 10;
        if (rise > 0)
            price = ec_add(price, static_cast<uint32_t>(rise));
    }
    return price;
}

static void ec_set_system_prices(PLT_planet *planets)
{
    for (uint32_t s = 0; s < EC_SECTIONS; ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
            ECT_market_item *item = ec_market_item(&planets[0].market, s, row);
            item->price = ec_det_system_price(s, row, item->production, item->consumption);
        }
}

static void ec_set_planet_prices(PLT_planet *planets, uint32_t count)
{
    for (uint32_t i = 1; i < count; ++i)
        for (uint32_t s = 0; s < EC_SECTIONS; ++s)
            for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
                ECT_market_item *item = ec_market_item(&planets[i].market, s, row);
                int32_t S = ec_market_item(&planets[0].market, s, row)->price;
                item->price = ec_det_planet_price(s, row, S, item->production, item->consumption);
            }
}

// Every record's stocks are cleared; planets then hold what they produce, give or take a tenth.
static void ec_fill_stocks(PLT_planet *planets, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t s = 0; s < EC_SECTIONS; ++s)
            for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
                ECT_market_item *item = ec_market_item(&planets[i].market, s, row);
                item->normal_stock = 0;
                item->current_stock = 0;
            }
    for (uint32_t i = 1; i < count; ++i)
        for (uint32_t s = 0; s < EC_SECTIONS; ++s)
            for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
                ECT_market_item *item = ec_market_item(&planets[i].market, s, row);
                if (item->production == 0)
                    continue;
                item->normal_stock = static_cast<int32_t>(item->production);
                uint32_t d = ec_rnd(item->production) / 10;
                uint32_t odd = mt_rand() & 1u;
                int64_t stock = static_cast<int64_t>(item->normal_stock);
                item->current_stock = ec_clamp_stock(odd ? stock + d : stock - d);
            }
}

static uint32_t ec_city_limit(const PLT_planet *planet)
{
    return planet->city_count < static_cast<uint32_t>(PL_MAX_CITIES) ? planet->city_count
                                                                       : PL_MAX_CITIES;
}

static void ec_dump_market(ECT_market *market, uint32_t planet, int32_t city, int32_t station)
{
    for (uint32_t s = 0; s < EC_SECTIONS; ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
            const ECT_market_item *m = ec_market_item(market, s, row);
            host_dump_line("market", "built %u %d %d %u %u %u %u %d %d %d %d", planet, city, station,
                           s, row, m->production, m->consumption, m->net, m->price,
                           m->normal_stock, m->current_stock);
        }
}

/*
==================
ec_create_city_markets

Seeded from the seconds counter, so cities differ from visit to visit; the shared generator is
put back afterwards, so traffic and incidents do not follow the wall clock.
==================
*/
static void ec_create_city_markets(PLT_planet *planets, uint32_t count)
{
    uint32_t saved = mt_rand_state;
    mt_seed(game_seconds);
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet *p = &planets[i];
        for (uint32_t c = 0; c < ec_city_limit(p); ++c) {
            ECT_market *m = &p->cities[c].market;
            *m = p->market;
            for (uint32_t s = 0; s < EC_SECTIONS; ++s)
                for (uint32_t row = 0; row < ec_section_used[s]; ++row)
                    ec_move_stock(ec_market_item(m, s, row));
        }
    }
    mt_rand_state = saved;
}

/*
==================
ec_create_system_economy

Steps 1 to 6 draw from the generator as the builder left it after seeding from the star, so a
system's planet markets are the same on every arrival. Only the current system's table is dumped.
==================
*/
void ec_create_system_economy(PLT_planet *planets, PLT_sun *, uint32_t count)
{
    if (!planets || count == 0)
        return;
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    for (uint32_t i = 0; i < count; ++i)
        ec_det_planet_economy(&planets[i]);
    ec_add_moon_goods(planets, count);
    ec_sum_system_totals(planets, count);
    ec_set_system_prices(planets);
    ec_set_planet_prices(planets, count);
    ec_fill_stocks(planets, count);
    ec_create_city_markets(planets, count);

    if (planets != sl_planets || !host_dump_active())
        return;
    host_dump_line("market", "system %u %u %u", planets[0].hip_id, count, game_seconds);
    for (uint32_t i = 0; i < count; ++i) {
        ec_dump_market(&planets[i].market, i, -1, -1);
        for (uint32_t c = 0; c < ec_city_limit(&planets[i]); ++c)
            ec_dump_market(&planets[i].cities[c].market, i, static_cast<int32_t>(c), -1);
    }
}

/* ---- stations ---- */

static KZSTT_station *ec_station(int32_t station)
{
    if (!kzst_stations || station < 0 || station >= KZST_MAX_STATIONS)
        return nullptr;
    KZSTT_station *s = &kzst_stations[station];
    return s->in_use ? s : nullptr;
}

/*
==================
ec_create_station_market

A station sells a tenth dearer what its planet has in surplus, a tenth cheaper the rest. A station
whose planet index names no planet of this system gets no market.
==================
*/
void ec_create_station_market(int32_t station, PLT_planet *planets)
{
    KZSTT_station *st = ec_station(station);
    if (!st || !planets || st->planet >= static_cast<uint32_t>(PL_MAX_PLANETS) ||
        planets[st->planet].type == PL_EMPTY_TYPE)
        return;
    const ECT_market *planet_market = &planets[st->planet].market;
    st->market = *planet_market;
    uint32_t saved = mt_rand_state;
    mt_seed(game_seconds);
    for (uint32_t s = 0; s < EC_SECTIONS; ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
            ECT_market_item *item = ec_market_item(&st->market, s, row);
            int32_t tenth = item->price / 10;
            if (item->net > 0)
                item->price = ec_add(item->price, static_cast<uint32_t>(tenth));
            else
                item->price = ec_add(item->price, 0u - static_cast<uint32_t>(tenth));
            ec_move_stock(item);
        }
    mt_rand_state = saved;
    if (host_dump_active())
        ec_dump_market(&st->market, st->planet, -1, station);
}

/* ---- the drift ---- */

/*
==================
ec_drift_market

Deviations are taken in 64 bits: stocks come from saves, and sales push them up without limit.
The shared generator is put back afterwards, as for the city markets.
==================
*/
int ec_drift_market(ECT_market *market)
{
    if (!market)
        return 0;
    int changed = 0;
    uint32_t saved = mt_rand_state;
    mt_seed(game_seconds);
    for (uint32_t s = 0; s < EC_SECTIONS; ++s)
        for (uint32_t row = 0; row < ec_section_used[s]; ++row) {
            ECT_market_item *item = ec_market_item(market, s, row);
            int64_t D = static_cast<int64_t>(item->normal_stock) - item->current_stock;
            int64_t deviation = item->normal_stock > 0 ? D * 100 / item->normal_stock : D;
            if (deviation > -10 && deviation < 10)
                continue;
            int64_t rate = static_cast<int64_t>(ec_rnd(30)) + 10;
            item->current_stock = ec_clamp_stock(item->current_stock + D * rate / 100);
            changed = 1;
        }
    mt_rand_state = saved;
    return changed;
}

// The player trades at a station while docked at it, at a city while landed at it.
static bool ec_trading_at_station(int32_t station)
{
    return kz_ships && kz_ships[0].mode == KZ_MODE_STATION_DOCKED && kz_ships[0].station == station;
}

static bool ec_trading_at_city(uint32_t planet, uint32_t city)
{
    return kz_ships && kz_ships[0].mode == KZ_MODE_CITY_LANDED &&
           sl_system_state.current_planet == planet &&
           kz_ships[0].landing_city == static_cast<int32_t>(city);
}

/*
==================
ec_update_system_economy

Every 50th call one market drifts: the cursors walk each record's cities, and on entering a record
its station. Record 0 carries the system's city total, so the walk spends that many turns on it
without drifting anything. A station index from a save is used only when its record is in use.
==================
*/
void ec_update_system_economy(PLT_planet *planets, uint32_t count)
{
    ut_start_profile(EC_PROF_UPDATE_ECONOMY);
    if (!planets || count == 0) {
        ut_end_profile(EC_PROF_UPDATE_ECONOMY);
        return;
    }
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    if (++ec_update_calls < EC_DRIFT_CALLS) {
        ut_end_profile(EC_PROF_UPDATE_ECONOMY);
        return;
    }
    ec_update_calls = 0;
    ec_planet_cursor %= count;
    ++ec_city_cursor;
    int32_t station = -1;
    if (ec_city_cursor >= planets[ec_planet_cursor].city_count) {
        ec_city_cursor = 0;
        ec_planet_cursor = (ec_planet_cursor + 1) % count;
        if (planets[ec_planet_cursor].station_kind != -1)
            station = planets[ec_planet_cursor].station_index;
    }
    host_dump_line("market", "round %u %u", ec_planet_cursor, ec_city_cursor);

    KZSTT_station *st = station != -1 ? ec_station(station) : nullptr;
    if (st) {
        int changed = ec_drift_market(&st->market);
        host_dump_line("market", "drift %u -1 %d %d", ec_planet_cursor, station, changed);
        if (changed && ec_trading_at_station(station) && ec_market_refresh)
            ec_market_refresh();
    }
    PLT_planet *p = &planets[ec_planet_cursor];
    if (ec_planet_cursor != 0 && ec_city_cursor < ec_city_limit(p)) {
        int changed = ec_drift_market(&p->cities[ec_city_cursor].market);
        host_dump_line("market", "drift %u %u -1 %d", ec_planet_cursor, ec_city_cursor, changed);
        if (changed && ec_trading_at_city(ec_planet_cursor, ec_city_cursor) && ec_market_refresh)
            ec_market_refresh();
    }
    ut_end_profile(EC_PROF_UPDATE_ECONOMY);
}
