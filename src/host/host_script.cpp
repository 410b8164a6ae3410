// Scripted input for tests: keys, mouse motion and wheel notches replayed by frame into the devices,
// and the game's own test verbs, handed to the game by frame as commands.
#include "host/host.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The kinds of line a script holds. SCRIPT_COMMAND stands for every game verb; the words of those
// verbs are kept in ScriptState::commands.
enum ScriptVerb { SCRIPT_KEY, SCRIPT_MOUSE, SCRIPT_WHEEL, SCRIPT_COMMAND };

struct ScriptEvent {
    uint32_t frame;
    ScriptVerb verb;
    int32_t a, b, c; // key: code, down; mouse: dx, dy, buttons; wheel: notches; command: its index
};

// At most ten words on a line: the frame, the verb and up to eight values, matching
// HOST_SCRIPT_ARGS_MAX for game verbs. An eleventh word refuses the line.
constexpr int SCRIPT_WORDS_MAX = 10;

// Bytes kept of one line, its newline and closing NUL included; a longer line is refused whole.
constexpr int SCRIPT_LINE_MAX = 256;
// Bounds on one mouse line's motion and one wheel line's notches. At 1000 notches a line adds at
// most 120000 to the wheel total, well inside int32.
constexpr long SCRIPT_MOTION_MAX = 100000;
constexpr long SCRIPT_WHEEL_MAX = 1000;

// Everything one open script holds; host_script_close resets it all to these defaults. events is
// in frame order because script_parse refuses a line whose frame is below the last accepted one,
// and next marks how far host_script_set_frame has applied it.
struct ScriptState {
    bool active = false;
    std::vector<ScriptEvent> events;
    std::vector<HostScriptCommand> commands; // the game verbs' words, by event index a
    std::vector<int> pending;                // commands due and not yet taken, in script order
    // Index into pending; entries before it were handed out by host_script_next_command and are
    // kept, not erased.
    size_t next_pending = 0;
    size_t next = 0;
    uint8_t keys[256] = {};
    // What the script makes the devices show: 0x80 for a held key or button, and motion summed
    // until it is taken.
    HostDiMouseState mouse = {};
};
ScriptState script;

// Reads a whole word as a base-10 number in [low, high], both ends included. Trailing text
// ("12a"), overflow reported through errno, or an empty or null word refuse it, and *out is
// written only on success.
bool script_int(const char *text, long low, long high, long *out)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// A key by its name from the host's table, or a code 0-255 written in decimal or as 0x00-0xFF.
int script_key(const char *text)
{
    // A name in the host's table wins before any number is tried.
    int code = host_dik_code(text);
    if (code >= 0)
        return code;
    // "0x1F" gives 31; "0x" with no digits is refused.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (!text[2])
            return -1;
        char *end = nullptr;
        errno = 0;
        unsigned long value = std::strtoul(text + 2, &end, 16);
        // strtoul would accept a sign and negate the value, so a sign as the first digit is
        // refused here.
        if (errno != 0 || *end != '\0' || value > 0xFF || text[2] == '-' || text[2] == '+')
            return -1;
        return static_cast<int>(value);
    }
    long value;
    // Any other word must be decimal 0-255: "30" is code 30 and "256" is refused.
    return script_int(text, 0, 255, &value) ? static_cast<int>(value) : -1;
}

/*
The game's own verbs. Each checks its words here, so that a bad line is refused when the script is
read, like any other; the game then acts on words it can trust.
*/
struct GameVerb {
    const char *name;
    // Counts of values after the verb, checked before check runs, so a check may read args[0] to
    // args[min_args - 1] without testing count.
    int min_args, max_args;
    const char *(*check)(char **args, int count); // nullptr when the words stand, else why not
};

// Two values, each 0-100000; the parsed numbers are only checked, not kept.
const char *check_pointer(char **args, int)
{
    long value;
    if (!script_int(args[0], 0, 100000, &value) || !script_int(args[1], 0, 100000, &value))
        return "pointer position out of range";
    return nullptr;
}

