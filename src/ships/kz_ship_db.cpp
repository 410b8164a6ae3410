// The Ship Database: template lists, the designs and skins drawn for a system on arrival, and the
// value of a ship's parts.
#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "platform/platform_display.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Every usable template found on disk; only the first kzsh_template_count entries are valid, and
// each listing overwrites them from the start.
KZSHT_ship_template kzsh_templates[KZSH_MAX_TEMPLATES];
uint32_t kzsh_template_count = 0;
// Templates grouped by category, rebuilt from kzsh_templates by kzsh_create_ship_format_list;
// kzsh_load_category_designs reorders a row as it draws, so the rows must be rebuilt before the
// next round of draws.
KZSHT_ship_template kzsh_category_lists[KZSH_CATEGORIES][KZSH_MAX_CATEGORY_TEMPLATES];
uint32_t kzsh_category_counts[KZSH_CATEGORIES];
// Skin paths of at most 99 characters plus the terminator; kzsh_load_ship_textures removes names
// as it hands them out, so the list is built again before each use.
char kzsh_skin_names[KZSH_MAX_SKINS][100];
uint32_t kzsh_skin_count = 0;
// Race that filters category 0 templates; -1 admits every race and holds until the first arrival
// sets it.
int32_t kzsh_system_race = -1;

namespace {

// Marks a design slot with nothing loaded; kzsh_empty_design_slot frees ids only for slots not
// already marked.
constexpr uint8_t KZSH_EMPTY_SLOT = 255;
constexpr const char *KZSH_DEFAULT_DESIGN = "Redure";
// Inclusive range of texture slots, 14 in all, that kzsh_load_ship_textures fills with skins.
constexpr uint32_t KZSH_FIRST_SKIN = 31, KZSH_LAST_SKIN = 44;

// Designs per category on arrival: a human system's, then any other's.
constexpr uint32_t kzsh_designs_per_category[KZSH_CATEGORIES][2] = {
    {2, 2}, {4, 2}, {5, 3}, {1, 1}, {2, 4}, {3, 5}, {1, 1}};

// Marks the slot empty after freeing its ids, so a second call on the same slot frees nothing
// twice.
void kzsh_empty_design_slot(SDSHT_ship_design *design)
{
    if (design->ship_type != KZSH_EMPTY_SLOT)
        sdsh_delete_ship_pd_ids(design);
    design->ship_type = KZSH_EMPTY_SLOT;
}

// Loads a slot by the design name it holds, which the start-up or the jump wrote there; a slot
// that names no design gets the player's default one.
void kzsh_load_named_design(SDSHT_ship_design *design)
{
    // The load is handed this same design as its target, so the name is read from a local copy,
    // terminated at its last byte even when the stored name is not.
    char name[sizeof design->name];
    std::memcpy(name, design->name, sizeof name);
    name[sizeof name - 1] = '\0';
    if (!name[0])
        std::strcpy(name, KZSH_DEFAULT_DESIGN);
    sdsh_load_ship_design(name, design);
}

// One latch shared by every list-full check, so only the first overflow of any list is logged.
bool kzsh_list_full_logged = false;
void kzsh_log_list_full(const char *what)
{
    if (!kzsh_list_full_logged)
        LOG_ERROR("Ship %s list full", what);
    kzsh_list_full_logged = true;
}

} // namespace

// A mask with exactly one bit set maps to that bit's index: 4 gives 2. A mask of 0, one with
// several bits, or one with a bit at KZSH_CATEGORIES or above gives -1.
int32_t kzsh_type_category(uint32_t type)
{
    for (int32_t c = 0; c < KZSH_CATEGORIES; ++c)
        if (type == 1u << c)
            return c;
    return -1;
}

