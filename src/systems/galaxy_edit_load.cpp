// Star-system description files: the list of them, the reader and the checks that complete a system.
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "geometry/geometry.h"
#include "systems/systems.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Array of GLED_MAX_SYSTEM_FILES entries, null until the first listing allocates it; only the
// first gledld_system_file_count entries hold files.
GLT_system_file *gledld_system_files = nullptr;
uint32_t gledld_system_file_count = 0;

// Looked up by lx_get_token, which takes the first entry that begins with the whole word, so order
// matters: the word "RING" stops at its own entry before RING_COLOUR, while a shortened word such
// as "ATMOS" takes ATMOS_TYPE, the first entry it starts. Words starting with '#' never reach the
// table, because the lexer reads them as comments first.
const LXT_keyword gledld_keywords[] = {
    {"#", LX_COMMENT},
    {"\n", 0x002},
    {"\"", 0x008},
    {"SYSTEM_NAME", GLED_SYSTEM_NAME},
    {"SYSTEM_RACE", GLED_SYSTEM_RACE},
    {"SYSTEM_TEXT_TEMP", GLED_SYSTEM_TEXT_TEMP},
    {"DESCRIPTION", GLED_DESCRIPTION},
    {"SUN_SPECTRA", GLED_SUN_SPECTRA},
    {"START_PLANET", GLED_START_PLANET},
    {"PLANET_TYPE", GLED_PLANET_TYPE},
    {"PLANET_NAME", GLED_PLANET_NAME},
    {"PLANET_PARENT", GLED_PLANET_PARENT},
    {"PLANET_RADIUS", GLED_PLANET_RADIUS},
    {"PLANET_TEXT_TEMP", GLED_PLANET_TEXT_TEMP},
    {"PLANET_TEXT_SEED", GLED_PLANET_TEXT_SEED},
    {"RING", GLED_RING},
    {"RING_COLOUR", GLED_RING_COLOUR},
    {"NO_CONTINENT", GLED_NO_CONTINENT},
    {"NO_ISLAND", GLED_NO_ISLAND},
    {"NO_CITY", GLED_NO_CITY},
    {"NO_BASE", GLED_NO_BASE},
    {"NO_VOLCANO", GLED_NO_VOLCANO},
    {"ATMOS_TYPE", GLED_ATMOS_TYPE},
    {"ATMOS_SKY_COLOUR", GLED_ATMOS_SKY_COLOUR},
    {"ATMOS_CLOUD_COLOUR", GLED_ATMOS_CLOUD_COLOUR},
    {"SKY_COLOUR", GLED_SKY_COLOUR},
    {"FOG_COLOUR", GLED_FOG_COLOUR},
    {"FOG_DENSITY", GLED_FOG_DENSITY},
    {"STATION_TYPE", GLED_STATION_TYPE},
    {"SPACE_STATION", GLED_SPACE_STATION},
    {nullptr, 0},
};

namespace {

// Relative to the working directory; used both for listing and for building each file's path.
constexpr const char *GLED_SYSTEM_FOLDER = "galaxy/systems";
// Passed as the name buffer limit; a name read into it keeps at most two characters fewer than
// this.
constexpr uint32_t GLED_NAME_SIZE = PL_NAME_SIZE;

// One template set, as the type of a planet selects it.
struct GLEDT_temp_set {
    // Null when the planet type has no set, which makes the template lookup fail.
    const TXT_text_temp *temps;
    uint32_t count;
};

} // namespace

/* ================ the file list ================ */

// "hip_" + 1-6 decimal digits + ".txt"; the catalogue number, or -1 for any other name. Other
// names matching "hip_*.txt" are left out: their middle read as a number would be 0 or garbage,
// and the file would be listed under a star it does not describe (the Sun's 0 among them).
static int64_t gledld_file_hip_id(const char *name)
{
    // Nine is the shortest accepted name: "hip_", one digit and ".txt". Names of
    // GLED_FILE_NAME_SIZE characters or more are refused.
    size_t length = std::strlen(name);
    if (length >= GLED_FILE_NAME_SIZE || length < 9 || std::strncmp(name, "hip_", 4) != 0 ||
        std::strcmp(name + length - 4, ".txt") != 0)
        return -1;
    // Everything between prefix and suffix: "hip_12345.txt" has length 13, so five digits, giving
    // 12345.
    size_t digits = length - 8;
    // Six digits cap the value at 999999, so it fits the 32-bit field it is stored in.
    if (digits > 6)
        return -1;
    int64_t value = 0;
    for (size_t i = 4; i < 4 + digits; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        value = value * 10 + (name[i] - '0');
    }
    return value;
}

