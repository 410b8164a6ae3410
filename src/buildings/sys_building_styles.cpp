// Rw blocks and pylons, disk buildings and elevators: their pieces and their type generators.
#include "buildings/building_local.h"

#include "base/maths.h"

#include <cmath>
#include <initializer_list>

namespace {

// Render modes handed to sdbd_place and stored as each part's render_mode.
constexpr uint8_t WALLS = 9;
constexpr uint8_t FRAMES = 6;  // two-sided opaque
constexpr uint8_t PANES = 7;   // two-sided translucent
constexpr uint8_t SOLID = 3;
constexpr uint8_t GLASS = 2;
constexpr uint8_t GLOW = 5;

// Uniform lathe: the three values after the type all take r, so the profile does not taper (the
// elevator strut below passes three different ones), and the last three fields start at 0.
SDBDT_lathe sdbd_piece(uint32_t sides, uint32_t type, float r, float length, float z = 0.0f)
{
    return SDBDT_lathe{sides, type, r, r, r, length, z, 0, 0, 0};
}

// Returns a copy with only the mode changed, so it can wrap sdbd_piece inline without touching the
// caller's lathe.
SDBDT_lathe sdbd_mode(SDBDT_lathe l, uint32_t mode)
{
    l.mode = mode;
    return l;
}

// Every face of the comp gets the same texel rectangle (left, top, right, bottom), and the texture
// is also recorded on the comp itself, so a whole piece carries one texture.
void sdbd_texture_comp(uint32_t texture, uint16_t l, uint16_t t, uint16_t r, uint16_t b)
{
    sd_set_face_text(sd_comp_poly.face_count, sd_comp_poly.faces, texture, l, t, r, b);
    sd_comp_poly.texture = texture;
}

// Turns the comp's faces into frames of width 0.1 and textures them all from one small fixed
// rectangle of the station texture.
void sdbd_frame_comp()
{
    sd_create_face_frames(&sd_comp_poly, 0.1f, 0);
    sdbd_texture_comp(SDBD_STATION_TEXTURE, 251, 63, 253, 79);
}

// Glass takes a fixed rectangle of the colour texture; unlike the frame helper, this one refreshes
// the index count after texturing.
void sdbd_glass_comp()
{
    sdbd_texture_comp(SDBD_COLOUR_TEXTURE, 0, 0, 18, 18);
    sdbd_count_indices();
}

// The fin's texels moved onto the plain strip.
const uint32_t sdbd_fin_rect[1][8] = {{141, 150, 199, 250, 141, 0, 199, 108}};

// The fin outline, one point per ring of its 8-sided lathe.
const MTT_vector sdbd_fin_outline[8] = {
    {-5, 2, 0}, {-2, 4, 0}, {1, 4.5f, 0}, {1, -7, 0}, {0, -3, 0}, {-1, -1, 0}, {-2, 0, 0}, {-4, 1, 0},
};

} // namespace

/* ---- rw ---- */

/*
==================
sdbd_create_rw_canopy_pieces

The station canopy twice, back to back, stood up: panes in the colour texture, then the same
faces as frames.
==================
*/
void sdbd_create_rw_canopy_pieces()
{
    // With the start-up sizes S = H = 140, the template is scaled to 17.5 by 17.5 by 280 and
    // shifted by -17.5 in x and +140 in z.
    const float S = sdbd_build_size, H = sdbd_level_height;
    // Without a canopy template nothing is built and both canopy ids keep whatever they held; this
    // function makes no mt_rand call of its own, so leaving early does not shift the system's
    // draws.
    if (!sdst_canopy_template) {
        return;
    }
    sd_scratch_poly = *sdst_canopy_template;
    SDT_poly_def &p = sd_scratch_poly;
    sd_scale_to_size(p.vertex_count, p.vertices, S / 8, H / 8, 2 * S);
    sd_translate_vertices(p.vertex_count, p.vertices, -S / 8, 0.0f, S);
    sdbd_clear_comp();
    sd_add_poly_def(&p, &sd_comp_poly);
    // The scratch is added to the comp before it is turned, so the comp holds the first side as it
    // was and then the copy turned by 1800 about the second axis.
    sd_rotate_vertices(p.vertex_count, p.vertices, 0, 1800, 0);
    sd_add_poly_def(&p, &sd_comp_poly);
    // The stand-up turn is applied to the merged comp, so both halves turn together about the same
    // origin.
    sd_rotate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 2700, 0, 0);
    sdbd_glass_comp();
    // The panes model is taken first; the same comp is then framed and retextured for the frames
    // model.
    sdbd_make_model(&sdbd_piece_ids[SDBD_RW_G_CANOPY1], 0);
    sdbd_frame_comp();
    sdbd_make_model(&sdbd_piece_ids[SDBD_RW_F_CANOPY1], 50);
}

