// Trees, small plants and grass of a life planet on a hand-made mesh: placement by face history
// and heights, the overflow, the swap that keeps burnt trees burnt, the cull's levels and the
// grass tufts written into a locked buffer.
#include "../core/test_support.h"
#include "base/log.h"
#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host.h"
#include "surface/surface.h"
#include "ui/ui.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float LOW = 0.3f;
constexpr float HIGH = 0.7f;
constexpr uint32_t MODEL = 100; // the first of four models: levels 0-3

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Fixture for vegetation and grass tests. SetUp swaps in its own planet, poly table, vegetation
// database and user settings, then starts every build and grass cycle from zero. TearDown puts the
// saved globals back, so tests in other suites see the originals.
class VegTest : public TempDirTest {
protected:
    // fr_init runs only when fr_db is still null, so the database is shared by the whole suite.
    // The angle tables are built once here, before any rotation is done.
    static void SetUpTestSuite()
    {
        if (!fr_db)
            fr_init();
        mt_create_angle_tables();
    }
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        // The radius of 10000 matches the plane z = 10000 used by add_face, so the centre tree's
        // up vector comes out as centroid / 10000.
        planet_ = PLT_planet{};
        planet_.radius = 10000.0f;
        planet_.number = 1;
        planet_.hip_id = 7;
        planet_.terrain_levels[PL_LEVEL_SHORE] = LOW;
        planet_.terrain_levels[PL_LEVEL_MOUNTAIN] = HIGH;
        fr_planet = &planet_;
        // Type 6 is the planet type under which these tests expect plants to grow. Other tests set
        // 4 or 3 to reach the other branches.
        fr_planet_type = 6;
        fr_active = nullptr;
        frrg_active = nullptr;
        // The vegetation database and poly table are saved before they are overwritten, and
        // TearDown restores them.
        old_db_ = ve_planet_vegetation_db;
        old_table_ = sp_poly_table;
        // The table is sized SP_POLY_TABLE_SIZE so any poly-def id indexes inside it. Only
        // MODEL..MODEL+3 point at real models. Each model has radius 128, which the cull sizes and
        // the burn offsets below are multiples of.
        table_.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        models_.assign(4, SPT_d3d_poly_def{});
        for (uint32_t k = 0; k < 4; ++k) {
            models_[k].radius = 128.0f;
            table_[MODEL + k].model = &models_[k];
        }
        // sp_poly_table points into table_'s storage, so table_ must not be resized while a test
        // runs.
        sp_poly_table = table_.data();
        VET_vegetation_db &db = ve_planet_vegetation_db;
        // Every tree and plant species gets the same four levels, MODEL..MODEL+3. That is why each
        // placed tree's lods[0] is expected to equal MODEL.
        db.tree_count = VE_TREE_SPECIES;
        db.plant_count = VE_PLANT_SPECIES;
        for (VET_vegetation &v : db.trees)
            for (uint32_t k = 0; k < 4; ++k)
                v.lods[k].poly_def_id = MODEL + k;
        for (VET_vegetation &v : db.plants)
            for (uint32_t k = 0; k < 4; ++k)
                v.lods[k].poly_def_id = MODEL + k;
        // These settings are the budgets the tests rely on. Grass is off by default, and only
        // GrassTest switches it on.
        old_settings_ = in_user_settings;
        in_user_settings.veg_create = 600;
        in_user_settings.plant_create = 300;
        in_user_settings.grass_create = 50;
        in_user_settings.grass = 0;
        in_user_settings.min_veg_size = 12.0f;
        // The mesh starts empty, with its position and angles at zero, so face corners are used
        // exactly as add_face writes them.
        FRT_fractal_poly &m = *fr_split_poly;
        m.face_count = m.vertex_count = 0;
        for (int k = 0; k < 3; ++k)
            m.position[k] = 0.0f, m.angles[k] = 0;
        frnr_near_count = 0;
        EXPECT_EQ(frve_create_species(), 1);
        // Both build cursors and counts restart, so every test begins a fresh tree and small-plant
        // cycle.
        frve_face_cursor = frve_tree_count = 0;
        frve_sm_cursor = frve_sm_count = 0;
        // Per TheDrawnTableIsNeverTheLockedOne, this reset clears both grass tables' locks and
        // sets the build table back to 0.
        frgr_reset_grass();
    }
    void TearDown() override
    {
        // The buffers come from GrassTest's SetUp. Each one is nulled after release so a later
        // test never releases it twice.
        frgr_release_grass();
        for (HostObject *&vb : fr_grass_vb)
            if (vb) {
                host_release(vb);
                vb = nullptr;
            }
        // This clears the forced failures the host layer was given, such as the refused lock in
        // ARefusedLockWritesNothingThatCycle.
        host_gfx_reset_test_controls();
        ve_planet_vegetation_db = old_db_;
        sp_poly_table = old_table_;
        in_user_settings = old_settings_;
        fr_planet = nullptr;
        fr_planet_type = 0;
        frnr_near_count = 0;
        TempDirTest::TearDown();
    }

    // A face on the plane z = 10000 (the ground below a viewer at the origin looking along +z).
    static uint32_t add_face(uint32_t history_id, uint8_t type = 3, float h0 = 0.5f,
                             float h1 = 0.5f, float h2 = 0.5f, uint32_t bits = 1)
    {
        // Each face gets three vertices of its own, so heights never leak between faces. Face f is
        // a right triangle with legs of 90, shifted by 100·f along x. Face 0's centroid is
        // therefore (30, 30, 10000). Heights are stored per vertex in fr_db->height. The history
        // pair stores bits first and the id second.
        FRT_fractal_poly &m = *fr_split_poly;
        const uint32_t f = m.face_count++;
        const uint32_t v = m.vertex_count;
        const float x = static_cast<float>(f) * 100.0f;
        m.vertices[v] = {x, 0.0f, 10000.0f};
        m.vertices[v + 1] = {x + 90.0f, 0.0f, 10000.0f};
        m.vertices[v + 2] = {x, 90.0f, 10000.0f};
        fr_db->height[v] = h0;
        fr_db->height[v + 1] = h1;
        fr_db->height[v + 2] = h2;
        m.vertex_count += 3;
        m.faces[f] = FRT_fractal_face{};
        m.faces[f].type = type;
        m.faces[f].vertex[0] = v;
        m.faces[f].vertex[1] = v + 1;
        m.faces[f].vertex[2] = v + 2;
        fr_db->history[f] = {bits, history_id};
        return f;
    }
    static void add_near_face(uint32_t history_id, uint8_t type = 3, float h = 0.5f)
    {
        // Near faces are appended at frnr_near_count. Each is the same triangle as face 0, with
        // one height for all three corners; tests overwrite the corners' heights when they need
        // them to differ.
        FRT_near_face &n = frnr_near_faces[frnr_near_count++];
        n = FRT_near_face{};
        n.type = type;
        const float c[3][3] = {{0, 0, 10000}, {90, 0, 10000}, {0, 90, 10000}};
        std::memcpy(n.corners, c, sizeof c);
        n.heights[0] = n.heights[1] = n.heights[2] = h;
        n.history_id = history_id;
    }
    // One whole tree step, from a fresh cycle.
    static void build_trees()
    {
        // The guard stops the loop after 1000 calls, so a cursor that never reaches face_count
        // makes the test fail instead of hang.
        frve_face_cursor = frve_tree_count = 0;
        for (int guard = 0; guard < 1000 && frve_face_cursor < fr_split_poly->face_count; ++guard)
            frve_create_vegetation();
    }
    static void clear_mesh()
    {
        // Only the counts are reset. Old vertex and face data stays in memory but is out of range.
        fr_split_poly->face_count = fr_split_poly->vertex_count = 0;
    }
    std::string errors() { return read_file("error_fl.txt"); }

    PLT_planet planet_{};
    VET_vegetation_db old_db_{};
    SPT_poly_entry *old_table_ = nullptr;
    std::vector<SPT_poly_entry> table_;
    std::vector<SPT_d3d_poly_def> models_;
    INT_user_settings old_settings_{};
};

