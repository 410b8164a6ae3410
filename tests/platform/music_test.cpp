// MIDI tracks, the music director and "user/music.sav".
#include "sound_test_support.h"
#include "ships/ships.h"
#include "screens/screens.h"
#include "surface/surface.h"
#include "world/world.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"

#include <cstring>

using namespace sound_test;

namespace {

// Tracks by file name, in the bytewise order the loader takes them; each one theme.
struct TrackFixture {
    // Name of a file that SetUp writes into midi/.
    const char *file;
    // Theme bits given to the track at the same index once loading has finished.
    uint32_t themes;
};
// Entries are in bytewise name order, so index i is loaded track i; SetUp relies on this when it
// copies themes by index.
const TrackFixture TRACKS[] = {
    {"asteroid.mid", MX_THEME_ASTEROID}, {"barren.mid", MX_THEME_BARREN_PLANET},
    {"battle.mid", MX_THEME_BATTLE},     {"dock.mid", MX_THEME_DOCK},
    {"intro.mid", MX_THEME_INTRO},       {"life.mid", MX_THEME_LIFE_PLANET},
    {"space.mid", MX_THEME_SPACE},
};
constexpr int TRACK_COUNT = 7;

// Ship table and polygons lent to the game globals. kz_ships points at music_ships, and ship 0's
// mode is what the director test varies.
KZSHT_ship music_ships[KZ_MAX_SHIPS];
RNT_poly music_player;
RNT_poly music_planet;

// Each test starts with the seven tracks loaded, each tagged with one theme and a duration of 300.
// There are no attackers, no surface or ring, options are closed and music is on.
class MusicTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        mkdir("midi", 0755);
        for (const TrackFixture &t : TRACKS)
            write_bytes(std::string("midi/") + t.file, simple_midi(1000));
        std::memset(music_ships, 0, sizeof music_ships);
        music_ships[0].poly = &music_player;
        kz_ships = music_ships;
        kzshmv_player_attackers = 0;
        fr_active = nullptr;
        frrg_active = nullptr;
        op_options_active = 0;
        mx_music_off = 0;
        mx_check_counter = 0;
        // The music device comes first, then the director, then the MIDI load that fills mx_tracks
        // and logs each file.
        dm_music_init();
        mx_init();
        md_load_midi_files();
        // Themes and durations are overwritten after loading, replacing whatever the load applied.
        for (int i = 0; i < TRACK_COUNT; ++i) {
            mx_tracks[i].themes = TRACKS[i].themes;
            mx_tracks[i].duration = 300;
        }
    }
    void TearDown() override
    {
        dm_music_release();
        // Globals pointing at this file's objects are cleared so no later test reads them.
        kz_ships = nullptr;
        kzshmv_player_attackers = 0;
        fr_active = nullptr;
        frrg_active = nullptr;
        op_options_active = 0;
        SoundTest::TearDown();
    }
    // Runs the director up to and including its next check.
    static void next_check()
    {
        // Each update recomputes the wanted theme from the current globals, so changes a test
        // makes before calling take effect at this check.
        for (uint32_t i = 0; i < MX_CHECK_PERIOD; ++i)
            mx_update_music_fx(mx_wanted_theme(), op_options_active);
    }
    static int playing_track()
    {
        // The host's current segment is matched to a track record. A segment of 0 matches nothing,
        // so -1 means no track plays.
        int segment = hnull_audio_music_segment();
        for (int i = 0; i < MX_MAX_TRACKS; ++i)
            if (segment && mx_tracks[i].segment == segment)
                return i;
        return -1;
    }
};

