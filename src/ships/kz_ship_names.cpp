// The ships' built-in name tables: purposes, modes, crime statuses, request results, type names.
#include "ships/ships.h"

#include <array>
#include <cstdio>

namespace {

// Indexed directly by purpose code 0 to 20. Codes 1, 2 and 3 all read "TRADING", so a name cannot
// be turned back into a single code.
constexpr const char *kzsh_purpose_names[21] = {
    "USER",     "TRADING",  "TRADING",  "TRADING",   "FOR SALE", "PIRACY",   "WRECKAGE",
    "POLICE",   "U-POLICE", "U-RESCUE", "A-RAIDER",  "NAVY",     "A-FORCES", "U-NAVY",
    "N-RAIDER", "AF-RAID",  "PRIVATEER", "RN-WSHIP", "RN-WS-RD", "AF-WSHIP", "AF-WS-RD"};

// Pairs a mode code with its display name. Codes are sparse, so names are found by searching the
// list rather than by indexing it.
struct KzModeName {
    uint8_t code;
    const char *name;
};
// Gaps in the codes are deliberate: a code that is not listed, such as 1 or 7, has no name and is
// reported as "UNKNOWN" by kzsh_mode_name.
constexpr KzModeName kzsh_mode_list[] = {
    {0, "USER"},
    {2, "INIT_LIGHT_JUMP"},
    {3, "MATERIALISING"},
    {4, "ENGAGE_LIGHT_DRV"},
    {5, "LIGHT_JUMP"},
    {6, "RECOVERING_VIEW"},
    {12, "EXPLODING"},
    {13, "AUTO_PILOT"},
    {14, "ATTACKING"},
    {15, "DEFENDING"},
    {16, "GAINING_ALTITUDE"},
    {17, "AVOID_STATION"},
    {18, "AVOID_SHIP"},
    {32, "STATION_DOCK_INIT"},
    {33, "STATION_DOCK_P1"},
    {34, "STATION_DOCK_P2"},
    {35, "STATION_DOCK_P3"},
    {36, "STATION_DOCKED"},
    {37, "STATION_UNDOCK_P1"},
    {38, "STATION_UNDOCK_P2"},
    {39, "STATION_DOCK_OOR"},
    {40, "STATION_FRC_DOCK"},
    {48, "LANDING_P1"},
    {49, "LANDING_P2"},
    {50, "LANDING_P3"},
    {51, "LANDING_P4"},
    {52, "LANDING_P5"},
    {53, "LANDING_P6"},
    {54, "LANDED"},
    {55, "LANDED_CITY"},
    {56, "CITY_LANDING_OOR"},
    {58, "CITY_LANDING_INIT"},
    {59, "CITY_LANDING_P1"},
    {60, "CITY_LANDING_P2"},
    {61, "CITY_LANDING_P3"},
    {62, "CITY_LANDING_P4"},
    {64, "TAKEOFF_P1"},
    {65, "TAKEOFF_P2"},
    {66, "TAKEOFF_P3"},
    {67, "TAKEOFF_P4"},
    {80, "WORMHOLE_ENTER"},
    {81, "WORMHOLE_EXIT"},
    {96, "WRECKAGE_X"},
    {97, "WRECKAGE_Y"},
    {98, "WRECKAGE_Z"},
    {99, "WRECKAGE_NONE"},
    {100, "WRECKAGE_SALVAGE"},
    {104, "WRECKAGE_MODE9"},
    {112, "SALVAGE_MODE1"},
    {113, "SALVAGE_MODE2"},
    {114, "SALVAGE_MODE3"},
    {115, "SALVAGE_MODE4"},
    {116, "SALVAGE_MODE5"},
    {117, "SALVAGE_MODE6"},
    {118, "SALVAGE_MODE7"},
    {119, "SALVAGE_MODE8"},
    {120, "SALVAGE_MODE9"},
    {128, "PATROL_MODE1"},
    {129, "PATROL_MODE2"},
    {130, "PATROL_MODE3"},
    {135, "PATROL_MODE_OOR"},
    {144, "SQUADRON_MODE1"},
    {145, "SQUADRON_MODE2"},
    {146, "SQUADRON_MODE3"},
    {147, "SQUADRON_MODE4"},
    {151, "SQUADRON_MODE_OOR"},
    {152, "SQUADRON_LANDING"},
};

// Indexed by status code 0 to 6, from clean to the worst record.
constexpr const char *kzshcr_status_names[7] = {"CLEAN",    "Petty Felon", "Violent Criminal",
                                                "Outlaw",   "Pirate",      "Murderer",
                                                "Cop Killer"};

// Indexed by result code. Entry 0 is success, and every other entry explains why a docking,
// landing, salvage or missile request failed.
constexpr const char *kzsh_result_texts[21] = {
    "SUCCESS",
    "Space Station is out of Range",
    "Too Close to Space Station infra structure",
    "No free docking ports available",
    "Unable to Request Docking",
    "Unable to Request Landing",
    "Velocity to high to Land",
    "Not within Planetary Atmosphere",
    "Altitude too high",
    "Unsuitable terrain",
    "Ground not level",
    "Polygons Exhausted",
    "Missiles Exhausted",
    "Illegal Missile Magazine",
    "Missile Magazine Empty",
    "Salvage field currently in use",
    "Nothing nearby to Salvage",
    "Salvage object is too large",
    "Missed Salvage",
    "No Target",
    "Landing Gear Damaged",
};

} // namespace

// Three ranges: codes 0 to 20 come from the table, 21 to 39 read "UNKNOWN", and 40 and above give
// an empty string. For example, 25 gives "UNKNOWN" and 40 gives "".
const char *kzsh_purpose_name(uint32_t purpose)
{
    if (purpose < 21)
        return kzsh_purpose_names[purpose];
    return purpose < 40 ? "UNKNOWN" : "";
}

// Codes of 260 or more give an empty string at once. Below that, the list is scanned in order, and
// a code such as 1 or 256 that matches no entry gives "UNKNOWN".
const char *kzsh_mode_name(uint32_t mode)
{
    if (mode >= 260)
        return "";
    for (const KzModeName &m : kzsh_mode_list)
        if (m.code == mode)
            return m.name;
    return "UNKNOWN";
}

// Codes 0 to 6 are named; any larger status gives an empty string.
const char *kzshcr_status_name(uint32_t status)
{
    return status < 7 ? kzshcr_status_names[status] : "";
}

// Rows 21-99 of the result table are empty; so is any code beyond it.
const char *kzsh_action_result_text(uint32_t code)
{
    return code < 21 ? kzsh_result_texts[code] : "";
}

// Writes into the caller's buffer through snprintf, so the name is cut to fit size. Pairs of codes
// share a name (2 and 16, 4 and 32, 8 and 64), and any other value, such as 3, becomes "UNKNOWN
// CRAFT".
void kzsh_get_ship_type_name(uint32_t type, char *text, size_t size)
{
    const char *name = "UNKNOWN CRAFT";
    switch (type) {
    case 0: name = "User Ship"; break;
    case 1: name = "Large Freighter"; break;
    case 2: case 16: name = "Medium Freighter"; break;
    case 4: case 32: name = "Fighter"; break;
    case 8: case 64: name = "Large Warship"; break;
    default: break;
    }
    std::snprintf(text, size, "%s", name);
}
