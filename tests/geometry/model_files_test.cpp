// Every shipped profile and wing template, read by the game's reader and built by its consumer's
// builder: a bad shape fails here rather than in a designer at run time.
#include "kit_test_support.h"
#include "model_test_support.h"
#include "base/maths.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds are inclusive: inside rejects a texel only when it is below left or top, or above right
// or bottom.
struct Rect {
    uint16_t left, top, right, bottom;
};
constexpr Rect HULL{149, 151, 183, 207};
constexpr Rect LEGS{140, 0, 148, 95};
constexpr Rect CANOPY{149, 0, 255, 148};
constexpr Rect WHOLE{0, 0, 255, 255};

// What each family's designer expects of a profile: its texture slot, where its texels lie and
// the largest segment count it is lathed with.
struct Family {
    uint32_t slot;
    Rect rect;
    uint32_t max_segments;
};

// The specific types are tested before the ranges, since type 51 would otherwise take the HULL
// rectangle and type 160 the WHOLE one. For example, 355 gives slot 51 with up to 30 segments, and
// 400 gives slot 51 with 20.
Family family_of(uint32_t type)
{
    if (type == 51 || type == 55)
        return {30, LEGS, 20};
    if (type == 48)
        return {30, CANOPY, 20};
    if (type == 160 || type == 161)
        return {30, HULL, 10};
    if (type < 100)
        return {30, HULL, 20};
    if (type < 250)
        return {3, WHOLE, 20};
    if (type < 500)
        return {51, WHOLE, (type == 355 || type == 430) ? 30u : 20u};
    return {57, WHOLE, 20};
}

// Every corner's (u, v) must lie within the rectangle. A face with no corners passes.
bool inside(const Rect &r, const SDT_poly_face &f)
{
    for (int k = 0; k < f.vertex_count; ++k)
        if (f.uv[k][0] < r.left || f.uv[k][0] > r.right || f.uv[k][1] < r.top ||
            f.uv[k][1] > r.bottom)
            return false;
    return true;
}

class ModelFilesTest : public KitTest {
protected:
    // If any shipped object fails to link, the ASSERT in SetUp stops the test before the body
    // runs.
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
    }
};

TEST_F(ModelFilesTest, EveryProfileMeetsItsBuildersContracts)
{
    int rows = 0;
    // The type table ends at the first row with no profile; the rows counted here are compared
    // with SD_CYLINDER_TYPES after the loop.
    for (const SDT_cylinder_type *row = sd_cylinder_types; row->profile; ++row, ++rows) {
        SCOPED_TRACE(row->file);
        const Family fam = family_of(row->type);
        SDT_poly_def &p = *row->profile;
        // The file is loaded into the row's own profile, which is the template the builder later
        // reads for this type.
        sd_load_poly_template(row->file, row->type, &p);
        // The vertex list holds the ring twice, so the count must be even and the ring is half of
        // it.
        ASSERT_EQ(p.vertex_count % 2, 0u);
        const uint32_t ring = p.vertex_count / 2;
        ASSERT_GE(ring, 4u);
        // The radius at ring points 1 and ring - 2 sets the start and end band scaling, and a zero
        // there makes the builder refuse the block.
        EXPECT_GT(std::fabs(p.vertices[1].y), 0.0f);
        EXPECT_GT(std::fabs(p.vertices[ring - 2].y), 0.0f);
        // The reference indices must name ring points; the middle one may also equal ring.
        EXPECT_LT(row->p[6], int32_t(ring));
        EXPECT_LE(row->p[7], int32_t(ring));
        EXPECT_LT(row->p[8], int32_t(ring));
        EXPECT_EQ(p.type, uint8_t(row->type));
        for (uint32_t f = 0; f < p.face_count; ++f) {
            const SDT_poly_face &face = p.faces[f];
            SCOPED_TRACE("face " + std::to_string(f));
            EXPECT_EQ(face.flags, 0);
            EXPECT_EQ(face.texture, fam.slot + 1);
            EXPECT_TRUE(inside(fam.rect, face));
            EXPECT_LT(face.vertex[0], ring);
            EXPECT_LT(face.vertex[1], ring);
            // A triangle is a tip, and its turning vertex must lie on the axis (y == 0) so the
            // revolved tip closes.
            if (face.vertex_count == 3) {
                // a start tip is face 0 and turns about its index 0; an end tip about index 1
                uint32_t tip = f == 0 ? face.vertex[0] : face.vertex[1];
                EXPECT_EQ(p.vertices[tip].y, 0.0f);
            }
        }
        // Loading must not take a face-texture slot, so the count stays where seed_texture_slots
        // left it.
        EXPECT_EQ(bm_texture_count, 182) << "claimed a face-texture slot";

        // The largest |y| and |z| are used as the block's sizes, so every band scales by one and
        // the piece keeps the profile's own shape.
        float y_max = 0, z_max = 0;
        for (uint32_t j = 0; j < ring; ++j) {
            y_max = std::max(y_max, std::fabs(p.vertices[j].y));
            z_max = std::max(z_max, std::fabs(p.vertices[j].z));
        }
        ASSERT_GT(y_max, 0.0f);
        ASSERT_GT(z_max, 0.0f);
        // Each profile is built at 8 segments and at its family's largest count, for example 10
        // for types 160 and 161.
        for (uint32_t n : {8u, fam.max_segments}) {
            SCOPED_TRACE("segments " + std::to_string(n));
            SDT_cylinder_def cyl{};
            sd_init_cylinder_def(&cyl);
            cyl.type = row->type;
            cyl.segments = n;
            cyl.end_mode = 0;
            cyl.start_switch = cyl.end_switch = 1;
            cyl.mid_x = cyl.mid_y_low = cyl.mid_y_up = y_max;
            cyl.length = z_max;
            int before = error_entries();
            sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
            EXPECT_EQ(error_entries(), before);
            // Each segment adds one copy of the ring's points and of the profile's faces, and both
            // totals must fit in a piece.
            EXPECT_EQ(sd_scratch_poly.vertex_count, ring * n);
            EXPECT_EQ(sd_scratch_poly.face_count, p.face_count * n);
            EXPECT_LE(sd_scratch_poly.vertex_count, uint32_t(SD_PIECE_MAX));
            EXPECT_LE(sd_scratch_poly.face_count, uint32_t(SD_PIECE_MAX));
            // No built face may be turned toward the axis.
            EXPECT_EQ(inward_faces(p, sd_scratch_poly), 0);
        }
    }
    EXPECT_EQ(rows, SD_CYLINDER_TYPES);

    // The station frames copy columns of a 12 x 7 face grid.
    EXPECT_EQ(cylinder_row(106)->profile->face_count, 7u);
    // The eyes and teeth sit on ring points 4 to 6 of the skull and the jaw.
    EXPECT_GE(cylinder_row(580)->profile->vertex_count / 2, 7u);
    EXPECT_GE(cylinder_row(590)->profile->vertex_count / 2, 7u);
}

