// The help overlay: the topic reader, the HELP window and its CONTROLS page, and the shipped topic
// files.
#include "../../ui/ui_test_support.h"
#include "../../geometry/texture_test_support.h"
#include "../../platform/bmp_test_support.h"

#include "base/models.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "geometry/geometry_texture.h"
#include "systems/systems.h"
#include "platform/platform.h"
#include "screens/cockpit/help.h"
#include "screens/screens.h"
#include "shipdesign/shipdesign.h"
#include "ui/window_util.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

void write(const std::string &path, const std::string &bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void put(std::string &b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<char>(v >> (8 * i)));
}

// A BMP file of w x h pixels at 16 or 24 bits, every pixel 0x00RRGGBB `colour` (24 bits).
std::string bmp(uint32_t w, uint32_t h, uint32_t bits, uint32_t colour)
{
    const uint32_t stride = (w * bits / 8 + 3) & ~3u;
    std::string b = "BM";
    put(b, 54 + stride * h, 4);
    put(b, 0, 4);
    put(b, 54, 4);
    for (uint32_t v : {40u, w, h})
        put(b, v, 4);
    put(b, 1, 2);
    put(b, bits, 2);
    for (uint32_t v : {0u, stride * h, 3779u, 3779u, 0u, 0u})
        put(b, v, 4);
    for (uint32_t y = 0; y < h; ++y) {
        std::string row;
        for (uint32_t x = 0; x < w; ++x)
            put(row, bits == 24 ? colour : 0x7FFFu, bits / 8);
        row.resize(stride, '\0');
        b += row;
    }
    return b;
}

// The HELP window's menu and the CONTROLS page, built as the menu builds them.
class HelpTest : public BackBufferTest {
protected:
    void SetUp() override
    {
        BackBufferTest::SetUp();
        screen(1024, 800);
        hl_init();
    }
    const WNT_pane &pane(int i) const { return hl_help_win->panes[i]; }
};

} // namespace

TEST(HelpReader, KeepsTheBufferTerminatedAndDropsTheCrOfCrlf)
{
    struct Case {
        const char *what;
        std::string file;
        uint32_t size;
        std::string expect;
    };
    const Case cases[] = {
        {"CRLF becomes LF", "one\r\ntwo\r\n", 64, "one\ntwo\n"},
        {"a lone CR stays", "a\rb\r", 64, "a\rb\r"},
        {"every CR before an LF goes", "a\r\r\nb", 64, "a\nb"},
        {"a file larger than the buffer keeps its last byte free", std::string(40, 'x'), 16,
         std::string(15, 'x')},
        {"a CR cut from its LF by the buffer end stays", "abc\r\n", 5, "abc\r"},
        {"empty file", "", 8, ""},
    };
    char dir[] = "/tmp/deepfield_help_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/t.txt";
    for (const Case &c : cases) {
        write(path, c.file);
        std::string buffer(c.size + 1, '\x5A'); // one guard byte past the buffer
        const uint32_t n = hl_read_help_text(path.c_str(), buffer.data(), c.size);
        EXPECT_EQ(std::string(buffer.c_str()), c.expect) << c.what;
        EXPECT_EQ(n, c.expect.size()) << c.what;
        EXPECT_EQ(buffer[c.size], '\x5A') << c.what;
    }
    std::filesystem::remove_all(dir);
}