TEST_F(VegTest, AFaceGrowsTreesByItsHistoryId)
{
    struct Case {
        uint32_t id;
        uint32_t trees;
    };
    // Ids 1 and 4 grow no trees, 3 and 6 grow three, 9 and 18 grow seven. Each pair differs by a
    // factor of two and gives the same count.
    for (Case c : {Case{1, 0}, Case{4, 0}, Case{3, 3}, Case{6, 3}, Case{9, 7}, Case{18, 7}}) {
        clear_mesh();
        add_face(c.id);
        build_trees();
        ASSERT_EQ(frve_tree_count, c.trees) << c.id;
        const FRT_tree *t = frve_trees[frve_build_table];
        // Slot s of face id c.id carries identity (1, 8·id + s). For id 9, slot 2 is 74.
        for (uint32_t s = 0; s < c.trees; ++s) {
            EXPECT_EQ(t[s].identity[0], 1u);
            EXPECT_EQ(t[s].identity[1], c.id * 8 + s);
            EXPECT_EQ(t[s].lods[0], MODEL);
            EXPECT_EQ(t[s].link, -1);
        }
    }
    // Slot 6 stands at the centroid; up is the centroid over the radius, not normalised.
    const FRT_tree &centre = frve_trees[frve_build_table][6];
    EXPECT_FLOAT_EQ(centre.position[0], 30.0f);
    EXPECT_FLOAT_EQ(centre.position[1], 30.0f);
    EXPECT_FLOAT_EQ(centre.up[2], 1.0f);
    // Up is the centroid divided by the radius: (30, 30, 10000) / 10000 gives (0.003, 0.003, 1).
    EXPECT_FLOAT_EQ(centre.up[0], 30.0f / 10000.0f);
}

