// The three plant generators and the build of a plant in four levels of detail.
#include "life/life.h"

#include "base/log.h"
#include "base/maths.h"

namespace {

// Adds 3600 until the angle is non-negative, then takes the remainder, so the result is always 0
// to 3599. For example, -100 becomes 3500 and 3750 becomes 150.
uint32_t ve_wrap(int64_t angle)
{
    while (angle < 0)
        angle += 3600;
    return static_cast<uint32_t>(angle % 3600);
}

// Leaf type, size, curls, angles and growth: the steps all three plants end with.
void ve_plant_leaf_steps(VET_tree *t)
{
    ve_det_plant_leaf(t);
    t->leaf_x_angle = ve_draw(300) + 3300;
    t->leaf_x_jitter = 100;
    t->leaf_y_spread = 3600;
    t->leaf_y_jitter = 100;
    t->reserved1 = t->reserved2 = 0;
    // Uses float division, so a draw of 4 gives 5/15, about 0.33. ve_plant_whorl multiplies this
    // by each whorl's growth factor.
    t->leaf_size_growth = static_cast<float>(ve_draw(10) + 1) / 15.0f;
    t->leaf_length_growth = 0.0f;
}

void ve_plant_start(VET_tree *t, uint32_t type)
{
    t->type = type;
    t->leaf_type = 255;
    t->bark_texture = ve_draw(9);
    t->min_size = 2.0f;
    // A draw of 10 gives 2.5. ve_create_plant later multiplies size by 10, giving a scale radius
    // of 25.
    t->size = static_cast<float>(ve_draw(40)) / 20.0f + 2.0f;
}

void ve_no_stalk(VET_tree *t)
{
    t->trunk_segments = 0;
    t->trunk_top_radius = 0.0f;
    t->trunk_segment_length = 0.0f;
    t->trunk_cylinder = 1;
    t->trunk_tilt = 0;
}

// The stem and stalk plants' branch steps up to the x angle.
void ve_stem_branch(VET_tree *t)
{
    // Both results are dropped, but each call still moves the draw sequence forward. Removing them
    // would change every later value drawn for the same seed.
    ve_draw(5);
    ve_draw(5);
    t->branch_length = 1.5f;
    t->branch_shortening = 1.5f;
    t->branch_length_variation = 0.1f;
    t->branch_radius = static_cast<float>(ve_draw(3)) / 10.0f + 0.02f;
    t->branch_radius_reduction = 1.0f;
    t->branch_end = 0;
    t->x_base_angle = 100;
    t->x_spread = 300;
    t->x_jitter = 100;
    t->y_spread = 300;
    t->y_jitter = 100;
    t->x_angle = ve_draw(300) + 200;
    t->first_branching_segment = 0;
    t->side_branch_cylinder = 3;
}

// The root: one vertex at the origin of every level, then the dropped draw.
void ve_root_vertex()
{
    // Every level's mesh restarts with a single vertex, index 0, at the origin. Whorls given a top
    // index of 0 grow from this vertex.
    for (SDT_comp_poly_def &mesh : ve_lod_mesh) {
        mesh.vertices[0] = {0.0f, 0.0f, 0.0f};
        mesh.vertex_count = 1;
    }
    ve_draw(0);
}

// A whorl of leaves on a vertex of every level; all_levels puts leaves at levels 2 and 3 too.
// Returns the whorl's seed.
uint32_t ve_plant_whorl(const VET_tree *t, uint32_t w, float k, const uint32_t top[VE_LODS],
                        bool all_levels)
{
    // The seed is taken once and set again before each level, so every level draws the same leaf
    // sequence. It is returned so a caller can go on from it.
    const uint32_t s = mt_rand();
    VET_tree cluster = *t;
    cluster.leaves_per_tip = t->branch_max;
    cluster.leaf_depth = 1;
    // Each later whorl tilts its leaves 100 lower, wrapped. For example, 3400 with w = 5 gives
    // 2900, and with w = 40 gives -600, which wraps to 3000.
    cluster.leaf_x_angle = ve_wrap(static_cast<int64_t>(t->leaf_x_angle) - 100 * static_cast<int64_t>(w));
    cluster.leaf_length = 1.0f + k * t->leaf_length_growth;
    cluster.leaf_size = 1.0f + k * t->leaf_size_growth;
    for (uint8_t level = 0; level < VE_LODS; ++level) {
        mt_srand(s);
        // Levels 0 and 1 always get the whorl. Level 2 skips whorls whose w is a multiple of 3,
        // and level 3 keeps only odd w. So w = 0 lands only on levels 0 and 1, and w = 3 lands on
        // levels 0, 1 and 3.
        const bool placed = all_levels || level < 2 || (level == 2 && w % 3 != 0) || (level == 3 && w % 2 == 1);
        if (!placed)
            continue;
        // The leaves grow from vertex top[level] of that level's mesh.
        const VET_tip tip = {top[level], 1.0f, 0, 0};
        uint32_t depth = 0;
        ve_create_leaves(level, &ve_lod_mesh[level], &cluster, &tip, &depth);
    }
    return s;
}

} // namespace

