// Animals of a life planet: the species, one animal per qualifying face of each build cycle, the
// merge that lets an animal whose face survives go on where it was, the cull into the near and
// visible lists, the drawing and the kill.
#include "surface/surface.h"

#include "base/log.h"
#include "base/models.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Index of the next face of fr_split_poly that fran_create_animals examines in the current build
// cycle.
uint32_t fran_face_cursor = 0;
// Number of records written to fran_animals this cycle; fran_position_animal raises it by one per
// animal and never past FRAN_MAX.
uint32_t fran_animal_count = 0;
// Only bit 0 is used: it picks which of the two fran_active_animals tables holds the live animals,
// the other being the target of the next merge.
uint32_t fran_active_index = 0;
uint32_t fran_active_count = 0;
// Forward-only position in the active table while new records are matched by identity;
// fran_reset_cycle puts it back to 0.
uint32_t fran_merge_cursor = 0;
uint32_t fran_visible_count = 0;
uint32_t fran_near_count = 0;
// Drawing hook; while it is null, fran_render_animal still animates visible animals but draws
// nothing.
void (*fran_draw_animal)(SDANT_design *design, const float position[3], uint32_t lod, uint32_t ax,
                         uint32_t ay, uint32_t az) = nullptr;
// Explosion hook; fran_destroy_animal skips the burst while it is null.
void (*fran_create_explosion)(const float *position, const float *direction, float size,
                              float speed, BMT_texture *texture, uint32_t material,
                              uint32_t sound) = nullptr;
// Debris hook; while it is null, fran_destroy_animal adds no debris for any part.
int (*fran_add_debris_object)(const float *position, float size, float scale,
                              const float *direction, float speed, uint32_t model) = nullptr;

namespace {

// Planet type compared with fr_planet_type; every step here is skipped on other types.
constexpr uint8_t FRAN_LIFE_PLANET = 6;
// Faces examined per call of fran_create_animals, so a full mesh is spread over several calls.
constexpr uint32_t FRAN_FACES_PER_STEP = 400;
constexpr uint32_t FRAN_MAX = static_cast<uint32_t>(FR_MAX_ANIMALS);
// Lowest dot product of face normal and corner direction that still counts as flat enough for a
// walker.
constexpr float FRAN_FLAT = 0.7f;
constexpr float FRAN_FLIER_LIFT = 800.0f;
// Distance from the camera below which an animal inside the cull cube also goes on the near list.
constexpr float FRAN_NEAR = 10000.0f;
constexpr int FRAN_PROF_RENDER = 35, FRAN_PROF_CULL = 36;
constexpr int FRAN_LOG_LIMIT = 10; // lines of one kind per merge
constexpr uint32_t FRAN_DEBRIS_TEXTURE = 21;
constexpr uint32_t RS_CULLMODE = 22, RS_SPECULARENABLE = 29, CULL_CW = 2;
constexpr uint32_t FRAN_NONE = 0xFFFFFFFFu;

int fran_tick()
{
    return static_cast<int>(host_tick_count());
}

// Orders identities by bits first, then id: {1, 9} sorts before {2, 0}. The merge relies on both
// lists following this order.
bool fran_id_less(const uint32_t a[2], const uint32_t b[2])
{
    return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1];
}

bool fran_id_equal(const uint32_t a[2], const uint32_t b[2])
{
    return a[0] == b[0] && a[1] == b[1];
}