TEST_F(VegTest, HeightsAtEitherLimitQualifyAndAHairAboveDoesNot)
{
    struct Case {
        uint8_t type;
        float h0, h1, h2;
        uint32_t trees;
    };
    // nextafter gives the nearest float just past each limit, so the cases check that LOW and HIGH
    // themselves are allowed.
    const float above = std::nextafter(HIGH, 1.0f), below = std::nextafter(LOW, 0.0f);
    // Types 3, 4 and 7 grow trees between the limits, including at them. Types 5 and 2 grow
    // nothing at any height.
    for (Case c : {Case{3, LOW, LOW, LOW, 3}, Case{4, HIGH, HIGH, HIGH, 3}, Case{7, LOW, HIGH, 0.5f, 3},
                   Case{3, LOW, above, 0.5f, 0}, Case{3, below, 0.5f, 0.5f, 0},
                   Case{5, 0.5f, 0.5f, 0.5f, 0}, Case{2, 0.5f, 0.5f, 0.5f, 0}}) {
        clear_mesh();
        add_face(3, c.type, c.h0, c.h1, c.h2);
        build_trees();
        EXPECT_EQ(frve_tree_count, c.trees) << int(c.type) << " " << c.h0 << " " << c.h1;
        // Small plants follow the same rule.
        frnr_near_count = 0;
        // History id 1 grows three small plants (see ANearFaceGrowsSmallPlantsByItsHistoryId), so
        // c.trees is also the expected plant count.
        add_near_face(1, c.type, 0.5f);
        FRT_near_face &n = frnr_near_faces[0];
        n.heights[0] = c.h0, n.heights[1] = c.h1, n.heights[2] = c.h2;
        frve_sm_cursor = frve_sm_count = 0;
        frve_create_sm_vegetation();
        EXPECT_EQ(frve_sm_count, c.trees) << "plants " << int(c.type);
    }
}

TEST_F(VegTest, OtherPlanetsFinishEveryStepAtOnce)
{
    // Under type 4, a single call moves each cursor past every face, and nothing is counted.
    fr_planet_type = 4;
    for (int f = 0; f < 20; ++f)
        add_face(9);
    add_near_face(10);
    ve_planet_vegetation_db.tree_count = 0;
    EXPECT_EQ(frve_create_species(), 1) << "no species are built";
    frve_create_vegetation();
    EXPECT_EQ(frve_face_cursor, 20u);
    EXPECT_EQ(frve_tree_count, 0u);
    frve_create_sm_vegetation();
    EXPECT_EQ(frve_sm_cursor, 1u);
    EXPECT_EQ(frve_sm_count, 0u);
}

TEST_F(VegTest, AFullTreeTableLogsOnceAndEndsThePhase)
{
    for (int f = 0; f < 4; ++f)
        add_face(9);
    frve_face_cursor = 0;
    // Only two slots are free. The first face of id 9 wants seven trees, so the table fills on
    // face 1 of 4 and the cursor jumps to the end.
    frve_tree_count = FR_MAX_TREES - 2;
    frve_create_vegetation();
    EXPECT_EQ(frve_tree_count, static_cast<uint32_t>(FR_MAX_TREES));
    EXPECT_EQ(frve_face_cursor, 4u) << "the phase ends";
    const std::string e = errors();
    // count_of proves the overflow line is written only once, even though three more faces are
    // left.
    EXPECT_EQ(count_of(e, "Vegetation overflow 98000 out of 98000 ( 1 out of 4)"), 1u) << e;
}

TEST_F(VegTest, SwapKeepsBurntTreesBurntAndDamageAndRebuildsTheSameForest)
{
    // These faces give 3 + 7 + 7 + 3 trees, in face order. Face 3 takes slots 0-2, face 9 slots
    // 3-9, face 27 slots 10-16 and face 30 slots 17-19. Slot 12 is therefore face 27's slot 2.
    for (uint32_t id : {3u, 9u, 27u, 30u})
        add_face(id);
    build_trees();
    frve_swap_vegetation();
    ASSERT_EQ(frve_active_tree_count, 3u + 7u + 7u + 3u);
    // The first forest is copied so the third cycle can be compared with it record by record.
    std::vector<FRT_tree> first(frve_active_trees(), frve_active_trees() + frve_active_tree_count);
    frve_active_trees()[0].destroyed = 1; // a tree of face 3
    frve_active_trees()[12].damage = 60;  // a tree of face 27
    // frve_near_count is set by hand so the test can see that the swap clears it.
    frve_near_count = 1; // as a cull of the table that becomes the build table would leave it

    // The next cycle loses face 9: the cursor must step over its trees.
    clear_mesh();
    for (uint32_t id : {3u, 27u, 30u})
        add_face(id);
    build_trees();
    frve_swap_vegetation();
    // Without face 9 the forest is 3 + 7 + 3 = 13. Face 27's trees move down to slots 3-9.
    ASSERT_EQ(frve_active_tree_count, 13u);
    EXPECT_EQ(frve_near_count, 0u) << "no list reaches into the table being rebuilt";
    const FRT_tree *t = frve_active_trees();
    EXPECT_EQ(t[0].destroyed, 1u);
    EXPECT_EQ(t[1].destroyed, 0u);
    EXPECT_EQ(t[3 + 2].damage, 60u) << "slot 2 of face 27";
    for (uint32_t i = 0; i < frve_active_tree_count; ++i)
        EXPECT_EQ(t[i].link, -1);

    // The same faces again: the same trees, record for record, and nothing burnt anew.
    clear_mesh();
    for (uint32_t id : {3u, 9u, 27u, 30u})
        add_face(id);
    build_trees();
    frve_swap_vegetation();
    ASSERT_EQ(frve_active_tree_count, first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const FRT_tree &a = first[i], &b = frve_active_trees()[i];
        EXPECT_EQ(std::memcmp(a.position, b.position, sizeof a.position), 0) << i;
        EXPECT_EQ(std::memcmp(a.angles, b.angles, sizeof a.angles), 0) << i;
        EXPECT_EQ(std::memcmp(a.identity, b.identity, sizeof a.identity), 0) << i;
    }
    EXPECT_EQ(frve_active_trees()[0].destroyed, 1u);
    // Face 9 was missing in the middle cycle, so its slot 0 (index 3) is rebuilt with no burn
    // carried over.
    EXPECT_EQ(frve_active_trees()[3].destroyed, 0u) << "face 9's trees came back new";
    EXPECT_EQ(frve_active_trees()[12].damage, 60u) << "carried through two swaps";
    EXPECT_EQ(errors().find("Non Unique"), std::string::npos) << errors();
}

