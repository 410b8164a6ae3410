// Reads every generated bitmap back through the game's own reader and checks its size and depth.
// Run in the runtime folder; exits 1 at the first file that does not come back as drawn.
#include "bitmap_set.h"
#include "platform/platform.h"

#include <cstdio>

int main()
{
    int failures = 0;
    for (const BitmapFile &f : bitmap_files) {
        BMT_bitmap bitmap;
        if (bm_load_bmp_file(f.path, &bitmap)) {
            std::printf("unreadable: %s\n", f.path);
            failures++;
            continue;
        }
        const BMT_info_header &info = bitmap.info_header;
        if (info.width != f.width || info.height != f.height || info.bit_count != f.bits) {
            std::printf("%s: %d x %d x %d, drawn as %d x %d x %d\n", f.path, int(info.width), int(info.height),
                        int(info.bit_count), int(f.width), int(f.height), int(f.bits));
            failures++;
        }
        bm_free_bitmap(&bitmap);
        BMT_texture slot{};
        bm_read_bmp_file(f.path, true, false, &slot); // ends the program on any refusal
    }
    std::printf("%d bitmaps checked, %d failed\n", bitmap_file_count, failures);
    return failures ? 1 : 0;
}
