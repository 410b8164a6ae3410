// A station's parts built once into shared vertex buffers in the station's own frame, so that a
// group of them is a handful of draws (one per texture and ring level) instead of one per part.
#include "render/render.h"
#include "render/render_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "ships/ships.h"
#include "ui/ui.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t RNSTB_MAX_VB_VERTICES = 65536; // the most one vertex buffer holds
constexpr uint32_t RNSTB_LEVELS = 4;              // levels of detail 0-3; a coarser one draws nothing
constexpr int RNSTB_NO_RING = -1;
constexpr uint32_t RNSTB_UNTURNED_PIECE = 10;
constexpr uint32_t RNSTB_TEXTURE_ADDRESS = 2; // a part record's own, as the part-by-part draw has it

// One draw: parts of one group, texture and ring level, their vertices one run of one buffer.
struct RNSTB_draw {
    const BMT_texture *texture; // null: untextured
    int ring;                   // the ring level whose turn it takes, or RNSTB_NO_RING
    uint32_t buffer;            // index into the batch's buffers
    uint32_t first_vertex, vertex_count;
    std::vector<uint16_t> indices[RNSTB_LEVELS]; // the parts drawn at each level of detail
};

struct RNSTB_batch {
    uint64_t key = 0;
    bool built = false;
    std::vector<HostObject *> buffers;
    std::vector<RNSTB_draw> groups[RNST_GROUPS];
    // This draw's matrices: the station's, and the station's under each ring level's turn.
    D3DMATRIX station_matrix;
    D3DMATRIX ring_matrix[KZST_RING_LEVELS];
};

RNSTB_batch rnstb_batches[KZST_MAX_STATIONS];
const KZSTT_station *rnstb_prepared = nullptr;

// A part as the batch holds it: its model, its texture and its place in the station's frame
// before the station's own turn and the rings' turns.
struct RNSTB_piece {
    SPT_d3d_poly_def *model;
    const BMT_texture *texture;
    int ring;
    uint32_t index; // the part's index, for its level of detail
    D3DMATRIX matrix;
};

uint32_t rnstb_part_count(const KZSTT_station *s)
{
    return s->part_count < static_cast<uint32_t>(KZST_MAX_PARTS) ? s->part_count
                                                                  : static_cast<uint32_t>(KZST_MAX_PARTS);
}

uint32_t rnstb_ring_levels(const KZSTT_station *s)
{
    return s->ring_count < static_cast<uint32_t>(KZST_RING_LEVELS) ? s->ring_count
                                                                   : static_cast<uint32_t>(KZST_RING_LEVELS);
}

// The ring level that turns each part, as the turn applies them (a later level wins), or none.
void rnstb_ring_of_parts(const KZSTT_station *s, int *ring)
{
    const uint32_t parts = rnstb_part_count(s);
    for (uint32_t i = 0; i < parts; ++i)
        ring[i] = RNSTB_NO_RING;
    for (uint32_t r = 0; r < rnstb_ring_levels(s); ++r) {
        const KZSTT_ring_list &list = s->rings[r];
        const uint32_t count = list.count < static_cast<uint32_t>(KZST_MAX_PARTS)
                                   ? list.count
                                   : static_cast<uint32_t>(KZST_MAX_PARTS);
        for (uint32_t k = 0; k < count; ++k)
            if (list.parts[k] < parts)
                ring[list.parts[k]] = static_cast<int>(r);
    }
}

// The angles a part has before any ring turn: the turn rewrites a ring part's from its base.
const uint32_t *rnstb_unturned_angles(const KZSTT_station *s, uint32_t i, int ring)
{
    return ring == RNSTB_NO_RING ? s->parts[i].angles : s->base_parts[i].angles;
}

void rnstb_hash(uint64_t *h, const void *data, size_t bytes)
{
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < bytes; ++i) {
        *h ^= p[i];
        *h *= 0x100000001B3ull;
    }
}

// What the batch is built from: the parts, their rings, their models and textures, the device.
// A change of any (a new layout, a loaded game, models made anew) builds it again.
uint64_t rnstb_key(const KZSTT_station *s, const int *ring)
{
    uint64_t h = 0xCBF29CE484222325ull;
    const uint32_t parts = rnstb_part_count(s);
    rnstb_hash(&h, &in_dx.device, sizeof in_dx.device);
    rnstb_hash(&h, &s->texture, sizeof s->texture);
    rnstb_hash(&h, &parts, sizeof parts);
    for (uint32_t i = 0; i < parts; ++i) {
        const SDT_design_comp &p = s->parts[i];
        rnstb_hash(&h, p.position, sizeof p.position);
        rnstb_hash(&h, rnstb_unturned_angles(s, i, ring[i]), sizeof p.angles);
        rnstb_hash(&h, &p.poly_def_id, sizeof p.poly_def_id);
        rnstb_hash(&h, &p.piece_id, sizeof p.piece_id);
        rnstb_hash(&h, &p.render_mode, sizeof p.render_mode);
        rnstb_hash(&h, &ring[i], sizeof ring[i]);
        const SPT_d3d_poly_def *m = rn_poly_def(p.poly_def_id);
        rnstb_hash(&h, &m, sizeof m);
        if (m) {
            rnstb_hash(&h, &m->vertex_count, sizeof m->vertex_count);
            rnstb_hash(&h, &m->index_count, sizeof m->index_count);
            rnstb_hash(&h, &m->texture, sizeof m->texture);
        }
    }
    return h;
}

