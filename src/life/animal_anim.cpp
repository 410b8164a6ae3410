// Animations: the store read at start, the file format and the design screen's load, add and save.
#include "life/life.h"

#include "base/file.h"
#include "base/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

const char *const sdan_anim_names[SDAN_ANIM_FILES] = {
    "none", "body_run1", "body_stand1", "body_fly1", "fr_leg_run1", "bk_leg2_run1",
    "bk_leg4_run1", "fr_arm_run1", "fr_leg_run_insect1", "md_leg_run_insect1",
    "bk_leg_run_insect1", "fr_leg_walk_insect1", "md_leg_walk_insect1", "bk_leg_walk_insect1",
    "ant_run9_insect1", "ant_stand9_insect1", "fr_leg_stand1", "bk_leg2_stand1",
    "bk_leg4_stand1", "fr_arm_stand1", "fr_leg_stand_insect1", "md_leg_stand_insect1",
    "bk_leg_stand_insect1", "tail_fan_run1", "tail_fan_run2", "tail4_run1", "tail4_run2",
    "tail4_run3", "tail6_run1", "tail6_run2", "tail6_run3", "tail_fan_stand1",
    "tail_fan_stand2", "tail4_stand1", "tail4_stand3", "tail6_stand1", "tail6_stand2",
    "tail6_stand3", "head_neck4_run1", "head_neck4_run2", "head_neck4_run3", "head_neck4_run4",
    "head_neck4_run5", "head_neck6_run1", "head_neck6_run2", "head_neck4_stand1",
    "head_neck4_stand2", "head_neck4_stand3", "head_neck4_stand4", "head_neck4_stand5",
    "head_neck6_stand1", "head_neck6_stand2", "head_neck4_mand_stand3", "head_neck4_fly1",
    "tail4_fly1", "tail_fan_fly1", "tail_fan_fly2", "wing_stand1", "wing_run1", "wing_fly1",
    "bk_leg_fly1", "fr_leg_walk1", "bk_leg_walk1", "tail4_walk1"};

SDANT_animation *sdan_animations = nullptr;
SDANT_animation *sdan_design_animation = nullptr;
char sdan_anim_name[32] = "none";
uint32_t sdan_anim_frame = 0;
uint32_t sdan_edit_frame[SDAN_JOINTS][3];

namespace {

constexpr size_t SDAN_FILE_SIZE = sizeof(SDANT_animation);

uint32_t get_u32(const uint8_t *p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void put_u32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// After any load the angle fields show the design animation's current frame.
void sdan_copy_edit_frame()
{
    if (!sdan_design_animation)
        return;
    uint32_t f = sdan_anim_frame < static_cast<uint32_t>(SDAN_MAX_FRAMES) ? sdan_anim_frame : 0;
    std::memcpy(sdan_edit_frame, sdan_design_animation->frames[f], sizeof sdan_edit_frame);
}

// What a read of an animation file came to.
enum SDAN_read_result { SDAN_READ_OK = 0, SDAN_READ_DAMAGED = 1, SDAN_READ_NOT_OPENED = 2 };

// Reads a whole file into the record: SDAN_READ_OK when it is sound, else the error is logged and
// the record is left as it was (the decoding starts only once the size and frame count have passed).
SDAN_read_result sdan_read_file(const char *path, SDANT_animation *temp, const char *open_function)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        LOG_ERROR_AS(open_function, "Unable to open File %s", path);
        return SDAN_READ_NOT_OPENED;
    }
    // Every byte the decoding reads is one fread wrote: no need to clear the block first.
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(SDAN_FILE_SIZE + 1);
    size_t got = std::fread(bytes.get(), 1, SDAN_FILE_SIZE + 1, fp);
    int err = errno;
    SDAN_read_result result = SDAN_READ_OK;
    if (got != SDAN_FILE_SIZE) {
        // A short file reads no whole item; a longer one is no animation either.
        LOG_ERROR_AS("sdan_load_animation",
                     "Error loading File %s ( Items read %d pos %d) : Error  - %s", path,
                     got == SDAN_FILE_SIZE + 1 ? 1 : 0, static_cast<int>(std::ftell(fp)),
                     std::strerror(got < SDAN_FILE_SIZE && std::ferror(fp) ? err : EIO));
        result = SDAN_READ_DAMAGED;
    } else if (sdan_read_animation(bytes.get(), got, temp) != 0) {
        LOG_ERROR_AS("sdan_load_animation", "Animation File %s holds %u frames, more than %d",
                     path, get_u32(bytes.get()), SDAN_MAX_FRAMES);
        result = SDAN_READ_DAMAGED;
    }
    if (std::fclose(fp) != 0)
        LOG_ERROR_AS("sdan_load_animation", "Unable to close File %s", path);
    return result;
}

} // namespace

