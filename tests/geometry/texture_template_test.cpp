// Texture templates: the byte-exact stored form, the checks on untrusted files, the folder sets
// and lists, and generation from a template.
#include "../core/test_support.h"
#include "systems/systems.h"
#include "texture_test_support.h"
#include "geometry/texture_local.h"
#include "base/maths.h"
#include "base/settings.h"
#include "base/log.h"
#include "base/parallel.h"

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>
#include <sys/stat.h>

namespace {

class TextureTemplate : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The designer window is set up once for the whole run; later tests reuse its layers,
        // blend rows and maps.
        static bool designer_ready = false;
        if (!designer_ready) {
            const uint32_t sizes[7] = {512, 256, 512, 512, 512, 512, 512}; // the video defaults
            std::memcpy(in_video_settings.text_size, sizes, sizeof sizes);
            in_video_settings.surface_text_size = -1;
            txwn_window_init();
            designer_ready = true;
        }
        // Each test runs in a fresh temporary folder, so the folders that save, load and the
        // folder-set tests use are made again.
        mkdir("textures", 0755);
        mkdir("textures/templates", 0755);
        mkdir("set", 0755);
    }
    static void write(const std::string &path, const TXT_text_temp &temp)
    {
        ASSERT_EQ(txut_write_temp_file(path.c_str(), &temp), 0);
    }
    // Writes bytes as given, without the encoder, so damaged or hand-edited files can be planted.
    static void write_bytes(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        FILE *fp = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    static std::vector<uint8_t> encode(const TXT_text_temp &temp)
    {
        std::vector<uint8_t> bytes(TX_TEMP_FILE_SIZE);
        txut_encode_temp(&temp, bytes.data());
        return bytes;
    }
    // Stores v little-endian, low byte first: 4096 becomes 00 10 00 00.
    static void put_u32(std::vector<uint8_t> &bytes, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    // Shared by the tests; each test fills what it uses before use.
    static TXT_text_temp temp_, other_;
    static TXT_text_temp set_[8];
};
TXT_text_temp TextureTemplate::temp_;
TXT_text_temp TextureTemplate::other_;
TXT_text_temp TextureTemplate::set_[8];

TEST_F(TextureTemplate, StoredFormIsLittleEndianAtTheTableOffsets)
{
    tx_test_temp(&temp_, "x", 256);
    temp_.layers[0].noise_type = TX_TERRAIN;
    temp_.layers[1].chebyshev = 1;
    temp_.layers[3].start_snow = 0.875f;
    temp_.rows[2].multiply_out = 1;
    std::vector<uint8_t> bytes = encode(temp_);
    // The test expects layer 0's noise type, TX_TERRAIN, as the single byte 3 at offset 44.
    EXPECT_EQ(bytes[44], 3);
    EXPECT_EQ(bytes[36], 0);
    // 256 is 0x0100, so little-endian its first byte is 0 and its second is 1.
    EXPECT_EQ(bytes[37], 1); // width 256
    EXPECT_EQ(std::memcmp(&bytes[36 + 1148 + 120], "\1\0\0\0", 4), 0);
    float snow;
    std::memcpy(&snow, &bytes[36 + 3 * 1148 + 248], 4);
    EXPECT_EQ(snow, 0.875f);
    float red, blue;
    // The second band set by tx_test_temp is {1.0, 255, 128, 255}; its second and third floats are
    // read here as red 255 and blue 128.
    std::memcpy(&red, &bytes[36 + 508 + 16 + 4], 4);
    std::memcpy(&blue, &bytes[36 + 508 + 16 + 8], 4);
    EXPECT_EQ(red, 255.0f);
    EXPECT_EQ(blue, 128.0f);
    EXPECT_EQ(bytes[4628 + 2 * 436 + 32], 1);
}

TEST_F(TextureTemplate, EveryStoredFieldSurvivesLayersAndAFile)
{
    // Distinct bytes in every field, then the fields the checks look at made sound.
    uint8_t *raw = reinterpret_cast<uint8_t *>(&temp_);
    for (size_t i = 0; i < sizeof temp_; i++)
        raw[i] = static_cast<uint8_t>(i * 7 + 3);
    // Name and zero are made sound because the read checks would refuse the file otherwise.
    temp_.zero = 0;
    std::memset(temp_.name, 0, sizeof temp_.name);
    std::snprintf(temp_.name, sizeof temp_.name, "round_trip");
    for (int k = 0; k < 4; k++) {
        TXT_temp_layer &l = temp_.layers[k];
        l.width = l.height = 512;
        l.noise_type = static_cast<uint32_t>(k);
        l.band_count = 5;
        l.octaves = 4;
        l.band_jitter = 17;
        for (int b = 0; b < TX_MAX_BANDS; b++)
            l.bands[b].position = static_cast<float>(b) / 40.0f;
    }
    // Every generator setting into its range, as any read of a file does.
    ASSERT_EQ(txut_write_temp_file("sound.tmp", &temp_), 0);
    // The read brings every generator setting into its range, so from here on temp_ holds the
    // corrected values that all the comparisons below use.
    ASSERT_EQ(txut_read_temp_file("sound.tmp", &temp_), 0);
    // Through the layers: every table field goes out and comes back; the rest of the template stays.
    txut_set_temp_layers(&temp_, &txwn_layers[1]);
    txut_set_temp_blends(&temp_, txwn_blend_rows);
    // Template layer k goes to designer layer k + 1, and every loaded layer has open_top cleared.
    for (int k = 1; k <= 4; k++)
        EXPECT_EQ(txwn_layers[k].open_top, 0u);
    EXPECT_EQ(txwn_layers[2].chebyshev, temp_.layers[1].chebyshev);
    other_ = temp_;
    // Saving from the layers starts from a copy of temp_ and must give temp_ back exactly, so no
    // field is lost on the way out and back.
    ASSERT_EQ(txut_save_temp(&other_, &txwn_layers[1], txwn_blend_rows), 0);
    EXPECT_EQ(std::memcmp(&other_, &temp_, sizeof temp_), 0);
    // The saved file is named temp_<name>.tmp in textures/templates, and its size and bytes must
    // equal the encoder's output.
    std::string file = read_file("textures/templates/temp_round_trip.tmp");
    ASSERT_EQ(file.size(), static_cast<size_t>(TX_TEMP_FILE_SIZE));
    std::vector<uint8_t> bytes = encode(temp_);
    EXPECT_EQ(std::memcmp(file.data(), bytes.data(), bytes.size()), 0);

    // Only the name is set before loading, so every other field must come from the file; open_top
    // is set first so that its clearing on load shows.
    std::memset(&other_, 0, sizeof other_);
    std::snprintf(other_.name, sizeof other_.name, "round_trip");
    txwn_layers[1].open_top = 1;
    ASSERT_EQ(txut_load_temp(&other_, &txwn_layers[1], txwn_blend_rows), 0);
    EXPECT_EQ(std::memcmp(&other_, &temp_, sizeof temp_), 0);
    EXPECT_EQ(txwn_layers[1].open_top, 0u);
    // Sets the designer maps to 512, the size later tests expect of them.
    txut_set_design_text_size(512);
}

TEST_F(TextureTemplate, UnknownStoredTypeLoadsAsPerlin)
{
    tx_test_temp(&temp_, "nine", 64);
    // A stored type of 9 is out of range; it must load as type 0 with only the first type switch
    // on.
    temp_.layers[0].noise_type = 9;
    static TXT_text_layer layers[4];
    txut_set_temp_layers(&temp_, layers);
    EXPECT_EQ(layers[0].noise_type, 0u);
    EXPECT_EQ(layers[0].noise_type_switch[0], 1u);
    EXPECT_EQ(layers[0].noise_type_switch[1] + layers[0].noise_type_switch[2] + layers[0].noise_type_switch[3], 0u);
}

// A negative frequency once gave negative lattice coordinates and a read before the interpolation
// table; huge line counts and sizes overflowed float-to-int conversions. Every generator setting is
// brought into its range with an error entry, and the generator is sound for what passes.
TEST_F(TextureTemplate, GeneratorSettingsOutsideTheirRangeAreClampedAndGenerateSafely)
{
    tx_test_temp(&temp_, "wild", 64);
    for (int k = 0; k < 4; k++) {
        TXT_temp_layer &l = temp_.layers[k];
        l.noise_type = static_cast<uint32_t>(k);
        l.frequency = -5.0f;
        l.voronoi_frequency = 3.0e9f;
        l.line_count = 0x7FFFFFFF;
        l.lacunarity = std::numeric_limits<float>::quiet_NaN();
        l.spot_size = 1.0e20f;
        l.streak_length = -1.0e20f;
        l.vortex_size = 4000000000u;
        l.large_vortex = l.small_bulge = 1;
        l.octaves = 8;
    }
    temp_.rows[0].use_layer[0] = temp_.rows[0].use_layer[1] = 1;
    temp_.rows[1].use_layer[2] = temp_.rows[1].use_layer[3] = 1;
    write("set/temp_wild.tmp", temp_);
    ut_start_logs();
    // The read corrects each setting and logs it, e.g. frequency -5 becomes 0.0001, a line count
    // of 0x7FFFFFFF becomes 8, and a NaN lacunarity becomes 0.1.
    ASSERT_EQ(txut_read_temp_file("set/temp_wild.tmp", &other_), 0);
    for (const TXT_temp_layer &l : other_.layers) {
        EXPECT_EQ(l.frequency, 0.0001f);
        EXPECT_EQ(l.voronoi_frequency, 0.2f);
        EXPECT_EQ(l.line_count, 8u);
        EXPECT_EQ(l.lacunarity, 0.1f);
        EXPECT_EQ(l.vortex_size, 64u);
    }
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("Invalid frequency -5 in layer 0 of set/temp_wild.tmp ( 0.0001 used)"), std::string::npos);
    EXPECT_NE(errors.find("Invalid line_count 2147483647 in layer 3 of set/temp_wild.tmp ( 8 used)"),
              std::string::npos);
    static BMT_texture target;
    // target is static, so its map is made only once across runs; its size is reset every time.
    if (!target.pixels)
        txut_create_texture_map(64, 64, 1, 0, &target);
    target.width = target.height = 64;
    for (uint32_t seed : {1u, 2u, 3u})
        txut_create_text_map(&other_, &target, seed); // the sanitizers watch the generator
    txut_set_design_text_size(512);
}

