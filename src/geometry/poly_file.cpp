// Polygon model files: the text meshes under "objects/" read into a composite, and the face-texture
// cache that turns their texture names into texture slots.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/read_line.h"
#include "geometry/geometry.h"
#include "platform/platform.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char *IN_POLY_FILE_FUNCTION = "in_read_polygon_file";
constexpr size_t IN_TEXTURE_NAME_MAX = 91; // "textures/" + name fits the 100 a slot keeps
constexpr char IN_TEXTURE_PREFIX[] = "textures/";

// One line being taken apart; the record names the line in a format error.
struct INT_poly_line {
    const char *file;
    const char *record;
    int number;
    char *next;
};

bool in_is_token_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Every fault of a model file ends the run: the files are part of the installation.
[[noreturn]] void in_poly_format_error(const INT_poly_line &line, const char *what)
{
    if (line.number >= 0)
        LOG_FATAL_AS(IN_POLY_FILE_FUNCTION, "Damaged Poly File %s -> %s No %d : %s", line.file,
                     line.record, line.number, what);
    LOG_FATAL_AS(IN_POLY_FILE_FUNCTION, "Damaged Poly File %s -> %s : %s", line.file, line.record,
                 what);
}

// The next blank-separated word of the line, cut off in place; a missing word is a format error.
char *in_next_token(INT_poly_line &line)
{
    char *p = line.next;
    while (*p && in_is_token_blank(*p))
        ++p;
    if (*p == '\0')
        in_poly_format_error(line, "missing value");
    char *start = p;
    while (*p && !in_is_token_blank(*p))
        ++p;
    if (*p)
        *p++ = '\0';
    line.next = p;
    return start;
}

long in_token_int(INT_poly_line &line, int base = 10)
{
    char *token = in_next_token(line);
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(token, &end, base);
    if (end == token || *end != '\0' || errno == ERANGE)
        in_poly_format_error(line, "not a whole number");
    return value;
}

float in_token_real(INT_poly_line &line)
{
    char *token = in_next_token(line);
    char *end = nullptr;
    float value = std::strtof(token, &end);
    if (end == token || *end != '\0' || !std::isfinite(value))
        in_poly_format_error(line, "not a number");
    return value;
}

// Reads the next record's line; a file that ends early is damaged.
void in_read_record(FILE *fp, char *buffer, INT_poly_line &line, const char *record, int number)
{
    line.record = record;
    line.number = number;
    if (in_read_line(fp, buffer) != 0) {
        std::fclose(fp);
        in_poly_format_error(line, "the file ends early");
    }
    line.next = buffer;
}

uint32_t in_token_index(INT_poly_line &line, uint32_t vertex_count)
{
    long index = in_token_int(line);
    if (index < 0 || static_cast<unsigned long>(index) >= vertex_count)
        in_poly_format_error(line, "vertex index outside the vertices");
    return static_cast<uint32_t>(index);
}

// A texture name becomes a path under "textures/": only plain relative names are taken.
bool in_texture_name_valid(const char *name)
{
    size_t n = std::strlen(name);
    if (n == 0 || n > IN_TEXTURE_NAME_MAX || name[0] == '/')
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '/' || c == '-';
        if (!ok)
            return false;
    }
    for (const char *part = name; part;) {
        const char *slash = std::strchr(part, '/');
        size_t len = slash ? static_cast<size_t>(slash - part) : std::strlen(part);
        if (len == 2 && part[0] == '.' && part[1] == '.')
            return false;
        part = slash ? slash + 1 : nullptr;
    }
    return true;
}

uint32_t in_token_texture(INT_poly_line &line)
{
    const char *name = in_next_token(line);
    if (!in_texture_name_valid(name))
        in_poly_format_error(line, "texture name not a plain file name of at most 91 characters");
    BMT_texture *slot = nullptr;
    in_find_texture(name, &slot);
    return sd_texture_ref(slot);
}

void in_read_face(INT_poly_line &line, const char *file, SDT_comp_poly_def *comp, uint32_t number,
                  uint32_t *d3d_count)
{
    SDT_poly_face &face = comp->faces[number];
    face = SDT_poly_face{};
    uint32_t kind = static_cast<uint32_t>(in_token_int(line, 16)) & 0xFF;
    uint8_t type = kind & SD_FACE_TYPE_MASK;
    if (type > 2)
        LOG_FATAL_AS(IN_POLY_FILE_FUNCTION,
                     "Unrecognised Face Type in File: %s -> Face No %d Type %d ", file,
                     static_cast<int>(number), static_cast<int>(kind));
    face.flags = type | ((kind & 0x80) ? SD_FACE_HIDDEN : 0);
    face.two_sided = static_cast<uint8_t>(in_token_int(line));
    for (int k = 0; k < 6; ++k)
        in_token_int(line);
    if (type == 0) {
        face.texture = in_token_texture(line);
        face.texture2 = in_token_texture(line);
        comp->texture = face.texture;
    }
    long n = in_token_int(line);
    if (n != 3 && n != 4)
        LOG_FATAL_AS(IN_POLY_FILE_FUNCTION, "Unrecognised no.of Vertices-%d in Face %d of File:%s",
                     static_cast<int>(n), static_cast<int>(number), file);
    face.vertex_count = static_cast<uint8_t>(n);
    if (type == 2 && n == 4) {
        in_next_token(line);
        in_next_token(line);
    }
    for (long k = 0; k < n; ++k)
        face.vertex[k] = in_token_index(line, comp->vertex_count);
    if (type == 0) {
        for (long k = 0; k < n; ++k) {
            face.uv[k][0] = static_cast<uint16_t>(in_token_int(line));
            face.uv[k][1] = static_cast<uint16_t>(in_token_int(line));
        }
    } else if (type == 2) {
        for (long k = 0; k < n; ++k)
            in_token_real(line);
        face.terrain = 1;
    }
    int third = n == 3 ? 2 : 3;
    mt_det_face_normal(&comp->vertices[face.vertex[0]], &comp->vertices[face.vertex[1]],
                       &comp->vertices[face.vertex[third]], &face.normal);
    uint32_t count = n == 3 ? 3 : 6;
    *d3d_count += face.two_sided ? count * 2 : count;
}

} // namespace

