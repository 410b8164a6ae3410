// The ships' per-step bookkeeping that comes with later work: attackers and incidents.
#include "ships/ships.h"

void kzshcb_count_attackers() {}
void kzshin_create_incident() {}
