// The system editor's pages in the lower pane: each edits working copies of the selected record
// and writes them back only on its apply (or add) button.
#include "galaxy/galaxy.h"
#include "screens/maps/system_editor_local.h"
#include "screens/maps/galaxy_local.h"

#include "base/settings.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "systems/systems.h"
#include "screens/screens.h"

#include <algorithm>
#include <cstring>

namespace {

// Bitmap texture slot that gledwn_render_nebula draws the chosen sky template into; nothing is
// drawn unless that slot already has a surface.
constexpr int GLEDWN_NEBULA_SLOT = 119;
// Capacity of gledwn_entries, which the template lists and the type choices share;
// gledwn_template_list fills no more rows than this, whatever the set's size.
constexpr int GLEDWN_MAX_ENTRIES = 100;
constexpr char GLEDWN_SWATCH[] = "\xA0\xA0\xA0\xA0\xA0"; // five solid glyphs in the colour

// One colour: three slider copies and the word the preview label points at.
struct GLEDWNT_colour {
    // Slider copies, held to 0..255 by the slider range; gledwn_word still masks each one to its
    // low 8 bits.
    int32_t rgb[3];
    // Packed 0xRRGGBB form that the swatch label's text colour points at, repacked by
    // gledwn_update_colours on every page callback so the swatch follows the sliders.
    uint32_t word;
};

// The working copies of the open page.
struct GLEDWNT_page {
    float radius;
    int32_t cities, towns, volcanoes;
    uint32_t station;
    // Edit-field buffer, copied whole back into the record on apply with its last byte forced to
    // the terminator.
    char name[PL_NAME_SIZE];
    uint32_t ring;
    float inner, outer;
    // The ring page uses the first three and the atmosphere page all four; colour_count says how
    // many gledwn_update_colours repacks.
    GLEDWNT_colour colours[4];
    uint32_t colour_count;
    float fog_density;
    // A list index whose meaning depends on the open page: an atmosphere template, a body texture
    // template or a sky template.
    uint32_t texture_index;
    int32_t seed;
    uint32_t type;
    // 1-based place from the position boxes: gledwn_tick_box sets it to gadget - 19, so box 20
    // gives 1.
    uint32_t position;
};
// One shared set of working copies: opening any page overwrites the last page's values, so only
// the open page's callback may rely on them.
GLEDWNT_page gledwn_page;
// Rows shared by the template list and the type choice; both sit at gadget 10, so only one of them
// exists on a page.
WNT_list_item gledwn_entries[GLEDWN_MAX_ENTRIES];

struct GLEDWNT_entry {
    const char *text;
    uint32_t id;
};
// The order matters. A small moon parent is offered only the first entry, a large one the first
// four, and the add-planet page drops the last one (Gas Giant) once six gas giants exist. The ids
// are the body types passed to gled_add_planet and gled_add_moon, where 5 also gets
// gled_make_small_rock.
constexpr GLEDWNT_entry GLEDWN_BODY_TYPES[] = {
    {"Small Rock WITHOUT an Atmosphere", 5}, {"Small Rock WITH an Atmosphere", 3},
    {"Desert Planet WITH an Atmosphere", 7}, {"Life Supporting Planet", 6}, {"Gas Giant", 0}};

PLT_planet *gledwn_selected()
{
    // Null when there is no table or the selection is past the live count, so every page and
    // callback stops before it reads beyond the records.
    if (!gl_planets || glwn_sel_planet >= glwn_planet_count)
        return nullptr;
    return &gl_planets[glwn_sel_planet];
}

// Pane 4 as an empty buttons pane for a page.
WNT_pane_body *gledwn_page_pane(int32_t height)
{
    // Set before the window check, so the body view is chosen even when there is no window.
    glwn_view_mode = GLWN_VIEW_BODY;
    if (!gledwn_system_win)
        return nullptr;
    WNT_pane &p = gledwn_system_win->panes[4];
    p.type = WN_PANE_BUTTONS;
    WNT_pane_body &b = p.body;
    b.frame_style = 1;
    b.fill_colour = &in_window_settings.fill_colour;
    // Every geometry field is cleared first, so only the fields set below carry values from this
    // page.
    b.g = {};
    b.g.x = 20, b.g.y = 250;
    b.g.scroll_x = 10, b.g.scroll_y = 0;
    b.g.min_width = 100, b.g.min_height = 40;
    b.g.full_width = b.g.content_width = 420;
    b.g.full_height = b.g.content_height = height;
    // The previous page's gadgets are freed, so a page with fewer gadgets keeps none of the old
    // ones or their callbacks.
    wnut_free_gadgets(b);
    return &b;
}

uint32_t gledwn_word(const int32_t rgb[3])
{
    // Example: {255, 128, 0} packs to 0xFF8000; gledwn_split reverses this.
    return (static_cast<uint32_t>(rgb[0]) & 0xFF) << 16 | (static_cast<uint32_t>(rgb[1]) & 0xFF) << 8 |
           (static_cast<uint32_t>(rgb[2]) & 0xFF);
}

void gledwn_split(uint32_t word, int32_t rgb[3])
{
    rgb[0] = static_cast<int32_t>(word >> 16 & 0xFF);
    rgb[1] = static_cast<int32_t>(word >> 8 & 0xFF);
    rgb[2] = static_cast<int32_t>(word & 0xFF);
}

// A live colour channel (0-1) as the page shows it: x 255, truncated, low 8 bits.
int32_t gledwn_channel(float value)
{
    // Example: 0.5 gives 127 (127.5 truncated) and 1.0 gives 255. Because of the casts, a negative
    // value wraps: -0.1 gives -25, whose low 8 bits are 231.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFF);
}

void gledwn_update_colours()
{
    // Only the colour_count colours in use are repacked; the words of any others keep what they
    // held.
    for (uint32_t c = 0; c < gledwn_page.colour_count; ++c)
        gledwn_page.colours[c].word = gledwn_word(gledwn_page.colours[c].rgb);
}

// Sliders first + 0..2 at x, y0 + 40 k, the preview at first + 3, the group frame at first + 4.
void gledwn_colour_group(WNT_pane_body &b, int first, const char *title, int32_t x, int32_t y0, int32_t preview_x,
                         int32_t preview_y, GLEDWNT_colour &colour, WNT_callback cb)
{
    static const char *const names[3] = {"Red", "Green", "Blue"};
    for (int k = 0; k < 3; ++k) {
        WNT_gadget &g = gledwn_gadget(b, first + k, WN_SLIDER_INT, names[k], x, y0 + 40 * k, 110, cb);
        // Each slider runs 0..255 in steps of 1 and writes straight into its channel of
        // colour.rgb.
        g.a.i = 0, g.b.i = 255, g.c.i = 1;
        g.d = &colour.rgb[k];
    }
    WNT_gadget &p = gledwn_gadget(b, first + 3, WN_LABEL, GLEDWN_SWATCH, preview_x, preview_y, -1, cb);
    // The swatch holds a pointer to the word, so it changes colour as soon as the word is
    // repacked, with no further call.
    p.text_colour = &colour.word;
    WNT_gadget &f = gledwn_gadget(b, first + 4, WN_GROUP_FRAME, title, -1, -1, -1, cb);
    // a.i and b.i hold the first and last slider index of the group.
    f.a.i = first, f.b.i = first + 2;
}

WNT_gadget &gledwn_spin_float(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, float *value,
                              float low, float high, float step, WNT_callback cb)
{
    WNT_gadget &g = gledwn_gadget(b, index, WN_SPIN_FLOAT, label, x, y, -1, cb);
    // a, b and c hold the low bound, the high bound and the step, and d points at the value that
    // is edited.
    g.a.f = low, g.b.f = high, g.c.f = step;
    g.d = value;
    return g;
}

// A list of template names, selection = index; at most rows rows shown.
void gledwn_template_list(WNT_pane_body &b, const TXT_text_temp *set, uint32_t count, uint32_t rows,
                          int32_t width, uint32_t selection, WNT_callback cb)
{
    // A null set counts as empty, and at most GLEDWN_MAX_ENTRIES rows are filled, so
    // gledwn_entries is never overrun.
    count = std::min<uint32_t>(set ? count : 0, GLEDWN_MAX_ENTRIES);
    for (uint32_t k = 0; k < count; ++k) {
        // The precision is the size of the name field, so a name that fills its whole field with
        // no terminator is read no further than that field.
        wn_set_label(gledwn_entries[k].text, "%.*s", static_cast<int>(sizeof set[k].name), set[k].name);
        gledwn_entries[k].id = k;
    }
    // The list is always gadget 10: gledwn_list_selection reads gadget 10, and the callbacks treat
    // a gadget 10 event as a list click.
    WNT_gadget &g = gledwn_gadget(b, 10, WN_LIST, "", 10, 25, width, cb);
    // Rows shown are the smaller of count and rows; c.u starts at 0 and holds the selection.
    g.height = static_cast<int32_t>(std::min(count, rows));
    g.a.i = 0;
    g.b.u = count;
    g.c.u = 0;
    g.d = gledwn_entries;
    // A stored index past the set (for example a template number from a larger set) leaves nothing
    // selected.
    if (selection < count)
        wn_select_list_item(&g, selection);
}

uint32_t gledwn_list_selection()
{
    // With no window, 0 is returned, which the callbacks take as the first entry.
    if (!gledwn_system_win)
        return 0;
    return gledwn_system_win->panes[4].body.gadgets[10].c.u;
}

// Position boxes 20 .. 20 + count - 1 labelled by format with 1 .. count; the first ticked.
void gledwn_position_boxes(WNT_pane_body &b, uint32_t count, const char *format, WNT_callback cb)
{
    // At most ten boxes (gadgets 20..29) are made; the add-planet callback accepts clicks on
    // exactly that range.
    for (uint32_t k = 0; k < count && k < 10; ++k) {
        // The first box is ticked to match the position 1 that both add pages set on opening.
        WNT_gadget &g = gledwn_gadget(b, 20 + static_cast<int>(k), k == 0 ? WN_TICKED_BOX : WN_EMPTY_BOX, "", 10,
                                      40 + 20 * static_cast<int32_t>(k), -1, cb);
        wn_set_label(g.label, format, static_cast<int>(k + 1));
    }
}

void gledwn_tick_box(uint32_t gadget, uint32_t boxes)
{
    // Needs gledwn_system_win to be set; it is reached only from pane-4 callbacks.
    WNT_pane_body &b = gledwn_system_win->panes[4].body;
    // Every box is cleared before one is ticked, so exactly one shows ticked; for example, gadget
    // 22 gives position 3.
    for (uint32_t k = 0; k < boxes; ++k)
        b.gadgets[20 + k].kind = WN_EMPTY_BOX;
    b.gadgets[gadget].kind = WN_TICKED_BOX;
    gledwn_page.position = gadget - 19;
}

// Type choice entries of the add pages.
void gledwn_type_choice(WNT_pane_body &b, const char *label, int32_t x, uint32_t entries, WNT_callback cb)
{
    // entries may not exceed the five rows of GLEDWN_BODY_TYPES; the callers pass 1, 4 or 5.
    for (uint32_t k = 0; k < entries; ++k) {
        wn_set_label(gledwn_entries[k].text, "%s", GLEDWN_BODY_TYPES[k].text);
        gledwn_entries[k].id = GLEDWN_BODY_TYPES[k].id;
    }
    // The choice is set up in place at gadget 10 with wn_init_choice, not through gledwn_gadget.
    WNT_gadget &g = b.gadgets[10];
    wn_init_choice(&g);
    g.x = x, g.y = 10;
    g.callback = cb;
    wn_set_label(g.label, "%s", label);
    g.a.u = entries;
    // c.id points at gledwn_page.type, which the add callbacks pass on as the new body's type.
    g.c.id = &gledwn_page.type;
    g.d = gledwn_entries;
    gledwn_gadget(b, 11, WN_LABEL, label, 3, 10, -1, cb);
}

// Where the page's ring stays against radius r, in this order.
void gledwn_keep_ring(PLT_planet *p, float r)
{
    // The floor and ceiling come first, then a 10000 gap is kept between the radii. Example: r
    // 100000, inner 100000 and outer 155000 give inner 150000, then outer 160000.
    if (p->ring_inner_radius < 1.5f * r)
        p->ring_inner_radius = 1.5f * r;
    if (p->ring_outer_radius > 4.0f * r)
        p->ring_outer_radius = 4.0f * r;
    if (p->ring_outer_radius < p->ring_inner_radius + 10000.0f)
        p->ring_outer_radius = p->ring_inner_radius + 10000.0f;
    if (p->ring_inner_radius > p->ring_outer_radius - 10000.0f)
        p->ring_inner_radius = p->ring_outer_radius - 10000.0f;
}

void gledwn_render_nebula()
{
    // Nothing is drawn without templates or with an index past the set.
    if (!tx_nebula_temp || gledwn_page.texture_index >= tx_nebula_count)
        return;
    if (bm_textures[GLEDWN_NEBULA_SLOT].surface)
        txut_create_text_map(&tx_nebula_temp[gledwn_page.texture_index], &bm_textures[GLEDWN_NEBULA_SLOT], 0);
}

} // namespace