TEST_F(TextureTemplate, NamesThatWouldLeaveTheFolderAreRefused)
{
    // Empty names, path separators, dots and spaces are each refused by both save and load.
    for (const char *name : {"", "../x", "a/b", "a.b", "a b"}) {
        tx_test_temp(&temp_, name, 64);
        EXPECT_EQ(txut_save_temp(&temp_, &txwn_layers[1], txwn_blend_rows), 1) << name;
        EXPECT_EQ(txut_load_temp(&temp_, &txwn_layers[1], txwn_blend_rows), 1) << name;
    }
    // Letters, digits, hyphens and underscores make a valid name.
    EXPECT_TRUE(txut_valid_temp_name("gas-giant_2"));
}

TEST_F(TextureTemplate, DamagedFilesAreRefusedOrCorrected)
{
    tx_test_temp(&temp_, "ok", 64);
    std::vector<uint8_t> good = encode(temp_);
    // A file cut to 100 bytes is shorter than the stored form and is refused.
    std::vector<uint8_t> shortened(good.begin(), good.begin() + 100);
    std::vector<uint8_t> many_bands = good, far_band = good, no_width = good, wide = good, unnamed = good;
    put_u32(many_bands, 36 + 84, 1000);
    float far = 7.5f;
    std::memcpy(&far_band[36 + 508 + 16], &far, 4);
    put_u32(no_width, 36, 0);
    put_u32(wide, 36 + 1148, 4096);
    // 32 'n' bytes fill the name with no terminator; with octaves at 200 this file must be
    // corrected rather than refused.
    std::memset(&unnamed[4], 'n', 32);
    put_u32(unnamed, 36 + 44, 200); // octaves
    write_bytes("set/temp_a_short.tmp", shortened);
    write_bytes("set/temp_b_bands.tmp", many_bands);
    write_bytes("set/temp_c_far.tmp", far_band);
    write_bytes("set/temp_d_nowidth.tmp", no_width);
    write_bytes("set/temp_e_wide.tmp", wide);
    write_bytes("set/temp_f_unnamed.tmp", unnamed);
    uint32_t count = 0;
    // Sorted loading takes c, d and f: a, b and e are refused, so set_[0] is the far band clamped
    // to 1.0, set_[1] keeps width 0, and set_[2] gets a terminated name and octaves cut to 8.
    txut_load_temp_files("set", 8, -1, &count, set_);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(set_[0].layers[0].bands[1].position, 1.0f);
    EXPECT_EQ(set_[1].layers[0].width, 0u);
    EXPECT_EQ(set_[2].name[31], '\0');
    EXPECT_EQ(set_[2].layers[0].octaves, 8u);
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("set/temp_a_short.tmp"), std::string::npos);
    EXPECT_NE(errors.find("Invalid band count 1000 in layer 0 of set/temp_b_bands.tmp"), std::string::npos);
    EXPECT_NE(errors.find("Invalid map size 4096 x 64 in layer 1 of set/temp_e_wide.tmp"), std::string::npos);
    // A stored width of 0 generates at the target size with nothing divided by it.
    static BMT_texture target;
    txut_create_texture_map(128, 128, 1, 0, &target);
    txut_create_text_map(&set_[1], &target, 1);
    std::vector<uint8_t> pixels = tx_test_pixels(&target);
    // The map made from the width-0 template must not be all zero bytes.
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 0), static_cast<long>(pixels.size()));
}

