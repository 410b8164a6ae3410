// The autopilot towards a point of a planet's surface, as the solar map asks for it.
#include "ships/ships.h"

#include "base/maths.h"
#include "base/models.h"
#include "render/render.h"
#include "systems/systems.h"

#include <cmath>

namespace {

constexpr uint32_t KZSHNV_NONE = 0xFFFFFFFFu;
constexpr uint32_t KZSHNV_NAV_PLANET = 2;
constexpr float KZSHNV_SURFACE_OFFSET = 4000.0f;
constexpr float KZSHNV_ARRIVAL = 1000.0f;

} // namespace

/*
==================
kzshnv_auto_pilot_to_planet

From manual flight: the nav target is the vertex's world place, 4000 units out from the planet's
centre. In any other mode the current mode is asked to end. A planet or vertex the model does not
have leaves the ship as it was.
==================
*/
void kzshnv_auto_pilot_to_planet(KZSHT_ship *ship, uint32_t planet, uint32_t vertex)
{
    if (!ship)
        return;
    if (ship->mode != KZ_MODE_USER) {
        ship->autopilot_step = 1;
        ship->nav_kind = KZSHNV_NONE;
        ship->nav_index = KZSHNV_NONE;
        return;
    }
    if (!sl_planets || planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return;
    const RNT_poly *poly = sl_planets[planet].poly;
    SPT_d3d_poly_def *model = pl_det_poly_def(poly);
    if (!model || vertex >= model->vertex_count)
        return;
    const D3DVERTEX &v = sp_poly_def_vertices(model)[vertex];
    MTT_vector p = {v.x * poly->scale, v.y * poly->scale, v.z * poly->scale};
    mt_rotate_vector(&p, poly->ax, poly->ay, poly->az);
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 0.0f) {
        const float grow = (length + KZSHNV_SURFACE_OFFSET) / length;
        p.x *= grow, p.y *= grow, p.z *= grow;
    }
    ship->mode_counter = 0;
    ship->autopilot_step = 0;
    ship->nav_kind = KZSHNV_NAV_PLANET;
    ship->nav_index = planet;
    ship->nav_point[0] = poly->x + p.x;
    ship->nav_point[1] = poly->y + p.y;
    ship->nav_point[2] = poly->z + p.z;
    ship->nav_distance = KZSHNV_ARRIVAL;
    ship->mode = KZ_MODE_AUTO_PILOT;
}
