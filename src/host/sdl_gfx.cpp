// The sdl back-end's display: a flip chain in the window's GL context (the window's own back buffer
// where the caller redraws every frame, else two framebuffer objects), the fixed-function GL state
// set from Direct3D-7 render states, and the 2-D image's GL side.
#define GL_GLEXT_PROTOTYPES 1
#include "host/host_draw_switch.h"
#include "host/host_gfx_native.h"
#include "host/host_gl_held.h"
#include "host/host_system.h"
#include "host/host_upload_ring.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

SDL_Window *hostn_sdl_window();
void hostn_window_cover_display(int width, int height);

namespace {

struct GlStage {
    uint32_t state[32];
    HostObject *texture;
};

// A unit's combine set-up: the stage's colour and alpha operations and arguments as sent.
struct GlCombine {
    uint32_t colour_op, colour_arg1, colour_arg2, alpha_op, alpha_arg1, alpha_arg2;
};

// What GL holds of one texture unit beside the cube map (cube_unit).
struct GlUnit {
    HostGlHeld<int> texture_2d; // GL_TEXTURE_2D switched on
    HostGlHeld<GLuint> bound;   // the name bound to GL_TEXTURE_2D
    HostGlHeld<GlCombine> combine;
};

struct GlAlphaFunc {
    GLenum func;
    float ref;
};

struct GlState {
    GLuint fbo[2] = {0, 0};
    GLuint colour[2] = {0, 0};
    GLuint depth = 0;
    int back = 0; // index of the back FBO
    // The back picture is the window's own back buffer, shown by a swap alone, instead of the
    // back FBO copied into the window at every flip. Only after a flip whose caller draws the
    // whole picture anew (the frame loop's): a swap leaves the window's back buffer undefined and
    // its front not readable everywhere, so the former front picture that a plain flip leaves in
    // the back buffer, and the shown picture that the loading box copies, need the FBO pair.
    bool direct = false;
    bool window_stencil = false; // the window's depth buffer carries 8 stencil bits
    uint32_t width = 0, height = 0;
    uint32_t rs[256];
    GlStage stage[8];
    HostMaterial material = {};
    HostLight lights[8] = {};
    float world[16], view[16], proj[16];
    float world1[16]; // the second world matrix of vertex blending, read by the CPU blend only
    bool lights_dirty = true;  // some light on is not in GL as it is now
    bool light_sent[8] = {};   // GL holds the light as set, under the view as it is now
    int max_units = 1;
    std::vector<uint8_t> scratch;
    // While a cube face is the target: its framebuffer, depth and height. A face is drawn upside
    // down so that its memory holds the picture's top row first, as a cube map's faces are read.
    GLuint face_fbo = 0, face_depth = 0;
    uint32_t face_height = 0;
    bool cube_unit[8] = {}; // the unit has the cube map and its reflection texgen switched on

    // What GL holds, so that a draw sends only what changed since the one before: a software GL
    // re-validates its whole pipeline after every state call, needed or not.
    bool rs_sent[256] = {};     // GL holds rs[state] (unknown after a device reset)
    // apply_stages must run before the next draw: dirty after code that may have set GL's
    // texture units itself (what they hold is then unknown), changed after a stage's setter.
    bool stages_dirty = true;
    bool stages_changed = true;
    GlUnit units[8];
    int active_unit = 0;
    // Per texture name: its filters and address modes as set (texture_params), in the low byte,
    // under the epoch they were set in; a new epoch forgets them all.
    std::vector<uint32_t> params_held;
    uint32_t params_epoch = 1;
    HostGlHeld<int> alpha_test_on;
    // Vertex colours as material colours (the GL_COLOR_MATERIAL mode, 0 off) and the white
    // highlight that goes with them (set_colour_material).
    HostGlHeld<GLenum> colour_material;
    bool specular_white = false;
    HostGlHeld<GlAlphaFunc> alpha_func;
    bool stage_keyed[8] = {};   // the unit draws its texture's colour-keyed copy
    bool lighting_on = false;   // GL_LIGHTING as GL holds it (render state 137 is applied per draw)
    bool separate_on = false;   // GL_SEPARATE_SPECULAR_COLOR as GL holds it (chosen per draw)
    bool light_on[8] = {};
    uint32_t proj_serial = 1, modelview_serial = 1; // bumped when what the matrices come from changes
    // The matrices GL holds: the kind of draw they were built for (0 unknown, 1 screen space,
    // 2 3-D), the serial they were built from, and for screen space the viewport and the face.
    int proj_kind = 0, modelview_kind = 0;
    uint32_t proj_built = 0, modelview_built = 0;
    HostViewport ortho_viewport = {};
    bool ortho_face = false;
    bool gl_viewport_known = false;
    GLint gl_viewport[4] = {};
    double gl_depth_range[2] = {};
    // The client arrays GL holds; unknown after anything that may have moved them.
    bool arrays_known = false;
    struct Array {
        bool on;
        GLuint buffer;
        GLint size;
        GLsizei stride;
        const void *pointer;
    } vertex_array = {}, normal_array = {}, colour_array = {}, tex_array[8] = {};
    bool white_current = false;       // the current colour is (1, 1, 1, 1)
    bool zero_normal_current = false; // the current normal is (0, 0, 0)
    std::vector<float> screen_vertices; // a screen-space draw's vertices as GL takes them
    std::vector<uint8_t> blend_vertices; // a blended draw's vertices, moved into eye space
    // DEEPFIELD_GL_RESEND=1: every setter and draw sends all again and an unlock hands GL the
    // whole buffer, whether or not GL holds it, so a run shows what the pictures are without
    // the bookkeeping above (the test of that bookkeeping compares the two).
    bool resend = false;
} gl;

// Forgets what GL is known to hold of the draw set-up, after code that set GL state itself.
void forget_draw_state()
{
    gl.stages_dirty = true;
    gl.proj_kind = gl.modelview_kind = 0;
    gl.arrays_known = false;
    gl.gl_viewport_known = false;
    gl.white_current = gl.zero_normal_current = false;
    gl.colour_material.forget();
}

const float host_identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void colour_argb(uint32_t c, float out[4])
{
    out[0] = ((c >> 16) & 255) / 255.0f;
    out[1] = ((c >> 8) & 255) / 255.0f;
    out[2] = (c & 255) / 255.0f;
    out[3] = ((c >> 24) & 255) / 255.0f;
}

GLenum blend_factor(uint32_t v)
{
    switch (v) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

GLenum compare_func(uint32_t v)
{
    static const GLenum f[] = {GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return v < 9 ? f[v] : GL_LEQUAL;
}

void apply_material()
{
    const HostMaterial &m = gl.material;
    float spec[4] = {m.specular.r, m.specular.g, m.specular.b, m.specular.a};
    if (!gl.rs[29])
        spec[0] = spec[1] = spec[2] = spec[3] = 0.0f; // specular off: no highlight at all
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, spec);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(std::max(m.power, 0.0f), 128.0f));
    gl.specular_white = false;
}

// The lights that are on and not yet in GL as set, under the view: a light that is off is sent
// when it is switched on, as GL places a light by the modelview of the moment it is given.
void apply_lights()
{
    gl.lights_dirty = false;
    bool view_loaded = false;
    for (int i = 0; i < 8; ++i) {
        if (gl.light_sent[i] || !gl.light_on[i])
            continue;
        if (!view_loaded) {
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(gl.view);
            gl.modelview_kind = 0; // it holds the view alone now
            view_loaded = true;
        }
        gl.light_sent[i] = true;
        const HostLight &l = gl.lights[i];
        GLenum id = GL_LIGHT0 + i;
        glLightfv(id, GL_DIFFUSE, &l.diffuse.r);
        glLightfv(id, GL_SPECULAR, &l.specular.r);
        glLightfv(id, GL_AMBIENT, &l.ambient.r);
        if (l.type == HOST_LIGHT_DIRECTIONAL) {
            float p[4] = {-l.direction[0], -l.direction[1], -l.direction[2], 0.0f};
            glLightfv(id, GL_POSITION, p);
            glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        } else {
            float p[4] = {l.position[0], l.position[1], l.position[2], 1.0f};
            glLightfv(id, GL_POSITION, p);
            if (l.type == HOST_LIGHT_SPOT) {
                glLightfv(id, GL_SPOT_DIRECTION, l.direction);
                glLightf(id, GL_SPOT_CUTOFF, std::min(90.0f, l.phi * 0.5f * 57.29578f));
                glLightf(id, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.falloff)));
            } else {
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            }
        }
        glLightf(id, GL_CONSTANT_ATTENUATION, l.attenuation0);
        glLightf(id, GL_LINEAR_ATTENUATION, l.attenuation1);
        glLightf(id, GL_QUADRATIC_ATTENUATION, l.attenuation2);
    }
}

// Every light to be sent again before the next lit draw.
void lights_moved()
{
    std::fill(std::begin(gl.light_sent), std::end(gl.light_sent), false);
    gl.lights_dirty = true;
}

GLenum combine_source(uint32_t arg)
{
    switch (arg & 0xF) {
    case 0: return GL_PRIMARY_COLOR;
    case 1: return GL_PREVIOUS;
    case 2: return GL_TEXTURE;
    case 3: return GL_CONSTANT;
    default: return GL_PRIMARY_COLOR;
    }
}

