// Reading and verifying system description files: the file list, the shipped systems, the checks
// and their messages, and damaged input.
#include "system_file_fixture.h"

#include <dirent.h>

#include <cstring>

namespace {

// Builds one planet record: type 6 with radius 120000 and two continents, plus any extra
// statements. The helpers below build type 1 planets with a given radius and type 5 moons naming
// their parent.
std::string life(const char *extra = "")
{
    return std::string("START_PLANET\nPLANET_TYPE 6\nPLANET_RADIUS 120000\nNO_CONTINENT 2\n") + extra + "\n";
}

std::string gas(const char *radius, const char *extra = "")
{
    return std::string("START_PLANET\nPLANET_TYPE 1\nPLANET_RADIUS ") + radius + "\n" + extra + "\n";
}

std::string moon(const char *parent, const char *radius)
{
    return std::string("START_PLANET\nPLANET_TYPE 5\nPLANET_PARENT ") + parent + "\nPLANET_RADIUS " + radius + "\n";
}

class SystemLoadTest : public SystemFileTest {};

TEST_F(SystemLoadTest, ShippedSystemsLoadAndVerifyWithoutAnyEntry)
{
    // Copies the shipped system files into the temporary directory so the three stars load from
    // real data.
    copy_shipped_files();
    ASSERT_EQ(load_star(SOL), 0) << errors();
    // Slot 0 is not a planet, so the loop starts at 1. main_count_ of 9 means eight main planets,
    // with moons stored after them.
    EXPECT_EQ(main_count_, 9u);
    int gas_giants = 0;
    for (uint32_t i = 1; i < main_count_; ++i)
        gas_giants += planets_[i].type <= 2;
    EXPECT_EQ(gas_giants, 4);
    const PLT_planet *moon = nullptr;
    for (uint32_t i = main_count_; i < planet_count_; ++i)
        if (std::strcmp(planets_[i].name, "Moon") == 0)
            moon = &planets_[i];
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->parent, 3u);
    EXPECT_STREQ(planets_[3].name, "Earth");
    EXPECT_STREQ(planets_[6].name, "Saturn");
    EXPECT_EQ(planets_[6].ring, 1);
    EXPECT_NE(sky_, -1);
    EXPECT_EQ(race_, 0);

    ASSERT_EQ(load_star(START), 0) << errors();
    EXPECT_EQ(planets_[1].type, 6);
    EXPECT_EQ(planets_[1].space_station, 1u);
    EXPECT_GT(planets_[1].continents, 0u);
    EXPECT_GT(planets_[1].city_count, 0u);
    EXPECT_GE(main_count_, 6u);
    EXPECT_LE(main_count_, 9u);

    ASSERT_EQ(load_star(ALIEN), 0) << errors();
    EXPECT_EQ(race_, 1);
    EXPECT_EQ(error_count(), 0) << errors();
}

TEST_F(SystemLoadTest, ListsOnlyWellFormedNamesInBytewiseOrderAndStopsAtTheLimit)
{
    // Only lowercase names made of "hip_", one to six digits and ".txt" are listed. The directory
    // hip_9.txt is skipped too. Sorting is bytewise, so "hip_123456.txt" comes before
    // "hip_20.txt", which comes before "hip_3.txt".
    for (const char *name : {"hip_20.txt", "hip_3.txt", "hip_.txt", "hip_7a.txt", "hip_1234567.txt", "HIP_4.txt",
                             "hip_5.txt.tmp", "hip_123456.txt"})
        write_text(std::string("galaxy/systems/") + name, "");
    ASSERT_EQ(mkdir("galaxy/systems/hip_9.txt", 0755), 0);
    gledld_load_system_files();
    ASSERT_EQ(gledld_system_file_count, 3u);
    EXPECT_STREQ(gledld_system_files[0].name, "hip_123456.txt");
    EXPECT_EQ(gledld_system_files[0].hip_id, 123456u);
    EXPECT_STREQ(gledld_system_files[1].name, "hip_20.txt");
    EXPECT_STREQ(gledld_system_files[2].name, "hip_3.txt");
    EXPECT_EQ(error_count(), 0);
    // A star without a file is generated: no entry.
    EXPECT_EQ(gledld_load_system(TEST_STAR, planets_.data(), &main_count_, &planet_count_, &sky_, &race_, 0), 1);
    EXPECT_EQ(error_count(), 0);

    for (int n = 1000; n < 1997; ++n)
        write_text("galaxy/systems/hip_" + std::to_string(n) + ".txt", "");
    gledld_load_system_files();
    EXPECT_EQ(gledld_system_file_count, 1000u);
    EXPECT_EQ(error_count(), 1);
    EXPECT_NE(errors().find("Too many Solar System files - max = 1000"), std::string::npos);
}

