// The gun, plasma cannon and missile catalogues, and the models their rows are drawn with.
#include "shipdesign/shipdesign.h"

#include "base/log.h"
#include "geometry/geometry.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

namespace {

// Marks a gun's class and model as unset; rows 0 and 1 keep it in both fields, because
// sdwd_create_gun_types only overwrites rows 2-19. Code that indexes the model table with a gun's
// model has to range-check it first.
constexpr uint32_t SDWD_ALL_ONES = 0xFFFFFFFFu;
// Colours are 0xRRGGBB values. Each dark variant uses 0xB0 in place of 0xFF in the same channel.
// Every gun gets SDWD_YELLOW as its first colour, and the table supplies the other two.
constexpr uint32_t SDWD_YELLOW = 0xFFFF00, SDWD_BLUE = 0x0000FF, SDWD_DARK_BLUE = 0x0000B0;
constexpr uint32_t SDWD_GREEN = 0x00FF00, SDWD_DARK_GREEN = 0x00B000;
constexpr uint32_t SDWD_RED = 0xFF0000, SDWD_DARK_RED = 0xB00000;

// Builds one gun row at compile time. Everything from the caller is stored as given, and the size
// class and model start unset. For gun_class, rows map like this: row 2 gives 0, row 10 gives 8,
// row 11 gives (11-2)%9 = 0, and row 19 gives 8. Rail guns and lasers therefore share classes 0-8.
constexpr SDWDT_gun sdwd_gun(uint8_t row, const char *name, uint32_t max_damage, float speed,
                             uint32_t shield, uint32_t hull, uint32_t size, uint32_t life,
                             uint16_t lo, uint16_t hi, uint32_t weight, uint32_t c2, uint32_t c3,
                             float su, float sv, float bu, float bv)
{
    // Value-initialisation zeroes every field that is not assigned below, including the rest of
    // the name buffer. This lets the function run as constexpr and keeps short names terminated.
    SDWDT_gun g{};
    g.row = row;
    // Copies at most 30 characters and stops at the name's terminator.
    for (int i = 0; name[i] && i < 30; ++i)
        g.name[i] = name[i];
    g.max_damage = max_damage;
    g.shot_speed = speed;
    g.shield_damage = shield;
    g.hull_damage = hull;
    g.shot_size = size;
    g.life = life;
    g.min_price = lo;
    g.max_price = hi;
    g.weight = weight;
    g.colours[0] = SDWD_YELLOW;
    g.colours[1] = c2;
    g.colours[2] = c3;
    g.shot_offset[0] = su;
    g.shot_offset[1] = sv;
    g.beam_offset[0] = bu;
    g.beam_offset[1] = bv;
    // Both stay unset until sdwd_create_gun_types sets them to the row's place in its series and
    // to the built model id.
    g.size_class = -1;
    g.model = SDWD_ALL_ONES;
    // Rows 2-10 and 11-19 are classes 0-8; the spark rows fit no mount.
    g.gun_class = row < 2 ? SDWD_ALL_ONES : static_cast<uint32_t>((row - 2) % 9);
    return g;
}

// Builds one plasma cannon row. Spread, shot speed, life and the bolt settings are the same for
// every row. Only damage, prices, weight, the two bolt offsets, body length and pod offset vary.
// The model starts as 0, not as an all-ones value, until sdwd_create_beam_weapon_types sets it.
constexpr SDWDT_beam_weapon sdwd_beam(uint8_t row, const char *name, uint32_t max_damage,
                                      uint32_t shield, uint32_t hull, float body_length,
                                      float pod_offset, uint16_t lo, uint16_t hi, uint32_t weight,
                                      float u1, float v1, float u2, float v2)
{
    SDWDT_beam_weapon b{};
    b.row = row;
    for (int i = 0; name[i] && i < 30; ++i)
        b.name[i] = name[i];
    b.max_damage = max_damage;
    b.shield_damage = shield;
    b.hull_damage = hull;
    b.spread = 0.1f;
    b.shot_speed = 20;
    b.life = 100;
    // Body length and pod offset are kept on the row because sdwd_create_beam_weapon_types reads
    // them back when it builds the row's model.
    b.body_length = body_length;
    b.pod_offset = pod_offset;
    b.min_price = lo;
    b.max_price = hi;
    b.weight = weight;
    b.bolt_count = 4;
    b.bolt_length = 2.0f;
    b.bolt_colour = 0xDF0000;
    b.bolt_texture = 10;
    b.bolt_offset1[0] = u1;
    b.bolt_offset1[1] = v1;
    b.bolt_offset2[0] = u2;
    b.bolt_offset2[1] = v2;
    b.size_class = -1;
    b.model = 0;
    return b;
}

// Builds one missile row. Drag, steering delay and life are fixed for all rows. Model, half length
// and body radius stay zero here; sdwd_create_missile_types fills them from the row's length.
constexpr SDWDT_missile sdwd_missile(uint8_t row, const char *name, uint8_t kind,
                                     uint8_t children, uint8_t child1, uint8_t child2,
                                     float speed, uint32_t turn, uint32_t shield, uint32_t hull,
                                     uint16_t lo, uint16_t hi, uint32_t weight, float length,
                                     int32_t missile_class)
{
    SDWDT_missile m{};
    m.row = row;
    for (int i = 0; name[i] && i < 30; ++i)
        m.name[i] = name[i];
    m.kind = kind;
    m.children = children;
    m.child_rows[0] = child1;
    m.child_rows[1] = child2;
    m.speed = speed;
    m.drag = 0.1f;
    m.turn_step = turn;
    m.shield_damage = shield;
    m.hull_damage = hull;
    m.steer_delay = 20;
    m.life = 500;
    m.min_price = lo;
    m.max_price = hi;
    m.weight = weight;
    // This length is the one size sdwd_create_missile_types scales each missile model from, so
    // changing it resizes the body and fins together.
    m.length = length;
    m.missile_class = missile_class;
    return m;
}

} // namespace

