// The star table's derived values and index tables, its text lines, and the queries on it.
#include "galaxy/galaxy.h"
#include "base/file.h"
#include "base/log.h"
#include "base/pool.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char gl_constellation_names[GL_CONSTELLATIONS][26] = {
    "Andromedae", "Antliae", "Apodis", "Aquarii", "Aquilae", "Arae", "Arietis", "Aurigae", "Bootis",
    "Caeli", "Columbae", "Camelopardalis", "Cancri", "Canum Venaticorum", "Canis Majoris",
    "Canis Minoris", "Capricorni", "Carinae", "Cassiopeiae", "Centauri", "Cephei", "Ceti",
    "Chamaeleontis", "Circini", "Columbae", "Comae Berenicis", "Coronae Australis",
    "Coronae Borealis", "Corvi", "Crateris", "Crucis", "Cygni", "Delphini", "Doradus", "Draconis",
    "Equulei", "Eridani", "Fornacis", "Geminorum", "Gruis", "Herculis", "Horologii", "Hydrae",
    "Hydri", "Indi", "Lacertae", "Leonis", "Leonis Minoris", "Leporis", "Librae", "Lupi", "Lyncis",
    "Lyrae", "Mensae", "Microscopii", "Monocerotis", "Muscae Australis", "Normae", "Octantis",
    "Ophiuchi", "Orionis", "Pavonis", "Pegasi", "Persei", "Phoenicis", "Piscis Austrini", "Piscium",
    "Pictoris", "Puppis", "Pyxidis", "Reticuli", "Sagittae", "Sagittarii", "Scorpii", "Sculptoris",
    "Scuti", "Serpentis", "Sextantis", "Tauri", "Telescopii", "Trianguli Australis", "Trianguli",
    "Tucanae", "Ursae Majoris", "Ursae Minoris", "Velorum", "Virginis", "Volantis", "Vulpeculae"};

const char gl_greek_names[GL_GREEK_LETTERS][9] = {
    "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta",     "Theta",
    "Iota",  "Kappa", "Lambda", "Mu",     "Nu",      "Xi",   "Omicron", "Pi",
    "Rho",   "Sigma", "Tau",    "Upsilon", "Phi",    "Chi",  "Psi",     "Omega"};

void (*gldb_post_message)(const char *subject, const char *sender, const char *text) = nullptr;

const char gl_lum_class_text[16][5] = {"Ia", "Ib", "II", "III", "IV", "V", "VI", ""};

/* ---- text lines ---- */

