// Polygon model files: the reader's records, the face-texture cache and every refusal of a damaged
// file.
#include "kit_test_support.h"
#include "model_test_support.h"
#include "base/log.h"

#include <cmath>
#include <fstream>
#include <sys/stat.h>

namespace {

// Fixture for reading model files: every test starts from KitTest's state plus the seeded texture
// slots, so faces naming a shipped texture resolve to a fixed slot and new names claim slots from
// 182 upward.
class PolyFileTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Runs after the base set-up so the seeded paths and the count of 182 are what each test
        // sees, not whatever the base set-up leaves.
        seed_texture_slots();
    }
    void write(const std::string &name, const std::string &text)
    {
        // Binary mode writes the text byte for byte, so the CRLF test's carriage returns reach the
        // reader unchanged.
        std::ofstream(name, std::ios::binary) << text;
    }
    uint32_t read(const std::string &name)
    {
        // The count starts at 99 rather than 0, so a read that never stores a count cannot pass
        // for one that stored zero.
        uint32_t count = 99;
        in_read_polygon_file(name.c_str(), comp.get(), &count);
        return count;
    }
    // Reads the file in a child that must end with the fatal status, then the child's error log.
    std::string read_fatal(const std::string &name)
    {
        // The empty pattern accepts any stderr text; the check that matters is the fatal exit
        // status, and each caller then searches the returned log for the reader's own message.
        EXPECT_EXIT(read(name), ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
        return errors();
    }
};

// Comment lines (indented ones too) and the blank line come before the name line; the header "4 1
// 0 2.0" gives four vertices, one face, no spheres and a scale of 2. The face's first two fields
// land in flags (0) and two_sided (1), followed by two texture names, the corner count, four
// indices and four u, v pairs.
const char *QUAD_FILE = "# a quad\n"
                        "# of two sides\n"
                        "   # indented comment\n"
                        "\n"
                        "plate\n"
                        "4 1 0 2.0\n"
                        "1 1 0\n"
                        "-1 1 0\n"
                        "-1 -1 0\n"
                        "1 -1 0\n"
                        "0 1 0 0 0 0 0 0 ship_part.bmp ship_part.bmp 4 0 1 2 3 0 0 10 0 10 10 0 10\n";

// The direct-rendering count is 3 for a triangle and 6 for a quad, doubled when the face is
// two-sided, so the quad gives 12.
TEST_F(PolyFileTest, ReadsNameCountsScaledVerticesAndTheDirect3DCount)
{
    write("quad.txt", QUAD_FILE);
    EXPECT_EQ(read("quad.txt"), 12u); // one two-sided quad: 6 doubled
    EXPECT_STREQ(comp->name, "plate\n");
    EXPECT_EQ(comp->type, 0);
    EXPECT_EQ(comp->vertex_count, 4u);
    EXPECT_EQ(comp->face_count, 1u);
    EXPECT_EQ(comp->sphere_count, 0u);
    // Vertex 1 is (-1, 1, 0) in the file; times the header scale of 2 its x is -2.
    EXPECT_FLOAT_EQ(comp->vertices[1].x, -2.0f);
    // The farthest scaled corner is (2, 2, 0), so the radius is 2 * sqrt(2), about 2.83.
    EXPECT_FLOAT_EQ(comp->radius, 2.0f * std::sqrt(2.0f));
    const SDT_poly_face &f = comp->faces[0];
    EXPECT_EQ(f.flags, 0);
    EXPECT_EQ(f.two_sided, 1);
    EXPECT_EQ(f.vertex_count, 4);
    // The face holds a texture reference, not a pointer; a later test shows a reference is the
    // slot index plus one, so slot 30 gives 31.
    EXPECT_EQ(f.texture, sd_texture_ref(&bm_textures[30]));
    EXPECT_EQ(comp->texture, f.texture);
    EXPECT_EQ(f.uv[2][0], 10);
    EXPECT_EQ(f.uv[3][1], 10);
    EXPECT_FLOAT_EQ(f.normal.z, 1.0f); // corners 0, 1, 3 turn counter-clockwise seen from +z
    EXPECT_FLOAT_EQ(comp->normals[2].z, 1.0f);
    EXPECT_EQ(bm_texture_count, 182); // a texture of the fixed set claims no slot
}

TEST_F(PolyFileTest, NameKeepsThirtyOneCharactersAndTheLineEndOfAShorterOne)
{
    // A 40-character name line, then a header of one vertex, no faces and no spheres, and that
    // single vertex.
    write("long.txt", std::string(40, 'n') + "\n1 0 0 1.0\n0 0 0\n");
    read("long.txt");
    EXPECT_EQ(std::string(comp->name, 31), std::string(31, 'n'));
    EXPECT_EQ(comp->type, 0);
}

