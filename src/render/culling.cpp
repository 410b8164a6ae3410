// The cull lists: objects in camera space, their level of detail and their depth order.
#include "render/render.h"

CLT_view_object *cl_view_objects = nullptr;
uint32_t cl_view_object_count = 0;
CLT_cull_object *cl_cull_list = nullptr;
uint32_t cl_cull_count = 0;
CLT_cull_object *mouse_sel_objects = nullptr;
uint32_t mouse_sel_object_count = 0;
CLT_view_primitive *cl_view_primitives = nullptr;
uint16_t cl_view_primitive_count = 0;

/*
==================
cl_compare_near_first

A comparator for qsort: the smaller camera-space depth first. Equal depths give 1, so the
result is never 0, as the renderers expect.
==================
*/
int cl_compare_near_first(const void *a, const void *b)
{
    const CLT_cull_object *p = static_cast<const CLT_cull_object *>(a);
    const CLT_cull_object *q = static_cast<const CLT_cull_object *>(b);
    return p->camera[2] < q->camera[2] ? -1 : 1;
}
