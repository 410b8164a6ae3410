// The part builders of an animal: neck and heads with eyes, teeth, horns, mandibles and antennae;
// leg and arm pairs; tails; wings. Each part is made in the shared scratch piece and composite and
// becomes one slot of the animal.
#include "life/life.h"
#include "geometry/geometry.h"

#include "base/log.h"
#include "base/maths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Resets the composite's counts and texture so the next part starts from an empty model.
void sdan_empty_comp(const SDANT_animal *animal)
{
    sd_comp_poly.vertex_count = 0;
    sd_comp_poly.face_count = 0;
    sd_comp_poly.sphere_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
    sd_comp_poly.texture = animal->texture;
}

// The record's texture and offsets on the scratch piece, then into the composite.
void sdan_add_scratch(const SDANT_animal *animal, int32_t du, int32_t dv)
{
    // Every face of the scratch piece takes the animal's texture in both texture fields, and its
    // coordinates shift by du and dv before it is appended. Pieces added in a row therefore end up
    // in one component.
    SDT_poly_def &s = sd_scratch_poly;
    s.texture = animal->texture;
    for (uint32_t f = 0; f < s.face_count; ++f)
        s.faces[f].texture = s.faces[f].texture2 = animal->texture;
    sd_offset_text_coords(s.face_count, s.faces, static_cast<int16_t>(du), static_cast<uint16_t>(dv));
    sd_add_poly_def(&s, &sd_comp_poly);
}

// a goes to the widths, b to the lower heights and cc to the upper heights, each as start, middle
// and end.
void sdan_set_abc(SDT_cylinder_def *c, const float a[3], const float b[3], const float cc[3])
{
    c->start_x = a[0], c->mid_x = a[1], c->end_x = a[2];
    c->start_y_low = b[0], c->mid_y_low = b[1], c->end_y_low = b[2];
    c->start_y_up = cc[0], c->mid_y_up = cc[1], c->end_y_up = cc[2];
}

void sdan_set_lengths(SDT_cylinder_def *c, float l)
{
    c->length = c->length_ends = c->length_mid = l;
}

// Lathes the cylinder into the scratch piece, empties the composite and adds the piece.
void sdan_lathe(SDANT_animal *animal, SDT_cylinder_def *c)
{
    // Afterwards the composite holds the lathed piece alone. Eyes, teeth, horns and spikes added
    // next stack onto it until sdan_register turns it into a slot, and lathing another piece
    // before that register would empty it.
    c->texture = animal->texture;
    sd_create_distorted_cylinder(&sd_scratch_poly, c);
    sdan_empty_comp(animal);
    sdan_add_scratch(animal, animal->tex_u, animal->tex_v);
}

// Copies a piece into the scratch piece, sized, turned and moved.
void sdan_place_piece(const SDT_poly_def *piece, float sx, float sy, float sz, uint32_t ax,
                      uint32_t ay, uint32_t az, float dx, float dy, float dz)
{
    // The piece is scaled, then rotated, then moved, so the offset is neither scaled nor turned.
    // The copy overwrites whatever the scratch piece held.
    SDT_poly_def &s = sd_scratch_poly;
    s = *piece;
    sd_scale_to_size(s.vertex_count, s.vertices, sx, sy, sz);
    sd_rotate_vertices(s.vertex_count, s.vertices, ax, ay, az);
    sd_translate_vertices(s.vertex_count, s.vertices, dx, dy, dz);
}

// Largest distance of any vertex from the origin, or 0 for a piece with no vertices; the mandibles
// use it as their radius.
float sdan_piece_radius(const SDT_poly_def &p)
{
    float r = 0.0f;
    for (uint32_t i = 0; i < p.vertex_count; ++i)
        r = std::max(r, mt_det_vector_length(&p.vertices[i]));
    return r;
}

const float sdan_zero[3] = {0.0f, 0.0f, 0.0f};

// A composite vertex named by a profile's layout, or nullptr (logged) when the model is smaller.
const SDT_vertex *sdan_comp_vertex(uint32_t index, const char *what)
{
    // Anchors are found by index arithmetic on a profile's layout. An index past the composite is
    // logged under sdan_create_head's name and gives nullptr, and each caller then skips or zeroes
    // that anchor.
    if (index >= sd_comp_poly.vertex_count) {
        LOG_ERROR_AS("sdan_create_head", "No vertex %u for the %s : %u vertices", index, what,
                     sd_comp_poly.vertex_count);
        return nullptr;
    }
    return &sd_comp_poly.vertices[index];
}

// Half the vertex count of a stock piece, the V of the anchor arithmetic. It is 0 when no piece
// table is loaded, so an index such as V + 4 becomes 4.
uint32_t sdan_half_profile(uint32_t piece)
{
    return sdan_pieces ? sdan_pieces[piece].vertex_count / 2 : 0;
}

/* ---- heads ---- */

void sdan_add_eye(SDANT_animal *animal, const SDT_poly_def *piece, const float scale[3],
                  uint32_t turn, const SDT_vertex &at, int32_t du)
{
    // The eye piece is scaled, turned by turn about y and set on the anchor, and its texture is
    // shifted by du on top of the animal's tex_u.
    sdan_place_piece(piece, scale[0], scale[1], scale[2], 0, turn, 0, at.x, at.y, at.z);
    sdan_add_scratch(animal, animal->tex_u + du, animal->tex_v);
}

// The head kind picks the eye pieces and sizes. Kind 31 uses the SEYE pieces, a u offset of 0, 10,
// 20 or 30, and turn 0. Others use REYE and LEYE, an offset of 0 or 20, and turn 2600; the left
// eye takes 3600 - turn. Anchors sit at V + 4 and V S - V + 4: with V = 12 and S = 10, at 16 and
// 112.
void sdan_create_eyes(SDANT_animal *animal, uint32_t kind, const SDT_cylinder_def &skull)
{
    const uint32_t V = sdan_half_profile(SDAN_PIECE_SKULL), S = skull.segments;
    const float Am = skull.mid_x, Bm = skull.mid_y_low;
    const SDT_poly_def *right, *left;
    float scale[3];
    uint32_t turn;
    int32_t du;
    if (kind == 31) {
        right = &sdan_pieces[SDAN_PIECE_SEYE_R];
        left = &sdan_pieces[SDAN_PIECE_SEYE_L];
        du = static_cast<int32_t>((mt_rand() & 3) * 10);
        scale[0] = 0.7f * Am * 0.75f, scale[1] = 0.9f * Bm * 0.75f, scale[2] = 0.6f * Am * 0.75f;
        turn = 0;
    } else {
        right = &sdan_pieces[SDAN_PIECE_REYE];
        left = &sdan_pieces[SDAN_PIECE_LEYE];
        du = static_cast<int32_t>((mt_rand() & 1) * 20);
        scale[0] = 0.8f * Am * 0.75f, scale[1] = 0.5f * Bm * 0.75f, scale[2] = 0.5f * Bm * 0.75f;
        turn = 2600;
    }
    // Both anchors are read before either eye adds vertices of its own.
    const SDT_vertex *r = sdan_comp_vertex(V + 4, "right eye");
    const SDT_vertex *l = sdan_comp_vertex(V * S - V + 4, "left eye");
    // A side whose anchor is missing gets no eye, while the other side still gets its own.
    const SDT_vertex rv = r ? *r : SDT_vertex{}, lv = l ? *l : SDT_vertex{};
    if (r)
        sdan_add_eye(animal, right, scale, turn, rv, du);
    if (l)
        sdan_add_eye(animal, left, scale, 3600 - turn, lv, du);
}

