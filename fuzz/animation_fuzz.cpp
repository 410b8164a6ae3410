// Fuzz target of the animal animation reader: the file is loaded into a record and played by an
// animal whose limbs, wings, tail and head follow it. A damaged file must leave the record as it was.
#include "fuzz_support.h"
#include "life/life.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sdan_alloc_animations();
    if (fz_seed_folder()) {
        auto anim = std::make_unique<SDANT_animation>();
        anim->frame_count = 20;
        anim->pairing_offset = 10;
        for (uint32_t f = 0; f < 20; ++f)
            anim->frames[f][f % 12][1] = f * 100;
        std::vector<uint8_t> bytes(sizeof(SDANT_animation));
        sdan_write_animation(anim.get(), bytes.data());
        fz_write_seed("walk.anim", bytes.data(), bytes.size());
        std::exit(0);
    }
    fz_enter_folder(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("file.anim", data, size))
        return 0;
    fz_run([&] {
        SDANT_animation &a = sdan_animations[0];
        std::memset(static_cast<void *>(&a), 0, sizeof a);
        a.frame_count = 7;
        sdan_load_animation("file.anim", &a);
        if (size != sizeof(SDANT_animation) && a.frame_count != 7)
            std::abort(); // a short or long file changed the record
        if (a.frame_count > static_cast<uint32_t>(SDAN_MAX_FRAMES))
            std::abort();
        auto design = std::make_unique<SDANT_design>();
        const uint32_t kinds[] = {4, 12, 13, 14, 15, 60, 61, 62, 20, 25, 31, 35, 40, 45, 50, 51, 52, 53, 70, 78};
        for (uint32_t k : kinds) {
            SDT_design_comp &p = design->parts[design->part_count++];
            p.piece_id = k;
            p.part_record = design->part_count % 4;
        }
        design->limb_pairs[0].limbs[1].pairing = 1;
        design->limb_pairs[0].limbs[1].mirror = 1;
        design->wing_pairs[0].wings[1].mirror = 1;
        for (SDANT_anim_set &s : design->sets)
            s = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0.0f};
        design->body_channel.animation = 0;
        SDANT_anim_state state = {design.get(), 0, 2, 0};
        for (int i = 0; i < 3; ++i)
            sdan_animate_animal(&state);
    });
    return 0;
}