// Turns a mesh-space point by the mesh angles, then shifts it by the mesh position into world
// space.
void fran_turn_place(const FRT_fractal_poly *mesh, const float in[3], float out[3])
{
    MTT_vector v = {in[0], in[1], in[2]};
    mt_rotate_vector(&v, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
    out[0] = v.x + mesh->position[0];
    out[1] = v.y + mesh->position[1];
    out[2] = v.z + mesh->position[2];
}

// Terrain level of the current planet, or 0 when there is no planet.
float fran_level(int level)
{
    return fr_planet ? fr_planet->terrain_levels[level] : 0.0f;
}

// Species records outside the table are never reached through a damaged record.
SDANT_animal *fran_species(const FRT_animal &a)
{
    return a.anim.species < SDAN_SPECIES ? &fran_animal_db.animals[a.anim.species] : nullptr;
}

// The duplicate-history report, by sorting a copy of the pairs rather than comparing every two
// faces, which is billions of comparisons on a full mesh.
void fran_log_duplicate_histories()
{
    // Nothing to report without a mesh or a face database.
    if (!fr_split_poly || !fr_db)
        return;
    const uint32_t faces = std::min(fr_split_poly->face_count, static_cast<uint32_t>(FR_MAX_FACES));
    struct Entry {
        uint32_t bits, id, face;
    };
    std::vector<Entry> entries(faces);
    for (uint32_t f = 0; f < faces; ++f)
        entries[f] = {fr_db->history[f].bits, fr_db->history[f].id, f};
    // Sorting on bits, id, then face puts equal identities next to each other, lower face first,
    // so one linear pass finds them all.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.bits != b.bits)
            return a.bits < b.bits;
        if (a.id != b.id)
            return a.id < b.id;
        return a.face < b.face;
    });
    int logged = 0;
    // Compares only neighbours and stops after FRAN_LOG_LIMIT lines.
    for (uint32_t k = 1; k < faces && logged < FRAN_LOG_LIMIT; ++k)
        if (entries[k].bits == entries[k - 1].bits && entries[k].id == entries[k - 1].id) {
            LOG_ERROR("NON UNIQUE HIST %x-%x %x %x ---------------------", entries[k].bits,
                      entries[k].id, entries[k - 1].face, entries[k].face);
            ++logged;
        }
}

} // namespace

FRT_animal *fran_active_table()
{
    // Masking with 1 keeps the index at 0 or 1 whatever value the global holds.
    return fran_active_animals[fran_active_index & 1u];
}

void fran_reset_animals()
{
    // Unlike fran_reset_cycle, also forgets the active table, so the next merge finds no animals
    // to carry over.
    fran_active_index = 0;
    fran_active_count = 0;
    fran_face_cursor = fran_animal_count = 0;
    fran_merge_cursor = 0;
}

void fran_reset_cycle()
{
    // Keeps the active table and its index, so the next cycle's records can still be matched
    // against the current animals.
    fran_face_cursor = fran_animal_count = 0;
    fran_merge_cursor = 0;
}

/*
==================
fran_create_species

One species a call, so the first cycle's frames stay short. Without the designer's part pieces
(a run that never started the animal designer) nothing can be built, and the step ends at once.
==================
*/
int fran_create_species()
{
    // Returns 1 (done) once the table is full or no part pieces exist; 0 means call again for the
    // next species.
    if (fran_animal_db.count >= static_cast<uint32_t>(SDAN_SPECIES) || !sdan_pieces)
        return 1;
    const uint32_t n = fran_animal_db.count;
    const uint32_t hip = fr_planet ? fr_planet->hip_id : 0;
    const uint32_t planet = fr_planet ? fr_planet->number : 0;
    // The species number n is also its slot in the table; the count is raised only after the slot
    // is filled.
    sdan_create_species(hip, planet, n, &fran_animal_db.animals[n]);
    fran_animal_db.count = n + 1;
    return 0;
}

