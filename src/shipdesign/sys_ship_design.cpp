// Spacecraft designs: the designer's start-up, new designs, and the rebuild of a design from
// its template with the routines the builders share.
#include "shipdesign/shipdesign.h"
#include "shipdesign/shipdesign_local.h"

#include "base/log.h"
#include "base/models.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

// Copied into the template's ship type by sdsh_create_ship right after the template is zeroed.
// sdsh_init sets it to 0, which sdsh_run_generator builds as a plain fighter.
uint32_t sdsh_ship_type_choice;
// Read only by sdsh_create_ship_from_temp, which treats any value above 14 as 0 before picking the
// skin slot.
uint32_t sdsh_texture_choice;
// Room for 100 * 40 + 32 = 4032 chars.
char sdsh_polygon_report[100 * 40 + 32];

// clang-format off
const uint32_t sdsh_hull_text_rects[3][8] = {
    {149, 151, 183, 207, 149, 151, 183, 207},
    {149, 151, 183, 207, 184, 151, 218, 207},
    {149, 151, 183, 207, 219, 151, 253, 207},
};
// Each row keeps the same source strip; the destination moves 9 units right per style, so style 2
// lands at 158..166.
const uint32_t sdsh_mount_text_rects[3][8] = {
    {140, 0, 148, 95, 140, 0, 148, 95},
    {140, 0, 148, 95, 149, 0, 157, 95},
    {140, 0, 148, 95, 158, 0, 166, 95},
};
// Indexed by the canopy's text_row, which sdsh_create_canopy clamps so that any row above 7 uses
// row 0. The first seven rows share one source rectangle; the last reads a different one.
const uint32_t sdsh_canopy_text_rects[8][8] = {
    {149, 0, 255, 148, 199, 119, 255, 148},
    {149, 0, 255, 148, 149, 119, 197, 148},
    {149, 0, 255, 148, 142, 20, 148, 30},
    {149, 0, 255, 148, 142, 80, 148, 90},
    {149, 0, 255, 148, 140, 20, 148, 39},
    {149, 0, 255, 148, 149, 20, 157, 39},
    {149, 0, 255, 148, 158, 20, 166, 39},
    {0, 151, 139, 255, 200, 119, 255, 148},
};
// clang-format on

namespace {

// The part meshes that are neither lathe profiles nor wing templates.
struct SDSHT_part_mesh {
    // The key sdsh_part_template searches for; sdsh_init also passes it to the loader with the
    // file.
    uint32_t code;
    const char *file;
};
// Slot i of sdsh_part_templates holds the mesh of entry i, so the order here fixes where each
// code's template lives.
constexpr SDSHT_part_mesh sdsh_part_meshes[] = {
    {56, "objects/ship_foot1.txt"},  {57, "objects/ship_foot2.txt"},
    {200, "objects/ship_mlaunch.txt"}, {201, "objects/ship_gmount.txt"},
    {202, "objects/ship_turret.txt"},
};
// Five entries, so five template slots.
constexpr int SDSH_PART_MESHES = sizeof sdsh_part_meshes / sizeof sdsh_part_meshes[0];
// Filled once by sdsh_init and handed out by pointer from sdsh_part_template.
SDT_poly_def sdsh_part_templates[SDSH_PART_MESHES];

// Lathed by both canopy builders and then merged into sd_scratch_poly, so its contents are only
// meaningful until the next canopy is built.
SDT_poly_def sdsh_canopy_piece; // the canopy is built apart, then merged into the cockpit

// The length a stacked part adds, zero for an absent one.
float sdsh_len_if(const SDT_cylinder_def &c)
{
    // Used where optional sections are summed into a z position, so an absent section moves
    // nothing.
    return sdsh_cyl_present(&c) ? c.length : 0.0f;
}

// Every lathed or winged piece takes this value as its texture; sdsh_create_ship_from_temp sets it
// from the chosen skin before any piece is built.
uint32_t sdsh_colour(const SDSHT_ship_temp *temp)
{
    return temp->colour_scheme;
}

// Lathes a cylinder block into the scratch piece with the design's texture.
void sdsh_lathe(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl)
{
    // Overwrites the block's own texture, so the stored template never decides the colour.
    cyl->texture = sdsh_colour(temp);
    // The result replaces whatever sd_scratch_poly held. Callers must copy it into the composite
    // before anything else lathes into the scratch piece.
    sd_create_distorted_cylinder(&sd_scratch_poly, cyl);
}

// Registers a cylinder part from its block at the block's position.
uint32_t sdsh_register_cyl(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl, uint32_t type)
{
    float pos[3];
    // The position must already be in the block's position words, because sdsh_register_comp
    // copies it into the component.
    sdsh_get_cyl_pos(cyl, pos);
    // The block's reserved2 word receives the new index and reserved3 supplies the initial maximum
    // damage. The cylinder's radius becomes the component size.
    return sdsh_register_comp(temp, type, SDSH_NO_MODEL, cyl->reserved3, &cyl->reserved2, pos,
                              cyl->radius);
}

uint32_t sdsh_register_wing(SDSHT_ship_temp *temp, SDT_wing_def *wing, uint32_t type)
{
    float pos[3];
    sdsh_get_wing_pos(wing, pos);
    // Same as the cylinder case, with the wing's reserved1 word receiving the index, reserved2
    // giving the damage and the wing radius as size.
    return sdsh_register_comp(temp, type, SDSH_NO_MODEL, wing->reserved2, &wing->reserved1, pos,
                              wing->radius);
}

// Steps 7 and 8 of the rebuild: one fuselage section with its heavy mount and turrets.
void sdsh_build_fuselage(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl, float z)
{
    // An absent section yields no component and leaves the composite untouched.
    if (!sdsh_cyl_present(cyl))
        return;
    sdsh_lathe(temp, cyl);
    // Textured by hull row temp->style before it is copied into the composite, so the mounts
    // appended later keep their own coordinates.
    sd_map_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, sdsh_hull_text_rects,
                       temp->style);
    // The position is set before registration, which reads it. Here z is the section's far end.
    sdsh_set_cyl_pos(cyl, 0.0f, 0.0f, z);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    // The mounts take the new index, so they must come after registration and before
    // sdsh_finish_comp turns the composite into the model.
    uint32_t index = sdsh_register_cyl(temp, cyl, 4);
    sdshwp_add_heavy_mount(temp, cyl, &sd_comp_poly, index);
    sdshwp_add_hull_turrets(temp, cyl, &sd_comp_poly, index);
    // Builds the model from the composite with 20 bounding spheres.
    sdsh_finish_comp(temp, index, 20);
}

// A plain cylinder part: lathed, placed, registered and finished.
uint32_t sdsh_build_plain(SDSHT_ship_temp *temp, SDT_cylinder_def *cyl, uint32_t type, float x,
                          float y, float z)
{
    // Leaves the composite open and returns the index. The caller may append more pieces, such as
    // the bridge top or the tail gun mount, and must call sdsh_finish_comp itself.
    sdsh_lathe(temp, cyl);
    sdsh_set_cyl_pos(cyl, x, y, z);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    return sdsh_register_cyl(temp, cyl, type);
}

