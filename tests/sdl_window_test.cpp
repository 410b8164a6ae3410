// Three window sets drawn by the sdl display under Xvfb and driven by a scripted mouse: a messages
// window, a window with one gadget of every kind and a menubar, plus darkened windows over a grey
// picture. Checked by the `windows` dump lines and by the pixels of the frames.
#include "sdl_fixture.h"

#include "base/clock.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr uint32_t GREY = 0x808080; // the picture behind the windows

// The windows of the scene; the records are large, so they live on the heap.
struct Scene {
    // The menubar, the messages window, the gadget window, the two darkened windows, the windows
    // that CONTACTS' three items open and the windows that SPACECRAFT DETAILS' four items open.
    WNT_window bar, messages, gadgets, dark, tinted, contacts[3], extra[4];
};
// Free functions such as messages_cb and build_menubar reach the scene through this pointer. SetUp
// points it at the fixture's scene_ before build_scene runs, and TearDown sets it back to null.
Scene *scene = nullptr;
// This is the window set that run_frame hands to input and drawing. build_scene fills 12 of its 16
// slots and links them to each other in the same order.
WNT_window *set[16];
size_t set_count = 0;

// Forwards the pane and gadget indices to msg_win_cb for the scene's messages window. It is
// registered as that window's callback in build_scene.
void messages_cb(uint32_t pane, uint32_t gadget)
{
    msg_win_cb(&scene->messages, pane, gadget);
}

// The values the gadgets show and edit.
float spin_f = 2.5f, slider_f = 0.25f, gauge_f = 40.0f;
// The gadgets point at these values through their d fields, so the scripted edits land here. Each
// starting value lies inside its gadget's a..b range; for example gauge_s is 40000 in 0..65535.
int32_t spin_i = 500, slider_i = 30, gauge_i = 70;
uint16_t gauge_s = 40000;
uint32_t check = 1, choice_id = 9;
// Nine bytes hold the FIELD gadget's eight columns (ef.width = 8) plus the terminator.
char field[9] = "EDIT";
char box_text[31] = "A TEXT BOX OF TEN COLUMNS";
char pane_text[200] = "A TEXT PANE\nWITH THREE\nLINES";
// The edit pane's text. Its capacity is sizeof edit_text - 1 = 199, which keeps the terminator's
// byte. The scripted Z key must leave a 'z' in it by the end of the test.
char edit_text[200] = "AN EDIT PANE\nTYPE HERE";
WNT_list_item entries[5] = {{"ALPHA", 1}, {"BETA", 2}, {"GAMMA", 3}, {"DELTA", 4}, {"EPSILON", 5}};
// choice_id 9 equals the value of the NINE entry. The choice gadget gets its count of 3 in a.u.
WNT_list_item choices[3] = {{"FIVE", 5}, {"NINE", 9}, {"TWELVE", 12}};

// Ignores the buffer and the last argument, and fills the gadget's rectangle with one colour.
void owner_draw(uint8_t *, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t)
{
    wnut_fill_area(x, y, w, h, 0x206040);
}

// The size bounds depend on the asked size. A 200 x 150 window may grow to 240 x 350 and shrink to
// 50 x 50. The icon goes at the window's own x, on row 1000.
void build_window(WNT_window &w, const char *title, int x, int y, int width, int height)
{
    wn_init_window(&w);
    wn_set_label(w.title, "%s", title);
    w.x = x, w.y = y, w.width = width, w.height = height;
    w.min_width = w.min_height = 50;
    w.max_width = width + 40, w.max_height = height + 200;
    w.icon_x = x, w.icon_y = 1000;
    w.active_pane = w.active_gadget = -1;
}

// Resets the slot through wn_init_gadget, then overrides position, kind, callback and the a, b and
// c fields. This way callers set only what their gadget kind reads. The function returns a
// reference into the pane's array, so the caller keeps filling in the same slot.
WNT_gadget &add_gadget(WNT_pane &p, int index, uint8_t kind, int x, int y, const char *label)
{
    WNT_gadget &g = p.body.gadgets[index];
    wn_init_gadget(&g);
    g.kind = kind;
    g.alignment = 0;
    g.x = x, g.y = y;
    g.callback = nullptr;
    g.bar_colour = &in_window_settings.frame_colour; // the initialisers leave it to the builder
    g.a.u = g.b.u = 0;
    g.c.id = nullptr;
    wn_set_label(g.label, "%s", label);
    return g;
}

