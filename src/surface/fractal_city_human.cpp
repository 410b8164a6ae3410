// Human cities and bases: a square grid cut to a disc, railways every few rows and columns with
// their trains, terraced blocks rising towards the middle, towers and roof gardens.
#include "surface/surface.h"

#include "base/log.h"

#include <cmath>

namespace {

// Settings copied into the city by frbdhm_create_any_site. rail_levels is how many raised levels
// frbdhm_create_rails builds. base_level is the height every occupied cell starts at. max_level is
// where the inward growth stops. rail_spacing is the step between railway rows and columns, with 0
// read as 1. garden_divisor gives a one-in-divisor draw for a roof garden on a block edge, also
// with 0 read as 1.
struct FRBDHM_params {
    uint32_t rail_levels, base_level, max_level, rail_spacing, garden_divisor;
};

// One of these ten is chosen by mt_rand() % 10 after seeding. For example, {2, 1, 8, 4, 5} gives
// two railway levels, terraces rising from 1 up to 8, a railway on every 4th row and column, and a
// garden on one block edge in five.
constexpr FRBDHM_params frbdhm_city_params[10] = {
    {2, 2, 2, 4, 2}, {2, 1, 8, 4, 1}, {2, 1, 8, 4, 5}, {2, 3, 8, 4, 5}, {2, 1, 1, 4, 3},
    {2, 3, 3, 4, 2}, {4, 1, 8, 5, 1}, {2, 2, 2, 4, 2}, {3, 1, 8, 4, 3}, {4, 1, 8, 4, 3},
};
// Bases have no raised railway levels, so frbdhm_create_rails only caps the ends on level 1. A
// spacing of 1 puts a railway row on every row, and the 1000 divisor makes edge gardens rare below
// level 8. One of the four is chosen by mt_rand() % 4.
constexpr FRBDHM_params frbdhm_base_params[4] = {
    {0, 4, 8, 1, 1000}, {0, 5, 8, 1, 1000}, {0, 6, 8, 1, 1000}, {0, 4, 8, 1, 1000},
};

// EMPTY marks a cell outside the disc or above a stack. FILL replaces inner block types in
// frbdhm_create_terraces. HIDDEN marks fills that get no piece.
constexpr int32_t EMPTY = -1;
constexpr int32_t FILL = 20;
constexpr int32_t HIDDEN = 500;
// Every railway code is 100 or more, which is the test frbdhm_street uses. Block types built from
// street sides take 0 to 15. Tower stages take 23 to 31.
constexpr int32_t ROW = 100, COLUMN = 101, CROSSING = 102, ROW_END = 103, COLUMN_END = 104;
constexpr uint32_t NO_FACING = 255;
constexpr int G = FR_CITY_GRID;

bool frbdhm_warned = false; // the one warning for radii past the grid

// The cells past the grid read as outside the city, so their neighbours see a street side.
int32_t frbdhm_cell(const FRT_city *c, uint32_t level, int64_t x, int64_t y)
{
    if (level >= static_cast<uint32_t>(FR_CITY_LEVELS) || x < 0 || y < 0 || x >= G || y >= G)
        return EMPTY;
    return c->levels[level][y][x];
}

uint32_t frbdhm_height(const FRT_city *c, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= G || y >= G)
        return 0;
    return c->heights[y][x];
}

bool frbdhm_street(const FRT_city *c, int64_t x, int64_t y)
{
    // Cast to unsigned, EMPTY's -1 becomes the largest value, so cells outside the city pass this
    // test along with the railway codes. Block types 0 to 15 and FILL do not pass it.
    return static_cast<uint32_t>(frbdhm_cell(c, 0, x, y)) >= 100u;
}

// The last grid index of a city: its n, never past the grid.
uint32_t frbdhm_last(const FRT_city *c)
{
    return c->grid_width < FRBD_MAX_GRID_CELLS ? c->grid_width : FRBD_MAX_GRID_CELLS;
}

// Places one piece at grid point (x, y), raised by level storeys along c->storey and turned by the
// city's angles. Callers add up what frbd_add_piece returns to get their piece counts.
uint32_t frbdhm_piece(const FRT_city *c, uint32_t x, uint32_t y, float level, uint32_t heading,
                      uint32_t design, uint32_t facing)
{
    float p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = c->grid[y][x][k] + level * c->storey[k];
    return frbd_add_piece(p, c->angles, heading, design, facing);
}