TEST_F(TextureTemplate, FolderSetsAreSortedTypedAndBounded)
{
    tx_test_temp(&temp_, "t", 64);
    temp_.layers[0].noise_type = TX_TERRAIN;
    // temp_B sorts before temp_a because bytewise 'B' (0x42) is below 'a' (0x61).
    for (const char *name : {"temp_b.tmp", "temp_B.tmp", "temp_a.tmp", "temp_c.tmp"}) {
        std::snprintf(temp_.name, sizeof temp_.name, "%s", name);
        write(std::string("set/") + name, temp_);
    }
    other_ = temp_;
    other_.layers[0].noise_type = TX_PERLIN;
    // A Perlin template among terrain ones is logged as illegal when the set asks for TX_TERRAIN.
    write("set/temp_ab.tmp", other_);
    write("set/notes.txt", temp_);
    // A folder named like a template and a .txt file must not be taken.
    mkdir("set/temp_dir.tmp", 0755);
    uint32_t count = 0;
    // With room for 4, exactly the four terrain files come back, yet the log still reports too
    // many files.
    txut_load_temp_files("set", 4, TX_TERRAIN, &count, set_);
    ASSERT_EQ(count, 4u);
    const char *order[] = {"temp_B.tmp", "temp_a.tmp", "temp_b.tmp", "temp_c.tmp"};
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(set_[i].name, order[i]);
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("Illegal template file temp_ab.tmp in set"), std::string::npos);
    EXPECT_NE(errors.find("Too many template files in set"), std::string::npos);

    // A type of -1 takes any type, so temp_ab is counted as well.
    txut_load_temp_files("set", 5, -1, &count, set_);
    EXPECT_EQ(count, 5u);
    // The log is removed so the calls below are judged on their own entries: a missing folder
    // gives a count of 0, and room for 6 logs no overflow.
    std::remove("error_fl.txt");
    txut_load_temp_files("missing", 5, -1, &count, set_);
    EXPECT_EQ(count, 0u);
    txut_load_temp_files("set", 6, -1, &count, set_);
    EXPECT_EQ(read_file("error_fl.txt").find("Too many"), std::string::npos);
}

