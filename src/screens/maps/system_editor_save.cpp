// Writes the system shown in the system editor as a star-system description file.
#include "galaxy/galaxy.h"
#include "base/log.h"
#include "geometry/geometry.h"
#include "systems/systems.h"
#include "screens/screens.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The open file and whether any write failed, so that a damaged file never replaces a good one.
struct GLEDSVT_file {
    FILE *fp;
    bool failed;
};

} // namespace

static void gledsv_print(GLEDSVT_file *file, const char *format, ...) UT_PRINTF(2);

static void gledsv_print(GLEDSVT_file *file, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    if (std::vfprintf(file->fp, format, args) < 0)
        file->failed = true;
    va_end(args);
}

// A statement's line: the keyword padded so that the value begins in column 25.
static void gledsv_keyword(GLEDSVT_file *file, const char *keyword)
{
    gledsv_print(file, "\n%-24s", keyword);
}

// Whole numbers of a float, saturated where an edited value would not fit.
static int gledsv_whole(float value)
{
    if (!(value > -2147483648.0f))
        return value < 0.0f ? -2147483647 - 1 : 0;
    if (value >= 2147483648.0f)
        return 2147483647;
    return static_cast<int>(value);
}

static uint32_t gledsv_channel(float value)
{
    return static_cast<uint32_t>(gledsv_whole(value * 255.0f)) & 0xFF;
}

// A text written into the file as its reader will read it back: a name never holds the closing
// quote, a description never the closing brace.
static void gledsv_text(GLEDSVT_file *file, const char *text, size_t size, char banned, char replacement)
{
    for (size_t i = 0; i < size && text[i]; ++i)
        if (std::fputc(text[i] == banned ? replacement : text[i], file->fp) == EOF)
            file->failed = true;
}

static void gledsv_description(GLEDSVT_file *file, const char *text, size_t size)
{
    gledsv_print(file, "\nDESCRIPTION");
    gledsv_print(file, "\n{");
    gledsv_text(file, text, size, '}', ')');
    gledsv_print(file, "}");
}

static void gledsv_save_legend(GLEDSVT_file *file)
{
    static const char *const lines[] = {
        "# PLANET_TYPE", "\n# -----------", "\n# 0 - GAS GIANT", "\n# 1 - GAS GIANT", "\n# 2 - GAS GIANT",
        "\n# 3 - RED ROCK", "\n# 4 - BROWN ROCK", "\n# 5 - GREY ROCK", "\n# 6 - LIFE SUPPORTING",
        "\n# 7 - RED DESERT", "\n# 8 - BROWN DESERT", "\n#", "\n# RING FORMAT", "\n# -----------",
        "\n# RING\t\t\tInner Radius\tOuter Radius",
        "\n# RING_COLOUR\t\tPrimary_colour\tSecondary Colour\tTertiary Colour", "\n#",
        "\n# ATMOSPHERIC CLOUD TYPES", "\n# -----------------------", "\n# 0 - Thin ", "\n# 1 - Thin Swirling ",
        "\n# 2 - Moderate ", "\n# 3 - Moderate Swirling", "\n# 4 - Dense", "\n# 5 - Dense Swirling", "\n\n",
    };
    for (const char *line : lines)
        gledsv_print(file, "%s", line);
}

// A template index outside its set ("choose", or left from another type) names no template.
static const TXT_text_temp *gledsv_template(const TXT_text_temp *set, uint32_t count, uint32_t index)
{
    return set && index < count ? &set[index] : nullptr;
}

static void gledsv_template_line(GLEDSVT_file *file, const char *keyword, const TXT_text_temp *temp)
{
    if (!temp)
        return;
    gledsv_keyword(file, keyword);
    gledsv_print(file, "temp_%.*s.tmp", static_cast<int>(sizeof temp->name), temp->name);
}

