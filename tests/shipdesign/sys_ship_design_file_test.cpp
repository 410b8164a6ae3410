// Design records as stored and the template files: byte layout, round trips, damaged files,
// categories and the hand-over of a design for play.
#include "ship_test_support.h"

#include <filesystem>
#include <fstream>

namespace {

// Tests in this group read and write real template files, and every file name they use is built by
// path, so all of them land under ship_temps.
class ShipFileTest : public ShipTest {
protected:
    void SetUp() override
    {
        ShipTest::SetUp();
        // create_directory returns false and leaves the directory alone when it already exists, so
        // running SetUp again on a directory that holds files does not fail.
        std::filesystem::create_directory("ship_temps");
    }
    static std::string path(const char *name)
    {
        // Builds the file name that the save and load calls use for a design name. For example,
        // "fixture" becomes ship_temps/sdsh_fixture.temp, the same text the error messages below
        // quote.
        return std::string("ship_temps/sdsh_") + name + ".temp";
    }
    static void write_bytes(const std::string &p, const std::string &bytes)
    {
        // Writes raw bytes in binary mode, so a damaged file can be made by truncating or
        // extending a saved one. The temporary stream flushes and closes at the end of the
        // statement, before the next load reads the file.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// Reads a little-endian 32-bit word. For example, the bytes D2 04 00 00 give 0x04D2 = 1234. The
// caller must leave four bytes after at.
uint32_t word_at(const std::vector<uint8_t> &b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

TEST_F(ShipFileTest, DesignImageKeepsEveryFieldAtItsOffset)
{
    // The record is judged large by the offsets checked below, which reach 23884, so it is made on
    // the heap.
    auto d = std::make_unique<SDSHT_ship_design>();
    std::memset(d.get(), 0xAB, sizeof *d); // the reserved bytes must come out zero
    d->ship_type = 7;
    std::strcpy(d->name, "Kestrel");
    d->cargo_capacity = 1234;
    d->max_rotation = 45;
    d->weapons[0] = {21, 3, {1, 2, 3}, 17, 42};
    d->comp_count = 9;
    d->comps[0].model = 77;
    d->comps[0].type = 4;
    d->skin = 35;
    d->gear[1].full_extension = 600;
    d->style = 2;
    // The buffer is sized to the in-memory record, so the stored image must fit within
    // sizeof(SDSHT_ship_design).
    std::vector<uint8_t> b(sizeof(SDSHT_ship_design));
    sdsh_write_ship_design(d.get(), b.data());
    // Each case pairs an offset with the word the writer must put there, and the values match the
    // fields set above (45 at 44, 1234 at 48). Two 16-bit fields share one word, for example 21 |
    // 3 << 16 = 196629. The expected zeros sit where 0xAB filler was, so the writer must clear
    // those bytes rather than copy memory.
    struct Case {
        size_t offset;
        uint32_t word;
    } cases[] = {
        {44, 45},   {48, 1234},  {80, 21 | 3u << 16}, {96, 17 | 42u << 16},
        {1080, 9},  {1084 + 36, 77}, {1084 + 208, 4}, {1084 + 44, 0},
        {23684, 35}, {23716 + 24, 600}, {23748, 2}, {23752, 0}, {23884, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(word_at(b, c.offset), c.word) << "offset " << c.offset;
    // ship_type is stored as a single byte and the name starts at byte 1. Reading the name as a C
    // string stops at its terminator.
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(&b[1])), "Kestrel");

    // Reading back must restore the weapon's last 16-bit field and the third float of its
    // position, and reserved bytes must come back zero rather than 0xAB.
    auto back = std::make_unique<SDSHT_ship_design>();
    sdsh_read_ship_design(b.data(), back.get());
    EXPECT_EQ(back->weapons[0].weapon, 42);
    EXPECT_FLOAT_EQ(back->weapons[0].pos[2], 3.0f);
    EXPECT_EQ(back->comps[0].model, 77u);
    EXPECT_EQ(back->comps[0].reserved[0], 0);
}

TEST_F(ShipFileTest, FixtureSavesTheSameBytesTwiceAndReloadsWithoutModelIds)
{
    // Two saves of the same template must match byte for byte after a load, so the file must not
    // depend on which model ids a rebuild happened to hand out.
    fixture(sdsh_ship_temp);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    ASSERT_EQ(sdsh_save_ship("fixture"), 0);
    std::string first = read_file(path("fixture"));
    ASSERT_EQ(first.size(), SDSH_TEMP_BYTES);
    ASSERT_EQ(sdsh_load_ship("fixture"), 0);
    // A loaded template has no model id on any component. The rebuild that follows assigns fresh
    // ids before the second save.
    for (const SDSHT_ship_comp &c : sdsh_ship_temp.design.comps)
        EXPECT_EQ(c.model, SDSH_NO_MODEL);
    sdsh_create_ship_from_temp(&sdsh_ship_temp);
    ASSERT_EQ(sdsh_save_ship("fixture"), 0);
    std::string second = read_file(path("fixture"));
    ASSERT_EQ(second.size(), first.size());
    // Finding the first differing byte lets a failure report where the files part, not only that
    // they differ.
    size_t differ = 0;
    while (differ < first.size() && first[differ] == second[differ])
        ++differ;
    EXPECT_EQ(differ, first.size()) << "first difference at byte " << differ;
    EXPECT_EQ(word_at(std::vector<uint8_t>(first.begin(), first.end()), 4), 0u); // ship type
}

TEST_F(ShipFileTest, ShortFileGivesAFreshDesignAndALongerOneLoads)
{
    fixture(sdsh_ship_temp);
    ASSERT_EQ(sdsh_save_ship("fixture"), 0);
    std::string bytes = read_file(path("fixture"));
    // One file is a byte short of a full record and the other a byte longer.
    write_bytes(path("short"), bytes.substr(0, SDSH_TEMP_BYTES - 1));
    write_bytes(path("long"), bytes + "x");

    // The short file returns 2 and logs that zero items were read. The template is reset, with an
    // empty name, rather than left holding the fixture.
    EXPECT_EQ(sdsh_load_ship("short"), 2);
    EXPECT_NE(errors().find("Error loading File ship_temps/sdsh_short.temp ( Items read 0 pos "),
              std::string::npos);
    EXPECT_STREQ(sdsh_ship_temp.design.name, "");

    // Bytes past the record are ignored: the long file loads with result 0 and gives back the
    // saved name.
    EXPECT_EQ(sdsh_load_ship("long"), 0);
    EXPECT_STREQ(sdsh_ship_temp.design.name, "fixture");
}

TEST_F(ShipFileTest, DamagedTemplatesAreRefusedOrClamped)
{
    fixture(sdsh_ship_temp);
    // Saving does not check the type, so a type the reader rejects can reach a file. Both the
    // category lookup and the load must then refuse it.
    sdsh_ship_temp.ship_type = 45;
    ASSERT_EQ(sdsh_save_ship("bad_type"), 0);
    uint32_t category = 0, style = 0;
    char name[31] = "untouched";
    sdsh_det_ship_file_char(path("bad_type").c_str(), name, &category, &style);
    EXPECT_EQ(category, SDSH_ABSENT);
    EXPECT_NE(errors().find("Unrecognised Ship Type ship_temps/sdsh_bad_type.temp"),
              std::string::npos);
    // Load returns 2 and leaves ship_type below 45, so the unrecognised type does not stay in the
    // template.
    EXPECT_EQ(sdsh_load_ship("bad_type"), 2);
    EXPECT_LT(sdsh_ship_temp.ship_type, 45u);

    fixture(sdsh_ship_temp);
    std::strcpy(sdsh_ship_temp.design.name, "../x");
    sdsh_ship_temp.segments = 200;
    // With a path-like name the check fails even though segments alone could be repaired. Save
    // refuses that name and the empty one with result 1, and nothing is written in the parent
    // directory.
    EXPECT_FALSE(sdsh_check_ship_temp(&sdsh_ship_temp));
    EXPECT_EQ(sdsh_save_ship("../x"), 1);
    EXPECT_EQ(sdsh_save_ship(""), 1);
    EXPECT_FALSE(std::filesystem::exists("x.temp"));

    fixture(sdsh_ship_temp);
    // Each damaged field is repaired in its own way while the check still returns true. Segments
    // clamp to the nearest bound (200 → 20, 1 → 3), style and text row go back to 0, and an
    // unknown fin wing type becomes SDSH_ABSENT. comp_count is capped at 100, and an out-of-range
    // weapon becomes SDSH_NONE16.
    sdsh_ship_temp.segments = 200;
    sdsh_ship_temp.fuselage1.segments = 1;
    sdsh_ship_temp.style = 9;
    sdsh_ship_temp.canopy.text_row = 12;
    sdsh_ship_temp.wings[SDSH_W_FIN].wing_type = 9;
    sdsh_ship_temp.design.comp_count = 500;
    sdsh_ship_temp.design.weapons[3].weapon = 120;
    ASSERT_TRUE(sdsh_check_ship_temp(&sdsh_ship_temp));
    EXPECT_EQ(sdsh_ship_temp.segments, 20u);
    EXPECT_EQ(sdsh_ship_temp.fuselage1.segments, 3u);
    EXPECT_EQ(sdsh_ship_temp.style, 0u);
    EXPECT_EQ(sdsh_ship_temp.canopy.text_row, 0u);
    EXPECT_EQ(sdsh_ship_temp.wings[SDSH_W_FIN].wing_type, SDSH_ABSENT);
    EXPECT_EQ(sdsh_ship_temp.design.comp_count, 100u);
    EXPECT_EQ(sdsh_ship_temp.design.weapons[3].weapon, SDSH_NONE16);
}

// Each listed type and style maps to one list bit, from 1 to 64. Style can override the type: type
// 0 gives 4 with style 0 but 32 with style 1. Types 6 and 45 belong to no list whatever the style.
TEST(ShipCategoryTest, TypesAndStylesGiveTheirListBits)
{
    struct Case {
        uint32_t type, style, category;
    } cases[] = {
        {0, 0, 4},  {0, 1, 32},  {29, 2, 32}, {2, 0, 1},   {2, 2, 1},  {31, 1, 1},
        {3, 0, 2},  {41, 1, 16}, {4, 0, 8},   {44, 2, 64}, {6, 0, SDSH_ABSENT},
        {6, 1, SDSH_ABSENT}, {45, 0, SDSH_ABSENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sdsh_det_ship_category(c.type, c.style), c.category)
            << "type " << c.type << " style " << c.style;
}

// STREQ compares exact text, so both the padded and the unpadded "UNKNOWN" entries are pinned as
// they are stored.
TEST(ShipTablesTest, NamesOfTypesAndComponents)
{
    EXPECT_STREQ(sdsh_ship_types[44].text, "Rotor Battleship");
    EXPECT_EQ(sdsh_ship_types[44].id, 44u);
    EXPECT_STREQ(sdsh_comp_type_names[1], "UNKNOWN");
    EXPECT_STREQ(sdsh_comp_type_names[0], "UNKNOWN         ");
    EXPECT_STREQ(sdsh_comp_type_names[149], "UNKNOWN         ");
    EXPECT_STREQ(sdsh_comp_type_names[128], "Light Cannon C-9");
    EXPECT_STREQ(sdsh_comp_type_names[130], "Heavy Cannon C-1");
    EXPECT_STREQ(sdsh_comp_type_names[142], "Thrust Retro");
}

TEST_F(ShipFileTest, HandedOverDesignOwnsItsModelsAndFreeingSparesSharedOnes)
{
    // The gun and beam catalogues are made first so that their shared models exist and can be
    // checked at the end as survivors of both frees.
    sdwd_create_gun_types();
    sdwd_create_beam_weapon_types();
    fixture(sdsh_ship_temp);
    ASSERT_EQ(sdsh_save_ship("fixture"), 0);
    auto copy = std::make_unique<SDSHT_ship_design>();
    // The saved file is loaded into a separate design that carries its own models, while the
    // template's components are left with no id.
    sdsh_load_ship_design("fixture", copy.get());
    EXPECT_EQ(copy->ship_type, 0);
    EXPECT_EQ(copy->skin_choices[13], 44);
    ASSERT_GT(copy->comp_count, 20u);

    for (const SDSHT_ship_comp &c : sdsh_ship_temp.design.comps)
        EXPECT_EQ(c.model, SDSH_NO_MODEL);
    // Freeing the template's ids must not touch the copy. Every copied component must still have a
    // live model in sp_poly_table, and an id of 3000 or more counts as lost.
    sdsh_delete_ship_pd_ids(&sdsh_ship_temp.design);
    int owned = 0;
    for (uint32_t i = 0; i < copy->comp_count; ++i)
        if (copy->comps[i].model < 3000 && sp_poly_table[copy->comps[i].model].model)
            ++owned;
    EXPECT_EQ(owned, static_cast<int>(copy->comp_count)) << "the copy lost a model";

    bool fitted = false;
    // Component types 120 to 139 are the weapons fitted to the design, and the copy must carry at
    // least one.
    for (uint32_t i = 0; i < copy->comp_count; ++i)
        fitted = fitted || (copy->comps[i].type >= 120 && copy->comps[i].type < 140);
    EXPECT_TRUE(fitted);
    // The slot just past the last counted component gets an id outside the table. Freeing the copy
    // must still leave every gun, beam weapon and thrust model alive.
    copy->comps[copy->comp_count].model = 5000; // a foreign id from another run
    sdsh_delete_ship_pd_ids(copy.get());
    for (const SDWDT_gun &g : sdwd_guns)
        EXPECT_TRUE(g.model >= 3000 || sp_poly_table[g.model].model != nullptr);
    for (const SDWDT_beam_weapon &b : sdwd_beam_weapons)
        EXPECT_NE(sp_poly_table[b.model].model, nullptr);
    for (uint32_t id : sd_thrust_pd_ids)
        EXPECT_NE(sp_poly_table[id].model, nullptr);
    // Counting live entries from SP_FIRST_FREE_ID up checks that the copy's own models were freed:
    // any leftover would raise the total above 30.
    int left = 0;
    for (int id = SP_FIRST_FREE_ID; id < SP_POLY_TABLE_SIZE; ++id)
        left += sp_poly_table[id].model != nullptr;
    EXPECT_EQ(left, 6 + 18 + 6) << "only the flames and the catalogues remain";
}

TEST_F(ShipFileTest, StartUpWritesTheShipsHeading)
{
    // load_ships writes its heading to the diagnostic log, preceded by two line breaks.
    sdsh_load_ships();
    EXPECT_NE(diag().find("\n\nLOADING SHIPS"), std::string::npos);
}

} // namespace
