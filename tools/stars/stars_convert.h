// The star-catalogue converter: Debian's stellarium-data Hipparcos stars into "galaxy/gal_db.txt".
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int STARS_MAX_HIP = 118322;
constexpr uint16_t STARS_NONE16 = 0xFFFF;
constexpr uint8_t STARS_NONE8 = 0xFF;

// One decoded record of a star file: the brightest record of each Hipparcos number is kept.
struct StarsRecord {
    int hip;
    double ra_hours; // 0 <= ra < 24
    double dec_deg;
    double magnitude;
    int plx;         // 0.01 mas
    int sp_index;    // line of the spectral file
};

// One output row before formatting.
struct StarsRow {
    int hip = 0;
    int64_t hd = -1;
    uint16_t flamsteed = STARS_NONE16, bayer_sup = STARS_NONE16;
    uint16_t constellation = STARS_NONE16, greek = STARS_NONE16;
    uint8_t sp_class = STARS_NONE8, sp_sub = STARS_NONE8, lum = STARS_NONE8;
    double ra_hours = 0.0, dec_deg = 0.0;
    double parallax = 0.0; // mas
    double magnitude = 0.0;
    std::string name; // Latin-1
};

struct StarsDesignation {
    uint16_t flamsteed = STARS_NONE16, bayer_sup = STARS_NONE16;
    uint16_t constellation = STARS_NONE16, greek = STARS_NONE16;
};

// Decodes one star file's bytes into records (keyed by Hipparcos number, brightest kept).
// Returns an empty text on success, else what is wrong with the file.
std::string stars_read_cat(const std::vector<uint8_t> &bytes, std::map<int, StarsRecord> &records);

// The zone geometry of a file level: the direction of a position inside a zone.
void stars_zone_direction(int level, int zone, int32_t x0, int32_t x1, double *ra_hours,
                          double *dec_deg);

// Spectral text into class, subclass and luminosity class (low nibbles; 0xFF unknown).
void stars_parse_spectral(const std::string &text, uint8_t *sp_class, uint8_t *sp_sub, uint8_t *lum);

// name.fab: designations by Hipparcos number.
std::map<int, StarsDesignation> stars_read_designations(const std::string &text);
// star_names.fab: the main common name by Hipparcos number, Latin-1, at most 29 characters.
std::map<int, std::string> stars_read_common_names(const std::string &text);
// cross-id.dat: the Henry Draper number by Hipparcos number.
std::map<int, int64_t> stars_read_cross_ids(const std::string &text);
// UTF-8 to Latin-1; false when a character has no Latin-1 form.
bool stars_utf8_to_latin1(const std::string &in, std::string *out);

// One catalogue line, without its LF.
std::string stars_format_row(const StarsRow &row);
// Whether the game's reader will accept the row, with its single-precision position.
bool stars_row_acceptable(const StarsRow &row);
