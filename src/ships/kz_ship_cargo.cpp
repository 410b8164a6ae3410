// Cargo holds: the load, filling the holds for a trading run, emptying them into a market, and
// the value of a cargo.
#include "base/maths.h"
#include "ships/ships.h"

namespace {

constexpr int KZCG_GOODS = 18, KZCG_LIGHT = 20, KZCG_HEAVY = 6, KZCG_MISSILES = 20;
constexpr int KZCG_GROUPS = 4; // goods, light cannons, heavy cannons, missiles; equipment apart

KZSHT_ship *kzcg_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

constexpr int kzcg_rows(int group)
{
    return group == 0 ? KZCG_GOODS : group == 1 ? KZCG_LIGHT : group == 2 ? KZCG_HEAVY
                                                                           : KZCG_MISSILES;
}

// The spark rows of the gun catalogue take no room and are never traded.
uint32_t kzcg_unit(int group, int row)
{
    switch (group) {
    case 0: return 1;
    case 1: return row >= 2 && row < SDWD_GUNS ? sdwd_guns[row].weight : 0;
    case 2: return row < SDWD_BEAM_WEAPONS ? sdwd_beam_weapons[row].weight : 0;
    case 3: return row < SDWD_MISSILES ? sdwd_missiles[row].weight : 0;
    default: return 1;
    }
}

ECT_market_item *kzcg_item(ECT_market *market, int group, int row)
{
    switch (group) {
    case 0: return &market->goods[row];
    case 1: return &market->light_cannons[row];
    case 2: return &market->heavy_cannons[row];
    case 3: return &market->missiles[row];
    default: return &market->equipment[row];
    }
}

} // namespace

uint32_t kzsh_det_cargo_load(const KZSHT_ship *ship)
{
    if (!ship)
        return 0;
    uint32_t load = 0;
    for (int g = 0; g < KZCG_GROUPS; ++g)
        for (int r = 0; r < kzcg_rows(g); ++r)
            load += ship->holds[g][r] * kzcg_unit(g, r);
    for (int r = 0; r < KZ_EQUIPMENT_ITEMS; ++r)
        load += ship->holds[4][r];
    return load;
}

/*
==================
kzsh_add_cash

The record keeps cash unsigned; sums are taken in 64 bits so that neither a large reward nor a
charge above the cash can wrap it.
==================
*/
void kzsh_add_cash(KZSHT_ship *ship, int64_t amount)
{
    if (!ship)
        return;
    int64_t cash = int64_t{ship->cash} + amount;
    if (cash > INT32_MAX)
        cash = INT32_MAX;
    if (cash < 0)
        cash = 0;
    ship->cash = static_cast<uint32_t>(cash);
}

/*
==================
kzsh_load_hold_item

The draw is made for every item visited, whether or not the purpose lets the ship take it, so the
sequence of draws does not depend on the markets.
==================
*/
void kzsh_load_hold_item(uint32_t index, uint32_t *hold, uint32_t unit, ECT_market_item *source,
                         const ECT_market_item *destination, uint32_t take)
{
    KZSHT_ship *s = kzcg_ship(index);
    if (!s || !hold || !source || !destination || unit == 0)
        return;
    uint32_t capacity = s->design.cargo_capacity;
    uint32_t fit = capacity > s->cargo_load ? (capacity - s->cargo_load) / unit : 0;
    int32_t stock = source->current_stock > 0 ? source->current_stock : 0;
    uint32_t n = static_cast<uint32_t>(stock) * (mt_rand() % 50 + 20) / 100;
    if (n > fit)
        n = fit;
    bool move = false;
    if (s->purpose == 1)
        move = source->net >= 1 && destination->net < 0 && stock >= 1;
    else if (s->purpose == 3 && s->target_choice == 1)
        move = destination->net < 0 && stock >= 1;
    else if (s->purpose == 3)
        move = source->net >= 1 && stock >= 1;
    if (!move)
        return;
    s->cargo_load += n * unit;
    *hold += n;
    if (take)
        source->current_stock -= static_cast<int32_t>(n);
}

void kzsh_load_ship_cargo(uint32_t index, ECT_market *source, ECT_market *destination,
                          uint32_t take)
{
    KZSHT_ship *s = kzcg_ship(index);
    if (!s || !source || !destination)
        return;
    s->cargo_load = kzsh_det_cargo_load(s);
    uint32_t capacity = s->design.cargo_capacity;
    for (int g = 0; g < KZCG_GROUPS; ++g)
        for (int r = g == 1 ? 2 : 0; r < kzcg_rows(g); ++r) {
            if (s->cargo_load >= capacity)
                return;
            uint32_t unit = kzcg_unit(g, r);
            if (unit == 0)
                continue;
            kzsh_load_hold_item(index, &s->holds[g][r], unit, kzcg_item(source, g, r),
                                kzcg_item(destination, g, r), take);
        }
}

void kzsh_unload_hold_item(uint32_t index, uint32_t *hold, ECT_market_item *item, uint32_t give)
{
    if (!kzcg_ship(index) || !hold)
        return;
    if (give && item && *hold >= 1)
        item->current_stock += static_cast<int32_t>(*hold);
    *hold = 0;
}

/*
==================
kzsh_unload_ship_cargo

A null market empties the holds as unloading without the give flag does.
==================
*/
void kzsh_unload_ship_cargo(uint32_t index, ECT_market *market, uint32_t give)
{
    KZSHT_ship *s = kzcg_ship(index);
    if (!s)
        return;
    for (int g = 0; g < KZCG_GROUPS; ++g)
        for (int r = 0; r < kzcg_rows(g); ++r)
            kzsh_unload_hold_item(index, &s->holds[g][r], market ? kzcg_item(market, g, r) : nullptr,
                                  give);
    s->cargo_load = kzsh_det_cargo_load(s);
    uint8_t player_mode = kz_ships[0].mode;
    if (player_mode == KZ_MODE_STATION_DOCKED || player_mode == KZ_MODE_CITY_LANDED)
        dc_update_market();
}

int32_t kzsh_det_cargo_value(uint32_t index, const ECT_market *market)
{
    KZSHT_ship *s = kzcg_ship(index);
    if (!s || !market)
        return 0;
    ECT_market *m = const_cast<ECT_market *>(market);
    int64_t value = 0;
    for (int g = 0; g < KZCG_GROUPS; ++g)
        for (int r = 0; r < kzcg_rows(g); ++r)
            value += int64_t{s->holds[g][r]} * kzcg_item(m, g, r)->price;
    for (int r = 0; r < KZ_EQUIPMENT_ITEMS; ++r)
        value += int64_t{s->holds[4][r]} * m->equipment[r].price;
    uint32_t loaded[20];
    kzsh_count_loaded_missiles(index, loaded);
    for (int r = 0; r < KZCG_MISSILES; ++r)
        value += int64_t{loaded[r]} * m->missiles[r].price;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
