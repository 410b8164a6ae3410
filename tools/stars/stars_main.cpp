// Converts star data into the game's catalogue and checks it with the game's reader.
// Usage: df_stars STELLARIUM_DIR OUTPUT   (STELLARIUM_DIR is usually /usr/share/stellarium)
//        df_stars --hipparcos MAIN_FILE [DESIGNATION_FILE [NAME_FILE]] OUTPUT
//        df_stars --csv STAR_LIST OUTPUT
#include "stars_convert.h"

#include "galaxy/galaxy.h"
#include "base/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The start star, the alien home star and the border stars that the game looks up by number.
const int stars_required[24] = {3821,  59803, 60866, 54400, 60994, 63257, 64150, 64262,
                                63467, 59827, 61633, 55705, 55013, 60965, 54418, 61329,
                                64895, 64754, 65121, 62016, 61878, 61632, 56489, 57688};

[[noreturn]] void stars_fail(const std::string &message)
{
    std::fprintf(stderr, "df_stars: %s\n", message.c_str());
    std::exit(1);
}

std::string stars_load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        stars_fail("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> stars_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void stars_alloc_tables()
{
    if (!gl_galaxy_db)
        gl_galaxy_db = static_cast<GLT_galaxy_db *>(std::calloc(GL_MAX_STARS, sizeof(GLT_galaxy_db)));
    if (!gl_hip_indexes)
        gl_hip_indexes = static_cast<int32_t *>(std::calloc(GL_MAX_HIP_ID, sizeof(int32_t)));
    if (!gl_galaxy_db || !gl_hip_indexes)
        stars_fail("out of memory");
}

// Reads the file back with the game's reader: every row accepted and, for the full catalogue, every
// required star found.
void stars_check(const std::string &path, size_t rows, const std::string &final_path, bool full = true)
{
    stars_alloc_tables();
    gldbkv_read_galaxy_file(path.c_str(), gl_galaxy_db);
    if (gl_star_count != rows + 1)
        stars_fail("the game's reader accepted " + std::to_string(gl_star_count - 1) + " of " +
                   std::to_string(rows) + " rows");
    if (!full) {
        std::printf("df_stars: %zu rows written to %s\n", rows, final_path.c_str());
        return;
    }
    gldb_create_hipparcos_table();
    int found = 0;
    for (int hip : stars_required) {
        if (gl_hip_indexes[hip] < 0)
            stars_fail("required star HIP " + std::to_string(hip) + " is missing");
        ++found;
    }
    std::printf("df_stars: %zu rows written to %s; %d of 24 required stars\n", rows, final_path.c_str(), found);
}

const char *const stars_header =
    "   HIP       HD       DM   FL  SUP  CON   GR SP SU LC RA          DEC          PLX(mas)   "
    "MAG NAME";

// Writes the text beside the output, checks it with the game's reader and puts it in place.
void stars_write(const std::string &text, size_t rows, const std::string &out_path, bool full)
{
    const std::string temp = out_path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())))
            stars_fail("cannot write " + temp);
    }
    stars_check(temp, rows, out_path, full);
    if (std::rename(temp.c_str(), out_path.c_str()) != 0)
        stars_fail("cannot rename " + temp + " to " + out_path);
}

// A code the readers derived (0xF in the high nibble) is written as unknown, so the game derives
// it again; a read one keeps its low nibble, as the catalogue carries no more.
uint8_t stars_code(uint8_t code)
{
    if (code == STARS_NONE8 || (code & 0xF0) == 0xF0)
        return STARS_NONE8;
    return static_cast<uint8_t>(code & 0x0F);
}

// The star table the construction readers filled, as catalogue rows in Hipparcos order; the Sun and
// stars without a positive parallax are left out.
void stars_write_table(const std::string &out_path)
{
    std::map<int, StarsRow> rows;
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        const GLT_galaxy_db &s = gl_galaxy_db[i];
        if (s.hip_id <= 0 || rows.count(s.hip_id))
            continue;
        StarsRow row;
        row.hip = s.hip_id;
        row.hd = s.hd_id;
        row.flamsteed = s.flamsteed;
        row.bayer_sup = s.bayer_sup;
        row.constellation = s.constellation;
        row.greek = s.greek;
        row.sp_class = s.spectra[0].sp_class;
        row.sp_sub = stars_code(s.spectra[0].sp_sub);
        row.lum = stars_code(s.spectra[0].lum_class);
        row.ra_hours = s.ra;
        row.dec_deg = s.dc;
        row.parallax = s.distance != 0.0f ? 1000.0 / static_cast<double>(s.distance) : 0.0;
        row.magnitude = s.app_mag;
        row.name = std::string(s.name, strnlen(s.name, sizeof s.name));
        if (stars_row_acceptable(row))
            rows[row.hip] = row;
    }
    std::string text = std::string(stars_header) + "\n";
    for (const auto &[hip, row] : rows)
        text += stars_format_row(row) + "\n";
    stars_write(text, rows.size(), out_path, false);
}