// One catalogue number, 0-129999.
const char *check_jump(char **args, int)
{
    long value;
    if (!script_int(args[0], 0, 129999, &value))
        return "catalogue number out of range";
    return nullptr;
}

// A finite decimal number, as the offsets of a placed ship are written.
bool script_float(const char *text)
{
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    // strtod also takes "inf" and "nan"; isfinite refuses them, and the bound refuses magnitudes
    // above 1e12, so "1e13" fails.
    double value = std::strtod(text, &end);
    return errno == 0 && *end == '\0' && std::isfinite(value) && std::fabs(value) <= 1e12;
}

// place TYPE PURPOSE DX DY DZ [MODE]. min_args of 5 guarantees the three offsets args[2] to
// args[4] exist.
const char *check_place(char **args, int count)
{
    long value;
    if (!script_int(args[0], 1, 127, &value))
        return "ship type mask out of range";
    if (!script_int(args[1], 1, 20, &value))
        return "ship purpose out of range";
    for (int i = 2; i < 5; ++i)
        if (!script_float(args[i]))
            return "offset is not a number";
    if (count > 5 && !script_int(args[5], 0, 255, &value))
        return "ship mode out of range";
    return nullptr;
}

const char *check_near(char **args, int count)
{
    long value;
    // The first word picks the kind of place; min_args of 2 guarantees args[1] exists.
    if (std::strcmp(args[0], "city") == 0) {
        // near city N K H [PITCH]
        if (!script_int(args[1], 1, 30, &value))
            return "place number out of range";
        if (count < 4)
            return "city needs a planet, a site and a height";
        if (!script_int(args[2], 0, 19, &value))
            return "site number out of range";
        if (!script_float(args[3]))
            return "height is not a number";
        if (count > 4 && !script_int(args[4], 0, 1800, &value))
            return "pitch out of range";
        return nullptr;
    }
    if (std::strcmp(args[0], "ring") == 0) {
        // near ring N [OUT [ABOVE]]
        if (!script_int(args[1], 1, 30, &value))
            return "place number out of range";
        // A distance out must be finite and above zero, so "0" and "-3" are refused.
        if (count > 2 && !(script_float(args[2]) && std::strtod(args[2], nullptr) > 0.0))
            return "distance out is not a number above 0";
        if (count > 3 && !script_float(args[3]))
            return "height is not a number";
        // A ring takes at most four words (ring, N, OUT, ABOVE), even though the verb allows five.
        return count > 4 ? "a ring takes a distance out and a height" : nullptr;
    }
    if (std::strcmp(args[0], "planet") != 0 && std::strcmp(args[0], "station") != 0)
        return "unknown kind of place";
    if (!script_int(args[1], 0, 30, &value))
        return "place number out of range";
    // Only a planet takes a height or more. A station with any word after its number is refused
    // here.
    if (count > 2 && std::strcmp(args[0], "planet") != 0)
        return "height is not a number";
    if (count > 2) {
        // A height in units, or in planet radii with a trailing r ("0.06r").
        char height[64];
        // The height is copied so the trailing r can be cut without touching the line's word.
        // "0.06r" becomes "0.06", while a lone "r" stays and fails as a number.
        std::snprintf(height, sizeof height, "%s", args[2]);
        size_t n = std::strlen(height);
        if (n > 1 && height[n - 1] == 'r')
            height[n - 1] = '\0';
        // n is the copy's length before the cut. A word that filled the buffer may have been cut
        // short by snprintf, so it is refused.
        if (n >= sizeof height - 1 || !script_float(height))
            return "height is not a number";
    }
    if (count > 3 && !script_int(args[3], 0, 3599, &value))
        return "sun angle out of range";
    if (count > 4 && !script_int(args[4], 0, 1800, &value))
        return "pitch out of range";
    return nullptr;
}

const char *check_screen(char **args, int)
{
    long value;
    if (!script_int(args[0], 0, 17, &value))
        return "screen mode out of range";
    return nullptr;
}