TEST_F(TextureTemplate, ListShowsTemplateNamesInBytewiseOrder)
{
    tx_test_temp(&temp_, "x", 64);
    // Only temp_<name>.tmp files with a non-empty name are listed, so other.tmp, temp_.tmp and
    // temp_mid.txt are left out.
    for (const char *name : {"temp_zeta.tmp", "temp_Alpha.tmp", "other.tmp", "temp_.tmp", "temp_mid.txt"})
        write(std::string("textures/templates/") + name, temp_);
    txut_temp_selection = 3;
    txut_list_temp_files();
    ASSERT_EQ(txut_temp_count, 2u);
    // Listing resets the selection to 0 and shows names without the prefix and suffix, while each
    // item's text keeps the whole file name.
    EXPECT_EQ(txut_temp_selection, 0u);
    EXPECT_STREQ(txut_temp_names[0], "Alpha");
    EXPECT_STREQ(txut_temp_names[1], "zeta");
    EXPECT_STREQ(txut_temp_items[1].text, "temp_zeta.tmp");
}

TEST_F(TextureTemplate, GenerationLeavesTheDesignerAsItWas)
{
    static TXT_text_layer layers_before[TXWN_LAYERS];
    static TXT_blend_row rows_before[TXWN_BLEND_ROWS];
    txwn_layers[2].frequency = 0.0314f;
    txwn_layers[2].work_frequency = 0.5f;
    txwn_layers[3].seed = 99;
    // Snapshots of the designer's layers and blend rows, taken after some fields are changed, must
    // match byte for byte after a template is generated.
    std::memcpy(layers_before, txwn_layers, sizeof layers_before);
    std::memcpy(rows_before, txwn_blend_rows, sizeof rows_before);
    tx_test_temp(&temp_, "x", 256);
    temp_.rows[1].use_layer[2] = 1;
    temp_.rows[1].multiply_out = 1;
    temp_.layers[2].noise_type = TX_VORONOI;
    temp_.layers[0].line_variation = 0xFFFFFFFFu; // the + 2 must not wrap to a zero divisor
    temp_.layers[0].freq_down_variation = 0.01f;
    static BMT_texture target;
    txut_create_texture_map(1024, 1024, 1, 0, &target);
    txut_create_text_map(&temp_, &target, 5);
    EXPECT_EQ(std::memcmp(layers_before, txwn_layers, sizeof layers_before), 0);
    EXPECT_EQ(std::memcmp(rows_before, txwn_blend_rows, sizeof rows_before), 0);
    for (int k = 0; k < TXWN_LAYERS; k++)
        EXPECT_EQ(bm_textures[TX_SLOT_DESIGN + k].width, 512);
    EXPECT_EQ(txgn_scratch_map.width, 1024);
}

