// The converter's decoding of the package formats and its row format.
#include "stars_convert.h"

#include <gtest/gtest.h>
