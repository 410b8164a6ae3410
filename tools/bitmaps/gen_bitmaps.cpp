// Draws every fixed bitmap of the start-up texture layout from seeded noise, gradients and shapes.
// Usage: gen_bitmaps RUNTIME_FOLDER. The output is identical on every run and machine.
#include "bitmap_set.h"
#include "../vegmodels/veg_layout.h"
#include "base/maths.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

/* ---- colours ---- */

uint32_t rgb(int r, int g, int b)
{
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
int red(uint32_t c) { return int(c >> 16 & 255); }
int green(uint32_t c) { return int(c >> 8 & 255); }
int blue(uint32_t c) { return int(c & 255); }

uint32_t mix(uint32_t a, uint32_t b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return rgb(int(float(red(a)) + (float(red(b)) - float(red(a))) * t + 0.5f),
               int(float(green(a)) + (float(green(b)) - float(green(a))) * t + 0.5f),
               int(float(blue(a)) + (float(blue(b)) - float(blue(a))) * t + 0.5f));
}

uint32_t scale(uint32_t c, float f)
{
    return rgb(int(float(red(c)) * f), int(float(green(c)) * f), int(float(blue(c)) * f));
}

uint32_t add(uint32_t a, uint32_t b)
{
    return rgb(red(a) + red(b), green(a) + green(b), blue(a) + blue(b));
}

/* ---- the image ---- */

struct Image {
    int w, h;
    std::vector<uint32_t> px; // 0x00RRGGBB, rows top-down
    Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}
    uint32_t get(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    void put(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    void plus(int x, int y, uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            put(x, y, add(get(x, y), c));
    }
};

void fill_rect(Image &im, int x0, int y0, int x1, int y1, uint32_t c) // inclusive corners
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            im.put(x, y, c);
}

// A disc whose colour fades by falloff (1 at the centre, 0 at the rim), added over what is there.
void glow(Image &im, float cx, float cy, float radius, uint32_t c, float power)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; y++)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; x++) {
            float d = std::sqrt((float(x) + 0.5f - cx) * (float(x) + 0.5f - cx) +
                                (float(y) + 0.5f - cy) * (float(y) + 0.5f - cy)) / radius;
            if (d < 1.0f)
                im.plus(x, y, scale(c, std::pow(1.0f - d, power)));
        }
}

void disc(Image &im, float cx, float cy, float radius, uint32_t c)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; y++)
        for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; x++) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius)
                im.put(x, y, c);
        }
}

void ring(Image &im, float cx, float cy, float r0, float r1, uint32_t c)
{
    for (int y = int(cy - r1) - 1; y <= int(cy + r1) + 1; y++)
        for (int x = int(cx - r1) - 1; x <= int(cx + r1) + 1; x++) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            float d2 = dx * dx + dy * dy;
            if (d2 >= r0 * r0 && d2 <= r1 * r1)
                im.put(x, y, c);
        }
}

void line(Image &im, float x0, float y0, float x1, float y1, float half_width, uint32_t c)
{
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) * 2.0f) + 1;
    for (int i = 0; i <= steps; i++) {
        float t = float(i) / float(steps);
        float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        for (int yy = int(y - half_width); yy <= int(y + half_width); yy++)
            for (int xx = int(x - half_width); xx <= int(x + half_width); xx++)
                im.put(xx, yy, c);
    }
}

// Filled triangle, for pointer arrows, blades and spikes.
void triangle(Image &im, float ax, float ay, float bx, float by, float cx, float cy, uint32_t c)
{
    int x0 = int(std::floor(std::min({ax, bx, cx}))), x1 = int(std::ceil(std::max({ax, bx, cx})));
    int y0 = int(std::floor(std::min({ay, by, cy}))), y1 = int(std::ceil(std::max({ay, by, cy})));
    auto edge = [](float px, float py, float qx, float qy, float x, float y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                  e2 = edge(cx, cy, ax, ay, px, py);
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                im.put(x, y, c);
        }
}

/* ---- seeded value noise ---- */

// A lattice of values from the game's generator, wrapping with the lattice size so that textures tile.
struct Noise {
    static constexpr int N = 64;
    float lattice[N * N];
    explicit Noise(uint32_t seed)
    {
        mt_srand(seed);
        for (float &v : lattice)
            v = float(mt_rand()) / 32767.0f;
    }
    float at(int x, int y) const { return lattice[(y & (N - 1)) * N + (x & (N - 1))]; }
    // Smoothly interpolated value in [0, 1] at lattice coordinates; period p cells (power of two <= N).
    float value(float x, float y, int p) const
    {
        float fx = std::floor(x), fy = std::floor(y);
        int ix = int(fx), iy = int(fy);
        float tx = x - fx, ty = y - fy;
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        int m = p - 1;
        float a = at(ix & m, iy & m), b = at((ix + 1) & m, iy & m);
        float c = at(ix & m, (iy + 1) & m), d = at((ix + 1) & m, (iy + 1) & m);
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
    }
    // Octave sum over an image of size w (a power of two); cells is the first octave's lattice size.
    float fbm(int x, int y, int w, int cells, int octaves) const
    {
        float sum = 0, amp = 0.5f, norm = 0;
        for (int o = 0; o < octaves && cells <= N; o++) {
            float f = float(cells) / float(w);
            sum += value(float(x) * f, float(y) * f, cells) * amp;
            norm += amp;
            amp *= 0.5f;
            cells *= 2;
        }
        return sum / norm;
    }
};

/* ---- BMP output ---- */

void put16(std::vector<uint8_t> &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Bottom-up, uncompressed, with the image size set; widths are multiples of 4, so no row padding.
// At 8 bits the palette is the 256 grey levels and each pixel's green channel is its index.
std::vector<uint8_t> encode_bmp(const Image &im, int bits)
{
    uint32_t image_size = uint32_t(im.w) * uint32_t(im.h) * uint32_t(bits / 8);
    uint32_t palette_size = bits == 8 ? 1024 : 0;
    std::vector<uint8_t> b;
    put16(b, 0x4D42);
    put32(b, 54 + palette_size + image_size);
    put16(b, 0);
    put16(b, 0);
    put32(b, 54 + palette_size);
    put32(b, 40);
    put32(b, uint32_t(im.w));
    put32(b, uint32_t(im.h));
    put16(b, 1);
    put16(b, uint16_t(bits));
    put32(b, 0);
    put32(b, image_size);
    put32(b, 3779);
    put32(b, 3779);
    put32(b, bits == 8 ? 256 : 0);
    put32(b, 0);
    if (bits == 8)
        for (int i = 0; i < 256; i++) {
            b.push_back(uint8_t(i));
            b.push_back(uint8_t(i));
            b.push_back(uint8_t(i));
            b.push_back(0);
        }
    for (int y = im.h - 1; y >= 0; y--)
        for (int x = 0; x < im.w; x++) {
            uint32_t c = im.get(x, y);
            if (bits == 8) {
                b.push_back(uint8_t(green(c)));
            } else {
                b.push_back(uint8_t(blue(c)));
                b.push_back(uint8_t(green(c)));
                b.push_back(uint8_t(red(c)));
            }
        }
    return b;
}

/* ---- common finishing ---- */

// Keyed images: pixel 0 is transparent, and anything darker than 8 in every channel would pack to
// 0 at 16 bits, so such pixels become the key outright; the bottom-right pixel carries the key.
void finish_keyed(Image &im)
{
    for (uint32_t &c : im.px)
        if (red(c) < 8 && green(c) < 8 && blue(c) < 8)
            c = 0;
    im.put(im.w - 1, im.h - 1, 0);
}

// A noise surface coloured along a ramp of two colours.
void noise_fill(Image &im, uint32_t seed, int cells, int octaves, uint32_t dark, uint32_t light)
{
    Noise n(seed);
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++)
            im.put(x, y, mix(dark, light, n.fbm(x, y, im.w, cells, octaves) * 1.6f - 0.3f));
}