TEST_F(MusicTest, TracksAreTakenInBytewiseOrderWithLengthAndDuration)
{
    ASSERT_EQ(mx_track_count, 7u);
    EXPECT_STREQ(mx_tracks[0].name, "midi/asteroid.mid");
    EXPECT_STREQ(mx_tracks[6].name, "midi/space.mid");
    // 1000 quarter notes at 768 music time each.
    EXPECT_EQ(mx_tracks[0].length, 768000u);
    // The diagnostic log is closed so it can be read. Each file line shows the name, 36 bytes and
    // 768000 music time.
    ut_close_diag_log();
    std::string diag = read_file("diag_fl.txt");
    EXPECT_NE(diag.find("\n\nMIDI FILES :\nmidi/asteroid.mid        36        Bytes  768000  Music Time"),
              std::string::npos);
    EXPECT_NE(diag.find("\nmidi/space.mid           36        Bytes  768000  Music Time\n\n"),
              std::string::npos);
    EXPECT_NE(read_file("error_fl.txt").find("Unable to open Music File"), std::string::npos);
}

TEST_F(MusicTest, DamagedAndOverlongFilesAreHandledWithoutStoppingTheRest)
{
    // The system is reloaded with a damaged file, a file with a 120-character name, and 40 files
    // named z100 to z139.
    dm_music_release();
    Bytes damaged = simple_midi(4);
    damaged[21] = 0x7F; // the track claims more bytes than the file holds
    write_bytes("midi/broken.mid", damaged);
    write_bytes("midi/" + std::string(120, 'n') + ".mid", simple_midi(4));
    for (int i = 0; i < 40; ++i)
        write_bytes("midi/z" + std::to_string(100 + i) + ".mid", simple_midi(4));
    ut_start_logs();
    dm_music_init();
    mx_init();
    md_load_midi_files();
    // The list fills at 40. broken.mid sorts between battle and dock and keeps a record with
    // segment 0 and duration 0, while dock.mid after it still loads.
    EXPECT_EQ(mx_track_count, 40u);
    EXPECT_STREQ(mx_tracks[3].name, "midi/broken.mid");
    EXPECT_EQ(mx_tracks[3].segment, 0);
    EXPECT_EQ(mx_tracks[3].duration, 0u);
    EXPECT_STREQ(mx_tracks[4].name, "midi/dock.mid");
    EXPECT_NE(mx_tracks[4].segment, 0);
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("Unable to load Segment due to 7fff0004"), std::string::npos);
    EXPECT_NE(errors.find("MIDI File Name too long : nnn"), std::string::npos);
}

TEST_F(MusicTest, FadeFromZeroEndsAtMinus1947AndStopsAtTheSixtiethCall)
{
    // From volume 0, each fade call lowers the volume by 33, so the 59th call reaches -1947 and
    // the 60th stops the music.
    mx_play_music_fx(6);
    ASSERT_EQ(playing_track(), 6);
    mx_music_state = MX_FADING;
    mx_fade_step = 0;
    for (int call = 1; call < 60; ++call) {
        mx_update_music_fx(mx_wanted_theme(), op_options_active);
        EXPECT_EQ(hnull_audio_music_volume(), -33 * call) << call;
    }
    EXPECT_EQ(hnull_audio_music_volume(), -1947);
    EXPECT_EQ(mx_music_state, MX_FADING);
    mx_update_music_fx(mx_wanted_theme(), op_options_active);
    EXPECT_EQ(mx_music_state, MX_NO_MUSIC);
    EXPECT_EQ(mx_current_track, -1);
    EXPECT_EQ(playing_track(), -1);
}

TEST_F(MusicTest, FadeStepsTruncateTowardZeroFromOtherVolumes)
{
    struct Case {
        int32_t volume;
        int32_t first, last;
    };
    // These fit a step of (-2000 - volume) / 60, truncated toward zero. 1000 gives -50, so 950
    // first and 1000 - 50*59 = -1950 last. -4000 gives 33, so -3967 first and -2053 last. -2000
    // gives 0.
    const Case cases[] = {{1000, 950, -1950}, {-4000, -3967, -2053}, {-2000, -2000, -2000}};
    for (const Case &c : cases) {
        mx_tracks[6].volume = c.volume;
        mx_stop_music_fx();
        mx_play_music_fx(6);
        mx_music_state = MX_FADING;
        mx_fade_step = 0;
        mx_update_music_fx(mx_wanted_theme(), op_options_active);
        EXPECT_EQ(hnull_audio_music_volume(), c.first) << c.volume;
        for (int call = 2; call < 60; ++call)
            mx_update_music_fx(mx_wanted_theme(), op_options_active);
        EXPECT_EQ(hnull_audio_music_volume(), c.last) << c.volume;
    }
}