TEST_P(HelpTest, OpensWithTheMenuOnlyAndControlsShowsTheTopics)
{
    EXPECT_STREQ(hl_help_win->title, "HELP");
    EXPECT_EQ(hl_help_win->x, 100);
    EXPECT_EQ(hl_help_win->y, 150);
    EXPECT_EQ(hl_help_win->width, 770);
    EXPECT_EQ(hl_help_win->height, 500);
    const char *labels[] = {"CONTROLS", "SHIPS", "CANNONS", "ORDNANCE", "STAR TYPES"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(pane(0).body.gadgets[i].label, labels[i]);
        EXPECT_EQ(pane(0).body.gadgets[i].y, 10 + 20 * i);
    }
    for (int i = 1; i < WN_MAX_PANES; ++i)
        EXPECT_EQ(pane(i).type, WN_PANE_UNUSED) << i;

    write("help/general/screen_controls.txt", "GLOBAL\r\nkeys\n");
    hl_help_win_cb(0, 0);
    const WNT_gadget &list = pane(1).body.gadgets[0];
    ASSERT_EQ(list.kind, WN_LIST);
    ASSERT_EQ(list.b.u, 5u);
    EXPECT_EQ(list.c.u, 0u);
    EXPECT_STREQ(static_cast<WNT_list_item *>(list.d)[0].text, "Global Ctrl");
    EXPECT_STREQ(static_cast<WNT_list_item *>(list.d)[4].text, "Galactic Map Ctrl");
    EXPECT_STREQ(pane(1).body.gadgets[1].label, "CONTROLS");
    // The first topic has no picture: the text takes the right-hand side from y 20.
    EXPECT_EQ(pane(2).type, WN_PANE_UNUSED);
    EXPECT_EQ(pane(3).type, WN_PANE_TEXT);
    EXPECT_EQ(pane(3).body.g.y, 20);
    EXPECT_EQ(pane(3).body.g.full_height, 590);
    EXPECT_STREQ(hl_help_text, "GLOBAL\nkeys\n");
    hl_draw_help_win();
}

TEST_P(HelpTest, AnotherTopicReplacesTheTextAndTheShownOneIsNotReadAgain)
{
    write("help/general/screen_controls.txt", "first");
    write("help/general/tactical_controls.txt", "third");
    hl_help_win_cb(0, 0);
    ASSERT_STREQ(hl_help_text, "first");
    WNT_gadget &list = hl_help_win->panes[1].body.gadgets[0];

    write("help/general/screen_controls.txt", "changed");
    list.c.u = 0;
    hlgn_help_win_cb(1, 0);
    EXPECT_STREQ(hl_help_text, "first"); // the highlighted topic again reads nothing

    list.c.u = 2;
    hlgn_help_win_cb(1, 0);
    EXPECT_EQ(hlgn_page, 2u);
    EXPECT_STREQ(hl_help_text, "third");

    list.c.u = 3; // a missing file: an empty pane and the reader's log entry
    hlgn_help_win_cb(1, 0);
    EXPECT_STREQ(hl_help_text, "");
    EXPECT_NE(read_file("error_fl.txt").find("Unable to open File help/general/system_controls.txt"),
              std::string::npos);

    hl_help_win_cb(0, 1); // SHIPS replaces the page: its list, view, text and view options
    EXPECT_EQ(hl_help_win->panes[1].type, WN_PANE_BUTTONS);
    EXPECT_EQ(hl_help_win->panes[2].type, WN_PANE_DRAWING);
    EXPECT_EQ(hl_help_win->panes[2].body.g.y, 20);
    EXPECT_EQ(hl_help_win->panes[3].body.g.y, 350);
    EXPECT_EQ(hl_help_win->panes[4].type, WN_PANE_BUTTONS);
    EXPECT_EQ(hl_help_win->panes[4].body.gadgets[30].kind, WN_CHECK_BOX); // only SHIPS keeps the gear box
    hl_help_win_cb(0, 2);
    EXPECT_EQ(hl_help_win->panes[4].body.gadgets[30].kind, WN_GADGET_UNUSED);
    EXPECT_EQ(hl_view_option, 0u);
    EXPECT_EQ(hl_x_angle, 300u);
    hl_view_option_cb(4, 15); // SIDE
    EXPECT_EQ(hl_view_option, 4u);
    EXPECT_EQ(hl_y_angle, 2700u);
    EXPECT_EQ(hl_help_win->panes[4].body.gadgets[15].kind, WN_TICKED_BOX);
    hl_draw_help_win();

    hl_help_win_cb(0, 4); // STAR TYPES: its own layout and a fresh view; no model table, no sun
    EXPECT_EQ(hl_help_win->panes[1].body.g.x, 140);
    EXPECT_EQ(hl_help_win->panes[1].body.gadgets[0].height, 10);
    EXPECT_EQ(hl_help_win->panes[2].body.g.x, 320);
    EXPECT_EQ(hl_help_win->panes[3].body.g.x, 320);
    EXPECT_EQ(hl_help_win->panes[4].body.g.x, 10);
    EXPECT_EQ(hl_help_win->panes[4].body.gadgets[30].kind, WN_GADGET_UNUSED);
    EXPECT_EQ(hl_view_option, 0u);
    EXPECT_EQ(hl_y_angle, 0u);
    hl_draw_help_win();
}

