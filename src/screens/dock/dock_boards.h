// The police and navy contract boards of the dock: the offers made at this dock, the selected
// offer's text, ACCEPT MISSION, and on the police board the criminal record with PAY FINES.
#pragma once
#include "trade/trade.h"
#include "ui/ui.h"

#include <cstdint>

constexpr int DCMI_MAX_ROWS = MI_MAX_SYSTEM_MISSIONS;
constexpr int DCMI_TEXT_SIZE = 5000;
constexpr int DCMI_VISIBLE_ROWS = 20;
constexpr uint32_t DCMI_HIGHEST_RANK = 3; // every kind's required rank is within it
constexpr uint32_t DCMI_LIST_GADGET = 10, DCMI_LABEL_GADGET = 11, DCMI_ACCEPT_GADGET = 12;
constexpr uint32_t DCMI_RECORD_TITLE_GADGET = 20, DCMI_RECORD_FIRST_GADGET = 30, DCMI_PAY_GADGET = 40;
constexpr int DCMI_OFFENCES = 6;

// One board: its rows (id = contract id), the selected row and the selected offer's text.
struct DCMIT_board {
    WNT_list_item rows[DCMI_MAX_ROWS];
    uint32_t count;
    uint32_t selected;
    char text[DCMI_TEXT_SIZE];
};
extern DCMIT_board dcmi_police_board, dcmi_navy_board;
// The fines of the criminal record shown on the police board, at most the i32 maximum.
extern int64_t dcmi_fines_total;

// The offence lines' formats and fines, in the record's order.
struct DCMIT_offence {
    const char *format;
    int64_t fine;
};
extern const DCMIT_offence dcmi_offences[DCMI_OFFENCES];

// Line height of the window font: the record's lines and the ACCEPT button are placed by it.
constexpr int32_t DCMI_FONT_HEIGHT = 11;

void dcmi_create_mission_win(WNT_window *window, WNT_window *next, WNT_window *previous, DCMIT_board &board,
                             const char *title, WNT_callback callback);
void dcmi_create_criminal_record(WNT_window *window, WNT_callback callback);
void dcmi_create_mission_list(WNT_window *window, DCMIT_board &board, int32_t planet, uint32_t employer,
                              uint32_t highest_rank);
void dcmi_create_mission_text(uint32_t id, char *text, size_t size);
void dcmi_accept_mission(uint32_t id);
void dcmi_police_win_cb(uint32_t pane, uint32_t gadget);
void dcmi_navy_win_cb(uint32_t pane, uint32_t gadget);
