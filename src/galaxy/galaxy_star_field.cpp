// Views of the star table from one viewing star: the near-star order, the border stars, and the
// two background star fields with the "Bright Stars" list that the sky draws.
#include "galaxy/galaxy.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform.h"

#include <algorithm>
#include <cmath>

uint32_t gl_bright_star_count = 0;
uint32_t gl_border_star_count = 0;

namespace {

constexpr int32_t gl_border_hip_list[] = {60866, 54400, 60994, 63257, 64150, 64262, 63467, 59827,
                                          61633, 55705, 55013, 60965, 54418, 61329, 64895, 64754,
                                          65121, 62016, 61878, 61632, 56489, 57688, -1};
constexpr float GL_BORDER_RADIUS = 8.0f;
constexpr uint32_t GL_POINT_STARS = 3492;
constexpr float GL_FIELD_DISTANCE = 1000.0f;
constexpr int GL_BRIGHT_FIELD_SLOT = 18; // "textures/star.bmp"
constexpr int GL_POINT_FIELD_SLOT = 28;  // "textures/sun.bmp"

float gl_star_distance(const GLT_galaxy_db &a, const GLT_galaxy_db &b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

uint8_t gl_letter(int32_t star)
{
    return gl_galaxy_db[star].spectra[0].sp_class;
}

// A model reserved by gl_init, or null.
SPT_d3d_poly_def *gl_field_model(uint32_t id, uint32_t *index_capacity)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    const SPT_poly_entry &e = sp_poly_table[id];
    if (!e.model || e.size_class < 1 || e.size_class > static_cast<uint32_t>(SP_CLASSES))
        return nullptr;
    *index_capacity = sp_poly_classes[e.size_class - 1].index_entries;
    e.model->indexes = sp_poly_def_indexes(e.model, e.size_class);
    return e.model;
}

void gl_copy_to_vb(SPT_d3d_poly_def *model)
{
    model->use_static_vb = 0;
    if (in_use_static_vbs && model->static_vb && model->vertex_count > 0 &&
        d3d_copy_vert_to_vb(static_cast<HostObject *>(model->static_vb), model->vertex_count,
                            sp_poly_def_vertices(model)) == 0)
        model->use_static_vb = 1;
}

// The unit direction from P to the star (left as it is when it has no length).
MTT_vector gl_direction(int32_t star, const GLT_galaxy_db &p)
{
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    MTT_vector d = {s.x - p.x, s.y - p.y, s.z - p.z};
    const float l = mt_det_vector_length(&d);
    if (l > 0.0f)
        mt_div_vector(&d, l);
    return d;
}

// A magnitude range of zero (a catalogue of equally bright stars) counts as 1.
float gl_range(float range)
{
    return range != 0.0f && std::isfinite(range) ? range : 1.0f;
}

float gl_app_mag(uint32_t k)
{
    return gl_galaxy_db[gl_galactic_indexes[k]].app_mag;
}

void gl_create_bright_field(const GLT_galaxy_db &p, uint32_t count)
{
    gl_bright_star_count = 0;
    uint32_t index_capacity = 0;
    SPT_d3d_poly_def *model = gl_field_model(gl_bstar_field_poly_id, &index_capacity);
    if (!model)
        return;
    model->vertex_count = 0;
    model->index_count = 0;
    count = std::min({count, static_cast<uint32_t>(GL_BRIGHT_STARS), index_capacity / 3});
    D3DVERTEX *v = sp_poly_def_vertices(model);
    // The stars past the last shown one may be fewer than the table size; the range then ends
    // at the faintest star there is.
    const uint32_t last = count < gl_star_count - 1 ? count : count - 1;
    const float m0 = count ? gl_app_mag(0) : 0.0f;
    const float range = gl_range(count ? gl_app_mag(last) - m0 : 1.0f);
    float u = 0.0f, tv = 100.0f / 255.0f; // a letter outside the table keeps G's place
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t s = gl_galactic_indexes[k];
        MTT_vector dir = gl_direction(s, p);
        uint32_t a = 0, b = 0, c = 0;
        mt_det_vector_angles(&dir, nullptr, &a, &b, &c);
        gl_det_star_text_coords(gl_letter(s), &u, &tv);
        const float f = ((range - (gl_app_mag(k) - m0)) / range) * 4.0f + 3.0f;
        const float corners[3][4] = {{-f, -f, u, tv}, {-f, 3 * f, u, tv + 0.382f},
                                     {3 * f, -f, u + 0.382f, tv}};
        for (const auto &q : corners) {
            MTT_vector pos = {q[0], q[1], GL_FIELD_DISTANCE};
            mt_rotate_vector(&pos, a, b, c);
            model->indexes[model->index_count++] = static_cast<uint16_t>(model->vertex_count);
            v[model->vertex_count++] = {pos.x, pos.y, pos.z, -dir.x, -dir.y, -dir.z, q[2], q[3]};
        }
        MTT_vector centre = {0.0f, 0.0f, GL_FIELD_DISTANCE};
        mt_rotate_vector(&centre, a, b, c);
        gl_bright_stars[k] = {s, centre.x, centre.y, centre.z};
    }
    gl_bright_star_count = count;
    model->texture = &bm_textures[GL_BRIGHT_FIELD_SLOT];
    gl_copy_to_vb(model);
}

