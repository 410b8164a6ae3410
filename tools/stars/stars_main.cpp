// Converts stellarium-data's Hipparcos stars into the game's catalogue and checks it with the game's reader.
// Usage: df_stars STELLARIUM_DIR OUTPUT   (STELLARIUM_DIR is usually /usr/share/stellarium)
#include "stars_convert.h"

#include "galaxy/galaxy.h"

#include <cstdio>
#include <cstdlib>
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

// Reads the file back with the game's reader: every row accepted, every required star found.
void stars_check(const std::string &path, size_t rows, const std::string &final_path)
{
    gl_galaxy_db = static_cast<GLT_galaxy_db *>(std::calloc(GL_MAX_STARS, sizeof(GLT_galaxy_db)));
    gl_hip_indexes = static_cast<int32_t *>(std::calloc(GL_MAX_HIP_ID, sizeof(int32_t)));
    if (!gl_galaxy_db || !gl_hip_indexes)
        stars_fail("out of memory");
    gldbkv_read_galaxy_file(path.c_str(), gl_galaxy_db);
    if (gl_star_count != rows + 1)
        stars_fail("the game's reader accepted " + std::to_string(gl_star_count - 1) + " of " +
                   std::to_string(rows) + " rows");
    gldb_create_hipparcos_table();
    int found = 0;
    for (int hip : stars_required) {
        if (gl_hip_indexes[hip] < 0)
            stars_fail("required star HIP " + std::to_string(hip) + " is missing");
        ++found;
    }
    std::printf("df_stars: %zu rows written to %s; %d of 24 required stars\n", rows, final_path.c_str(), found);
}

} // namespace

int main(int argc, char **argv)
{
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

    std::string text =
        "   HIP       HD       DM   FL  SUP  CON   GR SP SU LC RA          DEC          PLX(mas)   "
        "MAG NAME   (Hipparcos stars from Debian's stellarium-data, GPL-2+)\n";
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

    const std::string temp = out_path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())))
            stars_fail("cannot write " + temp);
    }
    stars_check(temp, rows, out_path);
    if (std::rename(temp.c_str(), out_path.c_str()) != 0)
        stars_fail("cannot rename " + temp + " to " + out_path);
    return 0;
}
