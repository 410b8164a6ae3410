// The building piece catalogue: slabs, pillars, storeys, spires, disks, foundations, a pylon and
// a screen, lathed or copied anew for every star system under the composite "BUILDING COMP".
#include "buildings/building_local.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "shipdesign/shipdesign.h"

#include <cmath>
#include <cstring>
#include <iterator>

// One model id per piece, indexed by the SDBD_ piece constants in the same order as
// sdbd_piece_names. sdbd_load_piece_templates resets every entry to SP_NO_POLY_DEF, and the
// compile report reads them back through sdbd_model.
uint32_t sdbd_piece_ids[SDBD_PIECE_COUNT];
// Mesh templates read from file for the entries whose mesh index is not -1. Builders take a
// template into the scratch piece, retexture it and rescale it, so the template itself is left
// untouched.
SDT_poly_def sdbd_meshes[SDBD_MESH_COUNT];
// Scratch pieces kept aside by sdbd_keep_slot and put back by sdbd_add_slot. Slot indices must lie
// in 0..2.
SDT_poly_def sdbd_slots[3];
// Measurements shared with the other builders: the slab heights set in sdbd_create_build_pieces,
// and the pillar profile, sides and radius recorded by the last pillar draw.
SDBDT_piece_values sdbd_values;
SDSHT_ship_design sdbd_train_design;

// The report prints at most the first 20 characters of each name.
const char *const sdbd_piece_names[SDBD_PIECE_COUNT] = {
    "sdbd_pillar1_pd_id", "sdbd_pylon1_pd_id",
    "sdbd_rw_g_canopy1_pd_id", "sdbd_rw_f_canopy1_pd_id", "sdbd_rw_spacer1_pd_id",
    "sdbd_rw_spacer2_pd_id", "sdbd_rw_pillar1_pd_id", "sdbd_rw_base1_pd_id", "sdbd_rw_base2_pd_id",
    "sdbd_rw_base3_pd_id", "sdbd_rw_base4_pd_id", "sdbd_rw_top1_pd_id", "sdbd_rw_top2_pd_id",
    "sdbd_rw_top3_pd_id",
    "sdbd_screen1_pd_id", "sdbd_foundation1_pd_id", "sdbd_foundation2_pd_id",
    "sdbd_foundation3_pd_id",
    "sdbd_spacer1_pd_id", "sdbd_spacer2_pd_id", "sdbd_spacer3_pd_id", "sdbd_spacer4_pd_id",
    "sdbd_spacer5_pd_id", "sdbd_spacer6_pd_id", "sdbd_spacer7_pd_id", "sdbd_spacer8_pd_id",
    "sdbd_spacer9_pd_id",
    "sdbd_terrace1_pd_id", "sdbd_terrace2_pd_id", "sdbd_terrace_pillar1_pd_id",
    "sdbd_tw_base1_pd_id", "sdbd_tw_base2_pd_id", "sdbd_tw_base3_pd_id", "sdbd_tw_mid1_pd_id",
    "sdbd_tw_top1_pd_id", "sdbd_tw_mid2_pd_id", "sdbd_tw_top2_pd_id", "sdbd_tw_mid3_pd_id",
    "sdbd_tw_top3_pd_id", "sdbd_tw_mid4_pd_id", "sdbd_tw_top4_pd_id", "sdbd_tw_mid5_pd_id",
    "sdbd_tw_top5_pd_id", "sdbd_tw_mid6a_pd_id", "sdbd_tw_mid6b_pd_id", "sdbd_tw_mid6c_pd_id",
    "sdbd_tw_mid6d_pd_id", "sdbd_tw_mid6e_pd_id", "sdbd_tw_top6_pd_id", "sdbd_tw_ring1_pd_id",
    "sdbd_tw_ring2_pd_id", "sdbd_tw_buttress1_pd_id", "sdbd_tw_buttress2_pd_id",
    "sdbd_tier1_pd_id", "sdbd_tier2_pd_id", "sdbd_tier3_pd_id", "sdbd_tier4_pd_id",
    "sdbd_tier5_pd_id", "sdbd_tier6_pd_id",
    "sdbd_disk1_pd_id", "sdbd_disk2_pd_id", "sdbd_disk3_pd_id", "sdbd_disk4_pd_id",
    "sdbd_disk5_pd_id", "sdbd_disk6_pd_id",
    "sdbd_elevator1_pd_id", "sdbd_elevator2_pd_id", "sdbd_elevator3_pd_id",
    "sdbd_elevator4_pd_id", "sdbd_elevator5_pd_id",
};

