// The galaxy's start-up: the star tables, the catalogue, the index tables and the map's start values.
#include "galaxy/galaxy.h"
#include "scene/scene.h"
#include "systems/systems.h"
#include "base/log.h"
#include "base/models.h"
#include "base/pool.h"

#include <cmath>
#include <cstdio>

GLT_galaxy_db *gl_galaxy_db = nullptr;
uint32_t *gl_explore_db = nullptr;
int32_t *gl_x_position = nullptr;
GLT_lit_vertex *gl_galaxy_grid = nullptr;
GLT_lit_vertex *gl_active_galaxy_grid = nullptr;
CLT_cull_object *gl_view_stars = nullptr;
uint16_t gl_view_star_count = 0;
PLT_planet *gl_planets = nullptr;
int32_t *gl_hip_indexes = nullptr;
int32_t *gl_galactic_indexes = nullptr;
int32_t *gl_near_indexes = nullptr;
int32_t *gl_border_indexes = nullptr;
GLT_bright_star *gl_bright_stars = nullptr;

uint32_t gl_star_count = 0;
int gl_sol_star_id = -1;
int gl_human_home_star_id = -1;
int gl_alien_home_star_id = -1;

int32_t gl_sel_star_id = -1;
int32_t gl_mouse_star_id = -1;
uint32_t gl_label_back_colour = 0;
int32_t gl_show_direction = 0;
int32_t gl_snap_to_sel = 0;
int32_t gl_lock_to_sel = 0;
int32_t gl_show_labels = 0;
float gl_scan_radius = 0.0f;
float gl_view_pos[3] = {0.0f, 0.0f, 0.0f};
int32_t gl_view_pitch = 0, gl_view_yaw = 0, gl_view_roll = 0;
float gl_view_dist = 12.0f;
char gl_find_text[GL_FIND_TEXT_SIZE] = {};
float gl_proj_scale = 0.0f;
GLT_app_calls gl_app = {};
uint32_t gl_star_field_poly_id = 65535;
uint32_t gl_bstar_field_poly_id = 65535;

namespace {

constexpr uint32_t GL_STAR_FIELD_VERTICES = 3492;

template <typename T> T *gl_alloc(int count, const char *label)
{
    return static_cast<T *>(in_malloc(static_cast<uint32_t>(count * sizeof(T)), label));
}

void gl_alloc_tables()
{
    gl_galaxy_db = gl_alloc<GLT_galaxy_db>(GL_MAX_STARS, "Galaxy DB");
    gl_explore_db = gl_alloc<uint32_t>(GL_MAX_HIP_ID, "Galaxy Explore DB");
    gl_x_position = gl_alloc<int32_t>(GL_X_BUCKETS, "Galaxy X Position");
    gl_galaxy_grid = gl_alloc<GLT_lit_vertex>(GL_GRID_VERTICES, "Galaxy Grid");
    gl_active_galaxy_grid = gl_alloc<GLT_lit_vertex>(GL_GRID_VERTICES, "ACTIVE Galaxy Grid");
    gl_view_stars = gl_alloc<CLT_cull_object>(GL_MAX_VIEW_STARS, "View Stars");
    gl_planets = gl_alloc<PLT_planet>(GL_PLANETS, "GL Planets");
    gl_hip_indexes = gl_alloc<int32_t>(GL_MAX_HIP_ID, "Hipparcos Indexes");
    gl_galactic_indexes = gl_alloc<int32_t>(GL_MAX_STARS, "Galactic Indexes");
    gl_near_indexes = gl_alloc<int32_t>(GL_MAX_STARS, "Galactic Near Indexes");
    gl_border_indexes = gl_alloc<int32_t>(GL_MAX_STARS, "Galactic Border Indexes");
    gl_bright_stars = gl_alloc<GLT_bright_star>(GL_BRIGHT_STARS, "Bright Stars");
}

// Bucket b holds the lowest-x star with b - 1000 <= x < b - 999.
void gl_create_x_buckets()
{
    for (int b = 0; b < GL_X_BUCKETS; ++b)
        gl_x_position[b] = -1;
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        float x = gl_galaxy_db[i].x;
        int b = static_cast<int>(std::floor(x)) + 1000;
        if (b < 1 || b >= GL_X_BUCKETS) {
            LOG_ERROR_AS("gl_init", "Out of Range gal_index %d from %d : position %f", b,
                         static_cast<int>(i), static_cast<double>(x));
            continue;
        }
        int held = gl_x_position[b];
        if (held == -1 || x < gl_galaxy_db[held].x)
            gl_x_position[b] = static_cast<int32_t>(i);
    }
}

// A cube of 12 x 12 lines in each of the three directions, 10 parsecs apart.
void gl_create_galaxy_grid()
{
    for (int family = 0; family < 3; ++family) {
        for (int j = 0; j < 12; ++j) {
            for (int i = 0; i < 12; ++i) {
                float a = 10.0f * static_cast<float>(i) - 55.0f;
                float b = 10.0f * static_cast<float>(j) - 55.0f;
                GLT_lit_vertex *v = &gl_galaxy_grid[family * 288 + 24 * j + 2 * i];
                v[0] = v[1] = GLT_lit_vertex{0.0f, 0.0f, 0.0f, 0, 0x0000DF, 0, 0.0f, 0.0f};
                if (family == 0) {
                    v[0].x = v[1].x = a;
                    v[0].y = v[1].y = b;
                    v[0].z = -55.0f;
                    v[1].z = 55.0f;
                } else if (family == 1) {
                    v[0].x = -55.0f;
                    v[1].x = 55.0f;
                    v[0].y = v[1].y = b;
                    v[0].z = v[1].z = a;
                } else {
                    v[0].x = v[1].x = a;
                    v[0].y = -55.0f;
                    v[1].y = 55.0f;
                    v[0].z = v[1].z = b;
                }
            }
        }
    }
    for (int i = 0; i < GL_GRID_VERTICES; ++i)
        gl_active_galaxy_grid[i] = gl_galaxy_grid[i];
}