void ve_create_plant_rosette1(VET_tree *t)
{
    // Only a record whose type has all bits set draws fresh parameters. Any other record keeps its
    // stored parameters, and only the geometry below is rebuilt.
    if (t->type == VE_ALL_BITS) {
        ve_plant_start(t, 0);
        ve_no_stalk(t);
        t->first_branching_segment = 0;
        t->side_branch_cylinder = 3;
        t->side_branches_drawn = t->side_branches = 0;
        t->side_branch_depth = 0;
        t->branch_cylinder = 2;
        t->main_branches = ve_draw(3) + 3;
        t->max_depth = 0;
        t->even_x_spread = 1;
        t->branch_min = t->branch_max = ve_draw(4) + 3;
        // For example, 4 leaves per whorl and 5 whorls give 4 * 8 * 5 = 160.
        ve_est_index_count = t->branch_max * 8 * t->main_branches;
        t->branch_length = t->branch_shortening = t->branch_length_variation = 0.0f;
        t->branch_radius = t->branch_radius_reduction = 0.0f;
        t->branch_end = 0;
        t->x_angle = t->x_base_angle = 300;
        t->x_spread = 300;
        t->x_jitter = 100;
        t->y_spread = 300;
        t->y_jitter = 100;
        ve_plant_leaf_steps(t);
    }
    ve_root_vertex();
    const uint32_t root[VE_LODS] = {0, 0, 0, 0};
    // The growth factor rises with w, so later whorls get larger leaves: leaf_size is 1 + w *
    // leaf_size_growth.
    for (uint32_t w = 0; w < t->main_branches; ++w)
        ve_plant_whorl(t, w, static_cast<float>(w), root, false);
}

void ve_create_plant_stem1(VET_tree *t)
{
    if (t->type == VE_ALL_BITS) {
        ve_plant_start(t, 1);
        ve_no_stalk(t);
        t->branch_cylinder = 3;
        t->main_branches = ve_draw(4) + 3;
        t->max_depth = 1;
        t->even_x_spread = 1;
        t->branch_min = t->branch_max = ve_draw(4) + 3;
        ve_stem_branch(t);
        ve_draw(0);
        t->side_branches_drawn = t->side_branches = 1;
        t->side_branch_depth = 1;
        // For example, 4 stems with 1 side branch give 1 * 8 * 4 * 5 + 4 * 24 = 256.
        ve_est_index_count = t->side_branches_drawn * 8 * t->main_branches * (t->main_branches + 1) +
                             t->main_branches * 24;
        ve_plant_leaf_steps(t);
    }
    ve_root_vertex();
    const uint32_t root[VE_LODS] = {0, 0, 0, 0};
    // One whorl sits at the root on all levels. Reseeding from its seed makes the stem draws that
    // follow start from the same point.
    mt_srand(ve_plant_whorl(t, 0, 0.0f, root, true));
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    for (uint32_t k = 0; k < t->main_branches; ++k) {
        VET_tree stem = *t;
        // The jitter is centred on the base angle. For example, 100 + 30 - 50 gives 80.
        stem.x_base_angle = ve_wrap(static_cast<int64_t>(t->x_base_angle) + ve_draw(t->x_jitter) -
                                    static_cast<int64_t>(t->x_jitter / 2));
        // The stems are spaced evenly around y, using integer division. With 5 stems the step is
        // 720, so stem 2 starts at 1440 before jitter. With 7 stems the step is 514.
        stem.y_angle = ve_wrap(static_cast<int64_t>(3600 / t->main_branches) * k + ve_draw(t->y_jitter) -
                               static_cast<int64_t>(t->y_jitter / 2));
        // No reseeding between the levels: each level's stem is drawn anew.
        for (uint8_t level = 0; level < VE_LODS; ++level) {
            uint32_t depth = 0;
            ve_create_branch(level, &ve_lod_mesh[level], &stem, origin, &ve_tip_tables[level], &depth);
        }
        VET_tree cluster = stem;
        cluster.leaves_per_tip = t->main_branches;
        cluster.leaf_depth = 1;
        // Each stem tip gets a cluster at 0.4 of the base leaf size and length.
        cluster.leaf_length = (1.0f + t->leaf_length_growth) * 0.4f;
        cluster.leaf_size = (1.0f + t->leaf_size_growth) * 0.4f;
        for (uint8_t level = 0; level < VE_LODS; ++level) {
            const VET_tip_table &table = ve_tip_tables[level];
            // A level whose first tip row holds k or fewer tips gets no leaf cluster for stem k.
            if (k >= table.counts[0])
                continue;
            uint32_t depth = 0;
            ve_create_leaves(level, &ve_lod_mesh[level], &cluster, &table.tips[0][k], &depth);
        }
    }
}

