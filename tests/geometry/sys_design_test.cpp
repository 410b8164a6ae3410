// Pieces and the composite: appending, merging, box and size operations, texture pairs, the
// kit's start-up and texture references.
#include "kit_test_support.h"
#include "model_test_support.h"
#include "platform/platform.h"
#include "base/models.h"

#include <cmath>
#include <functional>

namespace {

// Fixture with two pieces on the heap; each test builds them from empty with the helpers below.
class PieceTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        piece = std::make_unique<SDT_poly_def>();
        other = std::make_unique<SDT_poly_def>();
    }
    static uint32_t piece_vertex(SDT_poly_def *p, float x, float y, float z)
    {
        // Appends a vertex and returns its index, for use as a face corner.
        p->vertices[p->vertex_count] = {x, y, z};
        return p->vertex_count++;
    }
    static SDT_poly_face &piece_face(SDT_poly_def *p, std::initializer_list<uint32_t> corners)
    {
        SDT_poly_face &f = p->faces[p->face_count++];
        // The slot is cleared first, so no flags, pairs or spare index from an earlier use remain.
        f = SDT_poly_face{};
        f.vertex_count = static_cast<uint8_t>(corners.size());
        int k = 0;
        for (uint32_t v : corners)
            f.vertex[k++] = v;
        return f;
    }
    // n vertices on a line and n faces over them.
    static void fill(SDT_poly_def *p, uint32_t vertices, uint32_t faces)
    {
        // Vertices lie at (i, 1, 0) and every face is 0, 1, 2, so callers need at least three
        // vertices.
        p->vertex_count = p->face_count = 0;
        for (uint32_t i = 0; i < vertices; ++i)
            piece_vertex(p, static_cast<float>(i), 1.0f, 0.0f);
        for (uint32_t i = 0; i < faces; ++i)
            piece_face(p, {0, 1, 2});
    }
    std::unique_ptr<SDT_poly_def> piece, other;
};

TEST_F(PieceTest, AddingRebasesEveryIndexAndRecomputesTheWholeComposite)
{
    // First piece: one triangle in z = 0.
    piece_vertex(piece.get(), 0, 0, 0);
    piece_vertex(piece.get(), 1, 0, 0);
    piece_vertex(piece.get(), 0, 1, 0);
    piece_face(piece.get(), {0, 1, 2});
    piece->texture = 3;
    piece->type = 7;
    sd_add_poly_def(piece.get(), comp.get());
    // Both stale values are planted to show the next add recomputes normals and resets the sphere
    // count.
    comp->faces[0].normal = {9, 9, 9}; // stale: must be recomputed by the next add
    comp->sphere_count = 5;

    // Second piece: a triangle with a spare fourth index, a two-sided quad and a hidden face.
    other->vertex_count = 0;
    // The second piece's quad lies in z = 1, so its normal is +z like the first piece's triangle.
    piece_vertex(other.get(), 0, 0, 1);
    piece_vertex(other.get(), 2, 0, 1);
    piece_vertex(other.get(), 2, 2, 1);
    piece_vertex(other.get(), 0, 2, 1);
    SDT_poly_face &t = piece_face(other.get(), {0, 1, 2});
    // A spare index on a triangle, to show every one of the four index slots is rebased.
    t.vertex[3] = 7;
    SDT_poly_face &q = piece_face(other.get(), {0, 1, 2, 3});
    q.two_sided = 1;
    SDT_poly_face &h = piece_face(other.get(), {0, 2, 1});
    h.flags = SD_FACE_HIDDEN | 2;
    other->texture = 9;
    other->type = 12;
    sd_add_poly_def(other.get(), comp.get());

    EXPECT_EQ(comp->vertex_count, 7u);
    EXPECT_EQ(comp->face_count, 4u);
    EXPECT_EQ(comp->faces[1].vertex[0], 3u);
    // The second piece's indices are shifted by the first piece's 3 vertices: 7 + 3 = 10.
    EXPECT_EQ(comp->faces[1].vertex[3], 10u) << "the triangle's spare index moves too";
    EXPECT_EQ(comp->faces[2].vertex[3], 6u);
    EXPECT_EQ(comp->faces[0].texture, 3u);
    for (int f = 1; f < 4; ++f) {
        EXPECT_EQ(comp->faces[f].texture, 9u);
        EXPECT_EQ(comp->faces[f].texture2, 9u);
    }
    EXPECT_EQ(comp->type, 12);
    EXPECT_EQ(comp->texture, 9u);
    EXPECT_EQ(comp->sphere_count, 0u);
    // Triangle 3, triangle 3, the two-sided quad 6 * 2 = 12, and the hidden triangle still counts
    // its 3.
    EXPECT_EQ(comp->d3d_vertex_bound, 3u + 3u + 12u + 3u);
    EXPECT_FLOAT_EQ(comp->faces[0].normal.z, 1.0f);
    EXPECT_FLOAT_EQ(comp->faces[2].normal.z, 1.0f) << "a quad's normal from corners 0, 1, 3";
    EXPECT_EQ(comp->faces[3].normal.z, 0.0f) << "a hidden face adds no normal";
    EXPECT_EQ(comp->faces[3].flags, SD_FACE_HIDDEN | 2);
    // The farthest vertex is (2, 2, 1), at distance sqrt(9) = 3.
    EXPECT_FLOAT_EQ(comp->radius, std::sqrt(9.0f));
    // Vertex 4 (2, 0, 1) is used by the hidden face too, but only the others light it.
    EXPECT_FLOAT_EQ(comp->normals[4].z, 1.0f);
}

