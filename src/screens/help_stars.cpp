// The help overlay's STAR TYPES page: the ten spectral types with their colours and temperatures.
#include "screens/help.h"

#include "galaxy/galaxy.h"

#include <cstdio>
#include <cstring>

const HLSTT_star_type hlst_star_types[HLST_STAR_TYPES] = {
    {"Type O", "Blue", 26, 'O', 25000, 50000},
    {"Type B", "Blue-White", 25, 'B', 11000, 25000},
    {"Type A", "White", 20, 'A', 7500, 11000},
    {"Type F", "Green-White", 24, 'A', 6000, 7500},
    {"Type G", "Yellow", 21, 'G', 5000, 6000},
    {"Type K", "Yellow-Orange", 23, 'K', 3500, 5000},
    {"Type M", "Red", 22, 'M', 0, 3500},
    {"Type C", "Carbon Star-Type K/M", 22, 'C', 0, 3500},
    {"Type R", "Carbon Star-Type K", 23, 'K', 3500, 5000},
    {"Type N", "Carbon Star-Type M", 22, 'N', 0, 3500},
};
uint32_t hlst_star_type = 0;
uint32_t hlst_star_colour = 0;
WNT_list_item hlst_star_list[HLST_STAR_TYPES] = {};

/*
==================
hlst_create_star_text

The hottest type has no upper bound: its range reads as open, " >  " taking the place of the " - "
before the missing highest temperature.
==================
*/
void hlst_create_star_text()
{
    hl_help_text[0] = '\0';
    if (hlst_star_type >= HLST_STAR_TYPES)
        return;
    const HLSTT_star_type &t = hlst_star_types[hlst_star_type];
    char range[64];
    if (t.lowest == 0)
        std::snprintf(range, sizeof range, "< ");
    else
        std::snprintf(range, sizeof range, "%u K - ", t.lowest);
    const size_t n = std::strlen(range);
    if (t.highest < 40000)
        std::snprintf(range + n, sizeof range - n, "%u K", t.highest);
    else if (n >= 3)
        std::snprintf(range + n - 3, sizeof range - (n - 3), " >  ");
    std::snprintf(hl_help_text, HL_HELP_TEXT_SIZE, "\n %.30s\n\n Spectra            : %.30s\n Temperature        : %s",
                  t.name, t.spectra, range);
}

void hlst_star_win_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 1 || gadget != 0 || !hl_help_win)
        return;
    const uint32_t row = hl_help_win->panes[1].body.gadgets[0].c.u;
    if (row == hlst_star_type || row >= HLST_STAR_TYPES)
        return;
    hlst_star_type = row;
    hlst_star_colour = gldb_det_star_colour(static_cast<uint8_t>(hlst_star_types[row].colour_letter));
    hlst_create_star_text();
}

/*
==================
hlst_create_star_win

The ten types, the first shown. The turning sun is not drawn yet: the text has the whole side.
==================
*/
void hlst_create_star_win()
{
    for (uint32_t i = 0; i < HLST_STAR_TYPES; ++i) {
        std::snprintf(hlst_star_list[i].text, WN_LABEL_SIZE, "%.30s", hlst_star_types[i].name);
        hlst_star_list[i].id = i;
    }
    hl_build_page("STAR TYPES", hlst_star_list, HLST_STAR_TYPES, hlst_star_win_cb);
    hl_text_only();
    hlst_star_type = 0;
    hlst_star_colour = gldb_det_star_colour(static_cast<uint8_t>(hlst_star_types[0].colour_letter));
    hlst_create_star_text();
}
