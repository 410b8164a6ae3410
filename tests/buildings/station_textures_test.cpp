// The station texture list read from "textures/stations".
#include "../core/test_support.h"
#include "base/log.h"
#include "buildings/buildings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

class StationTexturesTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
    }
    void TearDown() override
    {
        ut_close_diag_log();
        TempDirTest::TearDown();
    }
    static void make_textures(int count)
    {
        std::filesystem::create_directories("textures/stations");
        for (int i = 0; i < count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "textures/stations/t%03d.bmp", i);
            std::ofstream(name) << "BM";
        }
    }
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool watch_past_table = false; // the sanitizer reports a write there, and this read too
#else
constexpr bool watch_past_table = true;
#endif

// The bytes that follow the name table in memory: whatever the linker put there must not change.
// The address goes through a volatile integer so the compiler sees no out-of-bounds access.
const unsigned char *past_name_table()
{
    volatile uintptr_t end = reinterpret_cast<uintptr_t>(&sdst_texture_names) + sizeof sdst_texture_names;
    return reinterpret_cast<const unsigned char *>(end);
}

// A folder holding more bitmaps than the list has room for fills the list and stops there,
// writing nothing past its last entry.
TEST_F(StationTexturesTest, FolderOfMoreThan200FillsTheListAndStops)
{
    make_textures(205);
    unsigned char before[SDST_TEXTURE_NAME_SIZE] = {};
    if (watch_past_table)
        std::memcpy(before, past_name_table(), sizeof before);
    sdst_list_station_textures();
    if (watch_past_table) {
        EXPECT_EQ(std::memcmp(before, past_name_table(), sizeof before), 0)
            << "a name was written past the table";
    }
    ASSERT_EQ(sdst_texture_count, static_cast<uint32_t>(SDST_MAX_TEXTURE_NAMES));
    EXPECT_STREQ(sdst_texture_names[0], "textures/stations/t000.bmp");
    EXPECT_STREQ(sdst_texture_names[SDST_MAX_TEXTURE_NAMES - 1], "textures/stations/t199.bmp");
}

} // namespace
