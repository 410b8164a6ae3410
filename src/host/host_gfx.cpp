// DirectDraw- and Direct3D-shaped objects shared by both back-ends: records, results, the
// 2-D image kept in step with the GL picture, and the controls tests use to fail any call.
#include "host/host_draw_switch.h"
#include "host/host_draw_trace.h"
#include "host/host_gfx_native.h"

#include <algorithm>
#include <array>
#include <cstring>

const HostGuid HOST_IID_TNL_HAL_DEVICE = {0x44F1A3D7u, 0x0C17u, 0x4D3Bu, {0x9E, 0x21, 0x54, 0x61, 0x6E, 0x4C, 0x48, 0x01}};
const HostGuid HOST_IID_HAL_DEVICE = {0x44F1A3D7u, 0x0C17u, 0x4D3Bu, {0x9E, 0x21, 0x54, 0x61, 0x6E, 0x4C, 0x48, 0x02}};
const HostGuid HOST_IID_RGB_DEVICE = {0x44F1A3D7u, 0x0C17u, 0x4D3Bu, {0x9E, 0x21, 0x54, 0x61, 0x6E, 0x4C, 0x48, 0x03}};
const HostGuid HOST_IID_DIRECT3D7 = {0x44F1A3D7u, 0x0C17u, 0x4D3Bu, {0x9E, 0x21, 0x54, 0x61, 0x6E, 0x4C, 0x48, 0x07}};

HostDisplay host_display;
HostGfxStats host_gfx_stats;
HostDrawTrace host_draw_trace;

namespace {

struct FailRule {
    HostResult code = HOST_OK;
    int times = 0;
};
FailRule host_fail_rules[HOST_CALL_COUNT];
bool host_test_modes_set = false;
std::vector<std::array<uint32_t, 4>> *host_test_modes_ptr = nullptr;
bool host_test_vidmem_set = false;
uint32_t host_test_vidmem = 0;
bool host_in_scene = false;

// A call that tests asked to fail returns the chosen code; otherwise it is counted.
HostResult host_gate(HostGfxCall call)
{
    FailRule &rule = host_fail_rules[call];
    if (rule.times != 0) {
        if (rule.times > 0)
            --rule.times;
        return rule.code;
    }
    host_gfx_stats.calls[call]++;
    return HOST_OK;
}

HostObject *host_new(uint32_t kind)
{
    auto *object = new HostObject;
    object->kind = kind;
    host_gfx_stats.live_objects++;
    return object;
}

bool host_is(HostObject *object, uint32_t kind)
{
    return object && object->kind == kind;
}

uint32_t host_bytes(uint32_t bpp)
{
    return bpp == 16 ? 2u : 4u;
}

HostRect host_full_rect()
{
    return HostRect{0, 0, static_cast<int32_t>(host_display.width),
                    static_cast<int32_t>(host_display.height)};
}

HostRect host_clip(const HostRect &r, const HostRect &bounds)
{
    HostRect c = {std::max(r.left, bounds.left), std::max(r.top, bounds.top),
                  std::min(r.right, bounds.right), std::min(r.bottom, bounds.bottom)};
    if (c.right < c.left)
        c.right = c.left;
    if (c.bottom < c.top)
        c.bottom = c.top;
    return c;
}

void host_grow_dirty(const HostRect &r)
{
    HostRect &d = host_display.gl_dirty;
    if (!host_display.gl_ahead) {
        d = r;
    } else {
        d.left = std::min(d.left, r.left);
        d.top = std::min(d.top, r.top);
        d.right = std::max(d.right, r.right);
        d.bottom = std::max(d.bottom, r.bottom);
    }
    host_display.gl_ahead = true;
}

HostRect host_viewport_rect()
{
    const HostViewport &v = host_display.viewport;
    HostRect r = {static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
                  static_cast<int32_t>(v.x + v.width), static_cast<int32_t>(v.y + v.height)};
    return host_clip(r, host_full_rect());
}

// The blank mark of the lazy image: a 32-bit word whose alpha byte no colour of the game carries
// (its colours are 0x00RRGGBB or opaque). A 2-D write is found by differing from it.
constexpr uint32_t HOST_BLANK = 0xA53C96E1u;

size_t host_row_bytes()
{
    return static_cast<size_t>(host_display.width) * host_bytes(host_display.bpp);
}

void host_widen_marked(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    for (int32_t y = top; y < bottom; ++y) {
        int32_t &l = host_display.marked_left[y], &r = host_display.marked_right[y];
        if (l >= r) {
            l = left;
            r = right;
        } else {
            l = std::min(l, left);
            r = std::max(r, right);
        }
    }
}

// Lazy reads: what GL drew over the rectangle is not fetched; the image and its synced copy get
// the blank mark there instead, so that any later 2-D write shows as a difference. Only the
// columns that may hold something else are touched, which keeps a whole-screen 3-D frame cheap.
void host_blank_rect(const HostRect &r)
{
    uint32_t *image = reinterpret_cast<uint32_t *>(host_display.image.data());
    uint32_t *synced = reinterpret_cast<uint32_t *>(host_display.synced.data());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        int32_t &l = host_display.marked_left[y], &rt = host_display.marked_right[y];
        int32_t x0 = std::max(l, r.left), x1 = std::min(rt, r.right);
        if (x0 >= x1)
            continue;
        size_t at = static_cast<size_t>(y) * host_display.width;
        std::fill(image + at + x0, image + at + x1, HOST_BLANK);
        std::fill(synced + at + x0, synced + at + x1, HOST_BLANK);
        if (x0 <= l && x1 >= rt)
            l = rt = 0; // the whole marked span went blank
        else if (x0 <= l)
            l = x1;
        else if (x1 >= rt)
            rt = x0;
    }
}

// Reads the GL picture of a rectangle into the image and its synced copy.
void host_read_rect(const HostRect &r)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    hostn_gfx_read_image(r);
    host_gfx_stats.read_backs++;
    host_gfx_stats.pixels_read_back +=
        static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
    size_t row = host_row_bytes(), bytes = host_bytes(host_display.bpp);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        size_t at = y * row + r.left * bytes;
        std::memcpy(host_display.synced.data() + at, host_display.image.data() + at,
                    (r.right - r.left) * bytes);
    }
    if (host_display.lazy_reads)
        host_widen_marked(r.top, r.bottom, r.left, r.right);
    else if (r.left == 0 && r.top == 0 && r.right == static_cast<int32_t>(host_display.width) &&
             r.bottom == static_cast<int32_t>(host_display.height))
        host_display.image_exact = true;
}

// Before the CPU touches the image after GL drew: the part GL touched is read back, or with lazy
// reads only blanked (a reader asks for its rectangle with host_surface_fetch_rect).
void host_sync_for_cpu()
{
    if (!host_display.gl_ahead)
        return;
    HostRect r = host_clip(host_display.gl_dirty, host_full_rect());
    host_display.gl_ahead = false;
    if (host_display.lazy_reads)
        host_blank_rect(r);
    else
        host_read_rect(r);
}

// One row's mask: 255 where the pixels differ. The written span is found from both ends first, so
// that the per-pixel pass runs without branches over the span alone (a window's row is mostly
// unwritten on either side), where the compiler makes it wide.
template <typename Pixel>
void host_mask_row(const Pixel *pa, const Pixel *pb, int32_t w, uint8_t *m, int32_t *left,
                   int32_t *right)
{
    int32_t l = 0, r = w;
    while (l < w && pa[l] == pb[l])
        ++l;
    while (r > l && pa[r - 1] == pb[r - 1])
        --r;
    std::fill(m, m + l, 0);
    for (int32_t x = l; x < r; ++x)
        m[x] = static_cast<uint8_t>(-static_cast<int>(pa[x] != pb[x]));
    std::fill(m + r, m + w, 0);
    *left = l < r ? l : w;
    *right = l < r ? r : 0;
}

// The written pixels of rows [top, bottom) into the mask; their column bounds into *left, *right.
void host_mask_rows(int32_t top, int32_t bottom, bool all, int32_t *left, int32_t *right)
{
    const int32_t w = static_cast<int32_t>(host_display.width);
    const size_t row = host_row_bytes();
    *left = w;
    *right = 0;
    for (int32_t y = top; y < bottom; ++y) {
        uint8_t *m = host_display.mask.data() + static_cast<size_t>(y) * w;
        const uint8_t *a = host_display.image.data() + y * row;
        const uint8_t *b = host_display.synced.data() + y * row;
        int32_t l = w, r = 0;
        if (all) {
            std::fill(m, m + w, 255);
            l = 0;
            r = w;
        } else if (host_display.bpp == 16) {
            host_mask_row(reinterpret_cast<const uint16_t *>(a), reinterpret_cast<const uint16_t *>(b),
                          w, m, &l, &r);
        } else {
            host_mask_row(reinterpret_cast<const uint32_t *>(a), reinterpret_cast<const uint32_t *>(b),
                          w, m, &l, &r);
        }
        if (l < r && host_display.lazy_reads)
            host_widen_marked(y, y + 1, l, r);
        *left = std::min(*left, l);
        *right = std::max(*right, r);
    }
}

