// Generators of new random designs for every ship type, on the two shared hull stages. Every
// draw is listed by the design's family and made in that order, so one seed always gives the same
// design.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/maths.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

namespace {

uint32_t rnd(uint32_t n)
{
    return mt_rand() % n;
}

float rndf(uint32_t n)
{
    return static_cast<float>(mt_rand() % n);
}

// Registers the part in the scratch piece: composite emptied, the piece added, the component
// appended at the given position. The caller runs the hooks and then converts.
uint32_t sdsh_gen_start(SDSHT_ship_temp *temp, uint32_t type, const float *pos, float size,
                        uint32_t initial_max_damage, uint32_t *index_out)
{
    sd_scratch_poly.texture = temp->colour_scheme;
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    return sdsh_register_comp(temp, type, SDSH_NO_MODEL, initial_max_damage, index_out, pos,
                              size);
}

enum : uint32_t { SDSH_HOOK_NONE = 0, SDSH_HOOK_HEAVY = 1, SDSH_HOOK_TURRETS = 2 };

// A cylinder part: lathed with the design's texture, registered, its hooks run and converted.
uint32_t sdsh_gen_cylinder(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl, uint32_t type,
                           uint32_t hooks, SDSHT_canopy *alt_canopy_of = nullptr)
{
    cyl->texture = temp->colour_scheme;
    sd_create_distorted_cylinder(&sd_scratch_poly, cyl);
    if (alt_canopy_of)
        sdsh_set_alt_canopy_defaults(temp);
    float pos[3];
    sdsh_get_cyl_pos(cyl, pos);
    uint32_t index = sdsh_gen_start(temp, type, pos, cyl->radius, cyl->reserved3, &cyl->reserved2);
    if (hooks & SDSH_HOOK_HEAVY)
        sdshwp_add_heavy_mount(temp, cyl, &sd_comp_poly, index);
    if (hooks & SDSH_HOOK_TURRETS)
        sdshwp_add_hull_turrets(temp, cyl, &sd_comp_poly, index);
    sdsh_finish_comp(temp, index, 0);
    return index;
}

// A wing part with its gun mount (not for the fin) and, when given, the engine pod moved onto it
// once its model is made.
void sdsh_gen_wing(SDSHT_ship_temp *temp, SDT_wing_def *wing, uint32_t type, bool gun_mount,
                   SDSHT_engine *engine)
{
    wing->texture = temp->colour_scheme;
    sd_create_wing(&sd_scratch_poly, wing);
    float pos[3];
    sdsh_get_wing_pos(wing, pos);
    uint32_t index = sdsh_gen_start(temp, type, pos, wing->radius, wing->reserved2,
                                    &wing->reserved1);
    if (gun_mount)
        sdsh_add_wing_gun_mount(temp, wing, &sd_comp_poly, index);
    sdsh_finish_comp(temp, index, 0);
    if (engine)
        sdshen_add_wing_engine(temp, wing, engine, &sd_comp_poly);
}

// A pod built at the origin before the wing that carries it. With a discarded draw the kind is
// fixed (50); without, it is the partner's kind + 10.
SDSHT_engine *sdsh_gen_pod(SDSHT_ship_temp *temp, int block, uint32_t kind, bool discard)
{
    SDSHT_engine &e = temp->engines[block];
    e.pos[0] = e.pos[1] = e.pos[2] = 0.0f;
    e.mount_end_z = 0.0f;
    if (discard)
        rnd(32768);
    e.kind = kind;
    sdshen_create_engine(&e, temp);
    return &e;
}

// The six drawn fields of a wing: type, span, chord, mid and tip offsets and roll.
void sdsh_gen_wing_fields(SDT_wing_def *w, float span_base, uint32_t span_add, float chord,
                          bool lower)
{
    w->wing_type = rnd(8);
    w->span = span_base * static_cast<float>(rnd(10) + span_add) / 40.0f;
    w->chord = chord;
    w->sweep1 = -(rndf(40) / 10.0f * 0.25f);
    w->sweep2 = rndf(50) / 10.0f * 0.25f;
    w->angle = lower ? 3600 - (rnd(200) + 200) : rnd(200);
    w->mirror = 0;
    w->radius = 0.0f;
    w->reserved2 = 1;
    w->fin_z = 0.0f;
}

// The mirror of a wing: the same block with the mirror switch set and x negated.
void sdsh_gen_mirror(SDSHT_ship_temp *temp, int from, int to)
{
    temp->wings[to] = temp->wings[from];
    temp->wings[to].mirror = 1;
    float pos[3];
    sdsh_get_wing_pos(&temp->wings[to], pos);
    sdsh_set_wing_pos(&temp->wings[to], -pos[0], pos[1], pos[2]);
}

struct SDSHT_hull {
    float L1, L2, N, C, Wm, F1, B1;
};

void sdsh_gen_engine_parts(SDSHT_ship_temp *temp, float S, float SL, float R, float RL,
                           float retro_r, float retro_l)
{
    const float radius[2] = {S, R}, length[2] = {SL, RL};
    for (int k = 0; k < 2; ++k) {
        SDSHT_engine_part &p = temp->engine_parts[k];
        p.present = 0;
        p.model = SDSH_NO_MODEL;
        p.radius = radius[k];
        p.length = length[k];
        p.max_damage = 1;
        sdshen_create_engine_poly(temp, p.radius, p.length, &p.model_radius, &p.model);
    }
    SDSHT_retro_engine &r = temp->retros[0];
    r.kind = 5;
    r.model = SDSH_NO_MODEL;
    r.radius = retro_r;
    r.length = retro_l;
    r.offset[0] = r.offset[1] = r.offset[2] = 0.0f;
    r.max_damage = 1;
    sdshen_create_retro_engine_poly(temp, r.radius, r.length, &r.model_radius, &r.model);
}

void sdsh_gen_radii(SDT_cylinder_def *c, float x0, float x1, float x2, float l0, float l1,
                    float l2, float u0, float u1, float u2)
{
    c->start_x = x0, c->mid_x = x1, c->end_x = x2;
    c->start_y_low = l0, c->mid_y_low = l1, c->end_y_low = l2;
    c->start_y_up = u0, c->mid_y_up = u1, c->end_y_up = u2;
}

void sdsh_gen_block(SDSHT_ship_temp *temp, SDT_cylinder_def *c, uint32_t type, int32_t end_mode,
                    uint32_t keep_front, uint32_t keep_back)
{
    sd_init_cylinder_def(c);
    c->segments = temp->segments;
    c->type = type;
    c->end_mode = end_mode;
    c->start_switch = keep_front;
    c->end_switch = keep_back;
    c->text_mode = 1;
    c->radius = 0.0f;
}

// H6: the retro pair beside the hull's front.
void sdsh_gen_retros(SDSHT_ship_temp *temp, float z)
{
    SDSHT_retro_engine &r0 = temp->retros[0];
    r0.pos[0] = temp->fuselage1.mid_x + r0.offset[0];
    r0.pos[1] = 0.0f + r0.offset[1];
    r0.pos[2] = z + r0.offset[2];
    for (int k = 0; k < 2; ++k) {
        SDSHT_retro_engine &r = temp->retros[k];
        if (k == 1) {
            r = r0;
            r.pos[0] = -r.pos[0];
        }
        sdsh_register_comp(temp, 102, r.model, 1, &r.comp, r.pos, r.model_radius);
        uint32_t flame = sdsh_register_comp(temp, 142, temp->thrust_ids[1], 0, nullptr, r.pos,
                                            0.0f);
        if (flame != SDSH_ABSENT)
            temp->design.comps[flame].scale = r.radius;
    }
}

// H1 and H2: the colour scheme (one draw), the skin, the segments and Z, then the reset.
void sdsh_gen_begin(SDSHT_ship_temp *temp, float z_offset, bool thrust)
{
    SDSHT_ship_temp &t = *temp;
    t.design.comp_count = 0;
    uint32_t colour = sd_texture_ref(&bm_textures[SDSH_FIRST_SKIN_SLOT + rnd(6)]);
    // A choice past the 15 skin slots falls back to the first skin, as the rebuild does.
    t.design.skin = SDSH_FIRST_SKIN_SLOT + (sdsh_texture_choice > 14 ? 0 : sdsh_texture_choice);
    t.segments = 10;
    t.z_offset = z_offset;
    sdsh_reset_ship_temp(&t);
    t.colour_scheme = colour;
    if (thrust)
        sdshen_set_thrust_ids(&t);
}

// H7 and H8 on the front of the hull at z: the neck (two draws) and the cockpit, whose canopy
// record gets the alternative shape's defaults on the large craft.
void sdsh_gen_neck_cockpit(SDSHT_ship_temp *temp, SDSHT_hull *h, float z, bool alt_canopy)
{
    SDSHT_ship_temp &t = *temp;
    const SDT_cylinder_def &f1 = t.fuselage1;
    SDT_cylinder_def &neck = t.neck;
    sdsh_gen_block(&t, &neck, 30, 2, 0, 0);
    sdsh_gen_radii(&neck, 0.6f * f1.start_x, f1.start_x, f1.start_x, 0.6f * f1.start_y_low,
                   f1.start_y_low, f1.start_y_low, 0.6f * f1.start_y_up, f1.start_y_up,
                   f1.start_y_up);
    h->N = h->L1 * static_cast<float>(rnd(8) + 2) / 10.0f;
    neck.length = neck.length_ends = neck.length_mid = h->N;
    neck.shift_x = 0.0f;
    neck.shift_y = h->N / 2.0f * static_cast<float>(rnd(5)) / 5.0f;
    sdsh_set_cyl_pos(&neck, 0.0f, 0.0f, z + h->N);
    sdsh_gen_cylinder(&t, &neck, 5, SDSH_HOOK_NONE);

    SDT_cylinder_def &c = t.cockpit;
    sdsh_gen_block(&t, &c, 40, 1, 1, 0);
    sdsh_gen_radii(&c, h->Wm * 0.5f, h->Wm * 0.4f, neck.start_x, f1.mid_y_low * 0.6f,
                   neck.start_y_low * 1.3f, neck.start_y_low, f1.mid_y_up * 0.5f,
                   neck.start_y_up * 1.2f, neck.start_y_up);
    h->C = h->L1 * 0.4f;
    c.length = c.length_ends = c.length_mid = h->C;
    while (2.0f * c.mid_x < h->C) {
        c.mid_x *= 1.1f;
        c.mid_y_low *= 1.05f;
        c.mid_y_up *= 1.05f;
    }
    sdsh_set_cyl_pos(&c, 0.0f, neck.shift_y, z + h->N + h->C);
    sdsh_gen_cylinder(&t, &c, 6, SDSH_HOOK_NONE, alt_canopy ? &t.canopy : nullptr);
}

// The fuselage of the large craft: type 11, lower middle radius raised by a fifth, half length.
void sdsh_gen_large_fuselage(SDSHT_ship_temp *temp, SDSHT_hull *h, float W, float H, float D)
{
    SDSHT_ship_temp &t = *temp;
    SDT_cylinder_def &f1 = t.fuselage1;
    sdsh_gen_block(&t, &f1, 11, 1, 0, 0);
    float x1 = W * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = H * static_cast<float>(rnd(6) + 12) / 10.0f * 1.2f;
    float u1 = D * static_cast<float>(rnd(10) + 12) / 10.0f;
    h->L1 = t.engine_parts[1].length * static_cast<float>(rnd(18) + 22) / 10.0f * 0.5f;
    sdsh_gen_radii(&f1, W, x1, W, H, l1, H, D, u1, D);
    f1.length = h->L1;
    f1.length_ends = 1.2f * h->L1;
    f1.length_mid = 0.75f * h->L1;
    sdsh_set_cyl_pos(&f1, 0.0f, 0.0f, h->L1 + t.z_offset);
    sdsh_gen_cylinder(&t, &f1, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);
    h->Wm = f1.mid_x;
    h->F1 = f1.start_z;
    h->B1 = f1.end_z;
}

// A pod pair on mountings beside the hull in engine blocks 0 and 1 (kinds 10 and 20), in place
// of a main cluster; the kind's draw is made and discarded.
SDSHT_engine &sdsh_gen_side_pods(SDSHT_ship_temp *temp, float x, float y, float mount_add)
{
    SDSHT_ship_temp &t = *temp;
    const float Z = t.z_offset;
    SDSHT_engine &p0 = t.engines[0];
    p0.pos[0] = x, p0.pos[1] = y, p0.pos[2] = Z - 2.5f;
    p0.mount_end_z = Z + mount_add;
    rnd(32768);
    p0.kind = 10;
    sdshen_create_engine(&p0, &t);
    t.engines[1] = p0;
    t.engines[1].kind = p0.kind + 10;
    t.engines[1].pos[0] = -p0.pos[0];
    sdshen_create_engine(&t.engines[1], &t);
    return p0;
}

// The two-part tail behind the fuselage, hung below the hull one time in two (one draw).
void sdsh_gen_tail(SDSHT_ship_temp *temp, const SDSHT_hull &h)
{
    SDSHT_ship_temp &t = *temp;
    const SDT_cylinder_def &f1 = t.fuselage1;
    const float Z = t.z_offset;
    t.tail_flip = static_cast<uint8_t>(rnd(2));
    const float flip = t.tail_flip ? -1.0f : 1.0f;
    const float Xb = f1.end_x, Lb = f1.end_y_low, Ub = f1.end_y_up, T = Ub * 2.0f;
    SDT_cylinder_def &up = t.upper_tail;
    sdsh_gen_block(&t, &up, 30, 2, 0, 0);
    sdsh_gen_radii(&up, Xb * 0.6f, Xb, Xb, Lb * 0.6f, Lb, Lb, Ub * 0.6f, Ub, Ub);
    up.length = up.length_ends = up.length_mid = h.L1 * 1.0f;
    up.bend_x = 1800;
    up.bend_x_reversed = t.tail_flip ? 0 : 1;
    up.bend_x_offset = T;
    up.rotate[2] = 1800;
    sdsh_set_cyl_pos(&up, 0.0f, flip * T, Z + 0.0f);
    sdsh_gen_cylinder(&t, &up, 7, SDSH_HOOK_NONE);

    SDT_cylinder_def &lo = t.lower_tail;
    sdsh_gen_block(&t, &lo, 30, 2, 0, 0);
    sdsh_gen_radii(&lo, up.start_x * 0.0f, up.start_x, up.start_x, up.start_y_low * 0.0f,
                   up.start_y_low, up.start_y_low, up.start_y_up * 0.0f, up.start_y_up,
                   up.start_y_up);
    lo.length = lo.length_ends = lo.length_mid = h.L1 * 3.0f;
    lo.rotate[2] = 1800;
    sdsh_set_cyl_pos(&lo, 0.0f, flip * 2.0f * T, 3.0f * h.L1 + Z);
    lo.texture = t.colour_scheme;
    sd_create_distorted_cylinder(&sd_scratch_poly, &lo);
    float pos[3];
    sdsh_get_cyl_pos(&lo, pos);
    uint32_t index = sdsh_gen_start(&t, 8, pos, lo.radius, lo.reserved3, &lo.reserved2);
    sdshwp_add_tail_gun_mount(&t, &lo, &sd_comp_poly, index);
    sdsh_finish_comp(&t, index, 0);
}

// The bridge under a long section: B across, hanging 0.8 Lm down; its model carries its top,
// added to the composite before it is converted.
void sdsh_gen_bridge(SDSHT_ship_temp *temp, float B, float Lm, float z)
{
    SDSHT_ship_temp &t = *temp;
    SDT_cylinder_def &b = t.bridge;
    sdsh_gen_block(&t, &b, 62, 0, 1, 1);
    sdsh_gen_radii(&b, B, B, B, 0.3f * B, 0.3f * B, 0.3f * B, 0.5f * B, 0.5f * B, 0.5f * B);
    b.length = b.length_ends = b.length_mid = 0.6f * Lm;
    b.rotate[0] = 900;
    b.text_mode = 0;
    sdsh_set_cyl_pos(&b, 0.0f, -0.8f * Lm, z);
    b.texture = t.colour_scheme;
    sd_create_distorted_cylinder(&sd_scratch_poly, &b);
    sd_scratch_poly.texture = t.colour_scheme;
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_add_bridge_top(&t);
    float pos[3];
    sdsh_get_cyl_pos(&b, pos);
    uint32_t index = sdsh_register_comp(&t, 9, SDSH_NO_MODEL, b.reserved3, &b.reserved2, pos,
                                        b.radius);
    sdsh_finish_comp(&t, index, 0);
}

/*
 * The hull stages. Both make the same eight draws: colour scheme, engine kind, three fuselage
 * radii and its length, the neck's length and its shift.
 */
SDSHT_hull sdsh_gen_hull(SDSHT_ship_temp *temp, bool large, bool tailed = false,
                         bool triple = false)
{
    SDSHT_ship_temp &t = *temp;
    sdsh_gen_begin(&t, -6.0f, true);
    if (triple)
        sdsh_gen_engine_parts(&t, 4.0f, 22.0f, 8.0f, 40.0f, 8.0f, 20.0f);
    else if (large)
        sdsh_gen_engine_parts(&t, 2.0f, 11.0f, 4.0f, 20.0f, 4.0f, 10.0f);
    else
        sdsh_gen_engine_parts(&t, 0.5f, 2.75f, 1.0f, 5.0f, 1.0f, 2.5f);
    const float Z = t.z_offset, RL = t.engine_parts[1].length;

    SDSHT_engine &e0 = t.engines[0];
    if (tailed) {
        sdsh_gen_side_pods(&t, -20.0f, -12.0f, 15.0f);
    } else {
        e0.pos[0] = e0.pos[1] = 0.0f;
        e0.pos[2] = Z;
        e0.kind = rnd(4);
        sdshen_create_engine(&e0, &t);
    }
    const float W = e0.cowl_x, H = e0.cowl_low, D = e0.cowl_up;

    SDSHT_hull h{};
    SDT_cylinder_def &f1 = t.fuselage1;
    sdsh_gen_block(&t, &f1, large ? 11 : 10, large ? 1 : 0, 0, 0);
    float x1 = W * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = H * static_cast<float>(rnd(6) + 12) / 10.0f;
    if (large)
        l1 = l1 * 1.2f;
    float u1 = D * static_cast<float>(rnd(10) + 12) / 10.0f;
    h.L1 = RL * static_cast<float>(rnd(18) + 22) / 10.0f;
    if (large) {
        h.L1 = h.L1 * 0.5f;
        sdsh_gen_radii(&f1, W, x1, W, H, l1, H, D, u1, D);
        f1.length_ends = 1.2f * h.L1;
        f1.length_mid = 0.75f * h.L1;
    } else {
        sdsh_gen_radii(&f1, 2.5f, x1, W, 1.25f, l1, H, 2.0f, u1, D);
        f1.length_ends = f1.length_mid = h.L1;
    }
    f1.length = h.L1;
    sdsh_set_cyl_pos(&f1, 0.0f, 0.0f, h.L1 + Z);
    sdsh_gen_cylinder(&t, &f1, 4, large ? SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS : SDSH_HOOK_HEAVY);
    h.Wm = f1.mid_x;
    h.F1 = f1.start_z;
    h.B1 = f1.end_z;

    // The sections after the first; the triple hull's end as they begin (no draws).
    float front = h.L1 + Z;
    for (SDT_cylinder_def *f : {&t.fuselage2, &t.fuselage3}) {
        if (!large || (f == &t.fuselage3 && !triple))
            break;
        const float x0 = f1.end_x * 0.8f, l0 = f1.end_y_low * 1.0f, u0 = f1.end_y_up * 1.1f;
        sdsh_gen_block(&t, f, 11, 1, 0, 0);
        sdsh_gen_radii(f, x0, h.Wm, triple ? x0 : W, l0, f1.mid_y_low, triple ? l0 : H, u0,
                       f1.mid_y_up, triple ? u0 : D);
        f->length = h.L1;
        f->length_ends = 1.2f * h.L1;
        f->length_mid = 0.75f * h.L1;
        front += h.L1;
        sdsh_set_cyl_pos(f, 0.0f, 0.0f, front);
        sdsh_gen_cylinder(&t, f, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);
    }
    if (large)
        h.L2 = h.L1;
    sdsh_gen_retros(&t, front - std::fabs(h.F1));
    if (tailed)
        sdsh_gen_tail(&t, h);

    sdsh_gen_neck_cockpit(&t, &h, front, large);
    if (triple)
        return h;

    t.gear[0].present = t.gear[1].present = 0;
    if (large)
        t.gear[2].present = t.gear[3].present = 0;
    sdsh_create_undercarriage(&t, &t.design.gear[0], 0, h.L2, &t.gear[0], &t.gear[1]);
    if (large)
        sdsh_create_undercarriage(&t, &t.design.gear[1], 3, 0.0f, &t.gear[2], &t.gear[3]);
    return h;
}

// The upper wing pair beside the fuselage, with the pods the caller names (or none).
void sdsh_gen_upper_wings(SDSHT_ship_temp *temp, const SDSHT_hull &h, int pod1, int pod2)
{
    SDSHT_ship_temp &t = *temp;
    SDSHT_engine *e = pod1 >= 0 ? sdsh_gen_pod(&t, pod1, 50, true) : nullptr;
    SDT_wing_def &w = t.wings[SDSH_W_UPPER];
    sd_init_wing_def(&w);
    sdsh_gen_wing_fields(&w, h.L1 + h.N, 30, std::fabs(h.F1 - h.B1), false);
    sdsh_set_wing_pos(&w, h.Wm - h.Wm / 8.0f, 0.0f, h.L1 + t.z_offset + h.L2 - std::fabs(h.F1));
    sdsh_gen_wing(&t, &w, 10, true, e);
    e = pod2 >= 0 ? sdsh_gen_pod(&t, pod2, t.engines[pod1].kind + 10, false) : nullptr;
    sdsh_gen_mirror(&t, SDSH_W_UPPER, SDSH_W_UPPER + 1);
    sdsh_gen_wing(&t, &t.wings[SDSH_W_UPPER + 1], 10, true, e);
}

// The lower wing pair, two times in three, turned the other way; pods only when named.
void sdsh_gen_lower_wings(SDSHT_ship_temp *temp, const SDSHT_hull &h, int pod1, int pod2)
{
    SDSHT_ship_temp &t = *temp;
    if (rnd(3) == 0) {
        t.wings[SDSH_W_LOWER].wing_type = SDSH_ABSENT;
        t.wings[SDSH_W_LOWER + 1].wing_type = SDSH_ABSENT;
        return;
    }
    SDSHT_engine *e = pod1 >= 0 ? sdsh_gen_pod(&t, pod1, 50, true) : nullptr;
    SDT_wing_def &w = t.wings[SDSH_W_LOWER];
    w = t.wings[SDSH_W_UPPER];
    sdsh_gen_wing_fields(&w, t.wings[SDSH_W_UPPER].span, 20, std::fabs(h.F1 - h.B1), true);
    sdsh_gen_wing(&t, &w, 11, true, e);
    e = pod2 >= 0 ? sdsh_gen_pod(&t, pod2, t.engines[pod1].kind + 10, false) : nullptr;
    sdsh_gen_mirror(&t, SDSH_W_LOWER, SDSH_W_LOWER + 1);
    sdsh_gen_wing(&t, &t.wings[SDSH_W_LOWER + 1], 11, true, e);
}

// The last step of every generator: the radius and the cockpit position.
void sdsh_gen_finish(SDSHT_ship_temp *temp)
{
    sdsh_det_ship_radius(temp);
    temp->design.radius = temp->radius;
    float p[3];
    bool cockpit = sdsh_cyl_present(&temp->cockpit);
    sdsh_get_cyl_pos(cockpit ? &temp->cockpit : &temp->fuselage1, p);
    temp->design.cockpit[0] = 0.0f;
    temp->design.cockpit[1] = cockpit ? temp->neck.shift_y : 0.0f;
    temp->design.cockpit[2] = p[2];
}

} // namespace

