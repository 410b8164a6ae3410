// Language text tables: the built-in name tables and window labels written out as translation templates.
#include "base/log.h"
#include "core/core_init.h"
#include "ships/ships.h"

#include <cstdio>
#include <cstring>

static char lt_blanks[LT_BLANKS + 1];

// One runtime table: rows of fixed width, filled from a built-in table where one exists.
struct LTT_table {
    const char *file;
    uint32_t rows;
    uint32_t width;
    char *text;
};

static char lt_ship_components[256][31], lt_light_cannons[20][31], lt_heavy_cannons[6][31];
static char lt_missiles[20][31], lt_stock[18][31], lt_equipment[7][31], lt_failures[100][100];
static char lt_weapon_mounts[30][31], lt_ship_activities[40][31], lt_ship_modes[260][31];
static char lt_crime_status[7][31], lt_organisations[2][31], lt_police_ranks[10][31];
static char lt_navy_ranks[10][31];

#define LT_TABLE(file, t) {file, sizeof t / sizeof t[0], sizeof t[0], &t[0][0]}
static const LTT_table lt_tables[LT_TABLE_FILES] = {
    LT_TABLE("language/ship_component.txt", lt_ship_components),
    LT_TABLE("language/light_cannon.txt", lt_light_cannons),
    LT_TABLE("language/heavy_cannon.txt", lt_heavy_cannons),
    LT_TABLE("language/missile.txt", lt_missiles),
    LT_TABLE("language/stock.txt", lt_stock),
    LT_TABLE("language/equipment.txt", lt_equipment),
    LT_TABLE("language/failure.txt", lt_failures),
    LT_TABLE("language/weapon_mount.txt", lt_weapon_mounts),
    LT_TABLE("language/ship_activity.txt", lt_ship_activities),
    LT_TABLE("language/ship_mode.txt", lt_ship_modes),
    LT_TABLE("language/crime_status.txt", lt_crime_status),
    LT_TABLE("language/organisation.txt", lt_organisations),
    LT_TABLE("language/police_rank.txt", lt_police_ranks),
    LT_TABLE("language/navy_rank.txt", lt_navy_ranks),
};
#undef LT_TABLE

static const char *const lt_window_files[LT_WINDOW_FILES] = {
    "language/option_windows.txt",       "language/galactic_windows.txt",
    "language/solar_system_windows.txt", "language/galactic_edit_windows.txt",
    "language/dock_windows.txt",         "language/ship_info_windows.txt",
    "language/main_windows.txt",         "language/help_windows.txt",
};

/*
==================
lt_init

Fills the blank buffer and copies the built-in name tables.
==================
*/
void lt_init()
{
    std::memset(lt_blanks, ' ', LT_BLANKS);
    lt_blanks[LT_BLANKS] = '\0';
    lt_copy_name_tables();
}

/*
==================
lt_copy_name_tables

Copies each built-in name into its runtime row; tables whose owners have none stay empty.
==================
*/
void lt_copy_name_tables()
{
    for (uint32_t i = 0; i < 100; ++i)
        std::snprintf(lt_failures[i], sizeof lt_failures[i], "%s", kzsh_action_result_text(i));
}

/*
==================
lt_write_template_line

One template line: the text in braces, blanks to column 72, then the text again.
==================
*/
void lt_write_template_line(FILE *fp, const char *text)
{
    size_t len = std::strlen(text);
    size_t pad = len >= LT_ALIGN ? 0 : LT_ALIGN - len;
    std::fprintf(fp, "\n{%s}%.*s{%s}", text, static_cast<int>(pad), lt_blanks, text);
}

static void lt_write_table(const LTT_table &t)
{
    FILE *fp = std::fopen(t.file, "w");
    if (!fp) {
        LOG_ERROR_AS("lt_write_table_files", "Unable to open File %s", t.file);
        return;
    }
    char row[101];
    for (uint32_t r = 0; r < t.rows; ++r) {
        std::snprintf(row, sizeof row, "%.*s", static_cast<int>(t.width - 1), t.text + r * t.width);
        lt_write_template_line(fp, row);
    }
    std::fclose(fp);
}

/*
==================
lt_write_window_files

The eight window-set files; no window set has its records yet, so each is written empty.
==================
*/
void lt_write_window_files()
{
    for (const char *file : lt_window_files) {
        FILE *fp = std::fopen(file, "w");
        if (!fp) {
            LOG_ERROR_AS("lt_write_window_files", "Unable to open File %s", file);
            continue;
        }
        std::fclose(fp);
    }
}

/*
==================
lt_write_table_files

Writes the window files, then one file per runtime table, replacing each.
==================
*/
void lt_write_table_files()
{
    if (lt_blanks[0] != ' ')
        std::memset(lt_blanks, ' ', LT_BLANKS);
    lt_write_window_files();
    for (const LTT_table &t : lt_tables)
        lt_write_table(t);
}
