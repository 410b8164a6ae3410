// The texts of the system window: a star's catalogue grid, its sun, a planet, and the market
// table. Every writer is bounded by the caller's buffer.
#include "galaxy/galaxy.h"
#include "screens/maps/galaxy_local.h"

#include "shipdesign/shipdesign.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "screens/screens.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Each line is 100 columns wide, but the final pass turns the last column of each of the first
// four lines into a newline, so those lines show at most 99 characters.
constexpr int GLIN_LINE = 100;  // characters of a catalogue grid line
constexpr int GLIN_LINES = 5;
constexpr int GLIN_GRID = GLIN_LINE * GLIN_LINES;
// An orbit up to this many seconds reads in days, a longer one in years.
constexpr uint32_t GLIN_YEAR = 30758400; // 356 days
constexpr uint32_t GLIN_DAY = 86400;

// Font codes of the market table.
constexpr char GLIN_RULE = '\x07';
constexpr char GLIN_CROSS = '\x0C';

// The format attribute lets the compiler check each call's arguments against its format string.
void glin_append(char *text, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
void glin_append(char *text, size_t size, const char *format, ...)
{
    // Appends after the text already there, so a caller clears the buffer first. For example,
    // glin_create_market_text adds its sections after whatever the sun or planet text has written.
    const size_t used = strnlen(text, size);
    // A buffer with no room for one more character plus its terminator is left as it is; otherwise
    // vsnprintf cuts the addition short at the buffer's end.
    if (used + 1 >= size)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

bool glin_star_valid(int32_t star)
{
    return gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count;
}

int32_t glin_star_or_current(int32_t star)
{
    // -1 stands for the star of the current system; any star outside the table, or a table that is
    // not loaded, gives -1.
    if (star == -1)
        star = sl_system_state.star;
    return glin_star_valid(star) ? star : -1;
}

// The exploration word of the star, read only through a Hipparcos number the table holds;
// none for a star without one.
bool glin_explore_word(int32_t star, uint32_t *word)
{
    // The star's record is read before any check, so the caller must pass a star that
    // glin_star_valid accepts.
    const int32_t hip = gl_galaxy_db[star].hip_id;
    if (hip < 0 || hip >= GL_MAX_HIP_ID || !gl_explore_db)
        return false;
    *word = gl_explore_db[hip];
    return true;
}

bool glin_system_explored(int32_t star)
{
    uint32_t word = 0;
    // A system counts as explored when any bit below the top bit is set; the planet text instead
    // tests one bit per planet.
    return glin_explore_word(star, &word) && (word & 0x7FFFFFFFu) != 0;
}

struct GLIN_class {
    uint8_t letter;
    const char *word;
    int32_t low, high;
};
// Looked up by the spectral class letter. The lowercase letters map to the same colours and ranges
// as their uppercase forms.
constexpr GLIN_class glin_classes[] = {
    {'A', "White", 7500, 11000},       {'B', "Blue", 11000, 25000},
    {'C', "Carbon", 2000, 5000},       {'F', "Green", 6000, 7500},
    {'G', "Yellow", 5000, 6000},       {'K', "Orange", 3500, 5000},
    {'M', "Red", 2000, 3500},          {'N', "Red-Carbon", 2000, 3500},
    {'O', "Blue", 25000, 40000},       {'R', "Orange-Carbon", 3500, 5000},
    {'g', "Yellow", 5000, 6000},       {'k', "Orange", 3500, 5000},
    {'m', "Red", 2000, 3500},
};
// Used for any letter not in the table, so the temperature line still has a range to work with.
constexpr GLIN_class glin_unknown_class = {0, "UNKNOWN", 3500, 25000};

const GLIN_class &glin_class(uint8_t letter)
{
    // Linear search that returns the first match; each letter appears once, so the order does not
    // matter.
    for (const GLIN_class &c : glin_classes)
        if (c.letter == letter)
            return c;
    return glin_unknown_class;
}

const char *glin_lum_word(uint8_t lum_class)
{
    // Each word starts with a space because it is printed straight after the colour word, as in
    // "Yellow Dwarf".
    static const char *const words[7] = {" Super Super Giant", " Super Giant", " Giant", " Giant",
                                         " Sub-Giant", " Dwarf", " Sub-Dwarf"};
    // Only the low four bits pick the word, so values 7 to 15 read as UNKNOWN.
    const uint32_t c = lum_class & 0x0F;
    return c < 7 ? words[c] : " UNKNOWN";
}

// Lists rows first to last inclusive. The caller must keep last within the items array and within
// the table that name reads.
void glin_market_section(char *text, size_t size, const char *header, const ECT_market_item *items,
                         int first, int last, const char *(*name)(int))
{
    glin_append(text, size, "%s", header);
    char rule[64];
    int n = 0;
    rule[n++] = '\n';
    // 25 rule codes, a cross, 10 rules, a cross, then 6 rules. These 44 characters plus the
    // newline fit easily in 64. The crosses fall at columns 25 and 36, the same places as the two
    // \b separators in each row, since the name is padded to 24 characters plus a space and the
    // quantity field takes 10.
    for (int i = 0; i < 25; ++i)
        rule[n++] = GLIN_RULE;
    rule[n++] = GLIN_CROSS;
    for (int i = 0; i < 10; ++i)
        rule[n++] = GLIN_RULE;
    rule[n++] = GLIN_CROSS;
    for (int i = 0; i < 6; ++i)
        rule[n++] = GLIN_RULE;
    rule[n] = '\0';
    glin_append(text, size, "%s", rule);
    for (int i = first; i <= last; ++i)
        glin_append(text, size, "\n%-24.24s \b %-8d \b \xA3%-5d", name(i),
                    static_cast<int>(items[i].current_stock), static_cast<int>(items[i].price));
}

// Each of these reads its catalogue with the same index as the market row.
const char *glin_goods_name(int i) { return ec_goods[i].name; }
const char *glin_gun_name(int i) { return sdwd_guns[i].name; }
const char *glin_beam_name(int i) { return sdwd_beam_weapons[i].name; }
const char *glin_missile_name(int i) { return sdwd_missiles[i].name; }
const char *glin_equipment_name(int i) { return ec_equipment[i].name; }

void glin_population(char *text, size_t size, const PLT_planet *p)
{
    glin_append(text, size, "\nPopulation               : %d", static_cast<int>(p->population));
    glin_append(text, size, "\nNumber of Cities         : %d", static_cast<int>(p->city_count));
    // The precision caps the description at PL_DESCRIPTION_SIZE - 1 characters even when the field
    // has no terminator.
    if (p->description[0] != '\0')
        glin_append(text, size, "\n\n%.*s\n\n", PL_DESCRIPTION_SIZE - 1, p->description);
}

/* ---- the catalogue grid ---- */

// A grid with room past its five lines: an item may run on beyond its line, and one written near
// the end beyond the grid; both are cut when the grid is copied out.
struct GLIN_grid {
    char c[GLIN_GRID + 2 * GLIN_LINE];
};

void glin_put(GLIN_grid &g, int position, const char *format, ...) __attribute__((format(printf, 3, 4)));
void glin_put(GLIN_grid &g, int position, const char *format, ...)
{
    // A position at or past the grid's end is ignored. This is how identifier lines after the
    // fifth, at position 500 and beyond, are dropped.
    if (position < 0 || position >= GLIN_GRID)
        return;
    va_list args;
    va_start(args, format);
    // vsnprintf writes a terminator after the item, still inside the enlarged grid. Each such NUL
    // is turned back into a space before the grid is copied out.
    std::vsnprintf(g.c + position, sizeof g.c - static_cast<size_t>(position), format, args);
    va_end(args);
}

const char *glin_level_name(int level, bool crime)
{
    // Levels outside 0 to 5 print nothing. Level 5 reads "Very High" except for crime, where it
    // reads LAWLESS.
    static const char *const names[6] = {"NONE", "Very Low", "Low", "Moderate", "High", "Very High"};
    if (level < 0 || level > 5)
        return "";
    return crime && level == 5 ? "LAWLESS" : names[level];
}

void glin_identifier_lines(GLIN_grid &g, int32_t star)
{
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    int line = 0;
    // Each identifier that is present takes the next line: the first at position 0, the next at
    // 100, and so on. Absent identifiers leave no gap.
    auto next = [&]() { return GLIN_LINE * line++; };
    if (s.name[0] != '\0')
        glin_put(g, next(), "COMMON NAME  %.*s", GL_NAME_SIZE - 1, s.name);
    if (s.constellation < GL_CONSTELLATIONS) {
        const char *genitive = gl_constellation_names[s.constellation];
        // A star with no valid Greek letter is named by its Flamsteed number. Otherwise it gets a
        // Bayer name, with the superscript number only when one is set.
        if (s.greek == GL_NO_CODE || s.greek >= GL_GREEK_LETTERS) {
            glin_put(g, next(), "FLAMSTEED    %d %s ", static_cast<int>(s.flamsteed), genitive);
        } else {
            char bayer[96];
            if (s.bayer_sup != GL_NO_CODE)
                std::snprintf(bayer, sizeof bayer, "BAYER        %s %d %s ", gl_greek_names[s.greek],
                              static_cast<int>(s.bayer_sup), genitive);
            else
                std::snprintf(bayer, sizeof bayer, "BAYER        %s %s ", gl_greek_names[s.greek],
                              genitive);
            glin_put(g, next(), "%s ", bayer);
        }
    }
    // 0xFFFFFFFF means no DM entry. Otherwise bit 31 chooses the zone's sign, bits 29 and 30 the
    // catalogue, bits 16 to 23 the zone and the low 16 bits the number. For example, the top bit
    // set with zone 5 and number 123 prints "-05 0123".
    if (s.dm_id != 0xFFFFFFFFu) {
        static const char *const catalogues[4] = {"BONNER DM    ", "CAPE PHT DM  ", "CORDOBA DM   ",
                                                  "UNKNOWN DM   "};
        const char *name = catalogues[(s.dm_id >> 29) & 3u];
        const int zone = static_cast<int>((s.dm_id >> 16) & 0xFFu);
        const int number = static_cast<int>(s.dm_id & 0xFFFFu);
        glin_put(g, next(), (s.dm_id & 0x80000000u) ? "%s-%2.2d %4.4d" : "%s+%2.2d %4.4d", name, zone,
                 number);
    }
    if (s.hd_id != -1)
        glin_put(g, next(), "HENRY DRAPER %d", static_cast<int>(s.hd_id));
    if (s.gliese[0] != '\0')
        glin_put(g, next(), "GLIESE       %.*s", static_cast<int>(sizeof s.gliese - 1), s.gliese);
    // The Hipparcos and star ID lines always come last, so they are the first to be dropped when a
    // star has more than three other identifiers.
    glin_put(g, next(), "HIPPARCOS    %d", static_cast<int>(s.hip_id));
    glin_put(g, next(), "STAR ID      %d", static_cast<int>(star));
}

} // namespace

/*
==================
glin_create_market_text

Appends the market's five sections: goods, light and heavy cannons, ordnance, equipment.
==================
*/
void glin_create_market_text(const ECT_market *market, char *text, size_t size)
{
    if (!market || !text || size == 0)
        return;
    // Nothing is cleared here; the sections are appended to whatever the buffer already holds.
    glin_append(text, size, "\n\n");
    glin_market_section(text, size, "\nCOMMODITY                \b QUANTITY \b PRICE", market->goods, 0, 17,
                        glin_goods_name);
    glin_append(text, size, "\n");
    // Light cannons and ordnance start at row 2, so their rows 0 and 1 are never listed.
    glin_market_section(text, size, "\nLIGHT CANNONS            \b QUANTITY \b PRICE",
                        market->light_cannons, 2, 19, glin_gun_name);
    glin_append(text, size, "\n");
    glin_market_section(text, size, "\nHEAVY CANNONS            \b QUANTITY \b PRICE",
                        market->heavy_cannons, 0, 5, glin_beam_name);
    glin_append(text, size, "\n");
    glin_market_section(text, size, "\nORDNANCE                 \b QUANTITY \b PRICE", market->missiles,
                        2, 19, glin_missile_name);
    glin_append(text, size, "\n");
    glin_market_section(text, size, "\nEQUIPMENT                \b QUANTITY \b PRICE", market->equipment,
                        0, 6, glin_equipment_name);
}

/*
==================
glin_create_sun_text

The sun of the star (-1 the current star): catalogue values, type and temperature, and what is
known of the system once any planet of it is explored.
==================
*/
void glin_create_sun_text(int32_t star, const PLT_planet *planets, int32_t with_market, char *text,
                          size_t size)
{
    if (!text || size == 0)
        return;
    // Cleared first, so a star that cannot be resolved leaves an empty string rather than stale
    // text.
    text[0] = '\0';
    star = glin_star_or_current(star);
    if (star < 0)
        return;
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    char line[128] = "";
    glin_append(text, size, "\n");
    gldb_det_star_name(&s, line, sizeof line);
    glin_append(text, size, "%s\n", line);
    gldb_det_spectral_text(&s, line, sizeof line);
    glin_append(text, size, "\nSPECTRA      %s", line);
    glin_append(text, size, "\nRADIUS       %f that of SOL", static_cast<double>(s.radius));
    glin_append(text, size, "\nLUMINOSITY   %f that of SOL", static_cast<double>(s.luminosity));
    glin_append(text, size, "\nABS MAG      %f", static_cast<double>(s.abs_mag));
    // Only the first spectrum entry decides the type, the luminosity word and the temperature.
    const GLIN_class &c = glin_class(s.spectra[0].sp_class);
    glin_append(text, size, "\nSTAR TYPE    %s%s", c.word, glin_lum_word(s.spectra[0].lum_class));
    const int32_t sub = s.spectra[0].sp_sub & 0x0F;
    // The temperature is interpolated down from the class's upper bound by tenths of its range.
    // For G with subclass 2 it is 6000 - (1000 * 2) / 10 = 5800 Kelvin.
    glin_append(text, size, "\nTEMPERATURE  %d Kelvin", c.high - ((c.high - c.low) * sub) / 10);
    glin_append(text, size, "\n\n");
    // Without an explored system, or without planets, the text ends here with no population or
    // market.
    if (!glin_system_explored(star) || !planets) {
        glin_append(text, size, "\nUNEXPLORED SYSTEM");
        return;
    }
    // The sun text shows the population and market of the first planet in the array.
    glin_population(text, size, &planets[0]);
    if (with_market != 0)
        glin_create_market_text(&planets[0].market, text, size);
}

/*
==================
glin_create_planet_text

A planet of the star (-1 the current star): its designation, radius and periods (a year here is
356 days), and what is known of it once explored.
==================
*/
void glin_create_planet_text(int32_t star, const PLT_planet *planet, int32_t with_market,
                             char *text, size_t size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    star = glin_star_or_current(star);
    if (star < 0 || !planet)
        return;
    char name[160] = "";
    gldb_det_planet_name(star, planet, name, sizeof name);
    glin_append(text, size, "\n%s\n\n", name);
    glin_append(text, size, "\nRadius                   : %d", static_cast<int>(planet->radius));
    const uint32_t p = planet->orbit_period;
    // The fraction is truncated to tenths (8640 seconds is a tenth of a day). For example, 129600
    // seconds gives 129600 / 86400 = 1 and (129600 / 8640) % 10 = 5, so it reads "1.5 Days".
    if (p <= GLIN_YEAR)
        glin_append(text, size, "\nOrbital Period           : %u.%u Days", p / GLIN_DAY,
                    (p / 8640u) % 10u);
    else
        glin_append(text, size, "\nOrbital Period           : %u.%u Years", p / GLIN_YEAR,
                    (p / 3075840u) % 10u);
    const uint32_t r = planet->rotation_period;
    // The same approach for rotation: up to a day reads in hours with tenths of 360 seconds, so
    // 5400 seconds reads "1.5 Hours". Anything longer reads in days.
    if (r <= GLIN_DAY)
        glin_append(text, size, "\nRotation Period          : %u.%u Hours", r / 3600u, (r / 360u) % 10u);
    else
        glin_append(text, size, "\nRotation Period          : %u.%u Days", r / GLIN_DAY,
                    (r / 8640u) % 10u);
    uint32_t word = 0;
    // A planet counts as explored when the bit for its number modulo 32 is set in the star's
    // exploration word.
    if (!glin_explore_word(star, &word) || ((word >> (planet->number % 32u)) & 1u) == 0) {
        glin_append(text, size, "\n\nUNEXPLORED PLANET");
        return;
    }
    glin_population(text, size, planet);
    if (with_market != 0)
        glin_create_market_text(&planet->market, text, size);
}

/*
==================
glin_create_star_text

The catalogue grid: five lines of 100 characters, identifiers on the left (past five of them,
the rest are not shown), position, spectra and status columns written over them.
==================
*/
void glin_create_star_text(int32_t star, char *text, size_t size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    if (!glin_star_valid(star))
        return;
    GLIN_grid g;
    // Filled with spaces so that columns no item writes still line up.
    std::memset(g.c, ' ', sizeof g.c);
    glin_identifier_lines(g, star);
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    // The position column starts at column 35 of the first four lines, and spectra and status
    // start at column 70. These items are written after the identifiers, so where they overlap
    // they overwrite them.
    glin_put(g, 35, "POSITION     X %f", static_cast<double>(s.x));
    glin_put(g, 135, "             Y %f", static_cast<double>(s.y));
    glin_put(g, 235, "             Z %f", static_cast<double>(s.z));
    float d = 0.0f;
    // The distance is measured from the current system's star, and is 0 when there is no valid
    // current star.
    if (glin_star_valid(sl_system_state.star)) {
        const GLT_galaxy_db &c = gl_galaxy_db[sl_system_state.star];
        const float dx = s.x - c.x, dy = s.y - c.y, dz = s.z - c.z;
        d = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    glin_put(g, 335, "DISTANCE     %f", static_cast<double>(d));
    char spectra[64];
    gldb_det_spectral_text(&s, spectra, sizeof spectra);
    glin_put(g, 70, "SPECTRA        %s", spectra);
    if (!glin_system_explored(star)) {
        glin_put(g, 270, "UNEXPLORED SYSTEM");
    } else {
        // Race 0 gets three lines, on crime, policing and raider levels; -1 and every other value
        // get a single status word.
        const int race = sl_det_star_race(star, nullptr, nullptr);
        if (race == 0) {
            glin_put(g, 270, "CRIME LEVEL    %s", glin_level_name(gldb_det_crime_level(star), true));
            glin_put(g, 370, "POLICING LEVEL %s", glin_level_name(gldb_det_policing_level(star), false));
            glin_put(g, 470, "ALIEN RAIDERS  %s",
                     glin_level_name(gldb_det_alien_raider_level(star), false));
        } else if (race == -1) {
            glin_put(g, 270, "UNINHABITED");
        } else {
            glin_put(g, 270, "ALIEN SYSTEM");
        }
    }
    // Clears the terminators left by glin_put so that later columns on the same line still show.
    for (int i = 0; i < GLIN_GRID; ++i)
        if (g.c[i] == '\0')
            g.c[i] = ' ';
    for (int i = 1; i < GLIN_LINES; ++i)
        g.c[GLIN_LINE * i - 1] = '\n';
    // At most the 500 grid characters are copied, fewer when the buffer is smaller, and the result
    // is always terminated.
    const size_t n = size - 1 < static_cast<size_t>(GLIN_GRID) ? size - 1 : GLIN_GRID;
    std::memcpy(text, g.c, n);
    text[n] = '\0';
}
