// The settings images; the core's loaders fill them at start-up.
#include "base/settings.h"

INT_video_settings in_video_settings;
INT_input_settings in_input_settings;
INT_window_settings in_window_settings;
INT_user_settings in_user_settings;
INT_blending in_blending;
