// A small sound saved-game image, built byte by byte: a player's ship alone in a system of three
// planet records, for the validation tests and the fuzz target's seed.
#pragma once
#include "screens/options/save_game.h"

#include <cstring>
#include <initializer_list>
#include <vector>

inline std::vector<uint8_t> sv_fixture_image()
{
    std::vector<uint8_t> v(SV_IMAGE_SIZE, 0);
    uint8_t *img = v.data();
    sv_put32(img, SV_VERSION);
    sv_put32(img + 4, 1280);
    sv_put32(img + 8, 1024);
    sv_put32(img + 36, 5);
    sv_put32(img + 40, SV_DIRECTORY);
    for (uint32_t i = 0; i < SV_SECTION_COUNT; ++i)
        sv_put32(img + SV_DIRECTORY + 4 * i, sv_directory[i]);
    uint8_t *t = img + SV_THUMB;
    t[0] = 'B', t[1] = 'M';
    sv_put32(t + 20, 256);
    sv_put32(t + 24, 4);
    sv_put16(t + 28, 1);
    sv_put16(t + 30, 24);
    uint8_t *st = img + SV_STATUS;
    sv_put32(st + SVS_STAR, 5);
    sv_put32(st + SVS_SHIPS, 1);
    sv_put32(st + SVS_STATIONS, 30);
    sv_put32(st + SVS_PLANETS, 3);
    sv_putf(st + SVS_CAM_DIST, 500.0f);
    std::memcpy(img + SV_DESIGNS + 57, "Cobra-2 Mk_I", 12);
    uint8_t *s = img + SV_SHIPS;
    sv_put32(s + SVR_PLAYER, 1);
    sv_putf(s + 2588, 1.0f); // scale
    for (uint32_t w = 0; w < 50; ++w) {
        uint8_t *q = s + SVR_WEAPONS + 20 * w;
        sv_put16(q, 65535), sv_put16(q + 2, 65535), sv_put16(q + 16, 65535), sv_put16(q + 18, 65535);
        sv_put16(s + SVR_MOUNT_TARGETS + 4 * w + 2, 65535);
    }
    for (uint32_t off : std::initializer_list<uint32_t>{SVR_LAND_CITY, 2476u, 2480u, 2536u, SVR_ESCORT, SVR_STATION, SVR_PORT})
        sv_put32(s + off, 0xFFFFFFFFu);
    return v;
}
