// Design records as stored: the byte images of the flown design and the template, the template
// files, their checks and categories, and the hand-over of a loaded design for play.
#include "shipdesign/shipdesign.h"

#include "base/file.h"
#include "base/log.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "ui/ui.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

SDSHT_ship_temp sdsh_ship_temp;

// clang-format off
const WNT_list_item sdsh_ship_types[SDSH_SHIP_TYPES] = {
    {"Small Fighter", 0}, {"Small Tailed Fighter", 1}, {"Large Single Fuselage Freighter", 2},
    {"Large Atmospheric Freighter", 3}, {"Battleship", 4}, {"Large Tailed Atmospheric Freighter", 5},
    {"Train", 6}, {"Large Triple Hull Freighter", 7}, {"Small Fighter+2 Wing Engines", 8},
    {"Small Fighter+4 Wing Engines", 9}, {"Small Tailed Fighter+2 Wing Engines", 10},
    {"Large Atmos Freighter+2 Wing Engines", 11}, {"Large Atmos Freighter+4 Wing Engines", 12},
    {"Tailed Atmos Freighter+2 Wing Engines", 13}, {"Small Fin Winged Fighter", 14},
    {"Small Fin Winged Fighter+2 Wing Engines", 15}, {"Small Fin Winged Fighter+4 Wing Engines", 16},
    {"Small Counter Rotor Fighter", 17}, {"Small Counter Rotor Fighter + Wings", 18},
    {"Small Rotor Fighter", 19}, {"Small Rotor Fighter + Wings", 20},
    {"Small 2 Wing Flapping Fighter", 21}, {"Small 2 Wing Flapping Fighter + Wings", 22},
    {"Small 4 Wing Flapping Fighter", 23}, {"Small 4 Wing Flapping Fighter + Wings", 24},
    {"Large Fin Winged Freighter", 25}, {"Large Fin Winged Freighter+2 Engines", 26},
    {"Large Fin Winged Freighter+4 Engines", 27}, {"Small 2 Wing Jointed Flap Fighter", 28},
    {"Small 2 Wing Jointed Flap Fighter+Wings", 29}, {"Large Triple Hull C-Rotor Freighter", 30},
    {"Large Triple Hull Rotor Freighter", 31}, {"Large Counter Rotor Freighter", 32},
    {"Large Counter Rotor Freighter + Wings", 33}, {"Large Rotor Freighter", 34},
    {"Large Rotor Freighter + Wings", 35}, {"Large 2 Wing Flapping Freighter", 36},
    {"Large 2 Wing Flapping Freighter + Wings", 37}, {"Large 4 Wing Flapping Freighter", 38},
    {"Large 4 Wing Flapping Freighter + Wings", 39}, {"Large 2 Wing Joint Flap Freighter", 40},
    {"Large 2 Wing Joint Flap Freighter+Wings", 41}, {"Battleship", 42},
    {"Counter-Rotor Battleship", 43}, {"Rotor Battleship", 44},
};
// clang-format on

