// The list of star-system description files.
#include "galaxy/galaxy.h"

void gledld_load_system_files() {}
