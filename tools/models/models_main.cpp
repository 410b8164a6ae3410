// Writes the lathe profiles and wing templates of models.txt as polygon model files, checks each
// against what the builders need, and prints its ring size, face count and largest segment count.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cap on the vertices and faces of one built piece: write_profile checks its ring and face counts
// times the most segments a line asks for against it, write_mesh checks its own counts, and
// write_profile prints how many segments fit under it.
constexpr int PIECE_MAX = 300; // vertices and faces a built piece holds

struct Rect {
    int left, top, right, bottom;
};

struct Point {
    double y, z;
};

// One wing cross-section at span position x: its four vertices start at index first and sit at
// heights +h and -h and at depths zf (front) and zb (back).
struct Section {
    int first;
    double x, h, zf, zb;
};

// Count of every problem fail has reported in the whole run; main exits with 1 when it is not
// zero, and write_mesh reads it too.
int failures = 0;

// Reports and counts a problem without stopping; each caller chooses whether to return, skip the
// line or go on writing the file.
void fail(const std::string &stem, const std::string &what)
{
    std::fprintf(stderr, "models: %s: %s\n", stem.c_str(), what.c_str());
    ++failures;
}

// Texture names are given as the slot path's tail; one face line in the file's own format.
void write_face(std::ostream &out, const std::string &texture, const std::vector<int> &index,
                const std::vector<std::pair<int, int>> &uv)
{
    // Layout: eight zeros, the texture name twice, the corner count, the vertex indices, then one
    // u v pair per corner in the same order as the indices.
    out << "0 0 0 0 0 0 0 0 " << texture << ' ' << texture << ' ' << index.size();
    for (int i : index)
        out << ' ' << i;
    for (auto [u, v] : uv)
        out << ' ' << u << ' ' << v;
    out << '\n';
}

// Fixed four decimals, so 0.70710678 is written as 0.7071 and every coordinate has the same form.
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

// Twice the signed area in the (y, z) plane, closed along the axis for an open profile:
// negative when the points run clockwise, as the builders' face order needs.
double signed_area(const std::vector<Point> &p)
{
    double sum = 0.0;
    // Shoelace sum with the last point joined back to the first; for (0,0), (1,0), (1,1), (0,1)
    // the terms are 0, 1, 1, 0, giving +2, which fails the clockwise check.
    for (size_t i = 0; i < p.size(); ++i) {
        const Point &a = p[i], &b = p[(i + 1) % p.size()];
        sum += a.y * b.z - b.y * a.z;
    }
    return sum;
}