// This is the callback for frbd_lay_out_instances. It clears the instance's building count before
// a base or city builder refills it, and returns 0 when there is no city database.
uint32_t frbdhm_lay_out(uint32_t instance, bool base)
{
    if (!frbd_city_db)
        return 0;
    SDBDT_build_inst &inst = frbd_city_db->instances[instance];
    inst.building_count = 0;
    const float unit = frbd_city_db->building_size;
    return base ? frbdhm_create_base_site(instance, unit, &frbd_building_count)
                : frbdhm_create_site(instance, unit, &frbd_building_count);
}

uint32_t frbdhm_create_any_site(uint32_t instance, float unit, bool base)
{
    if (!frbd_city_db || !frbd_cities || instance >= static_cast<uint32_t>(FRBD_MAX_INSTANCES))
        return 0;
    SDBDT_build_inst &inst = frbd_city_db->instances[instance];
    FRT_city *c = &frbd_cities[instance];

    const float cell = 2.0f * unit;
    // The grid is 2 * size / cell points across plus 10 spare. For example, unit 10 and size 200
    // give cell 20, then 200 * 2 / 20 + 10 = 30 cells. The negated test on the next line also
    // catches NaN.
    double wanted = cell > 0.0f ? std::trunc(2.0 * inst.size / cell) + 10.0 : 10.0;
    if (!(wanted >= 0.0))
        wanted = 10.0;
    if (wanted > FRBD_MAX_GRID_CELLS) {
        if (!frbdhm_warned)
            LOG_WARNING("City %u of layout radius %g is held at %u cells", instance,
                        static_cast<double>(inst.size), FRBD_MAX_GRID_CELLS);
        frbdhm_warned = true;
        wanted = FRBD_MAX_GRID_CELLS;
    }
    const uint32_t n = static_cast<uint32_t>(wanted);
    // half uses integer n / 2. With n = 30 and cell 20, the points run from -300 to 300. An odd n
    // = 31 runs from -300 to 320, which puts the centre half a cell off.
    const float half = static_cast<float>(n / 2) * cell;

    c->grid_width = c->grid_depth = n;
    c->max_level = 0;
    c->angles[0] = c->angles[1] = c->angles[2] = 0;
    // The FRT_city slot is reused for each instance, so every level and height is cleared before
    // the disc is marked again.
    for (auto &level : c->levels)
        for (auto &row : level)
            for (int32_t &cell_type : row)
                cell_type = EMPTY;
    for (auto &row : c->heights)
        for (uint32_t &h : row)
            h = 0;
    // The grid loop below reads c->angles and c->centre after this call.
    frbd_set_city_frame(c, inst, unit);

    // The seed depends only on the planet and the city's face, so the same city lays out the same
    // way each time. Every later mt_rand draw comes from this sequence (the layout choice, train
    // run lengths and tower stages), so adding or moving a draw changes everything after it.
    const uint32_t seed = (fr_planet ? fr_planet->hip_id + fr_planet->number * 8192u : 0u) + inst.city.face;
    mt_srand(seed);

    for (uint32_t y = 0; y <= n; ++y)
        for (uint32_t x = 0; x <= n; ++x) {
            MTT_vector p = {static_cast<float>(x) * cell - half, static_cast<float>(y) * cell - half,
                            -260.0f};
            // d includes the -260 depth, so the disc cut in the plane is narrower than size - 1.4
            // * unit. For example, size 400 and unit 10 give 386, and √(386² − 260²) ≈ 285 units
            // of radius.
            const float d = mt_det_vector_length(&p);
            mt_rotate_vector(&p, c->angles[0], c->angles[1], c->angles[2]);
            c->grid[y][x][0] = p.x + c->centre[0];
            c->grid[y][x][1] = p.y + c->centre[1];
            c->grid[y][x][2] = p.z + c->centre[2];
            // Points inside the disc get plain block type 0. The rest stay EMPTY and act as street
            // edges.
            if (d + 1.4f * unit < inst.size)
                c->levels[0][y][x] = 0;
        }

    const FRBDHM_params &params = base ? frbdhm_base_params[mt_rand() % 4] : frbdhm_city_params[mt_rand() % 10];
    c->rail_levels = params.rail_levels;
    c->base_level = params.base_level;
    c->max_level = params.max_level;
    c->rail_spacing = params.rail_spacing;
    c->garden_divisor = params.garden_divisor;

    // The order matters. frbdhm_mark_grid needs the disc on level 0. Ground pieces read its block
    // and railway codes before frbdhm_create_terraces writes FILL into level 0.
    // frbdhm_create_rails uses levels above 0 that terraces later overwrite. Towers search upward
    // from the levels that terraces leave behind.
    frbdhm_mark_grid(c);
    uint32_t pieces = frbdhm_create_ground(c);
    // The trains this city adds are those from first_train up to end_train.
    c->first_train = frbd_train_count;
    pieces += frbdhm_create_rails(c);
    c->end_train = frbd_train_count;
    pieces += frbdhm_create_terraces(c);
    pieces += frbdhm_create_towers(c);
    inst.building_count = pieces;
    return pieces;
}

} // namespace