TEST_F(VegTest, ATwiceMatchedIdentityIsLoggedAndLinkedAllTheSame)
{
    add_face(3);
    build_trees();
    frve_swap_vegetation();
    clear_mesh();
    // Both faces share the history pair (1, 3), so every slot's identity is produced twice.
    add_face(3);
    add_face(3); // the same history pair twice
    build_trees();
    EXPECT_NE(errors().find("Non Unique Vegetation ID 1-1a"), std::string::npos) << errors();
}

TEST_F(VegTest, SpeciesWithoutAModelPlantNothing)
{
    // All tree species lose their first-level model. For small plants only species 0 does, which
    // is the species a near face of id 1 uses.
    for (VET_vegetation &v : ve_planet_vegetation_db.trees)
        v.lods[0].poly_def_id = SP_NO_POLY_DEF;
    ve_planet_vegetation_db.plants[0].lods[0].poly_def_id = SP_NO_POLY_DEF;
    add_face(9);
    build_trees();
    EXPECT_EQ(frve_tree_count, 0u);
    add_near_face(1); // species (1 >> 1) mod 5 = 0
    frve_create_sm_vegetation();
    EXPECT_EQ(frve_sm_count, 0u);
}

TEST_F(VegTest, ANearFaceGrowsSmallPlantsByItsHistoryId)
{
    struct Case {
        uint32_t id;
        uint32_t plants;
    };
    // Ids 1 and 5 give three plants, 2 and 4 give six, 10 and 20 give twelve. The cursor stops
    // after the single near face every time.
    for (Case c : {Case{1, 3}, Case{5, 3}, Case{2, 6}, Case{4, 6}, Case{10, 12}, Case{20, 12}}) {
        frnr_near_count = 0;
        add_near_face(c.id);
        frve_sm_cursor = frve_sm_count = 0;
        frve_create_sm_vegetation();
        EXPECT_EQ(frve_sm_count, c.plants) << c.id;
        EXPECT_EQ(frve_sm_cursor, 1u);
    }
    // The publish takes the last case's twelve plants, from id 20, into the active list.
    frve_publish_sm_vegetation();
    EXPECT_EQ(frve_active_sm_count, 12u);
    EXPECT_FLOAT_EQ(frve_active_small_trees[0].position[0], (90.0f + 30.0f) / 3.0f);
}

TEST_F(VegTest, CullPicksTheLevelByProjectedSizeAndListsOnlyStandingTrees)
{
    // Only proj_scale changes between cases. Sizes follow r = 128 / z × scale: 128 / 1024 × 100 =
    // 12.5 is drawn at level 3.
    rn_view_window = RNT_view_window{0, 1280, 640, 0, 1024, 512, 100};
    sc_view = SCT_view{};
    struct Case {
        float z;
        int32_t scale;
        uint32_t lod; // 4: not drawn
    };
    // r = 128 / z x scale: exactly 100, 40 and 20; depth exactly 5 is behind the near limit.
    for (Case c : {Case{128, 100, 0}, Case{256, 80, 1}, Case{512, 80, 2}, Case{1024, 100, 3},
                   Case{5, 100, 4}, Case{5.01f, 100, 0}}) {
        rn_view_window.proj_scale = c.scale;
        FRT_tree t{};
        t.position[2] = c.z;
        for (uint32_t k = 0; k < 4; ++k)
            t.lods[k] = MODEL + k;
        // Every call starts the lists empty, so each case sees only its own tree in the near list.
        frve_cull_vegetation(1, 150.0f, &t);
        if (c.lod == 4) {
            EXPECT_EQ(frve_visible_count, 0u) << c.z;
        } else {
            ASSERT_EQ(frve_visible_count, 1u) << c.z;
            EXPECT_EQ(frve_visible_trees[0].poly_def_id, MODEL + c.lod) << c.z;
            EXPECT_EQ(frve_visible_trees[0].tree, &t);
        }
        EXPECT_EQ(frve_near_count, 1u) << "within 10000, drawn or not";
    }
    // Burnt, modelless and far trees are in neither list; a near one out of view is nearby only.
    rn_view_window.proj_scale = 100;
    // Each tree has all four levels, and the cases differ in one field only: burnt, no first-level
    // model, behind the camera, or plainly in view.
    FRT_tree trees[4] = {};
    for (FRT_tree &t : trees)
        for (uint32_t k = 0; k < 4; ++k)
            t.lods[k] = MODEL + k;
    trees[0].position[2] = 200.0f;
    trees[0].destroyed = 1;
    trees[1].position[2] = 200.0f;
    trees[1].lods[0] = SP_NO_POLY_DEF;
    trees[2].position[2] = -200.0f; // behind the camera
    trees[3].position[2] = 200.0f;
    frve_cull_vegetation(4, 150.0f, trees);
    ASSERT_EQ(frve_visible_count, 1u);
    EXPECT_EQ(frve_visible_trees[0].tree, &trees[3]);
    ASSERT_EQ(frve_near_count, 2u);
    EXPECT_EQ(frve_nearby_trees[0].tree, &trees[2]);
    // The nearby distance of the tree behind the camera is its depth, 200.
    EXPECT_FLOAT_EQ(frve_nearby_trees[0].distance, 200.0f);
    // Another planet culls nothing, and the lists start empty.
    fr_planet_type = 3;
    frve_cull_vegetation(4, 150.0f, trees);
    EXPECT_EQ(frve_visible_count + frve_near_count, 0u);
}

