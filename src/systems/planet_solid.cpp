// Rock, life and desert planets: the relief, terrain classes and sites of a solid planet's mesh.
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "systems/systems.h"

#include <algorithm>
#include <cmath>
#include <cstring>

uint32_t plsl_crater_draws = 0;

namespace {

constexpr int PLSL_PROF_LIFE = 131;
constexpr int PLSL_PROF_ROCK = 132;
constexpr uint32_t PLSL_CITY_TRIES = 5000;
constexpr uint32_t PLSL_BASE_TRIES = 2000;
constexpr uint32_t PLSL_VOLCANO_DRAWS = 400;

enum class PLSLT_kind { rock, life, desert };

// The relief's noise: one layer and lattice, set from the planet's template for each build.
TXT_text_layer plsl_layer;
float plsl_lattice[TX_LATTICE_SIZE];

uint32_t plsl_rnd(uint32_t n)
{
    return mt_rand() % n;
}

uint32_t plsl_draw_crater_count()
{
    uint32_t c = (plsl_rnd(8) + 10) * 3;
    return c + plsl_rnd(20);
}

uint32_t plsl_face_count(const SDT_comp_poly_def *mesh)
{
    return mesh->face_count < static_cast<uint32_t>(SD_COMP_MAX) ? mesh->face_count : SD_COMP_MAX;
}

uint32_t plsl_vertex_count(const SDT_comp_poly_def *mesh)
{
    return mesh->vertex_count < static_cast<uint32_t>(SD_COMP_MAX) ? mesh->vertex_count
                                                                     : SD_COMP_MAX;
}

float plsl_height(const PLT_planet *p, uint32_t vertex)
{
    return vertex < static_cast<uint32_t>(PL_MAX_VERTEX_HEIGHTS) ? p->vertex_heights[vertex] : 0.0f;
}

MTT_vector plsl_unit(const MTT_vector &v)
{
    MTT_vector u = v;
    float length = mt_det_vector_length(&u);
    if (length > 0.0f)
        mt_div_vector(&u, length);
    return u;
}

/*
Steps 1-9 of both builders: the texture, the noise, the relief and the classes. The draws that
follow continue from whatever state the texture and the noise set-up leave.
*/
uint32_t plsl_shape(PLT_planet *p, SDT_comp_poly_def *mesh, uint32_t seed, PLSLT_kind kind)
{
    mt_srand(seed);
    BMT_texture *texture = pltx_det_texture(p);
    uint32_t ref = sd_texture_ref(texture);
    uint32_t faces = plsl_face_count(mesh), vertices = plsl_vertex_count(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        face.terrain = PL_CLASS_LAND;
        face.flags &= 0xF0;
        face.texture = face.texture2 = ref;
    }
    uint32_t craters = 0;
    if (kind == PLSLT_kind::rock) {
        craters = plsl_draw_crater_count();
        pltx_create_rock_planet_text(p, texture);
    } else if (kind == PLSLT_kind::life) {
        pltx_create_life_planet_text(p, texture);
    } else {
        pltx_create_desert_planet_text(p, texture);
    }
    const TXT_text_temp *temp = pltx_det_solid_template(p);
    if (temp)
        txut_set_noise_from_temp(temp, p->texture_seed, &plsl_layer, plsl_lattice);
    if (kind == PLSLT_kind::desert)
        craters = plsl_draw_crater_count();

    float *level = p->terrain_levels;
    const TXT_temp_layer *first = temp ? &temp->layers[0] : nullptr;
    level[PL_LEVEL_SEA_FLOOR] = -1.0f;
    level[PL_LEVEL_BEACH] = first ? first->start_beach : 0.0f;
    level[PL_LEVEL_GRASS] = first ? first->start_grass : 0.0f;
    level[PL_LEVEL_TUNDRA] = first ? first->start_tundra : 0.0f;
    level[PL_LEVEL_ROCK] = first ? first->start_rock : 0.0f;
    level[PL_LEVEL_SNOW] = first ? first->start_snow : 0.0f;
    level[PL_LEVEL_SHORE] = level[PL_LEVEL_BEACH] + 0.02f;
    level[PL_LEVEL_SHALLOW] = level[PL_LEVEL_BEACH] + 0.03f;
    level[PL_LEVEL_MOUNTAIN] =
        level[PL_LEVEL_ROCK] + (level[PL_LEVEL_SNOW] - level[PL_LEVEL_ROCK]) / 2.0f;
    level[PL_LEVEL_ROCK_COPY] = level[PL_LEVEL_ROCK];
    level[PL_LEVEL_SNOW_COPY] = level[PL_LEVEL_SNOW];

    // The normals stay those of the plain sphere: the relief is too low to change the lighting.
    for (uint32_t f = 0; f < faces; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        mt_det_face_normal(&mesh->vertices[face.vertex[0]], &mesh->vertices[face.vertex[1]],
                           &mesh->vertices[face.vertex[2]], &face.normal);
    }
    sd_det_vertex_normals(mesh);

    // Only the top is opened: the template's own clamp rule stays, so a vertex's height is the
    // value its texture shows there and the thresholds copied above mean the same on both.
    plsl_layer.open_top = 1;
    float top = 0.0f;
    for (uint32_t i = 0; i < vertices; ++i) {
        const MTT_vector &n = mesh->normals[i];
        float h = temp ? txgn_det_noise_3d(n.x + 1.0f, n.y + 1.0f, n.z + 1.0f, 0.0f, &plsl_layer,
                                           plsl_lattice)
                       : 0.5f;
        if (i < static_cast<uint32_t>(PL_MAX_VERTEX_HEIGHTS))
            p->vertex_heights[i] = h;
        if (h > top)
            top = h;
    }
    if (top > 1.0f)
        p->atmos_thickness = p->atmos_thickness * (1.0f / top);
    for (uint32_t i = 0; i < vertices; ++i) {
        float d = (plsl_height(p, i) - 0.5f) * 2.0f;
        if (d >= 0.0f)
            d = d * d;
        if (d < -0.06f)
            d = -0.06f;
        float r = p->radius + d * p->atmos_thickness;
        const MTT_vector &n = mesh->normals[i];
        mesh->vertices[i] = {n.x * r, n.y * r, n.z * r};
    }
    plsl_classify_faces(p, mesh);
    return craters;
}

// Craters skip sites, earlier craters and the reserved class 2; seas take them only on small rock
// moons.
void plsl_create_craters(PLT_planet *p, SDT_comp_poly_def *mesh, uint32_t count, bool rock)
{
    uint32_t faces = plsl_face_count(mesh);
    plsl_crater_draws = count;
    if (faces == 0)
        return;
    bool sea_craters = rock && p->radius <= 20000.0f;
    for (uint32_t i = 0; i < count; ++i) {
        SDT_poly_face &face = mesh->faces[plsl_rnd(faces)];
        uint8_t c = face.terrain;
        if (c == 2 || c == PL_CLASS_SITE || c == PL_CLASS_CRATER)
            continue;
        if (c == PL_CLASS_SEA && !sea_craters)
            continue;
        face.terrain = PL_CLASS_CRATER;
    }
}

void plsl_create_volcanoes(PLT_planet *p, SDT_comp_poly_def *mesh)
{
    uint32_t faces = plsl_face_count(mesh);
    uint32_t wanted = p->volcano_count < static_cast<uint32_t>(PL_MAX_VOLCANOES)
                          ? p->volcano_count
                          : static_cast<uint32_t>(PL_MAX_VOLCANOES);
    uint32_t placed = 0;
    for (uint32_t draws = 0; faces && placed < wanted && draws < PLSL_VOLCANO_DRAWS; ++draws) {
        uint32_t f = plsl_rnd(faces);
        SDT_poly_face &face = mesh->faces[f];
        if (face.terrain < PL_CLASS_LAND || face.terrain > PL_CLASS_ROCK)
            continue;
        PLT_volcano &v = p->volcanoes[placed++];
        v.face = f;
        for (int k = 0; k < 3; ++k)
            v.corner_heights[k] = plsl_height(p, face.vertex[k]);
        v.top_height = p->terrain_levels[PL_LEVEL_MOUNTAIN];
        face.terrain = PL_CLASS_VOLCANO;
    }
    p->volcano_count = placed;
}

void plsl_finish(PLT_planet *p, SDT_comp_poly_def *mesh, PLSLT_kind kind, uint32_t craters)
{
    if (kind == PLSLT_kind::rock) {
        plsl_create_craters(p, mesh, craters, true);
        plsl_create_volcanoes(p, mesh);
        plsl_create_cities(p, mesh);
        plsl_create_bases(p, mesh);
    } else {
        plsl_create_cities(p, mesh);
        plsl_create_bases(p, mesh);
        if (kind == PLSLT_kind::desert)
            plsl_create_craters(p, mesh, craters, false);
        else
            plsl_crater_draws = 0;
        plsl_create_volcanoes(p, mesh);
    }
}

} // namespace

