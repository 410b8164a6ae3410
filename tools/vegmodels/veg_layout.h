// The shapes of the six leaf pieces and where their images lie in "textures/tree.bmp", shared by
// the piece writer and the bitmap drawer so that each leaf's texels follow its outline.
#pragma once

namespace veg_layout {

// Bark: nine strips of 50 texels side by side, rows 0-198 (the cylinder's v runs 0-48 per unit of
// length and the builder stretches it to at most 198).
constexpr int BARK_STRIPS = 9;
constexpr int BARK_STRIP_WIDTH = 50;
constexpr int BARK_ROWS = 199;

// Leaf images: six cells of 85 x 56 texels along rows 200-255, the leaf's length along u.
constexpr int LEAF_CELL_WIDTH = 85;
constexpr int LEAF_TOP = 200;
constexpr int LEAF_ROWS = 56;

// One leaf shape in the piece's own units: length along +z from back to tip, half widths at the
// two edge pairs. anchor2: the leaf hangs by its first midrib point (vertex 2) rather than by its
// base (vertex 0), and vertex 0 then lies behind it.
struct LeafShape {
    float back;      // z of vertex 0
    float z1, w1;    // first midrib point and its edge pair
    float z2, w2;    // second
    float tip;       // z of the tip
    bool anchor2;
};

constexpr LeafShape LEAVES[6] = {
    {0.0f, 0.30f, 0.34f, 0.70f, 0.30f, 1.00f, false},  // 1 oval
    {0.0f, 0.30f, 0.15f, 0.70f, 0.12f, 1.00f, false},  // 2 lance
    {0.0f, 0.25f, 0.44f, 0.65f, 0.42f, 1.00f, false},  // 3 round
    {-0.25f, 0.0f, 0.40f, 0.45f, 0.34f, 1.00f, true},  // 4 heart
    {-0.30f, 0.0f, 0.13f, 0.50f, 0.10f, 1.20f, true},  // 5 long
    {0.0f, 0.35f, 0.07f, 0.75f, 0.06f, 1.00f, false},  // 6 needle frond
};

// Texels of a point of leaf k (0-5): z from back to tip over the cell's width, x over its height
// (x of -0.5 to 0.5), two texels in from every edge.
inline void leaf_texel(int k, float x, float z, int *u, int *v)
{
    const LeafShape &s = LEAVES[k];
    float fu = (z - s.back) / (s.tip - s.back);
    float fv = x + 0.5f;
    *u = k * LEAF_CELL_WIDTH + 2 + static_cast<int>(fu * float(LEAF_CELL_WIDTH - 5) + 0.5f);
    *v = LEAF_TOP + 2 + static_cast<int>(fv * float(LEAF_ROWS - 5) + 0.5f);
}

} // namespace veg_layout
