// Writes the vegetation builder's bark and leaf pieces into a runtime "objects/" folder.
// Usage: df_veg_models OBJECTS_FOLDER. The output is identical on every run and machine.
//
// Bark: two rings of vertices one unit apart, the base at y = 0 and the top at y = -1 (trees grow
// along -y), radius 1, the seam vertex of a closed ring repeated so the bark strip wraps once; the
// side faces are the stretched faces, their top edge at v = 48 and their u inside strip 0 (0-49).
// Leaves: flat in the x-z plane along +z, in the vertex roles the leaf shaping expects.
#include "veg_layout.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Vertex {
    float x, y, z;
};

struct Face {
    std::vector<int> corners;
    std::vector<int> uv; // u, v per corner
};

struct Piece {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<Face> faces;
};

// The face normal as the game computes it: (p1 - p0) x (p2 - p0), p2 being corner 3 of a quad.
Vertex face_normal(const Piece &p, const Face &f)
{
    const Vertex &a = p.vertices[size_t(f.corners[0])];
    const Vertex &b = p.vertices[size_t(f.corners[1])];
    const Vertex &c = p.vertices[size_t(f.corners[f.corners.size() == 3 ? 2 : 3])];
    float e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
    float e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
    return {e1y * e2z - e1z * e2y, e1z * e2x - e1x * e2z, e1x * e2y - e1y * e2x};
}

// Reverses a face's corners (keeping corner 0) so that its normal points along the wanted side.
void orient(const Piece &p, Face &f, float wx, float wy, float wz)
{
    Vertex n = face_normal(p, f);
    if (n.x * wx + n.y * wy + n.z * wz >= 0.0f)
        return;
    std::vector<int> c = f.corners, uv = f.uv;
    size_t n_corners = c.size();
    for (size_t k = 1; k < n_corners; ++k) {
        f.corners[k] = c[n_corners - k];
        f.uv[2 * k] = uv[2 * (n_corners - k)];
        f.uv[2 * k + 1] = uv[2 * (n_corners - k) + 1];
    }
}

bool write_piece(const std::string &folder, const std::string &file, const Piece &p,
                 const char *comment)
{
    std::string path = folder + "/" + file;
    std::FILE *out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "df_veg_models: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "# %s\n%s\n%zu %zu 0 1.0\n", comment, p.name.c_str(), p.vertices.size(),
                 p.faces.size());
    for (const Vertex &v : p.vertices)
        std::fprintf(out, "%.6f %.6f %.6f\n", double(v.x), double(v.y), double(v.z));
    for (const Face &f : p.faces) {
        std::fprintf(out, "0 0 0 0 0 0 0 0 tree.bmp tree.bmp %zu", f.corners.size());
        for (int c : f.corners)
            std::fprintf(out, " %d", c);
        for (int t : f.uv)
            std::fprintf(out, " %d", t);
        std::fprintf(out, "\n");
    }
    bool ok = std::fclose(out) == 0;
    if (!ok)
        std::fprintf(stderr, "df_veg_models: cannot write %s\n", path.c_str());
    return ok;
}

int strip_u(int i, int n) { return static_cast<int>(std::lround(49.0 * i / n)); }

// A closed cylinder of n sides: base ring 0..n, top ring n+1..2n+1.
Piece closed_cylinder(const char *name, int n)
{
    Piece p{name, {}, {}};
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i <= n; ++i) {
            int k = i == n ? 0 : i; // the seam repeats vertex 0 exactly
            double a = 2.0 * M_PI * k / n;
            p.vertices.push_back({float(std::cos(a)), ring ? -1.0f : 0.0f, float(std::sin(a))});
        }
    for (int i = 0; i < n; ++i) {
        Face f;
        f.corners = {i, i + 1, n + 2 + i, n + 1 + i};
        f.uv = {strip_u(i, n), 0, strip_u(i + 1, n), 0, strip_u(i + 1, n), 48, strip_u(i, n), 48};
        Vertex c{};
        for (int v : f.corners) {
            c.x += p.vertices[size_t(v)].x;
            c.z += p.vertices[size_t(v)].z;
        }
        orient(p, f, c.x, 0.0f, c.z);
        p.faces.push_back(f);
    }
    return p;
}

