// Fuzz target of star-system description files: any bytes go through the word reader, the reader,
// the checks and, for a system that passes, the writer and the reader again.
#include "fuzz_support.h"
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "base/maths.h"
#include "geometry/geometry.h"
#include "screens/screens.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The single star the system code can select: gl_galaxy_db points here with gl_star_count 1 and
// gl_sel_star_id 0.
GLT_galaxy_db fz_stars[1];
std::vector<PLT_planet> fz_planets(PL_MAX_PLANETS);

// Fills each global template array and count from the game's shipped folders, 100 slots per set,
// once at start-up.
void fz_load_template_sets()
{
    struct Set {
        TXT_text_temp **temps;
        uint32_t *count;
        const char *folder;
        int32_t type;
    };
    const Set sets[] = {
        {&tx_gas_planet_temp, &tx_gas_planet_count, "planets/gas_giant_templates", -1},
        {&tx_rock_planet_temp, &tx_rock_planet_count, "planets/rock_templates", TX_TERRAIN},
        {&tx_life_planet_temp, &tx_life_planet_count, "planets/life_templates", TX_TERRAIN},
        {&tx_desert_planet_temp, &tx_desert_planet_count, "planets/desert_templates", TX_TERRAIN},
        {&tx_nebula_temp, &tx_nebula_count, "nebula_templates", -1},
    };
    for (const Set &set : sets) {
        auto *temps = new TXT_text_temp[100];
        std::string folder = std::string(DF_GAME_DIR "/textures/") + set.folder;
        txut_load_temp_files(folder.c_str(), 100, set.type, set.count, temps);
        *set.temps = temps;
    }
}

void fz_words(const uint8_t *data, size_t size)
{
    // fmemopen reads the input in place without a copy; it takes a non-const buffer, hence the
    // cast, though the stream is opened read-only.
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!fp)
        return;
    LXT_token token;
    // Tokens are read and dropped until lx_get_token returns non-zero, only to run the word reader
    // over arbitrary bytes.
    while (lx_get_token(fp, gledld_keywords, &token) == 0) {
    }
    std::fclose(fp);
}

// The table as the system builder leaves it before loading.
void fz_clear()
{
    // Every planet is cleared and the random seed reset to 5, so the parse and the later reload
    // each start from the same table and random sequence.
    for (PLT_planet &p : fz_planets)
        pl_clear_planet(&p);
    mt_srand(5);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder())
        std::exit(0); // the seeds are the shipped files and the test fixtures
    const char *const folders[] = {"galaxy", "galaxy/systems", nullptr};
    fz_enter_folder(folders);
    fz_load_template_sets();
    fz_stars[0] = {};
    fz_stars[0].hip_id = 5;
    gl_galaxy_db = fz_stars;
    gl_star_count = 1;
    gl_planets = fz_planets.data();
    gl_sel_star_id = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fz_words(data, size);
    FILE *fp = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!fp)
        return 0;
    fz_clear();
    uint32_t main_count = 0, planet_count = 0;
    int32_t sky = -1, race = 0;
    // The counts start at 0, the sky at -1 and the race at 0; the parser overwrites what it finds.
    int failed = gledld_parse_system_file(fp, fz_planets.data(), &main_count, &planet_count, &sky, &race);
    std::fclose(fp);
    // A non-zero result from either the parser or the verifier ends the run, so only a system that
    // passes both is saved.
    if (failed || gledld_verify_system(0, fz_planets.data(), &main_count, planet_count, race, 1000))
        return 0;
    // The saver takes the planet count and sky template from these globals, so they are set from
    // the parse first.
    glwn_planet_count = planet_count;
    sl_system_state.sky_template = sky;
    gledsv_save_system();
    fz_clear();
    // The reload reads what the saver wrote for system 0, going through the reader a second time.
    gledld_load_system(0, fz_planets.data(), &main_count, &planet_count, &sky, &race, 1000);
    return 0;
}
