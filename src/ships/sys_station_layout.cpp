// Station layouts: six builders assemble a station's parts from the piece catalogue, level by
// level, and the station record gets them with its turning ring lists and docking ports.
#include "buildings/buildings.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "ships/ships.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SDSTT_station_layout sdst_layout;
uint32_t sdst_design_type = 0;
KZSTT_station *sdst_design_station = nullptr;

namespace {

// Wraps an angle into 0..3599; for example, 4500 becomes 900. Every part's y angle passes through
// here, so callers may add offsets such as 1800 without wrapping them first.
uint32_t sdst_mod(uint32_t angle)
{
    return angle % 3600u;
}

// Returns the address of the piece's catalogue shape; sdst_set_part copies it only when its kind
// is not negative.
const SDT_comp_shape *rec(int piece)
{
    return &sdst_piece_shapes[piece];
}

// Used where a part is placed with no shape record, so only the catalogue radius travels with it.
float radius_of(int piece)
{
    return sdst_piece_shapes[piece].radius;
}

// One part: position, piece id, render kind, angles 0, then the shape record or the radius.
// A layout past its 500 parts takes nothing more.
SDT_design_comp *sdst_set_part(SDSTT_station_layout *l, uint32_t piece_id, uint8_t kind, float x,
                               float y, float z, float radius, const SDT_comp_shape *shape,
                               uint32_t model, uint32_t angle_y, int q)
{
    // A null return means the part was dropped, so a caller that writes through the returned
    // pointer must test it first, as tree and the big garden's earthwork do.
    if (l->part_count >= static_cast<uint32_t>(SDST_MAX_PARTS))
        return nullptr;
    // The slot is claimed before it is filled, so part_count already counts this part;
    // sdst_set_first relies on this when it takes part_count - 1.
    SDT_design_comp &p = l->parts[l->part_count++];
    // Resetting the slot means a slot reused from an earlier build keeps nothing, and the x and z
    // angles start at 0.
    p = SDT_design_comp{};
    p.position[0] = x;
    p.position[1] = y;
    p.position[2] = z;
    p.piece_id = piece_id;
    p.render_mode = kind;
    p.part_record = 0;
    // A shape with a negative kind counts as no shape: the radius argument is used, and kind -1
    // marks the copy as empty.
    if (shape && shape->kind >= 0) {
        p.radius = shape->radius;
        p.shape = *shape;
    } else {
        p.radius = radius;
        p.shape = SDT_comp_shape{};
        p.shape.kind = -1;
    }
    p.poly_def_id = model;
    p.angles[1] = sdst_mod(angle_y);
    // A part given a level in range adds one to that level's ring_count, while q = -1 counts for
    // none. sdst_fill_station reads a level's counted parts as the run straight after
    // levels[q].first, so parts given a level must follow that index without a gap.
    if (q >= 0 && q < KZST_RING_LEVELS)
        ++l->levels[q].ring_count;
    return &p;
}

// The model id comes from sdst_piece_ids by piece. Note that the shape comes before the radius
// here, the reverse of sdst_set_part's order.
SDT_design_comp *part(SDSTT_station_layout *l, int piece, uint32_t piece_id, uint8_t kind, float x,
                      float y, float z, const SDT_comp_shape *shape, float radius, uint32_t angle,
                      int q)
{
    return sdst_set_part(l, piece_id, kind, x, y, z, radius, shape, sdst_piece_ids[piece], angle, q);
}

// A garden tree: its offset is drawn first by the caller, its model here, after the part.
void tree(SDSTT_station_layout *l, uint32_t piece_id, float x, float y, float z, uint32_t ax,
          uint32_t ay, int q)
{
    // A tree is a kind-3 part with radius 10 and no shape, holding the SP_NO_POLY_DEF model until
    // its own model is written below.
    SDT_design_comp *p =
        sdst_set_part(l, piece_id, 3, x, y, z, 10.0f, nullptr, SP_NO_POLY_DEF, ay, q);
    // The draw happens even when the part was refused, so a full layout still uses up one draw per
    // tree and later draws stay in step.
    uint32_t model = sdst_tree_ids[mt_rand() % 3];
    if (p) {
        p->poly_def_id = model;
        // Only trees take an x angle from a caller; for example, the big garden passes 2700.
        p->angles[0] = ax;
    }
}

// The ring-wide record the first part of a ring call carries: its box spans the whole ring.
void sdst_ring_wide_record(SDSTT_station_layout *l, uint32_t first, int piece)
{
    // A ring call that placed nothing, because the layout is full, leaves first at part_count, and
    // then nothing is changed.
    if (first >= l->part_count)
        return;
    // The catalogue record is copied, and then its x and z extents are widened to plus and minus
    // value2, while y is kept; value2 = 1000 gives a box from -1000 to 1000 on both axes.
    SDT_comp_shape s = sdst_piece_shapes[piece];
    const float b = s.value2;
    s.min[0] = -b;
    s.min[2] = -b;
    s.max[0] = b;
    s.max[2] = b;
    // Only the first part of the ring gets the record. That part was placed with no shape (kind
    // -1), so it now carries the catalogue kind for the whole ring.
    l->parts[first].shape = s;
}

// Returns the sum of the heights of the levels below r. With two 500-high hub levels, B(l, 2) is
// 1000.
float B(const SDSTT_station_layout *l, uint32_t r)
{
    return sdst_det_level_height(l, r, 0);
}

// Returns B plus half of level r's own height; with 500-high levels, M(l, 1) is 500 + 250 = 750.
float M(const SDSTT_station_layout *l, uint32_t r)
{
    return sdst_det_level_height(l, r, 1);
}

// An r outside the level table is ignored, so no height is stored.
void sdst_set_level(SDSTT_station_layout *l, uint32_t r, float height)
{
    if (r < static_cast<uint32_t>(KZST_RING_LEVELS))
        l->levels[r].height = height;
}

// Records the last part placed so far, which is the hub's final part, so the level's ring list
// starts at the next index. Nothing is recorded on an empty layout or an out-of-range r.
void sdst_set_first(SDSTT_station_layout *l, uint32_t r)
{
    if (r < static_cast<uint32_t>(KZST_RING_LEVELS) && l->part_count > 0)
        l->levels[r].first = l->part_count - 1;
}

} // namespace