static void gledsv_save_system_details(GLEDSVT_file *file, const PLT_planet *system)
{
    gledsv_print(file, "\n# SYSTEM DETAILS-------------------------------------------------");
    gledsv_print(file, "----------------");
    int32_t sky = sl_system_state.sky_template;
    if (sky != -1)
        gledsv_template_line(file, "SYSTEM_TEXT_TEMP",
                             gledsv_template(tx_nebula_temp, tx_nebula_count, static_cast<uint32_t>(sky)));
    if (system->description[0])
        gledsv_description(file, system->description, sizeof system->description);
    gledsv_print(file, "\n\n");
}

// The statements every kind of body begins with, up to its texture seed.
static void gledsv_save_body(GLEDSVT_file *file, const PLT_planet *p, const TXT_text_temp *set, uint32_t count)
{
    gledsv_print(file, "\n# PLANET DETAILS-------------------------------------------------");
    gledsv_print(file, "----------------");
    gledsv_print(file, "\nSTART_PLANET");
    gledsv_keyword(file, "PLANET_RADIUS");
    gledsv_print(file, "%d", gledsv_whole(p->radius));
    if (p->name[0]) {
        gledsv_keyword(file, "PLANET_NAME");
        gledsv_print(file, "\"");
        gledsv_text(file, p->name, sizeof p->name, '"', '\'');
        gledsv_print(file, "\"");
    }
    gledsv_keyword(file, "PLANET_TYPE");
    gledsv_print(file, "%d", p->type);
    if (p->type > 2 && p->parent != 0) {
        gledsv_keyword(file, "PLANET_PARENT");
        gledsv_print(file, "%d", static_cast<int>(p->parent));
    }
    gledsv_template_line(file, "PLANET_TEXT_TEMP", gledsv_template(set, count, p->texture_template));
    gledsv_keyword(file, "PLANET_TEXT_SEED");
    gledsv_print(file, "0x%8.8x", p->texture_seed);
}

static void gledsv_save_tail(GLEDSVT_file *file, const PLT_planet *p)
{
    if (p->space_station != PL_NONE) {
        gledsv_keyword(file, "SPACE_STATION");
        gledsv_print(file, "%d", static_cast<int>(p->space_station));
    }
    if (p->description[0])
        gledsv_description(file, p->description, sizeof p->description);
    gledsv_print(file, "\n\n");
}

static void gledsv_save_gas_giant(GLEDSVT_file *file, const PLT_planet *p)
{
    gledsv_save_body(file, p, tx_gas_planet_temp, tx_gas_planet_count);
    if (p->ring) {
        gledsv_keyword(file, "RING");
        gledsv_print(file, "%-10d      %d", gledsv_whole(p->ring_inner_radius), gledsv_whole(p->ring_outer_radius));
        gledsv_keyword(file, "RING_COLOUR");
        gledsv_print(file, "0x%8.8x      0x%8.8x      0x%8.8x", p->ring_colours[0], p->ring_colours[1],
                     p->ring_colours[2]);
    }
    gledsv_save_tail(file, p);
}

// Rock, life-supporting and desert planets are written alike, each with its own template set.
static void gledsv_save_solid_planet(GLEDSVT_file *file, const PLT_planet *p, const TXT_text_temp *set,
                                     uint32_t count)
{
    gledsv_save_body(file, p, set, count);
    gledsv_keyword(file, "ATMOS_TYPE");
    gledsv_print(file, "%d", static_cast<int>(p->atmos_texture - 100));
    const struct {
        const char *keyword;
        uint32_t colour;
    } colours[] = {{"ATMOS_SKY_COLOUR", p->file_sky_tint},
                   {"ATMOS_CLOUD_COLOUR", p->file_cloud_colour},
                   {"SKY_COLOUR", p->file_sky_colour},
                   {"FOG_COLOUR", p->file_fog_colour}};
    for (const auto &c : colours) {
        gledsv_keyword(file, c.keyword);
        gledsv_print(file, "0x%8.8x", c.colour);
    }
    gledsv_keyword(file, "FOG_DENSITY");
    gledsv_print(file, "%f", static_cast<double>(p->file_fog_density));
    gledsv_keyword(file, "NO_VOLCANO");
    gledsv_print(file, "%d", static_cast<int>(p->volcano_count));
    gledsv_keyword(file, "NO_CITY");
    gledsv_print(file, "%d", static_cast<int>(p->city_count));
    gledsv_keyword(file, "NO_BASE");
    gledsv_print(file, "%d", static_cast<int>(p->base_count));
    gledsv_save_tail(file, p);
}