namespace {

struct SDSHT_name_table {
    char rows[SDSH_COMP_TYPE_NAMES][31];
};

constexpr void sdsh_put_name(SDSHT_name_table &t, int row, const char *text)
{
    for (char &c : t.rows[row])
        c = 0;
    for (int i = 0; i < 30 && text[i]; ++i)
        t.rows[row][i] = text[i];
}

constexpr SDSHT_name_table sdsh_build_comp_names()
{
    SDSHT_name_table t{};
    for (int r = 0; r < SDSH_COMP_TYPE_NAMES; ++r)
        sdsh_put_name(t, r, "UNKNOWN         ");
    struct Named {
        int first, last;
        const char *text;
    };
    constexpr Named named[] = {
        {1, 1, "UNKNOWN"}, {2, 2, "Engine Cowling"}, {3, 3, "Engine Mounting"},
        {4, 4, "Fuselage"}, {5, 5, "Neck"}, {6, 6, "Cockpit"}, {7, 7, "Upper Tail"},
        {8, 8, "Lower Tail"}, {9, 9, "Bridge"}, {10, 10, "Top Wing"}, {11, 11, "Bottom Wing"},
        {12, 12, "Front Upper Leg"}, {13, 13, "Front Lower Leg"}, {14, 14, "Front Foot"},
        {15, 15, "Rear Upper Leg"}, {16, 16, "Rear Lower Leg"}, {17, 17, "Back Foot"},
        {18, 18, "Fin"}, {19, 19, "Fin Mounted Wing"}, {20, 22, "Rotor"},
        {23, 26, "Flapping Wing"}, {100, 100, "Engine"}, {101, 101, "Engine (Booster)"},
        {102, 102, "Engine (Retro)"}, {140, 140, "Thrust Normal"},
        {141, 141, "Thrust Booster"}, {142, 142, "Thrust Retro"},
    };
    for (const Named &n : named)
        for (int r = n.first; r <= n.last; ++r)
            sdsh_put_name(t, r, n.text);
    for (int c = 0; c < 9; ++c) {
        sdsh_put_name(t, 120 + c, "Light Cannon C-1");
        t.rows[120 + c][15] = static_cast<char>('1' + c);
        sdsh_put_name(t, 130 + c, "Heavy Cannon C-1");
        t.rows[130 + c][15] = static_cast<char>('1' + c);
    }
    return t;
}

constexpr SDSHT_name_table sdsh_comp_names_table = sdsh_build_comp_names();

struct SDSHT_mount_name_table {
    char rows[SDSH_MOUNT_TYPE_NAMES][31];
};

constexpr SDSHT_mount_name_table sdsh_build_mount_names()
{
    SDSHT_mount_name_table t{};
    const char *const kinds[3] = {" Gun Mount", " Turret", " Plasma Mount"};
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 9; ++c) {
            char *row = t.rows[10 * k + c];
            const char head[] = "Class ";
            int n = 0;
            for (int i = 0; head[i]; ++i)
                row[n++] = head[i];
            row[n++] = static_cast<char>('1' + c);
            for (int i = 0; kinds[k][i]; ++i)
                row[n++] = kinds[k][i];
        }
        const char none[] = "NONE";
        for (int i = 0; none[i]; ++i)
            t.rows[10 * k + 9][i] = none[i];
    }
    return t;
}

constexpr SDSHT_mount_name_table sdsh_mount_names_table = sdsh_build_mount_names();

} // namespace

const char (*const sdsh_comp_type_names)[31] = sdsh_comp_names_table.rows;
const char (*const sdsh_mount_type_names)[31] = sdsh_mount_names_table.rows;