void frbdhm_create_city()
{
    frbd_lay_out_instances(frbdhm_lay_out);
}

/*
==================
frbdhm_create_site

A layout radius that asks for more than 49 cells is held there (one warning): the grid has 50
points a side. The count is the table's own; the pieces returned are those it took.
==================
*/
uint32_t frbdhm_create_site(uint32_t instance, float unit, uint32_t *)
{
    return frbdhm_create_any_site(instance, unit, false);
}

uint32_t frbdhm_create_base_site(uint32_t instance, float unit, uint32_t *)
{
    return frbdhm_create_any_site(instance, unit, true);
}

/*
==================
frbdhm_mark_grid

Railway rows, then columns, then the block shapes by their street sides, then the heights that
grow one storey per cell inwards.
==================
*/
void frbdhm_mark_grid(FRT_city *c)
{
    // Railway lines are only laid on indexes below n, so row n and column n are never railway
    // lines.
    const uint32_t n = frbdhm_last(c);
    const uint32_t s = c->rail_spacing ? c->rail_spacing : 1;
    auto &grid = c->levels[0];

    // Each row at a multiple of s turns every cell inside the disc into ROW and its first and last
    // cells into ROW_END. A row with fewer than 8 such cells goes back to plain blocks. For
    // example, with s = 4, rows 0, 4, 8 and so on are tried.
    for (uint32_t y = 0; y < n; y += s) {
        uint32_t count = 0, first = 0, last = 0;
        for (uint32_t x = 0; x <= n; ++x)
            if (grid[y][x] != EMPTY) {
                if (count == 0)
                    first = x;
                last = x;
                ++count;
                grid[y][x] = ROW;
            }
        if (count == 0)
            continue;
        grid[y][first] = ROW_END;
        grid[y][last] = ROW_END;
        if (count < 8)
            for (uint32_t x = 0; x <= n; ++x)
                if (grid[y][x] != EMPTY)
                    grid[y][x] = 0;
    }

    // Going down the column, the first cell becomes COLUMN_END, ROW cells become CROSSING and the
    // rest become COLUMN. Meeting a row's end sets count to 2 and stops. Since 2 is below 8, that
    // column and any column shorter than 8 cells is turned back: crossings go back to ROW and
    // column cells go back to 0.
    for (uint32_t x = 0; x < n; x += s) {
        uint32_t count = 0, last = 0;
        for (uint32_t y = 0; y <= n; ++y) {
            int32_t &cell = grid[y][x];
            if (cell == EMPTY)
                continue;
            if (cell == ROW_END) {
                count = 2;
                last = y;
                break;
            }
            cell = cell == ROW ? CROSSING : COLUMN;
            if (count == 0)
                cell = COLUMN_END;
            ++count;
            last = y;
        }
        if (count > 2)
            grid[last][x] = COLUMN_END;
        if (count < 8)
            for (uint32_t y = 0; y <= n; ++y) {
                int32_t &cell = grid[y][x];
                if (cell == CROSSING)
                    cell = ROW;
                else if (cell == COLUMN || cell == COLUMN_END)
                    cell = 0;
            }
    }

    // Each plain cell gets a type from which of its four neighbours are street or outside. For
    // example, a railway row above and the disc edge to the west give N and W, which is type 1.
    // Row 0 and column 0 are never typed. Types 1 to 15 are below 100, so typing one cell does not
    // change the test for its neighbours.
    for (uint32_t y = 1; y <= n; ++y)
        for (uint32_t x = 1; x <= n; ++x) {
            if (grid[y][x] != 0)
                continue;
            const bool N = frbdhm_street(c, x, static_cast<int64_t>(y) - 1);
            const bool S = frbdhm_street(c, x, y + 1);
            const bool W = frbdhm_street(c, static_cast<int64_t>(x) - 1, y);
            const bool E = frbdhm_street(c, x + 1, y);
            int32_t t = 0;
            if (N && S && W && E)
                t = 15;
            else if (N && S && W)
                t = 12;
            else if (N && S && E)
                t = 11;
            else if (W && E && N)
                t = 10;
            else if (W && E && S)
                t = 9;
            else if (N && S)
                t = 14;
            else if (W && E)
                t = 13;
            else if (N && W)
                t = 1;
            else if (N && E)
                t = 2;
            else if (S && W)
                t = 3;
            else if (S && E)
                t = 4;
            else if (N)
                t = 5;
            else if (S)
                t = 6;
            else if (W)
                t = 7;
            else if (E)
                t = 8;
            grid[y][x] = t;
        }

    // Every occupied cell, railway cells included, starts at base_level. In pass L, a cell rises
    // to L + 1 only when it and its four neighbours are all at least L. So with base 1 and max 8,
    // a cell beside the edge stays 1, the next ring can reach 2, and so on inwards up to 8.
    for (uint32_t y = 1; y <= n; ++y)
        for (uint32_t x = 1; x <= n; ++x)
            c->heights[y][x] = grid[y][x] == EMPTY ? 0 : c->base_level;
    for (uint32_t L = c->base_level; L < c->max_level; ++L)
        for (uint32_t y = 1; y <= n; ++y)
            for (uint32_t x = 1; x <= n; ++x)
                if (frbdhm_height(c, x, y) >= L && frbdhm_height(c, x, static_cast<int64_t>(y) - 1) >= L &&
                    frbdhm_height(c, x, y + 1) >= L && frbdhm_height(c, static_cast<int64_t>(x) - 1, y) >= L &&
                    frbdhm_height(c, x + 1, y) >= L)
                    c->heights[y][x] = L + 1;
}