// Builds the gadget window at (40, 700), 820 x 300, with three panes. Pane 0 holds the gadgets,
// and its 900 x 420 content is larger than the 480 x 240 area it shows. Pane 1 holds the
// three-line text, and pane 2 is the edit pane.
void build_gadgets(WNT_window &w)
{
    build_window(w, "EVERY GADGET", 40, 700, 820, 300);
    w.close_icon = 1;
    WNT_pane &p = w.panes[0];
    p.type = WN_PANE_BUTTONS;
    p.body.frame_style = 1;
    p.body.fill_colour = &in_window_settings.pane_colour;
    p.body.g = {};
    p.body.g.x = 20, p.body.g.y = 20;
    p.body.g.full_width = 480, p.body.g.full_height = 240;
    p.body.g.content_width = 900, p.body.g.content_height = 420;
    // Every slot is marked unused first, so only the slots filled below (0 to 19) count as
    // gadgets.
    for (WNT_gadget &g : p.body.gadgets)
        g.kind = WN_GADGET_UNUSED;
    add_gadget(p, 0, WN_PUSH_BUTTON, 10, 20, "PUSH");
    add_gadget(p, 1, WN_LABEL, 80, 20, "LABEL");
    add_gadget(p, 2, WN_INACTIVE_BUTTON, 140, 20, "OFF");
    add_gadget(p, 3, WN_PRESS_BUTTON, 200, 20, "PRESS");
    add_gadget(p, 4, WN_TICKED_BOX, 270, 20, "ON");
    add_gadget(p, 5, WN_EMPTY_BOX, 320, 20, "NO");
    WNT_gadget &sf = add_gadget(p, 6, WN_SPIN_FLOAT, 10, 70, "SPIN FLOAT");
    sf.a.f = 0.0f, sf.b.f = 10.0f, sf.c.f = 0.1f, sf.d = &spin_f;
    WNT_gadget &si = add_gadget(p, 7, WN_SPIN_INT, 210, 70, "SPIN INT");
    si.a.i = 0, si.b.i = 1000, si.c.i = 1, si.d = &spin_i;
    WNT_gadget &cb = add_gadget(p, 8, WN_CHECK_BOX, 410, 70, "CHECK");
    cb.d = &check;
    WNT_gadget &lf = add_gadget(p, 9, WN_SLIDER_FLOAT, 10, 120, "SLIDER F");
    lf.a.f = 0.0f, lf.b.f = 1.0f, lf.c.f = 0.1f, lf.d = &slider_f;
    WNT_gadget &li = add_gadget(p, 10, WN_SLIDER_INT, 130, 120, "SLIDER I");
    li.a.i = 0, li.b.i = 100, li.c.i = 1, li.d = &slider_i;
    WNT_gadget &ef = add_gadget(p, 11, WN_EDIT_FIELD, 260, 120, "FIELD");
    ef.width = 8, ef.d = field;
    WNT_gadget &gf = add_gadget(p, 12, WN_GAUGE_FLOAT, 10, 180, "GAUGE F");
    gf.a.f = 0.0f, gf.b.f = 100.0f, gf.d = &gauge_f;
    WNT_gadget &gi = add_gadget(p, 13, WN_GAUGE_INT, 130, 180, "GAUGE I");
    gi.a.i = 0, gi.b.i = 100, gi.d = &gauge_i;
    WNT_gadget &gs = add_gadget(p, 14, WN_GAUGE_SHORT, 250, 180, "GAUGE S");
    gs.a.i = 0, gs.b.i = 65535, gs.d = &gauge_s;
    // b.u is set to 5 to match the five entries in `entries`.
    WNT_gadget &ls = add_gadget(p, 15, WN_LIST, 10, 240, "");
    ls.width = 12, ls.height = 3, ls.b.u = 5, ls.c.u = 1, ls.d = entries;
    WNT_gadget &ob = add_gadget(p, 16, WN_OWNER_BUTTON, 130, 240, "OWNER");
    ob.a.owner_draw = owner_draw;
    // a.i and b.i hold 12 and 14, the slot numbers of the three gauges. The frame's position and
    // size are all given as -1.
    WNT_gadget &gr = add_gadget(p, 17, WN_GROUP_FRAME, -1, -1, "GROUP");
    gr.width = gr.height = -1;
    gr.a.i = 12, gr.b.i = 14;
    // The choice gadget goes through wn_init_choice instead of add_gadget, so its kind and its
    // other defaults come from that initialiser.
    WNT_gadget &ch = p.body.gadgets[18];
    wn_init_choice(&ch);
    ch.x = 230, ch.y = 240;
    ch.callback = nullptr;
    ch.a.u = 3, ch.c.id = &choice_id, ch.d = choices;
    WNT_gadget &tb = add_gadget(p, 19, WN_TEXT_BOX, 340, 240, "TEXT BOX");
    tb.width = 10, tb.height = 3, tb.d = box_text;

    WNT_pane &t = w.panes[1];
    t.type = WN_PANE_TEXT;
    t.body.frame_style = 1;
    t.body.fill_colour = &in_window_settings.pane_colour;
    t.body.g = {};
    t.body.g.x = 540, t.body.g.y = 20;
    t.body.g.full_width = 260, t.body.g.full_height = 110;
    t.body.text = {};
    t.body.text.text = pane_text;
    t.body.text.text_colour = &in_window_settings.text_colour;

    // The script's click at (600, 870) lands here. The window starts at x 40 and y 700, so the
    // pane covers x 580 to 840 and y 850 to 950.
    WNT_pane &e = w.panes[2];
    e.type = WN_PANE_EDIT;
    e.body.frame_style = 1;
    e.body.fill_colour = &in_window_settings.pane_colour;
    e.body.g = {};
    e.body.g.x = 540, e.body.g.y = 150;
    e.body.g.full_width = 260, e.body.g.full_height = 100;
    e.body.text = {};
    e.body.text.text = edit_text;
    e.body.text.text_colour = &in_window_settings.text_colour;
    e.body.text.caret_colour = &in_window_settings.button_colour;
    e.body.text.capacity = sizeof edit_text - 1;
}

