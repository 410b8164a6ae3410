// The design screens: the ship designer with its design view and block windows (ship_design_*),
// the station, building, animal and vegetation designers, the texture designer (texture_win) and
// the 3-D words of titles and game over (words_3d). The designs themselves are made below, in
// shipdesign/, buildings/, life/, geometry/ and systems/; these files show and edit them.
#pragma once
#include "screens/design/texture_win.h"
#include "screens/design/vegetation_win.h"