void gl_create_point_field(const GLT_galaxy_db &p, uint32_t first, uint32_t count)
{
    uint32_t index_capacity = 0;
    SPT_d3d_poly_def *model = gl_field_model(gl_star_field_poly_id, &index_capacity);
    if (!model)
        return;
    model->vertex_count = 0;
    model->index_count = 0;
    count = std::min(count, GL_POINT_STARS);
    D3DVERTEX *v = sp_poly_def_vertices(model);
    const uint32_t end = first + count;
    const uint32_t last = end < gl_star_count - 1 ? end : end - 1;
    const float m0 = count ? gl_app_mag(first) : 0.0f;
    const float range = gl_range(count ? gl_app_mag(last) - m0 : 1.0f);
    for (uint32_t k = 0; k < count; ++k) {
        const int32_t s = gl_galactic_indexes[first + k];
        MTT_vector dir = gl_direction(s, p);
        const float u = static_cast<float>(5 * gl_det_star_colour_index(gl_letter(s)) + 202) / 255.0f;
        const float tv = ((range - (gl_app_mag(first + k) - m0)) / range) * 95.0f / 255.0f;
        v[k] = {dir.x * GL_FIELD_DISTANCE, dir.y * GL_FIELD_DISTANCE, dir.z * GL_FIELD_DISTANCE,
                -dir.x, -dir.y, -dir.z, u, tv};
    }
    model->vertex_count = count;
    model->texture = &bm_textures[GL_POINT_FIELD_SLOT];
    gl_copy_to_vb(model);
}

} // namespace

/*
==================
gl_sort_near_stars

Every star's distance from the star, and "Galactic Near Indexes" nearest first, the star first
of all.
==================
*/
void gl_sort_near_stars(int32_t star)
{
    if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    const GLT_galaxy_db s = gl_galaxy_db[star];
    for (uint32_t i = 0; i < gl_star_count; ++i)
        gl_galaxy_db[i].distance = static_cast<int32_t>(i) == star ? 0.0f
                                                                   : gl_star_distance(gl_galaxy_db[i], s);
    std::stable_sort(gl_near_indexes, gl_near_indexes + gl_star_count,
                     [star](int32_t a, int32_t b) {
                         const float da = gl_galaxy_db[a].distance, db = gl_galaxy_db[b].distance;
                         return da < db || (da == db && a == star && b != star);
                     });
}

/*
==================
gl_compare_star_distance

0 for equal distances, 1 when the first is farther, -1 when nearer.
==================
*/
int gl_compare_star_distance(const void *a, const void *b)
{
    const float da = gl_galaxy_db[*static_cast<const int32_t *>(a)].distance;
    const float db = gl_galaxy_db[*static_cast<const int32_t *>(b)].distance;
    return da == db ? 0 : (da > db ? 1 : -1);
}

/*
==================
gl_find_stars_within

Appends, in table order, every star at most radius parsecs from the star (the star included).
==================
*/
void gl_find_stars_within(int32_t *list, uint32_t *count, int32_t star, float radius)
{
    if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    const GLT_galaxy_db &s = gl_galaxy_db[star];
    for (uint32_t i = 0; i < gl_star_count && *count < static_cast<uint32_t>(GL_MAX_STARS); ++i)
        if (gl_star_distance(gl_galaxy_db[i], s) <= radius)
            list[(*count)++] = static_cast<int32_t>(i);
}

