// A ship's components that keep their place in the ship's frame, built once into shared vertex
// buffers in that frame, so that a ship is a draw per texture instead of one per component.
#include "render/render.h"
#include "render/render_local.h"
#include "render/render_ship.h"

#include "base/log.h"
#include "base/models.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t RNSHB_MAX_VB_VERTICES = 65536; // the most one draw's 16-bit indices reach
constexpr uint32_t RNSHB_LEVELS = 4;              // levels of detail 0-3; a coarser one draws nothing
constexpr uint32_t RNSHB_TEXTURE_ADDRESS = 2;     // a component's, as the part-by-part draw has it
constexpr uint32_t RNSHB_NONE = 0xFFFFFFFFu;

// One component's triangles inside its draw's index list.
struct RNSHB_span {
    uint32_t comp;
    uint32_t first_index, index_count;
    uint32_t detail; // the coarsest level it is drawn at
};

// One draw: components of one texture, their vertices one run of one buffer.
struct RNSHB_draw {
    const BMT_texture *texture; // null: untextured
    uint32_t buffer;
    uint32_t first_vertex, vertex_count;
    std::vector<uint16_t> indices; // every component's triangles, in component order
    std::vector<RNSHB_span> spans;
    std::vector<uint16_t> level_indices[RNSHB_LEVELS]; // all of them drawn, at each level
};

struct RNSHB_batch {
    uint64_t key = 0;
    bool built = false;
    std::vector<HostObject *> buffers;
    std::vector<RNSHB_draw> draws;
    std::vector<uint32_t> draw_of; // by component: its draw, or RNSHB_NONE (part by part)
};

std::vector<RNSHB_batch> rnshb_batches; // by ship slot, made at the first batched draw

// A component as the batch holds it: its model and texture, its place in the ship's frame.
struct RNSHB_piece {
    uint32_t comp;
    SPT_d3d_poly_def *model;
    const BMT_texture *texture;
    float pos[3];
    uint32_t angle[3];
    float scale;
    uint32_t detail;
};

// Word by word: the key is made for every ship every frame.
void rnshb_hash(uint64_t *h, const void *data, size_t bytes)
{
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < bytes; i += 8) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, bytes - i < 8 ? bytes - i : 8);
        *h = (*h ^ w) * 0x100000001B3ull;
        *h ^= *h >> 29;
    }
}

SPT_d3d_poly_def *rnshb_model(uint32_t id)
{
    return rn_poly_def(id);
}

// The texture a component wears: hull parts the ship's skin (a skin out of range keeps them
// with the part-by-part drawing), the rest their model's own.
const BMT_texture *rnshb_texture(const SDSHT_ship_design *design, const SDSHT_ship_comp &c,
                                 const SPT_d3d_poly_def *model)
{
    if (c.type < 100)
        return design->skin < BM_MAX_TEXTURES ? &bm_textures[design->skin] : nullptr;
    return model->texture;
}

// The components that keep their place in the ship's frame, posed for this frame.
void rnshb_pieces(KZSHT_ship *ship, std::vector<RNSHB_piece> *out)
{
    SDSHT_ship_design *design = &ship->design;
    static bool moving[SDSH_MAX_COMPS];
    rnsh_moving_comps(design, moving);
    const uint32_t count = rnsh_comp_count(design);
    out->clear();
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = design->comps[i];
        if (moving[i] || (c.type >= 140 && c.type <= 142))
            continue; // flames are the thrust pass's
        SPT_d3d_poly_def *model = rnshb_model(c.model);
        if (!model || model->vertex_count == 0 || model->vertex_count > RNSHB_MAX_VB_VERTICES)
            continue;
        RNSHB_piece p = {i, model, rnshb_texture(design, c, model), {}, {}, c.scale,
                         rnsh_detail(c.type)};
        rnsh_ship_frame_pose(ship, design, i, p.pos, p.angle);
        out->push_back(p);
    }
}

// What the batch is built from; a change of any (a new ship in the slot, the gear moving, a new
// skin, models made anew, a new device) builds it again.
uint64_t rnshb_key(const std::vector<RNSHB_piece> &pieces)
{
    uint64_t h = 0xCBF29CE484222325ull;
    rnshb_hash(&h, &in_dx.device, sizeof in_dx.device);
    const size_t n = pieces.size();
    rnshb_hash(&h, &n, sizeof n);
    for (const RNSHB_piece &p : pieces) {
        rnshb_hash(&h, &p.comp, sizeof p.comp);
        rnshb_hash(&h, &p.model, sizeof p.model);
        rnshb_hash(&h, &p.model->vertex_count, sizeof p.model->vertex_count);
        rnshb_hash(&h, &p.model->index_count, sizeof p.model->index_count);
        // A model made anew in its slot with as many vertices shows in its first and last ones.
        const D3DVERTEX *v = sp_poly_def_vertices(p.model);
        rnshb_hash(&h, &v[0], sizeof v[0]);
        rnshb_hash(&h, &v[p.model->vertex_count - 1], sizeof v[0]);
        rnshb_hash(&h, &p.texture, sizeof p.texture);
        rnshb_hash(&h, p.pos, sizeof p.pos);
        rnshb_hash(&h, p.angle, sizeof p.angle);
        rnshb_hash(&h, &p.scale, sizeof p.scale);
        rnshb_hash(&h, &p.detail, sizeof p.detail);
    }
    return h;
}

