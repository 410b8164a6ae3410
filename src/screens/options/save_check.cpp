// The validation pass over a saved-game image: every field a loader reads is checked before the
// running game is touched, so a damaged or hostile file is refused whole. A function of the bytes
// and a small limits record only, for the loaders, the previews, the tests and the fuzz target.
#include "screens/options/save_fields.h"
#include "screens/options/save_game.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>

namespace {

// Holds the image being checked and where the first fault goes. Every check returns false at its
// first bad field, so only one fault is ever recorded per pass.
struct Check {
    const uint8_t *img;
    size_t size;
    SVT_fault *fault;
    // Records the first bad field; always false so a check can `return bad(...)`.
    bool bad(const char *section, int32_t record, uint32_t offset)
    {
        fault->section = section;
        fault->record = record;
        fault->offset = offset;
        // The value reported is the 32-bit word at the offset when four bytes remain, else the
        // single byte, else 0. With size 100, offset 96 reports a word, offset 98 a byte and
        // offset 100 reports 0.
        fault->value = offset + 4 <= size ? sv_get32(img + offset) : offset < size ? img[offset] : 0;
        return false;
    }
    // These readers do no bounds check of their own. Callers read only at fixed section offsets
    // that the size check in sv_check_image has already admitted.
    uint32_t u32(uint32_t off) const { return sv_get32(img + off); }
    int32_t i32(uint32_t off) const { return static_cast<int32_t>(sv_get32(img + off)); }
    float f32(uint32_t off) const { return sv_getf(img + off); }
};

// Accepts 0 or a single bit up to 64. For example 8 passes, 12 fails because 12 & 11 is 8, and 128
// fails the range.
bool type_bit(uint32_t t) { return t == 0 || (t <= 64 && (t & (t - 1)) == 0); }
// Maps a single-bit type to its bit position, so 1 gives 0, 8 gives 3 and 64 gives 6. Type 0 and
// any other value give -1, and a caller then skips its design-table check.
int category_of(uint32_t t)
{
    for (int c = 0; c < 7; ++c)
        if (t == (1u << c))
            return c;
    return -1;
}

// A field of a record table against its check.
bool field_ok(const Check &c, uint32_t off, SVW_width w, SVC_check check)
{
    // The raw value is widened from the field's width. Signed checks reinterpret it as int32_t, so
    // a stored 0xFFFFFFFF reads as -1 and passes the "-1 or index" checks.
    const uint32_t v = w == SVW_U8 ? c.img[off] : w == SVW_U16 ? sv_get16(c.img + off) : c.u32(off);
    const int32_t iv = static_cast<int32_t>(v);
    // The same four bytes are read as a float whatever the width. Only the float checks look at f.
    const float f = c.f32(off);
    switch (check) {
    case SVC_ANY: return true;
    case SVC_FINITE: return std::isfinite(f);
    case SVC_POS: return std::isfinite(f) && std::fabs(f) < 1e12f;
    case SVC_SCALE: return std::isfinite(f) && f > 0.0f;
    // Angles are whole units below 3600, so 3599 passes and 3600 fails. The same bound appears for
    // planet angles and the camera.
    case SVC_ANGLE: return v < 3600;
    case SVC_FLAG: return v <= 1;
    case SVC_GRADE: return v <= 5;
    case SVC_PURPOSE: return v <= 20;
    case SVC_CRIME: return v <= 6;
    // The index checks here accept -1 as "none", or a value below the table size. For example
    // SVC_STATION accepts -1 and 0 to 29 and rejects 30.
    case SVC_STATION: return iv == -1 || (iv >= 0 && iv < 30);
    case SVC_PORT: return iv == -1 || (iv >= 0 && iv < 36);
    case SVC_LIGHT: return iv == -1 || (iv >= 0 && iv < 3600);
    case SVC_ESCORT: return iv == -1 || (iv >= 0 && iv < 500);
    case SVC_SHIP: return v < 500;
    case SVC_MAGS: return v <= 5;
    case SVC_SKIN: return v < 250;
    case SVC_PLANET: return v < 31;
    }
    return false;
}

// Expands inside a check that has `c`, `base`, `section` and `record` in scope. The `field`
// argument is accepted but not used in the expansion.
#define SV_CHECK_FIELD(off, w, field, check)                                                          \
    if (!field_ok(c, base + (off), w, check))                                                         \
        return c.bad(section, record, base + (off));
// Checks n consecutive elements, each stepped by its width. The fault names the first failing
// element's own offset rather than the array start.
#define SV_CHECK_ARRAY(off, w, field, n, check)                                                       \
    for (uint32_t i_ = 0; i_ < (n); ++i_)                                                             \
        if (!field_ok(c, base + (off) + i_ * sv_width_bytes(w), w, check))                            \
            return c.bad(section, record, base + (off) + i_ * sv_width_bytes(w));

// A zero-terminated text inside its room.
bool terminated(const uint8_t *p, size_t room) { return std::memchr(p, 0, room) != nullptr; }

bool all_zero(const uint8_t *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

// The first non-zero byte of a region that must be clear, reported as a fault. Whole blocks are
// compared against zeros first, so the check of a large empty section stays cheap.
bool zero_region(Check &c, const char *section, int32_t record, uint32_t from, uint32_t n)
{
    // A static block of zeros, compared against the image one memcmp at a time. For example, a
    // 3840-byte region is compared in a single block.
    static const uint8_t zeros[4096] = {};
    for (uint32_t done = 0; done < n;) {
        const uint32_t block = std::min<uint32_t>(sizeof zeros, n - done);
        // Only a block that differs is scanned byte by byte. The fault offset is rounded down to a
        // multiple of 4 relative to `from`, so with from 56 a bad byte at 6 is reported at 60,
        // where bad() then reads a whole word.
        if (std::memcmp(c.img + from + done, zeros, block) != 0)
            for (uint32_t i = 0; i < block; ++i)
                if (c.img[from + done + i])
                    return c.bad(section, record, from + ((done + i) & ~3u));
        done += block;
    }
    return true;
}

// Preview mode stops after the directory's first entry. The full check also needs every directory
// entry, the header padding, and the status star matching the header's star.
bool check_header(Check &c, const SVT_limits &lim, bool preview)
{
    // The word at 40 must hold the directory's fixed position, and every later section offset
    // depends on that directory.
    if (c.u32(40) != SV_DIRECTORY)
        return c.bad("header", -1, 40);
    // The header's star index at 36 must be below the caller's star count.
    if (c.u32(36) >= lim.star_count)
        return c.bad("header", -1, 36);
    // Only the first directory entry is needed here, and it must point at the thumbnail.
    if (preview)
        return c.u32(SV_DIRECTORY) == SV_THUMB ? true : c.bad("directory", -1, SV_DIRECTORY);
    for (uint32_t i = 0; i < SV_SECTION_COUNT; ++i)
        if (c.u32(SV_DIRECTORY + 4 * i) != sv_directory[i])
            return c.bad("directory", -1, SV_DIRECTORY + 4 * i);
    // Padding inside the header, the 40 bytes after it and the directory's tail must all be zero.
    if (!zero_region(c, "header", -1, 56, 12) || !zero_region(c, "header", -1, SV_HEADER_SIZE, 40) ||
        !zero_region(c, "directory", -1, SV_DIRECTORY + 52, 20))
        return false;
    // The status block repeats the star index, and the two copies must agree.
    if (c.u32(SV_STATUS + SVS_STAR) != c.u32(36))
        return c.bad("status", -1, SV_STATUS + SVS_STAR);
    return true;
}

// Reads the thumbnail as a BMP file header followed by its info header. It checks the signature,
// width and height at 20 and 24, planes at 28 and bit depth at 30.
bool check_thumbnail(Check &c)
{
    const uint8_t *t = c.img + SV_THUMB;
    // Width and height are read signed, so a stored negative height fails the h < 1 test.
    const int32_t w = static_cast<int32_t>(sv_get32(t + 20)), h = static_cast<int32_t>(sv_get32(t + 24));
    // A save made on a display larger than the snapshot surface keeps the section as the image
    // was cleared: no thumbnail, which the preview shows as no picture.
    if (t[0] == 0 && t[1] == 0 && w == 0 && h == 0)
        return true;
    if (t[0] != 'B' || t[1] != 'M')
        return c.bad("thumbnail", -1, SV_THUMB);
    if (w < 1 || w > 256)
        return c.bad("thumbnail", -1, SV_THUMB + 20);
    // The pixel data must fit the section's room. A 256 by 256 image needs 54 + 256*256*3 = 196662
    // bytes. With both sides capped at 256 the product cannot overflow 32 bits.
    if (h < 1 || h > 256 || 54 + static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 3 > SV_THUMB_ROOM)
        return c.bad("thumbnail", -1, SV_THUMB + 24);
    // Only a single-plane 24-bit image is accepted.
    if (sv_get16(t + 28) != 1 || sv_get16(t + 30) != 24)
        return c.bad("thumbnail", -1, SV_THUMB + 28);
    return true;
}

// Counts of the status block, within both the section's room and the live table.
struct Counts {
    // Counts read from the status block. The later section checks use them as their record counts
    // and as the start of each zero tail.
    uint32_t ships, missiles, planets, messages, accepted, offered, squadron, windows;
    // Designs per category, indexed by category_of's bit position. They are filled by
    // check_designs and used by check_ship.
    uint32_t designs[7];
};

// Fills the counts and bounds each one. It must run before every section check that uses n.
bool check_status(Check &c, Counts &n, bool jump)
{
    const uint32_t s = SV_STATUS;
    n.ships = c.u32(s + SVS_SHIPS);
    n.missiles = c.u32(s + SVS_MISSILES);
    n.planets = c.u32(s + SVS_PLANETS);
    n.messages = c.u32(s + SVS_MSG_COUNT);
    n.accepted = c.u32(s + SVS_ACC_COUNT);
    n.offered = c.u32(s + SVS_OFF_COUNT);
    n.squadron = c.u32(s + SVS_SQUAD_COUNT);
    n.windows = c.u32(s + SVS_WIN_COUNT);
    // The message count may reach 100, a full table, while the next slot index stays below 100.
    if (n.messages > 100)
        return c.bad("status", -1, s + SVS_MSG_COUNT);
    if (c.u32(s + SVS_MSG_NEXT) >= 100)
        return c.bad("status", -1, s + SVS_MSG_NEXT);
    if (n.accepted > 100)
        return c.bad("status", -1, s + SVS_ACC_COUNT);
    // The next accepted slot must be the count wrapped at 100. So 37 accepted needs 37, and a full
    // table of 100 needs 0.
    if (c.u32(s + SVS_ACC_NEXT) != n.accepted % 100)
        return c.bad("status", -1, s + SVS_ACC_NEXT);
    if (n.offered > 200)
        return c.bad("status", -1, s + SVS_OFF_COUNT);
    if (n.ships < 1 || n.ships > 500)
        return c.bad("status", -1, s + SVS_SHIPS);
    // A jump-scope check stops here. The missile, planet, squadron, window and view fields are
    // neither bounded nor read by later checks in that scope.
    if (jump)
        return true;
    if (n.missiles > 40)
        return c.bad("status", -1, s + SVS_MISSILES);
    if (c.u32(s + SVS_STATIONS) != 30)
        return c.bad("status", -1, s + SVS_STATIONS);
    if (n.planets < 1 || n.planets > 31)
        return c.bad("status", -1, s + SVS_PLANETS);
    if (c.u32(s + SVS_PLANET) >= n.planets)
        return c.bad("status", -1, s + SVS_PLANET);
    if (c.u32(s + SVS_SURFACE) > 1)
        return c.bad("status", -1, s + SVS_SURFACE);
    if (n.squadron > 100)
        return c.bad("status", -1, s + SVS_SQUAD_COUNT);
    if (n.windows > 200)
        return c.bad("status", -1, s + SVS_WIN_COUNT);
    if (c.u32(s + SVS_SCREEN) > 17)
        return c.bad("status", -1, s + SVS_SCREEN);
    if (c.u32(s + SVS_FAR_CURSOR) >= 500)
        return c.bad("status", -1, s + SVS_FAR_CURSOR);
    if (c.u32(s + SVS_ALT_CURSOR) >= 500)
        return c.bad("status", -1, s + SVS_ALT_CURSOR);
    // Camera coordinates must lie strictly between -3600 and 3600, so -3600 itself is rejected.
    for (uint32_t off : {SVS_CAM_X, SVS_CAM_Y})
        if (c.i32(s + off) <= -3600 || c.i32(s + off) >= 3600)
            return c.bad("status", -1, s + off);
    if (c.u32(s + SVS_KEYPAD) > 1)
        return c.bad("status", -1, s + SVS_KEYPAD);
    // Each of the three coordinates of both origin vectors must be finite and below 1e12 in
    // magnitude.
    for (uint32_t k = 0; k < 3; ++k)
        for (uint32_t off : {SVS_ORIGIN + 4 * k, SVS_ORIGIN_POINT + 4 * k})
            if (!std::isfinite(c.f32(s + off)) || std::fabs(c.f32(s + off)) >= 1e12f)
                return c.bad("status", -1, s + off);
    // A zero camera distance is allowed, but a negative one or NaN is not.
    if (!std::isfinite(c.f32(s + SVS_CAM_DIST)) || c.f32(s + SVS_CAM_DIST) < 0.0f)
        return c.bad("status", -1, s + SVS_CAM_DIST);
    // The skin text needs a terminator within its 200 bytes.
    if (!terminated(c.img + s + SVS_SKIN, 200))
        return c.bad("status", -1, s + SVS_SKIN);
    // Two gaps in the status block must be clear.
    return zero_region(c, "status", -1, s + 288, 4) && zero_region(c, "status", -1, s + 360, 12);
}

// Reads the seven category counts and their names. Used entries must hold a valid name and unused
// entries must be all zero.
bool check_designs(Check &c, const SVT_limits &lim, Counts &n)
{
    const uint32_t d = SV_DESIGNS;
    // A count must be at most 20, the table's row count, and at most the caller's category room.
    for (uint32_t k = 0; k < 7; ++k) {
        n.designs[k] = c.u32(d + 4 * k);
        if (n.designs[k] > 20 || n.designs[k] > lim.category_room)
            return c.bad("designs", -1, d + 4 * k);
    }
    // The 28 bytes after the seven counts must be clear.
    if (!zero_region(c, "designs", -1, d + 28, 28))
        return false;
    // The design name at 57 is required to be valid.
    if (!sv_valid_design_name(c.img + d + 57, 31))
        return c.bad("designs", -1, d + 57);
    // The spare slot is often empty; a name it does hold must be as sound as any other.
    if (c.img[d + 89] && !sv_valid_design_name(c.img + d + 89, 31))
        return c.bad("designs", -1, d + 89);
    // The table holds 7 categories of 20 entries of 32 bytes, each category 640 bytes long. For
    // example k 2, i 3 sits at d+120+1280+96 = d+1496 and reports as record 43.
    for (uint32_t k = 0; k < 7; ++k)
        for (uint32_t i = 0; i < 20; ++i) {
            const uint32_t e = d + 120 + 640 * k + 32 * i;
            // A used entry's name starts one byte into the entry. An unused entry must be clear in
            // all 32 bytes.
            if (i < n.designs[k] ? !sv_valid_design_name(c.img + e + 1, 31) : !all_zero(c.img + e, 32))
                return c.bad("designs", static_cast<int32_t>(k * 20 + i), e);
        }
    // The table ends at 120 + 7*640 = 4600, and the 3840 bytes after it must be clear.
    return zero_region(c, "designs", -1, d + 4600, 3840);
}

// Valid weapon kinds are 0 to 8, 10 to 18, 20 to 28, or 65535.
bool weapon_kind_ok(uint32_t k) { return k <= 8 || (k >= 10 && k <= 18) || (k >= 20 && k <= 28) || k == 65535; }
// Only kinds 20 to 28 carry a magazine: 20 holds 5, 21 holds 8, 22 to 28 hold 10. Every other kind
// gives 0.
uint32_t magazine_capacity(uint32_t kind) { return kind == 20 ? 5 : kind == 21 ? 8 : kind >= 22 && kind <= 28 ? 10 : 0; }

// Checks one ship record by itself: its listed fields, its padding, the state implied by its mode,
// and its magazines, weapons and targets. Links to other ship records are checked later in
// check_ships.
bool check_ship(Check &c, const Counts &n, uint32_t i)
{
    const char *section = "ships";
    const int32_t record = static_cast<int32_t>(i);
    const uint32_t base = SV_SHIPS + i * SV_SHIP_SIZE;
    // Both field lists expand into one SV_CHECK_FIELD or SV_CHECK_ARRAY step per field. They
    // return at the first field that fails.
    SV_SHIP_FIELDS(SV_CHECK_FIELD, SV_CHECK_ARRAY)
    SV_POLY_FIELDS(SV_CHECK_FIELD, SV_CHECK_ARRAY)
    const uint32_t type = c.u32(base + SVR_TYPE);
    if (!type_bit(type))
        return c.bad(section, record, base + SVR_TYPE);
    const uint32_t design = c.u32(base + SVR_DESIGN);
    const int cat = category_of(type);
    // 0xFFFFFFFF means no design. Otherwise the index must be below its category's count, so with
    // 4 designs in the category, 3 passes and 4 fails.
    if (cat >= 0 && design != 0xFFFFFFFFu && design >= n.designs[cat])
        return c.bad(section, record, base + SVR_DESIGN);
    // Padding gaps and the record's last 800 bytes must be clear.
    if (!zero_region(c, section, record, base + 49, 3) || !zero_region(c, section, record, base + 141, 3) ||
        !zero_region(c, section, record, base + 2371, 1) || !zero_region(c, section, record, base + 2424, 4) ||
        !zero_region(c, section, record, base + 3440, 800))
        return false;
    const uint8_t mode = c.img[base + SVR_MODE];
    const int32_t station = c.i32(base + SVR_STATION), port = c.i32(base + SVR_PORT);
    // Docking and docked ships hold their port; the undocking modes may already have let it go.
    if (mode >= 33 && mode <= 36 && (station < 0 || port < 0))
        return c.bad(section, record, base + (station < 0 ? SVR_STATION : SVR_PORT));
    // Modes 48 to 66 need a landing planet other than 0 and below the planet count, and a city
    // from -1 to 19.
    if (mode >= 48 && mode <= 66) {
        if (c.u32(base + SVR_LAND_PLANET) >= n.planets || c.u32(base + SVR_LAND_PLANET) == 0)
            return c.bad(section, record, base + SVR_LAND_PLANET);
        const int32_t city = c.i32(base + SVR_LAND_CITY);
        if (city < -1 || city >= 20)
            return c.bad(section, record, base + SVR_LAND_CITY);
    }
    // Where a trader is based and bound.
    const uint32_t ok = c.u32(base + SVR_ORIGIN_KIND);
    // An origin kind of 0 means none. Kind 2 needs a station below 30, and any other kind is
    // rejected.
    if (ok != 0 && (ok != 2 || c.u32(base + SVR_ORIGIN_KIND + 4) >= 30))
        return c.bad(section, record, base + SVR_ORIGIN_KIND + 4);
    const uint32_t dk = c.u32(base + 2448), dest = c.u32(base + 2452);
    // Destination kind 2 names a station below 30. Kind 8192 packs a planet in the low half and a
    // city in the high half, so 0x00050003 is planet 3, city 5.
    if ((dk == 2 && dest >= 30) || (dk == 8192 && ((dest & 0xFFFF) >= 31 || (dest >> 16) >= 20)))
        return c.bad(section, record, base + 2452);
    // Magazines.
    const uint32_t mags = c.u32(base + SVR_MAGS);
    // Each magazine entry is 56 bytes: capacity, rounds loaded, weapon slot, a small value at 12,
    // then ten row words.
    for (uint32_t m = 0; m < mags; ++m) {
        const uint32_t q = base + SVR_MAG0 + m * 56;
        const uint32_t cap = c.u32(q), loaded = c.u32(q + 4), slot = c.u32(q + 8);
        if (slot >= 50)
            return c.bad(section, record, q + 8);
        // The magazine's slot must hold a magazine-carrying weapon, whose kind fixes the capacity.
        const uint32_t want = magazine_capacity(sv_get16(c.img + base + SVR_WEAPONS + slot * 20));
        if (want == 0)
            return c.bad(section, record, q + 8);
        // A capacity of 0 is accepted as well as the exact capacity for the weapon kind.
        if (cap != want && cap != 0)
            return c.bad(section, record, q);
        if (loaded > cap)
            return c.bad(section, record, q + 4);
        if (c.u32(q + 12) > 5)
            return c.bad(section, record, q + 12);
        for (uint32_t k = 0; k < 10; ++k) {
            const uint32_t row = c.u32(q + 16 + 4 * k);
            // Rows below the loaded count must be under 20 and the rest must be 0xFFFFFFFF. With 3
            // loaded, rows 0 to 2 are bounded and rows 3 to 9 must hold 0xFFFFFFFF.
            if (k < loaded ? row >= 20 : row != 0xFFFFFFFFu)
                return c.bad(section, record, q + 16 + 4 * k);
        }
    }
    // Weapon slots of the design copy and their mounts' own targets.
    for (uint32_t w = 0; w < 50; ++w) {
        // Each of the 50 weapon slots is 20 bytes: kind, row, three floats, and two component
        // words at 16 and 18.
        const uint32_t q = base + SVR_WEAPONS + w * 20;
        const uint32_t kind = sv_get16(c.img + q), row = sv_get16(c.img + q + 2);
        if (!weapon_kind_ok(kind))
            return c.bad(section, record, q);
        // 65535 means no row. Kinds below 20 need a row from 2 to 19, and magazine kinds need a
        // row of 5 or less.
        const bool row_ok = row == 65535 || (kind < 20 ? row >= 2 && row <= 19 : row <= 5);
        if (!row_ok)
            return c.bad(section, record, q);
        for (uint32_t k = 0; k < 3; ++k)
            if (!std::isfinite(c.f32(q + 4 + 4 * k)))
                return c.bad(section, record, q + 4 + 4 * k);
        // Component indexes must be below 100, or 65535 for none.
        for (uint32_t k : {16u, 18u}) {
            const uint32_t comp = sv_get16(c.img + q + k);
            if (comp >= 100 && comp != 65535)
                return c.bad(section, record, q + k);
        }
        const uint32_t t = base + SVR_MOUNT_TARGETS + w * 4;
        // A mount target of 65535 means none. Otherwise the kind must be 0 and the index below
        // 500.
        const uint32_t tk = sv_get16(c.img + t), ti = sv_get16(c.img + t + 2);
        if (ti != 65535 && (tk != 0 || ti >= 500))
            return c.bad(section, record, t);
    }
    const uint32_t tkind = c.u32(base + SVR_TARGET_KIND);
    if (tkind != 0 && tkind != 1 && tkind != 3 && tkind != 4 && tkind != 5)
        return c.bad(section, record, base + SVR_TARGET_KIND);
    // These bounds keep the held[] lookups in check_ships within its 500 entries.
    for (uint32_t off : {SVR_TARGET, SVR_TARGET2, SVR_TOWED})
        if (c.u32(base + off) >= 500)
            return c.bad(section, record, base + off);
    return true;
}

// Runs the per-record check first, then the rules between records. These are a unique index, the
// player at record 0, one ship per port, and references that name held ships.
bool check_ships(Check &c, const Counts &n, bool jump)
{
    // A jump-scope check reads only the player's record at 0.
    const uint32_t count = jump ? 1 : n.ships;
    for (uint32_t i = 0; i < count; ++i)
        if (!check_ship(c, n, i))
            return false;
    // Record 0 must be the player: index 0, type 0 and player flag 1.
    const uint32_t p = SV_SHIPS;
    if (c.u32(p + SVR_INDEX) != 0)
        return c.bad("ships", 0, p + SVR_INDEX);
    if (c.u32(p + SVR_TYPE) != 0)
        return c.bad("ships", 0, p + SVR_TYPE);
    if (c.u32(p + SVR_PLAYER) != 1)
        return c.bad("ships", 0, p + SVR_PLAYER);
    if (jump)
        return true;
    // Records past the count, up to the section's 1000-record room, must be clear.
    if (!zero_region(c, "ships", static_cast<int32_t>(n.ships), p + n.ships * SV_SHIP_SIZE,
                     (1000 - n.ships) * SV_SHIP_SIZE))
        return false;
    // Marks each held ship index, for the reference pass that follows.
    bool held[500] = {};
    // Indexed by station, then port, within the 30 by 36 bounds.
    bool port_taken[30][36] = {};
    for (uint32_t i = 0; i < n.ships; ++i) {
        const uint32_t b = p + i * SV_SHIP_SIZE;
        const uint32_t idx = c.u32(b + SVR_INDEX);
        // Index 0 belongs only to record 0, and any repeated index is rejected.
        if (held[idx] || (i > 0 && idx == 0))
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_INDEX);
        held[idx] = true;
        if (i > 0 && c.u32(b + SVR_PLAYER) != 0)
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_PLAYER);
        const uint8_t mode = c.img[b + SVR_MODE];
        // Only the modes that hold a port claim it; an undocking ship may already have freed its own.
        if (mode >= 33 && mode <= 36) {
            // Station and port for modes 33 to 36 were required to be non-negative in check_ship.
            bool &taken = port_taken[c.i32(b + SVR_STATION)][c.i32(b + SVR_PORT)];
            if (taken)
                return c.bad("ships", static_cast<int32_t>(i), b + SVR_PORT);
            taken = true;
        }
    }
    // References between records name ships the file holds.
    for (uint32_t i = 0; i < n.ships; ++i) {
        const uint32_t b = p + i * SV_SHIP_SIZE;
        // A nonzero target kind means the target must be a held ship index.
        if (c.u32(b + SVR_TARGET_KIND) != 0 && !held[c.u32(b + SVR_TARGET)])
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_TARGET);
        // A nonzero word at 2512 means the ship is towing, so its towed index must name a held
        // ship.
        const uint32_t tractor = c.u32(b + 2512);
        if (tractor != 0 && !held[c.u32(b + SVR_TOWED)])
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_TOWED);
        const int32_t escort = c.i32(b + SVR_ESCORT);
        if (escort >= 0 && !held[escort])
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_ESCORT);
    }
    return true;
}