namespace {

// Used whenever a lathe call passes a null block. Each such call re-initialises it, so it only
// ever holds the last lathe's settings.
SDT_cylinder_def sdbd_shared_block;

// Spacer 9's texels moved onto the texture's plain strip.
const uint32_t sdbd_spacer9_rect[1][8] = {{142, 150, 198, 249, 141, 111, 255, 149}};

// One mesh source. `type` goes to the kit's loader, and `mesh` picks the sdbd_meshes entry that
// receives a template.
struct SDBD_mesh_file {
    const char *file;
    uint32_t type;
    int mesh; // -1: a lathe profile of the kit's type table
};

// The reading order; the ids are reset before the last six.
const SDBD_mesh_file sdbd_mesh_files_first[] = {
    {"objects/build_cyl1.txt", 300, -1},        {"objects/build_cyl2.txt", 301, -1},
    {"objects/build_base1.txt", 310, -1},       {"objects/build_base2.txt", 311, -1},
    {"objects/build_body1.txt", 320, -1},       {"objects/build_body2.txt", 321, -1},
    {"objects/build_spire1.txt", 330, -1},      {"objects/build_spire2.txt", 331, -1},
    {"objects/build_spire3.txt", 332, -1},      {"objects/build_spire4.txt", 333, -1},
    {"objects/build_spire5.txt", 334, -1},      {"objects/build_pillar1.txt", 390, -1},
    {"objects/build_pillar2.txt", 391, -1},     {"objects/build_pillar3.txt", 392, -1},
    {"objects/build_pillar4.txt", 393, -1},     {"objects/build_pillar5.txt", 394, -1},
    {"objects/build_buttress1.txt", 380, SDBD_MESH_BUTTRESS1},
    {"objects/build_buttress2.txt", 381, SDBD_MESH_BUTTRESS2},
    {"objects/build_buttress3.txt", 382, SDBD_MESH_BUTTRESS3},
    {"objects/build_terrace_top1.txt", 420, -1}, {"objects/build_spacer1.txt", 355, -1},
    {"objects/build_tier1.txt", 430, -1},       {"objects/build_disk2.txt", 351, -1},
    {"objects/build_disk3.txt", 352, -1},       {"objects/build_dome1.txt", 340, -1},
    {"objects/build_disk1.txt", 350, -1},       {"objects/build_ring1.txt", 360, -1},
    {"objects/build_spoke1.txt", 369, -1},
    {"objects/build_buttress8.txt", 388, SDBD_MESH_BUTTRESS8},
    {"objects/build_buttress9.txt", 389, SDBD_MESH_BUTTRESS9},
    {"objects/build_found0.txt", 400, -1},      {"objects/city_base1.txt", 250, -1},
    {"objects/landing_pad1.txt", 260, -1},
};
// Read only after the ids are reset. Both foundation files share type 401 but fill different mesh
// entries.
const SDBD_mesh_file sdbd_mesh_files_last[] = {
    {"objects/build_earth_a.txt", 406, SDBD_MESH_EARTH_A},
    {"objects/build_earth_b.txt", 407, SDBD_MESH_EARTH_B},
    {"objects/build_garden.txt", 409, SDBD_MESH_GARDEN},
    {"objects/build_found1.txt", 401, SDBD_MESH_FOUND1},
    {"objects/build_found2.txt", 401, SDBD_MESH_FOUND2},
    {"objects/build_pylon1.txt", 410, SDBD_MESH_PYLON1},
};

// Profile entries pass the same type as both arguments of sd_load_cylinder_profiles. Every other
// entry loads a template straight into its sdbd_meshes slot.
void sdbd_read_meshes(const SDBD_mesh_file *files, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (files[i].mesh < 0)
            sd_load_cylinder_profiles(files[i].type, files[i].type);
        else
            sd_load_poly_template(files[i].file, files[i].type, &sdbd_meshes[files[i].mesh]);
    }
}

