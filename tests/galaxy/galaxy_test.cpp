// The galaxy start-up on the fixture catalogue, and the star queries: names, search, levels, exploration.
#include "galaxy/galaxy.h"
#include "core/core_main.h"
#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "../core/test_support.h"

#include <fstream>
#include <sstream>

#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Folder made by SetUpTestSuite and removed by TearDownTestSuite; every test and every log file
// the start-up writes lives under it.
std::string galaxy_dir;
// Copies of the two log files taken right after gl_init, so later tests that log errors to the
// same files cannot hide or add start-up entries.
std::string startup_diag, startup_errors;

// Builds a zeroed planet with only the fields the naming and exploration code reads; snprintf cuts
// a long name to the name field and always terminates it.
PLT_planet make_planet(const char *name, uint32_t number, uint32_t parent, uint32_t moon_index)
{
    PLT_planet p = {};
    std::snprintf(p.name, sizeof p.name, "%s", name);
    p.number = number;
    p.parent = parent;
    p.moon_index = moon_index;
    return p;
}

// gl_init runs once for the whole program, as in the game, on the fixture catalogue.
class GalaxyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/deepfield_galaxy_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        galaxy_dir = pattern;
        std::string cmd = "mkdir -p " + galaxy_dir + "/galaxy && cp " DF_TEST_DATA
                          "/../../data/galaxy/gal_db_small.txt " + galaxy_dir + "/galaxy/gal_db.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(chdir(galaxy_dir.c_str()), 0);
        ut_start_logs();
        ut_open_diag_log("w");
        // These buffers must exist before gl_init, which fills the planet, ship and poly tables;
        // they are never freed.
        ut_text_buffer = static_cast<char *>(in_malloc(IN_TEXT_BUFFER_SIZE, "Text Buffer"));
        sl_planets = static_cast<PLT_planet *>(in_malloc(PL_MAX_PLANETS * sizeof(PLT_planet), "Planet"));
        kz_ships = static_cast<KZSHT_ship *>(in_malloc(KZ_MAX_SHIPS * sizeof(KZSHT_ship), "Ships"));
        sp_poly_table = static_cast<SPT_poly_entry *>(
            in_malloc(SP_POLY_TABLE_SIZE * sizeof(SPT_poly_entry), "Poly Table"));
        // One definition buffer per poly class, sized as record size times record count, with the
        // class passed to sp_poly_def_record_size counted from 1.
        for (int c = 0; c < SP_CLASSES; ++c)
            sp_poly_defs[c] = static_cast<uint8_t *>(in_malloc(
                sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records, sp_poly_classes[c].label));
        msg_init();
        // The start-up test expects the system state to end on the first catalogue entry's star.
        sl_system_state.star = SL_START_STAR_PLACEHOLDER; // beyond this small catalogue
        gl_init();
        // Closed before reading, so that the whole diagnostic log is on disk when file() reads it.
        ut_close_diag_log();
        // The start-up's own log entries, kept before the tests that log errors of their own add
        // to the same files.
        startup_diag = file("diag_fl.txt");
        startup_errors = file("error_fl.txt");
        // Returns to the runner's folder so other suites are not left inside the temporary folder.
        ASSERT_EQ(chdir(cwd), 0);
    }
    // Each test runs in the start-up's folder, where its logs are.
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        old_cwd_ = cwd;
        ASSERT_EQ(chdir(galaxy_dir.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_cwd_.c_str()), 0); }
    std::string old_cwd_;
    static void TearDownTestSuite()
    {
        // The path is single-quoted for the shell.
        std::string cmd = "rm -rf '" + galaxy_dir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Reads a log file from the suite folder whole and in binary, so its bytes come back exactly
    // as written.
    static std::string file(const char *name)
    {
        std::ifstream in(galaxy_dir + "/" + name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Maps a Hipparcos number to its catalogue index; use it only for numbers present in the
    // fixture.
    static int star(int hip) { return gl_hip_indexes[hip]; }
    static std::string name_of(int hip)
    {
        char text[64];
        gldb_det_star_name(&gl_galaxy_db[star(hip)], text, sizeof text);
        return text;
    }
    // Copies the typed text first because gldb_find_star_name rewrites its argument in place;
    // returns the found star's Hipparcos number, or -1 when nothing matches.
    static int search(const char *typed)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%s", typed);
        int found = gldb_find_star_name(text);
        return found < 0 ? -1 : gl_galaxy_db[found].hip_id;
    }
};

TEST_F(GalaxyTest, StartUpReadsTheCatalogueAndBuildsTheIndexes)
{
    // The fixture has 34 stars, and the diagnostic log must hold a line beginning "NO STAR 33".
    EXPECT_EQ(gl_star_count, 34u);
    EXPECT_NE(startup_diag.find("\nNO STAR 33"), std::string::npos);
    // The catalogue is sorted by ascending x, and because the galactic and near indexes equal each
    // position, the shown loop checks every one of them against its own entry.
    for (uint32_t i = 1; i < gl_star_count; ++i)
        EXPECT_LE(gl_galaxy_db[i - 1].x, gl_galaxy_db[i].x);
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        EXPECT_EQ(gl_hip_indexes[gl_galaxy_db[i].hip_id], static_cast<int32_t>(i));
        EXPECT_EQ(gl_galactic_indexes[i], static_cast<int32_t>(i));
        EXPECT_EQ(gl_near_indexes[i], static_cast<int32_t>(i));
    }
    // The human home is the star with Hipparcos number 0 (SOL), and the alien home is 59803, named
    // Gienah in the exploration test.
    EXPECT_EQ(gl_galaxy_db[gl_human_home_star_id].hip_id, 0);
    EXPECT_EQ(gl_galaxy_db[gl_alien_home_star_id].hip_id, 59803);
    EXPECT_EQ(gl_sol_star_id, gl_human_home_star_id);
    EXPECT_EQ(gl_sel_star_id, -1);
    EXPECT_EQ(sl_system_state.hip_id, gl_galaxy_db[0].hip_id);
    EXPECT_EQ(gl_scan_radius, 5.0f);
    EXPECT_EQ(gl_lock_to_sel, 1u);
    EXPECT_EQ(gl_show_direction, 1u);
    const std::string &errors = startup_errors;
    EXPECT_EQ(errors.find("Unable to Find Hipparcos ID"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Duplicate DB entries"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Out of Range gal_index"), std::string::npos) << errors;
}