GLenum combine_operand(uint32_t arg, bool alpha)
{
    bool complement = arg & 0x10;
    if (alpha || (arg & 0x20))
        return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half (colour or alpha) of a stage as a GL_COMBINE set-up.
void set_combine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2)
{
    GLenum mode = GL_MODULATE;
    float scale = 1.0f;
    GLenum s[3] = {combine_source(arg1), combine_source(arg2), GL_PRIMARY_COLOR};
    GLenum o[3] = {combine_operand(arg1, alpha), combine_operand(arg2, alpha), GL_SRC_ALPHA};
    switch (op) {
    case 2: mode = GL_REPLACE; break;
    case 3: mode = GL_REPLACE; s[0] = s[1]; o[0] = o[1]; break;
    case 4: mode = GL_MODULATE; break;
    case 5: mode = GL_MODULATE; scale = 2.0f; break;
    case 6: mode = GL_MODULATE; scale = 4.0f; break;
    case 7: case 11: mode = GL_ADD; break;
    case 8: mode = GL_ADD_SIGNED; break;
    case 9: mode = GL_ADD_SIGNED; scale = 2.0f; break;
    case 10: mode = GL_SUBTRACT; break;
    case 12: mode = GL_INTERPOLATE; s[2] = GL_PRIMARY_COLOR; break;
    case 13: case 15: mode = GL_INTERPOLATE; s[2] = GL_TEXTURE; break;
    case 14: mode = GL_INTERPOLATE; s[2] = GL_CONSTANT; break;
    case 16: mode = GL_INTERPOLATE; s[2] = GL_PREVIOUS; break;
    default: break;
    }
    if (alpha) {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, mode);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, s[0]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, s[1]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, s[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, o[0]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, o[1]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, GL_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, scale);
    } else {
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, mode);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, s[0]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, s[1]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, s[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, o[0]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, o[1]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, scale);
    }
}

// Direct3D's cull mode as GL's winding; a face drawn upside down turns every winding over.
void apply_cull()
{
    uint32_t value = gl.rs[22];
    if (value == 1) {
        glDisable(GL_CULL_FACE);
        return;
    }
    bool ccw = (value == 2) != (gl.face_fbo != 0);
    glEnable(GL_CULL_FACE);
    glFrontFace(ccw ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
}

void cube_unit_off(int u)
{
    if (!gl.cube_unit[u])
        return;
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    gl.cube_unit[u] = false;
}

// The cube map on a unit: reflection vectors from the eye-space normals when the stage asks for
// camera-space reflection coordinates, read through an identity texture matrix.
void cube_unit_on(int u, const GlStage &s)
{
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_CUBE_MAP, s.texture->native);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, s.state[16] == 2 ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, s.state[17] == 2 ? GL_LINEAR : GL_NEAREST);
    bool reflect = (s.state[11] >> 16) == 3;
    for (GLenum c : {GL_S, GL_T, GL_R})
        glTexGeni(c, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    for (GLenum g : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R}) {
        if (reflect)
            glEnable(g);
        else
            glDisable(g);
    }
    if (!gl.cube_unit[u]) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    gl.cube_unit[u] = true;
}

GLint address_mode(uint32_t v)
{
    switch (v) {
    case 2: return GL_MIRRORED_REPEAT;
    case 3: return GL_CLAMP_TO_EDGE;
    case 4: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// The texture's pixels as 32-bit BGRA words; keyed: alpha 0 where the RGB bits equal the key.
const void *texture_words(HostObject *t, bool keyed)
{
    size_t n = static_cast<size_t>(t->width) * t->height;
    gl.scratch.resize(n * 4);
    uint32_t *out = reinterpret_cast<uint32_t *>(gl.scratch.data());
    for (size_t i = 0; i < n; ++i) {
        uint32_t rgb, raw;
        if (t->bpp == 16) {
            uint16_t p;
            std::memcpy(&p, t->pixels.data() + i * 2, 2);
            raw = p;
            uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            rgb = ((r * 255 + 15) / 31) << 16 | ((g * 255 + 31) / 63) << 8 | ((b * 255 + 15) / 31);
            out[i] = 0xFF000000u | rgb;
            if (keyed && raw == (t->key & 0xFFFFu))
                out[i] = rgb;
        } else {
            std::memcpy(&raw, t->pixels.data() + i * 4, 4);
            if (keyed)
                out[i] = (raw & 0xFFFFFFu) == (t->key & 0xFFFFFFu) ? (raw & 0xFFFFFFu)
                                                                  : (raw | 0xFF000000u);
            else
                out[i] = raw;
        }
    }
    return out;
}

void upload_texture(HostObject *t, bool keyed)
{
    GLuint &name = keyed ? t->native_keyed : t->native;
    bool &dirty = keyed ? t->keyed_dirty : t->native_dirty;
    bool fresh = name == 0;
    if (t->cpu_stale && (fresh || dirty))
        hostn_gfx_fetch_texture(t); // the upload reads the CPU pixels
    if (fresh) {
        glGenTextures(1, &name);
        if (name < gl.params_held.size())
            gl.params_held[name] = 0; // a new texture has GL's default parameters
    }
    glBindTexture(GL_TEXTURE_2D, name);
    if (!fresh && !dirty)
        return;
    dirty = false;
    if (t->bpp == 16 && !keyed)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, t->width, t->height, 0, GL_RGB,
                     GL_UNSIGNED_SHORT_5_6_5, t->pixels.data());
    else if (!keyed)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, t->pixels.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, texture_words(t, true));
}

