// City instances of hand-made planets: human cities with base, pad and dome, alien cities with
// their pads, the bases after them, and the table's bounds.
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "buildings/building_local.h"
#include "surface/surface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

class CityInstancesTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        sd_load_cylinder_profiles(250, 260);
        db = std::make_unique<FRBDT_city_db>();
        sdbd_reset_city_db(db.get());
        planet = std::make_unique<PLT_planet>();
        poly = RNT_poly{};
        poly.x = 1000.0f;
        planet->poly = &poly;
        planet->number = 4;
        planet->station_kind = -1;
    }
    // A city n at the planet's pole (its pad 100 to the side), radius 5000.
    void add_city(uint32_t n)
    {
        PLT_city &c = planet->cities[n];
        c = PLT_city{};
        c.centre[2] = 5000.0f;
        c.anchor[0] = 100.0f;
        c.anchor[2] = 5000.0f;
    }
    static float distance(const float a[3], const float b[3])
    {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                         (a[2] - b[2]) * (a[2] - b[2]));
    }
    std::unique_ptr<FRBDT_city_db> db;
    std::unique_ptr<PLT_planet> planet;
    RNT_poly poly;
};

TEST_F(CityInstancesTest, HumanCitiesGetBasePadAndDomeDomedOnlyOffLifeWorlds)
{
    for (uint8_t type : {uint8_t(3), uint8_t(6)}) {
        planet->type = type;
        planet->race = 0;
        planet->city_count = 2;
        add_city(0);
        add_city(1);
        sdbd_create_build_instances(planet.get(), 90000.0f, db.get()); // s = 300
        EXPECT_EQ(db->planet, 4);
        EXPECT_EQ(db->alien, 0u);
        EXPECT_EQ(db->cities, 2u);
        EXPECT_EQ(db->domed, type == 6 ? 0u : 1u);
        EXPECT_FLOAT_EQ(db->building_size, 140.0f);
        const SDBDT_build_inst &c = db->instances[1];
        EXPECT_FLOAT_EQ(c.size, 100.0f);
        EXPECT_FLOAT_EQ(c.quarter_size, 25.0f);
        EXPECT_NE(c.base.poly_def_id, SP_NO_POLY_DEF);
        EXPECT_EQ(c.base.poly_def_id, db->instances[0].base.poly_def_id); // copied from city 0
        EXPECT_NE(c.dome.poly_def_id, SP_NO_POLY_DEF);                    // even undomed
        EXPECT_NE(c.dome_frame.poly_def_id, SP_NO_POLY_DEF);
        EXPECT_FLOAT_EQ(c.dome.radius, 1610.0f);
        EXPECT_GT(c.base.radius, 0.0f);
        EXPECT_EQ(c.pad_count, 1u);
        EXPECT_NEAR(c.pads[0].half_width, 300.0f / 9, 1e-3f);
        EXPECT_NEAR(c.pads[0].half_height, 300.0f / 9 / 0.4f, 1e-3f);
        EXPECT_NEAR(c.pads[0].distance, std::sqrt(100.0f * 100.0f + 5000.0f * 5000.0f), 1e-2f);
        EXPECT_FLOAT_EQ(c.base.world[0], 1000.0f);
        EXPECT_FLOAT_EQ(c.base.world[2], 5000.0f);
        EXPECT_FLOAT_EQ(c.dome.world[2], 5025.0f); // out by the quarter size
        EXPECT_FLOAT_EQ(c.detail_scale, 1.0f);
    }
}

