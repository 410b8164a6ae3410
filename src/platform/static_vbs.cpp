// Static vertex buffers: one per model record of each size class, and the shared buffer.
#include "base/log.h"
#include "base/models.h"
#include "host/host.h"
#include "platform/platform.h"

#include <array>
#include <vector>

uint32_t in_use_static_vbs = 0;
HostObject **in_static_vbs[8] = {};
HostObject *in_shared_vb = nullptr;
uint32_t in_shared_vb_position = 0;
constexpr uint32_t IN_SHARED_VB_VERTICES = 13000;

// The arrays are allocated once, the first time the device exists.
static void in_allocate_vb_arrays()
{
    static std::array<std::vector<HostObject *>, SP_CLASSES> arrays;
    for (int c = 0; c < SP_CLASSES; ++c)
        if (!in_static_vbs[c]) {
            arrays[c].assign(sp_poly_classes[c].records, nullptr);
            in_static_vbs[c] = arrays[c].data();
        }
}

static uint32_t in_create_vb(HostObject **out, uint32_t vertices)
{
    HostVertexBufferDesc desc = {16, HOST_VBCAPS_WRITEONLY, HOST_FVF_VERTEX, vertices};
    in_dx.d3d_result = host_d3d_create_vertex_buffer(in_dx.d3d, &desc, out, 0);
    if (in_dx.d3d_result != HOST_OK) {
        LOG_ERROR_AS("in_create_static_vb", "Failed to Create D3D Vertex Buffer %x", in_dx.d3d_result);
        *out = nullptr;
        return 1;
    }
    return 0;
}

/*
==================
in_create_static_vb

count buffers of the given size into the array; with the switch off the entries are only nulled.
==================
*/
uint32_t in_create_static_vb(HostObject **array, uint32_t count, uint32_t vertices)
{
    for (uint32_t i = 0; i < count; ++i) {
        if (!in_use_static_vbs) {
            array[i] = nullptr;
            continue;
        }
        if (in_create_vb(&array[i], vertices))
            return 1;
    }
    return 0;
}

/*
==================
in_create_static_vbs

The shared buffer, then the class arrays from the largest class to the smallest.
==================
*/
uint32_t in_create_static_vbs()
{
    in_allocate_vb_arrays();
    in_shared_vb_position = 0;
    if (in_create_vb(&in_shared_vb, IN_SHARED_VB_VERTICES))
        return 1;
    for (int c = SP_CLASSES - 1; c >= 0; --c)
        if (in_create_static_vb(in_static_vbs[c], sp_poly_classes[c].records,
                                sp_poly_classes[c].max_vertices))
            return 1;
    return 0;
}

/*
==================
in_fill_static_vbs

Attaches buffer i of each class to record i and copies in the vertices it already holds.
==================
*/
void in_fill_static_vbs()
{
    for (int c = 0; c < SP_CLASSES; ++c) {
        if (!sp_poly_defs[c] || !in_static_vbs[c])
            continue;
        uint32_t size = sp_poly_def_record_size(c + 1);
        for (uint32_t i = 0; i < sp_poly_classes[c].records; ++i) {
            auto *model = reinterpret_cast<SPT_d3d_poly_def *>(sp_poly_defs[c] + size * i);
            model->static_vb = in_static_vbs[c][i];
            model->use_static_vb = in_use_static_vbs;
            if (model->use_static_vb && model->vertex_count > 0 &&
                d3d_copy_vert_to_vb(in_static_vbs[c][i], model->vertex_count,
                                    sp_poly_def_vertices(model)) != 0)
                model->use_static_vb = 0;
        }
    }
}

/*
==================
in_release_static_vbs

Releases the shared buffer and every class buffer, nulling each pointer.
==================
*/
void in_release_static_vbs()
{
    dd_release_surface(in_shared_vb);
    in_shared_vb = nullptr;
    for (int c = 0; c < SP_CLASSES; ++c) {
        if (!in_static_vbs[c])
            continue;
        for (uint32_t i = 0; i < sp_poly_classes[c].records; ++i) {
            dd_release_surface(in_static_vbs[c][i]);
            in_static_vbs[c][i] = nullptr;
        }
    }
}
