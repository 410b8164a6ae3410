// Saving whole games: the running game into the fixed-size image, field by field, and the image to
// disk in one durable write.
#include "screens/options/save_game.h"
#include "screens/cockpit/info.h"
#include "screens/options/save_fields.h"
#include "screens/screens.h"
#include "screens/maps/solar_map.h"

#include "base/file.h"
#include "base/log.h"
#include "base/pool.h"
#include "base/screen.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

// sv_init allocates this buffer once; sv_fill_image refuses to run while it is null.
uint8_t *sv_image = nullptr;
SVT_app_calls sv_app = {};
// The section offsets, which sv_fill_image copies into the image at SV_DIRECTORY.
const uint32_t sv_directory[SV_SECTION_COUNT] = {SV_THUMB,    SV_STATUS,   SV_DESIGNS, SV_SHIPS,    SV_MISSILES,
                                                 SV_STATIONS, SV_PLANETS,  SV_MESSAGES, SV_ACCEPTED, SV_OFFERED,
                                                 SV_SQUADRON, SV_WINDOWS, SV_EXPLORE};

float sv_getf(const uint8_t *p)
{
    // The float's bits travel as a 32-bit word in sv_get32's byte order; memcpy moves the bits
    // without changing them.
    const uint32_t bits = sv_get32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void sv_putf(uint8_t *p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    sv_put32(p, bits);
}

namespace {

template <class T> void put_field(uint8_t *p, SVW_width w, const T &v)
{
    // The value is narrowed to the width before it is written. For example, 300 written as SVW_U8
    // stores 44.
    switch (w) {
    case SVW_U8: *p = static_cast<uint8_t>(v); break;
    case SVW_U16: sv_put16(p, static_cast<uint16_t>(v)); break;
    case SVW_U32: sv_put32(p, static_cast<uint32_t>(v)); break;
    case SVW_F32: sv_putf(p, static_cast<float>(v)); break;
    }
}

// Both macros write relative to r, so they work only where r names the record being filled.
#define SV_PUT(off, w, field, check) put_field(r + (off), w, field);
// Element i goes at off + i × width. For example, the third SVW_U16 element lands at off + 4.
#define SV_PUT_ARRAY(off, w, field, n, check)                                                         \
    for (uint32_t i_ = 0; i_ < (n); ++i_)                                                             \
        put_field(r + (off) + i_ * sv_width_bytes(w), w, (field)[i_]);

// A target is kept only for the kinds a ship record can name again.
bool saved_target_kind(uint32_t kind) { return kind == 1 || kind == 3 || kind == 4 || kind == 5; }

// The five sections of a market follow one another, 24-byte items of six words.
const ECT_market_item *market_item(const ECT_market &m, uint32_t i)
{
    // Index 0 to 17 are goods, 18 to 77 light cannons, 78 to 97 heavy cannons, 98 to 147 missiles
    // and the rest equipment. For example, 100 gives missiles[2].
    return i < 18 ? &m.goods[i] : i < 78 ? &m.light_cannons[i - 18] : i < 98 ? &m.heavy_cannons[i - 78]
           : i < 148 ? &m.missiles[i - 98] : &m.equipment[i - 148];
}

void save_market(uint8_t *r, const ECT_market &m)
{
    // The assert ties the record to the struct, so SV_MARKET_SIZE / 24 covers every item.
    static_assert(sizeof(ECT_market) == SV_MARKET_SIZE && sizeof(ECT_market_item) == 24);
    for (uint32_t i = 0; i < SV_MARKET_SIZE / 24; ++i) {
        const ECT_market_item *it = market_item(m, i);
        // The signed fields are stored by their two's-complement bits.
        const uint32_t w[6] = {it->production, it->consumption, static_cast<uint32_t>(it->net),
                               static_cast<uint32_t>(it->price), static_cast<uint32_t>(it->normal_stock),
                               static_cast<uint32_t>(it->current_stock)};
        for (int k = 0; k < 6; ++k)
            sv_put32(r + i * 24 + 4 * k, w[k]);
    }
}

void save_ship(uint8_t *r, const KZSHT_ship &s)
{
    // The field lists expand into SV_PUT and SV_PUT_ARRAY calls that write into r.
    SV_SHIP_FIELDS(SV_PUT, SV_PUT_ARRAY)
    const RNT_poly &p = *s.poly;
    SV_POLY_FIELDS(SV_PUT, SV_PUT_ARRAY)
    std::memcpy(r + SVR_REG, s.registration, 7);
    for (int m = 0; m < KZSH_MAGAZINES; ++m) {
        const KZSHT_magazine &g = s.magazines[m];
        // Each magazine takes 56 bytes: four words and then ten row words.
        uint8_t *q = r + SVR_MAG0 + m * 56;
        sv_put32(q, g.capacity);
        sv_put32(q + 4, g.loaded);
        sv_put32(q + 8, g.mount);
        sv_put32(q + 12, g.missile_class);
        for (int k = 0; k < 10; ++k)
            sv_put32(q + 16 + 4 * k, g.rows[k]);
    }
    for (int w = 0; w < SDSH_WEAPON_SLOTS; ++w) {
        const SDSHT_weapon_pos &wp = s.design.weapons[w];
        // Each weapon slot takes 20 bytes: kind and row, three position floats, then mount and
        // weapon. Its two turret targets go in a separate 4-byte slot.
        uint8_t *q = r + SVR_WEAPONS + w * 20;
        sv_put16(q, wp.kind);
        sv_put16(q + 2, wp.row);
        for (int k = 0; k < 3; ++k)
            sv_putf(q + 4 + 4 * k, wp.pos[k]);
        sv_put16(q + 16, wp.mount);
        sv_put16(q + 18, wp.weapon);
        sv_put16(r + SVR_MOUNT_TARGETS + w * 4, s.turret_targets[w][0]);
        sv_put16(r + SVR_MOUNT_TARGETS + w * 4 + 2, s.turret_targets[w][1]);
    }
    // The target ship as its index; the live record's pointer never reaches the file. Play never
    // sets the target kind word (it stays 0), and the load restores a target only for the kinds 1
    // and 3-5, so a kind outside those is written as 1 (a ship): writing it as 0 with index 0 would
    // drop every ship's target on a load.
    if (s.target_ship && s.target_ship >= kz_ships && s.target_ship < kz_ships + KZ_MAX_SHIPS) {
        const uint32_t kind = saved_target_kind(s.target[0]) ? s.target[0] : 1;
        sv_put32(r + SVR_TARGET_KIND, kind);
        sv_put32(r + SVR_TARGET, static_cast<uint32_t>(s.target_ship - kz_ships));
        sv_put32(r + SVR_TARGET2, static_cast<uint32_t>(s.target_ship - kz_ships));
    }
    // A negative home station is left out, so the origin words stay zero.
    if (s.home_station >= 0) {
        sv_put32(r + SVR_ORIGIN_KIND, 2);
        sv_put32(r + SVR_ORIGIN_KIND + 4, static_cast<uint32_t>(s.home_station));
    }
    for (int c = 0; c < KZSH_MAX_COMPONENTS; ++c) {
        // Each component takes 8 bytes: its damage, then its maximum.
        sv_put32(r + SVR_DAMAGE + c * 8, s.design.comps[c].damage);
        sv_put32(r + SVR_DAMAGE + c * 8 + 4, s.design.comps[c].max_damage);
    }
}

void save_missile(uint8_t *r, uint32_t slot, const KZMST_missile &m)
{
    // The missile's table slot comes first.
    sv_put32(r, slot);
    SV_MISSILE_FIELDS(SV_PUT, SV_PUT_ARRAY)
    r[97] = m.target_kind;
    sv_put32(r + 100, static_cast<uint32_t>(m.target_index));
    sv_put32(r + 108, m.row);
    sv_put32(r + 112, m.owner);
}

void save_design_entry(uint8_t *r, const SDSHT_ship_design &d)
{
    // 31 bytes are copied and byte 31 is then zeroed, so the name keeps at most 30 characters and
    // always ends in a zero.
    r[0] = d.ship_type;
    std::memcpy(r + 1, d.name, 31);
    r[31] = 0;
}

void save_mission(uint8_t *r, const MIT_mission &m)
{
    const uint32_t head[5] = {m.kind, m.employer, m.rank, m.id, m.active};
    for (int i = 0; i < 5; ++i)
        sv_put32(r + 4 * i, head[i]);
    std::memcpy(r + 20, m.title, MI_NAME_SIZE);
    std::memcpy(r + 51, m.sender, MI_NAME_SIZE);
    std::memcpy(r + 82, m.text, MI_TEXT_SIZE);
    const uint32_t mid[7] = {static_cast<uint32_t>(m.reward), static_cast<uint32_t>(m.points), m.origin_star,
                             static_cast<uint32_t>(m.origin_planet), static_cast<uint32_t>(m.star), m.planet,
                             m.ship_count};
    for (int i = 0; i < 7; ++i)
        sv_put32(r + 2084 + 4 * i, mid[i]);
    for (int i = 0; i < 6; ++i) {
        sv_put32(r + 2112 + 4 * i, m.date[i]);
        sv_put32(r + 2136 + 4 * i, m.date2[i]);
    }
    const uint32_t tail[5] = {m.reserved, m.duration, m.elapsed, m.destroyed, m.captured};
    for (int i = 0; i < 5; ++i)
        sv_put32(r + 2160 + 4 * i, tail[i]);
    // Each mission ship takes 68 bytes: five words, a 7-byte registration at 20, a 30-byte name at
    // 27, bounty at 60 and a reserved word at 64.
    for (int k = 0; k < MI_MAX_MISSION_SHIPS; ++k) {
        const MIT_mission_ship &s = m.ships[k];
        uint8_t *q = r + 2180 + 68 * k;
        const uint32_t w[5] = {s.ship, s.type, static_cast<uint32_t>(s.design), static_cast<uint32_t>(s.skin), s.fate};
        for (int i = 0; i < 5; ++i)
            sv_put32(q + 4 * i, w[i]);
        std::memcpy(q + 20, s.registration, 7);
        std::memcpy(q + 27, s.name, 30);
        sv_put32(q + 60, static_cast<uint32_t>(s.bounty));
        sv_put32(q + 64, s.reserved);
    }
}

void save_window(uint8_t *r, uint32_t set, const WNT_window &w)
{
    sv_put32(r, set);
    // At most 79 title bytes go to offset 4, so the zeroed image leaves a terminator before the
    // words at 84.
    std::memcpy(r + 4, w.title, strnlen(w.title, std::min<size_t>(sizeof w.title, 79)));
    const int32_t v[6] = {w.x, w.y, w.icon_x, w.icon_y, w.width, w.height};
    for (int i = 0; i < 6; ++i)
        sv_put32(r + 84 + 4 * i, static_cast<uint32_t>(v[i]));
    sv_put32(r + 108, w.z_order);
    sv_put32(r + 112, w.iconised);
    sv_put32(r + 116, w.hidden);
}

} // namespace

/*
==================
sv_window_set_first

The saver and the loader reach each set the same way; a screen that has made no windows has none.
==================
*/
WNT_window *sv_window_set_first(uint32_t set)
{
    // Sets 0 to 4 each name a screen's window list; any other number gives null, which
    // sv_save_windows treats as an empty set.
    switch (set) {
    case 0: return scwn_win_list[0];
    case 1: return dc_win_list[0];
    case 2: return glwn_win_list[0];
    case 3: return slmpwn_win_ptrs[0];
    case 4: return in_win_list[0];
    default: return nullptr;
    }
}

/*
==================
sv_save_windows

Each set's z-order chain from its head, as the file keeps it; the count goes into the status block.
==================
*/
void sv_save_windows(uint8_t *image)
{
    uint32_t count = 0;
    // count runs across all sets, so once SV_MAX_WINDOWS is reached, the later sets are cut.
    for (uint32_t set = 0; set < SV_WINDOW_SETS; ++set) {
        WNT_window *w = sv_window_set_first(set);
        // The chain is walked with a bound: a damaged link can neither loop nor run past the table.
        for (int guard = 0; w && w->previous && guard < 200; ++guard)
            w = w->previous;
        for (; w && count < SV_MAX_WINDOWS; w = w->next)
            save_window(image + SV_WINDOWS + count++ * SV_WINDOW_SIZE, set, *w);
    }
    sv_put32(image + SV_STATUS + SVS_WIN_COUNT, count);
}

namespace {

// The player's wealth: cash, then ship value less repair and cargo when station 0 prices them.
int32_t det_assets(KZSHT_ship &player)
{
    // The sum is kept in 64 bits and clamped. For example, a cash total of 2,000,000,000 plus
    // 500,000,000 stores 2147483647.
    int64_t total = player.cash;
    if (kzst_stations && kzst_stations[0].in_use) {
        const ECT_market *market = &kzst_stations[0].market;
        // kzsh_det_ship_cost fills player.cost_totals, which the next line reads, so the call has
        // to come first.
        kzsh_det_ship_cost(&player, market);
        total += static_cast<int64_t>(player.cost_totals[2]) - static_cast<int64_t>(player.cost_totals[3]);
        total += kzsh_det_cargo_value(0, market);
    }
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// The path of the texture the player's ship wears, for whoever reads the file; the load takes the
// skin from the user settings. At most 199 characters, so the field always ends in a zero.
void save_skin_path(uint8_t *out)
{
    const uint32_t slot = kz_ships[0].design.skin;
    // An out-of-range skin slot leaves the field all zeros.
    if (slot >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return;
    const char *path = bm_textures[slot].path;
    std::memcpy(out, path, strnlen(path, SV_SKIN_PATH_SIZE - 1));
}

void save_status(uint8_t *st)
{
    sv_put32(st + SVS_STAR, static_cast<uint32_t>(sl_system_state.star));
    sv_put32(st + SVS_PLANET, sl_system_state.current_planet);
    // Any of the three surface flags marks the save as taken on a surface.
    sv_put32(st + SVS_SURFACE, (fr_active || frrg_active || fr_first_cycle) ? 1 : 0);
    sv_put32(st + SVS_SCREEN, sc_screen_mode);
    save_skin_path(st + SVS_SKIN);
    for (int k = 0; k < 3; ++k) {
        // A hook the application left null leaves its floats at zero.
        if (sv_app.origin_offset)
            sv_putf(st + SVS_ORIGIN + 4 * k, sv_app.origin_offset[k]);
        if (sv_app.origin_point)
            sv_putf(st + SVS_ORIGIN_POINT + 4 * k, sv_app.origin_point[k]);
    }
    sv_put32(st + SVS_FAR_FRAME, kzsh_frame_counter);
    // The cursor stands at the table's end between passes; that is the start of the next pass.
    sv_put32(st + SVS_FAR_CURSOR, kzsh_far_cursor % KZ_MAX_SHIPS);
    // For example, a cursor equal to KZ_MAX_SHIPS is stored as 0.
    sv_put32(st + SVS_ALT_CURSOR, kzsh_altitude_cursor % KZ_MAX_SHIPS);
    sv_put32(st + SVS_CAM_X, static_cast<uint32_t>(tc_cam_elevation));
    sv_put32(st + SVS_CAM_Y, static_cast<uint32_t>(tc_cam_azimuth));
    sv_putf(st + SVS_CAM_DIST, tc_cam_distance);
    sv_put32(st + SVS_KEYPAD, tc_keypad_steer);
    sv_put32(st + SVS_PICKED, tc_picked_object);
    // At most 100 messages are kept; with 100 the next slot wraps to 0.
    const uint32_t messages = sv_app.msg_count ? std::min(*sv_app.msg_count, 100u) : 0;
    sv_put32(st + SVS_MSG_COUNT, messages);
    // The records are written oldest first (sv_app.msg_write), so the next slot follows the newest.
    sv_put32(st + SVS_MSG_NEXT, messages % 100);
    // The counts are clamped to their tables here because sv_fill_image reads them back from the
    // status block as loop bounds.
    sv_put32(st + SVS_ACC_COUNT, std::min<uint32_t>(mi_user_mission_count, MI_MAX_USER_MISSIONS));
    sv_put32(st + SVS_ACC_NEXT, mi_user_mission_next % MI_MAX_USER_MISSIONS);
    sv_put32(st + SVS_OFF_COUNT, std::min<uint32_t>(mi_system_mission_count, MI_MAX_SYSTEM_MISSIONS));
    sv_put32(st + SVS_SQUAD_COUNT, std::min<uint32_t>(kzshsq_squadron_count, 100));
    sv_put32(st + SVS_ARRIVAL, sv_app.jump_time ? *sv_app.jump_time : 0);
    // The file's order of the ship counts by kind, which is not the system state's.
    static const int order[9] = {SL_FOR_SALE_SHIPS,   SL_SYSTEM_TRADE_SHIPS, SL_LOCAL_TRADE_SHIPS,
                                 SL_GALACTIC_TRADE_SHIPS, SL_POLICE_SHIPS,       SL_PIRATE_SHIPS,
                                 SL_ALIEN_RAIDER_SHIPS, SL_NAVY_SHIPS,      SL_ALIEN_NAVY_SHIPS};
    for (int i = 0; i < 9; ++i)
        sv_put32(st + SVS_SHIP_COUNTS + 4 * i, sl_system_state.ships_created[order[i]]);
}

} // namespace

// Repeated calls keep the first buffer.
void sv_init()
{
    if (!sv_image)
        sv_image = static_cast<uint8_t *>(in_malloc(SV_IMAGE_SIZE, "SAVE GAME"));
}

void sv_save_name(char *out, size_t size, int crash, int hour, int minute, int second, int day, int month,
                  int year)
{
    // The name holds the time, then day, month and a two-digit year, each zero-padded; for
    // example, hour 9 gives "09". A crash save gets the CRASH prefix instead of game_.
    std::snprintf(out, size,
                  crash ? "user/saves/CRASH%2.2d_%2.2d_%2.2dT%2.2d_%2.2d_%2.2d.sav"
                        : "user/saves/game_%2.2d_%2.2d_%2.2dT%2.2d_%2.2d_%2.2d.sav",
                  hour, minute, second, day, month, year % 100);
}

/*
==================
sv_fill_image

Every table is read within its own bound, so a crash save of a damaged state still writes a
bounded image; the validation then refuses what it cannot restore.
==================
*/
int sv_fill_image(int)
{
    // Without the image, the ship table or the player's poly, nothing is written and 1 is
    // returned.
    if (!sv_image || !kz_ships || !kz_ships[0].poly)
        return 1;
    uint8_t *img = sv_image;
    // Zeroing first makes every field that is skipped read as 0.
    std::memset(img, 0, SV_IMAGE_SIZE);
    sv_put32(img, SV_VERSION);
    sv_put32(img + 40, SV_DIRECTORY);
    for (uint32_t i = 0; i < SV_SECTION_COUNT; ++i)
        sv_put32(img + SV_DIRECTORY + 4 * i, sv_directory[i]);

    uint8_t *st = img + SV_STATUS;
    // The status block must be written before the messages, missions and squadron below, which
    // take their counts back from it.
    save_status(st);

    if (kzsh_ship_db) {
        uint8_t *d = img + SV_DESIGNS;
        for (int c = 0; c < KZSH_CATEGORIES; ++c)
            sv_put32(d + 4 * c, std::min<uint32_t>(kzsh_ship_db->count[c], KZSH_CATEGORY_DESIGNS));
        save_design_entry(d + 56, kzsh_ship_db->user_design);
        save_design_entry(d + 88, kzsh_ship_db->spare_design);
        for (int c = 0; c < KZSH_CATEGORIES; ++c)
            for (uint32_t i = 0; i < std::min<uint32_t>(kzsh_ship_db->count[c], KZSH_CATEGORY_DESIGNS); ++i)
                save_design_entry(d + 120 + 640 * c + 32 * i, kzsh_ship_db->designs[c][i]);
    }

    // Only ships in use are written, packed in slot order, and their number goes into the status
    // block.
    uint32_t ships = 0;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].poly && kz_ships[i].poly->in_use)
            save_ship(img + SV_SHIPS + ships++ * SV_SHIP_SIZE, kz_ships[i]);
    sv_put32(st + SVS_SHIPS, ships);

    uint32_t missiles = 0;
    for (uint32_t i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use)
            save_missile(img + SV_MISSILES + missiles++ * SV_MISSILE_SIZE, i, kzms_missiles[i]);
    sv_put32(st + SVS_MISSILES, missiles);

    // All station slots are written at fixed places, whether in use or not.
    for (int i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i) {
        const KZSTT_station &s = kzst_stations[i];
        uint8_t *r = img + SV_STATIONS + i * SV_STATION_SIZE;
        for (int k = 0; k < 3; ++k)
            sv_putf(r + 4 * k, s.position[k]);
        sv_put32(r + 12, s.reserved1);
        sv_put32(r + 16, s.system_traders);
        sv_put32(r + 20, s.local_traders);
        sv_put32(r + 24, s.reserved2);
        save_market(r + 28, s.market);
    }
    sv_put32(st + SVS_STATIONS, KZST_MAX_STATIONS);

    const uint32_t planets = sl_planets ? std::min<uint32_t>(sl_system_state.planet_count, PL_MAX_PLANETS) : 0;
    for (uint32_t i = 0; i < planets; ++i) {
        const PLT_planet &p = sl_planets[i];
        uint8_t *r = img + SV_PLANETS + i * SV_PLANET_SIZE;
        if (p.poly) {
            sv_putf(r, p.poly->x);
            sv_putf(r + 4, p.poly->y);
            sv_putf(r + 8, p.poly->z);
        }
        if (p.atmos_poly) {
            sv_putf(r + 12, p.atmos_poly->x);
            sv_putf(r + 16, p.atmos_poly->y);
            sv_putf(r + 20, p.atmos_poly->z);
        }
        sv_put32(r + 24, p.rotation_angle);
        sv_put32(r + 28, p.orbit_angle);
        // The planet's own market is at 40, and each city's market follows in turn.
        save_market(r + 40, p.market);
        for (int c = 0; c < PL_MAX_CITIES; ++c)
            save_market(r + 40 + SV_MARKET_SIZE * (1 + c), p.cities[c].market);
    }
    sv_put32(st + SVS_PLANETS, planets);

    const uint32_t messages = sv_get32(st + SVS_MSG_COUNT);
    for (uint32_t i = 0; sv_app.msg_write && i < messages; ++i)
        sv_app.msg_write(i, img + SV_MESSAGES + i * SV_MESSAGE_SIZE);
    for (uint32_t i = 0; mi_user_missions && i < sv_get32(st + SVS_ACC_COUNT); ++i)
        save_mission(img + SV_ACCEPTED + i * SV_MISSION_SIZE, mi_user_missions[i]);
    for (uint32_t i = 0; mi_system_missions && i < sv_get32(st + SVS_OFF_COUNT); ++i)
        save_mission(img + SV_OFFERED + i * SV_MISSION_SIZE, mi_system_missions[i]);
    for (uint32_t i = 0; kzshsq_squadron_ships && i < sv_get32(st + SVS_SQUAD_COUNT); ++i) {
        const KZSHT_squadron_ship &q = kzshsq_squadron_ships[i];
        uint8_t *r = img + SV_SQUADRON + i * SV_SQUAD_SIZE;
        sv_put32(r, q.ship);
        sv_put32(r + 4, q.state);
        sv_put32(r + 8, q.purpose);
        sv_put32(r + 12, q.selected);
    }
    sv_save_windows(img);
    for (uint32_t i = 0; gl_explore_db && i < SV_EXPLORE_WORDS; ++i)
        sv_put32(img + SV_EXPLORE + 4 * i, gl_explore_db[i]);

    // The header figures are written last; det_assets recomputes the player's cost totals as it
    // runs.
    KZSHT_ship &player = kz_ships[0];
    sv_put32(img + 4, sc_screen.width);
    sv_put32(img + 8, sc_screen.height);
    sv_put32(img + 36, static_cast<uint32_t>(sl_system_state.star));
    sv_put32(img + 44, static_cast<uint32_t>(det_assets(player)));
    sv_put32(img + 48, static_cast<uint32_t>(player.employment[0].score));
    sv_put32(img + 52, static_cast<uint32_t>(player.employment[1].score));
    for (int i = 0; i < 12; ++i)
        sv_put32(img + 68 + 4 * i, player.tally.values[i]);
    sv_put32(img + 116, player.planets_explored);
    sv_put32(img + 120, player.systems_explored);
    return 0;
}

/*
==================
sv_save_game

The thumbnail is taken from the frame the player saw: F12 runs before the frame is drawn, and the
back buffer after a flip holds nothing defined, so the shown frame is copied into it first.
==================
*/
int sv_save_game(int crash)
{
    if (sv_fill_image(crash) != 0)
        return 1;
    // The thumbnail is taken only when the screen has a size; otherwise its section stays zero.
    if (sc_screen.width && sc_screen.height) {
        wn_prepare_status();
        sn_screen_save(sv_image + SV_THUMB);
    }
    struct tm t = {};
    host_wall_time(&t);
    uint8_t *img = sv_image;
    // Seconds, minutes, hours, day, month from 1 and full year go at offsets 12 to 35.
    const uint32_t when[6] = {static_cast<uint32_t>(t.tm_sec),      static_cast<uint32_t>(t.tm_min),
                              static_cast<uint32_t>(t.tm_hour),     static_cast<uint32_t>(t.tm_mday),
                              static_cast<uint32_t>(t.tm_mon + 1), static_cast<uint32_t>(t.tm_year + 1900)};
    for (int i = 0; i < 6; ++i)
        sv_put32(img + 12 + 4 * i, when[i]);
    char name[128];
    sv_save_name(name, sizeof name, crash, t.tm_hour, t.tm_min, t.tm_sec, t.tm_mday, t.tm_mon + 1,
                 t.tm_year + 1900);
    // The same wall time names the file. A zero result from ut_save_file gives 0 and anything else
    // gives 1.
    return ut_save_file(name, img, SV_IMAGE_SIZE) == 0 ? 0 : 1;
}