// Slot numbers are unique and below 40. The target check needs every slot marked first, so it runs
// in a second pass.
bool check_missiles(Check &c, const Counts &n)
{
    const char *section = "missiles";
    bool slot_used[40] = {};
    for (uint32_t i = 0; i < n.missiles; ++i) {
        const uint32_t base = SV_MISSILES + i * SV_MISSILE_SIZE;
        const int32_t record = static_cast<int32_t>(i);
        // The missile's slot word sits at the start of its record.
        const uint32_t slot = c.u32(base);
        if (slot >= 40 || slot_used[slot])
            return c.bad(section, record, base);
        slot_used[slot] = true;
        SV_MISSILE_FIELDS(SV_CHECK_FIELD, SV_CHECK_ARRAY)
        if (c.u32(base + 108) >= 20)
            return c.bad(section, record, base + 108);
        if (c.u32(base + 112) >= 500)
            return c.bad(section, record, base + 112);
        if (!zero_region(c, section, record, base + 98, 2))
            return false;
    }
    for (uint32_t i = 0; i < n.missiles; ++i) {
        const uint32_t base = SV_MISSILES + i * SV_MISSILE_SIZE;
        const uint8_t kind = c.img[base + 97];
        const uint32_t target = c.u32(base + 100);
        // Kind 0 aims at a ship index below 500. Kind 6 aims at another missile's slot, which must
        // be one this file uses.
        if ((kind == 0 && target >= 500) || (kind == 6 && (target >= 40 || !slot_used[target])))
            return c.bad(section, static_cast<int32_t>(i), base + 100);
    }
    // Records past the count, up to the room of 200, must be clear.
    return zero_region(c, section, static_cast<int32_t>(n.missiles), SV_MISSILES + n.missiles * SV_MISSILE_SIZE,
                       (200 - n.missiles) * SV_MISSILE_SIZE);
}