void ve_create_plant_stalk1(VET_tree *t)
{
    if (t->type == VE_ALL_BITS) {
        ve_plant_start(t, 2);
        t->trunk_segments = static_cast<uint8_t>(ve_draw(3) + 1);
        t->trunk_top_radius = 0.7f;
        t->trunk_cylinder = 1;
        t->trunk_segment_length = static_cast<float>(ve_draw(10)) / 10.0f + 0.5f;
        t->trunk_tilt = 0;
        t->branch_cylinder = 3;
        t->main_branches = ve_draw(4) + 3;
        t->max_depth = 1;
        t->even_x_spread = 1;
        t->branch_min = t->branch_max = ve_draw(4) + 3;
        ve_stem_branch(t);
        ve_draw(0);
        t->side_branches_drawn = t->side_branches = ve_draw(3) + 2;
        t->side_branch_depth = 1;
        // For example, 3 side whorls, 5 branches and 2 segments give 3 * 8 * 5 + 2 * 72 = 264.
        ve_est_index_count = t->side_branches_drawn * 8 * t->main_branches + t->trunk_segments * 72u;
        ve_plant_leaf_steps(t);
    }
    // Each level keeps its own position and top vertex across segments, so every segment continues
    // where the previous one ended. top ends as the vertex the whorls grow from.
    float position[VE_LODS][3] = {};
    uint32_t top[VE_LODS] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < t->trunk_segments; ++i)
        for (uint8_t level = 0; level < VE_LODS; ++level)
            ve_create_trunk_seg(level, &ve_lod_mesh[level], t, 1.0f, 0.7f, 0, 0, position[level],
                                &top[level]);
    ve_draw(0);
    for (uint32_t w = 0; w < t->side_branches_drawn; ++w)
        ve_plant_whorl(t, w, static_cast<float>(w + t->trunk_segments), top, false);
}

/*
==================
ve_create_plant

A plant of the work record's type in four levels of detail; its generator places every leaf, and
every level is compacted.
==================
*/
void ve_create_plant(uint8_t keep, uint32_t angle_x, uint32_t angle_y, uint32_t angle_z)
{
    const uint32_t type = ve_tree.type;
    ve_begin_build(keep);
    VET_tree *t = &ve_tree;
    switch (type) {
    case 1: ve_create_plant_stem1(t); break;
    case 2: ve_create_plant_stalk1(t); break;
    default:
        // Any type other than 1, 2 or the all-bits marker is stored as 0, the rosette. The marker
        // itself is kept so the rosette generator draws new parameters.
        if (t->type != VE_ALL_BITS)
            t->type = 0;
        ve_create_plant_rosette1(t);
        break;
    }
    for (int k = 0; k < VE_LODS; ++k) {
        // Unused vertices are removed before counting. Only level 0 writes its width and height
        // into the record; the other levels write into throwaway locals.
        ve_delete_unused_vert(&ve_lod_mesh[k]);
        float w = 0.0f, h = 0.0f;
        ve_det_poly_stats(&ve_lod_mesh[k], &ve_lod_index_count[k], k == 0 ? &t->final_width : &w,
                          k == 0 ? &t->final_height : &h);
    }
    const float radius = t->size * 10.0f;
    for (int k = 0; k < VE_LODS; ++k) {
        float w = 0.0f, h = 0.0f;
        // Every level is scaled by the same radius. Level 0 updates the record's final width and
        // height again.
        ve_scale_poly_def(&ve_lod_mesh[k], radius, k == 0 ? &t->final_width : &w,
                          k == 0 ? &t->final_height : &h);
    }
    // Rotation comes after scaling, with the same three angles applied to every level.
    for (int k = 0; k < VE_LODS; ++k)
        ve_rotate_poly_def(&ve_lod_mesh[k], angle_x, angle_y, angle_z);
    LOG_TRACE("Number D3D Vert  : %d", static_cast<int>(ve_lod_index_count[0]));
    for (int k = 0; k < VE_LODS; ++k)
        ve_create_d3d_structure(&ve_lod_poly_id[k], &ve_lod_mesh[k], ve_lod_index_count[k]);
}
