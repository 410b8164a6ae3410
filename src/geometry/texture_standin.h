// Stand-ins for services of the core, window and display work that has not landed yet. Each block
// names its owner; delete the block when the owner's version arrives on main.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/ui.h" // WNT_list_item

/* ---- core: memory pools, display depth, video settings, angle tables ---- */
void *in_malloc(uint32_t size, const char *label);
extern uint32_t txsi_bits_per_pixel; // the display's bits per pixel (16 or 32)
extern uint32_t txsi_video_text_sizes[8]; // video settings offsets 32, 36 ... 60
extern float txsi_sin_table[3601];
extern float txsi_cos_table[3601];
void txsi_build_angle_tables();

/* ---- window system: list items and the list gadget ---- */
struct WNT_list_gadget {
    uint32_t scroll;    // pixel scroll offset
    uint32_t count;     // entry count
    uint32_t selection; // selected entry
    WNT_list_item *items;
};
void wn_clamp_list_scroll(WNT_list_gadget *gadget);
