// Vapour trails: crossed ribbons behind engine flames and missiles, built into a ring of 12
// buffers that switches every third frame. A closed buffer is still joined to for three frames,
// so it goes up to its vertex buffer at the switch after the one that closed it.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/profile.h"
#include "host/host.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"

#include <cstring>

// The ring of trail meshes. Each has its vertices and then its 16-bit indices in one allocation
// made by kzvp_init_vapour_trails.
SPT_d3d_poly_def *kzvp_trails[KZVP_TRAILS] = {};
// One vertex buffer per ring slot; an entry is null when its creation failed.
HostObject *kzvp_vbs[KZVP_TRAILS] = {};
// The buffer that takes new segments, and the buffer whose segments kzvp_update moves.
uint32_t kzvp_current = 0;
// Counts calls up to 3; the third call is a switch frame.
uint32_t kzvp_frame_counter = 0;
// The buffer closed at the last switch, which is uploaded at the next one; -1 for none.
int32_t kzvp_last_closed = -1;
// The buffer that was current before the latest switch. kzvp_join writes the old segment's front
// into it.
uint32_t kzvp_previous = 0;

namespace {

constexpr int KZVP_PROF = 93;
constexpr uint32_t KZVP_TEXTURE_SLOT = 13;
constexpr uint32_t KZVP_SEGMENT_VERTICES = 8;
constexpr uint32_t KZVP_SEGMENT_INDICES = 12;
constexpr int KZVP_SHIP_SLOTS = KZSH_VAPOUR_INDICES / 2; // previous slots, then current slots

// Texture v for a segment's front four and back four vertices. kzvp_set_parity_v swaps them for
// odd-numbered buffers.
float kzvp_front_v = 59.0f / 255.0f;
float kzvp_back_v = 0.6f;
constexpr float KZVP_LEFT_U = 57.0f / 255.0f;
constexpr float KZVP_RIGHT_U = 253.0f / 255.0f;

SPT_d3d_poly_def *kzvp_buffer(uint32_t index)
{
    // The modulo keeps any index drawn from a record inside the ring.
    return kzvp_trails[index % KZVP_TRAILS];
}

bool kzvp_full(const SPT_d3d_poly_def *m)
{
    return m->vertex_count >= KZVP_FULL_VERTICES || m->index_count >= KZVP_FULL_INDICES;
}

void kzvp_set_parity_v(uint32_t index)
{
    bool even = (index & 1) == 0;
    kzvp_front_v = even ? 59.0f / 255.0f : 0.6f;
    kzvp_back_v = even ? 0.6f : 59.0f / 255.0f;
}

// The 8 positions of a segment: the flame point spread by w across and L back, turned by the
// object's angles and moved to its position.
void kzvp_write_positions(D3DVERTEX *v, const float *point, const RNT_poly *object, uint32_t ax,
                          uint32_t ay, uint32_t az, float w, float length)
{
    const float x = point[0], y = point[1], z = point[2];
    // The front four vertices cross in x and y about the point; the back four repeat them length
    // further down z.
    const float offsets[8][3] = {{x - w, y, z},          {x + w, y, z},
                                 {x, y - w, z},          {x, y + w, z},
                                 {x - w, y, z - length}, {x + w, y, z - length},
                                 {x, y - w, z - length}, {x, y + w, z - length}};
    for (int k = 0; k < 8; ++k) {
        MTT_vector p = {offsets[k][0], offsets[k][1], offsets[k][2]};
        mt_rotate_vector(&p, ax, ay, az);
        v[k].x = p.x + object->x;
        v[k].y = p.y + object->y;
        v[k].z = p.z + object->z;
    }
}

// The new segment's back end becomes the old one's front, so the trail looks unbroken. Slots
// come from records, so both ends are checked against what their buffers hold.
void kzvp_join(int32_t old_slot, int32_t new_slot)
{
    // Only positions are copied: the new segment's back four vertices (4..7) go over the old
    // segment's front four (0..3). Texture coordinates stay as they are.
    SPT_d3d_poly_def *prev = kzvp_buffer(kzvp_previous);
    SPT_d3d_poly_def *cur = kzvp_buffer(kzvp_current);
    if (!prev || !cur || old_slot < 0 || new_slot < 0 ||
        static_cast<uint32_t>(old_slot) + 4 > prev->vertex_count ||
        static_cast<uint32_t>(new_slot) + KZVP_SEGMENT_VERTICES > cur->vertex_count)
        return;
    const D3DVERTEX *from = sp_poly_def_vertices(cur) + new_slot + 4;
    D3DVERTEX *to = sp_poly_def_vertices(prev) + old_slot;
    for (int k = 0; k < 4; ++k) {
        to[k].x = from[k].x;
        to[k].y = from[k].y;
        to[k].z = from[k].z;
    }
}

// A switch frame: a new segment, joined to the flame's segment of the last buffer.
void kzvp_add(int32_t *previous, int32_t *current, const float *point, const RNT_poly *object,
              float w, float length)
{
    SPT_d3d_poly_def *m = kzvp_buffer(kzvp_current);
    // The new segment goes at the buffer's end. If it doesn't fit, vertex_count stays at s, so the
    // later bounds checks in kzvp_update and kzvp_join refuse this slot.
    uint32_t s = m->vertex_count;
    kzvp_add_trail_segment(point, object, s, object->ax, object->ay, object->az, w, length);
    *previous = *current;
    if (*current != -1)
        kzvp_join(*current, static_cast<int32_t>(s));
    *current = static_cast<int32_t>(s);
}

// Another frame: the segment follows the flame, and the join follows it.
void kzvp_update(int32_t previous, int32_t current, const float *point, const RNT_poly *object,
                 float w, float length)
{
    SPT_d3d_poly_def *m = kzvp_buffer(kzvp_current);
    if (static_cast<uint32_t>(current) + KZVP_SEGMENT_VERTICES > m->vertex_count)
        return;
    kzvp_update_trail_segment(point, object, static_cast<uint32_t>(current), object->ax,
                              object->ay, object->az, w, length);
    if (previous != -1)
        kzvp_join(previous, current);
}

// The point, half width and length of a flame; false when the flame makes no trail now.
bool kzvp_flame(const KZSHT_ship &ship, uint32_t c, float *point, float *w, float *length)
{
    const SDSHT_ship_design &d = ship.design;
    uint32_t kind = d.comps[c].type;
    // Type 142 trails only while the speed is negative, the other flame types only while it is
    // positive. A speed of 0 makes no trail.
    if (kind == 142 ? !(ship.speed < 0.0f) : !(ship.speed > 0.0f))
        return false;
    uint32_t count = d.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS) ? d.comp_count
                                                                           : SDSH_MAX_COMPS;
    // The mount is the component just after the first type-2 component from c on, or c itself when
    // there is none. Only a mount of type 20..26 moves the point by the animation angle.
    uint32_t mount = c;
    for (uint32_t k = c; k < count; ++k)
        if (d.comps[k].type == 2) {
            if (k + 1 < count)
                mount = k + 1;
            break;
        }
    std::memcpy(point, d.comps[c].pos, sizeof d.comps[c].pos);
    if (d.comps[mount].type >= 20 && d.comps[mount].type <= 26)
        kzsh_move_anim_comp_point(point, &d.comps[mount], d.anim_angle);
    *w = d.comps[c - 1].size / 3.0f;
    *length = *w * 4.0f * kz_det_engine_thrust(ship.acceleration, ship.speed, kind);
    return true;
}