// All 30 stations are checked, while planets are checked only up to the status count. The unused
// room of each table must be clear.
bool check_places(Check &c, const Counts &n)
{
    for (uint32_t i = 0; i < 30; ++i) {
        const uint32_t b = SV_STATIONS + i * SV_STATION_SIZE;
        for (uint32_t k = 0; k < 3; ++k)
            if (!std::isfinite(c.f32(b + 4 * k)) || std::fabs(c.f32(b + 4 * k)) >= 1e12f)
                return c.bad("stations", static_cast<int32_t>(i), b + 4 * k);
    }
    // The section has room for 100 stations, and the 70 past the 30 live ones must be clear.
    if (!zero_region(c, "stations", 30, SV_STATIONS + 30 * SV_STATION_SIZE, 70 * SV_STATION_SIZE))
        return false;
    for (uint32_t i = 0; i < n.planets; ++i) {
        const uint32_t b = SV_PLANETS + i * SV_PLANET_SIZE;
        for (uint32_t k = 0; k < 6; ++k)
            if (!std::isfinite(c.f32(b + 4 * k)) || std::fabs(c.f32(b + 4 * k)) >= 1e12f)
                return c.bad("planets", static_cast<int32_t>(i), b + 4 * k);
        // The two angle words of each planet must be below 3600.
        for (uint32_t off : {24u, 28u})
            if (c.u32(b + off) >= 3600)
                return c.bad("planets", static_cast<int32_t>(i), b + off);
        if (!zero_region(c, "planets", static_cast<int32_t>(i), b + 32, 8))
            return false;
    }
    // Planet records past the count, up to 100, must be clear.
    return zero_region(c, "planets", static_cast<int32_t>(n.planets), SV_PLANETS + n.planets * SV_PLANET_SIZE,
                       (100 - n.planets) * SV_PLANET_SIZE);
}

