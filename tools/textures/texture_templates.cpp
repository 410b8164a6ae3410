// Texture template generator: writes the template sets described in the parameter text into the
// runtime folder with the game's own template writer, checks what it wrote, and renders previews.
//
//   texture_templates write PARAMS GAME_DIR      the sets, and the designer's empty folder
//   texture_templates check PARAMS GAME_DIR      the sets on disk against the parameters and the rules
//   texture_templates preview GAME_DIR OUT_DIR   a BMP of every template at 256 and 512
#include "base/maths.h"
#include "base/read_line.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "systems/systems.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads the parameter text into template records, each built from designer defaults or an earlier
// template and checked line by line and again at its "end", then either writes them, checks them
// or renders previews. Write mode makes and empties every set folder before the game's template
// writer stores each template. Check mode compares each file byte for byte with the encoding of
// its parameters, then loads the sets through the designer's start-up and tests the counts and the
// rock templates' two sizes. Check and preview run inside a scratch folder linked to the runtime
// textures, entered before the work and left after it. Any parse or file error ends the process at
// once with status 1.
struct Field {
    const char *name;
    size_t offset;
    bool is_float;
    double low, high; // the designer's range
};

// set_field copies 4 bytes to the member's offset, so every member listed with these macros is
// taken to be a 4-byte uint32_t or float inside TXT_temp_layer.
#define TXF(name, low, high) {#name, offsetof(TXT_temp_layer, name), false, low, high}
#define TXF_F(name, low, high) {#name, offsetof(TXT_temp_layer, name), true, low, high}

// The field words a parameter line may use, searched in order by set_field; a value outside its
// range stops the run, so "octaves 9" fails while "octaves 8" is stored.
const Field FIELDS[] = {
    TXF(noise_type, 0, 3), TXF_F(freq_down_variation, 0, 0.1), TXF_F(freq_up_variation, 0, 0.1),
    TXF_F(amplitude_variation, 0, 5), TXF(palette_variation, 0, 1), TXF(line_variation, 0, 8),
    TXF_F(frequency, 0.0001, 0.2), TXF_F(amplitude, 0, 5), TXF(seed, 0, 65535), TXF(octaves, 1, 8),
    TXF_F(persistence, 0, 1), TXF(smooth_noise, 0, 1), TXF_F(low_step, 0, 1), TXF_F(high_step, 0, 1),
    TXF(tileable, 0, 1), TXF(sphere, 0, 1), TXF(linear_interp, 0, 1), TXF(cosine_interp, 0, 1),
    TXF(line_count, 0, 8), TXF(clamp, 0, 1), TXF(abs_clamp, 0, 1), TXF(norm_clamp, 0, 1), TXF(step_pass, 0, 1),
    TXF(smooth_step_pass, 0, 1), TXF_F(voronoi_frequency, 0.0001, 0.2), TXF_F(cell_weight, 0, 0.5),
    TXF(manhattan, 0, 1), TXF(chebyshev, 0, 1), TXF(dual_distance, 0, 1), TXF(thin_lines, 0, 1),
    TXF(pole_fade, 0, 1), TXF(large_vortex, 0, 1), TXF(small_vortex, 0, 1), TXF(large_bulge, 0, 1),
    TXF(small_bulge, 0, 1), TXF(sine_shade, 0, 1), TXF(vortex_size, 0, 64), TXF(bulge_size, 0, 64),
    TXF(ripple_width, 0, 256), TXF(ripple_height, 0, 128), TXF(band_jitter, 0, 255), TXF(centred, 0, 1),
    TXF(fade, 0, 1), TXF_F(streak_blend, 0, 1), TXF_F(streak_length, 0, 0.1), TXF_F(streak_power, 0, 0.01),
    TXF_F(spot_size, 0, 0.1), TXF_F(spot_red, 0, 1), TXF_F(spot_green, 0, 1), TXF_F(spot_blue, 0, 1),
    TXF(reflect, 0, 1), TXF_F(jitter, 0, 1), TXF_F(lacunarity, 0.1, 10), TXF_F(start_beach, 0, 1),
    TXF_F(start_grass, 0, 1), TXF_F(start_tundra, 0, 1), TXF_F(start_rock, 0, 1), TXF_F(start_snow, 0, 1),
};