TEST_F(TextureTemplate, OneLayerTemplateEqualsTheLayerAlone)
{
    tx_test_temp(&temp_, "x", 64);
    static BMT_texture target, alone_map;
    txut_create_texture_map(64, 64, 1, 0, &target);
    txut_create_text_map(&temp_, &target, 7);
    static TXT_text_layer alone[4];
    txut_create_texture_map(64, 64, 1, 0, &alone_map);
    alone[0].texture = &alone_map;
    txut_set_temp_layers(&temp_, alone);
    alone[0].seed = 7;
    // The lone layer gets the same seed and the same random start as the template build, so the
    // pixels of the two must match.
    mt_srand(7);
    txgn_generate_layer(&alone[0]);
    EXPECT_EQ(tx_test_pixels(&target), tx_test_pixels(&alone_map));
}

TEST_F(TextureTemplate, StoredSizeScalesFrequencyAndPassSizes)
{
    // Stored at 256 and made at 512 equals stored at 512 with half the frequency and twice the sizes.
    tx_test_temp(&temp_, "x", 256);
    temp_.layers[0].large_vortex = 1;
    temp_.layers[0].vortex_size = 20;
    temp_.layers[0].frequency = 0.04f;
    // Doubling the stored size from 256 to 512 halves the frequencies (0.04 to 0.02 and 0.05 to
    // 0.025) and doubles the pass sizes (vortex 20 to 40); made at 512, both templates must give
    // the same pixels.
    other_ = temp_;
    for (TXT_temp_layer &l : other_.layers) {
        l.width = l.height = 512;
        l.frequency = 0.02f;
        l.voronoi_frequency = 0.025f;
        l.vortex_size = 40;
    }
    static BMT_texture a, b;
    txut_create_texture_map(512, 512, 1, 0, &a);
    txut_create_texture_map(512, 512, 1, 0, &b);
    txut_create_text_map(&temp_, &a, 3);
    txut_create_text_map(&other_, &b, 3);
    EXPECT_EQ(tx_test_pixels(&a), tx_test_pixels(&b));
}

// What the main thread keeps of a texture build: the slots, the designer's maps, the scratch map
// and the work tables the passes leave behind.
struct TxBuildState {
    std::vector<std::vector<uint8_t>> slots, design;
    std::vector<uint8_t> scratch, tables;
};

// Copies each map's full capacity, 4 bytes a texel, not just width times height, so texels left
// beyond the current size are compared too.
TxBuildState tx_build_state(BMT_texture *slots, int count)
{
    TxBuildState s;
    for (int i = 0; i < count; i++)
        s.slots.push_back(tx_test_pixels(&slots[i]));
    for (int k = 0; k < TXWN_LAYERS; k++) {
        const BMT_texture &d = bm_textures[TX_SLOT_DESIGN + k];
        const uint8_t *p = static_cast<const uint8_t *>(d.pixels);
        s.design.emplace_back(p, p + size_t(d.map_capacity) * 4);
    }
    const uint8_t *p = static_cast<const uint8_t *>(txgn_scratch_map.pixels);
    s.scratch.assign(p, p + size_t(txgn_scratch_map.map_capacity) * 4);
    auto *work = static_cast<TXT_gen_work *>(std::calloc(1, sizeof(TXT_gen_work)));
    txgn_copy_work_from_main(work);
    const uint8_t *w = reinterpret_cast<const uint8_t *>(work);
    // Only the work bytes before scratch_map are kept; the scratch texels are captured separately
    // above.
    s.tables.assign(w, w + offsetof(TXT_gen_work, scratch_map));
    std::free(work);
    return s;
}