// Index 0 is the start of the lathe, 1 the middle and 2 the end. Each of the three rows scales one
// axis band.
void sdbd_set_scales(SDT_cylinder_def *cyl, const float x[3], const float low[3], const float up[3])
{
    cyl->start_x = x[0];
    cyl->mid_x = x[1];
    cyl->end_x = x[2];
    cyl->start_y_low = low[0];
    cyl->mid_y_low = low[1];
    cyl->end_y_low = low[2];
    cyl->start_y_up = up[0];
    cyl->mid_y_up = up[1];
    cyl->end_y_up = up[2];
}

// Steps 1 and 2 of every lathe operation: the block reset and filled, the profile lathed into
// the scratch piece.
SDT_cylinder_def *sdbd_lathe_block(SDT_cylinder_def *cyl, const SDBDT_lathe &l, const float x[3],
                                   const float low[3], const float up[3], int32_t end_mode)
{
    // A null block falls back to the shared block.
    if (!cyl)
        cyl = &sdbd_shared_block;
    // The block is reset first, so every field not written below keeps the kit's default rather
    // than a previous lathe's value.
    sd_init_cylinder_def(cyl);
    cyl->segments = l.sides;
    cyl->type = l.type;
    cyl->end_mode = end_mode;
    cyl->start_switch = 0; // both caps
    cyl->end_switch = 0;
    sdbd_set_scales(cyl, x, low, up);
    cyl->length = cyl->length_ends = cyl->length_mid = l.length;
    cyl->translate[2] = l.z_offset;
    cyl->rotate[0] = l.ax;
    cyl->rotate[1] = l.ay;
    cyl->rotate[2] = l.az;
    cyl->texture = l.texture;
    cyl->text_mode = l.face_mapping;
    // Zeroed before lathing. sdbd_lathe_result later copies cyl->radius into *l.radius, so the
    // caller gets whatever the block holds after sd_create_distorted_cylinder.
    cyl->radius = 0.0f;
    sd_create_distorted_cylinder(&sd_scratch_poly, cyl);
    sd_scratch_poly.texture = l.texture;
    return cyl;
}

// Step 3: by mode, the scratch piece stays, is merged, or is merged and made a model.
void sdbd_lathe_result(const SDT_cylinder_def *cyl, const SDBDT_lathe &l)
{
    // In mode 3 the lathed piece is left in sd_scratch_poly for the caller, as the tier builder
    // does before keeping it in a slot. Mode 0 merges it without a model, and modes 1 and 2 also
    // make the model when an id is given.
    if (l.mode == 3)
        return;
    // Without `empty`, the piece is added to whatever the composite already holds.
    if (l.empty)
        sdbd_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    if (l.radius)
        *l.radius = cyl->radius;
    if ((l.mode == 1 || l.mode == 2) && l.id)
        sdbd_make_model(l.id, l.spheres);
}

void sdbd_turn_box()
{
    // Turns the scratch piece in place, so it must run before sdbd_lathe_result merges or models
    // it.
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 0, 0, 450);
}

} // namespace

/* ---- composite helpers ---- */

void sdbd_clear_comp()
{
    SDT_comp_poly_def *comp = &sd_comp_poly;
    // Only the counts are reset; the buffers keep their old contents and are overwritten by the
    // next add.
    comp->vertex_count = comp->face_count = comp->sphere_count = comp->d3d_vertex_bound = 0;
}

void sdbd_add_scratch(float dx, float dy, float dz)
{
    // The scratch piece is moved in place. A second call therefore adds the offsets on top of the
    // first.
    sd_translate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, dx, dy, dz);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
}

void sdbd_keep_slot(int slot)
{
    sdbd_slots[slot] = sd_scratch_poly;
}

void sdbd_add_slot(int slot, float dx, float dy, float dz)
{
    // Overwrites whatever the scratch piece held, then adds it at the given offset.
    sd_scratch_poly = sdbd_slots[slot];
    sdbd_add_scratch(dx, dy, dz);
}

void sdbd_make_model(uint32_t *id, uint32_t spheres)
{
    // A composite with no face (a profile missing from the kit's table lathes to nothing) gives
    // no model rather than an empty one: the id then reads "NOT USED" and nothing draws or
    // measures a model without vertices.
    if (sd_comp_poly.face_count == 0) {
        sdbd_free_pd_id(id);
        return;
    }
    // The vertices are split before the Direct3D structure is built from the composite.
    sdvs_split_vertices(&sd_comp_poly);
    sd_create_d3d_structure(id, &sd_comp_poly);
    // A count of 0 leaves the model without bounding spheres, as spacer 9 and the tier do.
    if (spheres > 0)
        sd_create_bounding_spheres(*id, spheres);
}

