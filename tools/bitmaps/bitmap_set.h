// The fixed bitmaps of the start-up texture layout: file names, sizes and depths the generator makes.
#pragma once
#include <cstdint>

// The generator draws an image of exactly this size and depth. The checker loads each file and
// compares its width, height and bit count with these fields.
struct BitmapFile {
    // The generator picks the drawing from the file name, without folder or extension. A new row
    // needs a matching branch there; otherwise the file is written all zero with a warning. Each
    // folder in the path is created under the root.
    const char *path; // relative to the runtime folder
    // The encoder writes rows with no padding, so each row's byte count must be a multiple of 4.
    // Every width here is a multiple of 4.
    uint16_t width;
    uint16_t height;
    // At 8 bits the encoder writes a 256-level grey palette and stores each pixel's green channel
    // as its index.
    uint16_t bits; // 24, or 8 with a full palette
};

// One row per file; the slots that share a file (49, 63-64, 78-83) share its row.
constexpr BitmapFile bitmap_files[] = {
    {"textures/sights.bmp", 64, 64, 24},
    {"textures/radar.bmp", 240, 120, 24},
    {"textures/station_gen.bmp", 256, 256, 24},
    {"textures/t_o_rng.bmp", 32, 32, 24},
    {"textures/t_i_rng.bmp", 32, 32, 24},
    {"textures/sun_mask.bmp", 256, 256, 24},
    {"textures/sun_stencil.bmp", 256, 256, 24},
    {"textures/letters.bmp", 256, 256, 24},
    {"textures/blu_beam.bmp", 256, 256, 24},
    {"textures/exp1b.bmp", 256, 256, 24},
    {"textures/lavaball.bmp", 256, 256, 24},
    {"textures/vapour.bmp", 256, 256, 24},
    {"textures/grass_blade.bmp", 256, 256, 24},
    {"textures/gun.bmp", 256, 256, 24},
    {"textures/missile.bmp", 256, 256, 24},
    {"textures/grass.bmp", 256, 256, 24},
    {"textures/star.bmp", 256, 256, 24},
    {"textures/advert1.bmp", 256, 256, 24},
    {"textures/weapon.bmp", 256, 256, 24},
    {"textures/asteroid.bmp", 256, 256, 24},
    {"textures/colours.bmp", 256, 256, 24},
    {"textures/lines.bmp", 256, 256, 24},
    {"textures/rock.bmp", 256, 256, 24},
    {"textures/sun.bmp", 256, 128, 24},
    {"textures/marker.bmp", 32, 32, 24},
    {"textures/ship_part.bmp", 256, 256, 24},
    {"textures/ships/ship_tiger.bmp", 256, 256, 24},
    {"textures/ships/ship_reptile2.bmp", 256, 256, 24},
    {"textures/ships/ship_fire1.bmp", 256, 256, 24},
    {"textures/ships/ship_fire2.bmp", 256, 256, 24},
    {"textures/ships/ship_water.bmp", 256, 256, 24},
    {"textures/ships/ship_water2.bmp", 256, 256, 24},
    {"textures/ships/ship_safari.bmp", 256, 256, 24},
    {"textures/ships/ship_bmetal.bmp", 256, 256, 24},
    {"textures/ships/ship_blue.bmp", 256, 256, 24},
    {"textures/ships/ship_bumps.bmp", 256, 256, 24},
    {"textures/ships/ship_wood.bmp", 256, 256, 24},
    {"textures/ships/ship_gold.bmp", 256, 256, 24},
    {"textures/ships/ship_leopard.bmp", 256, 256, 24},
    {"textures/ships/ship_bronze.bmp", 256, 256, 24},
    {"textures/ship_police.bmp", 256, 256, 24},
    {"textures/train.bmp", 256, 256, 24},
    {"textures/ship_anavy.bmp", 256, 256, 24},
    {"textures/ship_rnavy.bmp", 256, 256, 24},
    {"textures/waveb.bmp", 256, 256, 24},
    {"textures/build_gen.bmp", 256, 256, 24},
    {"textures/building/build1.bmp", 256, 256, 24},
    {"textures/animals/animal1.bmp", 256, 256, 24},
    {"textures/animals/animal2.bmp", 256, 256, 24},
    {"textures/animals/animal3.bmp", 256, 256, 24},
    {"textures/animals/animal4.bmp", 256, 256, 24},
    {"textures/animals/animal5.bmp", 256, 256, 24},
    {"textures/animals/animal6.bmp", 256, 256, 24},
    {"textures/text_win.bmp", 256, 256, 8},
    {"textures/tree.bmp", 256, 256, 24},
    {"textures/ship_damage0.bmp", 256, 256, 24},
    {"textures/ship_damage1.bmp", 256, 256, 24},
    {"textures/planets/height.bmp", 64, 64, 24},
    {"textures/liquid1.bmp", 256, 256, 24},
    {"textures/liquid2.bmp", 256, 256, 24},
    {"textures/liquid3.bmp", 256, 256, 24},
    {"textures/liquid4.bmp", 256, 256, 24},
    {"textures/liquid5.bmp", 256, 256, 24},
    {"textures/fireball.bmp", 256, 256, 24},
    {"textures/planets/planet_detail1bw.bmp", 512, 512, 24},
    {"textures/planets/planet_detail2bw.bmp", 512, 512, 24},
};
// Counted from the array itself, so both tools' loops follow any added or removed row.
constexpr int bitmap_file_count = sizeof bitmap_files / sizeof bitmap_files[0];
// The build fails whenever rows are added or removed until this number is changed to match. The
// checker prints this count in its summary line.
static_assert(bitmap_file_count == 66); // the font and pointer sheets come from tools/ui_sheets