/*
==================
gledld_load_system_files

The system files, in bytewise name order so that the first file of a star is the same everywhere.
The list is allocated once and reused by every later listing.
==================
*/
void gledld_load_system_files()
{
    // Reset first, so a repeated listing replaces the earlier one instead of appending to it.
    gledld_system_file_count = 0;
    if (!gledld_system_files)
        gledld_system_files = static_cast<GLT_system_file *>(
            in_malloc(GLED_MAX_SYSTEM_FILES * sizeof(GLT_system_file), "Solar Systen Files"));
    // Names are gathered and sorted before any is stored, because readdir returns them in no set
    // order.
    std::vector<std::string> names;
    // A missing folder leaves the list empty without a logged error.
    if (DIR *dir = opendir(GLED_SYSTEM_FOLDER)) {
        while (dirent *entry = readdir(dir))
            if (gledld_file_hip_id(entry->d_name) >= 0)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    // In strcmp order, "hip_012.txt" sorts before "hip_12.txt". Both name star 12, so the first of
    // them decides which file that star loads. Likewise "hip_10.txt" precedes "hip_9.txt".
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string &name : names) {
        // The folder name, a slash and a name shorter than GLED_FILE_NAME_SIZE stay within the 32
        // spare bytes.
        char path[GLED_FILE_NAME_SIZE + 32];
        std::snprintf(path, sizeof path, "%s/%s", GLED_SYSTEM_FOLDER, name.c_str());
        struct stat info;
        // Entries that cannot be stat'ed or are not regular files, such as a directory with a
        // matching name, are passed over.
        if (stat(path, &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // The count is raised before the limit test below, so the entry just written is kept.
        GLT_system_file *file = &gledld_system_files[gledld_system_file_count++];
        std::snprintf(file->name, sizeof file->name, "%s", name.c_str());
        // Parsed again from the stored copy. It already passed the filter, so the value is 0 to
        // 999999 and never -1.
        file->hip_id = static_cast<uint32_t>(gledld_file_hip_id(file->name));
        // Stops once the array is full, so the list never exceeds GLED_MAX_SYSTEM_FILES entries;
        // names after that point are dropped.
        if (gledld_system_file_count >= static_cast<uint32_t>(GLED_MAX_SYSTEM_FILES)) {
            LOG_ERROR("Too many Solar System files - max = %d", GLED_MAX_SYSTEM_FILES);
            break;
        }
    }
}

/* ================ value readers ================ */

// Numbers are converted with range checks: decimal within 32-bit signed, hexadecimal within 32 bits.
static bool gledld_decimal(const char *word, int64_t *value)
{
    const char *p = word;
    // The sign is remembered and skipped; a lone sign with no digits is refused by the next test.
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!*p)
        return false;
    int64_t v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        // The magnitude may reach 2147483648 so that "-2147483648" can pass. The test also keeps v
        // far from int64 overflow on long digit strings.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    // Only a positive 2147483648 is left to refuse here: "2147483648" fails while "-2147483648" is
    // stored.
    if (v > 2147483647LL)
        return false;
    *value = v;
    return true;
}

static bool gledld_hex(const char *word, uint32_t *value)
{
    // Skips the "0x" that the lexer requires before it codes a word LX_HEX.
    const char *p = word + 2;
    if (!*p)
        return false;
    uint64_t v = 0;
    for (; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<uint64_t>(digit);
        // Leading zeros are free, but any value above 32 bits is refused: "0xFFFFFFFF" passes, and
        // "0x100000000" fails on its last digit.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    *value = static_cast<uint32_t>(v);
    return true;
}

// The next word that is not a comment.
static void gledld_next_value(FILE *fp, LXT_token *token)
{
    // Comment tokens are skipped, so a value may sit on a later line after a comment. Any other
    // token, keyword or not, is returned as the value.
    do
        lx_get_token(fp, gledld_keywords, token);
    while (token->code == LX_COMMENT);
}

// Returns 0 on success, and 1 after logging the word when the next word is not an integer that
// fits 32 bits.
static int gledld_read_integer(FILE *fp, uint32_t *value)
{
    LXT_token token;
    gledld_next_value(fp, &token);
    int64_t decimal;
    if (token.code == LX_HEX && gledld_hex(token.word, value))
        return 0;
    if (token.code == LX_INTEGER && gledld_decimal(token.word, &decimal)) {
        *value = static_cast<uint32_t>(static_cast<int32_t>(decimal));
        return 0;
    }
    LOG_ERROR("Unexpected Lexeme %s", ut_log_text(token.word, sizeof token.word).text);
    return 1;
}

// Accepts hex, decimal integers and reals; returns 0 on success, and 1 after logging otherwise.
static int gledld_read_float(FILE *fp, float *value)
{
    LXT_token token;
    gledld_next_value(fp, &token);
    int64_t decimal;
    uint32_t hex;
    if (token.code == LX_HEX && gledld_hex(token.word, &hex)) {
        *value = static_cast<float>(hex);
        return 0;
    }
    if (token.code == LX_INTEGER && gledld_decimal(token.word, &decimal)) {
        *value = static_cast<float>(decimal);
        return 0;
    }
    // The lexer calls a word real when it holds one point and otherwise only digits with at most a
    // leading sign, so exponents never arrive here.
    if (token.code == LX_REAL) {
        char *end = nullptr;
        float f = std::strtof(token.word, &end);
        // The whole word must convert and be finite. A lone "." converts nothing, and a digit run
        // long enough to overflow float gives infinity; both are refused.
        if (end != token.word && *end == '\0' && std::isfinite(f)) {
            *value = f;
            return 0;
        }
    }
    LOG_ERROR("Unexpected Lexeme %s", ut_log_text(token.word, sizeof token.word).text);
    return 1;
}

// The template word without its last four characters (".tmp") when it has nine or more.
static void gledld_read_text_temp_name(FILE *fp, char *name)
{
    LXT_token token;
    gledld_next_value(fp, &token);
    // "temp_rock.tmp" (13 characters) becomes "temp_rock"; shorter words are kept whole.
    if (token.length >= 9)
        token.word[token.length - 4] = '\0';
    // The caller's buffer must hold LX_WORD_SIZE bytes, as both callers' buffers do, since a token
    // word with its terminator can be that long.
    std::memcpy(name, token.word, std::strlen(token.word) + 1);
}

/*
==================
gledld_read_text_temp

The first template of the set whose name begins with the word's part after "temp_".
==================
*/
static int gledld_read_text_temp(const char *word, uint32_t *index, const GLEDT_temp_set &set)
{
    // Matching is by prefix: "temp_roc" selects the first template whose name starts with "roc",
    // and "temp_" alone selects index 0 of any non-empty set. A set without templates fails.
    if (std::strncmp(word, "temp_", 5) == 0 && set.temps) {
        const char *rest = word + 5;
        size_t length = std::strlen(rest);
        for (uint32_t i = 0; i < set.count; ++i)
            if (std::strncmp(set.temps[i].name, rest, length) == 0 &&
                strnlen(set.temps[i].name, sizeof set.temps[i].name) >= length) {
                *index = i;
                return 0;
            }
    }
    LOG_ERROR("Unable to Find texture template %s.tmp", ut_log_text(word).text);
    return 1;
}

// Characters of a name or description; a CR before an LF is dropped so CRLF files read as LF ones.
static int gledld_text_char(FILE *fp)
{
    // A CR not followed by LF is returned as is, and the byte after it is pushed back to be read
    // next.
    int c = std::fgetc(fp);
    if (c == '\r') {
        int next = std::fgetc(fp);
        if (next == '\n')
            return next;
        if (next != EOF)
            std::ungetc(next, fp);
    }
    return c;
}

static void gledld_store_char(char *text, uint32_t *length, uint32_t size, int c, bool *cut)
{
    // At most size - 2 characters are kept, so the terminator written at text[length] stays inside
    // the buffer; size must be at least 2. Characters beyond the limit are still consumed, and
    // they only set the cut flag.
    if (*length < size - 2)
        text[(*length)++] = static_cast<char>(c);
    else
        *cut = true;
}

static void gledld_report_cut(const char *text, uint32_t size)
{
    LOG_ERROR("String too Long %s ( max len = %d)", ut_log_text(text, size).text,
              static_cast<int>(size));
}

/*
==================
gledld_read_text_str

A name: one word or a text in double quotes. A text cut at its limit is read to its end, so its
tail is never taken for statements.
==================
*/
static int gledld_read_text_str(FILE *fp, char *text, uint32_t size)
{
    // Always returns 0: a cut or empty name is not a failure.
    uint32_t length = 0;
    bool cut = false;
    int c;
    // Any number of leading blanks and line ends are skipped, so the name may start on a later
    // line.
    do
        c = gledld_text_char(fp);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    // A quoted name runs to the closing quote or to the end of the file and may hold blanks and
    // line ends; the quotes are not stored.
    if (c == '"') {
        while ((c = gledld_text_char(fp)) != EOF && c != '"')
            gledld_store_char(text, &length, size, c, &cut);
    } else {
        // An unquoted name ends at the first blank, line end or end of file, and the separator
        // that ends it is consumed.
        while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            gledld_store_char(text, &length, size, c, &cut);
            // Raw fgetc here, so a CR ends the word like any other separator.
            c = std::fgetc(fp);
        }
    }
    text[length] = '\0';
    if (cut)
        gledld_report_cut(text, size);
    return 0;
}

// A description: everything between the next "{" and the following "}".
static int gledld_read_description(FILE *fp, char *text, uint32_t size)
{
    // Always returns 0. Text before the opening brace is thrown away, and with no brace at all the
    // description stays empty.
    uint32_t length = 0;
    bool cut = false;
    int c;
    while ((c = std::fgetc(fp)) != EOF && c != '{') {
    }
    // The EOF test on c stops reading when no brace was found. The first closing brace ends the
    // text, so braces do not nest, and the text keeps its line ends.
    while (c != EOF && (c = gledld_text_char(fp)) != EOF && c != '}')
        gledld_store_char(text, &length, size, c, &cut);
    text[length] = '\0';
    if (cut)
        gledld_report_cut(text, size);
    return 0;
}

/* ================ parsing ================ */

static GLEDT_temp_set gledld_type_set(uint8_t type)
{
    // Types 0-2 take gas templates, 3-5 rock, 6 life and 7-8 desert, the same split the
    // verification uses for its checks.
    if (type <= 2)
        return {tx_gas_planet_temp, tx_gas_planet_count};
    if (type <= 5)
        return {tx_rock_planet_temp, tx_rock_planet_count};
    if (type == 6)
        return {tx_life_planet_temp, tx_life_planet_count};
    if (type <= 8)
        return {tx_desert_planet_temp, tx_desert_planet_count};
    return {nullptr, 0};
}

// Reads one statement's value into the planet; 1 when the value failed.
static int gledld_read_statement(FILE *fp, uint32_t code, PLT_planet *planet, char *temp_name, bool *type_read)
{
    // Returns 0 when the value was read and 1 when a number failed. For a code that is not a
    // planet statement it returns -1 and leaves the word for the caller to report. Names,
    // descriptions and template names never fail.
    uint32_t value = 0;
    switch (code) {
    case GLED_PLANET_TYPE:
        if (gledld_read_integer(fp, &value))
            return 1;
        // Only the low 8 bits are kept: 257 becomes type 1.
        planet->type = static_cast<uint8_t>(value);
        *type_read = true;
        return 0;
    case GLED_PLANET_NAME:
        return gledld_read_text_str(fp, planet->name, GLED_NAME_SIZE);
    case GLED_PLANET_PARENT:
        return gledld_read_integer(fp, &planet->parent);
    case GLED_PLANET_RADIUS:
        return gledld_read_float(fp, &planet->radius);
    case GLED_PLANET_TEXT_TEMP:
        // Only the name is stored here. The lookup needs the type, so it happens in the planet
        // parser.
        gledld_read_text_temp_name(fp, temp_name);
        return 0;
    case GLED_PLANET_TEXT_SEED:
        return gledld_read_integer(fp, &planet->texture_seed);
    case GLED_RING:
        // The ring is marked only when both radii read, the first as inner and the second as
        // outer.
        if (gledld_read_float(fp, &planet->ring_inner_radius) || gledld_read_float(fp, &planet->ring_outer_radius))
            return 1;
        planet->ring = 1;
        return 0;
    case GLED_RING_COLOUR:
        // Reads one integer per element of ring_colours, in order. A failure leaves the earlier
        // elements already written.
        for (uint32_t &colour : planet->ring_colours)
            if (gledld_read_integer(fp, &colour))
                return 1;
        return 0;
    case GLED_NO_CONTINENT: return gledld_read_integer(fp, &planet->continents);
    case GLED_NO_ISLAND: return gledld_read_integer(fp, &planet->islands);
    case GLED_NO_CITY: return gledld_read_integer(fp, &planet->city_count);
    case GLED_NO_BASE: return gledld_read_integer(fp, &planet->base_count);
    case GLED_NO_VOLCANO: return gledld_read_integer(fp, &planet->volcano_count);
    case GLED_ATMOS_TYPE:
        if (gledld_read_integer(fp, &value))
            return 1;
        // Stored with 100 added: a file value of 3 becomes 103.
        planet->atmos_file_type = value + 100;
        return 0;
    case GLED_ATMOS_SKY_COLOUR: return gledld_read_integer(fp, &planet->file_sky_tint);
    case GLED_ATMOS_CLOUD_COLOUR: return gledld_read_integer(fp, &planet->file_cloud_colour);
    case GLED_SKY_COLOUR: return gledld_read_integer(fp, &planet->file_sky_colour);
    case GLED_FOG_COLOUR: return gledld_read_integer(fp, &planet->file_fog_colour);
    case GLED_FOG_DENSITY: return gledld_read_float(fp, &planet->file_fog_density);
    case GLED_STATION_TYPE:
        if (gledld_read_integer(fp, &value))
            return 1;
        planet->station_kind = static_cast<int32_t>(value);
        return 0;
    case GLED_SPACE_STATION: return gledld_read_integer(fp, &planet->space_station);
    case GLED_DESCRIPTION: return gledld_read_description(fp, planet->description, PL_DESCRIPTION_SIZE);
    default: return -1;
    }
}

/*
==================
gledld_parse_planet

One planet block, up to the next "START_PLANET", which is left for the system parser by returning to
the word's own start. The template is looked up once per type read, so type and template may come
in either order.
==================
*/
static int gledld_parse_planet(FILE *fp, PLT_planet *planet)
{
    // Stays empty until a PLANET_TEXT_TEMP statement; the template is looked up only when both it
    // and a type are known.
    char temp_name[LX_WORD_SIZE] = "";
    bool type_read = false;
    LXT_token token;
    int eof = 0;
    while (!eof) {
        eof = lx_get_token(fp, gledld_keywords, &token);
        // Seeking back to the word's own start lets the next lx_get_token in the system parser
        // read START_PLANET again and open the next block.
        if (token.code == GLED_START_PLANET) {
            std::fseek(fp, token.start, SEEK_SET);
            return 0;
        }
        // Any planet keyword, DESCRIPTION included, is taken by this block. System keywords and
        // other words come back as -1.
        if (token.code != LX_NOTHING && token.code != LX_COMMENT) {
            int result = gledld_read_statement(fp, token.code, planet, temp_name, &type_read);
            // A failed value ends the parse of the whole file.
            if (result > 0)
                return 1;
            // Unknown words are only logged, and reading goes on with the next word. A word that
            // ends at the end of the file is not logged.
            if (result < 0 && !eof)
                LOG_ERROR("Unexpected Lexeme %s", ut_log_text(token.word, sizeof token.word).text);
        }
        // Clearing type_read makes each PLANET_TYPE cause one lookup, whichever statement comes
        // first. With the template first, the lookup follows the type; with the type first, it
        // waits for the template. A later template without a new type is not looked up, so the
        // earlier index stays.
        if (type_read && temp_name[0]) {
            type_read = false;
            // Types above 8 skip the lookup and are left for verification to reject.
            if (planet->type <= 8 &&
                gledld_read_text_temp(temp_name, &planet->texture_template, gledld_type_set(planet->type)))
                return 1;
        }
    }
    return 0;
}

/*
==================
gledld_parse_system_file

System statements, then up to 30 planet blocks into records 1-30; blocks beyond are not read.
==================
*/
int gledld_parse_system_file(FILE *fp, PLT_planet *planets, uint32_t *main_count, uint32_t *planet_count,
                             int32_t *sky_template, int32_t *race)
{
    (void)main_count;
    *planet_count = 1;
    int failed = 0;
    int eof = 0;
    LXT_token token;
    // Receives the sky template name, sized to what the template-name reader may copy.
    char temp_name[LX_WORD_SIZE];
    uint32_t value;
    // Record 0 stands for the system itself and holds its description, so planets start at 1. The
    // loop stops on the first failure, at the end of the file, or when the table is full.
    while (!eof && !failed && *planet_count < static_cast<uint32_t>(PL_MAX_PLANETS)) {
        eof = lx_get_token(fp, gledld_keywords, &token);
        switch (token.code) {
        case LX_NOTHING:
        case LX_COMMENT:
            break;
        case GLED_START_PLANET:
            // The record is filled in place, so fields the file does not name keep what the caller
            // left; verification treats 0 as unset. The count rises even when the block failed.
            failed = gledld_parse_planet(fp, &planets[*planet_count]);
            ++*planet_count;
            break;
        case GLED_SYSTEM_RACE:
            failed = gledld_read_integer(fp, &value);
            if (!failed)
                *race = static_cast<int32_t>(value);
            break;
        case GLED_SYSTEM_TEXT_TEMP: {
            gledld_read_text_temp_name(fp, temp_name);
            uint32_t index = 0;
            // The sky template is looked up among the nebula templates by the same prefix rule as
            // planet templates.
            failed = gledld_read_text_temp(temp_name, &index, {tx_nebula_temp, tx_nebula_count});
            if (!failed)
                *sky_template = static_cast<int32_t>(index);
            break;
        }
        case GLED_DESCRIPTION:
            // The system description goes to record 0 and never fails.
            gledld_read_description(fp, planets[0].description, PL_DESCRIPTION_SIZE);
            break;
        default:
            // Any other word, SYSTEM_NAME and SUN_SPECTRA among them, is logged and skipped, and
            // the value words after it are then read as words of their own.
            if (!eof)
                LOG_ERROR("Unexpected Lexeme %s", ut_log_text(token.word, sizeof token.word).text);
            break;
        }
    }
    return failed ? 1 : 0;
}

/*
==================
gledld_read_system_file

Files are read as raw bytes: line ends are separators, and texts drop the CR of a CRLF.
==================
*/
int gledld_read_system_file(const char *path, PLT_planet *planets, uint32_t *main_count, uint32_t *planet_count,
                            int32_t *sky_template, int32_t *race)
{
    // Binary mode hands CR bytes to the lexer and text readers unchanged on every platform.
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", path);
        return 1;
    }
    int result = gledld_parse_system_file(fp, planets, main_count, planet_count, sky_template, race);
    // A failed close fails the load even when parsing succeeded.
    if (std::fclose(fp) != 0) {
        LOG_ERROR("Unable to close File %s", path);
        return 1;
    }
    return result;
}

