// A city's buildings drawn from shared vertex buffers: every fixed part of an instance is moved
// into the instance's frame once per layout, grouped by pass, texture and mound bias, and each
// frame a pass draws one index list per group holding what the building cull kept.
#include "render/render.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/models.h"
#include "buildings/buildings.h"
#include "platform/platform.h"
#include "surface/surface.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t RNBB_LODS = 4;                  // detail levels a building is drawn at
constexpr uint32_t RNBB_CHUNK_VERTICES = 65536;    // what 16-bit indices reach
constexpr uint64_t RNBB_MAX_VERTICES = 4u << 20;   // an instance past this draws part by part

// One draw of a pass: a texture (none in the night pass), the mounds' bias, and a run of
// vertices in one buffer that the group's indices count from.
struct RNBB_group {
    uint32_t pass;
    BMT_texture *texture;
    uint32_t z_bias;
    uint32_t buffer;
    uint32_t first_vertex, vertex_count;
    std::vector<uint16_t> indices; // every part's, each building's together, coarsest last
    std::vector<uint16_t> frame;   // what this frame's list keeps
};

// A building's indices in one group: from `first`, count[lod] of them are drawn at that detail.
struct RNBB_span {
    uint32_t group;
    uint32_t first;
    uint32_t count[RNBB_LODS];
};

struct RNBB_instance {
    bool made;
    bool refused; // made and found unfit: the instance draws part by part until its next layout
    uint32_t serial;
    uint32_t first_building, building_count;
    float origin[3];
    std::vector<RNBB_group> groups;
    std::vector<uint32_t> span_start; // per building, and one past the last
    std::vector<RNBB_span> spans;
    std::vector<HostObject *> buffers;
    uint32_t vertices;
};

RNBB_instance rnbb_instances[FRBD_MAX_INSTANCES];

// A fixed part of a building on its way into a group.
struct RNBB_piece {
    uint32_t building;
    uint32_t pass;
    BMT_texture *texture;
    uint32_t z_bias;
    uint32_t detail; // the coarsest level that draws it
    const SDT_design_comp *part;
    SPT_d3d_poly_def *model;
};

void rnbb_free(RNBB_instance &b)
{
    for (HostObject *vb : b.buffers)
        dd_release_surface(vb);
    b = RNBB_instance{};
}

// The instance's stretch of the active building table, as its cull reads it.
void rnbb_range(uint32_t instance, uint32_t *first, uint32_t *count)
{
    const uint32_t table =
        std::min(frbd_active_building_count, static_cast<uint32_t>(FRBD_MAX_BUILDINGS));
    *first = std::min(frbd_first_building[instance], table);
    const uint64_t end = std::min<uint64_t>(
        static_cast<uint64_t>(*first) + frbd_city_db->instances[instance].building_count, table);
    *count = static_cast<uint32_t>(end - *first);
}

SDBDT_build *rnbb_design(uint32_t design)
{
    if (!sdbd_build_db || design >= static_cast<uint32_t>(SDBD_MAX_BUILDS))
        return nullptr;
    SDBDT_build *b = &sdbd_build_db->builds[design];
    return b->part_count ? b : nullptr;
}

uint32_t rnbb_part_count(const SDBDT_build &design)
{
    return std::min(design.part_count, static_cast<uint32_t>(SDBD_MAX_PARTS));
}

// The parts the surface turns each frame stay out of the buffers.
bool rnbb_spins(const SDBDT_build &design, uint32_t part)
{
    const uint32_t rings = std::min(design.ring_count, static_cast<uint32_t>(SDBD_RING_LIST_SIZE));
    for (uint32_t j = 0; j < rings; ++j)
        if (design.ring_list[j] == part)
            return true;
    return false;
}