// The base plate and the pad are lathed with the texture wrapped round them: once across each
// half turn, each of the 20 segments taking a tenth of its width. Mirrored per segment, every
// face would take the whole texture, and at a pad's size its columns crowd into stripes.
TEST_F(CityInstancesTest, CityStructuresWrapTheTextureOnceAcrossEachHalfTurn)
{
    bm_textures[SDBD_BUILD_TEXTURE_SLOT].width = 256; // texels 0-255 span the texture
    bm_textures[SDBD_BUILD_TEXTURE_SLOT].height = 256;
    for (uint8_t race : {uint8_t(0), uint8_t(1)}) {
        planet->race = race;
        planet->type = 3;
        planet->city_count = 1;
        add_city(0);
        sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
        const SDBDT_build_inst &c = db->instances[0];
        struct Part {
            const char *what;
            uint32_t id;
        } parts[] = {{"pad", c.pads[0].part.poly_def_id}, {"base plate", c.base.poly_def_id}};
        for (const Part &part : parts) {
            if (race == 1 && part.id == c.base.poly_def_id)
                continue; // alien cities have no base plate
            ASSERT_NE(part.id, SP_NO_POLY_DEF) << part.what;
            SPT_d3d_poly_def *m = sp_poly_table[part.id].model;
            ASSERT_NE(m, nullptr) << part.what;
            const D3DVERTEX *v = sp_poly_def_vertices(m);
            float widest = 0.0f, low = 1e9f, high = -1e9f;
            for (uint32_t i = 0; i + 2 < m->index_count; i += 3) {
                const D3DVERTEX &p = v[m->indexes[i]], &q = v[m->indexes[i + 1]],
                                &r = v[m->indexes[i + 2]];
                low = std::min({low, p.tu, q.tu, r.tu});
                high = std::max({high, p.tu, q.tu, r.tu});
                // The caps' triangles meet at the axis, in the texture's middle column.
                auto on_axis = [](const D3DVERTEX &w) { return w.x * w.x + w.y * w.y < 1e-2f; };
                if (!on_axis(p) && !on_axis(q) && !on_axis(r))
                    widest = std::max(widest, std::max({p.tu, q.tu, r.tu}) -
                                                  std::min({p.tu, q.tu, r.tu}));
            }
            EXPECT_LE(widest, 0.11f) << part.what << ", race " << int(race);
            EXPECT_GE(high - low, 0.95f) << part.what << ": the whole width is used";
        }
    }
    bm_textures[SDBD_BUILD_TEXTURE_SLOT] = BMT_texture{};
}

TEST_F(CityInstancesTest, AlienCitiesWithAndWithoutAStation)
{
    planet->race = 1;
    planet->city_count = 2;
    add_city(0);
    add_city(1);
    for (int32_t station : {-1, 10}) {
        planet->station_kind = station;
        sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
        EXPECT_EQ(db->alien, 1u);
        EXPECT_EQ(db->domed, 0u);
        const SDBDT_build_inst &first = db->instances[0], &second = db->instances[1];
        EXPECT_EQ(first.pad_count, station >= 0 ? 3u : 4u);
        EXPECT_FLOAT_EQ(first.base.radius, station >= 0 ? 67200.0f : 6720.0f);
        EXPECT_FLOAT_EQ(first.detail_scale, station >= 0 ? 0.1f : 1.0f);
        EXPECT_EQ(first.pads[0].station_pad, station >= 0 ? 1u : 0u);
        EXPECT_EQ(second.pad_count, 4u);
        EXPECT_FLOAT_EQ(second.base.radius, 6720.0f);
        EXPECT_FLOAT_EQ(second.size, 50.0f);
        for (uint32_t k = 0; k < second.pad_count; ++k) {
            const SDBDT_pad &pad = second.pads[k];
            EXPECT_FLOAT_EQ(pad.half_width, 280.0f);
            EXPECT_FLOAT_EQ(pad.half_height, 315.0f);
            const float from_anchor = distance(pad.part.world, pad.anchor);
            EXPECT_NEAR(from_anchor, k < 3 ? 980.0f : 784.0f, 0.05f) << "pad " << k;
            EXPECT_EQ(pad.part.poly_def_id == SP_NO_POLY_DEF, k > 0) << "pad " << k;
        }
        // The anchor stands 4256 out from the pad point; pad 3 784 further.
        const float centre[3] = {1000.0f, 0.0f, 0.0f};
        const float r = std::sqrt(100.0f * 100.0f + 5000.0f * 5000.0f);
        EXPECT_NEAR(distance(second.pads[3].anchor, centre), r + 4256.0f, 0.05f);
        EXPECT_NEAR(second.pads[3].distance, r + 4256.0f + 784.0f, 0.05f);
        // Pads 0-2 lie 120 degrees apart about the anchor.
        EXPECT_NEAR(distance(second.pads[0].part.world, second.pads[1].part.world),
                    980.0f * std::sqrt(3.0f), 0.1f);
    }
}