TEST_F(SystemLoadTest, ChecksLimitsAndNamesEveryFault)
{
    // absent names a message that must not appear. Worked limits from the messages: gas giants
    // need radius 500000. A ring's inner radius must reach 1.8 × 800000 = 1440000, and its outer
    // radius may not exceed 4 × 600000 = 2400000. A radius-120000 parent allows moons up to 20000.
    // Desert and rock planets must stay under 130000. Cities, bases and volcanoes stop at 6, 4 and
    // 8.
    struct Case {
        std::string text;
        int result;
        std::vector<std::string> messages;
        const char *absent = nullptr;
    } cases[] = {
        {"# nothing but a comment\n", 1, {"Illegal number of Main Planets 1", "System Verification Failed : "}},
        {gas("500000") + gas("1500000") + life(), 0, {}},
        {gas("499999"), 1, {"Gas Giant is too small : 499999.000000 < 500000.000000"}},
        {gas("800000", "RING 1000000 2000000"), 0, {}},
        {gas("800000", "RING 880000 2000000"), 1,
         {"Gas Giant 1 Inner Ring Radius too small ( 880000.000000 < 1440000.000000)"}},
        {gas("800000", "RING 2000000 1000000") + gas("600000", "RING 800000 2500000"), 1,
         {"Gas Giant 1 Inner Ring Radius >= Outer : 2000000.000000 > 1000000.000000",
          "Gas Giant 2 Outer Ring Radius too large ( 2500000.000000 > 2400000.000000)"}},
        // A rock moon of 20000 is too small for a large rock, but not too large for its parent.
        {life() + moon("1", "20000"), 1, {"Rock Planet 1A is too small : 20000.000000 < 50000.000000"},
         "Moon is too Large"},
        {life() + moon("1", "20001"), 1, {"Moon is too Large ( 20001.000000 > 20000.000000)for Parent Planet 1"}},
        {life() + moon("1", "15000") + life(), 1, {"Illegal Parent ID ( 0) for Moon ( 3)"}},
        {life() + moon("1", "15000") + moon("1", "15000"), 1, {"Too many moons ( 2 > 1) for Planet 1"}},
        {gas("900000") + "START_PLANET PLANET_TYPE 2 PLANET_PARENT 1\n", 1,
         {"Illegal Planetary Moon Type ( 2) for Planet 2"}},
        {gas("900000") + gas("900000") + gas("900000") + gas("900000") + gas("900000") + gas("900000") +
             gas("900000"),
         1, {"Illegal number of Gas Giant Planets 7 ( 6 = max)"}},
        {life("NO_CITY 7 NO_BASE -1 NO_VOLCANO 9"), 1,
         {"Life Supporting Planet 1 has too many cities 7 > 6", "Life Supporting Planet 1 has too many bases -1 > 4",
          "Life Supporting Planet 1 has too many volcanoes 9 > 8"}},
        {"START_PLANET PLANET_TYPE 8 PLANET_RADIUS 140000\n", 1,
         {"Desert Planet 1 is too large : 140000.000000 >= 130000.000000"}},
        {"START_PLANET PLANET_TYPE 4 PLANET_RADIUS 14000 START_PLANET PLANET_TYPE 4 PLANET_RADIUS 130000\n", 1,
         {"Rock Planet 2 is too large : 130000.000000 >= 130000.000000"}},
        {life() + "START_PLANET", 1, {"Illegal Planet Type ( 255) for Planet 2"}},
        {life("PLANET_TEXT_TEMP temp_nowhere.tmp"), 1,
         {"Unable to Find texture template temp_nowhere.tmp", "Failed to Load System galaxy/systems/hip_5.txt"}},
    };
    for (const Case &c : cases) {
        // Restarting the logs gives each case its own messages and error count.
        ut_start_logs();
        EXPECT_EQ(load(c.text), c.result) << c.text << errors();
        for (const std::string &m : c.messages)
            EXPECT_NE(errors().find(m), std::string::npos) << "missing: " << m << "\n" << errors();
        if (c.result == 0) {
            EXPECT_EQ(error_count(), 0) << c.text << errors();
        }
        if (c.absent) {
            EXPECT_EQ(errors().find(c.absent), std::string::npos) << errors();
        }
    }
}