/*
==================
kzsh_init_ship_types

Counters zeroed, every design slot empty (keeping the names the start-up gave them), the template
and skin lists built once, and the player's skin of the user settings put on.
==================
*/
void kzsh_init_ship_types()
{
    // Zeroed ahead of the null check, so these reset even without a database.
    kzsh_frame_counter = kzsh_far_cursor = kzsh_altitude_cursor = 0;
    if (!kzsh_ship_db)
        return;
    // Only ship_type is written, so names already in the slots survive for kzsh_load_named_design.
    kzsh_ship_db->user_design.ship_type = KZSH_EMPTY_SLOT;
    kzsh_ship_db->spare_design.ship_type = KZSH_EMPTY_SLOT;
    for (auto &category : kzsh_ship_db->designs)
        for (SDSHT_ship_design &d : category)
            d.ship_type = KZSH_EMPTY_SLOT;
    // Templates must be listed before the category lists are built from them; kzsh_system_race at
    // this point decides which category 0 templates are kept.
    kzsh_list_ship_templates();
    kzsh_create_ship_format_list();
    // Set before the skins are listed; kzsh_load_ship_textures reads the path held in this texture
    // slot to find the player's skin.
    kzsh_ship_db->user_design.skin = 39;
    kzsh_list_ship_textures();
    opus_load_ship_texture(in_user_settings.skin);
}

/*
==================
kzsh_list_ship_templates

The first 200 template files in byte order; a name too long for an entry is refused.
==================
*/
void kzsh_list_ship_templates()
{
    kzsh_template_count = 0;
    for (const std::string &file : ut_list_folder("ship_temps", "sdsh_", ".temp")) {
        // These two files are skipped by name.
        if (file == "sdsh_Temp.temp" || file == "sdsh_train1.temp")
            continue;
        KZSHT_ship_template t = {};
        // snprintf returns the length it needed, so a value reaching sizeof t.path means the path
        // was cut; such a file is skipped rather than stored under a truncated path.
        int n = std::snprintf(t.path, sizeof t.path, "ship_temps/%s", file.c_str());
        if (n < 0 || static_cast<size_t>(n) >= sizeof t.path) {
            LOG_ERROR("Ship template name too long: %s", file.c_str());
            continue;
        }
        char name[31] = {};
        uint32_t bits = 0, alien = 0;
        sdsh_det_ship_file_char(t.path, name, &bits, &alien);
        // A file reported with an all-ones mask is skipped without using an entry.
        if (bits == 0xFFFFFFFFu)
            continue;
        // Capacity is checked only after a file proves usable, so skipped files never set off the
        // full-list error; the first usable file past capacity ends the listing.
        if (kzsh_template_count >= static_cast<uint32_t>(KZSH_MAX_TEMPLATES)) {
            kzsh_log_list_full("template");
            break;
        }
        std::memcpy(t.name, name, sizeof name);
        t.name[sizeof name - 1] = '\0';
        t.type_bits = bits;
        t.alien = alien;
        kzsh_templates[kzsh_template_count++] = t;
    }
    for (uint32_t i = 0; i < kzsh_template_count; ++i)
        ut_diag("\nSHIP %2.2x %2.2x %s", kzsh_templates[i].alien, kzsh_templates[i].type_bits,
                    kzsh_templates[i].path);
}

/*
==================
kzsh_create_ship_format_list

Large freighters only of the system's own race, or of any race where the system has none.
==================
*/
void kzsh_create_ship_format_list()
{
    // Counts zeroed, so each call rebuilds every row from kzsh_templates by overwriting it.
    for (uint32_t &n : kzsh_category_counts)
        n = 0;
    for (uint32_t i = 0; i < kzsh_template_count; ++i) {
        const KZSHT_ship_template &t = kzsh_templates[i];
        int32_t c = kzsh_type_category(t.type_bits);
        if (c < 0) {
            LOG_ERROR("Unrecognised Format for Ship %s", t.path);
            continue;
        }
        // With kzsh_system_race 2, a category 0 template with alien 2 passes and one with alien 0
        // is dropped; with -1 every one passes. Other categories take all races.
        if (c == 0 && !(kzsh_system_race == -1 || static_cast<int32_t>(t.alien) == kzsh_system_race))
            continue;
        // A full row skips only this template; later templates of other categories are still
        // placed.
        if (kzsh_category_counts[c] >= static_cast<uint32_t>(KZSH_MAX_CATEGORY_TEMPLATES)) {
            kzsh_log_list_full("category");
            continue;
        }
        kzsh_category_lists[c][kzsh_category_counts[c]++] = t;
    }
}

// Empties the player's two slots and every category slot; kzsh_ship_db->count is left as it was.
void kzsh_delete_ship_designs()
{
    if (!kzsh_ship_db)
        return;
    kzsh_empty_design_slot(&kzsh_ship_db->user_design);
    kzsh_empty_design_slot(&kzsh_ship_db->spare_design);
    for (auto &category : kzsh_ship_db->designs)
        for (SDSHT_ship_design &d : category)
            kzsh_empty_design_slot(&d);
}