/*
==================
gledwn_details_limits

The "Details" page's ranges for a body: radius, and the settlement maxima (all 0 for a gas giant,
a sun or a small body, which get no sliders).
==================
*/
GLEDWNT_limits gledwn_details_limits(const PLT_planet &p)
{
    // The starting values serve gas giants and any type not matched below: radius 500000..1200000,
    // no settlement sliders, station box shown.
    GLEDWNT_limits l = {500000.0f, 1200000.0f, 0, 0, 0, 1};
    if (pl_is_rock(p.type))
        l = {80000.0f, 120000.0f, 6, 3, 7, 1};
    else if (pl_is_life(p.type) || pl_is_desert(p.type))
        l = {100000.0f, 140000.0f, 6, 3, 7, 1};
    else if (pl_is_sun(p.type))
        l.station_box = 0;
    // Overrides every type above but leaves station_box as it is. Main planets get the sun's
    // 12480000 as parent_radius from gled_fill_new_body, so only their own radius can make them
    // small.
    if (p.parent_radius < 200000.0f || p.radius < 25000.0f) {
        l.low = 14000.0f, l.high = 18000.0f;
        l.cities = l.towns = l.volcanoes = 0;
    }
    return l;
}

/*
==================
gledwn_details_page

Name, radius, station and settlements of the selected body. A default name (one or two
characters starting with a digit) shows empty.
==================
*/
void gledwn_details_page()
{
    PLT_planet *p = gledwn_selected();
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!p || !b)
        return;
    GLEDWNT_page &w = gledwn_page;
    w.radius = p->radius;
    w.cities = static_cast<int32_t>(p->city_count);
    w.towns = static_cast<int32_t>(p->base_count);
    w.volcanoes = static_cast<int32_t>(p->volcano_count);
    // A set space_station is shown as it is; otherwise the box is ticked unless station_kind is -1
    // (gled_add_moon sets -1 on airless rock moons).
    w.station = p->space_station != PL_NONE ? p->space_station : (p->station_kind != -1 ? 1u : 0u);
    std::memcpy(w.name, p->name, sizeof w.name);
    w.name[sizeof w.name - 1] = '\0';
    // Example: "3" and "12" show empty, while "123" is kept because it has three characters.
    if (w.name[0] >= '0' && w.name[0] <= '9' && strnlen(w.name, sizeof w.name) < 3)
        w.name[0] = '\0';
    const GLEDWNT_limits l = gledwn_details_limits(*p);
    auto cb = gledwn_details_page_cb;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "APPLY SETTINGS", 280, 20, -1, cb);
    // Gadget 33 exists only while station_box is nonzero.
    if (l.station_box)
        gledwn_gadget(*b, 33, WN_CHECK_BOX, "Space Station ", 280, 60, -1, cb).d = &w.station;
    gledwn_gadget(*b, 10, WN_LABEL, "NAME", 0, 20, -1, cb);
    gledwn_gadget(*b, 11, WN_EDIT_FIELD, "", 45, 20, 30, cb).d = w.name;
    gledwn_spin_float(*b, 20, "Planet Radius", 10, 60, &w.radius, l.low, l.high, 100.0f, cb);
    struct Slider {
        int index;
        const char *label;
        int32_t maximum;
        int32_t *value;
    };
    const Slider sliders[3] = {{30, "Number of Cities", l.cities, &w.cities},
                               {31, "Number of Towns", l.towns, &w.towns},
                               {32, "Number of Volcanoes", l.volcanoes, &w.volcanoes}};
    // above counts the sliders made so far, so the shown sliders stack with no gaps: for a rock
    // they sit at y 100, 140 and 180.
    int32_t above = 0;
    for (const Slider &s : sliders) {
        // A maximum of 0 means no slider: the small-body and gas-giant cases show none.
        if (s.maximum <= 0)
            continue;
        WNT_gadget &g = gledwn_gadget(*b, s.index, WN_SLIDER_INT, s.label, 10, 100 + 40 * above, 150, cb);
        g.a.i = 0, g.b.i = s.maximum, g.c.i = 1;
        g.d = s.value;
        ++above;
    }
}

