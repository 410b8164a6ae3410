// The six body generators: every choice a draw of the seeded generator, in a fixed order that is
// part of every species' identity.
#include "life/life.h"
#include "geometry/geometry.h"

#include "base/maths.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Turns one generator draw into a whole-number float from 0 to mod - 1, so fdraw(11) / 10.0f gives
// 0.0 to 1.0 in tenths. Each call uses exactly one draw, so the order of the calls decides what a
// seed builds.
float fdraw(uint32_t mod) { return static_cast<float>(mt_rand() % mod); }

// Animation names of one slot in the four sets (standing, running, walking, flying); nullptr
// keeps what the set holds.
struct SetRow {
    // Member pointer to the uint32_t field this row writes in each set, so one table can fill the
    // front pair, wing, tail, head or body animation alike.
    uint32_t SDANT_anim_set::*slot;
    const char *names[4];
};

// Walks every row and every set, storing sdan_anim_ref of each named animation in the row's field;
// a null name leaves that field as it was. Afterwards every set gets front_offset 1 and spare 0,
// whether or not a row touched it. Nothing here draws from the generator, so the call can sit
// anywhere in the build order.
void sdan_fill_sets(SDANT_animal *animal, const SetRow *rows, int count)
{
    for (int r = 0; r < count; ++r)
        for (int s = 0; s < SDAN_ANIM_SETS; ++s)
            if (rows[r].names[s])
                animal->design.sets[s].*(rows[r].slot) = sdan_anim_ref(rows[r].names[s]);
    for (SDANT_anim_set &set : animal->design.sets) {
        set.front_offset = 1;
        set.spare = 0;
    }
}

// The standing set's slot, then the running and walking sets'.
void sdan_set_stand_run(SDANT_animal *animal, uint32_t SDANT_anim_set::*slot, const char *stand,
                        const char *run)
{
    // The walking set takes the running animation too, and the flying set's field is left as the
    // table put it.
    animal->design.sets[SDAN_SET_STAND].*slot = sdan_anim_ref(stand);
    animal->design.sets[SDAN_SET_RUN].*slot = sdan_anim_ref(run);
    animal->design.sets[SDAN_SET_WALK].*slot = sdan_anim_ref(run);
}

// Frame step 1.
void sdan_frame_start(SDANT_animal *animal, uint32_t type)
{
    // Makes the two draws every body starts with: the texture, then its horizontal offset.
    // body_segments is fixed at 10 here, and this matters beyond the body, because the head, jaw,
    // neck and tail cylinders take their segment count from it.
    animal->body_type = type;
    // 57 plus a draw of 0 to 5 plus 1 gives textures 58 to 63.
    animal->texture = 57 + mt_rand() % 6 + 1;
    // The low bit of the draw picks a u offset of 0 or 100.
    animal->tex_u = static_cast<int32_t>((mt_rand() & 1) * 100);
    animal->tex_v = 0;
    animal->body_segments = 10;
    animal->body_offset = 0.0f;
}

// The lathed body's profile as sdan_build_body reads it. The w, n and p triples go to the
// cylinder's width, lower height and upper height at start, middle and end. L goes to the overall
// and end lengths, third to the middle length, and profile to the cylinder type.
struct Body {
    float wS, wM, wE, nS, nM, nE, pS, pM, pE, L, third;
    uint32_t profile;
};

