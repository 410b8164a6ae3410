// Building Poly Table models from composites: ids, freeing the old model, failures, and the
// model's static vertex buffer.
#include "kit_test_support.h"
#include "host/host.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"

#include <memory>

namespace {

class ConvertTest : public KitTest {
protected:
    SPT_d3d_poly_def *model_of(uint32_t id) { return table[id].model; }
};

TEST_F(ConvertTest, ASphereBecomesModel2999AndARebuildFreesTheOldRecordFirst)
{
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    sd_det_vertex_normals(comp.get());
    std::memcpy(comp->name, "SPHERE", 7);
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_split_d3d_structure(&id, comp.get());
    ASSERT_EQ(id, 2999u);
    SPT_d3d_poly_def *first = model_of(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->vertex_count, comp->vertex_count);
    EXPECT_EQ(first->index_count, 180u);
    EXPECT_STREQ(first->name, "SPHERE");
    EXPECT_EQ(table[id].size_class, 1u);

    // Freed before the new entry is chosen: the same id and record come back.
    sd_create_d3d_structure(&id, comp.get());
    EXPECT_EQ(id, 2999u);
    EXPECT_EQ(model_of(id), first);

    // A model kept under another id is given back, and the new one takes the highest free id.
    uint32_t other = SD_NO_ID;
    sd_create_d3d_istructure(&other, comp.get());
    EXPECT_EQ(other, 2998u);
    SPT_d3d_poly_def *second = model_of(other);
    table[100] = table[other];
    table[other] = {};
    other = 100;
    sd_create_d3d_structure(&other, comp.get());
    EXPECT_EQ(model_of(100), nullptr);
    EXPECT_EQ(other, 2998u);
    EXPECT_EQ(model_of(other), second) << "the freed record is taken again";
    EXPECT_EQ(error_entries(), 0) << errors();
}

TEST_F(ConvertTest, AModelGetsARecordWhoseIndexAreaHoldsItsIndices)
{
    // 240 triangles on about 140 vertices: the vertices fit class 1, its 600 indices do not.
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    sdsp_subdivide_sphere(comp.get());
    sd_det_vertex_normals(comp.get());
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_split_d3d_structure(&id, comp.get());
    ASSERT_LE(comp->d3d_vertex_bound, sp_poly_classes[0].max_vertices);
    ASSERT_NE(model_of(id), nullptr);
    EXPECT_EQ(table[id].size_class, 2u);
    EXPECT_EQ(model_of(id)->index_count, 720u);
    EXPECT_EQ(error_entries(), 0) << errors();
}

TEST_F(ConvertTest, WithoutAFreeRecordTheCallerKeepsNoId)
{
    add_vertex(comp.get(), 0, 0, 0);
    add_vertex(comp.get(), 1, 0, 0);
    add_vertex(comp.get(), 0, 1, 0);
    add_face(comp.get(), {0, 1, 2});
    comp->d3d_vertex_bound = 13000; // the single huge record
    uint32_t held = SP_NO_POLY_DEF;
    sd_create_d3d_structure(&held, comp.get());
    ASSERT_NE(model_of(held), nullptr);

    // An id naming the free entry 2998 would let the next model take that entry, and this
    // caller's next rebuild would then free that model.
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_d3d_structure(&id, comp.get());
    EXPECT_EQ(id, SP_NO_POLY_DEF);
    EXPECT_EQ(model_of(2998), nullptr);
    EXPECT_NE(errors().find("FUNCTION : sd_create_d3d_structure"), std::string::npos);
    EXPECT_NE(errors().find("Unable to find Free Poly Def"), std::string::npos);

    // A full table leaves no id at all.
    for (auto &entry : table)
        entry.model = model_of(held);
    id = SP_NO_POLY_DEF;
    sd_create_d3d_structure(&id, comp.get());
    EXPECT_EQ(id, SP_NO_POLY_DEF);
}

// A model the converter refuses holds no record, so its id must not hold one either: a record
// shared by two ids would be blanked for both when either owner rebuilds.
TEST_F(ConvertTest, ARefusedConversionGivesItsIdBack)
{
    // 200 vertices claimed to need 3: the record chosen for them is too small.
    for (int i = 0; i < 200; ++i)
        add_vertex(comp.get(), static_cast<float>(i), 0, 0);
    add_face(comp.get(), {0, 1, 2});
    comp->d3d_vertex_bound = 3;
    uint32_t refused = SP_NO_POLY_DEF;
    sd_create_d3d_structure(&refused, comp.get());
    EXPECT_NE(errors().find("Polygon too Big 200"), std::string::npos);
    EXPECT_EQ(refused, SP_NO_POLY_DEF);
    EXPECT_EQ(model_of(2999), nullptr) << "the id taken for it is free again";

    auto sphere = std::make_unique<SDT_comp_poly_def>();
    sdsp_create_sphere(sphere.get(), 20.0f, 1);
    sd_det_vertex_normals(sphere.get());
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_split_d3d_structure(&id, sphere.get());
    SPT_d3d_poly_def *kept = model_of(id);
    ASSERT_NE(kept, nullptr);
    int holders = 0;
    for (uint32_t e = 0; e < static_cast<uint32_t>(SP_POLY_TABLE_SIZE); ++e)
        holders += model_of(e) == kept;
    EXPECT_EQ(holders, 1) << "entries sharing the record";
}

class ConvertDeviceTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        host_gfx_reset_test_controls();
        in_video_description = video_text;
        video_text[0] = 0;
        in_video_settings.width = in_video_settings.height = in_video_settings.bits_per_pixel = -1;
        in_video_settings.surface_text_size = -1;
        in_user_settings.hi_alt_detail = -1;
        in_choose_display_mode = 1;
        d3d_choose_device = 1;
        d3d_best_device = -1;
        sc_screen.req_width = 1280;
        sc_screen.req_height = 1024;
        sc_screen.bits_per_pixel = 32;
        in_set_screen_geometry();
        in_use_static_vbs = 1;
        ASSERT_EQ(in_screen_init(), 0);
        in_fill_static_vbs();
    }
    void TearDown() override
    {
        d3d_release_device();
        in_release_static_vbs();
        dd_release_display();
        in_use_static_vbs = 0;
        in_video_description = nullptr;
        ConvertTest::TearDown();
    }
    static char video_text[IN_VIDEO_DESCRIPTION_SIZE];
};
char ConvertDeviceTest::video_text[IN_VIDEO_DESCRIPTION_SIZE];

TEST_F(ConvertDeviceTest, TheConvertedSphereSitsInItsStaticBuffer)
{
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    sd_det_vertex_normals(comp.get());
    uint32_t id = SP_NO_POLY_DEF;
    sd_create_split_d3d_structure(&id, comp.get());
    ASSERT_EQ(id, 2999u);
    SPT_d3d_poly_def *model = model_of(id);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->use_static_vb, 1u);
    void *data = nullptr;
    uint32_t size = 0;
    auto *vb = static_cast<HostObject *>(model->static_vb);
    ASSERT_EQ(host_vb_lock(vb, 0, &data, &size), HOST_OK);
    EXPECT_EQ(std::memcmp(data, sp_poly_def_vertices(model),
                          model->vertex_count * sizeof(D3DVERTEX)),
              0);
    host_vb_unlock(vb);
}

} // namespace