void rnstb_release(RNSTB_batch &b)
{
    for (HostObject *vb : b.buffers)
        if (vb)
            host_release(vb);
    b.buffers.clear();
    for (auto &g : b.groups)
        g.clear();
    b.built = false;
    b.key = 0;
}

// The part's matrix in the station's frame with no turn of the station or its ring: the part is
// moved round by all its angles and turned by its x and y ones, as rnst_position_station_parts
// places it when the station is unturned. False for a part the shared frame cannot hold: piece 10
// off the axis in a ring keeps its place while the ring turns.
bool rnstb_part_matrix(const KZSTT_station *s, uint32_t i, int ring, float scale, D3DMATRIX *out)
{
    const SDT_design_comp &part = s->parts[i];
    const uint32_t *a = rnstb_unturned_angles(s, i, ring);
    MTT_vector v = {part.position[0], part.position[1], part.position[2]};
    const bool on_axis = v.x == 0.0f && v.z == 0.0f;
    if (part.piece_id == RNSTB_UNTURNED_PIECE && !on_axis && ring != RNSTB_NO_RING)
        return false;
    if (!on_axis && part.piece_id != RNSTB_UNTURNED_PIECE)
        mt_rotate_vector(&v, a[0], a[1], a[2]);
    d3d_make_world_matrix(v.x, v.y, v.z, scale, a[0], a[1], 0, out);
    return true;
}

// The pieces of one group in part order; false when a part cannot be held.
bool rnstb_group_pieces(const KZSTT_station *s, int group, const int *ring,
                        std::vector<RNSTB_piece> *out)
{
    const uint32_t parts = rnstb_part_count(s);
    const bool untextured = rnst_group_untextured(group);
    const BMT_texture *station_texture =
        s->texture && s->texture <= static_cast<uint32_t>(BM_MAX_TEXTURES)
            ? &bm_textures[s->texture - 1]
            : nullptr;
    for (uint32_t i = 0; i < parts; ++i) {
        const SDT_design_comp &part = s->parts[i];
        if (!rnst_in_group(group, part))
            continue;
        SPT_d3d_poly_def *model = rn_poly_def(part.poly_def_id);
        if (!model || model->vertex_count == 0)
            continue;
        RNSTB_piece p = {model, nullptr, ring[i], i, {}};
        if (!untextured)
            p.texture = model->texture ? model->texture : station_texture;
        if (!rnstb_part_matrix(s, i, ring[i], rnst_group_scale(group), &p.matrix))
            return false;
        out->push_back(p);
    }
    return true;
}

// Groups pieces into draws: blended parts by runs of one texture and ring (their order shows),
// the others by texture and ring wherever they stand. A draw holds at most one buffer's vertices.
void rnstb_make_draws(int group, const std::vector<RNSTB_piece> &pieces,
                      std::vector<std::vector<const RNSTB_piece *>> *members,
                      std::vector<RNSTB_draw> *draws)
{
    const bool ordered = group == RNST_GROUP_ALPHA;
    std::vector<uint32_t> vertices;
    for (const RNSTB_piece &p : pieces) {
        int found = -1;
        for (size_t d = ordered && !draws->empty() ? draws->size() - 1 : 0; d < draws->size();
             ++d) {
            const RNSTB_draw &dr = (*draws)[d];
            if (dr.texture == p.texture && dr.ring == p.ring &&
                vertices[d] + p.model->vertex_count <= RNSTB_MAX_VB_VERTICES)
                found = static_cast<int>(d);
        }
        if (found < 0) {
            draws->push_back(RNSTB_draw{p.texture, p.ring, 0, 0, 0, {}});
            members->emplace_back();
            vertices.push_back(0);
            found = static_cast<int>(draws->size() - 1);
        }
        (*members)[found].push_back(&p);
        vertices[found] += p.model->vertex_count;
    }
    for (size_t d = 0; d < draws->size(); ++d)
        (*draws)[d].vertex_count = vertices[d];
}