TEST_F(GalaxyTest, StarFieldModelsAreReservedFromTheTop)
{
    // The two star-field models take the two highest poly ids.
    EXPECT_EQ(gl_star_field_poly_id, 2999u);
    EXPECT_EQ(gl_bstar_field_poly_id, 2998u);
    for (uint32_t id : {gl_star_field_poly_id, gl_bstar_field_poly_id}) {
        const SPT_poly_entry &entry = sp_poly_table[id];
        ASSERT_NE(entry.model, nullptr);
        EXPECT_EQ(entry.size_class, 6u); // the smallest pool of 3492 vertices or more
        EXPECT_EQ(entry.model->vertex_count, 1u);
        EXPECT_STREQ(entry.model->name, "GM STARS");
    }
    // Each field has its own model, not one shared entry.
    EXPECT_NE(sp_poly_table[2999].model, sp_poly_table[2998].model);
}

TEST_F(GalaxyTest, EachBucketHoldsItsLowestXStar)
{
    // Bucket b covers x in [b - 1000, b - 999); for example a star at x = -3.2 floors to -4 and
    // lands in bucket 996. Because the catalogue is sorted by x, the first matching index is the
    // lowest-x star, and an empty bucket must hold -1.
    for (int b = 0; b < GL_X_BUCKETS; ++b) {
        int first = -1;
        for (uint32_t i = 0; i < gl_star_count && first < 0; ++i)
            if (static_cast<int>(std::floor(gl_galaxy_db[i].x)) + 1000 == b)
                first = static_cast<int>(i);
        EXPECT_EQ(gl_x_position[b], first) << "bucket " << b;
    }
}

