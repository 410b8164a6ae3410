// Least form for the saved-game loader while the surface's completion is built elsewhere: the
// surface is loaded and its first build left to the frames that follow. The owner of the surface
// state machine replaces the body with the completion of the first build at once.
#include "screens/save_game.h"

#include "surface/surface.h"
#include "systems/systems.h"

void ld_complete_surface()
{
    fr_load_fractal(sl_system_state.current_planet);
}
