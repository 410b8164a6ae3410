// The test harness inside the game: the script's game verbs acted on at the start of their frame, and the
// observation file opened at start-up.
#include "base/clock.h"
#include "base/log.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "host/host.h"
#include "systems/systems.h"

#include <cstdlib>
#include <cstring>

namespace {

/*
A verb's handler receives words the host has already checked. Each verb's issue adds its handler
here; a verb the script may name but nothing handles yet is reported once per line, so a test that
relies on it cannot pass by accident.
*/
void hr_pointer(const HostScriptCommand &command);

struct HarnessVerb {
    const char *name;
    void (*run)(const HostScriptCommand &command);
};

// jump HIP: hyperspace at once to that star, as a completed jump does; the host checked the range.
void hr_jump(const HostScriptCommand &command)
{
    int hip = std::atoi(command.args[0]);
    int star = gldb_find_hip_id(hip);
    if (star < 0) {
        LOG_ERROR("Script jump: no star has catalogue number %d", hip);
        return;
    }
    in_jump_time = game_seconds;
    sl_jump_to_solar_system(star, 0, game_seconds);
}

constexpr HarnessVerb harness_verbs[] = {
    {"jump", hr_jump},
    {"pointer", hr_pointer},
    {nullptr, nullptr}, // ends the table
};

bool hr_pointer_pending = false;
int32_t hr_pointer_x = 0, hr_pointer_y = 0;

// The pointer stands at a screen pixel from this frame on, as if the mouse had moved there.
void hr_pointer(const HostScriptCommand &command)
{
    hr_pointer_x = static_cast<int32_t>(std::strtol(command.args[0], nullptr, 10));
    hr_pointer_y = static_cast<int32_t>(std::strtol(command.args[1], nullptr, 10));
    hr_pointer_pending = true;
}

} // namespace

/*
==================
hr_take_pointer

The position a `pointer` line set for this frame, once; the mouse read puts the pointer there
before it adds the frame's motion.
==================
*/
bool hr_take_pointer(int32_t *x, int32_t *y)
{
    if (!hr_pointer_pending)
        return false;
    hr_pointer_pending = false;
    *x = hr_pointer_x;
    *y = hr_pointer_y;
    return true;
}

/*
==================
hr_open_dump

A test never runs without the observations it asked for: a dump file that cannot be written ends
the program.
==================
*/
void hr_open_dump()
{
    if (host_dump_open() != 0)
        LOG_FATAL("Unable to open dump file %s", host_env_text("DEEPFIELD_DUMP"));
}

/*
==================
hr_run_script_commands

Runs at the very start of a frame, before input is read, so a verb acts on the frame its line names.
==================
*/
void hr_run_script_commands()
{
    host_dump_set_frame(game_frame_count);
    if (!host_script_active())
        return;
    host_script_set_frame(game_frame_count);
    HostScriptCommand command;
    while (host_script_next_command(&command)) {
        const HarnessVerb *found = nullptr;
        for (const HarnessVerb *verb = harness_verbs; verb->name && !found; ++verb)
            if (std::strcmp(verb->name, command.verb) == 0)
                found = verb;
        if (found)
            found->run(command);
        else
            LOG_ERROR("Script verb %s is not handled by this game", command.verb);
    }
}
