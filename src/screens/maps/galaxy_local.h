// What only the galaxy's own files share: the services of other folders they call, and the
// device state numbers and key codes the map uses.
#pragma once
#include "platform/platform_states.h"
#include "render/render.h"
#include "ui/ui.h"

#include <cstdint>

/* ---- the vertex format the map draws ---- */
constexpr uint32_t GL_FVF_LVERTEX = 0x1E2; // position, reserved word, two colours, one pair

/* ---- keys the map reads besides those the platform names ---- */
constexpr uint8_t GL_DIK_HOME = 0xC7;
constexpr uint8_t GL_DIK_UP = 0xC8;
constexpr uint8_t GL_DIK_PRIOR = 0xC9;
constexpr uint8_t GL_DIK_LEFT = 0xCB;
constexpr uint8_t GL_DIK_RIGHT = 0xCD;
constexpr uint8_t GL_DIK_DOWN = 0xD0;
constexpr uint8_t GL_DIK_NEXT = 0xD1;

/* ---- texture slots ---- */
constexpr int GL_GLOW_SLOT = 6; // "textures/sun_mask.bmp"
constexpr int GL_CORE_SLOT = 7; // "textures/sun_stencil.bmp"

bool gl_key_held(uint8_t key);
bool gl_key_pressed(uint8_t key);
bool gl_mouse_pressed(int button);