/*
==================
sdst_det_level_height

The sum of the heights of the levels below r, plus half of r's own with the half flag.
==================
*/
float sdst_det_level_height(const SDSTT_station_layout *l, uint32_t r, uint32_t half)
{
    float h = 0.0f;
    // The loop stops at the table size, so an r at or past it sums every level. sdst_place_bottom
    // uses this with the level count to reach the base just past the last level.
    for (uint32_t k = 0; k < r && k < static_cast<uint32_t>(KZST_RING_LEVELS); ++k)
        h += l->levels[k].height;
    // The half flag adds nothing when r is out of range.
    if (half && r < static_cast<uint32_t>(KZST_RING_LEVELS))
        h += l->levels[r].height * 0.5f;
    return h;
}

/* ---- the placers ---- */

void sdst_place_core(SDSTT_station_layout *l)
{
    // Every core part is given q = -1, so no ring list counts it, and its heights are fixed rather
    // than taken from the levels.
    part(l, SDST_TOP1, 1, 3, 0, -900, 0, rec(SDST_TOP1), 0, 0, -1);
    part(l, SDST_SPACER_C2, 11, 5, 0, -840, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    part(l, SDST_SPACER_C3, 11, 5, 0, -400, 0, rec(SDST_SPACER_C3), 0, 0, -1);
    part(l, SDST_COMP_RING1, 11, 5, 0, -800, 0, rec(SDST_COMP_RING1), 0, 0, -1);
    part(l, SDST_SPACER_C4, 11, 5, 0, 160, 0, rec(SDST_SPACER_C4), 0, 0, -1);
    // The three screens sit at 600, 1800 and 3000, a third of the 3600 range apart.
    for (uint32_t k = 0; k < 3; ++k)
        part(l, SDST_SCREEN1, 3, 4, 0, -650, 1100, rec(SDST_SCREEN1), 0, k * 1200 + 600, -1);
    for (uint32_t k = 0; k < 6; ++k)
        part(l, SDST_ARM2, 11, 5, 700, -540, 0, rec(SDST_ARM2), 0, k * 600, -1);
}

void sdst_place_alien_core(SDSTT_station_layout *l)
{
    part(l, SDST_TOP2, 1, 3, 0, -500, 0, rec(SDST_TOP2), 0, 0, -1);
    // The frame carries the glass piece's shape record, and the glass part itself gets only the
    // glass radius.
    part(l, SDST_TOP3_FRAME, 1, 6, 0, -100, 0, rec(SDST_TOP3_GLASS), 0, 0, -1);
    part(l, SDST_TOP3_GLASS, 1, 7, 0, -100, 0, nullptr, radius_of(SDST_TOP3_GLASS), 0, -1);
}

void sdst_place_big_garden(SDSTT_station_layout *l, float y)
{
    part(l, SDST_SPACER_C8, 6, 5, 0, y - 30, 0, rec(SDST_SPACER_C8), 0, 0, -1);
    part(l, SDST_DOME_FRAME1, 14, 6, 0, y, 0, rec(SDST_DOME_GLASS1), 0, 0, -1);
    part(l, SDST_DOME_GLASS1, 7, 2, 0, y, 0, nullptr, radius_of(SDST_DOME_GLASS1), 0, -1);
    // The 100 trees step 36 angle units apart, covering the whole range. Distance takes one of 9
    // values from 335.29 to 1341.17; a draw of 4 gives 335.29 + 502.94 = 838.23.
    for (uint32_t j = 0; j < 100; ++j) {
        float d = 335.29413f + static_cast<float>(mt_rand() % 9) / 8.0f * 1005.88f;
        // The offset starts 30 below the dome before it is turned about y; y is added only after
        // the turn.
        MTT_vector p = {0.0f, -30.0f, d};
        mt_rotate_vector(&p, 0, j * 36, 0);
        tree(l, 10, p.x, p.y + y, p.z, 2700, 0, -1);
    }
    // From here on the heights are fixed and do not depend on y.
    part(l, SDST_COMP_RING2, 11, 5, 0, -670, 0, rec(SDST_COMP_RING2), 0, 0, -1);
    // The x angle is set only when the earthwork part was actually placed.
    if (SDT_design_comp *p = part(l, SDST_EARTHWORK2, 11, 5, 0, -115, 0, nullptr, 10, 0, -1))
        p->angles[0] = 900;
    // The five arms stand at 180, 900, 1620, 2340 and 3060.
    for (uint32_t k = 0; k < 5; ++k)
        part(l, SDST_ARM1, 11, 5, 700, -540, 0, rec(SDST_ARM1), 0, k * 720 + 180, -1);
    for (uint32_t k = 0; k < 5; ++k)
        part(l, SDST_SCREEN1, 3, 4, 0, -370, 1900, rec(SDST_SCREEN1), 0, k * 720, -1);
}

void sdst_place_hub(SDSTT_station_layout *l, uint32_t r)
{
    // The height must be set before a ring level at this r reads M, and before any later level
    // reads B.
    sdst_set_level(l, r, 500);
    float b = B(l, r);
    // The hub parts have q = -1, so they stay out of the ring list that sdst_set_first starts
    // after them.
    part(l, SDST_CENTRE1, 2, 3, 0, b, 0, rec(SDST_CENTRE1), 0, 0, -1);
    part(l, SDST_SPACER_C2, 11, 5, 0, b + 20, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    part(l, SDST_SPACER_C2, 2, 5, 0, b + 390, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    sdst_set_first(l, r);
}

void sdst_place_tall_hub(SDSTT_station_layout *l, uint32_t r)
{
    // With three tall levels, the bases are 0, 800 and 1600.
    sdst_set_level(l, r, 800);
    float b = B(l, r);
    part(l, SDST_CENTRE2, 2, 3, 0, b, 0, rec(SDST_CENTRE2), 0, 0, -1);
    part(l, SDST_SPACER_C2, 11, 5, 0, b + 20, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    part(l, SDST_SPACER_C2, 2, 5, 0, b + 690, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    sdst_set_first(l, r);
}

void sdst_place_framed_hub(SDSTT_station_layout *l, uint32_t r)
{
    sdst_set_level(l, r, 500);
    float b = B(l, r);
    // Here the reverse of the dome pattern holds: centre and frame get no record, and the glass
    // carries its own.
    part(l, SDST_CENTRE3, 2, 3, 0, b, 0, nullptr, radius_of(SDST_CENTRE3), 0, -1);
    part(l, SDST_CENTRE_FRAME1, 14, 6, 0, b, 0, nullptr, radius_of(SDST_CENTRE_GLASS1), 0, -1);
    part(l, SDST_CENTRE_GLASS1, 2, 7, 0, b, 0, rec(SDST_CENTRE_GLASS1), 0, 0, -1);
    part(l, SDST_SPACER_C2, 2, 5, 0, b + 100, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    sdst_set_first(l, r);
}

// Does not set a level; b is the sum of every level's height, so it sits below the last level.
void sdst_place_bottom(SDSTT_station_layout *l, uint32_t levels)
{
    float b = B(l, levels);
    part(l, SDST_BOTTOM, 5, 3, 0, b, 0, rec(SDST_BOTTOM), 0, 0, -1);
    part(l, SDST_SPACER_C2, 11, 5, 0, b + 100, 0, rec(SDST_SPACER_C2), 0, 0, -1);
    part(l, SDST_SPACER_C4, 5, 5, 0, b + 340, 0, rec(SDST_SPACER_C4), 0, 0, -1);
    part(l, SDST_SPACER_C2, 11, 5, 0, b + 590, 0, rec(SDST_SPACER_C2), 0, 0, -1);
}

namespace {

void sdst_canopy_segments(SDSTT_station_layout *l, float y, uint32_t count, uint32_t step,
                          int frame, int glass, int spoke)
{
    // The index before the segments is kept so that the first frame can receive the ring-wide
    // glass record.
    const uint32_t first = l->part_count;
    for (uint32_t k = 0; k < count; ++k) {
        // Segments start at 900; for the 8-segment canopy, k = 7 gives 3150 + 900 = 4050, which
        // wraps to 450.
        uint32_t a = sdst_mod(k * step + 900);
        part(l, frame, 14, 6, 0, y, 0, nullptr, radius_of(glass), a, -1);
        part(l, glass, 13, 7, 0, y, 0, nullptr, radius_of(glass), a, -1);
    }
    sdst_ring_wide_record(l, first, glass);
    // The spokes come after the record so that they keep their own shapes; the second is 1800
    // away, half the range.
    part(l, spoke, 4, 3, 0, y, 0, rec(spoke), 0, 0, -1);
    part(l, spoke, 4, 3, 0, y, 0, rec(spoke), 0, 1800, -1);
}

} // namespace

void sdst_place_canopy(SDSTT_station_layout *l, float y)
{
    sdst_canopy_segments(l, y, 8, 450, SDST_CANOPY_FRAME1, SDST_CANOPY_GLASS1, SDST_SPOKE2);
}

void sdst_place_big_canopy(SDSTT_station_layout *l, float y)
{
    // 8 steps of 450 and 16 steps of 225 both span the full 3600.
    sdst_canopy_segments(l, y, 16, 225, SDST_CANOPY_FRAME2, SDST_CANOPY_GLASS2, SDST_SPOKE3);
}

void sdst_place_canopy_ring(SDSTT_station_layout *l, float y)
{
    // The 36 segments, 100 apart at x = 1200, get no ring-wide record and belong to no level.
    for (uint32_t k = 0; k < 36; ++k) {
        part(l, SDST_CANOPY_FRAME3, 14, 6, 1200, y, 0, nullptr, radius_of(SDST_CANOPY_GLASS3),
             k * 100, -1);
        part(l, SDST_CANOPY_GLASS3, 13, 7, 1200, y, 0, rec(SDST_CANOPY_GLASS3), 0, k * 100, -1);
    }
}

namespace {

// Variant 2: all gardens; 3: the listed segments solid, the rest gardens; else all solid.
bool sdst_garden_segment(uint32_t variant, uint32_t s, const uint32_t (&solid)[4])
{
    if (variant == 2)
        return true;
    if (variant != 3)
        return false;
    // For the big ring with variant 3, segments 0, 7, 8 and 15 are solid and the other 12 are
    // gardens.
    for (uint32_t k : solid)
        if (k == s)
            return false;
    return true;
}

void sdst_place_ring_segment(SDSTT_station_layout *l, float m, uint32_t a, int q, bool big)
{
    const int ring = big ? SDST_BIG_RING1 : SDST_RING1;
    const int s1 = big ? SDST_STRIP_R3 : SDST_STRIP_R1, s2 = big ? SDST_STRIP_R4 : SDST_STRIP_R2;
    // A solid segment adds four parts counted for level q.
    part(l, ring, 3, 3, 0, m, 0, nullptr, radius_of(ring), a, q);
    part(l, s1, 12, 5, 0, m, 0, nullptr, sdst_piece_radii[s1], a, q);
    part(l, s2, 3, 5, 0, m, 0, nullptr, sdst_piece_radii[s2], a, q);
    // The spacer is turned half the range from its segment; for a = 2700, the sum 4500 wraps to
    // 900 in sdst_set_part.
    part(l, SDST_SPACER_R1, 11, 5, big ? -1850.0f : -900.0f, m, 0, rec(SDST_SPACER_R1), 0,
         a + 1800, q);
}

void sdst_place_garden_segment(SDSTT_station_layout *l, float m, uint32_t s, uint32_t a, int q,
                               bool big)
{
    const int ring = big ? SDST_BIG_RING1 : SDST_RING1;
    // The frame, glass and inner parts use the ring piece's radius, not their own.
    part(l, big ? SDST_BIG_RING_FRAME1 : SDST_RING_FRAME1, 14, 6, 0, m, 0, nullptr,
         radius_of(ring), a, q);
    part(l, big ? SDST_BIG_RING_GLASS1 : SDST_RING_GLASS1, 3, 2, 0, m, 0, nullptr, radius_of(ring),
         a, q);
    part(l, SDST_SPACER_R1, 11, 5, big ? -1850.0f : -900.0f, m, 0, rec(SDST_SPACER_R1), 0,
         a + 1800, q);
    part(l, big ? SDST_BIG_RING_INNER1 : SDST_RING_INNER1, 3, 3, 0, m, 0, nullptr, radius_of(ring),
         a, q);
    // Eight trees make a garden segment count 12 parts for its level.
    for (uint32_t j = 0; j < 8; ++j) {
        // Tree heights fall from m - 50 to m + 49.
        float y = m + static_cast<float>(mt_rand() % 100) - 50.0f;
        // The y angle can exceed the range on the big ring and is wrapped later; s = 15 and j = 0
        // give 6800, which wraps to 3200.
        tree(l, 9, 0, y, big ? -2050.0f : -1100.0f, 0, s * 450 + 50 + j * 43, q);
    }
}

} // namespace

void sdst_place_ring_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant)
{
    const int q = static_cast<int>(r);
    const uint32_t first = l->part_count;
    const float m = M(l, r);
    // The solid list is consulted only by variant 3.
    const uint32_t solid[4] = {0, 3, 4, 7};
    for (uint32_t s = 0; s < 8; ++s) {
        // For example, s = 6 gives 2700 + 900 = 3600, which wraps to 0.
        uint32_t a = sdst_mod(s * 450 + 900);
        if (sdst_garden_segment(variant, s, solid))
            sdst_place_garden_segment(l, m, s, a, q, false);
        else
            sdst_place_ring_segment(l, m, a, q, false);
    }
    // The first part placed, whether a solid ring or a garden frame, gets the record, whatever the
    // segment type.
    sdst_ring_wide_record(l, first, SDST_RING1);
}

void sdst_place_big_ring_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant)
{
    const int q = static_cast<int>(r);
    const uint32_t first = l->part_count;
    const float m = M(l, r);
    const uint32_t solid[4] = {0, 7, 8, 15};
    for (uint32_t s = 0; s < 16; ++s) {
        uint32_t a = sdst_mod(s * 225 + 900);
        if (sdst_garden_segment(variant, s, solid))
            sdst_place_garden_segment(l, m, s, a, q, true);
        else
            sdst_place_ring_segment(l, m, a, q, true);
    }
    sdst_ring_wide_record(l, first, SDST_BIG_RING1);
}

void sdst_place_garden_level(SDSTT_station_layout *l, uint32_t r)
{
    const int q = static_cast<int>(r);
    const float m = M(l, r);
    // The two halves face 0 and 1800. Each half is 7 parts plus 26 trees, so the level counts 66
    // parts.
    for (uint32_t h = 0; h < 2; ++h) {
        const uint32_t a = h * 1800;
        part(l, SDST_BS1, 6, 3, 0, m, -900, rec(SDST_BS1), 0, a, q);
        part(l, SDST_BS_FRAME1, 14, 6, 0, m, -1820, nullptr, radius_of(SDST_BS_GLASS1), a, q);
        part(l, SDST_BS_GLASS1, 7, 2, 0, m, -1820, nullptr, radius_of(SDST_BS_GLASS1), a, q);
        part(l, SDST_SPACER_C5, 11, 5, 0, m, -1110, rec(SDST_SPACER_C5), 0, a, q);
        part(l, SDST_SPACER_C7, 11, 5, 0, m, -1860, rec(SDST_SPACER_C7), 0, a, q);
        part(l, SDST_SPACER_C6, 11, 5, 0, m, -2030, rec(SDST_SPACER_C6), 0, a, q);
        part(l, SDST_EARTHWORK1, 11, 5, 0, m, 1850, nullptr, 10, a, q);
        for (uint32_t j = 0; j < 26; ++j) {
            // Five distances are possible, from 123.53 to 452.94; a draw of 2 gives 123.53 +
            // 164.71 = 288.24.
            float d = 123.52941f + static_cast<float>(mt_rand() % 5) / 4.0f * 329.41177f;
            MTT_vector p = {0.0f, d, 0.0f};
            // The turn is about z in steps of 138; the last tree, j = 25, gets 3450.
            mt_rotate_vector(&p, 0, 0, j * 138);
            tree(l, 8, p.x, m + p.y, -1850, 0, a, q);
        }
    }
}

void sdst_place_frame_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant, uint32_t lower,
                            uint32_t upper, int q)
{
    const float b = B(l, r);
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t a = p * 900;
        // Variant 2 makes every pod a garden; variant 3 makes only pods 1 and 3 gardens.
        const bool garden = variant == 2 || (variant == 3 && (p == 1 || p == 3));
        if (garden) {
            part(l, SDST_POD_FRAME1, 14, 6, 0, b, 900, rec(SDST_POD1), 0, a, q);
            part(l, SDST_POD_GLASS1, 3, 2, 0, b, 900, rec(SDST_POD1), 0, a, q);
            part(l, SDST_POD_INNER1, 3, 3, 0, b, 1090, rec(SDST_POD1), 0, a, q);
        } else {
            part(l, SDST_POD1, 3, 3, 0, b, 900, rec(SDST_POD1), 0, a, q);
            part(l, SDST_POD_STRIP1, 12, 5, 0, b + 50, 980, nullptr,
                 sdst_piece_radii[SDST_POD_STRIP1], a, q);
            part(l, SDST_POD_STRIP2, 3, 5, 0, b + 50, 1080, nullptr,
                 sdst_piece_radii[SDST_POD_STRIP2], a, q);
        }
        // The lower and upper spacers sit at b and b + 800, one tall-hub height apart.
        if (lower)
            part(l, SDST_POD_SPACER1, 3, 5, 0, b, 900, rec(SDST_POD_SPACER1), 0, a, q);
        if (upper)
            part(l, SDST_POD_SPACER1, 3, 5, 0, b + 800, 900, rec(SDST_POD_SPACER1), 0, a, q);
        if (garden)
            for (uint32_t j = 0; j < 8; ++j) {
                float x = static_cast<float>(mt_rand() % 100) - 50.0f;
                // A garden pod's eight trees climb from b + 160 to b + 580.
                tree(l, 9, x, b + 160 + static_cast<float>(j * 60), -1100, 0, a + 1800, q);
            }
    }
}

void sdst_place_cross_level(SDSTT_station_layout *l, uint32_t r, uint32_t variant, uint32_t,
                            uint32_t, int q)
{
    const float b = B(l, r);
    for (uint32_t p = 0; p < 4; ++p) {
        // The wide flag is the same on every pass and picks both the cross and its spacer.
        const bool wide = variant == 1;
        part(l, wide ? SDST_CROSS2 : SDST_CROSS1, 3, 3, 0, b, 0, rec(wide ? SDST_CROSS2 : SDST_CROSS1),
             0, p * 900, q);
        part(l, wide ? SDST_SPACER_R3 : SDST_SPACER_R2, 3, 5, 0, b, -900,
             rec(wide ? SDST_SPACER_R3 : SDST_SPACER_R2), 0, p * 900, q);
    }
}

namespace {

void sdst_spoke_pair(SDSTT_station_layout *l, int spoke, float y, uint32_t a, int q, bool strips)
{
    // The pair stands 1800 apart; strips, when asked for, repeat that pair at z = -200.
    part(l, spoke, 4, 3, 0, y, 0, rec(spoke), 0, a, q);
    part(l, spoke, 4, 3, 0, y, 0, rec(spoke), 0, a + 1800, q);
    if (!strips)
        return;
    const float s = sdst_piece_radii[SDST_STRIP_S1];
    part(l, SDST_STRIP_S1, 12, 5, 0, y, -200, nullptr, s, a, q);
    part(l, SDST_STRIP_S1, 12, 5, 0, y, -200, nullptr, s, a + 1800, q);
}

} // namespace

void sdst_place_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q)
{
    // Long and plain spokes sit at the level's middle, short and bent ones at its base.
    sdst_spoke_pair(l, SDST_SPOKE1, M(l, r), a, q, true);
}

void sdst_place_long_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q)
{
    sdst_spoke_pair(l, SDST_SPOKE4, M(l, r), a, q, true);
}