// Writes one lathe piece: the profile as ring 0, the same points turned one segment as ring 1, and
// the faces between them; returns false only when there are too few points.
bool write_profile(const std::string &dir, const std::string &stem, const std::string &texture,
                   const Rect &rect, bool closed, int max_segments, const std::vector<Point> &p)
{
    const int ring = static_cast<int>(p.size());
    // Only this check stops the piece; the checks below report and still write the file.
    if (ring < 4) {
        fail(stem, "fewer than 4 ring points");
        return false;
    }
    if (std::fabs(p[1].y) == 0.0 || std::fabs(p[ring - 2].y) == 0.0)
        fail(stem, "point 1 or R - 2 on the axis");
    if (signed_area(p) >= 0.0)
        fail(stem, "points do not run clockwise: the faces would face inward");
    // Every point but the two ends must lie strictly on the positive y side of the axis.
    for (int j = 1; j + 1 < ring; ++j)
        if (p[j].y <= 0.0)
            fail(stem, "an inner point on or behind the axis");
    // A closed profile wraps from its last point back to its first, so neither end may touch the
    // axis; an open one is capped by its two axis points.
    if (closed && (p[0].y <= 0.0 || p[ring - 1].y <= 0.0))
        fail(stem, "a closed profile touches the axis");
    if (!closed && (p[0].y != 0.0 || p[ring - 1].y != 0.0))
        fail(stem, "an open profile must start and end on the axis");
    // A closed profile adds the face from the last point back to the first, so six points give six
    // faces closed and five open.
    const int faces = closed ? ring : ring - 1;
    // Each segment repeats the ring and its faces, so a ring of 10 with max_segments 30 just
    // reaches 300 and 31 fails.
    if (ring * max_segments > PIECE_MAX || faces * max_segments > PIECE_MAX)
        fail(stem, "too large for its segment count");

    // v runs along the profile by arc length, u across one segment.
    std::vector<double> arc(ring, 0.0);
    // Cumulative length: arc[j] is the distance along the profile from point 0 to point j; total
    // also counts the closing edge of a closed profile.
    for (int j = 1; j < ring; ++j)
        arc[j] = arc[j - 1] + std::hypot(p[j].y - p[j - 1].y, p[j].z - p[j - 1].z);
    double total = closed ? arc[ring - 1] + std::hypot(p[0].y - p[ring - 1].y, p[0].z - p[ring - 1].z)
                          : arc[ring - 1];
    // Maps a distance along the profile to a row of the rectangle: with top 0, bottom 64 and total
    // 20, arc 5 gives row 16. wrap_end puts the closing face's end at total, the bottom row,
    // instead of arc[0], the top.
    auto v_at = [&](int j, bool wrap_end) {
        double a = wrap_end ? total : arc[j];
        return rect.top + static_cast<int>(std::lround((rect.bottom - rect.top) * a / total));
    };
    // um, the middle column, is where the single corner of an end triangle lands.
    const int ul = rect.left, ur = rect.right, um = (rect.left + rect.right) / 2;

    std::ofstream out(dir + "/" + stem + ".txt", std::ios::binary);
    out << "# " << stem << ": lathe profile, ring 0 then the ring one segment on (unread)\n";
    out << stem << '\n';
    // Two rings of ring vertices each, then the face count.
    out << 2 * ring << ' ' << faces << " 0 1.0\n";
    // Ring 0 lies in the plane x = 0, with each point's y as its distance from the z axis.
    for (int j = 0; j < ring; ++j)
        out << "0.0000 " << number(p[j].y) << ' ' << number(p[j].z) << '\n';
    // Ring 1 is ring 0 turned an eighth of a turn about the z axis, so each point's y splits into
    // x = y sin and y = y cos, both about 0.7071 y.
    const double turn = std::acos(-1.0) / 4.0; // one segment of eight
    for (int j = 0; j < ring; ++j)
        out << number(p[j].y * std::sin(turn)) << ' ' << number(p[j].y * std::cos(turn)) << ' '
            << number(p[j].z) << '\n';
    for (int f = 0; f < faces; ++f) {
        // Face f joins points a and b on ring 0 with their copies a + ring and b + ring on ring 1;
        // b wraps to 0 on a closed profile's last face.
        int a = f, b = (f + 1) % ring;
        int va = v_at(a, false), vb = v_at(b, closed && b == 0);
        // In an open profile point 0 and point ring - 1 sit on the axis, where both rings meet, so
        // their faces drop that point's copy and become triangles: with ring 5, face 0 is {0, 1,
        // 6}, face 3 is {3, 4, 8}, and the rest are quads.
        if (!closed && a == 0)
            write_face(out, texture, {a, b, b + ring}, {{um, va}, {ul, vb}, {ur, vb}});
        else if (!closed && b == ring - 1)
            write_face(out, texture, {a, b, a + ring}, {{ul, va}, {ul, vb}, {ur, va}});
        else
            write_face(out, texture, {a, b, b + ring, a + ring},
                       {{ul, va}, {ul, vb}, {ur, vb}, {ur, va}});
    }
    // Segments that fit under PIECE_MAX, by the larger of the ring and face counts: a closed ring
    // of 10 gives 30.
    int fit = PIECE_MAX / std::max(ring, faces);
    std::printf("%-22s ring %2d faces %2d segments up to %2d (used up to %d)\n", stem.c_str(), ring,
                faces, fit, max_segments);
    return true;
}

