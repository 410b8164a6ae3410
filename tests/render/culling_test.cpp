// The cull list's projection and level of detail, the polygon culling, the comparators and the
// mouse selection.
#include "render_test_support.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "base/models.h"
#include "base/screen.h"

#include <cstdint>
#include <cstdlib>

namespace {

class CullingTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A 1280 x 1024 view window with scale 8: a sphere of radius r at depth 8 is r pixels.
        rn_view_window = {0, 1280, 640, 0, 1024, 512, 8};
    }
    CLT_cull_object &add(float x, float y, float z, float radius)
    {
        // Each new entry is zeroed and marked hidden, so the tests see whether the cull clears the
        // flag.
        CLT_cull_object &o = cl_cull_list[cl_cull_count++];
        o = CLT_cull_object{};
        o.world[0] = x;
        o.world[1] = y;
        o.world[2] = z;
        o.radius = radius;
        o.hidden = 1;
        return o;
    }
    RNT_poly &place(uint16_t kind, float x, float y, float z)
    {
        // The first free polygon record is taken, with slot 0 as the fallback when none is free.
        for (int i = 0; i < RN_MAX_POLYS; ++i)
            if (!rn_polys[i].in_use) {
                rn_init_poly(&rn_polys[i]);
                rn_polys[i].kind = kind;
                rn_polys[i].poly_def_id = sphere_id; // radius 10
                rn_polys[i].x = x;
                rn_polys[i].y = y;
                rn_polys[i].z = z;
                return rn_polys[i];
            }
        return rn_polys[0];
    }
};

TEST_F(CullingTest, LevelOfDetailFollowsTheProjectedRadiusThresholds)
{
    struct Case {
        float radius;
        uint32_t hidden;
        uint16_t lod;
    };
    // At depth 8 with scale 8, the projected radius equals the radius. Below 3 the object is
    // hidden. From 3 the level of detail is 3, from 20 it is 2, from 40 it is 1, and from 60 it is
    // 0.
    const Case cases[] = {{2.99f, 1, 3}, {3.0f, 0, 3}, {19.9f, 0, 3}, {20.0f, 0, 2},
                          {39.9f, 0, 2}, {40.0f, 0, 1}, {59.9f, 0, 1}, {60.0f, 0, 0}};
    for (const Case &c : cases)
        add(0, 0, 8, c.radius).lod = 7;
    cl_cull_objects(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cl_cull_list[i].hidden, cases[i].hidden) << cases[i].radius;
        EXPECT_EQ(cl_cull_list[i].lod, cases[i].lod) << cases[i].radius;
    }
}

TEST_F(CullingTest, BehindTheNearLimitIsHiddenAndKeepsItsLastProjection)
{
    // The sphere's far side is only at depth 5, so it is hidden, and its level, position and
    // radius keep their earlier values.
    CLT_cull_object &o = add(100, 0, 2, 3); // depth + radius = 5
    o.lod = 1;
    o.screen_x = 11;
    o.screen_y = 12;
    o.proj_radius = 5;
    o.hidden = 0;
    cl_cull_objects(0);
    EXPECT_EQ(o.hidden, 1u);
    EXPECT_EQ(o.lod, 1u);
    EXPECT_EQ(o.screen_x, 11);
    EXPECT_EQ(o.screen_y, 12);
    EXPECT_FLOAT_EQ(o.proj_radius, 5);
    cl_cull_objects(1);
    EXPECT_EQ(o.hidden, 0u) << "a non-zero flag leaves it visible";
}

TEST_F(CullingTest, ACentreAtOrBehindTheCameraIsTakenAtTheSpheresFront)
{
    // A centre at depth -2 or 0 is taken at depth z + 10. For z = -2, the screen point is (4, -8).
    // For z = 0, it is 4/10 × 8 = 3.2, giving 3, and -6.4, giving -6. The projected radius is 80
    // in both cases.
    for (float z : {-2.0f, 0.0f}) {
        cl_cull_count = 0;
        CLT_cull_object &o = add(4, -8, z, 10);
        cl_cull_objects(0);
        EXPECT_FLOAT_EQ(o.camera[2], z + 10) << z;
        EXPECT_FLOAT_EQ(o.proj_radius, 80) << z;
        EXPECT_EQ(o.screen_x, static_cast<int32_t>(4 / (z + 10) * 8)) << z;
        EXPECT_EQ(o.screen_y, static_cast<int32_t>(-8 / (z + 10) * 8)) << z;
        EXPECT_EQ(o.hidden, 0u) << z;
        EXPECT_EQ(o.lod, 0u) << z;
    }
}

// The cockpit camera sits at the centre of the player's ship, whose beam and lights must show.
TEST_F(CullingTest, ACentreOnTheCameraIsOnScreenAtTheNearestDetail)
{
    // A depth of 0 gives the screen point (0, 0) and a projected radius of 60 × 8 = 480. That
    // radius sets the level to 0, even though the object started at 2.
    CLT_cull_object &o = add(0, 0, 0, 60);
    o.lod = 2;
    o.screen_x = 11;
    cl_cull_objects(0);
    EXPECT_EQ(o.hidden, 0u);
    EXPECT_EQ(o.lod, 0u);
    EXPECT_EQ(o.screen_x, 0);
    EXPECT_EQ(o.screen_y, 0);
    EXPECT_FLOAT_EQ(o.proj_radius, 480);
}