TEST_F(MusicTest, DirectorStartsTheTrackOfTheWantedThemeByPriority)
{
    struct Case {
        uint8_t mode;
        uint32_t attackers;
        bool surface;
        uint8_t planet_type;
        bool ring;
        int track;
    };
    // Docked at a station or landed in a city gives track 3, even with attackers. Attackers
    // otherwise give track 2. A surface gives track 5 for planet type 6 and track 1 for type 3. A
    // ring alone gives track 0, and nothing gives track 6.
    const Case cases[] = {
        {KZ_MODE_STATION_DOCKED, 3, true, 6, true, 3}, {KZ_MODE_CITY_LANDED, 0, false, 0, false, 3},
        {0, 1, true, 6, true, 2},                      {0, 0, true, 6, true, 5},
        {0, 0, true, 3, false, 1},                     {0, 0, false, 0, true, 0},
        {0, 0, false, 0, false, 6},
    };
    music_planet.in_use = 1;
    // Altitude 500 lies below the atmosphere height of 1000 in every surface case.
    frrn_atmos_height = 1000.0f;
    frrn_altitude = 500.0f;
    for (const Case &c : cases) {
        mx_stop_music_fx();
        music_ships[0].mode = c.mode;
        kzshmv_player_attackers = c.attackers;
        fr_active = c.surface ? &music_planet : nullptr;
        fr_planet_type = c.planet_type;
        frrg_active = c.ring ? &music_planet : nullptr;
        next_check();
        EXPECT_EQ(playing_track(), c.track) << int(c.mode) << " " << c.attackers;
    }
}

TEST_F(MusicTest, IntroPlaysOnInSpaceButGivesWayToBattleAfterThirtySeconds)
{
    // The intro still plays at second 200 in plain space. With attackers and a start of 100, it
    // plays on at 129 and begins fading at 130.
    game_seconds = 100;
    mx_play_intro_music();
    ASSERT_EQ(playing_track(), 4);
    game_seconds = 200;
    next_check();
    EXPECT_EQ(mx_music_state, MX_PLAYING);
    kzshmv_player_attackers = 2;
    game_seconds = 129;
    mx_track_start = 100;
    next_check();
    EXPECT_EQ(mx_music_state, MX_PLAYING);
    game_seconds = 130;
    next_check();
    EXPECT_EQ(mx_music_state, MX_FADING);
    // Sixty updates finish the fade, and the next check starts battle track 2.
    for (int i = 0; i < 60; ++i)
        mx_update_music_fx(mx_wanted_theme(), op_options_active);
    next_check();
    EXPECT_EQ(playing_track(), 2);
}

TEST_F(MusicTest, TrackIsFadedForItsDurationOnlyWhenShorterThanItsLength)
{
    // With duration 60 below the length, the check at second 60 begins the fade, and that check's
    // update already takes step 1.
    mx_tracks[6].duration = 60;
    game_seconds = 0;
    next_check();
    ASSERT_EQ(playing_track(), 6);
    game_seconds = 60;
    next_check();
    EXPECT_EQ(mx_music_state, MX_FADING);
    EXPECT_EQ(mx_fade_step, 1u);

    mx_stop_music_fx();
    // With duration equal to the length, even second 5000000 begins no fade.
    mx_tracks[6].duration = mx_tracks[6].length;
    next_check();
    game_seconds = 5000000;
    next_check();
    EXPECT_EQ(mx_music_state, MX_PLAYING);
}

