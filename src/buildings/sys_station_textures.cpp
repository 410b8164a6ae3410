// The station textures of a system: six hull platings drawn from "textures/stations" into
// texture slots 78-83.
#include "buildings/buildings.h"

#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

char sdst_texture_names[SDST_MAX_TEXTURE_NAMES][SDST_TEXTURE_NAME_SIZE];
uint32_t sdst_texture_count = 0;

namespace {

constexpr char SDST_TEXTURE_FOLDER[] = "textures/stations";

void sdst_load_slot(uint32_t name, uint32_t slot)
{
    BMT_texture &t = bm_textures[slot];
    dd_release_surface(t.surface);
    t.surface = nullptr;
    bm_read_bmp_file(sdst_texture_names[name], false, true, &t);
    ut_diag("\nAssign : %s", sdst_texture_names[name]);
}

} // namespace

namespace {

// The names without the log; a refill must not write the list a second time.
void sdst_fill_texture_names()
{
    sdst_texture_count = 0;
    bool full = false;
    for (const std::string &file : ut_list_folder(SDST_TEXTURE_FOLDER, "", ".bmp")) {
        // Tested before the name is written: with the table full there is no entry to write into.
        if (sdst_texture_count >= static_cast<uint32_t>(SDST_MAX_TEXTURE_NAMES)) {
            full = true;
            break;
        }
        char *slot = sdst_texture_names[sdst_texture_count];
        int n = std::snprintf(slot, SDST_TEXTURE_NAME_SIZE, "%s/%s", SDST_TEXTURE_FOLDER, file.c_str());
        if (n < 0 || n >= SDST_TEXTURE_NAME_SIZE)
            continue;
        ++sdst_texture_count;
    }
    if (full)
        LOG_WARNING("More than %d station textures : the first %d are used",
                    SDST_MAX_TEXTURE_NAMES, SDST_MAX_TEXTURE_NAMES);
}

} // namespace

/*
==================
sdst_list_station_textures

The bitmaps of "textures/stations", sorted bytewise. A name too long for the list is skipped
rather than cut (a cut name would name another file); past 200 names the rest are left out.
==================
*/
void sdst_list_station_textures()
{
    sdst_fill_texture_names();
    ut_diag("\n\nSTATION TEXTURES");
    for (uint32_t i = 0; i < sdst_texture_count; ++i)
        ut_diag("\n%s", sdst_texture_names[i]);
    ut_diag("\n\n");
}

/*
==================
sdst_assign_station_textures

Six draws, one name each into slots 78-83, no name twice while names remain. Fewer than six
files: the names are listed again when they run out. None: the slots keep what they hold and the
six draws are still made, so the stations of the system draw the same numbers either way.
==================
*/
void sdst_assign_station_textures()
{
    sdst_list_station_textures();
    if (sdst_texture_count == 0)
        LOG_ERROR("No station textures in %s", SDST_TEXTURE_FOLDER);
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDST_TEXTURE_SLOTS); ++i) {
        if (sdst_texture_count == 0)
            sdst_fill_texture_names();
        const uint32_t draw = mt_rand();
        if (sdst_texture_count == 0)
            continue;
        const uint32_t r = draw % sdst_texture_count;
        sdst_load_slot(r, SDST_FIRST_TEXTURE_SLOT + i);
        --sdst_texture_count;
        if (r != sdst_texture_count)
            std::memcpy(sdst_texture_names[r], sdst_texture_names[sdst_texture_count],
                        SDST_TEXTURE_NAME_SIZE);
    }
}
