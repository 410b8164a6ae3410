// The test harness inside the game: the script's game verbs acted on at the start of their frame, and the
// observation file opened at start-up.
#include "base/clock.h"
#include "base/log.h"
#include "core/core_main.h"
#include "host/host.h"

#include <cstring>

namespace {

/*
A verb's handler receives words the host has already checked. Each verb's issue adds its handler
here; a verb the script may name but nothing handles yet is reported once per line, so a test that
relies on it cannot pass by accident.
*/
struct HarnessVerb {
    const char *name;
    void (*run)(const HostScriptCommand &command);
};

constexpr HarnessVerb harness_verbs[] = {
    {nullptr, nullptr}, // ends the table
};

} // namespace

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
