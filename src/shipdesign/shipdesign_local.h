// What only the ship designer's files share: the designer's fields inside the kit's blocks, the
// texture rows and the steps of finishing a component.
#pragma once
#include "shipdesign/shipdesign.h"

#include "geometry/geometry.h"

#include <cstring>

// The kit leaves these words of its blocks to the designer: a cylinder's position (+28), its
// component index (+160) and initial maximum damage (+164); a wing's position (+4), component
// index (+48) and initial maximum damage (+52).
inline void sdsh_get_cyl_pos(const SDT_cylinder_def *c, float out[3])
{
    std::memcpy(out, c->reserved1, 12);
}
inline void sdsh_set_cyl_pos(SDT_cylinder_def *c, float x, float y, float z)
{
    const float p[3] = {x, y, z};
    std::memcpy(c->reserved1, p, 12);
}
inline void sdsh_get_wing_pos(const SDT_wing_def *w, float out[3])
{
    std::memcpy(out, w->reserved0, 12);
}
inline void sdsh_set_wing_pos(SDT_wing_def *w, float x, float y, float z)
{
    const float p[3] = {x, y, z};
    std::memcpy(w->reserved0, p, 12);
}
inline bool sdsh_cyl_present(const SDT_cylinder_def *c)
{
    return c->type != SDSH_ABSENT;
}
inline bool sdsh_wing_present(const SDT_wing_def *w)
{
    return w->wing_type != SDSH_ABSENT;
}

// A design name that may form a file path: at most 30 letters, digits, '_' and '-'; the empty
// name passes, so callers that need a name check for it.
bool sdsh_name_valid(const char *name);

// Texture rows (source, then destination rectangle) by style.
extern const uint32_t sdsh_hull_text_rects[3][8];
extern const uint32_t sdsh_mount_text_rects[3][8];  // also the legs and feet
extern const uint32_t sdsh_canopy_text_rects[8][8];

// Components: the count guard, the composite steps and the conversion.
void sdsh_start_composite();
// Registers a component at the next index and counts it; SDSH_ABSENT when the list is full.
uint32_t sdsh_register_comp(SDSHT_ship_temp *temp, uint32_t type, uint32_t model,
                            uint32_t initial_max_damage, uint32_t *index_out, const float *pos,
                            float size);
// Converts the composite into the component's model with the given sphere count.
void sdsh_finish_comp(SDSHT_ship_temp *temp, uint32_t index, uint32_t spheres);