TEST_P(HelpTest, AFullBufferOfOneLongLineIsDrawnWithoutWrapping)
{
    std::string text(HL_HELP_TEXT_SIZE + 100, 'W');
    write("help/general/screen_controls.txt", text);
    hl_help_win_cb(0, 0);
    EXPECT_EQ(std::strlen(hl_help_text), HL_HELP_TEXT_SIZE - 1);
    wnut_split_text_lines(hl_help_text);
    EXPECT_EQ(wnut_line_count, 1);
    hl_draw_help_win();
}

TEST_P(HelpTest, EveryTopicFillsTheRightHandSideWithItsText)
{
    const char *files[] = {"screen_controls", "main_controls", "tactical_controls", "system_controls",
                           "galactic_controls"};
    for (const char *name : files)
        write(std::string("help/general/") + name + ".txt", name);
    hl_help_win_cb(0, 0);
    WNT_gadget &list = hl_help_win->panes[1].body.gadgets[0];
    for (uint32_t topic = 0; topic < 5; ++topic) {
        SCOPED_TRACE(files[topic]);
        list.c.u = topic;
        hlgn_help_win_cb(1, 0);
        EXPECT_STREQ(hl_help_text, files[topic]);
        EXPECT_EQ(pane(2).type, WN_PANE_UNUSED); // no view: no topic has a picture
        EXPECT_EQ(pane(3).body.g.y, 20);
        EXPECT_EQ(pane(3).body.g.full_height, 590);
        hl_draw_help_win();
    }
    EXPECT_EQ(error_log().find("BMP"), std::string::npos);
}

// The view of a topic with a picture, set up as the topic loader sets it: the picture centred.
TEST_P(HelpTest, APictureIsDrawnCentredInTheView)
{
    screen(1024, 800);
    sc_screen.vfov = 248;
    write("help/picture.bmp", bmp(6, 4, 24, 0x30C060));
    hl_help_win_cb(0, 0);
    ASSERT_EQ(hl_load_help_bitmap("help/picture.bmp", 3), 1);
    ASSERT_EQ(hl_help_bitmap.width, 6);
    ASSERT_EQ(hl_help_bitmap.height, 4);
    EXPECT_STREQ(hl_help_bitmap.path, "help/picture.bmp");
    EXPECT_EQ(hl_help_bitmap_mode, 3u);
    wnut_pane(*hl_help_win, 2, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 320, 20, 400, 329, 400, 329)
        .drawing.draw = hlgn_help_win_da_cb;

    hl_draw_help_win();
    // The view pane's corner is at (100 + 320, 150 + 20); the picture's centre 199 to the right
    // and half of 396 x 248 / 300 down.
    const int left = 420 + 1 + 198 - 3, top = 170 + 1 + 327 / 2 - 2;
    const uint32_t picture = depth() == 16 ? static_cast<const uint16_t *>(hl_help_bitmap.pixels)[0]
                                           : static_cast<const uint32_t *>(hl_help_bitmap.pixels)[0];
    ASSERT_NE(picture, 0u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(px(left + x, top + y), picture) << x << "," << y;
    EXPECT_NE(px(left - 1, top), picture);
    EXPECT_NE(px(left, top + 4), picture);
}

TEST_P(HelpTest, APictureThatCannotBeShownIsRefusedAndLogged)
{
    struct Case {
        const char *what;
        std::string file; // empty: no file
        const char *entry;
    };
    const Case cases[] = {
        {"missing", "", "Unable to open BMP File : help/picture.bmp"},
        {"not a bitmap", std::string(80, 'x'), "Error File is not a Bitmap : help/picture.bmp"},
        {"cut short", bmp(6, 4, 24, 0x30C060).substr(0, 70), "Error Reading Image : help/picture.bmp"},
        {"16 bits a pixel", bmp(6, 4, 16, 0), "Help Bitmap cannot hold help/picture.bmp : 6 x 4 x 16"},
        {"more than the store holds", bmp(1024, 513, 24, 0x30C060),
         "Help Bitmap cannot hold help/picture.bmp : 1024 x 513 x 24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("help/picture.bmp");
        if (!c.file.empty())
            write("help/picture.bmp", c.file);
        write("help/good.bmp", bmp(6, 4, 24, 0x30C060));
        ASSERT_EQ(hl_load_help_bitmap("help/good.bmp", 3), 1);
        EXPECT_EQ(hl_load_help_bitmap("help/picture.bmp", 3), 0);
        EXPECT_EQ(hl_help_bitmap.width, 0); // the earlier picture is gone too
        const std::string log = error_log();
        EXPECT_NE(log.find(c.entry), std::string::npos);
        EXPECT_NE(log.find("Unable to Load BMP File : help/picture.bmp"), std::string::npos);
        std::filesystem::remove("error_fl.txt");
        ut_start_logs();
    }
}

// Every texel of a slot's surface, row by row.
static std::vector<uint32_t> surface_texels(const BMT_texture &t)
{
    HostSurfaceDesc desc = {};
    desc.size = 124; // as the game's descriptors
    std::vector<uint32_t> texels;
    if (!t.surface || host_surface_lock(t.surface, &desc, HOST_LOCK_WAIT) != HOST_OK)
        return texels;
    const uint32_t bytes = desc.pixel_format.bit_count / 8;
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint8_t *row = static_cast<const uint8_t *>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch;
        for (uint32_t x = 0; x < desc.width; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, row + x * bytes, bytes);
            texels.push_back(v);
        }
    }
    host_surface_unlock(t.surface);
    return texels;
}

