// The land and water vertex lists: the cycle's faces sorted into at most 30 groups by place, and
// written into the group's land and water buffers at the commit.
#include "surface/surface.h"

#include "base/log.h"
#include "host/host_system.h"
#include "platform/platform.h"

#include <cmath>
#include <cstring>

uint32_t fr_vb_group_count = 0;

namespace {

// Set by a land list that wrote every buffer: the water list follows only such a list, whose
// groups it reuses.
uint32_t fr_land_list_written = 0;

float fr_distance(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void fr_face_centroid(const FRT_fractal_poly &mesh, const FRT_fractal_face &face, float c[3])
{
    c[0] = c[1] = c[2] = 0.0f;
    for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t v = face.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? face.vertex[k] : 0;
        c[0] += mesh.vertices[v].x;
        c[1] += mesh.vertices[v].y;
        c[2] += mesh.vertices[v].z;
    }
    c[0] /= 3.0f;
    c[1] /= 3.0f;
    c[2] /= 3.0f;
}

uint32_t fr_face_limit(const FRT_fractal_poly &mesh)
{
    return mesh.face_count < static_cast<uint32_t>(FR_MAX_FACES) ? mesh.face_count
                                                                  : static_cast<uint32_t>(FR_MAX_FACES);
}

bool fr_has_room(const FRT_vb_group &g)
{
    return g.land_count + 3 < FR_VB_VERTICES;
}

// Locks every present buffer of a kind; on a failure unlocks those this call locked and
// returns 1. Absent buffers leave a null write position.
int fr_lock_all(HostObject *const *vbs, uint32_t stride, bool land)
{
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        uint8_t *&write = land ? fr_vb_groups_build[g].land_write : fr_vb_groups_build[g].water_write;
        write = nullptr;
    }
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        if (!vbs[g])
            continue;
        void *data = nullptr;
        uint32_t size = 0;
        in_dx.d3d_result = host_vb_lock(vbs[g], HOST_LOCK_DISCARDCONTENTS | HOST_LOCK_WRITEONLY,
                                        &data, &size);
        const bool small = in_dx.d3d_result == HOST_OK && size < FR_VB_VERTICES * stride;
        if (in_dx.d3d_result != HOST_OK || !data || small) {
            LOG_ERROR_AS(land ? "frsd_create_d3d_vertex_list" : "frsd_create_d3d_water_vertex_list",
                         "Failed to Lock VB : %x", static_cast<uint32_t>(in_dx.d3d_result));
            if (in_dx.d3d_result == HOST_OK)
                host_vb_unlock(vbs[g]);
            for (uint32_t k = 0; k < g; ++k)
                if (vbs[k])
                    host_vb_unlock(vbs[k]);
            return 1;
        }
        uint8_t *&write = land ? fr_vb_groups_build[g].land_write : fr_vb_groups_build[g].water_write;
        write = static_cast<uint8_t *>(data);
    }
    return 0;
}

// Unlocks every present buffer; 1 when one refused (the rest are still unlocked).
int fr_unlock_all(HostObject *const *vbs, bool land)
{
    int failed = 0;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        if (!vbs[g])
            continue;
        // GL gets a group's vertices when it is first drawn, and only as many as it holds: a
        // cycle's lists fill the buffers in part, and the groups out of sight are never sent.
        const HostResult r = host_vb_unlock_deferred(vbs[g]);
        if (r != HOST_OK && !failed) {
            in_dx.d3d_result = r;
            LOG_ERROR_AS(land ? "frsd_create_d3d_vertex_list" : "frsd_create_d3d_water_vertex_list",
                         "Failed to Unlock VB : %x", static_cast<uint32_t>(r));
            failed = 1;
        }
    }
    for (FRT_vb_group &g : fr_vb_groups_build) {
        if (land)
            g.land_write = nullptr;
        else
            g.water_write = nullptr;
    }
    return failed;
}

} // namespace