TEST_F(PolyFileTest, FaceKindsHiddenUntexturedTerrainAndSpheres)
{
    // The first face is kind 1 and untextured, so no texture names are read. The second is a
    // kind-2 quad with two extra tokens before its indices. The third is a two-sided kind-2
    // triangle. The final line is a sphere on vertex 3 with radius 2.0.
    write("kinds.txt", "kinds\n"
                       "4 3 1 1.5\n"
                       "0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
                       "81 0 0 0 0 0 0 0 3 0 1 2\n"
                       "2 0 0 0 0 0 0 0 4 7 8 0 1 3 2 0.5 0.5 0.5 0.5\n"
                       "2 1 0 0 0 0 0 0 3 0 1 2 1.0 2.0 3.0\n"
                       "3 2.0\n");
    // The one-sided triangle gives 3, the one-sided quad 6, and the two-sided triangle 3 doubled
    // to 6.
    EXPECT_EQ(read("kinds.txt"), 3u + 6u + 6u);
    EXPECT_EQ(comp->faces[0].flags, 1 | SD_FACE_HIDDEN);
    EXPECT_EQ(comp->faces[0].texture, 0u);
    EXPECT_EQ(comp->faces[1].flags, 2);
    EXPECT_EQ(comp->faces[1].terrain, 1);
    // The indices are read as 0 1 3 2 after the tokens 7 and 8, so corner 3 is vertex 2.
    EXPECT_EQ(comp->faces[1].vertex[3], 2u); // the two tokens before the indices are skipped
    EXPECT_EQ(comp->sphere_count, 1u);
    EXPECT_EQ(comp->spheres[0].vertex, 3u);
    // The sphere's radius of 2.0 is scaled by the header's 1.5, giving 3.0.
    EXPECT_FLOAT_EQ(comp->spheres[0].radius, 3.0f);
}