/* ================ verification ================ */

// Defaults draw from the generator only for values the file left at 0, so the draws depend on the file.
static void gledld_draw_default(uint32_t *value, uint32_t modulus, uint32_t offset)
{
    // The draw is mt_rand() % modulus + offset, so islands drawn with (7, 1) get 1 to 7.
    if (*value == 0)
        *value = mt_rand() % modulus + offset;
}

static void gledld_draw_radius(float *radius, uint32_t modulus, uint32_t offset)
{
    // Radii use the same formula: a gas giant's (700000, 500000) gives 500000 to 1199999, inside
    // its own size limits.
    if (*radius == 0.0f)
        *radius = static_cast<float>(mt_rand() % modulus + offset);
}

static void gledld_name_planet(PLT_planet *planet)
{
    // The generated name comes after the caller has set the planet's number.
    if (!planet->name[0])
        nm_det_planet_number_name(planet);
}

static int gledld_verify_gas_giant(PLT_planet *p)
{
    // Drawn radii fall within the limits below, so only a radius from the file can fail them.
    gledld_draw_radius(&p->radius, 700000, 500000);
    // Gas giants carry no surface features, and counts from the file are overwritten.
    p->continents = p->islands = p->city_count = p->base_count = p->volcano_count = 0;
    gledld_name_planet(p);
    const UTT_log_text name = ut_log_text(p->name, sizeof p->name);
    int failed = 0;
    if (p->radius < 500000.0f) {
        LOG_ERROR("Gas Giant is too small : %f < %f", p->radius, 500000.0);
        failed = 1;
    }
    if (p->radius > 1500000.0f) {
        LOG_ERROR("Gas Giant %s is too large : %f > %f", name.text, p->radius, 1500000.0);
        failed = 1;
    }
    if (p->ring) {
        // The ring needs positive width: an inner and outer radius of 1000 each fails.
        if (!(p->ring_outer_radius > p->ring_inner_radius)) {
            LOG_ERROR("Gas Giant %s Inner Ring Radius >= Outer : %f > %f", name.text, p->ring_inner_radius,
                      p->ring_outer_radius);
            failed = 1;
        }
        // The message has always named 1.8 x the radius while the test allows from 1.2 x.
        if (p->ring_inner_radius < 1.2f * p->radius) {
            LOG_ERROR("Gas Giant %s Inner Ring Radius too small ( %f < %f)", name.text, p->ring_inner_radius,
                      static_cast<double>(1.8f * p->radius));
            failed = 1;
        }
        // For a radius of 600000, the ring may span 720000 to 2400000.
        if (p->ring_outer_radius > 4.0f * p->radius) {
            LOG_ERROR("Gas Giant %s Outer Ring Radius too large ( %f > %f)", name.text, p->ring_outer_radius,
                      static_cast<double>(4.0f * p->radius));
            failed = 1;
        }
    }
    return failed;
}

