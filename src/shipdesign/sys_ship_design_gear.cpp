// Landing gear: a pair of legs (upper leg, lower leg, foot) and its mirror, built new from the
// fuselage's measures or rebuilt from the stored leg blocks.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include <cmath>
#include <cstring>

namespace {

// A leg cylinder as the new build sets it: radius q (upper radius 1.25 q) and length len.
void sdsh_leg_block(SDT_cylinder_def *c, uint32_t type, float q, float len, uint32_t wrap,
                    uint32_t colour)
{
    sd_init_cylinder_def(c);
    c->segments = 6;
    c->type = type;
    c->end_mode = 0;
    c->start_switch = 1;
    c->end_switch = 0;
    c->start_x = c->mid_x = c->end_x = q;
    c->start_y_low = c->mid_y_low = c->end_y_low = q;
    c->start_y_up = c->mid_y_up = c->end_y_up = 1.25f * q;
    c->length = c->length_ends = c->length_mid = len;
    c->text_mode = wrap;
    c->radius = 0.0f;
    c->texture = colour;
}

uint32_t sdsh_add_leg_comp(SDSHT_ship_temp *temp, SDT_cylinder_def *c, uint32_t type,
                           uint32_t spheres)
{
    float pos[3];
    sdsh_get_cyl_pos(c, pos);
    uint32_t index = sdsh_register_comp(temp, type, SDSH_NO_MODEL, c->reserved3, &c->reserved2,
                                        pos, c->radius);
    sdsh_finish_comp(temp, index, spheres);
    return index;
}

// The mirror of a leg part is its block copied with x negated, converted from the same
// composite.
void sdsh_add_leg_mirror(SDSHT_ship_temp *temp, const SDT_cylinder_def *from,
                         SDT_cylinder_def *to, uint32_t type)
{
    *to = *from;
    float pos[3];
    sdsh_get_cyl_pos(to, pos);
    sdsh_set_cyl_pos(to, -pos[0], pos[1], pos[2]);
    sdsh_add_leg_comp(temp, to, type, 0);
}

void sdsh_add_foot_comp(SDSHT_ship_temp *temp, SDSHT_foot *foot, uint32_t type)
{
    uint32_t index = sdsh_register_comp(temp, type, SDSH_NO_MODEL, foot->max_damage, &foot->comp,
                                        foot->pos, foot->size);
    sdsh_finish_comp(temp, index, 0);
}

// The mirror copies the foot's first 44 bytes: every field up to the foot type.
void sdsh_add_foot_mirror(SDSHT_ship_temp *temp, const SDSHT_foot *from, SDSHT_foot *to,
                          uint32_t type)
{
    std::memcpy(to->pos, from->pos, sizeof to->pos);
    to->comp = from->comp;
    to->max_damage = from->max_damage;
    to->size = from->size;
    to->length = from->length;
    to->width = from->width;
    to->height = from->height;
    to->z_offset = from->z_offset;
    to->type = from->type;
    to->pos[0] = -to->pos[0];
    sdsh_add_foot_comp(temp, to, type);
}

void sdsh_lathe_leg(SDT_cylinder_def *c, uint32_t colour)
{
    c->texture = colour;
    sd_create_distorted_cylinder(&sd_scratch_poly, c);
    sd_scratch_poly.texture = colour;
}

uint32_t sdsh_style_row(const SDSHT_ship_temp *temp)
{
    return temp->style > 2 ? 0 : temp->style;
}

} // namespace

