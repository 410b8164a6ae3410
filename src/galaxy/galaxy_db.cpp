// The star table and its queries.
#include "galaxy/galaxy.h"

/*
==================
gldb_find_hip_id

The star index of a catalogue number, or -1. No catalogue is read yet, so no number is found.
==================
*/
int gldb_find_hip_id(int)
{
    return -1;
}

/*
==================
gldb_find_star_name

Until the catalogue is read the table holds only the Sun, at index 0.
==================
*/
int gldb_find_star_name(char *)
{
    return 0;
}