// The limits of cities, bases and volcanoes, shared by large rock, life and desert planets.
static int gledld_verify_counts(const PLT_planet *p, const char *kind)
{
    const UTT_log_text name = ut_log_text(p->name, sizeof p->name);
    int failed = 0;
    // The drawn defaults stay under these limits (cities 0-3, bases 0-1, volcanoes 0-7), so only
    // file values or counts derived from continents can exceed them.
    if (p->city_count > 6) {
        LOG_ERROR_AS("gledld_verify_system", "%s %s has too many cities %d > %d", kind, name.text,
                     static_cast<int>(p->city_count), 6);
        failed = 1;
    }
    if (p->base_count > 4) {
        LOG_ERROR_AS("gledld_verify_system", "%s %s has too many bases %d > %d", kind, name.text,
                     static_cast<int>(p->base_count), 4);
        failed = 1;
    }
    if (p->volcano_count > 8) {
        LOG_ERROR_AS("gledld_verify_system", "%s %s has too many volcanoes %d > %d", kind, name.text,
                     static_cast<int>(p->volcano_count), 8);
        failed = 1;
    }
    return failed;
}

// Radius limits: below low is too small, high or more too large; the message names its own bound.
static int gledld_verify_size(const PLT_planet *p, const char *kind, float low, float high, double named_high)
{
    const UTT_log_text name = ut_log_text(p->name, sizeof p->name);
    int failed = 0;
    // The lower bound is inclusive and the upper exclusive: with 50000 and 140000, a radius of
    // 140000 fails.
    if (p->radius < low) {
        LOG_ERROR_AS("gledld_verify_system", "%s %s is too small : %f < %f", kind, name.text, p->radius,
                     static_cast<double>(low));
        failed = 1;
    }
    if (p->radius >= high) {
        LOG_ERROR_AS("gledld_verify_system", "%s %s is too large : %f >= %f", kind, name.text, p->radius,
                     named_high);
        failed = 1;
    }
    return failed;
}