// Whether a row of the image still equals its synced copy. With lazy reads a row with no marked
// span is blank in the synced copy, so the image row alone is read, against the mark: the test
// runs over the whole image at every sync, and half the memory it reads is most of its cost.
bool host_row_unchanged(int32_t y, const uint8_t *image_row, const uint8_t *synced_row, size_t row)
{
    if (!host_display.lazy_reads || host_display.marked_left[y] < host_display.marked_right[y])
        return std::memcmp(image_row, synced_row, row) == 0;
    const uint32_t *p = reinterpret_cast<const uint32_t *>(image_row);
    uint32_t differ = 0;
    for (size_t x = 0, n = row / 4; x < n; ++x)
        differ |= p[x] ^ HOST_BLANK;
    return differ == 0;
}

// Draws the pixels the CPU wrote over the GL picture before GL draws, clears or flips: only the
// runs of rows that differ from the last sync, and within them only the written pixels, so that
// a 3-D draw after a 2-D write still covers it and GL's picture between the writes stays as
// drawn. Windows and panes switch between 2-D and 3-D many times a frame, and whole-screen
// copies would eat the frame under a software GL.
void host_sync_for_gl()
{
    if (!host_display.cpu_ahead)
        return;
    host_display.cpu_ahead = false;
    host_gfx_stats.uploads++;
    if (!host_gfx_drawing())
        host_display.image_exact = false; // GL is not given what the image holds
    const size_t row = host_row_bytes();
    const uint8_t *image = host_display.image.data();
    uint8_t *synced = host_display.synced.data();
    const int32_t height = static_cast<int32_t>(host_display.height);
    const bool all = !host_display.synced_valid;
    constexpr int32_t join_gap = 16; // runs this close are moved as one
    int32_t run_start = -1, last_dirty = -1;
    auto flush = [&]() {
        if (run_start < 0)
            return;
        HostRect r = {0, run_start, 0, last_dirty + 1};
        host_mask_rows(r.top, r.bottom, all, &r.left, &r.right);
        if (r.right > r.left)
            hostn_gfx_draw_image(r);
        host_gfx_stats.rows_uploaded += static_cast<uint32_t>(r.bottom - r.top);
        host_gfx_stats.row_runs_uploaded++;
        std::memcpy(synced + run_start * row, image + run_start * row,
                    static_cast<size_t>(r.bottom - r.top) * row);
        run_start = -1;
    };
    if (all) {
        run_start = 0;
        last_dirty = height - 1;
        flush();
        host_display.synced_valid = true;
        host_display.image_exact = host_gfx_drawing(); // GL got the whole image
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        if (host_row_unchanged(y, image + y * row, synced + y * row, row))
            continue;
        if (run_start >= 0 && y - last_dirty > join_gap)
            flush();
        if (run_start < 0)
            run_start = y;
        last_dirty = y;
    }
    flush();
}

// Forgets the 2-D writes not yet drawn over GL, for a GL operation that covers the whole picture:
// the image goes back to what it held at the last sync.
void host_drop_pending()
{
    if (!host_display.cpu_ahead)
        return;
    host_display.cpu_ahead = false;
    const size_t row = host_row_bytes();
    uint8_t *image = host_display.image.data();
    const uint8_t *synced = host_display.synced.data();
    if (!host_display.synced_valid) {
        // The image was filled whole: nothing of it reached GL, and GL's picture is replaced.
        host_display.synced_valid = true;
        if (host_display.lazy_reads)
            host_widen_marked(0, static_cast<int32_t>(host_display.height), 0,
                              static_cast<int32_t>(host_display.width));
        std::memcpy(host_display.synced.data(), image, host_display.image.size());
        return;
    }
    for (size_t y = 0; y < host_display.height; ++y)
        if (std::memcmp(image + y * row, synced + y * row, row) != 0)
            std::memcpy(image + y * row, synced + y * row, row);
}

// Brings a rectangle of the image up to the picture: pending 2-D writes go to GL first, then
// GL's pixels of the rectangle come back (without lazy reads the whole part GL touched does).
void host_fetch_rect(const HostRect &rect)
{
    host_sync_for_gl();
    HostRect r = host_clip(rect, host_full_rect());
    host_sync_for_cpu();
    if (host_display.lazy_reads)
        host_read_rect(r);
}

void host_make_pixel_format(HostPixelFormat *pf, uint32_t bpp)
{
    *pf = HostPixelFormat{};
    pf->size = 32;
    pf->flags = HOST_PF_RGB;
    pf->bit_count = bpp;
    if (bpp == 16) {
        pf->r_mask = 0xF800;
        pf->g_mask = 0x07E0;
        pf->b_mask = 0x001F;
    } else {
        pf->r_mask = 0xFF0000;
        pf->g_mask = 0xFF00;
        pf->b_mask = 0xFF;
    }
}

} // namespace

/* ---- test controls ---- */

/*
==================
host_gfx_fail_call

Tests make the next calls of a kind fail with their chosen code.
==================
*/
void host_gfx_fail_call(HostGfxCall call, HostResult code, int times)
{
    host_fail_rules[call] = FailRule{code, times};
}

void (*host_gfx_draw_observer)() = nullptr;

static bool host_gfx_drawing_on = true;

void host_gfx_set_drawing(bool on)
{
    if (on != host_gfx_drawing_on)
        host_display.image_exact = host_display.front_known = false;
    host_gfx_drawing_on = on;
}

bool host_gfx_drawing()
{
    return host_gfx_drawing_on;
}

/*
==================
host_gfx_reset_test_controls

Forgets the test failures, counters, mode table and memory size; objects stay.
==================
*/
void host_gfx_reset_test_controls()
{
    for (auto &rule : host_fail_rules)
        rule = FailRule{};
    uint32_t live = host_gfx_stats.live_objects;
    host_gfx_stats = HostGfxStats{};
    host_gfx_stats.live_objects = live;
    delete host_test_modes_ptr;
    host_test_modes_ptr = nullptr;
    host_test_modes_set = false;
    host_test_vidmem_set = false;
    host_gfx_draw_observer = nullptr;
}

/*
==================
host_gfx_set_test_modes

Replaces the back-end's mode table, for tests.
==================
*/
void host_gfx_set_test_modes(const uint32_t (*modes)[4], int count)
{
    delete host_test_modes_ptr;
    host_test_modes_ptr = new std::vector<std::array<uint32_t, 4>>;
    for (int i = 0; i < count; ++i)
        host_test_modes_ptr->push_back({modes[i][0], modes[i][1], modes[i][2], modes[i][3]});
    host_test_modes_set = true;
}

/*
==================
host_gfx_set_test_video_memory

Replaces the reported video memory, for tests.
==================
*/
void host_gfx_set_test_video_memory(uint32_t bytes)
{
    host_test_vidmem = bytes;
    host_test_vidmem_set = true;
}

/*
==================
host_gfx_image

The 2-D image as it stands, for tests; null before a flip chain exists.
==================
*/
const void *host_gfx_image(uint32_t *width, uint32_t *height, uint32_t *bpp)
{
    if (width)
        *width = host_display.width;
    if (height)
        *height = host_display.height;
    if (bpp)
        *bpp = host_display.bpp;
    return host_display.image.empty() ? nullptr : host_display.image.data();
}

/*
==================
host_gfx_read_back_buffer

The whole back picture as 0x00RRGGBB, after any pending 2-D image went over it.
==================
*/
int host_gfx_read_back_buffer(uint32_t *pixels, uint32_t width, uint32_t height)
{
    if (host_display.image.empty() || width != host_display.width || height != host_display.height)
        return 0;
    if (host_display.lazy_reads) {
        host_fetch_rect(host_full_rect());
    } else {
        host_sync_for_gl();
        host_display.gl_dirty = host_full_rect();
        host_display.gl_ahead = true;
        host_sync_for_cpu();
    }
    for (uint32_t i = 0; i < width * height; ++i) {
        if (host_display.bpp == 16) {
            uint16_t p;
            std::memcpy(&p, host_display.image.data() + i * 2, 2);
            pixels[i] = (((p >> 11) & 31u) << 19) | (((p >> 5) & 63u) << 10) | ((p & 31u) << 3);
        } else {
            std::memcpy(&pixels[i], host_display.image.data() + i * 4, 4);
            pixels[i] &= 0xFFFFFFu;
        }
    }
    return 1;
}

/*
==================
host_gfx_read_cube_face

A cube face's memory image, row 0 first, as 0x00RRGGBB.
==================
*/
int host_gfx_read_cube_face(HostObject *face, uint32_t *pixels, uint32_t width, uint32_t height)
{
    if (!host_is(face, HOST_OBJ_SURFACE) || face->role != HOST_SURF_CUBE_FACE || !face->cube ||
        !pixels || width != face->width || height != face->height)
        return 0;
    return hostn_gfx_read_face(face, pixels);
}

/*
==================
host_gfx_read_window

What the last flip showed, as 0x00RRGGBB.
==================
*/
int host_gfx_read_window(uint32_t *pixels, uint32_t width, uint32_t height)
{
    return hostn_gfx_read_window(pixels, width, height);
}

/* ---- vertex layouts ---- */