TEST_F(CityInstancesTest, BasesFollowTheCitiesAndTheTableHoldsTwenty)
{
    planet->race = 0;
    planet->type = 3;
    planet->city_count = 1;
    planet->base_count = 1;
    add_city(0);
    add_city(1);
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
    EXPECT_EQ(db->bases, 1u);
    EXPECT_FLOAT_EQ(db->instances[1].size, 50.0f);
    EXPECT_FLOAT_EQ(db->instances[1].base.radius, 80.0f);
    planet->race = 1;
    sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
    EXPECT_FLOAT_EQ(db->instances[1].base.radius, 4480.0f);

    // Counts past the table: 20 instances at most; a city at the centre stands unturned.
    planet->race = 0;
    planet->city_count = 25;
    planet->base_count = 5;
    for (uint32_t i = 0; i < PL_MAX_CITIES; ++i)
        planet->cities[i] = PLT_city{};
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
    EXPECT_EQ(db->cities, 20u);
    EXPECT_EQ(db->bases, 0u);
    for (uint32_t a : db->instances[19].base.angles)
        EXPECT_EQ(a, 0u);
    EXPECT_FALSE(std::isnan(db->instances[19].dome.world[0]));
}

TEST_F(CityInstancesTest, RebuildingGivesTheOldModelsBack)
{
    planet->race = 0;
    planet->type = 3;
    planet->city_count = 3;
    for (uint32_t i = 0; i < 3; ++i)
        add_city(i);
    auto models = [] {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    };
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    const int once = models();
    EXPECT_EQ(once, 4); // base, pad, dome and frame, shared by the three cities
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    EXPECT_EQ(models(), once);
}

// Bases have no pads, even in records that held a city of the planet built before; a pad model
// such a record still names is given back by the next rebuild.
TEST_F(CityInstancesTest, BasesKeepNoPadOfAnEarlierPlanet)
{
    auto models = [] {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    };
    planet->race = 1;
    planet->city_count = 3;
    for (uint32_t i = 0; i < 3; ++i)
        add_city(i);
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
    ASSERT_EQ(db->instances[2].pad_count, 4u);

    struct Case {
        const char *what;
        uint8_t race;
        uint32_t cities, bases;
    };
    const Case cases[] = {
        {"human planet, one city and two bases", 0, 1, 2},
        {"alien planet, one city and two bases", 1, 1, 2},
        {"human planet, bases alone", 0, 0, 3},
    };
    for (const Case &c : cases) {
        // The earlier planet's cities fill every record the bases take.
        planet->race = 1;
        planet->city_count = 3;
        planet->base_count = 0;
        for (uint32_t i = 0; i < 3; ++i)
            add_city(i);
        sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
        sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
        planet->number = 5;
        planet->race = c.race;
        planet->city_count = c.cities;
        planet->base_count = c.bases;
        sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
        sdbd_set_build_instances(planet.get(), 90000.0f, db.get());
        ASSERT_EQ(db->bases, c.bases) << c.what;
        for (uint32_t i = c.cities; i < c.cities + c.bases; ++i) {
            const SDBDT_build_inst &base = db->instances[i];
            EXPECT_EQ(base.pad_count, 0u) << c.what << ", base " << i;
            for (const SDBDT_pad &pad : base.pads) {
                EXPECT_EQ(pad.distance, 0.0f) << c.what << ", base " << i;
                EXPECT_EQ(pad.part.world[0], 0.0f) << c.what << ", base " << i;
            }
        }
        planet->number = 4;
    }
    // The last planet's base in record 0 still names the pad model the rebuild made there.
    EXPECT_NE(db->instances[0].pads[0].part.poly_def_id, SP_NO_POLY_DEF);
    const int held = models();
    sdbd_create_build_instances(planet.get(), 90000.0f, db.get());
    EXPECT_EQ(models(), held);
}

} // namespace