// Lays n teeth along each of two edges of the lathed piece, from one anchor toward the next in n
// equal steps. The jaw (type 590) and a type 580 skull use anchors 3V + 6 and 3V + 5 and their
// counterparts V S - 3V + 6 and V S - 3V + 5; other types use V + 6 and V + 5. Skull teeth are
// turned 1800 about z and jaw teeth are not.
void sdan_create_teeth(SDANT_animal *animal, const SDT_cylinder_def &cyl, uint32_t n, float t,
                       float f)
{
    if (n == 0)
        return;
    const bool jaw = cyl.type == 590;
    const uint32_t V = sdan_half_profile(jaw ? SDAN_PIECE_JAW : SDAN_PIECE_SKULL);
    const uint32_t S = cyl.segments;
    uint32_t rows[2][2];
    if (cyl.type == 580 || jaw) {
        rows[0][0] = 3 * V + 6, rows[0][1] = 3 * V + 5;
        rows[1][0] = V * S - 3 * V + 6, rows[1][1] = V * S - 3 * V + 5;
    } else {
        rows[0][0] = V + 6, rows[0][1] = V + 5;
        rows[1][0] = V * S - V + 6, rows[1][1] = V * S - V + 5;
    }
    const uint32_t turn = jaw ? 0 : 1800;
    SDT_vertex anchors[2][2];
    bool ok[2];
    // Both rows' anchors are read before any tooth is added. A row missing either anchor is
    // skipped, and the other row is still built.
    for (int r = 0; r < 2; ++r) {
        const SDT_vertex *a = sdan_comp_vertex(rows[r][0], "teeth");
        const SDT_vertex *b = sdan_comp_vertex(rows[r][1], "teeth");
        ok[r] = a && b;
        if (ok[r])
            anchors[r][0] = *a, anchors[r][1] = *b;
    }
    for (int r = 0; r < 2; ++r) {
        if (!ok[r])
            continue;
        MTT_vector pos = anchors[r][0];
        // Only the starting point is pulled in to 0.9 of its x; the steps come from the unscaled
        // anchors. With anchors at x = 1.0 and 1.6 and n = 3, the teeth stand at 0.9, 1.1 and 1.3.
        pos.x *= 0.9f;
        const float nf = static_cast<float>(n);
        const MTT_vector step = {(anchors[r][1].x - anchors[r][0].x) / nf,
                                 (anchors[r][1].y - anchors[r][0].y) / nf,
                                 (anchors[r][1].z - anchors[r][0].z) / nf};
        for (uint32_t k = 0; k < n; ++k) {
            const float m = k == 0 ? f : 1.0f;
            // Each tooth is the horn piece, 0.075 t wide and 0.75 t long and turned 3500 about x.
            // The first tooth of a row is f times that size.
            sdan_place_piece(&sdan_pieces[SDAN_PIECE_HORN], 0.075f * t * m, 0.75f * t * m,
                             0.075f * t * m, 3500, 0, turn, pos.x, pos.y, pos.z);
            // Teeth take a fixed texture offset of 256, 256 instead of the animal's.
            sdan_add_scratch(animal, 256, 256);
            pos.x += step.x, pos.y += step.y, pos.z += step.z;
        }
    }
}

// Works on a copy of the spike definition, so animal->spike stays unchanged for the parts built
// later.
void sdan_create_head_horns(SDANT_animal *animal, const SDT_cylinder_def &skull)
{
    SDANT_spike_def s = animal->spike;
    const float Bm = skull.mid_y_low;
    const uint32_t V = sdan_half_profile(SDAN_PIECE_SKULL), S = skull.segments;
    const SDT_vertex *v3 = sdan_comp_vertex(3, "horns");
    const SDT_vertex *vk = sdan_comp_vertex(V * S - V + (skull.type == 580 ? 5 : 3), "horns");
    const float Z3 = v3 ? v3->z : 0.0f, Zk = vk ? vk->z : 0.0f;
    // Each test draws only if it is reached, and the first one draws only when the body's spikes
    // have a sail; then 7 draws in 10 give a crest at once. Without a sail the chances are crest
    // 1/5, pair 4/15, side rows 8/45 and none 16/45. None returns before any spike is made.
    int form = 0; // 0 none, 1 crest, 2 pair, 3 side rows
    if (s.sail && mt_rand() % 10 < 7)
        form = 1;
    else if (mt_rand() % 5 == 0)
        form = 1;
    else if (mt_rand() % 3 == 0)
        form = 2;
    else if (mt_rand() % 3 == 0)
        form = 3;
    // Crest: one row of four spikes from vertex 3's z, with length -|Z3|, end sizes 2 Bm and 3 Bm
    // in either order, and a middle of 2.5 Bm. Width and depth are a twentieth of the middle size.
    if (form == 1) {
        s.code = 600, s.sail = 1, s.rows = 1, s.spikes = 4;
        s.first_row_angle = s.last_row_angle = 0;
        s.origin[0] = 0, s.origin[1] = 0, s.origin[2] = Z3;
        s.length = -std::fabs(Z3);
        if ((mt_rand() & 1) == 0)
            s.first_size = 2 * Bm, s.last_size = 3 * Bm;
        else
            s.first_size = 3 * Bm, s.last_size = 2 * Bm;
        s.middle_size = 2.5f * Bm;
        s.width = s.depth = 0.05f * s.middle_size;
    } else if (form == 2) {
        s.code = 600, s.sail = 0, s.rows = 2, s.spikes = 1;
        // Pair: two rows of one spike each. The first row angle is 451 to 900 and the second is
        // 3600 minus it. Both spikes take one angle, drawn from 3150 to 3349 or from 450 to 649.
        s.first_row_angle = 900 - mt_rand() % 450;
        s.last_row_angle = 3600 - s.first_row_angle;
        if ((mt_rand() & 1) == 0)
            s.start_angle = s.end_angle = mt_rand() % 200 + 3150;
        else
            s.start_angle = s.end_angle = mt_rand() % 200 + 450;
        // Based at the anchor's z, lowered by Bm / 1.2, and textured from a v offset of 200.
        s.origin[0] = 0, s.origin[1] = -Bm / 1.2f, s.origin[2] = Zk;
        s.length = std::fabs(Zk);
        s.first_size = s.middle_size = s.last_size = 3 * Bm;
        s.width = s.depth = 0.075f * 3 * Bm;
        s.tex_u = 0, s.tex_v = 200;
    } else if (form == 3) {
        // Side rows: two rows of three spikes at a fixed angle of 450, with the first row angle at
        // 151 to 600.
        s.code = 600, s.sail = 1, s.rows = 2, s.spikes = 3;
        s.first_row_angle = 600 - mt_rand() % 450;
        s.last_row_angle = 3600 - s.first_row_angle;
        s.start_angle = s.end_angle = 450;
        s.origin[0] = 0, s.origin[1] = 0, s.origin[2] = Z3;
        s.length = -std::fabs(Z3);
        s.first_size = s.middle_size = s.last_size = 2 * Bm;
        s.width = s.depth = 0.1f * 2 * Bm;
    } else {
        return;
    }
    sdan_create_spikes(animal, &skull, &s);
}

// Adds the composite as a component of the given kind, position and record, and returns its slot,
// read from part_count before the add. index, when given, receives whatever sdan_add_component
// writes there.
uint32_t sdan_register(SDANT_animal *animal, uint32_t kind, const float pos[3], uint32_t record,
                       float radius, uint32_t *index = nullptr)
{
    const uint32_t slot = animal->design.part_count;
    sdan_add_component(animal, kind, index, pos, record, radius);
    sdan_finish_component(animal);
    return slot;
}