/*
==================
fran_create_animals

Only life planets subdivided past level 5 carry animals; elsewhere the step ends at once.
==================
*/
void fran_create_animals()
{
    // Face count clamped to FR_MAX_FACES, the size of the per-face database arrays.
    const uint32_t faces =
        fr_split_poly ? std::min(fr_split_poly->face_count, static_cast<uint32_t>(FR_MAX_FACES)) : 0;
    if (fr_planet_type != FRAN_LIFE_PLANET || fr_level <= 5 || !fran_animals || !fr_db) {
        fran_animal_count = 0;
        // Setting the cursor to the face count marks the scan as finished, though no animal was
        // made.
        fran_face_cursor = fr_split_poly ? fr_split_poly->face_count : 0;
        return;
    }
    LOG_TRACE("TICK %d NUMBER %d  %d", fran_tick(), static_cast<int>(fran_face_cursor),
              static_cast<int>(fran_animal_count));
    // One batch: with 1000 faces and the cursor at 800, end is min(1000, 1200) = 1000.
    const uint32_t end = std::min(faces, fran_face_cursor + FRAN_FACES_PER_STEP);
    while (fran_face_cursor < end && fran_animal_count < FRAN_MAX) {
        fran_create_face_animal(fran_face_cursor, &fran_animal_count);
        ++fran_face_cursor;
    }
    if (fran_animal_count >= FRAN_MAX) {
        LOG_ERROR_AS("fran_create_animal", "Animal overflow %d out of %d ( %d out of %d)",
                     static_cast<int>(fran_animal_count), FR_MAX_ANIMALS,
                     static_cast<int>(fran_face_cursor), static_cast<int>(faces));
        // On overflow the cursor jumps to the end, so the remaining faces are never scanned this
        // cycle.
        fran_face_cursor = fr_split_poly->face_count;
    }
}

/*
==================
fran_create_face_animal

The face's history id picks the species, so a face keeps its kind of animal from cycle to cycle.
A face whose parent corners cannot all be found gets none: its waypoints would have no place.
==================
*/
void fran_create_face_animal(uint32_t face, uint32_t *count)
{
    FRT_fractal_poly *mesh = fr_split_poly;
    if (!mesh || !fr_db || face >= static_cast<uint32_t>(FR_MAX_FACES))
        return;
    const FRT_fractal_face &f = mesh->faces[face];
    // Only faces whose path is a multiple of 4 can carry an animal.
    if (f.path % 4 != 0)
        return;
    const uint32_t verts = std::min(mesh->vertex_count, static_cast<uint32_t>(FR_MAX_VERTS));
    // Every corner index must fall inside the vertex arrays before heights and directions are
    // read.
    for (uint32_t v : f.vertex)
        if (v >= verts)
            return;
    // Dot of the face normal with the first corner's direction; near 1 means the face lies square
    // to the ground.
    const float flat = mt_dot_product(&fr_db->face_normal[face], &mesh->directions[f.vertex[0]]);
    const float h[3] = {fr_db->height[f.vertex[0]], fr_db->height[f.vertex[1]],
                        fr_db->height[f.vertex[2]]};
    const float low = fran_level(PL_LEVEL_SHALLOW), high = fran_level(PL_LEVEL_ROCK_COPY);
    const float flier_high = fran_level(PL_LEVEL_SNOW_COPY);
    const uint32_t id = fr_db->history[face].id;
    uint32_t species;
    // Walker faces are types 3 or 4, flat past FRAN_FLAT, with all corner heights between the
    // shallow and rock-copy levels. There id % 10 picks the species, and a 9 is redirected: id 19
    // gives 9, then 19 % 6 + 9 = 10.
    if ((f.type == 3 || f.type == 4) && flat > FRAN_FLAT &&
        std::all_of(h, h + 3, [&](float x) { return x >= low && x <= high; })) {
        species = id % 10;
        if (species == 9)
            species = id % 6 + 9;
    } else if ((f.type == 2 || f.type == 5 || f.type == 7) &&
               std::all_of(h, h + 3, [&](float x) { return x < flier_high; })) {
        // Faces of type 2, 5 or 7 with all corners below the snow-copy level get a species from 9
        // to 14.
        species = id % 6 + 9;
    } else {
        return;
    }
    uint32_t parent[3];
    // The corners of the parent triangle become waypoints 3 to 5; if any lies outside the vertex
    // range, the face gets no animal.
    fr_find_adj_hist_face_vert(mesh, &fr_db->history[face], f.vertex[0], f.vertex[1], f.vertex[2],
                               &parent[0], &parent[1], &parent[2]);
    for (uint32_t p : parent)
        if (p >= verts)
            return;
    // m accumulates the centroid of the face's own corners, in mesh space.
    float corners[3][3], parents[3][3], m[3] = {};
    for (int c = 0; c < 3; ++c) {
        const MTT_vector &v = mesh->vertices[f.vertex[c]];
        const MTT_vector &p = mesh->vertices[parent[c]];
        corners[c][0] = v.x, corners[c][1] = v.y, corners[c][2] = v.z;
        parents[c][0] = p.x, parents[c][1] = p.y, parents[c][2] = p.z;
        for (int k = 0; k < 3; ++k)
            m[k] += corners[c][k] / 3.0f;
    }
    // The turned centroid, negated and normalised, is the unit vector from the animal towards the
    // mesh origin. A zero centroid is left unnormalised.
    MTT_vector down = {m[0], m[1], m[2]};
    mt_rotate_vector(&down, mesh->angles[0], mesh->angles[1], mesh->angles[2]);
    down = {-down.x, -down.y, -down.z};
    const float length = mt_det_vector_length(&down);
    if (length > 0.0f)
        mt_div_vector(&down, length);
    uint32_t ax = 0, ay = 0, az = 0;
    mt_det_vector_angles(&down, nullptr, &ax, &ay, &az);
    const float d[3] = {down.x, down.y, down.z};
    // Adds 2700 tenths to the x angle, wrapping at 3600: 1000 becomes 3700 % 3600 = 100.
    fran_position_animal(m, d, corners, parents, (ax + 2700) % 3600, ay, 0, species, count,
                         &fr_db->history[face], face, mesh);
}