static int gledld_verify_s_rock_planet(PLT_planet *p)
{
    // Reached for types 3-5 with a radius below 20000, 0 included, so an unset radius becomes
    // 14000 to 17999, while a file radius under 14000 fails.
    gledld_draw_radius(&p->radius, 4000, 14000);
    gledld_draw_default(&p->continents, 4, 0);
    gledld_draw_default(&p->islands, 7, 1);
    // Small rock planets carry no cities, bases or volcanoes and no ring, whatever the file says.
    p->city_count = p->base_count = p->volcano_count = 0;
    p->ring = 0;
    gledld_name_planet(p);
    return gledld_verify_size(p, "Rock Planet", 14000.0f, 20000.0f, 20000.0);
}

static int gledld_verify_l_rock_planet(PLT_planet *p)
{
    // Reached only with a radius of 20000 or more, so a radius from 20000 to 49999 is logged as
    // too small.
    gledld_draw_radius(&p->radius, 40000, 80000);
    gledld_draw_default(&p->continents, 4, 0);
    gledld_draw_default(&p->islands, 7, 1);
    // Unset counts are drawn inside the limits checked below.
    gledld_draw_default(&p->city_count, 4, 0);
    gledld_draw_default(&p->base_count, 2, 0);
    gledld_draw_default(&p->volcano_count, 8, 0);
    p->ring = 0;
    gledld_name_planet(p);
    int failed = gledld_verify_size(p, "Rock Planet", 50000.0f, 130000.0f, 130000.0);
    return gledld_verify_counts(p, "Rock Planet") | failed;
}