TEST_F(GalaxyTest, GridHasThreeFamiliesOfSegments)
{
    // Each family holds 288 entries: 24 per j row, two endpoints per i, and coordinates step by 10
    // from -55. For a, x = -55 + 10*3 = -25 and y = -55 + 10*11 = 55, with the first endpoint at z
    // = -55. For b, the +1 picks the second endpoint at x = 55, with y = -55 + 10*2 = -35 and z =
    // -55 + 10*5 = -5.
    const GLT_lit_vertex &a = gl_galaxy_grid[24 * 11 + 2 * 3];     // family 0, i 3, j 11
    const GLT_lit_vertex &b = gl_galaxy_grid[288 + 24 * 2 + 2 * 5 + 1]; // family 1, i 5, j 2
    EXPECT_EQ(a.x, -25.0f);
    EXPECT_EQ(a.y, 55.0f);
    EXPECT_EQ(a.z, -55.0f);
    EXPECT_EQ(b.x, 55.0f);
    EXPECT_EQ(b.y, -35.0f);
    EXPECT_EQ(b.z, -5.0f);
    // 863 is the last entry of three families of 288.
    EXPECT_EQ(gl_active_galaxy_grid[863].colour, 0x0000DFu);
    EXPECT_EQ(gl_active_galaxy_grid[863].y, 55.0f);
}

TEST_F(GalaxyTest, DisplayNamesFollowTheFirstRuleThatApplies)
{
    // Each name comes from the first rule that applies: proper name, then Greek letter and
    // constellation, then Flamsteed number and constellation (both with a trailing space), then HD
    // number, then Hi followed by the Hipparcos number.
    EXPECT_EQ(name_of(0), "SOL");
    EXPECT_EQ(name_of(71683), "Rigil Kentaurus");
    EXPECT_EQ(name_of(61622), "Tau Centauri ");
    EXPECT_EQ(name_of(104214), "61 Cygni ");
    EXPECT_EQ(name_of(54400), "HD96700");
    EXPECT_EQ(name_of(57688), "Hi57688");

    // A copy, so that changing fields to reach the later rules leaves the shared catalogue
    // untouched.
    GLT_galaxy_db s = gl_galaxy_db[star(61622)];
    s.bayer_sup = 1;
    s.greek = 0;
    char text[64];
    gldb_det_star_name(&s, text, sizeof text);
    EXPECT_STREQ(text, "Alpha 1 Centauri ");
    s.constellation = GL_NO_CODE;
    // The zone sits in the upper 16 bits and the star number in the lower 16: zone 4 and number
    // 4048 print as BD+04 4048.
    s.dm_id = (4u << 16) + 4048;
    gldb_det_star_name(&s, text, sizeof text);
    EXPECT_STREQ(text, "BD+04 4048");
    // With the top bit set and 2 at bit 29, zone 23 and number 12 print as CD-23 0012, the zone
    // padded to two digits and the number to four.
    s.dm_id = 0x80000000u | (2u << 29) | (23u << 16) | 12;
    gldb_det_star_name(&s, text, sizeof text);
    EXPECT_STREQ(text, "CD-23 0012");
    // With all bits set on dm_id and an hd_id of -1, neither catalogue number applies, so the
    // Gliese text is used.
    s.dm_id = 0xFFFFFFFFu;
    s.hd_id = -1;
    std::snprintf(s.gliese, sizeof s.gliese, "Gl 559A");
    gldb_det_star_name(&s, text, sizeof text);
    EXPECT_STREQ(text, "Gl 559A");

    gldb_det_spectral_text(&gl_galaxy_db[gl_sol_star_id], text, sizeof text);
    EXPECT_STREQ(text, "G2V");
    gldb_det_spectral_text(&gl_galaxy_db[star(3821)], text, sizeof text);
    EXPECT_STREQ(text, "F9V");
}