/*
==================
sdsh_create_undercarriage

A new gear pair from the fuselage's measures; k = 0 the front gear, 3 the rear gear. Legs are
longer under a ship whose lower tail hangs below the hull.
==================
*/
void sdsh_create_undercarriage(SDSHT_ship_temp *temp, SDSHT_gear_state *state, uint32_t k,
                               float z_shift, SDSHT_gear *leg, SDSHT_gear *mirror)
{
    const SDT_cylinder_def &f1 = temp->fuselage1;
    const float Wm = f1.mid_x, Lm = f1.mid_y_low, L1 = f1.length, F1 = f1.start_z;
    const float a = 0.2f * Wm, b = 0.15f * Wm;
    float longer = sdsh_cyl_present(&temp->lower_tail) && temp->tail_flip == 0 ? 1.2f : 1.0f;
    uint32_t colour = temp->colour_scheme;

    sdsh_leg_block(&leg->upper, 51, a, 0.4f * L1 * longer, 1, colour);
    sdsh_set_cyl_pos(&leg->upper, Wm - 0.3f * Wm, Lm - 0.2f * Lm,
                     L1 + temp->z_offset + z_shift - 0.1f * L1 - std::fabs(F1));
    sdsh_lathe_leg(&leg->upper, colour);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_add_leg_comp(temp, &leg->upper, 12 + k, 0);
    sdsh_add_leg_mirror(temp, &leg->upper, &mirror->upper, 12 + k);

    float pos[3];
    sdsh_get_cyl_pos(&leg->upper, pos);
    sdsh_leg_block(&leg->lower, 55, b, 0.5f * L1 * longer, 0, colour);
    sdsh_set_cyl_pos(&leg->lower, pos[0], pos[1], pos[2]);
    sdsh_lathe_leg(&leg->lower, colour);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_add_leg_comp(temp, &leg->lower, 13 + k, 0);
    sdsh_add_leg_mirror(temp, &leg->lower, &mirror->lower, 13 + k);

    SDSHT_foot &foot = leg->foot;
    const SDT_poly_def *shape = sdsh_part_template(56);
    if (shape)
        sd_scratch_poly = *shape;
    foot.length = 0.3f * leg->lower.length;
    foot.height = b;
    foot.width = 3.5f * b;
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, foot.width,
                     foot.height, foot.length);
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0.0f,
                          foot.height, -foot.length / 2.0f);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    foot.max_damage = leg->lower.reserved3;
    foot.size = 0.25f * leg->lower.length;
    std::memcpy(foot.pos, pos, sizeof foot.pos);
    foot.type = 0;
    foot.z_offset = 0.0f;
    sdsh_add_foot_comp(temp, &foot, 14 + k);
    sdsh_add_foot_mirror(temp, &foot, &mirror->foot, 14 + k);
    sdsh_set_gear_state(state, leg);
}

/*
==================
sdsh_create_undercarriage_from_temp

Rebuilds a gear pair from the stored blocks as they stand, so a user's edits stay. Only the
first part of each pair gets bounding spheres.
==================
*/
void sdsh_create_undercarriage_from_temp(SDSHT_ship_temp *temp, SDSHT_gear_state *state,
                                         uint32_t k, const float *pos, SDSHT_gear *leg,
                                         SDSHT_gear *mirror)
{
    uint32_t colour = temp->colour_scheme;
    sdsh_lathe_leg(&leg->upper, colour);
    sdsh_set_cyl_pos(&leg->upper, pos[0], pos[1], pos[2]);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_add_leg_comp(temp, &leg->upper, 12 + k, 20);
    sdsh_add_leg_mirror(temp, &leg->upper, &mirror->upper, 12 + k);

    sdsh_lathe_leg(&leg->lower, colour);
    sdsh_set_cyl_pos(&leg->lower, pos[0], pos[1], pos[2]);
    sdsh_start_composite();
    sd_map_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, sdsh_mount_text_rects,
                       sdsh_style_row(temp));
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdsh_add_leg_comp(temp, &leg->lower, 13 + k, 20);
    sdsh_add_leg_mirror(temp, &leg->lower, &mirror->lower, 13 + k);

    SDSHT_foot &foot = leg->foot;
    const SDT_poly_def *shape = sdsh_part_template(foot.type == 1 ? 57 : 56);
    if (shape)
        sd_scratch_poly = *shape;
    sd_map_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, sdsh_mount_text_rects,
                       sdsh_style_row(temp));
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, foot.width,
                     foot.height, foot.length);
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0.0f,
                          foot.height / 2.0f, foot.z_offset - foot.length / 2.0f);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    std::memcpy(foot.pos, pos, sizeof foot.pos);
    sdsh_add_foot_comp(temp, &foot, 14 + k);
    sdsh_add_foot_mirror(temp, &foot, &mirror->foot, 14 + k);
    sdsh_set_gear_state(state, leg);
}

/*
==================
sdsh_set_gear_state

A built gear starts retracted with the stored leg lengths.
==================
*/
void sdsh_set_gear_state(SDSHT_gear_state *state, const SDSHT_gear *leg)
{
    state->present = 1;
    state->upper_rest = 50;
    state->lower_rest = 1900;
    state->upper_length = leg->upper.length;
    state->lower_length = leg->lower.length;
    state->extension = 0;
    state->full_extension = 600;
}