/* ---- the 2-D sprites ---- */

void draw_sights(Image &im)
{
    uint32_t c = rgb(80, 255, 96);
    ring(im, 32, 32, 17, 19, c);
    line(im, 32, 4, 32, 24, 0.5f, c);
    line(im, 32, 40, 32, 60, 0.5f, c);
    line(im, 4, 32, 24, 32, 0.5f, c);
    line(im, 40, 32, 60, 32, 0.5f, c);
    disc(im, 32, 32, 1.5f, rgb(255, 255, 255));
    finish_keyed(im);
}

void draw_ring_marker(Image &im, bool outer)
{
    if (outer) {
        uint32_t c = rgb(255, 96, 48);
        ring(im, 16, 16, 12, 14.5f, c);
        for (int k = 0; k < 4; k++) { // four notches
            float a = float(k) * 1.5707963f + 0.7853982f;
            line(im, 16 + std::cos(a) * 9, 16 + std::sin(a) * 9, 16 + std::cos(a) * 15,
                 16 + std::sin(a) * 15, 0.5f, c);
        }
    } else {
        ring(im, 16, 16, 5, 7, rgb(255, 220, 64));
        disc(im, 16, 16, 1.5f, rgb(255, 255, 200));
    }
    finish_keyed(im);
}

void draw_marker(Image &im)
{
    uint32_t c = rgb(255, 240, 80);
    line(im, 16, 3, 28, 16, 0.6f, c);
    line(im, 28, 16, 16, 28, 0.6f, c);
    line(im, 16, 28, 4, 16, 0.6f, c);
    line(im, 4, 16, 16, 3, 0.6f, c);
    disc(im, 16, 16, 2, c);
    finish_keyed(im);
}

void draw_radar(Image &im)
{
    float cx = 120, cy = 60, rx = 118, ry = 58;
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1.0f)
                continue;
            uint32_t c = mix(rgb(16, 64, 40), rgb(8, 28, 20), d);
            for (float r : {0.33f, 0.66f, 0.97f})
                if (std::fabs(d - r) < 0.012f)
                    c = rgb(60, 200, 120);
            if (std::fabs(float(x) + 0.5f - cx) < 0.6f || std::fabs(float(y) + 0.5f - cy) < 0.6f)
                c = rgb(40, 150, 90);
            im.put(x, y, c);
        }
    finish_keyed(im);
}

/* ---- the window skin ---- */

// Source rectangles (x, y, width, height) of the 48 skin pieces.
constexpr int skin_pieces[48][4] = {
    {1, 144, 47, 50},  {128, 144, 43, 50}, {1, 208, 14, 14},   {32, 208, 14, 14},  {96, 144, 14, 14},
    {192, 144, 14, 14}, {64, 176, 3, 18},  {64, 144, 15, 18},  {64, 208, 18, 18},  {96, 208, 18, 18},
    {64, 240, 12, 9},  {96, 240, 12, 9},   {192, 176, 18, 18}, {224, 176, 18, 18}, {192, 208, 9, 12},
    {224, 208, 9, 12}, {96, 80, 8, 9},     {112, 80, 8, 9},    {96, 96, 8, 6},     {112, 96, 8, 6},
    {128, 208, 18, 18}, {160, 208, 18, 18}, {128, 240, 11, 9}, {1, 80, 4, 18},     {33, 80, 4, 18},
    {17, 80, 4, 18},   {48, 80, 4, 18},    {81, 80, 4, 18},    {65, 80, 4, 18},    {144, 80, 4, 5},
    {160, 80, 4, 5},   {144, 96, 5, 4},    {144, 96, 5, 4},    {1, 112, 9, 14},    {32, 112, 9, 14},
    {64, 112, 13, 16}, {96, 112, 13, 16},  {144, 112, 7, 16},  {128, 112, 7, 16},  {192, 80, 22, 22},
    {224, 80, 22, 22}, {1, 32, 3, 22},     {16, 32, 4, 18},    {49, 32, 4, 18},    {33, 32, 4, 18},
    {63, 32, 4, 18},   {97, 32, 4, 18},    {81, 32, 4, 18},
};

// Grey level v (kept at 64 or more, so every tint keeps a visible channel) at one pixel.
void skin_put(Image &im, int x, int y, int v)
{
    v = std::clamp(v, 64, 255);
    im.put(x, y, rgb(v, v, v));
}

// A raised box with rounded corners: a light upper-left rim, a dark lower-right rim and a soft
// vertical gradient; `cut` corner pixels stay transparent.
void skin_box(Image &im, int x0, int y0, int w, int h, int top, int bottom, int cut)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            if (dx + dy < cut)
                continue;
            int v = top + (bottom - top) * y / std::max(h - 1, 1);
            if (x == 0 || y == 0)
                v = 235;
            else if (x == w - 1 || y == h - 1)
                v = 72;
            else if (x == 1 || y == 1)
                v += 30;
            skin_put(im, x0 + x, y0 + y, v);
        }
}

// A strip stretched sideways: its vertical profile in every column.
void skin_hprofile(Image &im, int x0, int y0, int w, int h, int (*profile)(int row, int h))
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            skin_put(im, x0 + x, y0 + y, profile(y, h));
}

// A strip stretched downwards: its horizontal profile in every row.
void skin_vprofile(Image &im, int x0, int y0, int w, int h, int (*profile)(int col, int w))
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            skin_put(im, x0 + x, y0 + y, profile(x, w));
}

// The window edge: a ridge 5 pixels across, brightest on the window's own line.
int skin_ridge(int i, int)
{
    static const int levels[5] = {96, 170, 235, 150, 80};
    return levels[i];
}

// The title strip: bright rims around a dark band that the white title reads on.
int skin_title(int row, int h)
{
    if (row == 0)
        return 220;
    if (row == h - 1)
        return 96;
    if (row == 1 || row == h - 2)
        return 150;
    return 92 - row;
}

int skin_button(int row, int h)
{
    if (row == 0)
        return 235;
    if (row == h - 1)
        return 72;
    return 200 - 90 * row / h;
}

int skin_pressed(int row, int h)
{
    if (row == 0)
        return 72;
    if (row == h - 1)
        return 210;
    return 100 + 50 * row / h;
}

int skin_menubar(int row, int h)
{
    if (row == 0)
        return 225;
    if (row >= h - 2)
        return row == h - 1 ? 64 : 110;
    return 170 - 70 * row / h;
}

int skin_menu_lit(int row, int h)
{
    if (row == 0 || row == h - 1)
        return 250;
    return 235 - 40 * row / h;
}

// A bracket corner: bars along one horizontal and one vertical side, rimmed and riveted.
void skin_bracket(Image &im, int x0, int y0, int w, int h, bool right)
{
    const int t = 9; // bar thickness
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int xi = right ? w - 1 - x : x;
            bool bar = y < t || xi < t;
            // The horizontal bar tapers towards its open end, the vertical one towards its foot.
            if (y < t && xi >= t && xi > w - 1 - (t - y))
                bar = false;
            if (xi < t && y >= t && y > h - 1 - (t - xi))
                bar = false;
            if (!bar)
                continue;
            int v = 160;
            if (y == 0 || xi == 0)
                v = 240;
            else if ((y == t - 1 && xi >= t - 1) || (xi == t - 1 && y >= t - 1))
                v = 72;
            else if (y == 1 || xi == 1)
                v = 200;
            skin_put(im, x0 + x, y0 + y, v);
        }
    const int rx = right ? x0 + w - 1 - 4 : x0 + 4;
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            skin_put(im, rx + dx, y0 + 4 + dy, dx + dy < 0 ? 250 : 96);
}

