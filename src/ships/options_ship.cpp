// The player's ship skin: which bitmap of the skins folder the player's ship wears.
#include "base/log.h"
#include "base/settings.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "ships/ships.h"

#include <cstring>

/*
==================
opus_load_ship_texture

"none1234" asks for no skin. Any other path is read only when the skin listing holds it, so a
settings file cannot point the reader at another file, nor at a skin that has gone: that is
logged and the ship keeps what it wears.
==================
*/
void opus_load_ship_texture(char *path)
{
    if (!path || !kzsh_ship_db)
        return;
    if (std::strncmp(path, "none1234", IN_SKIN_PATH_SIZE) == 0)
        return;
    uint32_t slot = kzsh_ship_db->user_design.skin;
    if (slot >= static_cast<uint32_t>(BM_MAX_TEXTURES))
        return;
    bool listed = false;
    for (uint32_t i = 0; i < kzsh_skin_count && !listed; ++i)
        listed = std::strncmp(kzsh_skin_names[i], path, sizeof kzsh_skin_names[i]) == 0;
    if (!listed) {
        LOG_ERROR("Unlisted Ship Texture : %.*s", IN_SKIN_PATH_SIZE - 1, path);
        return;
    }
    BMT_texture &texture = bm_textures[slot];
    dd_release_surface(texture.surface);
    texture.surface = nullptr;
    bm_read_bmp_file(path, false, true, &texture);
}
