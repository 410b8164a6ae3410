// The reader that prepares star data from a comma-separated star list; no part of the running game
// calls it.
#include "galaxy/galaxy.h"
#include "base/log.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int GLDBPK_FIELDS = 14;

// "%d" of a field; -1 for an empty field or one that is not a whole number in range.
int32_t gldbpk_int(const char *field)
{
    long long v = 0;
    bool out_of_range = false;
    if (gldbkv_parse_long(field, 10, &v, &out_of_range) == field || out_of_range || v < -1 || v > INT32_MAX)
        return -1;
    return static_cast<int32_t>(v);
}

// "%f" of a field; an empty field gives 0.
float gldbpk_float(const char *field)
{
    float v = 0.0f;
    if (gldbkv_parse_float(field, &v) == field)
        return 0.0f;
    return v;
}

// The line's fields, trimmed, missing ones empty; false when a field does not fit.
bool gldbpk_split(const char *line, char fields[GLDBPK_FIELDS][GLDB_FIELD_SIZE])
{
    const char *p = line;
    for (int f = 0; f < GLDBPK_FIELDS; ++f) {
        fields[f][0] = '\0';
        if (!p)
            continue;
        const int n = gldb_copy_field(p, fields[f]);
        if (n < 0)
            return false;
        gldb_trim_leading_blanks(fields[f], 0);
        gldb_trim_trailing_blanks(fields[f], 0);
        if (fields[f][0] == ' ')
            fields[f][0] = '\0';
        p = p[n] == ',' ? p + n + 1 : nullptr;
    }
    return true;
}

bool gldbpk_read_row(char fields[GLDBPK_FIELDS][GLDB_FIELD_SIZE], GLT_galaxy_db *star)
{
    std::memset(star, 0, sizeof *star);
    star->id = static_cast<uint32_t>(gldbpk_int(fields[0]));
    // As in the Hipparcos reader: a number the index cannot hold is none, and the row is refused.
    star->hip_id = gldbpk_int(fields[1]);
    if (star->hip_id < 0 || star->hip_id >= GL_MAX_HIP_ID)
        star->hip_id = -1;
    star->hd_id = gldbpk_int(fields[2]);
    star->aux_id = gldbpk_int(fields[3]);
    std::snprintf(star->gliese, sizeof star->gliese, "%.14s", fields[4]);
    gldb_read_designation(fields[5], star);
    std::snprintf(star->name, sizeof star->name, "%.29s", fields[6]);
    star->ra = gldbpk_float(fields[7]);
    star->dc = gldbpk_float(fields[8]);
    star->distance = gldbpk_float(fields[9]);
    star->app_mag = gldbpk_float(fields[10]);
    star->abs_mag = gldbpk_float(fields[11]);
    star->spectra_count = 0;
    for (GLT_spectral_type &t : star->spectra)
        t = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};
    gldb_read_spectral_type(fields[12], star);
    star->colour_index = gldbpk_float(fields[13]);
    star->dm_id = 0xFFFFFFFFu;
    gldbkv_det_position(star);
    // A field that reads as infinity or not-a-number refuses the row (as in the Hipparcos reader).
    const bool finite = std::isfinite(star->ra) && std::isfinite(star->dc) && std::isfinite(star->distance) &&
                        std::isfinite(star->app_mag) && std::isfinite(star->abs_mag) &&
                        std::isfinite(star->colour_index) && std::isfinite(star->x);
    return finite && star->distance < 100000.0f && star->spectra[0].sp_class != GL_SP_UNKNOWN &&
           star->hip_id != -1 && star->hip_id != 0 && star->x > -999.0f && star->x < 999.0f;
}

} // namespace

/*
==================
gldbpk_read_galaxy_file

A comma-separated star list after its header line: id, Hipparcos, Henry Draper and fourth numbers,
Gliese text, designation, name, right ascension (hours), declination, distance (parsecs), apparent and
absolute magnitude, spectral type and colour index. Lines of 300 characters or more are traced and
skipped; the table is sorted by x as the game's own catalogue is.
==================
*/
int gldbpk_read_galaxy_file(const char *path, GLT_galaxy_db *table)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        LOG_FATAL("Unable to open File %s", path);
    static char line[GLDB_FIELD_SIZE];
    static char fields[GLDBPK_FIELDS][GLDB_FIELD_SIZE];
    int status = gldb_read_line(fp, line, sizeof line); // the header line
    int rows = 0, count = 0;
    while (status != GLDB_LINE_END && count < GL_MAX_STARS - 1) {
        status = gldb_read_line(fp, line, sizeof line);
        if (status == GLDB_LINE_END)
            break;
        ++rows;
        if (status == GLDB_LINE_TOO_LONG || !gldbpk_split(line, fields)) {
            ut_diag("\nLine %d is %d characters or more", rows, GLDB_FIELD_SIZE);
            continue;
        }
        if (gldbpk_read_row(fields, &table[count]))
            ++count;
    }
    std::fclose(fp);
    ut_diag("\n GALACTIC FILE \nNumber Lines = %d %d", rows, count);
    ut_diag("\n Size : %d x %d = %d", static_cast<int>(sizeof(GLT_galaxy_db)), count,
            static_cast<int>(sizeof(GLT_galaxy_db)) * count);
    gl_star_count = static_cast<uint32_t>(count);
    gldb_det_lum_classes(table);
    gldb_det_star_size(table);
    gldbkv_append_sun(&table[gl_star_count]);
    ++gl_star_count;
    gldbkv_sort_table(table);
    gldbkv_set_indexes();
    return 0;
}
