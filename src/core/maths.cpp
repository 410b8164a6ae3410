// Vector maths in floats and integer angles, and the program's one random generator.
#include "core/core.h"

uint32_t mt_rand_state = 1;

/*
==================
mt_srand

Seeds the generator and returns its first draw.
==================
*/
uint32_t mt_srand(uint32_t seed)
{
    mt_rand_state = seed;
    return mt_rand();
}

uint32_t mt_rand()
{
    mt_rand_state = mt_rand_state * 214013u + 2531011u;
    return (mt_rand_state >> 16) & 0x7FFFu;
}