/*
==================
gldb_read_line

One line into line (at most size - 1 characters), without its LF or a CR before it. Returns
GLDB_LINE_END at the end of the file, GLDB_LINE_TOO_LONG when the line did not fit (the rest of
it is consumed). A last line without LF is still a line.
==================
*/
int gldb_read_line(FILE *fp, char *line, size_t size)
{
    size_t n = 0;
    bool any = false;
    bool too_long = false;
    int c;
    // The catalogue is read a character at a time; the unlocked form keeps that cheap.
    while ((c = getc_unlocked(fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (c == '\r') {
            int next = getc_unlocked(fp);
            if (next == '\n')
                break;
            if (next != EOF)
                std::ungetc(next, fp);
        }
        if (n + 1 < size)
            line[n++] = static_cast<char>(c);
        else
            too_long = true;
    }
    line[n] = '\0';
    if (!any)
        return GLDB_LINE_END;
    return too_long ? GLDB_LINE_TOO_LONG : GLDB_LINE_OK;
}

/*
==================
gldb_trim_leading_blanks

Shifts the text left over its leading spaces; with a limit, only the first limit characters count
and the text is cut to that length.
==================
*/
void gldb_trim_leading_blanks(char *text, int limit)
{
    size_t length = std::strlen(text);
    if (limit > 0 && length > static_cast<size_t>(limit))
        length = static_cast<size_t>(limit);
    size_t skip = 0;
    while (skip < length && text[skip] == ' ')
        ++skip;
    if (skip == 0)
        return;
    std::memmove(text, text + skip, length - skip);
    text[length - skip] = '\0';
}

/*
==================
gldb_trim_trailing_blanks

Overwrites trailing spaces with terminators, never the first character.
==================
*/
void gldb_trim_trailing_blanks(char *text, int limit)
{
    size_t length = std::strlen(text);
    if (limit > 0 && length > static_cast<size_t>(limit))
        length = static_cast<size_t>(limit);
    while (length > 1 && text[length - 1] == ' ')
        text[--length] = '\0';
}

/* ---- derived values ---- */

/*
==================
gldb_det_lum_classes

Fills unknown subclasses and luminosity classes; the derived values carry 0xF in the high nibble.
==================
*/
void gldb_det_lum_classes(GLT_galaxy_db *table)
{
    struct Limits {
        float first, second;
        uint8_t above_first, above_second, below;
    };
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        GLT_galaxy_db *star = &table[i];
        float m = star->abs_mag;
        for (int s = 0; s < star->spectra_count && s < 4; ++s) {
            GLT_spectral_type *sp = &star->spectra[s];
            if (sp->sp_sub == GL_SP_UNKNOWN)
                sp->sp_sub = GL_SP_DERIVED | 5;
            if (sp->lum_class != GL_SP_UNKNOWN)
                continue;
            Limits l;
            switch (sp->sp_class) {
            case 'A': l = {3.0f, 1.0f, 5, 4, 2}; break;
            case 'B': l = {-2.0f, -3.0f, 5, 2, 1}; break;
            case 'F': l = {2.0f, 0.0f, 5, 2, 1}; break;
            case 'G': case 'g': l = {2.5f, -3.0f, 5, 2, 1}; break;
            case 'K': case 'R': case 'k': l = {3.0f, -2.0f, 5, 2, 1}; break;
            case 'M': case 'N': case 'm': l = {2.0f, -3.0f, 5, 2, 0}; break;
            case 'O': l = {-1.0f, -3.0f, 5, 2, 0}; break;
            default: l = {0.0f, 0.0f, 2, 2, 2}; break; // C and any other letter: II
            }
            uint8_t lum = m > l.first ? l.above_first : (m > l.second ? l.above_second : l.below);
            sp->lum_class = GL_SP_DERIVED | lum;
        }
    }
}

/*
==================
gldb_det_star_temperature

Surface temperature in kelvin by class letter.
==================
*/
float gldb_det_star_temperature(uint8_t sp_class)
{
    switch (sp_class) {
    case 'O': return 25000.0f;
    case 'B': return 22000.0f;
    case 'A': return 11000.0f;
    case 'F': return 7500.0f;
    case 'G': case 'g': return 6000.0f;
    case 'C': return 4000.0f;
    case 'M': case 'N': case 'm': return 3500.0f;
    default: return 5000.0f;
    }
}

/*
==================
gldb_det_star_size

Luminosity from the absolute magnitude, radius from luminosity and temperature (Sun = 1).
==================
*/
void gldb_det_star_size(GLT_galaxy_db *table)
{
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        GLT_galaxy_db *star = &table[i];
        float t = gldb_det_star_temperature(star->spectra[0].sp_class);
        star->luminosity = std::pow(10.0f, (star->abs_mag - 4.8f) * -0.4f);
        float ratio = 5800.0f / t;
        star->radius = std::sqrt(star->luminosity) * (ratio * ratio);
    }
}

/*
==================
gldb_det_star_colour

The display colour 0xRRGGBB by class letter.
==================
*/
uint32_t gldb_det_star_colour(uint8_t sp_class)
{
    switch (sp_class) {
    case 'A': return 0xFFFFFF;
    case 'B': return 0x9090FF;
    case 'F': return 0x00DF00;
    case 'G': case 'g': return 0xFFFF00;
    case 'K': case 'R': case 'k': return 0xFF8000;
    case 'O': return 0x9050FF;
    default: return 0xDF0000;
    }
}

/*
==================
gldb_compare_star_x
==================
*/
int gldb_compare_star_x(const GLT_galaxy_db *a, const GLT_galaxy_db *b)
{
    if (a->x == b->x)
        return 0;
    return a->x > b->x ? 1 : -1;
}