/*
==================
sdbd_create_rw_pieces

Draws: base; base, k1, c1; base, k2, c2; spire; spire; base. The third rw block lathes its
column and core again from the same choices.
==================
*/
void sdbd_create_rw_pieces()
{
    // With S = H = 140: W = 112 and pillar = 22.4.
    const float S = sdbd_build_size, H = sdbd_level_height;
    const float W = 0.8f * S;
    const float pillar = W / 5;

    sdbd_create_box_piece(nullptr, sdbd_mode(sdbd_piece(4, 355, S, H / 3, H / 3), 3));
    // Narrows the scratch slab in x by 0.8, so its S becomes W (112) to match the block's width.
    for (uint32_t v = 0; v < sd_scratch_poly.vertex_count; ++v)
        sd_scratch_poly.vertices[v].x *= 0.8f;
    sdbd_keep_slot(SDBD_SLOT_C);

    SDBDT_lathe rw_pillar =
        sdbd_piece(sdbd_values.pillar_sides, sdbd_values.pillar_type, pillar, H - H / 3);
    rw_pillar.id = &sdbd_piece_ids[SDBD_RW_PILLAR1];
    rw_pillar.spheres = 50;
    sdbd_create_box_piece(nullptr, rw_pillar);
    sdbd_keep_slot(SDBD_SLOT_A);

    sdbd_create_box_piece(nullptr, sdbd_mode(sdbd_piece(4, sdbd_det_base_type(), 0.75f * S, H - H / 3), 3));
    // Keeps the core within |x| <= 0.27W (about 30.2 with W = 112); the ±1e8 bounds leave y and z
    // unclamped.
    sd_clamp_to_box(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices,
                    sd_scratch_poly.face_count, sd_scratch_poly.faces, -0.27f * W, 0.27f * W, -1e8f,
                    1e8f, -1e8f, 1e8f);
    sdbd_keep_slot(SDBD_SLOT_B);

    // Column offsets are 76.16 and 104.16 with S = 140, putting each column 1.6 pillar radii in
    // from W and S.
    const float dx = W - 1.6f * pillar, dy = S - 1.6f * pillar;
    // Places slot A, the column, at the four corners; used by both BASE1 and BASE2.
    auto corners = [&]() {
        sdbd_add_slot(SDBD_SLOT_A, -dx, -dy, 0.0f);
        sdbd_add_slot(SDBD_SLOT_A, dx, -dy, 0.0f);
        sdbd_add_slot(SDBD_SLOT_A, dx, dy, 0.0f);
        sdbd_add_slot(SDBD_SLOT_A, -dx, dy, 0.0f);
    };
    // BASE1 is the H/3 slab one storey down at -H, two cores at ±W/2 along x and the four columns.
    sdbd_clear_comp();
    sdbd_add_slot(SDBD_SLOT_C, 0.0f, 0.0f, -H);
    sdbd_add_slot(SDBD_SLOT_B, W / 2, 0.0f, 0.0f);
    sdbd_add_slot(SDBD_SLOT_B, -W / 2, 0.0f, 0.0f);
    corners();
    sdbd_make_model(&sdbd_piece_ids[SDBD_RW_BASE1], 0);

    // The choices are drawn once, above the loop, in this fixed order, so both passes below lathe
    // identical shapes without drawing again; reordering any draw changes every later building of
    // the system. k1 from 0 to 10 gives r1 from 0.25S to 0.30S (35 to 42 with S = 140) and c1 of
    // 4, 6 or 8 sides; k2 gives r2 from 0.55S to 0.65S (77 to 91).
    const uint32_t t1 = sdbd_det_base_type();
    const uint32_t k1 = mt_rand() % 11;
    const float r1 = (static_cast<float>(k1) / 10.0f / 20.0f + 0.25f) * S;
    const uint32_t c1 = (mt_rand() % 3) * 2 + 4;
    const uint32_t t2 = sdbd_det_base_type();
    const uint32_t k2 = mt_rand() % 11;
    const float r2 = (static_cast<float>(k2) / 10.0f / 10.0f + 0.55f) * S;
    const uint32_t c2 = (mt_rand() % 3) * 2 + 4;

    for (int base = 0; base < 2; ++base) {
        sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(c1, t1, r1, H - H / 3), 3));
        sdbd_keep_slot(SDBD_SLOT_B);
        sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(c2, t2, r2, H - H / 3), 0));
        // Pass 0 ends in BASE2 with the slab and corner columns; pass 1 makes no model here, and
        // its lathes go on into BASE3 below.
        if (base == 0)
            sdbd_add_slot(SDBD_SLOT_C, 0.0f, 0.0f, -H);
        sdbd_add_slot(SDBD_SLOT_B, 0.0f, 0.6f * S, 0.0f);
        sdbd_add_slot(SDBD_SLOT_B, 0.0f, -0.6f * S, 0.0f);
        if (base == 0) {
            corners();
            sdbd_make_model(&sdbd_piece_ids[SDBD_RW_BASE2], 0);
        }
    }
    // The tall spire is moved by -(H - H/3) (about -93.3) before the two smaller spires, kept in
    // slot B, are added at ±0.6S at that same height.
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(c2, sdbd_det_spire_type(), r2, H), 3));
    sdbd_add_scratch(0.0f, 0.0f, -(H - H / 3));
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(c1, sdbd_det_spire_type(), r1, H / 2), 3));
    sdbd_keep_slot(SDBD_SLOT_B);
    sdbd_add_slot(SDBD_SLOT_B, 0.0f, 0.6f * S, -(H - H / 3));
    sdbd_add_slot(SDBD_SLOT_B, 0.0f, -0.6f * S, -(H - H / 3));

    // With H = 140 the plinth is about 46.7 high; the box is then resized to 0.9W by 0.9S by that
    // height.
    const float plinth = (H - H / 3) * 0.5f;
    sdbd_create_box_piece(nullptr, sdbd_mode(sdbd_piece(4, sdbd_det_base_type(), S, plinth), 3));
    SDT_poly_def &p = sd_scratch_poly;
    sd_scale_to_size(p.vertex_count, p.vertices, 0.9f * W, 0.9f * S, plinth);
    // Stretches z by 2.5 at the last vertex of each quarter of the vertex list: for 8 vertices
    // those are 1, 3, 5 and 7. The guard matters because with fewer than four vertices q*v/4 can
    // be 0 and the unsigned index would wrap.
    const uint32_t v = p.vertex_count;
    if (v >= 4)
        for (uint32_t q = 1; q <= 4; ++q)
            p.vertices[q * v / 4 - 1].z *= 2.5f;
    sd_add_poly_def(&p, &sd_comp_poly);
    sdbd_make_model(&sdbd_piece_ids[SDBD_RW_BASE3], 0);
}