// A model's triangles are taken only when every index names one of its vertices: the device
// refuses such a draw whole, and so the buffers leave the model out.
bool rnbb_model_fits(const SPT_d3d_poly_def *model)
{
    if (model->vertex_count == 0 || model->vertex_count > RNBB_CHUNK_VERTICES)
        return false;
    if (model->index_count == 0)
        return model->vertex_count >= 3;
    if (!model->indexes)
        return false;
    for (uint32_t i = 0; i < model->index_count; ++i)
        if (model->indexes[i] >= model->vertex_count)
            return false;
    return true;
}

uint32_t rnbb_triangle_indices(const SPT_d3d_poly_def *model)
{
    return model->index_count ? model->index_count : model->vertex_count - model->vertex_count % 3;
}

void rnbb_collect(uint32_t first, uint32_t count, std::vector<RNBB_piece> *pieces)
{
    for (uint32_t k = 0; k < count; ++k) {
        const FRT_building &b = frbd_active_buildings[first + k];
        SDBDT_build *design = rnbb_design(b.design);
        if (!design)
            continue;
        for (uint32_t i = 0; i < rnbb_part_count(*design); ++i) {
            const SDT_design_comp &part = design->parts[i];
            SPT_d3d_poly_def *model = rn_poly_def(part.poly_def_id);
            if (!model || rnbb_spins(*design, i) || !rnbb_model_fits(model))
                continue;
            for (uint32_t pass = 0; pass < FRBD_PASSES; ++pass) {
                if (!rnbd_in_pass(part, pass))
                    continue;
                BMT_texture *texture =
                    pass == FRBD_PASS_NIGHT ? nullptr : rnbd_part_texture(design, model);
                const uint32_t bias = pass == FRBD_PASS_MOUNDS ? b.z_bias : 0;
                pieces->push_back({k, pass, texture, bias, rnbd_detail(part.piece_id), &part, model});
            }
        }
    }
}

// Pieces of one group key lie together, each building's together, its coarsest pieces last,
// so a building's share at a detail level is one run of indices.
void rnbb_sort(std::vector<RNBB_piece> *pieces)
{
    std::stable_sort(pieces->begin(), pieces->end(), [](const RNBB_piece &a, const RNBB_piece &b) {
        if (a.pass != b.pass)
            return a.pass < b.pass;
        if (a.texture != b.texture)
            return std::less<BMT_texture *>()(a.texture, b.texture);
        if (a.z_bias != b.z_bias)
            return a.z_bias < b.z_bias;
        if (a.building != b.building)
            return a.building < b.building;
        return a.detail > b.detail;
    });
}

// The part's vertices in the instance's frame: the per-part world matrix less the origin.
void rnbb_place_vertices(const RNBB_instance &inst, const RNBB_piece &p, D3DVERTEX *out)
{
    const FRT_building &b = frbd_active_buildings[inst.first_building + p.building];
    D3DMATRIX m;
    rnbd_part_world_matrix(*p.part, b.position, b.angles[0], b.angles[1], b.angles[2], &m);
    m._41 -= inst.origin[0];
    m._42 -= inst.origin[1];
    m._43 -= inst.origin[2];
    // The parts are only turned, never scaled: the matrix turns their normals as it is.
    sp_place_vertices(sp_poly_def_vertices(p.model), p.model->vertex_count, &m._11,
                      SP_NORMALS_BY_MATRIX, out);
}

bool rnbb_new_buffer(RNBB_instance &inst, uint32_t vertices)
{
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, vertices};
    HostObject *vb = nullptr;
    if (host_d3d_create_vertex_buffer(in_dx.d3d, &desc, &vb, 0) != HOST_OK || !vb) {
        LOG_ERROR("Failed to Create D3D Vertex Buffer");
        return false;
    }
    inst.buffers.push_back(vb);
    return true;
}