// The model tables and the planet models, made once for the tests that need them.
bool help_models_ready()
{
    static const bool models = (in_connect_systems(), in_allocate_pools(), pl_init(), pl_create_planet_models(), true);
    return models;
}

// The start-up reserves the help model while the pools are free: the STAR TYPES page, opened
// however late, finds its slot standing.
TEST_P(HelpTest, TheHelpModelIsReservedAtStartUp)
{
    ASSERT_TRUE(help_models_ready());
    hl_help_poly = HL_NO_POLY;
    hl_init();
    ASSERT_NE(hl_help_poly, HL_NO_POLY);
    const SPT_d3d_poly_def *model = sp_poly_table[hl_help_poly].model;
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(model->name, "HELP POLYGON");
    EXPECT_EQ(model->vertex_count, 1u);
}

// The STAR TYPES sun built for real, on the model tables and a set of sun templates: its texture
// goes to a slot of its own and the current system's sun keeps the texture it had.
TEST_P(HelpTest, TheStarTypesSunLeavesTheSystemsSunTextureAsItWas)
{
    ASSERT_TRUE(help_models_ready());
    hlst_reserve_help_poly(); // as the start-up does once the pools stand
    static TXT_text_temp suns[7];
    for (TXT_text_temp &t : suns)
        tx_test_temp(&t, "sun", 64);
    tx_sun_temp = suns;
    tx_sun_count = 7;
    tx_test_ready_scratch();
    const DisplayDepth display(static_cast<uint32_t>(depth()));
    // The generator works in the designer's layer maps, the blend into layer 0's.
    TXT_text_layer saved_layers[TXWN_LAYERS];
    std::memcpy(static_cast<void *>(saved_layers), txwn_layers, sizeof saved_layers);
    static BMT_texture layer_maps[TXWN_LAYERS];
    for (int k = 0; k < TXWN_LAYERS; ++k)
        tx_test_layer(&txwn_layers[k], &layer_maps[k], 64);
    BMT_texture &system_sun = bm_textures[TX_SLOT_SUN];
    txut_create_texture_map(64, 64, 0, 1, &system_sun);
    ASSERT_NE(system_sun.surface, nullptr);
    HostSurfaceDesc desc = {};
    desc.size = 124; // as the game's descriptors
    ASSERT_EQ(host_surface_lock(system_sun.surface, &desc, HOST_LOCK_WAIT), HOST_OK);
    for (uint32_t y = 0; y < desc.height; ++y)
        std::memset(static_cast<uint8_t *>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch, 0x5A,
                    desc.width * desc.pixel_format.bit_count / 8);
    host_surface_unlock(system_sun.surface);
    const std::vector<uint32_t> before = surface_texels(system_sun);
    ASSERT_FALSE(before.empty());

    hlst_create_star_win();
    ASSERT_NE(hl_help_poly, HL_NO_POLY);
    const SPT_d3d_poly_def *model = sp_poly_table[hl_help_poly].model;
    ASSERT_NE(model, nullptr);
    EXPECT_GT(model->vertex_count, 1u);
    EXPECT_EQ(surface_texels(system_sun), before);
    ASSERT_NE(model->texture, nullptr);
    EXPECT_NE(model->texture, &system_sun);
    const std::vector<uint32_t> own = surface_texels(*model->texture);
    EXPECT_EQ(own.size(), before.size());
    EXPECT_NE(std::count(own.begin(), own.end(), 0u), static_cast<std::ptrdiff_t>(own.size())) << "the help's sun is blank";
    tx_sun_temp = nullptr;
    tx_sun_count = 0;
    std::memcpy(static_cast<void *>(txwn_layers), saved_layers, sizeof saved_layers);
}