// Step 9: the retro engine pair takes the models built for it; no model of its own.
void sdsh_build_retros(SDSHT_ship_temp *temp)
{
    SDSHT_retro_engine &r0 = temp->retros[0];
    // Only retros[0] is lathed. Its model and radius are then shared by the mirrored retro through
    // the struct copy below.
    sdshen_create_retro_engine_poly(temp, r0.radius, r0.length, &r0.model_radius, &r0.model);
    const SDT_cylinder_def &f1 = temp->fuselage1;
    float x = f1.mid_x;
    // The front end of fuselage1, without the sdsh_len_if helper. For example, length 40, z_offset
    // 10 and start_z -5 give z = 45.
    float z = f1.length + temp->z_offset - std::fabs(f1.start_z);
    // Each present section among fuselage2 and fuselage3 pushes z forward by its length and
    // replaces x with its own mid_x. Fuselage4 is not counted.
    if (sdsh_cyl_present(&temp->fuselage2)) {
        x = temp->fuselage2.mid_x;
        z += temp->fuselage2.length;
    }
    if (sdsh_cyl_present(&temp->fuselage3)) {
        x = temp->fuselage3.mid_x;
        z += temp->fuselage3.length;
    }
    r0.pos[0] = x + r0.offset[0];
    r0.pos[1] = 0.0f + r0.offset[1];
    r0.pos[2] = z + r0.offset[2];
    // Pass 0 registers retros[0] as it stands. Pass 1 copies it with x negated, so offset x 12
    // yields retros at 12 and -12.
    for (int k = 0; k < 2; ++k) {
        SDSHT_retro_engine &r = temp->retros[k];
        if (k == 1) {
            r = r0;
            r.pos[0] = -r.pos[0];
        }
        // Each retro is one type 102 component with the shared model, plus a type 142 flame at the
        // same point that uses thrust_ids[1]. The flame has no damage, no index out and size 0.
        sdsh_register_comp(temp, 102, r.model, r.max_damage, &r.comp, r.pos, r.model_radius);
        uint32_t flame = sdsh_register_comp(temp, 142, temp->thrust_ids[1], 0, nullptr, r.pos,
                                            0.0f);
        // SDSH_ABSENT means the component list was full; there is then no flame to scale.
        if (flame != SDSH_ABSENT)
            temp->design.comps[flame].scale = r.radius;
    }
}

void sdsh_build_cockpit(SDSHT_ship_temp *temp)
{
    SDT_cylinder_def *c = &temp->cockpit;
    if (!sdsh_cyl_present(c))
        return;
    // The cockpit's far end: fuselage1, neck and cockpit lengths plus z_offset, and the lengths of
    // fuselage2 and fuselage3 when present. Fuselage4 is not counted.
    float z = temp->fuselage1.length + temp->neck.length + temp->z_offset + c->length +
              sdsh_len_if(temp->fuselage2) + sdsh_len_if(temp->fuselage3);
    // The cockpit must be lathed first, because each canopy builder merges its piece into
    // sd_scratch_poly.
    sdsh_lathe(temp, c);
    // Type 1 uses the stored standard canopy and type 2 the stored alternative. Any other value
    // recomputes the standard shape from the cockpit block before building it.
    if (temp->canopy.type == 1) {
        sdsh_create_canopy(temp);
    } else if (temp->canopy.type == 2) {
        sdsh_create_alt_canopy(temp);
    } else {
        sdsh_set_canopy_defaults(temp);
        sdsh_create_canopy(temp);
    }
    // The y comes from the neck's shift_y. sdsh_create_ship_from_temp later reads this same
    // position for the design's cockpit point.
    sdsh_set_cyl_pos(c, 0.0f, temp->neck.shift_y, z);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    uint32_t index = sdsh_register_cyl(temp, c, 6);
    // Ship types 42 to 44 are the battleships that sdsh_run_generator routes to the winged and
    // rotor battleship builders. Only they get a heavy mount on the cockpit.
    if (temp->ship_type >= 42 && temp->ship_type <= 44)
        sdshwp_add_heavy_mount(temp, c, &sd_comp_poly, index);
    sdshwp_add_hull_turrets(temp, c, &sd_comp_poly, index);
    sdsh_finish_comp(temp, index, 20);
}

void sdsh_build_bridge(SDSHT_ship_temp *temp)
{
    SDT_cylinder_def *b = &temp->bridge;
    if (!sdsh_cyl_present(b))
        return;
    const SDSHT_ship_temp &t = *temp;
    float y, z;
    // Type 4, the plain battleship, places the bridge a quarter of the way along fuselage4 after
    // all three earlier sections. Every other type places it a quarter along fuselage1; for
    // example, z_offset 0 and length 40 give z = 10.
    if (t.ship_type == 4) {
        // The bridge sits at 0.8 of the section's mid_y_low, negated.
        y = -(t.fuselage4.mid_y_low * 0.8f);
        z = t.z_offset + t.fuselage1.length + t.fuselage2.length + t.fuselage3.length +
            t.fuselage4.length * 0.25f;
    } else {
        y = -(t.fuselage1.mid_y_low * 0.8f);
        z = t.z_offset + t.fuselage1.length * 0.25f;
    }
    // The top goes into the composite after the bridge and becomes part of its model.
    uint32_t index = sdsh_build_plain(temp, b, 9, 0.0f, y, z);
    // The top lathes into sd_scratch_poly again. That only works because sdsh_build_plain has
    // already copied the bridge into the composite.
    sdsh_add_bridge_top(temp);
    sdsh_finish_comp(temp, index, 20);
}

// The rotor and flapping-wing component types by ship type: ROTOR1, its mirror, ROTOR2, its
// mirror.
void sdsh_rotor_types(uint32_t ship_type, uint32_t types[4])
{
    // Each row lists ROTOR1, its mirror, ROTOR2 and its mirror. Row 4, the fallback, repeats row
    // 1.
    static constexpr uint32_t table[5][4] = {
        {20, 20, 21, 21}, {20, 20, 22, 22}, {23, 24, 24, 23}, {23, 24, 25, 26}, {20, 20, 22, 22}};
    // Types not listed fall to row 4. Type 36 picks row 2, so ROTOR1 gets 23, its mirror 24,
    // ROTOR2 24 and its mirror 23.
    int row = 4;
    switch (ship_type) {
    case 17: case 18: case 30: case 32: case 33: case 43:
        row = 0;
        break;
    case 19: case 20: case 31: case 34: case 35: case 44:
        row = 1;
        break;
    case 21: case 22: case 36: case 37: case 23: case 24: case 38: case 39:
        row = 2;
        break;
    case 28: case 29: case 40: case 41:
        row = 3;
        break;
    default:
        break;
    }
    // Copies all four entries, so the caller's array must hold four.
    std::memcpy(types, table[row], sizeof table[row]);
}

