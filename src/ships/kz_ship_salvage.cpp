// Salvage with the tractor beam.
#include "ships/ships.h"

uint32_t kzshsv_tractor_beam_id = 65535;

uint32_t kzshsv_request_salvage()
{
    return 4;
}

uint32_t kzshsv_release_salvage()
{
    return 4;
}

void kzshsv_move_tractor_beams() {}

void kzshsv_dislodge_salvage(uint32_t) {}
