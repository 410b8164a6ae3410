// The surface's altitude and face queries: no answer without a live surface, the live planet's
// plain sphere with one.
#include "surface/surface.h"
#include "systems/systems.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceSphere, AnswersFromTheLivePlanetsSphereOnly)
{
    RNT_poly model{};
    model.x = 100.0f;
    PLT_planet planet{};
    planet.radius = 50.0f;
    const float p[3] = {100.0f, 80.0f, 0.0f};
    float altitude = 0.0f, normal[3] = {};
    uint32_t face = 7;
    uint8_t type = 0;
    // No live surface: far above any ground, and no face.
    EXPECT_EQ(fr_det_altitude(p, &altitude, &face), 1);
    EXPECT_EQ(altitude, 1000000.0f);
    EXPECT_EQ(face, 1u);
    EXPECT_EQ(fr_det_pos_face(p, normal, &type), 1);
    fr_active = &model;
    fr_planet = &planet;
    EXPECT_EQ(fr_det_altitude(p, &altitude, &face), 0);
    EXPECT_FLOAT_EQ(altitude, 30.0f);
    EXPECT_EQ(fr_det_pos_face(p, normal, &type), 0);
    EXPECT_EQ(type, 3);
    EXPECT_FLOAT_EQ(normal[1], 1.0f);
    EXPECT_FLOAT_EQ(normal[0], 0.0f);
    const float centre[3] = {100.0f, 0.0f, 0.0f};
    EXPECT_EQ(fr_det_pos_face(centre, normal, &type), 1);
    fr_active = nullptr;
    fr_planet = nullptr;
}

} // namespace
