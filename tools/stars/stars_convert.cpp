// Decoding of stellarium-data's star files, designations and names, and the catalogue row format.
#include "stars_convert.h"

#include "galaxy/galaxy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

struct Vec {
    double x, y, z;
};

// Vector helpers for the zone geometry; norm scales to unit length.
Vec add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec scale(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec norm(Vec a) { return scale(a, 1.0 / std::sqrt(dot(a, a))); }

// A spherical triangle; centre is its corners' normalised mean, and axis0 and axis1 span the plane
// tangent at the centre, where a star's two coordinates are measured.
struct Zone {
    Vec corner[3];
    Vec centre, axis0, axis1;
};

// The zones of one level of the subdivided icosahedron, with the file's position scale.
struct Geometry {
    std::vector<Zone> zones;
    // Multiplying a stored int32 coordinate by scale gives its offset on the tangent plane;
    // make_geometry sets it so 0x7FFFFFFF reaches the farthest zone corner.
    double scale = 0.0;
};

// Splits a triangle into four at its edge midpoints pushed back onto the sphere, until level 0;
// the triangle at index i puts its children at 4i..4i+3, so face f at level L fills f·4^L to
// (f+1)·4^L − 1.
void subdivide(std::vector<Zone> &zones, Vec c0, Vec c1, Vec c2, int level, int index)
{
    if (level == 0) {
        Zone &z = zones[index];
        z.corner[0] = c0;
        z.corner[1] = c1;
        z.corner[2] = c2;
        return;
    }
    Vec e0 = norm(add(c1, c2));
    Vec e1 = norm(add(c2, c0));
    Vec e2 = norm(add(c0, c1));
    subdivide(zones, c0, e2, e1, level - 1, index * 4 + 0);
    subdivide(zones, e2, c1, e0, level - 1, index * 4 + 1);
    subdivide(zones, e1, e0, c2, level - 1, index * 4 + 2);
    subdivide(zones, e0, e1, e2, level - 1, index * 4 + 3);
}

Geometry make_geometry(int level)
{
    // g is the golden ratio; b and a satisfy a² + b² = 1, so all 12 corners lie on the unit
    // sphere.
    const double g = (1.0 + std::sqrt(5.0)) / 2.0;
    const double b = 1.0 / std::sqrt(1.0 + g * g);
    const double a = b * g;
    const Vec corners[12] = {{a, -b, 0}, {a, b, 0},  {-a, b, 0},  {-a, -b, 0}, {0, a, -b}, {0, a, b},
                             {0, -a, b}, {0, -a, -b}, {-b, 0, a}, {b, 0, a},   {b, 0, -a}, {-b, 0, -a}};
    static const int faces[20][3] = {{1, 0, 10}, {0, 1, 9},  {0, 9, 6},   {9, 8, 6},  {0, 7, 10},
                                     {6, 7, 0},  {7, 6, 3},  {6, 8, 3},   {11, 10, 7}, {7, 3, 11},
                                     {3, 2, 11}, {2, 3, 8},  {10, 11, 4}, {2, 4, 11}, {5, 4, 2},
                                     {2, 8, 5},  {4, 1, 10}, {4, 5, 1},   {5, 9, 1},  {8, 9, 5}};
    Geometry geo;
    // 20 faces times 4^level: level 0 gives 20 zones, level 3 gives 1280.
    geo.zones.resize(static_cast<size_t>(20) << (2 * level));
    for (int f = 0; f < 20; ++f)
        subdivide(geo.zones, corners[faces[f][0]], corners[faces[f][1]], corners[faces[f][2]], level, f);
    for (Zone &z : geo.zones) {
        z.centre = norm(add(add(z.corner[0], z.corner[1]), z.corner[2]));
        z.axis0 = norm(cross(Vec{0, 0, 1}, z.centre));
        // centre and axis0 are perpendicular unit vectors, so their cross product is already unit
        // length.
        z.axis1 = cross(z.centre, z.axis0);
        for (const Vec &c : z.corner) {
            // mu0 and mu1 are the corner's offsets along the axes; dividing by its component along
            // centre, √(1 − mu0² − mu1²), projects it onto the tangent plane through the centre.
            double mu0 = dot(sub(c, z.centre), z.axis0);
            double mu1 = dot(sub(c, z.centre), z.axis1);
            double f = 1.0 / std::sqrt(1.0 - mu0 * mu0 - mu1 * mu1);
            geo.scale = std::max(geo.scale, std::max(std::fabs(mu0) * f, std::fabs(mu1) * f));
        }
    }
    // After this, ±0x7FFFFFFF maps to the largest projected corner offset over all zones.
    geo.scale /= 0x7FFFFFFF;
    return geo;
}

// Each level is built on first use and kept; the reference stays valid because std::map never
// moves its elements.
const Geometry &geometry(int level)
{
    static std::map<int, Geometry> cache;
    auto it = cache.find(level);
    if (it == cache.end())
        it = cache.emplace(level, make_geometry(level)).first;
    return it->second;
}

// Little-endian 32-bit value, reassembled byte by byte.
int32_t read_i32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// Little-endian 16-bit value.
uint16_t read_u16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

std::string trim(const std::string &s)
{
    // Carriage returns are trimmed too, so CRLF files parse the same.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The constellation abbreviations in the order of the game's genitive table.
const char *const abbreviations[89] = {
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Col", "Cam", "Cnc",
    "CVn", "CMa", "CMi", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Col", "Com",
    "CrA", "CrB", "Crv", "Crt", "Cru", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem",
    "Gru", "Her", "Hor", "Hya", "Hyi", "Ind", "Lac", "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn",
    "Lyr", "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe",
    "PsA", "Psc", "Pic", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl", "Sct", "Ser", "Sex",
    "Tau", "Tel", "TrA", "Tri", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul"};

// The code is the index of the first matching entry; an unknown abbreviation gives STARS_NONE16,
// and stars_read_designations then skips the line.
uint16_t constellation_code(const std::string &abbreviation)
{
    for (int i = 0; i < 89; ++i)
        if (abbreviation == abbreviations[i])
            return static_cast<uint16_t>(i);
    return STARS_NONE16;
}

} // namespace


/*
==================
stars_zone_direction

The direction of a position inside a zone: the zone's centre moved along its two axes.
==================
*/
void stars_zone_direction(int level, int zone, int32_t x0, int32_t x1, double *ra_hours, double *dec_deg)
{
    const Geometry &geo = geometry(level);
    const Zone &z = geo.zones[zone];
    // The two offsets, scaled onto the tangent plane and added to the centre, are normalised back
    // onto the sphere.
    Vec d = norm(add(z.centre, add(scale(z.axis0, x0 * geo.scale), scale(z.axis1, x1 * geo.scale))));
    // RA is the angle in the x-y plane, wrapped to [0, 2π) and turned into hours by 12/π, so d =
    // (0, 1, 0) gives 6 hours.
    double ra = std::atan2(d.y, d.x);
    if (ra < 0.0)
        ra += 2.0 * M_PI;
    *ra_hours = ra * 12.0 / M_PI;
    // Rounding can bring an angle just under 2π to exactly 24.0, which becomes 0; the
    // declination's asin argument is clamped for the same reason.
    if (*ra_hours >= 24.0)
        *ra_hours -= 24.0;
    *dec_deg = std::asin(std::max(-1.0, std::min(1.0, d.z))) * 180.0 / M_PI;
}


/*
==================
stars_read_cat

Decodes a Hipparcos star file after checking its zone counts against its size; the brightest
record of a number is kept.
==================
*/
std::string stars_read_cat(const std::vector<uint8_t> &bytes, std::map<int, StarsRecord> &records)
{
    // The header is 32 bytes: magic at 0, type at 4, level at 16, and magnitude minimum, range and
    // steps at 20, 24 and 28.
    if (bytes.size() < 32)
        return "shorter than its header";
    const uint8_t *p = bytes.data();
    if (static_cast<uint32_t>(read_i32(p)) != 0x835F040Au)
        return "not a star file (wrong magic number)";
    int type = read_i32(p + 4);
    int level = read_i32(p + 16);
    int mag_min = read_i32(p + 20);
    int mag_range = read_i32(p + 24);
    int mag_steps = read_i32(p + 28);
    if (type != 0)
        return "not a Hipparcos star file (type " + std::to_string(type) + ")";
    // Levels above 7 are refused, capping the zone table at 20·4^7 = 327680 entries; mag_steps
    // must be positive because it divides below.
    if (level < 0 || level > 7 || mag_steps <= 0)
        return "a header out of range";
    size_t zones = static_cast<size_t>(20) << (2 * level);
    // One 4-byte star count per zone follows the header, then the 28-byte records: level 3 has
    // 1280 zones, so records start at byte 5152.
    size_t offset = 32 + 4 * zones;
    if (bytes.size() < offset)
        return "shorter than its zone counts";
    uint64_t stars = 0;
    for (size_t z = 0; z < zones; ++z)
        stars += static_cast<uint32_t>(read_i32(p + 32 + 4 * z));
    // Summing in 64 bits keeps large counts from wrapping; an exact size match means every record
    // read below lies inside the buffer.
    if (bytes.size() != offset + stars * 28)
        return "zone counts of " + std::to_string(stars) + " stars do not match the file size " +
               std::to_string(bytes.size());
    for (size_t z = 0; z < zones; ++z) {
        uint32_t count = static_cast<uint32_t>(read_i32(p + 32 + 4 * z));
        for (uint32_t i = 0; i < count; ++i, offset += 28) {
            const uint8_t *r = p + offset;
            // The star number is the low 24 bits of the record's first word; 0 and numbers above
            // STARS_MAX_HIP are skipped.
            int hip = static_cast<int>(static_cast<uint32_t>(read_i32(r)) & 0xFFFFFF);
            if (hip == 0 || hip > STARS_MAX_HIP)
                continue;
            StarsRecord rec;
            rec.hip = hip;
            // Byte 13 is a step on the header's scale, in thousandths: with mag_min −2000,
            // mag_range 12000 and mag_steps 256, byte 128 gives (−2000 + 6000)/1000 = 4.0.
            rec.magnitude = (mag_min + static_cast<double>(r[13]) * mag_range / mag_steps) / 1000.0;
            rec.sp_index = read_u16(r + 14);
            rec.plx = read_i32(r + 24);
            // Bytes 4 and 8 are the star's two coordinates within zone z.
            stars_zone_direction(level, static_cast<int>(z), read_i32(r + 4), read_i32(r + 8),
                                 &rec.ra_hours, &rec.dec_deg);
            auto it = records.find(hip);
            // A repeated number keeps the record with the smaller magnitude.
            if (it == records.end() || rec.magnitude < it->second.magnitude)
                records[hip] = rec;
        }
    }
    // An empty string means success; every other return is the reason for refusing the file.
    return "";
}


/*
==================
stars_parse_spectral

The first spectral type; metallic-line, Wolf-Rayet, S, white-dwarf and subdwarf types are mapped
to a class the game knows before parsing.
==================
*/
void stars_parse_spectral(const std::string &text, uint8_t *sp_class, uint8_t *sp_sub, uint8_t *lum)
{
    std::string s = text;
    bool dwarf = false;
    // Example: "kA2hA5mA7V" becomes "A5mA7V", the text after the first h.
    if (s.size() > 1 && s[0] == 'k' && s.find('h') != std::string::npos) {
        s = s.substr(s.find('h') + 1); // a metallic-line star: the hydrogen type is its own
    } else if (!s.empty() && s[0] == 'W') {
        // "WN7" becomes "O7": W and a following letter are replaced by O.
        size_t skip = s.size() > 1 && std::isalpha(static_cast<unsigned char>(s[1])) ? 2 : 1;
        s.replace(0, skip, "O");
    } else if (!s.empty() && s[0] == 'S') {
        // "S3" becomes "M3".
        s[0] = 'M';
    } else if (s.size() > 1 && s[0] == 'D' && std::isupper(static_cast<unsigned char>(s[1]))) {
        // "DA2" becomes "A2", and below "sdB5" becomes "B5"; both are marked as dwarfs.
        s = s.substr(1);
        dwarf = true;
    } else if (s.compare(0, 2, "sd") == 0) {
        s = s.substr(2);
        dwarf = true;
    }
    // The first type as the game's own spectral parser reads it.
    GLT_galaxy_db star = {};
    // An empty record with every field STARS_NONE8 makes a failed parse come back as STARS_NONE8.
    star.spectra_count = 0;
    star.spectra[0] = {STARS_NONE8, STARS_NONE8, STARS_NONE8};
    gldb_read_spectral_type(s.c_str(), &star);
    *sp_class = star.spectra[0].sp_class;
    *sp_sub = star.spectra[0].sp_sub;
    *lum = star.spectra[0].lum_class;
    // Dwarfs get luminosity class 6, but only when a class was parsed.
    if (dwarf && *sp_class != STARS_NONE8)
        *lum = 6;
    // Only the low four bits of subclass and luminosity are kept; STARS_NONE8 passes through
    // unchanged.
    if (*sp_sub != STARS_NONE8)
        *sp_sub &= 0x0F;
    if (*lum != STARS_NONE8)
        *lum &= 0x0F;
}


/*
==================
stars_utf8_to_latin1

UTF-8 to Latin-1; the typographic apostrophes become plain ones.
==================
*/
bool stars_utf8_to_latin1(const std::string &in, std::string *out)
{
    out->clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp;
        size_t n;
        // The lead byte gives the sequence length, 1 to 4 bytes, and its payload bits; each
        // continuation byte must match 10xxxxxx and adds six more bits.
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string fails the whole conversion.
        if (i + n > in.size())
            return false;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += n;
        // Both typographic single quotes, U+2018 and U+2019, become '.
        if (cp == 0x2019 || cp == 0x2018)
            cp = '\'';
        // Anything above U+00FF, any C0 control and DEL through U+009F fail the string. Example:
        // "é" (C3 A9) decodes to (0x03 << 6) | 0x29 = 0xE9 and is kept.
        if (cp > 0xFF || cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            return false;
        out->push_back(static_cast<char>(cp));
    }
    return true;
}


/*
==================
stars_read_designations

Flamsteed numbers and the first Greek letter of each star, with the constellation's code.
==================
*/
std::map<int, StarsDesignation> stars_read_designations(const std::string &text)
{
    std::map<int, StarsDesignation> out;
    std::map<int, bool> has_greek, has_flamsteed;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Lines are number|designation, where the designation is a head, an underscore, the
        // constellation abbreviation and possibly a further suffix.
        size_t bar = line.find('|');
        if (bar == std::string::npos)
            continue;
        int hip = std::atoi(trim(line.substr(0, bar)).c_str());
        if (hip <= 0 || hip > STARS_MAX_HIP)
            continue;
        std::string desig = trim(line.substr(bar + 1));
        size_t us = desig.find('_');
        if (us == std::string::npos || us == 0)
            continue;
        std::string head = desig.substr(0, us);
        std::string rest = desig.substr(us + 1);
        std::string abbreviation = rest.substr(0, rest.find('_')); // a component suffix may follow
        uint16_t constellation = constellation_code(abbreviation);
        if (constellation == STARS_NONE16)
            continue;
        StarsDesignation &d = out[hip];
        // An all-digit head is a Flamsteed number of at most four digits; only the first per star
        // counts, and its constellation is used only while the star has no Greek letter.
        if (std::all_of(head.begin(), head.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            if (has_flamsteed[hip] || head.size() > 4)
                continue;
            has_flamsteed[hip] = true;
            d.flamsteed = static_cast<uint16_t>(std::atoi(head.c_str()));
            if (!has_greek[hip])
                d.constellation = constellation;
            continue;
        }
        // A Greek letter in UTF-8 (U+03B1 alpha .. U+03C9 omega, final sigma not a letter of its
        // own), then an optional superscript digit.
        unsigned char lead = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
        if (head.size() < 2 || (lead != 0xCE && lead != 0xCF))
            continue;
        // Two-byte UTF-8 decode: α is CE B1, giving (0x0E << 6) | 0x31 = 0x3B1.
        uint32_t cp = ((static_cast<unsigned char>(head[0]) & 0x1F) << 6) |
                      (static_cast<unsigned char>(head[1]) & 0x3F);
        if (cp < 0x3B1 || cp > 0x3C9 || cp == 0x3C2 || has_greek[hip])
            continue;
        std::string sup = head.substr(2);
        if (!std::all_of(sup.begin(), sup.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            sup.size() > 2)
            continue;
        has_greek[hip] = true;
        // Letters count from α = 0 with final sigma 0x3C2 skipped: σ 0x3C3 gives 17 and ω 0x3C9
        // gives 23.
        d.greek = static_cast<uint16_t>(cp < 0x3C2 ? cp - 0x3B1 : cp - 0x3B2);
        // Up to two digits after the letter become bayer_sup; with none it is STARS_NONE16.
        d.bayer_sup = sup.empty() ? STARS_NONE16 : static_cast<uint16_t>(std::atoi(sup.c_str()));
        // The Greek letter's constellation replaces one set by a Flamsteed line.
        d.constellation = constellation;
    }
    return out;
}


/*
==================
stars_read_common_names

The first name of each star; a name that cannot be written in Latin-1 leaves the star unnamed.
==================
*/
std::map<int, std::string> stars_read_common_names(const std::string &text)
{
    std::map<int, std::string> out;
    std::map<int, bool> seen;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        size_t bar = line.find('|');
        // The name is the text between _(" and the next "), and the star number is before the bar.
        size_t open = line.find("_(\"");
        if (bar == std::string::npos || open == std::string::npos)
            continue;
        size_t close = line.find("\")", open + 3);
        if (close == std::string::npos)
            continue;
        int hip = std::atoi(trim(line.substr(0, bar)).c_str());
        if (hip <= 0 || hip > STARS_MAX_HIP || seen[hip])
            continue;
        seen[hip] = true; // the first line is the main name, even when it cannot be written
        std::string latin1;
        if (!stars_utf8_to_latin1(line.substr(open + 3, close - open - 3), &latin1))
            continue;
        // Cut to 29 bytes, then trimmed again in case the cut left a trailing space.
        latin1 = trim(latin1.substr(0, 29));
        std::string lower = latin1;
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A name that "sol" begins with would take the Sun's name search.
        if (lower.empty() || lower == "s" || lower == "so" || lower == "sol")
            continue;
        out[hip] = latin1;
    }
    return out;
}


/*
==================
stars_read_cross_ids

The first Henry Draper number of each star.
==================
*/
std::map<int, int64_t> stars_read_cross_ids(const std::string &text)
{
    std::map<int, int64_t> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            // Fields are split on tabs and each is trimmed; field 0 is the star number and field 3
            // the Henry Draper number.
            fields.push_back(trim(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() < 4 || fields[3].empty())
            continue;
        int hip = std::atoi(fields[0].c_str());
        long long hd = std::atoll(fields[3].c_str());
        // The number must be positive and fit in 31 bits; out.count keeps the first line for each
        // star.
        if (hip <= 0 || hip > STARS_MAX_HIP || hd <= 0 || hd > 0x7FFFFFFF || out.count(hip))
            continue;
        out[hip] = hd;
    }
    return out;
}


/*
==================
stars_format_row

One catalogue line in the game's fixed columns.
==================
*/
std::string stars_format_row(const StarsRow &row)
{
    char line[256];
    char hd[24] = "        ";
    // Written in eight hex digits, or as eight spaces when row.hd is negative.
    if (row.hd >= 0)
        std::snprintf(hd, sizeof hd, "%8llx", static_cast<unsigned long long>(row.hd));

    // Round before splitting, so that 60.00 seconds never appears.
    long long ra = std::llround(row.ra_hours * 360000.0) % 8640000;
    // ra is in hundredths of a second of time, so 24 h is 8640000 and the modulo turns a value
    // rounding up to 24 h into 0 h (5.5 h gives 1980000, printed 05 30 00.00); dec is in tenths of
    // an arcsecond, so −12.5° gives 450000, printed -12 30 00.0.
    long long dec = std::llround(std::fabs(row.dec_deg) * 36000.0);
    // The minus sign is dropped when the value rounds to zero, so -00 00 00.0 never appears.
    char sign = row.dec_deg < 0.0 && dec != 0 ? '-' : '+';
    double magnitude = row.magnitude;
    char mag_text[16];
    std::snprintf(mag_text, sizeof mag_text, "%6.2f", magnitude);
    // A magnitude that would print as 0.00 is written as 0.01, because stars_row_acceptable
    // refuses a magnitude that reads back as zero.
    if (std::strcmp(mag_text, "  0.00") == 0 || std::strcmp(mag_text, " -0.00") == 0)
        std::snprintf(mag_text, sizeof mag_text, "%6.2f", 0.01);

    // With every field at its width, hours start at column 54, the declination sign at 66,
    // parallax at 78 and magnitude at 86, where stars_row_acceptable reads them.
    std::snprintf(line, sizeof line,
                  "%6d %s %8s %4x %4x %4x %4x %2x %2x %2x %02lld %02lld %02lld.%02lld %c%02lld %02lld "
                  "%02lld.%01lld %7.2f %s",
                  row.hip, hd, "", row.flamsteed, row.bayer_sup, row.constellation, row.greek,
                  row.sp_class, row.sp_sub, row.lum, ra / 360000, ra / 6000 % 60, ra / 100 % 60,
                  ra % 100, sign, dec / 36000, dec / 600 % 60, dec / 10 % 60, dec % 10, row.parallax,
                  mag_text);
    std::string out = line;
    if (!row.name.empty())
        out += " " + row.name;
    return out;
}


/*
==================
stars_row_acceptable

Whether the game's reader accepts the row, computed as it computes: from the written text, in
single precision.
==================
*/
bool stars_row_acceptable(const StarsRow &row)
{
    // A parallax that is not positive, or any non-finite value, is refused before formatting.
    if (!(row.parallax > 0.0) || !std::isfinite(row.parallax) || !std::isfinite(row.magnitude) ||
        !std::isfinite(row.ra_hours) || !std::isfinite(row.dec_deg))
        return false;
    if (row.hip <= 0 || row.sp_class == STARS_NONE8)
        return false;
    // The reader's own arithmetic on the written values.
    std::string line = stars_format_row(row);
    // The offsets follow the field widths of stars_format_row; values are read back from the text
    // in float, so the written rounding decides the outcome.
    float parallax = std::strtof(line.c_str() + 78, nullptr);
    float magnitude = std::strtof(line.c_str() + 86, nullptr);
    int rh = std::atoi(line.c_str() + 54), rm = std::atoi(line.c_str() + 57);
    float rs = std::strtof(line.c_str() + 60, nullptr);
    int dd = std::atoi(line.c_str() + 67), dm = std::atoi(line.c_str() + 70);
    float ds = std::strtof(line.c_str() + 73, nullptr);
    float ra = static_cast<float>(rh) + (static_cast<float>(rm) * 60.0f + rs) / 3600.0f;
    float fraction = (static_cast<float>(dm) * 60.0f + ds) / 3600.0f;
    float dc = line[66] == '-' ? -(static_cast<float>(dd) + fraction) : static_cast<float>(dd) + fraction;
    // Example: parallax 0.5 gives distance 2000, which passes the distance test; at RA 0 h and
    // declination 0°, x is 2000 and the row is refused, while at RA 6 h x is near 0 and it passes.
    float distance = std::fabs(1000.0f / parallax);
    float x = distance * std::cos(dc * 0.017453292f) * std::cos(ra * 15.0f * 0.017453292f);
    return distance < 100000.0f && x > -999.0f && x < 999.0f && magnitude != 0.0f;
}