/*
==================
host_vertex_layout

Offsets and stride of a vertex format.
==================
*/
HostVertexLayout host_vertex_layout(uint32_t fvf)
{
    HostVertexLayout l = {0, -1, -1, -1, -1, false, 0, -1, 0, {}, {}};
    const uint32_t position = fvf & HOST_FVF_POSITION_MASK;
    if (position == HOST_FVF_XYZRHW) {
        l.pretransformed = true;
        l.stride = 16;
    } else {
        l.stride = 12;
        if (position >= HOST_FVF_XYZB1) {
            l.weights = (position - HOST_FVF_XYZRHW) / 2;
            l.weight = 12;
            l.stride += 4 * l.weights;
        }
    }
    if (fvf & HOST_FVF_RESERVED1)
        l.stride += 4;
    if (fvf & HOST_FVF_NORMAL) {
        l.normal = static_cast<int32_t>(l.stride);
        l.stride += 12;
    }
    if (fvf & HOST_FVF_DIFFUSE) {
        l.diffuse = static_cast<int32_t>(l.stride);
        l.stride += 4;
    }
    if (fvf & HOST_FVF_SPECULAR) {
        l.specular = static_cast<int32_t>(l.stride);
        l.stride += 4;
    }
    // Each set's size sits in two bits from bit 16: 0 two floats, 1 three, 2 four, 3 one.
    static const int32_t set_floats[4] = {2, 3, 4, 1};
    l.tex_sets = std::min((fvf >> 8) & 0xFu, 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        l.tex_offset[i] = -1;
        l.tex_size[i] = 0;
        if (i >= l.tex_sets)
            continue;
        l.tex_offset[i] = static_cast<int32_t>(l.stride);
        l.tex_size[i] = set_floats[(fvf >> (16 + 2 * i)) & 3];
        l.stride += 4 * static_cast<uint32_t>(l.tex_size[i]);
    }
    if (l.tex_sets)
        l.tex = l.tex_offset[0];
    return l;
}

namespace {

// a x b of two row-vector matrices.
void host_matrix_multiply(const float a[16], const float b[16], float out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] +
                             a[r * 4 + 3] * b[12 + c];
}

// The inverse transpose of a matrix's upper 3 x 3, the transform of normals; a singular one is
// left as it is (its normals are meaningless either way).
void host_normal_matrix(const float m[16], float out[9])
{
    const float a = m[0], b = m[1], c = m[2], d = m[4], e = m[5], f = m[6], g = m[8], h = m[9],
                i = m[10];
    const float co[9] = {e * i - f * h, f * g - d * i, d * h - e * g,
                         c * h - b * i, a * i - c * g, b * g - a * h,
                         b * f - c * e, c * d - a * f, a * e - b * d};
    const float det = a * co[0] + b * co[1] + c * co[2];
    if (det == 0.0f) {
        const float same[9] = {a, b, c, d, e, f, g, h, i};
        std::memcpy(out, same, sizeof same);
        return;
    }
    // (M^-1)^T = cofactors / det, laid out so that a row vector n x out is the transformed normal.
    for (int k = 0; k < 9; ++k)
        out[k] = co[k] / det;
}

} // namespace

/*
==================
host_vertex_blend

Positions and normals of one-weight blended vertices, in eye space.
==================
*/
void host_vertex_blend(const uint8_t *src, uint8_t *dst, uint32_t count, const HostVertexLayout &l,
                       const float world[16], const float world1[16], const float view[16])
{
    float m0[16], m1[16], n0[9], n1[9];
    host_matrix_multiply(world, view, m0);
    host_matrix_multiply(world1, view, m1);
    host_normal_matrix(m0, n0);
    host_normal_matrix(m1, n1);
    const size_t stride = l.stride;
    if (count == 0)
        return;
    std::memcpy(dst, src, stride * count);
    if (l.weight < 0)
        return;
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t *v = src + k * stride;
        uint8_t *out = dst + k * stride;
        float p[3], w;
        std::memcpy(p, v, 12);
        std::memcpy(&w, v + l.weight, 4);
        const float u = 1.0f - w;
        float q[3];
        for (int c = 0; c < 3; ++c)
            q[c] = w * (p[0] * m0[c] + p[1] * m0[4 + c] + p[2] * m0[8 + c] + m0[12 + c]) +
                   u * (p[0] * m1[c] + p[1] * m1[4 + c] + p[2] * m1[8 + c] + m1[12 + c]);
        std::memcpy(out, q, 12);
        if (l.normal < 0)
            continue;
        float n[3];
        std::memcpy(n, v + l.normal, 12);
        for (int c = 0; c < 3; ++c)
            q[c] = w * (n[0] * n0[c] + n[1] * n0[3 + c] + n[2] * n0[6 + c]) +
                   u * (n[0] * n1[c] + n[1] * n1[3 + c] + n[2] * n1[6 + c]);
        std::memcpy(out + l.normal, q, 12);
    }
}

/* ---- objects ---- */

/*
==================
host_release

Drops one reference; at zero the object goes, a primary surface with its flip chain.
==================
*/
uint32_t host_release(HostObject *object)
{
    if (!object)
        return 0;
    if (--object->refs > 0)
        return object->refs;
    if (object->kind == HOST_OBJ_SURFACE) {
        if (object->role == HOST_SURF_PRIMARY) {
            // The flip chain goes with its primary; a back buffer still held keeps its record.
            if (object->attached)
                host_release(object->attached);
            hostn_gfx_destroy_chain();
            host_display.primary = nullptr;
        } else if (object->role == HOST_SURF_BACK) {
            if (object->attached)
                host_release(object->attached);
            host_display.back = nullptr;
        } else if (object->role == HOST_SURF_Z) {
            hostn_gfx_destroy_depth(object->native);
            object->native = 0; // a depth handle, not a texture
        } else if (object->role == HOST_SURF_CUBE_FACE) {
            if (host_display.target == object) {
                host_display.target = nullptr;
                hostn_gfx_set_target(nullptr);
            }
            if (object->attached)
                host_release(object->attached);
            // The cube holds its other faces; a face the caller still holds outlives it unbound.
            if (object->cube == object)
                for (int i = 1; i < 6; ++i)
                    if (HostObject *face = object->faces[i]) {
                        face->cube = nullptr;
                        host_release(face);
                    }
        }
    }
    hostn_gfx_release_native(object);
    host_gfx_stats.live_objects--;
    delete object;
    return 0;
}

/* ---- DirectDraw ---- */

/*
==================
host_dd_create

The DirectDraw-shaped object over the window's GL context.
==================
*/
HostResult host_dd_create(HostObject **dd)
{
    *dd = nullptr;
    if (HostResult r = host_gate(HOST_CALL_DD_CREATE))
        return r;
    *dd = host_new(HOST_OBJ_DDRAW);
    return HOST_OK;
}

/*
==================
host_dd_get_available_vid_mem

The video memory the renderer reports (or the test's figure), in bytes.
==================
*/
HostResult host_dd_get_available_vid_mem(HostObject *dd, uint32_t, uint32_t *total,
                                         uint32_t *free_bytes)
{
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_VID_MEM))
        return r;
    uint32_t bytes = host_test_vidmem_set ? host_test_vidmem : hostn_gfx_video_memory();
    if (total)
        *total = bytes;
    if (free_bytes)
        *free_bytes = bytes;
    return HOST_OK;
}

/*
==================
host_dd_get_caps

Driver capabilities: size 380 and the video memory, everything else 0.
==================
*/
HostResult host_dd_get_caps(HostObject *dd, HostDDCaps *driver, HostDDCaps *emulation)
{
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    uint32_t bytes = host_test_vidmem_set ? host_test_vidmem : hostn_gfx_video_memory();
    for (HostDDCaps *caps : {driver, emulation}) {
        if (!caps)
            continue;
        *caps = HostDDCaps{};
        caps->dwSize = 380;
    }
    if (driver) {
        driver->dwVidMemTotal = bytes;
        driver->dwVidMemFree = bytes;
    }
    return HOST_OK;
}

/*
==================
host_dd_enum_display_modes

Offers every display mode to the callback, each with its surface description.
==================
*/
HostResult host_dd_enum_display_modes(HostObject *dd, uint32_t, HostModeCallback callback,
                                      void *context)
{
    if (!host_is(dd, HOST_OBJ_DDRAW) || !callback)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_ENUM_MODES))
        return r;
    std::vector<std::array<uint32_t, 4>> modes;
    if (host_test_modes_set) {
        modes = *host_test_modes_ptr;
    } else {
        uint32_t raw[256][4];
        int n = hostn_gfx_modes(raw, 256);
        for (int i = 0; i < n; ++i)
            modes.push_back({raw[i][0], raw[i][1], raw[i][2], raw[i][3]});
    }
    for (const auto &m : modes) {
        HostSurfaceDesc desc = {};
        desc.size = 124;
        desc.flags = HOST_SD_WIDTH | HOST_SD_HEIGHT | HOST_SD_PIXELFORMAT | HOST_SD_PITCH;
        desc.width = m[0];
        desc.height = m[1];
        host_make_pixel_format(&desc.pixel_format, m[2]);
        desc.pixel_format.a_mask = m[3] ? ((1u << m[3]) - 1u) << (32 - m[3]) : 0;
        desc.pitch = static_cast<int32_t>(m[0] * host_bytes(m[2]));
        if (!callback(&desc, context))
            break;
    }
    return HOST_OK;
}

/*
==================
host_dd_test_cooperative_level

Always ready here, unless a test says otherwise.
==================
*/
HostResult host_dd_test_cooperative_level(HostObject *dd)
{
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    return host_gate(HOST_CALL_TEST_COOP);
}

/*
==================
host_dd_set_cooperative_level

Accepted with no effect: the window is the program's own.
==================
*/
HostResult host_dd_set_cooperative_level(HostObject *dd, uint32_t)
{
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    return host_gate(HOST_CALL_SET_COOP);
}

