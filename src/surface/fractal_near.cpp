// The faces near the camera, rebuilt by a small cycle of their own after every build step, for
// the grass and small plants that grow only close by.
#include "surface/surface.h"

#include "base/log.h"
#include "base/profile.h"
#include "host/host_system.h"

namespace {

constexpr int FR_PROF_NEAR = 31; // "fr_fractal_near_faces"
constexpr float FR_NEAR_REACH = 3000.0f;

} // namespace

/*
==================
fr_det_near_faces_p1

Only the first corner is tested, three comparisons a face, so the pass stays cheap. The overflow
warning is written whenever the list fills, also at the very last face.
==================
*/
uint32_t fr_det_near_faces_p1(PLT_planet *, const float camera[3])
{
    if (fr_phase < 9 || !fr_split_poly || !frnr_near_faces)
        return 1;
    ut_start_profile(FR_PROF_NEAR);
    const FRT_fractal_poly &m = *fr_split_poly;
    MTT_vector c = {camera[0] - m.position[0], camera[1] - m.position[1], camera[2] - m.position[2]};
    mt_inv_rotate_vector(&c, m.angles[0], m.angles[1], m.angles[2]);
    const uint32_t faces = m.face_count < static_cast<uint32_t>(FR_MAX_FACES)
                               ? m.face_count
                               : static_cast<uint32_t>(FR_MAX_FACES);
    frnr_near_count = 0;
    uint32_t f = 0;
    for (; f < faces && frnr_near_count < static_cast<uint32_t>(FR_MAX_NEAR_FACES); ++f) {
        const FRT_fractal_face &face = m.faces[f];
        const MTT_vector &a = m.vertices[face.vertex[0] < static_cast<uint32_t>(FR_MAX_VERTS)
                                             ? face.vertex[0]
                                             : 0];
        if (!(a.x - c.x < FR_NEAR_REACH && a.x - c.x > -FR_NEAR_REACH &&
              a.y - c.y < FR_NEAR_REACH && a.y - c.y > -FR_NEAR_REACH &&
              a.z - c.z < FR_NEAR_REACH && a.z - c.z > -FR_NEAR_REACH) ||
            face.type == 2)
            continue;
        FRT_near_face &n = frnr_near_faces[frnr_near_count++];
        n.type = face.type;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = face.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? face.vertex[k] : 0;
            n.corners[k][0] = m.vertices[v].x;
            n.corners[k][1] = m.vertices[v].y;
            n.corners[k][2] = m.vertices[v].z;
            n.heights[k] = fr_db ? fr_db->height[v] : 0.0f;
        }
        n.history_id = fr_db ? fr_db->history[f].id : 0;
    }
    if (frnr_near_count >= static_cast<uint32_t>(FR_MAX_NEAR_FACES))
        LOG_WARNING("Near Face Overflow %d out %d faces", static_cast<int>(f),
                    static_cast<int>(faces));
    ut_end_profile(FR_PROF_NEAR);
    return 0;
}

/*
==================
frnr_near_faces_sd

One step of the near cycle: collect, small plants, grass, publish.
==================
*/
void frnr_near_faces_sd(PLT_planet *planet, const float camera[3])
{
    LOG_TRACE("Near Faces Phase %d", static_cast<int>(frnr_near_phase));
    switch (frnr_near_phase) {
    case 0:
        if (fr_det_near_faces_p1(planet, camera) == 0) {
            frve_sm_cursor = frve_sm_count = 0;
            frgr_cursor = 0;
            frgr_lock_vb();
            frnr_near_phase = 1;
        }
        break;
    case 1:
        frve_create_sm_vegetation();
        if (frve_sm_cursor >= frnr_near_count)
            frnr_near_phase = 2;
        break;
    case 2:
        frgr_create_grass();
        if (frgr_cursor >= frnr_near_count)
            frnr_near_phase = 5;
        break;
    case 5:
        frgr_unlock_vb();
        frnr_publish_near_life();
        frnr_near_phase = 0;
        break;
    default:
        frnr_near_phase = 0;
        break;
    }
}

/*
==================
frnr_publish_near_life

Near phase 5, after the grass buffer is unlocked: the cycle's small plants and grass become the
drawn ones, and a life planet's "surface plants" line tells what they hold.
==================
*/
void frnr_publish_near_life()
{
    frve_publish_sm_vegetation();
    frgr_swap_grass();
    if (!fr_planet || fr_planet_type != 6)
        return;
    const FRT_grass *g = frgr_drawn_grass();
    const uint32_t vertices = g ? g->vertex_count : 0, indices = g ? g->index_count : 0;
    host_dump_line("surface", "plants %u %u %u %u", frve_active_sm_count,
                   vertices / FRGR_FACE_VERTICES, vertices, indices);
}
