// Space stations.
#include "ships/ships.h"

void kzst_turn_docking_rings(KZSTT_station *) {}