/*
==================
host_dd_set_display_mode

Sizes the window to the mode (full screen unless windowed); bpp picks the 2-D image format.
==================
*/
HostResult host_dd_set_display_mode(HostObject *dd, uint32_t width, uint32_t height, uint32_t bpp,
                                    uint32_t, uint32_t)
{
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_SET_MODE))
        return r;
    if (width == 0 || height == 0 || (bpp != 16 && bpp != 32) || width > 16384 || height > 16384)
        return HOST_E_INVALID;
    if (!hostn_gfx_set_mode(width, height, bpp))
        return HOST_E_FAIL;
    host_display.width = width;
    host_display.height = height;
    host_display.bpp = bpp;
    return HOST_OK;
}

static HostResult host_create_chain(const HostSurfaceDesc *desc, HostObject **out)
{
    if (HostResult r = host_gate(HOST_CALL_CREATE_PRIMARY))
        return r;
    if (host_display.width == 0 || host_display.primary)
        return HOST_E_FAIL;
    if (!hostn_gfx_create_chain(host_display.width, host_display.height))
        return HOST_E_FAIL;
    uint32_t bytes = host_bytes(host_display.bpp);
    host_display.image.assign(static_cast<size_t>(host_display.width) * host_display.height * bytes,
                              0);
    host_display.synced.assign(host_display.image.size(), 0);
    host_display.mask.assign(static_cast<size_t>(host_display.width) * host_display.height, 0);
    host_display.marked_left.assign(host_display.height, 0);
    host_display.marked_right.assign(host_display.height, 0);
    host_display.lazy_reads = hostn_gfx_reads_lazily(host_display.bpp) != 0;
    host_display.synced_valid = false;
    host_display.image_exact = host_display.front_known = false;
    host_display.gl_ahead = false;
    host_display.cpu_ahead = false;
    if (host_display.lazy_reads) {
        // Nothing is known of GL's picture yet: blank everywhere, the reference of every write.
        uint32_t *image = reinterpret_cast<uint32_t *>(host_display.image.data());
        std::fill(image, image + host_display.image.size() / 4, HOST_BLANK);
        host_display.synced = host_display.image;
        host_display.synced_valid = true;
    }
    host_display.viewport = HostViewport{0, 0, host_display.width, host_display.height, 0, 1};
    HostObject *front = host_new(HOST_OBJ_SURFACE);
    HostObject *back = host_new(HOST_OBJ_SURFACE);
    for (HostObject *s : {front, back}) {
        s->width = host_display.width;
        s->height = host_display.height;
        s->bpp = host_display.bpp;
        s->pitch = host_display.width * bytes;
        host_make_pixel_format(&s->format, host_display.bpp);
    }
    front->role = HOST_SURF_PRIMARY;
    front->caps = desc->caps;
    back->role = HOST_SURF_BACK;
    back->caps = HOST_CAPS_BACKBUFFER | HOST_CAPS_3DDEVICE | HOST_CAPS_VIDEOMEMORY | HOST_CAPS_FLIP;
    front->attached = back;
    host_display.primary = front;
    host_display.back = back;
    *out = front;
    return HOST_OK;
}

static HostResult host_create_zbuffer(const HostSurfaceDesc *desc, HostObject **out)
{
    if (HostResult r = host_gate(HOST_CALL_CREATE_ZBUFFER))
        return r;
    uint32_t depth = desc->pixel_format.bit_count;
    if (depth != 16 && depth != 24 && depth != 32)
        return HOST_E_INVALID;
    uint32_t native = hostn_gfx_create_depth(desc->width, desc->height);
    if (!native)
        return HOST_E_FAIL;
    HostObject *z = host_new(HOST_OBJ_SURFACE);
    z->role = HOST_SURF_Z;
    z->native = native;
    z->width = desc->width;
    z->height = desc->height;
    z->bpp = depth;
    z->caps = desc->caps;
    z->format = desc->pixel_format;
    *out = z;
    return HOST_OK;
}

// A cube map of six square faces drawn into by GL; the +X face is the cube and holds the others.
static HostResult host_create_cube(const HostSurfaceDesc *desc, HostObject **out)
{
    if (HostResult r = host_gate(HOST_CALL_CREATE_SURFACE))
        return r;
    uint32_t bpp = desc->pixel_format.bit_count;
    if (desc->width == 0 || desc->width > 4096 || desc->height != desc->width ||
        (bpp != 16 && bpp != 32) || (desc->caps2 & HOST_CAPS2_CUBEMAP_ALLFACES) != HOST_CAPS2_CUBEMAP_ALLFACES)
        return HOST_E_INVALID;
    HostObject *faces[6];
    for (uint32_t i = 0; i < 6; ++i) {
        HostObject *f = host_new(HOST_OBJ_SURFACE);
        f->role = HOST_SURF_CUBE_FACE;
        f->width = desc->width;
        f->height = desc->height;
        f->bpp = bpp;
        f->caps = desc->caps;
        f->caps2 = HOST_CAPS2_CUBEMAP | (HOST_CAPS2_CUBEMAP_POSITIVEX << i);
        f->format = desc->pixel_format;
        f->face = i;
        faces[i] = f;
    }
    HostObject *cube = faces[0];
    for (uint32_t i = 0; i < 6; ++i) {
        faces[i]->cube = cube;
        cube->faces[i] = faces[i];
    }
    if (!hostn_gfx_create_cube(cube)) {
        host_release(cube);
        return HOST_E_FAIL;
    }
    *out = cube;
    return HOST_OK;
}

/*
==================
host_dd_create_surface

A primary surface with its back buffer, a Z buffer, a cube map, or a texture with its CPU shadow.
==================
*/
HostResult host_dd_create_surface(HostObject *dd, const HostSurfaceDesc *desc, HostObject **out)
{
    *out = nullptr;
    if (!host_is(dd, HOST_OBJ_DDRAW) || !desc)
        return HOST_E_INVALID;
    if (desc->caps & HOST_CAPS_PRIMARYSURFACE)
        return host_create_chain(desc, out);
    if (desc->caps & HOST_CAPS_ZBUFFER)
        return host_create_zbuffer(desc, out);
    if (desc->caps2 & HOST_CAPS2_CUBEMAP)
        return host_create_cube(desc, out);
    if (HostResult r = host_gate(HOST_CALL_CREATE_SURFACE))
        return r;
    uint32_t bpp = desc->pixel_format.bit_count;
    if (desc->width == 0 || desc->height == 0 || desc->width > 8192 || desc->height > 8192 ||
        (bpp != 16 && bpp != 32))
        return HOST_E_INVALID;
    HostObject *s = host_new(HOST_OBJ_SURFACE);
    s->role = HOST_SURF_TEXTURE;
    s->width = desc->width;
    s->height = desc->height;
    s->bpp = bpp;
    s->pitch = desc->width * host_bytes(bpp);
    s->caps = desc->caps;
    s->caps2 = desc->caps2;
    s->format = desc->pixel_format;
    s->pixels.assign_zeroed(static_cast<size_t>(s->pitch) * s->height);
    *out = s;
    return HOST_OK;
}

/*
==================
host_dd_create_palette

A palette handle; GL draws no palettes.
==================
*/
HostResult host_dd_create_palette(HostObject *dd, uint32_t, const uint8_t[256][4], HostObject **out)
{
    *out = nullptr;
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_CREATE_PALETTE))
        return r;
    *out = host_new(HOST_OBJ_PALETTE);
    return HOST_OK;
}

/*
==================
host_dd_create_clipper

A clipper handle; its clip list only keeps its bounds.
==================
*/
HostResult host_dd_create_clipper(HostObject *dd, uint32_t, HostObject **out)
{
    *out = nullptr;
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_CREATE_CLIPPER))
        return r;
    *out = host_new(HOST_OBJ_CLIPPER);
    return HOST_OK;
}

/*
==================
host_dd_wait_vertical_blank

Returns at once: the flip does the pacing.
==================
*/
HostResult host_dd_wait_vertical_blank(HostObject *dd, uint32_t)
{
    return host_is(dd, HOST_OBJ_DDRAW) ? HOST_OK : HOST_E_INVALID;
}

/*
==================
host_dd_query_direct3d

The Direct3D-shaped object.
==================
*/
HostResult host_dd_query_direct3d(HostObject *dd, HostObject **d3d)
{
    *d3d = nullptr;
    if (!host_is(dd, HOST_OBJ_DDRAW))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_QUERY_D3D))
        return r;
    *d3d = host_new(HOST_OBJ_D3D);
    return HOST_OK;
}

/*
==================
host_clipper_set_clip_list

Keeps the clip list's bounding rectangle.
==================
*/
HostResult host_clipper_set_clip_list(HostObject *clipper, const HostRect *bounds, const HostRect *,
                                      uint32_t, uint32_t)
{
    if (!host_is(clipper, HOST_OBJ_CLIPPER) || !bounds)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_SET_CLIP_LIST))
        return r;
    clipper->bounds = *bounds;
    return HOST_OK;
}

/*
==================
host_clipper_get_bounds

The clip list's bounding rectangle.
==================
*/
HostResult host_clipper_get_bounds(HostObject *clipper, HostRect *bounds)
{
    if (!host_is(clipper, HOST_OBJ_CLIPPER))
        return HOST_E_INVALID;
    *bounds = clipper->bounds;
    return HOST_OK;
}

/* ---- surfaces ---- */