// Item numbers run on across the menus: OPTIONS gets item 0, SPACECRAFT DETAILS gets items 1 to 4
// and CONTACTS gets items 5 to 7. first_item records where each menu starts. CONTACTS' items open
// contacts[i], SPACECRAFT DETAILS' items open extra[i], and the OPTIONS item opens no window.
// Because of this, the scene pointer must be set before this runs.
void build_menubar(WNT_window &bar)
{
    wn_init_window(&bar);
    bar.kind = WN_MENUBAR_WINDOW;
    bar.active_pane = bar.active_gadget = -1;
    WNT_pane &p = bar.panes[0];
    p.type = WN_PANE_MENUBAR;
    struct Menu { const char *label; int x, items; };
    const Menu menus[3] = {{"OPTIONS", 20, 1}, {"SPACECRAFT DETAILS", 130, 4}, {"CONTACTS", 310, 3}};
    int item = 0;
    for (int m = 0; m < 3; ++m) {
        WNT_menu &menu = p.bar.menus[m];
        wn_init_menu(&menu);
        wn_set_label(menu.label, "%s", menus[m].label);
        menu.x = menus[m].x;
        menu.first_item = item;
        menu.item_count = static_cast<uint32_t>(menus[m].items);
        for (int i = 0; i < menus[m].items; ++i, ++item) {
            WNT_menu_item &it = p.bar.items[item];
            wn_init_menu_item(&it);
            it.menu = static_cast<uint32_t>(m);
            // This gives labels such as "CONTACTS ITEM 2 ... <B>", where the letter counts up from
            // A within each menu.
            wn_set_label(it.label, "%s ITEM %d          <%c>", menus[m].label, i + 1, 'A' + i);
            if (m == 2)
                it.window = &scene->contacts[i];
            else if (m == 1)
                it.window = &scene->extra[i];
        }
    }
}