bool sdsh_wing_kind(const SDSHT_engine &e)
{
    // A wing-carried engine is any present kind of 50 or more. Such engines are placed by the wing
    // builders, not the hull pass.
    return e.kind != SDSH_ABSENT && e.kind >= 50;
}

bool sdsh_hull_kind(const SDSHT_engine &e)
{
    // Only compares against 50, with no separate test for SDSH_ABSENT.
    return e.kind < 50;
}

// One wing of a pair with the engine cluster it carries, if any: the cluster is built first at
// the origin so that it stands before the wing in the component list, then moved onto the wing.
void sdsh_build_wing(SDSHT_ship_temp *temp, SDT_wing_def *wing, uint32_t type, float x, float y,
                     float z, SDSHT_engine *engine, bool *placed)
{
    // An engine is carried only when one is offered, its flag is still false and it is a wing
    // kind. A null engine short-circuits before the flag is read.
    bool carry = engine && !*placed && sdsh_wing_kind(*engine);
    if (carry) {
        // The cluster is built at the origin with its mount end at 0, so sdshen_add_wing_engine
        // can later move it onto the wing.
        engine->pos[0] = engine->pos[1] = engine->pos[2] = 0.0f;
        engine->mount_end_z = 0.0f;
        sdshen_create_engine(engine, temp);
    }
    wing->texture = sdsh_colour(temp);
    // Lathing the wing replaces sd_scratch_poly, which is why the engine cluster has to be created
    // before this line.
    sd_create_wing(&sd_scratch_poly, wing);
    sd_map_text_coords(sd_scratch_poly.face_count, sd_scratch_poly.faces, sdsh_hull_text_rects,
                       temp->style);
    // Set before registration, which copies the position into the component.
    sdsh_set_wing_pos(wing, x, y, z);
    sdsh_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    uint32_t index = sdsh_register_wing(temp, wing, type);
    sdsh_add_wing_gun_mount(temp, wing, &sd_comp_poly, index);
    sdsh_finish_comp(temp, index, 20);
    // The wing piece is still the composite's first piece: the mounts were appended after it and
    // the conversion only adds vertices.
    if (carry) {
        *placed = true;
        // Marks the engine placed before attaching it, so no later wing in the same rebuild can
        // carry it again.
        sdshen_add_wing_engine(temp, wing, engine, &sd_comp_poly);
    }
}

// A wing pair whose mirror is a copy of the first wing (rotors, flapping and fin-mounted wings).
void sdsh_build_wing_pair(SDSHT_ship_temp *temp, int block, const uint32_t types[2],
                          const float pos[3], int engine1, int engine2, bool placed[5])
{
    // The mirror block directly follows the first, so block + 1 must be a valid wing index.
    SDT_wing_def *w = &temp->wings[block];
    SDT_wing_def *m = &temp->wings[block + 1];
    sdsh_build_wing(temp, w, types[0], pos[0], pos[1], pos[2], &temp->engines[engine1],
                    &placed[engine1]);
    *m = *w;
    m->mirror = 1;
    // Mirrored only in x; y and z are shared. Each wing is offered its own engine slot and flag.
    sdsh_build_wing(temp, m, types[1], -pos[0], pos[1], pos[2], &temp->engines[engine2],
                    &placed[engine2]);
}

// The engine block a fixed wing carries: the first choice when it is a wing kind not yet
// placed, else the second when that is; none otherwise.
SDSHT_engine *sdsh_pick_engine(SDSHT_ship_temp *temp, int first, int second, bool placed[5],
                               bool **flag)
{
    // A negative choice is skipped, so passing -1 as the second leaves a single candidate.
    for (int e : {first, second}) {
        if (e >= 0 && !placed[e] && sdsh_wing_kind(temp->engines[e])) {
            *flag = &placed[e];
            return &temp->engines[e];
        }
    }
    return nullptr;
}

void sdsh_build_fixed_pair(SDSHT_ship_temp *temp, int block, uint32_t type, int e1a, int e1b,
                           int e2a, int e2b, bool placed[5])
{
    const SDT_cylinder_def &f1 = temp->fuselage1;
    // Seven-eighths of fuselage1's mid_x; mid_x 16 gives x = 14, and the mirror sits at -14.
    float x = f1.mid_x - f1.mid_x / 8.0f;
    // The front end of fuselage1, computed as in the retro placement, plus fuselage2's length when
    // present.
    float z = f1.length + temp->z_offset - std::fabs(f1.start_z) + sdsh_len_if(temp->fuselage2);
    SDT_wing_def *w = &temp->wings[block];
    SDT_wing_def *m = &temp->wings[block + 1];
    // A target for the flag pointer when no engine is picked. sdsh_build_wing never reads it then,
    // since the null engine short-circuits.
    bool unused = true;
    bool *flag = &unused;
    SDSHT_engine *e = sdsh_pick_engine(temp, e1a, e1b, placed, &flag);
    sdsh_build_wing(temp, w, type, x, 0.0f, z + w->fin_z, e, flag);
    // Unlike sdsh_build_wing_pair, the mirror keeps its own stored parameters and only gains the
    // mirror flag. Each wing adds its own fin_z.
    m->mirror = 1;
    // Reset so that a failed second pick leaves the dummy, not the first wing's engine flag.
    flag = &unused;
    e = sdsh_pick_engine(temp, e2a, e2b, placed, &flag);
    sdsh_build_wing(temp, m, type, -x, 0.0f, z + m->fin_z, e, flag);
}

void sdsh_build_gear(SDSHT_ship_temp *temp)
{
    const SDT_cylinder_def &f1 = temp->fuselage1;
    float point[3] = {f1.mid_x * 0.7f, f1.mid_y_low * 0.8f,
                      f1.length + temp->z_offset - f1.length * 0.1f - std::fabs(f1.start_z)};
    // A gear pair is built only when its first block's present word is 0.
    if (temp->gear[0].present == 0) {
        // The front pair is pushed forward by fuselage2's length when that section exists.
        float front[3] = {point[0], point[1], point[2] + sdsh_len_if(temp->fuselage2)};
        // The front pair fills design gear 0 from gear blocks 0 and 1; the rear pair fills design
        // gear 1 from blocks 2 and 3.
        sdsh_create_undercarriage_from_temp(temp, &temp->design.gear[0], 0, front,
                                            &temp->gear[0], &temp->gear[1]);
    }
    if (temp->gear[2].present == 0)
        sdsh_create_undercarriage_from_temp(temp, &temp->design.gear[1], 3, point,
                                            &temp->gear[2], &temp->gear[3]);
}