void gledwn_details_page_cb(uint32_t pane, uint32_t gadget)
{
    PLT_planet *p = gledwn_selected();
    // Only the apply button writes back; moving a slider or editing the field changes only the
    // working copy.
    if (pane != 4 || gadget != 0 || !p)
        return;
    const GLEDWNT_page &w = gledwn_page;
    p->radius = w.radius;
    p->city_count = static_cast<uint32_t>(w.cities);
    p->base_count = static_cast<uint32_t>(w.towns);
    p->volcano_count = static_cast<uint32_t>(w.volcanoes);
    p->space_station = w.station;
    // The existing ring is pulled within 1.5..4 times the new radius before the previews are
    // rebuilt.
    gledwn_keep_ring(p, w.radius);
    std::memcpy(p->name, w.name, sizeof p->name);
    p->name[sizeof p->name - 1] = '\0';
    gled_update_planet(glwn_sel_planet);
}

/*
==================
gledwn_ring_page

A gas giant's ring: the switch, the radii within 1.5 and 4 radii, and its three colours; a ring
that has no colours yet opens with the default three.
==================
*/
void gledwn_ring_page()
{
    PLT_planet *p = gledwn_selected();
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!p || !b)
        return;
    GLEDWNT_page &w = gledwn_page;
    w.colour_count = 3;
    static constexpr uint32_t defaults[3] = {0xDA5D26, 0xD9D9D9, 0x73593E};
    // When all three words are zero the ring counts as having no colours. The defaults are then
    // shown, but they reach the record only on apply.
    const bool none = p->ring_colours[0] == 0 && p->ring_colours[1] == 0 && p->ring_colours[2] == 0;
    for (int c = 0; c < 3; ++c)
        gledwn_split(none ? defaults[c] : p->ring_colours[c], w.colours[c].rgb);
    gledwn_update_colours();
    w.ring = p->ring;
    // Without a ring the radii open at 2 and 3 planet radii: for r 500000, that is 1000000 and
    // 1500000, both inside the spin ranges.
    w.inner = p->ring ? p->ring_inner_radius : 2.0f * p->radius;
    w.outer = p->ring ? p->ring_outer_radius : 3.0f * p->radius;
    const float r = p->radius;
    auto cb = gledwn_ring_page_cb;
    gledwn_gadget(*b, 1, WN_CHECK_BOX, "Add Ring ", 10, 15, -1, cb).d = &w.ring;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "APPLY SETTINGS", 110, 15, -1, cb);
    // The spin bounds leave room for the 10000 gap that the callback keeps between the two radii.
    gledwn_spin_float(*b, 10, "Inner Radius", 10, 50, &w.inner, 1.5f * r, 4.0f * r - 10000.0f, 100.0f, cb);
    gledwn_spin_float(*b, 11, "Outer Radius", 210, 50, &w.outer, 1.5f * r + 10000.0f, 4.0f * r, 100.0f, cb);
    // The groups take gadgets 40..44, 45..49 and 50..54, each swatch 50 to the right of and 14
    // above its first slider.
    gledwn_colour_group(*b, 40, "Primary Colour", 10, 100, 60, 86, w.colours[0], cb);
    gledwn_colour_group(*b, 45, "Secondary Colour", 145, 100, 195, 86, w.colours[1], cb);
    gledwn_colour_group(*b, 50, "Tertiary Colour", 280, 100, 330, 86, w.colours[2], cb);
}

