// The ten tree generators and the build that turns a tree into four levels of detail.
#include "life/life.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"

#include <cstdio>
#include <cstring>

namespace {

// Adds 3600 until the angle is non-negative, then takes it modulo 3600, so any input ends in
// 0..3599: -100 gives 3500, 7300 gives 100. A very negative input takes one loop pass per 3600.
uint32_t ve_wrap(int64_t angle)
{
    while (angle < 0)
        angle += 3600;
    return static_cast<uint32_t>(angle % 3600);
}

// base + draw jitter - jitter / 2, wrapped: the centred jitter of crowns, side branches and trunks.
uint32_t ve_jitter(uint32_t base, uint32_t jitter)
{
    // jitter / 2 is integer division, so an odd jitter centres one short. With base 100 and jitter
    // 300, a draw of 0 gives 100 - 150 = -50, which wraps to 3550.
    return ve_wrap(static_cast<int64_t>(base) + ve_draw(jitter) - static_cast<int64_t>(jitter / 2));
}

// The draw for n, as a float divided by divisor. ve_frac(5, 10.0f) on a draw of 3 gives 0.3.
float ve_frac(uint32_t n, float divisor) { return static_cast<float>(ve_draw(n)) / divisor; }

// The sizes of a tree: minimum, then minimum + draw n / 10.
void ve_sizes(VET_tree *t, float min_size, uint32_t n)
{
    t->min_size = min_size;
    // size is never below min_size. With min_size 15 and n 150, a draw of 73 gives size 22.3.
    t->size = ve_frac(n, 10.0f) + min_size;
}

// Branch length (given), shortening, variation, the longer-segment rule, radius and reduction.
void ve_branch_shape(VET_tree *t)
{
    // The caller must have set branch_length already: the trunk_segment_length rule below adds to
    // that value rather than replacing it.
    t->branch_shortening = ve_frac(5, 10.0f) + 0.5f;
    t->branch_length_variation = ve_frac(5, 10.0f) + 0.1f;
    if (t->trunk_segment_length > 4.5f)
        t->branch_length += 2.0f;
    t->branch_radius = ve_frac(3, 10.0f) + 0.7f;
    t->branch_radius_reduction = ve_frac(3, 10.0f) + 0.7f;
}

// The angle steps: even trees (0, 2, 4, 8) spread their children, the others (1, 3, 5, 9) jitter
// them only and turn them over the whole circle.
void ve_angles(VET_tree *t, bool spread, uint32_t x_angle_range)
{
    // y_spread is multiplied by branch_max, so ve_branch_counts must run before this. Every caller
    // that uses it does so.
    if (spread) {
        t->x_angle = ve_draw(x_angle_range) + 300;
        t->x_base_angle = t->x_angle;
        t->x_spread = ve_draw(300);
        t->x_jitter = ve_draw(300) + 100;
        t->y_spread = ve_draw(300) * t->branch_max;
        t->y_jitter = ve_draw(300) + 100;
    } else {
        t->x_angle = ve_draw(x_angle_range) + 300;
        // The base angle sits 100 to 249 below x_angle, assuming the draws stay below their
        // bounds, wrapped into 0..3599.
        t->x_base_angle = static_cast<uint32_t>(ve_wrap(static_cast<int64_t>(t->x_angle) -
                                                        (ve_draw(150) + 100)));
        t->x_spread = ve_draw(150);
        t->x_jitter = ve_draw(100) + 100;
        t->y_spread = 3600;
        t->y_jitter = ve_draw(100) + 100;
    }
}

// Branch minimum and maximum with the cap and the depth rule: rule 0 raises the depth of a
// two-child tree below 4 to 4; rule 1 sets it to 2.
void ve_branch_counts(VET_tree *t, uint32_t cap, int depth_rule)
{
    // After these two lines branch_min and branch_max both equal the smaller of branch_min and
    // cap. A branch_min of 5 with cap 4 leaves both at 4, so the depth rule sees only that common
    // value.
    t->branch_max = t->branch_min < cap ? t->branch_min : cap;
    if (t->branch_min > t->branch_max)
        t->branch_min = t->branch_max;
    if (t->branch_min == 2) {
        if (depth_rule == 0 && t->max_depth < 4)
            t->max_depth = 4;
        else if (depth_rule == 1)
            t->max_depth = 2;
    }
}

void ve_trace_main(const VET_tree *t, uint32_t e, const char *prefix)
{
    LOG_TRACE("%sNumber Main %d\nRecur Count %d\nMax Branch %d\nD3D Vert %d", prefix,
              static_cast<int>(t->main_branches), static_cast<int>(t->max_depth),
              static_cast<int>(t->branch_max), static_cast<int>(e));
}

// The budget of the segmented trees (2-5): side branches over the branching segments, the crown
// and the trunk, reduced step by step below 3000. side_count 0: one side branch per segment.
uint32_t ve_tall_budget(VET_tree *t, bool one_side, int64_t first_margin)
{
    // The estimate is the side-branch estimate times the carrying segments (clamped at 0), plus
    // the crown estimate, plus 72 per trunk segment. With 6 segments and first_branching_segment
    // 2, the side term counts 4 times.
    auto estimate = [&]() -> uint32_t {
        const int64_t carrying = static_cast<int64_t>(t->trunk_segments) - t->first_branching_segment;
        const uint32_t side = one_side ? ve_det_index_estimate(t->branch_max, t->max_depth, 1, 0)
                                       : ve_det_index_estimate(t->branch_max, t->side_branch_depth,
                                                               t->side_branches, 0);
        return side * static_cast<uint32_t>(carrying > 0 ? carrying : 0) +
               ve_det_index_estimate(t->branch_max, t->max_depth, t->main_branches, 0) +
               t->trunk_segments * 72u;
    };
    // Reductions come in a fixed order: branch_max down to 3, then max_depth down to 3, then
    // raising the first branching segment while at least first_margin segments still carry, then
    // branch_max down to 2, then only raising the first branching segment. Each step recomputes
    // the estimate.
    uint32_t e = estimate();
    // Once nothing is left to reduce, the reductions only move the first branching segment up;
    // a crown that alone passes 3000 would do so for ever, so the steps are bounded.
    for (int guard = 0; e > 3000 && guard < 256; ++guard) {
        const int64_t carrying = static_cast<int64_t>(t->trunk_segments) - t->first_branching_segment;
        if (t->branch_max >= 4)
            --t->branch_max;
        else if (t->max_depth >= 4)
            --t->max_depth;
        else if (carrying >= first_margin)
            ++t->first_branching_segment;
        else if (t->branch_max >= 3)
            --t->branch_max;
        else
            ++t->first_branching_segment;
        e = estimate();
        ve_trace_main(t, e, "");
    }
    // The loop may lower branch_max below branch_min, so the minimum is pulled back down to keep
    // min <= max.
    if (t->branch_min > t->branch_max)
        t->branch_min = t->branch_max;
    LOG_TRACE("X Trunkl %d\nRecur Count %d\nMax Branch %d\nStart %d",
              static_cast<int>(t->trunk_segments), static_cast<int>(t->side_branch_depth),
              static_cast<int>(t->side_branches), static_cast<int>(t->first_branching_segment));
    ve_trace_main(t, e, "X ");
    return e;
}

void ve_start(VET_tree *t, uint32_t type)
{
    t->type = type;
    t->leaf_type = 255;
    // leaf_type 255 is what the new record starts with; the build later replaces it only when keep
    // is 0.
    t->bark_texture = ve_draw(9);
}

/* ---- parameter drawing ---- */

void ve_draw_spread(VET_tree *t, uint32_t type)
{
    // Types 0 and 1 share this drawer; only type 0 takes the even spread and the two-child depth
    // rule.
    const bool even = type == 0;
    ve_start(t, type);
    ve_sizes(t, 10.0f, 100);
    t->trunk_segments = 1;
    t->trunk_top_radius = 0.8f;
    t->trunk_cylinder = 1;
    t->trunk_segment_length = static_cast<float>(ve_draw(6)) + 1.0f;
    t->trunk_tilt = t->trunk_tilt_direction = 0;
    // Only about one draw in four tilts the trunk, and only when its segment is longer than 2.0;
    // otherwise the zeroed tilt above stays.
    if (ve_draw(0x7FFFFFFF) % 4 == 0 && t->trunk_segment_length > 2.0f) {
        t->trunk_tilt = ve_draw(100);
        t->trunk_tilt_direction = ve_draw(3600);
    }
    t->branch_cylinder = 2;
    t->main_branches = ve_draw(4) + 2;
    t->max_depth = ve_draw(3) + 3;
    t->even_x_spread = even ? 1 : 0;
    if (even) {
        t->branch_min = ve_draw(4) + 2;
        ve_draw(0);
    } else {
        t->branch_min = ve_draw(3) + 3;
    }
    ve_branch_counts(t, 5, 0);
    uint32_t e = ve_det_index_estimate(t->branch_max, t->max_depth, t->main_branches, 1);
    // Only the depth is reduced for this single-segment tree, down to 0 at the least, until the
    // estimate is 3000 or less.
    while (e > 3000 && t->max_depth > 0) {
        --t->max_depth;
        e = ve_det_index_estimate(t->branch_max, t->max_depth, t->main_branches, 1);
    }
    ve_trace_main(t, e, "");
    // A global: ve_write_stats prints it as the "Ext." figure beside level 0's count.
    ve_est_index_count = e;
    t->branch_length = static_cast<float>(ve_draw(7)) + 1.5f;
    ve_branch_shape(t);
    // Odd types always get branch_end 1; the even type draws it.
    t->branch_end = even ? static_cast<uint8_t>(ve_draw(2)) : 1;
    ve_angles(t, even, even ? 400 : 500);
}

void ve_draw_tall(VET_tree *t, uint32_t type)
{
    const bool even = type == 2;
    ve_start(t, type);
    ve_sizes(t, 15.0f, 150);
    // first_branching_segment is clamped below this count on the next lines, so at least the top
    // segment never carries side branches. The assembly also skips the top segment.
    t->trunk_segments = static_cast<uint8_t>(ve_draw(5) + 4);
    t->trunk_top_radius = 0.7f;
    t->trunk_cylinder = 1;
    t->trunk_segment_length = static_cast<float>(ve_draw(6)) + 1.0f;
    t->trunk_tilt = t->trunk_tilt_direction = 0;
    t->first_branching_segment = static_cast<uint8_t>(ve_draw(3) + 1);
    if (t->first_branching_segment >= t->trunk_segments)
        t->first_branching_segment = static_cast<uint8_t>(t->trunk_segments - 1);
    t->side_branch_cylinder = 3;
    ve_draw(0);
    t->side_branches_drawn = 2;
    ve_draw(0);
    // side_branches_drawn is 2 here, so side_branches is always 2 for these types.
    t->side_branches = t->side_branches_drawn < 3 ? t->side_branches_drawn : 3;
    t->side_branch_depth = 2;
    t->branch_cylinder = 2;
    t->main_branches = even ? ve_draw(3) + 2 : ve_draw(2) + 2;
    t->max_depth = even ? ve_draw(3) + 2 : ve_draw(2) + 2;
    t->even_x_spread = even ? 1 : 0;
    t->branch_min = ve_draw(3) + 2;
    if (even)
        ve_draw(0);
    ve_branch_counts(t, 4, even ? 0 : 1);
    // side_count false: the budget counts side_branches per segment with side_branch_depth,
    // matching the loop in ve_assemble_tall.
    ve_est_index_count = ve_tall_budget(t, false, 5);
    t->branch_length = static_cast<float>(ve_draw(6)) + 2.5f;
    ve_branch_shape(t);
    t->branch_end = even ? static_cast<uint8_t>(ve_draw(2)) : 1;
    ve_angles(t, even, 400);
}

void ve_draw_tall_spread(VET_tree *t, uint32_t type)
{
    const bool even = type == 4;
    ve_start(t, type);
    ve_sizes(t, 15.0f, 120);
    t->trunk_segments = static_cast<uint8_t>(ve_draw(3) + 3);
    t->trunk_top_radius = 0.7f;
    t->trunk_cylinder = 1;
    t->trunk_segment_length = static_cast<float>(ve_draw(6)) + 1.0f;
    t->trunk_tilt = t->trunk_tilt_direction = 0;
    // Branching from segment 0 lets every segment but the top carry one branch. That is why the
    // budget is taken with one_side true and first_margin 4.
    t->first_branching_segment = 0;
    t->branch_cylinder = 2;
    t->main_branches = ve_draw(2) + 2;
    t->max_depth = even ? ve_draw(3) + 2 : ve_draw(2) + 2;
    t->even_x_spread = even ? 1 : 0;
    t->branch_min = ve_draw(3) + 2;
    if (even)
        ve_draw(0);
    ve_branch_counts(t, 4, even ? 0 : 1);
    ve_est_index_count = ve_tall_budget(t, true, 4);
    t->branch_length = static_cast<float>(ve_draw(7)) + 1.5f;
    ve_branch_shape(t);
    t->branch_end = even ? static_cast<uint8_t>(ve_draw(2)) : 1;
    ve_angles(t, even, 300);
}

// Leaf steps of the whorl trees after ve_det_whorl_leaf.
void ve_whorl_leaf_angles(VET_tree *t)
{
    // These overwrite any leaf angles set by ve_det_whorl_leaf, so they must follow it.
    t->leaf_x_angle = ve_draw(300) + 3300;
    t->leaf_x_jitter = 100;
    t->leaf_y_spread = 3600;
    t->leaf_y_jitter = 100;
    t->reserved1 = t->reserved2 = 0;
}

void ve_draw_whorl(VET_tree *t, uint32_t type)
{
    const bool first = type == 6;
    ve_start(t, type);
    ve_sizes(t, 15.0f, 100);
    t->trunk_segments = static_cast<uint8_t>(ve_draw(8) + 8);
    t->trunk_top_radius = 0.7f;
    t->trunk_cylinder = 1;
    t->trunk_segment_length = first ? static_cast<float>(ve_draw(3)) + 1.0f
                                    : static_cast<float>(ve_draw(2)) + 2.0f;
    t->trunk_tilt = t->trunk_tilt_direction = 0;
    t->first_branching_segment = static_cast<uint8_t>(ve_draw(3) + 1);
    t->side_branch_cylinder = 3;
    t->side_branches_drawn = t->side_branches = ve_draw(4) + 3;
    t->side_branch_depth = 0;
    t->branch_cylinder = 2;
    t->main_branches = first ? ve_draw(3) + 3 : 2;
    t->max_depth = 0;
    t->even_x_spread = 1;
    // Set directly, bypassing ve_branch_counts and its cap, so branch_min and branch_max start
    // equal.
    t->branch_min = t->branch_max = ve_draw(4) + 3;
    // For type 6 in about one draw of four, first_branching_segment equals trunk_segments. No
    // trunk segment then passes the whorl test in ve_whorl_trunk, and the leaves come only from
    // the enlarged top whorls.
    if (first && ve_draw(0x7FFFFFFF) % 4 == 0) {
        t->trunk_segments = static_cast<uint8_t>(ve_draw(4) + 6);
        t->first_branching_segment = t->trunk_segments;
        t->main_branches += 3;
        t->branch_max += 3;
    }
    // A fixed 8 per side leaf per segment and 8 per crown leaf per whorl replace
    // ve_det_index_estimate; no reduction follows.
    ve_est_index_count = t->side_branches * 8 * t->trunk_segments +
                         t->branch_max * 8 * t->main_branches + t->trunk_segments * 72u;
    // Zeroed because the whorl assembly builds only trunk segments and leaf clusters, never branch
    // records.
    t->branch_length = t->branch_shortening = t->branch_length_variation = 0.0f;
    t->branch_radius = t->branch_radius_reduction = 0.0f;
    t->branch_end = 0;
    t->x_angle = t->x_base_angle = 300;
    t->x_spread = 300;
    t->x_jitter = 100;
    t->y_spread = 300;
    t->y_jitter = 100;
    ve_det_whorl_leaf(t);
    ve_whorl_leaf_angles(t);
    // Only type 7 can mirror its leaves, by negating all four curls on about half the draws.
    if (!first && ve_draw(0x7FFFFFFF) % 2 == 0) {
        t->curl_tip = -t->curl_tip;
        t->curl_middle1 = -t->curl_middle1;
        t->curl_middle2 = -t->curl_middle2;
        t->curl_edge = -t->curl_edge;
    }
    t->leaf_size_growth = static_cast<float>(ve_draw(10) + 1) / 15.0f;
    t->leaf_length_growth = 0.0f;
}

void ve_draw_whorl_spread(VET_tree *t, uint32_t type)
{
    const bool even = type == 8;
    ve_start(t, type);
    ve_sizes(t, 15.0f, even ? 150 : 100);
    t->trunk_segments = static_cast<uint8_t>(ve_draw(4) + 6);
    t->trunk_top_radius = 0.7f;
    t->trunk_cylinder = 1;
    t->trunk_segment_length = static_cast<float>(ve_draw(3)) + 1.0f;
    t->trunk_tilt = t->trunk_tilt_direction = 0;
    t->first_branching_segment = static_cast<uint8_t>(ve_draw(3) + 1);
    t->side_branch_cylinder = 3;
    t->side_branches_drawn = t->side_branches = ve_draw(3) + 3;
    t->side_branch_depth = 0;
    t->branch_cylinder = 2;
    t->main_branches = ve_draw(2) + 2;
    t->max_depth = ve_draw(2) + 2;
    t->even_x_spread = even ? 1 : 0;
    t->branch_min = ve_draw(2) + 2;
    if (even)
        ve_draw(0);
    ve_branch_counts(t, 4, even ? 0 : 1);
    // Same fixed side-leaf term as the whorl trees, but the crown uses ve_det_index_estimate,
    // since this type ends with ve_crown.
    ve_est_index_count = t->side_branches * 8 * t->trunk_segments +
                         ve_det_index_estimate(t->branch_max, t->max_depth, t->main_branches, 0) +
                         t->trunk_segments * 72u;
    t->branch_length = static_cast<float>(ve_draw(7)) + 1.5f;
    ve_branch_shape(t);
    t->branch_end = even ? static_cast<uint8_t>(ve_draw(2)) : 1;
    ve_angles(t, even, 600);
    ve_det_whorl_leaf(t);
    ve_whorl_leaf_angles(t);
    t->leaf_size_growth = static_cast<float>(ve_draw(10) + 1) / 15.0f;
    t->leaf_length_growth = 0.0f;
}

/* ---- assembly ---- */

struct VET_levels {
    // One entry per level, filled through ve_create_trunk_seg; the same array is then passed to
    // every branch of that level.
    float position[VE_LODS][3];
    // Written by ve_create_trunk_seg and later passed as the tip vertex in ve_leaves_at, so leaves
    // sit on the last segment built.
    uint32_t top[VE_LODS];
};

void ve_levels_reset(VET_levels *lv)
{
    // Zeroing gives the first trunk segment of every level a zero position and top.
    std::memset(lv, 0, sizeof *lv);
}

void ve_trunk_all(VET_levels *lv, const VET_tree *t, float base, float top, uint32_t tilt, uint32_t turn)
{
    for (uint8_t k = 0; k < VE_LODS; ++k)
        ve_create_trunk_seg(k, &ve_lod_mesh[k], t, base, top, tilt, turn, lv->position[k], &lv->top[k]);
}

// One branch record from the same seed at every level of detail.
void ve_branch_all(const VET_levels *lv, const VET_tree *branch, uint32_t seed)
{
    for (uint8_t k = 0; k < VE_LODS; ++k) {
        // Reseeded before each level, so all four levels start their branch from the same seed.
        // The generator state left afterwards is whatever the last level leaves for the caller's
        // next mt_rand.
        mt_srand(seed);
        uint32_t depth = 0;
        ve_create_branch(k, &ve_lod_mesh[k], branch, lv->position[k], &ve_tip_tables[k], &depth);
    }
}

void ve_crown(const VET_levels *lv, const VET_tree *t)
{
    for (uint32_t k = 0; k < t->main_branches; ++k) {
        VET_tree branch = *t;
        branch.x_base_angle = ve_jitter(t->x_base_angle, t->x_jitter);
        // Main branches sit evenly around the trunk, with centred jitter. With 4 branches and
        // y_jitter 200, branch 1 gets 900 + draw(200) - 100.
        branch.y_angle = ve_wrap(static_cast<int64_t>(3600 / t->main_branches) * k + ve_draw(t->y_jitter) -
                                 static_cast<int64_t>(t->y_jitter / 2));
        ve_branch_all(lv, &branch, mt_rand());
    }
}

void ve_leaves_at(uint8_t level, const VET_tree *cluster, uint32_t vertex, float radius, uint32_t y_angle)
{
    const VET_tip tip = {vertex, radius, 0, y_angle};
    uint32_t depth = 0;
    ve_create_leaves(level, &ve_lod_mesh[level], cluster, &tip, &depth);
}

// The trunk of the whorl trees (6-9) with its leaf whorls; k of a whorl counts up the trunk
// (types 6, 8, 9) or down it (7). Leaves r, the radius at the top.
float ve_whorl_trunk(VET_levels *lv, VET_tree *t, bool count_down)
{
    float r = 1.0f;
    // Shrinks the radius by the same factor each segment toward 0.7. With 8 segments f is 0.9625,
    // and r after all 8 is about 0.736.
    const float f = 1.0f - (1.0f - 0.7f) / static_cast<float>(t->trunk_segments);
    ve_draw(0);
    for (uint32_t i = 0; i < t->trunk_segments; ++i) {
        ve_trunk_all(lv, t, r, r * f, 0, 0);
        // Drawn for every segment, carrying or not, so the seeds of later segments do not depend
        // on which segments carry whorls.
        const uint32_t s = mt_rand();
        if (t->first_branching_segment <= i && i + 1 < t->trunk_segments) {
            VET_tree cluster = *t;
            // Counting down (type 7) makes lower whorls larger. With 10 segments, segment 2 gets k
            // = 8, against k = 2 counting up.
            const float k = static_cast<float>(count_down ? t->trunk_segments - i : i);
            cluster.leaves_per_tip = t->side_branches;
            cluster.leaf_depth = 1;
            cluster.leaf_length = 1.0f + k * t->leaf_length_growth;
            cluster.leaf_size = 1.0f + k * t->leaf_size_growth;
            // Each level is reseeded with the segment's own s, so the levels draw the same
            // cluster.
            mt_srand(s);
            ve_leaves_at(0, &cluster, lv->top[0], r, i * 200);
            mt_srand(s);
            ve_leaves_at(1, &cluster, lv->top[1], r, i * 200);
            // Levels 2 and 3 get half the leaves, by integer division: 5 side leaves become 2.
            cluster.leaves_per_tip = t->side_branches / 2;
            mt_srand(s);
            // Level 2 skips every third segment from 0; level 3 takes only odd segments.
            if (i % 3 != 0)
                ve_leaves_at(2, &cluster, lv->top[2], r, i * 200);
            mt_srand(s);
            if (i % 2 == 1)
                ve_leaves_at(3, &cluster, lv->top[3], r, i * 200);
        }
        r *= f;
    }
    return r;
}

void ve_assemble_spread(VET_tree *t)
{
    VET_levels lv;
    ve_levels_reset(&lv);
    // The one segment tapers from 1.0 to 0.8 and alone carries the drawn tilt.
    ve_trunk_all(&lv, t, 1.0f, 0.8f, t->trunk_tilt, t->trunk_tilt_direction);
    ve_crown(&lv, t);
}

void ve_assemble_tall(VET_tree *t)
{
    VET_levels lv;
    ve_levels_reset(&lv);
    float r = 1.0f;
    const float f = 1.0f - (1.0f - t->trunk_top_radius) / static_cast<float>(t->trunk_segments);
    // Drawn once: for j = 0 every segment's first side branch starts at r0 plus jitter.
    const uint32_t r0 = ve_draw(3600);
    for (uint32_t i = 0; i < t->trunk_segments; ++i) {
        ve_trunk_all(&lv, t, r, r * f, 0, 0);
        if (t->first_branching_segment <= i && i + 1 < t->trunk_segments && t->side_branches) {
            for (uint32_t j = 0; j < t->side_branches; ++j) {
                VET_tree branch = *t;
                branch.branch_cylinder = t->side_branch_cylinder;
                branch.main_branches = t->side_branches;
                branch.max_depth = t->side_branch_depth;
                branch.x_base_angle = ve_jitter(t->x_base_angle, t->x_jitter);
                // The product takes the segment term too: every whorl's first branch points at r0.
                const int64_t y = static_cast<int64_t>(i * 1200 + 3600 / t->side_branches) * j + r0 +
                                  ve_draw(t->y_jitter) - static_cast<int64_t>(t->y_jitter / 2);
                branch.y_angle = ve_wrap(y);
                ve_branch_all(&lv, &branch, mt_rand());
            }
        }
        r *= f;
    }
    ve_crown(&lv, t);
}

void ve_assemble_tall_spread(VET_tree *t)
{
    VET_levels lv;
    ve_levels_reset(&lv);
    float r = 1.0f;
    const float f = 1.0f - (1.0f - t->trunk_top_radius) / static_cast<float>(t->trunk_segments);
    uint32_t r0 = ve_draw(3600);
    uint32_t tilt = 0;
    for (uint32_t i = 0; i < t->trunk_segments; ++i) {
        // Segment i gets the tilt and turn left by the branch of segment i-1; the first segment
        // stands at tilt 0.
        ve_trunk_all(&lv, t, r, r * f, tilt, r0);
        if (t->first_branching_segment <= i && i + 1 < t->trunk_segments) {
            VET_tree branch = *t;
            branch.x_base_angle = ve_jitter(t->x_base_angle, t->x_jitter);
            branch.y_angle = ve_jitter(r0, t->y_jitter);
            ve_branch_all(&lv, &branch, mt_rand());
            // The trunk leans away from the branch it has just carried.
            tilt = ve_jitter(t->x_base_angle, t->x_jitter);
            ve_draw(0);
            // The next branch turns about half a circle, within plus or minus 225. With r0 3000
            // and a draw of 225, the result is 4800, which wraps to 1200.
            r0 = ve_wrap(static_cast<int64_t>(r0) + 1800 + ve_draw(450) - 225);
        }
        r *= f;
    }
    ve_crown(&lv, t);
}

void ve_assemble_whorl(VET_tree *t, bool second)
{
    VET_levels lv;
    ve_levels_reset(&lv);
    // count_down is true only for type 7 (second).
    const float r = ve_whorl_trunk(&lv, t, second);
    for (uint32_t w = 0; w < t->main_branches; ++w) {
        const uint32_t s = mt_rand();
        VET_tree cluster = *t;
        cluster.leaves_per_tip = t->branch_max;
        cluster.leaf_depth = 1;
        // Each top whorl tilts further: 100 per whorl for type 6, 450 for type 7. Whorl 2 of type
        // 7 gets leaf_x_angle - 900, wrapped.
        cluster.leaf_x_angle = ve_wrap(static_cast<int64_t>(t->leaf_x_angle) - (second ? 450 : 100) * int64_t(w));
        // Type 6 continues the trunk's growth count past the top segment; type 7 uses k = 1 for
        // every top whorl.
        const float k = second ? 1.0f : static_cast<float>(w + t->trunk_segments);
        cluster.leaf_length = 1.0f + k * t->leaf_length_growth;
        cluster.leaf_size = 1.0f + k * t->leaf_size_growth;
        // Only level 0 follows mt_srand(s) directly; levels 1-3 are called without reseeding,
        // unlike in ve_whorl_trunk.
        mt_srand(s);
        ve_leaves_at(0, &cluster, lv.top[0], r, 0);
        ve_leaves_at(1, &cluster, lv.top[1], r, 0);
        if (w % 3 != 0)
            ve_leaves_at(2, &cluster, lv.top[2], r, 0);
        // Level 3 alone uses half of side_branches; levels 0-2 use branch_max.
        cluster.leaves_per_tip = t->side_branches / 2;
        if (w % 2 == 1)
            ve_leaves_at(3, &cluster, lv.top[3], r, 0);
    }
}

void ve_assemble_whorl_spread(VET_tree *t)
{
    VET_levels lv;
    ve_levels_reset(&lv);
    // The returned top radius is not needed; the crown starts from lv.
    ve_whorl_trunk(&lv, t, false);
    ve_crown(&lv, t);
}

// Parameters are drawn only when the record's type is VE_ALL_BITS. Any other type rebuilds from
// the parameters already in the record.
bool ve_asks_parameters(const VET_tree *t) { return t->type == VE_ALL_BITS; }

void ve_write_stats()
{
    char *p = ve_stats_text;
    size_t room = sizeof ve_stats_text;
    auto put = [&](const char *format, auto... values) {
        const int n = std::snprintf(p, room, format, values...);
        if (n < 0)
            return;
        // On truncation p advances to the terminator snprintf wrote, leaving room 1. With room 10
        // and n 15, used is 9. Later calls then write only a terminator and advance 0.
        const size_t used = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room - 1;
        p += used;
        room -= used;
    };
    static const char *const titles[VE_LODS] = {"\nHi Resolution Tree\n------------------",
                                                "\nMed Resolution Tree\n-------------------",
                                                "\nLow Resolution Tree\n-------------------",
                                                "\nTiny Resolution Tree\n--------------------"};
    // Cleared first, so the text is a valid empty string even before any put.
    ve_stats_text[0] = '\0';
    for (int k = 0; k < VE_LODS; ++k) {
        const SDT_comp_poly_def &m = ve_lod_mesh[k];
        put("%s", titles[k]);
        put("\nNumber of Vertices      : %d", static_cast<int>(m.vertex_count));
        put("\nNumber of Faces         : %d", static_cast<int>(m.face_count));
        if (k == 0)
            put("\nNumber of D3D Vertices  : %d ( Ext. %d)", static_cast<int>(ve_lod_index_count[0]),
                static_cast<int>(ve_est_index_count));
        else
            put("\nNumber of D3D Vertices  : %d", static_cast<int>(ve_lod_index_count[k]));
        // A newline separates the levels, with none after the last.
        if (k < VE_LODS - 1)
            put("%s", "\n");
    }
}

} // namespace

