// The camera, the screen modes and the frame's drawing stages.
#include "core/core.h"
#include "platform/platform.h"
#include "screens/screens.h"

SCT_view sc_view = {};
uint8_t rnsh_texture_lost = 0;

void sc_draw_view(int input_result)
{
    (void)input_result;
    ut_restart_trace_file();

    // Sounds and music; under the options overlay only the player's sounds and the music go on.
    if (!op_options_active) {
        ut_start_profile(UT_PROF_SOUND_FX);
        if (!game_paused)
            sx_play_3d_sfx();
        sx_create_user_sfx();
        mx_update_music_fx();
        ut_end_profile(UT_PROF_SOUND_FX);
    } else {
        sx_create_user_sfx();
        mx_update_music_fx();
    }
}

void sc_draw_gameover_view() {}
