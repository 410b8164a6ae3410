// Model slots: size classes, ids, and the conversion of composite polygons into models.
#include "base/log.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "test_support.h"

#include <memory>
#include <vector>

namespace {

// Fixture with a zeroed table of SP_POLY_TABLE_SIZE entries. For each size class it holds a zeroed
// pool of that class's records × record size, and sp_poly_defs points at these pools. TearDown
// nulls the globals so none still points into the freed vectors.
class SpawnTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            // sp_poly_def_record_size takes class numbers from 1, while pools and sp_poly_classes
            // index from 0.
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        in_use_static_vbs = 0;
        // Value-reset, so each test starts with no vertices, faces or spheres.
        comp = std::make_unique<SDT_comp_poly_def>();
        *comp = SDT_comp_poly_def{};
    }
    void TearDown() override
    {
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
        TempDirTest::TearDown();
    }
    std::string errors() { return read_file("error_fl.txt"); }

    // A unit square in z = 0 as one quad, with a bounding sphere on its last corner.
    void make_quad(uint8_t two_sided, uint32_t texture)
    {
        // UVs are the corners scaled by 255 and 127, so u is 0 or 255 and v is 0 or 127.
        const float corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        comp->vertex_count = 4;
        for (int i = 0; i < 4; ++i) {
            comp->vertices[i] = {corners[i][0], corners[i][1], corners[i][2]};
            comp->normals[i] = {0, 0, -1};
        }
        comp->face_count = 1;
        SDT_poly_face &f = comp->faces[0];
        f.vertex_count = 4;
        f.two_sided = two_sided;
        f.texture = texture;
        for (int i = 0; i < 4; ++i) {
            f.vertex[i] = static_cast<uint32_t>(i);
            f.uv[i][0] = static_cast<uint16_t>(corners[i][0] * 255);
            f.uv[i][1] = static_cast<uint16_t>(corners[i][1] * 127);
        }
        comp->sphere_count = 1;
        comp->spheres[0] = {3, 2.0f};
    }

    // Asks for a free record big enough for n vertices. It fails the test through EXPECT when none
    // is found and then returns null.
    SPT_d3d_poly_def *claim(uint32_t n)
    {
        SPT_d3d_poly_def *model = nullptr;
        uint32_t size_class = 0;
        EXPECT_EQ(sp_find_free_poly_def(n, &model, &size_class), 0);
        return model;
    }

    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
    std::unique_ptr<SDT_comp_poly_def> comp;
};

// 0 and 150 vertices fit class 1, 151 needs class 2, and 13000 still fits class 8. 13001 returns
// 1, leaves the preset 99 in place and logs its vertex count.
TEST_F(SpawnTest, SizeClassIsTheFirstThatHoldsTheVertices)
{
    struct Case {
        uint32_t n;
        uint32_t result;
        uint32_t size_class;
    } cases[] = {{0, 0, 1}, {150, 0, 1}, {151, 0, 2}, {13000, 0, 8}, {13001, 1, 99}};
    for (const Case &c : cases) {
        SPT_d3d_poly_def *model = nullptr;
        uint32_t size_class = 99;
        EXPECT_EQ(sp_find_free_poly_def(c.n, &model, &size_class), static_cast<int>(c.result)) << c.n;
        EXPECT_EQ(size_class, c.size_class) << c.n << ": no class byte is written above 13000";
        EXPECT_EQ(model != nullptr, c.result == 0) << c.n;
    }
    EXPECT_NE(errors().find("Polygon too Big 13001"), std::string::npos);
}

// A thousand claims of 10 vertices fill class 1. Each claimed record gets a vertex_count before
// the next claim. The 1001st claim returns 1 with a null model and logs the vertices, the class
// and the count, although larger classes are still empty.
TEST_F(SpawnTest, FullClassFailsEvenWhenLargerClassesAreFree)
{
    for (uint32_t i = 0; i < 1000; ++i)
        claim(10)->vertex_count = 10;
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    EXPECT_EQ(sp_find_free_poly_def(10, &model, &size_class), 1);
    EXPECT_EQ(model, nullptr);
    EXPECT_NE(errors().find("Unable to Find Free Poly 10 1 1000"), std::string::npos);
}

// The first id offered is 2999. Once every entry from SP_FIRST_FREE_ID upward holds a model, the
// search returns 65535 and logs, even though the entries below SP_FIRST_FREE_ID are still empty.
TEST_F(SpawnTest, IdsAreSearchedFromTheTopAndNeverBelow51)
{
    EXPECT_EQ(sp_find_free_poly_def_table(), 2999u);
    for (int id = SP_FIRST_FREE_ID; id < SP_POLY_TABLE_SIZE; ++id)
        table[id].model = reinterpret_cast<SPT_d3d_poly_def *>(pools[0].data());
    EXPECT_EQ(sp_find_free_poly_def_table(), 65535u);
    EXPECT_NE(errors().find("Unable to Find Free Poly Def"), std::string::npos);
}