// Each message holds three texts: two of 31 bytes at 0 and 31, and one of 5000 bytes at 88.
bool check_messages(Check &c, const Counts &n)
{
    for (uint32_t i = 0; i < n.messages; ++i) {
        const uint32_t b = SV_MESSAGES + i * SV_MESSAGE_SIZE;
        if (!terminated(c.img + b, 31))
            return c.bad("messages", static_cast<int32_t>(i), b);
        if (!terminated(c.img + b + 31, 31))
            return c.bad("messages", static_cast<int32_t>(i), b + 31);
        if (!terminated(c.img + b + 88, 5000))
            return c.bad("messages", static_cast<int32_t>(i), b + 88);
    }
    // Message records past the count, up to 100, must be clear.
    return zero_region(c, "messages", static_cast<int32_t>(n.messages), SV_MESSAGES + n.messages * SV_MESSAGE_SIZE,
                       (100 - n.messages) * SV_MESSAGE_SIZE);
}

// Bounds the fields of one contract record. The same check serves both the accepted and the
// offered tables.
bool check_mission(Check &c, const char *section, int32_t record, uint32_t b)
{
    const uint32_t kind = c.u32(b), employer = c.u32(b + 4);
    if (kind > 6)
        return c.bad(section, record, b);
    // The employer is 0 or 1, and kinds 5 and 6 require employer 1.
    if (employer > 1 || (kind >= 5 && employer != 1))
        return c.bad(section, record, b + 4);
    if (c.u32(b + 8) > 5)
        return c.bad(section, record, b + 8);
    if (c.u32(b + 16) > 1)
        return c.bad(section, record, b + 16);
    if (!terminated(c.img + b + 20, 31))
        return c.bad(section, record, b + 20);
    if (!terminated(c.img + b + 51, 31))
        return c.bad(section, record, b + 51);
    if (!terminated(c.img + b + 82, 2000))
        return c.bad(section, record, b + 82);
    // The entry count at 2108 may be at most 10. The loop below still bounds all ten entry slots
    // whatever the count.
    if (c.u32(b + 2108) > 10)
        return c.bad(section, record, b + 2108);
    for (uint32_t k = 0; k < 10; ++k) {
        // Each entry is 68 bytes from offset 2180: a ship below 500, a type from a fixed set, two
        // -1-or-index fields, and a value of 6 or less.
        const uint32_t s = b + 2180 + 68 * k;
        if (c.u32(s) >= 500)
            return c.bad(section, record, s);
        const uint32_t t = c.u32(s + 4);
        if (t != 0 && t != 2 && t != 4 && t != 16 && t != 32)
            return c.bad(section, record, s + 4);
        if (c.i32(s + 8) < -1 || c.i32(s + 8) >= 20)
            return c.bad(section, record, s + 8);
        if (c.i32(s + 12) < -1 || c.i32(s + 12) >= 250)
            return c.bad(section, record, s + 12);
        if (c.u32(s + 16) > 6)
            return c.bad(section, record, s + 16);
    }
    return true;
}

