// Readers that prepare star data from the published Hipparcos Main Catalogue, its designations and
// the common names by Henry Draper number; no part of the running game calls them.
#include "galaxy/galaxy.h"
#include "base/log.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int GLDBHP_MAIN_RECORD = 450;
constexpr int GLDBHP_DESIGNATION_RECORD = 77;
constexpr int GLDBHP_NAME_RECORD = 100;

const char gldbhp_greek_abbreviations[GL_GREEK_LETTERS][4] = {
    "alf", "bet", "gam", "del", "eps", "zet", "eta", "the", "iot", "kap", "lam", "mu",
    "nu",  "ksi", "omi", "pi",  "rho", "sig", "tau", "ups", "phi", "chi", "psi", "ome"};

const char gldbhp_constellation_abbreviations[GL_CONSTELLATIONS][4] = {
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Col", "Cam", "Cnc", "CVn", "CMa",
    "CMi", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Col", "Com", "CrA", "CrB", "Crv", "Crt",
    "Cru", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru", "Her", "Hor", "Hya", "Hyi", "Ind",
    "Lac", "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn", "Lyr", "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph",
    "Ori", "Pav", "Peg", "Per", "Phe", "PsA", "Psc", "Pic", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl",
    "Sct", "Ser", "Sex", "Tau", "Tel", "TrA", "Tri", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};

// A column of a blank-padded record, without its leading and trailing blanks.
void gldbhp_cut(const char *line, int column, int width, char *field)
{
    int from = column, to = column + width;
    while (from < to && line[from] == ' ')
        ++from;
    while (to > from && line[to - 1] == ' ')
        --to;
    std::memcpy(field, line + from, static_cast<size_t>(to - from));
    field[to - from] = '\0';
}