SPT_d3d_poly_def *sdbd_model(uint32_t id)
{
    // A missing table or an id at or past SP_POLY_TABLE_SIZE yields nullptr. The report relies on
    // this to print "NOT USED".
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

// A model given back: the record free again, the id naming nothing.
void sdbd_free_pd_id(uint32_t *id)
{
    if (SPT_d3d_poly_def *model = sdbd_model(*id)) {
        // The record's vertex count is zeroed and its table entry cleared. Either way, the id
        // below ends as SP_NO_POLY_DEF.
        model->vertex_count = 0;
        sp_poly_table[*id].model = nullptr;
    }
    *id = SP_NO_POLY_DEF;
}

// After faces were dropped or retextured: the Direct3D bound follows the faces left.
void sdbd_count_indices()
{
    SDT_comp_poly_def *comp = &sd_comp_poly;
    comp->d3d_vertex_bound = 0;
    for (uint32_t f = 0; f < comp->face_count; ++f) {
        const SDT_poly_face &face = comp->faces[f];
        // A quad takes 6 indices; any other face counts as a triangle with 3. A two-sided face
        // doubles its count. For example, 10 two-sided quads plus 2 one-sided triangles give 120 +
        // 6 = 126.
        uint32_t count = face.vertex_count == 4 ? 6 : 3;
        comp->d3d_vertex_bound += face.two_sided ? count * 2 : count;
    }
}

/* ---- random profile choices: one draw each ---- */

uint32_t sdbd_det_pillar_type()
{
    // Five profiles, 390 to 394, one of them per draw.
    return 390 + mt_rand() % 5;
}

uint32_t sdbd_det_ring_type()
{
    // The draw is spent even though the result is fixed, so every later draw stays in step.
    mt_rand();
    return 360;
}

uint32_t sdbd_det_terrace_top_type()
{
    mt_rand();
    return 420;
}

uint32_t sdbd_det_base_type()
{
    static constexpr uint32_t types[3] = {310, 311, 321};
    return types[mt_rand() % 3];
}

uint32_t sdbd_det_body_type()
{
    // Only the lowest bit of the draw decides.
    return (mt_rand() & 1) ? 321 : 310;
}

uint32_t sdbd_det_spire_type()
{
    // 330 appears twice, so it is picked with odds 2 in 6 against 1 in 6 for each other profile.
    static constexpr uint32_t types[6] = {330, 331, 332, 330, 333, 334};
    return types[mt_rand() % 6];
}

/*
==================
sdbd_create_buttress_piece

One of the three buttress meshes (one draw), with the building texture, sized to the half-sizes.
==================
*/
void sdbd_create_buttress_piece(SDT_poly_def *piece, float x, float y, float z)
{
    *piece = sdbd_meshes[SDBD_MESH_BUTTRESS1 + static_cast<int>(mt_rand() % 3)];
    // The building texture replaces the mesh's own, and the copy is then scaled to the half-sizes
    // x, y and z.
    piece->texture = SDBD_BUILD_TEXTURE;
    sd_scale_to_size(piece->vertex_count, piece->vertices, x, y, z);
}

/* ---- the four lathe operations ---- */

void sdbd_create_cylinder_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l)
{
    // The start and end use r1 throughout; only the middle band takes r2 below and r3 above. For
    // example, r1 = 4, r2 = 6, r3 = 2 gives a piece bulging at the lower middle and narrowing at
    // the upper middle.
    const float x[3] = {l.r1, l.r1, l.r1}, low[3] = {l.r1, l.r2, l.r1}, up[3] = {l.r1, l.r3, l.r1};
    sdbd_lathe_result(sdbd_lathe_block(cyl, l, x, low, up, 0), l);
}

void sdbd_create_box_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l)
{
    // Every radius is multiplied by √2. For example, r1 = 10 lathes with corners 14.142 from the
    // axis.
    const float a = l.r1 * 1.4142f, b = l.r2 * 1.4142f, c = l.r3 * 1.4142f;
    const float x[3] = {a, a, a}, low[3] = {a, b, a}, up[3] = {a, c, a};
    SDT_cylinder_def *block = sdbd_lathe_block(cyl, l, x, low, up, 0);
    // Turned before sdbd_lathe_result, so both the merged piece and the model are the turned one.
    sdbd_turn_box();
    sdbd_lathe_result(block, l);
}