// The quads of one wing: top, bottom, front and back between neighbouring sections, and the
// root and tip caps, each wound so that its normal faces outward.
bool write_wing(const std::string &dir, const std::string &stem, const std::string &texture,
                const Rect &rect, const std::vector<Section> &sections)
{
    // Sections may list their vertex blocks in any index order; the vertex count is the end of the
    // highest block.
    int vertices = 0;
    for (const Section &s : sections)
        vertices = std::max(vertices, s.first + 4);
    std::vector<double> xyz(static_cast<size_t>(vertices) * 3, 0.0);
    // Marks each index a section claims, so an index claimed twice or never is reported.
    std::vector<bool> used(vertices, false);
    for (const Section &s : sections) {
        // Corners in this order: top front, top back, bottom back, bottom front, all at the
        // section's x; the quads below depend on it.
        const double pts[4][3] = {
            {s.x, s.h, s.zf}, {s.x, s.h, s.zb}, {s.x, -s.h, s.zb}, {s.x, -s.h, s.zf}};
        for (int k = 0; k < 4; ++k) {
            if (used[s.first + k])
                fail(stem, "a vertex in two sections");
            used[s.first + k] = true;
            for (int c = 0; c < 3; ++c)
                xyz[(s.first + k) * 3 + c] = pts[k][c];
        }
    }
    // An unclaimed index is still written, at the origin, from xyz's zero fill.
    for (bool u : used)
        if (!u)
            fail(stem, "a vertex in no section");
    // u scales x by the last listed section's x: x = 0 lands on rect.left and that section on
    // rect.right.
    double span = sections.back().x;
    // Both start at 0, so the depth range always includes z = 0 even when every section lies on
    // one side of it.
    double z_front = 0.0, z_back = 0.0;
    for (const Section &s : sections) {
        z_front = std::max(z_front, s.zf);
        z_back = std::min(z_back, s.zb);
    }
    // With rect.left 0, rect.right 128 and span 8, a vertex at x = 2 gets u 32; v runs from
    // rect.top at z_front to rect.bottom at z_back.
    auto uv = [&](int i) {
        double x = xyz[i * 3], z = xyz[i * 3 + 2];
        int u = rect.left + static_cast<int>(std::lround((rect.right - rect.left) * x / span));
        int v = rect.top +
                static_cast<int>(std::lround((rect.bottom - rect.top) * (z_front - z) / (z_front - z_back)));
        return std::pair<int, int>{u, v};
    };
    std::vector<std::vector<int>> quads;
    // Neighbouring sections are joined in listed order, so a line must list its sections from root
    // to tip.
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        int a = sections[k].first, b = sections[k + 1].first;
        quads.push_back({a, b, b + 1, a + 1});         // top
        quads.push_back({a + 3, a + 2, b + 2, b + 3}); // bottom
        quads.push_back({a + 3, b + 3, b, a});         // front
        quads.push_back({a + 1, b + 1, b + 2, a + 2}); // back
    }
    // The root cap keeps corner order and the tip cap reverses it, since the two face opposite
    // ways along x.
    int root = sections.front().first, tip = sections.back().first;
    quads.push_back({root, root + 1, root + 2, root + 3});
    quads.push_back({tip, tip + 3, tip + 2, tip + 1});

    std::ofstream out(dir + "/" + stem + ".txt", std::ios::binary);
    out << "# " << stem << ": wing template, sections of four vertices from root to tip\n";
    out << stem << '\n';
    out << vertices << ' ' << quads.size() << " 0 1.0\n";
    for (int i = 0; i < vertices; ++i)
        out << number(xyz[i * 3]) << ' ' << number(xyz[i * 3 + 1]) << ' ' << number(xyz[i * 3 + 2])
            << '\n';
    for (const auto &q : quads)
        write_face(out, texture, q, {uv(q[0]), uv(q[1]), uv(q[2]), uv(q[3])});
    std::printf("%-22s vertices %2d faces %2zu\n", stem.c_str(), vertices, quads.size());
    return true;
}

