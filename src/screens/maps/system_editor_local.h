// What the system editor's window and page files share and nothing else uses.
#pragma once
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdint>

struct PLT_planet;

// A gadget slot made ready: kind, label, place, width (-1 automatic) and callback.
WNT_gadget &gledwn_gadget(WNT_pane_body &b, int index, uint8_t kind, const char *label, int32_t x, int32_t y,
                          int32_t width, WNT_callback callback);
// "Add Moon" is offered for a main planet of radius 25000 or more with no moon yet, or with
// radius 300000 or more and fewer than three.
bool gledwn_offers_moon(const PLT_planet &p);

struct TXT_text_temp;

// The "Details" page's ranges for a body.
struct GLEDWNT_limits {
    float low, high; // radius
    int32_t cities, towns, volcanoes; // 0: no slider
    int32_t station_box;
};
GLEDWNT_limits gledwn_details_limits(const PLT_planet &p);
// The texture template set of a body type; none for a type without one.
void gledwn_template_set(uint32_t type, const TXT_text_temp **set, uint32_t *count);