/*
==================
fran_position_animal

New records come in ascending identity order, so the active table is matched with a cursor that
only moves forward.
==================
*/
void fran_position_animal(const float centroid[3], const float down[3], const float corners[3][3],
                          const float parents[3][3], uint32_t ax, uint32_t ay, uint32_t az,
                          uint32_t species, uint32_t *count, const FRT_face_history *identity,
                          uint32_t face, const FRT_fractal_poly *mesh)
{
    // Refuses to write past the table or to use a species outside the species table.
    if (!fran_animals || *count >= FRAN_MAX || species >= static_cast<uint32_t>(SDAN_SPECIES))
        return;
    FRT_animal &a = fran_animals[*count];
    // Zeroing the whole record clears state left by the record of an earlier cycle in this slot.
    std::memset(static_cast<void *>(&a), 0, sizeof a);
    SDANT_animal &s = fran_animal_db.animals[species];
    a.anim = {&s.design, static_cast<uint8_t>(species), 0, 0};
    a.identity[0] = identity->bits;
    a.identity[1] = identity->id;
    // Waypoint 6 is the starting point; its successors are corners 0, 1 and 2.
    a.waypoint = 6;
    // The first leg lasts between 3 and 32 steps.
    a.leg_steps = static_cast<uint16_t>(mt_rand() % 30 + 3);
    for (int k = 0; k < 3; ++k)
        a.down[k] = down[k];
    a.angles[0] = ax, a.angles[1] = ay, a.angles[2] = az;
    // Limb height of the design's third limb pair; it lifts both the body and the waypoints off
    // the ground.
    const float lift = s.design.limb_pairs[2].limbs[0].height;
    float p[3];
    fran_turn_place(mesh, centroid, p);
    // Body types 4 and 5 fly, so they start FRAN_FLIER_LIFT higher than walkers.
    const float extra = s.body_type == 4 || s.body_type == 5 ? FRAN_FLIER_LIFT : 0.0f;
    for (int k = 0; k < 3; ++k) {
        // Subtracting down moves the point away from the mesh centre, above the surface; the
        // target starts where the animal stands.
        a.position[k] = p[k] - down[k] * (lift + extra);
        a.target[k] = a.position[k];
    }
    // Waypoints 0 to 2 are the face corners and 3 to 5 the parent corners, all in world space and
    // lifted by the limb height only.
    for (int w = 0; w < 6; ++w) {
        fran_turn_place(mesh, w < 3 ? corners[w] : parents[w - 3], a.waypoints[w]);
        for (int k = 0; k < 3; ++k)
            a.waypoints[w][k] -= down[k] * lift;
    }
    // -1 means no animal of the active table shares this identity.
    a.link = -1;
    FRT_animal *active = fran_active_table();
    // The new records arrive in ascending identity order, so everything skipped here is smaller
    // than every later record too.
    while (active && fran_merge_cursor < fran_active_count &&
           fran_id_less(active[fran_merge_cursor].identity, a.identity))
        ++fran_merge_cursor;
    // On a match each record links to the other: the new one to its active slot, the active one to
    // its new slot.
    if (active && fran_merge_cursor < fran_active_count &&
        fran_id_equal(active[fran_merge_cursor].identity, a.identity)) {
        FRT_animal &old = active[fran_merge_cursor];
        // An active record that is already linked has been matched by an earlier new record with
        // the same identity.
        if (old.link != -1)
            LOG_ERROR("Non Unique animal ID %x-%x %x", a.identity[0], a.identity[1], face);
        a.link = static_cast<int32_t>(fran_merge_cursor);
        old.link = static_cast<int32_t>(*count);
    }
    ++*count;
}

