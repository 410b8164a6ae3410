// The list of star-system description files.
#include "galaxy/galaxy.h"

void gledld_load_system_files() {}

// The reader of system files comes with the system editor: every star builds its random system.
int gledld_load_system(int, PLT_planet *, uint32_t *, uint32_t *, int32_t *, int32_t *, uint32_t)
{
    return 1;
}
