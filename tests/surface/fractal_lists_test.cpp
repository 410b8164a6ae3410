// The surface's vertex buffers, the grouping of faces and the land and water lists, on the null
// display; and the cloud and wave skeletons.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/models.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "surface/surface.h"

#include <cstring>
#include <vector>

namespace {

class ListsTest : public TempDirTest {
protected:
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        host_gfx_reset_test_controls();
        ASSERT_EQ(host_dd_create(&in_dx.ddraw), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(in_dx.ddraw, &in_dx.d3d), HOST_OK);
        in_user_settings.water = 1;
        in_user_settings.grass = 0;
        in_user_settings.clouds = 0;
        std::memset(fr_vb_groups_build, 0, sizeof fr_vb_groups_build);
        std::memset(fr_vb_groups, 0, sizeof fr_vb_groups);
        fr_water = 1;
        fr_cut_radius = 600.0f; // groups join within 100
        fr_near_vert[0] = fr_near_vert[1] = fr_near_vert[2] = 0.0f;
        fr_split_poly->vertex_count = 0;
        fr_split_poly->face_count = 0;
    }
    void TearDown() override
    {
        fr_release_vb();
        host_release(in_dx.d3d);
        host_release(in_dx.ddraw);
        in_dx.d3d = in_dx.ddraw = nullptr;
        host_gfx_reset_test_controls();
        TempDirTest::TearDown();
    }

    // A small face at (x, y, 0): three vertices of its own, land colour and weights by corner.
    void add_face(float x, float y, float size = 1.0f)
    {
        FRT_fractal_poly &m = *fr_split_poly;
        const uint32_t v = m.vertex_count, f = m.face_count;
        const float corners[3][2] = {{0, 0}, {size, 0}, {0, size}};
        for (uint32_t k = 0; k < 3; ++k) {
            m.vertices[v + k] = {x + corners[k][0], y + corners[k][1], 0.0f};
            m.water_vertices[v + k] = m.vertices[v + k];
            m.directions[v + k] = {0.0f, 0.0f, 2.0f};
            fr_db->vertex_normal[v + k] = {0.0f, 0.0f, 1.0f};
        }
        FRT_fractal_face &face = m.faces[f];
        face = FRT_fractal_face{};
        for (uint32_t k = 0; k < 3; ++k) {
            face.vertex[k] = v + k;
            face.land[k] = 0xFF000000u | k;
            face.water[k] = 0x80000000u | k;
            face.water_weight[k] = 0.25f * static_cast<float>(k);
            face.uv[k][0] = static_cast<uint16_t>(511 * k / 2);
            face.uv[k][1] = 0;
        }
        m.vertex_count += 3;
        m.face_count += 1;
    }

    uint32_t total(uint32_t FRT_vb_group::*field) const
    {
        uint32_t n = 0;
        for (const FRT_vb_group &g : fr_vb_groups)
            n += g.*field;
        return n;
    }
};

TEST_F(ListsTest, BuffersComeInOrderAndReleaseIsSafe)
{
    in_user_settings.grass = 1;
    in_user_settings.clouds = 1; // counts as off: the cloud layer is never made
    ASSERT_EQ(fr_create_vb(), 0);
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        EXPECT_NE(fr_land_vb[g], nullptr);
        EXPECT_NE(fr_water_vb[g], nullptr);
    }
    EXPECT_NE(fr_grass_vb[0], nullptr);
    EXPECT_NE(fr_grass_vb[1], nullptr);
    for (HostObject *vb : fr_cloud_vb)
        EXPECT_EQ(vb, nullptr);
    EXPECT_EQ(fr_water_buffer_ready, 1u);
    // The grass tables go back to their own buffers, unlocked.
    frgr_grass[0]->buffer = 1;
    frgr_grass[0]->locked = 1;
    frgr_grass[1]->buffer = 0;
    fr_release_vb();
    fr_release_vb();
    EXPECT_EQ(fr_land_vb[0], nullptr);
    EXPECT_EQ(fr_grass_vb[1], nullptr);
    EXPECT_EQ(fr_water_buffer_ready, 0u);
    EXPECT_EQ(frgr_grass[0]->buffer, 0u);
    EXPECT_EQ(frgr_grass[0]->locked, 0u);
    EXPECT_EQ(frgr_grass[1]->buffer, 1u);

    // Grass off: no grass buffers, and a failed creation leaves every later entry null.
    in_user_settings.grass = 0;
    host_gfx_fail_call(HOST_CALL_CREATE_VB, HOST_E_FAIL, 1);
    EXPECT_EQ(fr_create_vb(), 1);
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g)
        EXPECT_EQ(fr_land_vb[g], nullptr);
    EXPECT_EQ(fr_water_vb[0], nullptr);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Create D3D Vertex Buffer"), std::string::npos);
    ASSERT_EQ(fr_create_vb(), 0);
    EXPECT_EQ(fr_grass_vb[0], nullptr);
}