// clang-format off
SDWDT_gun sdwd_guns[SDWD_GUNS] = {
    sdwd_gun(0, "Spark from Explosion etc.", 0, 3.0f, 0, 0, 5, 50, 0, 0, 0, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0, 0, 0),
    sdwd_gun(1, "Spark from Explosion etc.", 0, 1.0f, 0, 0, 3, 50, 0, 0, 0, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0, 0, 0),
    sdwd_gun(2, "RAILGUN C-1", 100, 14.0f, 0, 7, 4, 100, 100, 150, 1, SDWD_GREEN, SDWD_DARK_GREEN, 0, 0, 0, 0),
    sdwd_gun(3, "RAILGUN C-2", 200, 14.0f, 0, 10, 4, 100, 150, 200, 1, SDWD_RED, SDWD_DARK_RED, 0.3125f, 0, 0.3125f, 0),
    sdwd_gun(4, "RAILGUN C-3", 300, 14.0f, 0, 14, 6, 100, 200, 250, 2, SDWD_BLUE, SDWD_DARK_BLUE, 0.625f, 0, 0.625f, 0),
    sdwd_gun(5, "RAILGUN C-4", 400, 14.0f, 0, 18, 6, 100, 250, 300, 3, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0.3125f, 0, 0.3125f),
    sdwd_gun(6, "RAILGUN C-5", 500, 14.0f, 0, 22, 8, 100, 300, 400, 4, SDWD_BLUE, SDWD_DARK_BLUE, 0.3125f, 0.3125f, 0.3125f, 0.3125f),
    sdwd_gun(7, "RAILGUN C-6", 600, 14.0f, 0, 26, 8, 100, 400, 500, 5, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0, 0, 0),
    sdwd_gun(8, "RAILGUN C-7", 700, 14.0f, 0, 30, 10, 100, 500, 600, 7, SDWD_BLUE, SDWD_DARK_BLUE, 0.625f, 0.3125f, 0.625f, 0.3125f),
    sdwd_gun(9, "RAILGUN C-8", 800, 14.0f, 0, 35, 10, 100, 600, 750, 9, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0, 0, 0),
    sdwd_gun(10, "RAILGUN C-9", 900, 14.0f, 0, 40, 12, 100, 750, 1000, 10, SDWD_BLUE, SDWD_DARK_BLUE, 0, 0.3125f, 0, 0.3125f),
    sdwd_gun(11, "LASER C-1", 100, 14.0f, 20, 2, 4, 4000, 100, 150, 1, SDWD_GREEN, SDWD_DARK_GREEN, 0, 0.625f, 0.3125f, 0),
    sdwd_gun(12, "LASER C-2", 200, 14.0f, 40, 4, 4, 4000, 150, 200, 1, SDWD_RED, SDWD_DARK_RED, 0.234375f, 0.625f, 0.625f, 0.3125f),
    sdwd_gun(13, "LASER C-3", 300, 14.0f, 60, 6, 4, 4000, 200, 250, 2, SDWD_RED, SDWD_DARK_RED, 0.46875f, 0.625f, 0.3125f, 0.3125f),
    sdwd_gun(14, "LASER C-4", 400, 14.0f, 80, 8, 4, 4000, 250, 300, 3, SDWD_RED, SDWD_DARK_RED, 0.703125f, 0.625f, 0, 0.3125f),
    sdwd_gun(15, "LASER C-5", 500, 14.0f, 100, 10, 4, 4000, 300, 400, 4, SDWD_RED, SDWD_DARK_RED, 0.234375f, 0.625f, 0.625f, 0.3125f),
    sdwd_gun(16, "LASER C-6", 600, 14.0f, 140, 14, 4, 4000, 400, 500, 6, SDWD_RED, SDWD_DARK_RED, 0.46875f, 0.625f, 0.3125f, 0.3125f),
    sdwd_gun(17, "LASER C-7", 700, 14.0f, 160, 16, 4, 4000, 500, 600, 7, SDWD_RED, SDWD_DARK_RED, 0.703125f, 0.625f, 0, 0.3125f),
    sdwd_gun(18, "LASER C-8", 800, 14.0f, 180, 18, 4, 4000, 600, 750, 9, SDWD_RED, SDWD_DARK_RED, 0, 0.625f, 0.3125f, 0),
    sdwd_gun(19, "LASER C-9", 900, 14.0f, 200, 20, 4, 4000, 750, 1000, 10, SDWD_RED, SDWD_DARK_RED, 0.703125f, 0.625f, 0, 0.3125f),
};

