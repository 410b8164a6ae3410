// New ships of a system: the generator and the records a new ship is given.
#include "ships/ships.h"

// Ships come with the flight code: the generator makes none yet.
int kzsh_generate_ship(SDSHT_ship_design *, uint32_t, int32_t, uint32_t, uint32_t, uint32_t *)
{
    return 1;
}

void kzsh_load_ship_cargo(uint32_t, ECT_market *, ECT_market *, uint32_t) {}

void kzsh_init_ship_record(uint32_t) {}

void kzshcr_init_crime_record(uint32_t) {}