// The quad splits into front triangles (0,1,3) and (2,3,1). Each front triangle gets three back
// copies indexed in reverse winding. Vertices 4, 5 and 6 copy 0, 1 and 3 and are indexed 4, 6, 5.
// Vertices 7, 8 and 9 copy 2, 3 and 1 and are indexed 7, 9, 8. That makes 4 + 6 = 10 vertices and
// 12 indices.
TEST_F(SpawnTest, TwoSidedQuadAddsTwelveIndicesAndSixVertices)
{
    make_quad(1, 0);
    SPT_d3d_poly_def *model = claim(10);
    in_convert_d3d_ipoly_def(comp.get(), model);
    EXPECT_EQ(model->vertex_count, 10u);
    EXPECT_EQ(model->index_count, 12u);
    EXPECT_EQ(model->face_count, 1u);
    const uint16_t want[12] = {0, 1, 3, 4, 6, 5, 2, 3, 1, 7, 9, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(model->indexes[i], want[i]) << i;
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    EXPECT_EQ(v[4].nz, 1.0f) << "back copies have negated normals";
    EXPECT_EQ(v[5].x, v[1].x);
    // Untextured faces divide by 255; the sphere moves to the highest vertex at its position.
    EXPECT_FLOAT_EQ(v[1].tu, 255.0f / 255.0f);
    EXPECT_FLOAT_EQ(v[3].tv, 127.0f / 255.0f);
    // Vertex 3 is copied to 6 and to 8, and 8 is the higher of the two.
    EXPECT_EQ(model->spheres[0].vertex, 8u);
    // Texture 0 leaves the model with a null texture pointer.
    EXPECT_EQ(model->texture, nullptr);
}

// Face texture 5 selects bm_textures[4]. Its 256x128 size gives divisors 255 and 127, so corner
// 2's UV of (255, 127) becomes (1, 1).
TEST_F(SpawnTest, TexturedFaceDividesByTheTextureSizeLessOne)
{
    bm_textures[4].width = 256;
    bm_textures[4].height = 128;
    make_quad(0, 5);
    SPT_d3d_poly_def *model = claim(4);
    in_convert_d3d_ipoly_def(comp.get(), model);
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    EXPECT_EQ(model->texture, &bm_textures[4]);
    EXPECT_FLOAT_EQ(v[2].tu, 1.0f);
    EXPECT_FLOAT_EQ(v[2].tv, 1.0f);
    // Reset because bm_textures is global and later tests expect it zeroed.
    bm_textures[4] = BMT_texture{};
}

// The hidden flag does not stop conversion. The unindexed form writes 2 front and 2 back
// triangles, 4 faces of 3 vertices each, which gives 12 vertices and no indices.
TEST_F(SpawnTest, HiddenFaceIsStillConvertedAndUnindexedFormEmitsVertices)
{
    make_quad(1, 0);
    comp->faces[0].flags = SD_FACE_HIDDEN;
    SPT_d3d_poly_def *model = claim(12);
    in_convert_d3d_poly_def(comp.get(), model);
    EXPECT_EQ(model->vertex_count, 12u);
    EXPECT_EQ(model->face_count, 4u);
    EXPECT_EQ(model->index_count, 0u);
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    // The back triangle copies the front's first, third and second corners.
    EXPECT_EQ(v[3].x, v[0].x);
    EXPECT_EQ(v[4].y, v[2].y);
    EXPECT_EQ(v[5].x, v[1].x);
}

TEST_F(SpawnTest, ModelThatDoesNotFitItsRecordIsLeftEmpty)
{
    // 150 composite vertices plus the copies of two-sided faces overflow a class-1 record.
    comp->vertex_count = 150;
    for (int i = 0; i < 150; ++i)
        comp->vertices[i] = {static_cast<float>(i), 0, 0};
    comp->face_count = 1;
    comp->faces[0].vertex_count = 3;
    comp->faces[0].two_sided = 1;
    comp->faces[0].vertex[0] = 0;
    comp->faces[0].vertex[1] = 1;
    comp->faces[0].vertex[2] = 2;
    // 150 vertices fit a class-1 record. The two-sided triangle adds 3 copies, making 153, so the
    // conversion logs that count and leaves the vertex and index counts at 0.
    SPT_d3d_poly_def *model = claim(150);
    in_convert_d3d_ipoly_def(comp.get(), model);
    EXPECT_EQ(model->vertex_count, 0u);
    EXPECT_EQ(model->index_count, 0u);
    EXPECT_NE(errors().find("Polygon too Big 153"), std::string::npos);
}

// Every vertex is moved to x 5 to 6. The first extent value stays 0, the second is 6, and the
// fourth, from y, is 1.
TEST_F(SpawnTest, ExtentAlwaysHoldsTheOrigin)
{
    make_quad(0, 0);
    for (int i = 0; i < 4; ++i)
        comp->vertices[i].x += 5.0f;
    SPT_d3d_poly_def *model = claim(4);
    in_convert_d3d_ipoly_def(comp.get(), model);
    // Entry 100 is given the converted model so that the id-based extent lookup finds it.
    table[100] = {1, model};
    float e[6];
    in_det_poly_def_extent(100, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]);
    EXPECT_EQ(e[0], 0.0f);
    EXPECT_EQ(e[1], 6.0f);
    EXPECT_EQ(e[3], 1.0f);
}

} // namespace
