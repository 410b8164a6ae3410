// The system editor on hand-made "GL Planets" tables: deleting and inserting bodies with the order
// and numbering kept, the refusals, and the pages' working copies and apply buttons.
#include "system_file_fixture.h"
#include "base/screen.h"
#include "base/settings.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests the system editor's table operations on "GL Planets" tables built by hand, through the
// editor's globals and window gadgets. The fixture's make fills planets_ from a list of bodies,
// names each body after its place, sets the body and main-planet counts, and recounts the moons.
// names then gives a compact string of name, parent and moon index for every record. The delete
// and add tests check order, renumbering and parent links through that string, and the refusal
// tests check that the table and string do not change. The remaining tests open the window's pages
// with select or the page builders, change the gadgets' working copies, and call a page callback
// with gadget 0 to apply them.
struct Body {
    uint8_t type;
    uint32_t parent;
    float radius;
};

// Fixture for the editor tests. It builds tables by hand, reads them back as text, and opens the
// editor window's pages.
class SystemEditTest : public SystemFileTest {
protected:
    void SetUp() override
    {
        SystemFileTest::SetUp();
        // The editor reports refusals in its error window, so the window must exist before any
        // test refuses.
        if (!gledwn_error_win)
            gledwn_window_init();
        saved_timeout_ = in_window_settings.error_timeout;
        // A nonzero error time makes refusals write gledwn_error_text.
        // NoErrorStatementWithoutAnErrorTime sets it to 0 to show the opposite.
        in_window_settings.error_timeout = 5;
        gledwn_error_win->hidden = 1;
        gledwn_error_text[0] = '\0';
        gl_sel_star_id = START;
        // sl_planets is parked at null for each test and restored in TearDown. Only the
        // atmosphere-copy test points it at its own array.
        saved_sl_planets_ = sl_planets;
        sl_planets = nullptr;
    }
    void TearDown() override
    {
        in_window_settings.error_timeout = saved_timeout_;
        sl_planets = saved_sl_planets_;
        SystemFileTest::TearDown();
    }

    // The sun, then the bodies in table order; each named by its place so moves can be followed.
    void make(const std::vector<Body> &bodies)
    {
        // Clears every record, not just the ones about to be filled. Records past the new count
        // then hold no leftovers from an earlier make.
        for (PLT_planet &p : planets_)
            pl_clear_planet(&p);
        PLT_planet &sun = planets_[0];
        // Record 0 is always the sun, here type 20. Records 1 and up follow the list in order.
        sun.type = 20;
        sun.number = 0;
        sun.radius = 500000.0f;
        sun.star = START;
        sun.hip_id = HIP_IDS[START];
        std::snprintf(sun.name, sizeof sun.name, "sun");
        uint32_t main = 1;
        for (size_t k = 0; k < bodies.size(); ++k) {
            PLT_planet &p = planets_[k + 1];
            p.type = bodies[k].type;
            p.parent = bodies[k].parent;
            p.radius = bodies[k].radius;
            p.number = static_cast<uint32_t>(k + 1);
            p.star = START;
            p.hip_id = HIP_IDS[START];
            // A main planet's parent radius is a fixed value, and a moon takes its parent's
            // radius. A parent must therefore come earlier in the list than its moons.
            p.parent_radius = p.parent == 0 ? 12480000.0f : planets_[p.parent].radius;
            std::snprintf(p.name, sizeof p.name, "b%zu", k + 1);
            // main ends as one past the last main planet's record. For SYSTEM the mains are at
            // records 1 to 3, so main is 4.
            if (p.parent == 0)
                main = static_cast<uint32_t>(k + 2);
        }
        glwn_planet_count = static_cast<uint32_t>(bodies.size() + 1);
        glwn_main_count = main;
        // Moon indexes and moon counts come from the editor's own recount, not from the list.
        gled_recount_moons();
        glwn_sel_planet = 0;
    }

