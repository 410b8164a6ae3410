// Animals built from part meshes: the designer's start-up, building an animal and a planet's
// species, posing from the animation channels, and the spike rows every builder shares.
#include "life/life.h"
#include "geometry/geometry.h"

#include "base/file.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "systems/systems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The record that sdan_create_animal builds when it is given no animal; sdan_init zeroes it and
// sets every part slot's model id to SDAN_FREE_SLOT, so the first build's release pass finds
// nothing to release.
SDANT_animal sdan_design_animal;
// Picks the builder in sdan_create_animal: values 1 to 5 call the type 1 to type 5 builders, and
// any other value calls the type 0 builder; sdan_create_species overwrites it before each species
// build.
uint32_t sdan_body_type = 0;
char sdan_texture_names[SDAN_MAX_TEXTURES][SDAN_TEXTURE_NAME_SIZE];
uint32_t sdan_texture_count = 0;
// Called by sdan_det_radius for each part after that part's world position is reset; while it is
// null, every part is measured at its stored position with no rotation.
void (*sdan_pose_part)(SDANT_design *design, uint32_t part) = nullptr;

// Indexed in step with sdan_piece_codes and sdan_pieces; for a null entry sdan_load_pieces builds
// a sphere only at SDAN_PIECE_SEYE_L, and any other null entry copies whatever the composite still
// holds from the step before.
const char *const sdan_piece_files[SDAN_PIECES] = {
    "objects/animal_body1.txt",   "objects/animal_body2.txt",  "objects/animal_skull1.txt",
    "objects/animal_jaw1.txt",    "objects/animal_uleg1.txt",  "objects/animal_lleg1.txt",
    "objects/animal_cyl1.txt",    "objects/animal_cyl2.txt",   "objects/animal_cyl3.txt",
    "objects/animal_cyl3a.txt",   "objects/animal_foot1.txt",  "objects/animal_foot2.txt",
    "objects/animal_hand1.txt",   "objects/animal_horn1.txt",  "objects/animal_feather1.txt",
    "objects/animal_plate1.txt",  "objects/animal_reye1.txt",  "objects/animal_leye1.txt",
    nullptr,                      nullptr,                     "objects/animal_rmand1.txt",
    "objects/animal_lmand1.txt"};
// Allocated on the first sdan_load_pieces call and kept afterwards; while it is null,
// sdan_create_spikes adds nothing.
SDT_poly_def *sdan_pieces = nullptr;