TEST_F(MusicTest, EndedTrackIsReplacedMuteStopsAndOptionsHold)
{
    next_check();
    ASSERT_EQ(playing_track(), 6);
    // After the host ends the track, the next check starts track 6, the only space track, again.
    hnull_audio_end_music();
    next_check();
    EXPECT_EQ(playing_track(), 6);
    EXPECT_EQ(mx_music_state, MX_PLAYING);

    // Muting stops the track at the next check. Open options prevent a start, and closing them
    // lets track 6 start.
    mx_music_off = 1;
    next_check();
    EXPECT_EQ(playing_track(), -1);
    EXPECT_EQ(mx_current_track, -1);
    mx_music_off = 0;
    op_options_active = 1;
    next_check();
    EXPECT_EQ(playing_track(), -1);
    op_options_active = 0;
    next_check();
    EXPECT_EQ(playing_track(), 6);
}

TEST_F(MusicTest, ThemeDrawUsesTheGamesGenerator)
{
    for (int i = 0; i < TRACK_COUNT; ++i)
        mx_tracks[i].themes = MX_THEME_SPACE;
    // All tracks carry the space theme, so the pick is the first draw after seeding, modulo 7. The
    // reseed before the call makes the director draw that same value.
    for (uint32_t seed : {1u, 2u, 77u}) {
        mx_stop_music_fx();
        mt_srand(seed);
        uint32_t expected = (mt_srand(seed), mt_rand()) % TRACK_COUNT;
        mt_srand(seed);
        mx_play_theme_music(MX_THEME_SPACE);
        EXPECT_EQ(playing_track(), static_cast<int>(expected)) << seed;
    }
}

TEST_F(MusicTest, SavedFileIsByteExactAndAppliesByExactName)
{
    mx_music_off = 1;
    mx_tracks[2].volume = -1200;
    mx_tracks[2].duration = 77;
    mx_save_music_fx();
    std::string saved = read_file("user/music.sav");
    // The 4504 bytes are a 24-byte header plus 40 entries of 112 bytes.
    ASSERT_EQ(saved.size(), 4504u);
    EXPECT_EQ(saved.substr(0, 8), std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8));
    EXPECT_EQ(saved.substr(8, 16), std::string(16, '\0'));
    // Track 2's entry starts with its 100-byte name field, and the 12 bytes after it are compared
    // exactly. Entry 7, past the last track, is all zeros.
    const size_t entry = 24 + 2 * 112;
    EXPECT_EQ(saved.substr(entry, 16), std::string("midi/battle.mid\0", 16));
    EXPECT_EQ(saved.substr(entry + 100, 12),
              std::string("\x02\x00\x00\x00\x50\xFB\xFF\xFF\x4D\x00\x00\x00", 12));
    EXPECT_EQ(saved.substr(24 + 7 * 112, 112), std::string(112, '\0'));
    EXPECT_FALSE(std::ifstream("user/music.sav.tmp").good());

    // Clearing these means only the load can restore them.
    for (int i = 0; i < TRACK_COUNT; ++i)
        mx_tracks[i].themes = 0, mx_tracks[i].volume = 0, mx_tracks[i].duration = 0;
    mx_music_off = 0;
    std::strcpy(mx_tracks[3].name, "midi/Dock.mid"); // a differently spelt name matches nothing
    mx_load_music_fx();
    // Track 3's renamed record gets nothing, while track 6 matches by name and gets its theme
    // back.
    EXPECT_EQ(mx_music_off, 1u);
    EXPECT_EQ(mx_tracks[2].themes, MX_THEME_BATTLE);
    EXPECT_EQ(mx_tracks[2].volume, -1200);
    EXPECT_EQ(mx_tracks[2].duration, 77u);
    EXPECT_EQ(mx_tracks[3].themes, 0u);
    EXPECT_EQ(mx_tracks[6].themes, MX_THEME_SPACE);
}

