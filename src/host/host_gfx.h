// The display, DirectDraw-shaped surfaces and the Direct3D-7-shaped device over OpenGL.
#pragma once
#include <cstddef>
#include <cstdint>


