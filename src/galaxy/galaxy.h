// The galaxy: the star table read from the catalogue, its index tables and the star queries
// (the galactic map is in screens/). May include ui, geometry, scene and shipdesign.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct PLT_planet;
struct CLT_cull_object;

/* ---- capacities ---- */
constexpr int GL_MAX_STARS = 130000;      // "Galaxy DB", the Sun included
constexpr int GL_MAX_HIP_ID = 130000;     // "Hipparcos Indexes" and "Galaxy Explore DB" entries
constexpr int GL_X_BUCKETS = 2000;        // "Galaxy X Position": whole parsecs of x, offset 1000
constexpr int GL_GRID_VERTICES = 864;     // "Galaxy Grid": three families of 144 segments
constexpr int GL_MAX_VIEW_STARS = 10000;  // "View Stars"
constexpr int GL_PLANETS = 31;            // "GL Planets"
constexpr int GL_BRIGHT_STARS = 1164;     // "Bright Stars"
constexpr int GL_LINE_SIZE = 500;         // a catalogue line holds at most 499 characters
constexpr int GL_CONSTELLATIONS = 89;
constexpr int GL_GREEK_LETTERS = 24;
constexpr int GL_NAME_SIZE = 30;          // common name, 29 characters and the terminator
constexpr int GL_ALIEN_HOME_HIP_ID = 59803;
constexpr uint16_t GL_NO_CODE = 0xFFFF;   // Flamsteed, Bayer, constellation or Greek code: none
constexpr uint8_t GL_SP_UNKNOWN = 0xFF;   // spectral class, subclass or luminosity class: unknown
constexpr uint8_t GL_SP_DERIVED = 0xF0;   // high nibble of a subclass or class the system derived

/* ---- records ---- */
// One spectral type; readers use only the low four bits of sp_sub and lum_class.
struct GLT_spectral_type {
    uint8_t sp_class;  // the class letter as a character, 0xFF unknown
    uint8_t sp_sub;    // 0-9, 0xFF unknown
    uint8_t lum_class; // index into gl_lum_class_text, 0xFF unknown
};

// One star. id is the accepted-row number when the catalogue was read, not the table index.
struct GLT_galaxy_db {
    uint32_t id;
    int32_t hip_id; // -1 none, 0 the Sun
    int32_t hd_id;  // -1 none
    int32_t aux_id; // -1 none
    uint32_t dm_id; // packed Durchmusterung number, 0xFFFFFFFF none
    char gliese[15];
    uint16_t flamsteed;     // 0xFFFF none
    uint16_t bayer_sup;     // 0xFFFF none
    uint16_t constellation; // 0-88, 0xFFFF none
    uint16_t greek;         // 0-23, 0xFFFF none
    char name[GL_NAME_SIZE];
    float ra;       // hours
    float dc;       // degrees
    float distance; // parsecs
    float app_mag;
    float abs_mag;
    uint8_t spectra_count;
    GLT_spectral_type spectra[4];
    float colour_index;
    float radius;     // relative to the Sun
    float luminosity; // relative to the Sun
    float x, y, z;    // parsecs, the Sun at the origin
};

// A pre-lit vertex: position, a reserved word, colour 0x00RRGGBB, specular colour, texture position.
struct GLT_lit_vertex {
    float x, y, z;
    uint32_t reserved;
    uint32_t colour;
    uint32_t specular;
    float tu, tv;
};
static_assert(sizeof(GLT_lit_vertex) == 32);

// A star of the background star field: its index and its direction from the viewing star, times 1000.
struct GLT_bright_star {
    int32_t star;
    float x, y, z;
};

/* ---- tables, allocated once by gl_init ---- */
extern GLT_galaxy_db *gl_galaxy_db;           // "Galaxy DB", sorted by x
extern uint32_t *gl_explore_db;               // "Galaxy Explore DB", by Hipparcos number
extern int32_t *gl_x_position;                // "Galaxy X Position", -1 empty
extern GLT_lit_vertex *gl_galaxy_grid;        // "Galaxy Grid"
extern GLT_lit_vertex *gl_active_galaxy_grid; // "ACTIVE Galaxy Grid"
extern CLT_cull_object *gl_view_stars;        // "View Stars"
extern uint16_t gl_view_star_count;
extern PLT_planet *gl_planets;                // "GL Planets"
extern int32_t *gl_hip_indexes;               // "Hipparcos Indexes", -1 where no star has the number
extern int32_t *gl_galactic_indexes;          // "Galactic Indexes"
extern int32_t *gl_near_indexes;              // "Galactic Near Indexes"
extern int32_t *gl_border_indexes;            // "Galactic Border Indexes"
extern GLT_bright_star *gl_bright_stars;      // "Bright Stars"

extern uint32_t gl_star_count;
// An index the galaxy table holds. Screens take star indexes from the selection, the system
// state and restored words, any of which can be unset or stale.
inline bool gl_star_valid(int32_t star)
{
    return gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count;
}
extern int gl_sol_star_id;
extern int gl_human_home_star_id;
extern int gl_alien_home_star_id;