TEST_F(MusicTest, EveryByteIsWrittenTheSameEachTime)
{
    // Whatever the track records hold after a name's terminator, the file holds zeros there.
    for (int i = 0; i < TRACK_COUNT; ++i) {
        size_t used = std::strlen(mx_tracks[i].name) + 1;
        // The bytes after each terminator are filled with 0xCD, yet the file must hold zeros there
        // and be identical across saves.
        std::memset(mx_tracks[i].name + used, 0xCD, MX_NAME_LEN - used);
    }
    mx_tracks[5].volume = 300;
    ASSERT_EQ(mx_save_music_fx(), 0);
    std::string first = read_file("user/music.sav");
    ASSERT_EQ(first.size(), 4504u);
    ASSERT_EQ(mx_save_music_fx(), 0);
    EXPECT_EQ(read_file("user/music.sav"), first);
    EXPECT_EQ(first.substr(5, 19), std::string(19, '\0'));
    // Each of the 40 entries must have a terminator within its name field and only zeros after it.
    for (int i = 0; i < MX_MAX_TRACKS; ++i) {
        const std::string name = first.substr(24 + 112 * i, 100);
        const size_t end = name.find('\0');
        ASSERT_NE(end, std::string::npos) << i;
        EXPECT_EQ(name.substr(end), std::string(100 - end, '\0')) << "entry " << i;
    }
}

TEST_F(MusicTest, RefusedFilesChangeNothing)
{
    mx_save_music_fx();
    std::string good = read_file("user/music.sav");
    struct Case {
        const char *name;
        std::string file;
        const char *message;
    };
    // The variants are version 2, a file cut to 4000 bytes, and a first name field with no
    // terminator.
    std::string version2 = good;
    version2[0] = 2;
    std::string unterminated = good;
    std::memset(&unterminated[24], 'x', 100); // a name with no terminator
    const Case cases[] = {
        {"version 2", version2, "Unrecognised Music File Version ( 2)"},
        {"short", good.substr(0, 4000),
         "Error loading Music File ( Items read 0 pos 4000) : Error  - Unexpected end of file"},
        {"unterminated", unterminated, nullptr},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < TRACK_COUNT; ++i)
            mx_tracks[i].themes = 0;
        write_bytes("user/music.sav", Bytes(c.file.begin(), c.file.end()));
        ut_start_logs();
        mx_load_music_fx();
        bool applied = false;
        for (int i = 0; i < TRACK_COUNT; ++i)
            applied = applied || mx_tracks[i].themes != 0;
        // A refused file applies nothing. The unterminated file is still applied, but its first
        // entry matches no track.
        EXPECT_EQ(applied, c.message == nullptr) << c.name;
        if (c.message) {
            EXPECT_NE(read_file("error_fl.txt").find(c.message), std::string::npos) << c.name;
        }
    }
    EXPECT_EQ(mx_tracks[0].themes, 0u); // the entry without a terminator matched nothing
}

} // namespace

// A stored volume near the top of the 32-bit range once overflowed the fade's step. Volumes outside
// the options window's range take 0 with an error entry; the fade stays exact for any volume.
TEST_F(MusicTest, VolumeOutsideTheOptionsRangeTakesZeroAndAnyVolumeFadesSafely)
{
    // Every volume is reset to -100 before loading, so a 0 can come only from the load. 4500 is
    // kept, while -4501 and 2147483000 are not.
    mx_tracks[6].volume = 2147483000;
    mx_tracks[5].volume = -4501;
    mx_tracks[4].volume = 4500;
    mx_save_music_fx();
    for (int i = 0; i < TRACK_COUNT; ++i)
        mx_tracks[i].volume = -100;
    ut_start_logs();
    mx_load_music_fx();
    EXPECT_EQ(mx_tracks[6].volume, 0);
    EXPECT_EQ(mx_tracks[5].volume, 0);
    EXPECT_EQ(mx_tracks[4].volume, 4500);
    std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(count_of(errors, "Invalid Music Volume"), 2);
    EXPECT_NE(errors.find("Invalid Music Volume 2147483000 for midi/space.mid ( 0 used)"), std::string::npos);

    // The fade's step is (-2000 - 2147483647) / 60 = -35791427.45, truncated to -35791427, which
    // gives the expected first volume.
    mx_tracks[6].volume = 2147483647;
    mx_play_music_fx(6);
    mx_music_state = MX_FADING;
    mx_fade_step = 0;
    mx_update_music_fx(mx_wanted_theme(), op_options_active);
    EXPECT_EQ(hnull_audio_music_volume(), 2147483647 - 35791427);
}