namespace {

// One code per piece file, in the same order, written into each loaded piece's type field.
constexpr uint32_t sdan_piece_codes[SDAN_PIECES] = {500, 501, 580, 590, 551, 555, 520, 521,
                                                     522, 523, 560, 561, 570, 600, 620, 610,
                                                     601, 600, 602, 603, 611, 610};
constexpr char SDAN_TEXTURE_FOLDER[] = "textures/animals";

// True only for an id that refers to a model still held, meaning neither the free-slot marker nor
// SD_NO_ID; sdan_free_pd_ids releases only these.
bool sdan_model_id(uint32_t id)
{
    return id != SDAN_FREE_SLOT && id != SD_NO_ID;
}

/*
==================
sdan_list_textures

A name too long for the list is skipped, not cut; past 100 names the rest are left out with one
warning.
==================
*/
void sdan_list_textures()
{
    // Resetting the count lets a repeated call rebuild the list from the start instead of
    // appending to it.
    sdan_texture_count = 0;
    bool full = false;
    for (const std::string &file : ut_list_folder(SDAN_TEXTURE_FOLDER, "", ".bmp")) {
        // The table is checked before a slot is written, so the warning appears only when at least
        // one more .bmp file exists after the table is full; exactly SDAN_MAX_TEXTURES files fill
        // it without a warning.
        if (sdan_texture_count >= static_cast<uint32_t>(SDAN_MAX_TEXTURES)) {
            full = true;
            break;
        }
        char *slot = sdan_texture_names[sdan_texture_count];
        // snprintf returns the length the full path would need, so the check below can tell a cut
        // path from a whole one.
        int n = std::snprintf(slot, SDAN_TEXTURE_NAME_SIZE, "%s/%s", SDAN_TEXTURE_FOLDER,
                              file.c_str());
        // A name too long for the row leaves the count unchanged, so the next file writes over the
        // same row.
        if (n < 0 || n >= SDAN_TEXTURE_NAME_SIZE)
            continue;
        ++sdan_texture_count;
    }
    if (full)
        LOG_WARNING("More than %d animal textures : the first %d are used", SDAN_MAX_TEXTURES,
                    SDAN_MAX_TEXTURES);
    ut_diag("\n\nANIMAL TEXTURES");
    for (uint32_t i = 0; i < sdan_texture_count; ++i)
        ut_diag("\n%s", sdan_texture_names[i]);
    ut_diag("\n\n");
}

// Copies the shared composite sd_comp_poly into one piece record; the size check comes before the
// copies because the record's arrays hold SD_PIECE_MAX entries, and a null file name means the
// generated sphere.
void sdan_copy_comp_to_piece(SDT_poly_def *piece, uint32_t code, const char *file)
{
    const SDT_comp_poly_def &c = sd_comp_poly;
    if (c.vertex_count > static_cast<uint32_t>(SD_PIECE_MAX) ||
        c.face_count > static_cast<uint32_t>(SD_PIECE_MAX))
        LOG_FATAL("Animal piece %s has more than %d vertices or faces", file ? file : "sphere",
                  SD_PIECE_MAX);
    piece->type = static_cast<uint8_t>(code);
    piece->vertex_count = c.vertex_count;
    piece->face_count = c.face_count;
    piece->texture = c.texture;
    piece->radius = c.radius;
    // These byte counts come from the composite and are bounded by the check at the top.
    std::memcpy(piece->vertices, c.vertices, c.vertex_count * sizeof c.vertices[0]);
    std::memcpy(piece->faces, c.faces, c.face_count * sizeof c.faces[0]);
}

// May return null; every caller treats null as a channel that plays nothing.
const SDANT_animation *sdan_channel_anim(const SDANT_anim_channel &ch)
{
    return sdan_animation(ch.animation);
}

// Joint j of a channel's frame, or nullptr when the channel plays nothing.
const uint32_t *sdan_joint(const SDANT_anim_channel &ch, uint32_t frame, uint32_t joint)
{
    const SDANT_animation *a = sdan_channel_anim(ch);
    if (!a || joint >= static_cast<uint32_t>(SDAN_JOINTS))
        return nullptr;
    // The frame is wrapped by the size of the frame table, not by the animation's frame count.
    return a->frames[frame % SDAN_MAX_FRAMES][joint];
}

void sdan_copy_angles(uint32_t out[3], const uint32_t *in)
{
    for (int k = 0; k < 3; ++k)
        out[k] = sdan_angle(in[k]);
}

// The animation's frame count capped at the table size, or 0 when the channel has no animation;
// callers use it as the loop length.
uint32_t sdan_frames_used(const SDANT_anim_channel &ch)
{
    const SDANT_animation *a = sdan_channel_anim(ch);
    return a ? std::min(a->frame_count, static_cast<uint32_t>(SDAN_MAX_FRAMES)) : 0;
}

// A pair's second member plays its pairing offset later in the loop.
uint32_t sdan_paired_frame(const SDANT_anim_channel &ch, uint32_t pairing)
{
    // Example: frame 3, pairing offset 4 and 6 frames used give (3 + 4) % 6 = 1; without a
    // pairing, or with 0 frames used, the channel frame is returned unchanged.
    uint32_t f = ch.frame;
    const uint32_t used = sdan_frames_used(ch);
    if (pairing && used > 0)
        f = (f + sdan_channel_anim(ch)->pairing_offset) % used;
    return f;
}

// Poses one part slot: its piece_id picks the family channel, the joint and the output row, and
// part_record picks the member of a pair. A kind outside the listed ranges, or a channel with no
// animation, leaves the slot's angles as they were.
void sdan_pose_slot(SDANT_design *d, const SDT_design_comp &part)
{
    const uint32_t kind = part.piece_id;
    const uint32_t r = part.part_record;
    // The body uses joint 0 of its channel; with no animation it falls back to the channel's rest
    // angles, so the body always gets angles.
    if (kind == SDAN_KIND_BODY) {
        if (const uint32_t *j = sdan_joint(d->body_channel, d->body_channel.frame, 0)) {
            for (int k = 0; k < 3; ++k)
                d->body.angles[k] = static_cast<int32_t>(sdan_angle(j[k]));
        } else {
            for (int k = 0; k < 3; ++k)
                d->body.angles[k] = d->body_channel.rest[k];
        }
    } else if (kind >= 12 && kind <= 15) {
        if (r >= 6)
            return;
        SDANT_limb_pair &pair = d->limb_pairs[r / 2];
        SDANT_limb &limb = pair.limbs[r % 2];
        const uint32_t joint = kind - 12;
        const uint32_t *j = sdan_joint(pair.channel, sdan_paired_frame(pair.channel, limb.pairing),
                                       joint);
        if (!j)
            return;
        sdan_copy_angles(limb.angles[joint], j);
        // A mirrored limb reflects only the y angle, for example 900 becomes 2700.
        if (limb.mirror)
            limb.angles[joint][1] = 3600 - limb.angles[joint][1];
    } else if (kind >= 60 && kind <= 62) {
        if (r >= 4)
            return;
        SDANT_wing_pair &pair = d->wing_pairs[r / 2];
        SDANT_wing &wing = pair.wings[r % 2];
        const uint32_t joint = kind - 60;
        const uint32_t *j = sdan_joint(pair.channel, sdan_paired_frame(pair.channel, wing.pairing),
                                       joint);
        if (!j)
            return;
        sdan_copy_angles(wing.angles[joint], j);
        // A mirrored wing also reflects z after a half turn, for example z 300 gives (300 + 1800)
        // % 3600 = 2100, then 3600 - 2100 = 1500.
        if (wing.mirror) {
            wing.angles[joint][1] = 3600 - wing.angles[joint][1];
            wing.angles[joint][2] = 3600 - (wing.angles[joint][2] + 1800) % 3600;
        }
    } else if (kind >= 20 && kind <= 35) {
        const bool fan = kind >= 31;
        const uint32_t joint = fan ? kind - 31 + 2 : kind - 20;
        const uint32_t slot = fan ? kind - 31 + 6 : kind - 20;
        const uint32_t *j = sdan_joint(d->tail_channel, d->tail_channel.frame, joint);
        if (!j)
            return;
        uint32_t *out = d->tail.angles[slot];
        sdan_copy_angles(out, j);
        if (fan) {
            out[1] = 3600 - out[1];
            out[2] = 3600 - out[2];
        }
    } else if (kind >= 70 && kind <= 78) {
        if (r >= 2)
            return;
        SDANT_antenna &antenna = d->antennae.antennae[r];
        const uint32_t joint = kind - 70;
        const uint32_t *j = sdan_joint(d->antennae.channel, d->antennae.channel.frame, joint);
        if (!j)
            return;
        sdan_copy_angles(antenna.angles[joint], j);
        if (antenna.mirror)
            antenna.angles[joint][1] = 3600 - antenna.angles[joint][1];
    } else if ((kind >= 40 && kind <= 45) || (kind >= 50 && kind <= 53)) {
        const SDANT_anim_channel &ch = d->head_channel;
        uint32_t joint, slot;
        if (kind <= 45)
            joint = slot = kind - 40;
        else if (kind == 50)
            joint = 10, slot = 8;
        else if (kind == 51)
            joint = 11, slot = 9;
        else if (kind == 53)
            joint = 11, slot = 11;
        else
            joint = 11, slot = 10;
        const uint32_t *j = sdan_joint(ch, ch.frame, joint);
        if (!j)
            return;
        uint32_t *out = d->head.angles[slot];
        sdan_copy_angles(out, j);
        // Joint 10 is read without a null check: the joint 11 lookup above already succeeded on
        // the same channel, so the animation exists and index 10 is in range. Example: skull 100
        // and mandible 300 give diff 200 and an output of 3500, which is 200 on the other side.
        if (kind == 52) {
            // The left mandible swings opposite the right one, about the skull's angle.
            const int32_t s = static_cast<int32_t>(sdan_angle(sdan_joint(ch, ch.frame, 10)[1]));
            const int32_t y = static_cast<int32_t>(out[1]);
            const int32_t diff = ((y - s) % 3600 + 3600) % 3600;
            out[1] = static_cast<uint32_t>((s + (3600 - diff)) % 3600);
        }
    }
}

} // namespace

