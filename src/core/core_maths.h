// Angle tables, vector maths and the one seeded random generator.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- random numbers (maths.cpp) ---- */
// One generator for the whole program: seeded designs, planets, species and offers repeat exactly.
extern uint32_t mt_rand_state;
uint32_t mt_srand(uint32_t seed); // seeds and returns the first draw
uint32_t mt_rand();               // 0-32767
