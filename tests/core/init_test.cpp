// Start-up: screen geometry, the allocator, the pools in table order and the start-up order.
#include "base/log.h"
#include "base/models.h"
#include "base/parallel.h"
#include "base/pool.h"
#include "base/screen.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "render/render.h"
#include "systems/systems.h"
#include "test_support.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// One case: the requested depth, then the bits and bytes per pixel expected after
// in_set_screen_geometry.
struct DepthCase {
    uint32_t depth, bits, bytes;
};

TEST(ScreenGeometryTest, DepthSelectsBytesPerPixelAndUnknownDepthsBecome32)
{
    // The known depths 8, 16, 24 and 32 keep their bits and get bits/8 bytes. Both 15 and 0 become
    // 32 bits at 4 bytes.
    const DepthCase cases[] = {{8, 8, 1},   {16, 16, 2}, {24, 24, 3},
                               {32, 32, 4}, {15, 32, 4}, {0, 32, 4}};
    for (const DepthCase &c : cases) {
        // The requested size is reset for every case because the geometry is derived from it each
        // call.
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = c.depth;
        in_set_screen_geometry();
        EXPECT_EQ(sc_screen.bits_per_pixel, c.bits) << c.depth;
        EXPECT_EQ(sc_screen.bytes_per_pixel, c.bytes) << c.depth;
    }
}

TEST(ScreenGeometryTest, DerivedFieldsTruncateAt1280By1024)
{
    sc_screen.req_width = 1280;
    sc_screen.req_height = 1024;
    sc_screen.bits_per_pixel = 32;
    in_set_screen_geometry();
    // For 1280x1024 the halves are 640 and 512. vfov_tangent is half_height over focal_length,
    // 512/1108. The remaining fields are integers, and the test name says they are truncated.
    EXPECT_EQ(sc_screen.width, 1280);
    EXPECT_EQ(sc_screen.half_width, 640);
    EXPECT_EQ(sc_screen.half_height, 512);
    EXPECT_EQ(sc_screen.hfov, 300);
    EXPECT_EQ(sc_screen.focal_length, 1108);
    EXPECT_FLOAT_EQ(sc_screen.vfov_tangent, 512.0f / 1108.0f);
    EXPECT_EQ(sc_screen.vfov, 248);
    EXPECT_EQ(sc_screen.rem_view_x, 970);
    EXPECT_EQ(sc_screen.target_y, 811);
    EXPECT_EQ(sc_screen.radar_y, 954);
}

// The sound list that the media step reads: every file a tiny 8-bit mono WAV.
void write_sound_files()
{
    const char *names[] = {"exp0", "exp1", "exp2", "exp3", "railgun1", "laserfire1", "plasma1",
                           "firemissiles1", "dead", "engine1", "jetstart1", "police", "worm_exit",
                           "worm_enter", "worm_twang", "new_msg", "tractor", "alarm"};
    // Every listed name gets a file holding these same bytes. The media step reads the list from
    // the sounds folder.
    const unsigned char wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                 16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x22, 0x56, 0, 0, 1, 0, 8, 0,
                                 'd', 'a', 't', 'a', 4, 0, 0, 0, 128, 128, 128, 128};
    mkdir("sounds", 0755);
    for (const char *name : names) {
        FILE *fp = std::fopen((std::string("sounds/") + name + ".wav").c_str(), "wb");
        // An ASSERT inside a void helper returns only from the helper; the test that called it
        // goes on.
        ASSERT_NE(fp, nullptr);
        std::fwrite(wav, 1, sizeof wav, fp);
        std::fclose(fp);
    }
}

// Recording fakes for the start-up tables: fake<N> records its own position.
std::vector<int> calls;
// Set once, by the first fake to run, from the state at that moment.
bool pools_ready_at_first_module = false;
bool video_text_ready_at_first_device = false;

// On the first call of any fake, while calls is still empty, it records whether the pools
// (rn_polys, ut_text_buffer) and the video description already exist. It then appends its own N,
// so calls lists entries in the order they ran.
template <int N> void fake_startup()
{
    if (calls.empty()) {
        pools_ready_at_first_module = rn_polys != nullptr && ut_text_buffer != nullptr;
        video_text_ready_at_first_device = in_video_description != nullptr;
    }
    calls.push_back(N);
}

// The fold expression gives table[k].start the fake for k, for every k in the sequence. A calls
// vector of 0..n-1 then proves that the entries ran in table order.
template <size_t... N>
void install_fakes(INT_startup *table, std::index_sequence<N...>)
{
    ((table[N].start = fake_startup<static_cast<int>(N)>), ...);
}

class StartupTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The test runs in a fresh temporary folder, so start-up finds user, textures and
        // galaxy/city.txt only because they are made here. calls is cleared so each test starts
        // with no recorded entries.
        ASSERT_EQ(mkdir("user", 0755), 0);
        // The start-up reads the fixed bitmaps; the build draws them into the runtime folder.
        ASSERT_EQ(symlink((old_cwd_ + "/../game/textures").c_str(), "textures"), 0);
        // The names start-up ends the program without its city list.
        ASSERT_EQ(mkdir("galaxy", 0755), 0);
        { std::ofstream("galaxy/city.txt") << "Ur\n"; }
        ut_start_logs();
        ut_open_diag_log("w");
        calls.clear();
    }
    void TearDown() override
    {
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    // Returns 0..n-1, the order calls must match when a table runs front to back.
    static std::vector<int> in_order(int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(i);
        return v;
    }
};

