// The reader of the game's own star catalogue "galaxy/gal_db.txt": fixed columns, one star a line.
#include "galaxy/galaxy.h"
#include "galaxy/galaxy_local.h"
#include "base/log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float GLDBKV_RAD_PER_DEG = 0.017453292f;
constexpr float GLDBKV_DEG_PER_HOUR = 15.0f;

// Cuts a field at its column and width; characters past the line end read as blanks.
void gldbkv_cut_field(const char *line, size_t length, size_t column, size_t width, char *field)
{
    for (size_t i = 0; i < width; ++i) {
        size_t at = column + i;
        field[i] = at < length ? line[at] : ' ';
    }
    field[width] = '\0';
    gldb_trim_leading_blanks(field, 0);
    gldb_trim_trailing_blanks(field, 0);
}

// Scans up to count numbers of one base into wide values; returns how many were read.
int gldbkv_scan_numbers(const char *field, int base, long long *values, int count)
{
    const char *p = field;
    int found = 0;
    while (found < count) {
        char *end = nullptr;
        errno = 0;
        long long v = std::strtoll(p, &end, base);
        if (end == p)
            break;
        values[found++] = errno == ERANGE ? -1 : v;
        p = end;
    }
    return found;
}

// A hexadecimal code column: missing or out-of-range numbers read as none.
void gldbkv_scan_codes(const char *field, long long limit, long long none, long long *out, int count)
{
    long long values[4];
    int found = gldbkv_scan_numbers(field, 16, values, count);
    for (int i = 0; i < count; ++i)
        out[i] = (i < found && values[i] >= 0 && values[i] <= limit) ? values[i] : none;
}

// "%d%d%f": the two integers and the seconds; returns how many were read.
int gldbkv_scan_angle(const char *field, long long *whole, long long *minutes, float *seconds)
{
    const char *p = field;
    char *end = nullptr;
    *whole = std::strtoll(p, &end, 10);
    if (end == p)
        return 0;
    p = end;
    *minutes = std::strtoll(p, &end, 10);
    if (end == p)
        return 1;
    p = end;
    *seconds = std::strtof(p, &end);
    return end == p ? 2 : 3;
}

bool gldbkv_scan_float(const char *field, float *value)
{
    char *end = nullptr;
    float v = std::strtof(field, &end);
    if (end == field)
        return false;
    *value = v;
    return true;
}

void gldbkv_append_sun(GLT_galaxy_db *sun)
{
    std::memset(sun, 0, sizeof *sun);
    sun->id = 0;
    sun->hip_id = 0;
    sun->hd_id = -1;
    sun->aux_id = -1;
    sun->dm_id = 0xFFFFFFFFu;
    std::snprintf(sun->name, sizeof sun->name, "%s", "SOL");
    sun->flamsteed = sun->bayer_sup = sun->constellation = sun->greek = GL_NO_CODE;
    sun->app_mag = -25.0f;
    sun->abs_mag = 4.8f;
    sun->spectra_count = 1;
    sun->spectra[0] = {'G', 2, 5};
    for (int i = 1; i < 4; ++i)
        sun->spectra[i] = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};
    sun->colour_index = 1.0f;
    sun->radius = 1.0f;
    sun->luminosity = 1.0f;
}

enum GldbkvRow { GLDBKV_ROW_REFUSED, GLDBKV_ROW_ACCEPTED };

