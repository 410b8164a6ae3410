// Planet, moon and city names: the built-in lists, seeded naming and the city file.
#include "base/maths.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "systems/systems.h"
#include "test_support.h"

#include <cstring>
#include <set>
#include <string>

namespace {

class NameTest : public TempDirTest {
protected:
    // Clears the whole planet array and puts the seed in planet 0's hip_id. Planets 1 to 9 get
    // types 0 to 8 and two cities each. Planet 9 becomes moon index 3 of planet 2.
    static void make_system(PLT_planet *p, uint32_t seed)
    {
        std::memset(p, 0, sizeof(PLT_planet) * PL_MAX_PLANETS);
        p[0].hip_id = seed;
        for (uint32_t i = 1; i < 10; ++i) {
            p[i].number = i;
            p[i].type = i - 1; // types 0 .. 8
            p[i].city_count = 2;
        }
        p[9].parent = 2;
        p[9].moon_index = 3;
    }
};

// nm_list returns null past the last list, so the loop counts the lists. Each list ends at
// NM_END_OF_LIST, holds 9 to NM_MAX_LIST_ENTRIES entries, and covers all seven types 0 to 6 with
// names of 1 to 31 characters.
TEST_F(NameTest, EveryListHasItsShapeAndEveryType)
{
    uint32_t lists = 0;
    for (; nm_list(lists); ++lists) {
        const NMT_name_entry *l = nm_list(lists);
        std::set<uint32_t> types;
        uint32_t n = 0;
        for (; l[n].type != NM_END_OF_LIST; ++n) {
            EXPECT_LE(l[n].type, 6u);
            EXPECT_GT(std::strlen(l[n].name), 0u);
            EXPECT_LE(std::strlen(l[n].name), 31u);
            types.insert(l[n].type);
        }
        EXPECT_GE(n, 9u) << lists;
        EXPECT_LE(n, NM_MAX_LIST_ENTRIES) << lists;
        EXPECT_EQ(types.size(), 7u) << lists;
    }
    EXPECT_EQ(lists, NM_LIST_COUNT);
}

TEST_F(NameTest, SameSeedSameNamesAndDesertsTakeRockNames)
{
    static PLT_planet a[PL_MAX_PLANETS], b[PL_MAX_PLANETS];
    make_system(a, 1234);
    make_system(b, 1234);
    nm_name_planets(a, 10);
    nm_name_planets(b, 10);
    for (int i = 1; i < 10; ++i)
        EXPECT_STREQ(a[i].name, b[i].name);
    // Find the chosen list again and check the deserts' names are red (3) and brown (4) rock.
    mt_srand(1234);
    // This repeats the list choice for seed 1234: the first mt_rand after seeding, modulo
    // NM_LIST_COUNT.
    const NMT_name_entry *list = nm_list(mt_rand() % NM_LIST_COUNT);
    auto type_of = [&](const char *name) {
        for (uint32_t k = 0; list[k].type != NM_END_OF_LIST; ++k)
            if (std::strcmp(list[k].name, name) == 0)
                return list[k].type;
        return NM_END_OF_LIST;
    };
    EXPECT_EQ(type_of(a[8].name), 3u); // planet 8 is type 7
    // planet 9 is the moon: type 8 takes brown rock names
    EXPECT_EQ(type_of(a[9].name), 4u);
    std::set<std::string> unique;
    for (int i = 1; i < 10; ++i)
        unique.insert(a[i].name);
    // Within one system, no two of the nine planets share a name.
    EXPECT_EQ(unique.size(), 9u);
}

TEST_F(NameTest, DefaultNamesAndTooManyPlanets)
{
    PLT_planet moon = {};
    moon.parent = 2;
    moon.moon_index = 3;
    // A moon with no list name is named by its parent's number and a letter: moon index 3 gives
    // "2C".
    nm_det_planet_number_name(&moon);
    EXPECT_STREQ(moon.name, "2C");
    static PLT_planet p[PL_MAX_PLANETS];
    std::memset(p, 0, sizeof p);
    p[0].hip_id = 5;
    for (uint32_t i = 1; i < PL_MAX_PLANETS; ++i)
        p[i].number = i;
    nm_name_planets(p, PL_MAX_PLANETS);
    // A list covers at most its own entry count, so planet 30 keeps its number as its name.
    EXPECT_STREQ(p[30].name, "30"); // no list has 30 entries: the last planets keep numbers
}

TEST_F(NameTest, CityFileKeepsShortLinesAndAnEmptyFileNamesNothing)
{
    ASSERT_EQ(system("mkdir -p galaxy"), 0);
    {
        std::ofstream f("galaxy/city.txt");
        // The comment line is skipped, the 29-character line is kept, and the 30-character line is
        // dropped. Kept names keep their line feed.
        f << "# comment\n" << std::string(29, 'a') << "\n" << std::string(30, 'b') << "\nUr\n";
    }
    nm_init();
    ASSERT_EQ(nm_city_count, 2u);
    EXPECT_EQ(std::string(nm_city_names[0]), std::string(29, 'a') + "\n");
    EXPECT_EQ(std::string(nm_city_names[1]), "Ur\n");
    static PLT_planet p[PL_MAX_PLANETS];
    std::memset(p, 0, sizeof p);
    p[1].city_count = 2;
    p[1].base_count = 1;
    // Planet 1 has two cities and one base, and its third entry, cities[2], is given a name.
    nm_name_cities(p, 2);
    EXPECT_GT(std::strlen(p[1].cities[2].name), 0u);
    { std::ofstream f("galaxy/city.txt"); }
    // After an empty file there are no names to draw from, and cities stay empty strings.
    nm_init();
    EXPECT_EQ(nm_city_count, 0u);
    nm_name_cities(p, 2);
    EXPECT_STREQ(p[1].cities[0].name, "");
}

} // namespace