// The changes a save makes to the record itself: default number names go, the live atmosphere
// becomes the file's, and an unset station rule is fixed by whether the planet has a station.
static void gledsv_prepare_planet(PLT_planet *p)
{
    if (p->name[0] >= '0' && p->name[0] <= '9' && strnlen(p->name, sizeof p->name) < 3)
        p->name[0] = '\0';
    p->file_sky_tint = gledsv_channel(p->atmos_sky_tint[0]) << 16 | gledsv_channel(p->atmos_sky_tint[1]) << 8 |
                           gledsv_channel(p->atmos_sky_tint[2]);
    p->file_cloud_colour = gledsv_channel(p->atmos_cloud_colour[0]) << 16 | gledsv_channel(p->atmos_cloud_colour[1]) << 8 |
                           gledsv_channel(p->atmos_cloud_colour[2]);
    p->file_sky_colour = static_cast<uint32_t>(p->sky_colour[0]) << 16 |
                         static_cast<uint32_t>(p->sky_colour[1]) << 8 | p->sky_colour[2];
    p->file_fog_colour = p->fog_colour & 0xFFFFFF;
    p->file_fog_density = p->fog_density;
    if (p->space_station == PL_NONE)
        p->space_station = p->station_kind != -1 ? 1 : 0;
}

static void gledsv_save_planets(GLEDSVT_file *file)
{
    uint32_t count = glwn_planet_count < static_cast<uint32_t>(GL_PLANETS) ? glwn_planet_count : GL_PLANETS;
    for (uint32_t i = 0; i < count; ++i) {
        PLT_planet *p = &gl_planets[i];
        gledsv_prepare_planet(p);
        if (p->type <= 2)
            gledsv_save_gas_giant(file, p);
        else if (p->type <= 5)
            gledsv_save_solid_planet(file, p, tx_rock_planet_temp, tx_rock_planet_count);
        else if (p->type == 6)
            gledsv_save_solid_planet(file, p, tx_life_planet_temp, tx_life_planet_count);
        else if (p->type <= 8)
            gledsv_save_solid_planet(file, p, tx_desert_planet_temp, tx_desert_planet_count);
    }
}

/*
==================
gledsv_save_system

The file is written beside its old version and renamed over it only when every write and the close
succeeded, so a full disk or a failing device leaves the old file whole.
==================
*/
void gledsv_save_system()
{
    if (!gl_planets || !gl_galaxy_db)
        return;
    int star = gl_sel_star_id != -1 ? gl_sel_star_id : sl_system_state.star;
    if (star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    char path[64], temporary[80];
    std::snprintf(path, sizeof path, "galaxy/systems/hip_%d.txt", static_cast<int>(gl_galaxy_db[star].hip_id));
    std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    GLEDSVT_file file = {std::fopen(temporary, "wb"), false};
    if (!file.fp) {
        gledwn_show_error("FAILED TO OPEN SYSTEM FILE");
        return;
    }
    gledsv_save_legend(&file);
    gledsv_save_system_details(&file, &gl_planets[0]);
    gledsv_save_planets(&file);
    if (std::fflush(file.fp) != 0 || std::ferror(file.fp))
        file.failed = true;
    if (std::fclose(file.fp) != 0 && !file.failed) {
        std::remove(temporary);
        gledwn_show_error("FAILED TO CLOSE SYSTEM FILE");
        return;
    }
    // A line that did not reach the disk (a full disk, a failing device) or a rename refused over
    // the old file would otherwise pass silently and leave the editor's work unsaved while the
    // player took it as saved: this says so, and the old file is still whole.
    if (file.failed || std::rename(temporary, path) != 0) {
        std::remove(temporary);
        gledwn_show_error("FAILED TO WRITE SYSTEM FILE");
        return;
    }
    gledld_load_system_files();
}
