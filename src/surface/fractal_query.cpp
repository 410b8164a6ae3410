// Questions the flight code asks of the planet surface. Until the close-up terrain answers them,
// a live surface is the planet's plain sphere: every point has ground under it, of an open kind,
// facing straight out.
#include "surface/surface.h"
#include "systems/systems.h"

#include <cmath>

namespace {

constexpr uint8_t FR_SPHERE_FACE_TYPE = 3;

// The live planet's centre and radius; false when no surface is live.
bool fr_sphere(float centre[3], float *radius)
{
    if (!fr_active || !fr_planet)
        return false;
    const RNT_poly *model = fr_planet->poly ? fr_planet->poly : fr_active;
    centre[0] = model->x;
    centre[1] = model->y;
    centre[2] = model->z;
    *radius = fr_planet->radius;
    return true;
}

} // namespace

int fr_det_altitude(const float *position, float *altitude, uint32_t *face)
{
    float c[3], radius;
    if (!position || !fr_sphere(c, &radius)) {
        *altitude = 1000000.0f;
        *face = 1;
        return 1;
    }
    const float d[3] = {position[0] - c[0], position[1] - c[1], position[2] - c[2]};
    *altitude = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) - radius;
    *face = 0;
    return 0;
}

int fr_det_pos_face(const float *position, float *normal, uint8_t *type)
{
    float c[3], radius;
    if (!position || !fr_sphere(c, &radius))
        return 1;
    const float d[3] = {position[0] - c[0], position[1] - c[1], position[2] - c[2]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0.0f))
        return 1; // the centre has no face above it
    for (int k = 0; k < 3; ++k)
        normal[k] = d[k] / length;
    *type = FR_SPHERE_FACE_TYPE;
    return 0;
}
