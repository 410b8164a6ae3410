// The diagnostics report from fixed machine figures and fixed tables, its bounded buffer and the
// dump file.
#include "../core/test_support.h"

#include "base/models.h"
#include "base/profile.h"
#include "systems/systems.h"
#include "world/world.h"

#include <cstring>
#include <string>

namespace {

// Installed as op_diag_machine_hook so the report reads these figures; serial 0x2A prints as 42
// and free video memory 1000 of 5000 prints as 4000 used.
void fixed_machine(OPT_diag_machine *m)
{
    *m = {};
    std::snprintf(m->volumes[0].name, sizeof m->volumes[0].name, "/");
    m->volumes[0].serial = 0x2A;
    std::snprintf(m->volumes[0].file_system, sizeof m->volumes[0].file_system, "ext4");
    std::snprintf(m->volumes[1].name, sizeof m->volumes[1].name, "UNKNOWN");
    std::snprintf(m->volumes[1].file_system, sizeof m->volumes[1].file_system, "UNKNOWN");
    m->memory = {40, 8000000, 2000000};
    // The comma operator makes this one statement that sets both fields.
    m->video_total = 5000, m->video_free = 1000;
    m->frequency = 1000;
}

// Routes the machine figures through the fixed hook and clears the profile slots both before and
// after, so no test sees another's timings.
class DiagReportTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        op_diag_machine_hook = fixed_machine;
        ut_clear_profile();
        // Slot 0 holds 5 with bit 0x40000000 set and reports as "5 LOADING"; slot 1 with all bits
        // set reports as UNASSIGNED.
        nptx_near_planet_slot[0] = 5 | 0x40000000u;
        nptx_near_planet_slot[1] = 0xFFFFFFFFu;
        // With no nearest planet, the polygon definitions section comes out empty.
        sl_app.near_planets = nullptr;
    }
    void TearDown() override
    {
        // Unhooking here keeps later tests off the fixed figures.
        op_diag_machine_hook = nullptr;
        ut_clear_profile();
        TempDirTest::TearDown();
    }
    static std::string text() { return std::string(op_diag_text); }
};

} // namespace

TEST_F(DiagReportTest, SectionsInOrderFromFixedFigures)
{
    // The report cuts the name to 20 characters, "A VERY LONG SLOT NAM", and prints 12 over 4
    // frames as 3.0.
    std::snprintf(ut_profile_slots[3].name, sizeof ut_profile_slots[3].name, "%s", "A VERY LONG SLOT NAME THAT IS CUT");
    ut_profile_slots[3].total = 12;
    ut_profile_slots[3].frames = 4;
    op_create_diag_text(0);
    const std::string t = text();
    const char *const in_order[] = {
        "\nVolume                 /\nSerial Number          42 ( 0x2a)\nFile System            ext4\n",
        "\nVolume                 UNKNOWN\nSerial Number          0 ( 0x0)\nFile System            UNKNOWN\n",
        "\nTOTAL MEMORY           8000000 -> In Use 40\nAVAILABLE MEMORY       2000000 -> In Use 40",
        "\nTOTAL VIDEO MEMORY     5000\nUSED VIDEO MEMORY      4000\n\n",
        "\nFUNCTION             \x08 TIME     \x08 FRAMES   \x08 TIME/FRAME\n\x07\x07",
        "\x07\x0C\x07",
        "\nA VERY LONG SLOT NAM \x08 12       \x08 4        \x08 3.0",
        "\n\n\nRAIL GUN FIRE                  0000",
        "\nPIRATE SHIPS                   0000 0000 ",
        "\nALIEN ARMED SERVICES SHIPS     ",
        "\n\n\nNEAR PLANET 1                  5 LOADING\nNEAR PLANET 2                  UNASSIGNED",
        "\n\n\n\n\nPOLYGON DEFINITIONS            ", // no nearest planet: an empty section
        "\nTINY POLYGONS          00150   0000 -> Out of 1000  ",
        "\nHUGE POLYGONS          13000   0000 -> Out of 0001  ",
        "\nGENERAL POLYGONS               ",
    };
    size_t at = 0;
    // Each search starts just past the previous match, so the pieces must be present and also in
    // this order.
    for (const char *piece : in_order) {
        const size_t found = t.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << piece;
        at = found + std::strlen(piece);
    }
    // Other slots never timed are skipped; the report without detail ends with the pools' total.
    const std::string total = "\n\nTOTAL MEMORY                        ->              26199784";
    // Checking the size first keeps substr from getting an underflowed position, which would
    // throw.
    ASSERT_GE(t.size(), total.size());
    EXPECT_EQ(t.substr(t.size() - total.size()), total);

    // The detailed report, argument 1, lists the pool headings and ends with HUGE POLYGONS
    // followed by blank lines.
    op_create_diag_text(1);
    const std::string d = text();
    EXPECT_NE(d.find("\n\n\nTINY POLYGONS\n\n\nMINI POLYGONS"), std::string::npos);
    const std::string end = "\n\n\nHUGE POLYGONS\n\n\n";
    EXPECT_EQ(d.substr(d.size() - end.size()), end);
}

TEST_F(DiagReportTest, AFullBufferEndsWithTheMarkAndNeverRunsPast)
{
    op_create_diag_text(0);
    const std::string line(900, 'x');
    // 200 lines of 900 characters, 180000 in all, overflow the buffer, which sets the truncated
    // flag.
    for (int i = 0; i < 200; ++i)
        op_diag_append("%s", line.c_str());
    EXPECT_TRUE(op_diag_truncated);
    const std::string t = text();
    // The text stays below the buffer size, and op_diag_length matches its length up to the first
    // NUL.
    EXPECT_LT(t.size(), static_cast<size_t>(OP_DIAG_TEXT_SIZE));
    EXPECT_EQ(t.size(), op_diag_length);
    // The mark is a newline plus the 16 characters of REPORT TRUNCATED, hence the 17.
    EXPECT_EQ(t.substr(t.size() - 17), "\nREPORT TRUNCATED");
    op_diag_append("more"); // nothing after the mark
    EXPECT_EQ(text(), t);
    op_create_diag_text(0); // a new report starts whole again
    EXPECT_FALSE(op_diag_truncated);
}

TEST_F(DiagReportTest, TheDumpAppendsTheDetailedReport)
{
    // Two dumps append to the same file, so the header appears at offset 0 and again later, and
    // the file holds the detailed ending.
    op_dump_diag_text();
    op_dump_diag_text();
    const std::string f = read_file("diag_dump_fl.txt");
    const std::string head = "\n\nSTART DUMP>" + std::string(50, '-') + "\n\nVolume                 /";
    EXPECT_EQ(f.find(head), 0u);
    EXPECT_NE(f.find(head, 1), std::string::npos);
    EXPECT_NE(f.find("\n\n\nHUGE POLYGONS\n\n\n\n"), std::string::npos);
}