/*
==================
sdan_load_pieces

The 22 part pieces, each copied out of the composite into its own record; a piece too large for
a record ends the run, naming the file.
==================
*/
void sdan_load_pieces()
{
    // The table is allocated only once; later calls reload the files into the same records.
    if (!sdan_pieces)
        sdan_pieces = new SDT_poly_def[SDAN_PIECES]();
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDAN_PIECES); ++i) {
        if (sdan_piece_files[i]) {
            uint32_t d3d = 0;
            in_read_polygon_file(sdan_piece_files[i], &sd_comp_poly, &d3d);
        } else if (i == SDAN_PIECE_SEYE_L) {
            // The composite's counts are zeroed before the sphere is built into it, so nothing
            // from the last file is carried over.
            sd_comp_poly.vertex_count = sd_comp_poly.face_count = 0;
            sdsp_create_sphere(&sd_comp_poly, 10.0f, 1);
            sd_det_vertex_normals(&sd_comp_poly);
            sd_set_face_text(sd_comp_poly.face_count, sd_comp_poly.faces, 57 + 1, 0, 240, 9, 249);
            sd_comp_poly.texture = 57 + 1;
        }
        // the right sphere eye is a copy of the left one, still in the composite
        sdan_copy_comp_to_piece(&sdan_pieces[i], sdan_piece_codes[i], sdan_piece_files[i]);
    }
}

/*
==================
sdan_init

The designer's start-up: textures, the design record and animation, the part pieces and the
animation files.
==================
*/
void sdan_init()
{
    // Cylinder profiles and the texture list come before the pieces and the animation files are
    // loaded.
    sd_load_cylinder_profiles(500, 590);
    sdan_list_textures();
    // After the zeroing, each slot is set to SDAN_FREE_SLOT, so the first build's release pass
    // sees only free slots.
    std::memset(static_cast<void *>(&sdan_design_animal), 0, sizeof sdan_design_animal);
    for (SDT_design_comp &p : sdan_design_animal.design.parts)
        p.poly_def_id = SDAN_FREE_SLOT;
    sdan_body_type = 0;
    // sdan_design_animation must be allocated here before it is zeroed and given its single frame.
    sdan_alloc_animations();
    std::memset(static_cast<void *>(sdan_design_animation), 0, sizeof *sdan_design_animation);
    sdan_design_animation->frame_count = 1;
    sdan_load_pieces();
    // Each animation file is loaded into the sdan_animations entry with the same index as its
    // name; a name too long for the 64-byte path buffer is cut by snprintf.
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDAN_ANIM_FILES); ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "animations/sdan_%s.anim", sdan_anim_names[i]);
        sdan_load_animation(path, &sdan_animations[i]);
    }
}

