// Spheres, subdivision, sphere texture pairs, domes and vertex patches.
#include "kit_test_support.h"
#include "base/maths.h"

#include <cmath>

namespace {

using SphereTest = KitTest;

// Distance from the origin, which is the sphere's centre in every mesh built here.
float length_of(const SDT_vertex &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST_F(SphereTest, ASphereHas60FacesOn32WeldedVertices)
{
    // Face 7's slot is dirtied before the build to see which flag bits the build overwrites.
    comp->faces[7].flags = 0xE2; // stale high bits of the slot stay
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    EXPECT_EQ(comp->face_count, 60u);
    EXPECT_EQ(comp->vertex_count, 32u);
    EXPECT_EQ(comp->radius, 20.0f);
    EXPECT_EQ(comp->sphere_count, 0u);
    // The diagnostic shows 72 vertices before welding and 32 after, with the 60 faces kept.
    EXPECT_NE(diag().find("\nPlanet CULL 72 60-> 32 60"), std::string::npos);
    // 0xE2 becomes 0xE1: the 0xE0 bits are kept and the low bits are set to 1.
    EXPECT_EQ(comp->faces[7].flags, 0xE1);
    EXPECT_EQ(comp->faces[8].flags, SD_FACE_UNTEXTURED);
    int poles = 0, caps = 0;
    for (uint32_t v = 0; v < comp->vertex_count; ++v) {
        float d = length_of(comp->vertices[v]);
        // The 32 vertices lie at two distances: 12 at the full radius of 20 and 20 at about 19.83.
        if (std::fabs(d - 20.0f) < 1e-3f)
            ++poles;
        else if (std::fabs(d - 19.83f) < 0.01f)
            ++caps;
    }
    EXPECT_EQ(poles, 12);
    EXPECT_EQ(caps, 20);
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        // The centre is at the origin, so a positive dot product of the normal with a corner means
        // the normal points away from the centre.
        const SDT_vertex &a = comp->vertices[face.vertex[0]];
        // Faces wind outwards.
        EXPECT_GT(face.normal.x * a.x + face.normal.y * a.y + face.normal.z * a.z, 0.0f) << f;
    }
}

TEST_F(SphereTest, SubdivisionPutsEveryNewVertexOnTheSphereAndKeepsTheOldOnes)
{
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    // A full copy of the composite, so the vertices that existed before the subdivision can be
    // compared afterwards.
    auto base = std::make_unique<SDT_comp_poly_def>(*comp);
    sdsp_subdivide_sphere(comp.get());
    // Each triangle splits into four, so 60 faces become 240. Each of the 90 shared edges (60 * 3
    // / 2) adds one vertex, so 32 becomes 122.
    EXPECT_EQ(comp->face_count, 240u);
    EXPECT_EQ(comp->vertex_count, 122u);
    for (uint32_t v = 0; v < base->vertex_count; ++v) {
        EXPECT_EQ(comp->vertices[v].x, base->vertices[v].x);
        EXPECT_EQ(comp->vertices[v].y, base->vertices[v].y);
    }
    for (uint32_t v = base->vertex_count; v < comp->vertex_count; ++v)
        EXPECT_NEAR(length_of(comp->vertices[v]), 20.0f, 1e-4f) << v;

    // A subdivision that would pass 4000 faces is refused whole.
    sdsp_subdivide_sphere(comp.get());
    // 240 becomes 960 and then 3840; the next step would make 15360, past the 4000-face limit.
    sdsp_subdivide_sphere(comp.get());
    ASSERT_EQ(comp->face_count, 3840u);
    uint32_t vertices = comp->vertex_count;
    sdsp_subdivide_sphere(comp.get());
    EXPECT_EQ(comp->face_count, 3840u);
    EXPECT_EQ(comp->vertex_count, vertices);
    // The refused step leaves the counts as they were and logs exactly one error.
    EXPECT_EQ(error_entries(), 1);
}

TEST_F(SphereTest, TexturePairsFollowLongitudeAndLatitude)
{
    struct Case {
        MTT_vector direction;
        uint16_t u, v;
    };
    const Case cases[] = {
        {{0, 0, 1}, 127, 255}, // longitude 0 faces +z
        {{0, 1, 0}, 127, 0},   // the top pole
        {{0, -1, 0}, 127, 510}, // the bottom pole, W - 2
        {{0, -20, 0}, 127, 510},
    };
    // u is checked only for the equator case; at the poles only v is compared.
    for (const Case &c : cases) {
        uint16_t u = 0, v = 0;
        sdsp_det_text_coord(20.0f, 511, 3600, 1800, &c.direction, &u, &v);
        EXPECT_EQ(v, c.v) << c.direction.y;
        if (c.v == 255) {
            EXPECT_EQ(u, c.u);
        }
    }

    // A top pole corner takes the other corners' average u.
    add_vertex(comp.get(), 0, 20, 0);
    // Vertex 0 sits at the top pole, where u has no single value, so it takes the mean of the
    // other two corners' u.
    add_vertex(comp.get(), 0, 0, 20);
    add_vertex(comp.get(), 20, 0, 0);
    add_face(comp.get(), {0, 1, 2});
    sdsp_set_face_text_coords(20.0f, 512, 3600, 1800, comp.get(), 0);
    const SDT_poly_face &f = comp->faces[0];
    EXPECT_EQ(f.uv[0][1], 0);
    EXPECT_EQ(f.uv[0][0], (f.uv[1][0] + f.uv[2][0]) / 2);
}

// The direction whose u is roughly the given texel at the equator.
SDT_vertex towards_u(double across)
{
    // Maps a texel position out of 3600 to radians, shifted back a quarter turn, on the equator at
    // radius 20.
    double longitude = across / 3600.0 * 6.283185308 - 6.283185308 / 4.0;
    return {static_cast<float>(20.0 * std::sin(longitude)), 0.0f,
            static_cast<float>(20.0 * std::cos(longitude))};
}

TEST_F(SphereTest, AFaceAcrossTheSeamMovesItsSmallUPastTheEdge)
{
    // (longitude + 4500) mod 3600 of 39, 74 and 3526 give u 5, 10 and 500.
    add_vertex(comp.get(), 0, 0, 0);
    // Two corners fall just past the seam and one just before it, so the face straddles the seam.
    comp->vertices[0] = towards_u(39.5);
    add_vertex(comp.get(), 0, 0, 0);
    comp->vertices[1] = towards_u(74.5);
    add_vertex(comp.get(), 0, 0, 0);
    comp->vertices[2] = towards_u(3526.5);
    add_face(comp.get(), {0, 1, 2});
    sdsp_set_face_text_coords(20.0f, 512, 3600, 1800, comp.get(), 0);
    // 5 + 511 = 516 and 10 + 511 = 521; the corner at 500 is left as it is, so all three stay
    // close in u.
    EXPECT_EQ(comp->faces[0].uv[0][0], 516);
    EXPECT_EQ(comp->faces[0].uv[1][0], 521);
    EXPECT_EQ(comp->faces[0].uv[2][0], 500);
}

TEST_F(SphereTest, DomesKeepTheLowerHalfFlattenedOntoTheRim)
{
    for (int framed = 0; framed < 2; ++framed) {
        // Clearing the counts lets each pass build a fresh sphere in the same composite.
        comp->vertex_count = comp->face_count = 0;
        sdsp_create_sphere(comp.get(), 10.0f, 1);
        sdsp_subdivide_sphere(comp.get());
        if (framed)
            sdsp_cut_framed_dome(comp.get(), 0.1f, 1);
        else
            sdsp_cut_dome(comp.get());
        ASSERT_GT(comp->face_count, 0u);
        bool below = false;
        for (uint32_t v = 0; v < comp->vertex_count; ++v) {
            // No vertex stays above y = 0: the upper half is removed or flattened onto the rim.
            EXPECT_LE(comp->vertices[v].y, 0.0f);
            below = below || comp->vertices[v].y < -9.0f;
        }
        EXPECT_TRUE(below) << "the bottom survives";
        for (uint32_t f = 0; f < comp->face_count; ++f) {
            // The framed dome is made of two-sided quads, the plain dome of one-sided triangles.
            EXPECT_EQ(comp->faces[f].vertex_count, framed ? 4 : 3);
            EXPECT_EQ(comp->faces[f].two_sided, framed ? 1 : 0);
            int corners = comp->faces[f].vertex_count;
            for (int k = 0; k < corners; ++k)
                EXPECT_LT(comp->faces[f].vertex[k], comp->vertex_count);
        }
    }
}

TEST_F(SphereTest, PatchesPaintOnlySeedsAndGrowableVerticesAndStopAfter30Calls)
{
    sdsp_create_sphere(comp.get(), 20.0f, 1);
    std::vector<uint8_t> shades(comp->vertex_count, 0);
    uint32_t painted = 0, calls = 0;
    // Every shade is 0 here, so the seed is closed: the call is counted and nothing is painted.
    sdsp_grow_vertex_patch(&painted, 100, 3, 1, 255, &calls, shades.data(), comp.get());
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(painted, 0u) << "a closed vertex only counts the call";

    shades.assign(comp->vertex_count, 1);
    shades[3] = 255;
    // A fixed seed for the random source makes the painted amount repeatable, so the bounds below
    // always hold.
    mt_srand(7);
    sdsp_grow_vertex_patch(&painted, 100, 3, 1, 255, &calls, shades.data(), comp.get());
    // The seed's own shade drops from 255 into the range 191 to 253.
    EXPECT_GE(shades[3], 191);
    EXPECT_LE(shades[3], 253);
    EXPECT_GE(painted, 1u);
    EXPECT_LE(calls, 400u);

    // Starting at 30 calls, the next call is the 31st: it is counted but paints nothing.
    calls = 30;
    painted = 0;
    shades[4] = 255;
    sdsp_grow_vertex_patch(&painted, 100, 4, 1, 255, &calls, shades.data(), comp.get());
    EXPECT_EQ(shades[4], 255) << "nothing is painted after the 30th call";
    EXPECT_EQ(calls, 31u);
}

// Builds the seeded planet mesh of the planet builders and returns it with its shades.
void seeded_planet(SDT_comp_poly_def *c, std::vector<uint8_t> *shades)
{
    // Two subdivisions give 960 faces on 482 vertices. A patch is then grown from every 37th
    // vertex, all from one fixed random seed.
    c->vertex_count = c->face_count = 0;
    sdsp_create_sphere(c, 20.0f, 1);
    sdsp_subdivide_sphere(c);
    sdsp_subdivide_sphere(c);
    shades->assign(c->vertex_count, 1);
    mt_srand(7);
    for (uint32_t seed = 0; seed < c->vertex_count; seed += 37) {
        (*shades)[seed] = 255;
        uint32_t painted = 0, calls = 0;
        sdsp_grow_vertex_patch(&painted, 40, seed, 1, 47, &calls, shades->data(), c);
    }
}

TEST_F(SphereTest, SeededPlanetsRepeatByteForByte)
{
    auto second = std::make_unique<SDT_comp_poly_def>();
    std::vector<uint8_t> first_shades, second_shades;
    seeded_planet(comp.get(), &first_shades);
    // Records the next draw after the first build, so the second build's draw count can be
    // compared.
    uint32_t after_first = mt_rand();
    seeded_planet(second.get(), &second_shades);
    EXPECT_EQ(mt_rand(), after_first) << "the same number of draws";
    // The whole composite is compared as raw bytes, so any difference in vertices, faces or counts
    // fails the test.
    EXPECT_EQ(std::memcmp(comp.get(), second.get(), sizeof(SDT_comp_poly_def)), 0);
    EXPECT_EQ(first_shades, second_shades);
    int painted = 0;
    for (uint8_t s : first_shades)
        painted += s != 1 ? 1 : 0;
    EXPECT_GT(painted, 20);
}

} // namespace