TEST_F(ModelFilesTest, EveryWingTemplateIsQuadsWithItsSetsAndSpan)
{
    // The templates are loaded once and then checked against the vertex count the wing builder
    // needs for each type.
    sd_load_wing_templates();
    for (uint32_t k = 0; k < uint32_t(SD_WING_TYPES); ++k) {
        SCOPED_TRACE(sd_wing_files[k]);
        const SDT_poly_def &t = sd_wing_templates[k];
        EXPECT_EQ(t.type, k);
        ASSERT_GE(t.vertex_count, sd_wing_vertices_needed(k));
        // The span vertex is the third from the end of the needed set. Its |x| is the span, and no
        // vertex may reach past it.
        uint32_t span_vertex = sd_wing_vertices_needed(k) - 3;
        float span = std::fabs(t.vertices[span_vertex].x);
        EXPECT_GT(span, 0.0f);
        for (uint32_t i = 0; i < t.vertex_count; ++i)
            EXPECT_LE(std::fabs(t.vertices[i].x), span);
        EXPECT_GT(std::fabs(t.vertices[2].z), 0.0f);
        for (uint32_t f = 0; f < t.face_count; ++f) {
            EXPECT_EQ(t.faces[f].vertex_count, 4) << "face " << f;
            EXPECT_EQ(t.faces[f].flags, 0);
            EXPECT_EQ(t.faces[f].texture, 31u);
            EXPECT_TRUE(inside(HULL, t.faces[f]));
        }
        // Both mirror settings must build every template face and give a piece with positive
        // volume.
        for (uint32_t mirror : {0u, 1u}) {
            SDT_wing_def w{};
            sd_init_wing_def(&w);
            w.wing_type = k;
            w.span = 10.0f;
            w.chord = 4.0f;
            w.mirror = mirror;
            sd_create_wing(&sd_scratch_poly, &w);
            EXPECT_EQ(sd_scratch_poly.face_count, t.face_count);
            EXPECT_GT(piece_volume(sd_scratch_poly), 0.0) << "mirror " << mirror;
            for (uint32_t f = 0; f < sd_scratch_poly.face_count; ++f) {
                MTT_vector n = face_normal(sd_scratch_poly, sd_scratch_poly.faces[f]);
                // A face whose normal components nearly sum to zero would be collapsed, so this
                // rejects it.
                EXPECT_GT(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 0.5f);
            }
        }
    }
    EXPECT_EQ(bm_texture_count, 182);
}