// Six rows indexed by size class. The sixth and seventh values are body length and pod offset; for
// example, row 0 has 7.0 and 1.1, and the cannon's model is built from those two values.
SDWDT_beam_weapon sdwd_beam_weapons[SDWD_BEAM_WEAPONS] = {
    sdwd_beam(0, "PLASMA CANNON C-1", 150, 200, 50, 7.0f, 1.1f, 1000, 1500, 4, 0, 0, 0.46875f, 0.625f),
    sdwd_beam(1, "PLASMA CANNON C-2", 300, 400, 70, 10.0f, 1.6f, 1500, 2000, 8, 0.625f, 0.3125f, 0.234375f, 0.625f),
    sdwd_beam(2, "PLASMA CANNON C-3", 450, 600, 100, 15.0f, 1.9f, 2000, 3000, 16, 0.3125f, 0.3125f, 0.46875f, 0.625f),
    sdwd_beam(3, "PLASMA CANNON C-4", 600, 1000, 140, 20.0f, 2.2f, 3000, 4500, 16, 0.3125f, 0, 0, 0.625f),
    sdwd_beam(4, "PLASMA CANNON C-5", 750, 1200, 180, 27.0f, 2.6f, 4500, 6000, 16, 0, 0.3125f, 0.703125f, 0.625f),
    sdwd_beam(5, "PLASMA CANNON C-6", 900, 1400, 200, 35.0f, 3.2f, 6000, 8000, 16, 0.625f, 0, 0.234375f, 0.625f),
};

// Rows 0 and 1 have class -1. Rows 2-19 fall in classes 0-5, three consecutive rows per class. The
// second-to-last value is the length that sdwd_create_missile_types builds each model from.
SDWDT_missile sdwd_missiles[SDWD_MISSILES] = {
    sdwd_missile(0, "Cluster1", 0, 0, 0, 0, 18.0f, 80, 0, 10, 200, 250, 1, 3.0f, -1),
    sdwd_missile(1, "Cluster2", 0, 0, 0, 0, 18.0f, 80, 0, 10, 200, 250, 1, 3.0f, -1),
    sdwd_missile(2, "MAELSTROM", 2, 4, 0, 0, 12.0f, 30, 0, 0, 100, 150, 1, 10.0f, 0),
    sdwd_missile(3, "SUNBURST", 1, 0, 0, 0, 12.0f, 30, 50000, 0, 100, 150, 1, 10.0f, 0),
    sdwd_missile(4, "BRIMSTONE", 0, 0, 3, 3, 12.0f, 30, 0, 500, 100, 150, 1, 10.0f, 0),
    sdwd_missile(5, "HARPOON", 0, 0, 0, 0, 12.0f, 30, 0, 1200, 150, 200, 2, 15.0f, 1),
    sdwd_missile(6, "ENERGY BOMB", 1, 0, 0, 0, 12.0f, 30, 100000, 0, 150, 200, 2, 15.0f, 1),
    sdwd_missile(7, "TEMPEST", 2, 6, 0, 0, 12.0f, 30, 0, 0, 175, 225, 2, 20.0f, 1),
    sdwd_missile(8, "GRAND SLAM", 0, 0, 0, 0, 12.0f, 30, 0, 2000, 200, 250, 3, 20.0f, 2),
    sdwd_missile(9, "DARK SHADOW", 1, 0, 0, 0, 12.0f, 30, 240000, 0, 200, 250, 3, 20.0f, 2),
    sdwd_missile(10, "CYCLONE", 2, 8, 0, 0, 12.0f, 30, 0, 0, 225, 300, 3, 20.0f, 2),
    sdwd_missile(11, "NEMESIS", 0, 0, 0, 0, 12.0f, 30, 0, 3000, 300, 400, 5, 25.0f, 3),
    sdwd_missile(12, "MIDNIGHT", 1, 0, 0, 0, 12.0f, 30, 320000, 0, 300, 400, 5, 25.0f, 3),
    sdwd_missile(13, "WRATH", 3, 4, 4, 4, 12.0f, 30, 0, 0, 300, 400, 5, 25.0f, 3),
    sdwd_missile(14, "CATACLYSM", 0, 0, 0, 0, 10.0f, 30, 0, 4000, 400, 500, 6, 30.0f, 4),
    sdwd_missile(15, "ENERGY LASH", 1, 0, 0, 0, 10.0f, 30, 480000, 0, 400, 450, 6, 30.0f, 4),
    sdwd_missile(16, "RAGE", 3, 6, 4, 5, 10.0f, 30, 0, 0, 450, 550, 6, 30.0f, 4),
    sdwd_missile(17, "VULCAN'S HAMMER", 0, 0, 0, 0, 10.0f, 30, 0, 6000, 500, 700, 10, 35.0f, 5),
    sdwd_missile(18, "VENDETTA", 1, 0, 0, 0, 10.0f, 30, 640000, 0, 500, 650, 10, 35.0f, 5),
    sdwd_missile(19, "FURY", 3, 3, 13, 7, 8.0f, 30, 0, 0, 550, 800, 15, 35.0f, 5),
};
// clang-format on

