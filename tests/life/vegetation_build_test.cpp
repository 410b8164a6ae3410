// The builder's numbers, its determinism, the species of a planet and the model pools they use.
#include "vegetation_support.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Builds a unit square in the y = 0 plane. Vertex 0 stays at the origin from the
// value-initialisation, and the other three go round through (1,0,0), (1,0,1) and (0,0,1). Its
// single face lists indices 0 to 3, so a two-sided copy counts 12 indices and a one-sided one 6.
VET_piece quad_piece(bool two_sided)
{
    VET_piece p{};
    p.type = 1;
    p.vertex_count = 4;
    p.face_count = 1;
    p.vertices[1] = {1, 0, 0};
    p.vertices[2] = {1, 0, 1};
    p.vertices[3] = {0, 0, 1};
    p.faces[0].vertex_count = 4;
    p.faces[0].two_sided = two_sided ? 1 : 0;
    for (uint32_t k = 0; k < 4; ++k)
        p.faces[0].vertex[k] = k;
    return p;
}

// Captures one build of every level of detail. counts[k] holds the vertex, face and index counts
// of level k. bytes concatenates each level's used vertices and then its used faces, so storage
// past the counts never affects a comparison.
struct Snapshot {
    uint32_t counts[VE_LODS][3];
    std::vector<uint8_t> bytes;
};

Snapshot snapshot()
{
    Snapshot s{};
    for (int k = 0; k < VE_LODS; ++k) {
        const SDT_comp_poly_def &m = ve_lod_mesh[k];
        s.counts[k][0] = m.vertex_count;
        s.counts[k][1] = m.face_count;
        s.counts[k][2] = ve_lod_index_count[k];
        const auto *v = reinterpret_cast<const uint8_t *>(m.vertices);
        // Only vertex_count vertices and face_count faces are copied, level by level from 0 to
        // VE_LODS - 1.
        s.bytes.insert(s.bytes.end(), v, v + sizeof(SDT_vertex) * m.vertex_count);
        const auto *f = reinterpret_cast<const uint8_t *>(m.faces);
        s.bytes.insert(s.bytes.end(), f, f + sizeof(SDT_poly_face) * m.face_count);
    }
    return s;
}

bool same(const Snapshot &a, const Snapshot &b)
{
    // Two builds match only when every count and every captured byte agree.
    return std::memcmp(a.counts, b.counts, sizeof a.counts) == 0 && a.bytes == b.bytes;
}

} // namespace