class SdlWindows : public SdlDisplayTest {
protected:
    // Links the game's texture folder into the test directory, writes the mouse script, and points
    // the input and dump environment variables at files inside dir_.
    void prepare() override
    {
        const std::string game = DF_GAME_DIR;
        ASSERT_EQ(std::system(("ln -s '" + game + "/textures' textures").c_str()), 0);
        write_script();
        setenv("DEEPFIELD_INPUT", (dir_ + "/input.txt").c_str(), 1);
        setenv("DEEPFIELD_DUMP", (dir_ + "/dump.txt").c_str(), 1);
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SdlDisplayTest::SetUp());
        mkdir_snaps();
        sn_init();
        // If in_input_init fails, the error log is printed as the reason.
        ASSERT_EQ(in_input_init(), 0) << read_file("error_fl.txt"); // the script and the dump too

        // These settings include the darkening of 50 and the fill 0xFEC00000, whose red of 0xC0
        // the frame-3 check works from.
        in_window_settings = {1, 0x60A0CF, 0x0082A0, 0xFE000000, 0xFFFFFF, 0xFFFFFF, 0x800020,
                              0xFFFFFFFF, 50, 0xFEC00000, 2, 2, 0, 1};
        // Loads the font, the window skin and the pointer sheet into their slots. Frame 3 compares
        // the pointer sheet with the screen pixel for pixel.
        bm_read_bmp_file("textures/text7x11s.bmp", true, false, &bm_textures[RNDD_FONT_SLOT]);
        bm_read_bmp_file("textures/text_win.bmp", true, false, &bm_textures[WNUT_SKIN_IMAGE_SLOT]);
        bm_read_bmp_file("textures/mouse_ptr.bmp", true, false, &bm_textures[WN_POINTER_SLOT]);
        wn_init();

        // Light 0 as the scene leaves it: a sun whose colours do not reach unlit materials.
        HostLight sun = {};
        sun.type = HOST_LIGHT_DIRECTIONAL;
        sun.diffuse = sun.specular = {1.0f, 1.0f, 1.0f, 1.0f};
        sun.direction[2] = 1.0f;
        sun.range = 1.0e6f;
        sun.attenuation0 = 1.0f;
        ASSERT_EQ(host_dev_set_light(in_dx.device, 0, &sun), HOST_OK);

