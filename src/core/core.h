// The application core's public face; each area has its own header, all included here.
#pragma once
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_log.h"
#include "core/core_main.h"
#include "core/core_maths.h"
#include "core/core_models.h"
#include "core/core_screen.h"