namespace {

// The builders' own templates: the missile body and fins, the gun body and barrel.
SDT_poly_def sdwd_missile_body, sdwd_missile_fin, sdwd_gun_body, sdwd_gun_barrel;

// Reads a model file into a template: type 0, its first 300 vertices and faces.
void sdwd_load_template(const char *file, SDT_poly_def *tmpl)
{
    // Each call replaces the template's contents. A template therefore only ever holds the last
    // file loaded into it, and any change made to it in place is undone by the next load.
    sd_load_poly_template(file, 0, tmpl);
}

// Resets only the counts of the shared composite, not its stored data. Every model builder calls
// it after building its first piece in the scratch poly and before adding that piece. Without it,
// the previous weapon's pieces would stay in the new model.
void sdwd_start_composite()
{
    sd_comp_poly.vertex_count = 0;
    sd_comp_poly.face_count = 0;
    sd_comp_poly.d3d_vertex_bound = 0;
}

// The last steps of every weapon model: name, split, convert, no bounding spheres. The caller's
// id starts as 65535, so nothing earlier is freed.
void sdwd_finish_model(const char *name, uint32_t *model)
{
    // The buffer is cleared first and at most size-1 characters are copied, so the name is always
    // terminated, even when it is longer than the buffer.
    std::memset(sd_comp_poly.name, 0, sizeof sd_comp_poly.name);
    std::strncpy(sd_comp_poly.name, name, sizeof sd_comp_poly.name - 1);
    sdvs_split_vertices(&sd_comp_poly);
    // The new model id comes back through *model, and the next line reads it. The bounding-sphere
    // step must therefore come after this conversion.
    sd_create_d3d_structure(model, &sd_comp_poly);
    sd_create_bounding_spheres(*model, 1);
}

// Shifts the first texture coordinate of every face corner by du. The sum is cast back to
// uint16_t, so a result below zero wraps modulo 65536.
void sdwd_offset_u(SDT_poly_def *piece, int16_t du)
{
    for (uint32_t f = 0; f < piece->face_count; ++f)
        for (auto &pair : piece->faces[f].uv)
            pair[0] = static_cast<uint16_t>(pair[0] + du);
}

// The same shift as sdwd_offset_u, but on the second texture coordinate of each corner.
void sdwd_offset_v(SDT_poly_def *piece, int16_t dv)
{
    for (uint32_t f = 0; f < piece->face_count; ++f)
        for (auto &pair : piece->faces[f].uv)
            pair[1] = static_cast<uint16_t>(pair[1] + dv);
}

// Moves every vertex of the piece by the same amount; faces and texture coordinates are left
// unchanged.
void sdwd_move(SDT_poly_def *piece, float dx, float dy, float dz)
{
    sd_translate_vertices(piece->vertex_count, piece->vertices, dx, dy, dz);
}

// Every barrel face gets the barrel strip of the gun texture, moved down by the row's offset.
void sdwd_set_barrel_text(SDT_poly_def *piece, int16_t dv)
{
    // Faces with three corners take tri and all other faces take quad. The memcpy copies sizeof
    // face.uv bytes, so both tables must be at least as large as a face's uv array.
    static constexpr uint16_t quad[4][2] = {{211, 0}, {211, 39}, {244, 39}, {244, 0}};
    static constexpr uint16_t tri[4][2] = {{212, 19}, {209, 39}, {239, 39}, {244, 0}};
    for (uint32_t f = 0; f < piece->face_count; ++f) {
        SDT_poly_face &face = piece->faces[f];
        std::memcpy(face.uv, face.vertex_count == 3 ? tri : quad, sizeof face.uv);
    }
    // The row offset is added after the fixed strip is set, so it moves the whole strip. For
    // example, an offset of 40 turns the quad corner (211, 0) into (211, 40).
    sdwd_offset_v(piece, dv);
}

// The barrel cylinder of guns and plasma cannons, from the neck profile.
void sdwd_barrel_block(SDT_cylinder_def *cyl, uint32_t segments, float x, float r, float back_x,
                       float back_r, float length)
{
    // Starts from a fresh cylinder definition. The front takes the neck profile x and r, the
    // middle copies the front, and the back takes back_x and back_r. For rail gun row 0 after
    // doubling, the values are x 0.6, r 0.6, back x 0.4, back r 0.6 and length 2, which puts the
    // bend offset at 1.
    sd_init_cylinder_def(cyl);
    cyl->segments = segments;
    cyl->texture = sd_texture_ref(&bm_textures[SDWD_GUN_TEXTURE_SLOT]);
    cyl->type = 30;
    cyl->end_mode = 2;
    cyl->start_switch = 0;
    cyl->end_switch = 0;
    cyl->start_x = cyl->mid_x = x;
    cyl->end_x = back_x;
    cyl->start_y_low = cyl->mid_y_low = r;
    cyl->start_y_up = cyl->mid_y_up = r;
    cyl->end_y_low = cyl->end_y_up = back_r;
    cyl->length = cyl->length_ends = cyl->length_mid = length;
    cyl->bend_x_reversed = 1;
    // The bend is placed halfway along the barrel for every length.
    cyl->bend_x_offset = length * 0.5f;
    cyl->text_mode = 0;
}

// Both templates are reloaded, and both take the gun texture. sdwd_create_beam_weapon later lathes
// its pods from the same body template.
void sdwd_load_gun_pair(const char *body_file, const char *barrel_file)
{
    sdwd_load_template(body_file, &sdwd_gun_body);
    sdwd_load_template(barrel_file, &sdwd_gun_barrel);
    uint32_t gun = sd_texture_ref(&bm_textures[SDWD_GUN_TEXTURE_SLOT]);
    sdwd_gun_body.texture = gun;
    sdwd_gun_barrel.texture = gun;
}

// The gun body lathed and put first into the composite.
void sdwd_add_gun_body(float radius, float length, int16_t du, float dz)
{
    float out = 0.0f;
    // Builds the lathed body in the scratch poly with six as the lathe's count. Its extra output
    // is not used.
    sd_create_lathe(&sdwd_gun_body, &sd_scratch_poly, 6, radius, length, &out);
    sdwd_move(&sd_scratch_poly, 0.0f, 0.0f, dz);
    sdwd_offset_u(&sd_scratch_poly, du);
    // The reset happens after the lathe because it clears only the composite and leaves the
    // scratch piece alone. The body then becomes the first piece of the new model.
    sdwd_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
}

// Rail gun (bend 1800, turned about z) and laser (bend 500, turned about y, then 3100 about x).
void sdwd_create_gun(const char *trace, const char *name, bool laser, const char *body_file,
                     float body_radius, float body_length, int16_t body_u, float body_z,
                     const char *barrel_file, float bx, float br, float bbx, float bbr, float bl,
                     int16_t bv, float bz, uint32_t *model)
{
    LOG_TRACE_AS(trace, laser ? "Creating Laser %s" : "Creating Rail Gun %s", body_file);
    // Every table size is doubled here, so table values are half the built size. For example, body
    // radius 0.3 and length 3 become 0.6 and 6.
    body_radius *= 2.0f, body_length *= 2.0f, body_z *= 2.0f;
    bx *= 2.0f, br *= 2.0f, bbx *= 2.0f, bbr *= 2.0f, bl *= 2.0f, bz *= 2.0f;
    sdwd_load_gun_pair(body_file, barrel_file);
    sdwd_add_gun_body(body_radius, body_length, body_u, body_z);

    // Value-initialisation leaves every rotate entry at zero except the one set below.
    SDT_cylinder_def cyl{};
    sdwd_barrel_block(&cyl, 6, bx, br, bbx, bbr, bl);
    cyl.bend_x = laser ? 500 : 1800;
    // The laser rotates entry 1 and the rail gun rotates entry 2.
    cyl.rotate[laser ? 1 : 2] = 1800;
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    // The laser's extra turn is done before the barrel is moved, so it turns about the origin and
    // not about the barrel's final place.
    if (laser)
        sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 3100, 0, 0);
    // Lifts the barrel by half its doubled length and moves it along z by the doubled offset. For
    // rail gun row 0 the lift is 1 and z stays 0.
    sdwd_move(&sd_scratch_poly, 0.0f, bl * 0.5f, bz);
    sdwd_set_barrel_text(&sd_scratch_poly, bv);
    // The gun texture is set on the barrel piece just before it joins the composite, whatever the
    // cylinder builder set before.
    sd_scratch_poly.texture = sd_texture_ref(&bm_textures[SDWD_GUN_TEXTURE_SLOT]);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdwd_finish_model(name, model);
}

} // namespace