void gledwn_ring_page_cb(uint32_t pane, uint32_t gadget)
{
    // The colours are repacked on every callback, before any check, so the swatches follow each
    // slider move.
    gledwn_update_colours();
    PLT_planet *p = gledwn_selected();
    if (pane != 4 || !p)
        return;
    GLEDWNT_page &w = gledwn_page;
    // Moving one radius pushes the other to keep 10000 between them: inner 400000 with outer
    // 405000 raises outer to 410000.
    if (gadget == 10 && w.outer < w.inner + 10000.0f)
        w.outer = w.inner + 10000.0f;
    if (gadget == 11 && w.inner > w.outer - 10000.0f)
        w.inner = w.outer - 10000.0f;
    if (gadget != 0)
        return;
    // Stored as 0 or 1, whatever the check box wrote.
    p->ring = static_cast<uint8_t>(w.ring != 0);
    p->ring_outer_radius = w.outer;
    p->ring_inner_radius = w.inner;
    for (int c = 0; c < 3; ++c)
        p->ring_colours[c] = w.colours[c].word;
    gled_update_planet(glwn_sel_planet);
}

/*
==================
gledwn_atmosphere_page

The atmosphere's cloud template, fog density and four colours.
==================
*/
void gledwn_atmosphere_page()
{
    PLT_planet *p = gledwn_selected();
    WNT_pane_body *b = gledwn_page_pane(390);
    if (!p || !b)
        return;
    GLEDWNT_page &w = gledwn_page;
    w.colour_count = 4;
    for (int c = 0; c < 3; ++c) {
        // Outer sky and cloud are live floats scaled by gledwn_channel, inner sky is already
        // bytes, and fog is a packed word.
        w.colours[0].rgb[c] = gledwn_channel(p->atmos_sky_tint[c]);
        w.colours[1].rgb[c] = p->sky_colour[c];
        w.colours[2].rgb[c] = gledwn_channel(p->atmos_cloud_colour[c]);
    }
    gledwn_split(p->fog_colour, w.colours[3].rgb);
    gledwn_update_colours();
    w.fog_density = p->fog_density;
    // The record keeps the template as 100 plus its list index, and the callback adds 100 back. A
    // value under 100 wraps to a large index, which the list leaves unselected.
    w.texture_index = p->atmos_texture - 100u;
    auto cb = gledwn_atmosphere_page_cb;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "APPLY SETTINGS", 210, 15, -1, cb);
    gledwn_template_list(*b, tx_planet_atmos_temp, tx_planet_atmos_count, 3, 20, w.texture_index, cb);
    gledwn_gadget(*b, 11, WN_LABEL, "ATMOS TEXTURE", 8, 10, -1, cb);
    // Fog density runs 0..3 in steps of 0.01.
    gledwn_spin_float(*b, 1, "Fog Density", 210, 50, &w.fog_density, 0.0f, 3.0f, 0.01f, cb);
    gledwn_colour_group(*b, 40, "Outer Sky Colour", 10, 100, 60, 86, w.colours[0], cb);
    gledwn_colour_group(*b, 45, "Inner Sky Colour", 145, 100, 195, 86, w.colours[1], cb);
    gledwn_colour_group(*b, 50, "Cloud Colour", 280, 100, 330, 86, w.colours[2], cb);
    // The fog group takes gadgets 55..59 on a second row, which is why this pane is 390 tall.
    gledwn_colour_group(*b, 55, "Fog Colour", 10, 250, 60, 236, w.colours[3], cb);
}