// Contract ids are tested over both tables in one index space. Index i maps to accepted record i,
// or to offered record i minus the accepted count, so with 4 accepted, i 6 is offered record 2.
bool check_missions(Check &c, const Counts &n)
{
    for (uint32_t i = 0; i < n.accepted; ++i)
        if (!check_mission(c, "accepted", static_cast<int32_t>(i), SV_ACCEPTED + i * SV_MISSION_SIZE))
            return false;
    for (uint32_t i = 0; i < n.offered; ++i)
        if (!check_mission(c, "offered", static_cast<int32_t>(i), SV_OFFERED + i * SV_MISSION_SIZE))
            return false;
    // Each table has room for 300 records, and the rest past its count must be clear.
    if (!zero_region(c, "accepted", static_cast<int32_t>(n.accepted), SV_ACCEPTED + n.accepted * SV_MISSION_SIZE,
                     (300 - n.accepted) * SV_MISSION_SIZE) ||
        !zero_region(c, "offered", static_cast<int32_t>(n.offered), SV_OFFERED + n.offered * SV_MISSION_SIZE,
                     (300 - n.offered) * SV_MISSION_SIZE))
        return false;
    // Contract ids are unique over both tables.
    const uint32_t total = n.accepted + n.offered;
    for (uint32_t i = 0; i < total; ++i) {
        const uint32_t bi = i < n.accepted ? SV_ACCEPTED + i * SV_MISSION_SIZE
                                           : SV_OFFERED + (i - n.accepted) * SV_MISSION_SIZE;
        for (uint32_t j = 0; j < i; ++j) {
            const uint32_t bj = j < n.accepted ? SV_ACCEPTED + j * SV_MISSION_SIZE
                                               : SV_OFFERED + (j - n.accepted) * SV_MISSION_SIZE;
            // A duplicate is reported on the later record of the pair. With at most 300 contracts
            // this is under 45,000 comparisons.
            if (c.u32(bi + 12) == c.u32(bj + 12))
                return c.bad(i < n.accepted ? "accepted" : "offered",
                             static_cast<int32_t>(i < n.accepted ? i : i - n.accepted), bi + 12);
        }
    }
    return true;
}