/*
==================
sdan_free_pd_ids

The two limbs of a pair share their models: each model is released once, and a free entry is
skipped.
==================
*/
void sdan_free_pd_ids(SDANT_animal *animal)
{
    // Example: slots 3 and 4 both hold id 7; at i = 3 the model is released and slot 4 is marked
    // free, so at i = 4 nothing is released again.
    SDT_design_comp *parts = animal->design.parts;
    for (int i = 0; i < SDAN_MAX_PARTS; ++i) {
        const uint32_t id = parts[i].poly_def_id;
        if (sdan_model_id(id)) {
            pl_release_poly_def(id);
            for (int j = i + 1; j < SDAN_MAX_PARTS; ++j)
                if (parts[j].poly_def_id == id)
                    parts[j].poly_def_id = SDAN_FREE_SLOT;
        }
        parts[i].poly_def_id = SDAN_FREE_SLOT;
    }
}

// Empties the table and releases every animal's models, including those past the old count.
void sdan_reset_species_db(SDANT_species_db *db)
{
    db->count = 0;
    for (SDANT_animal &animal : db->animals)
        sdan_free_pd_ids(&animal);
}

// Drops the part count without releasing models; the ids stay in their slots until
// sdan_free_pd_ids releases them or sdan_finish_component writes over them.
void sdan_clear_components(SDANT_animal *animal)
{
    animal->design.part_count = 0;
    animal->body_cylinder.type = 0xFFFFFFFFu;
}

// Fills the next free slot but does not advance the count; sdan_finish_component or
// sdan_add_shared_component must follow. When the table is full, nothing is written and
// index_field is left as it was.
void sdan_add_component(SDANT_animal *animal, uint32_t kind, uint32_t *index_field,
                        const float position[3], uint32_t part_record, float radius)
{
    const uint32_t n = animal->design.part_count;
    if (n >= static_cast<uint32_t>(SDAN_MAX_PARTS))
        return;
    if (index_field)
        *index_field = n;
    SDT_design_comp &p = animal->design.parts[n];
    const uint32_t old = p.poly_def_id;
    // The record is reset, but the old model id is put back so a later release pass can still find
    // it.
    p = SDT_design_comp{};
    p.poly_def_id = old; // released by the model step
    for (int k = 0; k < 3; ++k)
        p.position[k] = position[k];
    p.piece_id = kind;
    p.part_record = part_record;
    p.radius = radius;
}

// Builds the model from whatever the composite holds into the slot sdan_add_component filled, then
// advances the count. Callers fill the composite between those two calls.
void sdan_finish_component(SDANT_animal *animal)
{
    uint32_t &n = animal->design.part_count;
    if (n >= static_cast<uint32_t>(SDAN_MAX_PARTS)) {
        LOG_ERROR("Animal has more than %d parts", SDAN_MAX_PARTS);
        return;
    }
    SDT_design_comp &p = animal->design.parts[n];
    // A model still held here was released with the record; the slot only remembers the id.
    p.poly_def_id = SD_NO_ID;
    sd_create_split_d3d_structure(&p.poly_def_id, &sd_comp_poly);
    ++n;
}

// Reuses the model of the part built just before, instead of building a new one; with no part
// built yet it does nothing. This sharing is why sdan_free_pd_ids removes duplicate ids.
void sdan_add_shared_component(SDANT_animal *animal, uint32_t kind, uint32_t *index_field,
                               const float position[3], uint32_t part_record, float radius)
{
    uint32_t &n = animal->design.part_count;
    if (n == 0 || n >= static_cast<uint32_t>(SDAN_MAX_PARTS))
        return;
    sdan_add_component(animal, kind, index_field, position, part_record, radius);
    // Here n is still the old count, because sdan_add_component does not advance it, so parts[n]
    // is the new slot and parts[n - 1] is the last one built.
    animal->design.parts[n].poly_def_id = animal->design.parts[n - 1].poly_def_id;
    ++n;
}

/*
==================
sdan_set_anim_frame

Every channel to the frame, then every slot posed from its family's channel; angles are copied as
stored (taken within a turn), never interpolated.
==================
*/
void sdan_set_anim_frame(SDANT_design *d, uint32_t frame)
{
    d->body_channel.frame = frame;
    for (SDANT_limb_pair &p : d->limb_pairs)
        p.channel.frame = frame;
    for (SDANT_wing_pair &p : d->wing_pairs)
        p.channel.frame = frame;
    d->antennae.channel.frame = frame;
    d->tail_channel.frame = frame;
    d->head_channel.frame = frame;
    // In the run set the front pair plays half a loop from the back pair; for example, with 8
    // frames used and frame 3, the front pair shows frame 7.
    if (d->sets[SDAN_SET_RUN].front_offset) {
        const uint32_t used = sdan_frames_used(d->limb_pairs[2].channel);
        if (used > 0)
            d->limb_pairs[0].channel.frame = (frame + used / 2) % used;
    }
    // The stored count is capped at the table size before slots are posed.
    const uint32_t count = std::min(d->part_count, static_cast<uint32_t>(SDAN_MAX_PARTS));
    for (uint32_t i = 0; i < count; ++i)
        sdan_pose_slot(d, d->parts[i]);
}