void sdst_place_short_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q)
{
    sdst_spoke_pair(l, SDST_SPOKE5, B(l, r), a, q, false);
}

void sdst_place_bent_spokes(SDSTT_station_layout *l, uint32_t r, uint32_t a, int q)
{
    sdst_spoke_pair(l, SDST_SPOKE6, B(l, r), a, q, false);
}

/* ---- the layout builders ---- */

namespace {

void sdst_begin_layout(SDSTT_station_layout *l, uint32_t levels)
{
    // The level records are not cleared here; sdst_create_station clears them, and each builder
    // resets ring_count.
    l->part_count = 0;
    l->port_x = 0.0f;
    // Type 9 gets its own port height and radius; every other type uses -300 and -1500.
    l->port_height = l->type == 9 ? 50.0f : -300.0f;
    l->port_radius = l->type == 9 ? -2300.0f : -1500.0f;
    l->level_count = levels;
}

} // namespace

void sdst_create_ring_layout(SDSTT_station_layout *l, uint32_t levels)
{
    sdst_begin_layout(l, levels);
    sdst_place_core(l);
    for (uint32_t r = 0; r < levels; ++r) {
        l->levels[r].ring_count = 0;
        sdst_place_hub(l, r);
        // With fewer than 3 levels, every level uses variant 3; otherwise level 1 is all gardens
        // and the rest are solid. Type 1 (2 levels) thus gets mixed rings on both levels.
        uint32_t variant = levels < 3 ? 3 : (r == 1 ? 2 : 0);
        sdst_place_ring_level(l, r, variant);
        sdst_place_spokes(l, r, 0, static_cast<int>(r));
    }
    // The canopy and bottom come after the levels and join no ring list.
    sdst_place_canopy(l, -350);
    sdst_place_bottom(l, levels);
    // The radius comes last, so it covers every part placed.
    sdst_det_layout_radius(l);
}