/*
==================
sdwd_create_missile

One missile model: the lathed body and the fin set, which holds every fin already.
==================
*/
void sdwd_create_missile(const char *body_file, float body_radius, float body_length,
                         int16_t body_u, float body_z, const char *fin_file, float fin_width,
                         float fin_length, int16_t fin_v, float fin_z, uint32_t *model)
{
    // The missile is built on its own templates, not on the gun templates, so it does not disturb
    // the last gun files loaded.
    LOG_TRACE("Creating Missile %s", body_file);
    // Doubles every size except the texture offsets, in the same way the guns do.
    body_radius *= 2.0f, body_length *= 2.0f, body_z *= 2.0f;
    fin_width *= 2.0f, fin_length *= 2.0f, fin_z *= 2.0f;
    sdwd_load_template(body_file, &sdwd_missile_body);
    sdwd_load_template(fin_file, &sdwd_missile_fin);

    float out = 0.0f;
    // The body is lathed into the scratch poly before the composite is reset, so it becomes the
    // model's first piece.
    sd_create_lathe(&sdwd_missile_body, &sd_scratch_poly, 6, body_radius, body_length, &out);
    sdwd_move(&sd_scratch_poly, 0.0f, 0.0f, body_z);
    sdwd_offset_u(&sd_scratch_poly, body_u);
    sdwd_start_composite();
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);

    // The fin file's contract guarantees the two reference coordinates are not zero.
    SDT_poly_def &fin = sdwd_missile_fin;
    // The fin template is scaled in place. x and y are scaled by the width ratio and z by the
    // length ratio, and fin_z is added after scaling. This only works because the template is
    // reloaded on every call; without the reload, a second missile would scale fins that were
    // already scaled.
    float across = fin_width / std::fabs(fin.vertices[1].y);
    float along = fin_length / std::fabs(fin.vertices[2].z);
    for (uint32_t i = 0; i < fin.vertex_count; ++i) {
        fin.vertices[i].x *= across;
        fin.vertices[i].y *= across;
        fin.vertices[i].z = fin.vertices[i].z * along + fin_z;
    }
    sdwd_offset_v(&fin, fin_v);
    // The fins are added straight from their template, with no copy in the scratch poly.
    sd_add_poly_def(&fin, &sd_comp_poly);
    sdwd_finish_model("MISSILE", model);
}