/*
==================
frsd_group_faces

Phase 7, on the selected base faces: a face within a sixth of the cut radius of a group's centre
joins it (of several, the last; each counts it); one near none starts a group, or at 30 groups
joins the nearest. The spheres reach every corner, with a tenth to spare for later heights.
==================
*/
void frsd_group_faces()
{
    if (!fr_split_poly)
        return;
    FRT_fractal_poly &mesh = *fr_split_poly;
    for (FRT_vb_group &g : fr_vb_groups_build)
        g.face_count = 0;
    FRT_vb_group *groups = fr_vb_groups_build;
    groups[0].centre[0] = fr_near_vert[0];
    groups[0].centre[1] = fr_near_vert[1];
    groups[0].centre[2] = fr_near_vert[2];
    uint32_t count = 1;
    const float t = fr_cut_radius / 6.0f;
    const uint32_t faces = fr_face_limit(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        FRT_fractal_face &face = mesh.faces[f];
        face.group = FR_NO_GROUP;
        float c[3];
        fr_face_centroid(mesh, face, c);
        uint32_t nearest = 0;
        float nearest_d = 0.0f;
        for (uint32_t g = 0; g < count; ++g) {
            const float d = fr_distance(c, groups[g].centre);
            if (d < t) {
                face.group = static_cast<uint16_t>(g);
                ++groups[g].face_count;
            }
            if (g == 0 || d < nearest_d) {
                nearest = g;
                nearest_d = d;
            }
        }
        if (face.group != FR_NO_GROUP)
            continue;
        if (count == FR_VB_GROUPS) {
            face.group = static_cast<uint16_t>(nearest);
            ++groups[nearest].face_count;
        } else {
            std::memcpy(groups[count].centre, c, sizeof c);
            groups[count].face_count = 1;
            face.group = static_cast<uint16_t>(count);
            ++count;
        }
    }
    for (FRT_vb_group &g : fr_vb_groups_build)
        g.radius = 0.0f;
    for (uint32_t f = 0; f < faces; ++f) {
        const FRT_fractal_face &face = mesh.faces[f];
        if (face.group >= FR_VB_GROUPS)
            continue;
        FRT_vb_group &g = groups[face.group];
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t v = face.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? face.vertex[k] : 0;
            const float p[3] = {mesh.vertices[v].x, mesh.vertices[v].y, mesh.vertices[v].z};
            const float d = fr_distance(p, g.centre);
            if (d > g.radius)
                g.radius = d;
        }
    }
    for (FRT_vb_group &g : fr_vb_groups_build)
        g.radius *= 1.1f;
    fr_vb_group_count = count;
}

/*
==================
frsd_det_vb_group

The face's own group while three more vertices keep it below the buffer size; else the first
spare group with room; else the fewest-faces group is opened, or failing room there the
fewest-vertices one. A face naming no group is placed as if its own were full. FR_NO_GROUP only
when no group has room at all (buffers missing), and the face is then left out.
==================
*/
uint32_t frsd_det_vb_group(uint32_t face)
{
    uint32_t own = FR_NO_GROUP;
    if (fr_split_poly && face < static_cast<uint32_t>(FR_MAX_FACES))
        own = fr_split_poly->faces[face].group;
    if (own < FR_VB_GROUPS && fr_has_room(fr_vb_groups_build[own]))
        return own;
    uint32_t fewest_faces = 0, fewest_verts = 0;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        const FRT_vb_group &group = fr_vb_groups_build[g];
        if (group.spare && fr_has_room(group))
            return g;
        if (group.face_count < fr_vb_groups_build[fewest_faces].face_count)
            fewest_faces = g;
        if (group.land_count < fr_vb_groups_build[fewest_verts].land_count)
            fewest_verts = g;
    }
    if (fr_has_room(fr_vb_groups_build[fewest_faces])) {
        fr_vb_groups_build[fewest_faces].spare = 1;
        return fewest_faces;
    }
    if (fr_has_room(fr_vb_groups_build[fewest_verts])) {
        fr_vb_groups_build[fewest_verts].spare = 1;
        return fewest_verts;
    }
    return FR_NO_GROUP;
}