/*
==================
sdbd_create_sized_box_piece

The box brought to half-size d by its second vertex. A profile whose second vertex lies on the
axis would divide by zero: the box then keeps its lathed size and an error entry says so.
==================
*/
void sdbd_create_sized_box_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l, float d)
{
    const float a = l.r1 * 1.4142f;
    const float x[3] = {a, a, a};
    // Only r1 shapes the lathe; r2 and r3 are ignored, because the size comes from d below.
    SDT_cylinder_def *block = sdbd_lathe_block(cyl, l, x, x, x, 0);
    sdbd_turn_box();
    SDT_poly_def &p = sd_scratch_poly;
    // The scale factor is d over the absolute y of vertex 1. For example, y = 20 and d = 10 give f
    // = 0.5, halving every x and y while z keeps the lathed length.
    const float y = p.vertex_count > 1 ? std::fabs(p.vertices[1].y) : 0.0f;
    if (y > 0.0f) {
        const float f = d / y;
        for (uint32_t v = 0; v < p.vertex_count; ++v) {
            p.vertices[v].x *= f;
            p.vertices[v].y *= f;
        }
    } else {
        LOG_ERROR("Sized box without a size : type %u", l.type);
    }
    sdbd_lathe_result(block, l);
}

void sdbd_create_tapered_piece(SDT_cylinder_def *cyl, const SDBDT_lathe &l, float f)
{
    // Only the end takes r1 * f. For example, r1 = 8 and f = 0.5 narrow the end to 4 while the
    // start stays at 8. The lathe uses end mode 2 instead of 0.
    const float e = l.r1 * f;
    const float x[3] = {l.r1, l.r1, e}, low[3] = {l.r1, l.r2, e}, up[3] = {l.r1, l.r3, e};
    sdbd_lathe_result(sdbd_lathe_block(cyl, l, x, low, up, 2), l);
}

// The spacers: no draws.
void sdbd_create_spacer_pieces()
{
    const float S = sdbd_build_size, H = sdbd_level_height;
    struct Row {
        int piece;
        bool box;
        uint32_t sides;
        float radius, length, z;
    };
    // Each row gives the piece, box or cylinder, sides, radius (used for all three radii), length
    // and z offset. Every row lathes profile 355.
    const Row rows[8] = {
        {SDBD_SPACER1, true, 4, S, H / 4, H / 4},
        {SDBD_SPACER2, true, 4, S, H / 3, H / 3},
        {SDBD_SPACER3, false, 8, 0.9f * S, H / 4, H / 4},
        {SDBD_SPACER4, false, 16, 2 * S, H / 4, H / 4},
        {SDBD_SPACER5, false, 16, 2 * S, H / 2, H / 2},
        {SDBD_SPACER6, false, 8, 0.6f * S, H / 2, H / 4},
        {SDBD_SPACER7, false, 8, 0.5f * S, H / 1.5f, H / 3},
        {SDBD_SPACER8, false, 8, 0.8f * S, H / 1.8f, H / 3.6f},
    };
    for (const Row &r : rows) {
        SDBDT_lathe l{r.sides, 355, r.radius, r.radius, r.radius, r.length, r.z, 0, 0, 0};
        l.id = &sdbd_piece_ids[r.piece];
        // Each spacer model gets 4 bounding spheres.
        l.spheres = 4;
        if (r.box)
            sdbd_create_box_piece(nullptr, l);
        else
            sdbd_create_cylinder_piece(nullptr, l);
    }
    // Spacer 9 stops at the composite (mode 0), so its texture coordinates can be remapped before
    // the model is made.
    SDBDT_lathe l{16, 355, 2 * S, 2 * S, 2 * S, H / 4, H / 4, 0, 0, 0};
    l.mode = 0;
    sdbd_create_cylinder_piece(nullptr, l);
    // The remap covers every face in the composite at this point.
    sd_map_text_coords(sd_comp_poly.face_count, sd_comp_poly.faces, sdbd_spacer9_rect, 0);
    sdbd_make_model(&sdbd_piece_ids[SDBD_SPACER9], 0);
}