/*
==================
kzsh_load_category_designs

Draws without repetition until one template is left, which every further draw takes again.
==================
*/
void kzsh_load_category_designs(KZSHT_ship_template *list, uint32_t n, SDSHT_ship_design *slots,
                                uint32_t count)
{
    // An empty list leaves the slots empty; kzsh_create_sys_ships has already set that category's
    // count to 0.
    if (n == 0)
        return;
    for (uint32_t i = 0; i < count; ++i) {
        // Swap-remove draw: with n 3 and count 5, three distinct templates are taken, then the
        // last one left twice more. The caller's row is reordered in the process.
        uint32_t r = mt_rand() % n;
        char message[160];
        std::snprintf(message, sizeof message, "LOADING : Ship %s", list[r].name);
        // Percent shown before each load: with count 4 it is 0, 25, 50, 75.
        wn_show_progress(message, static_cast<int32_t>(i * 100 / count), 2);
        sdsh_load_ship_design(list[r].name, &slots[i]);
        if (n > 1) {
            --n;
            list[r] = list[n];
        }
    }
}

/*
==================
kzsh_create_sys_ships

Refills the Ship Database and the skins for a star on every arrival: the draws are seeded by the
star's catalogue number, so a system always gets the same designs. The previous system's designs
are freed first, since their ships are gone. An empty category gets no designs (with one error
entry), so the generator refuses its type.
==================
*/
void kzsh_create_sys_ships(int32_t star)
{
    LOG_TRACE("Creating Ships for Star %d", static_cast<int>(star));
    int32_t hip = 0;
    // No galaxy or a star out of range gives seed 0, so that system still gets a repeatable draw.
    if (gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count)
        hip = gl_galaxy_db[star].hip_id;
    // Seeded before every mt_rand call below (skins first, then designs), so the result depends on
    // the star and on this call order; reordering the calls changes every system's ships.
    mt_srand(static_cast<uint32_t>(hip));
    if (!kzsh_ship_db)
        return;
    kzsh_load_ship_textures();
    // Set before the lists are rebuilt, since the category 0 filter reads it; the rebuild also
    // undoes the reordering left by the previous arrival's draws.
    kzsh_system_race = sl_system_state.race;
    kzsh_create_ship_format_list();
    kzsh_delete_ship_designs();
    // Race 0 takes the first column, any other race the second: category 4 gets 2 designs in a
    // race 0 system and 4 elsewhere.
    int column = sl_system_state.race == 0 ? 0 : 1;
    for (int c = 0; c < KZSH_CATEGORIES; ++c) {
        uint32_t want = kzsh_designs_per_category[c][column];
        if (kzsh_category_counts[c] == 0) {
            LOG_ERROR("No ship templates for category %d", c);
            want = 0;
        }
        kzsh_ship_db->count[c] = want;
    }
    kzsh_load_named_design(&kzsh_ship_db->user_design);
    kzsh_load_named_design(&kzsh_ship_db->spare_design);
    for (int c = 0; c < KZSH_CATEGORIES; ++c)
        kzsh_load_category_designs(kzsh_category_lists[c], kzsh_category_counts[c],
                                   kzsh_ship_db->designs[c], kzsh_ship_db->count[c]);
}

void kzsh_list_ship_textures()
{
    kzsh_skin_count = 0;
    for (const std::string &file : ut_list_folder("textures/ships", "ship_", ".bmp")) {
        if (file == "ship_part.bmp")
            continue;
        if (kzsh_skin_count >= static_cast<uint32_t>(KZSH_MAX_SKINS)) {
            kzsh_log_list_full("texture");
            break;
        }
        char *slot = kzsh_skin_names[kzsh_skin_count];
        // Written straight into the next slot; on truncation the count is not advanced, so the
        // next file overwrites it.
        int n = std::snprintf(slot, 100, "textures/ships/%s", file.c_str());
        if (n < 0 || n >= 100) {
            LOG_ERROR("Ship texture name too long: %s", file.c_str());
            continue;
        }
        ++kzsh_skin_count;
    }
    ut_diag("\n\nSHIP TEXTURES");
    for (uint32_t i = 0; i < kzsh_skin_count; ++i)
        ut_diag("\n%s", kzsh_skin_names[i]);
    ut_diag("\n\n");
}

