// The ship table and the ships' shared operations.
#include "base/maths.h"
#include "ships/ships.h"

KZSHT_ship *kz_ships = nullptr;
uint32_t kzshmv_player_attackers = 0;
uint32_t kz_ships_generated = 0;
KZSHT_ship_db *kzsh_ship_db = nullptr;
uint32_t kzsh_player_category = 0;
char kzsh_player_design_name[KZSH_DESIGN_NAME_SIZE] = "";
KZSTT_station *kzst_stations = nullptr;
KZSHT_squadron_ship *kzshsq_squadron_ships = nullptr;
uint32_t kzshsq_squadron_count = 0;

/*
==================
kz_det_direction_to_point

The distance, and the angles that turn (0, 0, 1) towards the target; angle z is 0.
==================
*/
void kz_det_direction_to_point(const MTT_vector *from, const MTT_vector *to, float *distance,
                               uint32_t *angle_x, uint32_t *angle_y, uint32_t *angle_z)
{
    MTT_vector d;
    mt_sub_vector(from, to, &d);
    *distance = mt_det_vector_length(&d);
    mt_det_vector_angles(&d, nullptr, angle_x, angle_y, angle_z);
    *angle_z = 0;
}