// Hands the draws' vertices to buffers, filling each buffer before the next, and makes each
// level of detail's index list.
void rnstb_fill(const KZSTT_station *s, std::vector<RNSTB_draw> &draws,
                const std::vector<std::vector<const RNSTB_piece *>> &members,
                std::vector<std::vector<D3DVERTEX>> *blocks)
{
    std::vector<uint16_t> model_indices;
    for (size_t d = 0; d < draws.size(); ++d) {
        RNSTB_draw &dr = draws[d];
        if (blocks->empty() || blocks->back().size() + dr.vertex_count > RNSTB_MAX_VB_VERTICES)
            blocks->emplace_back();
        std::vector<D3DVERTEX> &block = blocks->back();
        dr.buffer = static_cast<uint32_t>(blocks->size() - 1);
        dr.first_vertex = static_cast<uint32_t>(block.size());
        uint32_t next = 0;
        for (const RNSTB_piece *p : members[d]) {
            if (!rn_batch_model_indices(p->model, &model_indices))
                continue;
            block.resize(block.size() + p->model->vertex_count);
            // Parts may be scaled (the garden trees): normals as the device turns them.
            sp_place_vertices(sp_poly_def_vertices(p->model), p->model->vertex_count,
                              &p->matrix._11, SP_NORMALS_BY_INVERSE_TRANSPOSE,
                              &block[block.size() - p->model->vertex_count]);
            const uint32_t detail = rnst_detail(s->parts[p->index].piece_id);
            for (uint32_t lod = 0; lod < RNSTB_LEVELS; ++lod)
                if (lod <= detail)
                    for (uint16_t k : model_indices)
                        dr.indices[lod].push_back(static_cast<uint16_t>(next + k));
            next += p->model->vertex_count;
        }
        dr.vertex_count = next;
    }
}

// Builds every group's draws and buffers; false (and nothing kept) when a part cannot be held or
// a buffer cannot be made.
bool rnstb_build(RNSTB_batch &b, const KZSTT_station *s, const int *ring)
{
    rnstb_release(b);
    std::vector<std::vector<D3DVERTEX>> blocks;
    for (int g = 0; g < RNST_GROUPS; ++g) {
        std::vector<RNSTB_piece> pieces;
        if (!rnstb_group_pieces(s, g, ring, &pieces))
            return false;
        std::vector<std::vector<const RNSTB_piece *>> members;
        rnstb_make_draws(g, pieces, &members, &b.groups[g]);
        rnstb_fill(s, b.groups[g], members, &blocks);
    }
    for (const std::vector<D3DVERTEX> &block : blocks) {
        HostObject *vb = rn_batch_make_buffer(block);
        if (!vb && !block.empty()) {
            rnstb_release(b);
            return false;
        }
        b.buffers.push_back(vb);
    }
    b.built = true;
    return true;
}

// Each ring level's turn this frame, read from its parts against their base angles; false when
// the parts of a level are not turned as one (then the station is drawn part by part).
bool rnstb_ring_turns(const KZSTT_station *s, const int *ring, uint32_t *turn)
{
    bool seen[KZST_RING_LEVELS] = {};
    for (uint32_t i = 0; i < rnstb_part_count(s); ++i) {
        if (ring[i] == RNSTB_NO_RING)
            continue;
        const uint32_t *now = s->parts[i].angles, *base = s->base_parts[i].angles;
        if (now[0] != base[0] || now[2] != base[2] || base[1] >= 3600 || now[1] >= 3600)
            return false;
        const uint32_t t = (now[1] + 3600 - base[1]) % 3600;
        if (seen[ring[i]] && turn[ring[i]] != t)
            return false;
        seen[ring[i]] = true;
        turn[ring[i]] = t;
    }
    return true;
}

void rnstb_set_matrices(RNSTB_batch &b, const float position[3], uint32_t ax, uint32_t ay,
                        uint32_t az, const uint32_t *turn)
{
    d3d_make_world_matrix(position[0], position[1], position[2], 1.0f, ax, ay, az,
                          &b.station_matrix);
    for (int r = 0; r < KZST_RING_LEVELS; ++r) {
        D3DMATRIX ry;
        d3d_make_world_matrix(0.0f, 0.0f, 0.0f, 1.0f, 0, turn[r], 0, &ry);
        d3d_mult_3x3_matrix(&ry, &b.station_matrix, &b.ring_matrix[r]);
        b.ring_matrix[r]._41 = position[0];
        b.ring_matrix[r]._42 = position[1];
        b.ring_matrix[r]._43 = position[2];
        b.ring_matrix[r]._44 = 1.0f;
    }
}