void skin_mark_triangle(Image &im, float ax, float ay, float bx, float by, float cx, float cy)
{
    triangle(im, ax, ay, bx, by, cx, cy, rgb(245, 245, 245));
}

// The window skin: 48 pieces in their fixed rectangles on a transparent background, grey so that
// the window colours tint it.
void draw_text_win(Image &im)
{
    const auto &P = skin_pieces;
    auto box = [&](int i, int top, int bottom, int cut) {
        skin_box(im, P[i][0], P[i][1], P[i][2], P[i][3], top, bottom, cut);
    };
    skin_bracket(im, P[0][0], P[0][1], P[0][2], P[0][3], false);
    skin_bracket(im, P[1][0], P[1][1], P[1][2], P[1][3], true);
    box(2, 190, 110, 2);
    box(3, 190, 110, 2);
    box(4, 120, 90, 3); // close: a cross
    line(im, 99.5f, 147.5f, 106.5f, 154.5f, 0.7f, rgb(250, 250, 250));
    line(im, 106.5f, 147.5f, 99.5f, 154.5f, 0.7f, rgb(250, 250, 250));
    box(5, 120, 90, 3); // iconise: a bar
    line(im, 195.5f, 153.5f, 202.5f, 153.5f, 0.7f, rgb(250, 250, 250));
    skin_hprofile(im, P[6][0], P[6][1], P[6][2], P[6][3], skin_title);
    // The title tab's end: the strip's profile cut on a slope.
    for (int y = 0; y < P[7][3]; y++)
        for (int x = 0; x < P[7][2] - y * P[7][2] / (P[7][3] + 2); x++)
            skin_put(im, P[7][0] + x, P[7][1] + y, x == P[7][2] - 1 - y * P[7][2] / (P[7][3] + 2) ? 200 : skin_title(y, P[7][3]));
    for (int i : {8, 9, 12, 13})
        box(i, 190, 120, 2);
    skin_mark_triangle(im, 73, 211, 68, 219, 78, 219);
    skin_mark_triangle(im, 100, 214, 110, 214, 105, 222);
    skin_mark_triangle(im, 195, 184, 203, 179, 203, 189);
    skin_mark_triangle(im, 238, 184, 230, 179, 230, 189);
    for (int i : {10, 11, 14, 15, 18, 19})
        box(i, 210, 140, 1);
    for (int i : {16, 17})
        box(i, 190, 120, 1);
    skin_mark_triangle(im, 97, 86, 103, 86, 100, 82);
    skin_mark_triangle(im, 113, 83, 119, 83, 116, 87);
    for (int i : {20, 21}) { // tick boxes: sunken
        skin_box(im, P[i][0], P[i][1], P[i][2], P[i][3], 90, 130, 1);
        for (int y = 3; y < P[i][3] - 3; y++)
            for (int x = 3; x < P[i][2] - 3; x++)
                skin_put(im, P[i][0] + x, P[i][1] + y, 80);
    }
    line(im, 129.5f, 244.5f, 132.5f, 247.5f, 0.8f, rgb(250, 250, 250)); // the tick
    line(im, 132.5f, 247.5f, 137.5f, 242.5f, 0.8f, rgb(250, 250, 250));
    // Button ends round off their outer corners; the strips carry the profile.
    for (int i : {23, 26})
        for (int y = 0; y < P[i][3]; y++)
            for (int x = 0; x < P[i][2]; x++)
                if (!((y < 2 || y > P[i][3] - 3) && x < 2 - std::min(y, P[i][3] - 1 - y)))
                    skin_put(im, P[i][0] + x, P[i][1] + y, x == 0 ? 220 : (i == 23 ? skin_button(y, P[i][3]) : skin_pressed(y, P[i][3])));
    for (int i : {24, 27})
        for (int y = 0; y < P[i][3]; y++)
            for (int x = 0; x < P[i][2]; x++)
                if (!((y < 2 || y > P[i][3] - 3) && P[i][2] - 1 - x < 2 - std::min(y, P[i][3] - 1 - y)))
                    skin_put(im, P[i][0] + x, P[i][1] + y, x == P[i][2] - 1 ? 72 : (i == 24 ? skin_button(y, P[i][3]) : skin_pressed(y, P[i][3])));
    skin_hprofile(im, P[25][0], P[25][1], P[25][2], P[25][3], skin_button);
    skin_hprofile(im, P[28][0], P[28][1], P[28][2], P[28][3], skin_pressed);
    skin_hprofile(im, P[29][0], P[29][1], P[29][2], P[29][3], skin_ridge);
    skin_hprofile(im, P[30][0], P[30][1], P[30][2], P[30][3], skin_ridge);
    skin_vprofile(im, P[31][0], P[31][1], P[31][2], P[31][3], skin_ridge);
    for (int i : {33, 34})
        box(i, 200, 130, 2);
    skin_mark_triangle(im, 3, 119, 8, 114, 8, 124);
    skin_mark_triangle(im, 39, 119, 34, 114, 34, 124);
    for (int i : {35, 36})
        box(i, 150, 100, 2);
    box(37, 240, 170, 1);
    box(38, 200, 120, 1);
    box(39, 170, 110, 4);
    box(40, 170, 110, 4);
    skin_hprofile(im, P[41][0], P[41][1], P[41][2], P[41][3], skin_menubar);
    for (int i : {42, 43, 44})
        skin_hprofile(im, P[i][0], P[i][1], P[i][2], P[i][3], skin_button);
    for (int i : {45, 46, 47})
        skin_hprofile(im, P[i][0], P[i][1], P[i][2], P[i][3], skin_menu_lit);
    im.put(255, 255, 0);
}

/* ---- the bitmap font ---- */

/* ---- effect textures ---- */

void draw_star(Image &im)
{
    const int starts[5][2] = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {150, 150}};
    const uint32_t colours[5] = {rgb(255, 250, 235), rgb(255, 210, 120), rgb(255, 140, 90),
                                 rgb(170, 200, 255), rgb(255, 255, 190)};
    for (int i = 0; i < 5; i++) {
        float cx = float(starts[i][0]) * 256.0f / 255.0f + 24.0f;
        float cy = float(starts[i][1]) * 256.0f / 255.0f + 24.0f;
        glow(im, cx, cy, 24.0f, colours[i], 1.6f);
        glow(im, cx, cy, 8.0f, rgb(255, 255, 255), 1.0f);
    }
    finish_keyed(im);
}

void draw_sun(Image &im)
{
    // Columns from white-hot to deep red; the suns pick a column at u 202, 207 ... 232.
    const uint32_t hot[7] = {rgb(255, 255, 255), rgb(255, 250, 200), rgb(255, 235, 140), rgb(255, 200, 90),
                             rgb(255, 160, 60),  rgb(255, 110, 40),  rgb(220, 60, 30)};
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            int column = std::clamp((x - 200) / 5, 0, 6);
            if (x < 200)
                column = 6 - x * 7 / 200;
            float b = y < 96 ? float(y + 1) / 96.0f : 1.0f;
            im.put(x, y, scale(hot[column], 0.15f + 0.85f * b));
        }
}

void draw_sun_mask(Image &im)
{
    glow(im, 128, 128, 127, rgb(255, 230, 170), 2.2f);
    finish_keyed(im);
}

void draw_sun_stencil(Image &im)
{
    disc(im, 128, 128, 96, rgb(255, 255, 255));
    ring(im, 128, 128, 92, 96, rgb(200, 200, 200));
    finish_keyed(im);
}