TEST_F(SystemLoadTest, FillsDefaultsAndNumbersOnlyWhatTheFileLeftOpen)
{
    ASSERT_EQ(load("START_PLANET PLANET_TYPE 6 PLANET_NAME Home\n"
                   "START_PLANET PLANET_TYPE 1\n"
                   "START_PLANET PLANET_TYPE 3 PLANET_PARENT 1\n"
                   "START_PLANET PLANET_TYPE 7 PLANET_PARENT 2 PLANET_RADIUS 60000\n"),
              0)
        << errors();
    const PLT_planet &home = planets_[1];
    EXPECT_STREQ(home.name, "Home");
    EXPECT_GE(home.radius, 100000.0f);
    EXPECT_LT(home.radius, 140000.0f);
    // Cities and bases are only placed on continents, and this planet was given none.
    EXPECT_EQ(home.city_count, 0u); // no continents, so no cities or bases
    EXPECT_EQ(home.base_count, 0u);
    EXPECT_EQ(home.parent_type, 20u);
    EXPECT_EQ(home.parent_radius, 12480000.0f);
    EXPECT_EQ(home.texture, 121u);
    EXPECT_EQ(home.moon_count, 1u);
    // A main planet left unnamed takes its number. A moon takes its parent's number plus a letter,
    // as with "1A" and "2A".
    EXPECT_STREQ(planets_[2].name, "2");
    EXPECT_EQ(planets_[2].texture, 113u);
    EXPECT_GE(planets_[2].radius, 500000.0f);
    EXPECT_STREQ(planets_[3].name, "1A");
    EXPECT_LT(planets_[3].radius, 18000.0f);
    EXPECT_EQ(planets_[3].parent_type, 6u);
    EXPECT_STREQ(planets_[4].name, "2A");
    EXPECT_EQ(planets_[4].city_count, 1u); // a desert planet has at least one city
    EXPECT_EQ(planets_[4].texture, 124u);
    for (uint32_t i = 1; i < planet_count_; ++i) {
        // Every defaulted orbit has a period of at least 10000 and an angle below 3600.
        EXPECT_GE(planets_[i].orbit_period, 10000u);
        EXPECT_LT(planets_[i].orbit_angle, 3600u);
    }
    // The same file gives the same system.
    std::vector<PLT_planet> first = planets_;
    // load_star reads the file that load wrote. The defaults filled in must therefore come out
    // identical on a second read.
    ASSERT_EQ(load_star(TEST_STAR), 0);
    for (uint32_t i = 1; i < planet_count_; ++i) {
        EXPECT_EQ(planets_[i].radius, first[i].radius);
        EXPECT_EQ(planets_[i].orbit_period, first[i].orbit_period);
    }
}