// Frame steps 5-8: the lathed body with its spikes, shifted by f, as slot P.
uint32_t sdan_build_body(SDANT_animal *animal, const Body &b, bool shift_by_e, bool animated,
                         uint32_t pitch)
{
    // Lathes the body into the scratch piece and empties the composite so no earlier part leaks
    // into it. It offsets the texture coordinates by tex_u and tex_v and adds the piece. The
    // spikes go onto the same composite, so the shift along z moves body and spikes together. The
    // returned slot is the body_slot that every limb, tail and head of the animal names.
    SDT_cylinder_def &c = animal->body_cylinder;
    sd_init_cylinder_def(&c);
    c.segments = animal->body_segments;
    c.type = b.profile;
    c.end_mode = 1;
    c.start_switch = c.end_switch = 0;
    c.start_x = b.wS, c.mid_x = b.wM, c.end_x = b.wE;
    c.start_y_low = b.nS, c.mid_y_low = b.nM, c.end_y_low = b.nE;
    c.start_y_up = b.pS, c.mid_y_up = b.pM, c.end_y_up = b.pE;
    // The overall and end lengths take L and the middle takes third, e.g. 0.7 L in most generators
    // or 1.1 L for type 1's default.
    c.length = b.L, c.length_ends = b.L, c.length_mid = b.third;
    c.texture = animal->texture;
    sd_create_distorted_cylinder(&sd_scratch_poly, &c);
    sd_scratch_poly.texture = animal->texture;
    sd_comp_poly.vertex_count = sd_comp_poly.face_count = sd_comp_poly.sphere_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
    sd_comp_poly.texture = animal->texture;
    sd_offset_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces,
                          static_cast<int16_t>(animal->tex_u), static_cast<uint16_t>(animal->tex_v));
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    // The spike definition is made from L and the start lower height. It stays in animal->spike,
    // which the horns, the tail segments and the fan and wing textures later copy.
    sdan_create_spike_def(animal, b.L, b.nS);
    sdan_create_spikes(animal, &c, &animal->spike);
    // With shift_by_e the composite moves by the magnitude of the lathed end_z; otherwise it moves
    // by half the length, e.g. 11.25 along z for L = 22.5.
    const float f = shift_by_e ? std::fabs(c.end_z) : b.L / 2.0f;
    sd_translate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 0.0f, 0.0f, f);
    SDANT_design &d = animal->design;
    d.body = SDANT_body{};
    d.body_channel.frame = 0;
    // An animated body follows the running set's body animation. The others hold still at the
    // pitch passed in: types 1 and 3 pass their drawn body angle, type 2 passes 0.
    if (animated) {
        d.body_channel.animation = d.sets[SDAN_SET_RUN].body;
    } else {
        d.body_channel.animation = SDAN_NO_ANIM;
        d.body_channel.rest[0] = static_cast<int32_t>(pitch);
        d.body_channel.rest[1] = d.body_channel.rest[2] = 0;
    }
    // part_count is read before the component is added, so the value returned is the slot the new
    // body takes.
    const uint32_t slot = d.part_count;
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    sdan_add_component(animal, SDAN_KIND_BODY, nullptr, zero, 0, c.radius);
    sdan_finish_component(animal);
    return slot;
}

// One side of a limb pair, in the order sdan_build_pair copies it: leg kind; length, width and
// thickness; x, y and z of the attachment; the piece code (561 picks the second foot piece); then
// the z, x and y sizes of the foot or hand.
struct Limb {
    uint32_t kind;
    float length, width, thickness, x, y, z;
    uint32_t code;
    float zs, xs, ys;
};

// Frame step 9: a pair from the first side's values, mirrored, built, given its channel.
void sdan_build_pair(SDANT_animal *animal, uint32_t pair, const Limb &l, uint32_t body_slot, bool arm)
{
    // Pair p writes definitions 2p and 2p + 1, so pair 2 fills entries 4 and 5.
    SDANT_limb_def &d1 = animal->limb_defs[pair * 2], &d2 = animal->limb_defs[pair * 2 + 1];
    d1.leg_kind = l.kind;
    d1.length = l.length, d1.width = l.width, d1.thickness = l.thickness;
    d1.position[0] = l.x, d1.position[1] = l.y, d1.position[2] = l.z;
    d1.body_slot = body_slot;
    d1.piece_code = l.code;
    d1.z_size = l.zs, d1.x_size = l.xs, d1.y_size = l.ys;
    // The second side is a copy of the first with x negated: an attachment at x = -1.75 gets a
    // twin at 1.75.
    d2 = d1;
    d2.position[0] = -d2.position[0];
    if (arm)
        sdan_create_arm_pair(animal, pair * 2, pair * 2 + 1, 0, 0, &d1, &d2);
    else
        sdan_create_leg_pair(animal, pair * 2, pair * 2 + 1, 0, 0, &d1, &d2);
    SDANT_limb_pair &p = animal->design.limb_pairs[pair];
    // Indexed by pair: 0 is the front pair, 1 the middle and 2 the back. A pair above 2 has no
    // entry here.
    static constexpr uint32_t SDANT_anim_set::*slots[3] = {
        &SDANT_anim_set::front_pair, &SDANT_anim_set::middle_pair, &SDANT_anim_set::back_pair};
    p.channel.frame = 0;
    p.channel.animation = animal->design.sets[SDAN_SET_RUN].*slots[pair];
    // Both limbs name the pair's own channel, which is numbered like the pair.
    p.limbs[0].channel = p.limbs[1].channel = pair;
}

// Fills the tail definition and builds the tail. With dispatch it goes through sdan_create_tail,
// which picks the builder by kind, so type 3's kind 21 becomes a tapered tail. Without dispatch
// the segmented builder runs whatever the kind. The tail's channel then follows the running set's
// tail animation.
void sdan_build_tail(SDANT_animal *animal, uint32_t kind, float length, const float s[3],
                     const float e[3], uint32_t segments, float x, float y, float z,
                     uint32_t body_slot, bool dispatch)
{
    SDANT_tail_def &t = animal->tail_def;
    t.kind = kind;
    t.length = length;
    for (int k = 0; k < 3; ++k)
        t.start[k] = s[k], t.end[k] = e[k];
    t.segments = segments;
    t.position[0] = x, t.position[1] = y, t.position[2] = z;
    t.body_slot = body_slot;
    if (dispatch)
        sdan_create_tail(animal, &animal->design.tail, 0, &t);
    else
        sdan_create_segmented_tail(animal, &animal->design.tail, 0, &t);
    animal->design.tail_channel.frame = 0;
    animal->design.tail_channel.animation = animal->design.sets[SDAN_SET_RUN].tail;
    animal->design.tail.channel = 0;
}