TEST_F(StartupTest, GameInitAllocatesTheVideoTextThenStartsDevicesInOrder)
{
    const char *names[IN_DEVICE_STARTUPS] = {"in_load_options", "ff_init_effects",
                                             "in_input_init",   "in_screen_init",
                                             "in_sound_init",   "dm_music_init",
                                             "kzvp_create_vb"};
    for (int i = 0; i < IN_DEVICE_STARTUPS; ++i)
        EXPECT_STREQ(in_device_startups[i].name, names[i]);

    INT_startup saved[IN_DEVICE_STARTUPS];
    std::copy(std::begin(in_device_startups), std::end(in_device_startups), saved);
    install_fakes(in_device_startups, std::make_index_sequence<IN_DEVICE_STARTUPS>());
    // The description is cleared so the flag shows whether in_game_init itself allocated it before
    // the first device entry.
    in_video_description = nullptr;
    // The sound and music start beside the display; on one thread they run in the table's order.
    ut_parallel_threads = 1;
    EXPECT_EQ(in_game_init(), 0);
    ut_parallel_threads = 0;
    // The real entries are restored before any check, so later tests find the table as shipped.
    std::copy(std::begin(saved), std::end(saved), in_device_startups);

    EXPECT_EQ(calls, in_order(IN_DEVICE_STARTUPS));
    EXPECT_TRUE(video_text_ready_at_first_device);
    // With the options loader faked, the requested screen still comes out at 1280x1024 and 32
    // bits.
    EXPECT_EQ(sc_screen.req_width, 1280u);
    EXPECT_EQ(sc_screen.req_height, 1024u);
    EXPECT_EQ(sc_screen.bits_per_pixel, 32u);
    ut_close_diag_log();
    // rfind at 0 returns 0 only when the diag log begins with this line. The size is logged in
    // decimal and then in hex: 200000 is 0x30d40.
    EXPECT_EQ(read_file("diag_fl.txt").rfind("\nAllocating Memory : Video Description -> "
                                             "200000 30d40",
                                             0),
              0u);
}

TEST_F(StartupTest, InitialiseAllocatesThePoolsInTableOrderThenStartsModulesInOrder)
{
    const char *names[IN_MODULE_STARTUPS] = {
        "lt_init",          "sv_init",     "gl_init",
        "fr_init",          "ve_init",     "sd_init",
        "pl_init",          "wn_init",     "dc_init",
        "op_init",          "co_init",     "sc_init",
        "nb_init",          "ad_init",     "sn_init",
        "tc_init",          "nm_init",     "msg_init",
        "mi_init",          "fe_init_fire_effects", "miwn_init",
        "em_init",          "in_init_info_win",     "slmpwn_window_init",
        "hl_init",          "txwn_window_init",     "gledld_load_system_files"};
    for (int i = 0; i < IN_MODULE_STARTUPS; ++i)
        EXPECT_STREQ(in_module_startups[i].name, names[i]);

    INT_startup saved[IN_MODULE_STARTUPS];
    std::copy(std::begin(in_module_startups), std::end(in_module_startups), saved);
    install_fakes(in_module_startups, std::make_index_sequence<IN_MODULE_STARTUPS>());
    void (*catalogue)() = in_catalogue_load;
    // A captureless lambda converts to the function pointer. The catalogue load is silenced here
    // and the real one is restored right after in_initialise.
    in_catalogue_load = [] {};
    write_sound_files();
    // This value must not reach the pool total checked below.
    in_malloc_total = 123; // as if the video text had been counted
    in_initialise();
    in_catalogue_load = catalogue;
    std::copy(std::begin(saved), std::end(saved), in_module_startups);

    EXPECT_EQ(calls, in_order(IN_MODULE_STARTUPS));
    EXPECT_TRUE(pools_ready_at_first_module);
    EXPECT_EQ(sc_look_angle_x, 0u);
    EXPECT_EQ(game_look_return, 1u);

    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    const char *labels[] = {
        "Poly Table",        "Tiny Poly Defs",  "Mini Poly Defs",    "Small Poly Defs",
        "Midi Poly Defs",    "Medium Poly Defs", "Big Poly Defs",    "Large Poly Defs",
        "Huge Poly Defs",    "Polygons",        "Lines",             "Points",
        "Sprites",           "View Objects",    "Cull Objects",      "mouse_sel_objects",
        "View Primitives",   "Particles",       "Ships",             "Ship Database",
        "Stations",          "Gun Fire",        "Rail Fire",         "Beam Fire",
        "Laser Fire",        "Missile",         "Beam",              "Asteroids",
        "Star",              "Planet",          "Suns",              "Building DB",
        "City DB",           "Squadron Ships",  "D3D Vertices",      "D3D Vert Indexes",
        "Text Buffer"};
    // The static_assert makes sure no label is lost from the list.
    static_assert(std::size(labels) == 37);
    size_t pos = 0;
    uint64_t sum = 0;
    for (const char *label : labels) {
        std::string head = std::string("\nAllocating Memory : ") + label + " -> ";
        // Each search starts after the previous label, so a label logged out of order is reported
        // as missing.
        size_t at = diag.find(head, pos);
        ASSERT_NE(at, std::string::npos) << label << " missing or out of order";
        sum += std::strtoull(diag.c_str() + at + head.size(), nullptr, 10);
        pos = at + head.size();
    }
    EXPECT_NE(diag.find("\nAllocating Memory : Text Buffer -> 20000 4e20"), std::string::npos);
    EXPECT_NE(diag.find("\nAllocating Memory : D3D Vertices -> 416000 "), std::string::npos);
    size_t poly = diag.find("\nPOLY DEFINITION SIZE : ", pos);
    ASSERT_NE(poly, std::string::npos);
    size_t total1 = diag.find("\n\nTOTAL MEMORY ALLOCATED ", poly);
    ASSERT_NE(total1, std::string::npos);
    size_t total2 = diag.find("\n\nTOTAL MEMORY ALLOCATED ", total1 + 1);
    EXPECT_NE(total2, std::string::npos);
    // Counted from the pools on: the earlier allocation is not in the total.
    EXPECT_EQ(std::strtoull(diag.c_str() + total1 + 25, nullptr, 10), sum);
    // The media and module start-ups allocate after the pools: the bitmap buffer, the texture
    // maps and the music table.
    uint64_t all = 0;
    const std::string line = "\nAllocating Memory : ";
    // Sums every allocation line from "Poly Table" to the end of the log. in_malloc_total must
    // match it, so the 123 set before start-up is not in the final count.
    for (size_t at = diag.find(line + "Poly Table"); at != std::string::npos; at = diag.find(line, at + 1))
        all += std::strtoull(diag.c_str() + diag.find(" -> ", at) + 4, nullptr, 10);
    EXPECT_EQ(in_malloc_total, all);
    EXPECT_NE(diag.find("\n\nAVAILABLE MEMORY "), std::string::npos);
}

