// Angle tables, vector maths and the one seeded random generator.
#pragma once
#include <cstddef>
#include <cstdint>