// Life and desert planets have no continent default: without continents they get no cities or bases.
static void gledld_life_defaults(PLT_planet *p)
{
    // Drawn radii of 100000 to 139999 fit the 50000-140000 limits.
    gledld_draw_radius(&p->radius, 40000, 100000);
    gledld_draw_default(&p->islands, 7, 1);
    // Cities and bases follow the continents from the file: 3 continents give 6 cities and 3
    // bases, while 4 give 8 cities, which the count check refuses.
    if (p->city_count == 0)
        p->city_count = 2 * p->continents;
    if (p->base_count == 0)
        p->base_count = p->continents;
    gledld_draw_default(&p->volcano_count, 8, 0);
    p->ring = 0;
}

// The too-large message has always named 130000 while the test allows up to 140000.
static int gledld_verify_life_planet(PLT_planet *p)
{
    gledld_life_defaults(p);
    gledld_name_planet(p);
    int failed = gledld_verify_size(p, "Life Supporting Planet", 50000.0f, 140000.0f, 130000.0);
    return gledld_verify_counts(p, "Life Supporting Planet") | failed;
}

static int gledld_verify_desert_planet(PLT_planet *p)
{
    gledld_life_defaults(p);
    // Only a planet with no cities and no continents in the file gets here. It receives one city,
    // and any bases from the file are dropped.
    if (p->city_count == 0) {
        p->city_count = 1;
        p->base_count = 0;
    }
    gledld_name_planet(p);
    int failed = gledld_verify_size(p, "Desert Planet", 50000.0f, 140000.0f, 130000.0);
    return gledld_verify_counts(p, "Desert Planet") | failed;
}