/*
==================
pl_create_rock_planet
==================
*/
void pl_create_rock_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed)
{
    LOG_TRACE("Generating Rock Planet");
    ut_start_profile(PLSL_PROF_ROCK);
    uint32_t craters = plsl_shape(planet, mesh, seed, PLSLT_kind::rock);
    plsl_finish(planet, mesh, PLSLT_kind::rock, craters);
    ut_end_profile(PLSL_PROF_ROCK);
}

/*
==================
pl_create_life_planet

Life and desert planets alike; only deserts take craters.
==================
*/
void pl_create_life_planet(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t seed)
{
    LOG_TRACE("Generating Life Supporting Planet");
    ut_start_profile(PLSL_PROF_LIFE);
    PLSLT_kind kind = pl_is_desert(planet->type) ? PLSLT_kind::desert : PLSLT_kind::life;
    uint32_t craters = plsl_shape(planet, mesh, seed, kind);
    plsl_finish(planet, mesh, kind, craters);
    ut_end_profile(PLSL_PROF_LIFE);
}

/*
==================
plsl_det_height_class

Each range is closed below and open above; a height past the snow line, or below the sea floor,
is snow.
==================
*/
uint8_t plsl_det_height_class(const PLT_planet *planet, float height, uint32_t counts[6])
{
    const float *l = planet->terrain_levels;
    struct Range {
        float low, high;
        uint8_t cls;
    } const ranges[] = {
        {l[PL_LEVEL_SEA_FLOOR], l[PL_LEVEL_BEACH], PL_CLASS_SEA},
        {l[PL_LEVEL_BEACH], l[PL_LEVEL_GRASS], PL_CLASS_BEACH},
        {l[PL_LEVEL_GRASS], l[PL_LEVEL_TUNDRA], PL_CLASS_LAND},
        {l[PL_LEVEL_TUNDRA], l[PL_LEVEL_ROCK], PL_CLASS_TUNDRA},
        {l[PL_LEVEL_ROCK], l[PL_LEVEL_SNOW], PL_CLASS_ROCK},
    };
    for (int k = 0; k < 5; ++k) {
        if (height >= ranges[k].low && height < ranges[k].high) {
            ++counts[k];
            return ranges[k].cls;
        }
    }
    ++counts[5];
    return PL_CLASS_SNOW;
}