// Part ids 128 and above mark shared pieces, which sdbd_free_part leaves alone, so freeing a
// design never frees these models.
void sdbd_create_rw_build(SDBDT_build_design *d)
{
    const float H = sdbd_level_height;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    // Frames, then panes, both at z = -0.6H (-84 with H = 140), then the pylon at the origin; type
    // 27 and any type outside 28 to 31 build only this.
    auto canopy = [&]() {
        sdbd_place(d, sdbd_piece_ids[SDBD_RW_F_CANOPY1], 0, 0, -0.6f * H, 128, FRAMES);
        sdbd_place(d, sdbd_piece_ids[SDBD_RW_G_CANOPY1], 0, 0, -0.6f * H, 128, PANES);
        sdbd_place(d, sdbd_piece_ids[SDBD_PYLON1], 0, 0, 0, 129, WALLS);
    };
    // Type 29 is the canopy on BASE1; 28, 30 and 31 are a single piece each.
    switch (d->type) {
    case 28: sdbd_place(d, sdbd_piece_ids[SDBD_PYLON1], 0, 0, 0, 129, WALLS); break;
    case 29:
        canopy();
        sdbd_place(d, sdbd_piece_ids[SDBD_RW_BASE1], 0, 0, 0, 137, WALLS);
        break;
    case 30: sdbd_place(d, sdbd_piece_ids[SDBD_RW_BASE2], 0, 0, 0, 136, WALLS); break;
    case 31: sdbd_place(d, sdbd_piece_ids[SDBD_RW_BASE3], 0, 0, 0, 136, WALLS); break;
    default: canopy(); break;
    }
    sdbd_finish_build(d);
}

/* ---- disks ---- */

