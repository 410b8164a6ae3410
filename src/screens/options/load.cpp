// Loading saved games: the full load (rebuild from seeds, then lay the saved state over), the jump
// load, and the head readers of the assets transfer. Every load checks the whole image first, so a
// refused file leaves the running game untouched.
#include "screens/options/save_fields.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"
#include "screens/cockpit/info.h"
#include "screens/maps/solar_map.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/screen.h"
#include "base/settings.h"
#include "galaxy/galaxy.h"
#include "render/render.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"
#include "world/world.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

uint32_t ld_missing_ships = 0;

namespace {

template <class T> void get_field(const uint8_t *p, SVW_width w, T &v)
{
    switch (w) {
    case SVW_U8: v = static_cast<T>(*p); break;
    case SVW_U16: v = static_cast<T>(sv_get16(p)); break;
    case SVW_U32: v = static_cast<T>(sv_get32(p)); break;
    case SVW_F32: v = static_cast<T>(sv_getf(p)); break;
    }
}
// Signed live fields take the word's bits back.
template <> void get_field<int32_t>(const uint8_t *p, SVW_width w, int32_t &v)
{
    v = w == SVW_U8 ? *p : static_cast<int32_t>(sv_get32(p));
}

#define LD_GET(off, w, field, check) get_field(r + (off), w, field);
#define LD_GET_ARRAY(off, w, field, n, check)                                                         \
    for (uint32_t i_ = 0; i_ < (n); ++i_)                                                             \
        get_field(r + (off) + i_ * sv_width_bytes(w), w, (field)[i_]);

void set_message(char *message, const char *text)
{
    if (message)
        std::snprintf(message, LD_MESSAGE_SIZE, "%s", text);
}

void progress(const char *text, int32_t percent)
{
    if (sv_app.progress)
        sv_app.progress(text, percent);
}

// Reads exactly `size` bytes of a file of exactly `want` bytes (0: any size of at least `size`).
int read_file(const char *path, uint32_t size, uint32_t want, char *message, const char *fail_text)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", path);
        set_message(message, "Failed to open File");
        return 1;
    }
    struct stat st = {};
    const bool size_ok = fstat(fileno(fp), &st) == 0 &&
                         (want ? static_cast<uint64_t>(st.st_size) == want : static_cast<uint64_t>(st.st_size) >= size);
    const size_t items = size_ok ? std::fread(sv_image, size, 1, fp) : 0;
    if (items != 1) {
        const int err = errno;
        LOG_ERROR("Error loading File %s ( Items read %d pos %d) : Error  - %s", path, static_cast<int>(items),
                  static_cast<int>(std::ftell(fp)), size_ok ? std::strerror(err) : "wrong size");
        set_message(message, fail_text);
    }
    if (std::fclose(fp) != 0) {
        LOG_ERROR("Unable to close File %s", path);
        set_message(message, "Unable to Close File");
        return 1;
    }
    return items == 1 ? 0 : 1;
}

uint32_t rebuild_planet_count(uint32_t star, uint32_t arrival)
{
    if (!mi_mission_planets)
        return 0;
    // The preview build draws from the generator; the game's sequence must not notice.
    const uint32_t state = mt_rand_state;
    PLT_sun suns[PL_MAX_SUNS] = {};
    uint32_t main_count = 0, planet_count = 0;
    sl_create_solar_system(static_cast<int32_t>(star), mi_mission_planets, suns, &main_count, &planet_count,
                           arrival, 1);
    mt_rand_state = state;
    return planet_count;
}

bool targeted_kind(uint32_t kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 5; }

/*
Every slot holding a weapon points its component's model at the catalogue's model: fixed guns and
turrets (0-18) from the guns, heavy mounts (20-28) from the plasma cannons. Model ids are made at
run time, so the file cannot carry them.
*/
void repoint_weapon_models(KZSHT_ship &s)
{
    for (int w = 0; w < SDSH_WEAPON_SLOTS; ++w) {
        SDSHT_weapon_pos &wp = s.design.weapons[w];
        if (wp.row == 65535 || wp.weapon == 65535)
            continue;
        // A component past the design's count would leave the slot naming nothing.
        if (wp.weapon >= s.design.comp_count || wp.weapon >= SDSH_MAX_COMPS) {
            wp.weapon = 65535;
            continue;
        }
        if (wp.kind <= 18 && wp.row < SDWD_GUNS)
            s.design.comps[wp.weapon].model = sdwd_guns[wp.row].model;
        else if (wp.kind >= 20 && wp.kind <= 28 && wp.row < SDWD_BEAM_WEAPONS)
            s.design.comps[wp.weapon].model = sdwd_beam_weapons[wp.row].model;
    }
}

} // namespace