const char *check_ship(char **args, int count)
{
    long value;
    // Each ship order fixes its own count of words, the order word included, within the verb's
    // range of 1-7.
    if (std::strcmp(args[0], "select") == 0) {
        if (count != 2 || !script_int(args[1], 0, 129999, &value))
            return "catalogue number out of range";
        return nullptr;
    }
    if (std::strcmp(args[0], "target") == 0) {
        if (count != 2 || (std::strcmp(args[1], "last") != 0 && !script_int(args[1], 0, 499, &value)))
            return "ship index out of range";
        return nullptr;
    }
    if (std::strcmp(args[0], "squadron") == 0) {
        if (count != 3 || !script_int(args[1], 1, 7, &value) ||
            (std::strcmp(args[2], "police") != 0 && std::strcmp(args[2], "navy") != 0))
            return "squadron needs 1-7 ships and police or navy";
        return nullptr;
    }
    if (std::strcmp(args[0], "face") == 0) {
        if (count != 2 || (std::strcmp(args[1], "asteroid") != 0 && std::strcmp(args[1], "fragment") != 0))
            return "face needs asteroid or fragment";
        return nullptr;
    }
    if (std::strcmp(args[0], "dock") == 0) {
        if (count != 2 || !script_int(args[1], 0, 29, &value))
            return "station out of range";
        return nullptr;
    }
    if (std::strcmp(args[0], "city") == 0) {
        if (count != 3 || !script_int(args[1], 1, 30, &value) || !script_int(args[2], 0, 19, &value))
            return "city needs a planet 1-30 and a city 0-19";
        return nullptr;
    }
    if (std::strcmp(args[0], "cash") == 0) {
        if (count != 2 || !script_int(args[1], 0, 2147483647L, &value))
            return "cash out of range";
        return nullptr;
    }
    if (std::strcmp(args[0], "hold") == 0) {
        // Rows per hold section. section is parsed first and the || chain stops at the first
        // failure, so rows is indexed only with 0-4. For example, section 2 allows rows 0-5.
        static const long rows[5] = {18, 20, 6, 20, 7};
        long section;
        if (count != 4 || !script_int(args[1], 0, 4, &section) || !script_int(args[2], 0, rows[section] - 1, &value) ||
            !script_int(args[3], 0, 1000000, &value))
            return "hold needs a section 0-4, a row of it and a count 0-1000000";
        return nullptr;
    }
    if (std::strcmp(args[0], "damage") == 0) {
        if (count != 1)
            return "damage takes no values";
        return nullptr;
    }
    if (std::strcmp(args[0], "crime") == 0) {
        // crime takes six counts, each 0-4294967295, after the order word.
        if (count != 7)
            return "crime wants six offence counts";
        for (int i = 1; i < 7; ++i)
            if (!script_int(args[i], 0, 4294967295L, &value))
                return "offence count out of range";
        return nullptr;
    }
    return "unknown ship order";
}

// contract accept KIND EMPLOYER HIP | contract destroy ID ENTRY ATTACKER
const char *check_contract(char **args, int count)
{
    long value;
    // Both contract orders take exactly three values after the order word.
    if (std::strcmp(args[0], "accept") == 0) {
        if (count != 4 || !script_int(args[1], 0, 6, &value) || !script_int(args[2], 0, 1, &value) ||
            !script_int(args[3], -1, 129999, &value))
            return "contract accept needs a kind 0-6, an employer 0-1 and a catalogue number -1-129999";
        return nullptr;
    }
    if (std::strcmp(args[0], "destroy") == 0) {
        if (count != 4 || !script_int(args[1], 0, 299, &value) || !script_int(args[2], 0, 9, &value) ||
            !script_int(args[3], -1, 0, &value))
            return "contract destroy needs an id 0-299, an entry 0-9 and an attacker 0 or -1";
        return nullptr;
    }
    return "unknown contract order";
}

// The wall clock's seconds since 1970, up to 2^40.
const char *check_clock(char **args, int)
{
    long value;
    if (!script_int(args[0], 0, 1099511627776L, &value))
        return "clock seconds out of range";
    return nullptr;
}