TEST_F(GalaxyTest, PlanetDesignationsAppendNumberMoonLetterAndName)
{
    struct Case {
        int hip;
        const char *name;
        uint32_t number, parent, moon_index;
        const char *expected;
    };
    const Case cases[] = {
        {71683, "Gas Giant", 3, 0, 0, "Rigil Kentaurus 3 ( Gas Giant)"},
        {71683, "3A", 5, 3, 1, "Rigil Kentaurus 3A"},
        {71683, "Dead World", 6, 3, 2, "Rigil Kentaurus 3B ( Dead World)"},
        {61622, "Desert World", 1, 0, 0, "Tau Centauri  1 ( Desert World)"},
    };
    // Declared outside the loop so that after it the planet still holds the last case, which the
    // truncation check below reuses.
    PLT_planet planet = {};
    for (const Case &c : cases) {
        planet = make_planet(c.name, c.number, c.parent, c.moon_index);
        // The buffer starts with "Planet ", which shows the designation is appended to existing
        // text rather than written over it.
        char text[80] = "Planet ";
        gldb_det_planet_name(star(c.hip), &planet, text, sizeof text);
        EXPECT_EQ(std::string(text), std::string("Planet ") + c.expected);
    }
    // Appended to an empty 12-byte buffer, the name is cut to 11 characters plus the terminator.
    char small[12] = "";
    gldb_det_planet_name(star(71683), &planet, small, sizeof small);
    EXPECT_STREQ(small, "Rigil Kenta");
}

TEST_F(GalaxyTest, TypedNamesFindTheirStars)
{
    // alpha centauri: the first Alpha Centauri in x order whatever its superscript.
    int first_alpha_cen = -1;
    for (uint32_t i = 0; i < gl_star_count && first_alpha_cen < 0; ++i)
        if (gl_galaxy_db[i].greek == 0 && gl_galaxy_db[i].constellation == 19)
            first_alpha_cen = gl_galaxy_db[i].hip_id;
    struct Case {
        const char *typed;
        int hip;
    };
    const Case cases[] = {
        {"sol", 0},
        {"SOL", 0},
        {"Sirius", 32349},
        {"rigil kentaurus", 71683},
        {"rigil", -1}, // the text must begin with the whole name
        {"tau ceti", 8102},
        {"mu centauri", 61622}, // the Tau inside centauri is longer than Mu
        {"beta centauri", 68702},
        {"alpha centauri", first_alpha_cen},
        {"alpha 2 centauri", 71681}, // A has superscript 1 and comes first in x
        {"61 cygni", 104214},
        {"hd 48915", 32349},
        {"hd48915", 32349},
        {"HD96700", 54400},
        {"hi57688", 57688},
        {"57688", 57688},
        {"71683", 71683},
        {"bd+4 4048", -1},
        {"xyzzy", -1},
    };
    // Matching ignores case and needs the typed text to begin with a whole name. A bare number is
    // read as a Hipparcos number, and HD works with or without a space.
    for (const Case &c : cases)
        EXPECT_EQ(search(c.typed), c.hip) << c.typed;

    // The search also lowercases the caller's buffer.
    char typed[] = "Tau CETI";
    gldb_find_star_name(typed);
    EXPECT_STREQ(typed, "tau ceti");
}

TEST_F(GalaxyTest, UnknownHipparcosNumbersAreLoggedAndNotFound)
{
    // Covers negatives, numbers just below and at 130000, and a far larger one; each miss must be
    // written to the error log with its number.
    for (int hip : {1, -5, 129999, 130000, 2000000}) {
        EXPECT_EQ(gldb_find_hip_id(hip), -1) << hip;
        EXPECT_NE(file("error_fl.txt").find("Unable to Find Hipparcos ID " + std::to_string(hip)),
                  std::string::npos);
    }
    EXPECT_EQ(gldb_find_hip_id(3821), star(3821));
    // 0xbf13 is 48915, the same HD number typed as "hd 48915" above.
    EXPECT_EQ(gldb_find_hd_id(0xbf13), star(32349));
    EXPECT_EQ(gldb_find_hd_id(1), -1);
}