// A ship's contract link names an accepted contract and an entry below its ship count.
bool check_contract_links(Check &c, const Counts &n, uint32_t ships)
{
    // Only accepted contracts are searched, so a ship linked to an offered contract's id is
    // rejected.
    for (uint32_t i = 0; i < ships; ++i) {
        const uint32_t b = SV_SHIPS + i * SV_SHIP_SIZE;
        const int32_t id = c.i32(b + SVR_CONTRACT), entry = c.i32(b + SVR_CONTRACT + 4);
        // An id of -1 means the ship is not on a contract.
        if (id == -1)
            continue;
        bool found = false;
        for (uint32_t k = 0; k < n.accepted && !found; ++k) {
            const uint32_t m = SV_ACCEPTED + k * SV_MISSION_SIZE;
            if (c.u32(m + 12) == static_cast<uint32_t>(id)) {
                found = true;
                // The entry must lie within the contract's own entry count, so a count of 3 admits
                // entries 0 to 2.
                if (entry < 0 || static_cast<uint32_t>(entry) >= c.u32(m + 2108))
                    return c.bad("ships", static_cast<int32_t>(i), b + SVR_CONTRACT + 4);
            }
        }
        if (!found)
            return c.bad("ships", static_cast<int32_t>(i), b + SVR_CONTRACT);
    }
    return true;
}