/*
==================
in_read_polygon_file

Fills the composite from a model file and adds up the Direct3D vertices its unindexed conversion
will emit. Counts and indices are checked against the composite's tables before anything is
written: every fault ends the run with an entry naming the file and the record.
==================
*/
void in_read_polygon_file(const char *file, SDT_comp_poly_def *comp, uint32_t *d3d_count)
{
    LOG_TRACE("Reading Poly File %s", file);
    *d3d_count = 0;
    FILE *fp = std::fopen(file, "r");
    if (!fp)
        LOG_FATAL("Unable to open File %s", file);
    char buffer[IN_LINE_SIZE];
    INT_poly_line line{file, "Name", -1, buffer};

    in_read_record(fp, buffer, line, "Name", -1);
    // A name of 31 characters or more has no terminator of its own: the type byte after it ends it.
    std::memset(comp->name, 0, sizeof comp->name);
    std::memcpy(comp->name, buffer, strnlen(buffer, sizeof comp->name));
    comp->type = 0;

    in_read_record(fp, buffer, line, "Header", -1);
    uint32_t vertices = static_cast<uint16_t>(in_token_int(line));
    uint32_t faces = static_cast<uint16_t>(in_token_int(line));
    uint32_t spheres = static_cast<uint16_t>(in_token_int(line));
    float scale = in_token_real(line);
    if (vertices > SD_COMP_MAX || faces > SD_COMP_MAX || spheres > SD_COMP_SPHERES) {
        std::fclose(fp);
        in_poly_format_error(line, "more vertices, faces or spheres than a composite holds");
    }
    comp->vertex_count = 0;
    comp->face_count = 0;
    comp->sphere_count = 0;
    comp->radius = 0.0f;

    for (uint32_t i = 0; i < vertices; ++i) {
        in_read_record(fp, buffer, line, "Vertex", static_cast<int>(i));
        SDT_vertex &v = comp->vertices[i];
        v.x = in_token_real(line) * scale;
        v.y = in_token_real(line) * scale;
        v.z = in_token_real(line) * scale;
        float d = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (d > comp->radius)
            comp->radius = d;
    }
    comp->vertex_count = vertices;

    for (uint32_t i = 0; i < faces; ++i) {
        in_read_record(fp, buffer, line, "Face", static_cast<int>(i));
        in_read_face(line, file, comp, i, d3d_count);
    }
    comp->face_count = faces;

    for (uint32_t i = 0; i < spheres; ++i) {
        in_read_record(fp, buffer, line, "Sphere", static_cast<int>(i));
        comp->spheres[i].vertex = in_token_index(line, vertices);
        comp->spheres[i].radius = in_token_real(line) * scale;
    }
    comp->sphere_count = spheres;
    comp->d3d_vertex_bound = *d3d_count;

    sd_det_vertex_normals(comp);
    std::fclose(fp);
    LOG_TRACE("Poly File %s Read D3D Vertices %d ( %d %d)", file, static_cast<int>(*d3d_count),
              static_cast<int>(vertices), static_cast<int>(faces));
}

/*
==================
in_find_texture

The slot that holds "textures/" + name, compared exactly; an unknown name is loaded into the next
free slot. Names are shared by all model files, so each texture is loaded once.
==================
*/
void in_find_texture(const char *name, BMT_texture **texture)
{
    char path[sizeof IN_TEXTURE_PREFIX + IN_TEXTURE_NAME_MAX];
    std::snprintf(path, sizeof path, "%s%s", IN_TEXTURE_PREFIX, name);
    for (uint32_t i = 0; i < bm_texture_count && i < static_cast<uint32_t>(BM_MAX_TEXTURES); ++i) {
        if (std::strcmp(bm_textures[i].path, path) == 0) {
            *texture = &bm_textures[i];
            return;
        }
    }
    if (bm_texture_count >= BM_MAX_TEXTURES)
        LOG_FATAL("Texture table full : %s", name);
    BMT_texture *slot = &bm_textures[bm_texture_count];
    bm_read_bmp_file(path, false, true, slot);
    ++bm_texture_count;
    *texture = slot;
}

/*
==================
in_create_d3d_polygon_file

A model file straight into a model record under the given id, converted unindexed.
==================
*/
void in_create_d3d_polygon_file(const char *file, uint32_t id)
{
    LOG_TRACE("Reading Poly File %s", file);
    uint32_t count = 0;
    in_read_polygon_file(file, &sd_comp_poly, &count);
    if (id >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE) || !sp_poly_table)
        LOG_FATAL("Unable to find Free Poly Def");
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (sp_find_free_poly_def(count, &model, &size_class) != 0 || !model)
        LOG_FATAL("Unable to find Free Poly Def");
    auto low = [](const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); };
    LOG_TRACE("Poly Def %x %x %x %x", low(model), low(sp_poly_defs[0]), low(sp_d3d_vertices),
              low(sp_d3d_vert_indexes));
    in_convert_d3d_poly_def(&sd_comp_poly, model);
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
}