TEST_F(SystemLoadTest, ReadsNamesTemplatesAndStatementsInEitherOrder)
{
    // name29 fits whole. name30 is one character longer, so it is cut to 29 and logged.
    std::string name29(29, 'n'), name30 = std::string(29, 'm') + "X";
    ASSERT_EQ(load("SYSTEM_TEXT_TEMP temp_nebula_cells.tmp SYSTEM_RACE 1\n"
                   "START_PLANET PLANET_TEXT_TEMP temp_life_jungle.tmp PLANET_TYPE 6 PLANET_RADIUS 120000\n"
                   "  PLANET_NAME " + name29 + "\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 0x1d4c0 PLANET_NAME \"" + name30 + "\" NO_CITY 2\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 1.2e5 PLANET_NAME \"Blue  Harbour\"\n"
                   "  ATMOS_TYPE 3 FOG_DENSITY 0.5 SPACE_STATION 0 RING 100 200\n"),
              1)
        << errors();
    // "1.2e5" is another word, not a number: the value failed and the load with it.
    EXPECT_NE(errors().find("Unexpected Lexeme 1.2e5"), std::string::npos);

    ut_start_logs();
    // Statements may follow PLANET_NAME on the same line. SYSTEM_NAME is not an accepted keyword
    // here, so it and its word are logged and skipped.
    ASSERT_EQ(load("SYSTEM_TEXT_TEMP temp_nebula_cells.tmp SYSTEM_RACE 1 SYSTEM_NAME Somewhere\n"
                   "START_PLANET PLANET_TEXT_TEMP temp_life_jungle.tmp PLANET_TYPE 6 PLANET_RADIUS 120000\n"
                   "  PLANET_NAME " + name29 + " banana\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 0x1d4c0 PLANET_NAME \"" + name30 + "\" NO_CITY 2\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 120000.5 PLANET_NAME \"Blue  Harbour\"\n"
                   "  ATMOS_TYPE 3 FOG_DENSITY 0.5 SPACE_STATION 0 RING 100 200\n"),
              0)
        << errors();
    EXPECT_EQ(race_, 1);
    ASSERT_GE(tx_nebula_count, 2u);
    EXPECT_STREQ(tx_nebula_temp[sky_].name, "nebula_cells");
    EXPECT_STREQ(tx_life_planet_temp[planets_[1].texture_template].name, "life_jungle");
    EXPECT_EQ(planets_[2].texture_template, PL_NONE);
    EXPECT_EQ(std::string(planets_[1].name), name29);
    EXPECT_EQ(std::string(planets_[2].name), name30.substr(0, 29));
    // 0x1d4c0 is 120000, so hex radii read like decimal ones.
    EXPECT_EQ(planets_[2].radius, 120000.0f);
    EXPECT_EQ(planets_[2].city_count, 2u); // read after the cut name
    EXPECT_STREQ(planets_[3].name, "Blue  Harbour");
    EXPECT_EQ(planets_[3].radius, 120000.5f);
    EXPECT_EQ(planets_[3].atmos_file_type, 103u);
    EXPECT_EQ(planets_[3].file_fog_density, 0.5f);
    // The atmosphere builder turns the file's values into the live ones.
    plat_det_atmos_detail(&planets_[3]);
    EXPECT_EQ(planets_[3].atmos_texture, 103u);
    EXPECT_EQ(planets_[3].fog_density, 0.5f);
    EXPECT_EQ(planets_[3].space_station, 0u);
    EXPECT_EQ(planets_[3].ring, 0); // only gas giants keep a ring
    // Stray words and unaccepted keywords are logged and skipped; the cut name is logged once.
    const std::string cut = "String too Long " + name30.substr(0, 29) + " ( max len = 31)";
    for (const std::string &m : {std::string("Unexpected Lexeme SYSTEM_NAME"), std::string("Unexpected Lexeme Somewhere"),
                                 std::string("Unexpected Lexeme banana"), cut})
        EXPECT_NE(errors().find(m), std::string::npos) << m;
    // Exactly the four messages above and nothing else, so the cut name is logged once.
    EXPECT_EQ(error_count(), 4) << errors();
}

TEST_F(SystemLoadTest, RefusesNumbersOutOfRangeAsFailedValues)
{
    std::string huge = "1" + std::string(60, '0') + ".0";
    // In order: 2^32, one below the 32-bit minimum, a hex value one digit too long, a bad hex
    // digit, a bare sign, and a keyword in a number's place. Each must fail the load.
    for (const std::string &value : {std::string("4294967296"), std::string("-2147483649"),
                                     std::string("0x100000000"), std::string("0xfg"), std::string("-"),
                                     std::string("NO_BASE")}) {
        ut_start_logs();
        EXPECT_EQ(load(life(("NO_CITY " + value).c_str())), 1) << value;
        EXPECT_NE(errors().find("Unexpected Lexeme " + value), std::string::npos) << errors();
    }
    ut_start_logs();
    EXPECT_EQ(load(life(("FOG_DENSITY " + huge).c_str())), 1);
    EXPECT_NE(errors().find("Unexpected Lexeme " + huge), std::string::npos);
    ut_start_logs();
    // Both values sit exactly at the 32-bit edges, so they are read rather than refused.
    EXPECT_EQ(load(life("NO_CITY -2147483648 NO_BASE 0xFFFFFFFF")), 1);
    // The values are read whole; the planet detail then holds the counts to the 20 city records.
    EXPECT_EQ(planets_[1].city_count, 20u);
    EXPECT_EQ(planets_[1].base_count, 0u);
}