    // Each record becomes "name/parent/moon_index ". Comparing one string shows a move, a changed
    // parent or a broken moon order at once.
    std::string names()
    {
        std::string s;
        for (uint32_t k = 0; k < glwn_planet_count; ++k)
            s += std::string(planets_[k].name) + "/" + std::to_string(planets_[k].parent) + "/" +
                 std::to_string(planets_[k].moon_index) + " ";
        return s;
    }

    // After an insert or delete, every record's number must equal its place in the table.
    void check_numbers()
    {
        for (uint32_t k = 0; k < glwn_planet_count; ++k)
            EXPECT_EQ(planets_[k].number, k) << names();
    }

    WNT_pane_body &pane(int index) { return gledwn_system_win->panes[index].body; }
    WNT_gadget &gadget(int index) { return pane(4).gadgets[index]; }
    void select(uint32_t n)
    {
        glwn_sel_planet = n;
        // Rebuilds the planet menu for the new selection. The menu tests read its gadgets straight
        // after.
        gledwn_planet_menu();
    }

private:
    uint32_t saved_timeout_ = 0;
    PLT_planet *saved_sl_planets_ = nullptr;
};

// Sun; b1 rock, b2 gas giant, b3 life; b4, b5 moons of b2; b6 moon of b3.
const std::vector<Body> SYSTEM = {{5, 0, 100000}, {0, 0, 700000}, {6, 0, 120000},
                                  {5, 2, 16000},  {5, 2, 16000},  {5, 3, 16000}};

TEST_F(SystemEditTest, DeletesKeepingTheOrderAndRenumbering)
{
    make(SYSTEM);
    // Deleting the last record, a moon, leaves the earlier records and their numbering untouched.
    ASSERT_EQ(gled_delete_planet(6), 0);
    EXPECT_EQ(names(), "sun/0/0 b1/0/0 b2/0/0 b3/0/0 b4/2/1 b5/2/2 ");
    EXPECT_EQ(glwn_main_count, 4u);

    make(SYSTEM);
    // Deleting b1 moves every later record down one. The moons' parents follow their planets: b4
    // and b5 move from parent 2 to 1, and b6 from 3 to 2.
    ASSERT_EQ(gled_delete_planet(1), 0);
    EXPECT_EQ(names(), "sun/0/0 b2/0/0 b3/0/0 b4/1/1 b5/1/2 b6/2/1 ");
    EXPECT_EQ(glwn_main_count, 3u);
    // b4's cached parent type and radius are refreshed from its new parent b2, the gas giant of
    // radius 700000.
    EXPECT_EQ(planets_[3].parent_type, 0u);
    EXPECT_EQ(planets_[3].parent_radius, 700000.0f);
    check_numbers();
    // A delete leaves the sun selected and the view in body mode.
    EXPECT_EQ(glwn_sel_planet, 0u);
    EXPECT_EQ(glwn_view_mode, GLWN_VIEW_BODY);
}

TEST_F(SystemEditTest, AddsAMainPlanetAtItsPlace)
{
    make(SYSTEM);
    // Inserting at place 1 pushes every record up one. The moons' parent numbers rise with their
    // planets, so b4 and b5 move to parent 3.
    ASSERT_EQ(gled_add_planet(1, 5), 0);
    EXPECT_EQ(names(), "sun/0/0 /0/0 b1/0/0 b2/0/0 b3/0/0 b4/3/1 b5/3/2 b6/4/1 ");
    EXPECT_EQ(glwn_main_count, 5u);
    EXPECT_EQ(glwn_planet_count, 8u);
    check_numbers();
    const PLT_planet &p = planets_[1];
    EXPECT_EQ(p.type, 5);
    // A new type 5 body gets a radius in 14000 to 17999, no cities, bases or volcanoes, and an
    // atmosphere 0.05 times its radius thick.
    EXPECT_GE(p.radius, 14000.0f);
    EXPECT_LE(p.radius, 17999.0f);
    EXPECT_EQ(p.city_count + p.base_count + p.volcano_count, 0u);
    EXPECT_FLOAT_EQ(p.atmos_thickness, 0.05f * p.radius);
    EXPECT_EQ(p.orbit_radius, 92480000.0f); // the first planet's orbit
    EXPECT_EQ(p.hip_id, static_cast<uint32_t>(HIP_IDS[START]));
    // The gas giant moved to record 3 keeps gas index 0.
    EXPECT_EQ(planets_[3].gas_index, 0u);
}

