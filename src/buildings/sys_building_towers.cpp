// Tower, terrace and foundation buildings: the square, octagonal, ring and buttressed storeys
// and their tops, the raised terraces, and the foundation slabs.
#include "buildings/building_local.h"

#include "base/maths.h"
#include <initializer_list>

namespace {

// Render modes handed to sdbd_place.
constexpr uint8_t WALLS = 9;  // night-lit, keyed by day
constexpr uint8_t SOLID = 3;

// Four copies of slot `slot` at (-d,-d), (d,-d), (-d,d), (d,d).
void sdbd_add_corners(int slot, float d, float z)
{
    sdbd_add_slot(slot, -d, -d, z);
    sdbd_add_slot(slot, d, -d, z);
    sdbd_add_slot(slot, -d, d, z);
    sdbd_add_slot(slot, d, d, z);
}

// Same uniform lathe as the styles file builds: the three values after the type all take r, and z
// defaults to 0.
SDBDT_lathe sdbd_piece(uint32_t sides, uint32_t type, float r, float length, float z = 0.0f)
{
    return SDBDT_lathe{sides, type, r, r, r, length, z, 0, 0, 0};
}

// Mode 3 lathes go to the scratch and are then kept in a slot or added by offset; mode 0 lathes go
// to the comp.
SDBDT_lathe sdbd_scratch(SDBDT_lathe l)
{
    l.mode = 3;
    return l;
}

SDBDT_lathe sdbd_merge(SDBDT_lathe l)
{
    l.mode = 0;
    return l;
}

// Mode 2, with an id and a sphere count, yields a piece model directly: TW_BASE1, TW_MID5,
// TW_TOP5, TW_TOP6 and TERRACE_PILLAR1 get no sdbd_make_model call in this file.
SDBDT_lathe sdbd_model_of(SDBDT_lathe l, int piece, uint32_t spheres)
{
    l.mode = 2;
    l.id = &sdbd_piece_ids[piece];
    l.spheres = spheres;
    return l;
}

// Square storeys: draws body, base, body, spire, spire.
void sdbd_create_tower_pieces1()
{
    // With S = H = 140, the storey body is about 93.3 high over an H/3 slab (46.7) set at z = H/3;
    // the corner columns stand at ±0.7S, ±98.
    const float S = sdbd_build_size, H = sdbd_level_height;
    sdbd_create_box_piece(nullptr, sdbd_model_of(sdbd_piece(4, sdbd_det_body_type(), S, H - H / 3),
                                                 SDBD_TW_BASE1, 4));
    sdbd_create_box_piece(nullptr, sdbd_scratch(sdbd_piece(4, 355, S, H / 3, H / 3)));
    sdbd_keep_slot(SDBD_SLOT_A);
    sdbd_create_box_piece(nullptr,
                          sdbd_scratch(sdbd_piece(4, sdbd_det_base_type(), 0.25f * S, H - H / 3)));
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_box_piece(nullptr,
                          sdbd_merge(sdbd_piece(4, sdbd_det_body_type(), 0.75f * S, H - H / 3)));
    // The slab is added one storey down at -H, below the merged body.
    sdbd_add_slot(SDBD_SLOT_A, 0.0f, 0.0f, -H);
    sdbd_add_corners(SDBD_SLOT_B, 0.7f * S, 0.0f);
    sdbd_make_model(&sdbd_piece_ids[SDBD_TW_MID1], 0);

    // Thin corner spires of height H, around a central spire of 2H, again at ±0.7S.
    sdbd_create_box_piece(nullptr, sdbd_scratch(sdbd_piece(4, sdbd_det_spire_type(), 0.25f * S, H)));
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_box_piece(nullptr,
                          sdbd_merge(sdbd_piece(4, sdbd_det_spire_type(), 0.75f * S, 2 * H)));
    sdbd_add_corners(SDBD_SLOT_B, 0.7f * S, 0.0f);
    sdbd_make_model(&sdbd_piece_ids[SDBD_TW_TOP1], 0);
}

// Octagonal storeys: draws base, body, spire, spire.
void sdbd_create_tower_pieces2()
{
    // Octagonal storey: a slab H/4 (35) thick, and columns of radius 0.2S (28) at ±0.45S (63).
    const float S = sdbd_build_size, H = sdbd_level_height;
    sdbd_create_cylinder_piece(nullptr, sdbd_scratch(sdbd_piece(8, 355, 0.9f * S, H / 4, H / 4)));
    sdbd_keep_slot(SDBD_SLOT_A);
    sdbd_create_cylinder_piece(nullptr,
                               sdbd_scratch(sdbd_piece(8, sdbd_det_base_type(), 0.2f * S, H - H / 4)));
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_cylinder_piece(nullptr,
                               sdbd_merge(sdbd_piece(8, sdbd_det_body_type(), 0.6f * S, H - H / 4)));
    sdbd_add_slot(SDBD_SLOT_A, 0.0f, 0.0f, -H);
    sdbd_add_corners(SDBD_SLOT_B, 0.45f * S, 0.0f);
    sdbd_make_model(&sdbd_piece_ids[SDBD_TW_MID3], 0);

    sdbd_create_box_piece(nullptr, sdbd_scratch(sdbd_piece(8, sdbd_det_spire_type(), 0.2f * S, H)));
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_box_piece(nullptr,
                          sdbd_merge(sdbd_piece(8, sdbd_det_spire_type(), 0.6f * S, 2 * H)));
    sdbd_add_corners(SDBD_SLOT_B, 0.45f * S, 0.0f);
    sdbd_make_model(&sdbd_piece_ids[SDBD_TW_TOP3], 0);
}

// Ring storey: draws spire, ring, ring width.
void sdbd_create_tower_pieces3()
{
    // A ring body of fixed type 320 goes to the comp; the slab, at H/4 - H (-105), becomes TW_MID5
    // and the spire becomes TW_TOP5.
    const float S = sdbd_build_size, H = sdbd_level_height;
    sdbd_create_cylinder_piece(nullptr, sdbd_merge(sdbd_piece(8, 320, 0.75f * S, H - H / 4)));
    SDBDT_lathe slab = sdbd_model_of(sdbd_piece(8, 355, 0.9f * S, H / 4, H / 4 - H), SDBD_TW_MID5, 4);
    slab.empty = false;
    sdbd_create_cylinder_piece(nullptr, slab);
    sdbd_create_cylinder_piece(
        nullptr, sdbd_model_of(sdbd_piece(8, sdbd_det_spire_type(), 0.75f * S, 2 * H), SDBD_TW_TOP5, 4));

    // k from 0 to 10 gives L from 0.2 to 0.4 of H - H/4, 21 to 42 with H = 140; the 14-sided ring
    // has radius 0.95S (133) and is centred at L/2.
    const uint32_t ring_type = sdbd_det_ring_type();
    const uint32_t k = mt_rand() % 11;
    const float L = (static_cast<float>(k) / 10.0f * 0.2f + 0.2f) * (H - H / 4);
    sdbd_create_cylinder_piece(nullptr, sdbd_merge(sdbd_piece(14, ring_type, 0.95f * S, L, L / 2)));
    // Two spokes, at ax 900 and 2700, each 0.4L in radius and 0.7 of the ring radius long (93.1).
    for (uint32_t ax : {900u, 2700u}) {
        SDBDT_lathe spoke = sdbd_merge(sdbd_piece(6, 369, 0.4f * L, 0.7f * 0.95f * S));
        spoke.ax = ax;
        spoke.empty = false;
        sdbd_create_cylinder_piece(nullptr, spoke);
    }
    sdbd_make_model(&sdbd_piece_ids[SDBD_TW_RING1], 50);
}

// Buttressed storeys: draws buttress mesh, base, spire.
void sdbd_create_tower_pieces4()
{
    const float S = sdbd_build_size, H = sdbd_level_height;
    sdbd_create_box_piece(nullptr, sdbd_scratch(sdbd_piece(4, 355, 0.6f * S, H / 3, H / 3 - H)));
    sdbd_keep_slot(SDBD_SLOT_A);
    // The buttress mesh goes straight into slot B rather than into the scratch, and is copied from
    // there for every storey.
    sdbd_create_buttress_piece(&sdbd_slots[SDBD_SLOT_B], 0.1f * S, 0.5f * S * 1.414f, H);
    sdbd_create_box_piece(nullptr,
                          sdbd_scratch(sdbd_piece(4, sdbd_det_base_type(), 0.55f * S, H - H / 3)));
    sdbd_keep_slot(SDBD_SLOT_C);
    sdbd_create_box_piece(
        nullptr, sdbd_model_of(sdbd_piece(4, sdbd_det_spire_type(), 0.55f * S, 2 * H), SDBD_TW_TOP6, 50));

    // Storey i shrinks the buttress in x and y by factors[i]: 1.0 for MID6A down to 0.4 for the
    // fifth, which types 18 to 22 place.
    static constexpr float factors[5] = {1.0f, 0.85f, 0.7f, 0.55f, 0.4f};
    for (int i = 0; i < 5; ++i) {
        sdbd_clear_comp();
        sdbd_add_slot(SDBD_SLOT_A, 0.0f, 0.0f, 0.0f);
        sdbd_add_slot(SDBD_SLOT_C, 0.0f, 0.0f, 0.0f);
        for (uint32_t az : {450u, 1350u, 2250u, 3150u}) {
            // The scratch is reloaded from slot B for each of the four turns, so the scaling is
            // applied once and never compounds. It comes before the shift, so every buttress keeps
            // the offset 0.45 × 1.414 × S (about 89.1 with S = 140) while it shrinks.
            sd_scratch_poly = sdbd_slots[SDBD_SLOT_B];
            SDT_poly_def &p = sd_scratch_poly;
            for (uint32_t v = 0; v < p.vertex_count; ++v) {
                p.vertices[v].x *= factors[i];
                p.vertices[v].y *= factors[i];
            }
            sd_translate_vertices(p.vertex_count, p.vertices, 0.0f, -0.45f * 1.414f * S, 0.0f);
            sd_rotate_vertices(p.vertex_count, p.vertices, 0, 0, az);
            sd_add_poly_def(&p, &sd_comp_poly);
        }
        sdbd_make_model(&sdbd_piece_ids[SDBD_TW_MID6A + i], 0);
    }
}

// The terrace's slab clamped open toward -y (and -x for the corner), hiding the cut faces.
void sdbd_clamp_comp(float min_x, float max_x, float min_y)
{
    // The ±1e8 values leave max y and both z bounds open.
    sd_clamp_to_box(sd_comp_poly.vertex_count, sd_comp_poly.vertices, sd_comp_poly.face_count,
                    sd_comp_poly.faces, min_x, max_x, min_y, 1e8f, -1e8f, 1e8f);
}

void sdbd_clamp_scratch(float min_x, float max_x, float min_y)
{
    sd_clamp_to_box(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices,
                    sd_scratch_poly.face_count, sd_scratch_poly.faces, min_x, max_x, min_y, 1e8f,
                    -1e8f, 1e8f);
}

} // namespace