// Draws in order: end-shape variant (plus one more in variant 1), tooth count n, tooth size t,
// first-tooth factor f, q, then jaw factors jt and jf; eyes and horns draw as they are built. The
// skull with its eyes, upper teeth and horns becomes one slot of kind 50, and the jaw with its
// lower teeth a second of kind 51. The skull's slot is returned.
uint32_t sdan_create_head(SDANT_animal *animal, SDANT_head_def *H, float s, float w, float h)
{
    const float L = H->head_length;
    const uint32_t variant = mt_rand() % 3;
    float a_end, b_end;
    if (variant == 0) {
        a_end = 0.6f * s, b_end = 0.6f * s;
    } else if (variant == 1) {
        a_end = 0.6f * s;
        // Variant 1 draws a lower end height of 1.5 to 3.4 times s.
        b_end = (static_cast<float>(mt_rand() % 20 + 15) / 10.0f) * s;
    } else {
        a_end = 0.7f * s, b_end = 0.7f * s * 0.9f;
    }
    // One to five teeth per row.
    const uint32_t n = mt_rand() % 5 + 1;
    // t runs from 0.5 w to 1.75 w in steps of 0.25 w; a draw of 3 gives (0.6 + 0.4) * 1.25 w =
    // 1.25 w.
    const float t = (static_cast<float>(mt_rand() % 6) / 5.0f + 0.4f) * w * 2.5f * 0.5f;
    // f runs from 1.5 to 2.5.
    const float f = static_cast<float>(mt_rand() % 11) / 10.0f + 1.5f;
    const uint32_t q = mt_rand() % 5;
    float jt, jf;
    // Only q = 0 together with f below 2 (a draw of 0 to 4) gives jaw factors of 1.0 to 2.0; in
    // every other case they are 0 to 1.0.
    if (q != 0 || f >= 2.0f) {
        jt = static_cast<float>(mt_rand() % 6) / 5.0f;
        jf = static_cast<float>(mt_rand() % 6) / 5.0f;
    } else {
        jt = static_cast<float>(mt_rand() % 6) / 5.0f + 1.0f;
        jf = static_cast<float>(mt_rand() % 6) / 5.0f + 1.0f;
    }
    const float lower_t = t * jt, lower_f = f * jf;
    // The jaw gets no teeth when jt is 0 or 0.2, which puts lower_t below 0.3 t; otherwise it has
    // as many as the skull.
    const uint32_t lower_n = lower_t < 0.3f * t ? 0 : n;

    SDT_cylinder_def &sk = H->skull;
    sd_init_cylinder_def(&sk);
    sk.segments = animal->body_segments;
    sk.type = 580;
    sk.end_mode = 1;
    sk.start_switch = sk.end_switch = 0;
    // The skull follows the last neck segment's profile. Width runs s, 1.5 s, a_end; lower height
    // w, 2.5 w, b_end; upper height 0.75 h, then -0.25 w at middle and end.
    const float A[3] = {s, 1.5f * s, a_end}, B[3] = {w, 2.5f * w, b_end},
                C[3] = {0.75f * h, -0.25f * w, -0.25f * w};
    sdan_set_abc(&sk, A, B, C);
    sdan_set_lengths(&sk, L);
    sdan_lathe(animal, &sk);
    sdan_create_eyes(animal, H->kind, sk);
    sdan_create_teeth(animal, sk, n, t, f);
    sdan_create_head_horns(animal, sk);
    // Registered only after the eyes, teeth and horns are added, so they all share the skull's
    // component.
    const uint32_t skull_slot = sdan_register(animal, 50, sdan_zero, 0, sk.radius);

    SDT_cylinder_def &jw = H->jaw;
    sd_init_cylinder_def(&jw);
    jw.segments = animal->body_segments;
    jw.type = 590;
    jw.end_mode = 1;
    jw.start_switch = jw.end_switch = 0;
    // The jaw is 0.95 of the skull's middle and end width, starts with no lower height, and is
    // 0.98 of the skull's length.
    const float b1 = -0.2f * 0.3f * h;
    const float JA[3] = {s, 1.5f * s * 0.95f, a_end * 0.95f}, JB[3] = {0.0f, b1, 0.7f * b1},
                JC[3] = {0.5f * h, 0.3f * h, 0.7f * 0.3f * h};
    sdan_set_abc(&jw, JA, JB, JC);
    sdan_set_lengths(&jw, 0.98f * L);
    // Lathing empties the composite, so the jaw starts a fresh component after the skull's
    // register.
    sdan_lathe(animal, &jw);
    sdan_create_teeth(animal, jw, lower_n, lower_t, lower_f);
    sdan_register(animal, 51, sdan_zero, 0, jw.radius);
    return skull_slot;
}

// Draws in order: a u offset of 0 or 10, then a and b, each 0 to 10. The pieces are a/40 + 0.75 Am
// wide, 0.5 T high and 0.6 L to 1.6 L long. Each mandible is its own component at z = -L, turned
// 1800 about y and raised by 0.75 of its height; the right piece is kind 53 and the left kind 52.
void sdan_create_mandibles(SDANT_animal *animal, float L, float Am, float T)
{
    const int32_t u = static_cast<int32_t>((mt_rand() & 1) * 10);
    const float a = static_cast<float>(mt_rand() % 11), b = static_cast<float>(mt_rand() % 11);
    const float sx = a / 40.0f + 0.75f * Am, sy = 0.5f * T, sz = (b / 10.0f + 0.6f) * L;
    const float pos[3] = {0.0f, 0.0f, -L};
    const uint32_t pieces[2] = {SDAN_PIECE_RMAND, SDAN_PIECE_LMAND};
    const uint32_t kinds[2] = {53, 52};
    for (int k = 0; k < 2; ++k) {
        sdan_empty_comp(animal);
        sdan_place_piece(&sdan_pieces[pieces[k]], sx, sy, sz, 0, 1800, 0, 0.0f, 0.75f * sy, 0.0f);
        // The radius is measured on the placed scratch piece before it joins the composite.
        const float radius = sdan_piece_radius(sd_scratch_poly);
        // The texture shifts by 200 + u in u and by 40 in v.
        sdan_add_scratch(animal, u + 200, 40);
        sdan_register(animal, kinds[k], pos, 0, radius);
    }
}

void sdan_create_antennae(SDANT_animal *animal, float L, float Am, uint32_t skull_slot)
{
    const uint32_t variant = mt_rand() % 3;
    float r = Am / 10.0f, l = L / 2.0f, taper = 0.9f, growth = 1.0f;
    if (variant == 1)
        r = Am / 5.0f, taper = 0.8f;
    else if (variant == 2)
        l = L / 4.0f, growth = 1.2f;
    animal->antenna_defs[0].count = animal->antenna_defs[1].count = 9;
    SDANT_antenna &first = animal->design.antennae.antennae[0];
    // The channel survives the reset of the first antenna's record and is then given to both
    // antennae.
    const uint32_t channel = first.channel;
    first = SDANT_antenna{};
    for (uint32_t i = 0; i < 9; ++i) {
        const float r2 = r * taper;
        l *= growth;
        for (uint32_t side = 0; side < 2; ++side) {
            SDT_cylinder_def &c = animal->antenna_defs[side].segments[i];
            sd_init_cylinder_def(&c);
            c.segments = 4;
            c.type = 551;
            c.end_mode = 0;
            c.start_switch = c.end_switch = 0;
            const float A[3] = {r, r, r2};
            sdan_set_abc(&c, A, A, A);
            sdan_set_lengths(&c, l);
            sdan_lathe(animal, &c);
            sdan_register(animal, 70 + i, sdan_zero, side, c.radius);
        }
        first.length[i] = l;
        r = r2;
    }
    first.in_use = 1;
    first.skull_slot = skull_slot;
    first.channel = channel;
    // The second antenna is a copy of the first, marked as its mirror.
    animal->design.antennae.antennae[1] = first;
    animal->design.antennae.antennae[1].mirror = 1;
}

// The skull draws match sdan_create_head's, but the middle width is 2.5 s, the upper profile is
// 0.75 h then 1.75 w, and there are no teeth or jaw. After the skull slot, the mandibles and then
// the antennae are drawn and built, sized from the middle width; the mandibles also take the
// middle lower height 2.5 w.
uint32_t sdan_create_insect_head(SDANT_animal *animal, SDANT_head_def *H, float s, float w, float h)
{
    const float L = H->head_length;
    const uint32_t variant = mt_rand() % 3;
    float a_mid = 2.5f * s, a_end, b_end;
    if (variant == 0) {
        a_end = 1.6f * s, b_end = 0.6f * s;
    } else if (variant == 1) {
        a_end = 0.6f * s;
        b_end = (static_cast<float>(mt_rand() % 20 + 15) / 10.0f) * s;
    } else {
        a_end = 1.7f * s, b_end = 1.7f * s * 0.9f;
    }
    SDT_cylinder_def &sk = H->skull;
    sd_init_cylinder_def(&sk);
    sk.segments = animal->body_segments;
    sk.type = 580;
    sk.end_mode = 1;
    sk.start_switch = sk.end_switch = 0;
    const float A[3] = {s, a_mid, a_end}, B[3] = {w, 2.5f * w, b_end},
                C[3] = {0.75f * h, 0.7f * 2.5f * w, 0.7f * 2.5f * w};
    sdan_set_abc(&sk, A, B, C);
    sdan_set_lengths(&sk, L);
    sdan_lathe(animal, &sk);
    sdan_create_eyes(animal, H->kind, sk);
    sdan_create_head_horns(animal, sk);
    const uint32_t skull_slot = sdan_register(animal, 50, sdan_zero, 0, sk.radius);
    sdan_create_mandibles(animal, L, a_mid, 2.5f * w);
    sdan_create_antennae(animal, L, a_mid, skull_slot);
    return skull_slot;
}

} // namespace