TEST_F(SystemEditTest, AddsAMoonBeforeTheParentsMoons)
{
    make(SYSTEM);
    // The arguments are the parent, the moon place and the type. Place 1 puts the new moon before
    // b4 and b5, whose moon indexes become 2 and 3.
    ASSERT_EQ(gled_add_moon(2, 1, 5), 0);
    EXPECT_EQ(names(), "sun/0/0 b1/0/0 b2/0/0 b3/0/0 /2/1 b4/2/2 b5/2/3 b6/3/1 ");
    check_numbers();
    EXPECT_EQ(planets_[2].moon_count, 3u);
    EXPECT_EQ(planets_[4].station_kind, -1);
    EXPECT_GE(planets_[4].radius, 14000.0f);
    EXPECT_LE(planets_[4].radius, 17999.0f);
    // At the end of a parent's moons.
    make(SYSTEM);
    // Place 2 of b3, which has one moon, appends after b6 at the end of the table.
    ASSERT_EQ(gled_add_moon(3, 2, 6), 0);
    EXPECT_EQ(names(), "sun/0/0 b1/0/0 b2/0/0 b3/0/0 b4/2/1 b5/2/2 b6/3/1 /3/2 ");
}

TEST_F(SystemEditTest, RefusesWithItsMessageAndChangesNothing)
{
    struct Case {
        const char *what;
        int (*op)();
        const char *message;
    };
    const Case cases[] = {
        {"delete the sun", [] { return gled_delete_planet(0); }, "Cannot delete Sun"},
        {"delete past the end", [] { return gled_delete_planet(7); }, "Unrecognised Planet"},
        {"delete a planet with moons", [] { return gled_delete_planet(2); }, "Planet's moons must be deleted first"},
        {"add a sun", [] { return gled_add_planet(0, 5); }, "Cannot add a Sun"},
        {"add past the end", [] { return gled_add_planet(8, 5); }, "Out of Sequence Main Planet"},
        {"add among the moons", [] { return gled_add_planet(5, 5); }, "Out of Sequence Main Planet"},
        {"a moon of the sun", [] { return gled_add_moon(0, 1, 5); }, "Cannot add a Moon to the Sun"},
        {"a moon of a moon", [] { return gled_add_moon(4, 1, 5); }, "Unrecognised Planet"},
        {"a moon past the table", [] { return gled_add_moon(40, 1, 5); }, "Unrecognised Planet"},
        {"moon 4 of two", [] { return gled_add_moon(2, 4, 5); }, "Out of Sequence Moon"},
        {"moon 0", [] { return gled_add_moon(2, 0, 5); }, "Out of Sequence Moon"},
    };
    // Each case starts from a fresh SYSTEM table and clears the error text. This shows that the
    // refusal wrote its own message and left all 7 records as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        make(SYSTEM);
        const std::string before = names();
        gledwn_error_text[0] = '\0';
        EXPECT_EQ(c.op(), 1);
        EXPECT_EQ(names(), before);
        EXPECT_EQ(glwn_planet_count, 7u);
        EXPECT_STREQ(gledwn_error_text, c.message);
    }
}

TEST_F(SystemEditTest, AFullTableRefusesNewBodies)
{
    // One gas giant with 29 moons gives 31 records with the sun.
    std::vector<Body> full = {{0, 0, 700000}};
    while (full.size() < 30)
        full.push_back({5, 1, 16000});
    make(full);
    ASSERT_EQ(glwn_planet_count, 31u);
    // At 31 records both an added planet and an added moon are refused, and the count stays 31.
    EXPECT_EQ(gled_add_planet(1, 5), 1);
    EXPECT_STREQ(gledwn_error_text, "Too many Planets");
    gledwn_error_text[0] = '\0';
    EXPECT_EQ(gled_add_moon(1, 1, 5), 1);
    EXPECT_STREQ(gledwn_error_text, "Too many Planets");
    EXPECT_EQ(glwn_planet_count, 31u);
}