/*
==================
sdsh_create_fighter

The small hull with upper wings and, two times in three, lower wings; types 8 and 9 hang pods on
them. Also the generator of any unknown type.
==================
*/
void sdsh_create_fighter(SDSHT_ship_temp *temp)
{
    SDSHT_hull h = sdsh_gen_hull(temp, false);
    uint32_t type = temp->ship_type;
    bool pods = type == 8 || type == 9;
    sdsh_gen_upper_wings(temp, h, pods ? 1 : -1, pods ? 2 : -1);
    sdsh_gen_lower_wings(temp, h, type == 9 ? 3 : -1, type == 9 ? 4 : -1);
    sdsh_gen_finish(temp);
}

/*
==================
sdsh_create_tailed_fighter

Two pods on mountings beside a longer fuselage and a two-part tail, hung below the hull one time
in two.
==================
*/
void sdsh_create_tailed_fighter(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    sdsh_gen_begin(&t, -12.0f, true);
    sdsh_gen_engine_parts(&t, 0.5f, 2.75f, 1.0f, 4.5f, 1.0f, 2.5f);
    const float Z = t.z_offset, RL = t.engine_parts[1].length;

    SDSHT_engine &p0 = sdsh_gen_side_pods(&t, -4.0f, -1.0f, 0.0f);
    const float W = p0.cowl_x, H = p0.cowl_low, D = p0.cowl_up;

    SDSHT_hull h{};
    SDT_cylinder_def &f1 = t.fuselage1;
    sdsh_gen_block(&t, &f1, 30, 0, 0, 0);
    float x1 = W * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = H * static_cast<float>(rnd(6) + 12) / 10.0f;
    float u1 = D * static_cast<float>(rnd(10) + 12) / 10.0f;
    sdsh_gen_radii(&f1, W, x1, W, H, l1, H, D, u1, D * 2.5f);
    h.L1 = RL * static_cast<float>(rnd(10) + 20) / 10.0f;
    f1.length = f1.length_ends = f1.length_mid = h.L1;
    sdsh_set_cyl_pos(&f1, 0.0f, 0.0f, h.L1 + Z);
    sdsh_gen_cylinder(&t, &f1, 4, SDSH_HOOK_HEAVY);
    h.Wm = f1.mid_x;
    h.F1 = f1.start_z;
    h.B1 = f1.end_z;
    sdsh_gen_retros(&t, h.L1 + Z - std::fabs(h.F1));

    sdsh_gen_tail(&t, h);

    // The neck, cockpit and legs of the small hull, on this fuselage.
    sdsh_gen_neck_cockpit(&t, &h, h.L1 + Z, false);
    t.gear[0].present = t.gear[1].present = 0;
    sdsh_create_undercarriage(&t, &t.design.gear[0], 0, 0.0f, &t.gear[0], &t.gear[1]);

    bool pods = t.ship_type == 10;
    sdsh_gen_upper_wings(&t, h, pods ? 3 : -1, pods ? 4 : -1);
    sdsh_gen_lower_wings(&t, h, -1, -1);
    sdsh_gen_finish(&t);
}

