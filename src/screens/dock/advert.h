// The ship advert on the station boards and city billboards: texture slot 19 shows a ship of the
// current system turning against the system's sky, rendered by the game itself.
#pragma once
#include <cstdint>

struct HostRect;

// Frames since the last new advert ship; a new one comes when it passes AD_NEW_SHIP_FRAMES.
constexpr uint32_t AD_NEW_SHIP_FRAMES = 600;
extern uint32_t ad_frame_counter;
extern uint32_t ad_y_angle; // tenths of a degree
extern uint32_t ad_renders; // pictures copied to the boards this run

// Start-up: the state to its start and the target surface from slot 19.
void ad_init();
// After a display-mode change re-created the texture surfaces: slot 19's new surface.
void ad_reset_ship_advert();
// The frame's advert pass, timed in profiler slot 6; renders with every new ship and, with
// "Animated Adverts" on, every frame within 10000 of the nearest station.
void ad_create_adverts();
// The advert's view: viewport (x, y) of that width, lit and white from the origin.
void ad_prepare_view_port(int32_t x, int32_t y, uint32_t width);
// Renders the advert ship and copies the picture to the target surface.
void ad_ship_advert();
// The picture's rectangle (0, 0)-(250, 188) cut to a target of that size and the back buffer;
// false when nothing of it is left.
bool ad_clip_rect(uint32_t target_width, uint32_t target_height, uint32_t back_width, uint32_t back_height,
                  HostRect *rect);