// Vertex colours as the material's `track` colours (0 none) and, with `white_specular`, a white
// highlight. Held across the draws that ask the same: what the vertices overwrote is given back
// (the material sent again) only when a draw asks for less, as a software GL re-validates its
// whole lighting set-up at each material call. Lit draws only: unlit ones do not read it.
void set_colour_material(GLenum track, bool white_specular)
{
    HostGlHeld<GLenum> &held = gl.colour_material;
    if (!held.holds(track) || gl.resend) {
        // Off first: GL takes no material colour that the vertices track.
        if (!held.known || held.value != 0 || gl.resend) {
            glDisable(GL_COLOR_MATERIAL);
            apply_material();
        }
        if (track) {
            glColorMaterial(GL_FRONT_AND_BACK, track);
            glEnable(GL_COLOR_MATERIAL);
        }
        held.send(track);
    }
    if (gl.specular_white && !white_specular)
        apply_material();
    if (white_specular && !gl.specular_white) {
        const float white[4] = {1, 1, 1, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
        gl.specular_white = true;
    }
}

bool colour_lit(const HostColour &c)
{
    return c.r != 0.0f || c.g != 0.0f || c.b != 0.0f;
}

// The highlight is added after the texture only when some enabled light can give one: with no
// highlight both sums are the same picture. Under the software GL the headless runs use, the
// separate sum of a draw whose lights all had a black specular came out white over the texture
// (a zero material specular did not help), which turned the sun (white ambient, a black light at
// the camera) into a flat white disc on the maps and the STAR TYPES page.
void set_colour_control(bool lighting, bool white_specular)
{
    bool separate = false;
    if (lighting && gl.rs[29] && (white_specular || colour_lit(gl.material.specular)))
        for (int i = 0; i < 8 && !separate; ++i)
            separate = gl.light_on[i] && colour_lit(gl.lights[i].specular);
    if (separate == gl.separate_on && !gl.resend)
        return;
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, separate ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    gl.separate_on = separate;
}

// The filters and address modes a unit sets on its 2-D texture, packed: they are held by the
// texture object itself, so the record goes with its GL name.
uint32_t texture_params(const GlStage &s)
{
    return (s.state[16] == 2 ? 1u : 0u) | (s.state[17] == 2 ? 2u : 0u) | (s.state[13] & 7u) << 2 |
           (s.state[14] & 7u) << 5;
}

bool texture_params_held(GLuint name, uint32_t params)
{
    return name < gl.params_held.size() && gl.params_held[name] == (params | gl.params_epoch << 8);
}

void set_texture_params(GLuint name, const GlStage &s)
{
    const uint32_t params = texture_params(s);
    if (texture_params_held(name, params) && !gl.resend)
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.state[16] == 2 ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.state[17] == 2 ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address_mode(s.state[13]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address_mode(s.state[14]));
    if (name >= gl.params_held.size())
        gl.params_held.resize(name + 64u, 0);
    gl.params_held[name] = params | gl.params_epoch << 8;
}

// Forgets what the units and the textures' parameters are known to hold, after code outside the
// stages bound textures, switched units or set parameters itself.
void forget_units()
{
    for (GlUnit &u : gl.units)
        u = GlUnit{};
    ++gl.params_epoch; // every texture's parameters unknown
    gl.alpha_test_on.forget();
    gl.alpha_func.forget();
}

void active_unit(int u)
{
    if (gl.active_unit != u)
        glActiveTexture(GL_TEXTURE0 + u);
    gl.active_unit = u;
}

// A unit's 2-D texture switched on or off, sent only on change.
void unit_texture_2d(int u, bool on)
{
    if (!gl.units[u].texture_2d.send(on ? 1 : 0, gl.resend))
        return;
    active_unit(u);
    if (on)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
}

// The combine set-up of a unit's stage, sent only when GL does not hold it.
void unit_combine(int u, const GlStage &s, bool key_cut_outs)
{
    const GlCombine c = {s.state[1], s.state[2], s.state[3],
                         key_cut_outs ? 4u : (s.state[4] == 1 ? 3u : s.state[4]),
                         key_cut_outs ? 2u : s.state[5], key_cut_outs ? 0u : s.state[6]};
    if (!gl.units[u].combine.send(c, gl.resend))
        return;
    active_unit(u);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    set_combine(false, c.colour_op, c.colour_arg1, c.colour_arg2);
    set_combine(true, c.alpha_op, c.alpha_arg1, c.alpha_arg2);
}

void apply_stages()
{
    if (gl.stages_dirty)
        forget_units();
    gl.active_unit = 0; // code outside the stages leaves unit 0 active
    bool keying = gl.rs[41] || gl.rs[144];
    bool on = true;
    for (int u = 0; u < gl.max_units; ++u) {
        GlStage &s = gl.stage[u];
        GlUnit &held = gl.units[u];
        if (s.state[1] == 1)
            on = false; // a disabled stage ends the cascade
        gl.stage_keyed[u] = false;
        if (!on || !s.texture) {
            unit_texture_2d(u, false);
            if (gl.cube_unit[u]) {
                active_unit(u);
                cube_unit_off(u);
            }
            continue;
        }
        HostObject *t = s.texture;
        if (t->role == HOST_SURF_CUBE_FACE) {
            active_unit(u);
            cube_unit_on(u, s);
            held.texture_2d.send(0); // cube_unit_on switched the 2-D texture off
        } else {
            if (gl.cube_unit[u]) {
                active_unit(u);
                cube_unit_off(u);
            }
            // Under colour keying the keyed copy is drawn, so the texture's own alpha reads opaque.
            gl.stage_keyed[u] = keying && t->has_key;
            const bool keyed = gl.stage_keyed[u];
            const GLuint name = keyed ? t->native_keyed : t->native;
            if (name == 0 || (keyed ? t->keyed_dirty : t->native_dirty) || gl.resend) {
                active_unit(u);
                upload_texture(t, keyed); // binds it last, whatever the fetch before bound
                held.bound.send(keyed ? t->native_keyed : t->native);
            } else if (!held.bound.holds(name)) {
                active_unit(u);
                glBindTexture(GL_TEXTURE_2D, name);
                held.bound.send(name);
            }
            unit_texture_2d(u, true);
            const GLuint bound = held.bound.value;
            if (!texture_params_held(bound, texture_params(s)) || gl.resend) {
                active_unit(u);
                set_texture_params(bound, s);
            }
        }
        unit_combine(u, s, s.state[4] == 1 && u == 0 && keying && t->has_key);
    }
    active_unit(0);
    // Keyed texels are dropped only while colour keying itself is on and unit 0 draws a texture;
    // key blending alone leaves them to the blend.
    bool unit0 = gl.stage[0].texture && gl.stage[0].state[1] != 1;
    const bool key_test = gl.rs[41] && unit0;
    const bool test_on = key_test || gl.rs[15];
    if (gl.alpha_test_on.send(test_on ? 1 : 0, gl.resend)) {
        if (test_on)
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
    }
    if (test_on) {
        const GlAlphaFunc f = key_test ? GlAlphaFunc{GL_GREATER, 0.0f}
                                       : GlAlphaFunc{compare_func(gl.rs[25]), (gl.rs[24] & 255) / 255.0f};
        if (gl.alpha_func.send(f, gl.resend))
            glAlphaFunc(f.func, f.ref);
    }
    gl.stages_dirty = false;
    gl.stages_changed = false;
}

// Whether GL still holds what apply_stages would set: nothing it reads changed and no texture
// it binds has new pixels (a surface's unlock, fill or copy, or a new colour key, marks them).
bool stages_current()
{
    if (gl.stages_dirty || gl.stages_changed)
        return false;
    bool on = true;
    for (int u = 0; u < gl.max_units; ++u) {
        const GlStage &s = gl.stage[u];
        if (s.state[1] == 1)
            on = false;
        if (!on || !s.texture || s.texture->role == HOST_SURF_CUBE_FACE)
            continue;
        const HostObject *t = s.texture;
        const bool keyed = (gl.rs[41] || gl.rs[144]) && t->has_key;
        if (keyed != gl.stage_keyed[u] || (keyed ? t->keyed_dirty : t->native_dirty) ||
            (keyed ? t->native_keyed : t->native) == 0)
            return false;
    }
    return true;
}

// Direct3D's rows run down the target. GL's up: the back buffer flips them by its height; a face,
// itself drawn upside down, keeps them.
int set_gl_viewport(const HostViewport &v)
{
    GLint r[4] = {static_cast<GLint>(v.x),
                  gl.face_fbo ? static_cast<GLint>(v.y)
                              : static_cast<GLint>(gl.height) - static_cast<GLint>(v.y + v.height),
                  static_cast<GLint>(v.width), static_cast<GLint>(v.height)};
    const double depth[2] = {v.min_z, v.max_z};
    if (gl.gl_viewport_known && std::memcmp(r, gl.gl_viewport, sizeof r) == 0 &&
        depth[0] == gl.gl_depth_range[0] && depth[1] == gl.gl_depth_range[1])
        return 0;
    glViewport(r[0], r[1], r[2], r[3]);
    glDepthRange(depth[0], depth[1]);
    std::memcpy(gl.gl_viewport, r, sizeof r);
    gl.gl_depth_range[0] = depth[0];
    gl.gl_depth_range[1] = depth[1];
    gl.gl_viewport_known = true;
    return 1;
}

// The framebuffer holding the back picture: the window's own (0) or the back FBO.
GLuint back_framebuffer()
{
    return gl.direct ? 0 : gl.fbo[gl.back];
}

// Binds the current render target: the back picture, or the cube face drawn into.
void bind_back()
{
    glBindFramebuffer(GL_FRAMEBUFFER, gl.face_fbo ? gl.face_fbo : back_framebuffer());
}

// Copies the colour (and, where asked and both formats agree, the depth) of one framebuffer into
// another, 1:1; framebuffer 0 is the window's back buffer.
void copy_picture(GLuint from, GLuint to, bool depth)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const GLint w = static_cast<GLint>(gl.width), h = static_cast<GLint>(gl.height);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (depth) {
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // Depth formats that differ refuse the copy; the Z buffer then keeps what it held.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    bind_back();
}

} // namespace

int hostn_gfx_modes(uint32_t (*out)[4], int max)
{
    int n = 0;
    int count = SDL_GetNumDisplayModes(0);
    auto add = [&](uint32_t w, uint32_t h, uint32_t bpp) {
        for (int i = 0; i < n; ++i)
            if (out[i][0] == w && out[i][1] == h && out[i][2] == bpp)
                return;
        if (n < max) {
            out[n][0] = w;
            out[n][1] = h;
            out[n][2] = bpp;
            out[n][3] = 0;
            ++n;
        }
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) != 0)
                continue;
            uint32_t bytes = SDL_BYTESPERPIXEL(mode.format);
            uint32_t bpp = bytes == 4 ? 32 : SDL_BITSPERPIXEL(mode.format);
            // Each resolution is also offered at 16 bits, so the 16-bit modes and their pixel writers are
            // there to choose on any screen.
            add(mode.w, mode.h, pass == 0 ? bpp : 16);
        }
    return n;
}

uint32_t hostn_gfx_video_memory()
{
    using QueryFn = int (*)(int, unsigned int *);
    auto query = reinterpret_cast<QueryFn>(
        SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
    unsigned int mb = 0;
    if (!query || !SDL_GL_GetCurrentContext() || !query(0x8187, &mb) || mb == 0)
        mb = 256;
    uint64_t bytes = static_cast<uint64_t>(mb) * 1024u * 1024u;
    return bytes > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(bytes);
}

int hostn_gfx_set_mode(uint32_t width, uint32_t height, uint32_t)
{
    SDL_Window *window = hostn_sdl_window();
    if (!window)
        return 0;
    bool windowed = host_env_int("DEEPFIELD_WINDOWED", 0) != 0;
    if (windowed) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SDL_DisplayMode mode = {};
        mode.w = static_cast<int>(width);
        mode.h = static_cast<int>(height);
        SDL_DisplayMode closest;
        if (SDL_GetClosestDisplayMode(0, &mode, &closest))
            SDL_SetWindowDisplayMode(window, &closest);
        SDL_SetWindowSize(window, width, height);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
            return 0;
        hostn_window_cover_display(static_cast<int>(width), static_cast<int>(height));
    }
    SDL_PumpEvents();
    return 1;
}

void hostn_gfx_device_name(char *name, size_t size)
{
    const char *renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    std::snprintf(name, size, "%.49s", renderer ? renderer : "OpenGL");
}