/*
==================
sdsh_create_fin_wing_fighter / sdsh_create_fin_wing_freighter

A fin on the centre line with a wing pair hung from it, upper wings and, two times in three,
lower wings. "+2" types carry pods on the upper wings, "+4" also on the fin-mounted ones.
==================
*/
static void sdsh_create_fin_wing(SDSHT_ship_temp *temp, bool large)
{
    SDSHT_hull h = sdsh_gen_hull(temp, large);
    SDSHT_ship_temp &t = *temp;
    uint32_t type = t.ship_type;
    bool four = type == 16 || type == 27;
    bool two = four || type == 15 || type == 26;
    const float chord = std::fabs(h.F1 - h.B1);

    SDT_wing_def &fin = t.wings[SDSH_W_FIN];
    sd_init_wing_def(&fin);
    fin.wing_type = rnd(8);
    fin.span = (h.L1 + h.N) * static_cast<float>(rnd(10) + 30) / 40.0f;
    fin.chord = chord;
    fin.angle = 900;
    fin.reserved2 = 1;
    fin.turn_first = 0;
    fin.turn_after = 1;
    sdsh_set_wing_pos(&fin, 0.0f, 0.0f, 0.0f);
    sdsh_gen_wing(&t, &fin, 18, false, nullptr);
    float root[3] = {0.0f, 0.0f, 0.0f};
    sdsh_det_fin_wing_pos(&t, &fin, root, &sd_comp_poly);

    SDSHT_engine *e = four ? sdsh_gen_pod(&t, 3, 50, true) : nullptr;
    SDT_wing_def &fw = t.wings[SDSH_W_FIN_MOUNTED];
    sd_init_wing_def(&fw);
    sdsh_gen_wing_fields(&fw, h.L1 + h.N, 30, chord, false);
    sdsh_set_wing_pos(&fw, root[0], root[1], root[2] + fw.fin_z);
    sdsh_gen_wing(&t, &fw, 19, true, e);
    e = four ? sdsh_gen_pod(&t, 4, t.engines[3].kind + 10, false) : nullptr;
    sdsh_gen_mirror(&t, SDSH_W_FIN_MOUNTED, SDSH_W_FIN_MOUNTED + 1);
    sdsh_gen_wing(&t, &t.wings[SDSH_W_FIN_MOUNTED + 1], 19, true, e);

    sdsh_gen_upper_wings(&t, h, two ? 1 : -1, two ? 2 : -1);
    sdsh_gen_lower_wings(&t, h, -1, -1);
    sdsh_gen_finish(&t);
}