// 3 x 3 frames of 79 pixels at a pitch of 80: a ball that swells and burns out.
void draw_ball_frames(Image &im, uint32_t seed, uint32_t core, uint32_t rim)
{
    Noise n(seed);
    for (int f = 0; f < 9; f++) {
        int ox = (f % 3) * 80, oy = (f / 3) * 80;
        float t = float(f) / 8.0f;
        float radius = 16.0f + 22.0f * t;
        float heat = 1.0f - 0.7f * t;
        for (int y = 0; y < 79; y++)
            for (int x = 0; x < 79; x++) {
                float dx = float(x) - 39.0f, dy = float(y) - 39.0f;
                float d = std::sqrt(dx * dx + dy * dy) / radius;
                float turb = n.fbm(x + ox, y + oy, 256, 8, 4);
                float v = (1.0f - d) + (turb - 0.5f) * 0.6f;
                if (v <= 0)
                    continue;
                im.put(ox + x, oy + y, scale(mix(rim, core, v * heat * 1.5f), std::min(1.0f, v * 2.0f) * heat + 0.1f));
            }
    }
    finish_keyed(im);
}

void draw_lines(Image &im)
{
    const uint32_t colours[4] = {rgb(255, 80, 60), rgb(80, 255, 110), rgb(90, 150, 255), rgb(255, 230, 90)};
    for (int s = 0; s < 4; s++)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                float age = float(x) / 63.0f;
                float across = 1.0f - std::fabs(float(y) - 31.5f) / 32.0f;
                im.put(x, s * 64 + y, scale(colours[s], (1.0f - age) * across));
            }
    finish_keyed(im);
}

void draw_vapour(Image &im)
{
    Noise n(901);
    for (int y = 59; y <= 153; y++)
        for (int x = 57; x <= 253; x++) {
            float along = float(y - 59) / 94.0f;
            float v = (1.0f - along) * (0.6f + 0.4f * n.fbm(x, y, 256, 8, 3));
            im.put(x, y, scale(rgb(235, 235, 245), v));
        }
    finish_keyed(im);
}

void draw_weapon(Image &im)
{
    const uint32_t colours[9] = {rgb(255, 90, 60),  rgb(90, 255, 120), rgb(100, 160, 255),
                                 rgb(255, 240, 100), rgb(255, 120, 255), rgb(120, 255, 255),
                                 rgb(255, 170, 60),  rgb(200, 200, 255), rgb(255, 255, 255)};
    const int cells[3] = {0, 80, 160}; // u, v of 0, 0.3125 and 0.625
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            float cx = float(cells[i]) + 39.5f, cy = float(cells[j]) + 39.5f;
            glow(im, cx, cy, 39.0f, colours[j * 3 + i], 1.8f);
            glow(im, cx, cy, 12.0f, rgb(255, 255, 255), 1.0f);
        }
    // The tractor beam column, then the two police-light columns.
    for (int y = 0; y <= 40; y++)
        for (int x = 117; x <= 123; x++)
            im.put(x, y, scale(rgb(120, 255, 200), 1.0f - std::fabs(float(x) - 120.0f) / 4.0f));
    for (int y = 160; y <= 248; y++)
        for (int x = 2; x <= 8; x++) {
            float across = 1.0f - std::fabs(float(x) - 5.0f) / 4.0f;
            im.put(x, y, scale(rgb(255, 40, 40), across));
            im.put(x + 125, y, scale(rgb(60, 90, 255), across));
        }
    finish_keyed(im);
}

// Laser cells and gun parts on black: the beams are drawn keyed and added to the scene.
void draw_gun(Image &im)
{
    // Laser cells of 59 x 89 at v 0.625.
    const uint32_t colours[4] = {rgb(255, 60, 40), rgb(60, 255, 90), rgb(80, 140, 255), rgb(255, 220, 60)};
    for (int i = 0; i < 4; i++)
        for (int y = 0; y < 89; y++)
            for (int x = 0; x < 59; x++) {
                float across = 1.0f - std::fabs(float(x) - 29.0f) / 29.5f;
                float along = 1.0f - float(y) / 89.0f * 0.5f;
                uint32_t c = mix(colours[i], rgb(255, 255, 255), across * across * across);
                im.put(i * 60 + x, 160 + y, scale(c, across * along));
            }
    // Laser pulse cells of 79 x 79 at (0.3125, 0), (0.625, 0.3125), (0.3125, 0.3125) and
    // (0, 0.3125). The gun bodies below are drawn over the part of the first that they share.
    const int pulses[4][2] = {{80, 0}, {160, 80}, {80, 80}, {0, 80}};
    for (int i = 0; i < 4; i++) {
        float cx = float(pulses[i][0]) + 39.5f, cy = float(pulses[i][1]) + 39.5f;
        glow(im, cx, cy, 39.0f, colours[i], 1.5f);
        glow(im, cx, cy, 10.0f, rgb(255, 255, 255), 1.0f);
    }
    // Gun bodies: the lathed bodies keep u 0-28 and move by up to 180 texels.
    for (int y = 0; y <= 39; y++)
        for (int x = 0; x <= 208; x++) {
            float shade = 0.75f + 0.25f * std::sin(float(x % 29) / 28.0f * 3.14159f);
            uint32_t c = (x / 20 + y / 10) % 2 ? rgb(96, 100, 110) : rgb(120, 124, 134);
            im.put(x, y, scale(c, shade - (y % 10 == 0 || x % 20 == 0 ? 0.25f : 0.0f)));
        }
    // Barrels: the strip and its copies one offset step (40 texels) further down.
    for (int y = 0; y <= 159; y++)
        for (int x = 209; x <= 244; x++) {
            float shade = 0.55f + 0.45f * std::sin(float(x - 209) / 35.0f * 3.14159f);
            uint32_t c = y % 40 < 20 ? rgb(110, 115, 125) : rgb(80, 84, 92);
            im.put(x, y, scale(c, shade + (y % 10 == 0 ? -0.2f : 0.0f)));
        }
    finish_keyed(im);
}

/* ---- surfaces: ships, stations, buildings ---- */

// Rivet lines and panel seams laid over a skin.
void panel_lines(Image &im, int pitch, float depth)
{
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++)
            if (x % pitch == 0 || y % pitch == 0)
                im.put(x, y, scale(im.get(x, y), 1.0f - depth));
}

// The regions of the ship texture space: mounts dark metal, hull and wings paneled.
void ship_regions(Image &im)
{
    // The mount and leg strip of each style (140, 149 and 158 across).
    for (int y = 0; y <= 95; y++)
        for (int x = 140; x <= 166; x++) {
            uint32_t base = x <= 148 ? rgb(70, 72, 78) : x <= 157 ? rgb(88, 80, 70) : rgb(66, 78, 92);
            im.put(x, y, (y % 8 == 0) ? scale(base, 0.55f) : base);
        }
    // The hull rows of styles 0, 1 and 2: panels, darker seams, ribbed, banded.
    for (int y = 151; y <= 207; y++)
        for (int x = 149; x <= 253; x++) {
            int s = x <= 183 ? 0 : x <= 218 ? 1 : 2;
            int u = x - (149 + 35 * s), v = y - 151;
            bool seam = s == 0 ? (u % 12 == 0 || v % 14 == 0)
                      : s == 1 ? (u % 7 == 0)
                               : (v % 9 < 2);
            im.put(x, y, scale(im.get(x, y), seam ? 0.6f : 1.1f));
        }
    // Canopy glass: the two canopy rows of their own (the others borrow the mount strip).
    const int glass[][4] = {{199, 119, 255, 148}, {149, 119, 197, 148}};
    for (const auto &g : glass)
        for (int y = g[1]; y <= g[3]; y++)
            for (int x = g[0]; x <= g[2]; x++) {
                float t = float(y - g[1]) / float(g[3] - g[1] + 1);
                im.put(x, y, mix(rgb(150, 200, 240), rgb(20, 40, 80), t));
            }
}

