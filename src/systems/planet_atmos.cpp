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
    if (planet->atmos_file_type >= 100 && planet->atmos_file_type < 106)
        planet->atmos_texture = planet->atmos_file_type;
    if (planet->file_sky_tint)
        for (int k = 0; k < 3; ++k)
            planet->atmos_sky_tint[k] = plat_channel(planet->file_sky_tint, 16 - 8 * k);
    if (planet->file_cloud_colour)
        for (int k = 0; k < 3; ++k)
            planet->atmos_cloud_colour[k] = plat_channel(planet->file_cloud_colour, 16 - 8 * k);
    if (planet->file_sky_colour)
        for (int k = 0; k < 3; ++k)
            planet->sky_colour[k] = static_cast<uint8_t>(planet->file_sky_colour >> (16 - 8 * k));
    if (planet->file_fog_colour) {
        uint32_t c = planet->file_fog_colour & 0xFFFFFF;
        planet->fog_colour = c;
        planet->dark_fog_colour = (((c >> 16) & 0xFF) / 4) << 16 | (((c >> 8) & 0xFF) / 4) << 8 | (c & 0xFF) / 4;
    }
    if (planet->file_fog_density > 0.0f && planet->file_fog_density < 4.0f)
        planet->fog_density = planet->file_fog_density;
}

// The shell's model and texture come with the atmosphere builder; its detail is set here already so
// that a system file's atmosphere shows.
void plat_create_planet_atmos(PLT_planet *planet, uint32_t)
{
    plat_det_atmos_detail(planet);
}

void plat_create_atmos_texts(int32_t) {}
