// MUSIC OPTIONS: the tracks of the "midi" folder with their volume, duration and themes, the
// track playing, PLAY, STOP, mute and SAVE.
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/clock.h"
#include "base/settings.h"
#include "platform/platform_sound.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

// Index of the track whose edits are stored; the callback takes the list's row only when it is
// below the track count, so this stays a valid index while tracks exist.
uint32_t op_music_sel = 0;
// The edit values that the sliders and check boxes write through their d pointers; the callback
// compares them with the selected track, and each op_music_theme entry is 0 or 1 for one theme
// bit.
int32_t op_music_volume = 0;
uint32_t op_music_duration = 0;
uint32_t op_music_theme[OP_MUSIC_THEMES] = {};
WNT_list_item op_music_rows[MX_MAX_TRACKS] = {};
char op_music_time_text[WN_LABEL_SIZE] = {};

namespace {

// Every caller treats a zero result as "nothing to show or edit", so a null mx_tracks and an empty
// folder are handled alike; the clamp keeps indices inside op_music_rows.
uint32_t op_music_tracks()
{
    if (!mx_tracks)
        return 0;
    return mx_track_count < static_cast<uint32_t>(MX_MAX_TRACKS) ? mx_track_count : MX_MAX_TRACKS;
}

// Bit i is set for each nonzero op_music_theme[i]; for example, with intro and space checked the
// mask is 1 | 4 = 5.
uint32_t op_music_theme_mask()
{
    uint32_t mask = 0;
    for (int i = 0; i < OP_MUSIC_THEMES; ++i)
        if (op_music_theme[i])
            mask |= 1u << i;
    return mask;
}

// The edit values from a track: nothing is written back on a change of selection.
void op_music_load_edit(uint32_t track)
{
    // The caller must pass a track below op_music_tracks().
    const MXT_music_track &t = mx_tracks[track];
    op_music_volume = t.volume;
    op_music_duration = t.duration;
    for (int i = 0; i < OP_MUSIC_THEMES; ++i)
        op_music_theme[i] = (t.themes >> i) & 1u;
}

void op_music_label(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y)
{
    wnut_gadget(b, index, WN_LABEL, label, x, y, op_music_win_cb).alignment = 0;
}

} // namespace

/*
==================
op_build_music_list
==================
*/
void op_build_music_list()
{
    const uint32_t tracks = op_music_tracks();
    // Indexed by one theme bit of the track: the second entry is used when the bit is set.
    static const char *const marks[2] = {"  \x08", "X \x08"};
    for (uint32_t i = 0; i < tracks; ++i) {
        const MXT_music_track &t = mx_tracks[i];
        char row[WN_LABEL_SIZE * 2];
        // Name cut to 20 columns and volume and duration padded, so each row lines up under the
        // header label set up in the init function.
        int n = std::snprintf(row, sizeof row, "%-20.20s   %-5d    %-4d     \x08", t.name, static_cast<int>(t.volume),
                              static_cast<int>(t.duration));
        // The loop stops once snprintf reports a negative result or a length reaching the buffer,
        // so row + n never points past the row.
        for (int k = 0; k < OP_MUSIC_THEMES && n > 0 && static_cast<size_t>(n) < sizeof row; ++k)
            n += std::snprintf(row + n, sizeof row - static_cast<size_t>(n), "%s", marks[(t.themes >> k) & 1u]);
        wn_set_label(op_music_rows[i].text, "%s", row);
        op_music_rows[i].id = i;
    }
}

