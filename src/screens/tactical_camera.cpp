// The remote-view camera of the tactical view.
#include "screens/screens.h"

int32_t tc_cam_elevation = 3150;
int32_t tc_cam_azimuth = 1800;
float tc_cam_distance = 400.0f;
uint32_t tc_keypad_steer = 0;
uint32_t tc_picked_object = 0xFFFFFFFFu;

void tc_init() {}

void tc_pick_target() {}
void tc_get_user_input() {}

void tc_draw_rem_view() {}
void tc_set_rem_view_camera() {}
void tc_draw_markers() {}