uint32_t frbdhm_create_ground(FRT_city *c)
{
    const uint32_t n = frbdhm_last(c);
    uint32_t pieces = 0;
    for (uint32_t x = 0; x <= n; ++x)
        for (uint32_t y = 0; y <= n; ++y) {
            const int32_t t = c->levels[0][y][x];
            // Types 13 and 14 have streets on two opposite sides and get no ground piece. FILL and
            // HIDDEN cannot occur here yet.
            if (t == EMPTY || t == 13 || t == 14)
                continue;
            if ((t >= 0 && t <= 12) || t == 15 || t == CROSSING)
                pieces += frbdhm_piece(c, x, y, 0.0f, 0, 0, NO_FACING);
            else if (t == ROW || t == ROW_END)
                pieces += frbdhm_piece(c, x, y, 0.0f, 900, 1, NO_FACING);
            else if (t == COLUMN || t == COLUMN_END)
                pieces += frbdhm_piece(c, x, y, 0.0f, 0, 1, NO_FACING);
        }
    return pieces;
}

/*
==================
frbdhm_create_rails

Row railways carry trains on odd levels, column railways on even ones; a cap tops every end.
==================
*/
uint32_t frbdhm_create_rails(FRT_city *c)
{
    const uint32_t n = frbdhm_last(c);
    // R is held to FR_CITY_LEVELS - 2 so that the cap level top = R + 1 is still a valid level
    // index.
    const uint32_t R = c->rail_levels < static_cast<uint32_t>(FR_CITY_LEVELS) - 1
                           ? c->rail_levels
                           : static_cast<uint32_t>(FR_CITY_LEVELS) - 2;
    uint32_t pieces = 0;
    for (uint32_t L = 1; L <= R; ++L) {
        const bool odd = L % 2 == 1;
        // Each railway level starts as a copy of level 0. frbdhm_create_terraces later overwrites
        // levels 1 to 9, after these pieces have already been placed.
        for (uint32_t y = 0; y < static_cast<uint32_t>(G); ++y)
            for (uint32_t x = 0; x < static_cast<uint32_t>(G); ++x)
                c->levels[L][y][x] = c->levels[0][y][x];
        for (uint32_t x = 0; x <= n; ++x)
            for (uint32_t y = 0; y <= n; ++y) {
                const float level = static_cast<float>(L);
                // Odd levels carry row track and even levels carry column track. A crossing is
                // turned to match. Each row end starts a train on odd levels and each column end
                // on even levels. Both ends of a line start one, each heading for the other end.
                switch (c->levels[L][y][x]) {
                case ROW:
                    if (odd)
                        pieces += frbdhm_piece(c, x, y, level, 900, 27, NO_FACING);
                    break;
                case COLUMN:
                    pieces += frbdhm_piece(c, x, y, level, 0, odd ? 28 : 27, NO_FACING);
                    break;
                case CROSSING:
                    pieces += frbdhm_piece(c, x, y, level, odd ? 900 : 0, 27, NO_FACING);
                    break;
                case ROW_END:
                    pieces += frbdhm_piece(c, x, y, level, 900, odd ? 29 : 30, NO_FACING);
                    if (odd)
                        frbdhm_create_train(c, L, x, y, 900);
                    break;
                case COLUMN_END:
                    pieces += frbdhm_piece(c, x, y, level, 0, odd ? 30 : 29, NO_FACING);
                    if (!odd)
                        frbdhm_create_train(c, L, x, y, 0);
                    break;
                default:
                    break;
                }
            }
    }
    const uint32_t top = R + 1;
    // The level above the last railway level gets a cap, design 31, on every row and column end.
    for (uint32_t y = 0; y < static_cast<uint32_t>(G); ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(G); ++x)
            c->levels[top][y][x] = c->levels[0][y][x];
    for (uint32_t x = 0; x <= n; ++x)
        for (uint32_t y = 0; y <= n; ++y) {
            const int32_t t = c->levels[top][y][x];
            if (t == ROW_END)
                pieces += frbdhm_piece(c, x, y, static_cast<float>(top), 900, 31, NO_FACING);
            else if (t == COLUMN_END)
                pieces += frbdhm_piece(c, x, y, static_cast<float>(top), 0, 31, NO_FACING);
        }
    return pieces;
}

