// Explosions: sparks, particles, a sound and tumbling debris; the debris models built at
// start-up; the camera that circles an exploding ship.
#include "weapons/weapons.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/screen.h"
#include "geometry/geometry_kit.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cstring>

namespace {

// Debris pieces and sparks get no sound of their own; only kzex_create_explosion uses this id, and
// only when its sound flag is non-zero.
constexpr uint32_t KZEX_EXPLOSION_SOUND = 0;
// Texture slot given to every face of the rock model that kzex_create_debris_poly builds.
constexpr uint32_t KZEX_ASTEROID_TEXTURE = 21;
// Vertex capacity asked of sp_find_free_poly_def for each rock model.
constexpr uint32_t KZEX_ROCK_VERTICES = 200;

// The first free line of "Lines", RN_MAX_LINES when none is.
uint32_t kzex_find_free_line()
{
    // A null table gives RN_MAX_LINES as well, so callers treat it as having no free line.
    for (uint32_t i = 0; rn_lines && i < static_cast<uint32_t>(RN_MAX_LINES); ++i)
        if (!rn_lines[i].in_use)
            return i;
    return RN_MAX_LINES;
}

// The first placed model of "Polygons" not in use, null when none is.
RNT_poly *kzex_find_free_poly()
{
    for (int i = 0; rn_polys && i < RN_MAX_POLYS; ++i)
        if (!rn_polys[i].in_use)
            return &rn_polys[i];
    return nullptr;
}

void kzex_random_unit(MTT_vector *v)
{
    *v = {1.0f, 0.0f, 0.0f};
    // Each angle falls in 0 to 3599, the same 3600-step turn used for placed-model angles in this
    // file; the vector turned is +x, so the result stays unit length.
    uint32_t az = mt_rand() % 3600;
    uint32_t ay = mt_rand() % 3600;
    uint32_t ax = mt_rand() % 3600;
    mt_rotate_vector(v, ax, ay, az);
}

BMT_texture *kzex_ship_texture(const KZSHT_ship *ship)
{
    // An out-of-range skin gives null, and kzex_create_explosion then makes no debris for that
    // ship.
    uint32_t slot = ship->design.skin;
    return slot < static_cast<uint32_t>(BM_MAX_TEXTURES) ? &bm_textures[slot] : nullptr;
}

SPT_d3d_poly_def *kzex_model(uint32_t id)
{
    if (!sp_poly_table || id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
        return nullptr;
    return sp_poly_table[id].model;
}

// The common part of a debris piece: a free placed model, turned at random, pushed at random.
RNT_poly *kzex_place_debris(const float *position, float size, float scale, const float *direction,
                            uint32_t model, BMT_texture *texture)
{
    // Callers turn a null here into their failure result of 1.
    RNT_poly *p = kzex_find_free_poly();
    if (!p)
        return nullptr;
    rn_init_poly(p);
    p->x = position[0];
    p->y = position[1];
    p->z = position[2];
    p->ax = mt_rand() % 3600;
    p->ay = mt_rand() % 3600;
    p->az = mt_rand() % 3600;
    // A negative scale means random: size / 200 * (0 to 9) / 5. For size 100 that is 0.5 * k / 5,
    // so 0 to 0.9, and it can be 0.
    p->scale = scale < 0.0f ? size / 200.0f * static_cast<float>(mt_rand() % 10) / 5.0f : scale;
    for (int k = 0; k < 3; ++k)
        p->right[k] = p->up[k] = p->forward[k] = direction[k];
    p->kind = KZEX_DEBRIS_KIND;
    p->colour = 223;
    p->render_mode = 3;
    p->untextured = 0;
    p->effect = 0;
    p->texture_address = 2;
    p->texture_override = texture;
    p->second_texture = nullptr;
    p->age = 0;
    p->poly_def_id = model;
    p->in_use = 1;
    MTT_vector push;
    // The random kick is (0 to 8) / 3 * size / 40; for size 40 it adds 0 to about 2.67 units a
    // frame on top of the direction.
    float amount = static_cast<float>(mt_rand() % 9) / 3.0f * size / 40.0f;
    kzex_random_unit(&push);
    p->forward[0] += push.x * amount;
    p->forward[1] += push.y * amount;
    p->forward[2] += push.z * amount;
    return p;
}

} // namespace

uint32_t kzex_debris_ids[4] = {65535, 65535, 65535, 65535};
uint32_t kzex_veg_debris_ids[2] = {65535, 65535};

/*
==================
kzex_create_explosion

Sparks first, then particles, the sound and the debris; a spark or piece with no free record is
skipped and the rest still come.
==================
*/
void kzex_create_explosion(const float *position, const float *direction, float size, float speed,
                           BMT_texture *texture, uint32_t material, uint32_t sound)
{
    // The same velocity goes to every spark and to the sound.
    const float velocity[3] = {speed * direction[0], speed * direction[1], speed * direction[2]};
    // 100 to 174 sparks, then 10 to 49 particles.
    uint32_t n = mt_rand() % 75 + 100;
    for (uint32_t i = 0; i < n; ++i)
        kzex_create_spark(position, velocity);
    uint32_t m = mt_rand() % 40 + 10;
    for (uint32_t i = 0; i < m; ++i)
        pt_create_explosion_particle(position[0], position[1], position[2], size, direction, speed);
    if (sound)
        sx_create_sfx(KZEX_EXPLOSION_SOUND, SX_OWNER_NONE, -1, position, velocity);
    // Debris needs a texture and a material of 1, 2 or 3; otherwise only sparks, particles and
    // sound come.
    if (!texture || material < 1 || material > 3)
        return;
    // Material 1 draws on entries 2 and 3, material 2 on entries 0 and 1, material 3 on the two
    // vegetation models.
    const uint32_t *models = material == 1   ? &kzex_debris_ids[2]
                             : material == 2 ? &kzex_debris_ids[0]
                                             : kzex_veg_debris_ids;
    // 10 to 39 pieces; i & 1 alternates between the pair's two models.
    uint32_t k = mt_rand() % 30 + 10;
    for (uint32_t i = 0; i < k; ++i)
        kzex_create_debris(position, size, direction, speed, texture, models[i & 1]);
}

/*
==================
kzex_create_comp_explosion

A lost part flies off as debris of its own model and bursts; one sound per ship per gate window.
==================
*/
void kzex_create_comp_explosion(KZSHT_ship *ship, const float *position, const SDSHT_ship_comp *comp)
{
    uint32_t *gate = ship->sound_gates[KZGN_GATE_EXPLOSION];
    // Only the first lost part while the gate is clear makes a sound; the gate stays 1 after that,
    // so every later part in the same window is silent.
    uint32_t first = gate[0] == 0 ? 1 : 0;
    gate[0] = 1;
    BMT_texture *texture = kzex_ship_texture(ship);
    // The skin is set on the part's model in the shared table, so every placed model drawn from
    // that model id shows it.
    if (comp->type < 100) {
        SPT_d3d_poly_def *model = kzex_model(comp->model);
        if (model)
            model->texture = texture;
    }
    const float *forward = ship->poly->forward;
    // Scale 1 keeps the part at its own size; a part with no model still bursts below.
    if (comp->model != SP_NO_POLY_DEF)
        kzex_add_debris_object(position, comp->size, 1.0f, forward, ship->speed, comp->model);
    kzex_create_explosion(position, forward, comp->size, ship->speed, texture, 2, first);
}

int kzex_create_spark(const float *position, const float *velocity)
{
    uint32_t line = kzex_find_free_line();
    uint32_t record = kzgn_find_free_gun_fire();
    // Both a line and a gun-fire record are found before either is claimed, so a failure leaves
    // nothing marked in use.
    if (line == static_cast<uint32_t>(RN_MAX_LINES) ||
        record == static_cast<uint32_t>(KZGN_MAX_GUN_FIRE))
        return 1;
    // Uses the look of gun row 0 or 1 at random.
    const SDWDT_gun *row = &sdwd_guns[mt_rand() & 1];
    RNT_line &l = rn_lines[line];
    l.in_use = 1;
    l.u = row->shot_offset[0];
    l.v = row->shot_offset[1];
    MTT_vector d;
    kzex_random_unit(&d);
    // The random unit direction plus the velocity; at zero velocity the spark runs in a pure
    // random direction of length 1.
    d.x += velocity[0];
    d.y += velocity[1];
    d.z += velocity[2];
    float length = static_cast<float>(row->shot_size);
    for (int k = 0; k < 3; ++k)
        l.start[k] = position[k];
    l.end[0] = position[0] + length * d.x;
    l.end[1] = position[1] + length * d.y;
    l.end[2] = position[2] + length * d.z;
    KZGNT_gun_fire &s = kzgn_gun_fire[record];
    s.line = &l;
    s.velocity[0] = row->shot_speed * d.x;
    s.velocity[1] = row->shot_speed * d.y;
    s.velocity[2] = row->shot_speed * d.z;
    s.age = 0.0f;
    s.row = row;
    // A null source ties the spark to no ship.
    s.source = nullptr;
    return 0;
}

int kzex_create_debris(const float *position, float size, const float *direction, float speed,
                       BMT_texture *texture, uint32_t model)
{
    (void)speed;
    return kzex_place_debris(position, size, -1.0f, direction, model, texture) ? 0 : 1;
}

int kzex_add_debris_object(const float *position, float size, float scale, const float *direction,
                           float speed, uint32_t model)
{
    (void)speed;
    SPT_d3d_poly_def *m = kzex_model(model);
    // A negative scale is clamped to 0 here instead of falling through to the random scale in
    // kzex_place_debris; the piece takes its model's own texture.
    return kzex_place_debris(position, size, scale < 0.0f ? 0.0f : scale, direction, model,
                             m ? m->texture : nullptr)
               ? 0
               : 1;
}

/*
==================
kzex_move_debris

Debris fades over its last 20 frames and spins about one axis picked by its place in the table.
==================
*/
void kzex_move_debris()
{
    LOG_TRACE("Start Debris");
    for (int i = 0; rn_polys && i < RN_MAX_POLYS; ++i) {
        RNT_poly &p = rn_polys[i];
        if (!p.in_use || !(p.kind & KZEX_DEBRIS_KIND))
            continue;
        ++p.age;
        // Debris is freed once its age reaches KZEX_DEBRIS_LIFE.
        if (p.age >= KZEX_DEBRIS_LIFE) {
            p.in_use = 0;
            continue;
        }
        if (p.age >= 130) {
            p.render_mode = 10;
            // Alpha drops by 5 a frame from age 130: age 130 gives 100, 140 gives 50, 149 gives 5.
            p.alpha = static_cast<uint16_t>(100 - (p.age - 130) * 100 / 20);
        }
        p.x += p.forward[0];
        p.y += p.forward[1];
        p.z += p.forward[2];
        // The spin axis follows the table index modulo 3, 100 steps of the 3600-step turn each
        // frame.
        uint32_t *angle = i % 3 == 0 ? &p.ax : i % 3 == 1 ? &p.ay : &p.az;
        *angle = (*angle + 100) % 3600;
    }
}

/*
==================
kzex_create_debris_poly

A rock: the tiny planet mesh halved and roughened, one draw per vertex; a small roughness gives a
rough rock.
==================
*/
void kzex_create_debris_poly(uint32_t *poly_def_id, float size)
{
    *poly_def_id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (*poly_def_id == SP_NO_POLY_DEF ||
        sp_find_free_poly_def(KZEX_ROCK_VERTICES, &model, &size_class) != 0 || !pl_tiny_planet ||
        !pl_temp_planet)
        return;
    // The tiny planet is copied so that its own mesh stays unchanged for the next rock.
    std::memcpy(pl_temp_planet, pl_tiny_planet, sizeof *pl_temp_planet);
    SDT_comp_poly_def *mesh = pl_temp_planet;
    float r0 = mesh->radius;
    // Counts are clamped to SD_COMP_MAX so a larger count cannot run past the arrays.
    uint32_t vertices = mesh->vertex_count < static_cast<uint32_t>(SD_COMP_MAX)
                            ? mesh->vertex_count
                            : static_cast<uint32_t>(SD_COMP_MAX);
    for (uint32_t i = 0; i < vertices; ++i) {
        SDT_vertex &v = mesh->vertices[i];
        // f is 1 plus (0 to 9) / size: for size 10 it reaches 1.9, for size 100 only 1.09, so
        // smaller sizes give rougher rocks.
        float f = 1.0f + static_cast<float>(mt_rand() % 10) / size;
        v.x = v.x * 0.5f * f;
        v.y = v.y * 0.5f * f;
        v.z = v.z * 0.5f * f;
        // The radius only grows, ending at r0 times the largest f, although the vertices
        // themselves are halved.
        if (r0 * f > mesh->radius)
            mesh->radius = r0 * f;
    }
    uint32_t faces = mesh->face_count < static_cast<uint32_t>(SD_COMP_MAX)
                         ? mesh->face_count
                         : static_cast<uint32_t>(SD_COMP_MAX);
    uint32_t texture = sd_texture_ref(&bm_textures[KZEX_ASTEROID_TEXTURE]);
    for (uint32_t i = 0; i < faces; ++i) {
        SDT_poly_face &f = mesh->faces[i];
        // Only the upper four flag bits of each face survive.
        f.flags &= 0xF0;
        f.texture = f.texture2 = texture;
        // Every face gets the same three texture coordinates.
        const uint16_t uv[3][2] = {{10, 1}, {50, 1}, {50, 50}};
        std::memcpy(f.uv, uv, sizeof uv);
    }
    in_convert_d3d_poly_def(mesh, model);
    // Only after conversion is the id registered, so a failed lookup above leaves the id
    // unregistered.
    sp_poly_table[*poly_def_id] = {size_class, model};
}

/*
==================
kzex_create_veg_debris_poly

A piece of bark from the cylinder file, stretched along its height.
==================
*/
void kzex_create_veg_debris_poly(uint32_t *poly_def_id, float size)
{
    uint32_t count = 0;
    // The file is read into the shared sd_comp_poly, which this function then scales in place.
    in_read_polygon_file("objects/cylinder8.txt", &sd_comp_poly, &count);
    std::snprintf(sd_comp_poly.name, sizeof sd_comp_poly.name, "VEG DEBRIS");
    *poly_def_id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (*poly_def_id == SP_NO_POLY_DEF ||
        sp_find_free_poly_def(sd_comp_poly.vertex_count, &model, &size_class) != 0)
        return;
    for (uint32_t i = 0; i < sd_comp_poly.vertex_count; ++i) {
        SDT_vertex &v = sd_comp_poly.vertices[i];
        // Width and depth scale by size / 4 and height by size / 2, so the piece is twice as tall
        // as it is wide relative to the file's mesh.
        v.x = v.x * size / 4.0f;
        v.y = v.y * size / 2.0f;
        v.z = v.z * size / 4.0f;
    }
    sd_comp_poly.radius = size;
    in_convert_poly_def(&sd_comp_poly, model);
    sp_poly_table[*poly_def_id] = {size_class, model};
}

/*
==================
kzex_move_explosion_camera

The camera stays 15 radii out and circles the player's ship by 0.3 degrees a step of its mode
counter.
==================
*/
void kzex_move_explosion_camera()
{
    if (!kz_ships || !kz_ships[0].poly)
        return;
    const KZSHT_ship &s = kz_ships[0];
    const RNT_poly *m = s.poly;
    // The offset starts 15 ship radii along +z before it is turned.
    MTT_vector offset = {0.0f, 0.0f, 15.0f * s.radius};
    // A fixed 3150 on the first angle, and a second angle that advances 3 steps per mode-counter
    // step from a start of 450, wrapping at 3600.
    mt_rotate_vector(&offset, 3150, (3 * s.mode_counter + 450) % 3600, 0);
    mt_rotate_vector(&offset, m->ax, m->ay, m->az);
    sc_view.speed = 0.0f;
    sc_view.x = m->x + offset.x;
    sc_view.y = m->y + offset.y;
    sc_view.z = m->z + offset.z;
    // The camera looks back along the offset at the ship's centre.
    MTT_vector look = {-offset.x, -offset.y, -offset.z};
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    // Up follows the ship's own turn, so the orbit keeps the ship's roll.
    mt_rotate_vector(&up, m->ax, m->ay, m->az);
    mt_det_vector_angles(&look, &up, &sc_view.ax, &sc_view.ay, &sc_view.az);
    MTT_vector forward = {0.0f, 0.0f, 1.0f};
    // The view's forward vector is rebuilt from the angles just found so it matches them.
    mt_rotate_vector(&forward, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = forward.x;
    sc_view.forward[1] = forward.y;
    sc_view.forward[2] = forward.z;
}
