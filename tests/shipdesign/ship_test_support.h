// Shared by the ship designer tests: the kit's pools and the shipped part meshes, and a small
// fixture design built by hand (hull, neck, cockpit with canopy, a kind-1 cluster, type-3 wings
// carrying pods of kinds 50 and 60, front gear and a lower tail).
#pragma once
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include <cstring>

// Each test gets the kit's pools with texture slots seeded, the shipped meshes linked, then the
// designer, its wing tables and the thrust objects set up in that order; a failed link ends SetUp
// before any designer state is touched.
class ShipTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        sdsh_init();
        sdshwn_init();
        sd_create_thrust_objects();
        // Weapon models are set after the designer's init, so whatever that init put in these
        // tables is overwritten.
        for (SDWDT_gun &g : sdwd_guns)
            g.model = 0xFFFFFFFFu;
        for (SDWDT_beam_weapon &b : sdwd_beam_weapons)
            b.model = 0;
        // Both choices are globals that save_design changes, so each test resets them to zero.
        sdsh_texture_choice = 0;
        sdsh_ship_type_choice = 0;
    }

    // A design of the type made from the seed, saved as ship_temps/sdsh_NAME.temp.
    static void save_design(const char *name, uint32_t type, uint32_t seed)
    {
        sdsh_ship_type_choice = type;
        // Seeding just before the build makes the same type and seed give the same design on every
        // call.
        mt_srand(seed);
        sdsh_create_ship();
        // The whole name field is zeroed first, so bytes past the new name's terminator are zero
        // too; strcpy needs the name to fit the field.
        std::memset(sdsh_ship_temp.design.name, 0, sizeof sdsh_ship_temp.design.name);
        std::strcpy(sdsh_ship_temp.design.name, name);
        // A failed save ends only this static helper, not the test that called it.
        ASSERT_EQ(sdsh_save_ship(name), 0);
    }

    static void cylinder(SDT_cylinder_def *c, uint32_t type, float radius, float length)
    {
        sd_init_cylinder_def(c);
        c->segments = 10;
        c->type = type;
        c->end_mode = 1;
        c->start_switch = c->end_switch = 1;
        // Start, middle and end share one radius across x and both y halves.
        c->start_x = c->mid_x = c->end_x = radius;
        c->start_y_low = c->mid_y_low = c->end_y_low = radius;
        c->start_y_up = c->mid_y_up = c->end_y_up = radius;
        c->length = c->length_ends = c->length_mid = length;
        c->reserved3 = 1;
    }

    static void fixture(SDSHT_ship_temp &t)
    {
        // Zeroing before the reset leaves every field the reset does not set at zero.
        std::memset(&t, 0, sizeof t);
        sdsh_reset_ship_temp(&t);
        std::strcpy(t.design.name, "fixture");
        t.ship_type = 0;
        t.segments = 10;
        t.engine_parts[0] = {0, 0.5f, 2.75f, 0, SDSH_NO_MODEL, 1};
        t.engine_parts[1] = {0, 1.0f, 5.0f, 0, SDSH_NO_MODEL, 1};
        t.retros[0].kind = 5;
        t.retros[0].radius = 0.3f;
        t.retros[0].length = 1.0f;
        t.retros[0].max_damage = 1;
        cylinder(&t.fuselage1, 10, 3.0f, 20.0f);
        cylinder(&t.neck, 30, 1.5f, 4.0f);
        cylinder(&t.cockpit, 40, 2.0f, 8.0f);
        cylinder(&t.lower_tail, 30, 0.8f, 12.0f);
        t.canopy.type = 0;
        t.engines[0].kind = 1;
        t.engines[1].kind = 50;
        t.engines[2].kind = 60;
        for (int w = 0; w < 2; ++w) {
            // Two wings from SDSH_W_UPPER on: the first with mirror 0, the second with mirror 1.
            SDT_wing_def &wing = t.wings[SDSH_W_UPPER + w];
            sd_init_wing_def(&wing);
            wing.wing_type = 3;
            wing.span = 10.0f;
            wing.chord = 6.0f;
            wing.mirror = static_cast<uint32_t>(w);
        }
        for (int g = 0; g < 2; ++g) {
            SDSHT_gear &leg = t.gear[g];
            leg.present = 0;
            cylinder(&leg.upper, 51, 0.6f, 6.0f);
            cylinder(&leg.lower, 55, 0.45f, 7.5f);
            leg.upper.segments = leg.lower.segments = 6;
            leg.foot = {};
            leg.foot.length = 2.25f;
            leg.foot.width = 1.5f;
            leg.foot.height = 0.45f;
            leg.foot.size = 1.9f;
        }
    }

    // A model's vertex positions, to compare two builds.
    static std::vector<float> vertices_of(uint32_t id)
    {
        std::vector<float> out;
        // An id past the table, or a slot without a model, gives an empty vector, so two such ids
        // compare equal.
        if (id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table[id].model)
            return out;
        SPT_d3d_poly_def *m = sp_poly_table[id].model;
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k)
            out.insert(out.end(), {v[k].x, v[k].y, v[k].z, v[k].tu, v[k].tv});
        return out;
    }
};