// Builds the neck and head through sdan_create_head_neck, with the head attached at z on the
// body's axis. The head length is half of L, e.g. 11.25 for L = 22.5. size makes each neck segment
// a tenth of it long.
void sdan_build_head(SDANT_animal *animal, uint32_t kind, float size, float L, uint32_t neck,
                     float z, uint32_t body_slot)
{
    SDANT_head_def &h = animal->head_def;
    h.kind = kind;
    h.size = size;
    h.head_length = L / 2.0f;
    h.neck_segments = neck;
    h.position[0] = h.position[1] = 0.0f;
    h.position[2] = z;
    h.body_slot = body_slot;
    sdan_create_head_neck(animal, &animal->design.head, 0, &h);
    animal->design.head_channel.frame = 0;
    animal->design.head_channel.animation = animal->design.sets[SDAN_SET_RUN].head;
    animal->design.head.channel = 0;
}

// Must come last: the bounding radius is worked out once every part is in, and the design takes it
// from build_radius.
void sdan_finish(SDANT_animal *animal)
{
    sdan_det_radius(animal);
    animal->design.radius = animal->build_radius;
}

float sdan_start(float B, float &nS, float &pS)
{
    const float wS = B + fdraw(11) / 10.0f;
    nS = 1.25f + 0.2f * fdraw(11) / 10.0f;
    pS = 4.0f + 1.4f * fdraw(11) / 10.0f;
    return wS;
}

// Animation table shared by types 1 and 2. The wing row names only the flying set, and the body's
// running and walking entries resolve the name "none". Both generators then replace the standing
// and running tail and head entries to suit their variant.
const SetRow walker_sets[] = {
    {&SDANT_anim_set::front_pair, {"fr_leg_stand1", "fr_leg_run1", "fr_leg_walk1", "fr_leg_run1"}},
    {&SDANT_anim_set::back_pair, {"bk_leg4_stand1", "bk_leg4_run1", "bk_leg_walk1", "bk_leg_walk1"}},
    {&SDANT_anim_set::wing, {nullptr, nullptr, nullptr, "wing_run1"}},
    {&SDANT_anim_set::tail, {"tail4_stand1", "tail4_run2", "tail4_run2", "tail4_run2"}},
    {&SDANT_anim_set::head,
     {"head_neck4_stand1", "head_neck4_run2", "head_neck4_run2", "head_neck4_run1"}},
    {&SDANT_anim_set::body, {"body_stand1", "none", "none", "body_run1"}}};

