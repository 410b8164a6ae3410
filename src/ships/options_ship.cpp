// The player's ship skin: which bitmap of the skins folder the player's ship wears.
#include "base/log.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "ships/ships.h"

#include <cstdio>
#include <cstring>

/*
==================
opus_load_ship_texture

The skins are listed again and only a listed path is ever read, so a settings file cannot point
the reader at another file: a path not listed ("none1234" among them) becomes the first skin
found, written back into the buffer and the user settings. With no skin at all the path is kept,
nothing is read and the ship keeps what it wears.
==================
*/
void opus_load_ship_texture(char *path)
{
    if (!path || !kzsh_ship_db)
        return;
    kzsh_list_ship_textures();
    if (kzsh_skin_count == 0) {
        LOG_ERROR("No Ship Textures Found : %.*s", IN_SKIN_PATH_SIZE - 1, path);
        return;
    }
    const uint32_t slot = kzsh_ship_db->user_design.skin;
    if (slot >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return;
    BMT_texture &texture = bm_textures[slot];
    dd_release_surface(texture.surface);
    texture.surface = nullptr;
    bool listed = false;
    for (uint32_t i = 0; i < kzsh_skin_count && !listed; ++i)
        listed = std::strncmp(kzsh_skin_names[i], path, sizeof kzsh_skin_names[i]) == 0;
    if (!listed)
        std::snprintf(path, IN_SKIN_PATH_SIZE, "%.99s", kzsh_skin_names[0]);
    if (path != in_user_settings.skin)
        std::snprintf(in_user_settings.skin, sizeof in_user_settings.skin, "%.*s", IN_SKIN_PATH_SIZE - 1, path);
    bm_read_bmp_file(path, false, true, &texture);
}