// The four groups run in this order and take their draws in turn, so reordering them changes every
// tower shape of the system.
void sdbd_create_tower_pieces()
{
    sdbd_create_tower_pieces1();
    sdbd_create_tower_pieces2();
    sdbd_create_tower_pieces3();
    sdbd_create_tower_pieces4();
}

/*
==================
sdbd_create_terrace_pieces

Draws: base type, terrace top, block offset. The pillars take the designer's own pillar shape;
the middle pillars come only where the slab is more than four pillar radii wide.
==================
*/
void sdbd_create_terrace_pieces()
{
    // With S = H = 140: T is about 46.7 and z about 93.3, and k from 0 to 5 puts the block offset
    // o at 70 to 140.
    const float S = sdbd_build_size, H = sdbd_level_height;
    const uint32_t base = sdbd_det_base_type();
    const uint32_t top = sdbd_det_terrace_top_type();
    const uint32_t k = mt_rand() % 6;
    const float T = H / 3;
    const float o = 0.5f * S + static_cast<float>(k) / 10.0f * S;
    // d = S - 1.25p sets the pillars 1.25 radii in from the edge. The p > 0 test keeps S / p from
    // dividing by zero; p = 20 gives 7 and middle pillars, while p = 40 gives 3.5 and none.
    const float p = sdbd_values.pillar_radius;
    const float d = S - 1.25f * p;
    const float z = H - T;
    const bool middle = p > 0.0f && S / p > 4.0f;

    sdbd_create_box_piece(nullptr, sdbd_model_of(sdbd_piece(sdbd_values.pillar_sides,
                                                            sdbd_values.pillar_type, p, H - T),
                                                 SDBD_TERRACE_PILLAR1, 50));
    sdbd_keep_slot(SDBD_SLOT_A);

    // Corner terrace.
    sdbd_create_sized_box_piece(nullptr, sdbd_scratch(sdbd_piece(4, top, 1.1f * S, T)), S);
    // The top and the body below are clamped by the same box, so both open on the same sides.
    sdbd_clamp_scratch(-S, 1e8f, -S);
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_box_piece(nullptr, sdbd_merge(sdbd_piece(4, base, S, H - T)));
    // The body is shifted by (-o, -o, z), toward the corner left without a pillar.
    sd_translate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, -o, -o, z);
    sdbd_clamp_comp(-S, 1e8f, -S);
    sdbd_add_slot(SDBD_SLOT_B, 0.0f, 0.0f, 0.0f);
    // Pillars stand at three corners, none at (-d, -d), and the two middle pillars only on the +x
    // and +y sides.
    sdbd_add_slot(SDBD_SLOT_A, d, d, z);
    sdbd_add_slot(SDBD_SLOT_A, d, -d, z);
    sdbd_add_slot(SDBD_SLOT_A, -d, d, z);
    if (middle) {
        sdbd_add_slot(SDBD_SLOT_A, 0.0f, d, z);
        sdbd_add_slot(SDBD_SLOT_A, d, 0.0f, z);
    }
    sdbd_make_model(&sdbd_piece_ids[SDBD_TERRACE1], 0);

    // Edge terrace.
    sdbd_create_sized_box_piece(nullptr, sdbd_scratch(sdbd_piece(4, top, 1.1f * S, T)), S);
    sdbd_clamp_scratch(-S, S, -S);
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_create_box_piece(nullptr, sdbd_merge(sdbd_piece(4, base, S, H - T)));
    // The edge block shifts only in y and keeps only the two +y corner pillars and, when wide
    // enough, the middle one.
    sd_translate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 0.0f, -o, z);
    sdbd_clamp_comp(-S, S, -S);
    sd_push_out_to_box(sd_comp_poly.vertex_count, sd_comp_poly.vertices, sd_comp_poly.face_count,
                       sd_comp_poly.faces, S, 0.0f, 0.0f);
    sdbd_add_slot(SDBD_SLOT_B, 0.0f, 0.0f, 0.0f);
    sdbd_add_slot(SDBD_SLOT_A, d, d, z);
    sdbd_add_slot(SDBD_SLOT_A, -d, d, z);
    if (middle)
        sdbd_add_slot(SDBD_SLOT_A, 0.0f, d, z);
    sdbd_make_model(&sdbd_piece_ids[SDBD_TERRACE2], 0);
}