bool kzvp_landing_mode(uint8_t mode)
{
    // In these modes a ship starts no new segment on a switch frame and lets go of its slots.
    return (mode >= 48 && mode <= 55) || (mode >= 59 && mode <= 62) || (mode >= 64 && mode <= 67);
}

void kzvp_ship_flame(KZSHT_ship &ship, uint32_t c, bool switch_frame)
{
    // Component c uses slot c of the first half of the ship's vapour array and slot c of the
    // second half.
    int32_t *previous = &ship.vapour[c];
    int32_t *current = &ship.vapour[KZVP_SHIP_SLOTS + c];
    float point[3], w = 0.0f, length = 0.0f;
    // A flame listed first has no engine before it: it makes no trail. A flame whose engine is
    // lost lets go of its slots too, so that a repaired engine's trail starts afresh rather than
    // joining a segment of a buffer the ring has long since moved past.
    if (c == 0 || ship.design.comps[c - 1].damage >= ship.design.comps[c - 1].max_damage) {
        *previous = *current = -1;
        return;
    }
    // Between switches, a flame with no current segment has nothing to move.
    if (!switch_frame && *current == -1)
        return;
    if (!kzvp_flame(ship, c, point, &w, &length)) {
        *previous = *current = -1;
        return;
    }
    if (!switch_frame) {
        kzvp_update(*previous, *current, point, ship.poly, w, length);
        return;
    }
    // A full buffer or a landing mode lets go of both slots, so the next switch starts a fresh
    // trail.
    if (kzvp_full(kzvp_buffer(kzvp_current)) || kzvp_landing_mode(ship.mode)) {
        *previous = *current = -1;
        return;
    }
    kzvp_add(previous, current, point, ship.poly, w, length);
}

