// The LOAD GAME and RECYCLE BIN callbacks over real folders: the list order, DELETE and RESTORE
// through the bin without ever replacing a file, PURGE ALL, a preview cleared by an oversized
// thumbnail, and the assets transfer's refusals.
#include "../../core/test_support.h"
#include "save_fixture.h"

#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "screens/options/options.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

class SaveWindowsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(mkdir("user", 0755), 0);
        ASSERT_EQ(mkdir("user/saves", 0755), 0);
        ASSERT_EQ(mkdir("user/recycle", 0755), 0);
        sv_init();
        saved_db_ = gl_galaxy_db, saved_count_ = gl_star_count, saved_error_ = op_error_win;
        gl_galaxy_db = stars_, gl_star_count = 10; // the fixture's star 5 exists
        op_error_win = &error_win_;
        in_window_settings.error_timeout = 10;
        op_error_text[0] = 0;
    }
    void TearDown() override
    {
        gl_galaxy_db = saved_db_, gl_star_count = saved_count_, op_error_win = saved_error_;
        TempDirTest::TearDown();
    }
    static void write(const std::string &path, const std::vector<uint8_t> &bytes)
    {
        FILE *fp = std::fopen(path.c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    GLT_galaxy_db stars_[10] = {};
    GLT_galaxy_db *saved_db_ = nullptr;
    uint32_t saved_count_ = 0;
    WNT_window error_win_ = {};
    WNT_window *saved_error_ = nullptr;
};

TEST_F(SaveWindowsTest, DeleteRestoreAndPurgeMoveFilesWithoutReplacingAny)
{
    const auto image = sv_fixture_image();
    write("user/saves/game_10_00_00T31_12_06.sav", image);
    write("user/saves/game_09_00_00T01_01_07.sav", image);
    write("user/saves/notes.txt", image); // not a save: never listed
    opld_update_load_list();
    ASSERT_EQ(opld_file_count(0), 2u);
    EXPECT_STREQ(opld_selected_path(0), "user/saves/game_09_00_00T01_01_07.sav"); // 01/01/07 is newer
    EXPECT_TRUE(opld_preview_valid(0));

    opld_load_win_cb(0, 51); // DELETE the selected (newest)
    EXPECT_EQ(opld_file_count(0), 1u);
    EXPECT_EQ(opld_file_count(1), 1u);
    EXPECT_STREQ(opld_selected_path(1), "user/recycle/game_09_00_00T01_01_07.sav");

    // A same-named save made since: RESTORE must not replace it.
    auto other = image;
    sv_put32(other.data() + 44, 777);
    write("user/saves/game_09_00_00T01_01_07.sav", other);
    opld_recycle_win_cb(0, 50);
    EXPECT_STREQ(op_error_text, "FAILED TO MOVE FILE");
    EXPECT_EQ(read_file("user/saves/game_09_00_00T01_01_07.sav").size(), other.size());
    EXPECT_EQ(static_cast<uint8_t>(read_file("user/saves/game_09_00_00T01_01_07.sav")[44]), 777 & 255);
    EXPECT_EQ(opld_file_count(1), 1u);

    opld_recycle_win_cb(0, 51); // PURGE ALL
    EXPECT_EQ(opld_file_count(1), 0u);
    EXPECT_EQ(opld_selected_path(1), nullptr);
    opld_recycle_win_cb(0, 51); // an empty bin: nothing happens
    EXPECT_EQ(opld_file_count(1), 0u);
}

TEST_F(SaveWindowsTest, AFailedPreviewLeavesNothingOfTheLastFile)
{
    auto image = sv_fixture_image();
    write("user/saves/a.sav", image);
    opld_update_load_list();
    ASSERT_TRUE(opld_preview_valid(0));
    sv_put32(image.data() + SV_THUMB + 20, 4096);
    write("user/saves/a.sav", image);
    opld_update_load_list();
    EXPECT_FALSE(opld_preview_valid(0));
}

// A save without a thumbnail (its display was larger than the snapshot surface) still shows its
// details, with no picture.
TEST_F(SaveWindowsTest, ASaveWithoutAThumbnailStillShowsItsDetails)
{
    auto image = sv_fixture_image();
    std::fill(image.begin() + SV_THUMB, image.begin() + SV_THUMB + SV_THUMB_ROOM, 0);
    write("user/saves/a.sav", image);
    opld_update_load_list();
    EXPECT_TRUE(opld_preview_valid(0));
}

TEST_F(SaveWindowsTest, AssetsAreRefusedForLegacyFilesAndWithoutAStation)
{
    auto image = sv_fixture_image();
    sv_put32(image.data(), 1);
    write("user/saves/old.sav", image);
    opld_update_load_list();
    opld_load_win_cb(0, 52);
    EXPECT_STREQ(op_error_text, "Legacy Save File - No Assets held");

    sv_put32(image.data(), 2);
    sv_put32(image.data() + 44, 5000);
    write("user/saves/old.sav", image);
    opld_load_win_cb(0, 52);
    EXPECT_STREQ(op_error_text, "Space Station required to determine assets");
}

} // namespace