/*
==================
sdan_animate_animal

A frame count of 0 (a missing file) plays as one frame.
==================
*/
void sdan_set_anim_mode(SDANT_design *d, uint32_t mode)
{
    // Modes 0 to 3 map to stand, walk, run and fly; any other mode is logged and plays the run
    // set.
    static constexpr int set_of_mode[4] = {SDAN_SET_STAND, SDAN_SET_WALK, SDAN_SET_RUN,
                                           SDAN_SET_FLY};
    int set = SDAN_SET_RUN;
    if (mode > 3)
        LOG_ERROR_AS("sdan_animate_animal", "Unrecognised Animation %x", mode);
    else
        set = set_of_mode[mode];
    const SDANT_anim_set &s = d->sets[set];
    d->limb_pairs[0].channel.animation = s.front_pair;
    d->limb_pairs[1].channel.animation = s.middle_pair;
    d->limb_pairs[2].channel.animation = s.back_pair;
    d->wing_pairs[0].channel.animation = s.wing;
    d->wing_pairs[1].channel.animation = s.wing;
    d->antennae.channel.animation = s.antenna;
    d->tail_channel.animation = s.tail;
    d->head_channel.animation = s.head;
    // The body channel is switched only when it already plays an animation, so a body with none
    // keeps its rest angles.
    if (sdan_animation(d->body_channel.animation))
        d->body_channel.animation = s.body;
}

// Advances one tick: the mode is applied again each time, and the frame steps around the back
// pair's loop. The minimum of 1 keeps the modulo away from zero when that pair plays nothing.
void sdan_animate_animal(SDANT_anim_state *state)
{
    if (!state || !state->design)
        return;
    SDANT_design *d = state->design;
    sdan_set_anim_mode(d, state->mode);
    const uint32_t used = std::max(sdan_frames_used(d->limb_pairs[2].channel), 1u);
    // The frame is stored in 16 bits; the wrap by the frame count keeps it small.
    state->frame = static_cast<uint16_t>((state->frame + 1u) % used);
    sdan_set_anim_frame(d, state->frame);
}

// Run and walk speeds come from the height of the back pair's first limb, for example a height of
// 30 gives 3 and 2; the fly speed comes from the design radius.
void sdan_set_anim_speeds(SDANT_animal *animal)
{
    SDANT_design &d = animal->design;
    const float height = d.limb_pairs[2].limbs[0].height;
    d.sets[SDAN_SET_RUN].speed = height / 10.0f;
    d.sets[SDAN_SET_WALK].speed = height / 15.0f;
    d.sets[SDAN_SET_FLY].speed = d.radius / 10.0f;
}

/*
==================
sdan_det_radius

The farthest model vertex from the origin with every slot posed at frame 0, the vertex
unrotated.
==================
*/
void sdan_det_radius(SDANT_animal *animal)
{
    SDANT_design &d = animal->design;
    // Every slot is posed at frame 0 first, so that any pose hook works from the same starting
    // angles on each call.
    sdan_set_anim_frame(&d, 0);
    animal->build_radius = 0.0f;
    const uint32_t count = std::min(d.part_count, static_cast<uint32_t>(SDAN_MAX_PARTS));
    for (uint32_t i = 0; i < count; ++i) {
        SDT_design_comp &p = d.parts[i];
        for (int k = 0; k < 3; ++k) {
            // World position and angles are reset to the part's stored position and no rotation
            // before the hook may move them.
            p.world[k] = p.position[k];
            p.angles[k] = 0;
        }
        if (sdan_pose_part)
            sdan_pose_part(&d, i);
        const uint32_t id = p.poly_def_id;
        // A part whose id has no model in the table adds nothing to the radius.
        if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) ||
            !sp_poly_table[id].model)
            continue;
        SPT_d3d_poly_def *model = sp_poly_table[id].model;
        const D3DVERTEX *v = sp_poly_def_vertices(model);
        for (uint32_t k = 0; k < model->vertex_count; ++k) {
            const float x = p.world[0] + v[k].x, y = p.world[1] + v[k].y, z = p.world[2] + v[k].z;
            animal->build_radius = std::max(animal->build_radius, std::sqrt(x * x + y * y + z * z));
        }
    }
}

/*
==================
sdan_create_animal

Every build releases the record's old models first.
==================
*/
void sdan_create_animal(SDANT_animal *animal)
{
    // A null animal means the design record.
    if (!animal)
        animal = &sdan_design_animal;
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strcpy(sd_comp_poly.name, "ANIMAL COMP");
    // The count is zeroed before the release; sdan_free_pd_ids walks every slot whatever the count
    // is.
    animal->design.part_count = 0;
    sdan_free_pd_ids(animal);
    animal->body_type = sdan_body_type;
    animal->design.body_type = sdan_body_type;
    animal->design.radius = 0.0f;
    std::memset(animal->design.name, 0, sizeof animal->design.name);
    // Each builder fills the parts through the add and finish calls on the composite named above.
    switch (sdan_body_type) {
    case 1: sdan_create_type1_animal(animal); break;
    case 2: sdan_create_type2_animal(animal); break;
    case 3: sdan_create_type3_animal(animal); break;
    case 4: sdan_create_type4_animal(animal); break;
    case 5: sdan_create_type5_animal(animal); break;
    default: sdan_create_type0_animal(animal); break;
    }
    // Speeds are set after the builder has run, because they read the limb height and radius the
    // build leaves.
    sdan_set_anim_speeds(animal);
}

