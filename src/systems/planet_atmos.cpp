// A planet's atmosphere: its cloud type, colours and fog.
#include "systems/systems.h"

static float plat_channel(uint32_t colour, int shift)
{
    return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

/*
==================
plat_det_atmos_detail

Applies a system file's atmosphere to the live values wherever the file gave one. Only stored types
100-105 name a cloud texture: a type below 0 in the file would otherwise pick an unrelated slot.
==================
*/
void plat_det_atmos_detail(PLT_planet *planet)
{
    if (planet->file_atmos_type >= 100 && planet->file_atmos_type < 106)
        planet->atmos_text = planet->file_atmos_type;
    if (planet->file_atmos_colour)
        for (int k = 0; k < 3; ++k)
            planet->atmos_colour[k] = plat_channel(planet->file_atmos_colour, 16 - 8 * k);
    if (planet->file_cloud_colour)
        for (int k = 0; k < 3; ++k)
            planet->cloud_colour[k] = plat_channel(planet->file_cloud_colour, 16 - 8 * k);
    if (planet->file_sky_colour)
        for (int k = 0; k < 3; ++k)
            planet->sky_colour[k] = static_cast<uint8_t>(planet->file_sky_colour >> (16 - 8 * k));
    if (planet->file_fog_colour) {
        uint32_t c = planet->file_fog_colour & 0xFFFFFF;
        planet->fog_colour = c;
        planet->fog_colour2 = (((c >> 16) & 0xFF) / 4) << 16 | (((c >> 8) & 0xFF) / 4) << 8 | (c & 0xFF) / 4;
    }
    if (planet->file_fog_density > 0.0f && planet->file_fog_density < 4.0f)
        planet->fog_density = planet->file_fog_density;
}
