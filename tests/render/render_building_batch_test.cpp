// A city's buildings from shared buffers on the null display: each pass draws the triangles the
// part-by-part passes draw (per texture, mound bias and pass), for the buildings and detail
// levels the cull kept, in a draw per group.
#include "render_test_support.h"

#include "buildings/buildings.h"
#include "render/render_local.h"
#include "surface/surface.h"

#include <map>
#include <tuple>

namespace {

// What one draw handed the device, beside its triangles.
struct Draw {
    HostObject *texture;
    uint32_t z_bias;
    uint32_t indices;
};
std::vector<Draw> draws;
uint32_t indices_before = 0;

void record()
{
    draws.push_back({host_gfx_stats.textures[0], d3d_render_states[RS_ZBIAS],
                     host_gfx_stats.indices_drawn - indices_before});
    indices_before = host_gfx_stats.indices_drawn;
}

using Key = std::tuple<uint32_t, HostObject *, uint32_t>; // pass, texture, mound bias
using Totals = std::map<Key, uint32_t>;

class BuildingBatchTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        other_id = make_sphere(6.0f, nullptr); // wears its building's texture
        designs = std::make_unique<SDBDT_build_db>();
        sdbd_build_db = designs.get();
        // Design 0: a solid part of its own texture, a night-lit one, a blended and a two-sided
        // part and a mound; design 1 a spinning part, a solid and a part dropped at detail 1.
        SDBDT_build &a = designs->builds[0];
        a.texture = &bm_textures[2];
        add(a, 3, RN_MODE_OPAQUE, sphere_id, 0);
        add(a, 3, RN_MODE_NIGHT_WINDOWS, other_id, 20);
        add(a, 3, RN_MODE_TRANSLUCENT, other_id, 40);
        add(a, 3, RN_MODE_TWO_SIDED, sphere_id, 60);
        add(a, 135, RN_MODE_OPAQUE, other_id, 80); // the mound, kept to detail 2
        SDBDT_build &b = designs->builds[1];
        b.texture = &bm_textures[1];
        add(b, 3, RN_MODE_OPAQUE, other_id, 0);
        add(b, 3, RN_MODE_OPAQUE, sphere_id, 30);
        add(b, 128, RN_MODE_LIT_WINDOWS, other_id, 60); // kept to detail 1
        b.ring_count = 1;
        b.ring_list[0] = 1;

        city = std::make_unique<FRBDT_city_db>();
        frbd_city_db = city.get();
        city->cities = 2;
        buildings.assign(8, FRT_building{});
        for (uint32_t i = 0; i < buildings.size(); ++i) {
            FRT_building &f = buildings[i];
            f.position[0] = 1000.0f + 200.0f * static_cast<float>(i);
            f.position[2] = 5000.0f;
            f.angles[2] = 300 * i;
            f.design = i % 2;
            f.z_bias = 1 + i % 3;
        }
        buildings[5].design = SDBD_MAX_BUILDS; // past the table: never drawn
        saved_active = frbd_active_buildings;
        frbd_active_buildings = buildings.data();
        frbd_active_building_count = static_cast<uint32_t>(buildings.size());
        frbd_first_building[0] = 0;
        frbd_first_building[1] = 6;
        city->instances[0].building_count = 6;
        city->instances[1].building_count = 2;
        ++frbd_layout_serial;
    }
    void TearDown() override
    {
        host_gfx_draw_observer = nullptr;
        rnbb_release();
        frbd_active_buildings = saved_active;
        frbd_active_building_count = 0;
        frbd_city_db = nullptr;
        sdbd_build_db = nullptr;
        RenderTest::TearDown();
    }
    static void add(SDBDT_build &d, uint32_t piece, uint8_t mode, uint32_t model, float x)
    {
        SDT_design_comp &p = d.parts[d.part_count++];
        p = SDT_design_comp{};
        p.piece_id = piece;
        p.render_mode = mode;
        p.poly_def_id = model;
        p.position[0] = x;
    }
    // The listed buildings at their detail levels, as the cull leaves them.
    std::vector<FRT_visible_building> list(const std::vector<std::pair<uint32_t, uint32_t>> &kept)
    {
        std::vector<FRT_visible_building> v;
        for (auto [building, detail] : kept)
            v.push_back({&buildings[building], {}, 10.0f, detail});
        return v;
    }
    void start()
    {
        draws.clear();
        indices_before = host_gfx_stats.indices_drawn;
        host_gfx_draw_observer = record;
    }
    // Every pass part by part, as the city drawing does without shared buffers.
    Totals part_by_part(const std::vector<FRT_visible_building> &kept)
    {
        Totals t;
        for (uint32_t pass = 0; pass < FRBD_PASSES; ++pass) {
            start();
            for (const FRT_visible_building &e : kept) {
                if (e.building->design >= static_cast<uint32_t>(SDBD_MAX_BUILDS))
                    continue;
                SDBDT_build *d = &designs->builds[e.building->design];
                const FRT_building &b = *e.building;
                switch (pass) {
                case FRBD_PASS_NIGHT:
                    rnbd_render_building_mtrl(d, b.position, e.detail, 0, 0, b.angles[2]);
                    break;
                case FRBD_PASS_SOLID:
                case FRBD_PASS_MOUNDS:
                    rnbd_render_building_opaque(d, b.position, e.detail,
                                                pass == FRBD_PASS_MOUNDS, b.z_bias, 0, 0,
                                                b.angles[2]);
                    break;
                case FRBD_PASS_MESH:
                    rnbd_render_building_mesh(d, b.position, e.detail, 0, 0, b.angles[2]);
                    break;
                default:
                    rnbd_render_building_alpha(d, b.position, e.detail, 0, 0, b.angles[2]);
                }
            }
            add_up(pass, &t);
        }
        return t;
    }
    Totals shared(uint32_t instance, const std::vector<FRT_visible_building> &kept,
                  size_t *draw_count)
    {
        Totals t;
        *draw_count = 0;
        for (uint32_t pass = 0; pass < FRBD_PASSES; ++pass) {
            start();
            EXPECT_EQ(rnbb_render_pass(instance, kept.data(), static_cast<uint32_t>(kept.size()),
                                       pass),
                      1);
            *draw_count += draws.size();
            add_up(pass, &t);
        }
        return t;
    }
    static void add_up(uint32_t pass, Totals *t)
    {
        for (const Draw &d : draws)
            (*t)[{pass, pass == FRBD_PASS_NIGHT ? nullptr : d.texture,
                  pass == FRBD_PASS_MOUNDS ? d.z_bias : 0}] += d.indices;
    }

    uint32_t other_id = SP_NO_POLY_DEF;
    std::unique_ptr<SDBDT_build_db> designs;
    std::unique_ptr<FRBDT_city_db> city;
    std::vector<FRT_building> buildings;
    FRT_building *saved_active = nullptr;
};