/*
==================
host_surface_get_attached

The back buffer of a primary surface, or a face of a cube other than +X (the cube itself), with
a reference of its own.
==================
*/
HostResult host_surface_get_attached(HostObject *surface, uint32_t caps, HostObject **out)
{
    *out = nullptr;
    if (!host_is(surface, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_GET_ATTACHED))
        return r;
    if (surface->role == HOST_SURF_CUBE_FACE) {
        if (!(caps & HOST_CAPS2_CUBEMAP) || surface->cube != surface)
            return HOST_E_NOT_FOUND;
        for (uint32_t i = 1; i < 6; ++i)
            if ((caps & HOST_CAPS2_CUBEMAP_ALLFACES) == (HOST_CAPS2_CUBEMAP_POSITIVEX << i)) {
                surface->faces[i]->refs++;
                *out = surface->faces[i];
                return HOST_OK;
            }
        return HOST_E_NOT_FOUND;
    }
    if (!(caps & HOST_CAPS_BACKBUFFER) || surface->role != HOST_SURF_PRIMARY || !surface->attached)
        return HOST_E_NOT_FOUND;
    surface->attached->refs++;
    *out = surface->attached;
    return HOST_OK;
}

/*
==================
host_surface_add_attached

Attaches a Z buffer; on the back buffer it becomes the depth of both FBOs, on a cube face the
depth drawn with that face.
==================
*/
HostResult host_surface_add_attached(HostObject *surface, HostObject *attach)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || !host_is(attach, HOST_OBJ_SURFACE) ||
        attach->role != HOST_SURF_Z)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_ADD_ATTACHED))
        return r;
    if (surface->role == HOST_SURF_BACK || surface->role == HOST_SURF_CUBE_FACE) {
        if (surface->attached)
            return HOST_E_FAIL;
        if (surface->role == HOST_SURF_BACK)
            hostn_gfx_attach_depth(attach->native);
    }
    attach->refs++;
    surface->attached = attach;
    return HOST_OK;
}

/*
==================
host_surface_get_desc

Size, pitch, capabilities and pixel format of a surface.
==================
*/
HostResult host_surface_get_desc(HostObject *surface, HostSurfaceDesc *desc)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || !desc)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_GET_DESC))
        return r;
    uint32_t size = desc->size;
    *desc = HostSurfaceDesc{};
    desc->size = size;
    desc->flags = HOST_SD_CAPS | HOST_SD_WIDTH | HOST_SD_HEIGHT | HOST_SD_PITCH | HOST_SD_PIXELFORMAT;
    desc->width = surface->width;
    desc->height = surface->height;
    desc->pitch = static_cast<int32_t>(surface->pitch);
    desc->caps = surface->caps;
    desc->caps2 = surface->caps2;
    desc->pixel_format = surface->format;
    return HOST_OK;
}

/*
==================
host_surface_lock

The pixels of the back buffer (brought up to the GL picture first) or of a texture.
==================
*/
HostResult host_surface_lock(HostObject *surface, HostSurfaceDesc *desc, uint32_t)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || !desc)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_LOCK))
        return r;
    if (surface->locked)
        return HOST_E_FAIL;
    void *pixels = nullptr;
    if (surface->role == HOST_SURF_BACK) {
        host_sync_for_cpu();
        pixels = host_display.image.data();
    } else if (surface->role == HOST_SURF_TEXTURE) {
        hostn_gfx_fetch_texture(surface);
        pixels = surface->pixels.data();
    } else {
        return HOST_E_UNSUPPORTED;
    }
    surface->locked = true;
    uint32_t size = desc->size;
    *desc = HostSurfaceDesc{};
    desc->size = size;
    desc->flags = HOST_SD_WIDTH | HOST_SD_HEIGHT | HOST_SD_PITCH | HOST_SD_PIXELFORMAT;
    desc->width = surface->width;
    desc->height = surface->height;
    desc->pitch = static_cast<int32_t>(surface->pitch);
    desc->pixel_format = surface->format;
    desc->surface = pixels;
    return HOST_OK;
}

/*
==================
host_surface_unlock

Ends a lock; what was written reaches GL at its next draw, clear or flip.
==================
*/
HostResult host_surface_unlock(HostObject *surface)
{
    if (!host_is(surface, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_UNLOCK))
        return r;
    if (!surface->locked)
        return HOST_E_FAIL;
    surface->locked = false;
    if (surface->role == HOST_SURF_BACK)
        host_display.cpu_ahead = true;
    else
        surface->native_dirty = surface->keyed_dirty = true;
    return HOST_OK;
}

static void host_fill_pixels(uint8_t *base, uint32_t pitch, uint32_t bpp, const HostRect &r,
                             uint32_t colour)
{
    for (int32_t y = r.top; y < r.bottom; ++y) {
        uint8_t *row = base + static_cast<size_t>(y) * pitch;
        for (int32_t x = r.left; x < r.right; ++x) {
            if (bpp == 16) {
                uint16_t v = static_cast<uint16_t>(colour);
                std::memcpy(row + x * 2, &v, 2);
            } else {
                std::memcpy(row + x * 4, &colour, 4);
            }
        }
    }
}

/*
==================
host_surface_fill

A colour fill of a rectangle (all of it when null).
==================
*/
HostResult host_surface_fill(HostObject *surface, const HostRect *rect, uint32_t colour)
{
    if (!host_is(surface, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_FILL))
        return r;
    HostRect bounds = {0, 0, static_cast<int32_t>(surface->width),
                       static_cast<int32_t>(surface->height)};
    HostRect r = rect ? host_clip(*rect, bounds) : bounds;
    if (surface->role == HOST_SURF_BACK) {
        bool whole = r.left == 0 && r.top == 0 && r.right == bounds.right && r.bottom == bounds.bottom;
        if (whole && host_display.gl_ahead) {
            // Nothing GL drew survives the fill, but GL's picture is no longer the one last synced.
            host_display.gl_ahead = false;
            host_display.synced_valid = false;
        }
        else
            host_sync_for_cpu();
        host_fill_pixels(host_display.image.data(), surface->pitch, surface->bpp, r, colour);
        if (host_display.lazy_reads)
            host_widen_marked(r.top, r.bottom, r.left, r.right);
        host_display.cpu_ahead = true;
    } else if (surface->role == HOST_SURF_TEXTURE) {
        hostn_gfx_fetch_texture(surface);
        host_fill_pixels(surface->pixels.data(), surface->pitch, surface->bpp, r, colour);
        surface->native_dirty = surface->keyed_dirty = true;
    }
    return HOST_OK;
}

// Whether a rectangle lies wholly inside a surface.
static bool host_rect_inside(const HostRect &r, const HostObject *s)
{
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           static_cast<int64_t>(r.right) <= static_cast<int64_t>(s->width) &&
           static_cast<int64_t>(r.bottom) <= static_cast<int64_t>(s->height);
}

// A copy of the back picture into a texture kept inside GL where the back-end can and the
// rectangles lie whole in both surfaces (else the CPU's copy clips them pixel by pixel). Pending
// 2-D writes reach GL's picture first, as they would reach the image for the CPU's copy.
static bool host_blt_in_gl(HostObject *dest, const HostRect *dest_rect, HostObject *source,
                           const HostRect *source_rect)
{
    if (source->bpp != dest->bpp)
        return false;
    const HostRect sr = source_rect ? *source_rect : host_full_rect();
    const HostRect dr = dest_rect ? *dest_rect : sr;
    const int32_t w = std::min(sr.right - sr.left, dr.right - dr.left);
    const int32_t h = std::min(sr.bottom - sr.top, dr.bottom - dr.top);
    auto inside = [](int32_t x, int32_t y, int32_t w, int32_t h, const HostObject *s) {
        return x >= 0 && y >= 0 && static_cast<int64_t>(x) + w <= static_cast<int64_t>(s->width) &&
               static_cast<int64_t>(y) + h <= static_cast<int64_t>(s->height);
    };
    if (w <= 0 || h <= 0 || !inside(sr.left, sr.top, w, h, source) || !inside(dr.left, dr.top, w, h, dest))
        return false;
    host_sync_for_gl();
    return hostn_gfx_copy_back_to_texture(dest, sr.left, sr.top, dr.left, dr.top, w, h) != 0;
}