void sdsh_create_fin_wing_fighter(SDSHT_ship_temp *temp)
{
    sdsh_create_fin_wing(temp, false);
}

void sdsh_create_fin_wing_freighter(SDSHT_ship_temp *temp)
{
    sdsh_create_fin_wing(temp, true);
}

/*
==================
sdsh_create_freighter

One long body of its own profile behind a main cluster, a bridge under its front and the retro
pair; no wings, no legs.
==================
*/
void sdsh_create_freighter(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    sdsh_gen_begin(&t, -6.0f, true);
    sdsh_gen_engine_parts(&t, 4.0f, 22.0f, 8.0f, 40.0f, 8.0f, 20.0f);
    t.retros[0].offset[0] = -4.0f;
    t.retros[0].offset[2] = 7.0f;
    const float Z = t.z_offset, RL = t.engine_parts[1].length;
    SDSHT_engine &e0 = t.engines[0];
    e0.pos[0] = e0.pos[1] = 0.0f;
    e0.pos[2] = Z;
    e0.kind = rnd(4);
    sdshen_create_engine(&e0, &t);
    const float W = e0.cowl_x, H = e0.cowl_low, D = e0.cowl_up;

    SDT_cylinder_def &f1 = t.fuselage1;
    sdsh_gen_block(&t, &f1, 15, 1, 1, 0);
    float x1 = W * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = H * static_cast<float>(rnd(6) + 12) / 10.0f;
    float u1 = D * static_cast<float>(rnd(10) + 12) / 10.0f;
    sdsh_gen_radii(&f1, 2.5f, x1, W, 1.25f, l1, H, 2.0f, u1, D);
    float L1 = RL * static_cast<float>(rnd(18) + 22) / 10.0f;
    f1.length = f1.length_ends = f1.length_mid = L1;
    sdsh_set_cyl_pos(&f1, 0.0f, 0.0f, L1 + Z);
    sdsh_gen_cylinder(&t, &f1, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);

    sdsh_gen_bridge(&t, 0.75f * f1.mid_x, f1.mid_y_low, 0.25f * L1 + Z);

    sdsh_gen_retros(&t, L1 + Z - std::fabs(f1.start_z));
    sdsh_gen_finish(&t);
}

