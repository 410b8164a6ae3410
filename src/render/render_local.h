// The Direct3D state numbers and values the renderers set, and what only this folder shares.
#pragma once
#include <cstdint>

/* ---- render states ---- */
constexpr uint32_t RS_ZENABLE = 7;
constexpr uint32_t RS_ZWRITEENABLE = 14;
constexpr uint32_t RS_SRCBLEND = 19;
constexpr uint32_t RS_DESTBLEND = 20;
constexpr uint32_t RS_CULLMODE = 22;
constexpr uint32_t RS_DITHERENABLE = 26;
constexpr uint32_t RS_ALPHABLENDENABLE = 27;
constexpr uint32_t RS_FOGENABLE = 28;
constexpr uint32_t RS_SPECULARENABLE = 29;
constexpr uint32_t RS_FOGCOLOR = 34;
constexpr uint32_t RS_FOGSTART = 36; // float bits
constexpr uint32_t RS_FOGEND = 37;   // float bits
constexpr uint32_t RS_COLORKEYENABLE = 41;
constexpr uint32_t RS_ZBIAS = 47;
constexpr uint32_t RS_LIGHTING = 137;
constexpr uint32_t RS_AMBIENT = 139;
constexpr uint32_t RS_FOGVERTEXMODE = 140;
constexpr uint32_t RS_COLORVERTEX = 141;
constexpr uint32_t RS_COLORKEYBLENDENABLE = 144;
constexpr uint32_t RS_DIFFUSEMATERIALSOURCE = 145;

constexpr uint32_t FOG_LINEAR = 3;
constexpr uint32_t MCS_MATERIAL = 0;

constexpr uint32_t ZB_TRUE = 1;
constexpr uint32_t ZB_USEW = 2;

constexpr uint32_t CULL_NONE = 1;
constexpr uint32_t CULL_CW = 2;

constexpr uint32_t BLEND_ZERO = 1;
constexpr uint32_t BLEND_ONE = 2;
constexpr uint32_t BLEND_SRCCOLOR = 3;
constexpr uint32_t BLEND_INVSRCCOLOR = 4;
constexpr uint32_t BLEND_SRCALPHA = 5;
constexpr uint32_t BLEND_INVSRCALPHA = 6;

/* ---- texture stage states ---- */
constexpr uint32_t TSS_COLOROP = 1;
constexpr uint32_t TSS_COLORARG1 = 2;
constexpr uint32_t TSS_COLORARG2 = 3;
constexpr uint32_t TSS_ALPHAOP = 4;
constexpr uint32_t TSS_TEXCOORDINDEX = 11;
constexpr uint32_t TSS_ADDRESS = 12;
constexpr uint32_t TSS_MAGFILTER = 16;
constexpr uint32_t TSS_MINFILTER = 17;

constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_MODULATE = 4;
constexpr uint32_t TA_DIFFUSE = 0;
constexpr uint32_t TA_CURRENT = 1;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TFG_LINEAR = 2;
constexpr uint32_t TFN_LINEAR = 2;
constexpr uint32_t TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;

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