/*
==================
plsl_det_face_class

The coast classes 17-22 name which corners are sea and which beach; any other mix of sea with land
is plain land.
==================
*/
uint8_t plsl_det_face_class(uint8_t a, uint8_t b, uint8_t c, const uint32_t counts[6])
{
    uint32_t sea = counts[0], beach = counts[1], grass = counts[2], tundra = counts[3],
             rock = counts[4];
    if (sea == 0) {
        if (beach == 0 && grass == 0) {
            if (tundra == 0)
                return rock >= 2 ? PL_CLASS_ROCK : PL_CLASS_SNOW;
            return tundra >= 2 ? PL_CLASS_TUNDRA : PL_CLASS_ROCK;
        }
        return beach >= 2 || grass >= 2 ? PL_CLASS_LAND : PL_CLASS_TUNDRA;
    }
    if (sea == 3)
        return PL_CLASS_SEA;
    struct Coast {
        uint8_t a, b, c, cls;
    } constexpr coasts[] = {{7, 1, 1, 17}, {1, 7, 1, 18}, {7, 7, 1, 19},
                            {1, 1, 7, 20}, {7, 1, 7, 21}, {1, 7, 7, 22}};
    for (const Coast &k : coasts)
        if (a == k.a && b == k.b && c == k.c)
            return k.cls;
    return PL_CLASS_LAND;
}

