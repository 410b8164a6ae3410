// The reader of the game's own star catalogue "galaxy/gal_db.txt": fixed columns, one star a line.
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "base/profile.h"
#include "host/host.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/*
==================
gldbkv_parse_long

A whole number as strtoll reads it in the C locale (white space, a sign, "0x" before base-16
digits, the end of the digits; out of range saturates and says so), without the locale and errno
round trip that made it most of the catalogue's load time. Returns where the number ends, text
itself when there is none.
==================
*/
const char *gldbkv_parse_long(const char *text, int base, long long *value, bool *out_of_range)
{
    return gldbkv_parse_long_span(text, text + std::strlen(text), base, value, out_of_range);
}

/*
==================
gldbkv_parse_long_span

gldbkv_parse_long on the characters before end, as if end held the terminator: the catalogue's
fields are read where they stand in the line, with no copy.
==================
*/
const char *gldbkv_parse_long_span(const char *text, const char *end, int base, long long *value,
                                   bool *out_of_range)
{
    static constexpr auto values = [] {
        std::array<uint8_t, 256> v{};
        for (int c = 0; c < 256; ++c)
            v[c] = c >= '0' && c <= '9' ? c - '0'
                   : c >= 'a' && c <= 'z' ? c - 'a' + 10
                   : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                          : 99;
        return v;
    }();
    // What stands at q, the terminator from end on.
    auto at = [end](const char *q) -> char { return q < end ? *q : '\0'; };
    auto digit = [base](char c) -> int {
        int d = values[static_cast<unsigned char>(c)];
        return d < base ? d : -1;
    };
    const char *p = text;
    while (at(p) == ' ' || (at(p) >= '\t' && at(p) <= '\r'))
        ++p;
    bool negative = false;
    if (at(p) == '+' || at(p) == '-')
        negative = *p++ == '-';
    // The catalogue's numbers are short: up to 15 digits cannot pass the limit in either base, so
    // they are gathered without the checks below. A leading 0 that may start "0x" takes the long way.
    if (digit(at(p)) >= 0 && !(base == 16 && at(p) == '0')) {
        unsigned long long magnitude = 0;
        const char *q = p;
        for (int d; q - p < 15 && (d = digit(at(q))) >= 0; ++q)
            magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (digit(at(q)) < 0) {
            *out_of_range = false;
            *value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
            return q;
        }
    }
    if (base == 16 && at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X') && digit(at(p + 2)) >= 0)
        p += 2;
    *value = 0;
    *out_of_range = false;
    if (digit(at(p)) < 0)
        return text;
    // The magnitude is gathered unsigned, up to what the sign allows.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(LLONG_MAX) + 1u : static_cast<unsigned long long>(LLONG_MAX);
    // One division a number, not one a digit: past cutoff, or at it with a digit above the
    // remainder, the next digit would pass the limit.
    const unsigned long long ubase = static_cast<unsigned>(base);
    const unsigned long long cutoff = limit / ubase;
    const unsigned cut_digit = static_cast<unsigned>(limit % ubase);
    unsigned long long magnitude = 0;
    for (int d; (d = digit(at(p))) >= 0; ++p) {
        if (*out_of_range)
            continue;
        const unsigned ud = static_cast<unsigned>(d);
        if (magnitude > cutoff || (magnitude == cutoff && ud > cut_digit))
            *out_of_range = true;
        else
            magnitude = magnitude * ubase + ud;
    }
    if (*out_of_range)
        *value = negative ? LLONG_MIN : LLONG_MAX;
    else if (negative)
        *value = magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
    else
        *value = static_cast<long long>(magnitude);
    return p;
}

/*
==================
gldbkv_parse_float

A float as strtof reads it in the C locale. Returns where the number ends, text itself when there
is none.
==================
*/
const char *gldbkv_parse_float(const char *text, float *value)
{
    return gldbkv_parse_float_span(text, text + std::strlen(text), value);
}

/*
==================
gldbkv_parse_float_span

gldbkv_parse_float on the characters before end. A short decimal without exponent, all the
catalogue holds, is its digits as a whole number over a power of ten: both are exact floats (below
2^24 and at most 10^10), so one float division rounds the quotient exactly as strtof rounds the
text. Other plain decimals go through std::from_chars, which rounds the same way; anything else
(infinities, NaN, hexadecimal, out of range) is left to strtof itself.
==================
*/
const char *gldbkv_parse_float_span(const char *text, const char *end, float *value)
{
    static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    auto at = [end](const char *q) -> char { return q < end ? *q : '\0'; };
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const char *p = text;
    while (at(p) == ' ' || (at(p) >= '\t' && at(p) <= '\r'))
        ++p;
    bool negative = false;
    if (at(p) == '+' || at(p) == '-')
        negative = *p++ == '-';

    uint64_t digits = 0;
    int count = 0, scale = 0;
    const char *q = p;
    for (; is_digit(at(q)) && count < 19; ++q, ++count)
        digits = digits * 10 + static_cast<uint64_t>(at(q) - '0');
    if (at(q) == '.' && count < 19) {
        ++q;
        for (; is_digit(at(q)) && count < 19; ++q, ++count, ++scale)
            digits = digits * 10 + static_cast<uint64_t>(at(q) - '0');
    }
    const char next = at(q);
    // An exponent or the x of a hexadecimal number would carry the text on.
    if (count > 0 && count < 19 && !is_digit(next) && next != 'e' && next != 'E' && next != 'x' &&
        next != 'X' && digits <= (1u << 24) && scale <= 10) {
        const float v = static_cast<float>(digits) / powers[scale];
        *value = negative ? -v : v;
        return q;
    }

    bool plain = is_digit(at(p)) || (at(p) == '.' && is_digit(at(p + 1)));
    if (plain && at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X'))
        plain = false;
    if (plain) {
        float v = 0.0f;
        // Only these characters can belong to a plain number.
        const char *last = p;
        while (is_digit(at(last)) || at(last) == '.' || at(last) == 'e' || at(last) == 'E' ||
               at(last) == '+' || at(last) == '-')
            ++last;
        auto [number_end, ec] = std::from_chars(p, last, v, std::chars_format::general);
        if (ec == std::errc() && v != 0.0f) {
            *value = negative ? -v : v;
            return number_end;
        }
        if (ec == std::errc()) {
            // A zero could be an underflow strtof would flag; it is exact only from zero digits.
            bool zero_digits = true;
            for (const char *z = p; z < number_end && *z != 'e' && *z != 'E'; ++z)
                if (*z >= '1' && *z <= '9')
                    zero_digits = false;
            if (zero_digits) {
                *value = negative ? -0.0f : 0.0f;
                return number_end;
            }
        }
    }
    // strtof wants a terminated text: a field is copied, a whole text read where it stands.
    char copy[GL_LINE_SIZE];
    const size_t length = static_cast<size_t>(end - text);
    const char *from = text;
    if (length < sizeof copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        from = copy;
    }
    char *number_end = nullptr;
    float v = std::strtof(from, &number_end);
    if (number_end == from)
        return text;
    *value = v;
    return text + (number_end - from);
}

/*
==================
gldbkv_open_lines, gldbkv_next_line

The catalogue's lines out of large blocks split in memory, by the rules of gldb_read_line: at
most size - 1 characters, no LF and no CR before it, GLDB_LINE_TOO_LONG (the rest consumed) for a
longer line, and a last line without LF still a line.
==================
*/
void gldbkv_open_lines(GLDBKV_lines *lines, FILE *fp, size_t block)
{
    lines->fp = fp;
    lines->buffer.assign(std::max<size_t>(block, 2), '\0');
    lines->start = lines->end = 0;
    lines->eof = false;
}

// Moves the unread part to the front and fills the rest of the block.
static void gldbkv_refill(GLDBKV_lines *lines)
{
    std::memmove(lines->buffer.data(), lines->buffer.data() + lines->start, lines->end - lines->start);
    lines->end -= lines->start;
    lines->start = 0;
    size_t got = std::fread(lines->buffer.data() + lines->end, 1, lines->buffer.size() - lines->end,
                            lines->fp);
    lines->end += got;
    if (got == 0)
        lines->eof = true;
}

int gldbkv_next_line(GLDBKV_lines *lines, char *line, size_t size)
{
    size_t n = 0;
    bool any = false, too_long = false;
    for (;;) {
        const char *at = lines->buffer.data() + lines->start;
        const size_t avail = lines->end - lines->start;
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', avail));
        const bool full = lines->start == 0 && avail == lines->buffer.size();
        if (!lf && !lines->eof && !full) {
            gldbkv_refill(lines);
            continue;
        }
        // Here the LF is in the block, or the file has ended, or one line fills the whole block.
        const size_t take = lf ? static_cast<size_t>(lf - at) : avail;
        any = any || take > 0 || lf;
        size_t keep = take;
        // A CR right before the LF ends the line with it; one that ends a full block waits for
        // the next block to tell.
        if (keep > 0 && at[keep - 1] == '\r' && (lf || !lines->eof))
            --keep;
        const size_t copy = std::min(keep, size - 1 - n);
        std::memcpy(line + n, at, copy);
        n += copy;
        too_long = too_long || keep > copy;
        if (lf) {
            lines->start += take + 1;
            break;
        }
        lines->start += keep;
        if (lines->eof && lines->start == lines->end)
            break;
    }
    line[n] = '\0';
    if (!any)
        return GLDB_LINE_END;
    return too_long ? GLDB_LINE_TOO_LONG : GLDB_LINE_OK;
}

int gldbkv_next_line_view(GLDBKV_lines *lines, char *line, size_t size, const char **text,
                          size_t *length)
{
    const char *at = lines->buffer.data() + lines->start;
    const size_t avail = lines->end - lines->start;
    const char *lf = static_cast<const char *>(std::memchr(at, '\n', avail));
    if (lf) {
        size_t keep = static_cast<size_t>(lf - at);
        if (keep > 0 && at[keep - 1] == '\r')
            --keep;
        if (keep < size) {
            lines->start += static_cast<size_t>(lf - at) + 1;
            *text = at;
            *length = keep;
            return GLDB_LINE_OK;
        }
    }
    const int status = gldbkv_next_line(lines, line, size);
    *text = line;
    *length = std::strlen(line);
    return status;
}

namespace {

constexpr float GLDBKV_RAD_PER_DEG = 0.017453292f;
constexpr float GLDBKV_DEG_PER_HOUR = 15.0f;

// A field where it stands in the line, without its blanks: the characters from..to.
struct GLDBKV_field {
    const char *from, *to;
};

// Cuts a field at its column and width, without its leading and trailing blanks; characters
// past the line end read as blanks.
GLDBKV_field gldbkv_cut_field(const char *line, size_t length, size_t column, size_t width)
{
    size_t from = std::min(column, length), to = std::min(column + width, length);
    while (from < to && line[from] == ' ')
        ++from;
    while (to > from && line[to - 1] == ' ')
        --to;
    return {line + from, line + to};
}

// The field as a terminated text, for a log entry.
void gldbkv_field_text(GLDBKV_field field, char *text)
{
    const size_t n = std::min<size_t>(static_cast<size_t>(field.to - field.from), GL_LINE_SIZE - 1);
    std::memcpy(text, field.from, n);
    text[n] = '\0';
}

// The value of a digit in bases up to 36, 99 for any other character.
constexpr auto gldbkv_digit_values = [] {
    std::array<uint8_t, 256> v{};
    for (int c = 0; c < 256; ++c)
        v[c] = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99;
    return v;
}();

inline unsigned gldbkv_digit(const char *p, const char *to)
{
    return p < to ? gldbkv_digit_values[static_cast<unsigned char>(*p)] : 99u;
}

// The catalogue's whole shape of a whole number: blanks, a sign, up to 15 plain digits (too few to
// pass the limit in either base) and then no further digit. Returns its end, or nullptr for
// anything else (other white space, "0x", a longer number), which gldbkv_parse_long_span reads.
inline const char *gldbkv_short_long(const char *p, const char *to, unsigned base, long long *value)
{
    while (p < to && *p == ' ')
        ++p;
    bool negative = false;
    if (p < to && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (gldbkv_digit(p, to) >= base || (base == 16 && *p == '0'))
        return nullptr;
    const char *first = p;
    unsigned long long magnitude = 0;
    for (unsigned d; p - first < 15 && (d = gldbkv_digit(p, to)) < base; ++p)
        magnitude = magnitude * base + d;
    if (gldbkv_digit(p, to) < base)
        return nullptr;
    *value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return p;
}

// The same for a float: blanks, a sign, digits with a point, no exponent, as gldbkv_parse_float_span
// reads them by one exact division; nullptr for anything else.
inline const char *gldbkv_short_float(const char *p, const char *to, float *value)
{
    static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    while (p < to && *p == ' ')
        ++p;
    bool negative = false;
    if (p < to && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    uint32_t digits = 0;
    int count = 0, scale = 0;
    for (unsigned d; count < 9 && (d = gldbkv_digit(p, to)) < 10; ++p, ++count)
        digits = digits * 10 + d;
    if (p < to && *p == '.') {
        ++p;
        for (unsigned d; count < 9 && (d = gldbkv_digit(p, to)) < 10; ++p, ++count, ++scale)
            digits = digits * 10 + d;
    }
    if (count == 0 || count == 9 || digits > (1u << 24) || scale > 10)
        return nullptr;
    if (p < to && (gldbkv_digit_values[static_cast<unsigned char>(*p)] < 10 || *p == 'e' ||
                   *p == 'E' || *p == 'x' || *p == 'X' || *p == '.'))
        return nullptr;
    const float v = static_cast<float>(digits) / powers[scale];
    *value = negative ? -v : v;
    return p;
}

// Scans up to count numbers of one base into wide values; returns how many were read.
int gldbkv_scan_numbers(GLDBKV_field field, int base, long long *values, int count)
{
    const char *p = field.from;
    int found = 0;
    while (found < count) {
        if (const char *end = gldbkv_short_long(p, field.to, static_cast<unsigned>(base), &values[found])) {
            ++found;
            p = end;
            continue;
        }
        long long v = 0;
        bool out_of_range = false;
        const char *end = gldbkv_parse_long_span(p, field.to, base, &v, &out_of_range);
        if (end == p)
            break;
        values[found++] = out_of_range ? -1 : v;
        p = end;
    }
    return found;
}

// A hexadecimal code column: missing or out-of-range numbers read as none.
void gldbkv_scan_codes(GLDBKV_field field, long long limit, long long none, long long *out, int count)
{
    long long values[4];
    int found = gldbkv_scan_numbers(field, 16, values, count);
    for (int i = 0; i < count; ++i)
        out[i] = (i < found && values[i] >= 0 && values[i] <= limit) ? values[i] : none;
}

// "%d%d%f": the two integers and the seconds; returns how many were read.
int gldbkv_scan_angle(GLDBKV_field field, long long *whole, long long *minutes, float *seconds)
{
    const char *p = field.from;
    bool out_of_range = false;
    const char *end = gldbkv_short_long(p, field.to, 10, whole);
    if (!end)
        end = gldbkv_parse_long_span(p, field.to, 10, whole, &out_of_range);
    if (end == p)
        return 0;
    p = end;
    end = gldbkv_short_long(p, field.to, 10, minutes);
    if (!end)
        end = gldbkv_parse_long_span(p, field.to, 10, minutes, &out_of_range);
    if (end == p)
        return 1;
    p = end;
    end = gldbkv_short_float(p, field.to, seconds);
    if (!end)
        end = gldbkv_parse_float_span(p, field.to, seconds);
    return end == p ? 2 : 3;
}

bool gldbkv_scan_float(GLDBKV_field field, float *value)
{
    float v = 0.0f;
    const char *end = gldbkv_short_float(field.from, field.to, &v);
    if (!end)
        end = gldbkv_parse_float_span(field.from, field.to, &v);
    if (end == field.from)
        return false;
    *value = v;
    return true;
}

} // namespace

/*
==================
gldbkv_read_row

Fills star from one data line of length characters, read where it stands (the line ends at its
first NUL, as a text would). Fatal without coordinates.
==================
*/
GLDBKV_row gldbkv_read_row(const char *line, size_t length, int row, GLT_galaxy_db *star)
{
    if (const void *nul = std::memchr(line, '\0', length))
        length = static_cast<size_t>(static_cast<const char *>(nul) - line);
    char text[GL_LINE_SIZE];
    long long v[4];

    std::memset(star, 0, sizeof *star);
    star->aux_id = -1;
    star->spectra_count = 1;
    for (int i = 1; i < 4; ++i)
        star->spectra[i] = {GL_SP_UNKNOWN, GL_SP_UNKNOWN, GL_SP_UNKNOWN};

    GLDBKV_field field = gldbkv_cut_field(line, length, 0, 6);
    star->hip_id = -1;
    // 130000 and above would index past the Hipparcos index and the exploration words, which hold
    // one entry per number below it: such a star keeps no number.
    if (gldbkv_scan_numbers(field, 10, v, 1) == 1 && v[0] >= 1 && v[0] < GL_MAX_HIP_ID) {
        star->hip_id = static_cast<int32_t>(v[0]);
    } else if (field.from != field.to && !(field.to - field.from == 1 && field.from[0] == '0')) {
        gldbkv_field_text(field, text);
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad Hipparcos number for entry %d ( %s)", row,
                     ut_log_text(text, sizeof text).text);
    }

    field = gldbkv_cut_field(line, length, 7, 8);
    star->hd_id = -1;
    if (gldbkv_scan_numbers(field, 16, v, 1) == 1 && v[0] >= 0 && v[0] <= 0x7FFFFFFF)
        star->hd_id = static_cast<int32_t>(v[0]);

    field = gldbkv_cut_field(line, length, 16, 8);
    star->dm_id = 0xFFFFFFFFu;
    if (gldbkv_scan_numbers(field, 16, v, 1) == 1 && v[0] >= 0 && v[0] <= 0xFFFFFFFFll)
        star->dm_id = static_cast<uint32_t>(v[0]);

    // The codes index the name tables, so a code beyond its table is none.
    field = gldbkv_cut_field(line, length, 25, 19);
    gldbkv_scan_codes(field, 0xFFFF, GL_NO_CODE, v, 4);
    star->flamsteed = static_cast<uint16_t>(v[0]);
    star->bayer_sup = static_cast<uint16_t>(v[1]);
    star->constellation = v[2] < GL_CONSTELLATIONS ? static_cast<uint16_t>(v[2]) : GL_NO_CODE;
    star->greek = v[3] < GL_GREEK_LETTERS ? static_cast<uint16_t>(v[3]) : GL_NO_CODE;

    field = gldbkv_cut_field(line, length, 45, 8);
    gldbkv_scan_codes(field, 0xFF, GL_SP_UNKNOWN, v, 3);
    star->spectra[0] = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                        static_cast<uint8_t>(v[2])};

    long long whole = 0, minutes = 0;
    float seconds = 0.0f;
    field = gldbkv_cut_field(line, length, 54, 11);
    if (field.from == field.to)
        LOG_FATAL_AS("gldbkv_read_galaxy_file", "No Right Ascension for entry %d", row);
    gldbkv_scan_angle(field, &whole, &minutes, &seconds);
    star->ra = static_cast<float>(whole) + (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;

    whole = minutes = 0;
    seconds = 0.0f;
    field = gldbkv_cut_field(line, length, 66, 11);
    if (field.from == field.to)
        LOG_FATAL_AS("gldbkv_read_galaxy_file", "No Declination for entry %d", row);
    gldbkv_scan_angle(field, &whole, &minutes, &seconds);
    // The sign belongs to the whole value, also at zero degrees.
    float fraction = (static_cast<float>(minutes) * 60.0f + seconds) / 3600.0f;
    if (field.from[0] == '-')
        star->dc = static_cast<float>(whole) - fraction;
    else
        star->dc = static_cast<float>(whole) + fraction;

    float parallax = 0.0f;
    field = gldbkv_cut_field(line, length, 78, 7);
    if (!gldbkv_scan_float(field, &parallax)) {
        ut_diag("\nNo Parallax for %d %d", row, star->hip_id);
        return GLDBKV_ROW_REFUSED;
    }
    if (!std::isfinite(parallax)) {
        gldbkv_field_text(field, text);
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad Parallax for entry %d ( %s)", row,
                     ut_log_text(text, sizeof text).text);
        return GLDBKV_ROW_REFUSED;
    }
    star->distance = std::fabs(1000.0f / parallax);

    field = gldbkv_cut_field(line, length, 86, 6);
    if (!gldbkv_scan_float(field, &star->app_mag)) {
        ut_diag("\nNo Magnitude for %d %d", row, star->hip_id);
        star->app_mag = 0.0f;
    }
    star->abs_mag = star->app_mag - 5.0f * std::log10(star->distance / 10.0f);

    if (length > 93) {
        size_t n = std::min<size_t>(length - 93, GL_NAME_SIZE - 1);
        std::memcpy(star->name, line + 93, n);
        star->name[n] = '\0';
    }

    gldbkv_det_position(star);

    if (!std::isfinite(star->ra) || !std::isfinite(star->dc) || !std::isfinite(star->app_mag)) {
        LOG_ERROR_AS("gldbkv_read_galaxy_file", "Bad number in entry %d", row);
        return GLDBKV_ROW_REFUSED;
    }
    bool accepted = star->distance < 100000.0f && star->spectra[0].sp_class != GL_SP_UNKNOWN &&
                    star->hip_id != -1 && star->hip_id != 0 && star->x > -999.0f &&
                    star->x < 999.0f && star->app_mag != 0.0f;
    return accepted ? GLDBKV_ROW_ACCEPTED : GLDBKV_ROW_REFUSED;
}

/*
==================
gldbkv_append_sun

The Sun's record, as every reader appends it after the catalogue's stars.
==================
*/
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

// The benchmark's yardstick: the same file read in the same blocks and split into the same line
// buffer, nothing parsed. Returns the milliseconds it took.
static double gldbkv_time_bare_read(const char *path)
{
    uint64_t start = host_perf_counter();
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        return 0.0;
    static GLDBKV_lines lines;
    gldbkv_open_lines(&lines, fp, GLDBKV_BLOCK);
    static char line[GL_LINE_SIZE];
    unsigned count = 0;
    while (gldbkv_next_line(&lines, line, sizeof line) != GLDB_LINE_END)
        ++count;
    std::fclose(fp);
    ut_diag("\nCatalogue lines %u", count);
    return static_cast<double>(host_perf_counter() - start) * 1000.0 /
           static_cast<double>(host_perf_frequency());
}

/*
==================
gldbkv_read_galaxy_file

Reads the catalogue into table (GL_MAX_STARS records), derives the physical values, appends the Sun
and sorts by x. Fatal when the file cannot be opened or a row has no coordinates.
==================
*/
int gldbkv_read_galaxy_file(const char *path, GLT_galaxy_db *table)
{
    // Under the profiler the load is timed beside a bare read of the file (the faster of one
    // before and one after, so the page cache favours neither).
    const bool profiled = host_env_text("DEEPFIELD_PROFILE") != nullptr;
    double bare_ms = profiled ? gldbkv_time_bare_read(path) : 0.0;
    const uint64_t load_start = host_perf_counter();
    // The table is filled front to back once: most of a cold load went to its page faults.
    host_advise_large_table(table, sizeof(GLT_galaxy_db) * GL_MAX_STARS);
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        LOG_FATAL("Unable to open File %s", path);

    static GLDBKV_lines lines;
    gldbkv_open_lines(&lines, fp, GLDBKV_BLOCK);
    static char line[GL_LINE_SIZE];
    int status = gldbkv_next_line(&lines, line, sizeof line); // the header line
    int count = 0;
    int row = 0;
    while (status != GLDB_LINE_END && count < GL_MAX_STARS - 1) {
        const char *text = nullptr;
        size_t length = 0;
        status = gldbkv_next_line_view(&lines, line, sizeof line, &text, &length);
        if (status == GLDB_LINE_END)
            break;
        if (status == GLDB_LINE_TOO_LONG) {
            LOG_ERROR("Line of entry %d in %s is 500 characters or more", row, path);
        } else if (gldbkv_read_row(text, length, row, &table[count]) == GLDBKV_ROW_ACCEPTED) {
            table[count].id = static_cast<uint32_t>(count);
            ++count;
        }
        ++row;
    }
    std::fclose(fp);
    if (profiled) {
        const double load_ms = static_cast<double>(host_perf_counter() - load_start) * 1000.0 /
                               static_cast<double>(host_perf_frequency());
        bare_ms = std::min(bare_ms, gldbkv_time_bare_read(path));
        ut_note_profile_figure("Catalogue load", load_ms);
        ut_note_profile_figure("Catalogue bare read", bare_ms);
    }

    gl_star_count = static_cast<uint32_t>(count);
    ut_diag("\nNO STAR %d", count);
    gldb_det_lum_classes(table);
    gldb_det_star_size(table);
    gldbkv_append_sun(&table[gl_star_count]);
    ++gl_star_count;

    gldbkv_sort_table(table);
    gldbkv_set_indexes();
    return 0;
}

/*
==================
gldbkv_sort_table

The table by x. Equal x has no order of its own; the Hipparcos number keeps every run identical.
==================
*/
void gldbkv_sort_table(GLT_galaxy_db *table)
{
    std::sort(table, table + gl_star_count, [](const GLT_galaxy_db &a, const GLT_galaxy_db &b) {
        int c = gldb_compare_star_x(&a, &b);
        return c != 0 ? c < 0 : a.hip_id < b.hip_id;
    });
}

// "Galactic Indexes" and "Galactic Near Indexes" in table order.
void gldbkv_set_indexes()
{
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        if (gl_galactic_indexes)
            gl_galactic_indexes[i] = static_cast<int32_t>(i);
        if (gl_near_indexes)
            gl_near_indexes[i] = static_cast<int32_t>(i);
    }
}

/*
==================
gldbkv_det_position

x, y, z in parsecs from right ascension (hours), declination (degrees) and distance, worked in float.
==================
*/
void gldbkv_det_position(GLT_galaxy_db *star)
{
    float dc = star->dc * GLDBKV_RAD_PER_DEG;
    float ra = star->ra * GLDBKV_DEG_PER_HOUR * GLDBKV_RAD_PER_DEG;
    star->x = star->distance * std::cos(dc) * std::cos(ra);
    star->y = star->distance * std::cos(dc) * std::sin(ra);
    star->z = star->distance * std::sin(dc);
}