// Forwards to sdwd_create_gun with the rail gun bend and turn and the composite name RAIL GUN.
void sdwd_create_rail_gun(const char *body_file, float body_radius, float body_length,
                          int16_t body_u, float body_z, const char *barrel_file, float barrel_x,
                          float barrel_r, float barrel_back_x, float barrel_back_r,
                          float barrel_length, int16_t barrel_v, float barrel_z, uint32_t *model)
{
    sdwd_create_gun("sdwd_create_rail_gun", "RAIL GUN", false, body_file, body_radius,
                    body_length, body_u, body_z, barrel_file, barrel_x, barrel_r, barrel_back_x,
                    barrel_back_r, barrel_length, barrel_v, barrel_z, model);
}

// Forwards to sdwd_create_gun with the laser bend, the two turns and the composite name LASER.
void sdwd_create_laser_gun(const char *body_file, float body_radius, float body_length,
                           int16_t body_u, float body_z, const char *barrel_file, float barrel_x,
                           float barrel_r, float barrel_back_x, float barrel_back_r,
                           float barrel_length, int16_t barrel_v, float barrel_z,
                           uint32_t *model)
{
    sdwd_create_gun("sdwd_create_laser_gun", "LASER", true, body_file, body_radius, body_length,
                    body_u, body_z, barrel_file, barrel_x, barrel_r, barrel_back_x, barrel_back_r,
                    barrel_length, barrel_v, barrel_z, model);
}

/*
==================
sdwd_create_beam_weapon

A plasma cannon: the body, two pods beside it above the axis, and the bent barrel. The pod offset
is the one size not doubled.
==================
*/
void sdwd_create_beam_weapon(const char *body_file, float body_radius, float body_length,
                             int16_t body_u, float body_z, float pod_radius, float pod_length,
                             int16_t pod_u, float pod_offset, float pod_z,
                             const char *barrel_file, float barrel_x, float barrel_r,
                             float barrel_back_x, float barrel_back_r, float barrel_length,
                             int16_t barrel_v, float barrel_z, uint32_t *model)
{
    LOG_TRACE("Creating Beam Weapon %s", body_file);
    // Every size but pod_offset is doubled. For row 0, body radius 0.7 becomes 1.4, while pod
    // offset 1.1 is used as given.
    body_radius *= 2.0f, body_length *= 2.0f, body_z *= 2.0f;
    pod_radius *= 2.0f, pod_length *= 2.0f, pod_z *= 2.0f;
    barrel_x *= 2.0f, barrel_r *= 2.0f, barrel_back_x *= 2.0f, barrel_back_r *= 2.0f;
    barrel_length *= 2.0f, barrel_z *= 2.0f;
    sdwd_load_gun_pair(body_file, barrel_file);
    sdwd_add_gun_body(body_radius, body_length, body_u, body_z);

    float out = 0.0f;
    // The pods are lathed with five as the lathe's count, from the body template this call loaded,
    // so they use the body file's profile.
    sd_create_lathe(&sdwd_gun_body, &sd_scratch_poly, 5, pod_radius, pod_length, &out);
    sdwd_offset_u(&sd_scratch_poly, pod_u);
    // The first pod goes to x = -offset, y = +offset. The same scratch piece is then moved by
    // twice the offset and added again. For row 0 (offset 1.1), the pods end up at x = -1.1 and x
    // = +1.1, both at y = 1.1.
    sdwd_move(&sd_scratch_poly, -pod_offset, pod_offset, pod_z);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdwd_move(&sd_scratch_poly, 2.0f * pod_offset, 0.0f, 0.0f);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);

    SDT_cylinder_def cyl{};
    sdwd_barrel_block(&cyl, 5, barrel_x, barrel_r, barrel_back_x, barrel_back_r, barrel_length);
    // Lowers the front's lower radius, which sdwd_barrel_block had set to r. For row 0, doubled r
    // is 2, so the value becomes 2/1.5 ≈ 1.33.
    cyl.start_y_low = barrel_r / 1.5f;
    cyl.bend_x = 500;
    cyl.rotate[1] = 1800;
    sd_create_distorted_cylinder(&sd_scratch_poly, &cyl);
    // Uses the same bend, turn and extra turn about x as the laser. The turn is applied before the
    // barrel is moved.
    sd_rotate_vertices(sd_scratch_poly.vertex_count, sd_scratch_poly.vertices, 3100, 0, 0);
    // For row 0, the doubled length is 12 and r is 2, so the barrel rises by 6 + 0.67 ≈ 6.67 and
    // moves to z = -2.
    sdwd_move(&sd_scratch_poly, 0.0f, barrel_length * 0.5f + barrel_r / 3.0f, barrel_z);
    sdwd_set_barrel_text(&sd_scratch_poly, barrel_v);
    sd_scratch_poly.texture = sd_texture_ref(&bm_textures[SDWD_GUN_TEXTURE_SLOT]);
    sd_add_poly_def(&sd_scratch_poly, &sd_comp_poly);
    sdwd_finish_model("PLASMA CANNON", model);
}