/*
==================
host_surface_blt

Copies the synced back picture into a texture, or the front picture into the back buffer.
==================
*/
HostResult host_surface_blt(HostObject *dest, const HostRect *dest_rect, HostObject *source,
                            const HostRect *source_rect)
{
    if (!host_is(dest, HOST_OBJ_SURFACE) || !host_is(source, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    if (source->role == HOST_SURF_PRIMARY && dest->role == HOST_SURF_BACK) {
        host_drop_pending(); // the whole back picture is replaced
        if (hostn_gfx_copy_front_to_back() && host_display.front_known) {
            host_display.image = host_display.front_image;
            host_display.synced = host_display.image;
            host_display.gl_ahead = false;
            host_display.image_exact = true;
            return HOST_OK;
        }
        host_display.gl_dirty = host_full_rect();
        host_display.gl_ahead = true;
        return HOST_OK;
    }
    if (dest->role != HOST_SURF_TEXTURE)
        return HOST_E_UNSUPPORTED;
    // A rectangle reaching past either surface is refused whole, never cut to fit: a caller that
    // asked for more than a surface holds (a display larger than the snapshot surface) must learn
    // that its copy failed rather than keep a part of the picture.
    const HostRect whole = {0, 0, static_cast<int32_t>(source->width), static_cast<int32_t>(source->height)};
    const HostRect &asked = source_rect ? *source_rect : whole;
    if (!host_rect_inside(asked, source) || !host_rect_inside(dest_rect ? *dest_rect : asked, dest))
        return HOST_E_INVALID_RECT;
    if (source->role == HOST_SURF_BACK && host_blt_in_gl(dest, dest_rect, source, source_rect))
        return HOST_OK;
    hostn_gfx_fetch_texture(dest);
    hostn_gfx_fetch_texture(source);
    const uint8_t *src_pixels;
    uint32_t src_pitch, src_w, src_h;
    if (source->role == HOST_SURF_BACK) {
        host_fetch_rect(source_rect ? *source_rect : host_full_rect());
        src_pixels = host_display.image.data();
        src_pitch = source->pitch;
    } else if (source->role == HOST_SURF_TEXTURE) {
        src_pixels = source->pixels.data();
        src_pitch = source->pitch;
    } else {
        return HOST_E_UNSUPPORTED;
    }
    if (source->bpp != dest->bpp)
        return HOST_E_UNSUPPORTED;
    src_w = source->width;
    src_h = source->height;
    HostRect sr = source_rect ? *source_rect
                              : HostRect{0, 0, static_cast<int32_t>(src_w), static_cast<int32_t>(src_h)};
    HostRect dr = dest_rect ? *dest_rect : sr;
    // Copies without stretching: the part both rectangles and both surfaces hold.
    int32_t w = std::min(sr.right - sr.left, dr.right - dr.left);
    int32_t h = std::min(sr.bottom - sr.top, dr.bottom - dr.top);
    uint32_t bytes = host_bytes(dest->bpp);
    for (int32_t y = 0; y < h; ++y) {
        int32_t sy = sr.top + y, dy = dr.top + y;
        if (sy < 0 || dy < 0 || sy >= static_cast<int32_t>(src_h) ||
            dy >= static_cast<int32_t>(dest->height))
            continue;
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = sr.left + x, dx = dr.left + x;
            if (sx < 0 || dx < 0 || sx >= static_cast<int32_t>(src_w) ||
                dx >= static_cast<int32_t>(dest->width))
                continue;
            std::memcpy(dest->pixels.data() + static_cast<size_t>(dy) * dest->pitch + dx * bytes,
                        src_pixels + static_cast<size_t>(sy) * src_pitch + sx * bytes, bytes);
        }
    }
    dest->native_dirty = dest->keyed_dirty = true;
    return HOST_OK;
}

// The pixel at an address, at 16 or 32 bits.
static uint32_t host_pixel_at(const uint8_t *at, uint32_t bpp)
{
    if (bpp == 16) {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, at, 4);
    return v;
}

/*
==================
host_surface_blt_fx

An image's texture surface into the back buffer: each destination pixel inside the back buffer
takes the source pixel its position scales to (nearest), unless keying leaves it out. The copy
goes into the 2-D image, so it reaches GL as the primitives' writes do.
==================
*/
HostResult host_surface_blt_fx(HostObject *dest, const HostRect *dest_rect, HostObject *source,
                               const HostRect *source_rect, uint32_t flags, uint32_t key)
{
    if (!host_is(dest, HOST_OBJ_SURFACE) || !host_is(source, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_BLT))
        return r;
    if (dest->role != HOST_SURF_BACK || source->role != HOST_SURF_TEXTURE || source->bpp != dest->bpp)
        return HOST_E_UNSUPPORTED;
    const HostRect whole_source = {0, 0, static_cast<int32_t>(source->width),
                                   static_cast<int32_t>(source->height)};
    const HostRect sr = source_rect ? *source_rect : whole_source;
    const HostRect dr = dest_rect ? *dest_rect : host_full_rect();
    const int64_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const int64_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || sr.left < 0 || sr.top < 0 ||
        sr.right > whole_source.right || sr.bottom > whole_source.bottom)
        return HOST_E_INVALID;
    bool keyed = false;
    if (flags & HOST_BLT_KEY_SRC_OVERRIDE) {
        keyed = true;
    } else if ((flags & HOST_BLT_KEY_SRC) && source->has_key) {
        keyed = true;
        key = source->key;
    }
    hostn_gfx_fetch_texture(source);
    host_sync_for_cpu();
    const HostRect c = host_clip(dr, host_full_rect());
    uint8_t *image = host_display.image.data();
    const uint32_t bytes = host_bytes(dest->bpp);
    for (int32_t y = c.top; y < c.bottom; ++y) {
        const int64_t sy = sr.top + (static_cast<int64_t>(y - dr.top) * sh) / dh;
        const uint8_t *src_row = source->pixels.data() + static_cast<size_t>(sy) * source->pitch;
        uint8_t *dst_row = image + static_cast<size_t>(y) * dest->pitch;
        for (int32_t x = c.left; x < c.right; ++x) {
            const int64_t sx = sr.left + (static_cast<int64_t>(x - dr.left) * sw) / dw;
            const uint8_t *from = src_row + static_cast<size_t>(sx) * bytes;
            if (keyed && host_pixel_at(from, dest->bpp) == key)
                continue;
            std::memcpy(dst_row + static_cast<size_t>(x) * bytes, from, bytes);
        }
    }
    if (c.right > c.left && c.bottom > c.top) {
        if (host_display.lazy_reads)
            host_widen_marked(c.top, c.bottom, c.left, c.right);
        host_display.cpu_ahead = true;
    }
    return HOST_OK;
}

/*
==================
host_surface_fetch_rect

Brings a rectangle of the back buffer's image up to the picture (pending 2-D writes included),
for code that reads the image before it writes. A lock alone leaves what GL drew unfetched: the
2-D primitives only write. What reads the back buffer, and so comes through here:
- copies out of it (host_surface_blt into a surface: the screen snapshot and the save thumbnail,
  platform/snap.cpp, which every later reader of those pictures goes through);
- the tests' host_gfx_read_back_buffer.
Checked to write only: every primitive of render_dd.cpp (boxes, lines, sprites, spheres, text),
the window drawing of win.cpp, win_draw.cpp, win_util.cpp (skin pieces, strips, bevels) and
win_gadget.cpp's owner drawing as the screens use it, the damage diagram of the ship renderer,
and platform/bmp.cpp, whose locks are of its own surfaces. Darkened areas are drawn by GL over
GL's picture and read nothing here.
==================
*/
HostResult host_surface_fetch_rect(HostObject *surface, const HostRect *rect)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || surface->role != HOST_SURF_BACK)
        return HOST_E_INVALID;
    host_fetch_rect(rect ? *rect : host_full_rect());
    return HOST_OK;
}

/*
==================
host_surface_flip

Shows the back picture; the back buffer then holds the former front picture, or, with
HOST_FLIP_DISCARD, whatever the display leaves there.
==================
*/
HostResult host_surface_flip(HostObject *surface, uint32_t flags)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || surface->role != HOST_SURF_PRIMARY)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_FLIP))
        return r;
    host_sync_for_gl();
    HostDisplay &d = host_display;
    // Exactly what the GL picture shown now holds, when no 3-D drew since the last sync.
    const bool exact = !d.lazy_reads && d.image_exact && d.synced_valid && !d.gl_ahead &&
                       host_gfx_drawing();
    const HostnFlipKept kept = hostn_gfx_flip((flags & HOST_FLIP_DISCARD) != 0);
    host_gfx_stats.flips++;
    if (exact && kept == HOSTN_FLIP_SHOWN_PICTURE) {
        d.front_image = d.image;
        d.front_known = true;
        return HOST_OK;
    }
    if (exact && kept == HOSTN_FLIP_FORMER_FRONT && d.front_known) {
        d.image.swap(d.front_image);
        d.synced = d.image;
        return HOST_OK;
    }
    d.front_known = exact && kept == HOSTN_FLIP_FORMER_FRONT;
    if (d.front_known)
        d.front_image = d.image;
    // The back buffer now holds GL's picture (the former front one, or after a discard any).
    d.gl_dirty = host_full_rect();
    d.gl_ahead = true;
    return HOST_OK;
}

/*
==================
host_surface_set_colour_key

The key that a keyed texture copy makes transparent.
==================
*/
HostResult host_surface_set_colour_key(HostObject *surface, uint32_t low, uint32_t)
{
    if (!host_is(surface, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    hostn_gfx_fetch_texture(surface); // the keyed and plain copies are made anew from the CPU's
    surface->has_key = true;
    surface->key = low;
    surface->native_dirty = surface->keyed_dirty = true;
    return HOST_OK;
}

/*
==================
host_surface_set_palette

Accepted with no effect.
==================
*/
HostResult host_surface_set_palette(HostObject *surface, HostObject *palette)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || !host_is(palette, HOST_OBJ_PALETTE))
        return HOST_E_INVALID;
    return host_gate(HOST_CALL_SET_PALETTE);
}

/*
==================
host_surface_set_clipper

Accepted with no effect.
==================
*/
HostResult host_surface_set_clipper(HostObject *surface, HostObject *clipper)
{
    if (!host_is(surface, HOST_OBJ_SURFACE) || !host_is(clipper, HOST_OBJ_CLIPPER))
        return HOST_E_INVALID;
    return host_gate(HOST_CALL_SET_CLIPPER);
}

/*
==================
host_surface_get_dc

No device context exists here: always HOST_E_NO_DC.
==================
*/
HostResult host_surface_get_dc(HostObject *)
{
    return HOST_E_NO_DC;
}

/* ---- Direct3D ---- */

