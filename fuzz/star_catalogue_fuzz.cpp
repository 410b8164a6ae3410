// Fuzz target of the star catalogue "galaxy/gal_db.txt": the table read, the Hipparcos index
// built, every star's name and spectral text made, and a typed name searched for. The first line
// of the input is the typed name; the rest is the catalogue.
#include "fuzz_support.h"
#include "galaxy/galaxy.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<GLT_galaxy_db> fz_table(GL_MAX_STARS);
std::vector<int32_t> fz_hip(GL_MAX_HIP_ID), fz_galactic(GL_MAX_STARS), fz_near(GL_MAX_STARS);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        // The shipped fixture catalogue is a seed of its own; these add typed names in front of it.
        const char text[] =
            "alpha cen\n   HIP       HD       DM   FL  SUP  CON   GR SP SU LC RA          DEC          "
            "PLX(mas)   MAG NAME\n  3821     1206            18 ffff   12    6 46  9  5 00 49 05.15 "
            "+57 48 59.4  167.99   3.45 Achird\n 32349     bf13             9 ffff    e    0 41  1  5 "
            "06 45 08.92 -16 42 58.0  379.21  -1.45 Sirius\n";
        fz_write_seed("typed.txt", reinterpret_cast<const uint8_t *>(text), sizeof text - 1);
        std::exit(0);
    }
    const char *const folders[] = {"galaxy", nullptr};
    fz_enter_folder(folders);
    gl_galaxy_db = fz_table.data();
    gl_hip_indexes = fz_hip.data();
    gl_galactic_indexes = fz_galactic.data();
    gl_near_indexes = fz_near.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const uint8_t *end = static_cast<const uint8_t *>(std::memchr(data, '\n', size));
    size_t typed_length = end ? static_cast<size_t>(end - data) : size;
    if (typed_length > 60)
        return 0;
    char typed[64] = {};
    std::memcpy(typed, data, typed_length);
    size_t rest = end ? size - typed_length - 1 : 0;
    if (!fz_write_file("galaxy/gal_db.txt", end ? end + 1 : data, rest))
        return 0;
    fz_run([&] {
        gldbkv_read_galaxy_file("galaxy/gal_db.txt", gl_galaxy_db);
        gldb_create_hipparcos_table();
        for (uint32_t i = 0; i < gl_star_count; ++i) {
            char text[64];
            gldb_det_star_name(&gl_galaxy_db[i], text, sizeof text);
            gldb_det_spectral_text(&gl_galaxy_db[i], text, sizeof text);
            gldb_det_star_colour(gl_galaxy_db[i].spectra[0].sp_class);
            gldb_det_star_map_size(&gl_galaxy_db[i]);
        }
        gldb_find_star_name(typed);
        char sol[] = "sol";
        gldb_find_star_name(sol);
    });
    return 0;
}
