// Animals: posing from the channels, the animation files, the species of a planet and the part
// pieces shipped in objects/.
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "life/life.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace {

// Fixture for the posing and file tests: each test starts with every animation record cleared, the
// design animation at one frame, and a new design whose body channel plays nothing.
class AnimalTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Runs before the clearing loop, which writes into the records this provides.
        sdan_alloc_animations();
        // The bound is inclusive, so records 0 through SDAN_ANIM_FILES are zeroed; the void cast
        // lets memset clear the record whatever its members.
        for (int i = 0; i <= SDAN_ANIM_FILES; ++i)
            std::memset(static_cast<void *>(&sdan_animations[i]), 0, sizeof(SDANT_animation));
        // One frame rather than the zero left by clearing; the file tests below change it as they
        // need.
        sdan_design_animation->frame_count = 1;
        design = std::make_unique<SDANT_design>();
        // With no animation on the body channel, a body slot keeps its rest angles, as
        // PosesFollowTheirFamiliesJoints checks near its end.
        design->body_channel.animation = SDAN_NO_ANIM;
    }
    // One slot of a kind on a part record.
    void add_slot(uint32_t kind, uint32_t record = 0)
    {
        // The post-increment appends: the first call fills parts[0] and leaves part_count at 1, so
        // slots appear in call order.
        SDT_design_comp &p = design->parts[design->part_count++];
        // Resetting the whole record clears whatever an earlier slot left in the fields not set
        // below.
        p = SDT_design_comp{};
        p.piece_id = kind;
        p.part_record = record;
        // The same free mark SpeciesTest gives every slot before a build.
        p.poly_def_id = SDAN_FREE_SLOT;
    }
    // Indexes the global table by the same number a channel's animation field holds, so anim(1) is
    // what a channel set to 1 plays in these tests.
    SDANT_animation &anim(uint32_t ref) { return sdan_animations[ref]; }
    // Made anew in each SetUp, so no design carries over between tests.
    std::unique_ptr<SDANT_design> design;
};

TEST_F(AnimalTest, PosesFollowTheirFamiliesJoints)
{
    // Back pair: 20 frames; the front pair plays half a loop on while the running set says so.
    anim(1).frame_count = 20;
    // Limb pair 2 plays animation 2, also 20 frames long, so both pairs share one loop length.
    anim(2).frame_count = 20;
    for (uint32_t f = 0; f < 20; ++f)
        anim(1).frames[f][0][0] = f; // front pair joint 0 holds its frame number
    // This offset on the running set is what puts the front pair half a loop ahead in the cases
    // below.
    design->sets[SDAN_SET_RUN].front_offset = 1;
    design->limb_pairs[0].channel.animation = 1;
    design->limb_pairs[2].channel.animation = 2;
    // Kind 12 is one of the limb kinds counted in EveryBodyTypeHasItsSlots; the empty design at
    // the end shows that with no slots nothing is posed.
    add_slot(12, 0);
    struct Case {
        uint32_t frame, expected;
    };
    // With 20 frames, half a loop is 10: frame 0 reads frame 10, and frame 15 reads (15 + 10) mod
    // 20 = 5, so joint 0 shows those frame numbers.
    for (const Case &c : {Case{0, 10}, Case{15, 5}}) {
        sdan_set_anim_frame(design.get(), c.frame);
        EXPECT_EQ(design->limb_pairs[0].limbs[0].angles[0][0], c.expected) << c.frame;
    }

    // Mirrored limb and wing.
    anim(3).frame_count = 1;
    // Angle 900 on the second limb and 0 on the wing's third joint are chosen so their mirrored
    // values, 2700 and 1800, differ from the raw ones.
    anim(3).frames[0][1][1] = 900;
    anim(3).frames[0][2][2] = 0;
    design->limb_pairs[1].channel.animation = 3;
    design->limb_pairs[1].limbs[1].mirror = 1;
    design->wing_pairs[0].channel.animation = 3;
    design->wing_pairs[0].wings[1].mirror = 1;
    // Kinds 13 and 62 are a limb kind and a wing kind by the ranges counted in
    // EveryBodyTypeHasItsSlots.
    add_slot(13, 3);
    add_slot(62, 1);
    sdan_set_anim_frame(design.get(), 0);
    EXPECT_EQ(design->limb_pairs[1].limbs[1].angles[1][1], 2700u);
    EXPECT_EQ(design->wing_pairs[0].wings[1].angles[2][2], 1800u);

    // The left mandible against the skull's second angle.
    add_slot(52);
    design->head_channel.animation = 4;
    anim(4).frame_count = 1;
    struct Mandible {
        uint32_t skull, mandible, expected;
    };
    // Each case writes angle 1 of joints 10 and 11 in the head animation's only frame and checks
    // angle 1 of head joint 10: (50, 100) gives 0 and (0, 3500) gives 100.
    for (const Mandible &m : {Mandible{50, 100, 0}, Mandible{0, 3500, 100}}) {
        anim(4).frames[0][10][1] = m.skull;
        anim(4).frames[0][11][1] = m.mandible;
        sdan_set_anim_frame(design.get(), 0);
        EXPECT_EQ(design->head.angles[10][1], m.expected) << m.skull << " " << m.mandible;
    }

    // A body with no animation keeps its rest angles; an empty record touches nothing.
    add_slot(SDAN_KIND_BODY);
    design->body_channel.rest[0] = 300;
    sdan_set_anim_frame(design.get(), 3);
    EXPECT_EQ(design->body.angles[0], 300);
    // Value-initialised, so every angle starts at 0; with part_count 0 the call must leave them
    // there.
    SDANT_design empty{};
    empty.part_count = 0;
    sdan_set_anim_frame(&empty, 5);
    EXPECT_EQ(empty.limb_pairs[0].limbs[0].angles[0][0], 0u);
}