TEST_F(PieceTest, APieceThatWouldOverflowTheCompositeIsRefusedWhole)
{
    // 3800 + 300 vertices would be 4100, over 4000, so the whole piece is refused.
    comp->vertex_count = 3800;
    comp->face_count = 10;
    comp->d3d_vertex_bound = 77;
    fill(piece.get(), 300, 5);
    auto before = std::make_unique<SDT_comp_poly_def>(*comp);
    sd_add_poly_def(piece.get(), comp.get());
    EXPECT_EQ(std::memcmp(before.get(), comp.get(), sizeof(SDT_comp_poly_def)), 0);
    EXPECT_EQ(error_entries(), 1);
    EXPECT_NE(errors().find("sd_add_poly_def"), std::string::npos);

    // 3800 + 200 reaches exactly 4000, and the piece is added.
    fill(piece.get(), 200, 5);
    sd_add_poly_def(piece.get(), comp.get());
    EXPECT_EQ(comp->vertex_count, 4000u) << "exactly full fits";
}

TEST_F(PieceTest, MarkedFacesAreThoseWhollyOnTheBoundary)
{
    struct Case {
        const char *what;
        std::vector<std::array<float, 3>> corners;
        bool clamped_hidden, pushed_hidden;
    };
    const Case cases[] = {
        {"triangle on three different sides", {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true, true},
        // Pushing out moves the inside corner onto the box.
        {"triangle with one corner inside", {{-1, 0, 0}, {0, 1, 0}, {0, 0, 0.5f}}, false, true},
        // A corner at the origin stays there.
        {"quad with three corners on it", {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, false,
         false},
        {"quad wholly on it", {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, true, true},
    };
    for (const Case &c : cases) {
        for (int mode = 0; mode < 2; ++mode) {
            SDT_vertex v[4];
            SDT_poly_face f{};
            f.flags = 2;
            f.vertex_count = static_cast<uint8_t>(c.corners.size());
            for (size_t k = 0; k < c.corners.size(); ++k) {
                v[k] = {c.corners[k][0], c.corners[k][1], c.corners[k][2]};
                f.vertex[k] = static_cast<uint32_t>(k);
            }
            // Mode 0 clamps into the box from -1 to 1 on each axis; mode 1 pushes corners out to
            // half sizes of 1.
            if (mode == 0)
                sd_clamp_to_box(f.vertex_count, v, 1, &f, -1, 1, -1, 1, -1, 1);
            else
                sd_push_out_to_box(f.vertex_count, v, 1, &f, 1, 1, 1);
            bool expect = mode == 0 ? c.clamped_hidden : c.pushed_hidden;
            // Flag 2 is the face's own flag; only the hidden bit may be added on top of it.
            EXPECT_EQ(f.flags, expect ? (SD_FACE_HIDDEN | 2) : 2) << c.what << " mode " << mode;
        }
    }
    // Five corners, with indices wrapping as k % 4, so slot 0 ends as vertex 4.
    SDT_vertex v[5] = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}};
    SDT_poly_face f{};
    f.vertex_count = 5;
    for (uint32_t k = 0; k < 5; ++k)
        f.vertex[k % 4] = k;
    sd_clamp_to_box(5, v, 1, &f, -1, 1, -1, 1, -1, 1);
    EXPECT_EQ(f.flags, 0) << "only triangles and quads are marked";
}

// The operations' edge cases, one row each.
TEST_F(PieceTest, OperationsKeepTheirBoundaries)
{
    struct Case {
        const char *what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"merge reaching 299 vertices merges, 300 does not",
         [&] {
             // 150 + 149 = 299 vertices. The second piece's faces move by 150, take its texture as
             // texture2, and the farthest vertex (149, 1, 0) gives the radius.
             fill(piece.get(), 150, 3);
             fill(other.get(), 149, 3);
             other->texture = 4;
             sd_merge_poly_defs(piece.get(), other.get());
             EXPECT_EQ(piece->vertex_count, 299u);
             EXPECT_EQ(piece->face_count, 6u);
             EXPECT_EQ(piece->faces[3].vertex[0], 150u);
             EXPECT_EQ(piece->faces[3].texture2, 4u);
             EXPECT_FLOAT_EQ(piece->radius, std::sqrt(149.0f * 149.0f + 1.0f));
             // 150 + 150 = 300 is refused and the first piece stays at 150 vertices.
             fill(piece.get(), 150, 3);
             fill(other.get(), 150, 3);
             sd_merge_poly_defs(piece.get(), other.get());
             EXPECT_EQ(piece->vertex_count, 150u);
             fill(piece.get(), 10, 150);
             fill(other.get(), 10, 150);
             sd_merge_poly_defs(piece.get(), other.get());
             EXPECT_EQ(piece->face_count, 150u) << "300 faces refused too";
         }},
        {"push out to (5, 0, 0) moves x only, and 0 stays",
         [&] {
             // Non-zero x goes to ±5 with its sign kept; y and z are left alone where the half
             // size is 0.
             SDT_vertex v[3] = {{2, 1, 3}, {-2, -1, -3}, {0, 0, 0}};
             sd_push_out_to_box(3, v, 0, nullptr, 5, 0, 0);
             EXPECT_EQ(v[0].x, 5.0f);
             EXPECT_EQ(v[1].x, -5.0f);
             EXPECT_EQ(v[2].x, 0.0f);
             EXPECT_EQ(v[0].y, 1.0f);
             EXPECT_EQ(v[1].z, -3.0f);
         }},
        {"push out to (0, 0, 4) compares z with its own half",
         [&] {
             // z goes to ±4 with its sign kept, while x and y stay as they were.
             SDT_vertex v[2] = {{2, 1, 3}, {-2, -1, -3}};
             sd_push_out_to_box(2, v, 0, nullptr, 0, 0, 4);
             EXPECT_EQ(v[0].z, 4.0f);
             EXPECT_EQ(v[1].z, -4.0f);
             EXPECT_EQ(v[0].x, 2.0f);
         }},
        {"scale to size treats an extent below 1 as 1",
         [&] {
             // The largest |x| is 0.5, treated as 1, so x is scaled by 10: 0.5 → 5. The largest
             // |y| is 4, so y is scaled by 10 / 4 = 2.5: -2 → -5.
             SDT_vertex v[2] = {{0.5f, 4, 0}, {-0.25f, -2, 0}};
             sd_scale_to_size(2, v, 10, 10, 10);
             EXPECT_EQ(v[0].x, 5.0f);
             EXPECT_EQ(v[1].x, -2.5f);
             EXPECT_EQ(v[0].y, 10.0f);
             EXPECT_EQ(v[1].y, -5.0f);
         }},
        {"a face with a corner on the minimum plane and the rest outside is deleted",
         [&] {
             // Face 0 has vertex 0 on the x = -1 plane and its other corners outside, so it goes.
             // Face 1 has vertex 3 at the origin inside, so it stays. Face 2 repeats face 0 and
             // goes too.
             SDT_vertex v[4] = {{-1, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 0, 0}};
             SDT_poly_face f[3] = {};
             const uint32_t corners[3][3] = {{0, 1, 2}, {3, 1, 2}, {0, 1, 2}};
             for (int i = 0; i < 3; ++i) {
                 f[i].vertex_count = 3;
                 for (int k = 0; k < 3; ++k)
                     f[i].vertex[k] = corners[i][k];
             }
             f[2].terrain = 9;
             uint32_t count = 3;
             sd_delete_faces_outside_box(4, v, &count, f, -1, 1, -1, 1, -1, 1);
             ASSERT_EQ(count, 1u);
             EXPECT_EQ(f[0].vertex[0], 3u) << "the face with a corner inside stays";
         }},
        {"fin row 0 maps u 139 to 255, u 0 to 200, v 151 to 119",
         [&] {
             SDT_poly_face f{};
             f.vertex_count = 3;
             // u maps as u * 55 / 139 + 200: 139 → 255, 0 → 200, 70 → 227. The fourth pair of this
             // triangle is never read.
             const uint16_t uv[4][2] = {{139, 151}, {0, 255}, {70, 200}, {9999, 9999}};
             std::memcpy(f.uv, uv, sizeof uv);
             sd_map_text_coords(1, &f, sd_text_rect_tables[0], 0);
             EXPECT_EQ(f.uv[0][0], 255);
             EXPECT_EQ(f.uv[1][0], 200);
             EXPECT_EQ(f.uv[0][1], 119);
             EXPECT_EQ(f.uv[1][1], 148);
             EXPECT_EQ(f.uv[2][0], (70u * 55u) / 139u + 200u);
         }},
        {"welding merges vertices 0.44 apart and keeps those 0.45 apart",
         [&] {
             // Vertex 1 is 0.44 from vertex 0 on x and y, and the gap on z is varied, so one
             // merges and one does not.
             for (float gap : {0.44f, 0.45f}) {
                 comp->vertex_count = comp->face_count = 0;
                 add_vertex(comp.get(), 0, 0, 0);
                 add_vertex(comp.get(), 0.44f, 0.44f, gap);
                 add_vertex(comp.get(), 20, 20, 20);
                 add_face(comp.get(), {0, 1, 2});
                 sd_weld_vertices(comp.get());
                 bool merged = gap < 0.445f;
                 EXPECT_EQ(comp->vertex_count, merged ? 2u : 3u) << gap;
                 EXPECT_EQ(comp->faces[0].vertex[1], merged ? 0u : 1u) << gap;
                 // After the merge the last vertex (20, 20, 20) moves into the freed slot 1.
                 EXPECT_EQ(comp->faces[0].vertex[2], merged ? 1u : 2u) << "the last moved in";
             }
         }},
        {"extents of a model wholly at x > 5 still hold the origin",
         [&] {
             // A record sized for the model; the two vertices are placed where
             // sp_poly_def_vertices points.
             std::vector<uint8_t> record(sp_poly_def_record_size(1));
             auto *model = reinterpret_cast<SPT_d3d_poly_def *>(record.data());
             model->vertex_count = 2;
             D3DVERTEX *v = sp_poly_def_vertices(model);
             v[0] = {6, 1, 2, 0, 0, 0, 0, 0};
             v[1] = {8, -3, 4, 0, 0, 0, 0, 0};
             float mn[3], mx[3], r;
             sd_det_poly_def_extents(model, &mn[0], &mn[1], &mn[2], &mx[0], &mx[1], &mx[2], &r);
             // Both x values are positive, yet the minimum x is 0: the extents always include the
             // origin.
             EXPECT_EQ(mn[0], 0.0f);
             EXPECT_EQ(mx[0], 8.0f);
             EXPECT_EQ(mn[1], -3.0f);
             // The radius comes from (8, -3, 4): sqrt(64 + 9 + 16) = sqrt(89).
             EXPECT_FLOAT_EQ(r, std::sqrt(89.0f));
             // The model is entered in table slot 70 for the composite-extent call and cleared
             // afterwards, so later rows do not see it.
             table[70] = {1, model};
             SDT_comp_extent e{};
             // The extent takes the kind, angle and value arguments as given, and the size figures
             // from the model in slot 70.
             sd_det_comp_extents(70, &e, 5, 1, 2, 3, 0.5f, 0.25f);
             EXPECT_EQ(e.kind, 5u);
             EXPECT_EQ(e.angle_z, 3u);
             EXPECT_EQ(e.max_z, 4.0f);
             EXPECT_FLOAT_EQ(e.radius, r);
             EXPECT_EQ(e.value_b, 0.25f);
             table[70] = {};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(PieceTest, TexturePairOperations)
{
    SDT_poly_face f[2] = {};
    f[0].vertex_count = 4;
    f[1].vertex_count = 3;
    // Quad corners run (u0, v0), (u1, v0), (u1, v1), (u0, v1); both texture fields receive the
    // texture number.
    sd_set_face_text(2, f, 6, 10, 20, 30, 40);
    const uint16_t corners[4][2] = {{10, 20}, {30, 20}, {30, 40}, {10, 40}};
    EXPECT_EQ(std::memcmp(f[0].uv, corners, sizeof corners), 0);
    EXPECT_EQ(f[1].texture, 6u);
    EXPECT_EQ(f[1].texture2, 6u);

    f[0].uv[0][0] = 0;
    f[0].uv[0][1] = 65535;
    // Offsets wrap in 16 bits: 0 - 1 gives 65535 and 65535 + 2 gives 1, while corner 3's u of 10
    // becomes 9.
    sd_offset_text_coords(1, f, -1, 2);
    EXPECT_EQ(f[0].uv[0][0], 65535) << "u wraps below 0";
    EXPECT_EQ(f[0].uv[0][1], 1) << "v wraps past 65535";
    EXPECT_EQ(f[0].uv[3][0], 9);

    // A quad is inside only when its fourth pair is; a triangle's fourth pair is not looked at.
    const uint32_t rect[1][8] = {{0, 0, 100, 100, 0, 0, 50, 50}};
    // The row maps the source (0, 0)-(100, 100) to (0, 0)-(50, 50), halving coordinates. The
    // quad's fourth pair (200) is outside, so the quad is left alone. The triangle is inside, so
    // 40 → 20 and even its unused 200 → 100.
    SDT_poly_face g[2] = {};
    g[0].vertex_count = 4;
    g[1].vertex_count = 3;
    for (auto &face : g)
        for (int k = 0; k < 4; ++k)
            face.uv[k][0] = face.uv[k][1] = static_cast<uint16_t>(k == 3 ? 200 : 40);
    sd_map_text_coords(2, g, rect, 0);
    EXPECT_EQ(g[0].uv[0][0], 40);
    EXPECT_EQ(g[1].uv[0][0], 20);
    EXPECT_EQ(g[1].uv[3][0], 100) << "all four pairs of an inside face move";
}

TEST_F(PieceTest, AnEmptySourceRectangleIsRefusedWithAnError)
{
    // Row 0 has zero width (u from 5 to 5) and row 1 zero height (v from 7 to 7); each call logs
    // one error and leaves the face unchanged.
    const uint32_t rects[2][8] = {{5, 0, 5, 10, 0, 0, 9, 9}, {0, 7, 10, 7, 0, 0, 9, 9}};
    SDT_poly_face f{};
    f.vertex_count = 3;
    for (auto &pair : f.uv)
        pair[0] = 5, pair[1] = 7;
    for (uint32_t row = 0; row < 2; ++row)
        sd_map_text_coords(1, &f, rects, row);
    EXPECT_EQ(f.uv[0][0], 5);
    EXPECT_EQ(f.uv[0][1], 7);
    EXPECT_EQ(error_entries(), 2);
    EXPECT_NE(errors().find("sd_map_text_coords"), std::string::npos);
}

TEST_F(PieceTest, TextureReferencesAreSlotIndexPlusOne)
{
    EXPECT_EQ(sd_texture_ref(nullptr), 0u);
    EXPECT_EQ(sd_texture_ref(&bm_textures[0]), 1u);
    // References run from 1 to 250, so 0 can mean no texture.
    EXPECT_EQ(sd_texture_ref(&bm_textures[BM_MAX_TEXTURES - 1]), 250u);
    EXPECT_EQ(sd_texture_slot(0), nullptr);
    EXPECT_EQ(sd_texture_slot(30), &bm_textures[29]);
    // sd_texture_slot maps a reference back to its slot; 0 and values past 250 give null.
    EXPECT_EQ(sd_texture_slot(251), nullptr);
}

TEST_F(PieceTest, StartUpTakesTheBoundingSphereList)
{
    // Cleared first so the check below shows that the start-up itself sets the list.
    sd_bsphere_vertex_list = nullptr;
    seed_texture_slots(); // the start-up reads the shipped model files
    ASSERT_TRUE(link_shipped_objects());
    sd_init();
    EXPECT_NE(sd_bsphere_vertex_list, nullptr);
    EXPECT_NE(diag().find("\nAllocating Memory : Bounding Sphere Vertex List -> 56000 dac0"),
              std::string::npos);
}

} // namespace
