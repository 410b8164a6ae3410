// The ship table and the ships' shared operations.
#include "ships/ships.h"

KZSHT_ship *kz_ships = nullptr;
uint32_t kzshmv_player_attackers = 0;
uint32_t kz_ships_generated = 0;
KZSHT_ship_db *kzsh_ship_db = nullptr;
KZSTT_station *kzst_stations = nullptr;
KZSHT_squadron_ship *kzshsq_squadron_ships = nullptr;

const char *kzsh_action_result_text(uint32_t code)
{
    static const char *const texts[] = {"SUCCESS", "Space Station is out of Range",
                                        "Too Close to Space Station infra structure",
                                        "No free docking ports available",
                                        "Unable to Request Docking"};
    return code < sizeof texts / sizeof texts[0] ? texts[code] : "";
}

uint32_t kzsh_det_cargo_load(const KZSHT_ship *)
{
    return 0;
}