// The integer is ignored; this always builds the design record.
void sdan_create_animal(int)
{
    sdan_create_animal(static_cast<SDANT_animal *>(nullptr));
}

/*
==================
sdan_create_species

Species n of a planet: the star, the planet and n give the same animal every time. The design
record's slots are left alone, so the design screen releases its own models when it rebuilds.
==================
*/
void sdan_create_species(uint32_t hip_id, uint32_t planet, uint32_t species, SDANT_animal *animal)
{
    // Example: star 5 and planet 2 seed 5 + (2 << 13) = 16389; the builder's later draws continue
    // this same sequence, which is why a species is always rebuilt the same way.
    mt_srand(hip_id + (planet << 13));
    // One draw is used up for each earlier species, so species n takes draw n + 1 as its type; the
    // body type written here is replaced just below.
    for (uint32_t i = 0; i < species; ++i)
        sdan_design_animal.body_type = mt_rand() % 6;
    const uint32_t r = mt_rand();
    // Species 0 to 8 get types 0 to 3, later ones 4 or 5; for example draw 7 gives type 3 for
    // species 2 and 7 % 2 + 4 = 5 for species 10.
    const uint32_t type = species < 9 ? r % 4 : r % 2 + 4;
    sdan_body_type = type;
    sdan_design_animal.body_type = type;
    sdan_create_animal(animal);
}

/* ---- spike rows ---- */

void sdan_create_spike_def(SDANT_animal *animal, float length, float radius)
{
    // Either horn spikes (code 600, which may carry a sail) or plates (code 610, whose depth
    // splits the body length among the spikes); for example a body length of 150 with 5 plates
    // gives a width of 2 and a depth of 15.
    SDANT_spike_def &s = animal->spike;
    const float size = animal->body_cylinder.length;
    float middle;
    uint32_t spread;
    if (mt_rand() % 2 == 0) {
        s.rows = mt_rand() % 3 + 1;
        s.spikes = mt_rand() % 6 + 4;
        s.code = 600;
        middle = size / 2.0f;
        s.width = s.depth = size / 75.0f;
        s.sail = mt_rand() & 1;
        spread = 900 - mt_rand() % 500;
    } else {
        s.rows = mt_rand() % 3 + 1;
        s.spikes = mt_rand() % 6 + 4;
        s.code = 610;
        middle = size / 2.0f;
        s.width = size / 75.0f;
        s.depth = size / (2.0f * static_cast<float>(s.spikes));
        s.sail = 0;
        spread = 450 - mt_rand() % 200;
    }
    // One of four texel columns: 200, 210, 220 or 230.
    s.tex_u = static_cast<int32_t>((mt_rand() & 3) * 10 + 200);
    s.tex_v = 0;
    // Two draws in three taper the row. Example: middle 75 and a draw of 3 give a last size of 75
    // × 0.5 = 37.5 and a middle size of 18.75 + 75 = 93.75; otherwise both ends take the smaller
    // size around a middle of 75.
    const uint32_t taper = mt_rand() % 3;
    if (taper < 2) {
        s.first_size = middle;
        s.last_size = middle * (static_cast<float>(mt_rand() & 7) / 10.0f + 0.2f);
        s.middle_size = (middle - s.last_size) / 2.0f + middle;
    } else {
        s.middle_size = middle;
        s.first_size = s.last_size = middle * (static_cast<float>(mt_rand() & 7) / 10.0f + 0.2f);
    }
    // Several rows sit symmetrically about the top; for example a spread of 600 gives rows from
    // 600 to 3000, and a single row sits at 0.
    if (s.rows > 1) {
        s.first_row_angle = spread;
        s.last_row_angle = 3600 - spread;
    } else {
        s.first_row_angle = s.last_row_angle = 0;
    }
    // The start falls between -149 and 450, and a negative value wraps to 3451 to 3599. The end is
    // up to 699 below a start under 900, and otherwise up to 449 below it, wrapped in the same
    // way.
    int32_t start = 450 - static_cast<int32_t>(mt_rand() % 600);
    if (start < 0)
        start += 3600;
    int32_t end = start - static_cast<int32_t>(start < 900 ? mt_rand() % 700 : mt_rand() % 450);
    if (end < 0)
        end += 3600;
    s.start_angle = static_cast<uint32_t>(start);
    s.end_angle = static_cast<uint32_t>(end);
    s.origin[0] = 0.0f;
    // The spikes' base sits 0.75 of the given radius below the axis.
    s.origin[1] = -0.75f * radius;
    s.origin[2] = 0.0f;
    s.length = length;
}