/*
==================
ld_load_ship

Lays one saved ship record over a live one: the design first from the database slot the type and
index name, then every saved field. The image was checked, so every index here is in range.
==================
*/
void ld_load_ship(const uint8_t *r, KZSHT_ship *ship)
{
    KZSHT_ship &s = *ship;
    const uint32_t type = sv_get32(r + SVR_TYPE), design = sv_get32(r + SVR_DESIGN);
    const SDSHT_ship_design *d = &kzsh_ship_db->user_design;
    const int cat = kzsh_type_category(type);
    if (type != 0 && cat < 0)
        LOG_ERROR("Unrecognised Ship Format %x", type);
    else if (type != 0 && design < kzsh_ship_db->count[cat])
        d = &kzsh_ship_db->designs[cat][design];
    s.design = *d;
    SV_SHIP_FIELDS(LD_GET, LD_GET_ARRAY)
    if (s.poly) {
        RNT_poly &p = *s.poly;
        SV_POLY_FIELDS(LD_GET, LD_GET_ARRAY)
    }
    std::memset(s.registration, 0, sizeof s.registration);
    std::memcpy(s.registration, r + SVR_REG, 7);
    for (int m = 0; m < KZSH_MAGAZINES; ++m) {
        KZSHT_magazine &g = s.magazines[m];
        const uint8_t *q = r + SVR_MAG0 + m * 56;
        g.capacity = sv_get32(q);
        g.loaded = sv_get32(q + 4);
        g.mount = sv_get32(q + 8);
        g.missile_class = sv_get32(q + 12);
        for (int k = 0; k < 10; ++k)
            g.rows[k] = sv_get32(q + 16 + 4 * k);
    }
    for (int w = 0; w < SDSH_WEAPON_SLOTS; ++w) {
        SDSHT_weapon_pos &wp = s.design.weapons[w];
        const uint8_t *q = r + SVR_WEAPONS + w * 20;
        wp.kind = sv_get16(q);
        wp.row = sv_get16(q + 2);
        for (int k = 0; k < 3; ++k)
            wp.pos[k] = sv_getf(q + 4 + 4 * k);
        wp.mount = sv_get16(q + 16);
        wp.weapon = sv_get16(q + 18);
        s.turret_targets[w][0] = sv_get16(r + SVR_MOUNT_TARGETS + w * 4);
        s.turret_targets[w][1] = sv_get16(r + SVR_MOUNT_TARGETS + w * 4 + 2);
    }
    for (int c = 0; c < KZSH_MAX_COMPONENTS; ++c) {
        s.design.comps[c].damage = sv_get32(r + SVR_DAMAGE + c * 8);
        s.design.comps[c].max_damage = sv_get32(r + SVR_DAMAGE + c * 8 + 4);
    }
    const uint32_t tkind = sv_get32(r + SVR_TARGET_KIND), target = sv_get32(r + SVR_TARGET);
    if (targeted_kind(tkind) && target < static_cast<uint32_t>(KZ_MAX_SHIPS)) {
        s.target[0] = tkind;
        s.target_ship = s.second_target = &kz_ships[target];
    } else {
        s.target[0] = 0;
        s.target_ship = s.second_target = nullptr;
    }
    s.home_station = sv_get32(r + SVR_ORIGIN_KIND) == 2 ? static_cast<int32_t>(sv_get32(r + SVR_ORIGIN_KIND + 4)) : -1;
    s.nearest_ship = -1;
    s.nearest_station = -1;
    repoint_weapon_models(s);
}

SVT_limits ld_game_limits()
{
    SVT_limits lim = {};
    lim.star_count = gl_galaxy_db ? gl_star_count : 0;
    lim.category_room = KZSH_CATEGORY_DESIGNS;
    lim.planet_count = rebuild_planet_count;
    return lim;
}

int ld_check_loaded(const char *path, SVE_scope scope, char *message)
{
    SVT_fault fault = {};
    const size_t size = scope == SV_SCOPE_PREVIEW ? SV_THUMB + SV_THUMB_ROOM : SV_IMAGE_SIZE;
    const int result = sv_check_image(sv_image, size, ld_game_limits(), scope, &fault);
    if (result == SV_SOUND)
        return 0;
    if (result == SV_BAD_VERSION) {
        set_message(message, "Incompatible Save Game Version");
        return 1;
    }
    if (result == SV_BAD_SIZE) {
        set_message(message, "Error Loading File");
        return 1;
    }
    LOG_ERROR("Damaged Save Game File %s : %s record %d offset %u value 0x%08x", path, fault.section,
              static_cast<int>(fault.record), fault.offset, fault.value);
    set_message(message, "Damaged Save Game File");
    return 1;
}

