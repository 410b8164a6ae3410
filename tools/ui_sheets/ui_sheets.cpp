// Draws the two 7 x 11 font sheets from the hand-drawn glyph table and the mouse pointer sheet,
// as 24-bit BMP files: ui_sheets GLYPH_TABLE OUTPUT_FOLDER.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int GLYPH_W = 7, GLYPH_H = 11, CELL = 16, SHEET = 256;
constexpr int MARKER_SIZE = 9; // the map markers' cells, drawn 9 x 9
constexpr int POINTER_SHEET = 128;
constexpr uint32_t INK = 0xFFFFFF;
// Every channel of the outline stays at 8 or more, so it survives 16-bit packing.
constexpr uint32_t POINTER_OUTLINE = 0x404040;
constexpr uint32_t POINTER_FILL = 0xFFFFFF;

using Glyph = std::array<std::string, GLYPH_H>; // rows of 7 '#'/'.' (9 for a marker, its last rows empty)

struct Image {
    int width, height;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    Image(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) {}
    void set(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y * width + x)] = c;
    }
};

[[noreturn]] void fail(const std::string &what)
{
    std::fprintf(stderr, "ui_sheets: %s\n", what.c_str());
    std::exit(1);
}

bool valid_row(const std::string &row, size_t width)
{
    return row.size() == width && row.find_first_not_of("#.") == std::string::npos;
}

/*
==================
read_glyph_table

Reads the glyph blocks, the accent marks and the compositions; any malformed line ends the run.
==================
*/
std::map<int, Glyph> read_glyph_table(const char *path)
{
    std::ifstream in(path);
    if (!in)
        fail(std::string("cannot read ") + path);
    std::map<int, Glyph> glyphs;
    std::map<std::string, std::array<std::string, 2>> marks;
    std::string line;
    int line_no = 0;
    auto where = [&] { return std::string(path) + ":" + std::to_string(line_no); };
    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#')
            continue;
        if (verb == "glyphs") {
            std::vector<int> codes;
            int code;
            while (words >> code) {
                if (code <= 0 || code > 255 || glyphs.count(code))
                    fail(where() + ": bad or repeated code " + std::to_string(code));
                codes.push_back(code);
            }
            if (codes.empty())
                fail(where() + ": no codes");
            std::vector<Glyph> block(codes.size());
            for (size_t r = 0; r < GLYPH_H; ++r) {
                if (!std::getline(in, line))
                    fail(where() + ": the block ends early");
                ++line_no;
                std::istringstream cells(line);
                for (Glyph &g : block)
                    if (!(cells >> g[r]) || !valid_row(g[r], GLYPH_W))
                        fail(where() + ": expected " + std::to_string(codes.size()) + " cells of 7");
            }
            for (size_t i = 0; i < codes.size(); ++i)
                glyphs[codes[i]] = block[i];
        } else if (verb == "marker") {
            int code = 0;
            if (!(words >> code) || code <= 0 || code > 255 || glyphs.count(code))
                fail(where() + ": a marker needs one new code");
            Glyph g;
            for (int r = 0; r < MARKER_SIZE; ++r) {
                if (!std::getline(in, line))
                    fail(where() + ": a marker has 9 rows");
                ++line_no;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (!valid_row(line, MARKER_SIZE))
                    fail(where() + ": expected a row of 9");
                g[static_cast<size_t>(r)] = line;
            }
            glyphs[code] = g;
        } else if (verb == "mark") {
            std::string name, a, b;
            if (!(words >> name >> a >> b) || !valid_row(a, 5) || !valid_row(b, 5))
                fail(where() + ": a mark is a name and two rows of 5");
            marks[name] = {a, b};
        } else if (verb == "compose") {
            int code, base, row;
            std::string mark;
            if (!(words >> code >> base >> mark >> row) || !glyphs.count(base) || !marks.count(mark) ||
                code <= 0 || code > 255 || glyphs.count(code) || row < 0 || row > GLYPH_H - 2)
                fail(where() + ": compose needs a new code, a drawn base, a mark and a row");
            Glyph g = glyphs[base];
            for (size_t k = 0; k < 2; ++k)
                g[static_cast<size_t>(row) + k] = marks[mark][k] + "..";
            glyphs[code] = g;
        } else {
            fail(where() + ": unknown line " + verb);
        }
    }
    return glyphs;
}

// The bold face: every ink pixel also inks its right neighbour, within the 7 columns.
Glyph thicken(const Glyph &g)
{
    Glyph b = g;
    for (size_t r = 0; r < b.size(); ++r)
        for (size_t k = 1; k < GLYPH_W && k < g[r].size(); ++k)
            if (g[r][k - 1] == '#')
                b[r][k] = '#';
    return b;
}

// Glyph c sits in the top-left 7 x 11 of the 16-pixel cell (c & 15, c >> 4), white on black.
Image font_sheet(const std::map<int, Glyph> &glyphs, bool bold)
{
    Image sheet(SHEET, SHEET);
    for (const auto &[code, glyph] : glyphs) {
        const Glyph g = bold ? thicken(glyph) : glyph;
        for (size_t r = 0; r < GLYPH_H; ++r)
            for (size_t k = 0; k < g[r].size(); ++k)
                if (g[r][k] == '#')
                    sheet.set(CELL * (code & 15) + static_cast<int>(k),
                              CELL * (code >> 4) + static_cast<int>(r), INK);
    }
    return sheet;
}