TEST_F(TextureTemplate, BuildsOnAWorkerLeaveWhatOneThreadLeaves)
{
    // Four orders with the passes that keep tables between builds (ripples, vortices, bulges, bands
    // with streaks and spots, two layers blended), then one more on the main thread, which must
    // wait for the worker. Run once on one thread and once on a worker, from the same tables.
    static TXT_text_temp temps[5];
    const uint32_t sizes[5] = {128, 64, 128, 96, 64};
    for (int i = 0; i < 5; i++)
        tx_test_temp(&temps[i], "t", sizes[i]);
    temps[0].layers[0].large_vortex = 1;
    temps[0].layers[0].vortex_size = 23;
    temps[1].layers[0].ripple_width = 17;
    temps[1].layers[0].ripple_height = 7;
    temps[2].layers[0].noise_type = TX_BANDS;
    temps[2].layers[0].large_bulge = 1;
    temps[2].layers[0].bulge_size = 31;
    temps[3].rows[0].use_layer[1] = 1;
    temps[3].layers[1].noise_type = TX_VORONOI;
    temps[4].layers[0].small_vortex = 1;
    temps[4].layers[0].vortex_size = 40;
    static BMT_texture slots[5];
    // slots is static, so its maps are made only once and reused.
    for (int i = 0; i < 5; i++)
        if (!slots[i].pixels)
            txut_create_texture_map(sizes[i], sizes[i], 1, 0, &slots[i]);

    // Snapshot of the starting work tables and scratch texels, with a buffer supplied for the
    // scratch copy, so both runs can start from the same state.
    auto *start = static_cast<TXT_gen_work *>(std::calloc(1, sizeof(TXT_gen_work)));
    std::vector<uint8_t> start_scratch(size_t(txgn_scratch_map.map_capacity) * 4);
    start->scratch_map.pixels = start_scratch.data();
    txgn_copy_work_from_main(start);
    std::vector<std::vector<uint8_t>> start_design;
    for (int k = 0; k < TXWN_LAYERS; k++) {
        const BMT_texture &d = bm_textures[TX_SLOT_DESIGN + k];
        const uint8_t *p = static_cast<const uint8_t *>(d.pixels);
        start_design.emplace_back(p, p + size_t(d.map_capacity) * 4);
    }
    auto run = [&](uint32_t threads) {
        // Each run restores the tables and designer maps and zeroes every slot, so the one-thread
        // and four-thread runs start identically.
        txgn_copy_work_to_main(start);
        for (int k = 0; k < TXWN_LAYERS; k++)
            std::memcpy(bm_textures[TX_SLOT_DESIGN + k].pixels, start_design[k].data(), start_design[k].size());
        for (BMT_texture &slot : slots)
            std::memset(slot.pixels, 0, size_t(slot.map_capacity) * 4);
        ut_parallel_threads = threads;
        TXT_text_map_order orders[4];
        for (uint32_t i = 0; i < 4; i++)
            orders[i] = {&temps[i], &slots[i], 1000u + i * 8192u};
        mt_srand(77);
        txut_start_text_maps(orders, 4);
        // The main generator's state is taken after the orders start and before the main-thread
        // build draws from it.
        const uint32_t main_state = mt_rand_state;
        txut_create_text_map(&temps[4], &slots[4], 9);
        // Thread count goes back to 0 so later tests run as before.
        ut_parallel_threads = 0;
        return std::make_pair(tx_build_state(slots, 5), main_state);
    };
    auto [one, one_state] = run(1);
    auto [many, many_state] = run(4);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(one.slots[i], many.slots[i]) << "slot " << i;
    for (int k = 0; k < TXWN_LAYERS; k++)
        EXPECT_EQ(one.design[k], many.design[k]) << "designer's map " << k;
    EXPECT_EQ(one.scratch, many.scratch);
    EXPECT_EQ(one.tables, many.tables);
    // The worker seeds its own generator: the main thread's draws are not taken or moved.
    EXPECT_EQ(many_state, 77u * 214013u + 2531011u);
    // With one thread the builds draw on the main generator, so its state differs from the worker
    // run.
    EXPECT_NE(one_state, many_state);
    for (int k = 0; k < TXWN_LAYERS; k++)
        EXPECT_EQ(bm_textures[TX_SLOT_DESIGN + k].width, 512);
    // After the builds the scratch map is at the template size again.
    EXPECT_EQ(txgn_scratch_map.width, txut_template_text_size);
    std::free(start);
}

} // namespace