TEST_F(VegTest, BurningMarksTheTreeAndBurstsHalfwayUpItsTrunk)
{
    // The lambda captures nothing, so what it is given is kept in static variables. calls is reset
    // so the count covers this test only.
    static float at[3], size;
    static uint32_t material, calls;
    calls = 0;
    frve_create_explosion = [](const float *p, const float *, float s, float, BMT_texture *,
                               uint32_t m, uint32_t) {
        std::memcpy(at, p, sizeof at);
        size = s;
        material = m;
        ++calls;
    };
    FRT_tree t{};
    t.up[2] = 1.0f;
    t.lods[0] = MODEL;
    frve_burn_tree(&t);
    EXPECT_EQ(t.destroyed, 1u);
    // The blast sits 0.6 × radius along the tree's up vector and has size 0.3 × radius. With
    // radius 128 that is 76.8 and 38.4.
    EXPECT_FLOAT_EQ(at[2], 0.6f * 128.0f);
    EXPECT_FLOAT_EQ(size, 0.3f * 128.0f);
    EXPECT_EQ(material, 3u);
    t.lods[0] = SP_NO_POLY_DEF; // a model gone: a blast of no size at the foot
    frve_burn_tree(&t);
    EXPECT_FLOAT_EQ(at[2], 0.0f);
    EXPECT_EQ(calls, 2u);
    // The hook is cleared so later tests never reach these statics.
    frve_create_explosion = nullptr;
}

// A model record as the pools lay it out: the head, then its vertices.
struct TestModel {
    // The storage is uint64_t words, so the head and the vertices that follow it stay 8-byte
    // aligned.
    std::vector<uint64_t> bytes;
    std::vector<uint16_t> indexes;
    SPT_d3d_poly_def *model()
    {
        return reinterpret_cast<SPT_d3d_poly_def *>(bytes.data());
    }
    TestModel(uint32_t vertices, std::vector<uint16_t> list) : indexes(std::move(list))
    {
        // Head plus vertices in bytes, divided by 8, plus one word to make up for the part the
        // division drops.
        bytes.assign((sizeof(SPT_d3d_poly_def) + vertices * sizeof(D3DVERTEX)) / 8 + 1, 0);
        SPT_d3d_poly_def *m = model();
        m->vertex_count = vertices;
        m->index_count = static_cast<uint32_t>(indexes.size());
        // Indexes live in their own vector, and the model only points at them. A TestModel must
        // therefore outlive every draw that uses it.
        m->indexes = indexes.empty() ? nullptr : indexes.data();
        m->radius = 128.0f;
        D3DVERTEX *v = sp_poly_def_vertices(m);
        // Vertex k is (k, 2k + 1, −3) with texture u = 0.25·k. No two vertices match, so a
        // misplaced vertex shows up in the comparisons.
        for (uint32_t k = 0; k < vertices; ++k)
            v[k] = {static_cast<float>(k), 2.0f * k + 1.0f, -3.0f, 0.0f, 0.0f, 1.0f,
                    0.25f * k, 0.5f};
    }
};