// The generator of a ship type; any type outside the table is built as a small fighter.
void sdsh_run_generator(SDSHT_ship_temp *temp)
{
    // Several types share a generator; for instance 3, 11 and 12 all build the atmospheric
    // freighter. A value outside every case, such as 45, reaches the fighter after the switch.
    switch (temp->ship_type) {
    case 2:
        sdsh_create_freighter(temp);
        return;
    case 6:
        sdsh_create_train(temp);
        return;
    case 7:
        sdsh_create_triple_hull_freighter(temp);
        return;
    case 3: case 11: case 12:
        sdsh_create_atmos_freighter(temp);
        return;
    case 5: case 13:
        sdsh_create_tailed_atmos_freighter(temp);
        return;
    case 17: case 18: case 19: case 20:
        sdsh_create_rotor_fighter(temp);
        return;
    case 32: case 33: case 34: case 35:
        sdsh_create_rotor_freighter(temp);
        return;
    case 21: case 22: case 23: case 24:
        sdsh_create_flap_wing_fighter(temp);
        return;
    case 36: case 37: case 38: case 39:
        sdsh_create_flap_wing_freighter(temp);
        return;
    case 28: case 29:
        sdsh_create_joint_flap_fighter(temp);
        return;
    case 40: case 41:
        sdsh_create_joint_flap_freighter(temp);
        return;
    case 43: case 44:
        sdsh_create_rotor_battleship(temp);
        return;
    case 30: case 31:
        sdsh_create_triple_hull_rotor_freighter(temp);
        return;
    case 4:
        sdsh_create_battleship(temp);
        return;
    case 42:
        sdsh_create_winged_battleship(temp);
        return;
    case 1: case 10:
        sdsh_create_tailed_fighter(temp);
        return;
    case 14: case 15: case 16:
        sdsh_create_fin_wing_fighter(temp);
        return;
    case 25: case 26: case 27:
        sdsh_create_fin_wing_freighter(temp);
        return;
    case 0: case 8: case 9:
        sdsh_create_fighter(temp);
        return;
    default:
        break;
    }
    sdsh_create_fighter(temp);
}

} // namespace

/*
==================
sdsh_start_composite / sdsh_register_comp / sdsh_finish_comp

Finishing a component: the composite is emptied, the piece added, the component registered, the
mounts appended, and the composite turned into the component's model.
==================
*/
void sdsh_start_composite()
{
    // Only the counts are reset; the storage is reused by the next component.
    sd_comp_poly.vertex_count = 0;
    sd_comp_poly.face_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
}

uint32_t sdsh_register_comp(SDSHT_ship_temp *temp, uint32_t type, uint32_t model,
                            uint32_t initial_max_damage, uint32_t *index_out, const float *pos,
                            float size)
{
    SDSHT_ship_design &d = temp->design;
    // A full list logs and returns SDSH_ABSENT without touching any component. The count never
    // passes SDSH_MAX_COMPS.
    if (d.comp_count >= static_cast<uint32_t>(SDSH_MAX_COMPS)) {
        LOG_ERROR("Too many Ship Components : type %u", type);
        return SDSH_ABSENT;
    }
    // The index is the count before the increment, so components are numbered densely in the order
    // they are registered.
    uint32_t index = d.comp_count;
    // index_out may be null, as for the retro flames.
    sdsh_add_ship_comp(&d.comps[index], type, model, initial_max_damage, index, index_out, pos,
                       size);
    d.comp_count++;
    return index;
}

void sdsh_finish_comp(SDSHT_ship_temp *temp, uint32_t index, uint32_t spheres)
{
    // Also covers an index from a failed registration.
    if (index >= temp->design.comp_count)
        return;
    SDSHT_ship_comp &c = temp->design.comps[index];
    // The model slot is emptied and then filled from the whole current composite. Every piece
    // appended since sdsh_start_composite ends up in this one model.
    c.model = SDSH_NO_MODEL;
    sd_create_split_d3d_structure(&c.model, &sd_comp_poly);
    sd_create_bounding_spheres(c.model, spheres);
}

/*
==================
sdsh_add_ship_comp

Fills one component; the caller counts it. Only the low 16 bits of the initial maximum damage
are kept.
==================
*/
void sdsh_add_ship_comp(SDSHT_ship_comp *comp, uint32_t type, uint32_t model,
                        uint32_t initial_max_damage, uint32_t index, uint32_t *index_out,
                        const float *pos, float size)
{
    // Written first, so a caller's block knows its index even before the caller receives the
    // return value.
    if (index_out)
        *index_out = index;
    std::memcpy(comp->pos, pos, sizeof comp->pos);
    // Scale starts at 1; sdsh_build_retros overrides it for flames.
    comp->scale = 1.0f;
    comp->model = model;
    comp->type = type;
    comp->damage = 0;
    // For example, 70000 is stored as 70000 & 0xFFFF = 4464.
    comp->max_damage = initial_max_damage & 0xFFFFu;
    comp->angle[0] = comp->angle[1] = comp->angle[2] = 0;
    comp->size = size;
}

/*
==================
sdsh_part_template

The part meshes the mount and gear builders copy; nullptr for an unknown code.
==================
*/
const SDT_poly_def *sdsh_part_template(uint32_t code)
{
    // A linear search over the five entries. Code 201 returns slot 3; a code not in the table
    // returns nullptr.
    for (int i = 0; i < SDSH_PART_MESHES; ++i)
        if (sdsh_part_meshes[i].code == code)
            return &sdsh_part_templates[i];
    return nullptr;
}

/*
==================
sdsh_init

The designer's start-up: the working template reset, every part mesh the builders use, the
design view's start values. A missing part file ends the run
inside the reader.
==================
*/
void sdsh_init()
{
    // The reset already zeroes the count and thrust ids. The loops below also mark every
    // component's model empty, which the reset does not do.
    sdsh_reset_ship_temp(&sdsh_ship_temp);
    sdsh_ship_temp.design.comp_count = 0;
    for (uint32_t &id : sdsh_ship_temp.thrust_ids)
        id = SDSH_ABSENT;
    for (SDSHT_ship_comp &c : sdsh_ship_temp.design.comps)
        c.model = SDSH_NO_MODEL;
    sdsh_ship_type_choice = 0;
    sdsh_texture_choice = 0;
    sd_load_cylinder_profiles(0, 62);
    sd_load_wing_templates();
    // Each mesh is loaded into the slot matching its table entry, under its code.
    for (int i = 0; i < SDSH_PART_MESHES; ++i)
        sd_load_poly_template(sdsh_part_meshes[i].file, sdsh_part_meshes[i].code,
                              &sdsh_part_templates[i]);
    sdsh_view_type = SDSH_VIEW_ROTATE;
    sdsh_view_angle[0] = 300;
    sdsh_view_angle[1] = sdsh_view_angle[2] = 0;
    sdsh_animate_rotors = 0;
    sdsh_retract_gear = 1;
    sdsh_gear_extension = 0;
}