void hostn_gfx_device_limits(HostDeviceDesc *desc)
{
    GLint max_size = 2048, units = 1, lights = 8;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    desc->min_texture_width = desc->min_texture_height = 1;
    desc->max_texture_width = desc->max_texture_height = static_cast<uint32_t>(max_size);
    desc->max_texture_repeat = static_cast<uint32_t>(max_size);
    desc->max_texture_aspect_ratio = static_cast<uint32_t>(max_size);
    desc->max_blend_stages = static_cast<uint32_t>(std::min(units, 8));
    desc->max_simultaneous_textures = static_cast<uint32_t>(std::min(units, 8));
    desc->max_active_lights = static_cast<uint32_t>(std::min(lights, 8));
    desc->max_vertex_w = 0.0f;
}

int hostn_gfx_create_chain(uint32_t width, uint32_t height)
{
    if (!hostn_sdl_window() || !SDL_GL_GetCurrentContext())
        return 0;
    hostn_gfx_destroy_chain();
    gl.width = width;
    gl.height = height;
    GLint depth_bits = 0, stencil_bits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth_bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                          GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencil_bits);
    while (glGetError() != GL_NO_ERROR) {
    }
    gl.window_stencil = depth_bits == 24 && stencil_bits == 8;
    glGenFramebuffers(2, gl.fbo);
    glGenRenderbuffers(2, gl.colour);
    for (int i = 0; i < 2; ++i) {
        glBindRenderbuffer(GL_RENDERBUFFER, gl.colour[i]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  gl.colour[i]);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return 0;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    gl.back = 1;
    gl.direct = false;
    bind_back();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, width, height);
    forget_draw_state(); // what GL held before the chain was made is not known to hold
    return 1;
}

void hostn_gfx_destroy_chain()
{
    if (!SDL_GL_GetCurrentContext())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (gl.fbo[0]) {
        glDeleteFramebuffers(2, gl.fbo);
        glDeleteRenderbuffers(2, gl.colour);
    }
    gl.fbo[0] = gl.fbo[1] = gl.colour[0] = gl.colour[1] = 0;
    gl.direct = false;
}

// Every Z buffer has at least 24 bits whatever depth was asked for; the surface reports the asked.
uint32_t hostn_gfx_create_depth(uint32_t width, uint32_t height)
{
    if (!SDL_GL_GetCurrentContext())
        return 0;
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The window's own depth format where it has stencil bits beside its 24 of depth: the Z
    // buffer's picture is then copied as it is between the window and the pair.
    glRenderbufferStorage(GL_RENDERBUFFER,
                          gl.window_stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, width,
                          height);
    return depth;
}

void hostn_gfx_attach_depth(uint32_t depth)
{
    gl.depth = depth;
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo[i]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    bind_back();
}

void hostn_gfx_destroy_depth(uint32_t depth)
{
    if (!depth || !SDL_GL_GetCurrentContext())
        return;
    if (depth == gl.depth && gl.direct) {
        // The window's own depth would go on testing: the pair takes the back picture over.
        copy_picture(0, gl.fbo[gl.back], false);
        gl.direct = false;
    }
    if (depth == gl.depth) {
        for (int i = 0; i < 2; ++i)
            if (gl.fbo[i]) {
                glBindFramebuffer(GL_FRAMEBUFFER, gl.fbo[i]);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            }
        gl.depth = 0;
    }
    if (depth == gl.face_depth)
        gl.face_depth = 0;
    GLuint name = depth;
    glDeleteRenderbuffers(1, &name);
    if (gl.fbo[0])
        bind_back();
}

int hostn_gfx_create_cube(HostObject *cube)
{
    if (!SDL_GL_GetCurrentContext())
        return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    for (GLenum i = 0; i < 6; ++i)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, GL_RGBA8, cube->width, cube->height, 0,
                     GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    cube->native = name;
    cube->native_dirty = false;
    gl.stages_dirty = true; // unit 0's cube-map binding moved
    return 1;
}

int hostn_gfx_set_target(HostObject *face)
{
    if (!SDL_GL_GetCurrentContext())
        return 0;
    if (!face) {
        gl.face_fbo = gl.face_depth = 0;
        gl.face_height = 0;
    } else {
        if (!face->cube || !face->cube->native)
            return 0;
        if (!face->native_fbo)
            glGenFramebuffers(1, &face->native_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, face->native_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               GL_TEXTURE_CUBE_MAP_POSITIVE_X + face->face, face->cube->native, 0);
        GLuint depth = face->attached ? face->attached->native : 0;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            bind_back();
            return 0;
        }
        gl.face_fbo = face->native_fbo;
        gl.face_depth = depth;
        gl.face_height = face->height;
    }
    bind_back();
    apply_cull();
    ++gl.proj_serial; // a face turns the projection upside down
    return 1;
}

int hostn_gfx_read_face(HostObject *face, uint32_t *pixels)
{
    if (!SDL_GL_GetCurrentContext() || !face->cube || !face->cube->native)
        return 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, face->cube->native);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face->face, 0, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    gl.stages_dirty = true;
    size_t n = static_cast<size_t>(face->width) * face->height;
    for (size_t i = 0; i < n; ++i)
        pixels[i] &= 0xFFFFFFu;
    return 1;
}

void hostn_gfx_reset_device_state()
{
    // Direct3D 7's defaults: the game's state caches start empty and rely on these.
    std::memset(gl.rs, 0, sizeof gl.rs);
    gl.rs[7] = 0;
    gl.rs[8] = 3;
    gl.rs[9] = 2;
    gl.rs[14] = 1;
    gl.rs[19] = 2;
    gl.rs[20] = 1;
    gl.rs[22] = 3;
    gl.rs[23] = 4;
    gl.rs[25] = 8;
    gl.rs[137] = 1;
    gl.rs[141] = 1;
    gl.rs[142] = 1;
    gl.rs[145] = 1;
    gl.rs[146] = 2;
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    gl.max_units = std::max(1, std::min(units, 8));
    for (int u = 0; u < 8; ++u) {
        GlStage &s = gl.stage[u];
        std::memset(s.state, 0, sizeof s.state);
        s.state[1] = u == 0 ? 4 : 1; // MODULATE, later stages disabled
        s.state[2] = 2;              // TEXTURE
        s.state[3] = 1;              // CURRENT
        s.state[4] = u == 0 ? 2 : 1; // SELECTARG1, later stages disabled
        s.state[5] = 2;
        s.state[6] = 1;
        s.state[13] = s.state[14] = 1; // wrap
        s.state[16] = s.state[17] = 1; // point filtering
        s.texture = nullptr;
    }
    gl.material = HostMaterial{};
    for (auto &l : gl.lights)
        l = HostLight{};
    std::memcpy(gl.world, host_identity, 64);
    std::memcpy(gl.world1, host_identity, 64);
    std::memcpy(gl.view, host_identity, 64);
    std::memcpy(gl.proj, host_identity, 64);
    lights_moved();
    gl.resend = host_env_int("DEEPFIELD_GL_RESEND", 0) != 0;
    std::fill(std::begin(gl.rs_sent), std::end(gl.rs_sent), false);
    std::fill(std::begin(gl.light_on), std::end(gl.light_on), false);
    forget_draw_state();
    ++gl.proj_serial;
    ++gl.modelview_serial;
    gl.lighting_on = true;
    gl.separate_on = false;

    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    apply_cull();
    for (int u = 0; u < gl.max_units; ++u) {
        gl.cube_unit[u] = true;
        glActiveTexture(GL_TEXTURE0 + u);
        cube_unit_off(u);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_NORMALIZE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_LIGHTING);
    float zero[4] = {0, 0, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
    for (int i = 0; i < 8; ++i)
        glDisable(GL_LIGHT0 + i);
    apply_material();
    set_gl_viewport(HostViewport{0, 0, gl.width, gl.height, 0, 1});
}

void hostn_gfx_read_image(const HostRect &r)
{
    uint32_t w = r.right - r.left, h = r.bottom - r.top;
    uint32_t bytes = host_display.bpp == 16 ? 2 : 4;
    gl.scratch.resize(static_cast<size_t>(w) * h * bytes);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_framebuffer());
    GLint gl_y = static_cast<GLint>(gl.height) - r.bottom;
    if (bytes == 2)
        glReadPixels(r.left, gl_y, w, h, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, gl.scratch.data());
    else
        glReadPixels(r.left, gl_y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, gl.scratch.data());
    bind_back();
    for (uint32_t row = 0; row < h; ++row) {
        // GL rows run bottom-up; the image is top-down.
        const uint8_t *src = gl.scratch.data() + static_cast<size_t>(h - 1 - row) * w * bytes;
        uint8_t *dst = host_display.image.data() +
                       (static_cast<size_t>(r.top + row) * host_display.width + r.left) * bytes;
        std::memcpy(dst, src, static_cast<size_t>(w) * bytes);
        if (bytes == 4)
            for (uint32_t x = 0; x < w; ++x)
                dst[x * 4 + 3] = 0;
    }
}

int hostn_gfx_reads_lazily(uint32_t bpp)
{
    // A 5-6-5 image has no spare bits for the blank mark, so at 16 bits a lock reads back.
    return bpp == 32;
}

// A texture holding exactly a rectangle of rows (GL_UNPACK_ROW_LENGTH set by the caller), sampled
// texel for pixel.
static void image_rect_texture(GLuint texture, GLint internal, GLsizei w, GLsizei rows,
                               GLenum format, GLenum type, const void *pixels)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, rows, 0, format, type, pixels);
}

