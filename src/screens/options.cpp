// The options overlay and the diagnostics report.
#include "screens/screens.h"

void op_dump_diag_text() {}

char op_diag_text[OP_DIAG_TEXT_SIZE];
uint32_t op_diag_ship_counts[OP_DIAG_SHIP_GROUPS];

void op_create_diag_text(int)
{
    op_diag_text[0] = '\0';
}

uint8_t op_options_active = 0;
void op_init() {}


void op_win_get_user_input() {}

void op_draw_options_win() {}