// A hand-made mesh: each face gets the whole rectangle and is turned, where needed, so that its
// normal points away from the mesh's centre (the shapes are convex or nearly so). A two-sided
// mesh (fins) gets every face twice, once each way.
bool write_mesh(const std::string &dir, const std::string &stem, const std::string &texture,
                const Rect &rect, bool two_sided, const std::vector<double> &xyz,
                std::vector<std::vector<int>> faces)
{
    // Integer division: one or two trailing coordinates are caught by the check below.
    const int vertices = static_cast<int>(xyz.size() / 3);
    if (vertices < 1 || xyz.size() % 3 != 0) {
        fail(stem, "vertex coordinates not in threes");
        return false;
    }
    // Average of all vertices; each face's normal is compared with the direction from here to that
    // face's own centre.
    double centre[3] = {0, 0, 0};
    for (int i = 0; i < vertices; ++i)
        for (int c = 0; c < 3; ++c)
            centre[c] += xyz[i * 3 + c] / vertices;
    auto at = [&](int i, int c) { return xyz[i * 3 + c]; };
    std::vector<std::vector<int>> out_faces;
    // faces is a copy, so reversing a face in place leaves main's list untouched.
    for (auto &f : faces) {
        if (f.size() != 3 && f.size() != 4) {
            fail(stem, "a face of neither 3 nor 4 corners");
            continue;
        }
        for (int i : f)
            if (i < 0 || i >= vertices)
                fail(stem, "a face names a missing vertex");
        // failures counts the whole run, so once any line has reported a problem, no later face of
        // any mesh is kept.
        if (failures)
            continue;
        // Both windings are kept without a normal test, so a two-sided mesh doubles its face count
        // for the PIECE_MAX check.
        if (two_sided) {
            out_faces.push_back(f);
            out_faces.emplace_back(f.rbegin(), f.rend());
            continue;
        }
        // the reader's normal: (p1 - p0) x (p_last - p0)
        int a = f[0], b = f[1], c = f.back();
        // For corners (1,0,0), (0,1,0), (0,0,1) about a centre at the origin, u = (-1,1,0), v =
        // (-1,0,1) and n = (1,1,1); the face centre (1/3,1/3,1/3) gives a positive product, so the
        // face keeps its order.
        double u[3], v[3], n[3], mid[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            u[k] = at(b, k) - at(a, k);
            v[k] = at(c, k) - at(a, k);
        }
        n[0] = u[1] * v[2] - u[2] * v[1];
        n[1] = u[2] * v[0] - u[0] * v[2];
        n[2] = u[0] * v[1] - u[1] * v[0];
        for (int i : f)
            for (int k = 0; k < 3; ++k)
                mid[k] += at(i, k) / f.size();
        double out = 0;
        for (int k = 0; k < 3; ++k)
            out += n[k] * (mid[k] - centre[k]);
        // Reversing swaps which corners are second and last, which turns the normal around.
        if (out < 0)
            std::reverse(f.begin(), f.end());
        out_faces.push_back(f);
    }
    if (vertices > PIECE_MAX || static_cast<int>(out_faces.size()) > PIECE_MAX)
        fail(stem, "more than 300 vertices or faces");
    std::ofstream out(dir + "/" + stem + ".txt", std::ios::binary);
    out << "# " << stem << ": part mesh\n";
    out << stem << '\n';
    out << vertices << ' ' << out_faces.size() << " 0 1.0\n";
    for (int i = 0; i < vertices; ++i)
        out << number(at(i, 0)) << ' ' << number(at(i, 1)) << ' ' << number(at(i, 2)) << '\n';
    // Corners run left-top, left-bottom, right-bottom, right-top; a triangle takes the first
    // three.
    const std::pair<int, int> corners[4] = {
        {rect.left, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}, {rect.right, rect.top}};
    for (const auto &f : out_faces) {
        std::vector<std::pair<int, int>> uv(corners, corners + f.size());
        write_face(out, texture, f, uv);
    }
    std::printf("%-22s vertices %2d faces %2zu\n", stem.c_str(), vertices, out_faces.size());
    return true;
}

} // namespace