void sdan_alloc_animations()
{
    if (!sdan_animations) {
        // Zeroed by the system: the start-up's loads overwrite the records at once.
        sdan_animations = static_cast<SDANT_animation *>(
            std::calloc(SDAN_ANIM_FILES + 1, sizeof(SDANT_animation)));
        if (!sdan_animations)
            LOG_FATAL("FAIL to allocate memory");
        sdan_design_animation = &sdan_animations[SDAN_ANIM_DESIGN];
    }
}

SDANT_animation *sdan_animation(uint32_t ref)
{
    if (!sdan_animations || ref > SDAN_ANIM_DESIGN)
        return nullptr;
    return &sdan_animations[ref];
}

uint32_t sdan_anim_ref(const char *name)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(SDAN_ANIM_FILES); ++i)
        if (std::strcmp(sdan_anim_names[i], name) == 0)
            return i;
    return SDAN_NO_ANIM;
}

void sdan_write_animation(const SDANT_animation *anim, uint8_t *out)
{
    put_u32(out, anim->frame_count);
    put_u32(out + 4, anim->pairing_offset);
    put_u32(out + 8, anim->spare[0]);
    put_u32(out + 12, anim->spare[1]);
    uint8_t *p = out + 16;
    for (const auto &frame : anim->frames)
        for (const auto &joint : frame)
            for (uint32_t a : joint) {
                put_u32(p, a);
                p += 4;
            }
}

/*
==================
sdan_read_animation

Only a whole record is taken, and only one whose frames used fit the frame table: a damaged file
never reaches the tables. Angles stay as stored; every reader takes them modulo 3600.
==================
*/
int sdan_read_animation(const uint8_t *in, size_t size, SDANT_animation *anim)
{
    if (size != SDAN_FILE_SIZE || get_u32(in) > static_cast<uint32_t>(SDAN_MAX_FRAMES))
        return 1;
    anim->frame_count = get_u32(in);
    anim->pairing_offset = get_u32(in + 4);
    anim->spare[0] = get_u32(in + 8);
    anim->spare[1] = get_u32(in + 12);
    const uint8_t *p = in + 16;
    for (auto &frame : anim->frames)
        for (auto &joint : frame)
            for (uint32_t &a : joint) {
                a = get_u32(p);
                p += 4;
            }
    return 0;
}

/*
==================
sdan_load_animation

The destination changes only when the whole file is sound; a sound file is decoded straight into
it. A file that opened, sound or not, refreshes the angle fields; one that could not be opened
leaves them as they were.
==================
*/
void sdan_load_animation(const char *path, SDANT_animation *anim)
{
    if (sdan_read_file(path, anim, "sdan_load_animation") == SDAN_READ_NOT_OPENED)
        return;
    sdan_copy_edit_frame();
}

/*
==================
sdan_add_animation

Appends the file's used frames after the design animation's; the sum is clipped at the frame
table's size, with one error entry. The angle fields are refreshed as by a load.
==================
*/
void sdan_add_animation(const char *path, SDANT_animation *anim)
{
    auto temp = std::make_unique<SDANT_animation>();
    const SDAN_read_result read = sdan_read_file(path, temp.get(), "sdan_add_animation");
    if (read == SDAN_READ_NOT_OPENED)
        return;
    if (read == SDAN_READ_OK && sdan_design_animation) {
        uint32_t at = sdan_design_animation->frame_count;
        if (at > static_cast<uint32_t>(SDAN_MAX_FRAMES))
            at = SDAN_MAX_FRAMES;
        uint32_t n = temp->frame_count;
        if (at + n > static_cast<uint32_t>(SDAN_MAX_FRAMES)) {
            LOG_ERROR("Animation File %s clipped at %d frames", path, SDAN_MAX_FRAMES);
            n = SDAN_MAX_FRAMES - at;
        }
        std::memcpy(anim->frames[at], temp->frames[0], n * sizeof temp->frames[0]);
        anim->frame_count = at + n;
    }
    sdan_copy_edit_frame();
}

int sdan_valid_anim_name(const char *name)
{
    size_t n = 0;
    for (; name[n] != '\0'; ++n) {
        char c = name[n];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok || n >= 31)
            return 0;
    }
    return n >= 1 ? 1 : 0;
}

/*
==================
sdan_save_animation

The name comes from an edit field: anything but a plain name is refused before a path is made.
==================
*/
int sdan_save_animation()
{
    if (!sdan_valid_anim_name(sdan_anim_name)) {
        LOG_ERROR("Unable to save Animation : bad name");
        return 1;
    }
    char path[64];
    std::snprintf(path, sizeof path, "animations/sdan_%s.anim", sdan_anim_name);
    auto bytes = std::make_unique<uint8_t[]>(SDAN_FILE_SIZE);
    sdan_write_animation(sdan_design_animation, bytes.get());
    // A file that cannot be opened for writing (no animations folder, or one that is read-only)
    // is logged "Unable to open File" rather than passed over in silence, so a SAVE that stored
    // nothing never looks done.
    return ut_save_file(path, bytes.get(), SDAN_FILE_SIZE);
}