// One template file; required_type comes from the third word of its "folder" line and is compared
// with layer 0's noise_type at "end".
struct Template {
    std::string folder; // under the runtime folder
    std::string file;   // "temp_<name>.tmp"
    int required_type;  // -1 any
    TXT_text_temp temp;
};

// Folders are kept in the order their "folder" or "suns" lines appear, once per line, so a folder
// named twice is listed twice.
struct Params {
    std::vector<Template> templates;
    std::vector<std::string> folders;
    std::vector<std::string> sun_files; // in the order the game reads them
};

[[noreturn]] void fail(const char *what, const char *detail, int line)
{
    std::fprintf(stderr, "texture_templates: %s: %s (line %d)\n", what, detail, line);
    std::exit(1);
}

// The designer's defaults: a tileable one-octave clamped Perlin layer over grey bands.
void default_layer(TXT_temp_layer *l, uint32_t size)
{
    // Zeroing first leaves every member not set below at 0, which finish_template then sees, for
    // example all five terrain thresholds at 0.
    std::memset(l, 0, sizeof *l);
    l->width = l->height = size;
    l->frequency = l->voronoi_frequency = 0.05f;
    l->amplitude = 0.4f;
    l->cell_weight = 0.04f;
    l->octaves = 1;
    l->persistence = 0.5f;
    l->lacunarity = 2.0f;
    l->high_step = 1.0f;
    l->tileable = 1;
    l->cosine_interp = 1;
    l->clamp = 1;
    // Two bands at positions 0 and 1 let a layer that never gets a "band" line pass the 0-to-1
    // check at "end".
    l->band_count = 2;
    l->bands[0] = {0.0f, 0.0f, 0.0f, 0.0f};
    l->bands[1] = {1.0f, 160.0f, 160.0f, 160.0f};
}

void set_field(TXT_temp_layer *l, const char *name, const char *value, int line)
{
    for (const Field &f : FIELDS) {
        if (std::strcmp(f.name, name) != 0)
            continue;
        char *end = nullptr;
        double v = std::strtod(value, &end);
        // The whole value must parse and the range is tested on the double before any cast, so an
        // integer field given "65535.9" for seed passes and is stored as 65535.
        if (end == value || *end || v < f.low || v > f.high)
            fail("value outside the designer range", name, line);
        uint8_t *at = reinterpret_cast<uint8_t *>(l) + f.offset;
        if (f.is_float) {
            float x = static_cast<float>(v);
            std::memcpy(at, &x, 4);
        } else {
            // Integer fields are truncated toward zero: "2.7" for octaves stores 2.
            uint32_t x = static_cast<uint32_t>(v);
            std::memcpy(at, &x, 4);
        }
        return;
    }
    fail("unknown field", name, line);
}

void finish_template(Template *t, int line)
{
    // Every layer is checked, used or not, so defaults must pass too; a terrain layer left with
    // its thresholds at 0 fails because 0 < 0 is false.
    for (const TXT_temp_layer &l : t->temp.layers) {
        if (l.band_count < 2 || l.bands[0].position != 0.0f || l.bands[l.band_count - 1].position != 1.0f)
            fail("bands must run from 0 to 1", t->file.c_str(), line);
        for (uint32_t b = 1; b < l.band_count; b++)
            if (l.bands[b].position < l.bands[b - 1].position)
                fail("band positions must not decrease", t->file.c_str(), line);
        if (l.noise_type == TX_TERRAIN &&
            !(l.start_beach < l.start_grass && l.start_grass < l.start_tundra && l.start_tundra < l.start_rock &&
              l.start_rock < l.start_snow))
            fail("terrain thresholds out of order", t->file.c_str(), line);
    }
    if (t->required_type >= 0 && t->temp.layers[0].noise_type != static_cast<uint32_t>(t->required_type))
        fail("first layer of the wrong type for its set", t->file.c_str(), line);
    bool used = false;
    // Rows start with mix and copy_out but no use flags, so a template fails here unless some
    // "row" line names at least one of use0 to use3.
    for (const TXT_blend_row &row : t->temp.rows)
        for (uint32_t u : row.use_layer)
            used = used || u;
    if (!used)
        fail("no blend row uses a layer", t->file.c_str(), line);
}

