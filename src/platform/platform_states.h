// The device's render-state and texture-stage numbers and the values they take: one set for every
// folder that draws, so a number is written once and a renderer cannot drift from the host.
#pragma once
#include <cstdint>

/* ---- render states ---- */
constexpr uint32_t RS_ZENABLE = 7;
constexpr uint32_t RS_FILLMODE = 8;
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
constexpr uint32_t RS_SPECULARMATERIALSOURCE = 146;
constexpr uint32_t RS_AMBIENTMATERIALSOURCE = 147;
constexpr uint32_t RS_VERTEXBLEND = 151;

// Values for RS_FILLMODE; a state number and its values are distinct constant sets, so always pair
// a value with the state it belongs to.
constexpr uint32_t FILL_WIREFRAME = 2;
constexpr uint32_t FILL_SOLID = 3;

// FOG_LINEAR is a value for RS_FOGVERTEXMODE; with it, fog ramps between RS_FOGSTART and
// RS_FOGEND. The MCS values go to the three material-source states: take the colour from the
// material, or from the vertex's first colour.
constexpr uint32_t FOG_LINEAR = 3;
constexpr uint32_t MCS_MATERIAL = 0;
constexpr uint32_t MCS_COLOR1 = 1;

// Values for RS_VERTEXBLEND.
constexpr uint32_t VBLEND_DISABLE = 0;
constexpr uint32_t VBLEND_1WEIGHT = 1;

// Values for RS_ZENABLE; ZB_USEW selects w-based depth instead of z.
constexpr uint32_t ZB_TRUE = 1;
constexpr uint32_t ZB_USEW = 2;

// Values for RS_CULLMODE.
constexpr uint32_t CULL_NONE = 1;
constexpr uint32_t CULL_CW = 2;

// Values for both RS_SRCBLEND and RS_DESTBLEND.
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
constexpr uint32_t TSS_ALPHAARG1 = 5;
constexpr uint32_t TSS_ALPHAARG2 = 6;
constexpr uint32_t TSS_TEXCOORDINDEX = 11;
constexpr uint32_t TSS_ADDRESS = 12;
constexpr uint32_t TSS_MAGFILTER = 16;
constexpr uint32_t TSS_MINFILTER = 17;

// TOP values go to the COLOROP and ALPHAOP stage states, TA values to their ARG1 and ARG2 states.
constexpr uint32_t TOP_DISABLE = 1;
constexpr uint32_t TOP_MODULATE = 4;
constexpr uint32_t TA_DIFFUSE = 0;
constexpr uint32_t TA_CURRENT = 1;
constexpr uint32_t TA_TEXTURE = 2;
constexpr uint32_t TA_TFACTOR = 3;
// Filter values for TSS_MAGFILTER and TSS_MINFILTER respectively; TADDRESS values go to
// TSS_ADDRESS.
constexpr uint32_t TFG_LINEAR = 2;
constexpr uint32_t TFN_LINEAR = 2;
constexpr uint32_t TADDRESS_WRAP = 1;
constexpr uint32_t TADDRESS_MIRROR = 2;
constexpr uint32_t TADDRESS_CLAMP = 3;
// Goes to TSS_TEXCOORDINDEX; its high bits ask the device to generate coordinates rather than read
// a vertex coordinate set.
constexpr uint32_t TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000;