// The check of a solid body by its type and size, and its texture slot; -1 for another type.
static int gledld_verify_solid(PLT_planet *p, uint32_t index)
{
    int failed;
    if (p->type >= 3 && p->type <= 5)
        failed = p->radius >= 20000.0f ? gledld_verify_l_rock_planet(p) : gledld_verify_s_rock_planet(p);
    else if (p->type == 6)
        failed = gledld_verify_life_planet(p);
    else if (p->type == 7 || p->type == 8)
        failed = gledld_verify_desert_planet(p);
    else
        return -1;
    // Set even when the check failed: planet 3 gets texture 123.
    p->texture = index + 120;
    return failed;
}

/*
==================
gledld_verify_system

Rejects impossible systems and completes the rest: defaults, numbers, orbits and parameters. The
main-planet count and the gas-giant limit end the check at once; every other check runs and logs.
==================
*/
int gledld_verify_system(int star, PLT_planet *planets, uint32_t *main_count, uint32_t planet_count,
                         int32_t race, uint32_t time_value)
{
    // Main planets are the records from 1 on with parent 0, up to the first record with another
    // parent; every record after that is treated as a moon. Records 1-4 with parent 0 and record 5
    // with parent 2 give main = 5, meaning four planets.
    uint32_t main = 1;
    while (main < planet_count && planets[main].parent == 0)
        ++main;
    *main_count = main;
    // main counts record 0, so 1 means no main planet, and the limit allows up to nine.
    if (main == 1 || main > 10) {
        LOG_ERROR("Illegal number of Main Planets %d", static_cast<int>(main));
        return 1;
    }
    // The star index is not checked here; gledld_load_system checks it before calling.
    uint32_t hip_id = static_cast<uint32_t>(gl_galaxy_db[star].hip_id);
    int failed = 0;
    uint32_t gas_giants = 0;
    for (uint32_t i = 1; i < main; ++i) {
        PLT_planet *p = &planets[i];
        p->number = i;
        // Gas giants are numbered in order of appearance: the third one gets gas_index 2 and
        // texture 115.
        if (p->type <= 2) {
            failed |= gledld_verify_gas_giant(p);
            p->gas_index = gas_giants++;
            p->texture = p->gas_index + 113;
        } else if (int result = gledld_verify_solid(p, i); result < 0) {
            LOG_ERROR("Illegal Planet Type ( %d) for Planet %d", p->type, static_cast<int>(i));
            failed = 1;
            // The parameter pass ends the program on a type outside the table; a damaged file
            // must only fail its check.
            continue;
        } else {
            failed |= result;
        }
        // Main planets orbit the star, so fixed parent values replace the file's. moon_count is
        // reset so that the moon pass below counts from zero.
        p->star = static_cast<uint32_t>(star);
        p->hip_id = hip_id;
        p->parent = 0;
        p->parent_type = 20;
        p->parent_radius = PL_SUN_RADIUS;
        p->moon_index = 0;
        p->moon_count = 0;
        p->race = race;
        // The orbit is set before the parameters are generated, and moons follow the same order.
        sl_det_planet_orbit(p, nullptr, time_value);
        pl_generate_planet(p, nullptr, 1);
    }
    // Tested after the loop, so every main planet has already been completed when too many gas
    // giants end the check.
    if (gas_giants > 6) {
        LOG_ERROR("Illegal number of Gas Giant Planets %d ( 6 = max)", static_cast<int>(gas_giants));
        return 1;
    }
    for (uint32_t i = main; i < planet_count; ++i) {
        PLT_planet *m = &planets[i];
        m->number = i;
        uint32_t parent = m->parent;
        // A moon's parent must be a main planet, 1 to main - 1, so moons of moons are refused, as
        // is parent 0 after the first moon.
        if (parent == 0 || parent >= main) {
            LOG_ERROR("Illegal Parent ID ( %d) for Moon ( %d)", static_cast<int>(parent), static_cast<int>(i));
            failed = 1;
            continue;
        }
        PLT_planet *p = &planets[parent];
        // moon_index is 1-based. A gas giant may hold 3 moons and any other planet 1, so the
        // fourth moon of a gas giant fails.
        m->moon_index = ++p->moon_count;
        uint32_t limit = p->type <= 2 ? 3 : 1;
        if (p->moon_count > limit) {
            LOG_ERROR("Too many moons ( %d > %d) for Planet %d", static_cast<int>(p->moon_count),
                      static_cast<int>(limit), static_cast<int>(parent));
            failed = 1;
        }
        // Uses the moon's radius as read, before any default is drawn for it.
        if (p->radius < 200000.0f && m->radius > 20000.0f) {
            LOG_ERROR("Moon is too Large ( %f > %f)for Parent Planet %d", m->radius, 20000.0,
                      static_cast<int>(parent));
            failed = 1;
        }
        // Gas types cannot be moons. After logging, a gas-type moon still receives its orbit and
        // parameters, while a type above 8 does not.
        int result = m->type <= 2 ? -1 : gledld_verify_solid(m, i);
        if (result < 0) {
            LOG_ERROR("Illegal Planetary Moon Type ( %d) for Planet %d", m->type, static_cast<int>(i));
            failed = 1;
            if (m->type > 8)
                continue; // as above: the parameter pass would end the program
        } else {
            failed |= result;
        }
        m->star = static_cast<uint32_t>(star);
        m->hip_id = hip_id;
        m->race = race;
        // The parent's type and radius are copied so the orbit can be placed around it.
        m->parent_type = p->type;
        m->parent_radius = p->radius;
        sl_det_planet_orbit(m, p, time_value);
        pl_generate_planet(m, nullptr, 1);
    }
    return failed;
}