void kzvp_reset_ship_slots(KZSHT_ship &ship)
{
    for (int32_t &slot : ship.vapour)
        slot = -1;
}

} // namespace

void kzvp_create_vb()
{
    LOG_TRACE("Creating D3D Vertex Buffer");
    kzvp_release_vb();
    for (int i = 0; i < KZVP_TRAILS; ++i) {
        // Each buffer holds KZVP_MAX_VERTICES vertices with a 16-byte first field and the
        // write-only and vertex-format flags as given.
        HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, KZVP_MAX_VERTICES};
        in_dx.d3d_result = host_d3d_create_vertex_buffer(in_dx.d3d, &desc, &kzvp_vbs[i], 0);
        if (in_dx.d3d_result != HOST_OK) {
            LOG_ERROR("Failed to Create D3D Vertex Buffer %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
            kzvp_vbs[i] = nullptr;
        }
        SPT_d3d_poly_def *m = kzvp_trails[i];
        // A mesh already marked static gets its vertices copied up again into its new buffer.
        if (kzvp_vbs[i] && m && m->use_static_vb)
            d3d_copy_vert_to_vb(kzvp_vbs[i], m->vertex_count, sp_poly_def_vertices(m));
    }
    LOG_TRACE("Finished creating D3D Vertex Buffer");
}

void kzvp_release_vb()
{
    // Each buffer is released and nulled, so a second call does nothing.
    for (HostObject *&vb : kzvp_vbs)
        if (vb) {
            host_release(vb);
            vb = nullptr;
        }
}

/*
==================
kzvp_init_vapour_trails

The buffers are made on first use; the pools of start-up do not hold them.
==================
*/
void kzvp_init_vapour_trails()
{
    kzvp_frame_counter = 0;
    kzvp_current = 0;
    kzvp_last_closed = -1;
    kzvp_set_parity_v(0);
    for (int i = 0; i < KZVP_TRAILS; ++i) {
        SPT_d3d_poly_def *&m = kzvp_trails[i];
        if (!m) {
            // Room for the header, KZVP_MAX_VERTICES vertices of 32 bytes and KZVP_MAX_INDICES
            // 16-bit indices. A failed allocation leaves the slot null, and
            // kzvp_create_vapour_trails then does nothing.
            uint32_t size = static_cast<uint32_t>(sizeof(SPT_d3d_poly_def)) +
                            KZVP_MAX_VERTICES * 32u + KZVP_MAX_INDICES * 2u;
            m = static_cast<SPT_d3d_poly_def *>(in_malloc(size, "Vapour Trail Poly Definition"));
            if (!m)
                continue;
            std::memset(m, 0, sizeof(SPT_d3d_poly_def));
        }
        m->vertex_count = m->index_count = m->face_count = 0;
        m->use_static_vb = 0;
        m->texture = &bm_textures[KZVP_TEXTURE_SLOT];
        m->radius = 1000.0f;
        m->sphere_count = 0;
        // The indices start right after the vertex region of the same allocation.
        m->indexes = reinterpret_cast<uint16_t *>(
            reinterpret_cast<uint8_t *>(sp_poly_def_vertices(m)) +
            KZVP_MAX_VERTICES * sizeof(D3DVERTEX));
    }
    kzvp_previous = 0;
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].poly)
            kzvp_reset_ship_slots(kz_ships[i]);
}