INSTANTIATE_TEST_SUITE_P(Depths, HelpTest, ::testing::Values(16, 32));

// The shipped topics obey the text pane: LF ends, printable bytes (and 0xA3 for the pound sign),
// 57-character lines that fit the pane without wrapping, and room in the buffer.
TEST(HelpFiles, TheFiveTopicsFitTheTextPane)
{
    for (const char *name : {"screen_controls", "main_controls", "tactical_controls", "system_controls",
                             "galactic_controls"}) {
        const std::string path = std::string(DF_GAME_DIR) + "/help/general/" + name + ".txt";
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << path;
        EXPECT_LT(text.size(), HL_HELP_TEXT_SIZE - 1) << path;
        size_t line = 0, column = 0;
        for (unsigned char c : text) {
            if (c == '\n') {
                ++line, column = 0;
                continue;
            }
            EXPECT_TRUE((c >= 0x20 && c <= 0x7E) || c == 0xA3) << path << " line " << line + 1;
            EXPECT_LE(++column, 57u) << path << " line " << line + 1;
        }
    }
}

// The weapon pages' texts, from the shipped catalogues.
TEST(HelpWeapons, TheCatalogueRowsReadAsTheirFigures)
{
    struct Case {
        bool gun;
        const char *row;
        std::string text;
    };
    const Case cases[] = {
        {true, "RAILGUN C-1",
         "\n RAILGUN C-1\n\n Hull Damage           : 7\n Shield Damage         : 0\n Range                 : 1400"
         "\n Velocity              : 14\n Weight                : 1 Tons"},
        {true, "LASER C-1",
         "\n LASER C-1\n\n Hull Damage           : 2\n Shield Damage         : 20\n Range                 : 4000"
         "\n Weight                : 1 Tons"},
        {true, "PLASMA CANNON C-1",
         "\n PLASMA CANNON C-1\n\n Hull Damage           : 50\n Shield Damage         : 200"
         "\n Range                 : 2000\n Velocity              : 20\n Weight                : 4 Tons"},
        {false, "MAELSTROM",
         "\n MAELSTROM\n\n Class                 : 1\n Type                  : Anti Missile"
         "\n Number of Bomblets    : 4 \n Velocity              : 12\n Weight                : 1 Tons"
         "\n Length                : 5 Feet"},
        {false, "FURY",
         "\n FURY\n\n Class                 : 6\n Type                  : Defensive Cluster"
         "\n Sub Missile 1         : WRATH \n Sub Missile 2         : TEMPEST "
         "\n Sub Missile 3         : WRATH \n Velocity              : 8\n Weight                : 15 Tons"
         "\n Length                : 17 Feet"},
    };
    for (const Case &c : cases) {
        if (c.gun)
            hlwp_create_gun_win();
        else
            hlwp_create_missile_win();
        uint32_t row = 0;
        while (row < hlwp_row_count && std::string(hlwp_weapon_list[row].text) != c.row)
            ++row;
        ASSERT_LT(row, hlwp_row_count) << c.row;
        hlwp_selection = c.gun ? row : hlwp_weapon_list[row].id;
        if (c.gun)
            hlwp_create_gun_text();
        else
            hlwp_create_missile_text();
        EXPECT_EQ(std::string(hl_help_text), c.text) << c.row;
    }
    EXPECT_EQ(hlwp_row_count, 18u); // the missile rows 2-19
    hlwp_create_gun_win();
    EXPECT_EQ(hlwp_row_count, 24u);
    EXPECT_EQ(hlwp_weapon_list[18].id, 0x8000u);
}