// The ship designer's part meshes and the weapon bodies and fins: each kind with the contract its
// builder relies on (the reference vertices it divides by, the texels its offsets may reach).
TEST_F(ModelFilesTest, PartMeshesAndWeaponFilesMeetTheirBuildersContracts)
{
    enum Kind { FOOT, MOUNT_Z, MOUNT_Y, MISSILE, FIN, GUN };
    struct File {
        std::string name;
        Kind kind;
    };
    // The list has 5 part meshes, 18 missiles, 4 fins and 7 guns, which is 34 files in all.
    std::vector<File> files = {{"ship_foot1", FOOT},    {"ship_foot2", FOOT},
                               {"ship_mlaunch", MOUNT_Z}, {"ship_gmount", MOUNT_Z},
                               {"ship_turret", MOUNT_Y}};
    for (int k = 1; k <= 18; ++k)
        files.push_back({"missile" + std::to_string(k), MISSILE});
    for (int k = 1; k <= 4; ++k)
        files.push_back({"missile_fin" + std::to_string(k), FIN});
    for (int k = 1; k <= 7; ++k)
        files.push_back({"gun" + std::to_string(k), GUN});
    ASSERT_EQ(files.size(), 34u);
    constexpr Rect MOUNT{140, 0, 148, 95};
    constexpr Rect MISSILE_U{0, 0, 75, 255};
    constexpr Rect FIN_V{0, 0, 255, 95};
    constexpr Rect GUN_U{0, 0, 28, 255};
    for (const File &file : files) {
        std::string path = "objects/" + file.name + ".txt";
        SCOPED_TRACE(path);
        // A file with carriage returns fails here, whatever the reader does with them.
        EXPECT_EQ(read_file(path).find('\r'), std::string::npos) << "LF line ends only";
        SDT_poly_def p{};
        sd_load_poly_template(path.c_str(), 0, &p);
        // Neither count may exceed 300 entries, and a file with no faces builds nothing.
        ASSERT_LE(p.vertex_count, 300u);
        ASSERT_LE(p.face_count, 300u);
        ASSERT_GT(p.face_count, 0u);
        float most[3] = {0, 0, 0};
        for (uint32_t i = 0; i < p.vertex_count; ++i) {
            most[0] = std::max(most[0], std::fabs(p.vertices[i].x));
            most[1] = std::max(most[1], std::fabs(p.vertices[i].y));
            most[2] = std::max(most[2], std::fabs(p.vertices[i].z));
        }
        // The mounts take their reference size from the last vertex.
        const SDT_vertex &last = p.vertices[p.vertex_count - 1];
        const Rect rect = file.kind == FOOT || file.kind == MOUNT_Z || file.kind == MOUNT_Y
                              ? MOUNT
                              : file.kind == MISSILE ? MISSILE_U
                                                     : file.kind == FIN ? FIN_V : GUN_U;
        // Faces store the slot plus one, the same rule that the profile test checks.
        const uint32_t slot = file.kind == MISSILE || file.kind == FIN ? 16
                              : file.kind == GUN                       ? 15
                                                                       : 31;
        for (uint32_t f = 0; f < p.face_count; ++f) {
            EXPECT_TRUE(inside(rect, p.faces[f])) << "face " << f;
            EXPECT_EQ(p.faces[f].texture, slot + 1) << "face " << f;
        }
        switch (file.kind) {
        case FOOT:
            // A foot spans exactly one unit on each axis.
            EXPECT_EQ(most[0], 1.0f);
            EXPECT_EQ(most[1], 1.0f);
            EXPECT_EQ(most[2], 1.0f);
            break;
        case MOUNT_Z:
        case MOUNT_Y:
            ASSERT_GE(p.vertex_count, 6u);
            // The mount builder divides by the last vertex's z for MOUNT_Z and by its y for
            // MOUNT_Y, so it must be nonzero.
            EXPECT_GT(std::fabs(file.kind == MOUNT_Z ? last.z : last.y), 0.0f);
            break;
        case FIN:
            ASSERT_GE(p.vertex_count, 3u);
            // The fin builder divides by vertex 1's y and vertex 2's z.
            EXPECT_GT(std::fabs(p.vertices[1].y), 0.0f);
            EXPECT_GT(std::fabs(p.vertices[2].z), 0.0f);
            break;
        case MISSILE:
        case GUN: {
            ASSERT_EQ(p.vertex_count % 2, 0u);
            EXPECT_GT(most[1], 0.0f);
            EXPECT_GT(most[2], 0.0f);
            // Lathing at both an odd and an even count covers the mirrored odd segments as well as
            // the plain ones.
            for (uint32_t n : {5u, 6u}) {
                float out = 0.0f;
                sd_create_lathe(&p, &sd_scratch_poly, n, 1.0f, 2.0f, &out);
                EXPECT_EQ(sd_scratch_poly.vertex_count, p.vertex_count / 2 * n);
                EXPECT_EQ(inward_faces(p, sd_scratch_poly), 0) << n << " segments";
            }
            break;
        }
        }
    }
    // None of the 34 files may have taken a face-texture slot.
    EXPECT_EQ(bm_texture_count, 182) << "claimed a face-texture slot";
}

} // namespace