TEST_F(SystemLoadTest, ReadsCrlfFilesAndLongDescriptionsLikeLfOnes)
{
    // A description in braces and a quoted name may each span lines.
    std::string lf = "DESCRIPTION\n{Two lines\nof text.}\n" + life("PLANET_NAME \"Far\nAway\" NO_CITY 3") + moon("1", "15000");
    ASSERT_EQ(load(lf), 0) << errors();
    std::vector<PLT_planet> expected = planets_;
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_EQ(load(crlf), 0) << errors();
    // The CR before each LF is dropped inside braces and quotes, so the text matches the LF load.
    EXPECT_STREQ(planets_[0].description, "Two lines\nof text.");
    EXPECT_STREQ(planets_[1].name, "Far\nAway");
    EXPECT_EQ(planet_count_, 3u);
    EXPECT_EQ(planets_[1].city_count, expected[1].city_count);

    // A description cut at its limit is read to its brace: its tail is never taken for statements.
    ut_start_logs();
    std::string tail;
    // Over 40000 characters of statement words inside one description.
    while (tail.size() < 40000)
        tail += "START_PLANET PLANET_TYPE 9 ";
    ASSERT_EQ(load(life("DESCRIPTION {" ) + tail + "}\nNO_CITY 4\n"), 0) << errors().substr(0, 300);
    // Only 4998 characters are stored. planet_count_ of 2 shows none of the tail's START_PLANET
    // words made a planet, and the NO_CITY after the brace still applies.
    EXPECT_EQ(std::strlen(planets_[1].description), 4998u);
    EXPECT_EQ(planets_[1].city_count, 4u);
    EXPECT_EQ(planet_count_, 2u);
    EXPECT_EQ(error_count(), 1);
    // The cut text reaches the log escaped and cut in turn, not as its 5000 characters.
    EXPECT_NE(errors().find("String too Long \\x0ASTART_PLANET"), std::string::npos) << errors().substr(0, 300);
    EXPECT_NE(errors().find("... ( max len = 5000)"), std::string::npos) << errors().substr(0, 300);
    EXPECT_LT(errors().size(), 1000u);
    EXPECT_NE(errors().find(" ( max len = 5000)"), std::string::npos);
}

} // namespace

namespace {

// The kept inputs of the fuzz target (its seeds, and any input that ever broke the reader) are read
// under the sanitizers with every unit-test run.
TEST_F(SystemLoadTest, KeptFuzzInputsLoadOrFailCleanly)
{
    std::string folder = DF_TEST_DATA "/fixtures";
    DIR *dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int files = 0;
    while (dirent *entry = readdir(dir)) {
        // Skips ".", ".." and any hidden file.
        if (entry->d_name[0] == '.')
            continue;
        int result = load(read_file(folder + "/" + entry->d_name));
        // Any kept input must end in a load or a clean failure, never a crash or another result.
        EXPECT_TRUE(result == 0 || result == 1) << entry->d_name;
        ++files;
    }
    closedir(dir);
    EXPECT_GT(files, 0);
}

} // namespace

namespace {

// Sizes far past every check still go through the parameter pass before the check fails: its
// populations and orbits must stay defined (the sanitizer build traps an overflowing conversion).
TEST_F(SystemLoadTest, HugeSizesFailTheCheckWithoutOverflow)
{
    // A radius of 10^30 and a gas giant of 439041029 both fail the checks. Their populations and
    // orbits are still computed before those checks run.
    const std::string huge = "1" + std::string(30, '0') + ".0";
    EXPECT_EQ(load(life(("PLANET_RADIUS " + huge).c_str())), 1);
    EXPECT_EQ(load(gas("439041029") + life()), 1);
    EXPECT_NE(errors().find("Gas Giant"), std::string::npos) << errors();
}

} // namespace