// Squadron entries must name held ships, and window records are bounded. A docked screen must
// match the player ship's state.
bool check_rest(Check &c, const Counts &n)
{
    // Built from the first word of each live ship record.
    bool held[500] = {};
    for (uint32_t i = 0; i < n.ships; ++i)
        held[c.u32(SV_SHIPS + i * SV_SHIP_SIZE)] = true;
    // Each squadron entry is a ship, a value of 6 or less, a value of 20 or less, and a flag.
    for (uint32_t i = 0; i < n.squadron; ++i) {
        const uint32_t b = SV_SQUADRON + i * SV_SQUAD_SIZE;
        if (c.u32(b) >= 500 || !held[c.u32(b)])
            return c.bad("squadron", static_cast<int32_t>(i), b);
        if (c.u32(b + 4) > 6)
            return c.bad("squadron", static_cast<int32_t>(i), b + 4);
        if (c.u32(b + 8) > 20)
            return c.bad("squadron", static_cast<int32_t>(i), b + 8);
        if (c.u32(b + 12) > 1)
            return c.bad("squadron", static_cast<int32_t>(i), b + 12);
    }
    if (!zero_region(c, "squadron", static_cast<int32_t>(n.squadron), SV_SQUADRON + n.squadron * SV_SQUAD_SIZE,
                     (100 - n.squadron) * SV_SQUAD_SIZE))
        return false;
    // A window has a kind of 4 or less, a title with a terminator within 80 bytes, and two flags
    // at 112 and 116.
    for (uint32_t i = 0; i < n.windows; ++i) {
        const uint32_t b = SV_WINDOWS + i * SV_WINDOW_SIZE;
        if (c.u32(b) > 4)
            return c.bad("windows", static_cast<int32_t>(i), b);
        if (!terminated(c.img + b + 4, 80))
            return c.bad("windows", static_cast<int32_t>(i), b + 4);
        for (uint32_t off : {112u, 116u})
            if (c.u32(b + off) > 1)
                return c.bad("windows", static_cast<int32_t>(i), b + off);
    }
    if (!zero_region(c, "windows", static_cast<int32_t>(n.windows), SV_WINDOWS + n.windows * SV_WINDOW_SIZE,
                     (200 - n.windows) * SV_WINDOW_SIZE))
        return false;
    // A docked screen needs the player docked at a port or landed at a city.
    const uint32_t screen = c.u32(SV_STATUS + SVS_SCREEN);
    if (screen == 8 || screen == 11) {
        const uint8_t mode = c.img[SV_SHIPS + SVR_MODE];
        // Screens 8 and 11 require the player in mode 36 with a station and port, or in mode 55
        // with a city.
        const bool docked = mode == 36 && c.i32(SV_SHIPS + SVR_STATION) >= 0 && c.i32(SV_SHIPS + SVR_PORT) >= 0;
        const bool landed = mode == 55 && c.i32(SV_SHIPS + SVR_LAND_CITY) >= 0;
        if (!docked && !landed)
            return c.bad("status", -1, SV_STATUS + SVS_SCREEN);
    }
    return true;
}

} // namespace