TEST_F(ListsTest, OneGroupHolds2433FacesAndThe2434thMoves)
{
    ASSERT_EQ(fr_create_vb(), 0);
    for (int i = 0; i < 2434; ++i)
        add_face(0.0f, 0.0f);
    frsd_group_faces();
    EXPECT_EQ(fr_vb_group_count, 1u);
    EXPECT_EQ(fr_vb_groups_build[0].face_count, 2434u);
    EXPECT_NEAR(fr_vb_groups_build[0].radius, 1.1f, 1e-5f);
    frsd_create_d3d_vertex_list();
    frsd_create_d3d_water_vertex_list();
    EXPECT_EQ(fr_vb_groups[0].land_count, 7299u);
    EXPECT_EQ(fr_vb_groups[0].spare, 0u);
    // The first group with the fewest faces is opened for the last face.
    EXPECT_EQ(fr_vb_groups[1].land_count, 3u);
    EXPECT_EQ(fr_vb_groups[1].spare, 1u);
    EXPECT_EQ(fr_split_poly->faces[2433].group, 1u);
    for (const FRT_vb_group &g : fr_vb_groups)
        EXPECT_EQ(g.water_count, g.land_count);

    // What the buffers hold: the land's colours and detail tiles, the water's fixed corners.
    void *data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(host_vb_lock(fr_land_vb[1], HOST_LOCK_WRITEONLY, &data, &size), HOST_OK);
    const auto *land = static_cast<const FRT_land_vertex *>(data);
    EXPECT_EQ(land[2].diffuse, 0xFF000002u);
    EXPECT_FLOAT_EQ(land[2].u1, 1.0f);
    EXPECT_FLOAT_EQ(land[1].x, 1.0f);
    host_vb_unlock(fr_land_vb[1]);
    ASSERT_EQ(host_vb_lock(fr_water_vb[1], HOST_LOCK_WRITEONLY, &data, &size), HOST_OK);
    const auto *water = static_cast<const FRT_water_vertex *>(data);
    const float corners[3][2] = {{0, 0}, {0.999f, 0}, {0.5f, 0.999f}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(water[k].u, corners[k][0]);
        EXPECT_FLOAT_EQ(water[k].v, corners[k][1]);
        EXPECT_FLOAT_EQ(water[k].weight, 0.25f * k);
        EXPECT_FLOAT_EQ(water[k].nz, 1.0f); // the radial direction, made unit
    }
    EXPECT_EQ(water[1].diffuse, 0x80000001u);
    host_vb_unlock(fr_water_vb[1]);
}

TEST_F(ListsTest, AFarFaceJoinsTheNearestOfThirtyGroups)
{
    for (int i = 0; i < 30; ++i)
        add_face(1000.0f * static_cast<float>(i), 0.0f);
    add_face(29000.0f, 500.0f); // beyond every group's reach, nearest to the last
    frsd_group_faces();
    EXPECT_EQ(fr_vb_group_count, 30u);
    EXPECT_EQ(fr_split_poly->faces[30].group, 29u);
    EXPECT_EQ(fr_vb_groups_build[29].face_count, 2u);
    EXPECT_GT(fr_vb_groups_build[29].radius, 500.0f * 1.1f);
    EXPECT_EQ(fr_split_poly->faces[0].group, 0u); // the first group sits at the near vertex

    // A face naming no group is placed as if its own were full, never indexed by it.
    fr_split_poly->faces[3].group = FR_NO_GROUP;
    EXPECT_LT(frsd_det_vb_group(3), FR_VB_GROUPS);
}

