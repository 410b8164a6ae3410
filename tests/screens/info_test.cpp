// The ship information screen's reports.
#include <gtest/gtest.h>

#include "screens/info.h"
#include "screens/screens.h"
#include "ships/ships.h"

#include <string>
#include <vector>

namespace {

// The ruling that follows every heading in the expected report: a newline, then 36 copies of one
// character.
std::string rule()
{
    return "\n" + std::string(36, '\x07');
}

} // namespace

TEST(InfoCargo, ListsOnlyWhatTheHoldCarriesAndNeedsAnInterpreterForOthers)
{
    std::vector<KZSHT_ship> ships(2);
    // Both records point at one static poly so each counts as placed; a null poly later marks a
    // record the report skips.
    static RNT_poly placed;
    ships[0].poly = ships[1].poly = &placed;
    // The global table is swapped for the local vector here and put back at the end, so other
    // tests keep their own.
    KZSHT_ship *saved = kz_ships;
    kz_ships = ships.data();

    // With every hold empty, the report still prints all five headings, each with its ruling and
    // nothing under it.
    const std::string empty = "\nGENERAL STOCK" + rule() + "\n\n\nCANNONS" + rule() + "\n\n\nPLASMA CANNONS" + rule() +
                              "\n\n\nORDNANCE" + rule() + "\n\n\nEQUIPMENT" + rule();
    in_update_cargo_win(0);
    EXPECT_EQ(std::string(in_cargo_text), empty);

    // Holds are indexed by heading and then item: row 0 is counted in Tons, rows 1 and 3 in Units,
    // with the count in a fixed column.
    ships[0].holds[0][0] = 12;  // Deuterium
    ships[0].holds[1][2] = 3;   // RAILGUN C-1
    ships[0].holds[3][19] = 2;  // FURY
    in_update_cargo_win(0);
    const std::string mixed = "\nGENERAL STOCK" + rule() + "\nDeuterium                   12 Tons" + "\n\n\nCANNONS" +
                              rule() + "\nRAILGUN C-1                  3 Units" + "\n\n\nPLASMA CANNONS" + rule() +
                              "\n\n\nORDNANCE" + rule() + "\nFURY                         2 Units" +
                              "\n\n\nEQUIPMENT" + rule();
    EXPECT_EQ(std::string(in_cargo_text), mixed);

    in_update_cargo_win(1); // another ship's hold without a Signal Interpreter aboard
    EXPECT_STREQ(in_cargo_text, "\nDATA UNAVAILABLE");
    // An item in equipment row 4 of ship 0's hold makes ship 1's hold readable; ship 1 carries
    // nothing, so the empty report comes back.
    ships[0].holds[4][3] = 1;
    in_update_cargo_win(1);
    EXPECT_EQ(std::string(in_cargo_text), empty);

    // A null poly, index KZ_MAX_SHIPS and 0xFFFFFFFF must each leave the last report in the buffer
    // untouched.
    ships[1].poly = nullptr; // a freed record, or one past the table, leaves the text alone
    in_update_cargo_win(1);
    in_update_cargo_win(KZ_MAX_SHIPS);
    in_update_cargo_win(0xFFFFFFFF);
    EXPECT_EQ(std::string(in_cargo_text), empty);
    kz_ships = saved;
}