int ld_load_file(const char *path, char *message)
{
    if (!sv_image)
        return set_message(message, "Error Loading File"), 1;
    return read_file(path, SV_IMAGE_SIZE, SV_IMAGE_SIZE, message, "Error Loading File");
}

int ld_load_header_file(const char *path, char *message)
{
    if (!sv_image)
        return set_message(message, "Error Loading Header"), 1;
    return read_file(path, SV_HEAD_READ, 0, message, "Error Loading Header");
}

namespace {

// The designs of the saved star, each by its saved name, seeded as an arrival seeds them.
void load_ship_designs(uint32_t star)
{
    const uint8_t *d = sv_image + SV_DESIGNS;
    const int32_t hip = gl_galaxy_db && star < gl_star_count ? gl_galaxy_db[star].hip_id : 0;
    mt_srand(static_cast<uint32_t>(hip));
    progress("LOADING : Spacecraft Textures", 10);
    kzsh_load_ship_textures();
    progress("DELETING : Spacecraft", 20);
    kzsh_delete_ship_designs();
    progress("LOADING : Spacecraft", 30);
    char name[32];
    std::memcpy(name, d + 57, 31);
    name[31] = 0;
    sdsh_load_ship_design(name, &kzsh_ship_db->user_design);
    std::memcpy(name, d + 89, 31);
    if (name[0])
        sdsh_load_ship_design(name, &kzsh_ship_db->spare_design);
    static const int order[7] = {0, 1, 4, 2, 5, 3, 6};
    for (int c : order) {
        kzsh_ship_db->count[c] = sv_get32(d + 4 * c);
        for (uint32_t i = 0; i < kzsh_ship_db->count[c]; ++i) {
            std::memcpy(name, d + 120 + 640 * c + 32 * i + 1, 31);
            sdsh_load_ship_design(name, &kzsh_ship_db->designs[c][i]);
        }
    }
}

// The saved player's ship over the live one.
void load_player_ship(const uint8_t *img)
{
    ld_load_ship(img + SV_SHIPS, &kz_ships[0]);
    kz_ships[0].player = 1;
}

// The player's category from its design's template: the ship yard hands that category to the ship
// traded in, so the one of the game before the load must not survive it. A template that gives no
// category leaves the category as it was.
void load_player_category()
{
    const KZSHT_ship &player = kz_ships[0];
    char name[sizeof player.design.name + 1] = {};
    std::memcpy(name, player.design.name, sizeof player.design.name);
    char path[128];
    uint32_t category = SDSH_ABSENT;
    if (sdsh_design_path(name, path, sizeof path))
        sdsh_det_ship_file_char(path, nullptr, &category, nullptr);
    if (kzsh_type_category(category) >= 0)
        kzsh_player_category = category;
}

void load_messages_and_contracts(const uint8_t *img)
{
    const uint8_t *st = img + SV_STATUS;
    if (sv_app.msg_count && sv_app.msg_next && sv_app.msg_read) {
        *sv_app.msg_count = sv_get32(st + SVS_MSG_COUNT);
        *sv_app.msg_next = sv_get32(st + SVS_MSG_NEXT);
        for (uint32_t i = 0; i < *sv_app.msg_count; ++i)
            sv_app.msg_read(i, img + SV_MESSAGES + i * SV_MESSAGE_SIZE);
        // The file holds no selection: the newest message is selected, as the one the running
        // game had may lie past the loaded count.
        if (sv_app.msg_selected)
            *sv_app.msg_selected = 0;
    }
    if (sv_app.msg_refresh)
        sv_app.msg_refresh();
    progress("LOADING : Missions", 95);
    auto read_mission = [](const uint8_t *r, MIT_mission &m) {
        m = {};
        m.kind = sv_get32(r);
        m.employer = sv_get32(r + 4);
        m.rank = sv_get32(r + 8);
        m.id = sv_get32(r + 12);
        m.active = sv_get32(r + 16);
        std::memcpy(m.title, r + 20, MI_NAME_SIZE);
        std::memcpy(m.sender, r + 51, MI_NAME_SIZE);
        std::memcpy(m.text, r + 82, MI_TEXT_SIZE);
        m.reward = static_cast<int32_t>(sv_get32(r + 2084));
        m.points = static_cast<int32_t>(sv_get32(r + 2088));
        m.origin_star = sv_get32(r + 2092);
        m.origin_planet = static_cast<int32_t>(sv_get32(r + 2096));
        m.star = static_cast<int32_t>(sv_get32(r + 2100));
        m.planet = sv_get32(r + 2104);
        m.ship_count = sv_get32(r + 2108);
        for (int i = 0; i < 6; ++i) {
            m.date[i] = sv_get32(r + 2112 + 4 * i);
            m.date2[i] = sv_get32(r + 2136 + 4 * i);
        }
        m.reserved = sv_get32(r + 2160);
        m.duration = sv_get32(r + 2164);
        m.elapsed = sv_get32(r + 2168);
        m.destroyed = sv_get32(r + 2172);
        m.captured = sv_get32(r + 2176);
        for (int k = 0; k < MI_MAX_MISSION_SHIPS; ++k) {
            MIT_mission_ship &s = m.ships[k];
            const uint8_t *q = r + 2180 + 68 * k;
            s.ship = sv_get32(q);
            s.type = sv_get32(q + 4);
            s.design = static_cast<int32_t>(sv_get32(q + 8));
            s.skin = static_cast<int32_t>(sv_get32(q + 12));
            s.fate = sv_get32(q + 16);
            std::memcpy(s.registration, q + 20, 7);
            std::memcpy(s.name, q + 27, 30);
            s.bounty = static_cast<int32_t>(sv_get32(q + 60));
            s.reserved = sv_get32(q + 64);
        }
    };
    if (mi_user_missions) {
        mi_user_mission_count = sv_get32(st + SVS_ACC_COUNT);
        mi_user_mission_next = sv_get32(st + SVS_ACC_NEXT);
        for (uint32_t i = 0; i < MI_MAX_USER_MISSIONS; ++i)
            if (i < mi_user_mission_count)
                read_mission(img + SV_ACCEPTED + i * SV_MISSION_SIZE, mi_user_missions[i]);
            else
                mi_user_missions[i] = {};
    }
    miwn_selected_row = 0; // the newest contract, for the same reason as the inbox's selection
    // The offered contracts are read before the lists and windows are rebuilt rather than after,
    // so the rebuilt windows show the loaded offers at once; the lists come out the same.
    if (mi_system_missions) {
        mi_system_mission_count = sv_get32(st + SVS_OFF_COUNT);
        for (uint32_t i = 0; i < mi_system_mission_count; ++i)
            read_mission(img + SV_OFFERED + i * SV_MISSION_SIZE, mi_system_missions[i]);
    }
    mi_check_restored();
    miwn_create_mission_list();
    miwn_update_mission_wins();
    miwn_create_mission_text();
}

void load_explore(const uint8_t *img)
{
    gldb_create_explore_db();
    for (uint32_t i = 0; gl_explore_db && i < SV_EXPLORE_WORDS; ++i)
        gl_explore_db[i] = sv_get32(img + SV_EXPLORE + 4 * i);
}

// The player's skin again from the user settings' path.
void load_skin()
{
    char path[200];
    std::snprintf(path, sizeof path, "%s", in_user_settings.skin);
    opus_load_ship_texture(path);
}

void load_market(const uint8_t *r, ECT_market &m)
{
    for (uint32_t i = 0; i < SV_MARKET_SIZE / 24; ++i) {
        ECT_market_item *it = i < 18 ? &m.goods[i] : i < 78 ? &m.light_cannons[i - 18]
                              : i < 98 ? &m.heavy_cannons[i - 78] : i < 148 ? &m.missiles[i - 98]
                                                                          : &m.equipment[i - 148];
        const uint8_t *q = r + 24 * i;
        it->production = sv_get32(q);
        it->consumption = sv_get32(q + 4);
        it->net = static_cast<int32_t>(sv_get32(q + 8));
        it->price = static_cast<int32_t>(sv_get32(q + 12));
        it->normal_stock = static_cast<int32_t>(sv_get32(q + 16));
        // A stock below zero is not a stock; the shops count on it.
        it->current_stock = std::max<int32_t>(0, static_cast<int32_t>(sv_get32(q + 20)));
    }
}

void load_missile(const uint8_t *r)
{
    const uint32_t slot = sv_get32(r);
    KZMST_missile &m = kzms_missiles[slot];
    m = {};
    m.poly.scale = 1.0f;
    m.poly.poly_def_id = 65535;
    SV_MISSILE_FIELDS(LD_GET, LD_GET_ARRAY)
    m.row = sv_get32(r + 108);
    m.owner = sv_get32(r + 112);
    const SDWDT_missile &row = sdwd_missiles[m.row];
    m.steer[1] = row.speed;
    m.steer[3] = m.steer[4] = 0.0f;
    m.vapour[0] = m.vapour[1] = -1;
    m.poly.in_use = 1;
    m.poly.kind = 16;
    m.poly.poly_def_id = row.model;
    m.poly.colour = 0xFFFF00;
    const uint8_t kind = r[97];
    const uint32_t target = sv_get32(r + 100);
    if (kind == KZMS_TARGET_SHIP && target < static_cast<uint32_t>(KZ_MAX_SHIPS) && kz_ships[target].poly) {
        m.target_kind = kind;
        m.target_index = static_cast<int32_t>(target);
        m.target_model = static_cast<uint32_t>(kz_ships[target].poly - rn_polys);
    } else if (kind == KZMS_TARGET_MISSILE && target < static_cast<uint32_t>(KZMS_MAX_MISSILES)) {
        m.target_kind = kind;
        m.target_index = static_cast<int32_t>(target);
        m.target_model = target;
        m.poly.colour = 0xFF8000;
    } else {
        m.target_kind = KZMS_TARGET_NONE;
        m.target_index = -1;
        m.target_model = KZMS_NONE;
    }
}

// The start both loads share: the file read and checked for its scope, the ship tables present,
// then the saved designs and the player's ship. False when the load is refused.
bool ld_begin_load(const char *path, SVE_scope scope, char *message)
{
    set_message(message, "");
    if (ld_load_file(path, message) != 0 || ld_check_loaded(path, scope, message) != 0)
        return false;
    if (!kz_ships || !kzsh_ship_db || !kz_ships[0].poly) {
        set_message(message, "Error Loading File");
        return false;
    }
    const uint8_t *img = sv_image;
    const uint32_t star = sv_get32(img + SV_STATUS + SVS_STAR);
    if (sv_app.begin_progress)
        sv_app.begin_progress();
    progress("LOADING : System Spacecraft", 10);
    load_ship_designs(star);
    load_player_ship(img);
    load_player_category();
    return true;
}

bool inside(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

// One saved placement onto its window. Sizes and places are taken as saved, also outside the
// window's own bounds, so a save of a loaded game gives the same records; only what no running
// game writes is turned away.
void load_window(const uint8_t *r, WNT_window *w)
{
    const int64_t sw = sc_screen.width, sh = sc_screen.height;
    const int32_t x = static_cast<int32_t>(sv_get32(r + 84)), y = static_cast<int32_t>(sv_get32(r + 88));
    const int32_t icon_x = static_cast<int32_t>(sv_get32(r + 92)), icon_y = static_cast<int32_t>(sv_get32(r + 96));
    const int32_t width = static_cast<int32_t>(sv_get32(r + 100)), height = static_cast<int32_t>(sv_get32(r + 104));
    if (inside(width, 0, sw) && inside(height, 0, sh)) {
        w->width = width;
        w->height = height;
    } else {
        LOG_ERROR("Saved window %.79s : size %d x %d kept at %d x %d", w->title, width, height, w->width, w->height);
    }
    // Some of the window must lie on the screen, or nothing could reach it again; a menubar keeps
    // no size, so its corner counts.
    const int64_t right = static_cast<int64_t>(x) + std::max(w->width, 1);
    const int64_t bottom = static_cast<int64_t>(y) + std::max(w->height, 1);
    if (right > 0 && x < sw && bottom > 0 && y < sh) {
        w->x = x;
        w->y = y;
    } else {
        LOG_ERROR("Saved window %.79s : position %d %d off the screen", w->title, x, y);
    }
    if (inside(icon_x, 0, sw - 1) && inside(icon_y, 0, sh - 1)) {
        w->icon_x = icon_x;
        w->icon_y = icon_y;
    } else {
        LOG_ERROR("Saved window %.79s : tab %d %d off the screen", w->title, icon_x, icon_y);
    }
    w->z_order = sv_get32(r + 108);
    w->iconised = sv_get32(r + 112) ? 1 : 0;
    w->hidden = sv_get32(r + 116) ? 1 : 0;
    w->opened_at = 0;
    w->mouse_state = 0;
}

} // namespace

/*
==================
ld_load_windows

The chain is walked with a bound, so a damaged link can neither loop nor run past the table.
==================
*/
void ld_load_windows(const uint8_t *img, uint32_t set, WNT_window *first)
{
    const uint32_t count = std::min(sv_get32(img + SV_STATUS + SVS_WIN_COUNT), SV_MAX_WINDOWS);
    WNT_window *w = first;
    for (int guard = 0; w && w->previous && guard < 200; ++guard)
        w = w->previous;
    for (int guard = 0; w && guard < 200; w = w->next, ++guard)
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t *r = img + SV_WINDOWS + i * SV_WINDOW_SIZE;
            if (sv_get32(r) == set && std::strncmp(reinterpret_cast<const char *>(r + 4), w->title, 80) == 0) {
                load_window(r, w);
                break;
            }
        }
}