        // The scene lives on the heap and is owned by scene_. The global pointer must be set
        // before build_scene, because the menubar's items take addresses inside the scene.
        scene_ = std::make_unique<Scene>();
        scene = scene_.get();
        build_scene();
    }
    // The message windows are forgotten before the scene is dropped, while the windows they refer
    // to still exist.
    void TearDown() override
    {
        host_dump_close();
        di_release_devices();
        sn_release_surface();
        msg_forget_windows();
        scene = nullptr;
        SdlDisplayTest::TearDown();
    }

    static void mkdir_snaps() { ASSERT_EQ(std::system("mkdir -p snaps"), 0); }

    // The mouse as the script drives it, frame by frame.
    void write_script()
    {
        const char *lines[] = {
            "1 pointer 500 500",
            "3 pointer 903 603",           // over the dark window's top-left resize zone
            "5 pointer 320 10",            // CONTACTS
            "5 mouse 0 0 1",
            "7 mouse 0 41 1",              // down to its second item
            "8 mouse 0 0 0",               // released over it
            "10 pointer 930 615",          // the dark window's title
            "11 mouse 0 0 1",
            "12 mouse 100 50 1",
            "13 mouse 0 0 0",
            "15 pointer 1100 950",         // the tinted window's bottom-right corner
            "16 mouse 0 0 1",
            "17 mouse 50 30 1",
            "18 mouse 0 0 0",
            "20 pointer 200 231",          // the second line of the messages list
            "21 mouse 0 0 1",
            "22 mouse 0 0 0",
            "24 pointer 200 618",          // DELETE MESSAGE
            "25 mouse 0 0 1",
            "26 mouse 0 0 0",
            "28 pointer 600 870",          // into the edit pane, then typing
            "29 mouse 0 0 1",
            "30 mouse 0 0 0",
            "31 key DIK_Z down",
            "32 key DIK_Z up",
            "40 wheel 0",
        };
        std::string text;
        for (const char *l : lines)
            text += std::string(l) + "\n";
        FILE *f = std::fopen("input.txt", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }

    // Sets up three messages with the first one selected. It then builds the windows, links them
    // into one chain in the order of `all`, numbers the chain from its first window, and raises
    // the menubar.
    void build_scene()
    {
        msg_init();
        const char *subjects[3] = {"FIRST CONTACT", "SECOND REPORT", "THIRD NOTICE"};
        for (uint32_t i = 0; i < 3; ++i) {
            MSGT_message &m = msg_messages[i];
            std::snprintf(m.subject, sizeof m.subject, "%s", subjects[i]);
            std::snprintf(m.sender, sizeof m.sender, "STATION %u", i);
            std::snprintf(m.text, sizeof m.text, "Message number %u.", i + 1);
            // Giving each message a different minute gives the three messages distinct times.
            m.hour = 10, m.minute = i;
        }
        msg_count = 3, msg_next = 3, msg_selected = 0;
        msg_build_list();
        msg_show_message();

        Scene &s = *scene;
        build_menubar(s.bar);
        msg_init_win(&s.messages, nullptr, nullptr, messages_cb);
        build_gadgets(s.gadgets);
        build_window(s.dark, "DARK", 900, 600, 200, 150);
        build_window(s.tinted, "TINTED", 900, 800, 200, 150);
        s.tinted.fill_colour = &in_window_settings.error_back_colour;
        s.tinted.max_width = 240;
        const char *names[3] = {"CONTACT ONE", "CONTACT TWO", "CONTACT THREE"};
        for (int i = 0; i < 3; ++i) {
            build_window(s.contacts[i], names[i], 950 + 40 * i, 80 + 40 * i, 250, 120);
            s.contacts[i].hidden = 1;
            s.contacts[i].close_icon = 1;
        }
        for (int i = 0; i < 4; ++i) {
            build_window(s.extra[i], "DETAILS", 600 + 20 * i, 60 + 20 * i, 200, 100);
            s.extra[i].hidden = 1;
        }
        WNT_window *all[] = {&s.bar,         &s.messages,    &s.gadgets,    &s.dark,
                             &s.tinted,      &s.contacts[0], &s.contacts[1], &s.contacts[2],
                             &s.extra[0],    &s.extra[1],    &s.extra[2],   &s.extra[3]};
        set_count = 0;
        for (WNT_window *w : all)
            set[set_count++] = w;
        // Each window is linked to its neighbours in both directions. The outer links of the two
        // end windows stay as wn_init_window left them.
        for (size_t i = 0; i + 1 < set_count; ++i) {
            set[i]->next = set[i + 1];
            set[i + 1]->previous = set[i];
        }
        wn_number_windows(set[0]);
        wn_raise_window(&s.bar); // the menubar above all
    }

    // The frame loop's steps that windows take part in: script verbs, the mouse read, window
    // input from the top, the picture, the windows from the bottom and the pointer.
    std::vector<uint32_t> run_frame(uint32_t frame)
    {
        game_frame_count = frame;
        hr_run_script_commands();
        game_old_mouse_x = game_mouse_x, game_old_mouse_y = game_mouse_y;
        hr_take_pointer(&game_mouse_x, &game_mouse_y);
        EXPECT_EQ(di_read_mouse(), 0);
        di_read_keyb();
        game_mouse_x = std::clamp(game_mouse_x + di_mouse_state.x, 1, sc_screen.width - 14);
        game_mouse_y = std::clamp(game_mouse_y + di_mouse_state.y, 1, sc_screen.height - 17);
        // The cursor kind, the hover depth and the dump order are reset every frame before the
        // input pass. That way the check at frame 3 sees that frame's own cursor.
        wn_cursor_kind = WN_POINTER_ARROW;
        wn_hover_z = 0;
        wn_dump_order = 0;
        wn_window_set_input(set, set_count);

        HostObject *dev = in_dx.device;
        EXPECT_EQ(host_dev_begin_scene(dev), HOST_OK);
        HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
        host_dev_set_viewport(dev, &vp);
        host_dev_clear(dev, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, GREY, 1.0f, 0);
        rndd_start_dd();
        rn_view_window.left = 0, rn_view_window.right = sc_screen.width - 1;
        rn_view_window.top = 1, rn_view_window.bottom = sc_screen.height - 1;
        // Only wn_draw_window_set is timed, and the ticks add up in draw_ticks_ for the cost test.
        const uint64_t start = host_perf_counter();
        wn_draw_window_set(set, set_count);
        draw_ticks_ += host_perf_counter() - start;
        // The view window is set back to the full screen after the windows are drawn and before
        // the cursor is drawn.
        rn_view_window.left = 0, rn_view_window.right = sc_screen.width - 1;
        rn_view_window.top = 1, rn_view_window.bottom = sc_screen.height - 1;
        wn_draw_cursor();
        EXPECT_EQ(host_dev_end_scene(dev), HOST_OK);
        const uint32_t w = sc_screen.width, h = sc_screen.height;
        std::vector<uint32_t> picture(static_cast<size_t>(w) * h);
        // The back buffer is read before the flip, so the picture is the frame that was just
        // drawn.
        EXPECT_EQ(host_gfx_read_back_buffer(picture.data(), w, h), 1);
        dd_flip_primary();
        return picture;
    }

    uint32_t at(const std::vector<uint32_t> &px, int x, int y) const
    {
        // The index runs row by row. The top byte is masked off so that plain RGB values such as
        // GREY can be compared.
        return px[static_cast<size_t>(y) * sc_screen.width + x] & 0xFFFFFF;
    }

    // The `windows` lines of one frame, by title.
    std::map<std::string, std::vector<long>> windows_at(uint32_t frame)
    {
        std::map<std::string, std::vector<long>> out;
        std::istringstream in(read_file("dump.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            uint32_t f;
            std::string tag;
            words >> f >> tag;
            if (f != frame || tag != "windows")
                continue;
            std::vector<long> v(9);
            for (long &n : v)
                words >> n;
            std::string rest;
            std::getline(words, rest);
            const size_t q0 = rest.find('"'), q1 = rest.rfind('"');
            out[rest.substr(q0 + 1, q1 - q0 - 1)] = v;
        }
        return out;
    }

    // Writes the screen snapshot. If DF_WINDOW_PICTURES is set, it copies the images there and
    // renames screen0.bmp to the given name. In every case it then deletes the images from snaps.
    void save_snapshot(const char *name)
    {
        sn_screen_snapshot();
        if (const char *folder = std::getenv("DF_WINDOW_PICTURES"))
            std::system(("cp snaps/screen*.bmp '" + std::string(folder) + "/' 2>/dev/null; mv snaps/screen0.bmp '" +
                         std::string(folder) + "/" + name + ".bmp' 2>/dev/null")
                            .c_str());
        std::system("rm -f snaps/*.bmp");
    }

    std::unique_ptr<Scene> scene_;
    uint64_t draw_ticks_ = 0;
};

TEST_F(SdlWindows, ScriptedMouseDrivesThreeWindowSets)
{
    std::vector<uint32_t> px;
    bool pointer_checked = false;
    for (uint32_t f = 0; f <= 34; ++f) {
        px = run_frame(f);
        if (f == 3) {
            save_snapshot("windows_darkened");
            // Darkening 50 halves the grey; the error fill adds (192/256)^2 of full red.
            const uint32_t dark = at(px, 1000, 700), tinted = at(px, 1000, 880);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((dark >> shift) & 255), 64, 1) << std::hex << dark;
            EXPECT_NEAR(static_cast<int>((tinted >> 16) & 255), 64 + 143, 3) << std::hex << tinted;
            EXPECT_NEAR(static_cast<int>(tinted & 255), 64, 1) << std::hex << tinted;
            // Over a top-left resize zone the pointer is the sheet's (32, 0) cell.
            EXPECT_EQ(wn_cursor_kind, 1u);
            const BMT_texture &sheet = bm_textures[WN_POINTER_SLOT];
            const uint32_t *cells = static_cast<const uint32_t *>(sheet.pixels);
            int compared = 0;
            // Compares a 23 x 23 cell of the sheet, starting at column 32, with the screen, with
            // the pointer's hot spot 8 pixels into the cell. Zero texels count as transparent and
            // are skipped. Requiring more than 20 compared texels stops a blank region from
            // passing.
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 23; ++x) {
                    const uint32_t c = cells[y * sheet.width + 32 + x];
                    if (c == 0)
                        continue;
                    EXPECT_EQ(at(px, 903 - 8 + x, 603 - 8 + y), c) << x << "," << y;
                    ++compared;
                }
            EXPECT_GT(compared, 20);
            pointer_checked = true;
        }
        if (f == 6) {
            save_snapshot("windows_menu_open");
            // CONTACTS' drop-down starts below the bar at row 25.
            EXPECT_EQ(at(px, 314, 24), GREY);
            EXPECT_NE(at(px, 314, 25), GREY);
        }
        if (f == 8) {
            const auto w = windows_at(8);
            ASSERT_TRUE(w.count("CONTACT TWO"));
            EXPECT_EQ(w.at("CONTACT TWO")[7], 0) << "shown";
            EXPECT_EQ(w.at("CONTACT ONE")[7], 1);
            // Finds the highest [6] among the shown windows whose [1] is 0. Only the window just
            // opened should reach it.
            long highest = 0;
            for (const auto &[title, v] : w)
                if (v[1] == 0 && v[7] == 0)
                    highest = std::max(highest, v[6]);
            EXPECT_EQ(w.at("CONTACT TWO")[6], highest) << "raised";
        }
        if (f == 22) {
            // The click on the list's second line was released at frame 22, so message 1 is the
            // one selected.
            EXPECT_EQ(msg_selected, 1u);
        }
        if (f == 34)
            save_snapshot("windows_final");
    }
    EXPECT_TRUE(pointer_checked);
    // The drag runs from frame 10 to frame 13. [2] and [3] must move by the scripted 100 and 50.
    const auto before = windows_at(10), moved = windows_at(13);
    EXPECT_EQ(moved.at("DARK")[2], before.at("DARK")[2] + 100);
    EXPECT_EQ(moved.at("DARK")[3], before.at("DARK")[3] + 50);
    const auto resized = windows_at(18);
    // 150 + 30 = 180 stays inside the height bound of 350.
    EXPECT_EQ(resized.at("TINTED")[4], 240); // 250 asked, the bound is 240
    EXPECT_EQ(resized.at("TINTED")[5], 180);
    // The second message was selected, then deleted.
    EXPECT_EQ(msg_count, 2u);
    EXPECT_EQ(std::string(msg_list[0].text).find("SECOND"), std::string::npos);
    EXPECT_EQ(std::string(msg_list[1].text).find("SECOND"), std::string::npos);
    // The Z key typed at frame 31 must show up in the edit pane's text as a lower-case z.
    EXPECT_NE(std::string(edit_text).find('z'), std::string::npos) << edit_text;
    // Nothing written to the error log during the run may contain "Failed".
    const std::string errors = read_file("error_fl.txt");
    EXPECT_EQ(errors.find("Failed"), std::string::npos) << errors;
}