TEST_F(SystemEditTest, NoErrorStatementWithoutAnErrorTime)
{
    make(SYSTEM);
    // With the error time at 0, the delete is still refused but no message is written or shown.
    in_window_settings.error_timeout = 0;
    EXPECT_EQ(gled_delete_planet(0), 1);
    EXPECT_EQ(gledwn_error_win->hidden, 1u);
    EXPECT_STREQ(gledwn_error_text, "");
}

TEST_F(SystemEditTest, MenusOfferWhatTheBodyAllows)
{
    make(SYSTEM);
    // SYSTEM has three main planets, and gadget 25 offers Add Planet. With nine main planets that
    // gadget is left unused.
    gledwn_system_menu();
    EXPECT_STREQ(pane(3).gadgets[25].label, "Add Planet");
    std::vector<Body> nine(9, Body{5, 0, 100000});
    make(nine);
    gledwn_system_menu();
    EXPECT_EQ(pane(3).gadgets[25].kind, WN_GADGET_UNUSED);

    make(SYSTEM);
    select(2); // gas giant with two moons, radius 700000
    // A gas giant's menu has a Ring gadget at x 280 and offers Add Moon despite its two moons.
    EXPECT_STREQ(pane(3).gadgets[21].label, "Ring");
    EXPECT_EQ(pane(3).gadgets[21].x, 280);
    EXPECT_STREQ(pane(3).gadgets[24].label, "Add Moon");
    select(3); // a life planet with a moon, under 300000
    // b3 is a life planet under 300000 that already has a moon, and a moon cannot take moons.
    // Neither is offered Add Moon. b1, with no moons, is.
    EXPECT_EQ(pane(3).gadgets[24].kind, WN_GADGET_UNUSED);
    select(4); // a moon
    EXPECT_EQ(pane(3).gadgets[24].kind, WN_GADGET_UNUSED);
    select(1); // no moons, radius 100000
    EXPECT_EQ(pane(3).gadgets[24].kind, WN_PUSH_BUTTON);
    EXPECT_EQ(pane(3).gadgets[61].kind, WN_GADGET_UNUSED);
    // With rotation off, callback 60 shows slider 61. With rotation on, the same callback hides
    // it.
    gledwn_rotate = 0;
    gledwn_planet_menu_cb(3, 60);
    EXPECT_EQ(pane(3).gadgets[61].kind, WN_SLIDER_INT);
    gledwn_rotate = 1;
    gledwn_planet_menu_cb(3, 60);
    EXPECT_EQ(pane(3).gadgets[61].kind, WN_GADGET_UNUSED);
    EXPECT_EQ(gledwn_system_win->panes[4].type, WN_PANE_BUTTONS); // the "Details" page
}

TEST_F(SystemEditTest, CloseUpStandsAtTheEditorsAngleAndTurnsOnFromItWhenRotateIsSwitchedBackOn)
{
    make(SYSTEM);
    const uint32_t saved_mode = sc_screen_mode;
    sc_screen_mode = SC_GALAXY_EDIT;
    glwn_sel_planet = 1;
    gledwn_rotate = 0;
    gledwn_y_angle = 1234;
    glwn_body_rotation = 100;
    // With rotation off, the close-up rotation is set to the editor's y angle: 1234.
    glwn_draw_body_detail(0, 0);
    EXPECT_EQ(glwn_body_rotation, 1234);
    gledwn_rotate = 1;
    // Switching rotation back on turns the body onward from 1234 by 10 a draw, giving 1244.
    glwn_draw_body_detail(0, 0);
    EXPECT_EQ(glwn_body_rotation, 1244);
    glwn_sel_planet = 0; // the sun always turns
    gledwn_rotate = 0;
    // The sun turns by 10 even with rotation off, giving 1254.
    glwn_draw_body_detail(0, 0);
    EXPECT_EQ(glwn_body_rotation, 1254);
    sc_screen_mode = saved_mode;
    gledwn_rotate = 1;
}