/* ---- pointer shapes ---- */

struct Point {
    double x, y;
};

bool inside(const std::vector<Point> &poly, double x, double y)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point &a = poly[i], &b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

/*
==================
draw_shape

Fills a polygon (cell coordinates) into a size x size cell: pixels whose centre lies inside are
white, and the ring of pixels around them takes the outline colour.
==================
*/
void draw_shape(Image &sheet, int cell_x, int cell_y, int size, const std::vector<Point> &poly)
{
    auto in = [&](int x, int y) { return inside(poly, x + 0.5, y + 0.5); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (in(x, y)) {
                sheet.set(cell_x + x, cell_y + y, POINTER_FILL);
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (in(x + dx, y + dy)) {
                        sheet.set(cell_x + x, cell_y + y, POINTER_OUTLINE);
                        dx = dy = 2;
                    }
        }
}

// The arrow; its outline's tip is the cell's top-left pixel, the hot spot.
std::vector<Point> arrow(double s)
{
    const Point p[] = {{0, 0}, {0, 15}, {3.6, 11.6}, {6.2, 17.2}, {8.4, 16.2}, {5.8, 10.8}, {10.6, 10.8}};
    std::vector<Point> poly;
    for (const Point &q : p)
        poly.push_back({0.8 + q.x * s, 0.6 + q.y * s});
    return poly;
}

// A double-headed arrow of half length len along the angle, centred on (cx, cy); the heads are
// head wide either side of the axis and a little shorter than that.
std::vector<Point> double_arrow(double cx, double cy, double degrees, double len, double head,
                                double shaft)
{
    const double base = len - head + 0.3;
    const Point p[] = {{-len, 0},      {-base, -head}, {-base, -shaft}, {base, -shaft},
                       {base, -head},  {len, 0},       {base, head},    {base, shaft},
                       {-base, shaft}, {-base, head}};
    // Rounded so that the straight arrows' edges do not tilt by a rounding error.
    const double a = degrees * 3.14159265358979 / 180.0;
    const double c = std::round(std::cos(a) * 1e9) / 1e9, s = std::round(std::sin(a) * 1e9) / 1e9;
    std::vector<Point> poly;
    for (const Point &q : p)
        poly.push_back({cx + q.x * c - q.y * s, cy + q.x * s + q.y * c});
    return poly;
}

/*
==================
pointer_sheet

Ten cells: the arrow and the four resize arrows at 23 pixels on rows 0 and 32, and again at 30
pixels on rows 64 and 96. Each is placed so that its hot spot (minus the drawing offset the
pointer uses) falls on it: the arrow tip at (0, 0), the diagonals' centres at (8, 8), the
vertical arrow beside (0, 8), the horizontal arrow below (8, 0).
==================
*/
Image pointer_sheet()
{
    Image sheet(POINTER_SHEET, POINTER_SHEET);
    for (int large = 0; large < 2; ++large) {
        const int size = large ? 30 : 23, row = large ? 64 : 0;
        // Sizes keep every edge off the pixel centres, so the shapes come out symmetric.
        const double head = large ? 4.7 : 3.7, shaft = large ? 1.2 : 0.6, side = large ? 5.5 : 4.5;
        draw_shape(sheet, 0, row, size, arrow(large ? 1.4 : 1.0));
        draw_shape(sheet, 32, row, size, double_arrow(8.5, 8.5, 45, 7.5, head, shaft));
        draw_shape(sheet, 64, row, size, double_arrow(8.5, 8.5, -45, 7.5, head, shaft));
        draw_shape(sheet, 96, row, size, double_arrow(side, 8.5, 90, 7.6, head, shaft));
        draw_shape(sheet, 0, row + 32, size, double_arrow(8.5, side, 0, 7.6, head, shaft));
    }
    return sheet;
}

/*
==================
write_bmp

An uncompressed 24-bit BMP, rows bottom-up, with the image size field set.
==================
*/
void write_bmp(const std::string &path, const Image &image)
{
    const uint32_t row_bytes = static_cast<uint32_t>(image.width * 3 + 3) & ~3u;
    const uint32_t image_size = row_bytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> out(54 + image_size, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + image_size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(image.width));
    put32(22, static_cast<uint32_t>(image.height));
    put16(26, 1);
    put16(28, 24);
    put32(34, image_size);
    put32(38, 3779);
    put32(42, 3779);
    for (int y = 0; y < image.height; ++y) {
        uint8_t *row = out.data() + 54 + static_cast<size_t>(image.height - 1 - y) * row_bytes;
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.pixels[static_cast<size_t>(y * image.width + x)];
            row[x * 3] = static_cast<uint8_t>(c);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file)
        fail("cannot write " + path);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        fail("usage: ui_sheets GLYPH_TABLE OUTPUT_FOLDER");
    const std::map<int, Glyph> glyphs = read_glyph_table(argv[1]);
    const std::string dir = argv[2];
    write_bmp(dir + "/text7x11s.bmp", font_sheet(glyphs, false));
    write_bmp(dir + "/text7x11b.bmp", font_sheet(glyphs, true));
    write_bmp(dir + "/mouse_ptr.bmp", pointer_sheet());
    return 0;
}