// Reserves a model of 3492 vertices named "GM STARS" for a background star field; 65535 when
// no entry or record is free.
uint32_t gl_reserve_star_field()
{
    uint32_t id = sp_find_free_poly_def_table();
    if (id == SP_NO_POLY_DEF)
        return SP_NO_POLY_DEF;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(GL_STAR_FIELD_VERTICES, &model, &size_class) != 0)
        return SP_NO_POLY_DEF;
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    model->vertex_count = 1; // in use until the star field fills it
    std::snprintf(model->name, sizeof model->name, "%s", "GM STARS");
    return id;
}

} // namespace

/*
==================
gl_init

Start-up of the galaxy: allocates the star tables, reads "galaxy/gal_db.txt" (fatal when it is
missing), builds the index tables and sets the galactic map's start values.
==================
*/
// Set by gl_load_catalogue, taken by the gl_init that follows it.
static bool gl_catalogue_loaded = false;

/*
==================
gl_load_catalogue

The star tables and "galaxy/gal_db.txt" with its index tables: the slow part of gl_init, which
touches nothing but the galaxy's own tables and so can run while the rest of the start-up goes on.
The next gl_init uses them instead of reading the catalogue again.
==================
*/
void gl_load_catalogue()
{
    gl_alloc_tables();
    gldbkv_read_galaxy_file("galaxy/gal_db.txt", gl_galaxy_db);
    gldb_create_hipparcos_table();
    gl_create_x_buckets();
    gl_catalogue_loaded = true;
}

void gl_init()
{
    if (!gl_catalogue_loaded)
        gl_load_catalogue();
    gl_catalogue_loaded = false;
    gl_label_back_colour = 0;

    char sol[] = "sol"; // the search lower-cases its text in place
    gl_sol_star_id = gldb_find_star_name(sol);
    gl_sel_star_id = -1;

    gl_show_direction = 1;
    gl_snap_to_sel = 0;

    // The current star may still be a placeholder beyond a small catalogue.
    int32_t current = sl_system_state.star;
    if (current < 0 || static_cast<uint32_t>(current) >= gl_star_count)
        current = 0;
    sl_system_state.hip_id = gl_galaxy_db[current].hip_id;

    gl_human_home_star_id = gldb_find_hip_id(0);
    gl_alien_home_star_id = gldb_find_hip_id(GL_ALIEN_HOME_HIP_ID);

    gl_create_scan_disc();
    gl_create_galaxy_grid();

    gl_lock_to_sel = 1;
    gl_show_labels = 0;
    gl_scan_radius = 5.0f;

    gl_view_pos[0] = gl_view_pos[1] = gl_view_pos[2] = 0.0f;
    gl_view_pitch = gl_view_yaw = gl_view_roll = 0;

    gl_star_field_poly_id = gl_reserve_star_field();
    if (gl_star_field_poly_id != SP_NO_POLY_DEF)
        gl_bstar_field_poly_id = gl_reserve_star_field();
}

GLT_lit_vertex gl_scan_disc[GL_SCAN_DISC_VERTICES];
GLT_lit_vertex gl_scan_lines[GL_SCAN_LINE_VERTICES];

namespace {

constexpr uint32_t GL_DISC_CENTRE_COLOUR = 0x0000DF;
constexpr uint32_t GL_DISC_RIM_COLOUR = 0x001018;
constexpr uint32_t GL_DISC_LINE_COLOUR = 0x002030;

} // namespace

/*
==================
gl_lit

A lit vertex of the map's lines and discs.
==================
*/
GLT_lit_vertex gl_lit(float x, float y, float z, uint32_t colour)
{
    return GLT_lit_vertex{x, y, z, 0, colour, 0, 0.0f, 0.0f};
}

/*
==================
gl_create_scan_disc

The scan geometry of gl_init step 9: a disc of radius 1 in the x-z plane as a fan of 145
vertices, brightest at its centre, and its rim and twelve diameters as a line list.
==================
*/
void gl_create_scan_disc()
{
    gl_scan_disc[0] = gl_lit(0.0f, 0.0f, 0.0f, GL_DISC_CENTRE_COLOUR);
    int n = 1;
    for (uint32_t a = 0; a < 3600; a += 50) {
        for (uint32_t b : {a, a + 50}) {
            MTT_vector v = {1.0f, 0.0f, 0.0f};
            mt_rotate_vector(&v, 0, b, 0);
            gl_scan_disc[n++] = gl_lit(v.x, v.y, v.z, GL_DISC_RIM_COLOUR);
        }
    }
    int k = 0;
    for (int i = 1; i < GL_SCAN_DISC_VERTICES; ++i) {
        gl_scan_lines[k] = gl_scan_disc[i];
        gl_scan_lines[k++].colour = GL_DISC_LINE_COLOUR;
    }
    for (int i = 1; i <= 67; i += 6) {
        for (int j : {i, i + 72}) {
            gl_scan_lines[k] = gl_scan_disc[j];
            gl_scan_lines[k++].colour = GL_DISC_LINE_COLOUR;
        }
    }
}
