// Shared by the geometry kit tests: a fresh folder with logs, the angle tables, empty model pools
// and a zeroed composite.
#pragma once
#include "../core/test_support.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "geometry/geometry.h"
#include "platform/platform.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Appends the vertex at the next free slot and returns that slot's index, so the result can be
// passed straight to add_face as a corner.
inline uint32_t add_vertex(SDT_comp_poly_def *c, float x, float y, float z)
{
    c->vertices[c->vertex_count] = {x, y, z};
    return c->vertex_count++;
}
// A face on the given corners; uv holds one (u, v) per corner.
inline SDT_poly_face &add_face(SDT_comp_poly_def *c, std::initializer_list<uint32_t> corners,
                               std::initializer_list<uint16_t> uv = {})
{
    // Takes the next face slot and resets it to a default face, so nothing left from an earlier
    // use of the same slot survives into the new face.
    SDT_poly_face &f = c->faces[c->face_count++];
    f = SDT_poly_face{};
    f.vertex_count = static_cast<uint8_t>(corners.size());
    int k = 0;
    for (uint32_t v : corners)
        f.vertex[k++] = v;
    k = 0;
    for (uint16_t t : uv) {
        // Consecutive uv values fill one corner's (u, v) pair in turn: with uv {1, 2, 3, 4}, k =
        // 0..3 writes uv[0][0] = 1, uv[0][1] = 2, uv[1][0] = 3, uv[1][1] = 4.
        f.uv[k / 2][k % 2] = t;
        ++k;
    }
    return f;
}

class KitTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ut_start_logs();
        ut_open_diag_log("w");
        mt_create_angle_tables();
        // The geometry code reaches its tables through global pointers; the fixture owns zeroed
        // storage and points the globals at it, so each test starts from empty pools.
        table.assign(SP_POLY_TABLE_SIZE, SPT_poly_entry{});
        sp_poly_table = table.data();
        for (int c = 0; c < SP_CLASSES; ++c) {
            // Each class's pool holds its record count times the record size, which is looked up
            // by class number c + 1.
            pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) *
                                sp_poly_classes[c].records,
                            0);
            sp_poly_defs[c] = pools[c].data();
        }
        in_use_static_vbs = 0;
        sphere_list.assign(SD_BSPHERE_LIST_MAX, SDT_bsphere_vertex{});
        sd_bsphere_vertex_list = sphere_list.data();
        comp = std::make_unique<SDT_comp_poly_def>();
    }
    void TearDown() override
    {
        // The globals are cleared here, before the vectors they point into are destroyed with the
        // fixture.
        sp_poly_table = nullptr;
        for (auto &p : sp_poly_defs)
            p = nullptr;
        sd_bsphere_vertex_list = nullptr;
        ut_close_diag_log();
        TempDirTest::TearDown();
    }

    std::string errors() { return read_file("error_fl.txt"); }
    int error_entries()
    {
        std::string e = errors();
        int n = 0;
        // Each search restarts one past the last match, so every "FUNCTION :" marker is counted
        // once.
        for (size_t at = e.find("FUNCTION :"); at != std::string::npos;
             at = e.find("FUNCTION :", at + 1))
            ++n;
        return n;
    }
    std::string diag()
    {
        // The log is closed before reading, then reopened with "a" rather than the "w" that SetUp
        // uses, so later entries add to the file instead of replacing it.
        ut_close_diag_log();
        std::string text = read_file("diag_fl.txt");
        ut_open_diag_log("a");
        return text;
    }

    std::vector<SPT_poly_entry> table;
    std::vector<uint8_t> pools[SP_CLASSES];
    std::vector<SDT_bsphere_vertex> sphere_list;
    std::unique_ptr<SDT_comp_poly_def> comp;
};