namespace {

// Any int is brought into 0 to 3599, for example -100 becomes 3500 and 7300 becomes 100.
uint32_t sdan_wrap(int32_t a)
{
    a %= 3600;
    return static_cast<uint32_t>(a < 0 ? a + 3600 : a);
}

void sdan_add_spike(SDANT_animal *animal, const SDT_poly_def *piece, float w, float size, float depth,
                    uint32_t a, uint32_t c, uint32_t b, const MTT_vector &pos,
                    const SDANT_spike_def *spike)
{
    // The scratch record is shared with sdan_add_quad and overwritten on each call; only the copy
    // appended to the composite lasts.
    SDT_poly_def &s = sd_scratch_poly;
    s = *piece;
    sd_scale_to_size(s.vertex_count, s.vertices, w, size, depth);
    sd_rotate_vertices(s.vertex_count, s.vertices, a, c, b);
    sd_translate_vertices(s.vertex_count, s.vertices, pos.x, pos.y, pos.z);
    sd_offset_text_coords(s.face_count, s.faces, static_cast<int16_t>(spike->tex_u),
                          static_cast<uint16_t>(spike->tex_v));
    s.texture = animal->texture;
    sd_add_poly_def(&s, &sd_comp_poly);
}

} // namespace

// One two-sided quad of the given corners and the texels of a spike definition's offset.
void sdan_add_quad(SDANT_animal *animal, uint32_t corners, const MTT_vector p[4], int32_t u)
{
    // A triangle repeats its last index in the unused fourth entry (0, 1, 2, 2); the normal still
    // reads p[3], so callers always pass four points.
    SDT_poly_def &s = sd_scratch_poly;
    s.vertex_count = corners;
    s.face_count = 1;
    s.radius = 0.0f;
    s.texture = animal->texture;
    for (int k = 0; k < 4; ++k)
        s.vertices[k] = p[k];
    SDT_poly_face &f = s.faces[0];
    f = SDT_poly_face{};
    f.flags = 0;
    f.two_sided = 1;
    f.terrain = 0;
    f.vertex_count = static_cast<uint8_t>(corners);
    for (uint32_t k = 0; k < 4; ++k)
        f.vertex[k] = k < corners ? k : corners - 1;
    const uint16_t u0 = static_cast<uint16_t>(u), u1 = static_cast<uint16_t>(u + 9);
    // The quad takes texels u to u + 9 across and rows 10 to 29.
    const uint16_t uv[4][2] = {{u0, 29}, {u1, 29}, {u1, 10}, {u0, 10}};
    std::memcpy(f.uv, uv, sizeof f.uv);
    f.texture = f.texture2 = animal->texture;
    mt_det_face_normal(&p[0], &p[1], &p[3], &f.normal);
    sd_add_poly_def(&s, &sd_comp_poly);
}

/*
==================
sdan_create_spikes

Rows of spikes (or plates) along a lathed part, with sails between neighbours.
==================
*/
void sdan_create_spikes(SDANT_animal *animal, const SDT_cylinder_def *cyl,
                        const SDANT_spike_def *spike)
{
    if (!sdan_pieces)
        return;
    // Code 610 uses the plate piece; any other code uses the horn piece.
    const SDT_poly_def *piece =
        &sdan_pieces[spike->code == 610 ? SDAN_PIECE_PLATE : SDAN_PIECE_HORN];
    const uint32_t rows = spike->rows, n = spike->spikes;
    if (rows == 0 || n == 0)
        return;
    // With one row, or one spike, the step is 0, so every item sits at the first angle.
    const int32_t row_step = rows > 1 ? sd_det_angle_step(static_cast<int32_t>(spike->first_row_angle),
                                                          static_cast<int32_t>(spike->last_row_angle),
                                                          static_cast<int32_t>(rows - 1))
                                      : 0;
    const int32_t spike_step = n > 1 ? sd_det_angle_step(static_cast<int32_t>(spike->start_angle),
                                                         static_cast<int32_t>(spike->end_angle),
                                                         static_cast<int32_t>(n - 1))
                                     : 0;
    const uint32_t cyl_angle = cyl->rotate[0];
    const float spacing = spike->length / static_cast<float>(n);
    const uint32_t half = n / 2, span = (n - 1) / 2;
    for (uint32_t r = 0; r < rows; ++r) {
        MTT_vector prev{};
        float prev_size = 0.0f;
        uint32_t pa = 0, pb = 0, pc = 0;
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t a = (spike->start_angle + cyl_angle) % 3600;
            a = sdan_wrap(static_cast<int32_t>(a) + static_cast<int32_t>(k) * spike_step);
            uint32_t b = sdan_wrap(static_cast<int32_t>(spike->first_row_angle) +
                                   static_cast<int32_t>(r) * row_step);
            uint32_t c = 0;
            // Rows on the sides, with b between 600 and 1200 or between 2400 and 3000, move the
            // spike's spin from a to c, and the far side reverses it, so side spikes keep lying
            // along the body.
            if (b > 600 && b < 1200) {
                c = a;
                a = 0;
            } else if (b > 2400 && b < 3000) {
                c = 3600 - a;
                a = 0;
            }
            // With the origin's z at 0, as sdan_create_spike_def sets it, spike k sits at -(k +
            // 0.5) × spacing; for example a length of 100 and 5 spikes put spike 2 at -50.
            MTT_vector pos = {spike->origin[0], spike->origin[1],
                              static_cast<float>(k) * (spike->origin[2] - spacing) - spacing / 2.0f};
            // The position is turned by the cylinder's angle and the row's angle, so rows follow
            // the lathed part.
            mt_rotate_vector(&pos, cyl_angle, 0, b);
            // A row of two or three spikes has no steps between first and middle ((n - 1) / 2
            // is 0): it is counted as one, so the sizes stay finite.
            float size;
            // Example: 5 spikes with sizes first 10, middle 20 and last 6 give 10, 15, 20, 13 and
            // 6.
            if (k < half)
                size = spike->first_size + (spike->middle_size - spike->first_size) /
                                               static_cast<float>(std::max(span, 1u)) *
                                               static_cast<float>(k);
            else if (n > 1)
                size = spike->middle_size + (spike->last_size - spike->middle_size) /
                                                static_cast<float>(std::max(span, 1u)) *
                                                static_cast<float>(k - half);
            else
                size = spike->middle_size;
            // Width and depth scale with the size relative to the first spike; a zero first size
            // leaves them unscaled.
            const float ratio = spike->first_size != 0.0f ? size / spike->first_size : 1.0f;
            sdan_add_spike(animal, piece, spike->width * ratio, size, spike->depth * ratio, a, c, b,
                           pos, spike);
            // Sails join each spike to the one before it in a row, but only when there are fewer
            // than three rows or on the middle row; the lower corners are 0.8 of each spike's size
            // down its own rotation.
            if (spike->sail && k > 0 && (rows < 3 || r == 1)) {
                MTT_vector q[4] = {pos, prev, {0.0f, -0.8f * prev_size, 0.0f},
                                   {0.0f, -0.8f * size, 0.0f}};
                mt_rotate_vector(&q[2], pa, pc, pb);
                mt_rotate_vector(&q[3], a, c, b);
                q[2] = {q[2].x + prev.x, q[2].y + prev.y, q[2].z + prev.z};
                q[3] = {q[3].x + pos.x, q[3].y + pos.y, q[3].z + pos.z};
                sdan_add_quad(animal, 4, q, spike->tex_u);
            }
            prev = pos;
            prev_size = size;
            pa = a, pb = b, pc = c;
        }
    }
}