// Reads the table line by line: rect lines name texture rectangles, and each profile, wing, mesh
// or mesh2 line writes one file into OUTPUT_DIR.
int main(int argc, char **argv)
{
    // Exit 2 for wrong arguments, 1 for an unreadable table or any reported problem.
    if (argc != 3) {
        std::fprintf(stderr, "usage: df_models TABLE OUTPUT_DIR\n");
        return 2;
    }
    std::ifstream table(argv[1]);
    if (!table) {
        std::fprintf(stderr, "models: cannot read %s\n", argv[1]);
        return 1;
    }
    // A rect must come before the lines that name it; a later rect with the same name replaces it
    // for the lines after it.
    std::map<std::string, Rect> rects;
    std::string line;
    int files = 0;
    while (std::getline(table, line)) {
        std::istringstream in(line);
        std::string kind;
        // Blank lines and lines whose first word starts with # are skipped.
        if (!(in >> kind) || kind[0] == '#')
            continue;
        if (kind == "rect") {
            std::string name;
            Rect r{};
            if (!(in >> name >> r.left >> r.top >> r.right >> r.bottom)) {
                fail(line, "bad rect line");
                continue;
            }
            rects[name] = r;
            continue;
        }
        std::string stem, texture, rect_name, colon;
        // All three model kinds share the stem, texture and rectangle words; a failure here is
        // reported under the whole line.
        if (!(in >> stem >> texture >> rect_name) || !rects.count(rect_name)) {
            fail(line, "bad line or unknown rectangle");
            continue;
        }
        if (kind == "profile") {
            std::string shape;
            int max_segments = 0;
            if (!(in >> shape >> max_segments >> colon) || colon != ":" ||
                (shape != "open" && shape != "closed")) {
                fail(stem, "bad profile line");
                continue;
            }
            std::vector<Point> points;
            Point p{};
            // Reads y z pairs until the line runs out or a word is not a number; an odd last value
            // is dropped.
            while (in >> p.y >> p.z)
                points.push_back(p);
            // Adds 1 for each file written, even when problems were reported for it.
            files += write_profile(argv[2], stem, texture, rects[rect_name], shape == "closed",
                                   max_segments, points);
        } else if (kind == "wing") {
            if (!(in >> colon) || colon != ":") {
                fail(stem, "bad wing line");
                continue;
            }
            std::vector<Section> sections;
            std::string token;
            Section s{};
            // Each section is five numbers followed by one separator word, whose text is not
            // checked.
            while (in >> s.first >> s.x >> s.h >> s.zf >> s.zb) {
                sections.push_back(s);
                in >> token; // the ";" between sections
            }
            if (sections.size() < 2) {
                fail(stem, "a wing needs a root and a tip");
                continue;
            }
            files += write_wing(argv[2], stem, texture, rects[rect_name], sections);
        } else if (kind == "mesh" || kind == "mesh2") {
            // mesh STEM TEXTURE RECT : X Y Z ... / A B C [D] , A B C [D] , ...
            if (!(in >> colon) || colon != ":") {
                fail(stem, "bad mesh line");
                continue;
            }
            std::vector<double> xyz;
            // Starts with one face already open and each , opens the next, so a line with no /
            // keeps one empty face and gets the 3-or-4 corners report.
            std::vector<std::vector<int>> faces(1);
            std::string token;
            bool in_faces = false;
            while (in >> token) {
                if (token == "/") {
                    in_faces = true;
                } else if (token == ",") {
                    faces.emplace_back();
                } else if (in_faces) {
                    faces.back().push_back(std::stoi(token));
                } else {
                    xyz.push_back(std::stod(token));
                }
            }
            files += write_mesh(argv[2], stem, texture, rects[rect_name], kind == "mesh2", xyz,
                                faces);
        } else {
            fail(line, "unknown kind");
        }
    }
    // The count includes files written despite reported problems; the exit code still shows them.
    std::printf("models: %d files written to %s\n", files, argv[2]);
    return failures == 0 ? 0 : 1;
}
