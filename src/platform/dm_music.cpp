// The music device: the performance and the loader, made at start-up and released at shutdown.
#include "base/log.h"
#include "platform/platform.h"

int dm_performance = 0;
int dm_loader = 0;
int32_t dm_result = 0;

// The synth's own messages join the game's logs.
static void dm_log_sink(int level, const char *text)
{
    if (level == 0)
        LOG_ERROR_AS("dm_music", "%s", text);
    else if (level == 1)
        ut_log_warning("dm_music", "%s", text);
    else
        LOG_TRACE_AS("dm_music", "%s", text);
}

/*
==================
dm_music_init

0 when the performance and the loader exist, 1 after the first failure. The performance is made
even without a sound device, so the tracks are still read and listed; they are then never played.
==================
*/
int dm_music_init()
{
    LOG_TRACE("Creating Direct Music");
    hmus_set_log_sink(dm_log_sink);

    dm_result = hmus_create_performance();
    if (dm_result != 0) {
        LOG_ERROR("Unable to create Performance due to %x", static_cast<unsigned>(dm_result));
        return 1;
    }
    dm_performance = 1;

    dm_result = hmus_init_performance();
    if (dm_result != 0) {
        LOG_ERROR("Failed to Initialise Performance due to %x", static_cast<unsigned>(dm_result));
        return 1;
    }
    dm_result = hmus_add_port();
    if (dm_result != 0) {
        LOG_ERROR("Failed to Add Port due to %x", static_cast<unsigned>(dm_result));
        return 1;
    }
    dm_loader = 0;
    dm_result = hmus_create_loader();
    if (dm_result != 0) {
        LOG_ERROR("Failed to create Loader due to %x", static_cast<unsigned>(dm_result));
        return 1;
    }
    dm_loader = 1;

    LOG_TRACE("Finished Initialising the Music");
    return 0;
}

/*
==================
dm_music_release

Stops the music and unloads every track, then the performance and the loader.
==================
*/
void dm_music_release()
{
    if (dm_performance)
        hmus_stop_all();
    if (mx_tracks)
        for (int i = 0; i < MX_MAX_TRACKS; ++i) {
            if (!mx_tracks[i].segment)
                continue;
            hmus_unload_segment(mx_tracks[i].segment);
            mx_tracks[i].segment = 0;
        }
    if (dm_performance) {
        hmus_release();
        dm_performance = 0;
    }
    dm_loader = 0;
}
