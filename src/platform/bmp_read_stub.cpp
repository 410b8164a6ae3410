// Stand-in for the bitmap reader until the bitmap branch is merged.
#include "platform/platform.h"
#include <cstdio>
#include <cstring>
void bm_read_bmp_file(const char *path, bool, bool, BMT_texture *texture)
{
    std::snprintf(texture->path, sizeof texture->path, "%s", path);
}