// The level count is ignored; the layout always has 3 levels, with level 1 a garden level.
void sdst_create_garden_layout(SDSTT_station_layout *l, uint32_t)
{
    sdst_begin_layout(l, 3);
    sdst_place_core(l);
    for (uint32_t r = 0; r < 3; ++r) {
        l->levels[r].ring_count = 0;
        sdst_place_hub(l, r);
        if (r == 1)
            sdst_place_garden_level(l, 1);
        else
            sdst_place_ring_level(l, r, 0);
        sdst_place_spokes(l, r, 0, static_cast<int>(r));
    }
    sdst_place_canopy(l, -350);
    sdst_place_bottom(l, 3);
    sdst_det_layout_radius(l);
}

void sdst_create_frame_layout(SDSTT_station_layout *l, uint32_t levels)
{
    // (variant, lower, upper, ring level) of each level's pods, by level count.
    static const uint32_t pods[3][3][4] = {
        {{3, 1, 1, 0}},
        {{3, 1, 1, 0}, {3, 0, 1, 0}},
        {{0, 1, 0, 0}, {2, 1, 1, 0}, {0, 0, 1, 2}}};
    sdst_begin_layout(l, levels);
    sdst_place_core(l);
    for (uint32_t r = 0; r < levels; ++r) {
        l->levels[r].ring_count = 0;
        const int q = static_cast<int>(r);
        if (r != 1) {
            sdst_place_tall_hub(l, r);
            sdst_place_spokes(l, r, 0, q);
            sdst_place_spokes(l, r, 900, q);
        }
        // Indexed by level count, so the count must be 1 to 3. Levels 3 and r 2 give {0, 0, 1, 2}:
        // solid pods, only upper spacers, counted for level 2.
        const uint32_t *p = pods[levels - 1][r];
        // For 2 or 3 levels, level 1's pods are counted for level 0. They directly follow level
        // 0's parts, so that level's run stays unbroken, and level 1's own list stays empty.
        sdst_place_frame_level(l, r, p[0], p[1], p[2], static_cast<int>(p[3]));
        if (r == 1) {
            // Level 1's height is still 0 here (after sdst_create_station), so M(l, 1) equals B(l,
            // 1), 800 after one tall level.
            sdst_place_spokes(l, 1, 0, 0);
            sdst_place_spokes(l, 1, 900, 0);
            // The hub comes last, so it sets level 1's height to 800 for level 2 and records its
            // first index after these parts.
            sdst_place_tall_hub(l, 1);
        }
    }
    sdst_place_canopy(l, -350);
    sdst_place_bottom(l, levels);
    sdst_det_layout_radius(l);
}

