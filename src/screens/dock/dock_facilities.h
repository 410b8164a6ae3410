// The dock's fitting shops: the weapon fitters, the missile loaders, the workshop and the ship
// yard, their state, the ship view they share and the `fitting` dump lines.
#pragma once
#include <cstdint>

#include "ui/ui.h"

struct KZSHT_ship;
struct SDSHT_ship_design;
struct WNT_pane;

/* ---- the shared ship view (dock_facilities.cpp) ---- */
// One window's turning ship: its view option (0-6), angles (tenths of a degree), gear switch
// (1 retracted) and the gear angle shown.
struct DCT_ship_view {
    uint32_t option;
    uint32_t ax, ay, az;
    uint32_t gear;
    int32_t extension;
};
// Dock entry: ROTATE, angles 300, 0, 0, gear retracted and shown at 0, so no gear left lowered
// on the last visit folds away as the next one opens.
void dc_reset_ship_view(DCT_ship_view *view);
// A click on view button 11-17: its option and angles, then the pane's buttons follow.
void dc_apply_view_preset(DCT_ship_view *view, WNT_pane *pane, uint32_t gadget);
// The design turning over the stars in a 396-wide view at (x + 2, y + 2), `highlight` opaque and the
// rest translucent (-1 all alike). `function` names the caller in the error log.
void dc_draw_ship_view(DCT_ship_view *view, SDSHT_ship_design *design, int32_t highlight, int32_t x, int32_t y,
                       const char *function);
// The gear angle the view shows next: 10 a frame towards 0 (switch 1) or the larger full
// extension of the design's two gears (switch 0).
int32_t dc_det_gear_extension(const DCT_ship_view *view, const SDSHT_ship_design *design);

/* ---- bounds every shop checks a record against before it indexes a table ---- */
// The slot's record, null past the 50 slots or for kind 65535.
struct SDSHT_weapon_pos;
struct SDSHT_ship_comp;
SDSHT_weapon_pos *dc_slot(SDSHT_ship_design *design, uint32_t slot);
// The component's record, null past the design's count (itself at most 100).
SDSHT_ship_comp *dc_comp(SDSHT_ship_design *design, uint32_t comp);
// The type name of a component, "UNKNOWN" past the count; the name of a slot kind, "NONE" past 29.
const char *dc_comp_name(SDSHT_ship_design *design, uint32_t comp);
const char *dc_mount_name(uint32_t kind);
// Whether a mount of this kind takes the catalogue row (guns for kinds below 20, plasma cannons
// otherwise); classes are compared unsigned, so the spark rows never fit.
bool dc_mount_takes(uint32_t kind, uint32_t row);
// Whether a magazine on a mount of this kind takes the missile row (clusters never).
bool dc_magazine_takes(uint32_t kind, uint32_t row);

/* ---- weapon fitters (dock_fit.cpp) ---- */
constexpr int DC_LIST_ENTRIES = 20;
struct DCT_fit_state {
    int32_t slot;      // -1 none
    int32_t highlight; // host component, -1 none
    WNT_list_item list[DC_LIST_ENTRIES];
    uint32_t list_count, list_selection;
    DCT_ship_view view;
    int32_t preview_angle;
    uint32_t rows;     // slot rows listed
};
extern DCT_fit_state dc_fit;
// The cannons that fit the slot and are held, into list (20 entries); their count.
uint32_t dc_det_fit_list(const KZSHT_ship *ship, uint32_t slot, WNT_list_item *list);
// What pane 3 offers for a slot: 1 Remove, 2 Remove & Repair, 3 the list, 0 nothing (no slot or no
// weapon component).
uint32_t dc_det_fit_action(KZSHT_ship *ship, uint32_t slot);
// The fitted cannon back into the hold (repaired at its price when `repair`); false when refused.
bool dc_remove_weapon(KZSHT_ship *ship, uint32_t slot, bool repair);
// A held cannon of that row into the slot; false when it does not fit or none is held.
bool dc_fit_weapon(KZSHT_ship *ship, uint32_t slot, uint32_t row);
void dc_fit_win_cb(uint32_t pane, uint32_t gadget);

/* ---- missile loaders (dock_load.cpp) ---- */
struct DCT_load_state {
    int32_t magazine;  // -1 none
    int32_t highlight;
    WNT_list_item list[DC_LIST_ENTRIES];
    uint32_t list_count, list_selection;
    DCT_ship_view view;
    int32_t preview_angle;
};
extern DCT_load_state dc_load;
// Magazines from a record that may have been loaded: at most 5, capacity at most 10, loaded at
// most the capacity.
uint32_t dc_magazine_count(const KZSHT_ship *ship);
uint32_t dc_magazine_loaded(const KZSHT_ship *ship, uint32_t magazine);
uint32_t dc_det_load_list(const KZSHT_ship *ship, uint32_t magazine, WNT_list_item *list);
bool dc_load_missile(KZSHT_ship *ship, uint32_t magazine, uint32_t row);
bool dc_unload_missile(KZSHT_ship *ship, uint32_t magazine);
void dc_load_win_cb(uint32_t pane, uint32_t gadget);

/* ---- workshop (dock_work.cpp) ---- */
constexpr int DC_WORK_ROWS = 63; // three gadgets a row from gadget 10 in a 200-gadget pane
struct DCT_work_state {
    uint32_t rows;
    uint32_t row_map[DC_WORK_ROWS];
    uint32_t tick[DC_WORK_ROWS];
    int32_t selected, highlight;
    DCT_ship_view view;
};
extern DCT_work_state dc_work;
// The workshop's rows for the ship's design (thrusts and taken-out weapons skipped), at most 63;
// with `warn` one log line when more were listable.
uint32_t dc_det_work_rows(KZSHT_ship *ship, uint32_t *map, bool warn);
// The repair costs of the ticked rows, from the last pricing.
int64_t dc_det_selected_cost(const KZSHT_ship *ship);
void dc_repair_selected_comps();
// Damage cleared wherever the pricing found some, thrusts excepted; no charge.
void dc_clear_comp_damage(KZSHT_ship *ship);
// Priced, charged the total repair cost, then cleared.
void dc_repair_all_comps(KZSHT_ship *ship);
void dc_work_win_cb(uint32_t pane, uint32_t gadget);

/* ---- ship yard (dock_yard.cpp) ---- */
constexpr int DC_YARD_ROWS = 20;
struct DCT_yard_state {
    uint32_t rows;
    uint32_t map[DC_YARD_ROWS];
    uint32_t selected;
    DCT_ship_view view;
};
extern DCT_yard_state dc_yard;
// The ships for sale at the dock's station, lowest index first, at most 20.
uint32_t dcyd_det_ships_for_sale(uint32_t *map);
// Cost to buy a ship against the player's: its value minus the trade-in value (may be negative).
int64_t dcyd_det_cost_to_buy(KZSHT_ship *player, KZSHT_ship *ship);
// Pays, repairs the old design, exchanges and refreshes; false when refused.
bool dcyd_buy_ship(uint32_t row);
void dcyd_exchange_ship(uint32_t row);
void dcyd_yard_win_cb(uint32_t pane, uint32_t gadget);

/* ---- the `fitting` dump lines (dock_fitting_dump.cpp) ---- */
// Set by the dock entry, every shop callback and a `ship damage` while docked.
extern uint8_t dc_fitting_dump_due;
// The frame's `fitting` lines when due, or when the dock was left since the last frame.
void dc_dump_fitting();
// Harness orders: a ship of the mask for sale at a station; random damage to the player's ship.
void dc_place_ship_for_sale(uint32_t station, uint32_t mask);
void dc_damage_player_ship();