/*
==================
kzvp_create_vapour_trails

Every third frame the ring switches: the buffer closed at the previous switch, whose fronts were
still being joined, goes up to its vertex buffer, and the next buffer is emptied for new segments.
==================
*/
void kzvp_create_vapour_trails()
{
    ut_start_profile(KZVP_PROF);
    bool ready = true;
    // Any missing mesh stops all trail work for the frame.
    for (SPT_d3d_poly_def *m : kzvp_trails)
        ready = ready && m;
    if (!ready) {
        ut_end_profile(KZVP_PROF);
        return;
    }
    bool switch_frame = false;
    // Calls 1 and 2 only move segments; call 3 switches and sets the counter back to 0.
    if (++kzvp_frame_counter >= 3) {
        switch_frame = true;
        kzvp_frame_counter = 0;
        kzvp_previous = kzvp_current;
        // The buffer closed at the previous switch goes up now. It is marked static only when the
        // copy returns 0; otherwise it stays dynamic.
        if (kzvp_last_closed >= 0 && kzvp_last_closed < KZVP_TRAILS) {
            SPT_d3d_poly_def *m = kzvp_trails[kzvp_last_closed];
            HostObject *vb = kzvp_vbs[kzvp_last_closed];
            if (vb && d3d_copy_vert_to_vb(vb, m->vertex_count, sp_poly_def_vertices(m)) == 0)
                m->use_static_vb = 1;
        }
        // The current buffer closes and the next one is emptied. With a ring of 12, current 11
        // moves on to 0.
        kzvp_last_closed = static_cast<int32_t>(kzvp_current);
        kzvp_current = (kzvp_current + 1) % KZVP_TRAILS;
        SPT_d3d_poly_def *m = kzvp_trails[kzvp_current];
        m->vertex_count = m->index_count = 0;
        m->use_static_vb = 0;
        kzvp_set_parity_v(kzvp_current);
    }
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship &s = kz_ships[i];
        if (!s.poly)
            continue;
        // Ships at range KZVP_RANGE or more drop every slot. Missiles are measured by their
        // distance from the player's ship instead.
        if (s.range >= KZVP_RANGE)
            kzvp_reset_ship_slots(s);
        else
            kzvp_create_ship_trails(&s, switch_frame);
    }
    const RNT_poly *player = kz_ships && kz_ships[0].poly ? kz_ships[0].poly : nullptr;
    for (int i = 0; kzms_missiles && player && i < KZMS_MAX_MISSILES; ++i) {
        KZMST_missile &m = kzms_missiles[i];
        if (!m.poly.in_use)
            continue;
        MTT_vector d = {m.poly.x - player->x, m.poly.y - player->y, m.poly.z - player->z};
        if (mt_det_vector_length(&d) >= KZVP_RANGE)
            m.vapour[0] = m.vapour[1] = -1;
        else
            kzvp_create_missile_trail(&m, switch_frame);
    }
    // Only reports exhaustion; the segment code itself refuses what does not fit.
    const SPT_d3d_poly_def *cur = kzvp_trails[kzvp_current];
    if (cur->vertex_count >= KZVP_FULL_VERTICES)
        ut_diag("\nVapour Trail Vertices Exhausted -> %d", static_cast<int>(cur->vertex_count));
    if (cur->index_count >= KZVP_FULL_INDICES)
        ut_diag("\nVapour Trail Vertex Indices Exhausted -> %d", static_cast<int>(cur->index_count));
    ut_end_profile(KZVP_PROF);
}