RNSTB_batch *rnstb_batch_of(const KZSTT_station *s)
{
    // Only the table's own records: a copy drawn for a screen would build a batch every frame.
    if (!kzst_stations || !s)
        return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(s);
    const uintptr_t first = reinterpret_cast<uintptr_t>(kzst_stations);
    if (at < first || (at - first) % sizeof(KZSTT_station) != 0 ||
        (at - first) / sizeof(KZSTT_station) >= static_cast<uintptr_t>(KZST_MAX_STATIONS))
        return nullptr;
    return &rnstb_batches[(at - first) / sizeof(KZSTT_station)];
}

} // namespace

// The batch builders' shared steps (the ships' builder uses them too).
bool rn_batch_model_indices(SPT_d3d_poly_def *model, std::vector<uint16_t> *out)
{
    out->clear();
    if (model->index_count == 0) {
        for (uint32_t v = 0; v < model->vertex_count; ++v)
            out->push_back(static_cast<uint16_t>(v));
        return true;
    }
    for (uint32_t k = 0; k < model->index_count; ++k) {
        if (model->indexes[k] >= model->vertex_count)
            return false;
        out->push_back(model->indexes[k]);
    }
    return true;
}

HostObject *rn_batch_make_buffer(const std::vector<D3DVERTEX> &block)
{
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX,
                                 static_cast<uint32_t>(block.size())};
    HostObject *vb = nullptr;
    if (block.empty() || host_d3d_create_vertex_buffer(in_dx.d3d, &desc, &vb, 0) != HOST_OK)
        return nullptr;
    void *data = nullptr;
    uint32_t size = 0;
    if (host_vb_lock(vb, 0, &data, &size) != HOST_OK || size < block.size() * sizeof(D3DVERTEX)) {
        host_release(vb);
        return nullptr;
    }
    std::memcpy(data, block.data(), block.size() * sizeof(D3DVERTEX));
    host_vb_unlock(vb);
    return vb;
}

uint32_t rnstb_batched_draws = 0;
bool rnstb_enabled = true;

/*
==================
rnstb_prepare
==================
*/
bool rnstb_prepare(KZSTT_station *station, const float position[3], uint32_t ax, uint32_t ay,
                   uint32_t az)
{
    rnstb_prepared = nullptr;
    RNSTB_batch *b = rnstb_batch_of(station);
    if (!b || !rnstb_enabled || !host_batching() || !in_dx.device || !in_dx.d3d)
        return false;
    static int ring[KZST_MAX_PARTS];
    rnstb_ring_of_parts(station, ring);
    uint32_t turn[KZST_RING_LEVELS] = {};
    if (!rnstb_ring_turns(station, ring, turn))
        return false;
    const uint64_t key = rnstb_key(station, ring);
    if (!b->built || b->key != key) {
        if (!rnstb_build(*b, station, ring)) {
            LOG_TRACE("Station %x drawn part by part", station->kind);
            b->key = key; // not tried again until the station changes
            return false;
        }
        b->key = key;
    }
    if (!b->built)
        return false;
    rnstb_set_matrices(*b, position, ax, ay, az, turn);
    rnstb_prepared = station;
    return true;
}

/*
==================
rnstb_finish
==================
*/
void rnstb_finish()
{
    rnstb_prepared = nullptr;
}

/*
==================
rnstb_draw_group

The group's states are set by the caller, as for the parts one by one; each draw sets its world
matrix and textures.
==================
*/
bool rnstb_draw_group(const KZSTT_station *station, int group, uint32_t lod)
{
    if (!station || station != rnstb_prepared || group < 0 || group >= RNST_GROUPS)
        return false;
    RNSTB_batch *b = rnstb_batch_of(station);
    if (!b || !b->built)
        return false;
    if (lod >= RNSTB_LEVELS)
        return true; // no part is drawn this coarse
    for (const RNSTB_draw &d : b->groups[group]) {
        const std::vector<uint16_t> &indices = d.indices[lod];
        if (indices.empty() || d.buffer >= b->buffers.size() || !b->buffers[d.buffer])
            continue;
        const D3DMATRIX &m = d.ring == RNSTB_NO_RING ? b->station_matrix : b->ring_matrix[d.ring];
        in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to set World Transformation");
        rn_set_draw_textures(d.texture, nullptr, RNSTB_TEXTURE_ADDRESS);
        in_dx.d3d_result = host_dev_draw_indexed_vb(
            in_dx.device, HOST_PT_TRIANGLELIST, b->buffers[d.buffer], d.first_vertex,
            d.vertex_count, indices.data(), static_cast<uint32_t>(indices.size()), 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
        ++rnstb_batched_draws;
    }
    return true;
}

/*
==================
rnstb_release_batches
==================
*/
void rnstb_release_batches()
{
    for (RNSTB_batch &b : rnstb_batches)
        rnstb_release(b);
    rnstb_prepared = nullptr;
    rnstb_batched_draws = 0;
}