namespace {

void kzsh_take_skin(uint32_t name, uint32_t slot)
{
    BMT_texture &t = bm_textures[slot];
    // The surface is released and its pointer cleared before the read, so a failed read leaves no
    // pointer to a released surface.
    dd_release_surface(t.surface);
    t.surface = nullptr;
    bm_read_bmp_file(kzsh_skin_names[name], false, true, &t);
}

void kzsh_drop_skin_name(uint32_t name)
{
    // The last name moves into the freed place: with 5 names, dropping index 1 moves name 4 there
    // and leaves 4 names.
    --kzsh_skin_count;
    if (name != kzsh_skin_count)
        std::memcpy(kzsh_skin_names[name], kzsh_skin_names[kzsh_skin_count], 100);
}

} // namespace

/*
==================
kzsh_load_ship_textures

The player's skin to slot 31 first, then random skins without repetition. When the names run out
the remaining slots reuse the listing from its start, without a draw.
==================
*/
void kzsh_load_ship_textures()
{
    // Relisting restores every name removed by the previous call.
    kzsh_list_ship_textures();
    uint32_t slot = KZSH_FIRST_SKIN;
    if (kzsh_ship_db) {
        uint32_t own = kzsh_ship_db->user_design.skin;
        if (own < BM_MAX_TEXTURES && bm_textures[own].path[0]) {
            char own_path[sizeof bm_textures[own].path];
            // Copied before any slot is filled, since the player's skin may be reloaded into the
            // very slot this path came from.
            std::memcpy(own_path, bm_textures[own].path, sizeof own_path);
            for (uint32_t i = 0; i < kzsh_skin_count; ++i)
                if (std::strcmp(kzsh_skin_names[i], own_path) == 0) {
                    kzsh_take_skin(i, slot);
                    kzsh_drop_skin_name(i);
                    kzsh_ship_db->user_design.skin = slot++;
                    break;
                }
        }
    }
    // Snapshot taken after the player's skin is removed but before any draw, so reuse cycles
    // through the names the player did not get.
    char spare[KZSH_MAX_SKINS][100];
    uint32_t spare_count = kzsh_skin_count;
    std::memcpy(spare, kzsh_skin_names, sizeof spare);
    bool warned = false;
    // With 10 names including the player's: the player's skin fills slot 31, slots 32 to 40 draw
    // the other 9, and slots 41 to 44 reuse snapshot names 0 to 3.
    for (uint32_t reuse = 0; slot <= KZSH_LAST_SKIN; ++slot) {
        if (kzsh_skin_count == 0) {
            if (spare_count == 0)
                return;
            if (!warned)
                LOG_WARNING("Too few ship textures: reusing them");
            warned = true;
            BMT_texture &t = bm_textures[slot];
            dd_release_surface(t.surface);
            t.surface = nullptr;
            bm_read_bmp_file(spare[reuse++ % spare_count], false, true, &t);
            continue;
        }
        // Drawn from the sequence kzsh_create_sys_ships seeds, so a star gets the same skins as
        // long as the folder listing is unchanged.
        uint32_t r = mt_rand() % kzsh_skin_count;
        kzsh_take_skin(r, slot);
        kzsh_drop_skin_name(r);
    }
}

// Bit c is set when an active design in category c shares the ship's ship_type; matches in
// categories 1 and 4 give 0x12.
uint32_t kzsh_det_design_categories(const KZSHT_ship *ship)
{
    uint32_t bits = 0;
    if (!kzsh_ship_db || !ship)
        return 0;
    for (int c = 0; c < KZSH_CATEGORIES; ++c)
        for (uint32_t i = 0; i < kzsh_ship_db->count[c] && i < KZSH_CATEGORY_DESIGNS; ++i)
            if (kzsh_ship_db->designs[c][i].ship_type == ship->design.ship_type)
                bits |= 1u << c;
    return bits;
}