// Three draws: profile, sides, radius step.
void sdbd_create_pillar_piece()
{
    const float H = sdbd_level_height;
    const uint32_t type = sdbd_det_pillar_type();
    // Gives 4 or 6 sides.
    const uint32_t sides = 4 + 2 * (mt_rand() & 1);
    const uint32_t n = mt_rand() & 3;
    // n is 0..3, so the radius runs from H/4 down to H/7. For example, H = 100 and n = 2 give
    // 16.67.
    const float radius = H / static_cast<float>(n + 4);
    // The second call overwrites these values, so later builders see the second pillar's draws.
    sdbd_values.pillar_type = type;
    sdbd_values.pillar_sides = sides;
    sdbd_values.pillar_radius = radius;
    // The pillar is three quarters of a level tall.
    SDBDT_lathe l{sides, type, radius, radius, radius, H - H / 4, 0.0f, 0, 0, 0};
    l.id = &sdbd_piece_ids[SDBD_PILLAR1];
    // The pillar model gets 50 bounding spheres.
    l.spheres = 50;
    sdbd_create_box_piece(nullptr, l);
}

namespace {

void sdbd_copy_mesh_piece(const SDT_poly_def &mesh, uint32_t texture, float x, float y, float z)
{
    // The template goes into the scratch piece, then is retextured and scaled to the half-sizes.
    sd_scratch_poly = mesh;
    sd_scratch_poly.texture = texture;
    sd_scale_to_size(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, x, y, z);
}

void sdbd_create_pylon_piece()
{
    const float S = sdbd_build_size, H = sdbd_level_height;
    // The pylon is S/25 wide and deep and a full level H tall.
    sdbd_copy_mesh_piece(sdbd_meshes[SDBD_MESH_PYLON1], SDBD_STATION_TEXTURE, S / 25, S / 25, H);
    sdbd_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdbd_make_model(&sdbd_piece_ids[SDBD_PYLON1], 50);
}

void sdbd_create_foundation_pieces()
{
    const float S = sdbd_build_size;
    const int meshes[2] = {SDBD_MESH_FOUND1, SDBD_MESH_FOUND2};
    const int pieces[2] = {SDBD_FOUNDATION1, SDBD_FOUNDATION2};
    for (int i = 0; i < 2; ++i) {
        // Scaled to a height of finish_value + 400 and then lifted by 400, so the base sits at z =
        // 400.
        sdbd_copy_mesh_piece(sdbd_meshes[meshes[i]], SDBD_GEN_TEXTURE, S, S,
                             sdbd_design.finish_value + 400.0f);
        sdbd_clear_comp();
        sdbd_add_scratch(0.0f, 0.0f, 400.0f);
        sdbd_make_model(&sdbd_piece_ids[pieces[i]], 50);
    }
}

void sdbd_create_screen_piece()
{
    // Without a template, SCREEN1 keeps the id it had, and nothing is built.
    if (!sdst_screen_template) {
        LOG_ERROR("Station screen template not loaded");
        return;
    }
    sdbd_copy_mesh_piece(*sdst_screen_template, SDBD_ADVERT_TEXTURE, 36.0f, 24.75f, 5.0f);
    sdbd_clear_comp();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    // The composite is turned about its first axis before the model is made.
    sd_rotate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 2700, 0, 0);
    // The screen model gets a single bounding sphere.
    sdbd_make_model(&sdbd_piece_ids[SDBD_SCREEN1], 1);
}

} // namespace

/*
==================
sdbd_create_tier_pieces

The two-layer platform: a wide slab in slot A, the tier top set on it.
==================
*/
void sdbd_create_tier_pieces()
{
    const float S = sdbd_build_size, H = sdbd_level_height;
    // The lower slab is left in the scratch piece (mode 3) and set aside in slot A.
    SDBDT_lathe lower{30, 355, 15 * S, 10 * S, 10 * S, H / 2, 0.0f, 0, 0, 0};
    lower.mode = 3;
    sdbd_create_cylinder_piece(nullptr, lower);
    sdbd_keep_slot(SDBD_SLOT_A);
    SDBDT_lathe upper{30, 430, 0.95f * 15 * S, 0.95f * 10 * S, 0.95f * 10 * S, H / 2, 0.0f, 0, 0, 0};
    // The tier top is merged into the composite without a model.
    upper.mode = 0;
    sdbd_create_cylinder_piece(nullptr, upper);
    // This shift moves everything the composite holds at this point. The slot A slab is added
    // afterwards, so it is not shifted.
    sd_translate_vertices(sd_comp_poly.vertex_count, sd_comp_poly.vertices, 0.0f, 0.0f, -H / 2);
    sdbd_add_slot(SDBD_SLOT_A, 0.0f, 0.0f, 0.0f);
    // The tier model is made with no bounding spheres.
    sdbd_make_model(&sdbd_piece_ids[SDBD_TIER1], 0);
}