// A station 0-29 and a ship type mask 1-127.
const char *check_forsale(char **args, int)
{
    long value;
    if (!script_int(args[0], 0, 29, &value) || !script_int(args[1], 1, 127, &value))
        return "forsale needs a station 0-29 and a type mask 1-127";
    return nullptr;
}

// load full|jump NAME: a plain file name of the saves folder, never a path out of it.
const char *check_load(char **args, int count)
{
    if (count != 2 || (std::strcmp(args[0], "full") != 0 && std::strcmp(args[0], "jump") != 0))
        return "load needs full or jump and a file name";
    const size_t len = std::strlen(args[1]);
    // A leading dot also refuses "." and "..". Names holding either slash are refused.
    if (len == 0 || len > 31 || args[1][0] == '.' || std::strchr(args[1], '/') || std::strchr(args[1], '\\'))
        return "load file name must be a plain name of at most 31 characters";
    return nullptr;
}

const char *check_aim(char **args, int)
{
    return std::strcmp(args[0], "tree") == 0 || std::strcmp(args[0], "animal") == 0
               ? nullptr
               : "aim needs tree or animal";
}

const char *check_draw(char **args, int)
{
    return std::strcmp(args[0], "on") == 0 || std::strcmp(args[0], "off") == 0
               ? nullptr
               : "draw needs on or off";
}

// The game verbs, matched by name in this order. Each pair of counts bounds the values after the
// verb.
constexpr GameVerb game_verbs[] = {
    {"pointer", 2, 2, check_pointer},
    {"jump", 1, 1, check_jump},
    {"place", 5, 6, check_place},
    {"near", 2, 5, check_near},
    {"screen", 1, 1, check_screen},
    {"ship", 1, 7, check_ship},
    {"clock", 1, 1, check_clock},
    {"contract", 1, 4, check_contract},
    {"forsale", 2, 2, check_forsale},
    {"load", 2, 2, check_load},
    {"aim", 1, 1, check_aim},
    {"draw", 1, 1, check_draw},
};

// A game verb's line into a command; nullptr when it stands, "unknown verb" when no game verb has that name.
const char *script_parse_command(char **words, int count, ScriptEvent *event)
{
    for (const GameVerb &verb : game_verbs) {
        if (std::strcmp(words[1], verb.name) != 0)
            continue;
        // words[0] is the frame and words[1] the verb, so the values start at words[2].
        int args = count - 2;
        if (args < verb.min_args || args > verb.max_args)
            return "wrong number of values for this verb";
        for (int i = 0; i < args; ++i)
            if (std::strlen(words[2 + i]) >= HOST_SCRIPT_WORD_MAX)
                return "value too long";
        if (verb.check) {
            const char *why = verb.check(words + 2, args);
            if (why)
                return why;
        }
        // Each word fits in its slot with its NUL, since all were checked shorter than
        // HOST_SCRIPT_WORD_MAX.
        HostScriptCommand command = {};
        std::snprintf(command.verb, sizeof command.verb, "%s", verb.name);
        command.frame = event->frame;
        command.count = args;
        for (int i = 0; i < args; ++i)
            std::snprintf(command.args[i], sizeof command.args[i], "%s", words[2 + i]);
        *event = {event->frame, SCRIPT_COMMAND, static_cast<int32_t>(script.commands.size()), 0, 0};
        // The event keeps only the command's index. The index is taken from size() before the
        // push, so it names this entry.
        script.commands.push_back(command);
        return nullptr;
    }
    return "unknown verb";
}