void ve_create_tree_spread1(VET_tree *t)
{
    // Each generator draws its type's parameters only when the record asks, then assembles with
    // whatever the record holds.
    if (ve_asks_parameters(t))
        ve_draw_spread(t, 0);
    ve_assemble_spread(t);
}

void ve_create_tree_spread2(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_spread(t, 1);
    ve_assemble_spread(t);
}

void ve_create_tree_tall1(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_tall(t, 2);
    ve_assemble_tall(t);
}

void ve_create_tree_tall2(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_tall(t, 3);
    ve_assemble_tall(t);
}

void ve_create_tree_tall_spread1(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_tall_spread(t, 4);
    ve_assemble_tall_spread(t);
}

void ve_create_tree_tall_spread2(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_tall_spread(t, 5);
    ve_assemble_tall_spread(t);
}

void ve_create_tree_whorl1(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_whorl(t, 6);
    ve_assemble_whorl(t, false);
}

void ve_create_tree_whorl2(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_whorl(t, 7);
    ve_assemble_whorl(t, true);
}

void ve_create_tree_whorl_spread1(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_whorl_spread(t, 8);
    ve_assemble_whorl_spread(t);
}

void ve_create_tree_whorl_spread2(VET_tree *t)
{
    if (ve_asks_parameters(t))
        ve_draw_whorl_spread(t, 9);
    ve_assemble_whorl_spread(t);
}