// Types 0, 4 and 5: the fixed-start body, the back legs and what goes in place of the arms.
void sdan_create_fixed_start(SDANT_animal *animal, uint32_t type)
{
    // Types 0, 4 and 5 share one draw order: frame start, the body's middle factors and length,
    // whatever sdan_build_body draws, the leg foot scale g, then the arm foot scale and arms (type
    // 0) or the wing definition (types 4 and 5), then tail and head.
    sdan_frame_start(animal, type);
    // Type 0 builds arms in the front slot; types 4 and 5 build wings there instead.
    const bool winged = type != 0;
    const char *tail[4] = {"tail4_stand1", "tail4_run1", "tail4_run1", winged ? "tail4_fly1" : "tail4_run1"};
    // Type 5 names fan tail animations here, and sdan_create_fan_tail_def later sets the tail
    // entries of all four sets again from the fan's kind.
    if (type == 5)
        tail[0] = "tail_fan_stand1", tail[1] = tail[2] = "tail_fan_run1", tail[3] = "tail_fan_fly1";
    const SetRow rows[] = {
        {&SDANT_anim_set::front_pair, {"fr_arm_stand1", "fr_arm_run1", "fr_arm_run1", "fr_arm_run1"}},
        {&SDANT_anim_set::back_pair,
         {"bk_leg2_stand1", "bk_leg2_run1", "bk_leg_walk1", winged ? "bk_leg_fly1" : "bk_leg_walk1"}},
        {&SDANT_anim_set::wing,
         {winged ? "wing_stand1" : nullptr, winged ? "wing_run1" : nullptr,
          winged ? "wing_run1" : nullptr, winged ? "wing_fly1" : "wing_run1"}},
        {&SDANT_anim_set::tail, {tail[0], tail[1], tail[2], tail[3]}},
        {&SDANT_anim_set::head,
         {"head_neck4_stand1", "head_neck4_run1", "head_neck4_run1",
          winged ? "head_neck4_fly1" : "head_neck4_run1"}},
        {&SDANT_anim_set::body,
         {"body_stand1", "body_run1", "body_run1", winged ? "body_fly1" : "body_run1"}}};
    sdan_fill_sets(animal, rows, 6);
    sdan_clear_components(animal);

    Body b{};
    b.wS = 2.5f, b.nS = 1.25f, b.pS = 4.0f;
    // This body's start and end are fixed and only the middle is drawn. The width and upper-height
    // factor (fdraw(10) + 12) / 10 runs 1.2 to 2.1 and the lower one 1.2 to 1.7, so a draw of 3
    // gives wM = 2.5 * 1.5 = 3.75.
    b.wM = 2.5f * (fdraw(10) + 12.0f) / 10.0f;
    b.nM = 1.25f * (fdraw(6) + 12.0f) / 10.0f;
    b.pM = 4.0f * (fdraw(10) + 12.0f) / 10.0f;
    // L runs from 7.5 * 22 / 10 = 16.5 to 7.5 * 39 / 10 = 29.25; a draw of 8 gives 22.5.
    b.L = 7.5f * (fdraw(18) + 22.0f) / 10.0f;
    b.wE = 2.5f, b.nE = 1.25f, b.pE = 4.4f;
    b.third = 0.7f * b.L;
    b.profile = 500;
    const float L = b.L;
    // Only these three types shift the body by its lathed end and keep it animated with the
    // running set.
    const uint32_t P = sdan_build_body(animal, b, true, true, 0);
    // Magnitudes of the lathed cylinder's start_z and end_z. The arms and wings sit at e - s, the
    // tail at e - L and the head at e.
    const float s = std::fabs(animal->body_cylinder.start_z);
    const float e = std::fabs(animal->body_cylinder.end_z);

    // Foot scale of 1.0 to 1.9 for the back legs. The foot's z, x and y sizes come out as 0.2 L,
    // 0.525 wM and 0.16 wM times it.
    const float g = fdraw(10) / 10.0f + 1.0f;
    // Back legs (pair 2): length 0.4 L, width 0.2 wM and thickness 0.05 L, attached at x = -0.7
    // wM, y = 0.8 nM and z = 0, with piece code 560.
    const Limb legs = {0, 0.4f * L, 0.2f * b.wM, 0.05f * L, -0.7f * b.wM, 0.8f * b.nM, 0.0f, 560,
                       0.5f * (0.4f * L) * g, 2.625f * (0.2f * b.wM) * g, 0.8f * (0.2f * b.wM) * g};
    sdan_build_pair(animal, 2, legs, P, false);
    if (!winged) {
        // Drawn only for type 0; the winged types make their wing definition draws at this point
        // instead.
        const float g2 = fdraw(10) / 10.0f + 1.0f;
        // The arms copy the legs' sizes but attach at z = e - s and carry code 570. The limb
        // builder gives any arm the hand piece whatever the code, and the y foot factor is 0.75
        // here against 0.8 for the legs.
        const Limb arms = {0, 0.4f * L, 0.2f * b.wM, 0.05f * L, -0.7f * b.wM, 0.8f * b.nM, e - s,
                           570, 0.5f * (0.4f * L) * g2, 2.625f * (0.2f * b.wM) * g2,
                           0.75f * (0.2f * b.wM) * g2};
        sdan_build_pair(animal, 0, arms, P, true);
    } else {
        // Wing 0 takes a drawn definition and sits where the arms would. Wing 1 is a copy with x
        // negated and is marked as the mirror. Both wings share channel 0 of the first wing pair.
        SDANT_wing_def &w0 = animal->wing_defs[0], &w1 = animal->wing_defs[1];
        sdan_create_wing_def(animal, &w0);
        w0.body_slot = P;
        w0.position[0] = -0.7f * b.wM, w0.position[1] = 0.8f * b.nM, w0.position[2] = e - s;
        sdan_create_wing(animal, 0, &w0);
        SDANT_wing_pair &wp = animal->design.wing_pairs[0];
        wp.wings[0].pairing = 0;
        // Copied after wing 0 is built, so wing 1 starts with the same kind, chords, span and
        // texture; its own build then registers its own slots.
        w1 = w0;
        w1.position[0] = -w1.position[0];
        sdan_create_wing(animal, 1, &w1);
        wp.wings[1].pairing = 0;
        wp.wings[1].mirror = 1;
        wp.channel.frame = 0;
        wp.channel.animation = animal->design.sets[SDAN_SET_RUN].wing;
        wp.wings[0].channel = wp.wings[1].channel = 0;
    }
    const float ends[3] = {b.wE, b.nE, b.pE};
    // sdan_create_fan_tail_def reads the kind of wing 0 made above, so the wings must come first.
    // It leaves position and body slot untouched, which is why they are set here afterwards.
    if (type == 5) {
        sdan_create_fan_tail_def(animal, &animal->tail_def);
        SDANT_tail_def &t = animal->tail_def;
        t.position[0] = t.position[1] = 0.0f, t.position[2] = e - L;
        t.body_slot = P;
        sdan_create_tail(animal, &animal->design.tail, 0, &t);
        animal->design.tail_channel.frame = 0;
        animal->design.tail_channel.animation = animal->design.sets[SDAN_SET_RUN].tail;
    } else {
        // Types 0 and 4 get a four-segment tail of length L, whose start and end both take the
        // body's end profile, attached at z = e - L.
        sdan_build_tail(animal, 20, L, ends, ends, 4, 0.0f, 0.0f, e - L, P, false);
    }
    // A kind 30 head on four neck segments, each 0.1 L long because size is L, attached at z = e.
    sdan_build_head(animal, 30, L, L, 4, e, P);
    sdan_finish(animal);
}

} // namespace

