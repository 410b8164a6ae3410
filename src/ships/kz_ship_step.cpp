// The ships' per-step bookkeeping that comes with later work: incidents.
#include "ships/ships.h"

void kzshin_create_incident() {}