/*
==================
sdan_create_head_neck

The neck's segments, each 0.95 times the one before, then the head on the last one.
==================
*/
void sdan_create_head_neck(SDANT_animal *animal, SDANT_head *head, uint32_t, SDANT_head_def *H)
{
    // Every neck entry is reset first, so entries beyond the built count pass their reset lengths
    // into neck_length below, not a previous build's.
    for (SDT_cylinder_def &c : H->neck)
        sd_init_cylinder_def(&c);
    // At most six segments are built.
    const uint32_t n = std::min(H->neck_segments, 6u);
    // The first segment takes the body's start profile and each later one is 0.95 of the one
    // before. A segment's start, middle and end are equal, so the k-th is 0.95^k of the body's: a
    // width of 3.0 gives 3.0, 2.85, 2.7075.
    float v[3] = {animal->body_cylinder.start_x, animal->body_cylinder.start_y_low,
                  animal->body_cylinder.start_y_up};
    for (uint32_t k = 0; k < n; ++k) {
        SDT_cylinder_def &c = H->neck[k];
        if (k > 0) {
            const SDT_cylinder_def &p = H->neck[k - 1];
            v[0] = p.end_x * 0.95f, v[1] = p.end_y_low * 0.95f, v[2] = p.end_y_up * 0.95f;
        }
        c.segments = animal->body_segments;
        c.type = 522;
        c.end_mode = 0;
        c.start_switch = c.end_switch = 1;
        const float A[3] = {v[0], v[0], v[0]}, B[3] = {v[1], v[1], v[1]}, C[3] = {v[2], v[2], v[2]};
        sdan_set_abc(&c, A, B, C);
        // Each segment is a tenth of size long; with size 22.5, four segments of 2.25 each.
        sdan_set_lengths(&c, H->size * 0.1f);
        sdan_lathe(animal, &c);
        // Kinds 40 upward, one per segment.
        sdan_register(animal, 40 + k, sdan_zero, 0, c.radius);
    }
    // A head is built only for four to six neck segments, sized from the last segment's start
    // profile; kind 31 gets the insect head.
    if (H->neck_segments >= 4 && H->neck_segments <= 6) {
        const SDT_cylinder_def &last = H->neck[n - 1];
        if (H->kind == 31)
            sdan_create_insect_head(animal, H, last.start_x, last.start_y_low, last.start_y_up);
        else
            sdan_create_head(animal, H, last.start_x, last.start_y_low, last.start_y_up);
    }
    // The record is reset but keeps its channel.
    const uint32_t channel = head->channel;
    *head = SDANT_head{};
    head->in_use = 1;
    head->channel = channel;
    for (int k = 0; k < 3; ++k)
        head->attach[k] = H->position[k];
    head->body_slot = H->body_slot;
    for (int k = 0; k < 8; ++k)
        head->neck_length[k] = H->neck[k].length;
    head->skull_length = H->skull.length;
    head->jaw_length = H->jaw.length;
}

/* ---- limbs ---- */

void sdan_create_limb_segment(SDANT_animal *animal, SDT_cylinder_def *c, uint32_t profile,
                              const float position[3], float length, float a, float b, float cc,
                              float end_factor)
{
    // Every limb segment has six sides, with the start switch on and the end switch off. The
    // profile's end is end_factor of its start, so 0.5 halves the width and both heights at the
    // tip.
    sd_init_cylinder_def(c);
    c->segments = 6;
    c->type = profile;
    c->end_mode = 0;
    c->start_switch = 1;
    c->end_switch = 0;
    const float A[3] = {a, a, a * end_factor}, B[3] = {b, b, b * end_factor},
                C[3] = {cc, cc, cc * end_factor};
    sdan_set_abc(c, A, B, C);
    sdan_set_lengths(c, length);
    // The attachment is not lathed into the model: the slot carries it and the renderer's limb
    // chain places the segment there, so a model moved by it too would stand twice as far out.
    (void)position;
    sdan_lathe(animal, c);
}

namespace {

// Keeps the channel, copies the attachment and body slot, sets each joint's rest and current angle
// from the pose table, and takes the three segment lengths. height is the attachment's y less each
// segment's length times mt_sin of its rest angle; the fourth angle is stored but does not enter
// it.
void sdan_init_limb(SDANT_limb *limb, const SDANT_limb_def *def, const uint32_t rest[4])
{
    const uint32_t channel = limb->channel;
    *limb = SDANT_limb{};
    limb->channel = channel;
    limb->in_use = 1;
    for (int k = 0; k < 3; ++k)
        limb->attach[k] = def->position[k];
    limb->body_slot = def->body_slot;
    for (int j = 0; j < 4; ++j)
        limb->rest[j][0] = limb->angles[j][0] = rest[j];
    for (int s = 0; s < 3; ++s)
        limb->length[s] = def->segments[s].length;
    limb->height = def->position[1] - limb->length[0] * mt_sin(rest[0]) -
                   limb->length[1] * mt_sin(rest[1]) - limb->length[2] * mt_sin(rest[2]);
}

// Builds three segments from the leg or arm table. Each is lathed and registered for the first
// limb at its attachment, then added as a shared component for the second at the mirrored x. The
// segments are kinds kind_base + 12 to 14 and the foot or hand is kind_base + 15.
void sdan_create_limb_pair(SDANT_animal *animal, uint32_t first, uint32_t second,
                           uint32_t kind_base, SDANT_limb_def *d1, SDANT_limb_def *d2, bool arm)
{
    const float len = d1->length, w = d1->width, t = d1->thickness;
    struct Seg {
        uint32_t profile;
        float length, a, b, c, end;
    };
    // Leg segments: upper and lower segments of length len, then a 555 end segment 0.625 len long
    // whose tip is half its start. Arms use 0.8 of the leg's length, width and thickness, a
    // shorter end segment of 0.375 of that length, and a tip of 0.7.
    const Seg legs[3] = {{551, len, w, 1.4f * t, t, 1.0f},
                         {551, len, 0.75f * w, 0.8f * t, 0.4f * t, 1.0f},
                         {555, 0.625f * len, 0.75f * w, 1.0f * t, 0.4f * t, 0.5f}};
    const Seg arms[3] = {{551, 0.8f * len, 0.8f * w, 1.2f * 0.8f * t, 0.8f * t, 1.0f},
                         {551, 0.8f * len, 0.75f * 0.8f * w, 0.6f * 1.2f * 0.8f * t, 0.4f * 0.8f * t, 1.0f},
                         {555, 0.375f * 0.8f * len, 0.75f * 0.8f * w, 0.8f * 0.8f * t, 0.4f * 0.8f * t, 0.7f}};
    const Seg *segs = arm ? arms : legs;
    float mirrored[3] = {-d1->position[0], d1->position[1], d1->position[2]};
    for (int s = 0; s < 3; ++s) {
        const Seg &g = segs[s];
        sdan_create_limb_segment(animal, &d1->segments[s], g.profile, d1->position, g.length, g.a,
                                 g.b, g.c, g.end);
        const uint32_t kind = kind_base + 12 + static_cast<uint32_t>(s);
        sdan_register(animal, kind, d1->position, first, d1->segments[s].radius);
        // The second side copies the first's segment definitions, so both limbs share lengths and
        // radii.
        d2->segments[s] = d1->segments[s];
        sdan_add_shared_component(animal, kind, nullptr, mirrored, second,
                                  d2->segments[s].radius);
    }
    // Code 561 gives the second foot piece and any other code the first. An arm takes the hand
    // piece and shrinks the stored sizes by 0.8, so the definition keeps the smaller values. The
    // radius is a quarter of the third segment's length, and 0.8 of that for a hand.
    uint32_t piece = d1->piece_code == 561 ? SDAN_PIECE_FOOT2 : SDAN_PIECE_FOOT1;
    float radius = d1->segments[2].length * 0.25f;
    if (arm) {
        piece = SDAN_PIECE_HAND;
        d1->x_size *= 0.8f, d1->y_size *= 0.8f, d1->z_size *= 0.8f;
        radius *= 0.8f;
    }
    // The piece is moved by -0.05 of its z size along z. Placing writes only the scratch piece, so
    // the composite can be emptied after it and then receive it.
    sdan_place_piece(&sdan_pieces[piece], d1->x_size, d1->y_size, d1->z_size, 0, 0, 0, 0.0f, 0.0f,
                     -0.05f * d1->z_size);
    sdan_empty_comp(animal);
    sdan_add_scratch(animal, animal->tex_u, animal->tex_v);
    d1->piece_radius = radius;
    for (int k = 0; k < 3; ++k)
        d1->piece_position[k] = d1->position[k];
    sdan_register(animal, kind_base + 15, d1->piece_position, first, radius, &d1->piece_index);
    d2->piece_radius = radius;
    for (int k = 0; k < 3; ++k)
        d2->piece_position[k] = mirrored[k];
    sdan_add_shared_component(animal, kind_base + 15, &d2->piece_index, d2->piece_position,
                              second, radius);
    // Rest poses: leg kind 1 (type 3's legs) takes leg1_rest, other legs take leg_rest, and arms
    // take arm_rest.
    static constexpr uint32_t leg1_rest[4] = {300, 2900, 2700, 0};
    static constexpr uint32_t leg_rest[4] = {2500, 2900, 2500, 0};
    static constexpr uint32_t arm_rest[4] = {2800, 2700, 2500, 2700};
    // Limb index i is limb i % 2 of pair i / 2, so index 4 is the first limb of pair 2.
    SDANT_limb &l1 = animal->design.limb_pairs[first / 2].limbs[first % 2];
    SDANT_limb &l2 = animal->design.limb_pairs[second / 2].limbs[second % 2];
    sdan_init_limb(&l1, d1, arm ? arm_rest : d1->leg_kind == 1 ? leg1_rest : leg_rest);
    sdan_init_limb(&l2, d2, arm ? arm_rest : d2->leg_kind == 1 ? leg1_rest : leg_rest);
    // The second limb is marked as paired and mirrored.
    l2.pairing = 1;
    l2.mirror = 1;
}

} // namespace

