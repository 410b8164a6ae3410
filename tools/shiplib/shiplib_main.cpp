// Writes the ship template library of designs.txt into the runtime folder's "ship_temps/" with the
// game's own designer, then reads every file back as the ship lists and the Ship Database do,
// prints what they would see and checks that the largest arrival fits the model pools.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "geometry/geometry.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each category is one bit of a design's category value, so category_index maps bit 1 << c to
// index c and any other value to -1.
constexpr int CATEGORIES = 7;
// The most designs an arrival loads per category (bits 1, 2, 4, ... 64), over human and alien systems.
constexpr std::array<int, CATEGORIES> arrival_counts = {2, 4, 5, 1, 4, 5, 1};
// Pool classes up to this one hold ship models; the larger ones are left to the planets.
constexpr int SHIP_CLASSES = 5;

// One line of designs.txt, in the order read_designs reads the fields; write_design copies these
// into the designer's template before saving.
struct Design {
    std::string name;
    uint32_t type, style, texture, seed;
    float velocity, acceleration, deceleration;
    uint32_t turn;
};

// What read_back learns of one saved template; draws and comps are filled in afterwards by main
// from the matching write_design result, and models holds how many pool entries of each class one
// load of the design claimed, at index class - 1.
struct Loaded {
    std::string name;
    uint32_t category;
    uint32_t style;
    uint32_t draws;      // at generation
    uint32_t comps;      // at generation, before weapons
    std::array<int, SP_CLASSES> models{};
};

// Every check calls fail instead of stopping, so one run lists all problems; main turns a nonzero
// count into exit status 1.
int failures = 0;

void fail(const std::string &what)
{
    std::fprintf(stderr, "df_shiplib: %s\n", what.c_str());
    ++failures;
}

// The name becomes both the file name sdsh_<name>.temp and the name stored inside it, and
// read_back skips a file whose stored name does not rebuild its file name; "Temp" is refused
// because sdsh_Temp.temp is left off the ship list.
bool name_ok(const std::string &name)
{
    if (name.empty() || name.size() > static_cast<size_t>(SDSH_NAME_MAX) || name == "Temp")
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-'))
            return false;
    return true;
}

// One design a line: name, type, style, texture, seed, velocity, acceleration, deceleration, turn.
std::vector<Design> read_designs(const char *path)
{
    std::vector<Design> out;
    std::ifstream in(path);
    if (!in) {
        fail(std::string("cannot read ") + path);
        return out;
    }
    std::string line;
    // number counts every line, blank and comment lines included, so a message points at the real
    // line of the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Design d{};
        std::string rest;
        std::string where = std::string(path) + ":" + std::to_string(number) + ": ";
        // Reading one more word after the nine fields catches trailing text, so a short line and a
        // long one get the same message.
        if (!(fields >> d.name >> d.type >> d.style >> d.texture >> d.seed >> d.velocity >>
              d.acceleration >> d.deceleration >> d.turn) ||
            (fields >> rest)) {
            fail(where + "expected nine fields");
            continue;
        }
        // The checks below only report: the design is still added so later duplicate-name checks
        // see it, and main stops before writing anything once failures is nonzero.
        if (!name_ok(d.name))
            fail(where + "name must be 1-30 of A-Z a-z 0-9 _ - and not Temp");
        if (d.type >= static_cast<uint32_t>(SDSH_SHIP_TYPES) || d.style > 1 || d.texture > 14)
            fail(where + "type 0-44, style 0-1 and texture 0-14");
        auto in_range = [](float v) { return v > 0.0f && v <= 100.0f; };
        // Type 6 skips the motion checks; main requires train1 to be of that type, and read_back
        // also excuses it from needing a weapon slot.
        if (d.type != 6 && (!in_range(d.velocity) || !in_range(d.acceleration) ||
                            !in_range(d.deceleration) || d.turn < 1 || d.turn > 200))
            fail(where + "velocity, acceleration and deceleration 1-100, turn 1-200");
        // A name is reported once for each earlier design that already uses it.
        for (const Design &o : out)
            if (o.name == d.name)
                fail(where + "name used twice: " + d.name);
        out.push_back(d);
    }
    return out;
}