// Splits the sorted pieces into groups of at most a chunk of vertices each, and places each
// group in a buffer, filling a buffer up to a chunk before starting the next.
void rnbb_make_groups(RNBB_instance &inst, const std::vector<RNBB_piece> &pieces,
                      std::vector<uint32_t> *piece_group)
{
    piece_group->resize(pieces.size());
    uint32_t buffer_fill = RNBB_CHUNK_VERTICES;
    uint32_t buffer = 0;
    for (size_t n = 0; n < pieces.size();) {
        const RNBB_piece &head = pieces[n];
        size_t end = n;
        uint32_t vertices = 0;
        while (end < pieces.size() && pieces[end].pass == head.pass &&
               pieces[end].texture == head.texture && pieces[end].z_bias == head.z_bias &&
               vertices + pieces[end].model->vertex_count <= RNBB_CHUNK_VERTICES) {
            vertices += pieces[end].model->vertex_count;
            ++end;
        }
        if (buffer_fill + vertices > RNBB_CHUNK_VERTICES) {
            ++buffer;
            buffer_fill = 0;
        }
        RNBB_group g{head.pass, head.texture, head.z_bias, buffer - 1, buffer_fill, vertices, {}, {}};
        buffer_fill += vertices;
        for (size_t k = n; k < end; ++k)
            (*piece_group)[k] = static_cast<uint32_t>(inst.groups.size());
        inst.groups.push_back(std::move(g));
        n = end;
    }
}

// The buffers' vertices, the groups' indices and each building's spans.
bool rnbb_fill(RNBB_instance &inst, const std::vector<RNBB_piece> &pieces,
               const std::vector<uint32_t> &piece_group)
{
    std::vector<uint32_t> sizes;
    for (const RNBB_group &g : inst.groups) {
        if (g.buffer >= sizes.size())
            sizes.resize(g.buffer + 1, 0);
        sizes[g.buffer] = std::max(sizes[g.buffer], g.first_vertex + g.vertex_count);
    }
    std::vector<std::vector<RNBB_span>> by_building(inst.building_count);
    std::vector<uint32_t> group_fill(inst.groups.size(), 0);
    // The groups take the buffers in the pieces' order, so each buffer is written in one lock.
    D3DVERTEX *vertices = nullptr;
    auto unlock = [&inst, &vertices] {
        if (vertices && host_vb_unlock(inst.buffers.back()) != HOST_OK) {
            LOG_ERROR("Failed to Unlock VB");
            return false;
        }
        vertices = nullptr;
        return true;
    };
    for (size_t n = 0; n < pieces.size(); ++n) {
        RNBB_group &g = inst.groups[piece_group[n]];
        if (g.buffer >= inst.buffers.size()) {
            void *data = nullptr;
            uint32_t bytes = 0;
            if (!unlock() || !rnbb_new_buffer(inst, sizes[g.buffer]))
                return false;
            if (host_vb_lock(inst.buffers.back(), HOST_LOCK_WRITEONLY, &data, &bytes) != HOST_OK) {
                LOG_ERROR("Failed to Lock VB");
                return false;
            }
            vertices = static_cast<D3DVERTEX *>(data);
        }
        const RNBB_piece &p = pieces[n];
        const uint32_t base = group_fill[piece_group[n]];
        rnbb_place_vertices(inst, p, vertices + g.first_vertex + base);
        group_fill[piece_group[n]] += p.model->vertex_count;
        const uint32_t first_index = static_cast<uint32_t>(g.indices.size());
        const uint32_t n_indices = rnbb_triangle_indices(p.model);
        for (uint32_t i = 0; i < n_indices; ++i)
            g.indices.push_back(
                static_cast<uint16_t>(base + (p.model->index_count ? p.model->indexes[i] : i)));
        std::vector<RNBB_span> &spans = by_building[p.building];
        if (spans.empty() || spans.back().group != piece_group[n])
            spans.push_back({piece_group[n], first_index, {}});
        for (uint32_t lod = 0; lod < RNBB_LODS; ++lod)
            if (lod <= p.detail)
                spans.back().count[lod] += n_indices;
    }
    if (!unlock())
        return false;
    inst.span_start.assign(1, 0);
    for (std::vector<RNBB_span> &spans : by_building) {
        inst.spans.insert(inst.spans.end(), spans.begin(), spans.end());
        inst.span_start.push_back(static_cast<uint32_t>(inst.spans.size()));
    }
    return true;
}