void sdan_create_leg_pair(SDANT_animal *animal, uint32_t first, uint32_t second, uint32_t kind_base,
                          uint32_t, SDANT_limb_def *d1, SDANT_limb_def *d2)
{
    // Only indices 0 to 5, the limbs of three pairs, build anything; other indices do nothing.
    if (first < 6 && second < 6)
        sdan_create_limb_pair(animal, first, second, kind_base, d1, d2, false);
}

void sdan_create_arm_pair(SDANT_animal *animal, uint32_t first, uint32_t second, uint32_t kind_base,
                          uint32_t, SDANT_limb_def *d1, SDANT_limb_def *d2)
{
    if (first < 6 && second < 6)
        sdan_create_limb_pair(animal, first, second, kind_base, d1, d2, true);
}

/* ---- feathers and wings ---- */

namespace {

// The feather piece takes width along x, ten times the thickness along y and length along z, then
// is turned and moved to root.
void sdan_add_feather(SDANT_animal *animal, const MTT_vector &root, uint32_t ax, uint32_t ay,
                      uint32_t az, float length, float width, float thickness)
{
    sdan_place_piece(&sdan_pieces[SDAN_PIECE_FEATHER], width, 10.0f * thickness, length, ax, ay,
                     az, root.x, root.y, root.z);
    sdan_add_scratch(animal, animal->tex_u, animal->tex_v);
}

// A spar is the horn piece sized thickness by length by thickness, turned 900 about x and then ay
// about y, and textured from the wing definition's offsets.
void sdan_add_wing_spar(SDANT_animal *animal, uint32_t ay, float length, float thickness,
                        const SDANT_wing_def *def)
{
    SDT_poly_def &s = sd_scratch_poly;
    s = sdan_pieces[SDAN_PIECE_HORN];
    sd_scale_to_size(s.vertex_count, s.vertices, thickness, length, thickness);
    sd_rotate_vertices(s.vertex_count, s.vertices, 900, 0, 0);
    sd_rotate_vertices(s.vertex_count, s.vertices, 0, ay, 0);
    sdan_add_scratch(animal, def->tex_u, def->tex_v);
}

void sdan_add_wing_panel(SDANT_animal *animal, uint32_t corners, MTT_vector p0, MTT_vector p1,
                         MTT_vector p2, MTT_vector p3, const SDANT_wing_def *def)
{
    const MTT_vector p[4] = {p0, p1, p2, p3};
    sdan_add_quad(animal, corners, p, def->tex_u);
}

// The lathed bone of a wing segment, in the composite once.
void sdan_wing_bone(SDANT_animal *animal, const SDANT_wing_def *def, float width, float height)
{
    // sdan_create_limb_segment has already lathed the bone and added it. Emptying the composite
    // and adding the scratch piece again leaves the bone there once, with the texture offsets it
    // got the first time.
    SDT_cylinder_def bone;
    std::memset(static_cast<void *>(&bone), 0, sizeof bone);
    const float S = def->span;
    sdan_create_limb_segment(animal, &bone, 551, def->position, 0.2f * S, width, height, height,
                             1.0f);
    sdan_empty_comp(animal);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
}

// Registers the composite as segment seg of the wing, at the segment's position with the wing
// index as record, and stores the slot in the segment.
void sdan_wing_slot(SDANT_animal *animal, uint32_t kind, SDANT_wing_def *def, uint32_t seg,
                    uint32_t wing)
{
    SDANT_wing_segment &s = def->segments[seg];
    sdan_register(animal, kind, s.position, wing, s.radius, &s.index);
}

// Fan lengths and angles by shape mode; feathered fans add the increment from the first.
void sdan_fan(SDANT_animal *animal, SDANT_wing_def *def, bool feathers)
{
    // Spars fan out from angle 900 down in steps of fan_angle / (n - 1): with 900 and n = 6, the
    // angles are 900, 720, 540, 360, 180 and 0. x grows as S t^2 while t runs from 0 to 1. Mode 0
    // takes the hypotenuse of c3 and x, and mode 1 that of c3 mt_sin(A) and x, with the angle
    // rebuilt at 3600 per turn. With c3 = 6 and S = 20, the last mode 0 spar is sqrt(36 + 400),
    // about 20.9.
    const float S = def->span, c3 = def->chord3, c1 = def->chord1;
    // At least two spars, so the angle step never divides by zero.
    const uint32_t n = std::max(def->count, 2u);
    const float inc = (S - c3) / static_cast<float>(n);
    const uint32_t step = def->fan_angle / (n - 1);
    float l = c3;
    MTT_vector prev{};
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t A = 900 - step * i;
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const float x = c3 * (S / c3) * t * t;
        if (def->shape_mode == 0) {
            l = std::sqrt(c3 * c3 + x * x);
        } else if (def->shape_mode == 1) {
            const float y = c3 * mt_sin(A);
            l = std::sqrt(y * y + x * x);
            A = static_cast<uint32_t>(std::atan2(y, x) * 3600.0f / 6.283185308f);
        } else if (i > 0 || feathers) {
            // Other modes add inc = (S - c3) / n per spar: the membrane fan's first spar keeps c3,
            // while the feathered fan adds inc from its first feather on.
            l += inc;
        }
        // A feathered fan puts one feather at the root per angle and builds no spars or panels.
        if (feathers) {
            sdan_add_feather(animal, MTT_vector{}, 0, A, 0, l, 0.2f * c3, 0.01f * c3);
            continue;
        }
        sdan_add_wing_spar(animal, A, l, 0.04f * c1, def);
        MTT_vector tip = {0.0f, 0.0f, l};
        mt_rotate_vector(&tip, 0, A, 0);
        // From the second spar on, a three-corner panel joins the root, this tip and the previous
        // tip.
        if (i > 0)
            sdan_add_wing_panel(animal, 3, MTT_vector{}, tip, prev, {0.0f, 0.0f, -0.2f * S}, def);
        prev = tip;
    }
}

