// The ring of upload textures the 2-D image's copies into GL take in turn.
#include "host/host_upload_ring.h"

#include <algorithm>

namespace {

int32_t host_round_up(int32_t v, int32_t grain, int32_t limit)
{
    int32_t r = (v + grain - 1) / grain * grain;
    return std::max(v, std::min(r, limit));
}

} // namespace

/*
==================
HostUploadRing::take

The slot for a copy of width x height pixels (max_* the picture's size, beyond which storage is
never rounded). A slot whose storage is too small in either direction is made anew, at least as
large as before in both, so that a slot serving alternately wide and tall copies settles.
==================
*/
HostUploadSlot HostUploadRing::take(int32_t width, int32_t height, int32_t max_width,
                                    int32_t max_height)
{
    if (next >= HOST_UPLOAD_SLOTS)
        next = 0;
    if (next >= static_cast<int>(slots.size()))
        slots.resize(next + 1);
    HostUploadSlot out;
    out.index = next++;
    Size &s = slots[out.index];
    if (width > s.width || height > s.height) {
        s.width = host_round_up(std::max(width, s.width), HOST_UPLOAD_GRAIN, max_width);
        s.height = host_round_up(std::max(height, s.height), HOST_UPLOAD_GRAIN, max_height);
        out.grow = true;
    }
    out.width = s.width;
    out.height = s.height;
    return out;
}