/*
==================
sdbd_create_disk_pieces

The disk, its glazed quarter as frames and panes, the tall disk and a plain 4-sided disk. The
quarter's upper part is pinched in toward the axis where the glazing sits.
==================
*/
void sdbd_create_disk_pieces()
{
    // With S = H = 140: D = 280, R = 560, Ri = 550 and L = 980. The disk build reads these from
    // sdbd_values instead of recomputing them, so the pieces must be made before it runs.
    const float S = sdbd_build_size, H = sdbd_level_height;
    const float D = 2 * H, R = 4 * S, Ri = 4 * S - 10, L = 3.5f * D;
    sdbd_values.disk_height = D;
    sdbd_values.disk_radius = R;
    sdbd_values.disk_inner = Ri;
    sdbd_values.disk_length = L;
    // Both outer walls, DISK1 and DISK4, get this same pinch; the glazed quarters do not.
    auto pinch = [&]() {
        sd_scale_in_box(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 1.0f, R + 1, 1.0f, R + 1,
                        -D, -0.3f * D, 0.1f, 0.1f, 1.0f);
    };
    // Keeps only faces with x and y from 0 to Ri + 10 (560, equal to R), so a single quadrant of
    // the inner lathe survives.
    auto quarter = [&]() {
        sd_delete_faces_outside_box(sd_comp_poly.vertex_count, sd_comp_poly.vertices,
                                    &sd_comp_poly.face_count, sd_comp_poly.faces, 0.0f, Ri + 10,
                                    0.0f, Ri + 10, -(Ri + 10), Ri + 10);
    };

    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(16, 351, R, D), 0));
    pinch();
    sdbd_make_model(&sdbd_piece_ids[SDBD_DISK1], 0);

    // Each inner lathe is 2 shorter than the one before and set 1 further along -z: D - 2 at -1
    // for frames, D - 4 at -2 for panes.
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(16, 351, Ri, D - 2, -1), 0));
    quarter();
    sdbd_frame_comp();
    sdbd_make_model(&sdbd_piece_ids[SDBD_DISK2], 0);

    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(16, 351, Ri, D - 4, -2), 0));
    quarter();
    sdbd_glass_comp();
    sdbd_make_model(&sdbd_piece_ids[SDBD_DISK3], 0);

    // The tall disk is 980 long, starts at z = -D and is turned by ax 1800 before lathing.
    SDBDT_lathe tall = sdbd_mode(sdbd_piece(16, 352, R, L, -D), 0);
    tall.ax = 1800;
    sdbd_create_cylinder_piece(nullptr, tall);
    pinch();
    sdbd_make_model(&sdbd_piece_ids[SDBD_DISK4], 0);

    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(4, 351, R, D), 0));
    sdbd_make_model(&sdbd_piece_ids[SDBD_DISK5], 0);
}