// Resets the wing record but keeps its channel. Both stored lengths are 0.2 of the span, the
// length each bone is lathed at.
void sdan_fill_wing(SDANT_wing *w, const SDANT_wing_def *def)
{
    const uint32_t channel = w->channel;
    *w = SDANT_wing{};
    w->channel = channel;
    w->in_use = 1;
    for (int k = 0; k < 3; ++k)
        w->position[k] = def->position[k];
    w->body_slot = def->body_slot;
    w->length[0] = w->length[1] = 0.2f * def->span;
}

// Membrane wing: the inner bone and panel (chord c1 to c2) become slot 60 in segment 2, the outer
// bone and panel (c2 to c3) slot 61 in segment 1, and the fan slot 62 in segment 0. The bones
// empty the composite themselves, but the fan needs it emptied here.
void sdan_create_membrane_wing(SDANT_animal *animal, uint32_t wing, SDANT_wing_def *def)
{
    const float S = def->span, c1 = def->chord1, c2 = def->chord2, c3 = def->chord3;
    sdan_wing_bone(animal, def, 0.04f * c1, 0.04f * c1);
    sdan_add_wing_panel(animal, 4, {0, 0, 0}, {c1, 0, 0}, {c2, 0, -0.2f * S}, {0, 0, -0.2f * S}, def);
    sdan_wing_slot(animal, 60, def, 2, wing);
    sdan_wing_bone(animal, def, 0.03f * c1, 0.03f * c1);
    sdan_add_wing_panel(animal, 4, {0, 0, 0}, {c2, 0, 0}, {c3, 0, -0.2f * S}, {0, 0, -0.2f * S}, def);
    sdan_wing_slot(animal, 61, def, 1, wing);
    sdan_empty_comp(animal);
    sdan_fan(animal, def, false);
    sdan_wing_slot(animal, 62, def, 0, wing);
    sdan_fill_wing(&animal->design.wing_pairs[wing / 2].wings[wing % 2], def);
}

// Feather wing: each of its two segments is a bone with five feathers spaced 0.04 S apart along
// -z. Feather lengths step from one chord toward the next without reaching it: c1 = 10 and c2 = 8
// give 10, 9.6, 9.2, 8.8 and 8.4.
void sdan_create_feather_wing(SDANT_animal *animal, uint32_t wing, SDANT_wing_def *def)
{
    const float S = def->span, c1 = def->chord1, c2 = def->chord2, c3 = def->chord3;
    const float chords[3] = {c1, c2, c3};
    const float widths[2] = {0.12f * c1, 0.09f * c1}, heights[2] = {0.08f * c1, 0.05f * c1};
    for (int seg = 0; seg < 2; ++seg) {
        sdan_wing_bone(animal, def, widths[seg], heights[seg]);
        const float a = chords[seg], b = chords[seg + 1];
        for (int k = 0; k < 5; ++k) {
            const MTT_vector root = {0.0f, 0.0f, -static_cast<float>(k) * 0.2f * S / 5.0f};
            sdan_add_feather(animal, root, 0, 900, 0, a + static_cast<float>(k) * (b - a) / 5.0f,
                             0.2f * a, 0.01f * a);
        }
        // Loop segment 0 becomes kind 60 in wing segment 2, and loop segment 1 kind 61 in wing
        // segment 1.
        sdan_wing_slot(animal, 60 + static_cast<uint32_t>(seg), def, 2 - static_cast<uint32_t>(seg),
                       wing);
    }
    sdan_empty_comp(animal);
    sdan_fan(animal, def, true);
    sdan_wing_slot(animal, 62, def, 0, wing);
    sdan_fill_wing(&animal->design.wing_pairs[wing / 2].wings[wing % 2], def);
}

} // namespace

// Draws one bit for the kind and three bits for the shape. Bit 0 gives feathered kind 41 with 10
// fan members and bit 1 membrane kind 40 with 6. Shapes 3, 4 and 6 draw once more for the second
// chord. The span is twice the body cylinder's length L, and chord1 is 0.6 L except 1.1 L for
// shape 6 and 1.2 L for shape 7.
void sdan_create_wing_def(SDANT_animal *animal, SDANT_wing_def *def)
{
    const float L = animal->body_cylinder.length;
    def->kind = (mt_rand() & 1) == 0 ? 41 : 40;
    def->tex_u = animal->spike.tex_u;
    def->tex_v = animal->spike.tex_v;
    def->count = def->kind == 40 ? 6 : 10;
    const uint32_t shape = mt_rand() & 7;
    // Shapes 1, 5 and 7 use mode 1, shape 2 uses mode 2, and the rest use mode 0.
    static constexpr uint32_t modes[8] = {0, 1, 2, 0, 0, 1, 0, 1};
    def->shape_mode = modes[shape];
    def->span = 2.0f * L;
    def->fan_angle = 900;
    def->chord1 = shape == 6 ? 1.1f * L : shape == 7 ? 1.2f * L : 0.6f * L;
    const float c1 = def->chord1;
    switch (shape) {
    case 3:
        // c2 is 1.0 to 1.5 times c1, and c3 equals c2.
        def->chord2 = c1 * (1.0f + (static_cast<float>(mt_rand() % 11) / 10.0f) / 2.0f);
        def->chord3 = def->chord2;
        break;
    case 4:
    case 6:
        // c2 is from two thirds of c1 up to all of it, and c3 goes back to c1.
        def->chord2 = c1 * (1.0f - (static_cast<float>(mt_rand() % 11) / 10.0f) / 3.0f);
        def->chord3 = c1;
        break;
    case 5:
    case 7:
        // c2 = 0.9 c1 and c3 = 0.81 c1.
        def->chord2 = 0.9f * c1;
        def->chord3 = 0.9f * def->chord2;
        break;
    default:
        def->chord2 = c1;
        def->chord3 = def->chord2;
        break;
    }
}

void sdan_create_wing(SDANT_animal *animal, uint32_t wing, SDANT_wing_def *def)
{
    // Only wing indices 0 to 3 build anything.
    if (wing >= 4)
        return;
    if (def->kind == 41)
        sdan_create_feather_wing(animal, wing, def);
    else
        sdan_create_membrane_wing(animal, wing, def);
}

/* ---- tails ---- */