void draw_ship_skin(Image &im, const std::string &name, uint32_t seed)
{
    Noise n(seed);
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++) {
            float v = n.fbm(x, y, 256, 4, 5);
            float fine = n.fbm(x, y, 256, 32, 2);
            uint32_t c;
            if (name == "tiger") {
                float s = std::sin((float(x) * 0.09f + v * 9.0f));
                c = s > 0.55f ? rgb(25, 18, 10) : mix(rgb(200, 110, 30), rgb(245, 160, 60), fine);
            } else if (name == "reptile2") {
                float cell = std::fabs(std::sin(float(x) * 0.3f) * std::sin(float(y) * 0.3f));
                c = mix(rgb(40, 90, 30), rgb(120, 170, 60), cell * 0.7f + v * 0.3f);
            } else if (name == "fire1" || name == "fire2") {
                float f = float(y) / 255.0f + (v - 0.5f) * (name == "fire1" ? 0.8f : 1.4f);
                c = f > 0.6f ? mix(rgb(255, 220, 60), rgb(230, 60, 20), (1.0f - f) * 2.5f)
                             : mix(rgb(30, 30, 36), rgb(120, 30, 20), f);
            } else if (name == "water" || name == "water2") {
                float w = std::sin(float(y) * 0.12f + v * (name == "water" ? 6.0f : 12.0f));
                c = mix(rgb(20, 60, 140), rgb(110, 190, 240), w * 0.5f + 0.5f);
            } else if (name == "safari") {
                c = v > 0.58f ? rgb(110, 80, 40) : mix(rgb(190, 160, 100), rgb(220, 195, 140), fine);
            } else if (name == "bmetal") {
                c = mix(rgb(70, 72, 80), rgb(160, 165, 175), n.value(float(x) * 0.01f, float(y) * 0.6f, 64));
            } else if (name == "blue") {
                c = mix(rgb(20, 50, 150), rgb(80, 130, 230), v);
            } else if (name == "bumps") {
                float b = std::sin(float(x) * 0.4f) * std::sin(float(y) * 0.4f);
                c = mix(rgb(90, 95, 100), rgb(190, 195, 200), b * 0.4f + fine * 0.6f);
            } else if (name == "wood") {
                float g = std::sin((float(x) + v * 60.0f) * 0.25f);
                c = mix(rgb(110, 65, 30), rgb(170, 115, 60), g * 0.5f + 0.5f);
            } else if (name == "gold") {
                c = mix(rgb(150, 110, 20), rgb(255, 220, 90), v * 0.6f + fine * 0.4f);
            } else if (name == "leopard") {
                float spots = n.fbm(x, y, 256, 16, 2);
                c = spots > 0.62f ? rgb(40, 28, 16)
                                  : (spots > 0.56f ? rgb(120, 80, 30) : mix(rgb(210, 160, 70), rgb(240, 200, 110), v));
            } else if (name == "bronze") {
                c = mix(rgb(110, 70, 30), rgb(205, 140, 70), v * 0.7f + fine * 0.3f);
            } else if (name == "police") {
                bool check = ((x / 16) + (y / 16)) % 2 == 0;
                c = y < 128 ? (check ? rgb(230, 230, 240) : rgb(30, 50, 160)) : mix(rgb(200, 205, 215), rgb(240, 240, 250), v);
            } else if (name == "anavy") {
                float o = std::sin(float(x) * 0.05f + v * 10.0f) * std::cos(float(y) * 0.05f - v * 8.0f);
                c = mix(rgb(60, 20, 80), rgb(150, 220, 120), o * 0.5f + 0.5f);
            } else if (name == "rnavy") {
                c = (y % 64 < 6) ? rgb(170, 30, 30) : mix(rgb(80, 88, 96), rgb(140, 148, 156), v);
            } else { // ship_part: plain engineering panels
                c = mix(rgb(90, 92, 100), rgb(170, 172, 180), v * 0.5f + fine * 0.5f);
            }
            im.put(x, y, c);
        }
    panel_lines(im, 32, 0.25f);
    ship_regions(im);
}

void draw_station_gen(Image &im)
{
    noise_fill(im, 2201, 8, 5, rgb(90, 95, 105), rgb(175, 180, 190));
    panel_lines(im, 16, 0.3f);
    for (int y = 8; y < 256; y += 32) // strips of lit windows
        for (int x = 4; x < 240; x += 12)
            fill_rect(im, x, y, x + 5, y + 3, ((x * 7 + y) % 5 == 0) ? rgb(60, 60, 70) : rgb(255, 230, 150));
    fill_rect(im, 251, 63, 253, 79, rgb(96, 160, 207)); // frame colour
}

// A station's hull plating. A whole station is drawn colour keyed, so pixel value 0 would be a
// hole: every channel stays at 8 or above.
void draw_station_hull(Image &im, int kind)
{
    static const uint32_t tints[8][2] = {
        {rgb(70, 75, 85), rgb(170, 175, 185)},  {rgb(85, 70, 55), rgb(200, 170, 130)},
        {rgb(50, 70, 90), rgb(140, 175, 210)},  {rgb(90, 90, 80), rgb(210, 205, 180)},
        {rgb(60, 80, 60), rgb(150, 185, 150)},  {rgb(95, 60, 60), rgb(205, 150, 140)},
        {rgb(40, 45, 60), rgb(120, 125, 150)},  {rgb(100, 95, 100), rgb(230, 225, 235)}};
    noise_fill(im, 4101 + uint32_t(kind), 8 + kind % 3 * 4, 4, tints[kind][0], tints[kind][1]);
    panel_lines(im, 16 << (kind % 3), 0.25f + 0.05f * float(kind % 4));
    for (int y = 12 + kind * 3; y < 256; y += 48 + kind * 4) // rows of lit ports
        for (int x = 6; x < 250; x += 10 + kind)
            fill_rect(im, x, y, x + 3, y + 2, ((x + y + kind) % 7 == 0) ? rgb(40, 40, 50) : rgb(255, 235, 170));
    for (uint32_t &c : im.px)
        c = rgb(std::max(red(c), 8), std::max(green(c), 8), std::max(blue(c), 8));
}

void draw_building(Image &im, uint32_t seed, uint32_t wall, uint32_t glass)
{
    noise_fill(im, seed, 16, 4, scale(wall, 0.75f), wall);
    for (int y = 6; y < 256; y += 24)
        for (int x = 6; x < 256; x += 20) {
            mt_srand(seed + uint32_t(x * 256 + y));
            uint32_t lit = mt_rand() % 3 == 0 ? rgb(255, 230, 150) : glass;
            fill_rect(im, x, y, x + 11, y + 14, lit);
            fill_rect(im, x, y + 15, x + 11, y + 15, scale(wall, 0.5f));
        }
}

// A system's building texture: walls and trim never darker than 8 in any channel, so that only
// some of the windows are pure black, the colour key that lights them at night; the others are
// tinted glass. The key is the bottom-right pixel, so the grid is laid from that corner and the
// corner's window is always a keyed one. Walls stay the larger part of the texture: a building
// covers many repeats of it, and big dark windows on light walls read from a distance as black
// and white stripes.
void draw_building_keyed(Image &im, int variant)
{
    static const uint32_t walls[7][2] = {
        {rgb(120, 110, 100), rgb(200, 190, 175)}, {rgb(90, 100, 115), rgb(170, 180, 195)},
        {rgb(130, 95, 70), rgb(205, 160, 120)},   {rgb(100, 105, 90), rgb(180, 185, 160)},
        {rgb(140, 135, 130), rgb(225, 222, 215)}, {rgb(80, 80, 90), rgb(150, 150, 165)},
        {rgb(150, 120, 110), rgb(220, 190, 175)},
    };
    const uint32_t seed = 3003 + uint32_t(variant);
    noise_fill(im, seed, 16, 4, walls[variant][0], walls[variant][1]);
    const int pitch_x = 16 + variant % 3 * 4, pitch_y = 20 + variant % 4 * 4;
    const int width = pitch_x / 2 - 1, height = pitch_y / 2 - 1;
    const uint32_t glass = mix(scale(walls[variant][0], 0.45f), rgb(40, 60, 90), 0.5f);
    for (int y1 = 255; y1 - height >= 0; y1 -= pitch_y)
        for (int x1 = 255; x1 - width >= 0; x1 -= pitch_x) {
            const int x = x1 - width, y = y1 - height;
            mt_srand(seed + uint32_t(x * 256 + y));
            const bool keyed = (x1 == 255 && y1 == 255) || mt_rand() % 4 == 0;
            if (y > 2)
                fill_rect(im, x - 1, y - 2, x + width + 1, y - 1, scale(walls[variant][0], 0.6f));
            fill_rect(im, x, y, x1, y1, keyed ? 0 : glass);
        }
    for (uint32_t &c : im.px)
        if (c != 0)
            c = rgb(std::max(int(red(c)), 8), std::max(int(green(c)), 8), std::max(int(blue(c)), 8));
}