// Names form file paths, so they keep to letters, digits, '_' and '-'.
bool sdsh_name_valid(const char *name)
{
    size_t n = std::strlen(name);
    if (n > static_cast<size_t>(SDSH_NAME_MAX))
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

/*
==================
sdsh_design_path

The path of a design's template. Names come from saves and the screens' text fields as well as
from the game; only a name of the template alphabet is put into a path.
==================
*/
bool sdsh_design_path(const char *name, char *path, size_t size)
{
    if (!name || !sdsh_name_valid(name))
        return false;
    int n = std::snprintf(path, size, "ship_temps/sdsh_%s.temp", name);
    return n > 0 && static_cast<size_t>(n) < size;
}

namespace {

/* ---- one field list for both directions ---- */

struct SDSHT_io {
    uint8_t *bytes;
    size_t pos;
    bool writing;
    uint32_t not_finite = 0; // numbers read that are infinite or NaN, each read as 0
};

// Of the last template image read; a template file holding any is refused.
uint32_t sdsh_not_finite_read = 0;

void sdsh_io(SDSHT_io &io, uint32_t &v)
{
    uint8_t *b = io.bytes + io.pos;
    if (io.writing) {
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(v >> (8 * i));
    } else {
        v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    io.pos += 4;
}

void sdsh_io(SDSHT_io &io, int32_t &v)
{
    uint32_t u = static_cast<uint32_t>(v);
    sdsh_io(io, u);
    v = static_cast<int32_t>(u);
}

void sdsh_io(SDSHT_io &io, float &v)
{
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    sdsh_io(io, u);
    std::memcpy(&v, &u, 4);
    // The builders scale and revolve every number: one NaN gives vertices no bounding sphere covers.
    if (!io.writing && !std::isfinite(v)) {
        v = 0.0f;
        ++io.not_finite;
    }
}

void sdsh_io(SDSHT_io &io, uint16_t &v)
{
    uint8_t *b = io.bytes + io.pos;
    if (io.writing) {
        b[0] = static_cast<uint8_t>(v);
        b[1] = static_cast<uint8_t>(v >> 8);
    } else {
        v = static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    io.pos += 2;
}

void sdsh_io(SDSHT_io &io, uint8_t &v)
{
    if (io.writing)
        io.bytes[io.pos] = v;
    else
        v = io.bytes[io.pos];
    io.pos += 1;
}

void sdsh_io(SDSHT_io &io, char &v)
{
    uint8_t u = static_cast<uint8_t>(v);
    sdsh_io(io, u);
    v = static_cast<char>(u);
}

template <class T, size_t N> void sdsh_io(SDSHT_io &io, T (&a)[N])
{
    for (T &v : a)
        sdsh_io(io, v);
}

// Reserved bytes are written as zero and read as zero, whatever the record or file held.
template <class T, size_t N> void sdsh_io_reserved(SDSHT_io &io, T (&a)[N])
{
    std::memset(a, 0, sizeof a);
    if (io.writing)
        std::memset(io.bytes + io.pos, 0, sizeof a);
    io.pos += sizeof a;
}

void sdsh_io(SDSHT_io &io, SDT_cylinder_def &c)
{
    if (io.writing)
        sd_write_cylinder_def(&c, io.bytes + io.pos);
    else
        sd_read_cylinder_def(io.bytes + io.pos, &c);
    io.pos += sizeof(SDT_cylinder_def);
}

void sdsh_io(SDSHT_io &io, SDT_wing_def &w)
{
    if (io.writing)
        sd_write_wing_def(&w, io.bytes + io.pos);
    else
        sd_read_wing_def(io.bytes + io.pos, &w);
    io.pos += sizeof(SDT_wing_def);
}

void sdsh_io(SDSHT_io &io, SDSHT_weapon_pos &w)
{
    sdsh_io(io, w.kind);
    sdsh_io(io, w.row);
    sdsh_io(io, w.pos);
    sdsh_io(io, w.mount);
    sdsh_io(io, w.weapon);
}

void sdsh_io(SDSHT_io &io, SDSHT_ship_comp &c)
{
    sdsh_io(io, c.pos);
    sdsh_io(io, c.world);
    sdsh_io(io, c.angle);
    sdsh_io(io, c.model);
    sdsh_io(io, c.size);
    sdsh_io_reserved(io, c.reserved);
    sdsh_io(io, c.type);
    sdsh_io(io, c.scale);
    sdsh_io(io, c.damage);
    sdsh_io(io, c.max_damage);
}

void sdsh_io(SDSHT_io &io, SDSHT_gear_state &g)
{
    sdsh_io(io, g.present);
    sdsh_io(io, g.upper_rest);
    sdsh_io(io, g.lower_rest);
    sdsh_io(io, g.upper_length);
    sdsh_io(io, g.lower_length);
    sdsh_io(io, g.extension);
    sdsh_io(io, g.full_extension);
}

void sdsh_io(SDSHT_io &io, SDSHT_ship_design &d)
{
    sdsh_io(io, d.ship_type);
    sdsh_io(io, d.name);
    sdsh_io(io, d.max_velocity);
    sdsh_io(io, d.max_acceleration);
    sdsh_io(io, d.max_deceleration);
    sdsh_io(io, d.max_rotation);
    sdsh_io(io, d.cargo_capacity);
    sdsh_io(io, d.cockpit);
    sdsh_io(io, d.radius);
    sdsh_io(io, d.thrust_ids);
    sdsh_io(io, d.weapons);
    sdsh_io(io, d.comp_count);
    sdsh_io(io, d.comps);
    sdsh_io(io, d.skin_choices);
    sdsh_io(io, d.skin);
    sdsh_io(io, d.gear);
    sdsh_io(io, d.anim_angle);
    sdsh_io(io, d.style);
    sdsh_io_reserved(io, d.reserved);
}

void sdsh_io(SDSHT_io &io, SDSHT_canopy &c)
{
    sdsh_io(io, c.type);
    sdsh_io(io, c.offset);
    sdsh_io(io, c.length);
    sdsh_io(io, c.height_length);
    sdsh_io(io, c.width);
    sdsh_io(io, c.height);
    sdsh_io(io, c.text_row);
}

void sdsh_io(SDSHT_io &io, SDSHT_engine_part &e)
{
    sdsh_io(io, e.present);
    sdsh_io(io, e.radius);
    sdsh_io(io, e.length);
    sdsh_io(io, e.model_radius);
    sdsh_io(io, e.model);
    sdsh_io(io, e.max_damage);
}

void sdsh_io(SDSHT_io &io, SDSHT_engine &e)
{
    sdsh_io(io, e.kind);
    sdsh_io(io, e.engines);
    sdsh_io(io, e.boosters);
    sdsh_io(io, e.cowl_x);
    sdsh_io(io, e.cowl_low);
    sdsh_io(io, e.cowl_up);
    sdsh_io(io, e.pos);
    sdsh_io(io, e.mount_end_z);
    sdsh_io_reserved(io, e.reserved);
    sdsh_io(io, e.cowling);
    sdsh_io(io, e.mounting);
    sdsh_io(io, e.engine_comps);
    sdsh_io(io, e.booster_comps);
}

void sdsh_io(SDSHT_io &io, SDSHT_retro_engine &r)
{
    sdsh_io(io, r.kind);
    sdsh_io(io, r.radius);
    sdsh_io(io, r.length);
    sdsh_io(io, r.model_radius);
    sdsh_io_reserved(io, r.reserved);
    sdsh_io(io, r.model);
    sdsh_io(io, r.pos);
    sdsh_io(io, r.offset);
    sdsh_io(io, r.comp);
    sdsh_io(io, r.max_damage);
}

void sdsh_io(SDSHT_io &io, SDSHT_foot &f)
{
    sdsh_io(io, f.pos);
    sdsh_io(io, f.comp);
    sdsh_io(io, f.max_damage);
    sdsh_io(io, f.size);
    sdsh_io(io, f.length);
    sdsh_io(io, f.width);
    sdsh_io(io, f.height);
    sdsh_io(io, f.z_offset);
    sdsh_io(io, f.type);
    sdsh_io_reserved(io, f.reserved);
}

void sdsh_io(SDSHT_io &io, SDSHT_gear &g)
{
    sdsh_io(io, g.present);
    sdsh_io(io, g.upper);
    sdsh_io(io, g.lower);
    sdsh_io(io, g.foot);
}

void sdsh_io(SDSHT_io &io, SDSHT_ship_temp &t)
{
    uint32_t head = 0;
    sdsh_io(io, head); // reserved
    t.reserved0 = 0;
    sdsh_io(io, t.ship_type);
    sdsh_io(io, t.design);
    sdsh_io(io, t.colour_scheme);
    sdsh_io(io, t.radius);
    sdsh_io(io, t.segments);
    sdsh_io(io, t.z_offset);
    sdsh_io(io, t.tail_flip);
    sdsh_io_reserved(io, t.reserved1);
    sdsh_io(io, t.thrust_ids);
    sdsh_io(io, t.canopy);
    sdsh_io_reserved(io, t.reserved2);
    sdsh_io(io, t.style);
    sdsh_io(io, t.canopy_words);
    sdsh_io_reserved(io, t.reserved3);
    sdsh_io(io, t.engine_parts);
    sdsh_io(io, t.engines);
    sdsh_io(io, t.retros);
    sdsh_io(io, t.fuselage1);
    sdsh_io(io, t.upper_tail);
    sdsh_io(io, t.lower_tail);
    sdsh_io(io, t.neck);
    sdsh_io(io, t.cockpit);
    sdsh_io(io, t.bridge);
    sdsh_io(io, t.gear);
    sdsh_io(io, t.fuselage2);
    sdsh_io(io, t.fuselage3);
    sdsh_io(io, t.fuselage4);
    sdsh_io(io, t.spare);
    sdsh_io(io, t.wings);
}

void sdsh_check_fins(SDT_fin_def *fins)
{
    for (int k = 0; k < 2; ++k)
        if (fins[k].mode != 0 && (fins[k].rect_table != 0 || fins[k].rect_row > 17))
            fins[k].mode = 0;
}

void sdsh_check_cylinder(SDT_cylinder_def *cyl)
{
    if (cyl->type == SDSH_ABSENT)
        return;
    if (cyl->segments < 3)
        cyl->segments = 3;
    if (cyl->segments > 20)
        cyl->segments = 20;
    sdsh_check_fins(cyl->fins);
}

enum SDSHT_read_status { SDSH_READ_OK, SDSH_READ_UNOPENED, SDSH_READ_SHORT, SDSH_READ_REFUSED };

// Reads and checks a template file into the working template. The models the template owned
// are freed first; a short or refused file leaves a fresh design of the chosen type.
SDSHT_read_status sdsh_read_temp_file(const char *path, bool with_errno, uint32_t *raw_type)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        if (with_errno)
            LOG_ERROR("Unable to open File %s due to %d", path, errno);
        else
            LOG_ERROR("Unable to open File %s", path);
        return SDSH_READ_UNOPENED;
    }
    sdsh_delete_ship_pd_ids(&sdsh_ship_temp.design);
    std::vector<uint8_t> bytes(SDSH_TEMP_BYTES);
    errno = 0;
    size_t items = std::fread(bytes.data(), SDSH_TEMP_BYTES, 1, fp);
    SDSHT_read_status status = SDSH_READ_OK;
    if (items != 1) {
        int err = errno;
        LOG_ERROR("Error loading File %s ( Items read %d pos %d) : Error  - %s", path,
                  static_cast<int>(items), static_cast<int>(std::ftell(fp)),
                  ut_read_error_text(fp, err));
        status = SDSH_READ_SHORT;
    } else {
        sdsh_read_ship_temp(bytes.data(), &sdsh_ship_temp);
        *raw_type = sdsh_ship_temp.ship_type;
        if (sdsh_not_finite_read) {
            LOG_ERROR("Damaged Ship File %s : %u numbers not finite", path, sdsh_not_finite_read);
            status = SDSH_READ_REFUSED;
        } else if (!sdsh_check_ship_temp(&sdsh_ship_temp)) {
            LOG_ERROR("Damaged Ship File %s", path);
            status = SDSH_READ_REFUSED;
        }
    }
    if (std::fclose(fp) != 0)
        LOG_ERROR("Unable to close File %s", path);
    if (status != SDSH_READ_OK)
        sdsh_create_ship();
    return status;
}

} // namespace

/*
==================
sdsh_write_ship_design / sdsh_read_ship_design

The flown design as templates, the ship database and saved games store it.
==================
*/
void sdsh_write_ship_design(const SDSHT_ship_design *design, uint8_t out[sizeof(SDSHT_ship_design)])
{
    SDSHT_ship_design copy = *design;
    SDSHT_io io{out, 0, true};
    sdsh_io(io, copy);
}

void sdsh_read_ship_design(const uint8_t in[sizeof(SDSHT_ship_design)], SDSHT_ship_design *design)
{
    SDSHT_io io{const_cast<uint8_t *>(in), 0, false};
    sdsh_io(io, *design);
}

/*
==================
sdsh_write_ship_temp / sdsh_read_ship_temp

The template file's image. Reading drops what belongs to the run that wrote it: the model ids
(65535) and the colour-scheme reference, which the rebuild sets again.
==================
*/
void sdsh_write_ship_temp(const SDSHT_ship_temp *temp, uint8_t out[SDSH_TEMP_BYTES])
{
    auto copy = std::make_unique<SDSHT_ship_temp>(*temp);
    SDSHT_io io{out, 0, true};
    sdsh_io(io, *copy);
}

void sdsh_read_ship_temp(const uint8_t in[SDSH_TEMP_BYTES], SDSHT_ship_temp *temp)
{
    SDSHT_io io{const_cast<uint8_t *>(in), 0, false};
    sdsh_io(io, *temp);
    sdsh_not_finite_read = io.not_finite;
    for (SDSHT_ship_comp &c : temp->design.comps)
        c.model = SDSH_NO_MODEL;
    temp->colour_scheme = 0;
}

/*
==================
sdsh_check_ship_temp

Every template file is outside input: the rebuild indexes tables and lathes with what it holds.
An unknown ship type refuses the file; everything else is clamped into the range the builders
were written for.
==================
*/
bool sdsh_check_ship_temp(SDSHT_ship_temp *temp)
{
    if (temp->ship_type >= static_cast<uint32_t>(SDSH_SHIP_TYPES))
        return false;
    SDSHT_ship_design &d = temp->design;
    d.name[SDSH_NAME_MAX] = '\0';
    if (!sdsh_name_valid(d.name))
        return false;
    if (temp->segments < 3)
        temp->segments = 3;
    if (temp->segments > 20)
        temp->segments = 20;
    if (temp->style > 2)
        temp->style = 0;
    if (temp->canopy.text_row > 7)
        temp->canopy.text_row = 0;
    for (SDT_cylinder_def *cyl : {&temp->fuselage1, &temp->upper_tail, &temp->lower_tail,
                                  &temp->neck, &temp->cockpit, &temp->bridge, &temp->fuselage2,
                                  &temp->fuselage3, &temp->fuselage4})
        sdsh_check_cylinder(cyl);
    for (SDSHT_gear &g : temp->gear) {
        if (g.present != 0)
            continue;
        sdsh_check_cylinder(&g.upper);
        sdsh_check_cylinder(&g.lower);
    }
    // The cluster builders set up the cowling and mounting blocks themselves.
    for (SDSHT_engine &e : temp->engines) {
        e.engines = 0;
        e.boosters = 0;
        std::memset(e.engine_comps, 0, sizeof e.engine_comps);
        std::memset(e.booster_comps, 0, sizeof e.booster_comps);
    }
    for (SDT_wing_def &w : temp->wings) {
        if (w.wing_type > 7)
            w.wing_type = SDSH_ABSENT;
        sdsh_check_fins(w.fins);
    }
    if (d.comp_count > static_cast<uint32_t>(SDSH_MAX_COMPS))
        d.comp_count = SDSH_MAX_COMPS;
    for (SDSHT_weapon_pos &w : d.weapons) {
        if (w.mount >= d.comp_count)
            w.mount = SDSH_NONE16;
        if (w.weapon >= d.comp_count)
            w.weapon = SDSH_NONE16;
    }
    return true;
}

/*
==================
sdsh_det_ship_category

The bit by which the system ship lists sort a design; a non-zero style moves the small, large
and battleship types to their alternative bits.
==================
*/
uint32_t sdsh_det_ship_category(uint32_t ship_type, uint32_t style)
{
    switch (ship_type) {
    case 2: case 7: case 30: case 31:
        return 1;
    case 3: case 5: case 11: case 12: case 13: case 25: case 26: case 27:
    case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40: case 41:
        return style ? 16 : 2;
    case 4: case 42: case 43: case 44:
        return style ? 64 : 8;
    case 6:
        return SDSH_ABSENT;
    default:
        break;
    }
    if (ship_type < static_cast<uint32_t>(SDSH_SHIP_TYPES))
        return style ? 32 : 4;
    return SDSH_ABSENT;
}

/*
==================
sdsh_save_ship

Writes the working template under the name through a temporary file, so a failed write never
leaves a short template behind. A name that cannot form a safe path is refused. A file that
cannot be opened is logged ("Unable to open File") like every other failed step, so a design
that was not saved is never taken for saved.
==================
*/
int sdsh_save_ship(const char *name)
{
    char path[128];
    if (!name || !name[0] || !sdsh_design_path(name, path, sizeof path)) {
        LOG_ERROR("Unable to save Ship : invalid name %s", ut_log_text(name).text);
        return 1;
    }
    std::vector<uint8_t> bytes(SDSH_TEMP_BYTES);
    sdsh_write_ship_temp(&sdsh_ship_temp, bytes.data());
    return ut_save_file(path, bytes.data(), bytes.size()) == 0 ? 0 : 1;
}

/*
==================
sdsh_load_ship

Reads the named template into the working template; models are not built. A missing file keeps
the template as it was; a short or damaged one leaves a fresh design of the "SHIP TYPE" choice.
==================
*/
int sdsh_load_ship(const char *name)
{
    LOG_TRACE("Loading Ship %s", name ? name : "");
    char path[128];
    if (!sdsh_design_path(name, path, sizeof path)) {
        LOG_ERROR("Unable to open File ship_temps/sdsh_%s.temp", ut_log_text(name).text);
        return 1;
    }
    uint32_t raw_type = 0;
    switch (sdsh_read_temp_file(path, false, &raw_type)) {
    case SDSH_READ_OK:
        return 0;
    case SDSH_READ_UNOPENED:
        return 1;
    default:
        return 2;
    }
}

/*
==================
sdsh_det_ship_file_char

The category bits, style and name of a template file. A file that cannot be read whole, or
that the checks refuse, is reported as no category so that it never enters a ship list. A close
that fails after a whole read is logged, but the bytes read stand, so the file is classified
as any other.
==================
*/
void sdsh_det_ship_file_char(const char *path, char *name, uint32_t *category, uint32_t *style)
{
    *category = SDSH_ABSENT;
    if (style)
        *style = SDSH_ABSENT;
    uint32_t raw_type = 0;
    SDSHT_read_status status = sdsh_read_temp_file(path, true, &raw_type);
    if (status == SDSH_READ_UNOPENED || status == SDSH_READ_SHORT)
        return;
    if (raw_type >= static_cast<uint32_t>(SDSH_SHIP_TYPES)) {
        LOG_ERROR("Unrecognised Ship Type %s", path);
        return;
    }
    if (status != SDSH_READ_OK)
        return;
    if (style)
        *style = sdsh_ship_temp.style;
    *category = sdsh_det_ship_category(sdsh_ship_temp.ship_type, sdsh_ship_temp.style);
    if (name)
        std::memcpy(name, sdsh_ship_temp.design.name, sizeof sdsh_ship_temp.design.name);
}

/*
==================
sdsh_load_ship_design

Turns the named template into a finished flown design in the caller's record. The copy owns
the models afterwards; the template's ids are cleared so that its next build frees nothing of
them.
==================
*/
void sdsh_load_ship_design(const char *name, SDSHT_ship_design *design)
{
    sdsh_load_ship(name);
    SDSHT_ship_temp &t = sdsh_ship_temp;
    for (int i = 0; i < 14; ++i)
        t.design.skin_choices[i] = static_cast<int32_t>(SDSH_FIRST_SKIN_SLOT) + i;
    sdsh_create_ship_from_temp(&t);
    sdsh_set_comp_max_damage(&t);
    sdsh_det_cargo_capacity(&t);
    *design = t.design;
    design->ship_type = static_cast<uint8_t>(t.ship_type);
    for (SDSHT_ship_comp &c : t.design.comps)
        c.model = SDSH_NO_MODEL;
}

/*
==================
sdsh_delete_ship_pd_ids

Frees the models a design owns. Catalogue weapons and the shared flames belong to everyone, and
only ids inside the Poly Table are touched: a restored id may come from another run.
==================
*/
void sdsh_delete_ship_pd_ids(SDSHT_ship_design *design)
{
    for (SDSHT_ship_comp &c : design->comps) {
        uint32_t id = c.model;
        bool shared = id == SDSH_NO_MODEL || id == SDSH_ABSENT ||
                      id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE);
        for (const SDWDT_gun &g : sdwd_guns)
            shared = shared || g.model == id;
        for (const SDWDT_beam_weapon &b : sdwd_beam_weapons)
            shared = shared || b.model == id;
        for (uint32_t t : sd_thrust_pd_ids)
            shared = shared || t == id;
        if (!shared && sp_poly_table && sp_poly_table[id].model) {
            sp_poly_table[id].model->vertex_count = 0;
            sp_poly_table[id].model = nullptr;
        }
        c.model = SDSH_NO_MODEL;
    }
}

/*
==================
sdsh_load_ships

The start-up step of the ship lists; listing and loading the designs belong to the ship
database.
==================
*/
void sdsh_load_ships()
{
    ut_diag("\n\nLOADING SHIPS");
}