class VegBatchTest : public VegTest {
protected:
    // A 64 × 48 display with a primary, its back buffer and a device on that buffer. The device is
    // installed as in_dx.device, and the old one is kept for TearDown.
    void SetUp() override
    {
        VegTest::SetUp();
        host_gfx_reset_test_controls();
        ASSERT_EQ(host_dd_create(&dd_), HOST_OK);
        ASSERT_EQ(host_dd_set_display_mode(dd_, 64, 48, 32, 0, 0), HOST_OK);
        HostSurfaceDesc desc = {};
        desc.caps = HOST_CAPS_PRIMARYSURFACE | HOST_CAPS_FLIP | HOST_CAPS_COMPLEX;
        ASSERT_EQ(host_dd_create_surface(dd_, &desc, &primary_), HOST_OK);
        ASSERT_EQ(host_surface_get_attached(primary_, HOST_CAPS_BACKBUFFER, &back_), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(dd_, &d3d_), HOST_OK);
        ASSERT_EQ(host_d3d_create_device(d3d_, HOST_IID_TNL_HAL_DEVICE, back_, &dev_), HOST_OK);
        old_device_ = in_dx.device;
        in_dx.device = dev_;
        // The plain path's draw of a model from its own vertices, as the renderer makes it.
        frve_draw_model = [](SPT_d3d_poly_def *m, HostObject *) {
            if (m->index_count)
                host_dev_draw_indexed(in_dx.device, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX,
                                      sp_poly_def_vertices(m), m->vertex_count, m->indexes,
                                      m->index_count, 0);
            else
                host_dev_draw_primitive(in_dx.device, HOST_PT_TRIANGLELIST, HOST_FVF_VERTEX,
                                        sp_poly_def_vertices(m), m->vertex_count, 0);
        };
    }
    void TearDown() override
    {
        // The hook and the visible count are cleared, and the device goes back before the objects
        // are released. Release order is the reverse of creation.
        frve_draw_model = nullptr;
        frve_visible_count = 0;
        in_dx.device = old_device_;
        for (HostObject *o : {dev_, d3d_, back_, primary_, dd_})
            if (o)
                host_release(o);
        VegTest::TearDown();
    }
    // Draws and indices one path hands the device.
    static std::pair<uint32_t, uint32_t> drawn_by(void (*path)())
    {
        // The host counters only ever grow, so the cost of a path is the difference across the
        // call.
        const uint32_t draws = host_gfx_stats.draws, indices = host_gfx_stats.indices_drawn;
        path();
        return {host_gfx_stats.draws - draws, host_gfx_stats.indices_drawn - indices};
    }
    HostObject *dd_ = nullptr, *primary_ = nullptr, *back_ = nullptr, *d3d_ = nullptr,
               *dev_ = nullptr, *old_device_ = nullptr;
};

TEST_F(VegBatchTest, TheBatchDrawsTheCulledPlantsTurnedAndPlacedAsThePlainPathDoes)
{
    // Level 3 reuses the indexed model. The broken model's index 7 points past its three vertices.
    TestModel indexed(4, {0, 1, 2, 2, 1, 3});
    TestModel listed(3, {});
    TestModel broken(3, {0, 1, 7}); // an index past its vertices: the device refuses it
    table_[MODEL].model = indexed.model();
    table_[MODEL + 1].model = listed.model();
    table_[MODEL + 2].model = broken.model();
    table_[MODEL + 3].model = indexed.model();
    rn_view_window = RNT_view_window{0, 1280, 640, 0, 1024, 512, 100};
    sc_view = SCT_view{};
    struct Case {
        float x, z;
        uint32_t ax, ay, az;
    };
    const Case cases[] = {{0, 300, 0, 0, 0}, {50, 400, 900, 0, 0}, {-60, 500, 450, 1800, 300},
                          {20, 800, 3599, 10, 2700}, {0, -300, 0, 0, 0}};
    FRT_tree trees[5] = {};
    for (int i = 0; i < 5; ++i) {
        trees[i].position[0] = cases[i].x;
        trees[i].position[2] = cases[i].z;
        trees[i].angles[0] = cases[i].ax;
        trees[i].angles[1] = cases[i].ay;
        trees[i].angles[2] = cases[i].az;
        for (uint32_t k = 0; k < 4; ++k)
            trees[i].lods[k] = MODEL + k;
    }
    // The fifth tree, at z = −300, is culled. Four stay visible.
    frve_cull_vegetation(5, 150.0f, trees); // the last one stands behind the camera
    ASSERT_EQ(frve_visible_count, 4u);
    // Each culled plant draws the model of its level: give them one each, the broken one too.
    frve_visible_trees[0].poly_def_id = MODEL;
    frve_visible_trees[1].poly_def_id = MODEL + 1;
    frve_visible_trees[2].poly_def_id = MODEL + 2;
    frve_visible_trees[3].poly_def_id = MODEL;

    // Both paths draw the same visible list, so their counts can be compared directly.
    const auto plain = drawn_by(frve_draw_visible_each);
    const auto batched = drawn_by(frve_draw_visible_batched);
    EXPECT_EQ(plain.first, 3u) << "the broken model's draw is refused";
    EXPECT_EQ(batched.first, 1u);
    // The batch covers as many indices as the three accepted plain draws, so the broken model is
    // left out of the batch as well.
    EXPECT_EQ(batched.second, plain.second);
    EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][0], 1.0f) << "world coordinates: identity";
    EXPECT_FLOAT_EQ(host_gfx_stats.transforms[HOST_TRANSFORM_WORLD][12], 0.0f);

    // static keeps the batch buffer off the stack.
    static FRVE_batch batch;
    // The return value is the index of the first plant not in the batch; here all four are in. The
    // broken third plant adds no vertices: 4 + 3 + 4.
    ASSERT_EQ(frve_fill_batch(0, &batch), 4u);
    ASSERT_EQ(batch.vertex_count, 4u + 3u + 4u);
    ASSERT_EQ(batch.index_count, 6u + 3u + 6u);
    // Each model's indices are offset by the vertices placed before it. The listed model gets 4,
    // 5, 6, and the last tree's 0, 1, 2, 2, 1, 3 becomes 7, 8, 9, 9, 8, 10.
    const uint16_t expected_indices[] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 7, 8, 9, 9, 8, 10};
    for (uint32_t k = 0; k < batch.index_count; ++k)
        EXPECT_EQ(batch.indices[k], expected_indices[k]) << k;
    // Vertex by vertex: the model turned as the trees are placed, then moved to the tree.
    const int tree_of[] = {0, 0, 0, 0, 1, 1, 1, 3, 3, 3, 3};
    const D3DVERTEX *source[] = {sp_poly_def_vertices(indexed.model()),
                                 sp_poly_def_vertices(listed.model())};
    for (uint32_t k = 0; k < batch.vertex_count; ++k) {
        const FRT_tree &t = trees[tree_of[k]];
        const uint32_t local = k < 4 ? k : k < 7 ? k - 4 : k - 7;
        const D3DVERTEX &v = source[k >= 4 && k < 7 ? 1 : 0][local];
        MTT_vector p = {v.x, v.y, v.z}, n = {v.nx, v.ny, v.nz};
        // Positions and normals turn by the same angles. Only positions are then moved to the
        // tree.
        mt_rotate_vector(&p, t.angles[0], t.angles[1], t.angles[2]);
        mt_rotate_vector(&n, t.angles[0], t.angles[1], t.angles[2]);
        EXPECT_NEAR(batch.vertices[k].x, p.x + t.position[0], 1e-3f) << k;
        EXPECT_NEAR(batch.vertices[k].y, p.y + t.position[1], 1e-3f) << k;
        EXPECT_NEAR(batch.vertices[k].z, p.z + t.position[2], 1e-3f) << k;
        EXPECT_NEAR(batch.vertices[k].nx, n.x, 1e-5f) << k;
        EXPECT_NEAR(batch.vertices[k].ny, n.y, 1e-5f) << k;
        EXPECT_NEAR(batch.vertices[k].nz, n.z, 1e-5f) << k;
        EXPECT_FLOAT_EQ(batch.vertices[k].tu, v.tu) << k;
    }
}