namespace {

// The ring's textures (colour, mask) per slot, in the context they were made in.
struct ImageUploads {
    HostUploadRing ring;
    std::vector<GLuint> names; // two a slot
    SDL_GLContext context = nullptr;
} image_uploads;

// The slot's texture pair for a copy of w x rows, its storage made first where it is too small.
// The texture coordinates of the copy's far corner come back in *s, *t.
const GLuint *image_upload_slot(GLsizei w, GLsizei rows, float *s, float *t)
{
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (image_uploads.context != context) {
        image_uploads.ring.forget();
        image_uploads.names.clear(); // the names went with the old context
        image_uploads.context = context;
    }
    HostUploadSlot slot = image_uploads.ring.take(w, rows, static_cast<int32_t>(gl.width),
                                                  static_cast<int32_t>(gl.height));
    if (image_uploads.names.size() < 2 * static_cast<size_t>(slot.index + 1)) {
        size_t had = image_uploads.names.size();
        image_uploads.names.resize(2 * static_cast<size_t>(slot.index + 1), 0);
        glGenTextures(static_cast<GLsizei>(image_uploads.names.size() - had),
                      image_uploads.names.data() + had);
    }
    const GLuint *pair = image_uploads.names.data() + 2 * slot.index;
    if (slot.grow) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glActiveTexture(GL_TEXTURE1);
        image_rect_texture(pair[1], GL_ALPHA8, slot.width, slot.height, GL_ALPHA, GL_UNSIGNED_BYTE,
                           nullptr);
        glActiveTexture(GL_TEXTURE0);
        image_rect_texture(pair[0], GL_RGBA8, slot.width, slot.height, GL_BGRA,
                           GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(gl.width));
    }
    *s = static_cast<float>(w) / static_cast<float>(slot.width);
    *t = static_cast<float>(rows) / static_cast<float>(slot.height);
    return pair;
}

} // namespace

// Draws the written pixels of a rectangle of the image over the back picture: the image rows on
// unit 0, the mask on unit 1 as alpha, and an alpha test that drops what was not written. The
// game's state is saved around it whole.
void hostn_gfx_draw_image(const HostRect &r)
{
    if (!host_gfx_drawing())
        return;
    const GLint w = r.right - r.left, rows = r.bottom - r.top;
    const size_t bytes = host_display.bpp == 16 ? 2 : 4;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(gl.width));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t *mask = host_display.mask.data() + static_cast<size_t>(r.top) * gl.width + r.left;
    const uint8_t *src = host_display.image.data() +
                         (static_cast<size_t>(r.top) * gl.width + r.left) * bytes;
    const GLenum format = bytes == 2 ? GL_RGB : GL_BGRA;
    const GLenum type = bytes == 2 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_INT_8_8_8_8_REV;
    // Textures that no earlier draw of the frame samples: writing one that is still sampled makes
    // a software GL wait until that draw is rasterised. With batching on they come from the ring
    // and only the rectangle is written; else each copy makes its own.
    GLuint fresh[2] = {0, 0};
    float s1 = 1.0f, t1 = 1.0f;
    if (host_batching()) {
        const GLuint *pair = image_upload_slot(w, rows, &s1, &t1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, pair[1]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, rows, GL_ALPHA, GL_UNSIGNED_BYTE, mask);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pair[0]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, rows, format, type, src);
    } else {
        glGenTextures(2, fresh);
        glActiveTexture(GL_TEXTURE1);
        image_rect_texture(fresh[1], GL_ALPHA8, w, rows, GL_ALPHA, GL_UNSIGNED_BYTE, mask);
        glActiveTexture(GL_TEXTURE0);
        image_rect_texture(fresh[0], GL_RGBA8, w, rows, format, type, src);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The picture's alpha stays GL's: only colour is written, as a 2-D write has no alpha to give.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glViewport(0, 0, static_cast<GLsizei>(gl.width), static_cast<GLsizei>(gl.height));
    glDepthRange(0.0, 1.0);
    for (int u = 0; u < gl.max_units; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_Q);
        glDisable(GL_TEXTURE_CUBE_MAP);
        if (u < 2) {
            glEnable(GL_TEXTURE_2D);
            glMatrixMode(GL_TEXTURE);
            glPushMatrix();
            glLoadIdentity();
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, u == 0 ? GL_TEXTURE : GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1.0f);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, gl.width, gl.height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const float x0 = static_cast<float>(r.left), x1 = static_cast<float>(r.right);
    const float y0 = static_cast<float>(r.top), y1 = static_cast<float>(r.bottom);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    const float corners[4][4] = {
        {x0, y0, 0, 0}, {x1, y0, s1, 0}, {x1, y1, s1, t1}, {x0, y1, 0, t1}};
    for (const auto &c : corners) {
        glMultiTexCoord2f(GL_TEXTURE0, c[2], c[3]);
        glMultiTexCoord2f(GL_TEXTURE1, c[2], c[3]);
        glVertex2f(c[0], c[1]);
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    for (int u = 1; u >= 0; --u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
    }
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
    if (fresh[0])
        glDeleteTextures(2, fresh); // GL keeps them until the draw is done
    forget_draw_state();
}

namespace {

// The colour-keyed copy of a rectangle, made in GL as texture_words makes it on the CPU: the
// colour kept, alpha 0 where the colour is the key, else opaque. The texels are read whole
// (texelFetch) and compared as the 8-bit values they hold.
constexpr const char *gl_key_shader = R"(#version 130
uniform sampler2D picture;
uniform vec3 key;
void main()
{
    vec4 c = texelFetch(picture, ivec2(gl_FragCoord.xy), 0);
    gl_FragColor = vec4(c.rgb, all(equal(floor(c.rgb * 255.0 + 0.5), key)) ? 0.0 : 1.0);
}
)";

GLuint gl_key_program = 0;
SDL_GLContext gl_key_context = nullptr; // the context the program belongs to

GLuint key_program()
{
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (gl_key_context == context)
        return gl_key_program;
    gl_key_context = context;
    gl_key_program = 0;
    GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(shader, 1, &gl_key_shader, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glDeleteShader(shader);
    if (!ok || !linked) {
        glDeleteProgram(program);
        return 0;
    }
    gl_key_program = program;
    return program;
}

// The keyed copy of rectangle r (texture rows) from the plain copy, drawn into it through the
// texture's framebuffer. The game's state is saved around it whole.
void key_rect(HostObject *t, const HostRect &r, GLuint program)
{
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->native_keyed, 0);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, static_cast<GLsizei>(t->width), static_cast<GLsizei>(t->height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t->native);
    // Complete without mipmaps, or texelFetch reads black; a draw sets its own filters again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
    glUniform3f(glGetUniformLocation(program, "key"), static_cast<float>((t->key >> 16) & 255),
                static_cast<float>((t->key >> 8) & 255), static_cast<float>(t->key & 255));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glUseProgram(0);
    glPopAttrib();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->native, 0);
    forget_draw_state();
}

} // namespace

// The copy stays in GL: a read-back of the picture and an upload of the texture each wait for
// the software rasteriser to finish the frame so far. The blit turns GL's bottom-up rows into the
// texture's top-down ones; the alpha a read-back gives (0) is cleared in after it; a keyed copy
// GL holds is made anew over the rectangle.
int hostn_gfx_copy_back_to_texture(HostObject *t, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w,
                                   int32_t h)
{
    if (!SDL_GL_GetCurrentContext() || !gl.fbo[0] || t->role != HOST_SURF_TEXTURE || t->bpp != 32 ||
        host_display.bpp != 32 || t->locked || w <= 0 || h <= 0)
        return 0;
    // Only a texture GL has drawn with: one it never drew (a snapshot's surface) is read by the
    // CPU next, so its copy is the CPU's.
    if (!t->native && !t->native_keyed)
        return 0;
    const bool keyed = t->has_key && t->native_keyed;
    const GLuint program = keyed ? key_program() : 0;
    if (keyed && !program)
        return 0;
    // GL's copies must hold the CPU's latest writes before the rectangle goes in.
    glActiveTexture(GL_TEXTURE0);
    upload_texture(t, false);
    if (keyed)
        upload_texture(t, true);
    gl.stages_dirty = true; // unit 0's binding changed
    if (!t->native_fbo)
        glGenFramebuffers(1, &t->native_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->native_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->native, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        bind_back();
        return 0;
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, back_framebuffer());
    const GLint height = static_cast<GLint>(gl.height);
    glBlitFramebuffer(sx, height - sy, sx + w, height - sy - h, dx, dy, dx + w, dy + h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, t->native_fbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(dx, dy, w, h);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    const HostRect r = {dx, dy, dx + w, dy + h};
    if (keyed)
        key_rect(t, r, program);
    bind_back();
    // Finished here, at the frame's start, where it waits only for the corner just drawn: a
    // software GL asked later to sample a texture still being written drains the whole frame
    // drawn so far first.
    glFinish();
    if (t->cpu_stale)
        t->stale = {std::min(t->stale.left, r.left), std::min(t->stale.top, r.top),
                    std::max(t->stale.right, r.right), std::max(t->stale.bottom, r.bottom)};
    else
        t->stale = r;
    t->cpu_stale = true;
    t->native_dirty = false;
    // A keyed copy GL does not hold yet is made from the CPU pixels, fetched when it is drawn.
    t->keyed_dirty = !keyed;
    return 1;
}

uint64_t hostn_gfx_fetch_texture(HostObject *t)
{
    if (!t->cpu_stale)
        return 0;
    t->cpu_stale = false;
    const HostRect r = t->stale;
    if (!SDL_GL_GetCurrentContext() || !t->native_fbo || !t->native || r.right <= r.left ||
        r.bottom <= r.top)
        return 0;
    // The texture's rows run top-down in GL as in its CPU copy: no flip.
    glBindFramebuffer(GL_FRAMEBUFFER, t->native_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->native, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(t->width));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 t->pixels.data() + static_cast<size_t>(r.top) * t->pitch + static_cast<size_t>(r.left) * 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    bind_back();
    const uint64_t pixels = static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top);
    host_gfx_stats.read_backs++;
    host_gfx_stats.pixels_read_back += pixels;
    return pixels;
}