void gledwn_atmosphere_page_cb(uint32_t pane, uint32_t gadget)
{
    gledwn_update_colours();
    PLT_planet *p = gledwn_selected();
    if (pane != 4 || !p)
        return;
    GLEDWNT_page &w = gledwn_page;
    // A list click only updates the working index; nothing reaches the record before apply.
    if (gadget == 10)
        w.texture_index = gledwn_list_selection();
    if (gadget != 0)
        return;
    // Only the file_ fields and the texture numbers change here; gled_copy_atmos_to_system
    // converts them into the live system's record. Outer sky goes to file_sky_tint and inner sky
    // to file_sky_colour.
    p->atmos_file_type = w.texture_index + 100u;
    p->atmos_texture = w.texture_index + 100u;
    p->file_fog_density = w.fog_density;
    p->file_sky_tint = w.colours[0].word;
    p->file_cloud_colour = w.colours[2].word;
    p->file_sky_colour = w.colours[1].word;
    p->file_fog_colour = w.colours[3].word;
    gled_update_planet(glwn_sel_planet);
    // The star shown is the selected one, or the current system's star when none is selected (-1).
    const int32_t star = gl_sel_star_id != -1 ? gl_sel_star_id : sl_system_state.star;
    // The copy into the live system happens only when the star number is inside the galaxy table
    // and its hip_id matches the current system's.
    if (gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count &&
        gl_galaxy_db[star].hip_id == sl_system_state.hip_id)
        gled_copy_atmos_to_system(glwn_sel_planet);
}