/*
==================
host_d3d_enum_devices

Offers the one GL device, described as a transform-and-lighting hardware device.
==================
*/
HostResult host_d3d_enum_devices(HostObject *d3d, HostDeviceCallback callback, void *context)
{
    if (!host_is(d3d, HOST_OBJ_D3D) || !callback)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_ENUM_DEVICES))
        return r;
    HostDeviceDesc desc = {};
    hostn_gfx_device_limits(&desc);
    desc.dev_caps = HOST_DEVCAPS_HWRASTERIZATION | HOST_DEVCAPS_TLVERTEXVIDEOMEMORY;
    desc.render_bit_depths = HOST_BD_16 | HOST_BD_32;
    desc.z_bit_depths = HOST_BD_16 | HOST_BD_24 | HOST_BD_32;
    desc.tri_texture_caps = 0;
    desc.guid = HOST_IID_TNL_HAL_DEVICE;
    char name[64];
    hostn_gfx_device_name(name, sizeof name);
    callback(name, name, &desc, context);
    return HOST_OK;
}

/*
==================
host_d3d_enum_z_formats

Offers Z depths of 16, 24 and 32 bits.
==================
*/
HostResult host_d3d_enum_z_formats(HostObject *d3d, const HostGuid &, HostFormatCallback callback,
                                   void *context)
{
    if (!host_is(d3d, HOST_OBJ_D3D) || !callback)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_ENUM_Z))
        return r;
    const uint32_t depths[3][2] = {{16, 0xFFFFu}, {24, 0xFFFFFFu}, {32, 0xFFFFFFFFu}};
    for (const auto &d : depths) {
        HostPixelFormat pf = {};
        pf.size = 32;
        pf.flags = HOST_PF_ZBUFFER;
        pf.bit_count = d[0];
        pf.r_mask = d[1];
        if (!callback(&pf, context))
            break;
    }
    return HOST_OK;
}

/*
==================
host_d3d_create_device

The device on the back buffer, its GL state set to Direct3D 7's defaults.
==================
*/
HostResult host_d3d_create_device(HostObject *d3d, const HostGuid &, HostObject *target,
                                  HostObject **out)
{
    *out = nullptr;
    if (!host_is(d3d, HOST_OBJ_D3D) || !host_is(target, HOST_OBJ_SURFACE) ||
        target->role != HOST_SURF_BACK)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_CREATE_DEVICE))
        return r;
    hostn_gfx_reset_device_state();
    host_display.viewport = HostViewport{0, 0, host_display.width, host_display.height, 0, 1};
    *out = host_new(HOST_OBJ_DEVICE);
    return HOST_OK;
}

/*
==================
host_d3d_create_vertex_buffer

A vertex buffer with its CPU block; GL gets it at the first unlock or draw.
==================
*/
HostResult host_d3d_create_vertex_buffer(HostObject *d3d, const HostVertexBufferDesc *desc,
                                         HostObject **out, uint32_t)
{
    *out = nullptr;
    if (!host_is(d3d, HOST_OBJ_D3D) || !desc)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_CREATE_VB))
        return r;
    HostVertexLayout layout = host_vertex_layout(desc->fvf);
    if (desc->num_vertices == 0 || desc->num_vertices > 65536)
        return HOST_E_INVALID;
    HostObject *vb = host_new(HOST_OBJ_VB);
    vb->fvf = desc->fvf;
    vb->num_vertices = desc->num_vertices;
    vb->pixels.assign_zeroed(static_cast<size_t>(layout.stride) * desc->num_vertices);
    *out = vb;
    return HOST_OK;
}

/*
==================
host_vb_lock

The CPU block of the whole buffer and its size in bytes.
==================
*/
HostResult host_vb_lock(HostObject *vb, uint32_t, void **data, uint32_t *size)
{
    if (!host_is(vb, HOST_OBJ_VB))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_VB_LOCK))
        return r;
    if (vb->locked)
        return HOST_E_FAIL;
    vb->locked = true;
    *data = vb->pixels.data();
    if (size)
        *size = static_cast<uint32_t>(vb->pixels.size());
    return HOST_OK;
}

static HostResult host_vb_end_lock(HostObject *vb, bool deferred)
{
    if (!host_is(vb, HOST_OBJ_VB))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_VB_UNLOCK))
        return r;
    if (!vb->locked)
        return HOST_E_FAIL;
    vb->locked = false;
    vb->native_dirty = vb->keyed_dirty = true;
    if (deferred)
        vb->native_vertices = 0; // GL's copy is stale; the next draw hands over what it reaches
    else
        host_gfx_stats.vertices_uploaded += hostn_gfx_vb_uploaded(vb);
    return HOST_OK;
}

/*
==================
host_vb_unlock

Ends a lock; GL gets the block's vertices as draws use them.
==================
*/
HostResult host_vb_unlock(HostObject *vb)
{
    return host_vb_end_lock(vb, false);
}

/*
==================
host_vb_unlock_deferred

Ends a lock without handing the block to GL: the first draw after it uploads the vertices it
reaches. A buffer the scene culls is never uploaded, and one whose writer filled only its first
part hands over that part alone.
==================
*/
HostResult host_vb_unlock_deferred(HostObject *vb)
{
    return host_vb_end_lock(vb, true);
}

/*
==================
host_dev_get_caps

The device description.
==================
*/
HostResult host_dev_get_caps(HostObject *dev, HostDeviceDesc *desc)
{
    if (!host_is(dev, HOST_OBJ_DEVICE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_GET_CAPS))
        return r;
    *desc = HostDeviceDesc{};
    hostn_gfx_device_limits(desc);
    desc->dev_caps = HOST_DEVCAPS_HWRASTERIZATION | HOST_DEVCAPS_TLVERTEXVIDEOMEMORY;
    desc->render_bit_depths = HOST_BD_16 | HOST_BD_32;
    desc->z_bit_depths = HOST_BD_16 | HOST_BD_24 | HOST_BD_32;
    desc->guid = HOST_IID_TNL_HAL_DEVICE;
    return HOST_OK;
}

/*
==================
host_dev_set_render_target

The back buffer, or a face of a live cube map. Drawing into a face never involves the 2-D image.
==================
*/
HostResult host_dev_set_render_target(HostObject *dev, HostObject *target, uint32_t)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !host_is(target, HOST_OBJ_SURFACE))
        return HOST_E_INVALID;
    bool face = target->role == HOST_SURF_CUBE_FACE && target->cube;
    if (target->role != HOST_SURF_BACK && !face)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_SET_TARGET))
        return r;
    if (!hostn_gfx_set_target(face ? target : nullptr))
        return HOST_E_FAIL;
    host_display.target = face ? target : nullptr;
    return HOST_OK;
}

/*
==================
host_dev_enum_texture_formats

Offers A8R8G8B8 and R5G6B5.
==================
*/
HostResult host_dev_enum_texture_formats(HostObject *dev, HostFormatCallback callback, void *context)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !callback)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_ENUM_TEXTURES))
        return r;
    HostPixelFormat argb = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF,
                            0xFF000000u};
    HostPixelFormat rgb565 = {32, HOST_PF_RGB, 0, 16, 0xF800, 0x07E0, 0x1F, 0};
    if (callback(&argb, context))
        callback(&rgb565, context);
    return HOST_OK;
}

/*
==================
host_dev_begin_scene

Opens a scene; a second begin before the end fails.
==================
*/
HostResult host_dev_begin_scene(HostObject *dev)
{
    if (!host_is(dev, HOST_OBJ_DEVICE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_BEGIN_SCENE))
        return r;
    if (host_in_scene)
        return HOST_E_FAIL;
    host_in_scene = true;
    hostn_gfx_begin_scene();
    return HOST_OK;
}

/*
==================
host_dev_end_scene

Closes the scene.
==================
*/
HostResult host_dev_end_scene(HostObject *dev)
{
    if (!host_is(dev, HOST_OBJ_DEVICE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_END_SCENE))
        return r;
    if (!host_in_scene)
        return HOST_E_FAIL;
    host_in_scene = false;
    hostn_gfx_end_scene();
    return HOST_OK;
}

/*
==================
host_gfx_counting_shaded

Kept once the display has decided: the answer holds for the run.
==================
*/
bool host_gfx_counting_shaded()
{
    static int counting = -1;
    if (counting < 0)
        counting = hostn_gfx_counting_shaded();
    return counting == 1;
}

/*
==================
host_gfx_shade_pass

Names the pass the samples shaded from now on belong to.
==================
*/
void host_gfx_shade_pass(int pass)
{
    if (pass >= HOST_SHADED_PASSES)
        pass = -1;
    hostn_gfx_shade_pass(pass);
}

/*
==================
host_dev_set_render_state

One render state; a state the device cannot do (the W buffer) is refused.
==================
*/
HostResult host_dev_set_render_state(HostObject *dev, uint32_t state, uint32_t value)
{
    if (!host_is(dev, HOST_OBJ_DEVICE))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_RENDER_STATE))
        return r;
    host_gfx_stats.render_state_calls++;
    host_gfx_stats.last_state = state;
    host_gfx_stats.last_state_value = value;
    const int done = hostn_gfx_render_state(state, value);
    if (done == 1)
        host_gfx_stats.state_changes++;
    return done ? HOST_OK : HOST_E_UNSUPPORTED;
}

/*
==================
host_dev_set_texture_stage_state

One state of a texture stage, applied at the next draw.
==================
*/
HostResult host_dev_set_texture_stage_state(HostObject *dev, uint32_t stage, uint32_t type,
                                            uint32_t value)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || stage >= 8)
        return HOST_E_INVALID;
    if (stage < 2 && type < 32)
        host_gfx_stats.stage_states[stage][type] = value;
    host_gfx_stats.state_changes += hostn_gfx_stage_state(stage, type, value);
    return HOST_OK;
}