/*
==================
rnbb_make

The instance's buffers from the active layout; false leaves the instance to the part-by-part
drawing (nothing to share, too many vertices for the buffers, or the device refused them).
==================
*/
bool rnbb_make(uint32_t instance, RNBB_instance &inst)
{
    rnbb_free(inst);
    inst.made = true;
    inst.serial = frbd_layout_serial;
    rnbb_range(instance, &inst.first_building, &inst.building_count);
    if (inst.building_count == 0 || !in_dx.d3d)
        return false;
    const float *o = frbd_active_buildings[inst.first_building].position;
    std::copy(o, o + 3, inst.origin);
    std::vector<RNBB_piece> pieces;
    rnbb_collect(inst.first_building, inst.building_count, &pieces);
    uint64_t vertices = 0;
    for (const RNBB_piece &p : pieces)
        vertices += p.model->vertex_count;
    if (pieces.empty() || vertices > RNBB_MAX_VERTICES)
        return false;
    inst.vertices = static_cast<uint32_t>(vertices);
    rnbb_sort(&pieces);
    std::vector<uint32_t> piece_group;
    rnbb_make_groups(inst, pieces, &piece_group);
    return rnbb_fill(inst, pieces, piece_group);
}

RNBB_instance *rnbb_current(uint32_t instance)
{
    if (!frbd_city_db || !frbd_active_buildings || instance >= frbd_city_total())
        return nullptr;
    RNBB_instance &inst = rnbb_instances[instance];
    uint32_t first = 0, count = 0;
    rnbb_range(instance, &first, &count);
    const bool stale = !inst.made || inst.serial != frbd_layout_serial ||
                       inst.first_building != first || inst.building_count != count;
    if (stale && !rnbb_make(instance, inst)) {
        for (HostObject *vb : inst.buffers)
            dd_release_surface(vb);
        inst.buffers.clear();
        inst.groups.clear();
        inst.spans.clear();
        inst.refused = true;
    }
    return inst.refused ? nullptr : &inst;
}

// Visits the listed buildings of the instance in the pass's order: near first, the blended
// pass far first. The building index counts from the instance's first.
template <typename Visit>
void rnbb_each(const RNBB_instance &inst, const FRT_visible_building *list, uint32_t count,
               bool back_to_front, Visit visit)
{
    const FRT_building *first = frbd_active_buildings + inst.first_building;
    for (uint32_t n = 0; n < count; ++n) {
        const FRT_visible_building &e = list[back_to_front ? count - 1 - n : n];
        if (!e.building || e.detail >= RNBB_LODS || e.building < first ||
            e.building >= first + inst.building_count)
            continue;
        visit(static_cast<uint32_t>(e.building - first), e);
    }
}

void rnbb_draw_group(const RNBB_instance &inst, RNBB_group &g)
{
    if (g.frame.empty())
        return;
    if (g.pass != FRBD_PASS_NIGHT) {
        in_dx.d3d_result =
            host_dev_set_texture(in_dx.device, 0, g.texture ? g.texture->surface : nullptr);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR_AS("rnbd_render_building", "Failed to set Texture : %x",
                         static_cast<uint32_t>(in_dx.d3d_result));
    }
    if (g.pass == FRBD_PASS_MOUNDS)
        d3d_set_render_state(RS_ZBIAS, g.z_bias);
    in_dx.d3d_result = host_dev_draw_indexed_vb(in_dx.device, HOST_PT_TRIANGLELIST,
                                                inst.buffers[g.buffer], g.first_vertex,
                                                g.vertex_count, g.frame.data(),
                                                static_cast<uint32_t>(g.frame.size()), 0);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Draw Index Primitive : %x", static_cast<uint32_t>(in_dx.d3d_result));
    g.frame.clear();
}