void draw_colours(Image &im)
{
    // Swatches of 32 x 32, one hue per column, darkening down the rows.
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float hue = float(x / 32) / 8.0f * 6.0f;
            int sector = int(hue);
            float f = hue - float(sector);
            float v = 1.0f - float(y / 32) / 9.0f;
            float r = 0, g = 0, b = 0;
            switch (sector % 6) {
            case 0: r = 1; g = f; break;
            case 1: r = 1 - f; g = 1; break;
            case 2: g = 1; b = f; break;
            case 3: g = 1 - f; b = 1; break;
            case 4: r = f; b = 1; break;
            default: r = 1; b = 1 - f; break;
            }
            im.put(x, y, rgb(int(r * v * 255.0f), int(g * v * 255.0f), int(b * v * 255.0f)));
        }
    fill_rect(im, 0, 0, 18, 18, rgb(150, 210, 235)); // glass
}

void draw_train(Image &im)
{
    noise_fill(im, 2601, 8, 4, rgb(150, 155, 165), rgb(215, 220, 228));
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            if (y % 64 >= 28 && y % 64 < 36)
                im.put(x, y, rgb(200, 40, 40));
    panel_lines(im, 32, 0.3f);
}

void draw_advert(Image &im)
{
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++)
            im.put(x, y, mix(rgb(20, 30, 90), rgb(200, 60, 120), float(y) / 255.0f));
    glow(im, 180, 70, 60, rgb(255, 220, 120), 1.2f);
    disc(im, 180, 70, 28, rgb(255, 240, 200));
    for (int i = 0; i < 5; i++) // bold bars where a slogan would be
        fill_rect(im, 16 + i * 34, 150, 16 + i * 34 + 26, 176, rgb(255, 255, 255));
    fill_rect(im, 16, 190, 200, 196, rgb(255, 200, 60));
    ring(im, 60, 70, 30, 36, rgb(120, 220, 255));
}

/* ---- life ---- */

void draw_animal(Image &im, int kind)
{
    Noise n(3100 + uint32_t(kind));
    const uint32_t base[6] = {rgb(140, 100, 60), rgb(90, 120, 60), rgb(170, 150, 120),
                              rgb(60, 60, 70),   rgb(180, 90, 50), rgb(110, 80, 130)};
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 200; x++) {
            float v = n.fbm(x, y, 256, 8, 5);
            uint32_t c = mix(scale(base[kind], 0.6f), base[kind], v);
            if (kind % 3 == 0 && std::sin(float(y) * 0.15f + v * 6.0f) > 0.7f)
                c = scale(c, 0.4f); // stripes
            if (kind % 3 == 1 && n.fbm(x, y, 256, 16, 2) > 0.63f)
                c = scale(c, 0.45f); // spots
            im.put(x, y, c);
        }
    for (int y = 0; y < 256; y++) // spikes, horns and claws: bone
        for (int x = 200; x <= 239; x++)
            im.put(x, y, mix(rgb(150, 140, 110), rgb(240, 235, 215), float(x - 200) / 39.0f));
    for (int y = 0; y < 256; y++)
        for (int x = 240; x < 256; x++)
            im.put(x, y, scale(base[kind], 0.8f));
    fill_rect(im, 0, 240, 9, 249, rgb(235, 230, 200)); // eye
    disc(im, 5, 245, 3, rgb(20, 20, 20));
    im.put(4, 243, rgb(255, 255, 255));
}

// The vegetation texture: nine bark strips of 50 texels (rows 0-198) and six leaf images along
// rows 200-255 whose outlines are the leaf pieces' own (tools/vegmodels). Everything else is the
// key, black, which no bark or leaf texel reaches at 16 or 32 bits.
void draw_tree(Image &im)
{
    namespace vl = veg_layout;
    Noise n(3301);
    const uint32_t dark[vl::BARK_STRIPS] = {rgb(60, 40, 25),  rgb(80, 70, 60),   rgb(45, 35, 30),
                                            rgb(110, 80, 50), rgb(90, 90, 85),   rgb(70, 45, 35),
                                            rgb(120, 110, 90), rgb(55, 50, 30),  rgb(95, 60, 40)};
    const uint32_t light[vl::BARK_STRIPS] = {rgb(130, 95, 60),  rgb(170, 160, 145), rgb(100, 80, 60),
                                             rgb(190, 150, 100), rgb(200, 200, 195), rgb(150, 95, 70),
                                             rgb(230, 220, 190), rgb(120, 110, 60),  rgb(175, 120, 80)};
    for (int s = 0; s < vl::BARK_STRIPS; s++)
        for (int y = 0; y < vl::BARK_ROWS; y++)
            for (int x = 0; x < vl::BARK_STRIP_WIDTH; x++) {
                int u = s * vl::BARK_STRIP_WIDTH + x;
                float grain = n.value(float(u) * 0.35f, float(y) * (0.03f + 0.01f * float(s % 3)), 128);
                uint32_t c = mix(dark[s], light[s], grain);
                if (s % 2 == 0 && n.value(float(u) * 0.2f, float(y) * 0.2f, 64) > 0.75f)
                    c = scale(c, 0.75f); // knots and cracks
                im.put(u, y, c);
            }
    const uint32_t leaf_dark[6] = {rgb(30, 90, 25),  rgb(50, 100, 30), rgb(20, 80, 40),
                                   rgb(60, 110, 20), rgb(90, 110, 30), rgb(25, 70, 35)};
    const uint32_t leaf_light[6] = {rgb(110, 180, 60), rgb(150, 200, 70), rgb(90, 170, 90),
                                    rgb(170, 200, 60), rgb(200, 190, 70), rgb(80, 150, 70)};
    for (int k = 0; k < 6; k++) {
        const vl::LeafShape &s = vl::LEAVES[k];
        // The outline: back, left edges, tip, right edges.
        const float pts[6][2] = {{0.0f, s.back}, {-s.w1, s.z1}, {-s.w2, s.z2},
                                 {0.0f, s.tip},  {s.w2, s.z2},  {s.w1, s.z1}};
        float px[6], py[6];
        for (int i = 0; i < 6; i++) {
            int u, v;
            vl::leaf_texel(k, pts[i][0], pts[i][1], &u, &v);
            px[i] = float(u), py[i] = float(v);
        }
        float mid_v = 0.0f;
        {
            int u, v;
            vl::leaf_texel(k, 0.0f, 0.0f, &u, &v);
            mid_v = float(v);
        }
        for (int y = vl::LEAF_TOP; y < vl::LEAF_TOP + vl::LEAF_ROWS; y++)
            for (int x = k * vl::LEAF_CELL_WIDTH; x < (k + 1) * vl::LEAF_CELL_WIDTH; x++) {
                float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                bool inside = false;
                for (int i = 0, j = 5; i < 6; j = i++)
                    if ((py[i] > fy) != (py[j] > fy) &&
                        fx < (px[j] - px[i]) * (fy - py[i]) / (py[j] - py[i]) + px[i])
                        inside = !inside;
                if (!inside)
                    continue;
                float vein = std::fabs(fy - mid_v);
                uint32_t c = mix(leaf_dark[k], leaf_light[k], n.fbm(x, y, 512, 32, 3) * 0.6f + 0.3f);
                if (vein < 1.0f)
                    c = mix(c, rgb(200, 220, 140), 0.6f); // the midrib
                im.put(x, y, c);
            }
    }
    im.put(im.w - 1, im.h - 1, 0);
}