void kzvp_create_ship_trails(KZSHT_ship *ship, bool switch_frame)
{
    // Components past the first KZVP_SHIP_SLOTS have no slots and make no trail.
    uint32_t count = ship->design.comp_count < static_cast<uint32_t>(KZVP_SHIP_SLOTS)
                         ? ship->design.comp_count
                         : KZVP_SHIP_SLOTS;
    for (uint32_t c = 0; c < count; ++c) {
        uint32_t kind = ship->design.comps[c].type;
        if (kind >= 140 && kind <= 142)
            kzvp_ship_flame(*ship, c, switch_frame);
    }
}

void kzvp_create_missile_trail(KZMST_missile *missile, bool switch_frame)
{
    if (missile->row >= static_cast<uint32_t>(SDWD_MISSILES))
        return;
    const SDWDT_missile &r = sdwd_missiles[missile->row];
    // Width is 3 body radii and length is 28 widths, from a point half the missile's length behind
    // its centre.
    float w = r.body_radius * 3.0f;
    float length = w * 4.0f * 7.0f;
    const float point[3] = {0.0f, 0.0f, -r.half_length};
    int32_t *previous = &missile->vapour[0];
    int32_t *current = &missile->vapour[1];
    // Missiles follow the ship pattern, but without the landing or engine checks.
    if (switch_frame) {
        if (kzvp_full(kzvp_buffer(kzvp_current)))
            *previous = *current = -1;
        else
            kzvp_add(previous, current, point, &missile->poly, w, length);
    } else if (*current != -1) {
        kzvp_update(*previous, *current, point, &missile->poly, w, length);
    }
}

void kzvp_add_trail_segment(const float *point, const RNT_poly *object, uint32_t first,
                            uint32_t ax, uint32_t ay, uint32_t az, float w, float length)
{
    SPT_d3d_poly_def *m = kzvp_buffer(kzvp_current);
    // Refuses the segment when either its vertices or its indices would pass the buffer's maximum.
    if (first + KZVP_SEGMENT_VERTICES > KZVP_MAX_VERTICES ||
        m->index_count + KZVP_SEGMENT_INDICES > KZVP_MAX_INDICES)
        return;
    D3DVERTEX *v = sp_poly_def_vertices(m) + first;
    kzvp_write_positions(v, point, object, ax, ay, az, w, length);
    for (uint32_t k = 0; k < KZVP_SEGMENT_VERTICES; ++k) {
        v[k].nx = 1.0f;
        v[k].ny = v[k].nz = 0.0f;
        v[k].tu = (k & 1) ? KZVP_RIGHT_U : KZVP_LEFT_U;
        v[k].tv = k < 4 ? kzvp_front_v : kzvp_back_v;
    }
    // Set rather than added, since first is the count that kzvp_add read.
    m->vertex_count = first + KZVP_SEGMENT_VERTICES;
    // Two quads of two triangles each: 0,1 with 4,5 for the x ribbon and 2,3 with 6,7 for the y
    // ribbon.
    static constexpr uint16_t pattern[KZVP_SEGMENT_INDICES] = {0, 1, 4, 4, 5, 1,
                                                               2, 3, 6, 6, 7, 3};
    for (uint32_t k = 0; k < KZVP_SEGMENT_INDICES; ++k)
        m->indexes[m->index_count + k] = static_cast<uint16_t>(first + pattern[k]);
    m->index_count += KZVP_SEGMENT_INDICES;
}

void kzvp_update_trail_segment(const float *point, const RNT_poly *object, uint32_t first,
                               uint32_t ax, uint32_t ay, uint32_t az, float w, float length)
{
    SPT_d3d_poly_def *m = kzvp_buffer(kzvp_current);
    // Only the positions are rewritten; normals, texture coordinates and indices stay as
    // kzvp_add_trail_segment set them.
    if (first + KZVP_SEGMENT_VERTICES > KZVP_MAX_VERTICES)
        return;
    kzvp_write_positions(sp_poly_def_vertices(m) + first, point, object, ax, ay, az, w, length);
}