/*
==================
plsl_classify_faces
==================
*/
void plsl_classify_faces(PLT_planet *planet, SDT_comp_poly_def *mesh)
{
    uint32_t faces = plsl_face_count(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        SDT_poly_face &face = mesh->faces[f];
        uint32_t counts[6] = {};
        uint8_t cls[3];
        for (int k = 0; k < 3; ++k)
            cls[k] = plsl_det_height_class(planet, plsl_height(planet, face.vertex[k]), counts);
        face.terrain = plsl_det_face_class(cls[0], cls[1], cls[2], counts);
    }
}

/*
==================
plsl_create_cities

Planets without continents take the first land faces in mesh order. A search that finds no face,
within its tries or before the mesh ends, leaves this city and the later ones out of the count,
so no city is counted without a site.
==================
*/
void plsl_create_cities(PLT_planet *planet, SDT_comp_poly_def *mesh)
{
    uint32_t faces = plsl_face_count(mesh);
    uint32_t cities = planet->city_count;
    if (cities > static_cast<uint32_t>(PL_MAX_CITIES))
        cities = PL_MAX_CITIES;
    bool rock = pl_is_rock(planet->type);
    bool scan = !rock && planet->continents == 0;
    uint32_t previous = 0;
    for (uint32_t k = 0; k < cities; ++k) {
        auto accepted = [&](uint32_t f) {
            uint8_t c = mesh->faces[f].terrain;
            if (rock)
                return c == 0 || c == PL_CLASS_SEA || c == PL_CLASS_LAND || c == PL_CLASS_TUNDRA ||
                       c == PL_CLASS_BEACH;
            if (scan)
                return c == PL_CLASS_LAND || c == PL_CLASS_TUNDRA || c == PL_CLASS_BEACH;
            return c == PL_CLASS_LAND || c == PL_CLASS_TUNDRA;
        };
        bool found = false;
        uint32_t f = 0;
        if (scan) {
            f = previous;
            for (uint32_t tries = 0; f < faces && tries < PLSL_CITY_TRIES; ++f, ++tries) {
                if (accepted(f)) {
                    found = true;
                    break;
                }
            }
        } else {
            for (uint32_t tries = 0; faces && tries < PLSL_CITY_TRIES && !found; ++tries) {
                f = plsl_rnd(faces);
                found = accepted(f);
            }
        }
        if (!found) {
            LOG_ERROR("Unable to find city for Planet %d ( city %d %d)", static_cast<int>(planet->number),
                      static_cast<int>(k), static_cast<int>(cities));
            planet->city_count = k;
            return;
        }
        previous = f;
        mesh->faces[f].terrain = PL_CLASS_SITE;
        plsl_create_site(planet, mesh, f, &planet->cities[k], PL_SITE_SIZE, 1);
    }
}