// The parameter text, read with the game's own line reader: "#" lines are comments.
Params read_params(const char *path)
{
    FILE *fp = std::fopen(path, "r");
    if (!fp)
        fail("cannot open", path, 0);
    Params params;
    std::string folder;
    int required_type = -1;
    bool sun = false;
    Template *current = nullptr;
    TXT_temp_layer *layer = nullptr;
    std::set<std::string> bands_started;
    char buffer[IN_LINE_SIZE];
    int line = 0;
    while (in_read_line(fp, buffer) == 0) {
        line++;
        char word[64] = "", a[128] = "", b[64] = "", c[64] = "", d[64] = "";
        // At most five words are taken; a missing word stays empty and n counts only the words
        // found.
        int n = std::sscanf(buffer, "%63s %127s %63s %63s %63s", word, a, b, c, d);
        std::string w = word;
        if (w == "folder" || w == "suns") {
            if (n < 2)
                fail("folder needs a path", buffer, line);
            folder = a;
            // A "suns" line never requires a first-layer type, and the templates under it are also
            // listed as sun files; a plain "folder" line with a third word requires that type by
            // number.
            sun = w == "suns";
            required_type = (!sun && n >= 3) ? std::atoi(b) : -1;
            params.folders.push_back(folder);
        } else if (w == "template") {
            if (n < 3 || folder.empty() || !txut_valid_temp_name(a))
                fail("template needs a folder, a name and a size", buffer, line);
            uint32_t size = static_cast<uint32_t>(std::atoi(b));
            if (size != 256 && size != 512)
                fail("stored sizes are 256 or 512", buffer, line);
            Template t;
            t.folder = folder;
            t.file = std::string("temp_") + a + ".tmp";
            t.required_type = required_type;
            std::memset(&t.temp, 0, sizeof t.temp);
            for (TXT_temp_layer &l : t.temp.layers)
                default_layer(&l, size);
            for (TXT_blend_row &row : t.temp.rows) {
                row.mix = 1;
                row.copy_out = 1;
            }
            // "like" copies the whole earlier template, layers, rows and name, then restores this
            // template's size; the match is by file name across all folders, and when several
            // match the last one wins.
            if (n >= 5 && std::string(c) == "like") {
                bool found = false;
                for (const Template &o : params.templates)
                    if (o.file == std::string("temp_") + d + ".tmp") {
                        t.temp = o.temp;
                        for (TXT_temp_layer &l : t.temp.layers)
                            l.width = l.height = size;
                        found = true;
                    }
                if (!found)
                    fail("like names no earlier template", buffer, line);
            }
            // The name is rewritten after any copy so it is always this line's name, cut to 31
            // characters and zero-padded.
            std::memset(t.temp.name, 0, sizeof t.temp.name);
            std::snprintf(t.temp.name, sizeof t.temp.name, "%.31s", a);
            // Duplicates are refused only within one folder; the same name in two folders is
            // allowed.
            for (const Template &o : params.templates)
                if (o.folder == t.folder && o.file == t.file)
                    fail("duplicate template", a, line);
            if (sun)
                params.sun_files.push_back(folder + "/" + t.file);
            params.templates.push_back(t);
            // current and layer point into the vector and are taken again after every push_back,
            // since a push_back may move its elements.
            current = &params.templates.back();
            layer = &current->temp.layers[0];
            // Clearing the record of started layers makes the first "band" line of each layer in
            // this template replace its default bands.
            bands_started.clear();
        } else if (!current) {
            fail("settings before any template", buffer, line);
        } else if (w == "layer") {
            int k = std::atoi(a);
            if (k < 0 || k > 3)
                fail("layers are 0-3", buffer, line);
            layer = &current->temp.layers[k];
        } else if (w == "band") {
            if (n < 5)
                fail("band needs position, red, green and blue", buffer, line);
            // The key is the layer's index; only its first "band" line empties the bands, so
            // returning to a layer later appends to its list.
            std::string key = std::to_string(layer - current->temp.layers);
            if (!bands_started.count(key)) {
                layer->band_count = 0;
                std::memset(layer->bands, 0, sizeof layer->bands);
                bands_started.insert(key);
            }
            if (layer->band_count >= TX_MAX_BANDS_USED)
                fail("too many bands", buffer, line);
            layer->bands[layer->band_count++] = {std::strtof(a, nullptr), std::strtof(b, nullptr),
                                                 std::strtof(d, nullptr), std::strtof(c, nullptr)};
        } else if (w == "row") {
            int j = std::atoi(a);
            if (j < 0 || j > 2)
                fail("rows are 0-2", buffer, line);
            TXT_blend_row &row = current->temp.rows[j];
            // The nine switches are taken as nine consecutive uint32_t members starting at
            // use_layer[0]; all are cleared, so a "row" line gives the row's whole setup, as in
            // "row 1 use0 use2 mix copy_out".
            std::memset(&row.use_layer[0], 0, 9 * sizeof(uint32_t));
            const char *names[9] = {"use0", "use1", "use2", "use3", "mix", "multiply", "copy_out", "mix_out",
                                    "multiply_out"};
            // The switch words are read from just after the row index, skipping the "row" word and
            // the index itself.
            char *rest = buffer + std::strlen(word);
            rest = std::strstr(rest, a) + std::strlen(a);
            for (char *tok = std::strtok(rest, " \t\r\n"); tok; tok = std::strtok(nullptr, " \t\r\n")) {
                int found = -1;
                for (int s = 0; s < 9; s++)
                    if (std::strcmp(tok, names[s]) == 0)
                        found = s;
                if (found < 0)
                    fail("unknown row switch", tok, line);
                (&row.use_layer[0])[found] = 1;
            }
        } else if (w == "end") {
            finish_template(current, line);
            current = nullptr;
        } else {
            // Any other word is a field name set on the current layer, which is layer 0 until a
            // "layer" line chooses another.
            if (n < 2)
                fail("a field needs a value", buffer, line);
            set_field(layer, word, a, line);
            if (w == "noise_type" && std::string(a) == "3" && layer != &current->temp.layers[0])
                fail("Terrain is offered on the first layer only", buffer, line);
        }
    }
    std::fclose(fp);
    // A file that ends inside a template fails even though every line before it was accepted.
    if (current)
        fail("template without end", current->file.c_str(), line);
    return params;
}