/*
==================
gledwn_texture_page

The body's texture template of its type's set, and the seed.
==================
*/
void gledwn_texture_page()
{
    PLT_planet *p = gledwn_selected();
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!p || !b)
        return;
    const TXT_text_temp *set = nullptr;
    uint32_t count = 0;
    // A type with no set gives a null set, which the list shows as empty.
    gledwn_template_set(p->type, &set, &count);
    GLEDWNT_page &w = gledwn_page;
    w.texture_index = p->texture_template;
    w.seed = static_cast<int32_t>(p->texture_seed);
    auto cb = gledwn_texture_page_cb;
    gledwn_template_list(*b, set, count, 15, 25, w.texture_index, cb);
    gledwn_gadget(*b, 11, WN_LABEL, "TEXTURES", 8, 10, -1, cb);
    WNT_gadget &seed = gledwn_gadget(*b, 1, WN_SPIN_INT, "Random Seed", 220, 30, -1, cb);
    // The seed runs 0..300000 and is stored back as unsigned on apply.
    seed.a.i = 0, seed.b.i = 300000, seed.c.i = 1;
    seed.d = &w.seed;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "APPLY SETTINGS", 220, 60, -1, cb);
}

void gledwn_template_set(uint32_t type, const TXT_text_temp **set, uint32_t *count)
{
    *set = nullptr, *count = 0;
    // The first matching test wins, in the same order gled_update_planet uses to choose a texture
    // builder.
    if (pl_is_gas_giant(type))
        *set = tx_gas_planet_temp, *count = tx_gas_planet_count;
    else if (pl_is_rock(type))
        *set = tx_rock_planet_temp, *count = tx_rock_planet_count;
    else if (pl_is_life(type))
        *set = tx_life_planet_temp, *count = tx_life_planet_count;
    else if (pl_is_desert(type))
        *set = tx_desert_planet_temp, *count = tx_desert_planet_count;
    else if (pl_is_sun(type))
        *set = tx_sun_temp, *count = tx_sun_count;
}