// Parses one line into event; nullptr when it stands, else why it was refused.
const char *script_parse(char *line, uint32_t last_frame, ScriptEvent *event)
{
    char *words[SCRIPT_WORDS_MAX];
    int count = 0;
    // strtok cuts the line in place on blanks and line ends; the caller keeps its own copy for
    // reports.
    for (char *word = std::strtok(line, " \t\r\n"); word; word = std::strtok(nullptr, " \t\r\n")) {
        // A word starting with '#' ends the line, even when it follows other words.
        if (word[0] == '#')
            break;
        if (count == SCRIPT_WORDS_MAX)
            return "too many fields";
        words[count++] = word;
    }
    // A blank or comment-only line returns "". The caller skips it without a report and without
    // moving last_frame.
    if (count == 0)
        return "";
    long frame;
    if (!script_int(words[0], 0, 2147483647L, &frame))
        return "bad frame number";
    // Equal frames are allowed; lines with the same frame apply in file order.
    if (static_cast<uint32_t>(frame) < last_frame)
        return "frame before the previous line's";
    // The frame is stored before the verb is checked, but the caller uses it only when the whole
    // line is accepted.
    event->frame = static_cast<uint32_t>(frame);
    if (count < 2)
        return "no verb";
    const char *verb = words[1];
    long x, y, z;
    if (std::strcmp(verb, "key") == 0) {
        if (count != 4)
            return "key wants a key name and down or up";
        int code = script_key(words[2]);
        if (code < 0)
            return "unknown key";
        int down;
        if (std::strcmp(words[3], "down") == 0)
            down = 1;
        else if (std::strcmp(words[3], "up") == 0)
            down = 0;
        else
            return "key state is neither down nor up";
        *event = {event->frame, SCRIPT_KEY, code, down, 0};
        return nullptr;
    }
    if (std::strcmp(verb, "mouse") == 0) {
        if (count != 5)
            return "mouse wants DX DY BUTTONS";
        if (!script_int(words[2], -SCRIPT_MOTION_MAX, SCRIPT_MOTION_MAX, &x) ||
            !script_int(words[3], -SCRIPT_MOTION_MAX, SCRIPT_MOTION_MAX, &y))
            return "mouse motion out of range";
        // Bit 0 is left, bit 1 right, bit 2 middle, as host_script_set_frame applies them.
        if (!script_int(words[4], 0, 7, &z))
            return "mouse buttons not a mask 0-7";
        *event = {event->frame, SCRIPT_MOUSE, static_cast<int32_t>(x), static_cast<int32_t>(y),
                  static_cast<int32_t>(z)};
        return nullptr;
    }
    if (std::strcmp(verb, "wheel") == 0) {
        if (count != 3)
            return "wheel wants N";
        if (!script_int(words[2], -SCRIPT_WHEEL_MAX, SCRIPT_WHEEL_MAX, &x))
            return "wheel notches out of range";
        *event = {event->frame, SCRIPT_WHEEL, static_cast<int32_t>(x), 0, 0};
        return nullptr;
    }
    // Any verb other than key, mouse or wheel is tried as a game verb.
    return script_parse_command(words, count, event);
}

// Motion gathers while nobody reads the mouse; it saturates rather than wraps.
void script_add(int32_t *total, int32_t amount)
{
    // The sum is taken in 64 bits and clamped. For example, 2147483000 + 1000 gives 2147483647.
    // The lower bound is -2147483647.
    int64_t sum = static_cast<int64_t>(*total) + amount;
    if (sum > 2147483647LL)
        sum = 2147483647LL;
    if (sum < -2147483647LL)
        sum = -2147483647LL;
    *total = static_cast<int32_t>(sum);
}

// Reads one line (its LF included when it has one) by bytes into buffer, which keeps at most
// SCRIPT_LINE_MAX - 1 of them; an overlong line is read to its end and flagged. False at the end.
bool script_read_line(FILE *fp, char *buffer, size_t *length, bool *overlong, bool *nul)
{
    *length = 0;
    *overlong = *nul = false;
    int c = EOF;
    bool any = false;
    while ((c = std::fgetc(fp)) != EOF) {
        any = true;
        // With SCRIPT_LINE_MAX 256, at most 255 bytes are kept. Later bytes are dropped but still
        // read, so the next call starts on the next line.
        if (*length + 1 < SCRIPT_LINE_MAX)
            buffer[(*length)++] = static_cast<char>(c);
        else
            *overlong = true;
        // A NUL is only flagged, since string functions would stop at it and see a shorter line.
        if (c == '\0')
            *nul = true;
        if (c == '\n')
            break;
    }
    // *length is at most 255 here, so the terminator stays inside the buffer.
    buffer[*length] = '\0';
    // False only when no byte was read, so a last line without LF still counts.
    return any;
}

} // namespace

