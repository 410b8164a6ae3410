// The damage diagram of the information windows: shields and one thin bar per damaged component,
// written straight into the back buffer.
#include "render/render_ship.h"

#include "ships/ships.h"
#include "ui/ui.h"

#include <cstdio>

namespace {

constexpr int32_t BAR_OFFSET = 60; // bars start this far right of the labels
constexpr uint32_t SHIELD_COLOURS[3] = {0x0030A0, 0x0060C0, 0x00DFDF};
constexpr uint32_t DAMAGE_COLOURS[3] = {0xDF0000, 0xFFFF00, 0x00DF00};

bool rnsh_is_wing(uint32_t type)
{
    return type == 10 || type == 11 || (type >= 20 && type <= 26);
}

void rnsh_label(uint8_t *pixels, const char *text, uint32_t colour, int32_t x, int32_t y)
{
    rndd_draw_str_buf(pixels, text, colour, x, y, rndd_font.sheet, rndd_font.glyph_width,
                      rndd_font.glyph_height, rndd_font.cell_size);
}

// One bar of the given length, both ends included, coloured in three layers along it.
void rnsh_bar(uint8_t *pixels, int32_t x, int32_t y, uint32_t length, uint32_t width,
              const uint32_t colours[3])
{
    const uint32_t ends[3] = {length, length < width / 2 ? length : width / 2,
                              length < width / 4 ? length : width / 4};
    int32_t x0 = x + BAR_OFFSET;
    for (int i = 0; i < 3; ++i)
        rndd_draw_hline_buf(pixels, x0, x0 + static_cast<int32_t>(ends[i]), y, colours[i]);
}

// A component's bar: its share of the width. A maximum of 0 shows a full bar rather than
// dividing by it, and a bar never runs past the width.
uint32_t rnsh_damage_length(const SDSHT_ship_comp &c, uint32_t width)
{
    if (c.max_damage == 0 || c.damage >= c.max_damage)
        return width;
    return static_cast<uint32_t>(static_cast<uint64_t>(width) * c.damage / c.max_damage);
}

uint32_t rnsh_points(float value)
{
    if (!(value > 0.0f))
        return 0;
    return value >= 2147483520.0f ? 0x7FFFFFFFu : static_cast<uint32_t>(value);
}

void rnsh_shield_bars(uint8_t *pixels, const KZSHT_ship *ship, uint32_t colour, int32_t x,
                      int32_t y, uint32_t w)
{
    uint32_t s = rnsh_points(ship->shields), m = rnsh_points(ship->max_shields);
    uint32_t a, b, k = 0;
    if (s < m) {
        a = b = static_cast<uint32_t>(static_cast<uint64_t>(w) * s / m);
    } else {
        b = w;
        if (m != 0) {
            k = s / m;
            a = static_cast<uint32_t>(static_cast<uint64_t>(w) * (s % m) / m);
        } else {
            a = w;
        }
    }
    a = a < w ? a : w;
    b = b < w ? b : w;
    k = k < 100 ? k : 100;
    const uint32_t lengths[4] = {a, b, b, a};
    for (int32_t row = 0; row < 4; ++row)
        rnsh_bar(pixels, x, y + 2 + row, lengths[row], w, SHIELD_COLOURS);
    if (k != 0) {
        char text[8];
        int n = std::snprintf(text, sizeof text, "+%u", k);
        rnsh_label(pixels, text, colour,
                   x + BAR_OFFSET + static_cast<int32_t>(w) - n * rndd_font.glyph_width, y);
    }
}

} // namespace

/*
==================
rnsh_draw_damage_buf

The diagram at (x, y) with bars W wide into a back buffer the caller has locked. Rows that
components share are drawn over each other, the later on top.
==================
*/
void rnsh_draw_damage_buf(uint8_t *pixels, const KZSHT_ship *ship, uint32_t colour, int32_t x,
                          int32_t y, uint32_t width)
{
    const SDSHT_ship_design &d = ship->design;
    uint32_t count = rnsh_comp_count(&d);
    uint32_t n_c = 0, n_m = 0, n_w = 0;
    for (uint32_t i = 0; i < count; ++i) {
        n_c += d.comps[i].type == 2;
        n_m += d.comps[i].type == 3;
        n_w += rnsh_is_wing(d.comps[i].type);
    }
    const int32_t h = rndd_font.glyph_height;
    rnsh_label(pixels, "SHIELDS ", colour, x, y);
    rnsh_shield_bars(pixels, ship, colour, x, y, width);

    rnsh_label(pixels, "ENGINES ", colour, x, y + h);
    uint32_t cowls = 0, mounts = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        if (c.damage == 0)
            continue;
        int32_t r;
        switch (c.type) {
        case 2: r = static_cast<int32_t>(cowls++); break;
        case 3: r = static_cast<int32_t>(mounts++ + (n_m != n_c ? 1 : 0)); break;
        case 101: r = static_cast<int32_t>(n_c + 1); break;
        case 100: r = static_cast<int32_t>(n_c + 2); break;
        case 102: r = static_cast<int32_t>(n_c + 3); break;
        default: continue;
        }
        rnsh_bar(pixels, x, y + h + 2 + r, rnsh_damage_length(c, width), width, DAMAGE_COLOURS);
    }

    int32_t yc = n_w == 0 ? y + 2 * h : y + 3 * h;
    rnsh_label(pixels, "CRITICAL", colour, x, yc);
    uint32_t fuselages = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        if (c.damage == 0)
            continue;
        int32_t r;
        if (c.type == 4)
            r = 2 + static_cast<int32_t>(fuselages++);
        else if (c.type == 5)
            r = 0;
        else if (c.type == 6 || c.type == 9)
            r = 1;
        else
            continue;
        rnsh_bar(pixels, x, yc + 2 + r, rnsh_damage_length(c, width), width, DAMAGE_COLOURS);
    }

    if (n_w == 0)
        return;
    rnsh_label(pixels, "WINGS   ", colour, x, y + 2 * h);
    int32_t r = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        if (c.damage != 0 && rnsh_is_wing(c.type))
            rnsh_bar(pixels, x, y + 2 * h + 2 + r++, rnsh_damage_length(c, width), width,
                     DAMAGE_COLOURS);
    }
}

/*
==================
rnsh_draw_damage

The same, locking the back buffer itself; nothing is drawn when it cannot be had.
==================
*/
void rnsh_draw_damage(const KZSHT_ship *ship, uint32_t colour, int32_t x, int32_t y,
                      uint32_t width)
{
    uint8_t *pixels = rndd_lock_back_buffer("rnsh_draw_damage", true);
    if (!pixels)
        return;
    rnsh_draw_damage_buf(pixels, ship, colour, x, y, width);
    rndd_unlock_back_buffer("rnsh_draw_damage");
}