/*
==================
sdsh_create_triple_hull_freighter

Three equal sections in a row behind a main cluster, pods far out to the sides on mountings,
the retro pair, a neck and a cockpit.
==================
*/
void sdsh_create_triple_hull_freighter(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    sdsh_gen_begin(&t, -6.0f, true);
    sdsh_gen_engine_parts(&t, 4.0f, 22.0f, 8.0f, 40.0f, 8.0f, 20.0f);
    const float Z = t.z_offset;
    sdsh_gen_side_pods(&t, -40.0f, -16.0f, 30.0f);
    SDSHT_engine &e2 = t.engines[2];
    e2.pos[0] = e2.pos[1] = 0.0f;
    e2.pos[2] = Z;
    e2.kind = rnd(4);
    sdshen_create_engine(&e2, &t);

    SDSHT_hull h{};
    sdsh_gen_large_fuselage(&t, &h, e2.cowl_x, e2.cowl_low, e2.cowl_up);
    const SDT_cylinder_def &f1 = t.fuselage1;
    float z = h.L1 + Z;
    for (SDT_cylinder_def *f : {&t.fuselage2, &t.fuselage3}) {
        sdsh_gen_block(&t, f, 11, 1, 0, 0);
        sdsh_gen_radii(f, 0.8f * f1.end_x, h.Wm, 0.8f * f1.end_x, f1.end_y_low, f1.mid_y_low,
                       f1.end_y_low, 1.1f * f1.end_y_up, f1.mid_y_up, 1.1f * f1.end_y_up);
        f->length = h.L1;
        f->length_ends = 1.2f * h.L1;
        f->length_mid = 0.75f * h.L1;
        z += h.L1;
        sdsh_set_cyl_pos(f, 0.0f, 0.0f, z);
        sdsh_gen_cylinder(&t, f, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);
    }
    sdsh_gen_retros(&t, z - std::fabs(h.F1));
    sdsh_gen_neck_cockpit(&t, &h, z, true);
    sdsh_gen_finish(&t);
}