/*
==================
frbdhm_create_train

A line without a second end makes no train. Zero-length tracks and side shifts keep their zero
vectors rather than dividing by nothing.
==================
*/
void frbdhm_create_train(FRT_city *c, uint32_t level, uint32_t x, uint32_t y, uint32_t heading)
{
    if (!frbd_trains || frbd_train_count >= static_cast<uint32_t>(FR_MAX_TRAINS))
        return;
    const uint32_t n = frbdhm_last(c);
    if (x > n || y > n)
        return;
    // Trains ride 0.6 storey above their track level.
    const float lift_scale = static_cast<float>(level) + 0.6f;
    const float lift[3] = {c->storey[0] * lift_scale, c->storey[1] * lift_scale,
                           c->storey[2] * lift_scale};
    bool found = false;
    uint32_t fx = 0, fy = 0;
    // Looks on level 0 for another end on the same row, or on the same column for a column train.
    // The scan goes by x then y, so if there are several, the last one wins.
    for (uint32_t cx = 0; cx <= n; ++cx)
        for (uint32_t cy = 0; cy <= n; ++cy) {
            const int32_t t = c->levels[0][cy][cx];
            if ((heading == 900 && t == ROW_END && cy == y && cx != x) ||
                (heading != 900 && t == COLUMN_END && cx == x && cy != y)) {
                fx = cx;
                fy = cy;
                found = true;
            }
        }
    if (!found)
        return;
    static const float none[3] = {0.0f, 0.0f, 0.0f};
    // The train's points are grid points plus fr_split_poly's position, or plus zero when there is
    // none.
    const float *origin = fr_split_poly ? fr_split_poly->position : none;
    FRT_train &t = frbd_trains[frbd_train_count];
    float d[3];
    for (int k = 0; k < 3; ++k) {
        t.start[k] = c->grid[y][x][k] + lift[k] + origin[k];
        t.end[k] = c->grid[fy][fx][k] + lift[k] + origin[k];
        d[k] = t.end[k] - t.start[k];
    }
    MTT_vector dir = {d[0], d[1], d[2]};
    const float length = mt_det_vector_length(&dir);
    if (length > 0.0f) {
        dir.x /= length;
        dir.y /= length;
        dir.z /= length;
    }
    t.frame = 0;
    t.run_length = mt_rand() % 300 + 300;
    // run_length is 300 to 599, and speed is length / run_length, so the train covers start to end
    // in run_length steps. For example, a length of 600 over 400 steps gives 1.5 per step.
    const float speed = length / static_cast<float>(t.run_length);
    t.velocity[0] = dir.x * speed;
    t.velocity[1] = dir.y * speed;
    t.velocity[2] = dir.z * speed;
    // side is velocity crossed with the lift, so it lies across the track. The two trains of one
    // line move in opposite directions, so their shifts of sdbd_build_size / 8 put them on
    // opposite sides.
    MTT_vector side = {t.velocity[1] * lift[2] - t.velocity[2] * lift[1],
                       t.velocity[2] * lift[0] - t.velocity[0] * lift[2],
                       t.velocity[0] * lift[1] - t.velocity[1] * lift[0]};
    const float side_length = mt_det_vector_length(&side);
    if (side_length > 0.0f) {
        side.x /= side_length;
        side.y /= side_length;
        side.z /= side_length;
    }
    const float shift = sdbd_build_size / 8.0f;
    const float offset[3] = {side.x * shift, side.y * shift, side.z * shift};
    for (int k = 0; k < 3; ++k) {
        t.start[k] += offset[k];
        t.end[k] += offset[k];
        t.position[k] = t.start[k];
    }
    t.angles[0] = c->angles[0];
    t.angles[1] = c->angles[1];
    t.angles[2] = heading;
    mt_add_rotation(2700, 0, 0, &t.angles[0], &t.angles[1], &t.angles[2]);
    // The count is only raised once every field is set, so an early return leaves no half-filled
    // slot.
    ++frbd_train_count;
}