/*
==================
sdbd_load_piece_templates

The building meshes, in their fixed order; the piece ids are reset before the last six. A mesh
larger than a piece ends the run in the kit's template reader.
==================
*/
void sdbd_load_piece_templates()
{
    sdbd_read_meshes(sdbd_mesh_files_first, std::size(sdbd_mesh_files_first));
    // The piece and ground ids are reset between the two reads, so only the first list runs before
    // the reset.
    for (uint32_t &id : sdbd_piece_ids)
        id = SP_NO_POLY_DEF;
    for (uint32_t &id : sdbd_ground_ids)
        id = SP_NO_POLY_DEF;
    sdbd_read_meshes(sdbd_mesh_files_last, std::size(sdbd_mesh_files_last));
}

/*
==================
sdbd_create_build_pieces

The whole catalogue from the seeded generator, then the compile report. The spacer and pillar
builders run twice: the second pillar takes three later draws, which every piece after it
depends on.
==================
*/
void sdbd_create_build_pieces()
{
    // Models still held by the first SDBD_FREED_BY_DRIVER ids are given back before the new
    // system's pieces are built.
    for (int i = 0; i < SDBD_FREED_BY_DRIVER; ++i)
        sdbd_free_pd_id(&sdbd_piece_ids[i]);
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    // Copying at most size - 1 characters into the zeroed buffer keeps the name terminated.
    std::strncpy(sd_comp_poly.name, "BUILDING COMP", sizeof sd_comp_poly.name - 1);
    // Quarter, third and half of a level height, stored for the other builders.
    sdbd_values.slab_quarter = sdbd_level_height / 4;
    sdbd_values.slab_third = sdbd_level_height / 3;
    sdbd_values.slab_half = sdbd_level_height / 2;

    // This order fixes which random draws each builder receives. Moving, adding or removing a
    // builder changes every piece made after it.
    sdbd_create_spacer_pieces();
    sdbd_create_pillar_piece();
    sdbd_create_rw_canopy_pieces();
    sdbd_create_rw_pieces();
    sdbd_create_pylon_piece();
    // The spacers are rebuilt into the same ids. These rebuilds use no draws, but the pillar after
    // them does.
    sdbd_create_spacer_pieces();
    sdbd_create_pillar_piece();
    sdbd_create_terrace_pieces();
    sdbd_create_tower_pieces();
    sdbd_create_foundation_pieces();
    sdbd_create_tier_pieces();
    sdbd_create_disk_pieces();
    sdbd_create_elevator_pieces();
    sdbd_create_screen_piece();

    // The report lists each piece with its vertex and index counts, or "NOT USED" when it has no
    // model.
    ut_diag("\n\n\nSIZE OF SD POLY %d", static_cast<int>(sizeof(SDT_poly_def)));
    for (int i = 0; i < SDBD_PIECE_COUNT; ++i) {
        if (const SPT_d3d_poly_def *model = sdbd_model(sdbd_piece_ids[i]))
            ut_diag("\n%-20.20s : No Vert %5d  Indexed %5d", sdbd_piece_names[i],
                    static_cast<int>(model->vertex_count), static_cast<int>(model->index_count));
        else
            ut_diag("\n%-20.20s : NOT USED", sdbd_piece_names[i]);
    }
}

/*
==================
sdbd_load_trains

The train design of the human cities; every part model takes the train texture.
==================
*/
void sdbd_load_trains()
{
    ut_diag("\n\nLOADING TRAINS");
    LOG_TRACE("LOADING TRAINS");
    sdsh_load_ship_design("train1", &sdbd_train_design);
    // The component count is capped at SDSH_MAX_COMPS, so the loop never reads past the comps
    // array.
    const uint32_t count = sdbd_train_design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                               ? sdbd_train_design.comp_count
                               : static_cast<uint32_t>(SDSH_MAX_COMPS);
    for (uint32_t i = 0; i < count; ++i)
        sdbd_set_pd_texture(sdbd_train_design.comps[i].model, SDBD_TRAIN_TEXTURE);
}