/*
==================
plsl_create_bases

Bases sit in the records after the cities. A final miss sets the count to 0, though the bases
already placed keep their sites and faces.
==================
*/
void plsl_create_bases(PLT_planet *planet, SDT_comp_poly_def *mesh)
{
    uint32_t faces = plsl_face_count(mesh);
    bool rock = pl_is_rock(planet->type);
    if (!rock && planet->continents == 0) {
        planet->base_count = 0;
        return;
    }
    uint32_t first = planet->city_count;
    for (uint32_t k = 0; k < planet->base_count; ++k) {
        if (first + k >= static_cast<uint32_t>(PL_MAX_CITIES) || faces == 0) {
            planet->base_count = 0;
            return;
        }
        uint32_t f = 0;
        bool found = false;
        for (uint32_t tries = 0; tries < PLSL_BASE_TRIES && !found; ++tries) {
            f = plsl_rnd(faces);
            uint8_t c = mesh->faces[f].terrain;
            if (rock)
                found = c == 0 || c == PL_CLASS_SEA || c == PL_CLASS_LAND || c == PL_CLASS_TUNDRA ||
                        c == PL_CLASS_ROCK || c == PL_CLASS_BEACH;
            else
                found = c == PL_CLASS_ROCK || c == PL_CLASS_SNOW;
        }
        if (!found) {
            planet->base_count = 0;
            return;
        }
        mesh->faces[f].terrain = PL_CLASS_SITE;
        plsl_create_site(planet, mesh, f, &planet->cities[first + k], PL_SITE_SIZE, 0);
    }
}

/*
==================
plsl_create_site

A city's corners are levelled to corner 0's distance (the vertices they share move with them). The
rise inverts the relief's square; below the sea the ratio goes negative and is taken as 0, and a
planet without relief thickness gets no rise.
==================
*/
void plsl_create_site(PLT_planet *planet, SDT_comp_poly_def *mesh, uint32_t face, PLT_city *site,
                      float size, uint32_t city)
{
    SDT_poly_face &f = mesh->faces[face];
    f.terrain = PL_CLASS_SITE;
    site->face = face;
    const MTT_vector &c0 = mesh->vertices[f.vertex[0]];
    const MTT_vector &c1 = mesh->vertices[f.vertex[1]];
    const MTT_vector &c2 = mesh->vertices[f.vertex[2]];
    MTT_vector centre = {(c0.x + c1.x + c2.x) / 3.0f, (c0.y + c1.y + c2.y) / 3.0f,
                         (c0.z + c1.z + c2.z) / 3.0f};
    site->centre[0] = centre.x;
    site->centre[1] = centre.y;
    site->centre[2] = centre.z;
    float centre_length = mt_det_vector_length(&centre);
    if (centre_length > 0.0f) {
        MTT_vector u = plsl_unit(centre);
        site->centre_direction[0] = u.x;
        site->centre_direction[1] = u.y;
        site->centre_direction[2] = u.z;
    }
    MTT_vector anchor = centre;
    if (sl_system_state.race != 1)
        anchor = {(3.0f * c0.x + centre.x) / 4.0f, (3.0f * c0.y + centre.y) / 4.0f,
                  (3.0f * c0.z + centre.z) / 4.0f};
    site->anchor[0] = anchor.x;
    site->anchor[1] = anchor.y;
    site->anchor[2] = anchor.z;
    site->corner[0] = c0.x;
    site->corner[1] = c0.y;
    site->corner[2] = c0.z;
    MTT_vector anchor_unit = plsl_unit(anchor);
    site->anchor_direction[0] = anchor_unit.x;
    site->anchor_direction[1] = anchor_unit.y;
    site->anchor_direction[2] = anchor_unit.z;
    site->approach_altitude = mt_det_vector_length(&anchor) + 3000.0f;
    site->top_radius = centre_length + size;
    if (city) {
        MTT_vector corner0 = c0;
        float level = mt_det_vector_length(&corner0);
        for (int k = 1; k < 3; ++k) {
            MTT_vector &v = mesh->vertices[f.vertex[k]];
            MTT_vector u = plsl_unit(v);
            v = {u.x * level, u.y * level, u.z * level};
        }
    }
    float highest = 0.0f;
    for (int k = 0; k < 3; ++k) {
        site->corner_heights[k] = plsl_height(planet, f.vertex[k]);
        if (k == 0 || site->corner_heights[k] > highest)
            highest = site->corner_heights[k];
    }
    site->highest_corner = highest;
    float rise = 0.0f;
    if (planet->atmos_thickness > 0.0f) {
        float t = (site->top_radius + 130.0f - planet->radius) / planet->atmos_thickness;
        if (t < 0.0f)
            t = 0.0f;
        rise = std::sqrt(t) * 0.5f + 0.5f - highest;
    }
    site->rise = rise;
    site->rise_copy = rise;
    site->top_height = rise + highest;
}