void gledwn_texture_page_cb(uint32_t pane, uint32_t gadget)
{
    PLT_planet *p = gledwn_selected();
    if (pane != 4 || !p)
        return;
    GLEDWNT_page &w = gledwn_page;
    if (gadget == 10)
        w.texture_index = gledwn_list_selection();
    if (gadget != 0)
        return;
    p->texture_template = w.texture_index;
    p->texture_seed = static_cast<uint32_t>(w.seed);
    gled_update_planet(glwn_sel_planet);
}

/*
==================
gledwn_nebula_page

The current system's sky template, chosen at once with no apply button, even while another star
is shown; the preview is rendered into the nebula texture with seed 0.
==================
*/
void gledwn_nebula_page()
{
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!b)
        return;
    GLEDWNT_page &w = gledwn_page;
    // A sky template of -1 opens as template 0.
    w.texture_index = sl_system_state.sky_template == -1 ? 0u : static_cast<uint32_t>(sl_system_state.sky_template);
    gledwn_render_nebula();
    auto cb = gledwn_nebula_page_cb;
    gledwn_template_list(*b, tx_nebula_temp, tx_nebula_count, 15, 25, w.texture_index, cb);
    gledwn_gadget(*b, 11, WN_LABEL, "TEXTURES", 8, 10, -1, cb);
}