// Works in a scratch folder that sees the runtime folder's inputs and output, so that the
// tool's own logs never land beside the game's.
std::string enter_scratch_folder(const char *game)
{
    char absolute[4096];
    // The absolute path lets the links made below work from /tmp; a runtime folder that cannot be
    // found returns an empty string, which leave_scratch_folder ignores.
    if (!realpath(game, absolute)) {
        fail(std::string("cannot find ") + game);
        return "";
    }
    std::string root = absolute;
    // An existing ship_temps folder is accepted (EEXIST); the designer writes templates into it
    // through the link.
    if (mkdir((root + "/ship_temps").c_str(), 0755) != 0 && errno != EEXIST) {
        fail("cannot make " + root + "/ship_temps");
        return "";
    }
    char pattern[] = "/tmp/deepfield_shiplib_XXXXXX";
    // mkdtemp replaces the XXXXXX of pattern in place, so pattern holds the new folder's path
    // afterwards.
    if (!mkdtemp(pattern)) {
        fail("cannot make a scratch folder");
        return "";
    }
    std::string scratch = pattern;
    for (const char *link : {"textures", "objects", "ship_temps"})
        if (symlink((root + "/" + link).c_str(), (scratch + "/" + link).c_str()) != 0)
            fail(std::string("cannot link ") + link);
    // From here every relative path the designer and this tool use, such as ship_temps/ and
    // error_fl.txt, resolves inside the scratch folder.
    if (chdir(scratch.c_str()) != 0)
        fail("cannot enter " + scratch);
    return scratch;
}

void leave_scratch_folder(const std::string &scratch)
{
    if (scratch.empty())
        return;
    // std::remove on a link deletes only the link, not the runtime folder it points to; rmdir then
    // succeeds only if nothing else was left, and its result is ignored.
    for (const char *f : {"textures", "objects", "ship_temps", "error_fl.txt", "warn_fl.txt",
                          "trace_fl.txt", "diag_fl.txt"})
        std::remove((scratch + "/" + f).c_str());
    rmdir(scratch.c_str());
}

// The designer as the game starts it: models pools, bitmap slots, part meshes and weapon models.
void start_designer()
{
    // The logs open first, so error_fl.txt exists for error_entries and main can count only the
    // entries added after start-up.
    ut_start_logs();
    ut_open_diag_log("w");
    mt_create_angle_tables();
    // The poly table is allocated before any model is built; models_in_use scans all
    // SP_POLY_TABLE_SIZE entries of it.
    sp_poly_table = static_cast<SPT_poly_entry *>(
        in_malloc(sizeof(SPT_poly_entry) * SP_POLY_TABLE_SIZE, "Poly Table"));
    // Block c serves size class c + 1 and holds that class's record count of definitions at that
    // class's record size.
    for (int c = 0; c < SP_CLASSES; ++c)
        sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
            sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records, sp_poly_classes[c].label));
    bm_load_bmp_files();
    sd_bsphere_vertex_list = static_cast<SDT_bsphere_vertex *>(
        in_malloc(SD_BSPHERE_LIST_MAX * sizeof(SDT_bsphere_vertex), "Bounding Sphere Vertex List"));
    sd_create_thrust_objects();
    sdsh_init();
    sdwd_create_missile_types();
    sdwd_create_gun_types();
    sdwd_create_beam_weapon_types();
}

// Counts table entries holding a model, per size class 1..SP_CLASSES at index class - 1; entries
// with no model or a class outside that range are not counted.
std::array<int, SP_CLASSES> models_in_use()
{
    std::array<int, SP_CLASSES> n{};
    for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i) {
        const SPT_poly_entry &e = sp_poly_table[i];
        if (e.model && e.size_class >= 1 && e.size_class <= static_cast<uint32_t>(SP_CLASSES))
            ++n[e.size_class - 1];
    }
    return n;
}