int host_script_open(const char *path, void (*report)(int line, const char *text, const char *why))
{
    // Opening a script discards any earlier one, applied or not.
    host_script_close();
    FILE *fp = std::fopen(path, "r");
    if (!fp)
        return 1;
    char buffer[SCRIPT_LINE_MAX];
    int line_number = 0;
    uint32_t last_frame = 0;
    size_t length = 0;
    bool overlong = false, nul = false;
    // line_number counts refused and blank lines too, so reports name the file's own line numbers.
    while (script_read_line(fp, buffer, &length, &overlong, &nul)) {
        ++line_number;
        // A line is measured by the bytes read: a NUL inside it does not make it look unfinished.
        if (overlong || nul) {
            if (report)
                report(line_number, buffer, overlong ? "line too long" : "line holds a NUL byte");
            continue;
        }
        char text[SCRIPT_LINE_MAX];
        // The copy is taken before parsing because strtok writes NULs into buffer. The copy also
        // drops its line end for the report.
        std::snprintf(text, sizeof text, "%s", buffer);
        text[std::strcspn(text, "\r\n")] = '\0';
        ScriptEvent event = {};
        const char *why = script_parse(buffer, last_frame, &event);
        // A refused line leaves last_frame as it was, so later lines are measured against the last
        // accepted one.
        if (!why) {
            script.events.push_back(event);
            last_frame = event.frame;
        } else if (*why && report) {
            report(line_number, text, why);
        }
    }
    std::fclose(fp);
    // The script stands even when every line was refused. Then no event comes, and keys and
    // buttons stay up.
    script.active = true;
    return 0;
}

int host_script_active()
{
    return script.active;
}

void host_script_close()
{
    // Clears the events, commands and held state, and sets active back to false.
    script = ScriptState{};
}

void host_script_set_frame(uint32_t frame)
{
    // Events are in frame order, so each call applies the run whose frames have come. A frame
    // lower than an earlier call's applies nothing and undoes nothing.
    while (script.next < script.events.size() && script.events[script.next].frame <= frame) {
        const ScriptEvent &e = script.events[script.next++];
        switch (e.verb) {
        case SCRIPT_KEY:
            // script_key gives only codes 0-255, so the index stays inside keys.
            script.keys[e.a] = e.b ? 0x80 : 0;
            break;
        case SCRIPT_MOUSE:
            script_add(&script.mouse.x, e.a);
            script_add(&script.mouse.y, e.b);
            // Each mouse line sets all three buttons from its mask, so mask 0 releases them all
            // and mask 5 holds left and middle. buttons[3] is never set.
            for (int i = 0; i < 3; ++i)
                script.mouse.buttons[i] = (e.c >> i) & 1 ? 0x80 : 0;
            break;
        case SCRIPT_WHEEL:
            // Notches count 120 each, as the wheel reports them: 3 notches add 360.
            script_add(&script.mouse.z, e.a * 120);
            break;
        case SCRIPT_COMMAND:
            // Only the command's index is queued; its words are looked up when it is taken.
            script.pending.push_back(e.a);
            break;
        }
    }
}

void host_script_keys(uint8_t keys[256])
{
    // The caller's array must hold 256 bytes.
    std::memcpy(keys, script.keys, 256);
}

void host_script_take_mouse(HostDiMouseState *state)
{
    *state = script.mouse;
    // Buttons stay held across takes; only the motion totals are cleared.
    script.mouse.x = script.mouse.y = script.mouse.z = 0;
}

int host_script_next_command(HostScriptCommand *command)
{
    // Each due command is handed out once, in script order.
    if (script.next_pending >= script.pending.size())
        return 0;
    *command = script.commands[static_cast<size_t>(script.pending[script.next_pending++])];
    return 1;
}