TEST_F(ListsTest, ListsSkipAbsentBuffersAndKeepTheDrawnTableOnFailure)
{
    for (int i = 0; i < 4; ++i)
        add_face(0.0f, 0.0f);
    frsd_group_faces();
    // No buffers: nothing is written and the drawn table stays.
    fr_vb_groups[5].land_count = 33;
    frsd_create_d3d_vertex_list();
    frsd_create_d3d_water_vertex_list();
    EXPECT_EQ(fr_vb_groups[5].land_count, 33u);

    ASSERT_EQ(fr_create_vb(), 0);
    host_gfx_fail_call(HOST_CALL_VB_LOCK, HOST_E_FAIL, 1);
    frsd_create_d3d_vertex_list();
    EXPECT_EQ(fr_vb_groups[5].land_count, 33u);
    EXPECT_NE(read_file("error_fl.txt").find("Failed to Lock VB"), std::string::npos);
    // The buffers were left unlocked: the next cycle writes them.
    frsd_create_d3d_vertex_list();
    EXPECT_EQ(total(&FRT_vb_group::land_count), 12u);
    EXPECT_EQ(fr_vb_groups[5].land_count, 0u);

    // A missing buffer: its group counts as full and its faces go elsewhere.
    host_release(fr_land_vb[0]);
    fr_land_vb[0] = nullptr;
    frsd_create_d3d_vertex_list();
    EXPECT_EQ(fr_vb_groups[0].land_count, 0u);
    EXPECT_EQ(total(&FRT_vb_group::land_count), 12u);

    // Without water on the surface no water is written.
    fr_water = 0;
    frsd_create_d3d_water_vertex_list();
    EXPECT_EQ(total(&FRT_vb_group::water_count), 0u);
}

TEST_F(ListsTest, CloudsFinishAtTheirFirstStepWhateverTheSwitch)
{
    in_user_settings.clouds = 1;
    frcl_create_state = 0;
    frcl_create_clouds();
    EXPECT_EQ(frcl_cloud_state(), 15u);
    fr_active = nullptr;
    fr_first_cycle = 1;
    frcl_create_state = 0;
    frcl_create_all_clouds();
    EXPECT_EQ(frcl_cloud_state(), 15u);
    fr_first_cycle = 0;
}

TEST_F(ListsTest, WaveModelHasFourStripsAfterItsStartUp)
{
    std::vector<SPT_poly_entry> table(SP_POLY_TABLE_SIZE);
    std::vector<std::vector<uint8_t>> pools(SP_CLASSES);
    sp_poly_table = table.data();
    for (int c = 0; c < SP_CLASSES; ++c) {
        pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                            sp_poly_classes[c].records, 0);
        sp_poly_defs[c] = pools[c].data();
    }
    // The switch is forced off at load: nothing is reserved then.
    in_user_settings.waves = 0;
    frwv_state.poly_def_id = SP_NO_POLY_DEF;
    frwv_init();
    EXPECT_EQ(frwv_state.poly_def_id, SP_NO_POLY_DEF);

    in_user_settings.waves = 1;
    frwv_init();
    ASSERT_NE(frwv_state.poly_def_id, SP_NO_POLY_DEF);
    SPT_d3d_poly_def *model = sp_poly_table[frwv_state.poly_def_id].model;
    EXPECT_STREQ(model->name, "WAVE");
    EXPECT_EQ(model->vertex_count, 960u);
    EXPECT_EQ(model->index_count, 5016u);
    EXPECT_EQ(frwv_state.strips, 4u);
    const uint32_t stages[4] = {3, 2, 1, 0};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(frwv_state.stage[k], stages[k]);
    const D3DVERTEX *v = sp_poly_def_vertices(model);
    EXPECT_FLOAT_EQ(v[0].y, 0.01f);
    EXPECT_FLOAT_EQ(v[239].y, 0.01f);
    EXPECT_FLOAT_EQ(v[240].y, 0.0f);
    EXPECT_FLOAT_EQ(v[959].x, 0.0f);
    const uint16_t *idx = sp_poly_def_indexes(model, sp_poly_table[frwv_state.poly_def_id].size_class);
    const uint16_t first[6] = {0, 1, 20, 1, 21, 20};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(idx[k], first[k]);
    EXPECT_EQ(idx[1254], 240u); // strip 1 starts at vertex 240
    frwv_reset_waves();
    EXPECT_EQ(model->vertex_count, 960u);
    in_user_settings.waves = 0;
    frwv_state.poly_def_id = SP_NO_POLY_DEF;
    sp_poly_table = nullptr;
    for (auto &p : sp_poly_defs)
        p = nullptr;
}

} // namespace