/*
==================
sdsh_reset_ship_temp

Marks every block absent, the state every generator starts from.
==================
*/
void sdsh_reset_ship_temp(SDSHT_ship_temp *temp)
{
    SDSHT_ship_design &d = temp->design;
    d.comp_count = 0;
    d.gear[0].present = 0;
    d.gear[1].present = 0;
    for (uint32_t &id : temp->thrust_ids)
        id = SDSH_ABSENT;
    for (SDSHT_engine_part &p : temp->engine_parts)
        p.present = SDSH_ABSENT;
    for (SDSHT_engine &e : temp->engines)
        e.kind = SDSH_ABSENT;
    for (SDSHT_gear &g : temp->gear)
        g.present = SDSH_ABSENT;
    for (SDSHT_retro_engine &r : temp->retros)
        r.model = SDSH_NO_MODEL;
    for (SDT_cylinder_def *c : {&temp->fuselage1, &temp->upper_tail, &temp->lower_tail,
                                &temp->neck, &temp->cockpit, &temp->bridge, &temp->fuselage2,
                                &temp->fuselage3, &temp->fuselage4, &temp->spare[0],
                                &temp->spare[1]}) {
        c->type = SDSH_ABSENT;
        // Every listed cylinder gets end mode -1 along with the absent mark. Geometry values are
        // left as they were.
        c->end_mode = -1;
    }
    for (SDT_wing_def &w : temp->wings)
        w.wing_type = SDSH_ABSENT;
    // Every weapon slot is emptied, so sdsh_scale_ship skips them all until weapons are fitted.
    for (SDSHT_weapon_pos &w : d.weapons)
        w.kind = w.row = w.mount = w.weapon = SDSH_NONE16;
}