/* ---- index tables ---- */

/*
==================
gldb_create_hipparcos_table

The first star of a number in table order holds it; later ones cannot be found by it.
==================
*/
void gldb_create_hipparcos_table()
{
    for (int h = 0; h < GL_MAX_HIP_ID; ++h)
        gl_hip_indexes[h] = -1;
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        int h = gl_galaxy_db[i].hip_id;
        if (h >= 0 && h < GL_MAX_HIP_ID && gl_hip_indexes[h] == -1)
            gl_hip_indexes[h] = static_cast<int32_t>(i);
        else
            LOG_ERROR("Duplicate DB entries for Hipparcos ID %d", h);
    }
}

/*
==================
gldb_create_explore_db

A new game: every human system counts as explored, planets and all; the rest is unknown.
==================
*/
void gldb_create_explore_db()
{
    wn_show_progress("CREATING GALACTIC DB", 1, 2);
    std::memset(gl_explore_db, 0, GL_MAX_HIP_ID * sizeof *gl_explore_db);
    for (int h = 0; h < GL_MAX_HIP_ID; ++h) {
        int star = gl_hip_indexes[h];
        if (star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
            continue;
        if (sl_det_star_race(star, nullptr, nullptr) == 0)
            gl_explore_db[h] = 0x7FFFFFFF;
    }
}

/* ---- queries ---- */

/*
==================
gldb_det_star_distance

Parsecs between two stars of the table.
==================
*/
double gldb_det_star_distance(int star_a, int star_b)
{
    const GLT_galaxy_db *a = &gl_galaxy_db[star_a];
    const GLT_galaxy_db *b = &gl_galaxy_db[star_b];
    double dx = static_cast<double>(a->x) - b->x;
    double dy = static_cast<double>(a->y) - b->y;
    double dz = static_cast<double>(a->z) - b->z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/*
==================
gldb_det_spectral_text

The star's own spectral type, such as "G2V".
==================
*/
void gldb_det_spectral_text(const GLT_galaxy_db *star, char *text, size_t size)
{
    const GLT_spectral_type *sp = &star->spectra[0];
    std::snprintf(text, size, "%c%d%s", sp->sp_class, sp->sp_sub & 0x0F,
                  gl_lum_class_text[sp->lum_class & 0x0F]);
}

/*
==================
gldb_det_star_name

The display name: common name, Bayer, Flamsteed, Durchmusterung, HD, Gliese, else "Hi" and the
Hipparcos number. Bayer and Flamsteed names end with a blank, which the name search relies on.
==================
*/
void gldb_det_star_name(const GLT_galaxy_db *star, char *text, size_t size)
{
    static const char *const dm_catalogues[4] = {"BD", "CPD", "CD", "UNK"};
    if (star->name[0] != '\0') {
        std::snprintf(text, size, "%.*s", GL_NAME_SIZE - 1, star->name);
    } else if (star->constellation < GL_CONSTELLATIONS && star->greek < GL_GREEK_LETTERS) {
        const char *genitive = gl_constellation_names[star->constellation];
        const char *greek = gl_greek_names[star->greek];
        if (star->bayer_sup != GL_NO_CODE)
            std::snprintf(text, size, "%s %d %s ", greek, star->bayer_sup, genitive);
        else
            std::snprintf(text, size, "%s %s ", greek, genitive);
    } else if (star->constellation < GL_CONSTELLATIONS) {
        std::snprintf(text, size, "%d %s ", star->flamsteed,
                      gl_constellation_names[star->constellation]);
    } else if (star->dm_id != 0xFFFFFFFFu) {
        std::snprintf(text, size, "%s%c%2.2d %4.4d", dm_catalogues[(star->dm_id >> 29) & 3],
                      (star->dm_id & 0x80000000u) ? '-' : '+', static_cast<int>((star->dm_id >> 16) & 0xFF),
                      static_cast<int>(star->dm_id & 0xFFFF));
    } else if (star->hd_id != -1) {
        std::snprintf(text, size, "HD%d", star->hd_id);
    } else if (star->gliese[0] != '\0') {
        std::snprintf(text, size, "%.*s", static_cast<int>(sizeof star->gliese - 1), star->gliese);
    } else {
        std::snprintf(text, size, "Hi%d", star->hip_id);
    }
}

/*
==================
gldb_find_hip_id

The star index of a Hipparcos number, or -1 with an error entry.
==================
*/
int gldb_find_hip_id(int hip_id)
{
    if (hip_id < 0 || hip_id >= GL_MAX_HIP_ID || !gl_hip_indexes || gl_hip_indexes[hip_id] == -1) {
        LOG_ERROR("Unable to Find Hipparcos ID %d", hip_id);
        return -1;
    }
    return gl_hip_indexes[hip_id];
}

/*
==================
gldb_find_hd_id

The first star in table order with that Henry Draper number, or -1.
==================
*/
int gldb_find_hd_id(int hd_id)
{
    for (uint32_t i = 0; i < gl_star_count; ++i)
        if (gl_galaxy_db[i].hd_id == hd_id)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The longest of the names found anywhere in text; the first of equal length wins.
int gldb_find_longest(const char *text, const char *base, int count, size_t stride)
{
    int found = -1;
    size_t found_length = 0;
    for (int i = 0; i < count; ++i) {
        char lower[32];
        std::snprintf(lower, sizeof lower, "%.*s", static_cast<int>(stride), base + i * stride);
        ut_lower_case(lower);
        size_t length = std::strlen(lower);
        if (length > found_length && std::strstr(text, lower)) {
            found = i;
            found_length = length;
        }
    }
    return found;
}

bool gldb_begins_with(const char *text, const char *head)
{
    return std::strncmp(text, head, std::strlen(head)) == 0;
}

// The packed Durchmusterung number a typed "bd+4 4048" stands for; 0xFFFFFFFF when none.
uint32_t gldb_typed_dm(const char *text, unsigned long long zone, unsigned long long number)
{
    static const struct {
        const char *head;
        uint32_t catalogue;
        uint32_t south;
    } heads[] = {{"bd-", 0, 1}, {"bd+", 0, 0}, {"cd-", 2, 1},
                 {"cd+", 2, 0}, {"cpd-", 1, 1}, {"cpd+", 1, 0}};
    if (zone > 0xFF || number > 0xFFFF)
        return 0xFFFFFFFFu;
    for (const auto &h : heads)
        if (gldb_begins_with(text, h.head))
            return (h.south << 31) | (h.catalogue << 29) | (static_cast<uint32_t>(zone) << 16) |
                   static_cast<uint32_t>(number);
    return 0xFFFFFFFFu;
}

} // namespace

/*
==================
gldb_find_star_name

The first star in table order that a typed name fits, or -1. The text is lower-cased in place, so
it must be a writable, terminated copy.
==================
*/
int gldb_find_star_name(char *text)
{
    ut_lower_case(text);
    int greek = gldb_find_longest(text, gl_greek_names[0], GL_GREEK_LETTERS, sizeof gl_greek_names[0]);
    int constellation = gldb_find_longest(text, gl_constellation_names[0], GL_CONSTELLATIONS,
                                          sizeof gl_constellation_names[0]);

    unsigned long long k[3] = {0, 0, 0};
    int c = 0;
    for (const char *p = text; *p != '\0' && c < 3;) {
        if (*p >= '0' && *p <= '9') {
            unsigned long long v = 0;
            while (*p >= '0' && *p <= '9') {
                if (v < 0xFFFFFFFFull)
                    v = v * 10 + static_cast<unsigned>(*p - '0');
                ++p;
            }
            k[c++] = v;
        } else {
            ++p;
        }
    }
    uint32_t typed_dm = c > 1 ? gldb_typed_dm(text, k[0], k[1]) : 0xFFFFFFFFu;
    bool typed_hd = c > 0 && gldb_begins_with(text, "hd");

    for (uint32_t i = 0; i < gl_star_count; ++i) {
        const GLT_galaxy_db *star = &gl_galaxy_db[i];
        char display[64];
        gldb_det_star_name(star, display, sizeof display);
        ut_lower_case(display);
        if (gldb_begins_with(text, display))
            return static_cast<int>(i);
        if (greek >= 0 && constellation >= 0 && star->greek == greek &&
            star->constellation == constellation &&
            (star->bayer_sup == GL_NO_CODE || c == 0 || star->bayer_sup == k[0]))
            return static_cast<int>(i);
        if (greek < 0 && constellation >= 0 && c > 0 && star->flamsteed == k[0] &&
            star->constellation == constellation)
            return static_cast<int>(i);
        if (constellation < 0 && star->name[0] != '\0') {
            char name[GL_NAME_SIZE];
            std::snprintf(name, sizeof name, "%.*s", GL_NAME_SIZE - 1, star->name);
            ut_lower_case(name);
            if (gldb_begins_with(text, name))
                return static_cast<int>(i);
        }
        if (typed_dm != 0xFFFFFFFFu && star->dm_id == typed_dm)
            return static_cast<int>(i);
        if (typed_hd && star->hd_id >= 0 && static_cast<unsigned long long>(star->hd_id) == k[0])
            return static_cast<int>(i);
        if (c > 0 && star->hip_id >= 0 && static_cast<unsigned long long>(star->hip_id) == k[0])
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The band of a distance: below 8, 8-12, 12-16, 16-18, 18-20, 20-24, 24 and more.
int gldb_distance_band(double d)
{
    static const double limits[] = {8.0, 12.0, 16.0, 18.0, 20.0, 24.0};
    int band = 0;
    while (band < 6 && d >= limits[band])
        ++band;
    return band;
}

} // namespace

/*
==================
gldb_det_alien_raider_level

0-5 by the distance from the human home star; 1 in a system of nobody.
==================
*/
int gldb_det_alien_raider_level(int star)
{
    static const int levels[7] = {0, 1, 2, 3, 3, 4, 5};
    double human;
    if (sl_det_star_race(star, nullptr, &human) == -1)
        return 1;
    return levels[gldb_distance_band(human)];
}

/*
==================
gldb_det_navy_level

0-5 by the distance from the race's own home star; 1 in a system of nobody.
==================
*/
int gldb_det_navy_level(int star)
{
    static const int levels[7] = {0, 1, 2, 3, 3, 4, 5};
    double own;
    if (sl_det_star_race(star, &own, nullptr) == -1)
        return 1;
    return levels[gldb_distance_band(own)];
}

/*
==================
gldb_det_crime_level

1-5 by the distance from the human home star; 1 in a system of nobody.
==================
*/
int gldb_det_crime_level(int star)
{
    static const int levels[7] = {1, 2, 3, 3, 4, 4, 5};
    double human;
    if (sl_det_star_race(star, nullptr, &human) == -1)
        return 1;
    return levels[gldb_distance_band(human)];
}

/*
==================
gldb_det_policing_level

5 near the human home star down to 1 far from it; 0 in a system of nobody.
==================
*/
int gldb_det_policing_level(int star)
{
    static const int levels[7] = {5, 4, 4, 3, 3, 2, 1};
    double human;
    if (sl_det_star_race(star, nullptr, &human) == -1)
        return 0;
    return levels[gldb_distance_band(human)];
}

/*
==================
gldb_det_star_map_size

The star's mark on the galactic map, in parsecs.
==================
*/
float gldb_det_star_map_size(const GLT_galaxy_db *star)
{
    float size;
    if (star->radius > 100.0f)
        size = 20.0f;
    else if (star->radius > 50.0f)
        size = 12.0f;
    else if (star->radius > 20.0f)
        size = 7.0f;
    else if (star->radius > 10.0f)
        size = 5.0f;
    else
        size = 2.0f;
    return size / 30.0f;
}

// The exploration word of a star, or nullptr for a star without a usable Hipparcos number.
uint32_t *gldb_explore_word(int star)
{
    if (star < 0 || static_cast<uint32_t>(star) >= gl_star_count || !gl_explore_db)
        return nullptr;
    int h = gl_galaxy_db[star].hip_id;
    if (h < 0 || h >= GL_MAX_HIP_ID)
        return nullptr;
    return &gl_explore_db[h];
}

void gldb_append(char *text, size_t size, const char *more)
{
    size_t used = std::strlen(text);
    if (used + 1 < size)
        std::snprintf(text + used, size - used, "%s", more);
}

/*
==================
gldb_det_planet_explored

1 when the planet's bit is set; a star without a Hipparcos number is never explored.
==================
*/
int gldb_det_planet_explored(int star, int planet)
{
    uint32_t *word = gldb_explore_word(star);
    if (!word || planet < 0 || planet >= 32)
        return 0;
    return (*word >> planet) & 1u;
}

/* ---- designation and spectral parsers of the catalogue construction readers ---- */

// The alternative constellation names, in the genitives' order, where an abbreviation is not the
// beginning of the genitive.
const char gl_constellation_alt_names[GL_CONSTELLATIONS][26] = {
    "Andromedae", "Antlia", "Aps", "Aqr", "Aql", "Arae", "Arietis", "Aurigae", "Bootis", "Caelum",
    "Columbae", "Camelopardalis", "Cnc", "CVn", "CMa", "CMi", "Capricorni", "Carinae", "Cassiopeiae",
    "Centauri", "Cephei", "Ceti", "Chamaeleon", "Circini", "Col", "Comae Berenices", "CrA", "CrB",
    "Crv", "Crt", "Crucis", "Cygni", "Delphini", "Doradus", "Draconis", "Equuleus", "Eridani",
    "Fornax", "Geminorum", "Grus", "Herculis", "Horologium", "Hya", "Hyi", "Indus", "Lacertae",
    "Leonis", "LMi", "Leporis", "Librae", "Lupus", "Lyncis", "Lyrae", "Mensa", "Microscopii",
    "Moncerotis", "Musca Australis", "Normae", "Octanis", "Ophiuchi", "Orionis", "Pavo", "Pegasi",
    "Persei", "Phe", "PsA", "Psc", "Pictoris", "Puppis", "Pyxidis", "Reticulum", "Sge", "Sgr",
    "Scorpii", "Scl", "Sct", "Serpentis", "Sextans", "Tauri", "Telescopii", "TrA", "Trianguli",
    "Tucanae", "UMa", "UMi", "Velorum", "Virginis", "Volantis", "Vulpeculae"};

namespace {

constexpr int GLDB_MAX_TOKENS = 6;
constexpr int GLDB_TOKEN_SIZE = 20; // 19 characters and the terminator

struct GLDBT_tokens {
    char text[GLDB_MAX_TOKENS][GLDB_TOKEN_SIZE];
    int count;
};

bool gldb_is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool gldb_is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Runs of letters and runs of digits; anything else separates them. Longer runs are cut to 19
// characters, and tokens past the sixth are dropped.
void gldb_split_tokens(const char *text, GLDBT_tokens *tokens)
{
    tokens->count = 0;
    const char *p = text;
    while (*p) {
        const bool letters = gldb_is_letter(*p);
        if (!letters && !gldb_is_digit(*p)) {
            ++p;
            continue;
        }
        int n = 0;
        char *out = tokens->count < GLDB_MAX_TOKENS ? tokens->text[tokens->count] : nullptr;
        while (*p && (letters ? gldb_is_letter(*p) : gldb_is_digit(*p))) {
            if (out && n < GLDB_TOKEN_SIZE - 1)
                out[n++] = *p;
            ++p;
        }
        if (out) {
            out[n] = '\0';
            ++tokens->count;
        }
    }
}

// A digit token's value; a number beyond the 16-bit codes is none.
uint16_t gldb_token_number(const char *token)
{
    long long value = 0;
    bool out_of_range = false;
    gldbkv_parse_long(token, 10, &value, &out_of_range);
    return out_of_range || value < 0 || value >= GL_NO_CODE ? GL_NO_CODE : static_cast<uint16_t>(value);
}

bool gldb_name_begins_with(const char *name, const char *token)
{
    return std::strncmp(name, token, std::strlen(token)) == 0;
}

// The first of count names of a table (slots of stride bytes) that begins with the token, or -1.
int gldb_find_prefixed(const char *token, const char *table, int count, size_t stride)
{
    for (int i = 0; i < count; ++i)
        if (gldb_name_begins_with(table + static_cast<size_t>(i) * stride, token))
            return i;
    return -1;
}

// The constellation of a token: the genitives first, then the alternative names.
int gldb_find_constellation(const char *token)
{
    int c = gldb_find_prefixed(token, gl_constellation_names[0], GL_CONSTELLATIONS, sizeof gl_constellation_names[0]);
    if (c < 0)
        c = gldb_find_prefixed(token, gl_constellation_alt_names[0], GL_CONSTELLATIONS,
                               sizeof gl_constellation_alt_names[0]);
    return c;
}

void gldb_clear_codes(GLT_galaxy_db *star)
{
    star->flamsteed = star->bayer_sup = star->constellation = star->greek = GL_NO_CODE;
}

} // namespace

/*
==================
gldb_copy_field

The characters up to the first comma. A field too long for its buffer is cut and -1 returned, so the
reader can refuse the row rather than read a damaged value.
==================
*/
int gldb_copy_field(const char *text, char *field)
{
    int n = 0;
    while (text[n] && text[n] != ',') {
        if (n >= GLDB_FIELD_SIZE - 1) {
            field[n] = '\0';
            return -1;
        }
        field[n] = text[n];
        ++n;
    }
    field[n] = '\0';
    return n;
}

/*
==================
gldb_read_designation

Flamsteed number, Bayer superscript, Greek letter and constellation from a text with full or
abbreviated names ("21Alp And"); each name is the first in its table that begins with the token.
==================
*/
void gldb_read_designation(const char *text, GLT_galaxy_db *star)
{
    gldb_clear_codes(star);
    if (!text || !text[0])
        return;
    GLDBT_tokens t;
    gldb_split_tokens(text, &t);
    for (int i = 0; i < t.count; ++i) {
        const char *token = t.text[i];
        if (gldb_is_digit(token[0])) {
            if (i == 0)
                star->flamsteed = gldb_token_number(token);
            else
                star->bayer_sup = gldb_token_number(token);
            continue;
        }
        if (star->greek == GL_NO_CODE) {
            int g = gldb_find_prefixed(token, gl_greek_names[0], GL_GREEK_LETTERS, sizeof gl_greek_names[0]);
            if (g >= 0) {
                star->greek = static_cast<uint16_t>(g);
                continue;
            }
        }
        if (star->constellation == GL_NO_CODE) {
            int c = gldb_find_constellation(token);
            if (c >= 0)
                star->constellation = static_cast<uint16_t>(c);
        }
    }
    // A letter without a constellation: every token is tried once more, the letter's own too, so
    // "87 Tau", whose "Tau" was taken for the Greek letter, still finds Tauri.
    if (star->greek != GL_NO_CODE && star->constellation == GL_NO_CODE)
        for (int i = 0; i < t.count && star->constellation == GL_NO_CODE; ++i)
            if (gldb_is_letter(t.text[i][0])) {
                int c = gldb_find_constellation(t.text[i]);
                if (c >= 0)
                    star->constellation = static_cast<uint16_t>(c);
            }
    if (star->constellation == GL_NO_CODE)
        ut_diag("No Constellation ( %s)", text);
}

/*
==================
gldb_read_lum_class

The luminosity class at the start of the text after one blank or ":": the numerals are tried in
the order III, II, Ib, Ia, IV, VI, V, so each takes its longest form.
==================
*/
void gldb_read_lum_class(const char *text, uint8_t *code, int *length)
{
    static const struct {
        const char *numeral;
        uint8_t code;
    } numerals[] = {{"III", 3}, {"II", 2}, {"Ib", 1}, {"Ia", 0}, {"IV", 4}, {"VI", 6}, {"V", 5}};
    *length = 0;
    *code = GL_SP_UNKNOWN;
    if (*text == ' ' || *text == ':') {
        ++text;
        *length = 1;
    }
    for (const auto &n : numerals) {
        const int l = static_cast<int>(std::strlen(n.numeral));
        if (std::strncmp(text, n.numeral, static_cast<size_t>(l)) == 0) {
            *length += l;
            *code = n.code;
            return;
        }
    }
}

/*
==================
gldb_read_spectral_type

Appends the types of a text such as "G8III/IV" or "A1/A2V" to the star, up to four: the class, the
subclass with its tenths in the high nibble, the luminosity class with a second one in the high
nibble; "/" before a class letter starts the next type.
==================
*/
void gldb_read_spectral_type(const char *text, GLT_galaxy_db *star)
{
    const char *s = text;
    while (s && *s && star->spectra_count < 4) {
        GLT_spectral_type &t = star->spectra[star->spectra_count];
        t = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};
        const char c = *s;
        if (c == 'g' || c == 'k' || c == 'm') {
            t.sp_class = static_cast<uint8_t>(c);
            ++star->spectra_count;
            return;
        }
        if (!std::strchr("OBAFGKMRNC", c))
            return;
        t.sp_class = static_cast<uint8_t>(c);
        ++s;
        if (!gldb_is_digit(*s)) {
            ++star->spectra_count;
            return;
        }
        t.sp_sub = static_cast<uint8_t>(*s - '0');
        ++s;
        if (*s == '.' && gldb_is_digit(s[1])) {
            t.sp_sub = static_cast<uint8_t>(t.sp_sub | (s[1] - '0') << 4);
            s += 2;
        }
        uint8_t code;
        int length;
        gldb_read_lum_class(s, &code, &length);
        if (code == GL_SP_UNKNOWN) {
            ++star->spectra_count;
            if (*s != '/')
                return;
            ++s;
            continue;
        }
        t.lum_class = code;
        s += length;
        if (*s == '-' || (*s == '/' && (s[1] == 'I' || s[1] == 'V'))) {
            uint8_t second;
            gldb_read_lum_class(s + 1, &second, &length);
            if (second == GL_SP_UNKNOWN) {
                ++star->spectra_count;
                return;
            }
            t.lum_class = static_cast<uint8_t>(t.lum_class | second << 4);
            s += 1 + length;
        }
        ++star->spectra_count;
        if (*s != '/')
            return;
        ++s;
    }
}

/*
==================
gl_det_jump_fuel

The smallest whole number of tons not below sqrt(C / 10) x d, worked in double precision.
==================
*/
int32_t gl_det_jump_fuel(float distance, uint32_t cargo_capacity)
{
    double fuel = std::ceil(std::sqrt(static_cast<double>(cargo_capacity) / 10.0) *
                            static_cast<double>(distance));
    if (!(fuel < 2147483647.0))
        return 2147483647;
    return static_cast<int32_t>(fuel);
}

/*
==================
sl_det_star_race

Human space and alien space each reach 30 parsecs from their home star; a tie goes to the aliens.
A home star missing from the catalogue counts as infinitely far.
==================
*/
int sl_det_star_race(int star, double *own_distance, double *human_distance)
{
    double d_h = sl_det_human_home_distance(star);
    double d_a = sl_det_alien_home_distance(star);
    int race;
    double own;
    if (d_h > 30.0 && d_a > 30.0) {
        race = -1;
        own = d_h;
    } else if (d_h < d_a) {
        race = 0;
        own = d_h;
    } else {
        race = 1;
        own = d_a;
    }
    if (own_distance)
        *own_distance = own;
    if (human_distance)
        *human_distance = d_h;
    return race;
}

double sl_det_human_home_distance(int star)
{
    if (gl_human_home_star_id < 0)
        return std::numeric_limits<double>::infinity();
    return gldb_det_star_distance(star, gl_human_home_star_id);
}

double sl_det_alien_home_distance(int star)
{
    if (gl_alien_home_star_id < 0)
        return std::numeric_limits<double>::infinity();
    return gldb_det_star_distance(star, gl_alien_home_star_id);
}
