// The texture designer's start-up: layer defaults, sizes and the template sets it loads.
#include "../core/test_support.h"
#include "../geometry/texture_test_support.h"
#include "systems/systems.h"
#include "base/settings.h"

#include <sys/stat.h>

namespace {

// Checks the texture designer's start-up in a temporary directory that holds sun templates for six
// colours and one life template. SetUp fixes in_video_settings.text_size to seven values and
// surface_text_size to -1, and the test then runs txwn_window_init with them. make_folders calls
// mkdir on each prefix of a slash-separated path in turn, because mkdir creates one level at a
// time, and it ignores the failure for a level that already exists. The test expects six suns with
// red second, no life or gas templates counted, and one error each for the missing sun and for the
// rejected perlin template. It also expects the same defaults on every layer (five bands, clamp
// on, texture slot TX_SLOT_DESIGN plus the layer index, capacity of at least 1024 by 1024) and
// fixed widths per texture slot.
class DesignerStartUp : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const uint32_t sizes[7] = {512, 256, 512, 512, 512, 512, 256};
        std::memcpy(in_video_settings.text_size, sizes, sizeof sizes);
        in_video_settings.surface_text_size = -1;
    }
    static void make_folders(const char *path)
    {
        std::string partial;
        for (const char *p = path;; p++) {
            if (*p == '/' || *p == '\0')
                mkdir(partial.c_str(), 0755);
            if (!*p)
                break;
            partial += *p;
        }
    }
};

TEST_F(DesignerStartUp, LayersSizesAndSunsInOrder)
{
    make_folders("textures/planets/sun_templates");
    static TXT_text_temp temp;
    const char *suns[] = {"white", "red", "orange", "green", "blue", "indigo"}; // no yellow
    for (const char *sun : suns) {
        tx_test_temp(&temp, sun, 64);
        std::string path = std::string("textures/planets/sun_templates/temp_") + sun + "_star.tmp";
        ASSERT_EQ(txut_write_temp_file(path.c_str(), &temp), 0);
    }
    make_folders("textures/planets/life_templates");
    tx_test_temp(&temp, "perlin", 64);
    ASSERT_EQ(txut_write_temp_file("textures/planets/life_templates/temp_perlin.tmp", &temp), 0);

    txwn_window_init();
    EXPECT_EQ(tx_sun_count, 6u);
    EXPECT_STREQ(tx_sun_temp[1].name, "red");
    EXPECT_EQ(tx_life_planet_count, 0u);
    EXPECT_EQ(tx_gas_planet_count, 0u);
    std::string errors = read_file("error_fl.txt");
    EXPECT_NE(errors.find("Failed to Load all Sun Textures ( 6 out of 7)"), std::string::npos);
    EXPECT_NE(errors.find("Illegal template file temp_perlin.tmp in textures/planets/life_templates"),
              std::string::npos);

    for (int k = 0; k < TXWN_LAYERS; k++) {
        const TXT_text_layer &layer = txwn_layers[k];
        EXPECT_EQ(layer.texture, &bm_textures[TX_SLOT_DESIGN + k]);
        EXPECT_EQ(layer.band_count, 5u);
        EXPECT_EQ(layer.noise_type_switch[0], 1u);
        EXPECT_EQ(layer.clamp, 1u);
        EXPECT_EQ(layer.bands[2].position, 0.65f);
        EXPECT_EQ(layer.palette[0], 0x000080u);
        EXPECT_GE(layer.texture->map_capacity, 1024u * 1024u);
    }
    EXPECT_EQ(txwn_blend_rows[0].mix + txwn_blend_rows[0].copy_out, 2u);
    EXPECT_EQ(bm_textures[TX_SLOT_DESIGN].width, 256);
    EXPECT_EQ(bm_textures[TX_SLOT_PLANET + 30].width, 256);
    EXPECT_EQ(bm_textures[TX_SLOT_RING].width, 512);
    EXPECT_EQ(bm_textures[TX_SLOT_FRACTAL].width, 1024);
    EXPECT_EQ(bm_textures[TX_SLOT_NEAR_PLANET].width, 0); // the designer leaves the near planets alone
    EXPECT_EQ(txgn_scratch_map.width, 1024);
    EXPECT_GE(txgn_scratch_map.map_capacity, 1024u * 1024u);
    EXPECT_NEAR(txgn_interp_table[1800], 1.0f, 1e-6);
}

} // namespace