TEST_F(CullingTest, TouchingTheViewWindowsEdgeIsOffScreen)
{
    // At depth 8, x = -680 projects to -680, and adding the radius of 40 gives -640, exactly the
    // edge, so it is hidden. At -679 it reaches -639 and stays visible. At y = 552 the bottom is
    // at 552 - 40 = 512, which also touches the edge.
    CLT_cull_object &touching = add(-680, 0, 8, 40); // screen x + pr = -640 = -a
    touching.lod = 2;
    CLT_cull_object &inside = add(-679, 0, 8, 40);
    CLT_cull_object &below = add(0, 552, 8, 40); // b <= screen y - pr
    cl_cull_objects(0);
    EXPECT_EQ(touching.hidden, 1u);
    EXPECT_EQ(touching.lod, 2u) << "off screen keeps the level of detail";
    EXPECT_EQ(inside.hidden, 0u);
    EXPECT_EQ(below.hidden, 1u);
}

TEST_F(CullingTest, ATinyDepthGivesClampedScreenPositionsNotUndefinedOnes)
{
    // The quotient 1e6 / 1e-30 × 8 overflows an int32, and the cull clamps it to the limits
    // instead.
    CLT_cull_object &o = add(1.0e6f, -1.0e6f, 1.0e-30f, 10);
    cl_cull_objects(0);
    EXPECT_EQ(o.screen_x, INT32_MAX);
    EXPECT_EQ(o.screen_y, INT32_MIN);
}

TEST_F(CullingTest, PolygonCullingFillsTheViewListsByKindAndModelRadius)
{
    // The model radius of 10 gives 10 / 16 × 8 = 5 at depth 16. At depth 32 it gives 2.5, below
    // the threshold of 3, while the position 8 / 32 × 8 = 2 is still stored.
    RNT_poly &big = place(RN_KIND_DEBRIS, 0, 0, 16);    // pr 5
    RNT_poly &small = place(RN_KIND_DEBRIS, 8, 0, 32);  // pr 2.5
    small.scale = 100.0f;                               // the record's scale does not count
    small.screen_x = small.screen_y = 1;
    // An object far off to the side gets the marker 65535 in both screen coordinates.
    RNT_poly &away = place(RN_KIND_DEBRIS, 8000, 0, 16);
    RNT_poly &ship = place(RN_KIND_SHIP, 0, 0, 16);
    RNT_poly &bad = place(RN_KIND_DEBRIS, 0, 0, 16);
    bad.poly_def_id = SP_NO_POLY_DEF;
    bad.screen_x = 5;
    RNT_poly &near = place(RN_KIND_DEBRIS, 0, 0, 5);
    near.screen_x = 9;

    cl_cull_polygons(RN_KIND_DEBRIS);
    // Only the big sphere reaches the list. The ship record is a different kind, and the debris
    // pass never picks it.
    ASSERT_EQ(cl_view_object_count, 1u);
    EXPECT_EQ(cl_view_objects[0].poly, &big);
    EXPECT_EQ(small.screen_x, 2) << "too small to draw, but its position is updated";
    EXPECT_EQ(away.screen_x, 65535);
    EXPECT_EQ(away.screen_y, 65535);
    EXPECT_EQ(bad.screen_x, 5) << "a record naming no model is passed over";
    EXPECT_EQ(near.screen_x, 9) << "at depth 5 nothing changes";
    (void)ship;

    // Beams are always in view, projected at depth 6, even behind the camera.
    cl_view_object_count = 0;
    RNT_poly &beam = place(RN_KIND_BEAM, 0, 0, -100);
    cl_cull_polygons(RN_KIND_BEAM);
    ASSERT_EQ(cl_view_object_count, 1u);
    EXPECT_EQ(cl_view_objects[0].poly, &beam);
    // The beam's depth is set to 6 in place of its real -100.
    EXPECT_FLOAT_EQ(beam.camera[2], 6.0f);

    // Kind 8 goes to the view primitives instead.
    cl_view_primitive_count = 0;
    place(RN_KIND_PRIMITIVE, 0, 0, 16);
    cl_cull_polygons(RN_KIND_PRIMITIVE);
    EXPECT_EQ(cl_view_object_count, 0u);
    ASSERT_EQ(cl_view_primitive_count, 1u);
    EXPECT_EQ(cl_view_primitives[0].kind, 3u);
    EXPECT_FLOAT_EQ(cl_view_primitives[0].depth, 16.0f);
}

