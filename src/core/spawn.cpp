// Claiming model records: free "Poly Table" entries and free records of the model pools.
#include "core/core.h"
#include "core/core_models.h"

/*
==================
sp_find_free_poly_def_table

A free "Poly Table" id, searched from the top down to the first id not reserved; 65535 when full.
==================
*/
uint32_t sp_find_free_poly_def_table()
{
    for (int id = SP_POLY_TABLE_SIZE - 1; id >= SP_FIRST_FREE_ID; --id)
        if (!sp_poly_table[id].model)
            return static_cast<uint32_t>(id);
    return SP_NO_POLY_DEF;
}

/*
==================
sp_find_free_poly_def

A free record of the smallest pool that holds vertex_count vertices, with its size class (1-8);
0 when found, 1 when that pool is full or no pool is large enough. The caller claims the record
by giving it a vertex count.
==================
*/
int sp_find_free_poly_def(uint32_t vertex_count, SPT_d3d_poly_def **model, uint32_t *size_class)
{
    for (int c = 0; c < SP_CLASSES; ++c) {
        if (sp_poly_classes[c].max_vertices < vertex_count)
            continue;
        uint32_t size = sp_poly_def_record_size(static_cast<uint32_t>(c + 1));
        for (uint32_t r = 0; r < sp_poly_classes[c].records; ++r) {
            auto *record = reinterpret_cast<SPT_d3d_poly_def *>(sp_poly_defs[c] + r * size);
            if (record->vertex_count == 0) {
                *model = record;
                *size_class = static_cast<uint32_t>(c + 1);
                return 0;
            }
        }
        return 1;
    }
    LOG_ERROR("Polygon too Big %d", static_cast<int>(vertex_count));
    return 1;
}