/*
==================
sdsh_create_train

A city train's carriage: a body and a cab, nothing that flies or fights. The cab's texture rows
sit 149 texels to the left of the hull's.
==================
*/
void sdsh_create_train(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    const float G = 24.0f;
    sdsh_gen_begin(&t, -(G / 2.0f), false);
    const float Z = t.z_offset;
    SDT_cylinder_def &f1 = t.fuselage1;
    sdsh_gen_block(&t, &f1, 30, 0, 0, 0);
    const float x = G / 6.0f, low = G / 8.0f;
    float x1 = x * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = low * static_cast<float>(rnd(6) + 12) / 10.0f;
    float u1 = x * static_cast<float>(rnd(10) + 12) / 10.0f;
    sdsh_gen_radii(&f1, x, x1, x, low, l1, low, x, u1, x);
    float L1 = G * static_cast<float>(rnd(10) + 20) / 10.0f;
    f1.length = f1.length_ends = f1.length_mid = L1;
    sdsh_set_cyl_pos(&f1, 0.0f, 0.0f, L1 + Z);
    sdsh_gen_cylinder(&t, &f1, 4, SDSH_HOOK_NONE);
    t.neck.shift_y = 0.0f;
    t.neck.length = 0.0f;

    SDT_cylinder_def &c = t.cockpit;
    sdsh_gen_block(&t, &c, 40, 1, 1, 0);
    sdsh_gen_radii(&c, 0.5f * f1.mid_x, f1.mid_x, x, 0.6f * f1.mid_y_low, low * 1.3f, low,
                   0.5f * f1.mid_y_up, x * 1.2f, x);
    float C = 0.4f * L1;
    c.length = c.length_ends = c.length_mid = C;
    sdsh_set_cyl_pos(&c, 0.0f, 0.0f, L1 + Z + C);
    c.texture = t.colour_scheme;
    sd_create_distorted_cylinder(&sd_scratch_poly, &c);
    sd_offset_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, -149, 0);
    sd_scratch_poly.texture = t.colour_scheme;
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_set_canopy_defaults(&t);
    float pos[3];
    sdsh_get_cyl_pos(&c, pos);
    uint32_t index = sdsh_register_comp(&t, 6, SDSH_NO_MODEL, c.reserved3, &c.reserved2, pos,
                                        c.radius);
    sdsh_finish_comp(&t, index, 0);
    sdsh_gen_finish(&t);
}