/*
==================
sdwd_create_missile_types

Rows 2-19 first, then the two bomblet rows, which share body files with rows 7 and 11 but not
their texture offsets.
==================
*/
void sdwd_create_missile_types()
{
    struct Row {
        int row;
        const char *body;
        int16_t body_u;
        const char *fin;
        int16_t fin_v;
        float f;
    };
    // There are twenty entries: rows 2-19 in order, then rows 0 and 1. The last value multiplies
    // the missile length to give the fin z. Rows with missile_fin4.txt use 0.35, and all other
    // rows use -0.05.
    static constexpr Row rows[SDWD_MISSILES] = {
        {2, "objects/missile1.txt", 0, "objects/missile_fin1.txt", 0, -0.05f},
        {3, "objects/missile2.txt", 120, "objects/missile_fin2.txt", 120, -0.05f},
        {4, "objects/missile3.txt", 40, "objects/missile_fin3.txt", 40, -0.05f},
        {5, "objects/missile4.txt", 60, "objects/missile_fin4.txt", 120, 0.35f},
        {6, "objects/missile5.txt", 100, "objects/missile_fin2.txt", 80, -0.05f},
        {7, "objects/missile6.txt", 120, "objects/missile_fin3.txt", 120, -0.05f},
        {8, "objects/missile7.txt", 120, "objects/missile_fin2.txt", 120, -0.05f},
        {9, "objects/missile8.txt", 140, "objects/missile_fin3.txt", 160, -0.05f},
        {10, "objects/missile9.txt", 160, "objects/missile_fin2.txt", 120, -0.05f},
        {11, "objects/missile10.txt", 60, "objects/missile_fin1.txt", 160, -0.05f},
        {12, "objects/missile11.txt", 80, "objects/missile_fin4.txt", 40, 0.35f},
        {13, "objects/missile12.txt", 100, "objects/missile_fin2.txt", 80, -0.05f},
        {14, "objects/missile13.txt", 0, "objects/missile_fin1.txt", 0, -0.05f},
        {15, "objects/missile14.txt", 40, "objects/missile_fin2.txt", 40, -0.05f},
        {16, "objects/missile15.txt", 120, "objects/missile_fin4.txt", 120, 0.35f},
        {17, "objects/missile16.txt", 180, "objects/missile_fin3.txt", 80, -0.05f},
        {18, "objects/missile17.txt", 100, "objects/missile_fin1.txt", 80, -0.05f},
        {19, "objects/missile18.txt", 0, "objects/missile_fin4.txt", 0, 0.35f},
        {0, "objects/missile6.txt", 100, "objects/missile_fin3.txt", 80, -0.05f},
        {1, "objects/missile10.txt", 40, "objects/missile_fin1.txt", 40, -0.05f},
    };
    // All sizes follow from the missile's length. For HARPOON (row 5, length 15), body radius is
    // 1.35, body z is 7.5, fin width is 3.15, fin length is 4.5 and fin z is 5.25.
    // sdwd_create_missile doubles all of these.
    for (const Row &r : rows) {
        SDWDT_missile &m = sdwd_missiles[r.row];
        float L = m.length;
        // The id starts as SDSH_NO_MODEL, so finishing the model frees nothing earlier.
        uint32_t id = SDSH_NO_MODEL;
        sdwd_create_missile(r.body, 0.09f * L, L, r.body_u, 0.5f * L, r.fin, 0.21f * L, 0.3f * L,
                            r.fin_v, r.f * L, &id);
        // The stored half length and body radius are the values before doubling. They are half the
        // sizes the built model has.
        m.half_length = 0.5f * L;
        m.body_radius = 0.09f * L;
        m.model = id;
    }
}