/* ---- the frame step of the design view ---- */

uint32_t sdan_next_view_frame(uint32_t frame)
{
    // The design view steps over the back limb pair's loop, just as sdan_animate_animal does,
    // wrapping to 0 after the last frame used.
    const SDANT_anim_channel &ch = sdan_design_animal.design.limb_pairs[2].channel;
    const uint32_t used = std::max(sdan_frames_used(ch), 1u);
    return (frame + 1) % used;
}

/*
==================
sd_interpolate_anim_angles

Fills one joint's angles in the steps - 1 frames after key frame a, kept within 0-3599.
==================
*/
void sd_interpolate_anim_angles(uint32_t *a, const uint32_t *b, uint32_t steps)
{
    // Stride, in angles, from one frame of the table to the next, so a[frame × k + axis] is the
    // same joint k frames after a.
    constexpr uint32_t frame = SDAN_JOINTS * 3;
    int32_t change[3];
    for (int axis = 0; axis < 3; ++axis)
        change[axis] = sd_det_angle_step(static_cast<int32_t>(a[axis]),
                                         static_cast<int32_t>(b[axis]),
                                         static_cast<int32_t>(steps));
    // Only the frames strictly between a and b are written; b itself is left alone. For example a
    // = 100, b = 400, 3 steps and a step of 100 give 200 and 300.
    for (uint32_t k = 1; k < steps; ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            int32_t angle = static_cast<int32_t>(a[axis]) + static_cast<int32_t>(k) * change[axis];
            if (angle < 0)
                angle += 3600;
            if (angle >= 3600)
                angle -= 3600;
            a[frame * k + axis] = static_cast<uint32_t>(angle);
        }
    }
}

/*
==================
sd_resample_anim_frames

Stretches the source's frames over the target's frame count (set by the caller), interpolating
the frames between, and writes the loop-closing copy of frame 0 at that count. A count that would
put that copy past the frame table does nothing.
==================
*/
void sd_resample_anim_frames(const SDANT_animation *source, SDANT_animation *target)
{
    // Counts of 0, source counts of 999 or more, and target counts that leave no room for the
    // closing copy are rejected before anything is written.
    uint32_t from = source->frame_count, to = target->frame_count;
    if (from >= 999 || from == 0 || to == 0 || to >= static_cast<uint32_t>(SDAN_MAX_FRAMES))
        return;
    float ratio = static_cast<float>(to) / static_cast<float>(from);
    std::memcpy(target->frames[0], source->frames[0], sizeof target->frames[0]);
    uint32_t prev = 0;
    // Example: 4 source frames over 8 target frames put source frames 1 to 3 at 2, 4 and 6 and the
    // copy of frame 0 at 8, then fill 1, 3, 5 and 7 between them.
    for (uint32_t k = 1; k <= from; ++k) {
        uint32_t t = static_cast<uint32_t>(static_cast<float>(k) * ratio);
        // The last step writes frame 0 again, so the target loops back smoothly to its start.
        const auto &pose = source->frames[k == from ? 0 : k];
        std::memcpy(target->frames[t], pose, sizeof target->frames[t]);
        // A gap of more than one frame is filled joint by joint from the previous key frame, which
        // is already written.
        if (t > prev + 1)
            for (int joint = 0; joint < SDAN_JOINTS; ++joint)
                sd_interpolate_anim_angles(target->frames[prev][joint], target->frames[t][joint],
                                           t - prev);
        prev = t;
    }
}