void sdst_create_wide_frame_layout(SDSTT_station_layout *l, uint32_t levels)
{
    sdst_begin_layout(l, levels);
    sdst_place_core(l);
    for (uint32_t r = 0; r < levels; ++r) {
        l->levels[r].ring_count = 0;
        const int q = static_cast<int>(r);
        sdst_place_tall_hub(l, r);
        if (r == 0)
            sdst_place_frame_level(l, 0, 0, 1, 1, 0);
        else if (r == 1)
            sdst_place_ring_level(l, 1, 2);
        else
            sdst_place_frame_level(l, 2, 0, 1, 1, 2);
        sdst_place_spokes(l, r, 0, q);
        sdst_place_spokes(l, r, 900, q);
    }
    sdst_place_canopy(l, -350);
    sdst_place_bottom(l, levels);
    sdst_det_layout_radius(l);
}

void sdst_create_big_ring_layout(SDSTT_station_layout *l, uint32_t)
{
    sdst_begin_layout(l, 3);
    // The big garden takes the core's place.
    sdst_place_big_garden(l, -100);
    for (uint32_t r = 0; r < 3; ++r) {
        l->levels[r].ring_count = 0;
        const int q = static_cast<int>(r);
        sdst_place_tall_hub(l, r);
        if (r == 0) {
            // Level 0 becomes the big ring with long spokes; the continue skips the plain spokes
            // below.
            sdst_place_big_ring_level(l, 0, 0);
            sdst_place_long_spokes(l, 0, 0, 0);
            sdst_place_long_spokes(l, 0, 900, 0);
            continue;
        }
        if (r == 1)
            sdst_place_ring_level(l, 1, 2);
        else
            sdst_place_frame_level(l, 2, 0, 1, 1, 2);
        sdst_place_spokes(l, r, 0, q);
        sdst_place_spokes(l, r, 900, q);
    }
    // Two canopies, the big one at 0 and the small one at 780, and then the bottom.
    sdst_place_big_canopy(l, 0);
    sdst_place_canopy(l, 780);
    sdst_place_bottom(l, 3);
    sdst_det_layout_radius(l);
}