TEST_F(AnimalTest, AnimateWrapsAndRefusesUnknownModes)
{
    anim(5).frame_count = 12;
    design->sets[SDAN_SET_RUN].back_pair = 5;
    design->sets[SDAN_SET_STAND].back_pair = 6; // frames used 0: plays as one frame
    add_slot(14, 4);
    SDANT_anim_state state = {design.get(), 0, 2, 11};
    sdan_animate_animal(&state);
    EXPECT_EQ(state.frame, 0u);

    // An unknown mode still advances the frame from 3 to 4 and leaves limb pair 2 on the running
    // set's back-pair animation, while logging the mode number.
    state.mode = 7;
    state.frame = 3;
    sdan_animate_animal(&state);
    EXPECT_EQ(state.frame, 4u);
    EXPECT_EQ(design->limb_pairs[2].channel.animation, 5u); // the running set
    EXPECT_NE(errors().find("Unrecognised Animation 7"), std::string::npos);

    state.mode = 0;
    sdan_animate_animal(&state);
    EXPECT_EQ(state.frame, 0u);
}

TEST_F(AnimalTest, AnimationFilesSaveLoadAndAdd)
{
    // With no folder to write into, SAVE reports that it stored nothing.
    std::strcpy(sdan_anim_name, "walk_test-1");
    // The path is built as animations/sdan_ plus the name plus .anim, as the error text shows; the
    // folder does not exist yet, so nothing is written.
    EXPECT_NE(sdan_save_animation(), 0);
    EXPECT_NE(errors().find("Unable to open File animations/sdan_walk_test-1.anim"), std::string::npos);

    // mkdir returns 0 only when it makes the folder, so the working directory must not already
    // hold one.
    ASSERT_EQ(mkdir("animations", 0755), 0);
    SDANT_animation &d = *sdan_design_animation;
    d.frame_count = 20;
    d.pairing_offset = 7;
    d.spare[0] = 0x01020304u;
    d.spare[1] = 9;
    // Every one of the 1000 frames gets a non-zero angle, far past frame_count 20, so the byte
    // comparison after loading shows the whole table is stored, not just the frames in use.
    for (uint32_t f = 0; f < 1000; ++f)
        d.frames[f][f % 12][f % 3] = f + 1;
    std::strcpy(sdan_anim_name, "walk_test-1");
    ASSERT_EQ(sdan_save_animation(), 0);
    std::string bytes = read_file("animations/sdan_walk_test-1.anim");
    // 144016 = 16 header bytes + 1000 frames x 12 joints x 3 angles x 4 bytes.
    ASSERT_EQ(bytes.size(), 144016u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 0x04); // little-endian, the spare words kept

    auto loaded = std::make_unique<SDANT_animation>();
    // One memcmp over the whole record checks frame_count, pairing_offset, both spare words and
    // all 1000 frames together.
    sdan_load_animation("animations/sdan_walk_test-1.anim", loaded.get());
    EXPECT_EQ(std::memcmp(loaded.get(), &d, sizeof d), 0);

    // ADD: a 10-frame file after 20 frames gives 30.
    auto ten = std::make_unique<SDANT_animation>();
    ten->frame_count = 10;
    for (uint32_t f = 0; f < 10; ++f)
        ten->frames[f][0][0] = 500 + f;
    // The image is the same 144016 bytes a saved file holds, written out unchanged as the ADD
    // source.
    auto image = std::make_unique<uint8_t[]>(144016);
    sdan_write_animation(ten.get(), image.get());
    {
        std::ofstream out("animations/sdan_ten.anim", std::ios::binary);
        out.write(reinterpret_cast<const char *>(image.get()), 144016);
    }
    // The ten frames land after the existing 20, at frames 20 to 29.
    sdan_add_animation("animations/sdan_ten.anim", &d);
    EXPECT_EQ(d.frame_count, 30u);
    EXPECT_EQ(d.frames[20][0][0], 500u);
    EXPECT_EQ(d.frames[29][0][0], 509u);

    // Past 1000 frames the sum is clipped, with one error entry.
    d.frame_count = 995;
    int before = error_entries();
    sdan_add_animation("animations/sdan_ten.anim", &d);
    EXPECT_EQ(d.frame_count, 1000u);
    EXPECT_EQ(d.frames[999][0][0], 504u);
    EXPECT_EQ(error_entries(), before + 1);
}