// The construction readers' modes: a Hipparcos main file with its optional designation and name
// files, or a comma-separated star list.
int stars_convert_other(int argc, char **argv)
{
    const std::string mode = argv[1];
    stars_alloc_tables();
    // The readers trace into diag_fl.txt and log a fatal error into error_fl.txt before ending
    // the tool with a failing status.
    ut_start_logs();
    ut_open_diag_log("w");
    ut_fatal_hook = [] { std::fprintf(stderr, "df_stars: fatal error, see error_fl.txt\n"); };
    if (mode == "--hipparcos" && argc >= 4 && argc <= 6) {
        gldbhp_read_galaxy_file(argv[2], gl_galaxy_db);
        gldb_create_hipparcos_table();
        if (argc >= 5)
            gldbhp_add_designations(argv[3], gl_galaxy_db);
        if (argc == 6)
            gldbhp_add_common_name(argv[4], gl_galaxy_db);
    } else if (mode == "--csv" && argc == 4) {
        gldbpk_read_galaxy_file(argv[2], gl_galaxy_db);
    } else {
        stars_fail("usage: df_stars STELLARIUM_DIR OUTPUT | --hipparcos MAIN [DESIGNATIONS [NAMES]] OUTPUT | "
                   "--csv LIST OUTPUT");
    }
    stars_write_table(argv[argc - 1]);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && argv[1][0] == '-' && argv[1][1] == '-')
        return stars_convert_other(argc, argv);
    if (argc != 3)
        stars_fail("usage: df_stars STELLARIUM_DIR OUTPUT");
    const std::string root = argv[1];
    const std::string out_path = argv[2];
    const std::string stars = root + "/stars/default/";

    std::map<int, StarsRecord> records;
    for (const char *name : {"stars_0_0v0_8.cat", "stars_1_0v0_8.cat", "stars_2_0v0_8.cat"}) {
        std::string bytes = stars_load(stars + name);
        std::string problem = stars_read_cat(std::vector<uint8_t>(bytes.begin(), bytes.end()), records);
        if (!problem.empty())
            stars_fail(stars + name + ": " + problem);
    }
    const std::vector<std::string> spectra = stars_lines(stars_load(stars + "stars_hip_sp_0v0_4.cat"));
    const auto hd = stars_read_cross_ids(stars_load(stars + "cross-id.dat"));
    const auto designations = stars_read_designations(stars_load(stars + "name.fab"));
    const auto names = stars_read_common_names(stars_load(root + "/skycultures/western/star_names.fab"));

    std::string text = std::string(stars_header) + "   (Hipparcos stars from Debian's stellarium-data, GPL-2+)\n";
    size_t rows = 0;
    for (const auto &[hip, rec] : records) {
        if (rec.sp_index < 0 || static_cast<size_t>(rec.sp_index) >= spectra.size())
            stars_fail("HIP " + std::to_string(hip) + " has spectral index " +
                       std::to_string(rec.sp_index) + " beyond the " + std::to_string(spectra.size()) +
                       " lines of stars_hip_sp_0v0_4.cat");
        StarsRow row;
        row.hip = hip;
        row.ra_hours = rec.ra_hours;
        row.dec_deg = rec.dec_deg;
        row.parallax = rec.plx / 100.0;
        row.magnitude = rec.magnitude;
        stars_parse_spectral(spectra[rec.sp_index], &row.sp_class, &row.sp_sub, &row.lum);
        if (auto it = hd.find(hip); it != hd.end())
            row.hd = it->second;
        if (auto it = designations.find(hip); it != designations.end()) {
            row.flamsteed = it->second.flamsteed;
            row.bayer_sup = it->second.bayer_sup;
            row.constellation = it->second.constellation;
            row.greek = it->second.greek;
        }
        if (auto it = names.find(hip); it != names.end())
            row.name = it->second;
        if (!stars_row_acceptable(row))
            continue;
        text += stars_format_row(row) + "\n";
        ++rows;
    }

    stars_write(text, rows, out_path, true);
    return 0;
}