/*
==================
fran_create_act_animals

The new active table gets the animals whose faces survived, whole but for their waypoints, and the
new ones, in identity order. Its count is what was written: a mismatch must not bring back records
of an older cycle.
==================
*/
void fran_create_act_animals()
{
    if (fr_planet_type != FRAN_LIFE_PLANET || !fran_animals)
        return;
    FRT_animal *src = fran_active_table();
    // The table that is not live receives the merged result.
    FRT_animal *dst = fran_active_animals[(fran_active_index + 1) & 1u];
    if (!src || !dst)
        return;
    const uint32_t build = std::min(fran_animal_count, FRAN_MAX);
    const uint32_t active = std::min(fran_active_count, FRAN_MAX);
    uint32_t i = 0, j = 0, k = 0, retained = 0, added = 0;
    // Walks the new records (i) and the active records (j) in identity order, writing k, until
    // both are used up or the table is full.
    while ((i < build || j < active) && k < FRAN_MAX) {
        // An active animal whose face did not come back this cycle has no link and is dropped.
        if (j < active && (src[j].link < 0 || static_cast<uint32_t>(src[j].link) >= build)) {
            ++j;
            continue;
        }
        // A linked active record is taken once the new records reach its identity. Example: new A,
        // B, C with B linked to active B, and active D unlinked, gives A added, B retained, D
        // dropped, C added, so k = 3.
        if (j < active && (i >= build || !fran_id_less(fran_animals[i].identity, src[j].identity))) {
            dst[k] = src[j];
            // The animal keeps its state, but its waypoints come from this cycle's record, which
            // was placed on the rebuilt mesh.
            std::memcpy(dst[k].waypoints, fran_animals[src[j].link].waypoints,
                        sizeof dst[k].waypoints);
            dst[k].link = -1;
            ++k, ++j, ++retained;
            continue;
        }
        // A new record that is linked is skipped, because its active copy was already written with
        // its waypoints.
        if (fran_animals[i].link == -1) {
            dst[k] = fran_animals[i];
            ++k, ++added;
        }
        ++i;
    }
    int logged = 0;
    // Checks the order that the merge depends on, logging at most FRAN_LOG_LIMIT breaks.
    for (uint32_t n = 1; n < active && logged < FRAN_LOG_LIMIT; ++n)
        if (fran_id_less(src[n].identity, src[n - 1].identity)) {
            LOG_ERROR("Out of order faces %x-%x %x-%x", src[n - 1].identity[0],
                      src[n - 1].identity[1], src[n].identity[0], src[n].identity[1]);
            ++logged;
        }
    // Every new record should be either retained or added once; a difference points to repeated
    // identities, which the report then lists.
    if (retained + added != build) {
        LOG_ERROR("Retained + New Animal Mismatch %d + %d = %d ( Prev %d)",
                  static_cast<int>(retained), static_cast<int>(added), static_cast<int>(build),
                  static_cast<int>(fran_active_count));
        fran_log_duplicate_histories();
    }
    host_dump_line("surface", "animals_merged %u %u %u %u %u", build, retained, added, k,
                   fran_active_count);
    // The merged table becomes live; its count is what was written, k.
    fran_active_count = k;
    fran_active_index = (fran_active_index + 1) & 1u;
    // The lists point into the table just left behind, which the next cycle rebuilds; until the
    // next cull no weapon may reach an animal through them, or a hit would land on a stale copy.
    fran_visible_count = fran_near_count = 0;
}