TEST_F(VegetationTest, MeshOperationNumbers)
{
    // Worked: (3 + 9) × 4 × 27 + 4 × 45 + 2 × 72 = 1296 + 180 + 144 = 1620.
    EXPECT_EQ(ve_det_index_estimate(3, 3, 4, 2), (3u + 9u) * 4 * 27 + 4 * 45 + 2 * 72);
    EXPECT_EQ(ve_det_index_estimate(5, 1, 2, 0), 90u) << "depth 1: no children";

    // Bark v of the stretched faces by length.
    const struct { float length; uint16_t v; } lengths[] = {{1.0f, 48}, {3.0f, 148}, {4.0f, 198}, {9.0f, 198}};
    // The expected v rises by 50 per unit of length: 48 at length 1, 148 at length 3 and 198 at
    // length 4. It then stays at 198 for length 9.
    for (const auto &c : lengths) {
        VET_piece shaped;
        uint32_t top;
        // Both radii are 1, so only the length stretches the piece; the returned top index is not
        // checked here.
        ve_distort_cyl(&ve_bark_pieces[0], &shaped, 1.0f, 1.0f, c.length, 0, &top);
        EXPECT_EQ(shaped.faces[0].uv[2][1], c.v) << c.length;
        EXPECT_EQ(shaped.faces[0].uv[0][1], 0) << "the base edge keeps its v";
    }

    // Appending rebases every index, a triangle's spare too; 3970 is the last mesh that takes a piece.
    auto mesh = std::make_unique<SDT_comp_poly_def>();
    // This is the quad with its face cut to three corners. The fourth index stays in the face and
    // is still rebased, so with 10 vertices already present index 3 becomes 13. The mesh grows by
    // the piece's 4 vertices to 14.
    VET_piece tri = quad_piece(false);
    tri.faces[0].vertex_count = 3;
    mesh->vertex_count = 10;
    ve_add_poly_def(&tri, mesh.get());
    EXPECT_EQ(mesh->faces[0].vertex[3], 13u);
    EXPECT_EQ(mesh->vertex_count, 14u);
    mesh->vertex_count = 3970;
    mesh->face_count = 3970;
    ve_add_poly_def(&tri, mesh.get());
    EXPECT_EQ(mesh->vertex_count, 3974u);
    mesh->vertex_count = 3971;
    // From 3971 vertices the same append ends the run with GAME_EXIT_FATAL inside the death test's
    // child. The log entry names the mesh's counts and the piece's 4 vertices and 1 face.
    EXPECT_EXIT(ve_add_poly_def(&tri, mesh.get()), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(errors().find("Adding Polygon Overflow V:3971 F:3971 -> V:4 F:1"), std::string::npos);
    // A piece larger than the margin ends the program too, instead of writing past the mesh.
    VET_piece big = tri;
    big.vertex_count = 60;
    // 3950 + 60 = 4010 vertices would not fit, even though the face count is 0.
    mesh->vertex_count = 3950;
    mesh->face_count = 0;
    EXPECT_EXIT(ve_add_poly_def(&big, mesh.get()), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");

    // Index counts, measuring and scaling.
    mesh->vertex_count = mesh->face_count = 0;
    mesh->radius = 0.0f;
    VET_piece two = quad_piece(true);
    ve_add_poly_def(&two, mesh.get());
    uint32_t n = 0;
    float w = 0, h = 0;
    // The two-sided quad's one face yields 6 × 2 = 12 indices.
    ve_det_poly_stats(mesh.get(), &n, &w, &h);
    EXPECT_EQ(n, 12u) << "a two-sided quad";
    mesh->vertices[2] = {0.0f, -400.0f, 0.0f};
    // The radius is cleared again before measuring. With vertex 2 moved to y = -400, the expected
    // radius and height both come out at 400.
    mesh->radius = 0.0f;
    ve_det_poly_stats(mesh.get(), &n, &w, &h);
    EXPECT_FLOAT_EQ(mesh->radius, 400.0f);
    EXPECT_FLOAT_EQ(h, 400.0f);
    // Scaling to a height of 2700 multiplies by 2700 / 400 = 6.75. y goes from -400 to -2700, and
    // the quad's width of 1 becomes 6.75.
    ve_scale_poly_def(mesh.get(), 2700.0f, &w, &h);
    EXPECT_FLOAT_EQ(mesh->vertices[2].y, -2700.0f);
    EXPECT_FLOAT_EQ(h, 2700.0f);
    EXPECT_FLOAT_EQ(w, 6.75f);

    // A turn of 2700 about x puts (0, -1, 0) at (0, 0, -1), its normal alike.
    mesh->vertices[0] = {0.0f, -1.0f, 0.0f};
    mesh->normals[0] = {0.0f, -1.0f, 0.0f};
    // The normal is checked along with the vertex, so the rotation has to turn normals as well as
    // positions.
    ve_rotate_poly_def(mesh.get(), 2700, 0, 0);
    EXPECT_NEAR(mesh->vertices[0].z, -1.0f, 1e-6f);
    EXPECT_NEAR(mesh->vertices[0].y, 0.0f, 1e-6f);
    EXPECT_NEAR(mesh->normals[0].z, -1.0f, 1e-6f);

    // Removing unused vertices keeps every face on its positions.
    mesh->vertex_count = mesh->face_count = 0;
    // Vertex 0 is used by no face, and the triangle uses only indices 1 to 3 of the four appended.
    // So vertex 0 and the appended fourth vertex both go, leaving three vertices. The face's
    // indices drop by one: index 0 is now the origin corner and index 1 the corner at x = 1.
    mesh->vertices[0] = {5, 5, 5};
    mesh->vertex_count = 1;
    ve_add_poly_def(&tri, mesh.get());
    ve_delete_unused_vert(mesh.get());
    EXPECT_EQ(mesh->vertex_count, 3u);
    EXPECT_EQ(mesh->faces[0].vertex[0], 0u);
    EXPECT_FLOAT_EQ(mesh->vertices[mesh->faces[0].vertex[1]].x, 1.0f);
}

TEST_F(VegetationTest, LeafBudgetCases)
{
    // L = (7000 - D) / 48; T the deepest level's tips, B all tips.
    struct Case {
        uint32_t d, deepest, all;
        uint8_t on, last_only;
        uint32_t per_tip;
    };
    const Case cases[] = {
        {7000, 10, 20, 0, 0, 0},  // no budget
        {2200, 101, 150, 0, 0, 0}, // L = 100: L / T = 0
        {2200, 60, 80, 1, 0, 1},  // L / B = 1
        {2200, 60, 120, 1, 1, 1}, // L / T = 1, L / B = 0: the deepest tips, one each
        {2200, 40, 120, 1, 0, 0}, // L / T = 2, L / B = 0: the multi setter with no leaves per tip
        {2200, 10, 20, 1, 0, 5},  // L / B = 5
    };
    for (const Case &c : cases) {
        // The trace key joins D and T, for example 2200 × 1000 + 101 = 2200101.
        SCOPED_TRACE(c.d * 1000 + c.deepest);
        VET_tree t{};
        t.max_depth = 2;
        // 255 marks an unchosen leaf type, so the final check shows the call picked one whenever
        // leaves are on.
        t.leaf_type = 255;
        t.skeleton_width = t.skeleton_height = 10.0f;
        t.branch_length = 2.0f;
        t.branch_radius = 1.0f;
        VET_tip_table tips{};
        // counts[1] holds the deepest level's tips and counts[0] the rest, so B is their sum. With
        // D = 2200, L = 4800 / 48 = 100.
        tips.counts[1] = c.deepest;
        tips.counts[0] = c.all - c.deepest;
        ve_det_leaf_type(&t, &tips, c.d);
        EXPECT_EQ(t.leaves_on, c.on);
        // With leaves off, the remaining leaf fields are not examined.
        if (!c.on)
            continue;
        EXPECT_EQ(t.last_level_only, c.last_only);
        EXPECT_EQ(t.leaves_per_tip, c.per_tip);
        EXPECT_NE(t.leaf_type, 255);
    }
}

TEST_F(VegetationTest, EveryTypeRepeatsFromItsSeed)
{
    // Types 0 to 9 build trees, and 10 to 12 build plant types 0 to 2. Each type is built twice
    // from seed 4242 + type.
    for (uint32_t type = 0; type < 13; ++type) {
        const bool plant = type >= 10;
        SCOPED_TRACE(type);
        Snapshot runs[2];
        VET_tree records[2];
        for (int run = 0; run < 2; ++run) {
            mt_srand(4242 + type);
            ve_tree.type = plant ? type - 10 : type;
            if (plant)
                ve_create_plant(0, 2700, 0, 0);
            else
                ve_create_tree(0, 2700, 0, 0, 1.0f);
            runs[run] = snapshot();
            records[run] = ve_tree;
            // Every run must produce faces at level 0 and hold a model id at every level.
            EXPECT_GT(ve_lod_mesh[0].face_count, 0u);
            for (int k = 0; k < VE_LODS; ++k)
                EXPECT_NE(ve_lod_poly_id[k], SP_NO_POLY_DEF) << "level " << k;
        }
        // Equal seeds must give identical meshes and a byte-for-byte identical ve_tree record,
        // keeping the requested type.
        EXPECT_TRUE(same(runs[0], runs[1]));
        EXPECT_EQ(std::memcmp(&records[0], &records[1], sizeof records[0]), 0);
        EXPECT_EQ(records[0].type, plant ? type - 10 : type);
    }
    // The log is checked once after all 26 builds: none may hit an unknown type or run out of
    // model ids.
    EXPECT_EQ(errors().find("Unrecognised"), std::string::npos);
    EXPECT_EQ(errors().find("Unable to find Free Poly Def"), std::string::npos);
}

TEST_F(VegetationTest, SizesAndOddTypes)
{
    // Keep 1 rebuilds the record: size 12 at scale 1.5 gives a radius of 180.
    mt_srand(7);
    ve_tree.type = 0;
    ve_create_tree(0, 0, 0, 0, 1.0f);
    ve_tree.size = 12.0f;
    ve_create_tree(1, 0, 0, 0, 1.5f);
    // Both radii here fit 10 × size × scale: 12 × 1.5 × 10 = 180 for the tree, and 3 × 10 = 30 for
    // the plant, which takes no scale.
    EXPECT_NEAR(ve_lod_mesh[0].radius, 180.0f, 1e-3f);

    mt_srand(8);
    ve_tree.type = 0;
    ve_create_plant(0, 0, 0, 0);
    ve_tree.size = 3.0f;
    ve_create_plant(1, 0, 0, 0);
    EXPECT_NEAR(ve_lod_mesh[0].radius, 30.0f, 1e-3f);

    // Tree types run 0 to 9, so type 12 is expected to come back as type 0.
    ve_tree.type = 12;
    ve_create_tree(0, 0, 0, 0, 1.0f);
    EXPECT_EQ(ve_tree.type, 0u);

    // rfind with position 0 tests that the stats text starts with the high-resolution header; the
    // tiny-resolution header must appear later.
    EXPECT_EQ(std::string(ve_stats_text).rfind("\nHi Resolution Tree\n------------------\n", 0), 0u);
    EXPECT_NE(std::string(ve_stats_text).find("( Ext. "), std::string::npos);
    EXPECT_NE(std::string(ve_stats_text).find("\nTiny Resolution Tree\n--------------------\n"),
              std::string::npos);
}

TEST_F(VegetationTest, PlanetSpeciesAndGardenTrees)
{
    VET_vegetation_db &db = ve_planet_vegetation_db;
    ve_init_planet_vegetation_db(&db); // all ids start empty: nothing to free
    // Species 3 alone, then after 0-2.
    ve_create_planet_tree(1234, 2, 3, nullptr);
    const Snapshot alone = snapshot();
    ve_init_planet_vegetation_db(&db);
    for (uint32_t n = 0; n < 3; ++n) {
        // The first call for a species leaves tree_count unchanged and the second raises it by
        // one. So each species takes two calls before it is counted.
        ve_create_planet_tree(1234, 2, n, &db);
        EXPECT_EQ(db.tree_count, n);
        ve_create_planet_tree(1234, 2, n, &db);
        EXPECT_EQ(db.tree_count, n + 1);
    }
    // After species 0 to 2, one call for species 3 must leave no model id in ve_lod_poly_id.
    ve_create_planet_tree(1234, 2, 3, &db);
    for (uint32_t &id : ve_lod_poly_id)
        EXPECT_EQ(id, SP_NO_POLY_DEF) << "the slot took the models";
    // The slot's level 0 matches the lone build's mesh counts.
    EXPECT_EQ(db.trees[3].lods[0].index_count, alone.counts[0][2]);
    // The slot's vertex count may exceed the lone build's but not fall short of it.
    EXPECT_EQ(db.trees[3].lods[0].model->vertex_count >= alone.counts[0][0], true);
    ve_create_planet_tree(1234, 2, 3, &db);
    // Species 4 to 14 get two calls each and plants 0 to 4 one call each, which yields 15 trees
    // and 5 plants.
    for (uint32_t n = 4; n < 15; ++n) {
        ve_create_planet_tree(1234, 2, n, &db);
        ve_create_planet_tree(1234, 2, n, &db);
    }
    for (uint32_t n = 0; n < 5; ++n)
        ve_create_planet_plant(1234, 2, n, &db);
    EXPECT_EQ(db.tree_count, 15u);
    EXPECT_EQ(db.plant_count, 5u);

    // Three station and three building trees on top of a planet's flora.
    uint32_t station[3] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
    uint32_t building[3] = {SP_NO_POLY_DEF, SP_NO_POLY_DEF, SP_NO_POLY_DEF};
    for (uint32_t k = 0; k < 3; ++k) {
        ve_create_station_tree(99, k, &station[k]);
        const VET_tree station_tree = ve_tree;
        // The memcmp proves a station tree repeats a plain tree build from seed 99 + k × 8192.
        // That build uses type mt_rand() % 10, a second argument of 900 and scale 1.5.
        mt_srand(99 + k * 8192);
        ve_tree.type = mt_rand() % 10;
        ve_create_tree(0, 900, 0, 0, 1.5f);
        EXPECT_EQ(std::memcmp(&station_tree, &ve_tree, sizeof ve_tree), 0) << "seed 99 + k x 8192";
        // Building trees take seed 99, a second argument of 22 + k and scale 0.6. Each of the six
        // builds must leave a model id in its out-variable.
        ve_create_building_tree(99, 22 + k, &building[k], 0.6f);
        EXPECT_NE(station[k], SP_NO_POLY_DEF);
        EXPECT_NE(building[k], SP_NO_POLY_DEF);
    }
    EXPECT_EQ(errors().find("Unable to find Free Poly Def"), std::string::npos);
    // The largest level-0 vertex count is only printed, never checked.
    uint32_t largest = 0;
    for (const VET_vegetation &v : db.trees)
        if (v.lods[0].model && v.lods[0].model->vertex_count > largest)
            largest = v.lods[0].model->vertex_count;
    std::printf("largest level-0 tree: %u vertices\n", largest);

    // A reset frees every model and leaves all 80 ids empty.
    std::vector<SPT_d3d_poly_def *> models;
    // The model pointers are gathered before the reset so their counts can be read after it; each
    // must then hold no vertices.
    for (const VET_vegetation &v : db.trees)
        for (const VET_lod &lod : v.lods)
            if (lod.model)
                models.push_back(lod.model);
    ve_init_planet_vegetation_db(&db);
    for (SPT_d3d_poly_def *m : models)
        EXPECT_EQ(m->vertex_count, 0u);
    // One loop covers both tables, comparing the pointer with db.trees to choose VE_TREE_SPECIES
    // or VE_PLANT_SPECIES entries.
    for (const VET_vegetation *group : {db.trees, db.plants})
        for (int i = 0; i < (group == db.trees ? VE_TREE_SPECIES : VE_PLANT_SPECIES); ++i) {
            EXPECT_EQ(group[i].tree.type, VE_EMPTY_SLOT);
            for (const VET_lod &lod : group[i].lods)
                EXPECT_EQ(lod.poly_def_id, SP_NO_POLY_DEF);
        }
    // An id past the table is nothing to free.
    db.trees[0].lods[0].poly_def_id = 5000;
    // The reset must clear the out-of-range id 5000 to SP_NO_POLY_DEF as well.
    ve_init_planet_vegetation_db(&db);
    EXPECT_EQ(db.trees[0].lods[0].poly_def_id, SP_NO_POLY_DEF);
}