TEST_F(GalaxyTest, MapMarkSizeFollowsTheRadius)
{
    struct Case {
        float radius;
        float size;
    };
    // Band limits are exclusive at the top: 100.0 gives 12 but 100.5 gives 20, and 10.0 gives 2
    // but 10.5 gives 5. The result is the size divided by 30.
    const Case cases[] = {{100.5f, 20.0f}, {100.0f, 12.0f}, {50.5f, 12.0f}, {21.0f, 7.0f},
                          {10.5f, 5.0f},   {10.0f, 2.0f},   {0.1f, 2.0f}};
    GLT_galaxy_db s = {};
    for (const Case &c : cases) {
        s.radius = c.radius;
        EXPECT_FLOAT_EQ(gldb_det_star_map_size(&s), c.size / 30.0f) << c.radius;
    }
}

TEST_F(GalaxyTest, ExplorationReportsPlanetsAndTheWholeSystemOnce)
{
    // The table is indexed by Hipparcos number, with one bit per planet; the value 0x7FFFFFFF
    // marks stars that start fully explored.
    gldb_create_explore_db();
    EXPECT_EQ(gl_explore_db[0], 0x7FFFFFFFu);     // the Sun: human space
    EXPECT_EQ(gl_explore_db[104214], 0x7FFFFFFFu); // 61 Cygni, 3.5 pc away
    EXPECT_EQ(gl_explore_db[59803], 0u);           // the alien home star
    EXPECT_EQ(gl_explore_db[64754], 0u);           // nobody's, 215 pc away

    // Planet 0 is the star itself, and planet 2 is a moon of planet 1, so it is named 1A.
    sl_planets[0] = make_planet("Sun", 0, 0, 0);
    sl_planets[1] = make_planet("Gas Giant", 1, 0, 0);
    sl_planets[2] = make_planet("1A", 2, 1, 1);
    sl_system_state.planet_count = 3;
    // The counters and message queue are globals shared with the start-up, so they are reset
    // before counting here.
    kz_ships[0].planets_explored = kz_ships[0].systems_explored = 0;
    msg_count = msg_next = 0;

    int gienah = star(59803);
    EXPECT_EQ(gldb_det_planet_explored(gienah, 1), 0);
    gldb_set_planet_explored(gienah, 1);
    gldb_set_planet_explored(gienah, 2);
    // Setting the same planet a second time sends no second message. Once planets 1 and 2 are set,
    // the system message follows, even though planet 0 stays unset.
    gldb_set_planet_explored(gienah, 2);
    ASSERT_EQ(msg_count, 3u);
    struct Expected {
        const char *subject;
        const char *text;
    };
    const Expected expected[] = {{"Planet Explored", "Planet Gienah 1 ( Gas Giant) in Gienah explored"},
                                 {"Planet Explored", "Planet Gienah 1A in Gienah explored"},
                                 {"System Explored", "System Gienah explored"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(msg_messages[i].subject, expected[i].subject);
        EXPECT_STREQ(msg_messages[i].sender, "Royal Society");
        EXPECT_STREQ(msg_messages[i].text, expected[i].text);
    }
    EXPECT_EQ(kz_ships[0].planets_explored, 2u);
    EXPECT_EQ(kz_ships[0].systems_explored, 1u);
    EXPECT_EQ(gldb_det_planet_explored(gienah, 2), 1);
    EXPECT_EQ(gldb_det_planet_explored(gienah, 0), 0);

    // Human space starts explored: no messages, no counts.
    gldb_set_planet_explored(star(104214), 2);
    EXPECT_EQ(msg_count, 3u);
    EXPECT_EQ(kz_ships[0].planets_explored, 2u);

    // Numbers outside the word and stars outside the table change nothing.
    gldb_set_planet_explored(gienah, 40);
    gldb_set_planet_explored(-1, 1);
    gldb_set_planet_explored(static_cast<int>(gl_star_count), 1);
    EXPECT_EQ(gldb_det_planet_explored(gienah, 40), 0);
    EXPECT_EQ(gldb_det_planet_explored(-1, 1), 0);
    EXPECT_EQ(msg_count, 3u);
}

// Levels and race on a table of stars placed along x, the Sun at 0 and the alien home far away.
class LevelTest : public ::testing::Test {
protected:
    // Points the global catalogue at a zeroed three-star table and saves the real one for
    // TearDown. Star 0 is the human home at x = 0 and star 1 the alien home at x = 1000, so each
    // case's distance is the x of star 2.
    void SetUp() override
    {
        saved_db_ = gl_galaxy_db;
        saved_count_ = gl_star_count;
        saved_human_ = gl_human_home_star_id;
        saved_alien_ = gl_alien_home_star_id;
        gl_galaxy_db = table_;
        gl_star_count = 3;
        gl_human_home_star_id = 0;
        gl_alien_home_star_id = 1;
        table_[1].x = 1000.0f;
    }
    void TearDown() override
    {
        gl_galaxy_db = saved_db_;
        gl_star_count = saved_count_;
        gl_human_home_star_id = saved_human_;
        gl_alien_home_star_id = saved_alien_;
    }
    GLT_galaxy_db table_[3] = {};
    GLT_galaxy_db *saved_db_;
    uint32_t saved_count_;
    int saved_human_, saved_alien_;
};

// Each level changes exactly at a band's lower limit, so 8.0 already belongs to the second band.
// Beyond 30 pc from both homes, every level falls to the unowned values.
TEST_F(LevelTest, BandsIncludeTheirLowerLimit)
{
    struct Case {
        float distance;
        int raider, navy, crime, policing;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 1, 5},   {7.9f, 0, 0, 1, 5},   {8.0f, 1, 1, 2, 4},  {12.0f, 2, 2, 3, 4},
        {16.0f, 3, 3, 3, 3},  {18.0f, 3, 3, 4, 3},  {20.0f, 4, 4, 4, 2}, {24.0f, 5, 5, 5, 1},
        {30.0f, 5, 5, 5, 1},  {30.5f, 1, 1, 1, 0}, // beyond 30 pc of both homes: nobody's
    };
    for (const Case &c : cases) {
        table_[2].x = c.distance;
        EXPECT_EQ(gldb_det_alien_raider_level(2), c.raider) << c.distance;
        EXPECT_EQ(gldb_det_navy_level(2), c.navy) << c.distance;
        EXPECT_EQ(gldb_det_crime_level(2), c.crime) << c.distance;
        EXPECT_EQ(gldb_det_policing_level(2), c.policing) << c.distance;
    }
}