TEST_F(StartupTest, MallocZeroFillsLogsItsLabelAndCounts)
{
    uint32_t before = in_malloc_total;
    // An odd size, 31, is requested. The log line shows it as "31 1f", decimal then hex, and the
    // running total rises by exactly 31.
    auto *block = static_cast<uint8_t *>(in_malloc(31, "Test Block"));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(block[i], 0);
    EXPECT_EQ(in_malloc_total, before + 31);
    ut_close_diag_log();
    EXPECT_NE(read_file("diag_fl.txt").find("\nAllocating Memory : Test Block -> 31 1f"),
              std::string::npos);
}

class StartStarTest : public TempDirTest {};

TEST_F(StartStarTest, MissingCatalogueNumberFallsBackToSol)
{
    // A catalogue of the Sun and one star, HIP 3821 at index 1.
    std::vector<GLT_galaxy_db> table(2);
    // Every catalogue number maps to -1 (no star) except 0 and 3821.
    std::vector<int32_t> indexes(GL_MAX_HIP_ID, -1);
    table[0].hip_id = 0;
    std::snprintf(table[0].name, sizeof table[0].name, "SOL");
    table[1].hip_id = 3821;
    std::snprintf(table[1].name, sizeof table[1].name, "Achird");
    indexes[0] = 0;
    indexes[3821] = 1;
    gl_galaxy_db = table.data();
    gl_hip_indexes = indexes.data();
    gl_star_count = 2;
    // An id of -1, and 59803 (which has no entry), both resolve to star 0, SOL. 3821 resolves to
    // index 1.
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {3821, 1}, {59803, 0}};
    for (const auto &[hip, star] : cases) {
        in_start_hip_id = hip;
        in_det_start_star_id();
        EXPECT_EQ(sl_system_state.star, star) << hip;
    }
    // The globals are cleared because they point into vectors that are destroyed when the test
    // ends.
    gl_galaxy_db = nullptr;
    gl_hip_indexes = nullptr;
    gl_star_count = 0;
}

TEST(ModelSizeTest, RecordsHoldTheirClassMaximum)
{
    auto *m = static_cast<SPT_d3d_poly_def *>(std::calloc(1, sp_poly_def_record_size(8)));
    ASSERT_NE(m, nullptr);
    // The end of 44000 indexes placed by sp_poly_def_indexes must fit inside the record size for
    // class 8. The class 1 size must be a multiple of 8.
    uint8_t *end = reinterpret_cast<uint8_t *>(sp_poly_def_indexes(m, 8) + 44000);
    EXPECT_LE(end, reinterpret_cast<uint8_t *>(m) + sp_poly_def_record_size(8));
    EXPECT_EQ(sp_poly_def_record_size(1) % 8, 0u);
    std::free(m);
}

} // namespace
