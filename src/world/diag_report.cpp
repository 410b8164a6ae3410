// The diagnostics report: volumes, memory, the profiler, shots, ships, near planets and the model
// pools, written into op_diag_text on every arrival, for the options window and for the dumps.
#include "world/world.h"

#include "base/models.h"
#include "base/pool.h"
#include "base/profile.h"
#include "host/host.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "ships/ships.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Holds the report text, kept NUL-terminated after every append; op_diag_length counts the bytes
// before that terminator.
char op_diag_text[OP_DIAG_TEXT_SIZE];
uint32_t op_diag_length = 0;
// Set once a piece had to be cut; every later append is ignored until op_create_diag_text clears
// it.
uint8_t op_diag_truncated = 0;
// Tests give the report fixed machine figures; null asks the host.
void (*op_diag_machine_hook)(OPT_diag_machine *machine) = nullptr;

namespace {

const char op_diag_cut_mark[] = "\nREPORT TRUNCATED";
// The room leaves sizeof the mark, its NUL included: the mark is 17 characters plus a NUL, so text
// filling the room up to SIZE-18 still leaves the mark ending at SIZE-2 and the terminator at
// SIZE-1.
constexpr uint32_t OP_DIAG_ROOM = OP_DIAG_TEXT_SIZE - sizeof op_diag_cut_mark; // the mark always fits

// Three formats per model pool: the summary line, the heading of the detailed listing, and one
// entry per used record.
struct OPT_pool_text {
    const char *line;
    const char *heading;
    const char *entry;
};

// Indexed by pool number in the order of sp_poly_classes; each summary line takes the pool's
// maximum vertices, used records, all records and bytes.
const OPT_pool_text op_pool_texts[SP_CLASSES] = {
    {"\nTINY POLYGONS          %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nTINY POLYGONS",
     "\nTINY POLYGON           %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nMINI POLYGONS          %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nMINI POLYGONS",
     "\nMINI POLYGON           %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nSMALL POLYGONS         %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nSMALL POLYGONS",
     "\nSMALL POLYGON          %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nMIDI POLYGONS          %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nMIDI POLYGONS",
     "\nMIDI POLYGON           %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nMEDIUM POLYGONS        %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nMEDIUM POLYGONS",
     "\nMEDIUM POLYGON         %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nBIG POLYGONS           %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nBIG POLYGONS",
     "\nBIG POLYGON            %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nLARGE POLYGONS         %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nLARGE POLYGONS",
     "\nLARGE POLYGON          %4.4d -> Vert %5.5d  Index %5.5d   %s"},
    {"\nHUGE POLYGONS          %5.5d   %4.4d -> Out of %4.4d  %d", "\n\n\nHUGE POLYGONS",
     "\nHUGE POLYGON           %4.4d -> Vert %5.5d  Index %5.5d   %s"},
};

// Indexed in the same order as op_diag_ship_counts and ships_created; the first four formats print
// two counts, the rest a third for the number the system asks for.
const char *const op_ship_lines[OP_DIAG_SHIP_GROUPS] = {
    "\nFOR SALE SHIPS                 %4.4d %4.4d",
    "\nLOCAL TRADE SHIPS              %4.4d %4.4d",
    "\nSYSTEM TRADE SHIPS             %4.4d %4.4d",
    "\nGALACTIC TRADE SHIPS           %4.4d %4.4d",
    "\nPIRATE SHIPS                   %4.4d %4.4d %4.4d",
    "\nALIEN RAIDER SHIPS             %4.4d %4.4d %4.4d",
    "\nPOLICE SHIPS                   %4.4d %4.4d %4.4d",
    "\nROYAL NAVY SHIPS               %4.4d %4.4d %4.4d",
    "\nALIEN ARMED SERVICES SHIPS     %4.4d %4.4d %4.4d",
};

// Zeroed first, so without a DirectDraw object the video figures stay 0; the two volumes are the
// root and the current directory.
void op_diag_machine(OPT_diag_machine *m)
{
    *m = {};
    host_volume_info("/", &m->volumes[0]);
    host_volume_info(".", &m->volumes[1]);
    host_memory_status(&m->memory);
    if (in_dx.ddraw)
        host_dd_get_available_vid_mem(in_dx.ddraw, HOST_CAPS_VIDEOMEMORY, &m->video_total, &m->video_free);
    m->frequency = host_perf_frequency();
}

// A model record of a pool, or null past the pool or before it was allocated.
SPT_d3d_poly_def *op_pool_record(int pool, uint32_t index)
{
    // Guards both an unallocated pool and an index at or past its record count, so callers may
    // walk any range.
    if (!sp_poly_defs[pool] || index >= sp_poly_classes[pool].records)
        return nullptr;
    // Records are sp_poly_def_record_size(pool + 1) bytes apart; the same size gives the pool's
    // byte total in op_create_diag_text.
    return reinterpret_cast<SPT_d3d_poly_def *>(sp_poly_defs[pool] +
                                                 static_cast<size_t>(index) * sp_poly_def_record_size(pool + 1));
}

} // namespace