/*
==================
sdsh_create_atmos_freighter / sdsh_create_tailed_atmos_freighter

The large hull with the fighters' wings: types 11 and 12 carry pods on the upper wings, type 12
also on the lower ones. The tailed kind has pods on mountings below the hull and a two-part
tail; type 13 hangs its wing pods in blocks 3 and 4.
==================
*/
void sdsh_create_atmos_freighter(SDSHT_ship_temp *temp)
{
    SDSHT_hull h = sdsh_gen_hull(temp, true);
    uint32_t type = temp->ship_type;
    bool pods = type == 11 || type == 12;
    sdsh_gen_upper_wings(temp, h, pods ? 1 : -1, pods ? 2 : -1);
    sdsh_gen_lower_wings(temp, h, type == 12 ? 3 : -1, type == 12 ? 4 : -1);
    sdsh_gen_finish(temp);
}

void sdsh_create_tailed_atmos_freighter(SDSHT_ship_temp *temp)
{
    SDSHT_hull h = sdsh_gen_hull(temp, true, true);
    bool pods = temp->ship_type == 13;
    sdsh_gen_upper_wings(temp, h, pods ? 3 : -1, pods ? 4 : -1);
    sdsh_gen_lower_wings(temp, h, -1, -1);
    sdsh_gen_finish(temp);
}

/*
==================
sdsh_create_rotor_fighter / sdsh_create_rotor_freighter, sdsh_create_flap_wing_fighter /
sdsh_create_flap_wing_freighter, sdsh_create_joint_flap_fighter / sdsh_create_joint_flap_freighter

Blades at the origin that turn or flap about the long axis, each carrying a pod built just
before it, on the small or the large hull; the "+ Wings" types add fixed upper wings without
pods. Every blade copies the first one's shape: only its component type, mirror switch and, for
jointed wings, the root at the first wing's tip differ.
==================
*/
static void sdsh_create_bladed(SDSHT_ship_temp *temp, bool large, const uint32_t types[4],
                               bool second_pair, bool jointed, bool wings, bool triple = false,
                               int first = SDSH_W_ROTOR1)
{
    SDSHT_hull h = sdsh_gen_hull(temp, large, false, triple);
    SDSHT_ship_temp &t = *temp;
    SDSHT_engine *e = sdsh_gen_pod(&t, 1, 50, true);
    SDT_wing_def &blade = t.wings[first];
    sd_init_wing_def(&blade);
    blade.wing_type = rnd(8);
    blade.span = (h.L1 + h.N) * static_cast<float>(rnd(10) + 30) / 40.0f;
    blade.chord = std::fabs(h.F1 - h.B1);
    sdsh_set_wing_pos(&blade, 0.0f, 0.0f, 0.0f);
    sdsh_gen_wing(&t, &blade, types[0], true, e);

    e = sdsh_gen_pod(&t, 2, t.engines[1].kind + 10, false);
    t.wings[first + 1] = blade;
    t.wings[first + 1].mirror = 1;
    sdsh_gen_wing(&t, &t.wings[first + 1], types[1], true, e);
    if (second_pair || jointed) {
        SDT_wing_def &outer = t.wings[first + 2];
        e = sdsh_gen_pod(&t, 3, t.engines[1].kind, false);
        outer = blade;
        if (jointed)
            sdsh_set_wing_pos(&outer, blade.span, 0.0f, 0.0f);
        sdsh_gen_wing(&t, &outer, types[2], true, e);
        e = sdsh_gen_pod(&t, 4, t.engines[2].kind, false);
        SDT_wing_def &mirror = t.wings[first + 3];
        mirror = outer;
        mirror.mirror = 1;
        if (jointed)
            sdsh_set_wing_pos(&mirror, -blade.span, 0.0f, 0.0f);
        sdsh_gen_wing(&t, &mirror, types[3], true, e);
    }
    if (wings)
        sdsh_gen_upper_wings(&t, h, -1, -1);
    sdsh_gen_finish(&t);
}

static void sdsh_create_rotor(SDSHT_ship_temp *temp, bool large, bool triple = false)
{
    uint32_t type = temp->ship_type;
    bool counter = type == 17 || type == 18 || type == 32 || type == 33 || type == 43 ||
                   type == 30;
    const uint32_t types[4] = {20, 20, counter ? 21u : 22u, counter ? 21u : 22u};
    bool wings = type == 18 || type == 20 || type == 33 || type == 35;
    sdsh_create_bladed(temp, large, types, true, false, wings, triple);
}

