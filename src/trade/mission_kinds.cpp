// The seven contract kinds as the routing calls them. LEAST FORMS: each creator makes a plain offer
// (title, destination, header, 1 hour, no reward, no ships); activations and ship handlers do
// nothing; expiries are the standard forfeit; the delivery and visit handlers keep their contract.
// The kinds' own rules replace the functions of this file in place.
#include "trade/trade.h"
#include "base/log.h"
#include "galaxy/galaxy.h"
#include "systems/systems.h"

#include <cstdio>

namespace {

// The destination race a kind accepts: 0 human only, 1 any, 2 alien or nobody's, 3 alien only.
constexpr int mi_kind_race_rule[MI_KINDS] = {0, 0, 0, 1, 0, 2, 3};

int mi_create_plain_offer(MIT_mission *m, uint32_t employer)
{
    if (m->kind == 2)
        return 1;
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    int race = sl_det_star_race(m->star, nullptr, nullptr);
    switch (mi_kind_race_rule[m->kind]) {
    case 0:
        if (race != 0)
            return 1;
        break;
    case 2:
        if (race == 0)
            return 1;
        break;
    case 3:
        if (race != 1)
            return 1;
        break;
    default:
        break;
    }
    m->employer = employer;
    uint32_t title = m->kind == 3 ? (race == 0 ? 0u : 1u) : employer;
    std::snprintf(m->title, sizeof m->title, "%.30s", mi_kind_titles[m->kind][title > 1 ? 0 : title]);
    std::snprintf(m->sender, sizeof m->sender, "%.30s", mi_employer_names[employer > 1 ? 0 : employer]);
    m->rank = 0;
    m->points = 1;
    m->reward = 0;
    m->duration = 3600;
    m->ship_count = 0;
    mi_create_mission_header(m);
    return 0;
}

} // namespace

int misd_create_seek_destroy(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int mimd_create_destroy_mship(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int misp_create_system_purge(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int mirs_create_rescue(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int midv_create_deliver(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int mirc_create_recon_system(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }
int mirc_create_recon_planet(MIT_mission *m, uint32_t employer) { return mi_create_plain_offer(m, employer); }

void misd_activate_seek_destroy(MIT_mission *) {}
void mimd_activate_destroy_mship(MIT_mission *) {}
void misp_activate_system_purge(MIT_mission *) {}
void mirs_activate_rescue(MIT_mission *) {}

void misd_update_seek_destroy(MIT_mission *, uint32_t) {}
void mimd_update_destroy_mship(MIT_mission *, uint32_t) {}
void misp_update_purge_squadron(MIT_mission *, uint32_t) {}
void mirs_update_rescue(MIT_mission *, uint32_t) {}
void misp_update_system_purge(MIT_mission *, uint32_t, int32_t, uint32_t) {}

int midv_det_delivery(MIT_mission *, int32_t, int32_t) { return 1; }
int mirc_update_recon_system(MIT_mission *, int, int) { return 1; }
int mirc_update_recon_planet(MIT_mission *, int, int, int) { return 1; }

static void mi_standard_expiry(MIT_mission *m)
{
    mi_begin_message(m);
    mi_forfeit_mission(m);
}

void misd_expire_seek_destroy(MIT_mission *m) { mi_standard_expiry(m); }
void mimd_expire_destroy_mship(MIT_mission *m) { mi_standard_expiry(m); }
void misp_expire_system_purge(MIT_mission *m) { mi_standard_expiry(m); }
void mirs_expire_rescue(MIT_mission *m) { mi_standard_expiry(m); }
void midv_expire_deliver(MIT_mission *m) { mi_standard_expiry(m); }
void mirc_expire_reconnoitre(MIT_mission *m) { mi_standard_expiry(m); }