// The spinning parts of the listed buildings, one draw each as the part-by-part passes do.
void rnbb_draw_spinning(const RNBB_instance &inst, const FRT_visible_building *list,
                        uint32_t count, uint32_t pass)
{
    rnbb_each(inst, list, count, pass == FRBD_PASS_BLENDED,
              [pass](uint32_t, const FRT_visible_building &e) {
                  const FRT_building &b = *e.building;
                  SDBDT_build *design = rnbb_design(b.design);
                  if (!design || design->ring_count == 0)
                      return;
                  const uint32_t parts = rnbb_part_count(*design);
                  for (uint32_t i = 0; i < parts; ++i) {
                      const SDT_design_comp &part = design->parts[i];
                      if (!rnbb_spins(*design, i) || e.detail > rnbd_detail(part.piece_id) ||
                          !rnbd_in_pass(part, pass))
                          continue;
                      if (pass == FRBD_PASS_NIGHT)
                          host_dev_set_texture(in_dx.device, 0, nullptr);
                      if (pass == FRBD_PASS_MOUNDS)
                          d3d_set_render_state(RS_ZBIAS, b.z_bias);
                      rnbd_draw_city_part(design, part, b.position, b.angles[0], b.angles[1],
                                          b.angles[2], pass != FRBD_PASS_NIGHT);
                  }
              });
}

} // namespace

/*
==================
rnbb_render_pass

The kept buildings' runs are gathered per group in the list's order, so each draw still goes
near to far (far to near when blended); the groups are drawn in the order they were made.
==================
*/
int rnbb_render_pass(uint32_t instance, const FRT_visible_building *list, uint32_t count,
                     uint32_t pass)
{
    if (pass >= FRBD_PASSES || (count && !list))
        return 0;
    if (count == 0)
        return 1; // nothing listed: the buffers wait for a frame that draws from them
    RNBB_instance *inst = rnbb_current(instance);
    if (!inst)
        return 0;
    rnbb_each(*inst, list, count, pass == FRBD_PASS_BLENDED,
              [inst, pass](uint32_t k, const FRT_visible_building &e) {
                  for (uint32_t s = inst->span_start[k]; s < inst->span_start[k + 1]; ++s) {
                      const RNBB_span &span = inst->spans[s];
                      RNBB_group &g = inst->groups[span.group];
                      const uint32_t n = span.count[e.detail];
                      if (g.pass != pass || n == 0)
                          continue;
                      const uint16_t *from = g.indices.data() + span.first;
                      g.frame.insert(g.frame.end(), from, from + n);
                  }
              });
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    m._41 = inst->origin[0];
    m._42 = inst->origin[1];
    m._43 = inst->origin[2];
    in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set World Transformation");
    if (pass == FRBD_PASS_NIGHT)
        host_dev_set_texture(in_dx.device, 0, nullptr);
    for (RNBB_group &g : inst->groups)
        if (g.pass == pass)
            rnbb_draw_group(*inst, g);
    rnbb_draw_spinning(*inst, list, count, pass);
    return 1;
}

/*
==================
rnbb_stats
==================
*/
RNBB_stats rnbb_stats(uint32_t instance)
{
    if (instance >= static_cast<uint32_t>(FRBD_MAX_INSTANCES))
        return {};
    const RNBB_instance &inst = rnbb_instances[instance];
    if (!inst.made || inst.refused)
        return {};
    return {inst.vertices, static_cast<uint32_t>(inst.groups.size()),
            static_cast<uint32_t>(inst.buffers.size())};
}

/*
==================
rnbb_release
==================
*/
void rnbb_release()
{
    for (RNBB_instance &inst : rnbb_instances)
        rnbb_free(inst);
}
