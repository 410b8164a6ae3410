// The options overlay and the diagnostics report.
#include "screens/screens.h"

void op_dump_diag_text() {}

void op_init() {}