/*
==================
kzsh_det_ship_cost

Prices every part from the market's metal price; repair costs in 64 bits, and a part whose
maximum damage is 0 costs nothing to repair.
==================
*/
void kzsh_det_ship_cost(KZSHT_ship *ship, const ECT_market *market)
{
    if (!ship || !market)
        return;
    // A goods price of 250 gives a base of 25.0.
    float base = static_cast<float>(market->goods[1].price) / 10.0f;
    uint32_t type = ship->design.ship_type;
    // For these ship types every part except types 100 to 102 is priced at 0, though its damage
    // values are still recorded.
    bool bad_type = type == 6 || type > 44;
    if (bad_type)
        LOG_ERROR("Unrecognised Ship Type %x", type);
    for (uint32_t &t : ship->cost_totals)
        t = 0;
    // The product is taken in 64 bits because price times damage can exceed 32 bits: price 1000,
    // damage 30, max 120 gives 250.
    auto repair = [](uint32_t price, uint32_t damage, uint32_t max) -> uint32_t {
        return max == 0 ? 0 : static_cast<uint32_t>(uint64_t{price} * damage / max);
    };
    // Clipped so a stored count larger than the arrays never indexes past them.
    uint32_t count = std::min<uint32_t>(ship->design.comp_count, KZSH_MAX_COMPONENTS);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t *e = ship->costs[i];
        e[0] = e[1] = e[2] = e[3] = 0;
        const SDSHT_ship_comp &c = ship->design.comps[i];
        // Parts of type 140 and above keep a zeroed row.
        if (c.type >= 140)
            continue;
        float p = bad_type && !(c.type >= 100 && c.type <= 102) ? 0.0f : base;
        // Size squared times 3, capped: size 10 gives 300, size 142 gives 60492, which caps at
        // 60000.
        float v = std::min(c.size * c.size * 6.0f / 2.0f, 60000.0f);
        uint32_t k = c.type;
        if ((k >= 2 && k <= 7) || k == 9 || (k >= 12 && k <= 16))
            v *= p;
        else if (k == 8)
            v = v / 10.0f * p;
        else if (k == 10 || k == 11 || (k >= 18 && k <= 26))
            v = v / 4.0f * p;
        else if (k == 17)
            v = v * 5.0f * p;
        else if (k >= 100 && k <= 102)
            v = v * 3.0f * p;
        else if ((k >= 120 && k <= 128) || (k >= 130 && k <= 138))
            v = 0.0f;
        else
            v *= p;
        // Applied after the part pricing and capped again: 750 on a type 0 ship becomes 1500,
        // while 40000 doubled caps at 60000.
        if (type == 0 || type == 1 || type == 3 || type == 5 || (type >= 8 && type <= 29) ||
            (type >= 32 && type <= 41))
            v *= 2.0f;
        else if (type == 2 || type == 7 || type == 30 || type == 31)
            v *= 0.8f;
        v = std::min(v, 60000.0f);
        // Row layout: damage, maximum damage, value, repair cost; cost_totals 0 to 3 sum the same
        // columns.
        e[0] = c.damage;
        e[1] = c.max_damage;
        e[2] = static_cast<uint32_t>(v);
        e[3] = repair(e[2], e[0], e[1]);
    }
    // Overwrites the rows of the parts the weapon slots point at, replacing their size-based value
    // with the market's cannon price.
    for (int s = 0; s < SDSH_WEAPON_SLOTS; ++s) {
        const SDSHT_weapon_pos &w = ship->design.weapons[s];
        if (w.kind == 65535)
            continue;
        if (w.row != 65535 && w.weapon < count) {
            uint32_t *e = ship->costs[w.weapon];
            const SDSHT_ship_comp &c = ship->design.comps[w.weapon];
            e[0] = c.damage;
            e[1] = c.max_damage;
            // Kind below 20 is priced from the light cannon table, any other from the heavy one; a
            // row past that table or a negative price gives 0.
            bool light = w.kind < 20;
            uint32_t rows = light ? EC_LIGHT_CANNON_SLOTS : EC_HEAVY_CANNON_SLOTS;
            int32_t price = w.row < rows ? (light ? market->light_cannons[w.row].price
                                                  : market->heavy_cannons[w.row].price)
                                         : 0;
            e[2] = price > 0 ? static_cast<uint32_t>(price) : 0;
            e[3] = repair(e[2], e[0], e[1]);
            // Cannon prices go into cost_totals 4 here and also into cost_totals 2 through their
            // rows in the final sum.
            ship->cost_totals[4] += e[2];
        } else if (w.row == 65535 && w.weapon < count) {
            uint32_t *e = ship->costs[w.weapon];
            e[0] = e[1] = e[2] = e[3] = 0;
        }
    }
    // Summed only after the weapon pass, so the totals include its overwrites; cost_totals 3 is
    // the whole repair bill.
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            ship->cost_totals[k] += ship->costs[i][k];
}