// The STAR TYPES page with no help window and no model tables, whatever earlier tests left: no
// page is laid out and no sun built, only the colour and the texts.
class HelpStars : public ::testing::Test {
protected:
    void SetUp() override
    {
        hl_help_win = nullptr;
        sp_poly_table = nullptr;
        hl_help_poly = HL_NO_POLY;
    }
    void TearDown() override
    {
        hl_help_win = saved_win_;
        sp_poly_table = saved_table_;
        hl_help_poly = saved_poly_;
    }

private:
    WNT_window *const saved_win_ = hl_help_win;
    SPT_poly_entry *const saved_table_ = sp_poly_table;
    const uint32_t saved_poly_ = hl_help_poly;
};

// A help slot whose model record is gone (the tables made again since it was claimed) gets no sun
// built into it.
TEST_F(HelpStars, NoSunIsBuiltIntoASlotWithoutItsModel)
{
    std::vector<SPT_poly_entry> table(SP_POLY_TABLE_SIZE);
    sp_poly_table = table.data();
    hl_help_poly = 3;
    hlst_star_type = 6;
    hlst_create_star_model();
    EXPECT_EQ(table[3].model, nullptr);
    EXPECT_EQ(hl_help_poly, 3u);
}

TEST_F(HelpStars, TheTemperatureRangesReadOpenAtEitherEnd)
{
    struct Case {
        uint32_t row;
        const char *text;
    };
    const Case cases[] = {
        {0, "\n Type O\n\n Spectra            : Blue\n Temperature        : 25000 K >  "},
        {1, "\n Type B\n\n Spectra            : Blue-White\n Temperature        : 11000 K - 25000 K"},
        {6, "\n Type M\n\n Spectra            : Red\n Temperature        : < 3500 K"},
    };
    hlst_create_star_win();
    EXPECT_EQ(hlst_star_colour, 0x9050FFu);
    for (const Case &c : cases) {
        hlst_star_type = c.row;
        hlst_create_star_text();
        EXPECT_STREQ(hl_help_text, c.text) << c.row;
    }
}

// The SHIPS text of a small design: one heavy mount blocked by the other counts as a launcher but
// not as a plasma cannon; weapons and flames have no damage line.
TEST(HelpShips, TheDesignTextListsMountingsByClassAndTheDamageOfItsParts)
{
    SDSHT_ship_design &d = hl_help_ship;
    d = {};
    std::snprintf(d.name, sizeof d.name, "Kestrel");
    d.max_velocity = 250.0f, d.max_acceleration = 2.5f, d.max_deceleration = 1.0f;
    d.max_rotation = 7;
    d.cargo_capacity = 40;
    d.radius = 200.0f;
    for (SDSHT_weapon_pos &w : d.weapons)
        w.kind = SDSH_NONE16;
    d.weapons[0].kind = 22, d.weapons[0].pos[2] = 10.0f;
    d.weapons[1].kind = 22, d.weapons[1].pos[1] = 1.0f, d.weapons[1].pos[2] = 20.0f;
    d.weapons[2].kind = 0, d.weapons[3].kind = 0, d.weapons[4].kind = 14;
    const uint32_t types[5] = {4, 6, 121, 140, 200};
    for (uint32_t i = 0; i < 5; ++i) {
        d.comps[i].type = types[i];
        d.comps[i].model = SDSH_NO_MODEL;
        d.comps[i].max_damage = 10 * (i + 1);
    }
    d.comp_count = 5;
    hlsh_create_ship_text();
    const std::string expect =
        "\n Kestrel\n"
        "\n Max Velocity             : 250.000000\n Acceleration Rate        : 2.500000"
        "\n Deceleration Rate        : 1.000000\n Rate of Turn             : 21.0 Degrees/second"
        "\n Cargo Capacity           : 40 Tons\n Surface Area to Shield   : 125663 Square Feet"
        "\n Minimum Shield Units     : 12.566371 \n"
        "\n Length                   : 0 Feet\n Width                    : 0 Feet\n Height                   : 0 Feet\n"
        "\n WEAPON MOUNTINGS  \n Class 3 Plasma Cannon    : 1\n Class 1 Gun Mounting     : 2"
        "\n Class 5 Turret Mounting  : 1\n Class 3 Missile Launcher : 2\n"
        "\n COMPONENT DAMAGE RATING  \n Fuselage                 : 10\n Cockpit                  : 20"
        "\n                          : 50";
    EXPECT_EQ(std::string(hl_help_text), expect);
    d.ship_type = 255; // no design loaded: no text
    hlsh_create_ship_text();
    EXPECT_STREQ(hl_help_text, "");
}