TEST_F(CullingTest, CullComparatorsNeverReturnZeroThePrimitiveOneDoes)
{
    CLT_cull_object a = {}, b = {};
    a.camera[2] = 10;
    b.camera[2] = 20;
    // The cull comparators return 1 on equal depths, while the primitive comparator returns 0.
    EXPECT_EQ(cl_compare_near_first(&a, &b), -1);
    EXPECT_EQ(cl_compare_near_first(&b, &a), 1);
    EXPECT_EQ(cl_compare_far_first(&b, &a), -1);
    EXPECT_EQ(cl_compare_far_first(&a, &b), 1);
    EXPECT_EQ(cl_compare_near_first(&a, &a), 1);
    EXPECT_EQ(cl_compare_far_first(&a, &a), 1);

    CLT_view_primitive p = {}, q = {};
    p.depth = 10;
    q.depth = 20;
    EXPECT_EQ(rn_compare_primitive_far_first(&q, &p), -1);
    EXPECT_EQ(rn_compare_primitive_far_first(&p, &q), 1);
    EXPECT_EQ(rn_compare_primitive_far_first(&p, &p), 0);
}

TEST_F(CullingTest, MouseSelectionIsStrictAndSkipsObjectsOfHalfTheScreen)
{
    // The mouse is 10 pixels right of the centre. None of these entries goes through the cull, so
    // their screen points stay at the zeroed (0, 0).
    game_mouse_x = sc_screen.half_width + 10;
    game_mouse_y = sc_screen.half_height;
    struct Case {
        float pr;
        uint32_t hidden;
        bool picked;
    };
    // A radius of 10 only touches the mouse and is not picked, while 10.5 reaches past it. A
    // hidden entry is skipped, and so is one whose radius is half the screen width.
    const Case cases[] = {{10.0f, 0, false}, {10.5f, 0, true}, {10.5f, 1, false},
                          {static_cast<float>(sc_screen.width >> 1), 0, false}};
    for (const Case &c : cases) {
        CLT_cull_object &o = add(0, 0, 8, 1);
        o.proj_radius = c.pr;
        o.hidden = c.hidden;
    }
    cl_add_mouse_sel_objects();
    ASSERT_EQ(mouse_sel_object_count, 1u);
    EXPECT_FLOAT_EQ(mouse_sel_objects[0].proj_radius, 10.5f);
    EXPECT_EQ(mouse_sel_objects[0].hidden, 0u);
}

TEST_F(CullingTest, SquadronAndAggressorShipsTakeTheirScreenPositionsFromTheCullList)
{
    std::vector<KZSHT_ship> ships(KZ_MAX_SHIPS);
    std::vector<KZSHT_squadron_ship> squadron(KZ_MAX_SHIPS);
    kz_ships = ships.data();
    kzshsq_squadron_ships = squadron.data();
    // The entries are matched to ships by type 1 and by index. The visible one carries the
    // position, the radius and the depth the tests check for.
    CLT_cull_object &seen = add(0, 0, 8, 1);
    seen.type = 1;
    seen.index = 7;
    seen.hidden = 0;
    seen.screen_x = 30;
    seen.screen_y = 40;
    seen.proj_radius = 12;
    seen.camera[2] = 99;
    CLT_cull_object &hidden = add(0, 0, 8, 1);
    hidden.type = 1;
    hidden.index = 8;
    hidden.camera[2] = 55;

    kzshsq_squadron_count = 2;
    squadron[0] = {7, 0, 0, 0, 0, 0.0f, 0, 0};
    squadron[1] = {8, 1, 0, 0, 0, 0.0f, 0, 0};
    cl_det_squadron_screen_pos();
    // Ship 7's entry is visible, so its squadron row copies the entry's screen data. Ship 8's
    // entry is hidden, so its row is not shown.
    EXPECT_EQ(squadron[0].shown, 1u);
    EXPECT_EQ(squadron[0].screen_x, 30);
    EXPECT_FLOAT_EQ(squadron[0].proj_radius, 12);
    EXPECT_EQ(squadron[1].shown, 0u);

    rd_aggressor_count = 2;
    rd_aggressor_rows[0].ship = 7;
    rd_aggressor_rows[1].ship = 8;
    rd_aggressor_markers[0] = rd_aggressor_markers[1] = RDT_aggressor_marker{};
    cl_det_aggressor_screen_pos();
    // Markers are filled only once ship 0 holds an enhanced scanner.
    EXPECT_EQ(rd_aggressor_markers[0].ship, 0u) << "no scanners, no markers";
    ships[0].holds[KZ_EQUIPMENT_HOLD][KZ_EQUIP_ENHANCED_SR_SCANNERS] = 1;
    cl_det_aggressor_screen_pos();
    EXPECT_EQ(rd_aggressor_markers[0].ship, 7u);
    EXPECT_EQ(rd_aggressor_markers[0].shown, 1u);
    EXPECT_EQ(rd_aggressor_markers[0].screen_y, 40);
    EXPECT_EQ(rd_aggressor_markers[1].shown, 0u);
    EXPECT_FLOAT_EQ(rd_aggressor_markers[1].camera[2], 55) << "hidden ships keep their direction";

    // The counts and pointers are reset because the vectors they name are destroyed when the test
    // ends.
    rd_aggressor_count = 0;
    kzshsq_squadron_count = 0;
    kz_ships = nullptr;
    kzshsq_squadron_ships = nullptr;
}

} // namespace