/* ---- galactic map state (galaxy_map.cpp; the start-up sets it) ---- */
constexpr int GL_FIND_TEXT_SIZE = 31; // the "FIND SYSTEM" text, 30 characters and the terminator
extern int32_t gl_sel_star_id;   // the star selected on the galactic map, -1 none
extern int32_t gl_mouse_star_id; // the star under the pointer, found by the last map drawing
extern uint32_t gl_label_back_colour;
extern int32_t gl_show_direction;
extern int32_t gl_snap_to_sel;
extern int32_t gl_lock_to_sel;
extern int32_t gl_show_labels;
extern float gl_scan_radius; // parsecs
extern float gl_view_pos[3];
// Signed, so a step below 0 can be seen and wrapped.
extern int32_t gl_view_pitch, gl_view_yaw, gl_view_roll;
extern float gl_view_dist; // parsecs from the star the locked view orbits
extern char gl_find_text[GL_FIND_TEXT_SIZE];
extern float gl_proj_scale; // pixels per unit of x/z at the screen
extern uint32_t gl_star_field_poly_id;  // "GM STARS" point star field, 65535 none
extern uint32_t gl_bstar_field_poly_id; // "GM STARS" bright star field, 65535 none
extern uint32_t gl_bright_star_count;
extern uint32_t gl_border_star_count;

// What the map asks of the application above this folder; start-up connects them, and an entry
// left null is skipped.
struct WNT_window;
struct GLT_app_calls {
    const uint8_t *paused; // the pause flag
    void (*msg_init_win)(WNT_window *window, WNT_window *next, WNT_window *previous,
                         void (*callback)(uint32_t pane, uint32_t gadget));
    void (*msg_win_cb)(WNT_window *window, uint32_t pane, uint32_t gadget);
};
extern GLT_app_calls gl_app;

/* ---- name tables ---- */
extern const char gl_constellation_names[GL_CONSTELLATIONS][26]; // genitives
extern const char gl_constellation_alt_names[GL_CONSTELLATIONS][26]; // where an abbreviation begins no genitive
extern const char gl_greek_names[GL_GREEK_LETTERS][9];
extern const char gl_lum_class_text[16][5];

/* ---- start-up (galaxy.cpp) ---- */
void gl_init();
// The catalogue part of gl_init, on its own (see galaxy.cpp).
void gl_load_catalogue();

/* ---- the catalogue file (galaxy_db_kv.cpp) ---- */
int gldbkv_read_galaxy_file(const char *path, GLT_galaxy_db *table);
// Numbers as strtoll and strtof read them in the C locale, faster; the end, or text when none.
const char *gldbkv_parse_long(const char *text, int base, long long *value, bool *out_of_range);
const char *gldbkv_parse_float(const char *text, float *value);
// The same on the characters before end, as if end held the terminator.
const char *gldbkv_parse_long_span(const char *text, const char *end, int base, long long *value,
                                   bool *out_of_range);
const char *gldbkv_parse_float_span(const char *text, const char *end, float *value);
// A file's lines split in memory out of blocks of this size, by gldb_read_line's rules.
constexpr size_t GLDBKV_BLOCK = 1u << 20;
struct GLDBKV_lines {
    FILE *fp;
    std::vector<char> buffer;
    size_t start, end;
    bool eof;
};
void gldbkv_open_lines(GLDBKV_lines *lines, FILE *fp, size_t block);
int gldbkv_next_line(GLDBKV_lines *lines, char *line, size_t size);
// The same line where it stands in the block when it can (text and length, no terminator), else
// copied into line.
int gldbkv_next_line_view(GLDBKV_lines *lines, char *line, size_t size, const char **text,
                          size_t *length);
enum GLDBKV_row { GLDBKV_ROW_REFUSED, GLDBKV_ROW_ACCEPTED };
GLDBKV_row gldbkv_read_row(const char *line, size_t length, int row, GLT_galaxy_db *star);
void gldbkv_append_sun(GLT_galaxy_db *sun);
void gldbkv_det_position(GLT_galaxy_db *star);
void gldbkv_sort_table(GLT_galaxy_db *table); // the first gl_star_count records
void gldbkv_set_indexes();

/* ---- readers that prepare star data from other catalogues (galaxy_db_hp.cpp, galaxy_db_pk.cpp) ---- */
// The Hipparcos Main Catalogue, its designations by Hipparcos number and common names by Henry
// Draper number; a comma-separated star list. Fatal on an unreadable file or a row without
// coordinates; everything else is traced.
int gldbhp_read_galaxy_file(const char *path, GLT_galaxy_db *table);
void gldbhp_add_designations(const char *path, GLT_galaxy_db *table);
void gldbhp_add_common_name(const char *path, GLT_galaxy_db *table);
void gldbhp_construct_ky_vemro_db(const char *path);
// Exactly n characters of a fixed record into line (n + 1 bytes), blank-padded; the LF or CRLF is
// consumed. 1 at the end of the file.
int gldbhp_read_fixed_line(FILE *fp, char *line, int n);
// Designations written with the catalogue's abbreviations (alf, And ...).
void gldbhp_read_designation(const char *text, GLT_galaxy_db *star);
int gldbpk_read_galaxy_file(const char *path, GLT_galaxy_db *table);