/*
==================
sdbd_create_disk_build

Types 38 to 40: the disk with its glazed quarter and garden, fifteen trees in the garden, a ring
of twenty-five spacer towers, and the spacers under the disk.
==================
*/
void sdbd_create_disk_build(SDBDT_build_design *d)
{
    const float H = sdbd_level_height;
    const float D = sdbd_values.disk_height, R = sdbd_values.disk_radius;
    const float Ri = sdbd_values.disk_inner, L = sdbd_values.disk_length;
    // Any type other than 39 or 40 builds as 38, so the type only picks the wall and the spacers.
    const uint32_t type = d->type == 39 || d->type == 40 ? d->type : 38;
    d->build.part_count = 0;
    sdbd_reset_build(d);

    // Type 38 uses the flat wall DISK1, while 39 and 40 use the tall DISK4; the glazed quarter and
    // the garden are the same for all three.
    sdbd_place(d, sdbd_piece_ids[type == 38 ? SDBD_DISK1 : SDBD_DISK4], 0, 0, 0, 142, WALLS);
    sdbd_place(d, sdbd_piece_ids[SDBD_DISK2], 0, 0, 0, 142, FRAMES);
    sdbd_place(d, sdbd_piece_ids[SDBD_DISK3], 0, 0, 0, 142, PANES);
    sdbd_place(d, sdbd_ground_ids[SDBD_DISK_GARDEN1], 0, 0, -0.28f * D, 142, SOLID);
    // Each tree takes two draws, radius then angle: u from 0 to 0.99 gives 0.2Ri to 0.794Ri (110
    // to about 437 with Ri = 550), and the angle falls in 2850 to 3449; kinds cycle through TREE1
    // to TREE3.
    for (int i = 0; i < 15; ++i) {
        const float u = static_cast<float>(mt_rand() % 100) / 100.0f;
        MTT_vector p{0.2f * Ri + 0.6f * Ri * u, 0.0f, -0.28f * D};
        mt_rotate_vector(&p, 0, 0, mt_rand() % 600 + 2850);
        sdbd_place(d, sdbd_ground_ids[SDBD_TREE1 + i % 3], p.x, p.y, p.z, 140, FRAMES);
    }
    static constexpr int spacers[3] = {SDBD_SPACER6, SDBD_SPACER7, SDBD_SPACER8};
    // Spacers stand on a circle of 0.9R (504) at angle steps of 112, each taking two draws, height
    // then kind. m from 0 to 9 puts z from -0.32D to -0.725D, -89.6 to -203 with D = 280. With the
    // trees, that is 80 mt_rand calls of this function's own per disk type, in this order.
    for (uint32_t i = 0; i < 25; ++i) {
        const float z =
            -D * (static_cast<float>(mt_rand() % 10) / 10.0f * 0.45f) - 0.32f * D;
        MTT_vector p{0.9f * R, 0.0f, z};
        mt_rotate_vector(&p, 0, 0, 112 * i);
        sdbd_place(d, sdbd_piece_ids[spacers[mt_rand() % 3]], p.x, p.y, p.z, 133, WALLS);
    }
    sdbd_place(d, sdbd_piece_ids[SDBD_SPACER7], 0, 0, -0.7f * D, 133, WALLS);
    sdbd_place(d, sdbd_piece_ids[type == 40 ? SDBD_SPACER9 : SDBD_SPACER4], 0, 0, -(D + H / 4), 133,
               WALLS);
    // Type 38 adds a spacer at the origin; 39 and 40 stack three along the tall disk at 8, 40 and
    // 85 percent of L - D (56, 280 and 595).
    if (type == 38) {
        sdbd_place(d, sdbd_piece_ids[SDBD_SPACER4], 0, 0, 0, 133, WALLS);
    } else {
        sdbd_place(d, sdbd_piece_ids[SDBD_SPACER5], 0, 0, 0.08f * (L - D), 133, WALLS);
        sdbd_place(d, sdbd_piece_ids[SDBD_SPACER3], 0, 0, 0.4f * (L - D), 133, WALLS);
        sdbd_place(d, sdbd_piece_ids[SDBD_SPACER6], 0, 0, 0.85f * (L - D), 133, WALLS);
    }
    // The collision size is set after sdbd_finish_build because its extents step resets the
    // shape's kind to 1; set before, kind 4 would be lost.
    sdbd_finish_build(d);
    sdbd_set_collision(d, 1.1f * R);
}

/* ---- elevators ---- */

