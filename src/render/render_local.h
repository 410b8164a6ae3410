#include "platform/platform_states.h"
// What only the renderers share, beside the device numbers every folder that draws uses.
#pragma once
#include <cstdint>
#include <vector>

constexpr uint32_t FVF_LVERTEX = 0x1E2; // position, reserved word, two colours, one pair

/* ---- profiler slots ---- */
constexpr int PROF_RENDER_SCENE = 11;
constexpr int PROF_STATIONS = 59;
constexpr int PROF_PLANETS = 62;
constexpr int PROF_SUN = 65;
constexpr int PROF_GEN_OBJECTS = 71;
constexpr int PROF_SCENE_P1 = 77;
constexpr int PROF_SCENE_P2 = 78;
constexpr int PROF_SCENE_P3 = 79;
constexpr int PROF_CULL_OBJECTS = 95;

/* ---- the near limit of the projection, in world units ---- */
constexpr float CL_NEAR_LIMIT = 5.0f;
constexpr float CL_ALWAYS_DEPTH = 6.0f; // placed models that are always in view sit here
constexpr int32_t CL_OFF_SCREEN = 65535;

// A float turned into an integer of the given range; out-of-range and NaN values are clamped,
// since the conversion itself is undefined for them.
int32_t cl_clamp_to_int(float value);
uint32_t cl_clamp_to_uint(float value);

/* ---- shared by the renderers (render.cpp) ---- */
struct HostLight;
struct SPT_d3d_poly_def;
struct RNT_poly;
// The model a record names, or null: ids come from records anyone may have filled, and 65535
// (none) or an empty slot must never reach the drawing.
SPT_d3d_poly_def *rn_poly_model(const RNT_poly *poly);
SPT_d3d_poly_def *rn_poly_def(uint32_t poly_def_id);
void rn_set_light(const char *function, const HostLight *light);
// A point light that does not weaken with distance.
HostLight rn_point_light(const float diffuse[3], const float specular[3], const float position[3]);
uint32_t rn_ambient_level_colour(); // 0x00RRGGBB
uint32_t rn_system_ambient_colour(); // 0x00RRGGBB

/* ---- shared by the batch builders (render_station_batch.cpp) ---- */
struct D3DVERTEX;
struct HostObject;
// The model's triangles as indices, checked against its vertices: a model whose indices reach
// past them would have its draw refused, so false, and the caller draws it part by part or not.
bool rn_batch_model_indices(SPT_d3d_poly_def *model, std::vector<uint16_t> *out);
// A write-only vertex buffer holding the block, or null (empty block, no buffer to be had).
HostObject *rn_batch_make_buffer(const std::vector<D3DVERTEX> &block);

/* ---- building parts (render_building.cpp), shared with the batched city passes ---- */
struct SDT_design_comp;
struct SDBDT_build;
struct BMT_texture;
struct D3DMATRIX;
void rnbd_part_world_matrix(const SDT_design_comp &part, const float position[3], uint32_t ax,
                            uint32_t ay, uint32_t az, D3DMATRIX *m);
BMT_texture *rnbd_part_texture(const SDBDT_build *build, const SPT_d3d_poly_def *model);
bool rnbd_in_pass(const SDT_design_comp &part, uint32_t pass); // FRBD_PASS_*
void rnbd_draw_city_part(const SDBDT_build *build, const SDT_design_comp &part,
                         const float position[3], uint32_t ax, uint32_t ay, uint32_t az,
                         bool textured);
// Stage 0 modulating the texture over the vertex colour (none: stage 0 emptied and stage 1 left
// alone), stage 1 the second texture over that or emptied; both at the texture address mode.
void rn_set_draw_textures(const BMT_texture *texture, const BMT_texture *second, uint32_t address);
// Stage 0 the environment cube map (none made: left as it is) at the record's texture address.
void rn_set_env_map(const RNT_poly *poly);