TEST_F(VegBatchTest, AForestPastOneBatchSplitsWhereAPlantNoLongerFits)
{
    std::vector<uint16_t> list;
    for (uint16_t k = 0; k < 999; ++k)
        list.push_back(k);
    // 65 plants of 1000 vertices make 65000, within 65535; a 66th would need 66000. 150 plants
    // therefore split 65 + 65 + 20, which is three draws.
    TestModel big(1000, list); // 65 fit in a batch of 65535 vertices
    table_[MODEL].model = big.model();
    static FRT_tree trees[150];
    for (FRT_tree &t : trees)
        t = FRT_tree{};
    for (uint32_t i = 0; i < 150; ++i) {
        trees[i].lods[0] = MODEL;
        // The visible list is filled by hand, so the cull plays no part here.
        frve_visible_trees[i] = {&trees[i], MODEL};
    }
    frve_visible_count = 150;
    const auto plain = drawn_by(frve_draw_visible_each);
    const auto batched = drawn_by(frve_draw_visible_batched);
    EXPECT_EQ(plain, std::make_pair(150u, 150u * 999u));
    EXPECT_EQ(batched, std::make_pair(3u, 150u * 999u));
    static FRVE_batch batch;
    EXPECT_EQ(frve_fill_batch(0, &batch), 65u);
    EXPECT_EQ(batch.vertex_count, 65000u);
    // From plant 130 the batch runs to the end, 150, with 20 × 999 indices.
    EXPECT_EQ(frve_fill_batch(130, &batch), 150u);
    EXPECT_EQ(batch.index_count, 20u * 999u);
    EXPECT_EQ(batch.indices[999], 1000u) << "the second plant's indices start at its vertices";
}

class GrassTest : public VegTest {
protected:
    void SetUp() override
    {
        VegTest::SetUp();
        // Grass is switched on, and each fr_grass_vb slot gets a write-only buffer of 50000
        // vertices. The device objects are released once the buffers exist; the buffers are
        // released in VegTest's TearDown.
        in_user_settings.grass = 1;
        HostObject *dd = nullptr, *d3d = nullptr;
        ASSERT_EQ(host_dd_create(&dd), HOST_OK);
        ASSERT_EQ(host_dd_query_direct3d(dd, &d3d), HOST_OK);
        HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, 50000};
        for (HostObject *&vb : fr_grass_vb)
            ASSERT_EQ(host_d3d_create_vertex_buffer(d3d, &desc, &vb, 0), HOST_OK);
        host_release(d3d);
        host_release(dd);
    }
    static void near_cycle()
    {
        // One cycle: lock, place grass face by face until the cursor passes the near faces,
        // unlock, then publish what was built.
        frgr_cursor = 0;
        frgr_lock_vb();
        for (int guard = 0; guard < 100 && frgr_cursor < frnr_near_count; ++guard)
            frgr_create_grass();
        frgr_unlock_vb();
        frnr_publish_near_life();
    }
};