// The pixels the scenes shade, counted while profiling with DEEPFIELD_PIXELS_SHADED=1 by a
// samples-passed query around each scene. Only on request: with a query open the software GL
// spends about three times as long in some draws, which would falsify every other figure of the
// profile. A result is read at the flip after the one that ended its frame: by then the software
// GL has finished that frame for the swap, so the read does not wait for drawing still queued.
namespace {

struct ShadedQuery {
    GLuint query;
    int pass; // the pass its samples belong to, -1 none
};

struct ShadedCount {
    int usable = -1; // -1 not yet decided, 0 not counted, 1 counted
    GLuint open = 0; // the query of the scene open now
    int pass = -1;   // the pass drawing now (host_gfx_shade_pass)
    std::vector<GLuint> idle;
    std::vector<ShadedQuery> this_frame, last_frame;
} shaded;

bool counting_shaded()
{
    if (shaded.usable < 0) {
        int major = 0, minor = 0;
        const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
        if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2)
            major = minor = 0;
        const bool has_queries = major > 1 || (major == 1 && minor >= 5) ||
                                 SDL_GL_ExtensionSupported("GL_ARB_occlusion_query");
        shaded.usable = host_env_text("DEEPFIELD_PROFILE") != nullptr &&
                                 host_env_int("DEEPFIELD_PIXELS_SHADED", 0) != 0 && has_queries
                             ? 1
                             : 0;
    }
    return shaded.usable == 1;
}

void collect_shaded()
{
    for (const ShadedQuery &q : shaded.last_frame) {
        GLuint samples = 0;
        glGetQueryObjectuiv(q.query, GL_QUERY_RESULT, &samples);
        host_gfx_stats.pixels_shaded += samples;
        host_gfx_stats.pixels_shaded_in[q.pass + 1] += samples;
        shaded.idle.push_back(q.query);
    }
    shaded.last_frame.swap(shaded.this_frame);
    shaded.this_frame.clear();
}

// Opens a query for the scene's samples from now on, counted to the pass drawing now.
void open_shaded()
{
    if (shaded.idle.empty()) {
        GLuint q = 0;
        glGenQueries(1, &q);
        if (!q)
            return;
        shaded.idle.push_back(q);
    }
    shaded.open = shaded.idle.back();
    shaded.idle.pop_back();
    glBeginQuery(GL_SAMPLES_PASSED, shaded.open);
}

void close_shaded()
{
    glEndQuery(GL_SAMPLES_PASSED);
    shaded.this_frame.push_back(ShadedQuery{shaded.open, shaded.pass});
    shaded.open = 0;
}

} // namespace

void hostn_gfx_begin_scene()
{
    if (!SDL_GL_GetCurrentContext() || !host_gfx_drawing() || !counting_shaded() || shaded.open)
        return;
    open_shaded();
}

void hostn_gfx_end_scene()
{
    if (!shaded.open)
        return;
    close_shaded();
    // A long stretch of scenes without a flip (a loading pass) is read at once rather than
    // holding ever more queries.
    if (shaded.this_frame.size() > 1024) {
        collect_shaded();
        collect_shaded();
    }
}

int hostn_gfx_counting_shaded()
{
    if (shaded.usable < 0 && !SDL_GL_GetCurrentContext())
        return -1; // decided with the first context
    return counting_shaded() ? 1 : 0;
}

// Inside a scene the open query is closed at the change of pass and another opened for the new
// one, so each query's samples belong to one pass.
void hostn_gfx_shade_pass(int pass)
{
    if (pass == shaded.pass)
        return;
    if (shaded.open) {
        close_shaded();
        shaded.pass = pass;
        open_shaded();
    }
    shaded.pass = pass;
}

HostnFlipKept hostn_gfx_flip(int discard)
{
    // The flip finishes every draw of the frame, so the next frame's copies may write the
    // upload textures again.
    image_uploads.ring.begin_frame();
    if (shaded.usable == 1 && SDL_GL_GetCurrentContext())
        collect_shaded();
    SDL_Window *window = hostn_sdl_window();
    if (!window || !gl.fbo[0])
        return HOSTN_FLIP_UNKNOWN;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    bool same = dw == static_cast<int>(gl.width) && dh == static_cast<int>(gl.height);
    if (gl.direct) {
        // The window's swap keeps nothing the host could copy: the picture shown until now is
        // gone (a window's front buffer cannot be read back on every GL). A plain flip after
        // drawing here goes back to the pair with the frame it shows in both of its pictures.
        HostnFlipKept kept = HOSTN_FLIP_UNKNOWN;
        if (!discard || !same) {
            if (host_gfx_drawing()) {
                copy_picture(0, gl.fbo[gl.back], gl.depth != 0);
                copy_picture(0, gl.fbo[gl.back ^ 1], false);
                kept = HOSTN_FLIP_SHOWN_PICTURE;
            }
            gl.direct = false;
        }
        if (host_gfx_drawing())
            SDL_GL_SwapWindow(window);
        bind_back();
        return kept;
    }
    if (host_gfx_drawing()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.fbo[gl.back]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, gl.width, gl.height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        SDL_GL_SwapWindow(window);
    }
    gl.back ^= 1;
    // The window's own buffers serve only where they match the chain 1:1 and the game has
    // attached a Z buffer; a mode the window could not take keeps the scaled copy.
    gl.direct = discard && same && gl.depth != 0;
    bind_back();
    return gl.direct || !host_gfx_drawing() ? HOSTN_FLIP_UNKNOWN : HOSTN_FLIP_FORMER_FRONT;
}

// The front picture into the back buffer. Drawing in the window, the host has no front picture
// to copy (see hostn_gfx_flip): the back buffer keeps the frame as drawn so far, the nearest
// picture there is to the one shown.
int hostn_gfx_copy_front_to_back()
{
    if (!gl.fbo[0] || gl.direct || !host_gfx_drawing())
        return 0;
    copy_picture(gl.fbo[gl.back ^ 1], gl.fbo[gl.back], false);
    return 1;
}

