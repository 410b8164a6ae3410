// Language text tables: the window and name tables written out as translation templates.
#include "core/core.h"

void lt_init() {}

void lt_write_table_files() {}