/*
==================
gl_create_border_stars

The stars within 8 pc of the fixed border list, each once, written to "diag_fl.txt" with race.
==================
*/
void gl_create_border_stars()
{
    gl_border_star_count = 0;
    if (!gl_border_indexes)
        return;
    for (int i = 0; gl_border_hip_list[i] != -1; ++i) {
        const int star = gldb_find_hip_id(gl_border_hip_list[i]);
        if (star == -1)
            continue;
        gl_find_stars_within(gl_border_indexes, &gl_border_star_count, star, GL_BORDER_RADIUS);
    }
    // A match takes the last entry into its place, which is compared again.
    for (uint32_t i = 0; i < gl_border_star_count; ++i) {
        uint32_t j = i + 1;
        while (j < gl_border_star_count) {
            if (gl_border_indexes[j] == gl_border_indexes[i])
                gl_border_indexes[j] = gl_border_indexes[--gl_border_star_count];
            else
                ++j;
        }
    }
    for (uint32_t i = 0; i < gl_border_star_count; ++i)
        ut_diag("\nBorder Star %5.5d -> %d", static_cast<int>(gl_border_indexes[i]),
                sl_det_star_race(gl_border_indexes[i], nullptr, nullptr));
}

/*
==================
gl_det_star_app_mags

Every star's magnitude as seen from the star (the star itself 100), and "Galactic Indexes"
brightest first, the star last.
==================
*/
void gl_det_star_app_mags(int32_t star)
{
    if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    const GLT_galaxy_db s = gl_galaxy_db[star];
    for (uint32_t i = 0; i < gl_star_count; ++i) {
        GLT_galaxy_db &t = gl_galaxy_db[i];
        if (static_cast<int32_t>(i) == star) {
            t.app_mag = 100.0f;
            continue;
        }
        // A star at the viewing star's very place would have no finite magnitude.
        const double d = std::max(static_cast<double>(gl_star_distance(t, s)), 1.0e-6);
        t.app_mag = static_cast<float>(5.0 * std::log10(d / 10.0) + static_cast<double>(t.abs_mag));
    }
    for (uint32_t i = 0; i < gl_star_count; ++i)
        gl_galactic_indexes[i] = static_cast<int32_t>(i);
    std::stable_sort(gl_galactic_indexes, gl_galactic_indexes + gl_star_count,
                     [star](int32_t a, int32_t b) {
                         if (a == star || b == star)
                             return b == star && a != star;
                         return gl_galaxy_db[a].app_mag < gl_galaxy_db[b].app_mag;
                     });
}

/*
==================
gl_compare_star_app_mag

0 for equal magnitudes, 1 when the first is fainter, -1 when brighter.
==================
*/
int gl_compare_star_app_mag(const void *a, const void *b)
{
    const float ma = gl_galaxy_db[*static_cast<const int32_t *>(a)].app_mag;
    const float mb = gl_galaxy_db[*static_cast<const int32_t *>(b)].app_mag;
    return ma == mb ? 0 : (ma > mb ? 1 : -1);
}

/*
==================
gl_det_star_colour_index

The point field's colour column by class letter; a letter outside the table takes column 1.
==================
*/
int32_t gl_det_star_colour_index(uint8_t letter)
{
    switch (letter) {
    case 'A': return 0;
    case 'B': return 5;
    case 'C': case 'M': case 'N': case 'm': return 2;
    case 'F': return 4;
    case 'G': case 'g': return 1;
    case 'K': case 'R': case 'k': return 3;
    case 'O': return 6;
    default: return 1;
    }
}

/*
==================
gl_det_star_text_coords

The bright field's place on "textures/star.bmp" by class letter; a letter outside the table
leaves u and v as they were.
==================
*/
void gl_det_star_text_coords(uint8_t letter, float *u, float *v)
{
    constexpr float a = 100.0f / 255.0f, b = 150.0f / 255.0f;
    switch (letter) {
    case 'A': *u = 0.0f, *v = 0.0f; return;
    case 'B': case 'O': *u = a, *v = 0.0f; return;
    case 'C': case 'K': case 'M': case 'N': case 'R': case 'k': case 'm': *u = a, *v = a; return;
    case 'F': *u = b, *v = b; return;
    case 'G': case 'g': *u = 0.0f, *v = a; return;
    default: return;
    }
}

/*
==================
gl_create_star_field

The two background fields as seen from the star: its 1164 brightest stars as textured
triangles (and the "Bright Stars" list), the next 3492 as points. A small catalogue fills both
with the stars it has, the viewing star never among them.
==================
*/
void gl_create_star_field(int32_t star)
{
    if (!gl_galaxy_db || star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    gl_det_star_app_mags(star);
    const GLT_galaxy_db p = gl_galaxy_db[star];
    const uint32_t others = gl_star_count - 1;
    const uint32_t bright = std::min(others, static_cast<uint32_t>(GL_BRIGHT_STARS));
    gl_create_bright_field(p, bright);
    const uint32_t rest = others - bright;
    gl_create_point_field(p, bright, rest);
}