TEST_F(GrassTest, AFaceGets39TuftsOnItsOwnPlane)
{
    add_near_face(1);
    // Of these four faces, only ids 1 and 3 get grass, which gives the two faces' worth checked
    // below.
    add_near_face(2, 5);            // rock: no grass
    add_near_face(3, 3, HIGH + 1);  // no upper limit
    add_near_face(4, 3, LOW - 0.1f); // below the lowest height
    near_cycle();
    const FRT_grass *g = frgr_drawn_grass();
    EXPECT_EQ(g->vertex_count, 2 * FRGR_FACE_VERTICES);
    EXPECT_EQ(g->index_count, 2 * FRGR_FACE_INDICES);
    EXPECT_EQ(g->locked, 0u);
    // The second face's indices are offset by the first face's vertex count.
    EXPECT_EQ(g->indices[FRGR_FACE_INDICES + 1], FRGR_FACE_VERTICES + 4) << "indices run on";
    // The last face's points: 3 halfway along A-B, all inside the triangle on its plane.
    EXPECT_FLOAT_EQ(frgr_points[3][0], 45.0f);
    EXPECT_FLOAT_EQ(frgr_points[3][1], 0.0f);
    // Every point stays on the plane z = 10000 and inside the triangle x ≥ 0, y ≥ 0, x + y ≤ 90,
    // with a small tolerance.
    for (uint32_t p = 0; p < FRGR_POINTS; ++p) {
        EXPECT_FLOAT_EQ(frgr_points[p][2], 10000.0f) << p;
        EXPECT_GE(frgr_points[p][0], 0.0f) << p;
        EXPECT_GE(frgr_points[p][1], 0.0f) << p;
        EXPECT_LE(frgr_points[p][0] + frgr_points[p][1], 90.0f + 1e-3f) << p;
    }
    // What was written: even points carry template 1, odd ones template 2.
    void *data = nullptr;
    // Locking the buffer again is the way to read back what the cycle wrote.
    ASSERT_EQ(host_vb_lock(fr_grass_vb[g->buffer], 0, &data, nullptr), HOST_OK);
    const D3DVERTEX *v = static_cast<const D3DVERTEX *>(data);
    // Vertices 4, 9 and 14 are the same corner of tufts 0, 1 and 2, five vertices apart. Their u
    // values alternate between templates.
    EXPECT_FLOAT_EQ(v[4].tu, 0.586f);
    EXPECT_FLOAT_EQ(v[5 + 4].tu, 0.195f);
    EXPECT_FLOAT_EQ(v[10 + 4].tu, 0.586f);
    // The tip lies 4 below the point, towards the planet's centre.
    EXPECT_NEAR(v[4].z, 9996.0f, 1e-2f);
    host_vb_unlock(fr_grass_vb[g->buffer]);
    // The log must contain no "FUNCTION" error from the lock or the unlock.
    EXPECT_EQ(errors().find("FUNCTION"), std::string::npos) << errors();
}

TEST_F(GrassTest, TheVertexLimitStopsTheCycleAt255FacesWithOneEntry)
{
    // From the logged numbers, 49725 = 255 × 195 vertices against a limit of 49700, and 59670 =
    // 255 × 234 indices against 59700.
    in_user_settings.grass_create = 255;
    for (int f = 0; f < 300; ++f)
        add_near_face(1);
    near_cycle();
    const FRT_grass *g = frgr_drawn_grass();
    EXPECT_EQ(g->vertex_count, 255 * FRGR_FACE_VERTICES);
    EXPECT_EQ(g->index_count, 255 * FRGR_FACE_INDICES);
    const std::string e = errors();
    EXPECT_EQ(count_of(e, "Grass overflow 49725 out of 49700 ( 59670 out of 59700)"), 1u) << e;
}

TEST_F(GrassTest, ARefusedLockWritesNothingThatCycle)
{
    add_near_face(1);
    // Exactly one lock call is made to fail, so only this cycle is affected.
    host_gfx_fail_call(HOST_CALL_VB_LOCK, HOST_E_FAIL, 1);
    near_cycle();
    EXPECT_EQ(frgr_drawn_grass()->vertex_count, 0u);
    EXPECT_NE(errors().find("Failed to Lock VB : "), std::string::npos);
    near_cycle(); // the next cycle grows grass again
    EXPECT_EQ(frgr_drawn_grass()->vertex_count, FRGR_FACE_VERTICES);
}

TEST_F(GrassTest, WithThePreferenceOffNothingIsLockedPlacedOrDrawn)
{
    in_user_settings.grass = 0;
    add_near_face(1);
    // The counters are read before the cycle, so any lock or draw it made would show as a
    // difference.
    const uint32_t locks = host_gfx_stats.calls[HOST_CALL_VB_LOCK];
    const uint32_t draws = host_gfx_stats.draws;
    near_cycle();
    frgr_render_grass();
    EXPECT_EQ(host_gfx_stats.calls[HOST_CALL_VB_LOCK], locks);
    EXPECT_EQ(host_gfx_stats.draws, draws);
    EXPECT_EQ(frgr_drawn_grass()->vertex_count, 0u);
    // The cursor still steps past the face even though nothing is placed.
    EXPECT_EQ(frgr_cursor, 1u);
}

TEST_F(GrassTest, TheDrawnTableIsNeverTheLockedOne)
{
    add_near_face(1);
    near_cycle();
    // While the new cycle's table is locked, the drawn table keeps the previous cycle's unlocked
    // vertices.
    frgr_lock_vb(); // the next cycle starts
    EXPECT_EQ(frgr_grass[frgr_build_table]->locked, 1u);
    EXPECT_EQ(frgr_drawn_grass()->locked, 0u);
    EXPECT_EQ(frgr_drawn_grass()->vertex_count, FRGR_FACE_VERTICES);
    frgr_reset_grass(); // build-machine phase 0
    EXPECT_EQ(frgr_grass[0]->locked + frgr_grass[1]->locked, 0u);
    EXPECT_EQ(frgr_build_table, 0u);
}

} // namespace