// A build lathes both engine nozzles and the retro nozzle whether or not the design mounts them;
// one that no component took would stay claimed in its pool after every build and every arrival,
// so it is given back as soon as the parts are in place.
static void sdsh_free_unused_nozzles(SDSHT_ship_temp *temp)
{
    SDSHT_ship_design &d = temp->design;
    // Only the first 100 components are searched.
    uint32_t count = d.comp_count > 100u ? 100u : d.comp_count;
    for (uint32_t *model : {&temp->engine_parts[0].model, &temp->engine_parts[1].model,
                            &temp->retros[0].model}) {
        uint32_t id = *model;
        // Nothing to free when the slot holds no model, the id falls outside the poly table, or
        // the table does not exist.
        if (id == SDSH_NO_MODEL || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
            continue;
        bool used = false;
        // A nozzle stays if any component shows it. Retros and engines register their shared model
        // directly.
        for (uint32_t i = 0; i < count; ++i)
            used = used || d.comps[i].model == id;
        if (used)
            continue;
        // The model's vertex count is zeroed before its table pointer is cleared.
        if (sp_poly_table[id].model) {
            sp_poly_table[id].model->vertex_count = 0;
            sp_poly_table[id].model = nullptr;
        }
        *model = SDSH_NO_MODEL;
    }
}

/*
==================
sdsh_create_ship

A new random design of the "SHIP TYPE" choice in the working template.
==================
*/
void sdsh_create_ship()
{
    LOG_TRACE("Creating Ship");
    SDSHT_ship_temp &t = sdsh_ship_temp;
    t.design.comp_count = 0;
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strcpy(sd_comp_poly.name, "SPACECRAFT COMP");
    sdsh_delete_ship_pd_ids(&t.design);
    // The whole template is wiped after the old ids are deleted. The ship type must therefore be
    // set afterwards.
    std::memset(&t, 0, sizeof t);
    t.ship_type = sdsh_ship_type_choice;
    // The memset left 0 in each model word; they are set back to SDSH_NO_MODEL.
    for (SDSHT_ship_comp &c : t.design.comps)
        c.model = SDSH_NO_MODEL;
    for (int32_t &s : t.design.skin_choices)
        s = -1;
    // Only the first 14 choices get skins, SDSH_FIRST_SKIN_SLOT + 0 through + 13; the rest stay
    // -1.
    for (int i = 0; i < 14; ++i)
        t.design.skin_choices[i] = static_cast<int32_t>(SDSH_FIRST_SKIN_SLOT) + i;
    sdsh_run_generator(&t);
    // Nozzles are freed before scaling, so a freed model is never scaled.
    sdsh_free_unused_nozzles(&t);
    // Scaling comes before the damage and cargo figures, so those see the doubled design.
    sdsh_scale_ship(&t, 2.0f);
    sdsh_set_comp_max_damage(&t);
    sdsh_det_cargo_capacity(&t);
    sdsh_report_polygons(&t);
    LOG_TRACE("Created Ship");
}

/*
==================
sdsh_create_ship_from_temp

Rebuilds every model and figure from the template's stored parameters. It draws no random
number, so a design always comes back the same.
==================
*/
void sdsh_create_ship_from_temp(SDSHT_ship_temp *temp)
{
    SDSHT_ship_temp &t = *temp;
    SDSHT_ship_design &d = t.design;
    LOG_TRACE("Creating Ship %s", d.name);
    d.comp_count = 0;
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strcpy(sd_comp_poly.name, "SPACECRAFT");
    sdsh_delete_ship_pd_ids(&d);

    // The choice names one of the 15 ship skin slots; a value past them (the slider keeps 0-14,
    // but the shared word has no other guard) falls back to the first skin rather than naming a
    // texture slot that holds no skin.
    uint32_t choice = sdsh_texture_choice > 14 ? 0 : sdsh_texture_choice;
    t.colour_scheme = sd_texture_ref(&bm_textures[SDSH_FIRST_SKIN_SLOT + choice]);
    d.skin = SDSH_FIRST_SKIN_SLOT + choice;
    for (SDSHT_weapon_pos &w : d.weapons)
        w.kind = w.row = w.mount = w.weapon = SDSH_NONE16;
    d.style = t.style;
    // Must run before sdsh_build_retros, whose flames use thrust_ids[1].
    sdshen_set_thrust_ids(&t);

    std::strcpy(sd_comp_poly.name, "ENGINES");
    // Both engine nozzles are lathed whether or not a component will use them;
    // sdsh_free_unused_nozzles later releases any that none took.
    for (SDSHT_engine_part &p : t.engine_parts)
        sdshen_create_engine_poly(&t, p.radius, p.length, &p.model_radius, &p.model);
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strcpy(sd_comp_poly.name, "SPACECRAFT");

    const float Z = t.z_offset;
    SDSHT_engine *e = t.engines;
    if (sdsh_hull_kind(e[0])) {
        e[0].pos[2] = Z;
        e[0].mount_end_z = Z;
        // Types 4 and 7, the battleship and the triple-hull freighter, extend the mount end by 30.
        // Types 5 and 13 extend it by 15.
        if (t.ship_type == 4 || t.ship_type == 7)
            e[0].mount_end_z += 30.0f;
        if (t.ship_type == 5 || t.ship_type == 13)
            e[0].mount_end_z += 15.0f;
        // Kind 10 sits 2.5 behind z_offset.
        if (e[0].kind == 10)
            e[0].pos[2] -= 2.5f;
        sdshen_create_engine(&e[0], &t);
    }
    if (sdsh_hull_kind(e[1])) {
        // Engine 1 copies engine 0's finished position and mount end, then gets kind + 10 and
        // negated x. Kind 3 at x 8 becomes kind 13 at x -8.
        e[1] = e[0];
        e[1].kind = e[0].kind + 10;
        e[1].pos[0] = -e[0].pos[0];
        sdshen_create_engine(&e[1], &t);
    }
    if (sdsh_hull_kind(e[2])) {
        // Engine 2 starts at z_offset but keeps its stored x and y and the usual mount end.
        e[2].pos[2] = Z;
        e[2].mount_end_z = Z;
        sdshen_create_engine(&e[2], &t);
    }

    // Each section is placed at its far end. With Z 10 and lengths 40 and 20, fuselage1 sits at 50
    // and fuselage2 at 70.
    float z = Z + t.fuselage1.length;
    sdsh_build_fuselage(&t, &t.fuselage1, z);
    // z grows by each section's stored length before the call, even for an absent section.
    z += t.fuselage2.length;
    sdsh_build_fuselage(&t, &t.fuselage2, z);
    z += t.fuselage3.length;
    sdsh_build_fuselage(&t, &t.fuselage3, z);
    z += t.fuselage4.length;
    sdsh_build_fuselage(&t, &t.fuselage4, z);

    // Type 6, the train, gets no retros.
    if (t.ship_type != 6)
        sdsh_build_retros(&t);

    if (sdsh_cyl_present(&t.neck)) {
        float nz = t.fuselage1.length + Z + t.neck.length + sdsh_len_if(t.fuselage2) +
                   sdsh_len_if(t.fuselage3);
        // Type 5. The neck is finished with nothing appended.
        uint32_t index = sdsh_build_plain(&t, &t.neck, 5, 0.0f, 0.0f, nz);
        sdsh_finish_comp(&t, index, 20);
    }
    sdsh_build_cockpit(&t);
    float flip = t.tail_flip ? -1.0f : 1.0f;
    if (sdsh_cyl_present(&t.upper_tail)) {
        // The upper tail is type 7, at z = Z. Its y is the bend offset, negated when tail_flip is
        // set.
        uint32_t index = sdsh_build_plain(&t, &t.upper_tail, 7, 0.0f,
                                          flip * t.upper_tail.bend_x_offset, Z);
        sdsh_finish_comp(&t, index, 20);
    }
    if (sdsh_cyl_present(&t.lower_tail)) {
        // The lower tail is type 8. Its y is twice the upper tail's bend offset, not its own, and
        // its z is its own length past Z.
        uint32_t index = sdsh_build_plain(&t, &t.lower_tail, 8, 0.0f,
                                          flip * 2.0f * t.upper_tail.bend_x_offset,
                                          t.lower_tail.length + Z);
        sdshwp_add_tail_gun_mount(&t, &t.lower_tail, &sd_comp_poly, index);
        sdsh_finish_comp(&t, index, 20);
    }
    sdsh_build_bridge(&t);
    sdsh_build_gear(&t);

    // Stays at the origin when there is no fin or its position cannot be found. The fin-mounted
    // pair then hangs at its fin_z alone.
    float fin_root[3] = {0.0f, 0.0f, 0.0f};
    SDT_wing_def *fin = &t.wings[SDSH_W_FIN];
    if (sdsh_wing_present(fin)) {
        // The fin is built with its position cleared and only then given its real place.
        sdsh_set_wing_pos(fin, 0.0f, 0.0f, 0.0f);
        fin->texture = sdsh_colour(&t);
        sd_create_wing(&sd_scratch_poly, fin);
        sdsh_set_wing_pos(fin, 0.0f, 0.0f, Z + fin->fin_z);
        sdsh_start_composite();
        sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
        uint32_t index = sdsh_register_wing(&t, fin, 18);
        // Reads the fin's vertices from the composite before sdsh_finish_comp converts it.
        sdsh_det_fin_wing_pos(&t, fin, fin_root, &sd_comp_poly);
        sdsh_finish_comp(&t, index, 20);
    }

    // One flag per engine slot. Engine 0 is never offered to any wing here; slots 1 to 4 are
    // shared by all pairs, so the first to take one keeps it.
    bool placed[5] = {};
    uint32_t rotor[4];
    sdsh_rotor_types(t.ship_type, rotor);
    if (sdsh_wing_present(&t.wings[SDSH_W_ROTOR1])) {
        const float pos[3] = {0.0f, 0.0f, t.wings[SDSH_W_ROTOR1].fin_z + Z};
        sdsh_build_wing_pair(&t, SDSH_W_ROTOR1, &rotor[0], pos, 1, 2, placed);
    }
    if (sdsh_wing_present(&t.wings[SDSH_W_ROTOR2])) {
        // Types 28, 29, 40 and 41 are the joint-flap designs. Their ROTOR2 pair hangs at ROTOR1's
        // span, so span 30 puts it at x 30 and -30.
        bool jointed = t.ship_type == 28 || t.ship_type == 29 || t.ship_type == 40 ||
                       t.ship_type == 41;
        const float pos[3] = {jointed ? t.wings[SDSH_W_ROTOR1].span : 0.0f, 0.0f,
                              t.wings[SDSH_W_ROTOR2].fin_z + Z};
        sdsh_build_wing_pair(&t, SDSH_W_ROTOR2, &rotor[2], pos, 3, 4, placed);
    }
    if (sdsh_wing_present(&t.wings[SDSH_W_FIN_MOUNTED])) {
        const float pos[3] = {fin_root[0], fin_root[1],
                              fin_root[2] + t.wings[SDSH_W_FIN_MOUNTED].fin_z};
        const uint32_t types[2] = {19, 19};
        // Offered engines 3 and 4 as ROTOR2 is; an engine already taken there stays where it is.
        sdsh_build_wing_pair(&t, SDSH_W_FIN_MOUNTED, types, pos, 3, 4, placed);
    }
    if (sdsh_wing_present(&t.wings[SDSH_W_UPPER]))
        sdsh_build_fixed_pair(&t, SDSH_W_UPPER, 10, 1, 3, 2, 4, placed);
    if (sdsh_wing_present(&t.wings[SDSH_W_LOWER]))
        sdsh_build_fixed_pair(&t, SDSH_W_LOWER, 11, 3, -1, 4, -1, placed);

    // The radius is measured before scaling. sdsh_scale_ship then doubles the copy stored in the
    // design.
    sdsh_det_ship_radius(&t);
    d.radius = t.radius;
    sdsh_free_unused_nozzles(&t);
    sdsh_scale_ship(&t, 2.0f);
    sdshwp_fit_ship_weapons(&d, 3);
    // Every component starts the rebuilt design undamaged.
    for (uint32_t i = 0; i < d.comp_count; ++i)
        d.comps[i].damage = 0;
    sdsh_report_polygons(&t);
    sdsh_set_comp_max_damage(&t);
    sdsh_det_cargo_capacity(&t);

    // Left unscaled: the docking code reads them as they are.
    if (!sdsh_cyl_present(&t.cockpit)) {
        float p[3];
        sdsh_get_cyl_pos(&t.fuselage1, p);
        // Without a cockpit, the point is fuselage1's stored far end on the axis.
        d.cockpit[0] = 0.0f, d.cockpit[1] = 0.0f, d.cockpit[2] = p[2];
    } else {
        float p[3];
        sdsh_get_cyl_pos(&t.cockpit, p);
        // With a cockpit, it is the cockpit block's position, shifted up or down by the neck's
        // shift_y.
        d.cockpit[0] = 0.0f, d.cockpit[1] = t.neck.shift_y, d.cockpit[2] = p[2];
    }
}

/*
==================
sdsh_det_ship_radius

The farthest solid vertex from the design origin, into the template's radius.
==================
*/
void sdsh_det_ship_radius(SDSHT_ship_temp *temp)
{
    float radius = 0.0f;
    const SDSHT_ship_design &d = temp->design;
    for (uint32_t i = 0; i < d.comp_count && i < static_cast<uint32_t>(SDSH_MAX_COMPS); ++i) {
        const SDSHT_ship_comp &c = d.comps[i];
        // Types 140 and up, such as the type 142 retro flames, are skipped, as are components
        // whose model is missing from the poly table.
        if (c.type >= 140 || c.model >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
            !sp_poly_table || !sp_poly_table[c.model].model)
            continue;
        SPT_d3d_poly_def *m = sp_poly_table[c.model].model;
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k) {
            // Only the component's position offsets the vertex. A vertex at (3, 4, 0) in a
            // component at the origin gives 5.
            float x = c.pos[0] + v[k].x, y = c.pos[1] + v[k].y, z = c.pos[2] + v[k].z;
            float r = std::sqrt(x * x + y * y + z * z);
            if (r > radius)
                radius = r;
        }
    }
    temp->radius = radius;
}