/* ---- land marks: patches, coasts and cliffs ---- */

namespace {

// A face is land when all three corners carry a mark; marks index vertices.
bool plsl_valid_triangle(const SDT_comp_poly_def *mesh, uint32_t face)
{
    uint32_t vertices = plsl_vertex_count(mesh);
    if (face >= plsl_face_count(mesh))
        return false;
    const uint32_t *c = mesh->faces[face].vertex;
    return c[0] < vertices && c[1] < vertices && c[2] < vertices;
}

bool plsl_land_face(const SDT_comp_poly_def *mesh, uint32_t face, const uint8_t *marks)
{
    const uint32_t *c = mesh->faces[face].vertex;
    return marks[c[0]] && marks[c[1]] && marks[c[2]];
}

// The distinct neighbours of a vertex.
uint32_t plsl_neighbours(const SDT_comp_poly_def *mesh, uint32_t vertex, uint32_t *list)
{
    uint32_t n = pl_find_adj_vertices(mesh, vertex, list, PL_MAX_ADJ_VERTICES);
    return pl_remove_duplicate_indices(list, n);
}

// The edges between land and the rest, by their corners before any copy, and the land face of each.
struct PLSLT_wall {
    uint32_t a, b, land_face;
};
PLSLT_wall plsl_walls[SD_COMP_MAX];
uint32_t plsl_copies[SD_COMP_MAX];

} // namespace

/*
==================
plsl_grow_land_patch

A walk of 1-30 steps from the vertex, which takes the mark: each step goes to a random neighbour
and changes the walk's mark by rnd(2) - 1, rnd(5) - 3 or -1 (drawn which), never below 0, and
ends at 0. A neighbour keeps a higher mark than the walk's. Returns the marks raised.
==================
*/
uint32_t plsl_grow_land_patch(const SDT_comp_poly_def *mesh, uint8_t *marks, uint32_t vertex,
                              uint8_t mark)
{
    if (vertex >= plsl_vertex_count(mesh))
        return 0;
    uint32_t raised = 0;
    if (marks[vertex] < mark) {
        marks[vertex] = mark;
        ++raised;
    }
    int32_t level = mark;
    uint32_t steps = 1 + plsl_rnd(30);
    uint32_t adjacent[PL_MAX_ADJ_VERTICES];
    for (uint32_t s = 0; s < steps && level > 0; ++s) {
        uint32_t n = plsl_neighbours(mesh, vertex, adjacent);
        if (n == 0)
            break;
        vertex = adjacent[plsl_rnd(n)];
        uint32_t kind = plsl_rnd(3);
        int32_t change = kind == 0   ? static_cast<int32_t>(plsl_rnd(2)) - 1
                         : kind == 1 ? static_cast<int32_t>(plsl_rnd(5)) - 3
                                     : -1;
        level += change;
        if (level < 0)
            level = 0;
        if (marks[vertex] < level) {
            marks[vertex] = static_cast<uint8_t>(level);
            ++raised;
        }
    }
    return raised;
}