void rnshb_release(RNSHB_batch &b)
{
    for (HostObject *vb : b.buffers)
        if (vb)
            host_release(vb);
    b.buffers.clear();
    b.draws.clear();
    b.draw_of.clear();
    b.built = false;
    b.key = 0;
}

// The draw of a piece: the last of its texture while that has room, else a new one.
uint32_t rnshb_draw_for(RNSHB_batch &b, const RNSHB_piece &p,
                        std::vector<std::vector<D3DVERTEX>> *blocks)
{
    for (size_t d = b.draws.size(); d-- > 0;) {
        RNSHB_draw &dr = b.draws[d];
        if (dr.texture != p.texture)
            continue;
        if (dr.vertex_count + p.model->vertex_count <= RNSHB_MAX_VB_VERTICES &&
            (*blocks)[dr.buffer].size() == dr.first_vertex + dr.vertex_count)
            return static_cast<uint32_t>(d);
        break;
    }
    if (blocks->empty() || blocks->back().size() + p.model->vertex_count > RNSHB_MAX_VB_VERTICES)
        blocks->emplace_back();
    RNSHB_draw dr = {p.texture, static_cast<uint32_t>(blocks->size() - 1),
                     static_cast<uint32_t>(blocks->back().size()), 0, {}, {}, {}};
    b.draws.push_back(std::move(dr));
    return static_cast<uint32_t>(b.draws.size() - 1);
}

// Builds the draws and buffers from the pieces; false (and nothing kept) when a buffer cannot be
// made. Pieces of one texture share a draw; each draw's vertices stay one run of one buffer, so a
// new texture after a draw's run was closed starts a draw of its own.
bool rnshb_build(RNSHB_batch &b, const std::vector<RNSHB_piece> &pieces, uint32_t comps)
{
    rnshb_release(b);
    b.draw_of.assign(comps, RNSHB_NONE);
    // Pieces sorted by texture keep each draw's vertices together in its buffer.
    std::vector<const RNSHB_piece *> order;
    for (const RNSHB_piece &p : pieces)
        order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), [](const RNSHB_piece *x, const RNSHB_piece *y) {
        return x->texture < y->texture;
    });
    std::vector<std::vector<D3DVERTEX>> blocks;
    std::vector<uint16_t> model_indices;
    for (const RNSHB_piece *p : order) {
        if (!rn_batch_model_indices(p->model, &model_indices))
            continue;
        const uint32_t d = rnshb_draw_for(b, *p, &blocks);
        RNSHB_draw &dr = b.draws[d];
        std::vector<D3DVERTEX> &block = blocks[dr.buffer];
        D3DMATRIX m;
        d3d_make_world_matrix(p->pos[0], p->pos[1], p->pos[2], p->scale, p->angle[0],
                              p->angle[1], p->angle[2], &m);
        block.resize(block.size() + p->model->vertex_count);
        // A part may be scaled: normals as the device turns them under the part's own matrix.
        sp_place_vertices(sp_poly_def_vertices(p->model), p->model->vertex_count, &m._11,
                          SP_NORMALS_BY_INVERSE_TRANSPOSE,
                          &block[block.size() - p->model->vertex_count]);
        RNSHB_span span = {p->comp, static_cast<uint32_t>(dr.indices.size()),
                           static_cast<uint32_t>(model_indices.size()), p->detail};
        for (uint16_t k : model_indices)
            dr.indices.push_back(static_cast<uint16_t>(dr.vertex_count + k));
        dr.spans.push_back(span);
        dr.vertex_count += p->model->vertex_count;
        b.draw_of[p->comp] = d;
    }
    for (RNSHB_draw &dr : b.draws)
        for (const RNSHB_span &s : dr.spans)
            for (uint32_t lod = 0; lod < RNSHB_LEVELS && lod <= s.detail; ++lod)
                dr.level_indices[lod].insert(dr.level_indices[lod].end(),
                                             dr.indices.begin() + s.first_index,
                                             dr.indices.begin() + s.first_index + s.index_count);
    for (const std::vector<D3DVERTEX> &block : blocks) {
        HostObject *vb = rn_batch_make_buffer(block);
        if (!vb) {
            rnshb_release(b);
            return false;
        }
        b.buffers.push_back(vb);
    }
    b.built = true;
    return true;
}

RNSHB_batch *rnshb_batch_of(const KZSHT_ship *ship)
{
    // Only the table's own ships: a copy drawn for a screen would build a batch every frame.
    if (!kz_ships || !ship)
        return nullptr;
    const uintptr_t at = reinterpret_cast<uintptr_t>(ship);
    const uintptr_t first = reinterpret_cast<uintptr_t>(kz_ships);
    if (at < first || (at - first) % sizeof(KZSHT_ship) != 0 ||
        (at - first) / sizeof(KZSHT_ship) >= static_cast<uintptr_t>(KZ_MAX_SHIPS))
        return nullptr;
    if (rnshb_batches.empty())
        rnshb_batches.resize(KZ_MAX_SHIPS);
    return &rnshb_batches[(at - first) / sizeof(KZSHT_ship)];
}