void sdan_create_type0_animal(SDANT_animal *animal) { sdan_create_fixed_start(animal, 0); }
void sdan_create_type4_animal(SDANT_animal *animal) { sdan_create_fixed_start(animal, 4); }
void sdan_create_type5_animal(SDANT_animal *animal) { sdan_create_fixed_start(animal, 5); }

// Type 1 draws in this order: frame start, variant v, body angle a, L, the extra width (variant 2
// only), foot scale g, the start profile, the three middle factors, then the body and parts. The
// angle is the body's rest pitch, and through sa it also scales one leg pair and shifts every
// leg's height by d.
void sdan_create_type1_animal(SDANT_animal *animal)
{
    sdan_frame_start(animal, 1);
    sdan_fill_sets(animal, walker_sets, 6);
    sdan_clear_components(animal);
    // Variant 0 shortens the middle section to 0.7 L and scales the front legs by Sf. Variants 1
    // and 2 scale the back legs by Sb instead: variant 1 with a four-segment tail, variant 2 with
    // a wider start, a 1.8 L tail and a 2 L neck on six segments.
    const uint32_t v = mt_rand() % 3;
    uint32_t a;
    // a lies in 200 to 399 for variant 0, 3301 to 3500 for variant 1 and 3401 to 3600 for variant
    // 2.
    if (v == 0)
        a = mt_rand() % 200 + 200;
    else if (v == 1)
        a = 3600 - (mt_rand() % 200 + 100);
    else
        a = 3600 - mt_rand() % 200;
    const float L = 7.5f * (fdraw(18) + 22.0f) / 10.0f;
    const float sa = mt_sin(a);
    float B = 2.5f, tail_len = L, neck = L, Sf = 1.0f, Sb = 1.0f, third = 1.1f * L;
    uint32_t tail_segs = 6, neck_segs = 4;
    if (v == 0) {
        third = 0.7f * L;
        // The front legs are scaled by 1 - sa / 2.625: with sa = 0.5 they come out about 0.81 of
        // their plain size.
        Sf = 1.0f - sa / 2.625f;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail6_stand1", "tail6_run1");
        sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck4_stand3", "head_neck4_run3");
    } else if (v == 1) {
        tail_segs = 4;
        Sb = 1.0f + sa / 2.625f;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail6_stand2", "tail6_run2");
        sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck4_stand4", "head_neck4_run4");
    } else {
        // This extra draw is made only in variant 2, so it shifts every later draw of the build by
        // one.
        B = 2.5f + fdraw(11) / 10.0f;
        tail_len = 1.8f * L;
        neck = 2.0f * L;
        neck_segs = 6;
        Sb = 1.0f + sa / 2.625f;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail6_stand3", "tail6_run3");
        sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck6_stand1", "head_neck6_run1");
    }
    // Height offset added to each leg once it is built: with L = 21 and sa = 0.25, d = -0.25 *
    // 10.5 / 2.625 = -1.0.
    const float d = -sa * (L / 2.0f) / 2.625f;
    const float g = fdraw(10) / 10.0f + 1.0f;
    Body b{};
    b.wS = sdan_start(B, b.nS, b.pS);
    b.wM = b.wS * (fdraw(10) + 12.0f) / 10.0f;
    b.nM = b.nS * (fdraw(6) + 12.0f) / 10.0f;
    b.pM = b.pS * (fdraw(10) + 12.0f) / 10.0f;
    b.wE = b.wS, b.nE = b.nS, b.pE = 1.1f * b.pS;
    b.L = L, b.third = third, b.profile = 500;
    // Not animated: the body holds pitch a as its rest.
    const uint32_t P = sdan_build_body(animal, b, false, false, a);
    const float s = std::fabs(animal->body_cylinder.start_z);
    const float e = std::fabs(animal->body_cylinder.end_z);
    // Foot sizes shared by the front and back pairs: 0.2 L, 0.7 B and 0.4 B, each times g.
    const float zs = 0.2f * L * g, ys = 0.4f * B * g, xs = 0.7f * B * g;
    // Back legs (pair 2) sit at x = -0.7 wM and z = L/2 - e, with length, width and thickness
    // scaled by Sb. The front pair below uses Sf, x = -0.5 wM and z = L/2 - s.
    sdan_build_pair(animal, 2,
                    {0, 0.4f * L * Sb, 0.2f * b.wM * Sb, 0.08f * L * Sb, -0.7f * b.wM, 0.8f * b.nM,
                     L / 2.0f - e, 560, zs, xs, ys},
                    P, false);
    sdan_build_pair(animal, 0,
                    {0, 0.4f * L * Sf, 0.2f * b.wM * Sf, 0.05f * L * Sf, -0.5f * b.wM, 0.8f * b.nM,
                     L / 2.0f - s, 560, zs, xs, ys},
                    P, false);
    const float ends[3] = {b.wE, b.nE, b.pE};
    // The tail takes the body's end profile at both ends and attaches at z = -L/2.
    sdan_build_tail(animal, 20, tail_len, ends, ends, tail_segs, 0.0f, 0.0f, L / 2.0f - L, P, false);
    // The head sits at z = L/2, on a neck of size neck: L, or 2 L in variant 2.
    sdan_build_head(animal, 30, neck, L, neck_segs, L / 2.0f, P);
    // Done after both pairs are built, because the limb setup in sdan_build_pair computes each
    // height from the rest pose and would overwrite an earlier change.
    for (uint32_t pair : {2u, 0u})
        for (SDANT_limb &limb : animal->design.limb_pairs[pair].limbs)
            limb.height += d;
    sdan_finish(animal);
}