/*
==================
sdbd_create_elevator_pieces

The shaft with its open middle third and three slabs, the cabin's frames and panes, the slanted
strut and the flat fin.
==================
*/
void sdbd_create_elevator_pieces()
{
    // E = 8H = 1120 with H = 140; it is stored for the elevator build, which places the cabin at
    // -E/2.
    const float S = sdbd_build_size, H = sdbd_level_height;
    const float E = 8 * H;
    sdbd_values.elevator_height = E;

    sdbd_clear_comp();
    // One shaft lathe used twice: first at -(E - E/3) (about -746.7), then with z_offset 0.
    SDBDT_lathe shaft = sdbd_mode(sdbd_piece(10, 301, S, E / 3, -(E - E / 3)), 0);
    shaft.empty = false;
    sdbd_create_cylinder_piece(nullptr, shaft);
    shaft.z_offset = 0.0f;
    sdbd_create_cylinder_piece(nullptr, shaft);
    // Slabs 0.1E thick (112) with radius 1.2S (168) at -0.95E, -0.2833E and -0.6167E, each 0.05E
    // short of an end or a third boundary.
    for (float z : {-(E - 0.05f * E), -(E / 3 - 0.05f * E), -(2 * E / 3 - 0.05f * E)}) {
        SDBDT_lathe slab = sdbd_mode(sdbd_piece(10, 355, 1.2f * S, 0.1f * E, z), 0);
        slab.empty = false;
        sdbd_create_cylinder_piece(nullptr, slab);
    }
    sdbd_make_model(&sdbd_piece_ids[SDBD_ELEVATOR1], 0);

    // The cabin is lathed twice with identical values, once framed and once glazed, giving two
    // meshes of one outline.
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(10, 350, 2 * S, E / 3, E / 6), 0));
    sdbd_frame_comp();
    sdbd_make_model(&sdbd_piece_ids[SDBD_ELEVATOR2], 0);
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(10, 350, 2 * S, E / 3, E / 6), 0));
    sdbd_glass_comp();
    sdbd_make_model(&sdbd_piece_ids[SDBD_ELEVATOR3], 0);

    // Tapered strut: three radii of 70, 35 and 105 with H = 140, length 7S = 980, and 7S sin 20°
    // (about 335) in the place sdbd_piece fills with z; the 3.14159265/180 factor turns degrees
    // into radians for std::sin.
    SDBDT_lathe strut{10, 300, 0.5f * H, 0.25f * H, 0.75f * H, 7 * S,
                      7 * S * std::sin(20.0f * 3.14159265f / 180.0f), 700, 0, 0};
    strut.mode = 0;
    sdbd_create_tapered_piece(nullptr, strut, 0.25f);
    sdbd_make_model(&sdbd_piece_ids[SDBD_ELEVATOR4], 0);

    // The small 8-sided lathe only supplies eight rings, which sd_flatten_rings sets to the
    // outline. The size is applied after the first turn, so 1.2E, 0.5S and 2E act on the turned
    // axes.
    sdbd_create_cylinder_piece(nullptr, sdbd_mode(sdbd_piece(8, 355, 5.0f, 5.0f), 3));
    SDT_poly_def &p = sd_scratch_poly;
    sd_flatten_rings(&p, sdbd_fin_outline, 8);
    sd_translate_vertices(p.vertex_count, p.vertices, -1.0f, -2.0f, 2.5f);
    sd_rotate_vertices(p.vertex_count, p.vertices, 2700, 0, 0);
    sd_scale_to_size(p.vertex_count, p.vertices, 1.2f * E, 0.5f * S, 2 * E);
    sd_rotate_vertices(p.vertex_count, p.vertices, 0, 0, 2700);
    sd_map_text_coords(p.face_count, p.faces, sdbd_fin_rect, 0);
    // Clearing the comp after the scratch work leaves the fin as the only mesh in ELEVATOR5.
    sdbd_clear_comp();
    sd_add_poly_def(&p, &sd_comp_poly);
    sdbd_make_model(&sdbd_piece_ids[SDBD_ELEVATOR5], 0);
}

/*
==================
sdbd_create_elevator_build

Types 41 to 44. Type 44 is a station ring segment from the station catalogue with a spacer to
its side; its collision size is its own measured radius.
==================
*/
void sdbd_create_elevator_build(SDBDT_build_design *d)
{
    // Types 42 and 43 are single pieces with no collision size set; 41 and any other type get the
    // shaft and cabin.
    const float S = sdbd_build_size;
    const float E = sdbd_values.elevator_height;
    d->build.part_count = 0;
    sdbd_reset_build(d);
    switch (d->type) {
    case 42:
        sdbd_place(d, sdbd_piece_ids[SDBD_ELEVATOR4], 0, 0, 0, 144, WALLS);
        sdbd_finish_build(d);
        break;
    case 43:
        sdbd_place(d, sdbd_piece_ids[SDBD_ELEVATOR5], 0, 0, 0, 145, WALLS);
        sdbd_finish_build(d);
        break;
    // Type 44 places ids from the station catalogue, so those station pieces must exist before
    // this build; the spacer sits at x = 900 whatever S is. The collision size reads the radius
    // sdbd_finish_build has just measured, so these two calls cannot swap.
    case 44:
        sdbd_place(d, sdst_piece_ids[SDST_RING_FRAME1], 0, 0, 0, 145, FRAMES);
        sdbd_place(d, sdst_piece_ids[SDST_RING_GLASS1], 0, 0, 0, 145, GLASS);
        sdbd_place(d, sdst_piece_ids[SDST_SPACER_R1], 900, 0, 0, 145, GLOW);
        sdbd_finish_build(d);
        sdbd_set_collision(d, d->build.collision.radius);
        break;
    default:
        sdbd_place(d, sdbd_piece_ids[SDBD_ELEVATOR1], 0, 0, 0, 143, WALLS);
        sdbd_place(d, sdbd_piece_ids[SDBD_ELEVATOR2], 0, 0, -E / 2, 143, FRAMES);
        sdbd_place(d, sdbd_piece_ids[SDBD_ELEVATOR3], 0, 0, -E / 2, 143, PANES);
        sdbd_finish_build(d);
        // 2S is 280 with S = 140.
        sdbd_set_collision(d, 2 * S);
        break;
    }
}