TEST_F(SystemEditTest, DetailsKeepTheRingWithinTheNewRadius)
{
    struct Case {
        float inner, outer, want_inner, want_outer;
    };
    // Shrinking the radius to 600000 moves a 700000 inner edge out to 900000 and a 3000000 outer
    // edge in to 2400000. Edges already between those values stay. The numbers match a floor of
    // 1.5 and a ceiling of 4 times the new radius.
    const Case cases[] = {{700000, 1000000, 900000, 1000000}, {1000000, 3000000, 1000000, 2400000}};
    for (const Case &c : cases) {
        make(SYSTEM);
        planets_[2].ring = 1;
        planets_[2].ring_inner_radius = c.inner;
        planets_[2].ring_outer_radius = c.outer;
        select(2);
        *static_cast<float *>(gadget(20).d) = 600000.0f;
        gledwn_details_page_cb(4, 0);
        EXPECT_EQ(planets_[2].radius, 600000.0f);
        EXPECT_EQ(planets_[2].ring_inner_radius, c.want_inner);
        EXPECT_EQ(planets_[2].ring_outer_radius, c.want_outer);
    }
}

TEST_F(SystemEditTest, DetailsOfASmallBodyAndADefaultName)
{
    make(SYSTEM);
    std::snprintf(planets_[1].name, sizeof planets_[1].name, "7");
    select(1);
    // For the 100000 rock, the radius slider runs from 80000 to 120000.
    EXPECT_EQ(gadget(20).a.f, 80000.0f);
    EXPECT_EQ(gadget(20).b.f, 120000.0f);
    EXPECT_EQ(gadget(32).y, 180);
    // The name "7" shows as an empty field, and applying the page writes the body's name back
    // empty.
    EXPECT_STREQ(static_cast<const char *>(gadget(11).d), "");
    gledwn_details_page_cb(4, 0);
    EXPECT_STREQ(planets_[1].name, "");

    select(6); // a moon of a planet under 200000
    // For a moon whose planet is under 200000, the slider runs from 14000 to 18000. Gadgets 30 to
    // 32 are left unused, and 33 is a check box.
    EXPECT_EQ(gadget(20).a.f, 14000.0f);
    EXPECT_EQ(gadget(20).b.f, 18000.0f);
    for (int k : {30, 31, 32})
        EXPECT_EQ(gadget(k).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(gadget(33).kind, WN_CHECK_BOX);
}

TEST_F(SystemEditTest, AddPagesOfferTypesAndPlaces)
{
    make(SYSTEM);
    gledwn_add_planet_page();
    EXPECT_EQ(gadget(10).a.u, 5u);
    // Three main planets give four places, gadgets 20 to 23, with the first ticked. Gadget 24 is
    // left unused.
    EXPECT_STREQ(gadget(20).label, "Planet 1 ");
    EXPECT_EQ(gadget(20).kind, WN_TICKED_BOX);
    EXPECT_EQ(gadget(23).kind, WN_EMPTY_BOX);
    EXPECT_EQ(gadget(24).kind, WN_GADGET_UNUSED);
    // Clicking place 22 moves the tick there from 20.
    gledwn_add_planet_page_cb(4, 22);
    EXPECT_EQ(gadget(20).kind, WN_EMPTY_BOX);
    EXPECT_EQ(gadget(22).kind, WN_TICKED_BOX);
    // Applying inserts a type 5 planet at place 3, so b3 moves up to record 4.
    gledwn_add_planet_page_cb(4, 0);
    EXPECT_EQ(planets_[3].type, 5);
    EXPECT_STREQ(planets_[4].name, "b3");

    make({{0, 0, 700000}, {1, 0, 700000}, {2, 0, 700000}, {0, 0, 700000}, {1, 0, 700000}, {2, 0, 700000}});
    gledwn_add_planet_page();
    EXPECT_EQ(gadget(10).a.u, 4u);

    make(SYSTEM);
    select(2);
    gledwn_add_moon_page();
    // For b2 with two moons the places run to Moon 3, and gadget 23 is left unused.
    EXPECT_STREQ(gadget(22).label, "Moon 3 ");
    EXPECT_EQ(gadget(23).kind, WN_GADGET_UNUSED);
    EXPECT_EQ(gadget(10).a.u, 4u);
    EXPECT_EQ(*gadget(10).c.id, 3u);
}

TEST_F(SystemEditTest, RingAndAtmospherePagesWriteTheirCopies)
{
    make(SYSTEM);
    select(2);
    gledwn_ring_page();
    // Applying the ring page unchanged writes its three default colours into the body.
    gledwn_ring_page_cb(4, 0);
    EXPECT_EQ(planets_[2].ring_colours[0], 0xDA5D26u);
    EXPECT_EQ(planets_[2].ring_colours[1], 0xD9D9D9u);
    EXPECT_EQ(planets_[2].ring_colours[2], 0x73593Eu);
    EXPECT_EQ(*gadget(43).text_colour, 0xDA5D26u);
    *static_cast<int32_t *>(gadget(40).d) = 1;
    // Setting gadget 40 to 1 and calling its callback changes only the top byte of the swatch
    // colour, 0xDA to 0x01.
    gledwn_ring_page_cb(4, 40);
    EXPECT_EQ(*gadget(43).text_colour, 0x015D26u);

    make(SYSTEM);
    planets_[3].atmos_texture = 103;
    planets_[3].fog_colour = 0x123456;
    select(3);
    gledwn_atmosphere_page();
    // Applying the atmosphere page copies the live atmosphere and fog colour into the fields the
    // save writes.
    gledwn_atmosphere_page_cb(4, 0);
    EXPECT_EQ(planets_[3].atmos_file_type, 103u);
    EXPECT_EQ(planets_[3].atmos_texture, 103u);
    EXPECT_EQ(planets_[3].file_fog_colour, 0x123456u);
}

TEST_F(SystemEditTest, AtmosphereCopiesIntoTheCurrentSystem)
{
    // Room past the table, marked, so that a body number past it would show as a change here.
    std::vector<PLT_planet> current(41);
    // Records from PL_MAX_PLANETS on are marked with values no copy would write. A copy into them
    // would show in the byte comparison below.
    for (size_t k = PL_MAX_PLANETS; k < current.size(); ++k)
        current[k].atmos_texture = 77, current[k].fog_density = 7.0f;
    sl_planets = current.data();
    make(SYSTEM);
    planets_[3].atmos_texture = 102;
    planets_[3].file_sky_tint = 0xFF0000;
    planets_[3].file_fog_colour = 0x804020;
    planets_[3].file_sky_colour = 0x010203;
    planets_[3].file_fog_density = 0.5f;
    // The file colours are spread into the current system's record 3. Sky tint 0xFF0000 gives a
    // first component of 1.0 and a second of 0.
    gled_copy_atmos_to_system(3);
    EXPECT_EQ(current[3].atmos_texture, 102u);
    EXPECT_EQ(current[3].atmos_sky_tint[0], 1.0f);
    EXPECT_EQ(current[3].atmos_sky_tint[1], 0.0f);
    // Each byte of fog colour 0x804020 is quartered, giving 0x20, 0x10 and 0x08, which is
    // 0x201008.
    EXPECT_EQ(current[3].dark_fog_colour, 0x201008u);
    EXPECT_EQ(current[3].sky_colour[2], 3);
    EXPECT_EQ(current[3].fog_density, 0.5f);
    // A body past the table copies nothing anywhere.
    const auto bytes = [&] {
        const auto *b = reinterpret_cast<const uint8_t *>(current.data());
        return std::vector<uint8_t>(b, b + current.size() * sizeof(PLT_planet));
    };
    const std::vector<uint8_t> before = bytes();
    // Body numbers at and past PL_MAX_PLANETS are ignored. The whole array, marked records
    // included, must keep every byte.
    for (uint32_t n : {static_cast<uint32_t>(PL_MAX_PLANETS), 40u}) {
        gled_copy_atmos_to_system(n);
        EXPECT_TRUE(bytes() == before) << n;
    }
}

} // namespace