// One tuft: a fan of blades from the root up to tips spread along the tip row, all inside the
// triangle (left, tip row), (right, tip row), root that the tuft's faces map.
void draw_grass_tuft(Image &im, float left, float right, float root_x, float root_y, float tip_y)
{
    const int blades = 11;
    for (int i = 0; i < blades; i++) {
        float t = (float(i) + 0.5f) / float(blades);
        float tip_x = left + (right - left) * t;
        // Shorter blades towards the edges keep every tip inside the mapped triangle.
        float reach = 1.0f - 0.35f * std::fabs(t - 0.5f) * 2.0f * float(i % 2);
        float ty = root_y + (tip_y - root_y) * reach;
        float tx = root_x + (tip_x - root_x) * reach;
        uint32_t c = mix(rgb(40, 110, 25), rgb(150, 210, 70), float(i % 4) / 3.0f);
        triangle(im, root_x - 2.5f, root_y, root_x + 2.5f, root_y, tx, ty, c);
    }
}

// Two tuft images, one per template: tips on row v = 0.047, roots at (0.586, 0.352) across u
// 0.391-0.781 and at (0.195, 0.352) across u 0-0.383; the rest is the key colour.
void draw_grass_blade(Image &im)
{
    const float tip = 0.047f * 256.0f, root = 0.352f * 256.0f;
    draw_grass_tuft(im, 0.391f * 256.0f + 1.0f, 0.781f * 256.0f - 1.0f, 0.586f * 256.0f, root, tip);
    draw_grass_tuft(im, 1.0f, 0.383f * 256.0f - 1.0f, 0.195f * 256.0f, root, tip);
    finish_keyed(im);
}

/* ---- noise surfaces ---- */

void draw_damage(Image &im, int heavy)
{
    Noise n(3601 + uint32_t(heavy));
    float threshold = heavy ? 0.5f : 0.6f;
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float v = n.fbm(x, y, 256, 4, 5);
            float s = std::clamp((v - threshold) * 6.0f, 0.0f, 1.0f);
            im.put(x, y, mix(rgb(255, 255, 255), rgb(40, 30, 25), s));
        }
}

// The water's animation frames, light so that the sea's vertex colours carry through the
// modulation. The water shows them 1 to 5 and back to 1, so the ripples run half a cycle from the
// first frame to the last and turn back there. Every layer repeats every 256 pixels: the frames tile.
void draw_liquid(Image &im, int frame)
{
    Noise n(3701), drift(3702);
    const float phase = float(frame) * 0.7853982f; // a quarter of pi a frame
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float v = n.fbm(x, y, 256, 4, 4), d = drift.fbm(x, y, 256, 8, 3);
            float crest = std::sin(v * 18.0f + phase) * 0.5f + 0.5f;
            float swell = std::sin(d * 11.0f - phase * 0.6f) * 0.5f + 0.5f;
            float ripple = std::pow(crest, 3.0f) * 0.65f + swell * 0.35f;
            int g = 196 + int(ripple * 56.0f);
            im.put(x, y, rgb(g - 14, g - 5, g));
        }
}

