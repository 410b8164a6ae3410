// What only the galaxy's own files share: the services of other folders they call.
#pragma once
#include "render/render.h"
#include "ui/ui.h"