/*
==================
frbdhm_create_terraces

Fills enclosed on every side and from above are marked hidden and make no piece.
==================
*/
uint32_t frbdhm_create_terraces(FRT_city *c)
{
    const uint32_t n = frbdhm_last(c);
    // Inner types (0, 9 to 12, 15) merge into FILL. Corners and single-side edges (1 to 8), the
    // opposite-side types 13 and 14, and railway codes keep their own type.
    auto is_fill = [](int32_t t) {
        return t == 0 || (t >= 9 && t <= 12) || t == 15 || t == FILL;
    };
    for (uint32_t L = 1; L <= 9; ++L)
        for (uint32_t x = 0; x <= n; ++x)
            for (uint32_t y = 0; y <= n; ++y) {
                // Level L holds the cell's type where its height reaches L, and EMPTY where it
                // does not. FILL is also written back into level 0, which frbdhm_create_towers
                // reads.
                int32_t t = c->heights[y][x] < L ? EMPTY : c->levels[0][y][x];
                if (is_fill(t)) {
                    t = FILL;
                    c->levels[0][y][x] = FILL;
                }
                c->levels[L][y][x] = t;
            }
    // Stops at 8 so that L + 1 stays at 9 or below. A cell already marked HIDDEN is not EMPTY, so
    // it still encloses its neighbours, and the scan order does not matter.
    for (uint32_t L = 1; L <= 8; ++L)
        for (uint32_t x = 0; x <= n; ++x)
            for (uint32_t y = 0; y <= n; ++y) {
                if (c->levels[L][y][x] != FILL || c->levels[L + 1][y][x] == EMPTY)
                    continue;
                bool enclosed = true;
                for (int dy = -1; dy <= 1 && enclosed; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx || dy) && frbdhm_cell(c, L, static_cast<int64_t>(x) + dx,
                                                       static_cast<int64_t>(y) + dy) == EMPTY) {
                            enclosed = false;
                            break;
                        }
                if (enclosed)
                    c->levels[L][y][x] = HIDDEN;
            }
    struct Shape {
        uint32_t design, facing, heading;
    };
    // Entry 0 is for FILL. Entries 1 to 8 are indexed by block type: corners 1 to 4 use design 10
    // and single street sides 5 to 8 use design 11, each with its own heading.
    static const Shape shapes[9] = {
        {12, NO_FACING, 0}, {10, 0, 1800}, {10, 0, 900}, {10, 0, 2700}, {10, 0, 0},
        {11, 1, 1800},      {11, 1, 0},    {11, 1, 2700}, {11, 1, 900},
    };
    uint32_t pieces = 0;
    for (uint32_t L = 1; L <= 9; ++L)
        for (uint32_t x = 0; x <= n; ++x)
            for (uint32_t y = 0; y <= n; ++y) {
                const int32_t t = c->levels[L][y][x];
                const Shape *shape = nullptr;
                if (t == FILL)
                    shape = &shapes[0];
                else if (t >= 1 && t <= 8)
                    shape = &shapes[t];
                if (!shape)
                    continue;
                // A piece with nothing above it, or on level 9, is a top and shows no facing.
                const bool top = L == 9 || c->levels[L + 1][y][x] == EMPTY;
                pieces += frbdhm_piece(c, x, y, static_cast<float>(L), shape->heading,
                                       shape->design, top ? NO_FACING : shape->facing);
            }
    return pieces;
}

