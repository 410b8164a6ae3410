// The station piece catalogue built from the shipped model files, and the ground pieces made by
// the surface subdivision.
#include "../geometry/kit_test_support.h"
#include "../geometry/model_test_support.h"
#include "buildings/buildings.h"
#include "life/life.h"
#include "surface/surface.h"

#include <cmath>
#include <sstream>

namespace {

class StationPiecesTest : public KitTest {
protected:
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_TRUE(link_shipped_objects());
        sd_load_cylinder_profiles(21, 21); // the ship designer's, which canopy_frame3 lathes
        // The garden trees are built from the vegetation pieces, textured by the tree slot.
        std::snprintf(bm_textures[66].path, sizeof bm_textures[66].path, "textures/tree.bmp");
        ve_init();
    }
    static int models_in_use()
    {
        int n = 0;
        for (int i = 0; i < SP_POLY_TABLE_SIZE; ++i)
            n += sp_poly_table[i].model != nullptr;
        return n;
    }
    // One triangle of the base mesh, all directions up.
    static void one_triangle_base(float z)
    {
        FRT_fractal_poly *m = fr_base_poly;
        const MTT_vector p[3] = {{0, 0, z}, {100, 0, z}, {0, 100, z}};
        for (int i = 0; i < 3; ++i) {
            m->vertices[i] = p[i];
            m->directions[i] = {0, 0, 1};
        }
        m->faces[0] = FRT_fractal_face{};
        m->faces[0].type = 3;
        for (int c = 0; c < 3; ++c)
            m->faces[0].vertex[c] = static_cast<uint32_t>(c);
        m->vertex_count = 3;
        m->face_count = 1;
    }
};

TEST_F(StationPiecesTest, SurfacePieceIsTurnedOverAndRaised)
{
    one_triangle_base(10.0f);
    const struct {
        float h;
        float z; // of every vertex, after the half turn about x and the rise
    } cases[] = {{1.0f, -10.0f}, {3.0f, -10.0f + 2.0f * 140.0f}};
    for (const auto &c : cases) {
        sdbd_create_surface_piece(1, 2.0f, 0.0f, c.h);
        ASSERT_EQ(sd_comp_poly.face_count, 4u);
        EXPECT_EQ(sd_comp_poly.vertex_count, 6u);
        EXPECT_EQ(sd_comp_poly.d3d_vertex_bound, 12u);
        EXPECT_FLOAT_EQ(sd_comp_poly.radius, 280.0f); // S x k
        EXPECT_EQ(sd_comp_poly.texture, 18u);          // the grass slot's reference
        for (uint32_t v = 0; v < sd_comp_poly.vertex_count; ++v) {
            EXPECT_NEAR(sd_comp_poly.vertices[v].z, c.z, 1e-3f) << "h " << c.h;
            EXPECT_LE(sd_comp_poly.vertices[v].y, 1e-3f); // y turned over too
        }
    }
    EXPECT_EQ(fr_planet, nullptr);
    EXPECT_EQ(fr_planet_seed, 0u);
}

TEST_F(StationPiecesTest, SurfacePieceTooLargeIsRefusedEmpty)
{
    // 1100 faces split twice reach 17600 faces, past what the composite holds.
    FRT_fractal_poly *m = fr_base_poly;
    one_triangle_base(0.0f);
    for (uint32_t f = 1; f < 1100; ++f)
        m->faces[f] = m->faces[0];
    m->face_count = 1100;
    sdbd_create_surface_piece(2, 1.0f, 10.0f, 1.0f);
    EXPECT_EQ(sd_comp_poly.face_count, 0u);
    EXPECT_EQ(sd_comp_poly.vertex_count, 0u);
    EXPECT_NE(errors().find("Surface piece too large"), std::string::npos);
}

TEST_F(StationPiecesTest, CatalogueReportListsItsThirtyOneLinesInOrder)
{
    sdst_init();
    sdst_create_station_pieces();
    std::istringstream lines(diag());
    std::vector<std::string> report;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sdst_", 0) == 0)
            report.push_back(line);
    ASSERT_EQ(report.size(), 31u);
    EXPECT_EQ(report[0].substr(0, 36), "sdst_top1_pd_id      : No Vert   108");
    EXPECT_EQ(report[5].substr(0, 20), "sdst_centre_frame1_p"); // cut to 20 characters
    const int unused[] = {7, 8, 9};
    for (int i : unused)
        EXPECT_NE(report[i].find(" : NOT USED"), std::string::npos) << report[i];
    int not_used = 0;
    for (const std::string &line : report)
        not_used += line.find("NOT USED") != std::string::npos;
    EXPECT_EQ(not_used, 3);
    EXPECT_EQ(report[30].substr(0, 20), "sdst_earthwork1_pd_i");
    EXPECT_EQ(errors().find("Unrecognised Cylinder Type"), std::string::npos);
    EXPECT_EQ(errors().find("Unable to find subdivided Vertex"), std::string::npos);
}