// Fills slot from one data line; fatal without coordinates.
GldbkvRow gldbkv_read_row(const char *line, int row, GLT_galaxy_db *star)
{
    size_t length = std::strlen(line);
    char field[GL_LINE_SIZE];
    long long v[4];

    std::memset(star, 0, sizeof *star);
    star->aux_id = -1;
    star->spectra_count = 1;
    for (int i = 1; i < 4; ++i)
        star->spectra[i] = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};

    gldbkv_cut_field(line, length, 0, 6, field);
    star->hip_id = -1;
    if (gldbkv_scan_numbers(field, 10, v, 1) == 1 && v[0] >= 1 && v[0] < GL_MAX_HIP_ID)
        star->hip_id = static_cast<int32_t>(v[0]);
    else if (field[0] != '\0' && std::strcmp(field, "0") != 0)
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad Hipparcos number for entry %d ( %s)", row, field);

    gldbkv_cut_field(line, length, 7, 8, field);
    star->hd_id = -1;
    if (gldbkv_scan_numbers(field, 16, v, 1) == 1 && v[0] >= 0 && v[0] <= 0x7FFFFFFF)
        star->hd_id = static_cast<int32_t>(v[0]);

    gldbkv_cut_field(line, length, 16, 8, field);
    star->dm_id = 0xFFFFFFFFu;
    if (gldbkv_scan_numbers(field, 16, v, 1) == 1 && v[0] >= 0 && v[0] <= 0xFFFFFFFFll)
        star->dm_id = static_cast<uint32_t>(v[0]);

    // The codes index the name tables, so a code beyond its table is none.
    gldbkv_cut_field(line, length, 25, 19, field);
    gldbkv_scan_codes(field, 0xFFFF, GL_NO_CODE, v, 4);
    star->flamsteed = static_cast<uint16_t>(v[0]);
    star->bayer_sup = static_cast<uint16_t>(v[1]);
    star->constellation = v[2] < GL_CONSTELLATIONS ? static_cast<uint16_t>(v[2]) : GL_NO_CODE;
    star->greek = v[3] < GL_GREEK_LETTERS ? static_cast<uint16_t>(v[3]) : GL_NO_CODE;

    gldbkv_cut_field(line, length, 45, 8, field);
    gldbkv_scan_codes(field, 0xFF, GL_SP_UNKNOWN, v, 3);
    star->spectra[0] = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                        static_cast<uint8_t>(v[2])};

    long long whole = 0, minutes = 0;
    float seconds = 0.0f;
    gldbkv_cut_field(line, length, 54, 11, field);
    if (field[0] == '\0')
        LOG_FATAL_AS("gldbkv_read_galaxy_file", "No Right Ascension for entry %d", row);
    gldbkv_scan_angle(field, &whole, &minutes, &seconds);
    star->ra = static_cast<float>(whole) + (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;

    whole = minutes = 0;
    seconds = 0.0f;
    gldbkv_cut_field(line, length, 66, 11, field);
    if (field[0] == '\0')
        LOG_FATAL_AS("gldbkv_read_galaxy_file", "No Declination for entry %d", row);
    gldbkv_scan_angle(field, &whole, &minutes, &seconds);
    // The sign belongs to the whole value, also at zero degrees.
    float fraction = (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    if (field[0] == '-')
        star->dc = static_cast<float>(whole) - fraction;
    else
        star->dc = static_cast<float>(whole) + fraction;

    float parallax = 0.0f;
    gldbkv_cut_field(line, length, 78, 7, field);
    if (!gldbkv_scan_float(field, &parallax)) {
        ut_diag("\nNo Parallax for %d %d", row, star->hip_id);
        return GLDBKV_ROW_REFUSED;
    }
    if (!std::isfinite(parallax)) {
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad Parallax for entry %d ( %s)", row, field);
        return GLDBKV_ROW_REFUSED;
    }
    star->distance = std::fabs(1000.0f / parallax);

    gldbkv_cut_field(line, length, 86, 6, field);
    if (!gldbkv_scan_float(field, &star->app_mag)) {
        ut_diag("\nNo Magnitude for %d %d", row, star->hip_id);
        star->app_mag = 0.0f;
    }
    star->abs_mag = star->app_mag - 5.0f * std::log10(star->distance / 10.0f);

    if (length > 93)
        std::snprintf(star->name, sizeof star->name, "%.*s", GL_NAME_SIZE - 1, line + 93);

    float dc = star->dc * GLDBKV_RAD_PER_DEG;
    float ra = star->ra * GLDBKV_DEG_PER_HOUR * GLDBKV_RAD_PER_DEG;
    star->x = star->distance * std::cos(dc) * std::cos(ra);
    star->y = star->distance * std::cos(dc) * std::sin(ra);
    star->z = star->distance * std::sin(dc);

    if (!std::isfinite(star->ra) || !std::isfinite(star->dc) || !std::isfinite(star->app_mag)) {
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad number in entry %d", row);
        return GLDBKV_ROW_REFUSED;
    }
    bool accepted = star->distance < 100000.0f && star->spectra[0].sp_class != GL_SP_UNKNOWN &&
                    star->hip_id != -1 && star->hip_id != 0 && star->x > -999.0f &&
                    star->x < 999.0f && star->app_mag != 0.0f;
    return accepted ? GLDBKV_ROW_ACCEPTED : GLDBKV_ROW_REFUSED;
}

} // namespace

/*
==================
gldbkv_read_galaxy_file

Reads the catalogue into table (GL_MAX_STARS records), derives the physical values, appends the Sun
and sorts by x. Fatal when the file cannot be opened or a row has no coordinates.
==================
*/
int gldbkv_read_galaxy_file(const char *path, GLT_galaxy_db *table)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        LOG_FATAL("Unable to open File %s", path);

    static char line[GL_LINE_SIZE];
    int status = gldb_read_line(fp, line, sizeof line); // the header line
    int count = 0;
    int row = 0;
    while (status != GLDB_LINE_END && count < GL_MAX_STARS - 1) {
        status = gldb_read_line(fp, line, sizeof line);
        if (status == GLDB_LINE_END)
            break;
        if (status == GLDB_LINE_TOO_LONG) {
            LOG_ERROR("Line of entry %d in %s is 500 characters or more", row, path);
        } else if (gldbkv_read_row(line, row, &table[count]) == GLDBKV_ROW_ACCEPTED) {
            table[count].id = static_cast<uint32_t>(count);
            ++count;
        }
        ++row;
    }
    std::fclose(fp);

    gl_star_count = static_cast<uint32_t>(count);
    ut_diag("\nNO STAR %d", count);
    gldb_det_lum_classes(table);
    gldb_det_star_size(table);
    gldbkv_append_sun(&table[gl_star_count]);
    ++gl_star_count;

    // Equal x has no order of its own; the Hipparcos number keeps every run identical.
    std::sort(table, table + gl_star_count, [](const GLT_galaxy_db &a, const GLT_galaxy_db &b) {
        int c = gldb_compare_star_x(&a, &b);
        return c != 0 ? c < 0 : a.hip_id < b.hip_id;
    });
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        if (gl_galactic_indexes)
            gl_galactic_indexes[i] = static_cast<int32_t>(i);
        if (gl_near_indexes)
            gl_near_indexes[i] = static_cast<int32_t>(i);
    }
    return 0;
}