// A 2 x 2 24-bit BMP file, little-endian field by field.
void write_small_bmp(const std::string &path)
{
    // A 54-byte header plus 16 pixel bytes gives the 70-byte file size written first.
    std::string bytes;
    auto le = [&](uint32_t v, int n) {
        for (int k = 0; k < n; ++k)
            bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    bytes += "BM";
    le(70, 4), le(0, 4), le(54, 4);                   // file size, reserved, pixel offset
    le(40, 4), le(2, 4), le(2, 4), le(1, 2), le(24, 2); // info header, size, planes, bits
    // Then compression 0, the 16-byte pixel data size, two resolution fields and two colour counts
    // of 0.
    le(0, 4), le(16, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
    bytes += std::string(16, '\x40');                  // two rows of 6 bytes padded to 8
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(PolyFileTest, TextureCacheSharesANameAndComparesCaseExactly)
{
    // The texture cache looks under "textures/" relative to the working folder, so the test makes
    // that folder itself.
    ASSERT_EQ(mkdir("textures", 0755), 0);
    write_small_bmp("textures/extra.bmp");
    write_small_bmp("textures/EXTRA.bmp");
    BMT_texture *a = nullptr, *b = nullptr, *c = nullptr;
    // The first lookup loads the file into the next free slot, 182. The repeat of the same name
    // returns that slot without claiming another. The name that differs only in case is a new
    // entry, which leaves the count at 184.
    in_find_texture("extra.bmp", &a);
    in_find_texture("extra.bmp", &b);
    in_find_texture("EXTRA.bmp", &c);
    EXPECT_EQ(a, &bm_textures[182]);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, &bm_textures[183]);
    EXPECT_EQ(bm_texture_count, 184);
    EXPECT_STREQ(bm_textures[183].path, "textures/EXTRA.bmp");
}

TEST_F(PolyFileTest, FullTextureTableIsFatal)
{
    // With the count already at the table's size, any name not yet cached has no slot to go to.
    bm_texture_count = BM_MAX_TEXTURES;
    BMT_texture *slot = nullptr;
    EXPECT_EXIT(in_find_texture("one_more.bmp", &slot), ::testing::ExitedWithCode(GAME_EXIT_FATAL),
                "");
    EXPECT_NE(errors().find("Texture table full : one_more.bmp"), std::string::npos);
}

TEST_F(PolyFileTest, MissingFileIsFatal)
{
    EXPECT_NE(read_fatal("objects/none.txt").find("Unable to open File objects/none.txt"),
              std::string::npos);
}

TEST_F(PolyFileTest, UnknownFaceKindAndVertexCountAreFatal)
{
    // Face 0 (kind 1) is accepted, so the error names face 1 and its kind 3.
    write("kind3.txt", "k\n3 2 0 1.0\n0 0 0\n1 0 0\n0 1 0\n"
                       "1 0 0 0 0 0 0 0 3 0 1 2\n3 0 0 0 0 0 0 0 3 0 1 2\n");
    EXPECT_NE(read_fatal("kind3.txt").find(
                  "Unrecognised Face Type in File: kind3.txt -> Face No 1 Type 3 "),
              std::string::npos);
    // A face whose corner count is 5 is refused, since only 3 and 4 corners are read.
    write("five.txt", "k\n3 1 0 1.0\n0 0 0\n1 0 0\n0 1 0\n1 0 0 0 0 0 0 0 5 0 1 2 0 1\n");
    EXPECT_NE(read_fatal("five.txt").find("Unrecognised no.of Vertices-5 in Face 0 of File:five.txt"),
              std::string::npos);
}

// Each damaged file stops the run with an entry naming the file and the record, before anything
// is written past a table.
TEST_F(PolyFileTest, DamagedFilesAreFatalFormatErrors)
{
    // Three vertices, so index 3 is the first one out of range.
    const std::string verts = "0 0 0\n1 0 0\n0 1 0\n";
    struct Case {
        const char *what;
        std::string text;
        const char *record;
    } cases[] = {
        {"index equal to the vertex count", "k\n3 1 0 1.0\n" + verts + "1 0 0 0 0 0 0 0 3 0 1 3\n",
         "Face No 0"},
        {"negative index", "k\n3 1 0 1.0\n" + verts + "1 0 0 0 0 0 0 0 3 0 -1 2\n", "Face No 0"},
        {"sphere index", "k\n3 0 1 1.0\n" + verts + "7 1.0\n", "Sphere No 0"},
        {"too many vertices", "k\n4001 0 0 1.0\n", "Header"},
        {"too many spheres", "k\n3 0 101 1.0\n", "Header"},
        {"missing token", "k\n3 1 0 1.0\n" + verts + "1 0 0 0 0 0 0 0 3 0 1\n", "Face No 0"},
        {"non-numeric coordinate", "k\n3 0 0 1.0\n0 0 0\n1 x 0\n0 1 0\n", "Vertex No 1"},
        {"file ends early", "k\n3 0 0 1.0\n0 0 0\n", "Vertex No 1"},
        {"texture path escapes", "k\n3 1 0 1.0\n" + verts +
             "0 0 0 0 0 0 0 0 ../x.bmp a.bmp 3 0 1 2 0 0 0 0 0 0\n", "Face No 0"},
        {"absolute texture path", "k\n3 1 0 1.0\n" + verts +
             "0 0 0 0 0 0 0 0 /etc/x.bmp a.bmp 3 0 1 2 0 0 0 0 0 0\n", "Face No 0"},
        {"texture name too long", "k\n3 1 0 1.0\n" + verts + "0 0 0 0 0 0 0 0 " +
             std::string(92, 'a') + " a.bmp 3 0 1 2 0 0 0 0 0 0\n", "Face No 0"},
    };
    // Each case writes the same file name, so every message must also name bad.txt.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write("bad.txt", c.text);
        std::string e = read_fatal("bad.txt");
        EXPECT_NE(e.find("Damaged Poly File bad.txt -> " + std::string(c.record)), std::string::npos)
            << e;
        // Deleting error_fl.txt between cases keeps an earlier case's entry from matching the next
        // case's search.
        std::remove("error_fl.txt");
    }
}

TEST_F(PolyFileTest, CrlfFilesReadAsLfFiles)
{
    std::string text = QUAD_FILE;
    std::string crlf;
    for (char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    write("crlf.txt", crlf);
    // Same count and a name ending in a bare "\n" show the carriage returns were dropped.
    EXPECT_EQ(read("crlf.txt"), 12u);
    EXPECT_STREQ(comp->name, "plate\n");
}

TEST_F(PolyFileTest, TemplateLargerThanAPieceIsFatal)
{
    // 301 distinct vertices is one more than a piece holds: the merge test below shows a piece
    // refuses a total of 300.
    std::string text = "big\n301 0 0 1.0\n";
    for (int i = 0; i < 301; ++i)
        text += "0 0 " + std::to_string(i) + "\n";
    write("big.txt", text);
    SDT_poly_def tmpl{};
    EXPECT_EXIT(sd_load_poly_template("big.txt", 10, &tmpl),
                ::testing::ExitedWithCode(GAME_EXIT_FATAL), "");
    EXPECT_NE(errors().find("Template larger than a piece : big.txt"), std::string::npos);
}

} // namespace