/*
==================
fran_cull_animal

A cube about the camera rejects most animals before any square root; only animals inside it move
this frame.
==================
*/
void fran_cull_animal(uint32_t count, float class_radius, FRT_animal *table)
{
    ut_start_profile(FRAN_PROF_CULL);
    // The lists are rebuilt from empty each call, even when nothing is tested.
    fran_visible_count = fran_near_count = 0;
    const uint32_t n = table ? std::min(count, FRAN_MAX) : 0;
    uint32_t tested = 0, dead = 0;
    if (fr_planet_type == FRAN_LIFE_PLANET && fran_visible_animals && fran_near_animals) {
        LOG_TRACE("Start Cull Animal %d TICK %d", static_cast<int>(n), fran_tick());
        const RNT_view_window &w = rn_view_window;
        const int32_t half_w = (w.right - w.left) / 2, half_h = (w.bottom - w.top) / 2;
        const float scale = static_cast<float>(w.proj_scale);
        const float min_size = in_user_settings.min_animal_size;
        // Half-size of the cube beyond which an animal of class_radius would project below the
        // minimum size: radius 50, scale 400 and minimum 2 give 10000. A minimum of 0 or less
        // makes the cube 0, which rejects every animal.
        const float cube = min_size > 0.0f ? class_radius * scale / min_size : 0.0f;
        for (uint32_t e = 0; e < n; ++e) {
            FRT_animal &a = table[e];
            // Dead animals are counted for the dump line, then deactivated like animals outside
            // the cube.
            if (a.dead)
                ++dead;
            MTT_vector d = {a.position[0] - sc_view.x, a.position[1] - sc_view.y,
                            a.position[2] - sc_view.z};
            if (a.dead || !(d.x > -cube && d.x < cube && d.y > -cube && d.y < cube &&
                            d.z > -cube && d.z < cube)) {
                // active = 0 keeps the animal from moving this frame.
                a.active = 0;
                continue;
            }
            a.active = 1;
            ++tested;
            const float distance = mt_det_vector_length(&d);
            // Near-list entries carry the distance already computed here.
            if (distance < FRAN_NEAR)
                fran_near_animals[fran_near_count++] = {&a, distance};
            // Turns the offset into camera space, so z is depth.
            mt_inv_rotate_vector(&d, sc_view.ax, sc_view.ay, sc_view.az);
            // Animals less than 5 units in front of the camera, or behind it, are not drawn.
            if (!(d.z > 5.0f))
                continue;
            const SDANT_animal *s = fran_species(a);
            // Projected radius in screen units; a missing species gives 0 and is rejected below.
            const float r = s ? s->design.radius / d.z * scale : 0.0f;
            if (!(r > min_size))
                continue;
            const float sx = d.x / d.z * scale, sy = d.y / d.z * scale;
            const float hw = static_cast<float>(half_w), hh = static_cast<float>(half_h);
            // Keeps the animal if its projected circle overlaps the rectangle of half-window
            // extents around the screen centre.
            if (!(-hw < sx + r && sx - r < hw && -hh < sy + r && sy - r < hh))
                continue;
            // Larger on screen means finer detail: r = 40 gives detail 1, and anything below 20
            // gives 3.
            const uint32_t detail = r >= 45.0f ? 0 : r >= 35.0f ? 1 : r >= 20.0f ? 2 : 3;
            fran_visible_animals[fran_visible_count++] = {&a, detail};
        }
        LOG_TRACE("End Cull ANIMAL %d %d out of %d TICK %d", static_cast<int>(fran_visible_count),
                  static_cast<int>(tested), static_cast<int>(n), fran_tick());
    }
    ut_end_profile(FRAN_PROF_CULL);
    host_dump_line("surface", "animals %u %u %u %u %u %u", fran_animal_db.count, count, tested,
                   fran_visible_count, fran_near_count, dead);
}

