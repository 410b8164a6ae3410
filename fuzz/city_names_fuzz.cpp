// Fuzz target of the city names "galaxy/city.txt": read at start-up, then handed to the cities of a
// small system.
#include "fuzz_support.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "systems/systems.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<PLT_planet> fz_planets(4);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder())
        std::exit(0); // the shipped list is the seed
    const char *const folders[] = {"galaxy", nullptr};
    fz_enter_folder(folders);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("galaxy/city.txt", data, size))
        return 0;
    fz_run([] {
        nm_init();
        for (size_t i = 0; i < fz_planets.size(); ++i) {
            fz_planets[i] = PLT_planet{};
            fz_planets[i].seed = static_cast<uint32_t>(i + 11);
            fz_planets[i].city_count = 3;
            fz_planets[i].base_count = 2;
        }
        nm_name_cities(fz_planets.data(), static_cast<uint32_t>(fz_planets.size()));
    });
    return 0;
}
