// The ship information screen.
#include "screens/info.h"
#include "screens/screens.h"

#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "trade/trade.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

char in_cargo_text[IN_CARGO_TEXT_SIZE] = {};

namespace {

constexpr uint32_t IN_SIGNAL_INTERPRETER = 3; // equipment item

// Appends to a report; a report that would overflow stops at its buffer's end.
void in_add(char *text, size_t size, const char *format, ...)
{
    const size_t used = strnlen(text, size - 1);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

void in_add_rule(char *text, size_t size)
{
    char rule[38] = "\n";
    std::memset(rule + 1, 0x07, 36);
    rule[37] = '\0';
    in_add(text, size, "%s", rule);
}

} // namespace

/*
==================
in_live_info_ship

A ship record the reports may read: below the table's end and in use.
==================
*/
bool in_live_info_ship(uint32_t ship)
{
    return kz_ships && ship < KZ_MAX_SHIPS && kz_ships[ship].poly != nullptr;
}

/*
==================
in_data_available

The own ship is always known; another's data needs a Signal Interpreter in the player's hold.
==================
*/
bool in_data_available(uint32_t ship)
{
    return ship == 0 || (kz_ships && kz_ships[0].holds[4][IN_SIGNAL_INTERPRETER] > 0);
}

void in_init_info_win() {}

int in_win_get_user_input()
{
    return 0;
}

void in_update_comp_win(uint32_t) {}

/*
==================
in_update_cargo_win

Five sections, each heading over a rule line, listing only what the hold carries. A freed record
leaves the text as it was.
==================
*/
void in_update_cargo_win(uint32_t ship)
{
    if (!in_live_info_ship(ship))
        return;
    char *t = in_cargo_text;
    const size_t n = IN_CARGO_TEXT_SIZE;
    t[0] = '\0';
    if (!in_data_available(ship)) {
        in_add(t, n, "\nDATA UNAVAILABLE");
        return;
    }
    const uint32_t(&holds)[KZSH_HOLD_GROUPS][KZSH_MAX_HOLD_ROWS] = kz_ships[ship].holds;
    struct Section {
        const char *heading;
        const char *unit;
        int rows;
    };
    const Section sections[KZSH_HOLD_GROUPS] = {
        {"\nGENERAL STOCK", "Tons", EC_GOODS},       {"\n\n\nCANNONS", "Units", SDWD_GUNS},
        {"\n\n\nPLASMA CANNONS", "Units", SDWD_BEAM_WEAPONS}, {"\n\n\nORDNANCE", "Units", SDWD_MISSILES},
        {"\n\n\nEQUIPMENT", "Units", EC_EQUIPMENT},
    };
    for (int s = 0; s < KZSH_HOLD_GROUPS; ++s) {
        in_add(t, n, "%s", sections[s].heading);
        in_add_rule(t, n);
        for (int r = 0; r < sections[s].rows && r < KZSH_MAX_HOLD_ROWS; ++r) {
            if (holds[s][r] == 0)
                continue;
            const char *name = s == 0   ? ec_goods[r].name
                               : s == 1 ? sdwd_guns[r].name
                               : s == 2 ? sdwd_beam_weapons[r].name
                               : s == 3 ? sdwd_missiles[r].name
                                        : ec_equipment[r].name;
            in_add(t, n, "\n%-20.20s    %6d %s", name, static_cast<int>(holds[s][r]), sections[s].unit);
        }
    }
}

void in_update_owner_win(uint32_t) {}
void in_update_mag_win(uint32_t) {}
void in_draw_ship_stats(uint32_t) {}
void in_error_statement(const char *) {}

void in_draw_info_win() {}