// Type 2 uses a fixed start width B = 3.5 and builds its body unanimated at pitch 0. Two draws are
// made and their values thrown away, which keeps the later draws at their places in the sequence.
// Both leg pairs use code 561, the second foot piece, and share one length, lambda.
void sdan_create_type2_animal(SDANT_animal *animal)
{
    sdan_frame_start(animal, 2);
    sdan_fill_sets(animal, walker_sets, 6);
    // Replaces the flying set's tail that walker_sets named.
    animal->design.sets[SDAN_SET_FLY].tail = sdan_anim_ref("tail4_run1");
    sdan_clear_components(animal);
    const uint32_t v = mt_rand() % 3;
    (void)mt_rand(); // the pitch: drawn, never used
    const float L = 7.5f * (fdraw(18) + 22.0f) / 10.0f;
    const float B = 3.5f;
    uint32_t profile = 501, neck_segs = 6;
    // Defaults for variants 0 and 1: profile 501, tail 0.7 L, a 2 L neck on six segments, and the
    // head set back by 0.1 L. Variant 2 below replaces all of them.
    float tail_len = 0.7f * L, neck = 2.0f * L, neck_z = -0.1f * L, lambda;
    if (v == 2) {
        profile = 500;
        tail_len = 0.6f * L;
        neck = 0.5f * L;
        neck_segs = 4;
        neck_z = 0.0f;
        // Variant 2 takes its leg length without a draw, so it uses one draw fewer than variants 0
        // and 1 before the discarded foot draw.
        lambda = 0.3f * L;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail4_stand3", "tail4_run3");
        sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck4_stand5", "head_neck4_run3");
    } else {
        // Leg length is 0.4 L times 1.00 to 1.39; a draw of 25 gives 0.5 L.
        lambda = 0.4f * L * (1.0f + fdraw(40) / 100.0f);
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail4_stand3", "tail4_run3");
        if (v == 0) {
            sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck6_stand2", "head_neck6_run2");
        } else {
            // Variant 1 keeps the default profile and tail but has a neck of L on four segments.
            neck = L;
            neck_segs = 4;
            sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck4_stand5", "head_neck4_run5");
        }
    }
    (void)mt_rand(); // the foot scale: drawn, never used
    Body b{};
    b.wS = sdan_start(B, b.nS, b.pS);
    b.wM = b.wS * (fdraw(10) + 12.0f) / 10.0f;
    b.nM = b.nS * (fdraw(6) + 12.0f) / 10.0f;
    // The upper middle factor here runs 1.8 to 2.3, not 1.2 to 2.1 as in the other types.
    b.pM = b.pS * (fdraw(6) + 18.0f) / 10.0f;
    b.wE = b.wS, b.nE = b.nS, b.pE = 1.1f * b.pS;
    b.L = L, b.third = 0.7f * L, b.profile = profile;
    const uint32_t P = sdan_build_body(animal, b, false, false, 0);
    const float s = std::fabs(animal->body_cylinder.start_z);
    // Foot sizes come from L and B with no foot-scale draw: 0.075 L, 0.5 B and 0.4 B.
    const float zs = 0.075f * L, ys = 0.4f * B, xs = 0.5f * B;
    // Back legs (pair 2): width 0.3 wM, attached at x = +0.45 wM, y = 0.5 nM and z = -L/2.
    sdan_build_pair(animal, 2,
                    {0, lambda, 0.3f * b.wM, 0.08f * L, 1.5f * (0.3f * b.wM), 0.5f * b.nM, -L / 2.0f,
                     561, zs, xs, ys},
                    P, false);
    // Front legs: width 0.2 wM, at x = -(wM - 0.32 wM) = -0.68 wM and z = L/2 - s.
    sdan_build_pair(animal, 0,
                    {0, lambda, 0.2f * b.wM, 0.06f * L, -(b.wM - 1.6f * 0.2f * b.wM), 0.5f * b.nM,
                     L / 2.0f - s, 561, zs, xs, ys},
                    P, false);
    // The tail starts and ends at half the body's end profile and hangs half the end lower height
    // below the axis.
    const float ends[3] = {0.5f * b.wE, 0.5f * b.nE, 0.5f * b.pE};
    sdan_build_tail(animal, 20, tail_len, ends, ends, 4, 0.0f, -0.5f * b.nE, -L / 2.0f, P, false);
    // neck_z sets the head back by 0.1 L in variants 0 and 1; in variant 2 the head stays at L/2.
    sdan_build_head(animal, 30, neck, L, neck_segs, L / 2.0f + neck_z, P);
    sdan_finish(animal);
}