/*
==================
op_diag_append

Appends while there is room; the piece that does not fit is cut and the report ends with its
mark, so a long model listing never runs past the buffer.
==================
*/
void op_diag_append(const char *format, ...)
{
    if (op_diag_truncated)
        return;
    // vsnprintf returns the full length it wanted, so a 1500-character piece reports 1500 but only
    // 1023 bytes plus a NUL land in piece.
    char piece[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (n < 0)
        return;
    // Clamps to what piece actually holds: n of 1500 gives len 1023.
    size_t len = static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n) : sizeof piece - 1;
    // With 10 bytes of room left and a 30-byte piece, only the first 10 bytes are copied and the
    // report is marked cut.
    if (op_diag_length + len > OP_DIAG_ROOM) {
        len = OP_DIAG_ROOM - op_diag_length;
        op_diag_truncated = 1;
    }
    std::memcpy(op_diag_text + op_diag_length, piece, len);
    op_diag_length += static_cast<uint32_t>(len);
    if (op_diag_truncated) {
        // Copies the mark with its NUL; the length then excludes that NUL, as it does for all
        // text.
        std::memcpy(op_diag_text + op_diag_length, op_diag_cut_mark, sizeof op_diag_cut_mark);
        op_diag_length += static_cast<uint32_t>(sizeof op_diag_cut_mark - 1);
    }
    op_diag_text[op_diag_length] = '\0';
}