/*
==================
plsl_spread_marks

Every neighbour of a vertex carrying the mark, when lower than one below it, takes one below it on
a draw of rnd(2), so a patch's edge widens raggedly. Returns the marks changed.
==================
*/
uint32_t plsl_spread_marks(const SDT_comp_poly_def *mesh, uint8_t *marks, uint8_t mark)
{
    if (mark == 0)
        return 0;
    uint32_t vertices = plsl_vertex_count(mesh), changed = 0;
    uint32_t adjacent[PL_MAX_ADJ_VERTICES];
    uint8_t below = static_cast<uint8_t>(mark - 1);
    for (uint32_t v = 0; v < vertices; ++v) {
        if (marks[v] != mark)
            continue;
        uint32_t n = plsl_neighbours(mesh, v, adjacent);
        for (uint32_t k = 0; k < n; ++k) {
            if (marks[adjacent[k]] < below && plsl_rnd(2)) {
                marks[adjacent[k]] = below;
                ++changed;
            }
        }
    }
    return changed;
}

/*
==================
plsl_split_coast_vertex

A copy of the vertex pushed out by PLSL_CLIFF_RISE, carrying its mark; the land faces that used
the vertex use the copy. PL_NONE when the vertices have reached PLSL_CLIFF_LIMIT.
==================
*/
uint32_t plsl_split_coast_vertex(SDT_comp_poly_def *mesh, uint32_t vertex, uint8_t *marks)
{
    if (vertex >= plsl_vertex_count(mesh) || mesh->vertex_count >= PLSL_CLIFF_LIMIT)
        return PL_NONE;
    uint32_t copy = mesh->vertex_count++;
    const MTT_vector &v = mesh->vertices[vertex];
    mesh->vertices[copy] = {v.x * PLSL_CLIFF_RISE, v.y * PLSL_CLIFF_RISE, v.z * PLSL_CLIFF_RISE};
    mesh->normals[copy] = mesh->normals[vertex];
    marks[copy] = marks[vertex];
    uint32_t faces = plsl_face_count(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        if (!plsl_valid_triangle(mesh, f) || !plsl_land_face(mesh, f, marks))
            continue;
        SDT_poly_face &face = mesh->faces[f];
        bool used = false;
        for (int k = 0; k < 3; ++k) {
            if (face.vertex[k] == vertex) {
                face.vertex[k] = copy;
                used = true;
            }
        }
        if (used)
            mt_det_face_normal(&mesh->vertices[face.vertex[0]], &mesh->vertices[face.vertex[1]],
                               &mesh->vertices[face.vertex[2]], &face.normal);
    }
    return copy;
}

/*
==================
plsl_add_cliff_face

A rock triangle with the look of the given face; PL_NONE when the faces have reached
PLSL_CLIFF_LIMIT or a corner is outside the vertices.
==================
*/
uint32_t plsl_add_cliff_face(SDT_comp_poly_def *mesh, uint32_t a, uint32_t b, uint32_t c,
                             const SDT_poly_face *look)
{
    uint32_t vertices = plsl_vertex_count(mesh);
    if (mesh->face_count >= PLSL_CLIFF_LIMIT || a >= vertices || b >= vertices || c >= vertices)
        return PL_NONE;
    uint32_t index = mesh->face_count++;
    SDT_poly_face &face = mesh->faces[index];
    face = *look;
    face.vertex_count = 3;
    face.terrain = PL_CLASS_ROCK;
    face.vertex[0] = a;
    face.vertex[1] = b;
    face.vertex[2] = c;
    face.vertex[3] = 0;
    mt_det_face_normal(&mesh->vertices[a], &mesh->vertices[b], &mesh->vertices[c], &face.normal);
    return index;
}

