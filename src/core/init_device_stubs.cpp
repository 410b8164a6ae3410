// Empty start-ups and switches of the devices and modules that start-up calls before their own
// code exists; each line goes when its owner's real one lands.
#include "core/core.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "weapons/weapons.h"

/* ---- display, device and static vertex buffers ---- */
int in_screen_init() { return 0; }
void in_fill_static_vbs() {}
uint32_t in_choose_display_mode = 0;
uint32_t d3d_choose_device = 0;
int32_t d3d_best_device = -1;
uint32_t in_use_static_vbs = 0;
void kzvp_create_vb() {}

/* ---- camera ---- */
void sc_init() {}
uint32_t sc_look_angle_x = 0;
uint32_t sc_look_angle_y = 0;

/* ---- bitmaps and snapshots ---- */
void bm_init() {}
void bm_load_bmp_files() {}
void sn_init() {}

/* ---- texture templates ---- */
uint32_t txut_template_text_size = 1024;