// Bark as flat cards: rings of four vertices on the x and z axes, one or two crossed faces.
Piece card_bark(const char *name, int faces)
{
    Piece p{name, {}, {}};
    const float ring[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    for (int r = 0; r < 2; ++r)
        for (const auto &q : ring)
            p.vertices.push_back({q[0], r ? -1.0f : 0.0f, q[1]});
    for (int k = 0; k < faces; ++k) {
        Face f;
        int a = 2 * k, b = 2 * k + 1;
        f.corners = {a, b, b + 4, a + 4};
        f.uv = {0, 0, 49, 0, 49, 48, 0, 48};
        p.faces.push_back(f);
    }
    return p;
}

Face leaf_face(const Piece &p, int k, std::vector<int> corners)
{
    Face f;
    f.corners = std::move(corners);
    for (int c : f.corners) {
        int u, v;
        veg_layout::leaf_texel(k, p.vertices[size_t(c)].x, p.vertices[size_t(c)].z, &u, &v);
        f.uv.push_back(u);
        f.uv.push_back(v);
    }
    orient(p, f, 0.0f, -1.0f, 0.0f); // the upper side (up is -y) faces the sky
    return f;
}

// Leaf k (0-5) at resolution 0 full, 1 medium, 2 low. Vertex 0 is the leaf's back, 7 its tip,
// 1 and 3 the first edge pair, 5 and 6 the second; the midrib points are 2 and 4 (full, low) or
// 8 and 9 (medium), and the low leaf's tip widens through 8 and 9.
Piece leaf(int k, int resolution)
{
    const veg_layout::LeafShape &s = veg_layout::LEAVES[k];
    Piece p{"leaf" + std::to_string(k + 1), {}, {}};
    p.vertices = {
        {0.0f, 0.0f, s.back}, {-s.w1, 0.0f, s.z1}, {0.0f, 0.0f, s.z1}, {s.w1, 0.0f, s.z1},
        {0.0f, 0.0f, s.z2},   {-s.w2, 0.0f, s.z2}, {s.w2, 0.0f, s.z2}, {0.0f, 0.0f, s.tip},
    };
    if (resolution == 0) {
        p.faces = {leaf_face(p, k, {0, 1, 2}),    leaf_face(p, k, {0, 2, 3}),
                   leaf_face(p, k, {1, 5, 4, 2}), leaf_face(p, k, {2, 4, 6, 3}),
                   leaf_face(p, k, {5, 7, 4}),    leaf_face(p, k, {4, 7, 6})};
    } else if (resolution == 1) {
        p.name += "_mr";
        p.vertices.push_back({0.0f, 0.0f, s.z1});
        p.vertices.push_back({0.0f, 0.0f, s.z2});
        p.faces = {leaf_face(p, k, {0, 1, 8, 3}), leaf_face(p, k, {1, 5, 6, 3}),
                   leaf_face(p, k, {5, 7, 6})};
    } else {
        p.name += "_lr";
        float z = (s.z2 + s.tip) * 0.5f;
        p.vertices.push_back({-s.w2 * 0.5f, 0.0f, z});
        p.vertices.push_back({s.w2 * 0.5f, 0.0f, z});
        p.faces = {leaf_face(p, k, {0, 1, 3}), leaf_face(p, k, {1, 8, 9, 3}),
                   leaf_face(p, k, {8, 7, 9})};
    }
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: df_veg_models OBJECTS_FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = true;
    ok &= write_piece(folder, "cylinder8.txt", closed_cylinder("cylinder8", 8),
                      "eight-sided bark: base ring 0-8, top ring 9-17, faces 0-7 stretched");
    ok &= write_piece(folder, "cylinder5.txt", closed_cylinder("cylinder5", 5),
                      "five-sided bark: base ring 0-5, top ring 6-11, faces 0-4 stretched");
    ok &= write_piece(folder, "cylinder3.txt", closed_cylinder("cylinder3", 3),
                      "three-sided bark: base ring 0-3, top ring 4-7, faces 0-2 stretched");
    ok &= write_piece(folder, "cylinder2.txt", card_bark("cylinder2", 2),
                      "two crossed bark cards: base 0-3, top 4-7, faces 0-1 stretched");
    ok &= write_piece(folder, "cylinder1.txt", card_bark("cylinder1", 1),
                      "one bark card: base 0-3, top 4-7, face 0 stretched");
    const char *suffix[3] = {"", "_mr", "_lr"};
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < 3; ++r)
            ok &= write_piece(folder, "leaf" + std::to_string(k + 1) + suffix[r] + ".txt", leaf(k, r),
                              "a leaf along +z in the x-z plane, tip 7, edges 1 3 5 6");
    return ok ? 0 : 1;
}