namespace {

// Tail cylinders share the body's segment count. caps sets both switches: 1 for segmented and
// fan-root segments, 0 for tapered ones.
void sdan_tail_cylinder(SDANT_animal *animal, SDT_cylinder_def *c, uint32_t profile, float length,
                        const float a[3], const float b[3], const float cc[3], uint32_t caps)
{
    sd_init_cylinder_def(c);
    c->segments = animal->body_segments;
    c->type = profile;
    c->end_mode = 0;
    c->start_switch = c->end_switch = caps;
    sdan_set_abc(c, a, b, cc);
    sdan_set_lengths(c, length);
    sdan_lathe(animal, c);
}

// A segment of constant profile v. When factor is at least 0.5 it carries two spikes copied from
// the body's definition, sized by factor and scaled by v's width over the body's middle width. A
// last size of 2 with factor 0.75 gives a first spike of 1.5 and middle and last spikes of 1.125.
void sdan_create_tail_segment(SDANT_animal *animal, SDT_cylinder_def *c, uint32_t profile,
                              float length, const float v[3], float factor)
{
    const float A[3] = {v[0], v[0], v[0]}, B[3] = {v[1], v[1], v[1]}, C[3] = {v[2], v[2], v[2]};
    sdan_tail_cylinder(animal, c, profile, length, A, B, C, 1);
    if (factor >= 0.5f) {
        SDANT_spike_def s = animal->spike;
        const float mid = animal->body_cylinder.mid_x;
        // A zero body middle width leaves the spikes unscaled instead of dividing by zero.
        const float k = mid != 0.0f ? v[0] / mid : 1.0f;
        s.spikes = 2;
        s.first_size = s.last_size * factor;
        s.middle_size = s.last_size = s.first_size * 0.75f;
        s.width *= k;
        s.depth *= k;
        s.start_angle = s.end_angle;
        s.origin[0] = 0.0f, s.origin[1] *= k, s.origin[2] = 0.0f;
        s.length = length;
        sdan_create_spikes(animal, c, &s);
    }
}

// The record of a built tail with the first `lengths` segment lengths of its definition; the
// rest stay 0, so blocks an earlier build of another kind filled never reach the record.
void sdan_fill_tail(SDANT_tail *tail, const SDANT_tail_def *def, int lengths)
{
    // The channel survives the reset, and k < 9 keeps the copy within nine entries.
    const uint32_t channel = tail->channel;
    *tail = SDANT_tail{};
    tail->channel = channel;
    tail->in_use = 1;
    for (int k = 0; k < 3; ++k)
        tail->attach[k] = def->position[k];
    tail->body_slot = def->body_slot;
    for (int k = 0; k < lengths && k < 9; ++k)
        tail->length[k] = def->cylinders[k].length;
}

void sdan_create_tapered_segment(SDANT_animal *animal, SDANT_tail_def *def, SDT_cylinder_def *c,
                                 uint32_t profile, float length, const float s[3], const float e[3])
{
    const float A[3] = {s[0], s[0], e[0]}, B[3] = {s[1], s[1], e[1]}, C[3] = {s[2], s[2], e[2]};
    sdan_tail_cylinder(animal, c, profile, length, A, B, C, 0);
    // A tip with zero lower height gives r = 0 and no spikes.
    const float r = def->end[1] != 0.0f ? s[1] / def->end[1] : 0.0f;
    if (r >= 0.3f) {
        SDANT_spike_def sp = animal->spike;
        const float mid = animal->body_cylinder.mid_x;
        const float k = mid != 0.0f ? s[0] / mid : 1.0f;
        sp.spikes = 2;
        sp.first_size = sp.last_size * r;
        sp.width *= k;
        sp.depth *= k;
        sp.origin[0] = sp.origin[2] = 0.0f;
        sp.length = length;
        const float b0 = s[1], b1 = e[1];
        if (b1 == b0) {
            sp.start_angle = sp.end_angle;
            sp.origin[1] = b0;
        } else if (b0 < b1) {
            sp.end_angle = sp.start_angle;
            sp.origin[1] = (b1 - b0) / 2.0f + b0;
        } else {
            sp.start_angle = sp.end_angle;
            sp.origin[1] = (b0 - b1) / 2.0f + b1;
        }
        sp.origin[1] *= -0.7f;
        sp.middle_size = sp.last_size = sp.first_size;
        sdan_create_spikes(animal, c, &sp);
    }
}

void sdan_create_tapered_tail(SDANT_animal *animal, SDANT_tail *tail, SDANT_tail_def *def)
{
    // The definition has room for nine segments, and the step divides by n - 1: a count outside
    // 2-9 is held to that range rather than writing past the blocks or dividing by zero.
    const uint32_t n = std::clamp(def->segments, 2u, 9u);
    // Each of the n segments is L / (n - 1) long, so the tail spans n L / (n - 1) in all: nine
    // segments of a 20 tail are 2.5 each and 22.5 together.
    const float L = def->length, step = 1.0f / static_cast<float>(n - 1);
    float d[3], start[3];
    for (int k = 0; k < 3; ++k)
        d[k] = def->end[k] - def->start[k], start[k] = def->start[k];
    // Segments below g1 grow, those below g2 grow by c times the difference, the last becomes a
    // 520 tip, and the rest shrink. The default is g1 = 2, g2 = 3 with c = 1. Six segments set c =
    // 0, and nine use 3 and 6 with c = 0, so segments 3 to 5 keep their start.
    uint32_t g1 = 2, g2 = 3;
    float c = 1.0f;
    if (def->segments == 6)
        c = 0.0f;
    else if (def->segments == 9)
        g1 = 3, g2 = 6, c = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        float end[3];
        uint32_t profile = 521;
        if (i < g1) {
            // Each axis adds d times half of d: a start of 3 and a tip of 4.5 give d = 1.5 and a
            // step of 1.125 per segment.
            for (int k = 0; k < 3; ++k)
                end[k] = start[k] + d[k] * (d[k] / 2.0f); // as the builder has always made it
        } else if (i < g2) {
            for (int k = 0; k < 3; ++k)
                end[k] = start[k] + d[k] * c;
        } else if (i == n - 1) {
            // The tip is set outright, not from start: 0.3 of the width and lower-height
            // differences and half the upper one.
            end[0] = 0.3f * d[0], end[1] = 0.3f * d[1], end[2] = 0.5f * d[2];
            profile = 520;
        } else {
            // The remaining segments lose half the square of the difference in width and lower
            // height, and 0.3 of the definition's upper start height.
            end[0] = start[0] - d[0] * d[0] / 2.0f;
            end[1] = start[1] - d[1] * d[1] / 2.0f;
            end[2] = start[2] - 0.3f * def->start[2];
        }
        SDT_cylinder_def &cyl = def->cylinders[i];
        sdan_create_tapered_segment(animal, def, &cyl, profile, L * step, start, end);
        // Kinds 20 upward, one component per segment.
        sdan_register(animal, 20 + i, sdan_zero, 0, cyl.radius);
        for (int k = 0; k < 3; ++k)
            start[k] = end[k];
    }
    // Nine lengths are copied, whatever n was.
    sdan_fill_tail(tail, def, 9);
}

// A web-fan spine is the horn piece sized w by length by w, turned 900 about x and then turn about
// y.
void sdan_add_tail_spine(SDANT_animal *animal, const SDANT_tail_def *def, float w, float length,
                         uint32_t turn)
{
    SDT_poly_def &s = sd_scratch_poly;
    s = sdan_pieces[SDAN_PIECE_HORN];
    sd_scale_to_size(s.vertex_count, s.vertices, w, length, w);
    sd_rotate_vertices(s.vertex_count, s.vertices, 900, 0, 0);
    sd_rotate_vertices(s.vertex_count, s.vertices, 0, turn, 0);
    sdan_add_scratch(animal, def->tex_u, def->tex_v);
}

// A web is a three-corner quad from the root, to l1 along -z, to l2 along -z turned by turn; the
// far point fills the fourth corner too.
void sdan_add_tail_web(SDANT_animal *animal, const SDANT_tail_def *def, float l1, float l2,
                       uint32_t turn)
{
    MTT_vector far = {0.0f, 0.0f, -l2};
    mt_rotate_vector(&far, 0, turn, 0);
    const MTT_vector p[4] = {{0, 0, 0}, {0, 0, -l1}, far, far};
    sdan_add_quad(animal, 3, p, def->tex_u);
}

// The fan's root is one spiked segment of the start profile, an eighth of the length long,
// registered as kind 20.
void sdan_create_fan_root(SDANT_animal *animal, SDANT_tail_def *def)
{
    sdan_create_tail_segment(animal, &def->cylinders[0], 520, def->length * 0.25f * 0.5f,
                             def->start, 1.0f);
    sdan_register(animal, 20, sdan_zero, 0, def->cylinders[0].radius);
}