TEST_F(AnimalTest, DamagedAnimationFilesLeaveTheRecord)
{
    ASSERT_EQ(mkdir("animations", 0755), 0);
    auto rec = std::make_unique<SDANT_animation>();
    rec->frame_count = 3;
    {
        std::ofstream out("animations/sdan_short.anim", std::ios::binary);
        // 1000 bytes fall far short of 144016, so the load reads no whole item and the record
        // keeps frame_count 3.
        out << std::string(1000, '\1');
    }
    sdan_load_animation("animations/sdan_short.anim", rec.get());
    EXPECT_EQ(rec->frame_count, 3u);
    EXPECT_NE(errors().find("Error loading File animations/sdan_short.anim ( Items read 0 pos "),
              std::string::npos);

    auto big = std::make_unique<SDANT_animation>();
    // 1001 is one past the 1000 frames the table holds, so the image has the right size but a
    // count the reader refuses.
    big->frame_count = 1001;
    auto image = std::make_unique<uint8_t[]>(144016);
    sdan_write_animation(big.get(), image.get());
    EXPECT_NE(sdan_read_animation(image.get(), 144016, rec.get()), 0);
    EXPECT_EQ(rec->frame_count, 3u);
    {
        // Whole in size but over the frame table: the load decodes nothing into the record.
        std::ofstream out("animations/sdan_big.anim", std::ios::binary);
        out.write(reinterpret_cast<const char *>(image.get()), 144016);
    }
    sdan_load_animation("animations/sdan_big.anim", rec.get());
    EXPECT_EQ(rec->frame_count, 3u);
    EXPECT_NE(errors().find("Animation File animations/sdan_big.anim holds 1001 frames"), std::string::npos);

    // A file that cannot be opened leaves the angle fields alone (with RUN SEQUENCE on they
    // would jump to the playing frame); a file that opens refreshes them even when it is damaged.
    sdan_anim_frame = 4;
    // Frame 4 of the design animation holds 321 while the edit field holds 55, so a refresh shows
    // as 55 turning into 321.
    sdan_design_animation->frames[4][2][1] = 321;
    sdan_edit_frame[2][1] = 55;
    sdan_load_animation("animations/sdan_missing.anim", rec.get());
    EXPECT_NE(errors().find("Unable to open File animations/sdan_missing.anim"), std::string::npos);
    EXPECT_EQ(sdan_edit_frame[2][1], 55u);
    sdan_add_animation("animations/sdan_missing.anim", rec.get());
    EXPECT_EQ(sdan_edit_frame[2][1], 55u);
    sdan_load_animation("animations/sdan_short.anim", rec.get());
    EXPECT_EQ(sdan_edit_frame[2][1], 321u);
    // Restored because sdan_anim_frame is global and the SetUp shown here does not reset it.
    sdan_anim_frame = 0;

    struct Name {
        const char *text;
        int ok;
    };
    // 31 characters are accepted and 32 refused; an empty name, a parent-folder step and a space
    // are refused too.
    for (const Name &n : {Name{"run1", 1}, Name{"", 0}, Name{"../x", 0}, Name{"a b", 0},
                          Name{"abcdefghijklmnopqrstuvwxyz01234", 1},
                          Name{"abcdefghijklmnopqrstuvwxyz012345", 0}})
        EXPECT_EQ(sdan_valid_anim_name(n.text), n.ok) << n.text;
    // Save refuses a name the check rejects, even after the folder exists.
    std::strcpy(sdan_anim_name, "../x");
    EXPECT_NE(sdan_save_animation(), 0);
}