/*
==================
ve_create_tree

Builds the work record's tree in four levels of detail and makes their models. Level 0 is never
compacted; the smaller levels are measured and scaled before it so the record's final width and
height are scaled once, with level 0.
==================
*/
void ve_create_tree(int keep, int angle_x, int angle_y, int angle_z, float scale)
{
    // The switch uses the type as read before ve_begin_build is called.
    const uint32_t type = ve_tree.type;
    ve_begin_build(static_cast<uint8_t>(keep));
    VET_tree *t = &ve_tree;
    switch (type) {
    case 1: ve_create_tree_spread2(t); break;
    case 2: ve_create_tree_tall1(t); break;
    case 3: ve_create_tree_tall2(t); break;
    case 4: ve_create_tree_tall_spread1(t); break;
    case 5: ve_create_tree_tall_spread2(t); break;
    case 6: ve_create_tree_whorl1(t); break;
    case 7: ve_create_tree_whorl2(t); break;
    case 8: ve_create_tree_whorl_spread1(t); break;
    case 9: ve_create_tree_whorl_spread2(t); break;
    // Type 0 and every unknown type land here and are built as type 0.
    default:
        if (!ve_asks_parameters(t))
            t->type = 0; // rebuilt as type 0 from the record's own parameters
        ve_create_tree_spread1(t);
        break;
    }
    uint32_t first_pass = 0;
    // This first pass fills the skeleton width and height from level 0 before tip leaves are
    // added.
    ve_det_poly_stats(&ve_lod_mesh[0], &first_pass, &t->skeleton_width, &t->skeleton_height);
    LOG_TRACE("Number D3D Vert First Pass : %d", static_cast<int>(first_pass));
    // The leaf type is chosen from level 0's tip table only when keep is 0.
    if (keep == 0)
        ve_det_leaf_type(t, &ve_tip_tables[0], first_pass);
    ve_add_tip_leaves(t);
    // Unused vertices are removed from levels 1-3 only; level 0 keeps its vertex list.
    for (int k = 1; k < VE_LODS; ++k)
        ve_delete_unused_vert(&ve_lod_mesh[k]);
    float w = 0.0f, h = 0.0f;
    // w and h are scratch shared by levels 1-3 and overwritten by each call; only level 0's
    // figures reach the record.
    for (int k = 1; k < VE_LODS; ++k)
        ve_det_poly_stats(&ve_lod_mesh[k], &ve_lod_index_count[k], &w, &h);
    ve_det_poly_stats(&ve_lod_mesh[0], &ve_lod_index_count[0], &t->final_width, &t->final_height);
    // With size 22.3 and scale 0.5, every level is scaled to radius 111.5.
    const float radius = t->size * 10.0f * scale;
    // Levels 1-3 are scaled with the scratch w and h before level 0, which scales the record's
    // final width and height.
    for (int k = 1; k < VE_LODS; ++k)
        ve_scale_poly_def(&ve_lod_mesh[k], radius, &w, &h);
    ve_scale_poly_def(&ve_lod_mesh[0], radius, &t->final_width, &t->final_height);
    const uint32_t ax = static_cast<uint32_t>(angle_x), ay = static_cast<uint32_t>(angle_y),
                   az = static_cast<uint32_t>(angle_z);
    // The same rotation goes to every level, with level 0 last as in the scaling.
    for (int k = 1; k < VE_LODS; ++k)
        ve_rotate_poly_def(&ve_lod_mesh[k], ax, ay, az);
    ve_rotate_poly_def(&ve_lod_mesh[0], ax, ay, az);
    LOG_TRACE("Number D3D Vert Second Pass : %d", static_cast<int>(ve_lod_index_count[0]));
    // Each level's structure is made with the index count measured after compaction and before
    // scaling.
    for (int k = 0; k < VE_LODS; ++k)
        ve_create_d3d_structure(&ve_lod_poly_id[k], &ve_lod_mesh[k], ve_lod_index_count[k]);
    ve_write_stats();
}