// Makes each prefix in turn, as "a", "a/b" and then "a/b/c" for "a/b/c"; folders that already
// exist are accepted, and the empty prefix of an absolute path is skipped.
int make_folder(const std::string &path)
{
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        partial = path.substr(0, slash);
        if (!partial.empty() && mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return 1;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return 0;
}

// Old templates left in a set folder would join the set: the folders hold exactly the parameters.
void clear_folder(const std::string &folder)
{
    // A folder that does not exist yet has nothing to clear; only names ending in ".tmp" with at
    // least one character before it are removed, other files stay.
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    while (dirent *entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            stale.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string &path : stale)
        std::remove(path.c_str());
}

// Every folder is made and emptied before the first template is written, so a template is never
// removed by a later folder's clearing.
int write_sets(const Params &params, const std::string &game)
{
    for (const std::string &folder : params.folders) {
        if (make_folder(game + "/" + folder))
            fail("cannot make folder", folder.c_str(), 0);
        clear_folder(game + "/" + folder);
    }
    if (make_folder(game + "/textures/templates"))
        fail("cannot make folder", "textures/templates", 0);
    for (const Template &t : params.templates) {
        std::string path = game + "/" + t.folder + "/" + t.file;
        if (txut_write_temp_file(path.c_str(), &t.temp) != 0)
            fail("cannot write", path.c_str(), 0);
    }
    return 0;
}

// The designer's records, slots and scratch map, as the game's start-up makes them.
void start_designer()
{
    // check_sets and preview_sets read the tx_ set counts and templates only after this call, with
    // the seven texture sizes and surface size set first.
    mt_create_angle_tables();
    const uint32_t sizes[7] = {512, 256, 512, 512, 512, 512, 512};
    std::memcpy(in_video_settings.text_size, sizes, sizeof sizes);
    in_video_settings.surface_text_size = 1024;
    txwn_window_init();
}

bool same_file(const std::string &path, const TXT_text_temp &temp)
{
    // The read buffer is one byte longer than the encoding, so a file with extra bytes reads more
    // than the expected size and is reported.
    std::vector<uint8_t> want(TX_TEMP_FILE_SIZE), have(TX_TEMP_FILE_SIZE + 1);
    txut_encode_temp(&temp, want.data());
    FILE *fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return false;
    size_t got = std::fread(have.data(), 1, have.size(), fp);
    std::fclose(fp);
    return got == want.size() && std::memcmp(want.data(), have.data(), want.size()) == 0;
}

// Rock planets are drawn as sphere maps at every texture size: 256 and 512 must agree exactly.
bool sphere_sizes_agree(const TXT_text_temp &temp)
{
    // Static, so the two maps and lattices are made once per call site and reused for every rock
    // template; both sizes use the same seed, 77.
    static TXT_text_layer small, large;
    static BMT_texture small_map, large_map;
    static float small_lattice[TX_LATTICE_SIZE], large_lattice[TX_LATTICE_SIZE];
    txut_create_texture_map(256, 256, 1, 0, &small_map);
    txut_create_texture_map(512, 512, 1, 0, &large_map);
    small.texture = &small_map;
    large.texture = &large_map;
    txut_set_noise_from_temp(&temp, 77, &small, small_lattice);
    txut_set_noise_from_temp(&temp, 77, &large, large_lattice);
    uint32_t c = 0, r = 0;
    // A budget of 100000000 lets one call finish the whole map; the counters are reset so the
    // large map starts from the first texel.
    txgn_create_sphere_text_part(&small, small_lattice, &c, &r, 100000000);
    c = r = 0;
    txgn_create_sphere_text_part(&large, large_lattice, &c, &r, 100000000);
    const uint32_t *a = static_cast<const uint32_t *>(small_map.pixels);
    const uint32_t *b = static_cast<const uint32_t *>(large_map.pixels);
    // Pixel (row, col) at 256 must equal pixel (2 row, 2 col) at 512, so (10, 3) is compared with
    // index 20 * 512 + 6.
    for (uint32_t row = 0; row < 256; row++)
        for (uint32_t col = 0; col < 256; col++)
            if (a[row * 256 + col] != b[2 * row * 512 + 2 * col])
                return false;
    return true;
}

int check_sets(const Params &params, const std::string &game)
{
    int failures = 0;
    auto complain = [&](const std::string &what) {
        std::fprintf(stderr, "texture_templates check: %s\n", what.c_str());
        failures++;
    };
    for (const Template &t : params.templates) {
        std::string path = game + "/" + t.folder + "/" + t.file;
        if (!same_file(path, t.temp))
            complain(path + " is not exactly the template of the parameters");
    }
    for (const std::string &folder : params.folders) {
        DIR *dir = opendir((game + "/" + folder).c_str());
        size_t files = 0;
        if (dir) {
            // Names longer than four characters are counted, which leaves out "." and ".." and
            // counts any such file, not only templates.
            while (dirent *entry = readdir(dir))
                files += std::strlen(entry->d_name) > 4 ? 1 : 0;
            closedir(dir);
        }
        if (files == 0)
            complain(folder + " holds no template");
    }
    // The sets are loaded from the current folder, the scratch folder, through its link to the
    // runtime textures.
    start_designer();
    struct Set {
        const char *folder;
        uint32_t count, least;
    } sets[] = {
        {"textures/planets/gas_giant_templates", tx_gas_planet_count, 6},
        {"textures/planets/life_templates", tx_life_planet_count, 4},
        {"textures/planets/desert_templates", tx_desert_planet_count, 4},
        {"textures/planets/rock_templates", tx_rock_planet_count, 4},
        {"textures/planets/atmos_templates", tx_planet_atmos_count, 6},
        {"textures/nebula_templates", tx_nebula_count, 3},
        {"textures/planets/sun_templates", tx_sun_count, 7},
    };
    // A set that loads fewer than its least count is reported, such as a sun folder that loads 6
    // of the 7 needed.
    for (const Set &s : sets)
        if (s.count < s.least)
            complain(std::string(s.folder) + " loads " + std::to_string(s.count) + " templates");
    for (uint32_t i = 0; i < tx_rock_planet_count; i++)
        if (!sphere_sizes_agree(tx_rock_planet_temp[i]))
            complain(std::string("rock template ") + tx_rock_planet_temp[i].name + " differs between 256 and 512");
    return failures ? 1 : 0;
}

int write_bmp(const std::string &path, const BMT_texture *map)
{
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return 1;
    // A 24-bit row is padded to a multiple of four bytes: width 3 takes 9 bytes and is stored as
    // 12.
    uint32_t w = map->width, h = map->height, row_bytes = (w * 3 + 3) & ~3u;
    uint8_t header[54] = {'B', 'M'};
    auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(2, 54 + row_bytes * h);
    put(10, 54);
    put(14, 40);
    put(18, w);
    // A positive height makes the rows bottom-up, which is why the loop below writes from the last
    // row to the first.
    put(22, h);
    header[26] = 1;
    header[28] = 24;
    put(34, row_bytes * h);
    // 3779 pixels per metre in both directions, about 96 per inch.
    put(38, 3779);
    put(42, 3779);
    std::fwrite(header, 1, 54, fp);
    std::vector<uint8_t> row(row_bytes, 0);
    const uint32_t *pixels = static_cast<const uint32_t *>(map->pixels);
    for (uint32_t y = h; y-- > 0;) {
        for (uint32_t x = 0; x < w; x++) {
            uint32_t p = pixels[y * w + x];
            // Bytes 0, 1 and 2 of each pixel word become the triple's first, second and third
            // bytes, BMP's blue, green and red.
            row[3 * x] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
        std::fwrite(row.data(), 1, row.size(), fp);
    }
    // Returns 1 when the file could not be opened or closed.
    return std::fclose(fp) != 0;
}

// Renders every loaded template at 256 and 512 for a maintainer to look at, and says how many
// colours each shows: one colour means the design shows no structure.
int preview_sets(const std::string &out)
{
    start_designer();
    struct Set {
        const char *label;
        const TXT_text_temp *temps;
        uint32_t count;
    } sets[] = {
        {"gas", tx_gas_planet_temp, tx_gas_planet_count},       {"life", tx_life_planet_temp, tx_life_planet_count},
        {"desert", tx_desert_planet_temp, tx_desert_planet_count}, {"rock", tx_rock_planet_temp, tx_rock_planet_count},
        {"atmos", tx_planet_atmos_temp, tx_planet_atmos_count}, {"nebula", tx_nebula_temp, tx_nebula_count},
        {"sun", tx_sun_temp, tx_sun_count},
    };
    int flat = 0;
    static BMT_texture target;
    // One 512 map is made and reused; for the 256 render only its width and height are lowered, so
    // that render fills and is read from the first 256 * 256 words.
    txut_create_texture_map(512, 512, 1, 0, &target);
    for (const Set &s : sets)
        for (uint32_t i = 0; i < s.count; i++)
            for (uint32_t size : {256u, 512u}) {
                target.width = target.height = static_cast<uint16_t>(size);
                txut_create_text_map(&s.temps[i], &target, 0);
                std::set<uint32_t> colours;
                const uint32_t *p = static_cast<const uint32_t *>(target.pixels);
                for (uint32_t t = 0; t < size * size; t++)
                    colours.insert(p[t]);
                std::string path = out + "/" + s.label + "_" + s.temps[i].name + "_" + std::to_string(size) + ".bmp";
                if (write_bmp(path, &target))
                    fail("cannot write", path.c_str(), 0);
                std::printf("%s: %zu colours\n", path.c_str(), colours.size());
                // A render with a single colour counts as flat, and any flat render makes the exit
                // status 1.
                flat += colours.size() < 2 ? 1 : 0;
            }
    return flat ? 1 : 0;
}

// Runs the game's loaders in a scratch folder that sees the runtime folder's textures, so the logs
// they write never land in the runtime folder.
std::string enter_scratch_folder(const std::string &game)
{
    char absolute[4096];
    // The runtime folder is resolved to an absolute path before the change of folder, so the link
    // keeps pointing at it.
    if (!realpath(game.c_str(), absolute))
        fail("cannot find", game.c_str(), 0);
    char pattern[] = "/tmp/deepfield_templates_XXXXXX";
    // mkdtemp replaces the X characters in pattern, so scratch holds the folder actually made.
    if (!mkdtemp(pattern))
        fail("cannot make a scratch folder", pattern, 0);
    std::string scratch = pattern;
    if (symlink((std::string(absolute) + "/textures").c_str(), (scratch + "/textures").c_str()) != 0 ||
        chdir(scratch.c_str()) != 0)
        fail("cannot prepare", scratch.c_str(), 0);
    return scratch;
}

void leave_scratch_folder(const std::string &scratch)
{
    // Removing "textures" deletes the link, not the runtime textures; rmdir does nothing if the
    // loaders left other files behind.
    for (const char *log : {"textures", "error_fl.txt", "warn_fl.txt", "trace_fl.txt", "diag_fl.txt"})
        std::remove((scratch + "/" + log).c_str());
    rmdir(scratch.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    // Write mode runs in the current folder and joins GAME_DIR to every path; it needs no scratch
    // folder.
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return write_sets(read_params(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "check") == 0) {
        // The parameters are read before the change of folder, while a relative PARAMS path still
        // resolves.
        Params params = read_params(argv[2]);
        std::string scratch = enter_scratch_folder(argv[3]);
        int rc = check_sets(params, ".");
        leave_scratch_folder(scratch);
        return rc;
    }
    if (argc == 4 && std::strcmp(argv[1], "preview") == 0) {
        std::string out = argv[3];
        // A relative output folder is made absolute first, since after entering the scratch folder
        // it would resolve inside it.
        if (out[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd))
                out = std::string(cwd) + "/" + out;
        }
        if (make_folder(out))
            fail("cannot make folder", argv[3], 0);
        std::string scratch = enter_scratch_folder(argv[2]);
        int rc = preview_sets(out);
        leave_scratch_folder(scratch);
        return rc;
    }
    std::fprintf(stderr, "usage: texture_templates write|check PARAMS GAME_DIR | preview GAME_DIR OUT_DIR\n");
    return 2;
}