/*
==================
ld_load_game

Nothing of the running game changes until the whole image has passed the check; from the rebuild
on the load runs to its end, and what it cannot restore it logs and counts.
==================
*/
int ld_load_game(const char *path, char *message)
{
    ld_missing_ships = 0;
    if (!ld_begin_load(path, SV_SCOPE_FULL, message))
        return 1;
    const uint8_t *img = sv_image;
    const uint8_t *st = img + SV_STATUS;
    const uint32_t star = sv_get32(st + SVS_STAR);

    // The jump must not carry a tow into the rebuilt system; the saved state brings it back.
    KZSHT_ship &player = kz_ships[0];
    const uint32_t tractor = player.tractor_state;
    player.tractor_state = 0;
    const uint32_t arrival = sv_get32(st + SVS_ARRIVAL);
    if (sv_app.jump_time)
        *sv_app.jump_time = arrival;
    sl_jump_to_solar_system(static_cast<int32_t>(star), 1, arrival);
    gl_sort_near_stars(static_cast<int32_t>(star));
    player.tractor_state = tractor;
    progress("CREATING : Fractal", 60);
    sl_jump_to_planet(1);

    // The status block over what the jump set.
    sl_system_state.current_planet = sv_get32(st + SVS_PLANET);
    for (int k = 0; k < 3; ++k) {
        if (sv_app.origin_offset)
            sv_app.origin_offset[k] = sv_getf(st + SVS_ORIGIN + 4 * k);
        if (sv_app.origin_point)
            sv_app.origin_point[k] = sv_getf(st + SVS_ORIGIN_POINT + 4 * k);
    }
    // The jump made the player's record afresh: the saved one goes over it again. The category read
    // from the template at the start of the load stands (the jump leaves it and the design name
    // alone), so the template is not read a second time.
    load_player_ship(img);
    sc_screen_mode = sv_get32(st + SVS_SCREEN);
    kzsh_frame_counter = sv_get32(st + SVS_FAR_FRAME);
    kzsh_far_cursor = sv_get32(st + SVS_FAR_CURSOR);
    kzsh_altitude_cursor = sv_get32(st + SVS_ALT_CURSOR);
    tc_cam_elevation = static_cast<int32_t>(sv_get32(st + SVS_CAM_X));
    tc_cam_azimuth = static_cast<int32_t>(sv_get32(st + SVS_CAM_Y));
    tc_cam_distance = sv_getf(st + SVS_CAM_DIST);
    tc_keypad_steer = sv_get32(st + SVS_KEYPAD);
    tc_picked_object = 0xFFFFFFFFu; // the selection list is rebuilt; an old index would name another ship
    static const int order[9] = {SL_FOR_SALE_SHIPS,     SL_SYSTEM_TRADE_SHIPS, SL_LOCAL_TRADE_SHIPS,
                                 SL_GALACTIC_TRADE_SHIPS, SL_POLICE_SHIPS,     SL_PIRATE_SHIPS,
                                 SL_ALIEN_RAIDER_SHIPS, SL_NAVY_SHIPS,        SL_ALIEN_NAVY_SHIPS};
    for (int i = 0; i < 9; ++i)
        sl_system_state.ships_created[order[i]] = sv_get32(st + SVS_SHIP_COUNTS + 4 * i);

    progress("LOADING : Planets", 70);
    const uint32_t planets = std::min(sl_system_state.planet_count, sv_get32(st + SVS_PLANETS));
    for (uint32_t i = 0; i < planets; ++i) {
        PLT_planet &p = sl_planets[i];
        const uint8_t *r = img + SV_PLANETS + i * SV_PLANET_SIZE;
        p.rotation_angle = sv_get32(r + 24);
        p.orbit_angle = sv_get32(r + 28);
        if (p.poly) {
            p.poly->x = sv_getf(r);
            p.poly->y = sv_getf(r + 4);
            p.poly->z = sv_getf(r + 8);
            p.poly->ay = p.rotation_angle;
        }
        if (p.atmos_poly) {
            p.atmos_poly->x = sv_getf(r + 12);
            p.atmos_poly->y = sv_getf(r + 16);
            p.atmos_poly->z = sv_getf(r + 20);
            p.atmos_poly->ay = p.rotation_angle;
        }
        load_market(r + 40, p.market);
        for (int c = 0; c < PL_MAX_CITIES; ++c)
            load_market(r + 40 + SV_MARKET_SIZE * (1 + c), p.cities[c].market);
    }
    // The sun light stands where the saved sun stands, not where the rebuilt system put it.
    rn_follow_sun();
    if (sv_get32(st + SVS_SURFACE)) {
        fr_load_fractal(sl_system_state.current_planet);
        fr_complete_fractal_status(0);
    }

    progress("CREATING : Space Stations", 80);
    for (int i = 0; i < KZST_MAX_STATIONS; ++i) {
        KZSTT_station &s = kzst_stations[i];
        if (!s.in_use)
            continue;
        const uint8_t *r = img + SV_STATIONS + i * SV_STATION_SIZE;
        for (int k = 0; k < 3; ++k)
            s.position[k] = sv_getf(r + 4 * k);
        s.reserved1 = sv_get32(r + 12);
        s.system_traders = sv_get32(r + 16);
        s.local_traders = sv_get32(r + 20);
        s.reserved2 = sv_get32(r + 24);
        sdst_set_docking_ports(&s);
        load_market(r + 28, s.market);
    }

    const uint32_t ships = sv_get32(st + SVS_SHIPS);
    for (uint32_t i = 1; i < ships; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "CREATING : Spacecraft");
        progress(text, static_cast<int32_t>(i * 100 / ships));
        const uint8_t *r = img + SV_SHIPS + i * SV_SHIP_SIZE;
        const uint32_t want = sv_get32(r + SVR_INDEX);
        uint32_t got = 0;
        // A ship the generator cannot make, or whose saved record is already taken, is left out;
        // it is logged and counted, so a load that lost ships does not pass for a whole one.
        if (kz_ships[want].poly ||
            kzsh_generate_ship(nullptr, sv_get32(r + SVR_TYPE), -1, 4, nullptr, &got) != 0) {
            LOG_ERROR("Saved spacecraft %u not restored", want);
            ++ld_missing_ships;
            continue;
        }
        if (got != want) {
            kz_ships[want] = kz_ships[got];
            kz_ships[got].poly = nullptr;
        }
        if (sv_get32(r + SVR_DESIGN) == 0xFFFFFFFFu) {
            kz_ships[want].poly->in_use = 0;
            kz_ships[want].poly = nullptr;
            continue;
        }
        ld_load_ship(r, &kz_ships[want]);
    }
    // The ships in use are counted, not taken from the file: a ship left out above or freed for
    // its empty design would otherwise be counted as flying.
    kz_ships_generated = 0;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].poly)
            ++kz_ships_generated;
    // Port occupancy from the restored ships.
    for (int i = 0; i < KZST_MAX_STATIONS; ++i) {
        KZSTT_station &s = kzst_stations[i];
        if (!s.in_use)
            continue;
        for (KZSTT_dock_port &port : s.ports)
            port.occupant = 0xFFFFFFFFu;
        for (int k = 0; k < KZ_MAX_SHIPS; ++k) {
            const KZSHT_ship &sh = kz_ships[k];
            if (sh.poly && sh.station == i && sh.mode >= 33 && sh.mode <= 40 && sh.port >= 0 && sh.port < KZST_PORTS)
                s.ports[sh.port].occupant = static_cast<uint32_t>(k);
        }
    }

    progress("LOADING : Missiles", 90);
    for (uint32_t i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        kzms_missiles[i] = {};
    const uint32_t missiles = sv_get32(st + SVS_MISSILES);
    for (uint32_t i = 0; kzms_missiles && i < missiles; ++i)
        load_missile(img + SV_MISSILES + i * SV_MISSILE_SIZE);
    kzms_check_loaded_missiles();

    load_messages_and_contracts(img);
    if (kzshsq_squadron_ships) {
        kzshsq_squadron_count = sv_get32(st + SVS_SQUAD_COUNT);
        for (uint32_t i = 0; i < kzshsq_squadron_count; ++i) {
            const uint8_t *r = img + SV_SQUADRON + i * SV_SQUAD_SIZE;
            kzshsq_squadron_ships[i] = {sv_get32(r), sv_get32(r + 4), sv_get32(r + 8), sv_get32(r + 12), 0, 0.0f, 0, 0};
        }
    }
    load_skin();
    progress("LOADING : Windows", 98);
    if (sv_get32(img + 4) <= sc_screen.width && sv_get32(img + 8) <= sc_screen.height) {
        for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set)
            ld_load_windows(img, set, sv_window_set_first(set));
    }
    load_explore(img);

    // The dock opens only on a station and port, or a city, that the player's record names: its
    // shops read them, and a screen mode or ship mode alone does not say where the player is.
    const uint8_t mode = player.mode;
    const bool docked = player.mode == KZ_MODE_STATION_DOCKED && player.station >= 0 && player.port >= 0;
    const bool landed = player.mode == KZ_MODE_CITY_LANDED && player.landing_city >= 0;
    if ((sc_screen_mode == SC_STATION_DOCKED || sc_screen_mode == SC_CITY_DOCKED || mode == KZ_MODE_STATION_DOCKED ||
         mode == KZ_MODE_CITY_LANDED) &&
        (docked || landed)) {
        if (sv_app.enter_dock)
            sv_app.enter_dock();
        dc_update_shop_status();
    }
    if (sv_app.set_view_kind)
        sv_app.set_view_kind(mode >= 48 && mode <= 66 ? 9 : mode == KZ_MODE_STATION_DOCKED ? 7 : 0);
    switch (sc_screen_mode) {
    case SC_SOLAR_MAP: slmp_init_solar_system_map(sl_planets, sl_system_state.planet_count); break;
    case SC_GALACTIC_MAP:
        gl_init_galactic_map();
        gl_draw_galactic_map();
        break;
    case SC_SHIP_INFO:
        in_show_ship_info(0);
        in_update_stats_text();
        break;
    case SC_TACTICAL: break;
    default:
        if (!(sc_screen_mode == SC_STATION_DOCKED && docked) && !(sc_screen_mode == SC_CITY_DOCKED && landed) &&
            sv_app.ship_screen_mode)
            sc_screen_mode = sv_app.ship_screen_mode();
        break;
    }
    if (ld_missing_ships && message)
        std::snprintf(message, LD_MESSAGE_SIZE, "Game loaded with %u spacecraft missing", ld_missing_ships);
    return 0;
}