int error_entries()
{
    // A missing log reads as empty text and counts 0.
    std::ifstream in("error_fl.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int n = 0;
    // Each entry is counted by its "FUNCTION :" marker; searching again from at + 1 moves on to
    // the next occurrence.
    for (size_t at = text.find("FUNCTION :"); at != std::string::npos; at = text.find("FUNCTION :", at + 1))
        ++n;
    return n;
}

// Replays the generator from start until its state equals end, counting steps, so the result is
// how many mt_rand calls lay between the two states; the caller's state is restored. Example: if
// generation called mt_rand 17 times, the 17th step reaches end and 17 is returned; a gap of more
// than 1000 draws reports 1000.
uint32_t draws_since(uint32_t start, uint32_t end)
{
    uint32_t saved = mt_rand_state;
    mt_rand_state = start;
    uint32_t n = 0;
    for (; n < 1000 && mt_rand_state != end; ++n)
        mt_rand();
    mt_rand_state = saved;
    return n;
}

// What a maintainer does on the design screen: choose, generate, name, rebuild, save.
void write_design(const Design &d, Loaded *made)
{
    sdsh_ship_type_choice = d.type;
    sdsh_texture_choice = d.texture;
    // Seeding right before generation makes each design depend only on its own seed, not on the
    // designs generated before it.
    mt_srand(d.seed);
    uint32_t start = mt_rand_state;
    sdsh_create_ship();
    made->draws = draws_since(start, mt_rand_state);
    made->comps = sdsh_ship_temp.design.comp_count;
    SDSHT_ship_design &design = sdsh_ship_temp.design;
    // Zeroing first pads the name with nul bytes; name_ok has already limited its length to
    // SDSH_NAME_MAX.
    std::memset(design.name, 0, sizeof design.name);
    std::memcpy(design.name, d.name.data(), d.name.size());
    // The style and motion values overwrite what generation chose, and the rebuild then works from
    // the edited template; comps was read before this rebuild.
    sdsh_ship_temp.style = d.style;
    design.max_velocity = d.velocity;
    design.max_acceleration = d.acceleration;
    design.max_deceleration = d.deceleration;
    design.max_rotation = d.turn;
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    if (sdsh_save_ship(d.name.c_str()) != 0)
        fail("cannot save " + d.name);
}

std::vector<std::string> template_files()
{
    std::vector<std::string> names;
    if (DIR *dir = opendir("ship_temps")) {
        while (dirent *e = readdir(dir)) {
            std::string n = e->d_name;
            // Keeps names of the form sdsh_<name>.temp with a non-empty name: five characters of
            // prefix, five of suffix, at least one between.
            if (n.size() > 10 && n.compare(0, 5, "sdsh_") == 0 && n.compare(n.size() - 5, 5, ".temp") == 0)
                names.push_back(n);
        }
        closedir(dir);
    }
    // Sorting fixes the report order and lets main look up each expected file with binary_search.
    std::sort(names.begin(), names.end());
    return names;
}

int category_index(uint32_t bits)
{
    for (int c = 0; c < CATEGORIES; ++c)
        if (bits == (1u << c))
            return c;
    return -1;
}

// Reads every file back: the list lines the start-up writes, then each design through the loader,
// measured by the models it claims.
std::vector<Loaded> read_back(const std::vector<Design> &designs, const std::vector<std::string> &files)
{
    std::vector<Loaded> out;
    // One design buffer is reused for every file and zeroed before each load.
    auto slot = std::make_unique<SDSHT_ship_design>();
    for (const std::string &file : files) {
        std::string path = "ship_temps/" + file;
        char name[SDSH_NAME_MAX + 1] = {};
        // A value the header does not supply stays SDSH_ABSENT; an absent category suppresses the
        // SHIP line and prints as 00 in report.
        uint32_t category = SDSH_ABSENT, style = SDSH_ABSENT;
        sdsh_det_ship_file_char(path.c_str(), name, &category, &style);
        // The Temp and train1 files are left off the list, so only the other files print a SHIP
        // line: style, then category, in hex, then the path.
        bool listed = file != "sdsh_Temp.temp" && file != "sdsh_train1.temp";
        if (listed && category != SDSH_ABSENT)
            std::printf("SHIP %2.2x %2.2x %s\n", style, category, path.c_str());
        // The loader is given the stored name, not the file name, so a file whose stored name
        // differs is skipped before loading.
        if ("sdsh_" + std::string(name) + ".temp" != file) {
            fail(path + " holds the design name \"" + name + "\": the ship lists could not load it");
            continue;
        }
        struct stat st{};
        if (stat(path.c_str(), &st) != 0 || st.st_size != static_cast<off_t>(SDSH_TEMP_BYTES))
            fail(path + " is not " + std::to_string(SDSH_TEMP_BYTES) + " bytes");
        Loaded l{};
        l.name = name;
        l.category = category;
        l.style = style;
        // The style from designs.txt takes the place of the one read from the file header.
        for (const Design &d : designs)
            if (d.name == l.name)
                l.style = d.style;
        // The pool counts differ before and after the load by exactly what this design claims;
        // models held by start-up and earlier designs cancel out.
        std::array<int, SP_CLASSES> before = models_in_use();
        std::memset(slot.get(), 0, sizeof *slot);
        sdsh_load_ship_design(name, slot.get());
        std::array<int, SP_CLASSES> after = models_in_use();
        for (int c = 0; c < SP_CLASSES; ++c)
            l.models[c] = after[c] - before[c];
        // Written as !(x > 0) so a NaN radius fails as well.
        if (!(slot->radius > 0.0f))
            fail(l.name + ": radius not positive");
        if (slot->comp_count > static_cast<uint32_t>(SDSH_MAX_COMPS))
            fail(l.name + ": more than 100 components");
        bool armed = false;
        // A design is armed when any weapon position has a kind other than SDSH_NONE16; type 6 is
        // exempt, as in read_designs.
        for (const SDSHT_weapon_pos &w : slot->weapons)
            armed = armed || w.kind != SDSH_NONE16;
        if (slot->ship_type != 6 && !armed)
            fail(l.name + ": no weapon slot");
        sdsh_delete_ship_pd_ids(slot.get());
        // Every arrival frees and reloads its designs: a model left behind would pile up.
        if (models_in_use() != before)
            fail(l.name + ": models stay claimed after the design is freed");
        out.push_back(l);
    }
    return out;
}

void report(const std::vector<Design> &designs, std::vector<Loaded> &loaded,
            const std::array<int, SP_CLASSES> &baseline)
{
    for (const Loaded &l : loaded) {
        // A loaded name not found in designs prints type 0.
        uint32_t type = 0;
        for (const Design &d : designs)
            if (d.name == l.name)
                type = d.type;
        std::printf("DESIGN %-12s type %2u category %2.2x draws %2u components %2u models",
                    l.name.c_str(), type, l.category == SDSH_ABSENT ? 0 : l.category, l.draws,
                    l.comps);
        for (int c = 0; c < SHIP_CLASSES; ++c)
            std::printf(" %d", l.models[c]);
        std::printf("\n");
    }

    // Designs whose category is not a single bit are left out of these counts.
    std::array<int, CATEGORIES> count{};
    int human_large = 0, alien_large = 0;
    for (const Loaded &l : loaded) {
        int c = category_index(l.category);
        if (c < 0)
            continue;
        ++count[c];
        // Category 0x01 is tallied per style: a nonzero style counts as alien, zero as human.
        if (c == 0)
            ++(l.style ? alien_large : human_large);
    }
    for (int c = 0; c < CATEGORIES; ++c) {
        std::printf("CATEGORY %2.2x %d designs (at least %d)\n", 1u << c, count[c], arrival_counts[c]);
        if (count[c] < arrival_counts[c])
            fail("category " + std::to_string(1u << c) + " holds too few designs");
    }
    if (human_large < 2 || alien_large < 2)
        fail("category 01 needs 2 designs of each style");

    // The largest arrival: per category its count of the largest designs, then the player's and
    // the carried design as the largest of all, on top of what the start-up itself claimed.
    std::array<int, SP_CLASSES> worst = baseline;
    // For each pool class the worst case is the start-up baseline, plus twice the largest single
    // design, plus per category the arrival_counts[c] largest designs of that category.
    for (int k = 0; k < SHIP_CLASSES; ++k) {
        int largest = 0;
        for (const Loaded &l : loaded)
            largest = std::max(largest, l.models[k]);
        worst[k] += 2 * largest;
        for (int c = 0; c < CATEGORIES; ++c) {
            std::vector<int> sizes;
            for (const Loaded &l : loaded)
                if (category_index(l.category) == c)
                    sizes.push_back(l.models[k]);
            std::sort(sizes.rbegin(), sizes.rend());
            // A category with fewer designs than its count repeats its largest: a category needing
            // 4 whose sizes sort to {9, 7} adds 9 + 7 + 9 + 9 = 34; an empty category adds
            // nothing.
            for (int i = 0; i < arrival_counts[c] && !sizes.empty(); ++i)
                worst[k] += i < static_cast<int>(sizes.size()) ? sizes[i] : sizes[0];
        }
        std::printf("POOL %-18s start-up %4d worst arrival %4d of %4u\n", sp_poly_classes[k].label,
                    baseline[k], worst[k], sp_poly_classes[k].records);
        // records is the pool's capacity, so any worst case above it fails.
        if (worst[k] > static_cast<int>(sp_poly_classes[k].records))
            fail(std::string("the largest arrival overflows ") + sp_poly_classes[k].label);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: df_shiplib DESIGNS RUNTIME_FOLDER\n");
        return 2;
    }
    std::vector<Design> designs = read_designs(argv[1]);
    bool redure = false, train = false;
    for (const Design &d : designs) {
        // Redure must be style 0 with a type that sdsh_det_ship_category places in category 0x04;
        // train1 must be type 6.
        redure = redure || (d.name == "Redure" && d.style == 0 &&
                            sdsh_det_ship_category(d.type, d.style) == 4);
        train = train || (d.name == "train1" && d.type == 6);
    }
    if (!redure || !train)
        fail("the list needs \"Redure\" (a small type of style 0) and \"train1\" (type 6)");
    // Every type from 0 to SDSH_SHIP_TYPES - 1 needs at least one design.
    std::array<bool, SDSH_SHIP_TYPES> types{};
    for (const Design &d : designs)
        types[d.type] = true;
    for (int t = 0; t < SDSH_SHIP_TYPES; ++t)
        if (!types[t])
            fail("no design of type " + std::to_string(t));
    // Nothing in the runtime folder is touched until designs.txt passes every check.
    if (failures)
        return 1;

    std::string scratch = enter_scratch_folder(argv[2]);
    if (failures) {
        leave_scratch_folder(scratch);
        return 1;
    }
    start_designer();
    // Baseline and error count are taken after start-up, so report and the final check see only
    // what writing and reading the designs added.
    std::array<int, SP_CLASSES> baseline = models_in_use();
    int start_errors = error_entries();

    // made is indexed like designs, which lets the loop below copy results by matching index.
    std::vector<Loaded> made(designs.size());
    for (size_t i = 0; i < designs.size(); ++i)
        write_design(designs[i], &made[i]);

    std::vector<std::string> files = template_files();
    // Each design must have produced its own file in the sorted list.
    for (const Design &d : designs)
        if (!std::binary_search(files.begin(), files.end(), "sdsh_" + d.name + ".temp"))
            fail("sdsh_" + d.name + ".temp was not written");
    std::vector<Loaded> loaded = read_back(designs, files);
    // draws and comps are measured at generation, which read_back cannot repeat, so they are
    // copied by name.
    for (Loaded &l : loaded)
        for (size_t i = 0; i < designs.size(); ++i)
            if (designs[i].name == l.name) {
                l.draws = made[i].draws;
                l.comps = made[i].comps;
            }
    report(designs, loaded, baseline);

    int errors = error_entries() - start_errors;
    if (errors > 0) {
        // The whole log goes to stderr, start-up entries included.
        fail(std::to_string(errors) + " error entries while writing and reading the designs:");
        std::ifstream in("error_fl.txt");
        std::fprintf(stderr, "%s", std::string((std::istreambuf_iterator<char>(in)), {}).c_str());
    }
    ut_close_diag_log();
    // Removing the scratch folder deletes only its links and logs; the templates stay in the
    // runtime folder's ship_temps.
    leave_scratch_folder(scratch);
    std::printf("%zu designs written, %zu files read back, %d failures\n", designs.size(),
                loaded.size(), failures);
    return failures ? 1 : 0;
}