/*
==================
fran_render_animal

Only drawn animals advance their animation.
==================
*/
void fran_render_animal()
{
    ut_start_profile(FRAN_PROF_RENDER);
    LOG_TRACE("Start Render animal : TICK %d", fran_tick());
    static const D3DMATERIAL7 white = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 50.0f};
    // Sets clockwise culling and a white material for all animal drawing.
    d3d_set_render_state(RS_CULLMODE, CULL_CW);
    d3d_set_material(&white);
    // Specular is off while animals are drawn and turned back on after the loop.
    d3d_set_render_state(RS_SPECULARENABLE, 0);
    for (uint32_t e = 0; fran_visible_animals && e < fran_visible_count; ++e) {
        FRT_animal *a = fran_visible_animals[e].animal;
        // Entries without an animal or a design are passed over.
        if (!a || !a->anim.design)
            continue;
        // The animation advances only here, so animals off screen keep their pose.
        sdan_animate_animal(&a->anim);
        if (fran_draw_animal)
            fran_draw_animal(a->anim.design, a->position, fran_visible_animals[e].detail,
                             a->angles[0], a->angles[1], a->angles[2]);
    }
    d3d_set_render_state(RS_SPECULARENABLE, 1);
    ut_end_profile(FRAN_PROF_RENDER);
}

/*
==================
fran_destroy_animal

The body bursts and each part that has a model tumbles away as debris; parts without one are
passed over.
==================
*/
void fran_destroy_animal(FRT_animal *animal)
{
    if (!animal)
        return;
    // Marking the animal dead comes first, so it is dropped from the next cull even when its
    // species cannot be found.
    animal->dead = 1;
    SDANT_animal *s = fran_species(*animal);
    if (!s)
        return;
    const float radius = s->design.radius;
    // The burst, sized by the design radius, uses texture slot FRAN_DEBRIS_TEXTURE and is launched
    // along the animal's down vector.
    if (fran_create_explosion)
        fran_create_explosion(animal->position, animal->down, radius, 0.0f,
                              &bm_textures[FRAN_DEBRIS_TEXTURE], 0, 1);
    const uint32_t parts = std::min(s->design.part_count, static_cast<uint32_t>(SDAN_MAX_PARTS));
    // Without a debris hook the loop does not run at all.
    for (uint32_t c = 0; c < parts && fran_add_debris_object; ++c) {
        const uint32_t id = s->design.parts[c].poly_def_id;
        // Skips free slots, FRAN_NONE, ids outside the poly table and entries with no model.
        if (id == SDAN_FREE_SLOT || id == FRAN_NONE || !sp_poly_table ||
            id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table[id].model)
            continue;
        // Each part that passes the checks adds one debris object with that part's model id, at
        // the animal's position and radius.
        fran_add_debris_object(animal->position, radius, 1.0f, animal->down, 0.0f, id);
    }
}