// "%d" of a field; false when it holds no number or one beyond an int.
bool gldbhp_int(const char *field, int32_t *value)
{
    long long v = 0;
    bool out_of_range = false;
    if (gldbkv_parse_long(field, 10, &v, &out_of_range) == field || out_of_range || v < INT32_MIN ||
        v > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

bool gldbhp_float(const char *field, float *value)
{
    return gldbkv_parse_float(field, value) != field;
}

// "%d%d%f" of an angle column, as hours or degrees; the sign of the text belongs to the whole value.
float gldbhp_angle(const char *field)
{
    long long whole = 0, minutes = 0;
    bool out_of_range = false;
    float seconds = 0.0f;
    const char *p = gldbkv_parse_long(field, 10, &whole, &out_of_range);
    if (p != field) {
        const char *q = gldbkv_parse_long(p, 10, &minutes, &out_of_range);
        if (q != p)
            gldbkv_parse_float(q, &seconds);
    }
    const float fraction = (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    return field[0] == '-' ? static_cast<float>(whole) - fraction : static_cast<float>(whole) + fraction;
}

// The first non-empty Durchmusterung column packed: catalogue in bits 29-30, south in bit 31, the
// zone in bits 16-23 and the number in bits 0-15; none (or one that does not fit) all bits set.
uint32_t gldbhp_dm(const char *line)
{
    static const struct {
        int column;
        uint32_t catalogue;
    } columns[3] = {{397, 0}, {408, 2}, {419, 1}};
    char field[16];
    for (const auto &c : columns) {
        gldbhp_cut(line, c.column, 10, field);
        if (!field[0])
            continue;
        if (std::strlen(field) < 3)
            return 0xFFFFFFFFu;
        long long zone = -1, number = -1;
        bool out_of_range = false;
        const char *p = gldbkv_parse_long(field + 2, 10, &zone, &out_of_range);
        if (p == field + 2 || gldbkv_parse_long(p, 10, &number, &out_of_range) == p)
            return 0xFFFFFFFFu;
        if (zone < 0 || zone > 0xFF || number < 0 || number > 0xFFFF)
            return 0xFFFFFFFFu;
        const uint32_t south = field[1] == '-' ? 1u : 0u;
        return south << 31 | c.catalogue << 29 | static_cast<uint32_t>(zone) << 16 | static_cast<uint32_t>(number);
    }
    return 0xFFFFFFFFu;
}

bool gldbhp_begins_with(const char *text, const char *head)
{
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// One record of the main file into slot; false when refused. Fatal without coordinates.
bool gldbhp_read_row(const char *line, int row, GLT_galaxy_db *star, int *negative)
{
    char field[GLDBHP_MAIN_RECORD + 1];
    std::memset(star, 0, sizeof *star);
    star->aux_id = -1;
    star->flamsteed = star->bayer_sup = star->constellation = star->greek = GL_NO_CODE;

    gldbhp_cut(line, 8, 6, field);
    // A number the Hipparcos index cannot hold is taken as none, so the row is refused rather than
    // kept under a number no lookup or exploration word can reach.
    int32_t hip = -1;
    if (field[0] && (!gldbhp_int(field, &hip) || hip < 0 || hip >= GL_MAX_HIP_ID))
        hip = -1;
    star->hip_id = hip;

    gldbhp_cut(line, 17, 11, field);
    if (!field[0])
        LOG_FATAL_AS("gldbhp_read_galaxy_file", "No Right Ascension for entry %d", row);
    star->ra = gldbhp_angle(field);
    gldbhp_cut(line, 29, 11, field);
    if (!field[0])
        LOG_FATAL_AS("gldbhp_read_galaxy_file", "No Declination for entry %d", row);
    star->dc = gldbhp_angle(field);

    gldbhp_cut(line, 79, 7, field);
    float parallax = 0.0f;
    if (!gldbhp_float(field, &parallax)) {
        ut_diag("\nNo Parallax for %d %d", row, hip);
        star->distance = 0.0f;
    } else {
        if (parallax < 0.0f) {
            ut_diag("\nNEGATIVE Parallax for %d %d ( %f -> %s)", row, hip, static_cast<double>(parallax), field);
            ++*negative;
        }
        star->distance = 1000.0f / parallax;
    }

    gldbhp_cut(line, 274, 7, field);
    if (!gldbhp_float(field, &star->app_mag)) {
        ut_diag("\nNo Magnitude for %d %d", row, hip);
        star->app_mag = 0.0f;
    }
    star->abs_mag = star->app_mag - 5.0f * std::log10(star->distance / 10.0f);

    gldbhp_cut(line, 390, 6, field);
    star->hd_id = -1;
    if (field[0] && (!gldbhp_int(field, &star->hd_id) || star->hd_id < 0))
        star->hd_id = -1;
    star->dm_id = gldbhp_dm(line);

    star->spectra_count = 0;
    for (GLT_spectral_type &t : star->spectra)
        t = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};
    gldbhp_cut(line, 435, 12, field);
    gldb_read_spectral_type(field, star);
    if (star->spectra_count == 0)
        ut_diag("\nNo Spectra for %d %d", row, hip);

    gldbkv_det_position(star);
    // A column that reads as infinity or not-a-number refuses the row, so no such value reaches
    // the table's sort, buckets or magnitudes.
    const bool finite = std::isfinite(star->ra) && std::isfinite(star->dc) && std::isfinite(star->distance) &&
                        std::isfinite(star->app_mag) && std::isfinite(star->x);
    return finite && star->distance < 100000.0f && star->distance != 0.0f &&
           star->spectra[0].sp_class != GL_SP_UNKNOWN && hip != -1 && hip != 0 && star->x > -999.0f &&
           star->x < 999.0f && star->app_mag != 0.0f;
}

// A file every reader here needs; fatal when it cannot be opened.
FILE *gldbhp_open(const char *path, const char *mode)
{
    FILE *fp = std::fopen(path, mode);
    if (!fp)
        LOG_FATAL("Unable to open File %s", path);
    return fp;
}

} // namespace

/*
==================
gldbhp_read_fixed_line

A fixed record of n characters. The line end may be LF or CRLF, and a short or long line is padded
or cut at n, so a damaged record never shifts the ones after it.
==================
*/
int gldbhp_read_fixed_line(FILE *fp, char *line, int n)
{
    int length = 0, c;
    bool any = false;
    while ((c = std::getc(fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (length < n)
            line[length++] = static_cast<char>(c);
    }
    if (!any)
        return 1;
    // A full record's CR was the character past n and is already left out.
    if (length > 0 && length < n && line[length - 1] == '\r')
        --length;
    std::memset(line + length, ' ', static_cast<size_t>(n - length));
    line[n] = '\0';
    return 0;
}

/*
==================
gldbhp_read_galaxy_file

The Hipparcos Main Catalogue into the table: the Sun appended, the index tables in file order, no
sort. A negative parallax keeps its sign and is counted.
==================
*/
int gldbhp_read_galaxy_file(const char *path, GLT_galaxy_db *table)
{
    FILE *fp = gldbhp_open(path, "rb");
    static char line[GLDBHP_MAIN_RECORD + 1];
    int row = 0, count = 0, negative = 0;
    while (count < GL_MAX_STARS - 1 && gldbhp_read_fixed_line(fp, line, GLDBHP_MAIN_RECORD) == 0) {
        GLT_galaxy_db *star = &table[count];
        if (gldbhp_read_row(line, row, star, &negative)) {
            star->id = static_cast<uint32_t>(count);
            ++count;
        } else {
            ut_diag("\n%6.6d %2.2x %f", star->hip_id, star->spectra[0].sp_class, static_cast<double>(star->app_mag));
        }
        ++row;
    }
    std::fclose(fp);
    gl_star_count = static_cast<uint32_t>(count);
    ut_diag("\nNO STAR %d ( NEG PARALLAX = %d)", count, negative);
    gldb_det_lum_classes(table);
    gldb_det_star_size(table);
    gldbkv_append_sun(&table[gl_star_count]);
    ++gl_star_count;
    gldbkv_set_indexes();
    return 0;
}

/*
==================
gldbhp_read_designation

Designations in the catalogue's abbreviations ("alf And", "21 Cyg"); with neither a Greek letter
nor a Flamsteed number the star keeps none at all.
==================
*/
void gldbhp_read_designation(const char *text, GLT_galaxy_db *star)
{
    star->flamsteed = star->bayer_sup = star->constellation = star->greek = GL_NO_CODE;
    if (!text || !text[0])
        return;
    // The tokens as the full-name parser splits them.
    char tokens[6][20];
    int count = 0;
    for (const char *p = text; *p && count < 6;) {
        const bool letter = std::isalpha(static_cast<unsigned char>(*p)) != 0;
        if (!letter && !std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        int n = 0;
        while (*p && (letter ? std::isalpha(static_cast<unsigned char>(*p)) != 0
                             : std::isdigit(static_cast<unsigned char>(*p)) != 0)) {
            if (n < 19)
                tokens[count][n++] = *p;
            ++p;
        }
        tokens[count++][n] = '\0';
    }
    auto constellation = [](const char *token) {
        for (int c = 0; c < GL_CONSTELLATIONS; ++c)
            if (gldbhp_begins_with(gldbhp_constellation_abbreviations[c], token))
                return c;
        return -1;
    };
    for (int i = 0; i < count; ++i) {
        const char *token = tokens[i];
        if (std::isdigit(static_cast<unsigned char>(token[0]))) {
            int32_t v = 0;
            const uint16_t code = gldbhp_int(token, &v) && v >= 0 && v < GL_NO_CODE ? static_cast<uint16_t>(v)
                                                                                   : GL_NO_CODE;
            (i == 0 ? star->flamsteed : star->bayer_sup) = code;
            continue;
        }
        if (star->greek == GL_NO_CODE) {
            int g = -1;
            for (int k = 0; k < GL_GREEK_LETTERS && g < 0; ++k)
                if (gldbhp_begins_with(token, gldbhp_greek_abbreviations[k]))
                    g = k;
            if (g >= 0) {
                star->greek = static_cast<uint16_t>(g);
                continue;
            }
        }
        if (star->constellation == GL_NO_CODE) {
            const int c = constellation(token);
            if (c >= 0)
                star->constellation = static_cast<uint16_t>(c);
        }
    }
    // As in the full-name parser, the rescan tries every token, the letter's own too.
    if (star->greek != GL_NO_CODE && star->constellation == GL_NO_CODE)
        for (int i = 0; i < count && star->constellation == GL_NO_CODE; ++i)
            if (std::isalpha(static_cast<unsigned char>(tokens[i][0]))) {
                const int c = constellation(tokens[i]);
                if (c >= 0)
                    star->constellation = static_cast<uint16_t>(c);
            }
    if (star->greek == GL_NO_CODE && star->flamsteed == GL_NO_CODE)
        star->flamsteed = star->bayer_sup = star->constellation = star->greek = GL_NO_CODE;
}

/*
==================
gldbhp_add_designations

Designations by Hipparcos number for stars already in the table; the Hipparcos index must be built.
==================
*/
void gldbhp_add_designations(const char *path, GLT_galaxy_db *table)
{
    FILE *fp = gldbhp_open(path, "rb");
    static char line[GLDBHP_DESIGNATION_RECORD + 1];
    char number[8], designation[16];
    while (gldbhp_read_fixed_line(fp, line, GLDBHP_DESIGNATION_RECORD) == 0) {
        gldbhp_cut(line, 31, 6, number);
        gldbhp_cut(line, 64, 13, designation);
        int32_t hip = 0;
        if (!number[0] || !gldbhp_int(number, &hip))
            continue;
        const int star = gldb_find_hip_id(hip);
        if (star < 0) {
            ut_diag("\nUnable to find Hipparcos Number %d", hip);
            continue;
        }
        gldbhp_read_designation(designation, &table[star]);
    }
    std::fclose(fp);
}

/*
==================
gldbhp_add_common_name

Common names by Henry Draper number, cut before a remark ("(", ";" or ",") and at 29 characters;
a star that has a name keeps it.
==================
*/
void gldbhp_add_common_name(const char *path, GLT_galaxy_db *table)
{
    FILE *fp = gldbhp_open(path, "rb");
    static char line[GLDBHP_NAME_RECORD + 1];
    char number[8], name[64];
    while (gldbhp_read_fixed_line(fp, line, GLDBHP_NAME_RECORD) == 0) {
        gldbhp_cut(line, 0, 6, number);
        gldbhp_cut(line, 21, 55, name);
        int32_t hd = 0;
        if (!number[0] || !gldbhp_int(number, &hd))
            continue;
        name[std::strcspn(name, "(;,")] = '\0';
        name[GL_NAME_SIZE - 1] = '\0';
        const int star = gldb_find_hd_id(hd);
        if (star < 0) {
            ut_diag("\nUnable to find HD Number %d", hd);
            continue;
        }
        GLT_galaxy_db &s = table[star];
        if (s.name[0]) {
            ut_diag("\nDuplicate name %d %s -> %s", hd, s.name, name);
            continue;
        }
        std::snprintf(s.name, sizeof s.name, "%.29s", name);
    }
    std::fclose(fp);
}

/*
==================
gldbhp_construct_ky_vemro_db

The note file of a catalogue still to be built: two lines and no star rows.
==================
*/
void gldbhp_construct_ky_vemro_db(const char *path)
{
    FILE *fp = gldbhp_open(path, "w");
    std::fprintf(fp, "\nNEED TO RE-ADD ra,dc,parallax and app_mag to GLT_galaxy_db");
    std::fprintf(fp, "\nTHESE also need to be added as DB is contructed - do search for app_mag");
    std::fclose(fp);
}