void gledwn_nebula_page_cb(uint32_t pane, uint32_t gadget)
{
    // There is no apply button: only list clicks do anything.
    if (pane != 4 || gadget != 10)
        return;
    gledwn_page.texture_index = gledwn_list_selection();
    // Each click writes straight into the current system's state and redraws the preview.
    sl_system_state.sky_template = static_cast<int32_t>(gledwn_page.texture_index);
    gledwn_render_nebula();
}

/*
==================
gledwn_add_planet_page

A new main planet: its type ("Gas Giant" only while fewer than six exist) and its place among
the main planets.
==================
*/
void gledwn_add_planet_page()
{
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!b || !gl_planets)
        return;
    GLEDWNT_page &w = gledwn_page;
    // Type 5 is the first entry and position 1 the first box, matching what the page shows as
    // chosen.
    w.type = 5;
    w.position = 1;
    // Every record is counted, moons included.
    uint32_t gas = 0;
    for (uint32_t k = 0; k < glwn_planet_count; ++k)
        gas += pl_is_gas_giant(gl_planets[k].type) ? 1u : 0u;
    auto cb = gledwn_add_planet_page_cb;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "ADD PLANET", 200, 40, -1, cb);
    gledwn_type_choice(*b, "Planet Type", 100, gas < 6 ? 5u : 4u, cb);
    // Box k inserts at record k. Since record 0 is the sun, glwn_main_count boxes cover every
    // place from before the first main planet to after the last, up to the ten-box cap.
    gledwn_position_boxes(*b, glwn_main_count, "Planet %d ", cb);
}

void gledwn_add_planet_page_cb(uint32_t pane, uint32_t gadget)
{
    if (pane != 4)
        return;
    // The same count and cap as the page uses, so only clicks on real boxes are taken.
    const uint32_t boxes = std::min<uint32_t>(glwn_main_count, 10);
    if (gadget >= 20 && gadget < 20 + boxes)
        gledwn_tick_box(gadget, boxes);
    else if (gadget == 0)
        gled_add_planet(gledwn_page.position, gledwn_page.type);
}

/*
==================
gledwn_add_moon_page

A new moon of the selected main planet: a small airless rock under 300000, else one of four types,
at one of its moon places.
==================
*/
void gledwn_add_moon_page()
{
    PLT_planet *p = gledwn_selected();
    WNT_pane_body *b = gledwn_page_pane(250);
    if (!p || !b)
        return;
    GLEDWNT_page &w = gledwn_page;
    // The same 300000 threshold that gledwn_offers_moon uses for a parent with up to three moons.
    const bool large = p->radius >= 300000.0f;
    w.position = 1;
    // Type 3 for a large parent, 5 otherwise; a small parent is offered only the first entry,
    // whose id is 5.
    w.type = large ? 3 : 5;
    auto cb = gledwn_add_moon_page_cb;
    gledwn_gadget(*b, 0, WN_PUSH_BUTTON, "ADD MOON", 200, 40, -1, cb);
    gledwn_type_choice(*b, "Moon Type", 90, large ? 4u : 1u, cb);
    // Places run 1..moon_count + 1, at most three: two moons give boxes Moon 1..Moon 3, and
    // gled_add_moon accepts k up to moon_count + 1.
    gledwn_position_boxes(*b, std::min<uint32_t>(p->moon_count + 1, 3), "Moon %d ", cb);
}

void gledwn_add_moon_page_cb(uint32_t pane, uint32_t gadget)
{
    PLT_planet *p = gledwn_selected();
    if (pane != 4 || !p)
        return;
    // The box count is worked out again from the record, so it matches what the page showed only
    // while the moon count is unchanged.
    const uint32_t boxes = std::min<uint32_t>(p->moon_count + 1, 3);
    if (gadget >= 20 && gadget < 20 + boxes)
        gledwn_tick_box(gadget, boxes);
    else if (gadget == 0)
        gled_add_moon(glwn_sel_planet, gledwn_page.position, gledwn_page.type);
}
