// Building and entering a star system: the system's stations, buildings, traffic and armed
// groups, the hyperspace jump that makes it current, the player's placing at a planet, the
// arrival's diagnostics text, the test harness's view of a system, and the game's side of the
// sound: the music theme and the player's own sounds, handed to the platform to play.
// May include every subsystem folder up to ships, weapons and trade; render and screens stand above.
#pragma once
#include "host/host_system.h"
#include "systems/systems.h"

#include <cstddef>
#include <cstdint>

struct KZSHT_ship;
struct SDSHT_ship_design;
struct RNT_poly;

/* ---- the jump and the placing (solar_system_jump.cpp) ---- */
// Makes a star system current; restoring 1 leaves ships, placing and population to the loader.
void sl_jump_to_solar_system(int32_t star, uint32_t restoring, uint32_t time_value);
void sl_jump_to_planet(uint32_t planet);
void sl_clear_local_objects();
void sl_create_system_ships();
void sl_restore_ship_record(KZSHT_ship *ship, RNT_poly *model, SDSHT_ship_design *saved,
                            SDSHT_ship_design *db_design);

// Builds a system into a table: from its file, or at random from its catalogue number. A preview
// fills the parameters only and leaves the current system alone.
void sl_create_solar_system(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                            uint32_t *planet_count, uint32_t time_value, uint32_t preview);

/* ---- the diagnostics report (diag_report.cpp) ---- */
constexpr int OP_DIAG_TEXT_SIZE = 150000;
extern char op_diag_text[OP_DIAG_TEXT_SIZE];
extern uint32_t op_diag_length;
extern uint8_t op_diag_truncated; // the report reached the buffer's end and carries its mark
// The report into op_diag_text; with detail, every model in use listed after the pools.
void op_create_diag_text(int detail);
// The detailed report appended to "diag_dump_fl.txt".
void op_dump_diag_text();
void op_diag_append(const char *format, ...) __attribute__((format(printf, 1, 2)));
// What the report reads of the machine: the root's and the working folder's volumes, memory,
// video memory and the counter frequency.
struct OPT_diag_machine {
    HostVolumeInfo volumes[2];
    HostMemoryStatus memory;
    uint32_t video_total, video_free;
    uint64_t frequency;
};
extern void (*op_diag_machine_hook)(OPT_diag_machine *machine);

/* ---- the test harness's view of a system (solar_system_dump.cpp) ---- */
// The "system" line and one "bodies" line per record in use, through the dump writer.
void sldp_dump_system(const PLT_planet *planets, uint32_t main_count, uint32_t planet_count,
                      int32_t star, uint32_t jump_time, int32_t race, int32_t sky_template);
uint32_t sldp_fnv1a(const void *data, size_t size);

/* ---- the game's side of the sound (game_sound.cpp) ---- */
// Hands the sound pool the player's ship and the ships' presence; once, at start-up.
void sx_set_game_calls();
// The player's own sounds, once per frame; under the options overlay only the engine.
void sx_create_user_sfx(uint8_t options_active);
// The music theme the player's situation wants: docked or landed, attacked, near a surface,
// among asteroids, else open space.
uint32_t mx_wanted_theme();

/* ---- the advert's ship (advert_ship.cpp) ---- */
// A private copy of a freshly generated fighter of the current system, outside the ship table;
// its design is what the station boards show. Valid only while ad_ship_valid is set: the copy's
// design points into the Ship Database of the system it was made in.
extern KZSHT_ship ad_ship;
extern RNT_poly ad_ship_model;
extern bool ad_ship_valid;
// A new advert ship (category 4 in a human system, 32 otherwise); a failed generation keeps the
// old one.
void ad_init_ship_advert();
// Forgets the advert ship: called when the system it came from is left, since that system's
// designs are freed.
void ad_forget_ship_advert();
