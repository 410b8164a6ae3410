// Device settings shared by the ship, weapon and effect renderers of this folder.
#pragma once
#include "render/render_local.h"

#include <cstdint>

struct BMT_texture;
struct HostLight;
struct HostObject;

// Light 0 on or off; a refusal is logged under the caller's name.
void rnfx_enable_light(const char *function, int enable);
// Light 0 as a point light with black colours at the sun: what it lights, the ambient alone does.
void rnfx_set_black_light(const char *function);
// Stage 0 = the texture (or none), modulating the diffuse colour, alpha off, linear filters.
void rnfx_set_stage_texture(const char *function, const BMT_texture *texture);
void rnfx_set_stage_surface(const char *function, HostObject *surface);
// Alpha blending on with the two factors and colour-key blending on.
void rnfx_set_blending(uint32_t source, uint32_t dest);
void rnfx_set_identity_world(const char *function);
void rnfx_set_world(const char *function, float x, float y, float z, float scale, uint32_t ax,
                    uint32_t ay, uint32_t az);

