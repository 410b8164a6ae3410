// The harness's drawing switch (the script's `draw off`): while it is off GL draws nothing — no
// draws, clears, 2-D image uploads, picture copies, blits or swaps — so frames that only wait for a
// state cost no rasterising. Everything else the host does (state, textures, buffers, its counts)
// is the same, so the game computes and decides exactly as when it draws; pictures read back while
// it is off are stale.
#pragma once
void host_gfx_set_drawing(bool on);
bool host_gfx_drawing();
