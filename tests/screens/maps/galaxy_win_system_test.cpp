// The galactic map's system window: the species buttons build the shown star's animals.
#include "../../geometry/kit_test_support.h"
#include "../../geometry/model_test_support.h"
#include "galaxy/galaxy.h"
#include "life/life.h"
#include "screens/maps/galaxy_map.h"
#include "screens/maps/solar_map.h"
#include "systems/systems.h"

#include <memory>

namespace {

class GalaxyWinSystemTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        sd_load_cylinder_profiles(500, 590);
        sdan_load_pieces();
        sdan_alloc_animations();
        for (int i = 0; i < SDAN_ANIM_FILES; ++i)
            sdan_animations[i].frame_count = 20;
        for (SDT_design_comp &p : sdan_design_animal.design.parts)
            p.poly_def_id = SDAN_FREE_SLOT;
        for (SDT_design_comp &p : slmpwn_animal.design.parts)
            p.poly_def_id = SDAN_FREE_SLOT;
        saved_db = gl_galaxy_db, saved_count = gl_star_count;
        saved_sel = gl_sel_star_id, saved_hip = sl_system_state.hip_id;
        stars[0].hip_id = 0; // the Sun
        stars[1].hip_id = 8102;
        gl_galaxy_db = stars, gl_star_count = 2;
    }
    void TearDown() override
    {
        sdan_free_pd_ids(&slmpwn_animal);
        slmpwn_animal = SDANT_animal{};
        gl_galaxy_db = saved_db, gl_star_count = saved_count;
        gl_sel_star_id = saved_sel, sl_system_state.hip_id = saved_hip;
        KitTest::TearDown();
    }
    GLT_galaxy_db stars[2] = {};
    GLT_galaxy_db *saved_db = nullptr;
    uint32_t saved_count = 0;
    int32_t saved_sel = -1;
    int32_t saved_hip = 0;
};

} // namespace

// The Sun's number is 0, which must still count as a selection: from another star, the Sun's
// planet shows the Sun's animals, as its surface makes them.
TEST_F(GalaxyWinSystemTest, FaunaOfTheSelectedSunsPlanetIsTheSunsOwn)
{
    sl_system_state.hip_id = 8102; // flying at the other star
    gl_sel_star_id = 0;            // the Sun selected on the map
    glwn_sel_planet = 3;
    auto want = std::make_unique<SDANT_animal>();
    for (SDT_design_comp &p : want->design.parts)
        p.poly_def_id = SDAN_FREE_SLOT;
    struct Case {
        uint32_t pane, gadget, species;
    };
    const Case cases[] = {{4, 50, 0}, {3, 31, 1}, {3, 39, 9}}; // "Fauna", "Animal 2", "Animal 10"
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gadget);
        sdan_create_species(0, 3, c.species, want.get());
        glwn_system_win_cb(c.pane, c.gadget);
        EXPECT_EQ(slmpwn_animal.body_type, want->body_type);
        EXPECT_EQ(slmpwn_animal.design.part_count, want->design.part_count);
        EXPECT_EQ(slmpwn_animal.design.radius, want->design.radius);
        for (uint32_t i = 0; i < want->design.part_count && i < slmpwn_animal.design.part_count; ++i)
            EXPECT_EQ(slmpwn_animal.design.parts[i].piece_id, want->design.parts[i].piece_id) << i;
        sdan_free_pd_ids(want.get());
    }
}