// Value noise over one 168-pixel detail tile, repeating with the tile: `cells` lattice cells
// across it in the first octave, doubling each octave.
float detail_noise(const Noise &n, float x, float y, int cells, int octaves)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves && cells <= Noise::N; o++) {
        float fx = x * float(cells) / 168.0f, fy = y * float(cells) / 168.0f;
        float ix = std::floor(fx), iy = std::floor(fy);
        float tx = fx - ix, ty = fy - iy;
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        int x0 = int(ix) % cells, y0 = int(iy) % cells;
        int x1 = (x0 + 1) % cells, y1 = (y0 + 1) % cells;
        float top = n.at(x0, y0) + (n.at(x1, y0) - n.at(x0, y0)) * tx;
        float bottom = n.at(x0, y1) + (n.at(x1, y1) - n.at(x0, y1)) * tx;
        sum += (top + (bottom - top) * ty) * amp;
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

// One height band's look as a grey level (0-255) at a tile pixel: 0 sand, 1 grass, 2 tundra,
// 3 rock, 4 snow, 5 the plain soil of the default tile. Means stay near 200 or above: the
// detail texture multiplies the surface texture and the lit colour, and a dark one dims the land.
float detail_look(int look, const Noise &n, float x, float y)
{
    const float pi2 = 6.2831853f;
    switch (look) {
    case 0: { // sand: fine grain over soft ripples that bend with the noise
        float warp = detail_noise(n, x, y, 3, 3);
        float ripple = std::sin(pi2 * (7.0f * y / 168.0f + 1.5f * warp)) * 0.5f + 0.5f;
        return 212.0f + 18.0f * (ripple - 0.5f) + 34.0f * (detail_noise(n, x, y, 24, 2) - 0.5f);
    }
    case 1: { // grass: dense fine speckle in soft clumps
        float clumps = detail_noise(n, x, y, 6, 3);
        float blades = detail_noise(n, x + 40.0f, y, 21, 2);
        return 200.0f + 40.0f * (clumps - 0.5f) + 60.0f * (blades - 0.5f);
    }
    case 2: { // tundra: lichen patches on a pale ground
        float patch = std::clamp((detail_noise(n, x, y, 4, 4) - 0.45f) * 5.0f, 0.0f, 1.0f);
        return 218.0f - 36.0f * patch + 30.0f * (detail_noise(n, x, y, 21, 2) - 0.5f);
    }
    case 3: { // rock: ridged cracks across a grainy face
        float ridge = 1.0f - std::fabs(detail_noise(n, x, y, 6, 4) - 0.5f) * 2.0f;
        float crack = std::pow(ridge, 6.0f);
        return 206.0f - 70.0f * crack + 30.0f * (detail_noise(n, x, y, 24, 2) - 0.5f);
    }
    case 4: // snow: bright, barely marked drifts
        return 238.0f + 16.0f * (detail_noise(n, x, y, 3, 3) - 0.5f) +
               8.0f * (detail_noise(n, x, y, 42, 1) - 0.5f);
    default: // plain soil
        return 204.0f + 40.0f * (detail_noise(n, x, y, 6, 4) - 0.5f);
    }
}

// The land's detail atlas: six 168-pixel tiles at (1, 1), (171, 1), (341, 1), (1, 171),
// (171, 171) and (341, 171), the default tile and bands 1 to 5. A face maps a tile's upper-left
// half, so neighbouring faces meet along its top row, its left column or its diagonal, in either
// direction: within 12 pixels of those three lines every tile fades into a band of the same look
// laid out by the distance from the nearer end of the line and the distance from the line, so a
// shared edge reads the same from both faces and the band mirrors across it. The first atlas shows each band's own look; the second, which the vertex alpha
// fades in towards the top of a band, shows the look of the band above, so the land changes
// smoothly into the next band's tile.
void draw_detail_atlas(Image &im, int atlas)
{
    const int tiles[6][2] = {{1, 1}, {171, 1}, {341, 1}, {1, 171}, {171, 171}, {341, 171}};
    const int first_looks[6] = {5, 0, 1, 2, 3, 4}, second_looks[6] = {0, 1, 2, 3, 4, 4};
    const float middle[6] = {212.0f, 200.0f, 210.0f, 200.0f, 238.0f, 204.0f};
    Noise edge(3910);
    for (uint32_t &c : im.px)
        c = rgb(214, 214, 214);
    for (int t = 0; t < 6; t++) {
        const int look = atlas == 0 ? first_looks[t] : second_looks[t];
        Noise n(3901 + uint32_t(atlas * 16 + t));
        for (int y = -1; y <= 168; y++)
            for (int x = -1; x <= 168; x++) {
                // The gutter around a tile repeats its outer pixels for linear filtering.
                float px = float(std::clamp(x, 0, 167)), py = float(std::clamp(y, 0, 167));
                float g = detail_look(look, n, px, py);
                // Distance to each shared line and the position along it (0 at either end).
                float d_top = py, d_left = px, d_diag = std::fabs(px + py - 167.0f) * 0.7071f;
                float along[3] = {px / 167.0f, py / 167.0f, py / 167.0f};
                float dist[3] = {d_top, d_left, d_diag};
                // The nearest line alone, so that each line's own pixels are its profile exactly.
                int k = 0;
                for (int j = 1; j < 3; j++)
                    if (dist[j] < dist[k])
                        k = j;
                float w = std::clamp(1.0f - dist[k] / 12.0f, 0.0f, 1.0f);
                if (w > 0.0f) {
                    float s = std::min(along[k], 1.0f - along[k]) * 168.0f;
                    float profile = detail_look(look, edge, s, dist[k]);
                    // Mixed about the look's middle grey and scaled back up, so the mix keeps
                    // the contrast of either pattern instead of showing as a smooth line.
                    float b = w * w * (3.0f - 2.0f * w), a = 1.0f - b;
                    g = middle[look] + ((g - middle[look]) * a + (profile - middle[look]) * b) /
                                           std::sqrt(a * a + b * b);
                }
                int v = int(g + 0.5f);
                im.put(tiles[t][0] + x, tiles[t][1] + y, rgb(v, v, v));
            }
    }
}

/* ---- the set ---- */

void draw(const BitmapFile &f, Image &im)
{
    std::string path = f.path;
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.size() - 4);
    if (name == "sights") draw_sights(im);
    else if (name == "radar") draw_radar(im);
    else if (name == "station_gen") draw_station_gen(im);
    else if (name == "t_o_rng") draw_ring_marker(im, true);
    else if (name == "t_i_rng") draw_ring_marker(im, false);
    else if (name == "sun_mask") draw_sun_mask(im);
    else if (name == "sun_stencil") draw_sun_stencil(im);
    else if (name == "letters") {
        noise_fill(im, 1201, 4, 3, rgb(70, 74, 84), rgb(120, 125, 135));
        Noise n(1202);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                float brushed = n.value(float(x) * 0.02f, float(y) * 0.8f, 64);
                bool stroke = x <= 164 && (y <= 40 || (y >= 164 && y <= 204));
                bool serif = x >= 192 && x <= 253 && y <= 64;
                if (stroke || serif)
                    im.put(x, y, mix(rgb(170, 175, 190), rgb(235, 240, 250), brushed));
            }
    }
    else if (name == "blu_beam") {
        noise_fill(im, 1301, 8, 4, rgb(10, 30, 120), rgb(140, 200, 255));
        finish_keyed(im);
    }
    else if (name == "exp1b") {
        draw_ball_frames(im, 1401, rgb(255, 250, 200), rgb(200, 60, 10));
        glow(im, 128, 128, 127, rgb(120, 50, 10), 2.0f);
        finish_keyed(im);
    }
    else if (name == "lavaball") draw_ball_frames(im, 1402, rgb(255, 200, 60), rgb(140, 20, 5));
    else if (name == "fireball") draw_ball_frames(im, 1403, rgb(255, 255, 220), rgb(230, 90, 20));
    else if (name == "vapour") draw_vapour(im);
    else if (name == "grass_blade") draw_grass_blade(im);
    else if (name == "gun") draw_gun(im);
    else if (name == "missile") {
        noise_fill(im, 1601, 16, 3, rgb(170, 170, 175), rgb(235, 235, 240));
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++)
                if (y % 64 < 10)
                    im.put(x, y, rgb(200, 40, 30));
    }
    else if (name == "grass") noise_fill(im, 1701, 16, 5, rgb(40, 90, 25), rgb(120, 180, 60));
    else if (name == "star") draw_star(im);
    else if (name == "advert1") draw_advert(im);
    else if (name == "weapon") draw_weapon(im);
    else if (name == "asteroid") noise_fill(im, 2001, 8, 6, rgb(60, 55, 50), rgb(150, 140, 125));
    else if (name == "colours") draw_colours(im);
    else if (name == "lines") draw_lines(im);
    else if (name == "rock") noise_fill(im, 2401, 4, 6, rgb(80, 70, 60), rgb(175, 160, 140));
    else if (name == "sun") draw_sun(im);
    else if (name == "marker") draw_marker(im);
    else if (name == "ship_part") draw_ship_skin(im, "part", 2701);
    else if (name.rfind("ship_", 0) == 0 && name.rfind("ship_damage", 0) != 0) {
        uint32_t seed = 2800;
        for (char ch : name)
            seed = seed * 31 + uint32_t(uint8_t(ch));
        draw_ship_skin(im, name.substr(5), seed & 0xFFFF);
    }
    else if (name == "train") draw_train(im);
    else if (name == "waveb") noise_fill(im, 2901, 8, 5, rgb(20, 70, 130), rgb(200, 230, 250));
    else if (name == "build_gen") draw_building(im, 3001, rgb(170, 165, 155), rgb(60, 80, 110));
    else if (name == "build1") draw_building(im, 3002, rgb(150, 120, 95), rgb(50, 70, 90));
    else if (path.rfind("textures/building/build", 0) == 0 && name.size() == 6 && name[5] >= '2' &&
             name[5] <= '8')
        draw_building_keyed(im, name[5] - '2');
    else if (name.rfind("animal", 0) == 0) draw_animal(im, name[6] - '1');
    else if (name == "text_win") draw_text_win(im);
    else if (name == "tree") draw_tree(im);
    else if (name == "ship_damage0") draw_damage(im, 0);
    else if (name == "ship_damage1") draw_damage(im, 1);
    else if (name == "height") noise_fill(im, 3801, 4, 4, rgb(0, 0, 0), rgb(255, 255, 255));
    else if (name.rfind("liquid", 0) == 0) draw_liquid(im, name[6] - '1');
    else if (name == "planet_detail1bw") draw_detail_atlas(im, 0);
    else if (name == "planet_detail2bw") draw_detail_atlas(im, 1);
    else if (path.rfind("textures/stations/hull", 0) == 0) draw_station_hull(im, name[4] - '1');
    else
        std::fprintf(stderr, "gen_bitmaps: no drawing for %s\n", f.path);
}

bool make_folders(const std::string &root, const std::string &path)
{
    for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string dir = root + "/" + path.substr(0, at);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_bitmaps RUNTIME_FOLDER\n");
        return 2;
    }
    std::string root = argv[1];
    if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "gen_bitmaps: cannot make %s\n", root.c_str());
        return 1;
    }
    for (const BitmapFile &f : bitmap_files) {
        Image im(f.width, f.height);
        draw(f, im);
        std::vector<uint8_t> bytes = encode_bmp(im, f.bits);
        std::string out = root + "/" + f.path;
        std::FILE *file = make_folders(root, f.path) ? std::fopen(out.c_str(), "wb") : nullptr;
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
            std::fprintf(stderr, "gen_bitmaps: cannot write %s\n", out.c_str());
            if (file)
                std::fclose(file);
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