/*
==================
sdsh_scale_ship

Scales a built design. Components share models (every engine shows one nozzle), so each model
is marked while scaled and scaled once.
==================
*/
void sdsh_scale_ship(SDSHT_ship_temp *temp, float factor)
{
    SDSHT_ship_design &d = temp->design;
    // At most the first 100 components are scaled.
    uint32_t count = d.comp_count > 100u ? 100u : d.comp_count;
    for (uint32_t i = 0; i < count; ++i) {
        SDSHT_ship_comp &c = d.comps[i];
        // Positions and sizes scale per component, even when the model is shared.
        for (float &p : c.pos)
            p *= factor;
        c.size *= factor;
        if (c.model >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table ||
            !sp_poly_table[c.model].model)
            continue;
        // The flame working copies are every ship's, refilled before each draw: scaling them
        // with each design would compound.
        bool shared = false;
        for (uint32_t id : sd_thrust_pd_ids)
            shared = shared || id == c.model;
        SPT_d3d_poly_def *m = sp_poly_table[c.model].model;
        // Bit 0x80 marks a model already scaled in this call. With two engines sharing one nozzle
        // and factor 2, the nozzle doubles once rather than quadrupling.
        if (shared || (m->cleared & 0x80))
            continue;
        m->cleared |= 0x80;
        D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k) {
            v[k].x *= factor;
            v[k].y *= factor;
            v[k].z *= factor;
        }
        m->radius *= factor;
        for (uint32_t s = 0; s < m->sphere_count && s < static_cast<uint32_t>(SP_MAX_SPHERES); ++s)
            m->spheres[s].radius *= factor;
        // Keeps the static vertex buffer in step with the scaled vertices.
        if (m->use_static_vb && m->static_vb)
            d3d_copy_vert_to_vb(static_cast<HostObject *>(m->static_vb), m->vertex_count, v);
    }
    // Clears only the marker bit on every model, so the next scaling finds none marked.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = d.comps[i].model;
        if (id < static_cast<uint32_t>(SP_POLY_TABLE_SIZE) && sp_poly_table &&
            sp_poly_table[id].model)
            sp_poly_table[id].model->cleared &= 0x7F;
    }
    // Only filled weapon slots are moved.
    for (SDSHT_weapon_pos &w : d.weapons)
        if (w.kind != SDSH_NONE16)
            for (float &p : w.pos)
                p *= factor;
    // sdsh_create_ship_from_temp rewrites the cockpit point after this call.
    for (float &p : d.cockpit)
        p *= factor;
    d.radius *= factor;
    for (SDSHT_gear_state &g : d.gear) {
        g.upper_length *= factor;
        g.lower_length *= factor;
    }
}

/*
==================
sdsh_set_canopy_defaults / sdsh_set_alt_canopy_defaults

The canopy's shape from the cockpit block.
==================
*/
void sdsh_set_canopy_defaults(SDSHT_ship_temp *temp)
{
    const SDT_cylinder_def &c = temp->cockpit;
    SDSHT_canopy &k = temp->canopy;
    k.offset[0] = 0.0f;
    // For a cockpit of length 20, mid_y_low 10 and mid_x 8, the offset is (0, -3, -10), the length
    // 10, the height length 13, the width 8 and the height 10.
    k.offset[1] = -(c.mid_y_low * 0.3f);
    k.offset[2] = -(c.length * 0.5f);
    k.length = c.length * 0.5f;
    k.height_length = k.length * 1.3f;
    k.width = c.mid_x;
    k.height = c.mid_y_low;
    k.text_row = 0;
    std::memset(temp->canopy_words, 0, sizeof temp->canopy_words);
}

void sdsh_set_alt_canopy_defaults(SDSHT_ship_temp *temp)
{
    const SDT_cylinder_def &c = temp->cockpit;
    SDSHT_canopy &k = temp->canopy;
    k.offset[0] = 0.0f;
    // The same cockpit gives offset (0, -6, -6.2), length and height length 4, width 5.6 and
    // height 8; height comes from the cockpit's length.
    k.offset[1] = -(c.mid_y_low * 0.6f);
    k.offset[2] = -(c.length * 0.31f);
    k.length = c.mid_y_low * 0.4f;
    k.height_length = c.mid_y_low * 0.4f;
    k.width = c.mid_x * 0.7f;
    k.height = c.length * 0.4f;
    k.text_row = 0;
    std::memset(temp->canopy_words, 0, sizeof temp->canopy_words);
}