// Type 3 has three leg pairs, antennae, a tapered tail shaped by row t of shapes, and a kind 31
// head, which sdan_create_head_neck builds as the insect head with mandibles and antennae. Draws
// come in this order: frame start, v, a, L, t, g, start profile, middle factors, then the body and
// parts.
void sdan_create_type3_animal(SDANT_animal *animal)
{
    sdan_frame_start(animal, 3);
    const SetRow rows[] = {
        {&SDANT_anim_set::front_pair,
         {"fr_leg_stand_insect1", "fr_leg_run_insect1", "fr_leg_walk_insect1", "fr_leg_run_insect1"}},
        {&SDANT_anim_set::middle_pair,
         {"md_leg_stand_insect1", "md_leg_run_insect1", "md_leg_walk_insect1", "md_leg_walk_insect1"}},
        {&SDANT_anim_set::back_pair,
         {"bk_leg_stand_insect1", "bk_leg_run_insect1", "bk_leg_walk_insect1", "bk_leg_walk_insect1"}},
        {&SDANT_anim_set::wing, {nullptr, nullptr, nullptr, "wing_run1"}},
        {&SDANT_anim_set::antenna,
         {"ant_stand9_insect1", "ant_run9_insect1", "ant_run9_insect1", "ant_run9_insect1"}},
        {&SDANT_anim_set::tail, {"tail4_stand1", "tail4_run2", "tail4_run2", "tail4_run2"}},
        {&SDANT_anim_set::head,
         {"head_neck4_stand1", "head_neck4_run2", "head_neck4_run2", "head_neck4_run1"}},
        {&SDANT_anim_set::body, {"body_stand1", "none", "none", "body_run1"}}};
    sdan_fill_sets(animal, rows, 8);
    sdan_clear_components(animal);
    // One bit picks the variant and the range of the body angle: 200 to 399 for v = 0, 3401 to
    // 3600 for v = 1.
    const uint32_t v = mt_rand() & 1;
    const uint32_t a = v == 0 ? mt_rand() % 200 + 200 : 3600 - mt_rand() % 200;
    const float L = 7.5f * (fdraw(18) + 22.0f) / 10.0f;
    const float B = 2.5f, sa = mt_sin(a);
    // Two bits pick the tail's row in shapes.
    const uint32_t t = mt_rand() & 3;
    uint32_t tail_segs;
    float d, Sf, Sm, Sb, k;
    if (v == 0) {
        tail_segs = 9;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail6_stand1", "tail6_run1");
        // In variant 0 the back pair keeps 1.5, the middle pair uses 1.5 (1 - sa / 2.625) and the
        // front 1.5 (1 - 2.6 sa / 2.625), with k = 0.9 scaling every height. Variant 1 scales the
        // back pair instead, reverses the sign of d and keeps k = 1.
        d = -sa * (L / 2.0f) / 2.625f;
        Sf = 1.5f * (1.0f - 2.6f * sa / 2.625f);
        Sm = 1.5f * (1.0f - sa / 2.625f);
        Sb = 1.5f;
        k = 0.9f;
    } else {
        tail_segs = 6;
        sdan_set_stand_run(animal, &SDANT_anim_set::tail, "tail6_stand3", "tail6_run3");
        d = sa * (L / 2.0f) / 2.625f;
        Sf = Sm = 1.5f;
        Sb = 1.5f * (1.0f + sa / 2.625f);
        k = 1.0f;
    }
    sdan_set_stand_run(animal, &SDANT_anim_set::head, "head_neck4_mand_stand3", "head_neck4_run3");
    const float g = fdraw(10) / 10.0f + 1.0f;
    // In row t, column 0 multiplies L for the tail length, and columns 1 to 3 multiply the body's
    // end width, lower height and upper height for the tail tip. Row 1 gives a 2 L tail ending at
    // 1.5 wE, 2 nE and pE.
    static constexpr float shapes[4][4] = {
        {1, 2.0f, 3.5f, 1.0f}, {2, 1.5f, 2.0f, 1.0f}, {2, 2.0f, 2.2f, 1.0f}, {2, 1.5f, 3.5f, 1.0f}};
    Body b{};
    b.wS = sdan_start(B, b.nS, b.pS);
    // Wider middle ranges than the other types: width 1.2 to 3.1 and lower height 1.2 to 2.6 times
    // the start.
    b.wM = b.wS * (fdraw(20) + 12.0f) / 10.0f;
    b.nM = b.nS * (fdraw(15) + 12.0f) / 10.0f;
    b.pM = b.pS * (fdraw(10) + 12.0f) / 10.0f;
    b.wE = b.wS, b.nE = b.nS, b.pE = 1.1f * b.pS;
    b.L = L, b.third = 0.7f * L, b.profile = 500;
    const uint32_t P = sdan_build_body(animal, b, false, false, a);
    const float s = std::fabs(animal->body_cylinder.start_z);
    const float e = std::fabs(animal->body_cylinder.end_z);
    const float zs = 0.2f * L * g, ys = 0.4f * B * g, xs = 0.7f * B * g;
    // Leg kind 1 gives every pair the leg1 rest pose. The pairs sit at y = 1.9 nM and z steps from
    // L/2 - 1.5 e (back) through L/2 - e (middle) to L/2 - 0.5 s (front). Their widths are 0.2,
    // 0.15 and 0.13 wM.
    sdan_build_pair(animal, 2,
                    {1, 0.5f * L * Sb, 0.2f * b.wM * Sb, 0.04f * L * Sb, -0.7f * b.wM, 1.9f * b.nM,
                     L / 2.0f - 1.5f * e, 560, zs, xs, ys},
                    P, false);
    sdan_build_pair(animal, 1,
                    {1, 0.5f * L * Sm, 0.15f * b.wM * Sm, 0.03f * L * Sm, -0.8f * b.wM, 1.9f * b.nM,
                     L / 2.0f - e, 560, zs, xs, ys},
                    P, false);
    sdan_build_pair(animal, 0,
                    {1, 0.5f * L * Sf, 0.13f * b.wM * Sf, 0.02f * L * Sf, -0.5f * b.wM, 1.9f * b.nM,
                     L / 2.0f - 0.5f * s, 560, zs, xs, ys},
                    P, false);
    const float starts[3] = {b.wE, b.nE, b.pE};
    const float ends[3] = {b.wE * shapes[t][1], b.nE * shapes[t][2], b.pE * shapes[t][3]};
    // Kind 21 through dispatch gives a tapered tail of 9 or 6 segments; the tapered builder groups
    // the segments differently for each count.
    sdan_build_tail(animal, 21, shapes[t][0] * L, starts, ends, tail_segs, 0.0f, 0.0f, -L / 2.0f, P,
                    true);
    // A kind 31 head of size 0.5 L on four neck segments at z = L/2.
    sdan_build_head(animal, 31, 0.5f * L, L, 4, L / 2.0f, P);
    // Set after the head, because sdan_create_antennae keeps whatever channel the first antenna
    // had and copies it to the second. Here both get channel 0, following the running set's
    // antenna animation.
    SDANT_antenna_pair &ant = animal->design.antennae;
    ant.channel.frame = 0;
    ant.channel.animation = animal->design.sets[SDAN_SET_RUN].antenna;
    ant.antennae[0].channel = ant.antennae[1].channel = 0;
    // Applied to every limb pair after all three are built: height h becomes (h + d) * k, so h =
    // 2, d = -1 and k = 0.9 give 0.9.
    for (SDANT_limb_pair &pair : animal->design.limb_pairs)
        for (SDANT_limb &limb : pair.limbs)
            limb.height = (limb.height + d) * k;
    sdan_finish(animal);
}