/*
==================
host_dev_set_texture

The texture of a stage, or none.
==================
*/
HostResult host_dev_set_texture(HostObject *dev, uint32_t stage, HostObject *texture)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || stage >= 8)
        return HOST_E_INVALID;
    if (texture && (!host_is(texture, HOST_OBJ_SURFACE) ||
                    (texture->role != HOST_SURF_TEXTURE &&
                     !(texture->role == HOST_SURF_CUBE_FACE && texture->cube == texture))))
        return HOST_E_INVALID;
    if (stage < 2)
        host_gfx_stats.textures[stage] = texture;
    host_gfx_stats.state_changes += hostn_gfx_set_texture(stage, texture);
    return HOST_OK;
}

/*
==================
host_dev_set_material

The material for lit draws.
==================
*/
HostResult host_dev_set_material(HostObject *dev, const HostMaterial *material)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !material)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_MATERIAL))
        return r;
    host_gfx_stats.material_calls++;
    host_gfx_stats.state_changes += hostn_gfx_material(material);
    return HOST_OK;
}

/*
==================
host_dev_set_light

One of eight lights.
==================
*/
HostResult host_dev_set_light(HostObject *dev, uint32_t index, const HostLight *light)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !light || index >= 8)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_LIGHT))
        return r;
    if (index == 0)
        host_gfx_stats.light0 = *light;
    host_gfx_stats.state_changes += hostn_gfx_light(index, light);
    return HOST_OK;
}

/*
==================
host_dev_light_enable

Switches one of eight lights.
==================
*/
HostResult host_dev_light_enable(HostObject *dev, uint32_t index, int enable)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || index >= 8)
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_LIGHT_ENABLE))
        return r;
    if (index == 0)
        host_gfx_stats.light0_enabled = enable ? 1 : 0;
    host_gfx_stats.state_changes += hostn_gfx_light_enable(index, enable);
    return HOST_OK;
}

/*
==================
host_dev_set_viewport

The viewport in pixels and its depth range; it must lie inside the render target.
==================
*/
HostResult host_dev_set_viewport(HostObject *dev, const HostViewport *viewport)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !viewport)
        return HOST_E_INVALID;
    const HostObject *t = host_display.target;
    if (viewport->x + viewport->width > (t ? t->width : host_display.width) ||
        viewport->y + viewport->height > (t ? t->height : host_display.height))
        return HOST_E_INVALID;
    host_display.viewport = *viewport;
    host_gfx_stats.viewport[0] = viewport->x;
    host_gfx_stats.viewport[1] = viewport->y;
    host_gfx_stats.viewport[2] = viewport->width;
    host_gfx_stats.viewport[3] = viewport->height;
    host_gfx_stats.state_changes += hostn_gfx_viewport(viewport);
    return HOST_OK;
}

/*
==================
host_dev_set_transform

World, view, projection or the second world matrix of vertex blending: 16 floats in Direct3D's
row-vector order.
==================
*/
HostResult host_dev_set_transform(HostObject *dev, uint32_t which, const float matrix[16])
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || !matrix ||
        ((which < 1 || which > 3) && which != HOST_TRANSFORM_WORLD1))
        return HOST_E_INVALID;
    if (HostResult r = host_gate(HOST_CALL_TRANSFORM))
        return r;
    std::memcpy(which == HOST_TRANSFORM_WORLD1 ? host_gfx_stats.world1
                                               : host_gfx_stats.transforms[which],
                matrix, 64);
    host_gfx_stats.state_changes += hostn_gfx_transform(which, matrix);
    return HOST_OK;
}

/*
==================
host_dev_clear

Clears the rectangles (the viewport when none) to a colour and a depth.
==================
*/
HostResult host_dev_clear(HostObject *dev, uint32_t count, const HostRect *rects, uint32_t flags,
                          uint32_t colour, float z, uint32_t)
{
    if (!host_is(dev, HOST_OBJ_DEVICE))
        return HOST_E_INVALID;
    host_gfx_stats.clears++;
    host_gfx_stats.clear_flags = flags;
    if (const HostObject *t = host_display.target) {
        const HostViewport &v = host_display.viewport;
        HostRect face = {0, 0, static_cast<int32_t>(t->width), static_cast<int32_t>(t->height)};
        HostRect fv = host_clip(HostRect{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
                                         static_cast<int32_t>(v.x + v.width),
                                         static_cast<int32_t>(v.y + v.height)},
                                face);
        uint32_t n = (count && rects) ? count : 1;
        for (uint32_t i = 0; i < n; ++i) {
            HostRect r = (count && rects) ? host_clip(rects[i], fv) : fv;
            if (r.right > r.left && r.bottom > r.top)
                hostn_gfx_clear(r, flags, colour, z);
        }
        return HOST_OK;
    }
    HostRect vp = host_viewport_rect();
    HostRect full = host_full_rect();
    uint32_t n = (count && rects) ? count : 1;
    for (uint32_t i = 0; i < n; ++i) {
        HostRect r = (count && rects) ? host_clip(rects[i], vp) : vp;
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        bool whole = r.left == 0 && r.top == 0 && r.right == full.right && r.bottom == full.bottom;
        if ((flags & HOST_CLEAR_TARGET) && whole)
            host_drop_pending(); // the pending image would be cleared away at once
        else
            host_sync_for_gl();
        hostn_gfx_clear(r, flags, colour, z);
        if (flags & HOST_CLEAR_TARGET)
            host_grow_dirty(r);
    }
    return HOST_OK;
}

static HostResult host_draw(HostObject *dev, uint32_t primitive, uint32_t fvf, const void *vertices,
                            HostObject *vb, uint32_t start, uint32_t num_vertices,
                            const uint16_t *indices, uint32_t index_count)
{
    if (!host_is(dev, HOST_OBJ_DEVICE) || primitive < 1 || primitive > 6)
        return HOST_E_INVALID;
    if (vb) {
        if (!host_is(vb, HOST_OBJ_VB) || vb->locked)
            return HOST_E_INVALID;
        if (static_cast<uint64_t>(start) + num_vertices > vb->num_vertices)
            return HOST_E_INVALID;
        fvf = vb->fvf;
    } else if (!vertices && num_vertices) {
        return HOST_E_INVALID;
    }
    if (indices)
        for (uint32_t i = 0; i < index_count; ++i)
            if (indices[i] >= num_vertices)
                return HOST_E_INVALID;
    const bool face = host_display.target != nullptr;
    if (!face)
        host_sync_for_gl();
    const uint32_t from_vb =
        hostn_gfx_draw(primitive, fvf, vertices, vb, start, num_vertices, indices, index_count);
    host_gfx_stats.draws++;
    // The caller's vertices, and a buffer's screen-space ones (converted per draw), go to GL anew;
    // of a buffer's own, those GL did not hold yet.
    if (!vb || host_vertex_layout(fvf).pretransformed)
        host_gfx_stats.vertices_uploaded += num_vertices;
    else
        host_gfx_stats.vertices_uploaded += from_vb;
    host_gfx_stats.indices_drawn += indices ? index_count : num_vertices;
    if (host_gfx_draw_observer) {
        host_draw_trace.vertices =
            vb ? vb->pixels.data() + static_cast<size_t>(start) * host_vertex_layout(fvf).stride
               : vertices;
        host_draw_trace.fvf = fvf;
        host_draw_trace.vertex_count = num_vertices;
        host_draw_trace.indices = indices;
        host_draw_trace.index_count = indices ? index_count : 0;
        host_gfx_draw_observer();
    }
    if (!face)
        host_grow_dirty(host_viewport_rect());
    return HOST_OK;
}

/*
==================
host_dev_draw_indexed_vb

An indexed draw from a vertex buffer; indices count from the start vertex.
==================
*/
HostResult host_dev_draw_indexed_vb(HostObject *dev, uint32_t primitive, HostObject *vb,
                                    uint32_t start_vertex, uint32_t num_vertices,
                                    const uint16_t *indices, uint32_t index_count, uint32_t)
{
    if (!vb || !indices)
        return HOST_E_INVALID;
    return host_draw(dev, primitive, 0, nullptr, vb, start_vertex, num_vertices, indices,
                     index_count);
}

/*
==================
host_dev_draw_indexed

An indexed draw from the caller's vertices.
==================
*/
HostResult host_dev_draw_indexed(HostObject *dev, uint32_t primitive, uint32_t fvf,
                                 const void *vertices, uint32_t num_vertices,
                                 const uint16_t *indices, uint32_t index_count, uint32_t)
{
    if (!indices)
        return HOST_E_INVALID;
    return host_draw(dev, primitive, fvf, vertices, nullptr, 0, num_vertices, indices, index_count);
}

/*
==================
host_dev_draw_primitive

A draw of the caller's vertices in order.
==================
*/
HostResult host_dev_draw_primitive(HostObject *dev, uint32_t primitive, uint32_t fvf,
                                   const void *vertices, uint32_t num_vertices, uint32_t)
{
    return host_draw(dev, primitive, fvf, vertices, nullptr, 0, num_vertices, nullptr, 0);
}

/*
==================
host_dev_draw_primitive_vb

A draw of a vertex buffer's vertices in order.
==================
*/
HostResult host_dev_draw_primitive_vb(HostObject *dev, uint32_t primitive, HostObject *vb,
                                      uint32_t start_vertex, uint32_t num_vertices, uint32_t)
{
    if (!vb)
        return HOST_E_INVALID;
    return host_draw(dev, primitive, 0, nullptr, vb, start_vertex, num_vertices, nullptr, 0);
}