// Readies the ship's batch; false when the ship must go part by part.
bool rnshb_ready(KZSHT_ship *ship, RNSHB_batch *b)
{
    static std::vector<RNSHB_piece> pieces;
    rnshb_pieces(ship, &pieces);
    const uint64_t key = rnshb_key(pieces);
    if (b->key == key)
        return b->built;
    if (!rnshb_build(*b, pieces, rnsh_comp_count(&ship->design))) {
        LOG_TRACE("Ship %u drawn part by part", static_cast<uint32_t>(ship - kz_ships));
        b->key = key; // not tried again until the ship changes
        return false;
    }
    b->key = key;
    return true;
}

// The index list of a draw at the level: the whole level's list while every component of it is
// wanted, else the wanted ones' runs.
const std::vector<uint16_t> &rnshb_draw_indices(const RNSHB_draw &dr, uint32_t level,
                                                const bool *wanted, std::vector<uint16_t> *scratch)
{
    bool all = true;
    for (const RNSHB_span &s : dr.spans)
        if (s.detail >= level && !wanted[s.comp])
            all = false;
    if (all)
        return dr.level_indices[level];
    scratch->clear();
    for (const RNSHB_span &s : dr.spans)
        if (s.detail >= level && wanted[s.comp])
            scratch->insert(scratch->end(), dr.indices.begin() + s.first_index,
                            dr.indices.begin() + s.first_index + s.index_count);
    return *scratch;
}

// The stages of one draw as the part-by-part draw sets them for an undamaged part; an untextured
// draw empties stage 1 too, which a damaged part drawn before it may have left filled.
void rnshb_set_textures(const BMT_texture *texture)
{
    rn_set_draw_textures(texture, nullptr, RNSHB_TEXTURE_ADDRESS);
    if (!texture)
        host_dev_set_texture(in_dx.device, 1, nullptr);
    if (in_video_settings.env_mapping == 1) {
        RNT_poly p;
        rn_init_poly(&p);
        p.texture_address = RNSHB_TEXTURE_ADDRESS;
        rn_set_env_map(&p);
    }
}

} // namespace

uint32_t rnshb_batched_draws = 0;
bool rnshb_enabled = true;

/*
==================
rnshb_draw_ship

The ship's matrix is set once for all its draws; the states are the caller's, as for the
components one by one.
==================
*/
bool rnshb_draw_ship(KZSHT_ship *ship, uint32_t level, const bool *wanted, bool *drawn)
{
    const uint32_t count = ship ? rnsh_comp_count(&ship->design) : 0;
    for (uint32_t i = 0; i < count; ++i)
        drawn[i] = false;
    RNSHB_batch *b = rnshb_batch_of(ship);
    if (!b || !rnshb_enabled || !host_batching() || !in_dx.device || !in_dx.d3d || !ship->poly)
        return false;
    if (!rnshb_ready(ship, b))
        return false;
    if (level >= RNSHB_LEVELS)
        return true; // no component is drawn this coarse
    D3DMATRIX m;
    d3d_make_world_matrix(ship->poly->x, ship->poly->y, ship->poly->z, 1.0f, ship->poly->ax,
                          ship->poly->ay, ship->poly->az, &m);
    bool matrix_set = false;
    static std::vector<uint16_t> scratch;
    for (const RNSHB_draw &dr : b->draws) {
        const std::vector<uint16_t> &indices = rnshb_draw_indices(dr, level, wanted, &scratch);
        if (indices.empty() || dr.buffer >= b->buffers.size())
            continue;
        if (!matrix_set) {
            in_dx.d3d_result = host_dev_set_transform(in_dx.device, HOST_TRANSFORM_WORLD, &m._11);
            if (in_dx.d3d_result != HOST_OK)
                LOG_ERROR("Failed to set World Transformation");
            matrix_set = true;
        }
        rnshb_set_textures(dr.texture);
        in_dx.d3d_result = host_dev_draw_indexed_vb(
            in_dx.device, HOST_PT_TRIANGLELIST, b->buffers[dr.buffer], dr.first_vertex,
            dr.vertex_count, indices.data(), static_cast<uint32_t>(indices.size()), 0);
        if (in_dx.d3d_result != HOST_OK)
            LOG_ERROR("Failed to Draw Index Primitive : %x",
                      static_cast<uint32_t>(in_dx.d3d_result));
        ++rnshb_batched_draws;
    }
    for (uint32_t i = 0; i < count && i < b->draw_of.size(); ++i)
        drawn[i] = b->draw_of[i] != RNSHB_NONE && wanted[i];
    return true;
}

/*
==================
rnshb_release_batches
==================
*/
void rnshb_release_batches()
{
    for (RNSHB_batch &b : rnshb_batches)
        rnshb_release(b);
    rnshb_batched_draws = 0;
}
