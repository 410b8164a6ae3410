// Writing system description files: agreement with the reader, repeatable output, the texts the
// reader could not read back, and a failing disk.
#include "system_file_fixture.h"
#include "base/settings.h"

#include <unistd.h>

#include <cmath>
#include <cstring>

namespace {

// Checks that the system file writer agrees with the system file reader, using the file fixture's
// load helpers and the editor's globals. Each test fills the editor's state from a loaded file or
// a hand-made text, calls gledsv_save_system, and reads the written file back through the reader.
// The first test compares the saved bytes across repeated saves and compares every body's fields
// after a reload. The second test covers texts and templates the writer must rewrite or leave out.
// The third test makes the disk fail and checks that the old file stays and an error window shows.
class SystemSaveTest : public SystemFileTest {
protected:
    // Loads a star's file into "GL Planets" as the editor shows it, with the star selected.
    void show(int star)
    {
        // The load has to succeed, or the globals set below would describe a table that was never
        // filled.
        ASSERT_EQ(load_star(star), 0) << errors();
        // The save works from the editor's own globals, not the fixture's members. The body count,
        // the sky template and the selected star are copied across here so that a save writes the
        // star just loaded.
        glwn_planet_count = planet_count_;
        sl_system_state.sky_template = sky_;
        gl_sel_star_id = star;
    }
    // The path is relative to the working directory the fixture prepares. The file is named after
    // the star's catalogue number, not its table index.
    static std::string path_of(int star) { return "galaxy/systems/hip_" + std::to_string(HIP_IDS[star]) + ".txt"; }
};

TEST_F(SystemSaveTest, WritesWhatTheReaderReadsBackAndTheSameBytesEachTime)
{
    // Puts the shipped system files in place, so each star below has a real file to load and
    // overwrite.
    copy_shipped_files();
    for (int star : {SOL, START, ALIEN}) {
        show(star);
        gledsv_save_system();
        std::string first = read_file(path_of(star));
        // A second save straight after the first must give identical bytes. Writing alone must not
        // change the output.
        gledsv_save_system();
        EXPECT_EQ(read_file(path_of(star)), first);
        // rfind with a start of 0 only matches at offset 0. This checks that the file starts with
        // the planet type legend.
        EXPECT_EQ(first.rfind("# PLANET_TYPE\n# -----------\n# 0 - GAS GIANT\n", 0), 0u);
        // The loaded values are snapshotted before show reloads, because that reload overwrites
        // planets_ and the snapshot is what the reloaded table is compared against.
        std::vector<PLT_planet> saved = planets_;
        uint32_t count = planet_count_;
        int32_t sky = sky_;

        show(star);
        ASSERT_EQ(planet_count_, count);
        EXPECT_EQ(sky_, sky);
        // Record 0 is the sun and has only its description compared, further down. The loop starts
        // at the first body.
        for (uint32_t i = 1; i < count; ++i) {
            const PLT_planet &a = saved[i], &b = planets_[i];
            SCOPED_TRACE(a.name);
            // Radii are stored as whole numbers, so only the truncated value survives a round
            // trip. For example, 900000.75 reads back as 900000.
            EXPECT_EQ(b.radius, std::trunc(a.radius));
            EXPECT_STREQ(b.name, a.name);
            EXPECT_EQ(b.type, a.type);
            EXPECT_EQ(b.parent, a.parent);
            EXPECT_EQ(b.texture_template, a.texture_template);
            EXPECT_EQ(b.texture_seed, a.texture_seed);
            EXPECT_EQ(b.ring, a.ring);
            EXPECT_EQ(b.ring_inner_radius, std::trunc(a.ring_inner_radius));
            EXPECT_EQ(b.ring_outer_radius, std::trunc(a.ring_outer_radius));
            EXPECT_EQ(std::memcmp(b.ring_colours, a.ring_colours, sizeof a.ring_colours), 0);
            EXPECT_EQ(b.space_station, a.space_station);
            EXPECT_STREQ(b.description, a.description);
            // Bodies of type 0 to 2 skip the atmosphere, fog and surface-count comparisons below.
            // Only the higher types have those fields compared.
            if (a.type <= 2)
                continue;
            // The reader puts the written atmosphere into atmos_file_type. That value must equal
            // the live atmos_texture the save wrote out.
            EXPECT_EQ(b.atmos_file_type, a.atmos_texture);
            EXPECT_EQ(b.file_sky_tint, a.file_sky_tint);
            EXPECT_EQ(b.file_cloud_colour, a.file_cloud_colour);
            EXPECT_EQ(b.file_sky_colour, a.file_sky_colour);
            EXPECT_EQ(b.file_fog_colour, a.file_fog_colour);
            EXPECT_EQ(b.file_fog_density, a.file_fog_density);
            EXPECT_EQ(b.volcano_count, a.volcano_count);
            EXPECT_EQ(b.city_count, a.city_count);
            EXPECT_EQ(b.base_count, a.base_count);
        }
        EXPECT_STREQ(planets_[0].description, saved[0].description);
        // A save of the reloaded table must reproduce the first file byte for byte. Together with
        // the field checks, this shows the format is stable under load and save.
        gledsv_save_system();
        EXPECT_EQ(read_file(path_of(star)), first);
    }
    EXPECT_EQ(error_count(), 0) << errors();
}

TEST_F(SystemSaveTest, WritesOnlyTextsAndTemplatesTheReaderTakesBack)
{
    // Body 2 has no name and body 4 is its moon, so both take default names. Body 3's name, 12a,
    // is unquoted text.
    ASSERT_EQ(load("DESCRIPTION {The system}\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 120000 PLANET_NAME \"Blue Harbour\" FOG_DENSITY 0.5\n"
                   "START_PLANET PLANET_TYPE 0 PLANET_RADIUS 900000.75\n"
                   "START_PLANET PLANET_TYPE 6 PLANET_RADIUS 120000 PLANET_NAME 12a\n"
                   "START_PLANET PLANET_TYPE 5 PLANET_PARENT 2\n"),
              0)
        << errors();
    glwn_planet_count = planet_count_;
    // The save writes the live atmosphere, which the map's body preparation takes from the file.
    for (uint32_t i = 1; i < planet_count_; ++i)
        plat_det_atmos_detail(&planets_[i]);
    // An empty name defaults to the body's number, and a moon's default adds a letter after its
    // parent's number.
    EXPECT_STREQ(planets_[2].name, "2");
    EXPECT_STREQ(planets_[4].name, "2A");
    // The description has a closing brace inside it. Braces delimit texts in the file, so the
    // writer has to change that inner closing brace.
    std::snprintf(planets_[0].description, PL_DESCRIPTION_SIZE, "Braces {like these} close texts");
    std::snprintf(planets_[3].name, PL_NAME_SIZE, "Say \"hi\"");
    // This index is past the template range for its type, so the writer leaves the template out
    // and the reader gives PL_NONE.
    planets_[3].texture_template = tx_life_planet_count;  // left from another type
    planets_[1].texture_template = 0;
    // Body 2 is given a station only through station_kind. The file must still say SPACE_STATION 1
    // for it.
    planets_[2].station_kind = 3;                  // a station, by the usual rule
    planets_[4].space_station = 1;
    // With no star selected, the save falls back to sl_system_state.star. Here that is the star
    // whose file hip_5.txt is read below.
    gl_sel_star_id = -1;
    sl_system_state.star = TEST_STAR;               // nothing selected: the current star
    gledsv_save_system();
    std::string text = read_file("galaxy/systems/hip_5.txt");
    EXPECT_NE(text.find("\nPLANET_NAME             \"Blue Harbour\"\n"), std::string::npos);
    EXPECT_NE(text.find("\nPLANET_NAME             \"Say 'hi'\"\n"), std::string::npos);
    // Default names are not written at all. Reading them back rebuilds the defaults, as checked
    // after the reload.
    EXPECT_EQ(text.find("\"2\""), std::string::npos);
    EXPECT_EQ(text.find("\"2A\""), std::string::npos);
    // FOG_DENSITY is written with six decimals, and PLANET_RADIUS in whole units. The fractional
    // 900000.75 is written as 900000.
    EXPECT_NE(text.find("\nFOG_DENSITY             0.500000\n"), std::string::npos);
    EXPECT_NE(text.find("\nPLANET_RADIUS           900000\n"), std::string::npos);
    // Only the inner closing brace becomes a parenthesis. The outer braces still open and close
    // the text.
    EXPECT_NE(text.find("\n{Braces {like these) close texts}"), std::string::npos);
    // Template 0 of a life planet is written as a file name built from the first life template's
    // name.
    EXPECT_NE(text.find("\nPLANET_TEXT_TEMP        temp_" + std::string(tx_life_planet_temp[0].name) + ".tmp\n"),
              std::string::npos);
    // No body here has a ring, so no RING keyword appears anywhere. No sky template was loaded
    // either, so the system template line is absent.
    EXPECT_EQ(text.find("\nRING"), std::string::npos);
    EXPECT_EQ(text.find("SYSTEM_TEXT_TEMP"), std::string::npos);
    size_t gas = text.find("\nPLANET_TYPE             0\n");
    ASSERT_NE(gas, std::string::npos);
    // The first SPACE_STATION line after the gas giant's type line must be the one with value 1.
    // This is the gas giant's station set through station_kind.
    EXPECT_EQ(text.find("\nSPACE_STATION           1\n", gas), text.find("\nSPACE_STATION", gas));

    ut_start_logs();
    // Reloading the written file must rebuild the default names, the quoted name and the station
    // without logging an error.
    ASSERT_EQ(load_star(TEST_STAR), 0) << errors();
    EXPECT_STREQ(planets_[1].name, "Blue Harbour");
    EXPECT_STREQ(planets_[2].name, "2");
    EXPECT_STREQ(planets_[3].name, "Say 'hi'");
    EXPECT_STREQ(planets_[4].name, "2A");
    EXPECT_EQ(planets_[3].texture_template, PL_NONE);
    EXPECT_EQ(planets_[2].space_station, 1u);
    EXPECT_EQ(error_count(), 0) << errors();
}

TEST_F(SystemSaveTest, AFailingWriteLeavesTheOldFile)
{
    copy_shipped_files();
    show(START);
    std::string old = read_file(path_of(START));
    // The error window may not exist yet when this test runs alone. It is created so the failure
    // message has somewhere to show.
    if (!gledwn_error_win)
        gledwn_window_init();
    const uint32_t saved_timeout = in_window_settings.error_timeout;
    // A nonzero error time is what lets a refusal or failure show its message. The old value is
    // put back at the end.
    in_window_settings.error_timeout = 5;
    // The writer goes through a .tmp file next to the target. Pointing that name at /dev/full
    // makes every write fail for lack of space, while the open still succeeds.
    ASSERT_EQ(symlink("/dev/full", (path_of(START) + ".tmp").c_str()), 0);
    gledsv_save_system();
    // The target must be unchanged, so the failed write never replaced it. The .tmp link must also
    // be gone afterwards.
    EXPECT_EQ(read_file(path_of(START)), old);
    EXPECT_STREQ(gledwn_error_text, "FAILED TO WRITE SYSTEM FILE");
    EXPECT_EQ(gledwn_error_win->hidden, 0u);
    EXPECT_EQ(access((path_of(START) + ".tmp").c_str(), F_OK), -1);

    // With the folder removed, even the open fails, which gives the other message.
    ASSERT_EQ(std::system("rm -rf galaxy/systems"), 0);
    gledsv_save_system();
    EXPECT_STREQ(gledwn_error_text, "FAILED TO OPEN SYSTEM FILE");
    in_window_settings.error_timeout = saved_timeout;
    // Hides the window again so later tests start with it closed.
    gledwn_error_win->hidden = 1;
}

} // namespace