/*
==================
frsd_create_d3d_vertex_list

Phase 15: every face into its group's land buffer. A group without a buffer counts as full, so
its faces move to groups that have one. A failed lock or unlock leaves the drawn table as the last
cycle left it.
==================
*/
void frsd_create_d3d_vertex_list()
{
    fr_land_list_written = 0;
    if (!fr_split_poly || !fr_db)
        return;
    bool any = false;
    for (HostObject *vb : fr_land_vb)
        any = any || vb;
    if (!any)
        return; // no buffers (the screen has none yet): the drawn table stays
    for (FRT_vb_group &g : fr_vb_groups_build) {
        g.land_count = 0;
        g.water_count = 0;
        g.spare = 0;
    }
    if (fr_lock_all(fr_land_vb, sizeof(FRT_land_vertex), true))
        return;
    // Absent buffers look full to the group search while the list is written.
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g)
        if (!fr_vb_groups_build[g].land_write)
            fr_vb_groups_build[g].land_count = FR_VB_VERTICES;
    FRT_fractal_poly &mesh = *fr_split_poly;
    const uint32_t faces = fr_face_limit(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        FRT_fractal_face &face = mesh.faces[f];
        const uint32_t g = frsd_det_vb_group(f);
        face.group = static_cast<uint16_t>(g);
        if (g >= FR_VB_GROUPS)
            continue;
        FRT_vb_group &group = fr_vb_groups_build[g];
        auto *out = reinterpret_cast<FRT_land_vertex *>(group.land_write) + group.land_count;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t v = face.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? face.vertex[k] : 0;
            const MTT_vector &p = mesh.vertices[v];
            const MTT_vector &n = fr_db->vertex_normal[v];
            FRT_land_vertex lv;
            lv.x = p.x, lv.y = p.y, lv.z = p.z;
            lv.nx = n.x, lv.ny = n.y, lv.nz = n.z;
            lv.diffuse = face.land[k];
            lv.u0 = fr_db->face_map[f][k][0];
            lv.v0 = fr_db->face_map[f][k][1];
            lv.u1 = static_cast<float>(face.uv[k][0]) / 511.0f;
            lv.v1 = static_cast<float>(face.uv[k][1]) / 511.0f;
            std::memcpy(&out[k], &lv, sizeof lv);
        }
        group.land_count += 3;
    }
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g)
        if (!fr_vb_groups_build[g].land_write)
            fr_vb_groups_build[g].land_count = 0;
    if (fr_unlock_all(fr_land_vb, true))
        return;
    std::memcpy(fr_vb_groups, fr_vb_groups_build, sizeof fr_vb_groups);
    fr_land_list_written = 1;
}

/*
==================
frsd_create_d3d_water_vertex_list

Phase 15, after the land: every face into the water buffer of the group the land list chose, so a
group's water count equals its land count. Faces of a group without a water buffer are left out.
==================
*/
void frsd_create_d3d_water_vertex_list()
{
    if (!fr_water_vb[0] || !fr_water || !fr_land_list_written || !fr_split_poly)
        return;
    if (fr_lock_all(fr_water_vb, sizeof(FRT_water_vertex), false))
        return;
    static constexpr float corner_uv[3][2] = {{0.0f, 0.0f}, {0.999f, 0.0f}, {0.5f, 0.999f}};
    FRT_fractal_poly &mesh = *fr_split_poly;
    const uint32_t faces = fr_face_limit(mesh);
    for (uint32_t f = 0; f < faces; ++f) {
        const FRT_fractal_face &face = mesh.faces[f];
        if (face.group >= FR_VB_GROUPS)
            continue;
        FRT_vb_group &group = fr_vb_groups_build[face.group];
        if (!group.water_write || group.water_count + 3 > FR_VB_VERTICES)
            continue;
        auto *out = reinterpret_cast<FRT_water_vertex *>(group.water_write) + group.water_count;
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t v = face.vertex[k] < static_cast<uint32_t>(FR_MAX_VERTS) ? face.vertex[k] : 0;
            const MTT_vector &p = mesh.water_vertices[v];
            // A midpoint's direction is the mean of its ends' and falls a little short of unit
            // length; taken as it is, the lighting would dim the water at every midpoint.
            MTT_vector n = mesh.directions[v];
            const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (length > 0.0f)
                n = {n.x / length, n.y / length, n.z / length};
            FRT_water_vertex wv;
            wv.x = p.x, wv.y = p.y, wv.z = p.z;
            wv.weight = face.water_weight[k];
            wv.nx = n.x, wv.ny = n.y, wv.nz = n.z;
            wv.diffuse = face.water[k];
            wv.u = corner_uv[k][0];
            wv.v = corner_uv[k][1];
            std::memcpy(&out[k], &wv, sizeof wv);
        }
        group.water_count += 3;
    }
    if (fr_unlock_all(fr_water_vb, false))
        return;
    std::memcpy(fr_vb_groups, fr_vb_groups_build, sizeof fr_vb_groups);
}

/*
==================
frsd_dump_groups

One "surface group" line for each drawn group that holds vertices.
==================
*/
void frsd_dump_groups()
{
    if (!host_dump_active())
        return;
    for (uint32_t g = 0; g < FR_VB_GROUPS; ++g) {
        const FRT_vb_group &group = fr_vb_groups[g];
        if (!group.land_count && !group.water_count)
            continue;
        host_dump_line("surface", "group %u %u %u %u %.9g", g, group.spare, group.land_count,
                       group.water_count, static_cast<double>(group.radius));
    }
}