TEST_F(StationPiecesTest, EveryPieceGetsAModelAndBuildingAgainReusesTheSlots)
{
    sdst_init();
    sdst_create_station_pieces();
    for (int p = 0; p < SDST_PIECE_COUNT; ++p) {
        ASSERT_LT(sdst_piece_ids[p], static_cast<uint32_t>(SP_POLY_TABLE_SIZE)) << "piece " << p;
        EXPECT_NE(sp_poly_table[sdst_piece_ids[p]].model, nullptr) << "piece " << p;
    }
    for (uint32_t id : sdst_tree_ids)
        EXPECT_NE(id, SP_NO_POLY_DEF);
    int first = models_in_use();
    sdst_create_station_pieces();
    EXPECT_EQ(models_in_use(), first);
}

TEST_F(StationPiecesTest, ShapesCarryTheCatalogueValues)
{
    sdst_init();
    sdst_create_station_pieces();
    const struct {
        int piece;
        int32_t kind;
        uint32_t angles[3];
        float a, b;
    } cases[] = {
        {SDST_TOP1, 7, {2700, 0, 0}, 940, 900},       {SDST_RING1, 5, {900, 0, 0}, 750, 1250},
        {SDST_BIG_RING1, 5, {900, 0, 0}, 1700, 2250}, {SDST_SPOKE2, 4, {0, 0, 0}, 120, 0},
        {SDST_CANOPY_GLASS2, 5, {900, 0, 0}, 2050, 2900}, {SDST_ARM2, 1, {0, 1800, 0}, 0, 290},
        {SDST_SCREEN1, 1, {0, 0, 0}, 0, 144},         {SDST_EARTHWORK1, -1, {0, 0, 0}, 0, 0},
    };
    for (const auto &c : cases) {
        const SDT_comp_shape &s = sdst_piece_shapes[c.piece];
        EXPECT_EQ(s.kind, c.kind) << "piece " << c.piece;
        if (c.kind < 0)
            continue;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s.angles[k], c.angles[k]) << "piece " << c.piece;
        EXPECT_FLOAT_EQ(s.value1, c.a) << "piece " << c.piece;
        EXPECT_FLOAT_EQ(s.value2, c.b) << "piece " << c.piece;
        EXPECT_GT(s.radius, 0.0f) << "piece " << c.piece;
    }
}

TEST_F(StationPiecesTest, EarthworkIsADiskOfItsRadiusWithTheGroundTexture)
{
    sdst_init();
    sdst_create_station_pieces();
    const struct {
        int piece;
        float radius;
    } cases[] = {{SDST_EARTHWORK1, 650.0f}, {SDST_EARTHWORK2, 1720.0f}};
    for (const auto &c : cases) {
        SPT_d3d_poly_def *model = sp_poly_table[sdst_piece_ids[c.piece]].model;
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->texture, &bm_textures[17]);
        float widest = 0.0f;
        const D3DVERTEX *v = sp_poly_def_vertices(model);
        for (uint32_t i = 0; i < model->vertex_count; ++i) {
            widest = std::max(widest, std::sqrt(v[i].x * v[i].x + v[i].y * v[i].y));
            // The ground rises 100 toward negative z; the jitter moves a rim midpoint by at most
            // 0.8 x (10 / 4) x 0.2.
            EXPECT_LE(v[i].z, 0.5f);
            EXPECT_GE(v[i].z, -100.5f);
        }
        EXPECT_NEAR(widest, c.radius, 0.5f);
    }
}

// A dome is cut from a sphere whose caps rise to points on the sphere, so its deepest vertex lies
// a full height below the rim; a flat-capped sphere leaves them some 40 units short.
TEST_F(StationPiecesTest, DomesReachTheirFullHeightAlongTheirAxis)
{
    sdst_init();
    sdst_create_station_pieces();
    const struct {
        int piece;
        int axis; // after the piece's turn: 1 y, 2 z
        float height;
    } cases[] = {{SDST_DOME_GLASS1, 1, 650.0f}, {SDST_BS_GLASS1, 2, 650.0f}};
    for (const auto &c : cases) {
        SPT_d3d_poly_def *model = sp_poly_table[sdst_piece_ids[c.piece]].model;
        ASSERT_NE(model, nullptr);
        float deepest = 0.0f;
        const D3DVERTEX *v = sp_poly_def_vertices(model);
        for (uint32_t i = 0; i < model->vertex_count; ++i)
            deepest = std::max(deepest, std::fabs(c.axis == 1 ? v[i].y : v[i].z));
        EXPECT_NEAR(deepest, c.height, 1.0f) << "piece " << c.piece;
    }
}

} // namespace

namespace {

// A template the piece builders index by its grid stops the start-up, naming the file.
class StationTemplateDeathTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        seed_texture_slots();
        ASSERT_EQ(std::system("cp -r " DF_GAME_DIR "/objects objects"), 0);
    }
};

TEST_F(StationTemplateDeathTest, ACanopyOtherThanSixBySevenStopsTheStartUp)
{
    std::string panel = "station_canopy1\n4 1 0 1.0\n0 0 0\n1 0 0\n1 0 1\n0 0 1\n"
                        "0 0 0 0 0 0 0 0 station_gen.bmp station_gen.bmp 4 0 1 2 3 0 0 0 9 9 9 9 0\n";
    FILE *f = std::fopen("objects/station_canopy1.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs(panel.c_str(), f);
    std::fclose(f);
    EXPECT_EXIT(sdst_load_piece_templates(), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(errors().find("Station template not a 6 x 7 grid : objects/station_canopy1.txt"),
              std::string::npos);
}

} // namespace
