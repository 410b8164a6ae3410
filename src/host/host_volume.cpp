// The file system a path lies on, for the diagnostics report: the longest mount point of
// /proc/self/mounts that holds the path, its type, and the id statvfs gives.
#include "host/host.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/statvfs.h>

namespace {

void host_volume_unknown(HostVolumeInfo *info)
{
    std::snprintf(info->name, sizeof info->name, "%s", "UNKNOWN");
    std::snprintf(info->file_system, sizeof info->file_system, "%s", "UNKNOWN");
    info->serial = 0;
}

// A mount point holds the path when it is "/" or the path is it or lies below it.
bool host_mount_holds(const char *mount, const char *path)
{
    const size_t n = std::strlen(mount);
    if (n == 1 && mount[0] == '/')
        return true;
    return std::strncmp(mount, path, n) == 0 && (path[n] == '\0' || path[n] == '/');
}

} // namespace

int host_volume_info(const char *path, HostVolumeInfo *info)
{
    host_volume_unknown(info);
    char real[PATH_MAX];
    struct statvfs vfs = {};
    if (!path || !realpath(path, real) || statvfs(real, &vfs) != 0)
        return 1;
    FILE *fp = std::fopen("/proc/self/mounts", "r");
    if (!fp)
        return 1;
    char line[1024], mount[512], type[128];
    size_t best = 0;
    while (std::fgets(line, sizeof line, fp)) {
        // Fields: device, mount point, type; a blank in a mount point is written as \040 and
        // simply never matches a path with a blank, which leaves the shorter mount in place.
        if (std::sscanf(line, "%*s %511s %127s", mount, type) != 2)
            continue;
        const size_t n = std::strlen(mount);
        if (host_mount_holds(mount, real) && n >= best) {
            best = n;
            std::snprintf(info->name, sizeof info->name, "%.99s", mount);
            std::snprintf(info->file_system, sizeof info->file_system, "%.99s", type);
        }
    }
    std::fclose(fp);
    if (best == 0) {
        host_volume_unknown(info);
        return 1;
    }
    info->serial = static_cast<uint32_t>(vfs.f_fsid);
    return 0;
}