/*
==================
op_init_music_window
==================
*/
void op_init_music_window()
{
    const uint32_t tracks = op_music_tracks();
    // Every init starts on the first track.
    op_music_sel = 0;
    op_build_music_list();
    // mx_tracks[0] is read only when a track exists.
    if (tracks)
        op_music_load_edit(0);
    WNT_window &w = *op_music_win;
    wnut_frame(w, "MUSIC OPTIONS", 20, 20, 600, 470, 80, 50, 600, 470);
    w.close_icon = 1;
    w.hidden = 1;
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 540, 420, 100, 40);
    wnut_free_gadgets(b);
    // With no tracks only the message is built; the other functions return early on a zero count,
    // so gadgets 10 to 46 are never touched.
    if (!tracks) {
        op_music_label(b, 11, "NO MIDI FILES FOUND IN THE 'MIDI' DIRECTORY", 8, 8);
        return;
    }
    b.g.content_width = 540, b.g.content_height = 410;
    WNT_gadget &list = wnut_gadget(b, 10, WN_LIST, "   ", 10, 20, op_music_win_cb);
    list.alignment = 0;
    list.width = 70;
    // At most 10 rows show at once; b.u holds the row count and c.u the selected row, which the
    // callback reads back from gadget 10.
    list.height = static_cast<int32_t>(tracks < 10 ? tracks : 10);
    list.a.i = 0;
    list.b.u = tracks;
    list.c.u = op_music_sel;
    list.d = op_music_rows;
    op_music_label(b, 11, "MIDI FILES             VOLUME   DURATION  IN BT SP LP BP AS DK", 8, 8);
    op_music_label(b, 20, "SELECTED FILE     : ", 10, 152);
    op_music_label(b, 21, mx_tracks[0].name, 150, 152);
    struct Slider {
        int index;
        const char *label;
        int32_t y, low, high;
        void *value;
    };
    // Volume runs from -4500 to 4500 and duration from 10 to 2000, in steps of 1.
    for (const Slider &s : {Slider{22, "Volume", 180, -4500, 4500, &op_music_volume},
                            Slider{23, "Duration", 220, 10, 2000, &op_music_duration}}) {
        WNT_gadget &g = wnut_gadget(b, s.index, WN_SLIDER_INT, s.label, 200, s.y, op_music_win_cb);
        g.alignment = 0;
        g.width = 250;
        g.a.i = s.low, g.b.i = s.high, g.c.i = 1;
        g.d = s.value;
    }
    struct Button {
        int index;
        const char *label;
        int32_t x, y;
    };
    for (const Button &k : {Button{24, "PLAY", 20, 180}, Button{25, "STOP", 20, 220}, Button{26, "SAVE", 200, 260}}) {
        WNT_gadget &g = wnut_gadget(b, k.index, WN_PRESS_BUTTON, k.label, k.x, k.y, op_music_win_cb);
        g.alignment = 0;
        g.width = 100;
    }
    // Mute writes mx_music_off directly; the callback does nothing with it.
    WNT_gadget &mute = wnut_gadget(b, 27, WN_CHECK_BOX, "MUTE  ", 340, 260, op_music_win_cb);
    mute.alignment = 0;
    mute.d = &mx_music_off;
    op_music_label(b, 28, "CURRENTLY PLAYING : ", 10, 140);
    // Gadgets 29 and 30 are rewritten by op_update_music_playing.
    op_music_label(b, 29, "None", 150, 140);
    op_music_label(b, 30, "", 320, 140);
    // The barren and life planet boxes stand in each other's places.
    struct Theme {
        int index;
        const char *label;
        int32_t y;
        int bit;
    };
    // The check box's bit, not its gadget index, picks the op_music_theme entry, and the bits
    // follow the header's column order IN BT SP LP BP AS DK.
    const Theme themes[OP_MUSIC_THEMES] = {
        {40, "INTRO THEME        ", 260, 0}, {41, "BATTLE THEME       ", 280, 1},
        {42, "SPACE THEME        ", 300, 2}, {44, "LIFE PLANET THEME  ", 320, 3},
        {43, "BARREN PLANET THEME", 340, 4}, {45, "ASTEROID THEME     ", 360, 5},
        {46, "DOCK THEME         ", 380, 6},
    };
    for (const Theme &t : themes) {
        WNT_gadget &g = wnut_gadget(b, t.index, WN_CHECK_BOX, t.label, 20, t.y, op_music_win_cb);
        g.alignment = 0;
        g.d = &op_music_theme[t.bit];
    }
}

/*
==================
op_update_music_playing
==================
*/
void op_update_music_playing()
{
    if (!op_music_win || op_music_tracks() == 0)
        return;
    WNT_pane_body &b = op_music_win->panes[0].body;
    const int32_t playing = mx_current_track;
    // A negative or out-of-range current track shows "None" and clears the time text.
    if (playing < 0 || static_cast<uint32_t>(playing) >= op_music_tracks()) {
        wn_set_label(b.gadgets[29].label, "%s", "None");
        op_music_time_text[0] = '\0';
    } else {
        wn_set_label(b.gadgets[29].label, "%s", mx_tracks[playing].name);
        // Seconds since the track started; for example, game_seconds 130 and mx_track_start 100
        // give "30 seconds".
        std::snprintf(op_music_time_text, sizeof op_music_time_text, "%d seconds",
                      static_cast<int>(game_seconds - mx_track_start));
    }
    wn_set_label(b.gadgets[30].label, "%s", op_music_time_text);
}

/*
==================
op_music_win_cb

A change of selection only loads the edit values; edits are stored into the track that stays
selected. A selection past the tracks is never taken.
==================
*/
void op_music_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane;
    const uint32_t tracks = op_music_tracks();
    if (!op_music_win || tracks == 0)
        return;
    WNT_pane_body &b = op_music_win->panes[0].body;
    const uint32_t previous = op_music_sel;
    // An out-of-range row is ignored and the previous selection kept.
    if (b.gadgets[10].c.u < tracks)
        op_music_sel = b.gadgets[10].c.u;
    const uint32_t mask = op_music_theme_mask();
    switch (gadget) {
    case 24: mx_play_music_fx(static_cast<int>(op_music_sel)); break;
    case 25: mx_stop_music_fx(); break;
    // The save runs before this call's edits are compared and stored below.
    case 26: op_report_save(mx_save_music_fx()); break;
    default: break;
    }
    MXT_music_track &t = mx_tracks[op_music_sel];
    // On a new selection the new track's values replace the edit variables and nothing is written,
    // so the old slider values never reach the new track; for example, moving from row 0 to row 2
    // loads track 2's volume.
    if (op_music_sel != previous) {
        op_music_load_edit(op_music_sel);
        op_music_label(b, 21, t.name, 150, 152);
        return;
    }
    bool changed = false;
    if (t.volume != op_music_volume) {
        t.volume = op_music_volume;
        // A volume change is also applied to the music at once.
        mx_set_music_fx_volume(op_music_volume);
        changed = true;
    }
    if (t.duration != op_music_duration) {
        t.duration = op_music_duration;
        changed = true;
    }
    if (t.themes != mask) {
        t.themes = mask;
        changed = true;
    }
    // Rows are rebuilt only after a stored change, so the list shows the new values.
    if (changed)
        op_build_music_list();
}
