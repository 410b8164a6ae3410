// The galaxy: the star table and its queries.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- start-up (galaxy.cpp) ---- */
void gl_init();

/* ---- star queries (galaxy_db.cpp) ---- */
int gldb_find_hip_id(int hip_id);   // star index or -1
int gldb_find_star_name(char *text); // star index or -1; "sol" finds the Sun

/* ---- system description files (galaxy_edit_load.cpp) ---- */
void gledld_load_system_files();