void hostn_gfx_clear(const HostRect &r, uint32_t flags, uint32_t colour, float z)
{
    GLbitfield bits = 0;
    if (flags & HOST_CLEAR_TARGET)
        bits |= GL_COLOR_BUFFER_BIT;
    if ((flags & HOST_CLEAR_ZBUFFER) && (gl.face_fbo ? gl.face_depth : gl.depth))
        bits |= GL_DEPTH_BUFFER_BIT;
    if (!bits || !host_gfx_drawing())
        return;
    float c[4];
    colour_argb(colour, c);
    glEnable(GL_SCISSOR_TEST);
    if (gl.face_fbo)
        glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    else
        glScissor(r.left, static_cast<GLint>(gl.height) - r.bottom, r.right - r.left,
                  r.bottom - r.top);
    // GL's clear obeys the write masks; Direct3D's does not.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(z);
    glClear(bits);
    glDepthMask(gl.rs[14] ? GL_TRUE : GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
}

int hostn_gfx_render_state(uint32_t state, uint32_t value)
{
    if (state >= 256)
        return 0;
    // A refused value is never held, so it is refused again below.
    if (gl.rs_sent[state] && gl.rs[state] == value && !gl.resend)
        return HOSTN_STATE_HELD;
    float c[4];
    switch (state) {
    case 7:
        if (value == 2)
            return 0; // no W buffer on this device
        if (value)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        break;
    case 8:
        glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL);
        break;
    case 9:
        glShadeModel(value == 1 ? GL_FLAT : GL_SMOOTH);
        break;
    case 14:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case 15:
    case 24:
    case 25:
        break; // the alpha test: apply_stages sets it, as colour keying decides it too
    case 19:
        glBlendFunc(blend_factor(value), blend_factor(gl.rs[20]));
        break;
    case 20:
        glBlendFunc(blend_factor(gl.rs[19]), blend_factor(value));
        break;
    case 22:
        gl.rs[22] = value;
        apply_cull();
        break;
    case 23:
        glDepthFunc(compare_func(value));
        break;
    case 26:
        if (value)
            glEnable(GL_DITHER);
        else
            glDisable(GL_DITHER);
        break;
    case 27:
        if (value)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        break;
    case 28:
        if (value)
            glEnable(GL_FOG);
        else
            glDisable(GL_FOG);
        break;
    case 29:
        gl.rs[29] = value; // the colour control follows at each lit draw (set_colour_control)
        apply_material();
        break;
    case 34:
        colour_argb(value, c);
        glFogfv(GL_FOG_COLOR, c);
        break;
    case 36:
    case 37: {
        float f; // the value carries a float's bit pattern
        std::memcpy(&f, &value, 4);
        glFogf(state == 36 ? GL_FOG_START : GL_FOG_END, f);
        break;
    }
    case 38: {
        float f;
        std::memcpy(&f, &value, 4);
        glFogf(GL_FOG_DENSITY, f);
        break;
    }
    case 47:
        // Each step of the bias is one step of the depth buffer, plus one pixel's depth slope for
        // any bias: seen at a low angle, a far sea and the sea floor in its plane (drawn through
        // other transforms) differ by more than a step and would show through each other.
        if (value) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -static_cast<float>(value));
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        break;
    case 60:
        colour_argb(value, c);
        for (int u = 0; u < gl.max_units; ++u) {
            glActiveTexture(GL_TEXTURE0 + u);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
        }
        glActiveTexture(GL_TEXTURE0);
        break;
    case 137:
        break; // each draw switches GL's lighting, which screen-space vertices never take
    case 41:
    case 144:
        break; // colour keying: apply_stages reads them
    case 139:
        colour_argb(value, c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        break;
    case 140:
        glFogi(GL_FOG_MODE, value == 1 ? GL_EXP : value == 2 ? GL_EXP2 : GL_LINEAR);
        break;
    case 142:
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, value ? GL_TRUE : GL_FALSE);
        break;
    case 143:
        if (value)
            glEnable(GL_NORMALIZE);
        else
            glDisable(GL_NORMALIZE);
        break;
    case 151:
        // One weight is blended on the CPU at each draw whose vertices carry a weight; GL's
        // fixed-function path has no blending of its own, so more weights are refused.
        if (value > 1)
            return 0;
        break;
    default:
        break;
    }
    gl.rs[state] = value;
    gl.rs_sent[state] = true;
    // The alpha test and colour keying are also set by apply_stages.
    if (state == 15 || state == 24 || state == 25 || state == 41 || state == 144)
        gl.stages_changed = true;
    return 1;
}

int hostn_gfx_stage_state(uint32_t stage, uint32_t type, uint32_t value)
{
    if (type >= 32)
        return 0;
    uint32_t *state = gl.stage[stage].state;
    // The address mode sets both directions' modes.
    const bool same = type == 12 ? state[12] == value && state[13] == value && state[14] == value
                                 : state[type] == value;
    if (same && !gl.resend)
        return 0;
    state[type] = value;
    if (type == 12)
        state[13] = state[14] = value;
    gl.stages_changed = true;
    return 1;
}

int hostn_gfx_set_texture(uint32_t stage, HostObject *texture)
{
    if (gl.stage[stage].texture == texture && !gl.resend)
        return 0;
    gl.stage[stage].texture = texture;
    gl.stages_changed = true;
    return 1;
}

int hostn_gfx_material(const HostMaterial *material)
{
    // GL holds the material outside draws: a draw whose vertex colours change it sets it back.
    if (std::memcmp(&gl.material, material, sizeof *material) == 0 && !gl.resend)
        return 0;
    gl.material = *material;
    apply_material();
    return 1;
}

int hostn_gfx_light(uint32_t index, const HostLight *light)
{
    if (std::memcmp(&gl.lights[index], light, sizeof *light) == 0 && !gl.resend)
        return 0;
    gl.lights[index] = *light;
    gl.light_sent[index] = false;
    gl.lights_dirty = true;
    return 1;
}

int hostn_gfx_light_enable(uint32_t index, int enable)
{
    if (gl.light_on[index] == (enable != 0) && !gl.resend)
        return 0;
    gl.light_on[index] = enable != 0;
    if (enable && !gl.light_sent[index])
        gl.lights_dirty = true;
    if (enable)
        glEnable(GL_LIGHT0 + index);
    else
        glDisable(GL_LIGHT0 + index);
    return 1;
}

int hostn_gfx_viewport(const HostViewport *viewport)
{
    if (gl.resend)
        gl.gl_viewport_known = false;
    return set_gl_viewport(*viewport);
}

int hostn_gfx_transform(uint32_t which, const float m[16])
{
    if (which == HOST_TRANSFORM_WORLD1) {
        if (std::memcmp(gl.world1, m, 64) == 0 && !gl.resend)
            return 0;
        std::memcpy(gl.world1, m, 64);
        return 1;
    }
    if (which == HOST_TRANSFORM_WORLD || which == HOST_TRANSFORM_VIEW) {
        float *held = which == HOST_TRANSFORM_WORLD ? gl.world : gl.view;
        if (std::memcmp(held, m, 64) == 0 && !gl.resend)
            return 0;
        std::memcpy(held, m, 64);
        ++gl.modelview_serial;
        if (which == HOST_TRANSFORM_VIEW)
            lights_moved(); // light positions live in eye space
        return 1;
    }
    // Direct3D's depth runs 0..1, GL's -1..1: z' = 2z - w.
    float proj[16];
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&proj[i * 4], &m[i * 4], 16);
        proj[i * 4 + 2] = 2.0f * m[i * 4 + 2] - m[i * 4 + 3];
    }
    if (std::memcmp(gl.proj, proj, 64) == 0 && !gl.resend)
        return 0;
    std::memcpy(gl.proj, proj, 64);
    ++gl.proj_serial;
    return 1;
}

void hostn_gfx_release_native(HostObject *object)
{
    if (!SDL_GL_GetCurrentContext())
        return;
    for (auto &s : gl.stage)
        if (s.texture == object)
            s.texture = nullptr;
    // A later object may come at the same address, or its GL name reused: what GL is known to
    // hold may name this one.
    gl.stages_dirty = true;
    gl.arrays_known = false;
    if (object->kind == HOST_OBJ_SURFACE) {
        if (object->native_fbo) {
            if (gl.face_fbo == object->native_fbo)
                gl.face_fbo = gl.face_depth = 0;
            glDeleteFramebuffers(1, &object->native_fbo);
            object->native_fbo = 0;
            bind_back();
        }
        if (object->native)
            glDeleteTextures(1, &object->native);
        if (object->native_keyed)
            glDeleteTextures(1, &object->native_keyed);
    } else if (object->kind == HOST_OBJ_VB && object->native) {
        glDeleteBuffers(1, &object->native);
    }
    object->native = object->native_keyed = 0;
}

namespace {

// Hands GL the buffer's vertices up to `end` where it does not hold them yet; returns how many.
// Each hand-over is fresh storage holding the vertices from the start, so a draw still reading the
// old storage never waits, and a buffer written anew for each draw moves only what that draw uses.
// The storage is orphaned without data first: given data for storage of the size it already has,
// GL may write into the old storage instead, and a software GL then waits for every draw queued
// on it to finish.
uint32_t vb_make_current(HostObject *vb, uint32_t end, uint32_t stride)
{
    if (vb->native && vb->native_vertices >= end)
        return 0;
    if (!vb->native)
        glGenBuffers(1, &vb->native);
    glBindBuffer(GL_ARRAY_BUFFER, vb->native);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(end) * stride;
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vb->pixels.data());
    vb->native_vertices = end;
    vb->native_dirty = false;
    return end;
}

// One client array as a draw needs it (on: from `buffer` at `pointer`), sent only on change.
void set_array(GlState::Array &held, GLenum array, bool on, GLuint buffer, GLint size,
               GLsizei stride, const void *pointer)
{
    if (!on) {
        if (!gl.arrays_known || held.on)
            glDisableClientState(array);
        held.on = false;
        return;
    }
    if (!gl.arrays_known || !held.on)
        glEnableClientState(array);
    if (!gl.arrays_known || !held.on || held.buffer != buffer || held.size != size ||
        held.stride != stride || held.pointer != pointer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        switch (array) {
        case GL_VERTEX_ARRAY: glVertexPointer(size, GL_FLOAT, stride, pointer); break;
        case GL_NORMAL_ARRAY: glNormalPointer(GL_FLOAT, stride, pointer); break;
        case GL_COLOR_ARRAY: glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, pointer); break;
        default: glTexCoordPointer(size, GL_FLOAT, stride, pointer); break;
        }
    }
    held = GlState::Array{true, buffer, size, stride, pointer};
}