/*
==================
plsl_create_cliffs

Raises the land (faces with three marked corners) on copies of its coast vertices and closes the
gap to the neighbouring faces with two wall faces per coast edge. The whole is refused (logged)
when the copies and walls would take the mesh past PLSL_CLIFF_LIMIT vertices or faces, so the mesh
is never left open. Returns the wall faces added.
==================
*/
uint32_t plsl_create_cliffs(SDT_comp_poly_def *mesh, uint8_t *marks)
{
    uint32_t faces = plsl_face_count(mesh), walls = 0;
    for (uint32_t f = 0; f < faces; ++f) {
        if (!plsl_valid_triangle(mesh, f) || !plsl_land_face(mesh, f, marks))
            continue;
        uint32_t adjacent[3];
        pl_find_adj_faces(mesh, f, adjacent);
        for (int k = 0; k < 3; ++k) {
            uint32_t g = adjacent[k];
            if (g == PL_NONE || !plsl_valid_triangle(mesh, g) || plsl_land_face(mesh, g, marks))
                continue;
            if (walls == static_cast<uint32_t>(SD_COMP_MAX))
                break;
            const uint32_t *c = mesh->faces[f].vertex;
            plsl_walls[walls++] = {c[k], c[(k + 1) % 3], f};
        }
    }
    std::fill(plsl_copies, plsl_copies + SD_COMP_MAX, PL_NONE);
    uint32_t copies = 0;
    for (uint32_t w = 0; w < walls; ++w)
        for (uint32_t v : {plsl_walls[w].a, plsl_walls[w].b})
            if (plsl_copies[v] == PL_NONE) {
                plsl_copies[v] = 0; // counted: a copy never has index 0, it comes below
                ++copies;
            }
    if (mesh->vertex_count + copies > PLSL_CLIFF_LIMIT ||
        mesh->face_count + 2 * walls > PLSL_CLIFF_LIMIT) {
        LOG_ERROR("Unable to Create Cliffs : %d vertices %d faces", static_cast<int>(copies),
                  static_cast<int>(2 * walls));
        return 0;
    }
    for (uint32_t w = 0; w < walls; ++w)
        for (uint32_t v : {plsl_walls[w].a, plsl_walls[w].b})
            if (plsl_copies[v] == 0)
                plsl_copies[v] = plsl_split_coast_vertex(mesh, v, marks);
    // The land face runs a to b, its neighbour b to a: the wall a, b, b', a' joins both.
    for (uint32_t w = 0; w < walls; ++w) {
        const PLSLT_wall &wall = plsl_walls[w];
        uint32_t a2 = plsl_copies[wall.a], b2 = plsl_copies[wall.b];
        const SDT_poly_face *look = &mesh->faces[wall.land_face];
        plsl_add_cliff_face(mesh, wall.a, wall.b, b2, look);
        plsl_add_cliff_face(mesh, wall.a, b2, a2, look);
    }
    return 2 * walls;
}

/*
==================
plsl_det_coast_edges

16 plus a bit for each marked corner (1 corner 0, 2 corner 1, 4 corner 2): 16 open sea, 23 all
land, 17-22 the coasts in the order of the coast classes. 0 for a face outside the mesh.
==================
*/
uint8_t plsl_det_coast_edges(const SDT_comp_poly_def *mesh, uint32_t face, const uint8_t *marks)
{
    if (!plsl_valid_triangle(mesh, face))
        return 0;
    const uint32_t *c = mesh->faces[face].vertex;
    return static_cast<uint8_t>(16 + (marks[c[0]] ? 1 : 0) + (marks[c[1]] ? 2 : 0) +
                                (marks[c[2]] ? 4 : 0));
}

/*
==================
plsl_mark_coast_face

A face with both marked and unmarked corners becomes a coast face (class 7); 1 when it did.
==================
*/
int plsl_mark_coast_face(SDT_comp_poly_def *mesh, uint32_t face, const uint8_t *marks)
{
    uint8_t code = plsl_det_coast_edges(mesh, face, marks);
    if (code == 0 || code == 16 || code == 23)
        return 0;
    mesh->faces[face].terrain = PL_CLASS_BEACH;
    return 1;
}

/*
==================
plsl_create_coasts

Returns the coast faces marked.
==================
*/
uint32_t plsl_create_coasts(SDT_comp_poly_def *mesh, const uint8_t *marks)
{
    uint32_t faces = plsl_face_count(mesh), coasts = 0;
    for (uint32_t f = 0; f < faces; ++f)
        coasts += static_cast<uint32_t>(plsl_mark_coast_face(mesh, f, marks));
    return coasts;
}
