// User input and game keys.
#pragma once
#include <cstddef>
#include <cstdint>