// Seven darkened windows at 1280 x 1024: the window drawing's time per frame and what it costs
// the display, printed for the record.
TEST_F(SdlWindows, SevenDarkenedWindowsCost)
{
    Scene &s = *scene;
    WNT_window *seven[7] = {&s.messages, &s.gadgets, &s.dark, &s.tinted, &s.contacts[0],
                            &s.contacts[1], &s.contacts[2]};
    // Unhides all seven windows so that every frame draws all of them.
    for (WNT_window *w : seven)
        w->hidden = 0;
    // The counters and ticks are cleared, so the figures cover only these 20 frames. The script
    // has no lines at frames 100 to 119.
    host_gfx_stats = {};
    draw_ticks_ = 0;
    const uint32_t frames = 20;
    for (uint32_t f = 100; f < 100 + frames; ++f)
        run_frame(f);
    // Ticks are turned into milliseconds through the counter's frequency, then averaged over the
    // frames.
    const double ms = static_cast<double>(draw_ticks_) * 1000.0 /
                      static_cast<double>(host_perf_frequency()) / frames;
    std::printf("window drawing: %.2f ms a frame; per frame read-backs %.1f, uploads %.1f, rows "
                "uploaded %.0f, row runs %.0f, draws %.1f\n",
                ms, host_gfx_stats.read_backs / double(frames), host_gfx_stats.uploads / double(frames),
                host_gfx_stats.rows_uploaded / double(frames),
                host_gfx_stats.row_runs_uploaded / double(frames), host_gfx_stats.draws / double(frames));
    // More than 7 x 20 = 140 draws means more than one draw per window on each frame.
    EXPECT_GT(host_gfx_stats.draws, frames * 7);
}

} // namespace