/*
==================
op_create_diag_text
==================
*/
void op_create_diag_text(int detail)
{
    // Every report starts from an empty buffer, including clearing a cut from the previous report.
    op_diag_length = 0;
    op_diag_truncated = 0;
    op_diag_text[0] = '\0';
    OPT_diag_machine m;
    // A hook set by tests replaces the host's figures entirely.
    if (op_diag_machine_hook)
        op_diag_machine_hook(&m);
    else
        op_diag_machine(&m);

    for (const HostVolumeInfo &v : m.volumes) {
        op_diag_append("\nVolume                 %s", v.name);
        // The serial appears both as signed decimal and as hex.
        op_diag_append("\nSerial Number          %d ( 0x%x)", static_cast<int>(v.serial), v.serial);
        op_diag_append("\nFile System            %s", v.file_system);
        op_diag_append("\n");
    }
    // Whole byte counts: a machine with more than 2 GB must not read as negative.
    op_diag_append("\nTOTAL MEMORY           %llu -> In Use %d", static_cast<unsigned long long>(m.memory.total_phys),
                   static_cast<int>(m.memory.load_percent));
    op_diag_append("\nAVAILABLE MEMORY       %llu -> In Use %d",
                   static_cast<unsigned long long>(m.memory.avail_phys), static_cast<int>(m.memory.load_percent));
    op_diag_append("\nTOTAL MEMORY ALLOCATED %d", static_cast<int>(in_malloc_total));
    op_diag_append("\nTOTAL VIDEO MEMORY     %u", m.video_total);
    // Clamped so a free figure above the total reads as 0 used rather than wrapping.
    op_diag_append("\nUSED VIDEO MEMORY      %u", m.video_total > m.video_free ? m.video_total - m.video_free : 0u);

    op_diag_append("\n\n");
    op_diag_append("\nFUNCTION             \x08 TIME     \x08 FRAMES   \x08 TIME/FRAME");
    // A row of control bytes whose runs of 21, 10 and 11 match the widths of the header's three
    // columns.
    op_diag_append("\n\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07"
                   "\x0C\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x0C\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07"
                   "\x0C\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07\x07");
    // A zero frequency is treated as 1 so the divisions below never divide by zero.
    const double frequency = m.frequency ? static_cast<double>(m.frequency) : 1.0;
    for (const UTT_profile_slot &s : ut_profile_slots) {
        // Skipping slots with no frames also keeps the per-frame division below from dividing by
        // zero.
        if (s.frames == 0)
            continue;
        const double ticks = static_cast<double>(s.total);
        const int total_ms = static_cast<int>(ticks / frequency * 1000.0);
        // Tenths of a millisecond per frame: at frequency 1000000, 50000 ticks over 20 frames give
        // 2500 ticks per frame, n = 25, printed "2.5", with total_ms 50.
        const int n = static_cast<int>(ticks / s.frames / frequency * 10000.0);
        op_diag_append("\n%-20.20s \x08 %-8d \x08 %-8d \x08 %d.%d", s.name, total_ms, static_cast<int>(s.frames),
                       n / 10, n % 10);
    }

    op_diag_append("\n\n");
    op_diag_append("\nRAIL GUN FIRE                  %4.4d", static_cast<int>(kzgn_shot_counts[0]));
    op_diag_append("\nBEAM GUN FIRE                  %4.4d", static_cast<int>(kzgn_shot_counts[1]));
    op_diag_append("\nLASER GUN FIRE                 %4.4d", static_cast<int>(kzgn_shot_counts[2]));

    // The four trader groups have no requested number, so they get 0; the others ask the system
    // how many ships it wants.
    const uint32_t called[OP_DIAG_SHIP_GROUPS] = {
        0, 0, 0, 0, sl_det_no_pirate_ships(), sl_det_no_alien_ships(), sl_det_no_police_ships(),
        sl_det_no_navy_ships(), sl_det_no_alien_navy_ships()};
    op_diag_append("\n\n");
    // Three values go to every line; printf ignores the third where a format has only two fields.
    for (int i = 0; i < OP_DIAG_SHIP_GROUPS; ++i)
        op_diag_append(op_ship_lines[i], static_cast<int>(op_diag_ship_counts[i]),
                       static_cast<int>(sl_system_state.ships_created[i]), static_cast<int>(called[i]));

    op_diag_append("\n\n");
    for (int i = 0; i < 2; ++i) {
        // All bits set means unassigned; bit 0x40000000 marks a slot still loading; the low 8 bits
        // are printed as its number.
        const uint32_t slot = nptx_near_planet_slot[i];
        if (slot == 0xFFFFFFFFu)
            op_diag_append("\nNEAR PLANET %d                  UNASSIGNED", i + 1);
        else if (slot & 0x40000000u)
            op_diag_append("\nNEAR PLANET %d                  %d LOADING", i + 1, static_cast<int>(slot & 255));
        else
            op_diag_append("\nNEAR PLANET %d                  %d", i + 1, static_cast<int>(slot & 255));
    }

    op_diag_append("\n\n");
    // near_planets may be null, and entries of -1 are left out.
    for (int i = 0; i < 3 && sl_app.near_planets; ++i)
        if (sl_app.near_planets[i] != -1)
            op_diag_append("\nNEAREST PLANET%d                %d", i + 1, static_cast<int>(sl_app.near_planets[i]));

    op_diag_append("\n\n");
    int defs = 0;
    // Counts table entries that have a model attached.
    for (int i = 0; sp_poly_table && i < SP_POLY_TABLE_SIZE; ++i)
        defs += sp_poly_table[i].model != nullptr;
    op_diag_append("\nPOLYGON DEFINITIONS            %4.4d -> Out of %4.4d", defs, SP_POLY_TABLE_SIZE);
    uint64_t pool_bytes = 0;
    for (int p = 0; p < SP_CLASSES; ++p) {
        const SPT_poly_class &c = sp_poly_classes[p];
        int used = 0;
        // A record counts as used while its vertex count is nonzero, the same test the detailed
        // listing uses.
        for (uint32_t r = 0; r < c.records; ++r) {
            const SPT_d3d_poly_def *model = op_pool_record(p, r);
            used += model && model->vertex_count != 0;
        }
        // Summed in 64 bits across the pools into pool_bytes.
        const uint64_t bytes = static_cast<uint64_t>(c.records) * sp_poly_def_record_size(p + 1);
        pool_bytes += bytes;
        op_diag_append(op_pool_texts[p].line, static_cast<int>(c.max_vertices), used, static_cast<int>(c.records),
                       static_cast<int>(bytes));
    }
    // Counts the general placed models marked in use.
    int polys = 0;
    for (int i = 0; rn_polys && i < RN_MAX_POLYS; ++i)
        polys += rn_polys[i].in_use != 0;
    op_diag_append("\nGENERAL POLYGONS               %4.4d -> Out of %4.4d", polys, RN_MAX_POLYS);
    op_diag_append("\n");
    op_diag_append("\nTOTAL MEMORY                        ->              %d", static_cast<int>(pool_bytes));

    // Detail 0, as used on each arrival, stops after the summary; only the dump asks for the
    // per-record listing.
    if (!detail)
        return;
    for (int p = 0; p < SP_CLASSES; ++p) {
        op_diag_append("%s", op_pool_texts[p].heading);
        for (uint32_t r = 0; r < sp_poly_classes[p].records; ++r) {
            const SPT_d3d_poly_def *model = op_pool_record(p, r);
            if (!model || model->vertex_count == 0)
                continue;
            // One byte longer than the stored name so a name filling its field still gets a
            // terminator.
            char name[sizeof model->name + 1];
            std::memcpy(name, model->name, sizeof model->name); // a full name has no terminator
            name[sizeof model->name] = '\0';
            op_diag_append(op_pool_texts[p].entry, static_cast<int>(r), static_cast<int>(model->vertex_count),
                           static_cast<int>(model->index_count), name);
        }
    }
    op_diag_append("\n\n\n");
}

/*
==================
op_dump_diag_text
==================
*/
void op_dump_diag_text()
{
    // The dump always asks for the full listing, which rebuilds op_diag_text.
    op_create_diag_text(1);
    // Opened for appending, so each dump adds to the file after a START DUMP line; if the file
    // cannot be opened nothing is written.
    FILE *fp = std::fopen("diag_dump_fl.txt", "a");
    if (!fp)
        return;
    std::fprintf(fp, "\n\nSTART DUMP>--------------------------------------------------");
    std::fprintf(fp, "\n%s\n", op_diag_text);
    std::fclose(fp);
}