/* ---- type generators ---- */

void sdbd_create_foundation_build(SDBDT_build_design *d)
{
    // Type 1 takes FOUNDATION2, and type 0 (or anything else) takes FOUNDATION1. finish_value is
    // 10 after sdbd_init and after every sdbd_finish_build, so the slab sits at -(140 - 10) = -130
    // with H = 140; it is read before this design's own finish sets it again.
    const float H = sdbd_level_height;
    const int piece = d->type == 1 ? SDBD_FOUNDATION2 : SDBD_FOUNDATION1;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    sdbd_place(d, sdbd_piece_ids[piece], 0.0f, 0.0f, -(H - d->finish_value), 131, SOLID);
    sdbd_finish_build(d);
}

void sdbd_create_terrace_build(SDBDT_build_design *d)
{
    const float H = sdbd_level_height, T = H / 3;
    // Type 11 is the edge terrace and 10 the corner terrace; z = -(H - T) is about -93.3 with H =
    // 140.
    const int piece = d->type == 11 ? SDBD_TERRACE2 : SDBD_TERRACE1;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    sdbd_place(d, sdbd_piece_ids[piece], 0.0f, 0.0f, -(H - T), 134, WALLS);
    sdbd_finish_build(d);
}

/*
==================
sdbd_create_tower_build

Types 12 to 26; 13 and 14 build what 12 does. Type 17's ring enters the ring list, which the
surface turns about the tower's axis.
==================
*/
void sdbd_create_tower_build(SDBDT_build_design *d)
{
    // The default serves 12, 13 and 14: a spacer one storey down at -H beneath TW_BASE1.
    const float S = sdbd_build_size, H = sdbd_level_height;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    bool collides = false;
    switch (d->type) {
    case 15: sdbd_place(d, sdbd_piece_ids[SDBD_TW_MID1], 0, 0, 0, 136, WALLS); break;
    case 16:
        sdbd_place(d, sdbd_piece_ids[SDBD_TW_MID3], 0, 0, 0, 136, WALLS);
        collides = true;
        break;
    case 17: {
        sdbd_place(d, sdbd_piece_ids[SDBD_TW_MID5], 0, 0, 0, 136, WALLS);
        // The ring is a separate part centred at -(H - H/4)/2, -52.5 with H = 140. Its part index
        // enters the ring list only while there is room, and sdbd_reset_build has emptied that
        // list for this design.
        const uint32_t ring =
            sdbd_place(d, sdbd_piece_ids[SDBD_TW_RING1], 0, 0, -(H - H / 4) / 2, 139, WALLS);
        if (d->build.ring_count < static_cast<uint32_t>(SDBD_RING_LIST_SIZE))
            d->build.ring_list[d->build.ring_count++] = ring;
        collides = true;
        break;
    }
    case 18: case 19: case 20: case 21: case 22:
        // Types 18 to 22 map to MID6A through MID6A + 4, the buttressed storeys shrinking from
        // factor 1.0 to 0.4.
        sdbd_place(d, sdbd_piece_ids[SDBD_TW_MID6A + static_cast<int>(d->type - 18)], 0, 0, 0, 136,
                   WALLS);
        break;
    case 23: case 24: case 25: case 26: {
        // Types 23 to 26 take the square, octagonal, ring and buttressed tops in that order.
        static constexpr int tops[4] = {SDBD_TW_TOP1, SDBD_TW_TOP3, SDBD_TW_TOP5, SDBD_TW_TOP6};
        sdbd_place(d, sdbd_piece_ids[tops[d->type - 23]], 0, 0, 0, 138, WALLS);
        collides = true;
        break;
    }
    default:
        sdbd_place(d, sdbd_piece_ids[SDBD_SPACER2], 0, 0, -H, 133, WALLS);
        sdbd_place(d, sdbd_piece_ids[SDBD_TW_BASE1], 0, 0, 0, 136, WALLS);
        break;
    }
    // Types 16, 17 and 23 to 26 get collision size S (140). It is set after the finish step
    // because that step resets the shape's kind.
    sdbd_finish_build(d);
    if (collides)
        sdbd_set_collision(d, S);
}
