// The ship records of a saved game: the target words a load reads the target back from.
#include "screens/options/save_game.h"
#include "ships/ships.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SaveShipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ships_.reset(new KZSHT_ship[KZ_MAX_SHIPS]());
        polys_.reset(new RNT_poly[KZ_MAX_SHIPS]());
        saved_ships_ = kz_ships, saved_image_ = sv_image, saved_squadron_ = kzshsq_squadron_ships;
        kz_ships = ships_.get();
        kzshsq_squadron_ships = nullptr;
        image_.assign(SV_IMAGE_SIZE, 0xAB);
        sv_image = image_.data();
        for (uint32_t i = 0; i < 3; ++i) {
            ships_[i].poly = &polys_[i];
            polys_[i].in_use = 1;
        }
    }
    void TearDown() override
    {
        kz_ships = saved_ships_, sv_image = saved_image_, kzshsq_squadron_ships = saved_squadron_;
    }
    uint32_t word(uint32_t record, uint32_t offset) const
    {
        return sv_get32(image_.data() + SV_SHIPS + record * SV_SHIP_SIZE + offset);
    }
    std::unique_ptr<KZSHT_ship[]> ships_;
    std::unique_ptr<RNT_poly[]> polys_;
    std::vector<uint8_t> image_;
    KZSHT_ship *saved_ships_ = nullptr;
    uint8_t *saved_image_ = nullptr;
    KZSHT_squadron_ship *saved_squadron_ = nullptr;
};

// Play never sets a ship's target kind word, so a targeted ship is written with kind 1 (a ship):
// the load restores the target only for the kinds 1 and 3-5.
TEST_F(SaveShipsTest, ATargetedShipIsSavedWithAShipKindAndItsTargetsIndex)
{
    ships_[1].target_ship = &ships_[2];
    ships_[2].target_ship = &ships_[1];
    ships_[2].target[0] = 4;
    ASSERT_EQ(sv_fill_image(0), 0);
    struct Case {
        uint32_t record, kind, index;
    } const cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 4, 1}};
    for (const Case &c : cases) {
        EXPECT_EQ(word(c.record, SVR_TARGET_KIND), c.kind) << c.record;
        EXPECT_EQ(word(c.record, SVR_TARGET), c.index) << c.record;
        EXPECT_EQ(word(c.record, SVR_TARGET2), c.index) << c.record;
    }
}

} // namespace