// The projection and modelview a draw needs, loaded only when they differ from what GL holds.
// Eye-space vertices (a blended draw's) take the 3-D projection with an identity modelview.
void set_matrices(bool screen_space, bool eye_space)
{
    if (screen_space) {
        const HostViewport &v = host_display.viewport;
        const bool face = gl.face_fbo != 0;
        if (gl.proj_kind != 1 || gl.ortho_face != face || v.x != gl.ortho_viewport.x ||
            v.y != gl.ortho_viewport.y || v.width != gl.ortho_viewport.width ||
            v.height != gl.ortho_viewport.height) {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            if (face)
                glOrtho(v.x, v.x + v.width, v.y, v.y + v.height, 0.0, -1.0);
            else
                glOrtho(v.x, v.x + v.width, v.y + v.height, v.y, 0.0, -1.0);
            glMatrixMode(GL_MODELVIEW);
            gl.proj_kind = 1;
            gl.ortho_viewport = v;
            gl.ortho_face = face;
        }
        if (gl.modelview_kind != 1) {
            glLoadIdentity();
            gl.modelview_kind = 1;
        }
        return;
    }
    if (gl.proj_kind != 2 || gl.proj_built != gl.proj_serial) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (gl.face_fbo)
            glScalef(1.0f, -1.0f, 1.0f); // the face upside down
        glMultMatrixf(gl.proj);
        glMatrixMode(GL_MODELVIEW);
        gl.proj_kind = 2;
        gl.proj_built = gl.proj_serial;
    }
    if (gl.lights_dirty)
        apply_lights();
    if (eye_space) {
        if (gl.modelview_kind != 1) {
            glLoadIdentity();
            gl.modelview_kind = 1;
        }
        return;
    }
    if (gl.modelview_kind != 2 || gl.modelview_built != gl.modelview_serial) {
        glLoadMatrixf(gl.view);
        glMultMatrixf(gl.world);
        gl.modelview_kind = 2;
        gl.modelview_built = gl.modelview_serial;
    }
}

} // namespace

uint32_t hostn_gfx_vb_uploaded(HostObject *vb)
{
    vb->native_vertices = 0;
    // The whole block goes over at once: handing each draw only its own vertices measured slower
    // on the software GL in a busy scene (a station close-up with ships) than one hand-over here.
    if (!SDL_GL_GetCurrentContext())
        return 0;
    // Vertices that carry blend weights are drawn blended from the CPU block; a draw without
    // blending hands them over itself.
    if (host_vertex_layout(vb->fvf).weight >= 0)
        return 0;
    const uint32_t stride = host_vertex_layout(vb->fvf).stride;
    const uint32_t uploaded = vb_make_current(vb, vb->num_vertices, stride);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return uploaded;
}

uint32_t hostn_gfx_draw(uint32_t primitive, uint32_t fvf, const void *vertices, HostObject *vb,
                        uint32_t start, uint32_t num_vertices, const uint16_t *indices,
                        uint32_t index_count)
{
    static const GLenum modes[7] = {GL_POINTS, GL_POINTS, GL_LINES, GL_LINE_STRIP,
                                    GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
    HostVertexLayout l = host_vertex_layout(fvf);
    const bool blend = !l.pretransformed && l.weight >= 0 && gl.rs[151] == 1;
    const uint8_t *base;
    GLuint buffer = 0;
    uint32_t uploaded = 0;
    if (gl.resend)
        forget_draw_state();
    if (l.pretransformed) {
        // Screen-space vertices: (x·w, y·w, z·w, w) with w = 1/rhw, moved half a pixel because
        // Direct3D 7 puts pixel centres on whole numbers.
        const uint8_t *src = (vb ? vb->pixels.data() : static_cast<const uint8_t *>(vertices)) +
                             static_cast<size_t>(start) * l.stride;
        std::vector<float> &tl = gl.screen_vertices;
        if (tl.size() < static_cast<size_t>(num_vertices) * 4)
            tl.resize(static_cast<size_t>(num_vertices) * 4);
        for (uint32_t i = 0; i < num_vertices; ++i) {
            float v[4];
            std::memcpy(v, src + static_cast<size_t>(i) * l.stride, 16);
            float w = v[3] != 0.0f ? 1.0f / v[3] : 1.0f;
            tl[i * 4 + 0] = (v[0] + 0.5f) * w;
            tl[i * 4 + 1] = (v[1] + 0.5f) * w;
            tl[i * 4 + 2] = v[2] * w;
            tl[i * 4 + 3] = w;
        }
        base = src;
    } else if (blend) {
        // Blended vertices come from the buffer's CPU copy, moved into eye space here: GL's own
        // copy of the buffer holds them unblended.
        const uint8_t *src = (vb ? vb->pixels.data() : static_cast<const uint8_t *>(vertices)) +
                             static_cast<size_t>(start) * l.stride;
        gl.blend_vertices.resize(static_cast<size_t>(num_vertices) * l.stride);
        host_vertex_blend(src, gl.blend_vertices.data(), num_vertices, l, gl.world, gl.world1,
                          gl.view);
        base = gl.blend_vertices.data();
        uploaded = num_vertices;
    } else if (vb) {
        uploaded = vb_make_current(vb, start + num_vertices, l.stride);
        buffer = vb->native;
        base = reinterpret_cast<const uint8_t *>(static_cast<uintptr_t>(start) * l.stride);
    } else {
        base = static_cast<const uint8_t *>(vertices);
    }

    if (!stages_current())
        apply_stages();
    set_matrices(l.pretransformed, blend);
    const bool lighting = gl.rs[137] && !l.pretransformed;
    if (lighting != gl.lighting_on || gl.resend) {
        if (lighting)
            glEnable(GL_LIGHTING);
        else
            glDisable(GL_LIGHTING);
        gl.lighting_on = lighting;
    }

    if (l.pretransformed)
        set_array(gl.vertex_array, GL_VERTEX_ARRAY, true, 0, 4, 0, gl.screen_vertices.data());
    else
        set_array(gl.vertex_array, GL_VERTEX_ARRAY, true, buffer, 3, l.stride, base);
    const bool normals = l.normal >= 0 && !l.pretransformed;
    set_array(gl.normal_array, GL_NORMAL_ARRAY, normals, buffer, 3, l.stride,
              normals ? base + l.normal : nullptr);
    if (!normals && !gl.zero_normal_current) {
        glNormal3f(0, 0, 0);
        gl.zero_normal_current = true;
    }
    bool white_specular = false;
    const bool colours = l.diffuse >= 0;
    set_array(gl.colour_array, GL_COLOR_ARRAY, colours, l.pretransformed ? 0 : buffer, 4, l.stride,
              colours ? base + l.diffuse : nullptr);
    if (lighting) {
        GLenum track = 0;
        if (colours && gl.rs[141]) {
            const bool d = gl.rs[145] == 1, a = gl.rs[147] == 1;
            if (d || a)
                track = d && a ? GL_AMBIENT_AND_DIFFUSE : d ? GL_DIFFUSE : GL_AMBIENT;
            // Specular from the vertex colour as well: GL tracks one material colour from the
            // vertices, so the highlight takes white (the water's highlight is white).
            white_specular = gl.rs[146] == 1 && gl.rs[29];
        }
        set_colour_material(track, white_specular);
    }
    if (!colours && !gl.white_current) {
        glColor4f(1, 1, 1, 1);
        gl.white_current = true;
    }
    set_colour_control(lighting, white_specular);
    int client_unit = 0;
    for (int u = 0; u < gl.max_units; ++u) {
        const bool coords = l.tex_sets > 0 && gl.stage[u].texture;
        // The set the stage's coordinate index names; one the vertices lack reads the first.
        uint32_t set = gl.stage[u].state[11] & 0xFFFFu;
        if (set >= l.tex_sets)
            set = 0;
        const uint8_t *tex = coords ? base + l.tex_offset[set] : nullptr;
        const GLint tex_size = l.tex_size[set];
        GlState::Array &held = gl.tex_array[u];
        const bool unchanged = gl.arrays_known && held.on == coords &&
                               (!coords || (held.buffer == (l.pretransformed ? 0 : buffer) &&
                                            held.stride == static_cast<GLsizei>(l.stride) &&
                                            held.pointer == tex && held.size == tex_size));
        if (unchanged)
            continue;
        if (client_unit != u) {
            glClientActiveTexture(GL_TEXTURE0 + u);
            client_unit = u;
        }
        set_array(held, GL_TEXTURE_COORD_ARRAY, coords, l.pretransformed ? 0 : buffer, tex_size,
                  l.stride, coords ? tex : nullptr);
    }
    if (client_unit != 0)
        glClientActiveTexture(GL_TEXTURE0);
    gl.arrays_known = true;

    GLenum mode = modes[primitive <= 6 ? primitive : 4];
    // Not drawing, every set-up above still reaches GL: it holds the same state as when drawing.
    if (host_gfx_drawing() && indices)
        glDrawElements(mode, index_count, GL_UNSIGNED_SHORT, indices);
    else if (host_gfx_drawing())
        glDrawArrays(mode, 0, num_vertices);
    // After a draw from an array GL's current value of that attribute is not defined.
    if (colours)
        gl.white_current = false;
    if (normals)
        gl.zero_normal_current = false;

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return uploaded;
}

// What the last flip put in the window: the picture now held by the front FBO. Drawing straight
// in the window the host keeps no copy of it, and says so.
int hostn_gfx_read_window(uint32_t *pixels, uint32_t width, uint32_t height)
{
    if (!gl.fbo[0] || gl.direct || width != gl.width || height != gl.height)
        return 0;
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.fbo[gl.back ^ 1]);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    bind_back();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[y * width + x] = rows[(height - 1 - y) * width + x] & 0xFFFFFFu;
    return 1;
}
