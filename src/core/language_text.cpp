// Language text tables: the built-in name tables and window labels written out as translation templates.
#include "base/log.h"
#include "core/core_init.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"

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

Copies each built-in name into its runtime row.
==================
*/
void lt_copy_name_tables()
{
    for (uint32_t i = 0; i < 256; ++i)
        std::snprintf(lt_ship_components[i], sizeof lt_ship_components[i], "%s",
                      i < static_cast<uint32_t>(SDSH_COMP_TYPE_NAMES) ? sdsh_comp_type_names[i] : "UNKNOWN         ");
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDWD_GUNS); ++i)
        std::snprintf(lt_light_cannons[i], sizeof lt_light_cannons[i], "%.30s", sdwd_guns[i].name);
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDWD_BEAM_WEAPONS); ++i)
        std::snprintf(lt_heavy_cannons[i], sizeof lt_heavy_cannons[i], "%.30s", sdwd_beam_weapons[i].name);
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDWD_MISSILES); ++i)
        std::snprintf(lt_missiles[i], sizeof lt_missiles[i], "%.30s", sdwd_missiles[i].name);
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDSH_MOUNT_TYPE_NAMES); ++i)
        std::snprintf(lt_weapon_mounts[i], sizeof lt_weapon_mounts[i], "%s", sdsh_mount_type_names[i]);
    for (uint32_t i = 0; i < 100; ++i)
        std::snprintf(lt_failures[i], sizeof lt_failures[i], "%s", kzsh_action_result_text(i));
    for (uint32_t i = 0; i < 40; ++i)
        std::snprintf(lt_ship_activities[i], sizeof lt_ship_activities[i], "%s", kzsh_purpose_name(i));
    for (uint32_t i = 0; i < 260; ++i)
        std::snprintf(lt_ship_modes[i], sizeof lt_ship_modes[i], "%s", kzsh_mode_name(i));
    for (uint32_t i = 0; i < 7; ++i)
        std::snprintf(lt_crime_status[i], sizeof lt_crime_status[i], "%s", kzshcr_status_name(i));
    for (uint32_t i = 0; i < EC_GOODS; ++i)
        std::snprintf(lt_stock[i], sizeof lt_stock[i], "%.30s", ec_goods[i].name);
    for (uint32_t i = 0; i < EC_EQUIPMENT; ++i)
        std::snprintf(lt_equipment[i], sizeof lt_equipment[i], "%.30s", ec_equipment[i].name);
    for (uint32_t i = 0; i < 2; ++i)
        std::snprintf(lt_organisations[i], sizeof lt_organisations[i], "%.30s", mi_employer_names[i]);
    for (uint32_t i = 0; i < MI_RANK_NAMES; ++i) {
        std::snprintf(lt_police_ranks[i], sizeof lt_police_ranks[i], "%.30s", mi_police_rank_names[i]);
        std::snprintf(lt_navy_ranks[i], sizeof lt_navy_ranks[i], "%.30s", mi_navy_rank_names[i]);
    }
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

WNT_window *lt_window_sets[LT_WINDOW_FILES] = {};

// A title or label of at most 79 characters, whatever the record's bytes hold.
static void lt_write_label(FILE *fp, const char *label)
{
    char text[WN_LABEL_SIZE];
    std::snprintf(text, sizeof text, "%.*s", WN_LABEL_SIZE - 1, label);
    lt_write_template_line(fp, text);
}

/*
==================
lt_write_gadget_labels

The labels of a button pane's gadgets that show a label of their own: kinds 1 to 15 and group
frames.
==================
*/
static void lt_write_gadget_labels(FILE *fp, const WNT_pane &pane)
{
    for (const WNT_gadget &g : pane.body.gadgets)
        if ((g.kind >= WN_PUSH_BUTTON && g.kind <= WN_GAUGE_SHORT) || g.kind == WN_GROUP_FRAME)
            lt_write_label(fp, g.label);
}

/*
==================
lt_write_menubar

The titles of the menus in use, then the labels of the items in use.
==================
*/
static void lt_write_menubar(FILE *fp, const WNT_pane &pane)
{
    std::fputs("\nMENUBAR_GROUP", fp);
    for (const WNT_menu &m : pane.bar.menus)
        if (m.in_use == 1)
            lt_write_label(fp, m.label);
    std::fputs("\n", fp);
    std::fputs("\nMENUBAR", fp);
    for (const WNT_menu_item &item : pane.bar.items)
        if (item.in_use == 1)
            lt_write_label(fp, item.label);
}

/*
==================
lt_write_window

One window: a separator, its title, then a component heading per pane with its labels.
==================
*/
static void lt_write_window(FILE *fp, const WNT_window &w)
{
    std::fputs("\n#----------------------------------------------------------"
               "----------------------------------------------------------",
               fp);
    std::fputs("\nWINDOW", fp);
    lt_write_label(fp, w.title);
    for (const WNT_pane &pane : w.panes) {
        std::fputs("\n\nCOMPONENT", fp);
        if (pane.type == WN_PANE_BUTTONS)
            lt_write_gadget_labels(fp, pane);
        else if (pane.type == WN_PANE_MENUBAR)
            lt_write_menubar(fp, pane);
    }
}

/*
==================
lt_write_window_set

Every window of the set a window belongs to, from the first of its list; a set not built yet
leaves its file empty.
==================
*/
void lt_write_window_set(const WNT_window *window, const char *file)
{
    FILE *fp = std::fopen(file, "w");
    if (!fp) {
        LOG_ERROR_AS("lt_write_window_files", "Unable to open File %s", file);
        return;
    }
    // The links are followed a bounded number of steps, so a list that loops cannot hang the writer.
    int steps = 0;
    while (window && window->previous && ++steps < LT_MAX_SET_WINDOWS)
        window = window->previous;
    for (steps = 0; window && steps < LT_MAX_SET_WINDOWS; window = window->next, ++steps)
        lt_write_window(fp, *window);
    std::fclose(fp);
}

/*
==================
lt_write_window_files

The eight window-set files, each from the first window its screen handed over.
==================
*/
void lt_write_window_files()
{
    for (int i = 0; i < LT_WINDOW_FILES; ++i)
        lt_write_window_set(lt_window_sets[i], lt_window_files[i]);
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