TEST_F(LevelTest, RaceGoesToTheNearerHomeAndTiesToTheAliens)
{
    // With the alien home at x = 20, race is 0 for the human side, 1 for the alien side and -1 for
    // neither. own receives the distance to the nearer home and human the distance to the human
    // home. At x = 10 both homes are 10 away and the tie goes to the aliens. At x = -40 the star
    // is 40 and 60 away, past 30, so the result is -1.
    table_[1].x = 20.0f;
    struct Case {
        float x;
        int race;
        double own, human;
    };
    const Case cases[] = {{5.0f, 0, 5.0, 5.0}, {10.0f, 1, 10.0, 10.0}, {15.0f, 1, 5.0, 15.0},
                          {-40.0f, -1, 40.0, 40.0}};
    for (const Case &c : cases) {
        table_[2].x = c.x;
        double own = -1.0, human = -1.0;
        EXPECT_EQ(sl_det_star_race(2, &own, &human), c.race) << c.x;
        EXPECT_DOUBLE_EQ(own, c.own) << c.x;
        EXPECT_DOUBLE_EQ(human, c.human) << c.x;
        // Null outputs are allowed and give the same race.
        EXPECT_EQ(sl_det_star_race(2, nullptr, nullptr), c.race);
    }
    // A home star missing from the catalogue is infinitely far.
    gl_alien_home_star_id = -1;
    table_[2].x = 25.0f;
    EXPECT_EQ(sl_det_star_race(2, nullptr, nullptr), 0);
    gl_human_home_star_id = -1;
    EXPECT_EQ(sl_det_star_race(2, nullptr, nullptr), -1);
}

} // namespace
