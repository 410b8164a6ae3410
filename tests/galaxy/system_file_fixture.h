// Shared by the system-file tests: a fresh folder with "galaxy/systems", the shipped template sets and a
// small star table whose stars carry the catalogue numbers the files are named by.
#pragma once
#include "galaxy/galaxy.h"
#include "screens/screens.h"
#include "base/log.h"
#include "base/maths.h"
#include "geometry/geometry.h"
#include "systems/systems.h"
#include "../core/test_support.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

class SystemFileTest : public TempDirTest {
protected:
    // Star indices of the test table and their catalogue numbers.
    static constexpr int SOL = 0, START = 1, ALIEN = 2, TEST_STAR = 3;
    static constexpr int32_t HIP_IDS[4] = {0, 3821, 59803, 5};

    static void SetUpTestSuite()
    {
        struct Set {
            TXT_text_temp **temps;
            uint32_t *count;
            const char *folder;
            int32_t type;
        };
        const Set sets[] = {
            {&tx_gas_planet_temp, &tx_gas_planet_count, "gas_giant_templates", -1},
            {&tx_rock_planet_temp, &tx_rock_planet_count, "rock_templates", TX_TERRAIN},
            {&tx_life_planet_temp, &tx_life_planet_count, "life_templates", TX_TERRAIN},
            {&tx_desert_planet_temp, &tx_desert_planet_count, "desert_templates", TX_TERRAIN},
            {&tx_nebula_temp, &tx_nebula_count, "../nebula_templates", -1},
        };
        static std::vector<TXT_text_temp> storage[5];
        for (int k = 0; k < 5; ++k) {
            storage[k].resize(100);
            std::string folder = std::string(DF_GAME_DIR "/textures/planets/") + sets[k].folder;
            txut_load_temp_files(folder.c_str(), 100, sets[k].type, sets[k].count, storage[k].data());
            *sets[k].temps = storage[k].data();
        }
    }

    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ASSERT_EQ(mkdir("galaxy", 0755), 0);
        ASSERT_EQ(mkdir("galaxy/systems", 0755), 0);
        saved_db_ = gl_galaxy_db;
        saved_count_ = gl_star_count;
        saved_planets_ = gl_planets;
        saved_sel_ = gl_sel_star_id;
        // The planet detail gives every body its star's race, and a star of nobody's space has no
        // cities: Sol, the start star and the test star are human, the alien home alien.
        const float x[4] = {0.0f, 12.0f, 100.0f, 5.0f};
        for (int i = 0; i < 4; ++i) {
            stars_[i] = {};
            stars_[i].hip_id = HIP_IDS[i];
            stars_[i].x = x[i];
        }
        saved_human_ = gl_human_home_star_id;
        saved_alien_ = gl_alien_home_star_id;
        gl_human_home_star_id = SOL;
        gl_alien_home_star_id = ALIEN;
        gl_galaxy_db = stars_;
        gl_star_count = 4;
        planets_.assign(PL_MAX_PLANETS, PLT_planet{});
        gl_planets = planets_.data();
        gl_sel_star_id = -1;
        sl_system_state.sky_template = -1;
    }

    void TearDown() override
    {
        gl_galaxy_db = saved_db_;
        gl_star_count = saved_count_;
        gl_planets = saved_planets_;
        gl_sel_star_id = saved_sel_;
        gl_human_home_star_id = saved_human_;
        gl_alien_home_star_id = saved_alien_;
        TempDirTest::TearDown();
    }

    static void write_text(const std::string &path, const std::string &text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // Clears the table and seeds the generator as the system builder does, then loads a star's listed file into it.
    int load_star(int star)
    {
        for (PLT_planet &p : planets_)
            pl_clear_planet(&p);
        main_count_ = planet_count_ = 0;
        sky_ = -1;
        race_ = 0;
        mt_srand(static_cast<uint32_t>(HIP_IDS[star])); // the builder seeds by the star before loading
        gledld_load_system_files();
        return gledld_load_system(star, planets_.data(), &main_count_, &planet_count_, &sky_, &race_, 1000);
    }

    // Writes text as the test star's file and loads it.
    int load(const std::string &text)
    {
        write_text("galaxy/systems/hip_5.txt", text);
        return load_star(TEST_STAR);
    }

    // The shipped files, copied into the test folder.
    void copy_shipped_files()
    {
        for (int32_t hip : {0, 3821, 59803}) {
            std::string name = "/galaxy/systems/hip_" + std::to_string(hip) + ".txt";
            write_text(name.substr(1), read_file(DF_TEST_DATA "/../../data" + name));
        }
    }

    std::string errors() { return read_file("error_fl.txt"); }
    // The log's entries: every entry begins with its FUNCTION line.
    int error_count()
    {
        std::string text = errors();
        int n = 0;
        for (size_t at = text.find("FUNCTION :"); at != std::string::npos; at = text.find("FUNCTION :", at + 1))
            ++n;
        return n;
    }

    GLT_galaxy_db stars_[4];
    std::vector<PLT_planet> planets_;
    uint32_t main_count_ = 0, planet_count_ = 0;
    int32_t sky_ = -1, race_ = 0;

private:
    GLT_galaxy_db *saved_db_ = nullptr;
    uint32_t saved_count_ = 0;
    PLT_planet *saved_planets_ = nullptr;
    int saved_sel_ = -1;
    int saved_human_ = -1, saved_alien_ = -1;
};