/*
==================
sdwd_create_gun_types

Rail guns in rows 2-10, lasers in 11-19; a row's size class is its place in its series.
==================
*/
void sdwd_create_gun_types()
{
    struct Row {
        const char *body;
        float r, l;
        int16_t u;
        float z, bx, br, bbx, bbr, bl;
        int16_t bv;
        float bz;
    };
    // Eighteen rows: the first nine build rail guns for catalogue rows 2-10, and the last nine
    // build lasers for rows 11-19. Each row's later barrel values are the neck profile, length,
    // texture offset and z, before doubling.
    static constexpr Row rows[18] = {
        {"objects/gun1.txt", 0.3f, 3, 60, 3, 0.3f, 0.3f, 0.2f, 0.3f, 1, 0, 0},
        {"objects/gun2.txt", 0.7f, 5, 20, 5, 0.7f, 0.7f, 0.2f, 0.7f, 1.5f, 40, 0},
        {"objects/gun3.txt", 0.9f, 8, 40, 8, 0.9f, 0.9f, 0.2f, 0.9f, 2.5f, 80, 0},
        {"objects/gun4.txt", 1.1f, 11.5f, 180, 10.5f, 1.1f, 1.1f, 0.4f, 1.1f, 3.5f, 120, -1},
        {"objects/gun5.txt", 1.3f, 17.5f, 80, 16.5f, 1.3f, 1.3f, 0.4f, 1.3f, 4.5f, 160, -1},
        {"objects/gun6.txt", 1.5f, 24, 100, 23, 1.5f, 1.5f, 0.6f, 1.5f, 5, 200, -1},
        {"objects/gun7.txt", 1.8f, 29, 120, 28, 1.8f, 1.8f, 0.8f, 1.8f, 5, 160, -1},
        {"objects/gun2.txt", 2, 34, 0, 33, 2, 2, 0.8f, 2, 6, 0, -1},
        {"objects/gun3.txt", 2.4f, 39, 140, 38, 2.4f, 2.4f, 0.8f, 2.4f, 7, 160, -1},
        {"objects/gun5.txt", 0.3f, 3, 80, 3, 0.3f, 0.3f, 0.03f, 0.6f, 3, 0, 0},
        {"objects/gun6.txt", 0.7f, 5, 120, 5, 0.7f, 0.7f, 0.05f, 1.2f, 4.5f, 40, 0},
        {"objects/gun7.txt", 0.9f, 8, 100, 8, 0.9f, 0.9f, 0.05f, 1.5f, 6, 80, 0},
        {"objects/gun2.txt", 1.1f, 11.5f, 60, 10.5f, 1.1f, 1.1f, 0.05f, 1.9f, 8, 160, -1},
        {"objects/gun3.txt", 1.3f, 17.5f, 80, 16.5f, 1.3f, 1.3f, 0.05f, 2.2f, 14, 120, 0},
        {"objects/gun4.txt", 1.5f, 24, 180, 23, 1.5f, 1.5f, 0.05f, 2.6f, 16, 200, 0},
        {"objects/gun5.txt", 1.8f, 29, 140, 28, 1.8f, 1.8f, 0.05f, 3, 19, 80, 0},
        {"objects/gun6.txt", 2, 34, 40, 33, 2, 2, 0.05f, 3.5f, 22, 160, -1},
        {"objects/gun7.txt", 2.4f, 39, 60, 38, 2.4f, 2.4f, 0.05f, 4.5f, 25, 120, 0},
    };
    for (int i = 0; i < 18; ++i) {
        const Row &r = rows[i];
        uint32_t id = SDSH_NO_MODEL;
        // Both builders take the same parameters, so one call can use either. Every barrel comes
        // from objects/ship_cyl1.txt.
        auto *build = i < 9 ? sdwd_create_rail_gun : sdwd_create_laser_gun;
        build(r.body, r.r, r.l, r.u, r.z, "objects/ship_cyl1.txt", r.bx, r.br, r.bbx, r.bbr, r.bl,
              r.bv, r.bz, &id);
        // For example, i = 0 gives row 2 class 0, i = 9 gives row 11 class 0, and i = 17 gives row
        // 19 class 8. These match the gun_class that sdwd_gun set for the same rows.
        sdwd_guns[i + 2].size_class = i % 9;
        sdwd_guns[i + 2].model = id;
    }
}

/*
==================
sdwd_create_beam_weapon_types

A row's size class is its row number; body length and pod offset come from the row itself.
==================
*/
void sdwd_create_beam_weapon_types()
{
    struct Row {
        const char *body;
        float r;
        int16_t u;
        float z, pr, pl;
        int16_t pu;
        float pz, bx, br, bbx, bbr, bl;
        int16_t bv;
        float bz;
    };
    // Each row lists the body file, radius, texture offset and z. Next come the pod radius,
    // length, texture offset and z, then the barrel neck profile, length, texture offset and z.
    // All values are before doubling.
    static constexpr Row rows[SDWD_BEAM_WEAPONS] = {
        {"objects/gun3.txt", 0.7f, 100, 6, 0.6f, 5, 100, 4, 1, 1, 0.05f, 2, 6, 120, -1},
        {"objects/gun7.txt", 0.9f, 60, 7, 0.8f, 7, 60, 4, 1.6f, 1.6f, 0.2f, 3, 10, 80, -3},
        {"objects/gun5.txt", 1.1f, 0, 11, 1, 11, 0, 7, 1.9f, 1.9f, 0.2f, 3.5f, 15, 160, -4},
        {"objects/gun4.txt", 1.4f, 180, 15, 1.3f, 15, 180, 10, 2.6f, 2.6f, 0.3f, 5, 20, 40, -5},
        {"objects/gun2.txt", 1.8f, 160, 21, 1.6f, 22, 160, 16, 3.3f, 3.3f, 0.4f, 6, 27, 200, -6},
        {"objects/gun6.txt", 2.7f, 20, 28, 1.8f, 29, 20, 21, 4.3f, 4.3f, 0.5f, 7, 35, 0, -7},
    };
    for (int i = 0; i < SDWD_BEAM_WEAPONS; ++i) {
        const Row &r = rows[i];
        SDWDT_beam_weapon &b = sdwd_beam_weapons[i];
        uint32_t id = SDSH_NO_MODEL;
        // For row 0, body length 7 from the catalogue becomes 14. Pod offset 1.1 is passed as it
        // is, because sdwd_create_beam_weapon does not double it.
        sdwd_create_beam_weapon(r.body, r.r, b.body_length, r.u, r.z, r.pr, r.pl, r.pu,
                                b.pod_offset, r.pz, "objects/ship_cyl1.txt", r.bx, r.br, r.bbx,
                                r.bbr, r.bl, r.bv, r.bz, &id);
        // A cannon's size class equals its catalogue row, 0-5.
        b.size_class = i;
        b.model = id;
    }
}
