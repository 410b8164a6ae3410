// The surface's altitude and face queries without a live surface: the fixed far answer and no
// face. On a built surface they are tested with the build machine (fractal_machine_test.cpp).
#include "surface/surface.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceQueries, NoLiveSurfaceNoGround)
{
    RNT_poly model{};
    PLT_planet planet{};
    planet.radius = 50.0f;
    planet.poly = &model;
    fr_planet = &planet;
    const float p[3] = {0.0f, 80.0f, 0.0f};
    float altitude = 0.0f, normal[3] = {};
    uint32_t type = 7;
    uint8_t face_type = 0;
    fr_phase = 15;
    for (RNT_poly *ring : {static_cast<RNT_poly *>(nullptr), &model}) {
        fr_active = ring ? &model : nullptr;
        frrg_active = ring;
        EXPECT_EQ(fr_det_altitude(p, &altitude, &type), 1);
        EXPECT_EQ(altitude, 1000000.0f);
        EXPECT_EQ(type, 7u);
        EXPECT_EQ(fr_det_pos_face(p, normal, &face_type), 1);
    }
    fr_active = frrg_active = nullptr;
    fr_planet = nullptr;
    fr_phase = 0;
}

} // namespace
