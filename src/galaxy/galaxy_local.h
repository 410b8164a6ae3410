// What only the galaxy's own files share: the services of other folders they call.
#pragma once
#include "core/core.h"
#include "core/core_models.h"
#include "render/render.h"
#include "ui/ui.h"