// Web fan: after the root come three components, each of spines plus webs, placed and sized from
// feather blocks 0 to 2. Spines are a quarter of the start width thick, and only scales 0, 2 and 4
// are read.
void sdan_create_web_fan_tail(SDANT_animal *animal, SDANT_tail *tail, SDANT_tail_def *def)
{
    const float Lf = def->length, w = 0.25f * def->start[0];
    const float *s = def->fan_scales;
    sdan_create_fan_root(animal, def);
    struct Spine {
        float scale;
        uint32_t turn;
    };
    struct Group {
        uint32_t kind, block, spines;
        Spine sp[3];
    };
    // Group 21 has a centre spine at 1800 flanked at 2000 and 1600, with webs at 200 and 3400.
    // Groups 22 and 31 have two spines each and one web, at 200 and 3400 respectively.
    const Group groups[3] = {{21, 0, 3, {{s[0], 1800}, {s[2], 2000}, {s[2], 1600}}},
                             {22, 1, 2, {{s[2], 1800}, {s[4], 2000}, {}}},
                             {31, 2, 2, {{s[2], 1800}, {s[4], 1600}, {}}}};
    for (const Group &g : groups) {
        sdan_empty_comp(animal);
        for (uint32_t k = 0; k < g.spines; ++k)
            sdan_add_tail_spine(animal, def, w, Lf * g.sp[k].scale, g.sp[k].turn);
        if (g.kind == 21) {
            sdan_add_tail_web(animal, def, Lf * s[0], Lf * s[2], 200);
            sdan_add_tail_web(animal, def, Lf * s[0], Lf * s[2], 3400);
        } else {
            sdan_add_tail_web(animal, def, Lf * s[2], Lf * s[4], g.kind == 22 ? 200 : 3400);
        }
        SDANT_feather_block &b = def->feathers[g.block];
        sdan_register(animal, g.kind, b.position, 0, b.radius, &b.index);
    }
    // No segment lengths are copied; the fan's members are placed through their blocks.
    sdan_fill_tail(tail, def, 0);
}

// Feather fan: after the root come nine single-feather components in a fixed order, kinds 21 to 25
// and 31 to 34. After the first, each feather shares a scale with one other and takes its own
// block (1 and 5, 2 and 6, and so on). Each feather is 0.05 of the length wide and a tenth of that
// thick.
void sdan_create_feather_fan_tail(SDANT_animal *animal, SDANT_tail *tail, SDANT_tail_def *def)
{
    const float Lf = def->length;
    sdan_create_fan_root(animal, def);
    struct Feather {
        uint32_t kind, scale, block;
    };
    const Feather order[9] = {{21, 0, 0}, {22, 1, 1}, {31, 1, 5}, {23, 2, 2}, {32, 2, 6},
                              {24, 3, 3}, {33, 3, 7}, {25, 4, 4}, {34, 4, 8}};
    for (const Feather &f : order) {
        sdan_empty_comp(animal);
        const float width = Lf * 0.05f;
        sdan_add_feather(animal, MTT_vector{}, 0, 1800, 900, Lf * def->fan_scales[f.scale], width,
                         0.1f * width);
        SDANT_feather_block &b = def->feathers[f.block];
        sdan_register(animal, f.kind, b.position, 0, b.radius, &b.index);
    }
    sdan_fill_tail(tail, def, 0);
}

} // namespace

/*
==================
sdan_create_segmented_tail

A count below 2 would divide by zero: it builds as 4.
==================
*/
void sdan_create_segmented_tail(SDANT_animal *animal, SDANT_tail *tail, uint32_t,
                                SDANT_tail_def *def)
{
    uint32_t n = def->segments;
    if (n < 2)
        n = def->segments = 4;
    const float L = def->length, step = 1.0f / static_cast<float>(n - 1);
    // Five- and six-segment tails shrink more gently: p = 0.875 and q = 0.75, against 0.75 and
    // 0.5.
    const bool long_tail = n == 5 || n == 6;
    const float p = long_tail ? 0.875f : 0.75f, q = long_tail ? 0.75f : 0.5f;
    struct Row {
        bool built;
        uint32_t profile;
        float length, shrink, factor;
    };
    // Row 4 is built only for five or more segments and row 5 only for six or more, so counts of 2
    // to 4 all build four. Each row's shrink compounds on the profile, and its factor sizes the
    // spikes. For n = 4 the lengths are L/6, L/6, L/3 and L/3, and the widths 1, 0.75, 0.5625 and
    // 0.28 of the start; only the first three reach the 0.5 spike threshold.
    const Row rows[6] = {
        {true, 521, L * step * 0.5f, 1.0f, 1.0f},
        {true, 521, L * step * 0.5f, p, p},
        {true, n < 5 ? 521u : 521u, n < 5 ? L * step : L * step * 0.5f, p, p * p},
        {true, n < 5 ? 520u : 521u, L * step, n < 5 ? q : p, n < 5 ? p * p * q : p * p * p},
        {n > 4, 521, L * step, q, p * p * p * q},
        {n > 5, 520, L * step, q, p * p * p * q * q}};
    float v[3] = {def->start[0], def->start[1], def->start[2]};
    for (uint32_t i = 0; i < 6; ++i) {
        const Row &r = rows[i];
        if (!r.built)
            break;
        if (i > 0)
            for (float &x : v)
                x *= r.shrink;
        uint32_t profile = r.profile;
        // Row 2's profile is decided here: 520 for fewer than five segments, otherwise 521.
        if (i == 2)
            profile = n < 5 ? 520 : 521;
        SDT_cylinder_def &c = def->cylinders[i];
        sdan_create_tail_segment(animal, &c, profile, r.length, v, r.factor);
        sdan_register(animal, 20 + i, sdan_zero, 0, c.radius);
    }
    // Six lengths go to the record, whatever number was built.
    sdan_fill_tail(tail, def, 6);
}

// Kind 21 builds a tapered tail, 22 a web fan and 23 a feather fan; any other kind, the
// generators' 20 among them, builds the segmented tail.
void sdan_create_tail(SDANT_animal *animal, SDANT_tail *tail, uint32_t spare, SDANT_tail_def *def)
{
    switch (def->kind) {
    case 21: sdan_create_tapered_tail(animal, tail, def); break;
    case 22: sdan_create_web_fan_tail(animal, tail, def); break;
    case 23: sdan_create_feather_fan_tail(animal, tail, def); break;
    default: sdan_create_segmented_tail(animal, tail, spare, def); break;
    }
}

// For body type 5 the fan's kind follows wing 0: feathered wings give a feather fan (23), others a
// web fan (22), so the wings must be defined first. One draw picks uniform, growing or shrinking
// scales. The root takes the body's end profile and length. Fans take the spike texture and set
// their own tail animations in all four sets; other kinds take the animal's texture.
void sdan_create_fan_tail_def(SDANT_animal *animal, SDANT_tail_def *def)
{
    if (animal->body_type == 5) {
        def->kind = animal->wing_defs[0].kind == 41 ? 23 : 22;
        static constexpr float scales[3][5] = {
            {1, 1, 1, 1, 1}, {0.8f, 0.9f, 1.0f, 1.2f, 1.5f}, {1.3f, 1.1f, 1.0f, 0.9f, 0.8f}};
        const uint32_t pick = mt_rand() % 3;
        std::memcpy(def->fan_scales, scales[pick], sizeof def->fan_scales);
        const SDT_cylinder_def &b = animal->body_cylinder;
        def->length = b.length;
        def->start[0] = b.end_x, def->start[1] = b.end_y_low, def->start[2] = b.end_y_up;
        def->segments = 1;
    }
    if (def->kind == 22 || def->kind == 23) {
        def->tex_u = animal->spike.tex_u;
        def->tex_v = animal->spike.tex_v;
        const bool web = def->kind == 22;
        SDANT_anim_set *sets = animal->design.sets;
        // These replace the tail animations the generator set earlier; web fans use the names
        // ending in 2.
        sets[SDAN_SET_STAND].tail = sdan_anim_ref(web ? "tail_fan_stand2" : "tail_fan_stand1");
        sets[SDAN_SET_RUN].tail = sets[SDAN_SET_WALK].tail =
            sdan_anim_ref(web ? "tail_fan_run2" : "tail_fan_run1");
        sets[SDAN_SET_FLY].tail = sdan_anim_ref(web ? "tail_fan_fly2" : "tail_fan_fly1");
    } else {
        def->tex_u = animal->tex_u;
        def->tex_v = animal->tex_v;
    }
}