/*
==================
frbdhm_create_towers

On each column's first empty level the type below decides a tower stage, a top or a roof
garden; every draw is made in the order the cases name them.
==================
*/
uint32_t frbdhm_create_towers(FRT_city *c)
{
    const uint32_t n = frbdhm_last(c);
    const uint32_t divisor = c->garden_divisor ? c->garden_divisor : 1;
    uint32_t pieces = 0;
    for (uint32_t L = 1; L <= 9; ++L)
        for (uint32_t x = 0; x <= n; ++x)
            for (uint32_t y = 0; y <= n; ++y) {
                // Each column is handled at its first empty level over a filled one. Whatever is
                // written at L becomes the one below at L + 1, so a tower grows one stage per
                // level until a top writes EMPTY or level 9 is reached. Below-types with no case,
                // such as gardens (31), railway codes, 13 and 14, are still copied up on every
                // level without making a piece.
                const int32_t below = c->levels[L - 1][y][x];
                if (below == EMPTY || c->levels[L][y][x] != EMPTY)
                    continue;
                int32_t &cell = c->levels[L][y][x];
                cell = below;
                int32_t type = below;
                int32_t design = -1;
                // On levels 8 and 9, a garden or top is forced. Because of the || order, those
                // levels draw no random number.
                const bool high = L >= 8;
                auto garden = [&] {
                    type = 31;
                    design = 32 + static_cast<int32_t>(mt_rand() % 6);
                };
                auto top = [&](int32_t d) {
                    type = EMPTY;
                    design = d;
                };
                if (below >= 1 && below <= 8) {
                    if (high || mt_rand() % divisor == 0)
                        garden();
                    else if (mt_rand() % 2 == 1) {
                        type = 26;
                        design = 18;
                    } else {
                        type = 24;
                        design = 16;
                    }
                } else if (below == FILL) {
                    if (high)
                        garden();
                    else {
                        type = 23;
                        design = 15;
                    }
                } else if (below >= 23 && below <= 30) {
                    // Stages 23 to 25 end with a top of their own design, and stages 26 to 30 end
                    // with design 26. Stage 30 always ends. For example, 26 may go on to 27 with
                    // design 19, then 28 and 29, until a one-in-three draw or stage 30 caps it.
                    const int32_t end = below <= 25 ? below : 26;
                    if (high || below == 30 || mt_rand() % 3 == 0)
                        top(end);
                    else if (below == 23) {
                        type = 23;
                        design = 15;
                    } else if (below == 24) {
                        if (mt_rand() % 4 == 0) {
                            type = 25;
                            design = 17;
                        } else {
                            type = 24;
                            design = 16;
                        }
                    } else if (below == 25) {
                        type = 25;
                        design = 17;
                    } else {
                        type = below + 1; // 26-29 to the next stage
                        design = 19 + (below - 26);
                    }
                }
                if (design < 0)
                    continue;
                cell = type;
                pieces += frbdhm_piece(c, x, y, static_cast<float>(L), 0,
                                       static_cast<uint32_t>(design), NO_FACING);
            }
    return pieces;
}
