// The upload textures of the 2-D image's copies into GL: which texture a copy writes and how big it
// must be, kept apart from GL so that the reuse rules can be checked without a display.
#pragma once

#include <cstdint>
#include <vector>

// A software GL that is asked to write a texture a queued draw still samples waits until that draw
// is rasterised; a fresh texture per copy costs an allocation and a clear instead. Each copy of a
// frame therefore takes the next slot of a ring, which is written once a frame: by the next frame
// the flip has finished every draw that sampled it. A slot keeps its storage (grown, never shrunk)
// and a copy writes only the rectangle it needs into it.
constexpr int HOST_UPLOAD_SLOTS = 48;   // more copies than this in one frame share slots again
constexpr int32_t HOST_UPLOAD_GRAIN = 64; // storage sizes are rounded up to this, so it seldom grows

struct HostUploadSlot {
    int index = 0;      // the slot the copy writes
    bool grow = false;  // its storage must be (re)made at width x height before the write
    int32_t width = 0;  // the storage's size after the copy
    int32_t height = 0;
};

struct HostUploadRing {
    struct Size {
        int32_t width = 0, height = 0;
    };
    std::vector<Size> slots; // the storage each slot's textures hold (0 x 0: none yet)
    int next = 0;            // the slot the frame's next copy takes

    HostUploadSlot take(int32_t width, int32_t height, int32_t max_width, int32_t max_height);
    void begin_frame() { next = 0; }
    void forget() { slots.clear(); next = 0; } // the textures went with their context
};