/*
==================
gledld_load_system

The first listed file of the star's catalogue number, read and verified into the table.
==================
*/
int gledld_load_system(int star, PLT_planet *planets, uint32_t *main_count, uint32_t *planet_count,
                       int32_t *sky_template, int32_t *race, uint32_t time_value)
{
    // Fails without logging when there is no listing or no galaxy table, or when the star index
    // lies outside the table.
    if (!gledld_system_files || !gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return 1;
    int32_t hip_id = gl_galaxy_db[star].hip_id;
    const GLT_system_file *file = nullptr;
    // The first match in the sorted list wins, and a negative catalogue number matches no file.
    for (uint32_t i = 0; i < gledld_system_file_count && !file; ++i)
        if (hip_id >= 0 && gledld_system_files[i].hip_id == static_cast<uint32_t>(hip_id))
            file = &gledld_system_files[i];
    if (!file)
        return 1;
    char path[GLED_FILE_NAME_SIZE + 32];
    std::snprintf(path, sizeof path, "%s/%s", GLED_SYSTEM_FOLDER, file->name);
    // A read failure skips verification; each failure is logged with the path.
    if (gledld_read_system_file(path, planets, main_count, planet_count, sky_template, race)) {
        LOG_ERROR("Failed to Load System %s", path);
        return 1;
    }
    if (gledld_verify_system(star, planets, main_count, *planet_count, *race, time_value)) {
        LOG_ERROR("System Verification Failed : %s", path);
        return 1;
    }
    return 0;
}
