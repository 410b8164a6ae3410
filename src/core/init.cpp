// Start-up: the application window and the phases that build the game before the frame loop.
#include "core/core.h"
#include "host/host.h"

/*
==================
init_app

The window class and the one window "GAME"; 1 on success, 0 when the window cannot be made.
==================
*/
int init_app()
{
    ut_diag("\nINITIALISING APPLICATION");
    if (!host_register_class("WINCLASS1", WindowProc))
        return 0;
    host_show_cursor(0);
    if (!host_create_window("GAME", 400, 300))
        return 0;
    return 1;
}

void in_initialise() {}

void in_det_start_star_id() {}

void in_create_object_types() {}

void in_create_objects()
{
    LOG_TRACE("Creating Objects");
}

void in_restart_game() {}

void in_release_static_vbs() {}

// The refresh-conditions switch of the input settings.
int in_refresh_conditions()
{
    return 0;
}