void sdst_create_alien_layout(SDSTT_station_layout *l, uint32_t)
{
    sdst_begin_layout(l, 3);
    sdst_place_alien_core(l);
    for (uint32_t r = 0; r < 3; ++r) {
        l->levels[r].ring_count = 0;
        sdst_place_framed_hub(l, r);
        // Only level 1 gets parts beyond its framed hub.
        if (r != 1)
            continue;
        // Type 11 gets the wide cross and bent spokes; type 10 gets the narrow cross and short
        // spokes.
        const bool wide = l->type == 11;
        sdst_place_cross_level(l, 1, wide ? 1 : 0, 1, 1, 1);
        if (wide) {
            sdst_place_bent_spokes(l, 1, 0, 1);
            sdst_place_bent_spokes(l, 1, 900, 1);
        } else {
            sdst_place_short_spokes(l, 1, 0, 1);
            sdst_place_short_spokes(l, 1, 900, 1);
        }
    }
    // This layout gets a canopy ring and no bottom.
    sdst_place_canopy_ring(l, -300);
    sdst_det_layout_radius(l);
}

/*
==================
sdst_det_layout_radius

The largest distance of any vertex of any part model from the layout origin, the part's own turn
left out.
==================
*/
void sdst_det_layout_radius(SDSTT_station_layout *l)
{
    float radius = 0.0f;
    for (uint32_t i = 0; i < l->part_count; ++i) {
        const SDT_design_comp &p = l->parts[i];
        // Parts whose model id is outside the table, or whose entry has no model, add nothing;
        // with no table, the radius is 0.
        if (!sp_poly_table || p.poly_def_id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
            continue;
        SPT_d3d_poly_def *model = sp_poly_table[p.poly_def_id].model;
        if (!model)
            continue;
        const D3DVERTEX *v = sp_poly_def_vertices(model);
        for (uint32_t k = 0; k < model->vertex_count; ++k) {
            float x = p.position[0] + v[k].x, y = p.position[1] + v[k].y, z = p.position[2] + v[k].z;
            // A part at (0, -900, 0) with a vertex at (0, -100, 0) gives 1000.
            radius = std::max(radius, std::sqrt(x * x + y * y + z * z));
        }
    }
    l->radius = radius;
}

namespace {

void sdst_build_layout(SDSTT_station_layout *l)
{
    // Types 10 and 11 share the alien builder, which checks for 11 itself; any unlisted type gets
    // a 3-level ring layout.
    switch (l->type) {
    case 1: sdst_create_ring_layout(l, 2); break;
    case 2: sdst_create_ring_layout(l, 1); break;
    case 3: sdst_create_garden_layout(l, 3); break;
    case 4: sdst_create_frame_layout(l, 3); break;
    case 5: sdst_create_frame_layout(l, 2); break;
    case 6: sdst_create_frame_layout(l, 1); break;
    case 7: sdst_create_wide_frame_layout(l, 2); break;
    case 8: sdst_create_wide_frame_layout(l, 3); break;
    case 9: sdst_create_big_ring_layout(l, 3); break;
    case 10:
    case 11: sdst_create_alien_layout(l, 3); break;
    default: sdst_create_ring_layout(l, 3); break;
    }
}

// The layout into the record: parts twice, ring lists from each level's first index, ports.
void sdst_fill_station(KZSTT_station *s, const SDSTT_station_layout *l)
{
    s->part_count = l->part_count;
    s->ring_angle = 0;
    s->radius = l->radius;
    // Both part arrays start from the same layout.
    std::memcpy(s->base_parts, l->parts, l->part_count * sizeof(SDT_design_comp));
    std::memcpy(s->parts, l->parts, l->part_count * sizeof(SDT_design_comp));
    // The count is capped at the level table size; levels past it keep empty lists.
    s->ring_count = std::min<uint32_t>(l->level_count, KZST_RING_LEVELS);
    for (uint32_t r = 0; r < static_cast<uint32_t>(KZST_RING_LEVELS); ++r) {
        KZSTT_ring_list &list = s->rings[r];
        list.count = 0;
        if (r >= s->ring_count)
            continue;
        for (uint32_t k = 0; k < l->levels[r].ring_count; ++k) {
            // With first = 4 and ring_count = 3, the list is 5, 6, 7. Indexes past part_count or
            // the list's capacity are dropped.
            uint32_t index = l->levels[r].first + 1 + k;
            if (index < l->part_count && list.count < static_cast<uint32_t>(KZST_MAX_PARTS))
                list.parts[list.count++] = index;
        }
    }
    s->port_offset[0] = l->port_x;
    s->port_offset[1] = l->port_height;
    s->port_offset[2] = l->port_radius;
    for (KZSTT_dock_port &port : s->ports)
        port.occupant = 0xFFFFFFFFu;
}

} // namespace

/*
==================
sdst_create_station

Builds the layout of the record's kind into it; with no record, the design screen's chosen type
into the screen's own record (texture slot 78). The level records start empty on every build, so
a layout never depends on the one built before it.
==================
*/
void sdst_create_station(KZSTT_station *station)
{
    // The shared layout is reset before the type is chosen, so a missing design station returns
    // with it empty.
    SDSTT_station_layout *l = &sdst_layout;
    l->part_count = 0;
    for (auto &level : l->levels)
        level = {0, 0.0f, 0};
    if (station) {
        l->type = station->kind;
    } else {
        // The draw is thrown away, but it advances the generator before a design-screen build.
        mt_rand();
        l->type = sdst_design_type;
        station = sdst_design_station;
        if (!station)
            return;
        station->texture = 78 + 1;
    }
    // The order matters: sdst_fill_station writes the port offset that sdst_set_docking_ports
    // reads.
    sdst_build_layout(l);
    sdst_fill_station(station, l);
    sdst_set_docking_ports(station);
}

/*
==================
sdst_set_docking_ports

The port ring's centre and the 36 ports from the station's position, angles and port offset;
the occupants stay as they are.
==================
*/
void sdst_set_docking_ports(KZSTT_station *s)
{
    // The centre lies the port height up the station's own axis, turned by its angles, and then
    // moved to its position.
    MTT_vector centre = {0.0f, s->port_offset[1], 0.0f};
    s->centre_offset[0] = 0.0f;
    s->centre_offset[1] = s->port_offset[1];
    s->centre_offset[2] = 0.0f;
    mt_rotate_vector(&centre, s->angles[0], s->angles[1], s->angles[2]);
    s->centre[0] = centre.x + s->position[0];
    s->centre[1] = centre.y + s->position[1];
    s->centre[2] = centre.z + s->position[2];
    for (uint32_t n = 0; n < static_cast<uint32_t>(KZST_PORTS); ++n) {
        KZSTT_dock_port &port = s->ports[n];
        // The radius is negated into z; type 9's -2300 puts the port 2300 out along z before the
        // turn.
        MTT_vector local = {s->port_offset[0], s->port_offset[1], -s->port_offset[2]};
        // Port n is turned n * 100 about the station's axis, so its local position excludes the
        // station's angles.
        mt_rotate_vector(&local, 0, n * 100, 0);
        port.local[0] = local.x;
        port.local[1] = local.y;
        port.local[2] = local.z;
        // The local vector is stored first and only then turned by the station, so the same vector
        // yields both results.
        mt_rotate_vector(&local, s->angles[0], s->angles[1], s->angles[2]);
        port.world[0] = local.x + s->position[0];
        port.world[1] = local.y + s->position[1];
        port.world[2] = local.z + s->position[2];
        // The inward vector turns like the port but is never moved by the position.
        MTT_vector in = {0.0f, 0.0f, -1.0f};
        mt_rotate_vector(&in, 0, n * 100, 0);
        mt_rotate_vector(&in, s->angles[0], s->angles[1], s->angles[2]);
        port.inward[0] = in.x;
        port.inward[1] = in.y;
        port.inward[2] = in.z;
    }
}