// The name must end within its room and hold at least one character. Each character is a letter, a
// digit, space, underscore or hyphen. With a room of 31, names run from 1 to 30 characters.
bool sv_valid_design_name(const uint8_t *name, size_t room)
{
    size_t len = 0;
    while (len < room && name[len])
        ++len;
    if (len == 0 || len >= room)
        return false;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t ch = name[i];
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == ' ' || ch == '_' || ch == '-';
        if (!ok)
            return false;
    }
    return true;
}

/*
==================
sv_check_image

Sections are read only at their fixed offsets, each record within its section's room, so no
value of the file decides where the check reads.
==================
*/
int sv_check_image(const uint8_t *image, size_t size, const SVT_limits &limits, SVE_scope scope, SVT_fault *fault)
{
    SVT_fault spare = {};
    // A spare fault lets callers pass no fault record. The fault starts as "file" with the image
    // size as its value, and that is what a size or version refusal reports.
    Check c = {image, size, fault ? fault : &spare};
    *c.fault = {"file", -1, 0, static_cast<uint32_t>(size)};
    // A preview needs only enough bytes to cover the thumbnail, plus the version, header and
    // directory entry, and a sound thumbnail.
    if (scope == SV_SCOPE_PREVIEW) {
        if (size < SV_THUMB + SV_THUMB_ROOM)
            return SV_BAD_SIZE;
        if (c.u32(0) != SV_VERSION)
            return SV_BAD_VERSION;
        return check_header(c, limits, true) && check_thumbnail(c) ? SV_SOUND : SV_DAMAGED;
    }
    // A full or jump check needs the image's exact size, and every fixed offset below depends on
    // it.
    if (size != SV_IMAGE_SIZE)
        return SV_BAD_SIZE;
    if (c.u32(0) != SV_VERSION)
        return SV_BAD_VERSION;
    Counts n = {};
    const bool jump = scope == SV_SCOPE_JUMP;
    // The order of these steps is required. Status fills the counts and designs fills the design
    // counts, and check_ship reads both.
    if (!check_header(c, limits, false) || !check_status(c, n, jump) || !check_designs(c, limits, n))
        return SV_DAMAGED;
    if (!check_ships(c, n, jump) || !check_messages(c, n) || !check_missions(c, n))
        return SV_DAMAGED;
    // A jump check follows links only from the player's ship, to match what check_ships read.
    if (!check_contract_links(c, n, jump ? 1 : n.ships))
        return SV_DAMAGED;
    if (jump)
        return SV_SOUND;
    if (!check_missiles(c, n) || !check_places(c, n) || !check_rest(c, n))
        return SV_DAMAGED;
    // The optional planet-count callback compares the expected planets for the star and arrival
    // with the stored count. The comma expression records the fault and then returns SV_DAMAGED.
    if (limits.planet_count) {
        const uint32_t want = limits.planet_count(c.u32(SV_STATUS + SVS_STAR), c.u32(SV_STATUS + SVS_ARRIVAL));
        if (want != n.planets)
            return c.bad("status", -1, SV_STATUS + SVS_PLANETS), SV_DAMAGED;
    }
    return SV_SOUND;
}