int ld_jump_load_game(const char *path, char *message)
{
    if (!ld_begin_load(path, SV_SCOPE_JUMP, message))
        return 1;
    const uint8_t *img = sv_image;
    const uint8_t *st = img + SV_STATUS;
    const uint32_t star = sv_get32(st + SVS_STAR);
    KZSHT_ship &player = kz_ships[0];
    // The ship arrives alone: no tow, no dock, no landing pad from the saved system.
    player.tractor_state = 0;
    player.station = player.port = -1;
    player.landing_city = -1;
    load_messages_and_contracts(img);
    load_skin();
    load_explore(img);
    const uint32_t arrival = sv_get32(st + SVS_ARRIVAL);
    if (sv_app.jump_time)
        *sv_app.jump_time = arrival;
    sl_jump_to_solar_system(static_cast<int32_t>(star), 0, arrival);
    gl_sort_near_stars(static_cast<int32_t>(star));
    sc_screen_mode = SC_FLIGHT;
    if (sv_app.set_view_kind)
        sv_app.set_view_kind(10);
    player.mode = KZ_MODE_WORMHOLE_EXIT;
    player.mode_counter = 0;
    player.speed = player.max_speed;
    player.acceleration = 0.0f;
    return 0;
}

int32_t ld_load_assets(const char *path, char *message)
{
    set_message(message, "");
    if (ld_load_header_file(path, message) != 0)
        return 0;
    if (sv_get32(sv_image) < SV_VERSION) {
        set_message(message, "Legacy Save File - No Assets held");
        return 0;
    }
    // A later version's head may place its words elsewhere: reading them as this version's would
    // show another file's figures, so it is refused as the loads refuse it.
    if (sv_get32(sv_image) != SV_VERSION) {
        set_message(message, "Incompatible Save Game Version");
        return 0;
    }
    return static_cast<int32_t>(sv_get32(sv_image + 44));
}

int ld_load_status(const char *path, char *message, KZSHT_ship *ship)
{
    set_message(message, "");
    if (ld_load_header_file(path, message) != 0)
        return 1;
    if (sv_get32(sv_image) < SV_VERSION) {
        set_message(message, "Legacy Save File - No Status held");
        return 1;
    }
    // As for the assets: a later version's words are not taken as this version's.
    if (sv_get32(sv_image) != SV_VERSION) {
        set_message(message, "Incompatible Save Game Version");
        return 1;
    }
    // Scores are never below 0, whatever the file says.
    ship->employment[0].score = std::max<int32_t>(0, static_cast<int32_t>(sv_get32(sv_image + 48)));
    ship->employment[1].score = std::max<int32_t>(0, static_cast<int32_t>(sv_get32(sv_image + 52)));
    for (int i = 0; i < 12; ++i)
        ship->tally.values[i] = sv_get32(sv_image + 68 + 4 * i);
    ship->planets_explored = sv_get32(sv_image + 116);
    ship->systems_explored = sv_get32(sv_image + 120);
    return 0;
}