static void sdsh_create_flap(SDSHT_ship_temp *temp, bool large)
{
    uint32_t type = temp->ship_type;
    bool jointed = type == 28 || type == 29 || type == 40 || type == 41;
    bool four = type == 23 || type == 24 || type == 38 || type == 39;
    const uint32_t flap[4] = {23, 24, 24, 23};
    const uint32_t joint[4] = {23, 24, 25, 26};
    bool wings = type == 22 || type == 24 || type == 29 || type == 37 || type == 39 || type == 41;
    sdsh_create_bladed(temp, large, jointed ? joint : flap, four, jointed, wings);
}

void sdsh_create_rotor_fighter(SDSHT_ship_temp *temp)
{
    sdsh_create_rotor(temp, false);
}

void sdsh_create_rotor_freighter(SDSHT_ship_temp *temp)
{
    sdsh_create_rotor(temp, true);
}

void sdsh_create_flap_wing_fighter(SDSHT_ship_temp *temp)
{
    sdsh_create_flap(temp, false);
}

void sdsh_create_flap_wing_freighter(SDSHT_ship_temp *temp)
{
    sdsh_create_flap(temp, true);
}

void sdsh_create_joint_flap_fighter(SDSHT_ship_temp *temp)
{
    sdsh_create_flap(temp, false);
}

void sdsh_create_joint_flap_freighter(SDSHT_ship_temp *temp)
{
    sdsh_create_flap(temp, true);
}

// The rotor battleship and the triple-hull rotor freighter: one build, three sections on doubled
// engines and the two rotors, no legs.
void sdsh_create_rotor_battleship(SDSHT_ship_temp *temp)
{
    sdsh_create_rotor(temp, true, true);
}

void sdsh_create_triple_hull_rotor_freighter(SDSHT_ship_temp *temp)
{
    sdsh_create_rotor(temp, true, true);
}

/*
==================
sdsh_create_battleship / sdsh_create_winged_battleship

The battleship: side pods and a main cluster on doubled engines, four sections (the last a long
one carrying the bridge), the retro pair and fixed wings without pods; no neck, no cockpit, no
legs. The winged battleship is the rotor battleship with two pairs of fixed wings at the origin
in place of the rotors, each wing with its pod.
==================
*/
void sdsh_create_battleship(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    sdsh_gen_begin(&t, -6.0f, true);
    sdsh_gen_engine_parts(&t, 4.0f, 22.0f, 8.0f, 40.0f, 8.0f, 20.0f);
    const float Z = t.z_offset, RL = t.engine_parts[1].length;
    sdsh_gen_side_pods(&t, -40.0f, -16.0f, 30.0f);
    SDSHT_engine &e2 = t.engines[2];
    e2.pos[0] = e2.pos[1] = 0.0f;
    e2.pos[2] = Z;
    e2.kind = rnd(4);
    sdshen_create_engine(&e2, &t);
    const float W = e2.cowl_x, H = e2.cowl_low, D = e2.cowl_up;

    SDSHT_hull h{};
    sdsh_gen_large_fuselage(&t, &h, W, H, D);
    const SDT_cylinder_def &f1 = t.fuselage1;
    float front = h.L1 + Z;
    for (SDT_cylinder_def *f : {&t.fuselage2, &t.fuselage3}) {
        const float x0 = f1.end_x * 0.8f, l0 = f1.end_y_low * 1.0f, u0 = f1.end_y_up * 1.1f;
        sdsh_gen_block(&t, f, 11, 1, 0, 0);
        sdsh_gen_radii(f, x0, h.Wm, x0, l0, f1.mid_y_low, l0, u0, f1.mid_y_up, u0);
        f->length = h.L1;
        f->length_ends = 1.2f * h.L1;
        f->length_mid = 0.75f * h.L1;
        front += h.L1;
        sdsh_set_cyl_pos(f, 0.0f, 0.0f, front);
        sdsh_gen_cylinder(&t, f, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);
    }
    h.L2 = h.L1;

    SDT_cylinder_def &f4 = t.fuselage4;
    sdsh_gen_block(&t, &f4, 15, 1, 1, 0);
    float x1 = W * static_cast<float>(rnd(12) + 10) / 10.0f;
    float l1 = H * static_cast<float>(rnd(6) + 12) / 10.0f;
    float u1 = D * static_cast<float>(rnd(10) + 12) / 10.0f;
    sdsh_gen_radii(&f4, 2.5f, x1, W, 1.25f, l1, H, 2.0f, u1, D);
    float L4 = RL * static_cast<float>(rnd(18) + 22) / 10.0f;
    f4.length = f4.length_ends = f4.length_mid = L4;
    sdsh_set_cyl_pos(&f4, 0.0f, 0.0f, front + L4);
    sdsh_gen_cylinder(&t, &f4, 4, SDSH_HOOK_HEAVY | SDSH_HOOK_TURRETS);
    sdsh_gen_bridge(&t, 0.75f * x1, l1, front + 0.25f * L4);
    sdsh_gen_retros(&t, front - std::fabs(h.F1));

    sdsh_gen_upper_wings(&t, h, -1, -1);
    sdsh_gen_lower_wings(&t, h, -1, -1);
    sdsh_det_ship_radius(&t);
    t.design.radius = t.radius;
    // Neither a neck nor a cockpit: the cleared fields give the origin.
    t.design.cockpit[0] = t.design.cockpit[1] = t.design.cockpit[2] = 0.0f;
}

void sdsh_create_winged_battleship(SDSHT_ship_temp *temp)
{
    static constexpr uint32_t types[4] = {10, 10, 11, 11};
    sdsh_create_bladed(temp, true, types, true, false, false, true, SDSH_W_UPPER);
}