TEST_F(BuildingBatchTest, EachPassDrawsThePartByPartTrianglesOfWhatTheCullKept)
{
    struct Case {
        const char *name;
        uint32_t instance;
        std::vector<std::pair<uint32_t, uint32_t>> kept; // building, detail
    };
    const Case cases[] = {
        {"all near", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"some culled, mixed detail", 0, {{3, 1}, {0, 2}, {4, 0}}},
        {"coarse and dropped", 0, {{1, 3}, {2, 3}, {0, 4}}},
        {"none kept", 0, {}},
        {"the second instance", 1, {{7, 0}, {6, 1}}},
    };
    for (const Case &c : cases) {
        const std::vector<FRT_visible_building> kept = list(c.kept);
        const Totals expected = part_by_part(kept);
        size_t draw_count = 0;
        const Totals got = shared(c.instance, kept, &draw_count);
        EXPECT_EQ(got, expected) << c.name;
        // A draw per group, and one per spinning part drawn the old way.
        size_t spinning = 0;
        for (auto [building, detail] : c.kept)
            spinning += buildings[building].design == 1 && detail < 4;
        EXPECT_LE(draw_count, expected.size() + spinning) << c.name;
    }
}

TEST_F(BuildingBatchTest, BuildingsOfAnotherInstanceAreNotDrawn)
{
    const std::vector<FRT_visible_building> kept = list({{6, 0}, {7, 0}});
    size_t draw_count = 0;
    EXPECT_TRUE(shared(0, kept, &draw_count).empty());
    EXPECT_EQ(draw_count, 0u);
}

TEST_F(BuildingBatchTest, ANewLayoutRemakesTheBuffersAndSpinningPartsFollowTheirAngle)
{
    const std::vector<FRT_visible_building> kept = list({{1, 0}});
    size_t draw_count = 0;
    shared(0, kept, &draw_count);
    const RNBB_stats before = rnbb_stats(0);
    EXPECT_GT(before.vertices, 0u);
    EXPECT_EQ(before.buffers, 1u);

    // The spinning part is drawn last, with its turn of this frame.
    SDT_design_comp &spinning = designs->builds[1].parts[1];
    spinning.angles[2] = 900;
    start();
    rnbb_render_pass(0, kept.data(), 1, FRBD_PASS_SOLID);
    EXPECT_EQ(draws.size(), 2u);
    D3DMATRIX m;
    const FRT_building &b = buildings[1];
    rnbd_part_world_matrix(spinning, b.position, 0, 0, b.angles[2], &m);
    const float *world = host_gfx_stats.transforms[HOST_TRANSFORM_WORLD];
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(world[i], (&m._11)[i]) << i;

    // A layout with a building gone makes smaller buffers.
    city->instances[0].building_count = 4;
    ++frbd_layout_serial;
    shared(0, kept, &draw_count);
    EXPECT_LT(rnbb_stats(0).vertices, before.vertices);
}

} // namespace