/* ---- designation and spectral parsers (galaxy_db.cpp) ---- */
constexpr int GLDB_FIELD_SIZE = 300; // a comma-separated field or line holds at most 299 characters
// The text up to the first comma into field (GLDB_FIELD_SIZE bytes); the length taken, or -1 when
// the field does not fit.
int gldb_copy_field(const char *text, char *field);
void gldb_read_designation(const char *text, GLT_galaxy_db *star);
// Appends up to four spectral types; the sub-decimal and a second luminosity class go to the high nibbles.
void gldb_read_spectral_type(const char *text, GLT_galaxy_db *star);
// The luminosity class at the start of text: its code (255 none) and the characters it took.
void gldb_read_lum_class(const char *text, uint8_t *code, int *length);

/* ---- star table and queries (galaxy_db.cpp) ---- */
void gldb_create_hipparcos_table();
void gldb_create_explore_db();
void gldb_det_lum_classes(GLT_galaxy_db *table);
void gldb_det_star_size(GLT_galaxy_db *table);
float gldb_det_star_temperature(uint8_t sp_class);
uint32_t gldb_det_star_colour(uint8_t sp_class);
int gldb_compare_star_x(const GLT_galaxy_db *a, const GLT_galaxy_db *b);

// Line results of gldb_read_line.
constexpr int GLDB_LINE_OK = 0;
constexpr int GLDB_LINE_END = 1;
constexpr int GLDB_LINE_TOO_LONG = 2;
int gldb_read_line(FILE *fp, char *line, size_t size);
void gldb_trim_leading_blanks(char *text, int limit);
void gldb_trim_trailing_blanks(char *text, int limit);

double gldb_det_star_distance(int star_a, int star_b);
void gldb_det_spectral_text(const GLT_galaxy_db *star, char *text, size_t size);
void gldb_det_star_name(const GLT_galaxy_db *star, char *text, size_t size);
int gldb_find_hip_id(int hip_id);
int gldb_find_hd_id(int hd_id);
int gldb_find_star_name(char *text);
int gldb_det_alien_raider_level(int star);
int gldb_det_navy_level(int star);
int gldb_det_crime_level(int star);
int gldb_det_policing_level(int star);
float gldb_det_star_map_size(const GLT_galaxy_db *star);
// The exploration word of a star, or nullptr for a star without a usable Hipparcos number.
uint32_t *gldb_explore_word(int star);
// Appends to a text of that size, cutting what does not fit.
void gldb_append(char *text, size_t size, const char *more);
// Where the explored-planet and explored-system messages go; the inbox registers itself at its
// start-up, and before that (or without one) they are dropped, as an inbox not yet made drops them.
extern void (*gldb_post_message)(const char *subject, const char *sender, const char *text);
int gldb_det_planet_explored(int star, int planet);

/* ---- races and the jump rule (galaxy_db.cpp) ---- */
// The race of a star's system: 0 human, 1 alien, -1 nobody's. Either distance may be null.
int sl_det_star_race(int star, double *own_distance, double *human_distance);
double sl_det_human_home_distance(int star);
double sl_det_alien_home_distance(int star);
// The fuel a jump of d parsecs costs a design carrying C tons: ceil(sqrt(C / 10) x d).
int32_t gl_det_jump_fuel(float distance, uint32_t cargo_capacity);

/* ---- scan geometry (galaxy.cpp) ---- */
// Scan and direction geometry, made at start-up for the map to draw.
constexpr int GL_SCAN_DISC_VERTICES = 145;
constexpr int GL_SCAN_LINE_VERTICES = 168;
struct GLT_lit_vertex;
extern GLT_lit_vertex gl_scan_disc[GL_SCAN_DISC_VERTICES];
extern GLT_lit_vertex gl_scan_lines[GL_SCAN_LINE_VERTICES];
void gl_create_scan_disc();
GLT_lit_vertex gl_lit(float x, float y, float z, uint32_t colour);

/* ---- star fields, border stars and near-star order (galaxy_star_field.cpp) ---- */
void gl_sort_near_stars(int32_t star);
int gl_compare_star_distance(const void *a, const void *b);
void gl_find_stars_within(int32_t *list, uint32_t *count, int32_t star, float radius);
void gl_create_border_stars();
void gl_det_star_app_mags(int32_t star);
int gl_compare_star_app_mag(const void *a, const void *b);
int32_t gl_det_star_colour_index(uint8_t letter);
void gl_det_star_text_coords(uint8_t letter, float *u, float *v);
void gl_create_star_field(int32_t star);