namespace {

// Removes count faces from first on, closing the gap.
void sdsh_remove_faces(SDT_poly_def *piece, uint32_t first, uint32_t count)
{
    // A start past the end removes nothing.
    if (first >= piece->face_count)
        return;
    // The count is clamped to the faces that exist. With 70 faces, first 40 and count 40 it
    // becomes 30, nothing is moved and 40 faces remain.
    if (count > piece->face_count - first)
        count = piece->face_count - first;
    std::memmove(&piece->faces[first], &piece->faces[first + count],
                 (piece->face_count - first - count) * sizeof(SDT_poly_face));
    piece->face_count -= count;
}

} // namespace

/*
==================
sdsh_create_canopy

The canopy lathed apart, its opening cut, moved and merged into the cockpit piece.
==================
*/
void sdsh_create_canopy(SDSHT_ship_temp *temp)
{
    const SDSHT_canopy &k = temp->canopy;
    // Zeroed, then given the kit's defaults, so fields set neither here nor by the init start at
    // 0.
    SDT_cylinder_def cyl{};
    sd_init_cylinder_def(&cyl);
    cyl.segments = temp->segments;
    cyl.type = 48;
    cyl.end_mode = 1;
    cyl.start_switch = 1;
    cyl.end_switch = 0;
    cyl.start_x = cyl.mid_x = cyl.end_x = k.width;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = k.height;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = 0.0f;
    cyl.length = k.length;
    cyl.length_ends = k.height_length;
    cyl.length_mid = k.length;
    cyl.text_mode = 1;
    cyl.texture = sdsh_colour(temp);
    sd_create_distorted_cylinder(&sdsh_canopy_piece, &cyl);
    // Guards the division. With 140 faces and 10 segments, f is 14 and faces 56 to 83 are cut.
    if (cyl.segments > 0) {
        uint32_t f = sdsh_canopy_piece.face_count / cyl.segments;
        sdsh_remove_faces(&sdsh_canopy_piece, 4 * f, 2 * f);
    }
    sd_translate_vertices(sdsh_canopy_piece.vertex_count, sdsh_canopy_piece.vertices,
                          k.offset[0], k.offset[1], k.offset[2]);
    // A text_row above 7 maps with row 0.
    sd_map_text_coords(sdsh_canopy_piece.face_count, sdsh_canopy_piece.faces,
                       sdsh_canopy_text_rects, k.text_row > 7 ? 0 : k.text_row);
    // Merged into sd_scratch_poly, which must already hold the lathed cockpit.
    sd_merge_poly_defs(&sd_scratch_poly, &sdsh_canopy_piece);
}

void sdsh_create_alt_canopy(SDSHT_ship_temp *temp)
{
    const SDSHT_canopy &k = temp->canopy;
    SDT_cylinder_def cyl{};
    sd_init_cylinder_def(&cyl);
    cyl.segments = 7;
    cyl.type = 60;
    cyl.end_mode = 0;
    cyl.start_switch = 1;
    cyl.end_switch = 1;
    cyl.start_x = cyl.mid_x = cyl.end_x = k.width;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = k.height;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = k.width;
    cyl.length = cyl.length_ends = cyl.length_mid = k.length;
    cyl.text_mode = 0;
    cyl.rotate[0] = 2700;
    cyl.texture = sdsh_colour(temp);
    sd_create_distorted_cylinder(&sdsh_canopy_piece, &cyl);
    // The segment count is fixed at 7 here. With 70 faces, n is 10: the first 10 are removed, then
    // 10 more are dropped from the end, leaving 50.
    uint32_t n = sdsh_canopy_piece.face_count / 7;
    sdsh_remove_faces(&sdsh_canopy_piece, 0, n);
    if (sdsh_canopy_piece.face_count >= n)
        sdsh_canopy_piece.face_count -= n;
    sd_translate_vertices(sdsh_canopy_piece.vertex_count, sdsh_canopy_piece.vertices,
                          k.offset[0], k.offset[1], k.offset[2]);
    sd_merge_poly_defs(&sd_scratch_poly, &sdsh_canopy_piece);
}

/*
==================
sdsh_add_bridge_top

Built in the kit's shared work cylinder, moved down onto the bridge and appended to the
composite that holds the bridge.
==================
*/
void sdsh_add_bridge_top(SDSHT_ship_temp *temp)
{
    const SDT_cylinder_def &b = temp->bridge;
    // The kit's shared work cylinder is overwritten; anything it held before is lost.
    SDT_cylinder_def &cyl = sd_thrust_cyl;
    sd_init_cylinder_def(&cyl);
    cyl.segments = 10;
    cyl.type = 61;
    cyl.end_mode = 0;
    cyl.start_switch = 1;
    cyl.end_switch = 1;
    // The top is 10% wider and 10% deeper than the bridge but only 0.4 of its upper height. Its
    // length is 0.3 of the bridge's.
    cyl.start_x = cyl.mid_x = cyl.end_x = b.mid_x * 1.1f;
    cyl.start_y_low = cyl.mid_y_low = cyl.end_y_low = b.mid_y_low * 1.1f;
    cyl.start_y_up = cyl.mid_y_up = cyl.end_y_up = b.mid_y_up * 0.4f;
    cyl.length = cyl.length_ends = cyl.length_mid = b.length * 0.3f;
    cyl.text_mode = 0;
    cyl.rotate[0] = 900;
    cyl.texture = sdsh_colour(temp);
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    // Shifted by -0.52 of the bridge length on y. A bridge of length 20 gives a top 6 long, moved
    // by -10.4.
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0.0f,
                          -(b.length * 0.52f), 0.0f);
    // Appended after the bridge, so it joins the bridge's model when the caller finishes the
    // component.
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
}

/*
==================
sdsh_det_fin_wing_pos

Where the fin-mounted wings hang: the middle of two fin vertices, in the design frame.
==================
*/
void sdsh_det_fin_wing_pos(SDSHT_ship_temp *, const SDT_wing_def *fin, float *pos,
                           const SDT_comp_poly_def *comp)
{
    uint32_t a, b;
    // Wing types up to 5 use vertices 8 and 10, and types 6 and 7 use 4 and 6. Any other type logs
    // and leaves pos unchanged.
    if (fin->wing_type <= 5) {
        a = 8, b = 10;
    } else if (fin->wing_type <= 7) {
        a = 4, b = 6;
    } else {
        LOG_ERROR("Unrecognised Wing Type %d", static_cast<int>(fin->wing_type));
        return;
    }
    // A composite too small for the pair also leaves pos unchanged.
    if (b >= comp->vertex_count)
        return;
    float p[3];
    sdsh_get_wing_pos(fin, p);
    // The midpoint is in the fin's frame, so the fin's stored position is added. Vertices (0, 10,
    // 4) and (0, 14, 8) on a fin at (0, 0, 30) give (0, 12, 36).
    pos[0] = (comp->vertices[a].x + comp->vertices[b].x) * 0.5f + p[0];
    pos[1] = (comp->vertices[a].y + comp->vertices[b].y) * 0.5f + p[1];
    pos[2] = (comp->vertices[a].z + comp->vertices[b].z) * 0.5f + p[2];
}