// The shipped pieces: sizes, extents and texels as the builders assume them.
TEST_F(AnimalTest, ShippedPiecesFitTheirRoles)
{
    seed_texture_slots();
    // Texture slots are seeded first, then the shipped objects are linked before any is read.
    ASSERT_TRUE(link_shipped_objects());
    struct Piece {
        const char *file;
        int u_max;       // largest u
        int v_min, v_max; // v range; -1 any
        int along;        // 0 none, 1 runs along +z, 2 rises toward -y
    };
    const Piece pieces[] = {
        {"objects/animal_foot1.txt", 99, -1, -1, 1},   {"objects/animal_foot2.txt", 99, -1, -1, 1},
        {"objects/animal_hand1.txt", 99, -1, -1, 1},   {"objects/animal_horn1.txt", 9, 10, 29, 2},
        {"objects/animal_feather1.txt", 99, -1, -1, 1}, {"objects/animal_plate1.txt", 9, 10, 29, 2},
        {"objects/animal_reye1.txt", 99, -1, -1, 0},   {"objects/animal_leye1.txt", 99, -1, -1, 0},
        {"objects/animal_rmand1.txt", 99, -1, -1, 0},  {"objects/animal_lmand1.txt", 99, -1, -1, 0}};
    for (const Piece &p : pieces) {
        uint32_t d3d = 0;
        in_read_polygon_file(p.file, comp.get(), &d3d);
        EXPECT_LE(comp->vertex_count, 300u) << p.file;
        EXPECT_LE(comp->face_count, 300u) << p.file;
        // mx holds the largest absolute coordinate per axis; lo starts at 0, so it records only
        // how far below 0 an axis reaches.
        float mx[3] = {0, 0, 0}, lo[3] = {0, 0, 0};
        for (uint32_t i = 0; i < comp->vertex_count; ++i) {
            const float c[3] = {comp->vertices[i].x, comp->vertices[i].y, comp->vertices[i].z};
            for (int k = 0; k < 3; ++k) {
                mx[k] = std::max(mx[k], std::fabs(c[k]));
                lo[k] = std::min(lo[k], c[k]);
            }
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(mx[k], 1.0f) << p.file << " axis " << k;
        if (p.along == 1) {
            // lo[2] stays 0 unless some vertex has negative z, so this requires every vertex at z
            // of 0 or more.
            EXPECT_GE(lo[2], 0.0f) << p.file;
        }
        if (p.along == 2) {
            // Rising toward -y: the piece reaches y = -1 and every vertex lies at or below 0.
            EXPECT_FLOAT_EQ(lo[1], -1.0f) << p.file;
            for (uint32_t i = 0; i < comp->vertex_count; ++i)
                EXPECT_LE(comp->vertices[i].y, 0.0f) << p.file;
        }
        for (uint32_t f = 0; f < comp->face_count; ++f) {
            const SDT_poly_face &face = comp->faces[f];
            // 57 + 1 is 58, the texture LegHeightAndShortTails gives the animal.
            EXPECT_EQ(face.texture, 57u + 1) << p.file;
            for (int k = 0; k < face.vertex_count; ++k) {
                EXPECT_LE(face.uv[k][0], p.u_max) << p.file;
                if (p.v_min >= 0) {
                    EXPECT_GE(face.uv[k][1], p.v_min) << p.file;
                    EXPECT_LE(face.uv[k][1], p.v_max) << p.file;
                }
            }
        }
    }
}

// Adds to AnimalTest the cylinder profiles 500 to 590 and the animal pieces, gives animations 0 to
// SDAN_ANIM_FILES - 1 twenty frames each, and marks every part slot of the global design animal
// and of the test's own animal free before any build.
class SpeciesTest : public AnimalTest {
protected:
    void SetUp() override
    {
        AnimalTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        sd_load_cylinder_profiles(500, 590);
        sdan_load_pieces();
        for (uint32_t i = 0; i < static_cast<uint32_t>(SDAN_ANIM_FILES); ++i)
            anim(i).frame_count = 20;
        for (SDT_design_comp &p : sdan_design_animal.design.parts)
            p.poly_def_id = SDAN_FREE_SLOT;
        animal = std::make_unique<SDANT_animal>();
        for (SDT_design_comp &p : animal->design.parts)
            p.poly_def_id = SDAN_FREE_SLOT;
    }
    // Counts poly table entries holding a model, so a build that keeps or returns models shows as
    // a change in this count.
    static int models_in_use()
    {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    }
    std::unique_ptr<SDANT_animal> animal;
};

TEST_F(SpeciesTest, SpeciesTypesRepeatAndReleaseTheirModels)
{
    // A second animal built from the same arguments must match the first piece for piece, so the
    // build repeats for equal arguments.
    auto other = std::make_unique<SDANT_animal>();
    for (SDT_design_comp &p : other->design.parts)
        p.poly_def_id = SDAN_FREE_SLOT;
    for (uint32_t n = 0; n < 15; ++n) {
        sdan_create_species(8102, 3, n, animal.get());
        const uint32_t t = animal->body_type;
        // The first nine species numbers give body types 0 to 3, the rest types 4 or 5.
        if (n < 9)
            EXPECT_LE(t, 3u) << n;
        else
            EXPECT_TRUE(t == 4 || t == 5) << n;
        EXPECT_EQ(animal->design.body_type, t);
        EXPECT_GT(animal->design.part_count, 20u) << n;
        EXPECT_LE(animal->design.part_count, 100u) << n;
        EXPECT_GT(animal->design.radius, 0.0f) << n;
        for (uint32_t i = 0; i < animal->design.part_count; ++i)
            EXPECT_NE(animal->design.parts[i].poly_def_id, SDAN_FREE_SLOT) << n << " slot " << i;

        sdan_create_species(8102, 3, n, other.get());
        EXPECT_EQ(other->body_type, t);
        EXPECT_EQ(other->design.part_count, animal->design.part_count);
        EXPECT_EQ(other->design.radius, animal->design.radius);
        EXPECT_EQ(std::memcmp(&other->spike, &animal->spike, sizeof animal->spike), 0) << n;
        for (uint32_t i = 0; i < animal->design.part_count; ++i) {
            EXPECT_EQ(other->design.parts[i].piece_id, animal->design.parts[i].piece_id);
            EXPECT_EQ(other->design.parts[i].part_record, animal->design.parts[i].part_record);
        }
        // Released each round so that, when the loop ends, only animal's models remain in use.
        sdan_free_pd_ids(other.get());
    }
    // Rebuilding returns the models: the count in use stays put.
    const int in_use = models_in_use();
    for (int k = 0; k < 20; ++k)
        sdan_create_species(8102, 3, static_cast<uint32_t>(k % 15), animal.get());
    sdan_create_species(8102, 3, 14, animal.get());
    EXPECT_EQ(models_in_use(), in_use);
    sdan_free_pd_ids(animal.get());
    sdan_free_pd_ids(animal.get()); // a second release finds every slot free
    EXPECT_EQ(models_in_use(), 0);
    EXPECT_EQ(errors().find("Unrecognised Cylinder Type"), std::string::npos);
}

TEST_F(SpeciesTest, EveryBodyTypeHasItsSlots)
{
    struct Type {
        uint32_t type;
        uint32_t limbs, wings, antennae, mandibles;
    };
    // Type 9 builds the same 16 limb slots as types 0 to 2, with no wings, antennae or mandibles.
    for (const Type &t : {Type{0, 16, 0, 0, 0}, Type{1, 16, 0, 0, 0}, Type{2, 16, 0, 0, 0},
                          Type{3, 24, 0, 18, 2}, Type{4, 8, 6, 0, 0}, Type{5, 8, 6, 0, 0},
                          Type{9, 16, 0, 0, 0}}) {
        // Seeding from the type makes each build repeat from run to run.
        mt_srand(77 + t.type);
        sdan_body_type = t.type;
        sdan_create_animal(animal.get());
        uint32_t limbs = 0, wings = 0, antennae = 0, mandibles = 0, bodies = 0, skulls = 0;
        for (uint32_t i = 0; i < animal->design.part_count; ++i) {
            const uint32_t k = animal->design.parts[i].piece_id;
            // Piece kinds by role: limbs 12 to 15, wings 60 to 62, antennae 70 to 78, mandibles 52
            // and 53, skull 50.
            limbs += k >= 12 && k <= 15;
            wings += k >= 60 && k <= 62;
            antennae += k >= 70 && k <= 78;
            mandibles += k == 52 || k == 53;
            bodies += k == SDAN_KIND_BODY;
            skulls += k == 50;
        }
        EXPECT_EQ(limbs, t.limbs) << t.type;
        EXPECT_EQ(wings, t.wings) << t.type;
        EXPECT_EQ(antennae, t.antennae) << t.type;
        EXPECT_EQ(mandibles, t.mandibles) << t.type;
        EXPECT_EQ(bodies, 1u) << t.type;
        EXPECT_EQ(skulls, 1u) << t.type;
        // The second limb of a pair shares the first one's model.
        EXPECT_EQ(animal->design.parts[1].poly_def_id, animal->design.parts[2].poly_def_id);
        // The second limb of pair 2 is mirrored and paired with the first, and the running speed
        // is a tenth of the first limb's height.
        EXPECT_EQ(animal->design.limb_pairs[2].limbs[1].mirror, 1u);
        EXPECT_EQ(animal->design.limb_pairs[2].limbs[1].pairing, 1u);
        EXPECT_FLOAT_EQ(animal->design.sets[SDAN_SET_RUN].speed,
                        animal->design.limb_pairs[2].limbs[0].height / 10.0f);
    }
}

TEST_F(SpeciesTest, LegHeightAndShortTails)
{
    // A leg of lengths 10, 10 and 6.25 at rest angles 2500, 2900, 2500 stands higher than y.
    SDANT_limb_def d1{}, d2{};
    // 10 / 0.625 * 0.625 is 10 again; the third segment, 0.625 of the length, comes to the 6.25
    // used in the height formula.
    d1.length = 10.0f / 0.625f * 0.625f; // segment 3 is 0.625 of it: 6.25
    d1.width = 1.0f, d1.thickness = 0.5f;
    d1.position[1] = 2.0f;
    d1.piece_code = 0; // any code other than 561 takes the first foot
    d1.x_size = d1.y_size = d1.z_size = 1.0f;
    d2 = d1;
    animal->texture = 58;
    // Clearing first makes the leg pair the only parts, so part_count 8 counts just what the pair
    // adds.
    sdan_clear_components(animal.get());
    sdan_create_leg_pair(animal.get(), 4, 5, 0, 0, &d1, &d2);
    const SDANT_limb &leg = animal->design.limb_pairs[2].limbs[0];
    EXPECT_EQ(animal->design.part_count, 8u);
    EXPECT_EQ(leg.rest[0][0], 2500u);
    EXPECT_EQ(leg.rest[1][0], 2900u);
    EXPECT_EQ(leg.rest[2][0], 2500u);
    // Height is y minus each segment length times the sine of its rest angle; it exceeds 2 only if
    // the three terms sum below zero.
    const float want = 2.0f - 10.0f * mt_sin(2500) - 10.0f * mt_sin(2900) - 6.25f * mt_sin(2500);
    EXPECT_NEAR(leg.height, want, 1e-4);
    EXPECT_GT(leg.height, 2.0f);

    // A segmented tail of fewer than 2 segments builds as 4.
    animal->body_segments = 10;
    SDANT_tail_def t{};
    t.kind = 20;
    t.length = 10.0f;
    t.start[0] = t.start[1] = t.start[2] = 1.0f;
    // One segment is under the minimum of 2, so the tail builds with 4, adding parts 8 to 11 with
    // piece kind 23 last.
    t.segments = 1;
    // Segment blocks 7-9 as a nine-segment tapered tail left them: the segmented tail's record
    // takes only its own six lengths.
    for (int k = 6; k < 9; ++k)
        t.cylinders[k].length = 99.0f;
    sdan_create_segmented_tail(animal.get(), &animal->design.tail, 0, &t);
    EXPECT_EQ(animal->design.part_count, 12u);
    EXPECT_EQ(animal->design.parts[11].piece_id, 23u);
    const SDANT_tail &tail = animal->design.tail;
    // A length of 10 gives 10/3 per full segment; segment 0 takes half of that.
    EXPECT_FLOAT_EQ(tail.length[0], 10.0f / 3.0f * 0.5f);
    EXPECT_FLOAT_EQ(tail.length[3], 10.0f / 3.0f);
    // Blocks 6 to 8 were set to 99, so zeros here show the record takes no lengths past its own
    // six.
    for (int k = 6; k < 9; ++k)
        EXPECT_EQ(tail.length[k], 0.0f) << k;
}

} // namespace
