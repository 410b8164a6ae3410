// Planet, moon and city names: 23 themed lists chosen by the system's seed and "galaxy/city.txt".
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "base/read_line.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

// titans
static const NMT_name_entry nm_list_1[] = {
    {0, "Cronus"}, {1, "Rhea"}, {2, "Oceanus"}, {3, "Tethys"}, {4, "Hyperion"}, {5, "Theia"},
    {6, "Coeus"}, {0, "Phoebe"}, {1, "Mnemosyne"}, {2, "Themis"}, {3, "Crius"}, {4, "Iapetus"},
    {5, "Atlas"}, {6, "Prometheus"}, {0, "Epimetheus"}, {1, "Metis"}, {NM_END_OF_LIST, ""},
};
// Olympian gods
static const NMT_name_entry nm_list_2[] = {
    {0, "Zeus"}, {1, "Hera"}, {2, "Poseidon"}, {3, "Demeter"}, {4, "Athena"}, {5, "Apollo"},
    {6, "Artemis"}, {0, "Ares"}, {1, "Aphrodite"}, {2, "Hephaestus"}, {3, "Hermes"}, {4, "Hestia"},
    {5, "Dionysus"}, {6, "Hades"}, {0, "Persephone"}, {NM_END_OF_LIST, ""},
};
// Greek heroes
static const NMT_name_entry nm_list_3[] = {
    {0, "Heracles"}, {1, "Perseus"}, {2, "Theseus"}, {3, "Jason"}, {4, "Achilles"}, {5, "Odysseus"},
    {6, "Ajax"}, {0, "Hector"}, {1, "Bellerophon"}, {2, "Atalanta"}, {3, "Orpheus"}, {4, "Castor"},
    {5, "Pollux"}, {6, "Diomedes"}, {0, "Meleager"}, {NM_END_OF_LIST, ""},
};
// mythical places
static const NMT_name_entry nm_list_4[] = {
    {0, "Arcadia"}, {1, "Elysium"}, {2, "Hyperborea"}, {3, "Atlantis"}, {4, "Avalon"},
    {5, "Lyonesse"}, {6, "Tartarus"}, {0, "Erebus"}, {1, "Asphodel"}, {2, "Thule"},
    {3, "Hesperides"}, {4, "Ogygia"}, {5, "Aeaea"}, {6, "Scheria"}, {0, "Lemuria"},
    {NM_END_OF_LIST, ""},
};
// Greek regions
static const NMT_name_entry nm_list_5[] = {
    {0, "Attica"}, {1, "Boeotia"}, {2, "Thessaly"}, {3, "Epirus"}, {4, "Macedonia"}, {5, "Thrace"},
    {6, "Laconia"}, {0, "Messenia"}, {1, "Elis"}, {2, "Achaea"}, {3, "Argolis"}, {4, "Phocis"},
    {5, "Locris"}, {6, "Aetolia"}, {0, "Acarnania"}, {NM_END_OF_LIST, ""},
};
// ancient battles
static const NMT_name_entry nm_list_6[] = {
    {0, "Marathon"}, {1, "Thermopylae"}, {2, "Salamis"}, {3, "Plataea"}, {4, "Leuctra"},
    {5, "Mantinea"}, {6, "Chaeronea"}, {0, "Issus"}, {1, "Gaugamela"}, {2, "Granicus"},
    {3, "Cannae"}, {4, "Zama"}, {5, "Actium"}, {6, "Pharsalus"}, {0, "Alesia"},
    {NM_END_OF_LIST, ""},
};
// Norse gods
static const NMT_name_entry nm_list_7[] = {
    {0, "Odin"}, {1, "Thor"}, {2, "Frigg"}, {3, "Freyr"}, {4, "Freyja"}, {5, "Tyr"}, {6, "Baldr"},
    {0, "Heimdall"}, {1, "Loki"}, {2, "Njord"}, {3, "Bragi"}, {4, "Idun"}, {5, "Vidar"},
    {6, "Vali"}, {0, "Forseti"}, {NM_END_OF_LIST, ""},
};
// Norse worlds
static const NMT_name_entry nm_list_8[] = {
    {0, "Asgard"}, {1, "Midgard"}, {2, "Vanaheim"}, {3, "Alfheim"}, {4, "Jotunheim"},
    {5, "Muspelheim"}, {6, "Niflheim"}, {0, "Svartalfheim"}, {1, "Helheim"}, {2, "Valhalla"},
    {3, "Bifrost"}, {4, "Yggdrasil"}, {5, "Gimle"}, {6, "Ginnungagap"}, {0, "Ydalir"},
    {NM_END_OF_LIST, ""},
};
// Arthurian knights
static const NMT_name_entry nm_list_9[] = {
    {0, "Lancelot"}, {1, "Gawain"}, {2, "Percival"}, {3, "Galahad"}, {4, "Bedivere"}, {5, "Kay"},
    {6, "Tristan"}, {0, "Gareth"}, {1, "Lamorak"}, {2, "Bors"}, {3, "Ywain"}, {4, "Gaheris"},
    {5, "Agravain"}, {6, "Pelleas"}, {0, "Dagonet"}, {NM_END_OF_LIST, ""},
};
// Irish gods
static const NMT_name_entry nm_list_10[] = {
    {0, "Dagda"}, {1, "Lugh"}, {2, "Brigid"}, {3, "Morrigan"}, {4, "Nuada"}, {5, "Manannan"},
    {6, "Ogma"}, {0, "Aengus"}, {1, "Danu"}, {2, "Dian Cecht"}, {3, "Goibniu"}, {4, "Boann"},
    {5, "Macha"}, {6, "Badb"}, {0, "Midir"}, {NM_END_OF_LIST, ""},
};
// Roman gods
static const NMT_name_entry nm_list_11[] = {
    {0, "Jupiter"}, {1, "Juno"}, {2, "Neptune"}, {3, "Minerva"}, {4, "Mars"}, {5, "Venus"},
    {6, "Vulcan"}, {0, "Vesta"}, {1, "Ceres"}, {2, "Mercury"}, {3, "Diana"}, {4, "Bacchus"},
    {5, "Janus"}, {6, "Saturn"}, {0, "Quirinus"}, {NM_END_OF_LIST, ""},
};
// Egyptian gods
static const NMT_name_entry nm_list_12[] = {
    {0, "Ra"}, {1, "Osiris"}, {2, "Isis"}, {3, "Horus"}, {4, "Set"}, {5, "Thoth"}, {6, "Anubis"},
    {0, "Ptah"}, {1, "Hathor"}, {2, "Sekhmet"}, {3, "Bastet"}, {4, "Sobek"}, {5, "Nut"}, {6, "Geb"},
    {0, "Maat"}, {1, "Khonsu"}, {NM_END_OF_LIST, ""},
};
// Sumerian gods
static const NMT_name_entry nm_list_13[] = {
    {0, "Anu"}, {1, "Enlil"}, {2, "Enki"}, {3, "Inanna"}, {4, "Ninhursag"}, {5, "Nanna"},
    {6, "Utu"}, {0, "Ereshkigal"}, {1, "Ninurta"}, {2, "Dumuzi"}, {3, "Nisaba"}, {4, "Ningal"},
    {5, "Nergal"}, {6, "Ninlil"}, {0, "Gula"}, {NM_END_OF_LIST, ""},
};
// Babylonian gods
static const NMT_name_entry nm_list_14[] = {
    {0, "Marduk"}, {1, "Nabu"}, {2, "Ishtar"}, {3, "Shamash"}, {4, "Sin"}, {5, "Adad"}, {6, "Ea"},
    {0, "Tiamat"}, {1, "Apsu"}, {2, "Zarpanit"}, {3, "Tashmetum"}, {4, "Ninsun"}, {5, "Anshar"},
    {6, "Kishar"}, {0, "Lahmu"}, {NM_END_OF_LIST, ""},
};
// Hindu gods
static const NMT_name_entry nm_list_15[] = {
    {0, "Brahma"}, {1, "Vishnu"}, {2, "Shiva"}, {3, "Indra"}, {4, "Agni"}, {5, "Varuna"},
    {6, "Surya"}, {0, "Vayu"}, {1, "Lakshmi"}, {2, "Saraswati"}, {3, "Parvati"}, {4, "Ganesha"},
    {5, "Kartikeya"}, {6, "Yama"}, {0, "Soma"}, {1, "Ushas"}, {NM_END_OF_LIST, ""},
};
// Near-Eastern gods
static const NMT_name_entry nm_list_16[] = {
    {0, "Baal"}, {1, "El"}, {2, "Asherah"}, {3, "Anat"}, {4, "Dagon"}, {5, "Astarte"},
    {6, "Melqart"}, {0, "Mot"}, {1, "Yam"}, {2, "Resheph"}, {3, "Kothar"}, {4, "Shapash"},
    {5, "Moloch"}, {6, "Hadad"}, {0, "Atargatis"}, {NM_END_OF_LIST, ""},
};
// Roman emperors
static const NMT_name_entry nm_list_17[] = {
    {0, "Augustus"}, {1, "Tiberius"}, {2, "Claudius"}, {3, "Vespasian"}, {4, "Titus"},
    {5, "Trajan"}, {6, "Hadrian"}, {0, "Antoninus"}, {1, "Marcus Aurelius"}, {2, "Severus"},
    {3, "Aurelian"}, {4, "Diocletian"}, {5, "Constantine"}, {6, "Julian"}, {0, "Theodosius"},
    {NM_END_OF_LIST, ""},
};
// early English kings
static const NMT_name_entry nm_list_18[] = {
    {0, "Egbert"}, {1, "Ethelwulf"}, {2, "Ethelbald"}, {3, "Ethelbert"}, {4, "Alfred"},
    {5, "Edward"}, {6, "Athelstan"}, {0, "Edmund"}, {1, "Eadred"}, {2, "Eadwig"}, {3, "Edgar"},
    {4, "Ethelred"}, {5, "Canute"}, {6, "Harold"}, {0, "Hardacnut"}, {NM_END_OF_LIST, ""},
};
// astronomers
static const NMT_name_entry nm_list_19[] = {
    {0, "Hipparchus"}, {1, "Ptolemy"}, {2, "Copernicus"}, {3, "Tycho"}, {4, "Kepler"},
    {5, "Galileo"}, {6, "Huygens"}, {0, "Cassini"}, {1, "Halley"}, {2, "Herschel"}, {3, "Messier"},
    {4, "Bessel"}, {5, "Laplace"}, {6, "Hubble"}, {0, "Leavitt"}, {NM_END_OF_LIST, ""},
};
// physicists
static const NMT_name_entry nm_list_20[] = {
    {0, "Newton"}, {1, "Faraday"}, {2, "Maxwell"}, {3, "Boltzmann"}, {4, "Planck"}, {5, "Einstein"},
    {6, "Bohr"}, {0, "Rutherford"}, {1, "Curie"}, {2, "Fermi"}, {3, "Dirac"}, {4, "Heisenberg"},
    {5, "Pauli"}, {6, "Schrodinger"}, {0, "Lorentz"}, {NM_END_OF_LIST, ""},
};
// engineers
static const NMT_name_entry nm_list_21[] = {
    {0, "Archimedes"}, {1, "Hero"}, {2, "Brunel"}, {3, "Telford"}, {4, "Stephenson"}, {5, "Watt"},
    {6, "Tesla"}, {0, "Edison"}, {1, "Diesel"}, {2, "Otto"}, {3, "Benz"}, {4, "Marconi"},
    {5, "Eiffel"}, {6, "Roebling"}, {0, "Smeaton"}, {NM_END_OF_LIST, ""},
};
// generals
static const NMT_name_entry nm_list_22[] = {
    {0, "Alexander"}, {1, "Hannibal"}, {2, "Scipio"}, {3, "Caesar"}, {4, "Belisarius"},
    {5, "Saladin"}, {6, "Subutai"}, {0, "Turenne"}, {1, "Marlborough"}, {2, "Eugene"},
    {3, "Frederick"}, {4, "Suvorov"}, {5, "Wellington"}, {6, "Napoleon"}, {0, "Kutuzov"},
    {NM_END_OF_LIST, ""},
};
// statesmen
static const NMT_name_entry nm_list_23[] = {
    {0, "Solon"}, {1, "Pericles"}, {2, "Cleisthenes"}, {3, "Cicero"}, {4, "Cato"}, {5, "Gracchus"},
    {6, "Richelieu"}, {0, "Mazarin"}, {1, "Colbert"}, {2, "Walpole"}, {3, "Pitt"},
    {4, "Metternich"}, {5, "Talleyrand"}, {6, "Bismarck"}, {0, "Cavour"}, {NM_END_OF_LIST, ""},
};
// The 23 lists end with a null entry, which stops the counting in nm_init and nm_name_planets. A
// list is picked by draw modulo the count, so adding or reordering lists changes the names of
// every system.
static const NMT_name_entry *const nm_name_lists[] = {
    nm_list_1, nm_list_2, nm_list_3, nm_list_4, nm_list_5, nm_list_6, nm_list_7, nm_list_8,
    nm_list_9, nm_list_10, nm_list_11, nm_list_12, nm_list_13, nm_list_14, nm_list_15, nm_list_16,
    nm_list_17, nm_list_18, nm_list_19, nm_list_20, nm_list_21, nm_list_22, nm_list_23, nullptr,
};

// The chosen list copied for one system. Each name used is removed, so no name repeats among that
// system's planets; nm_work_count is how many remain.
static NMT_name_entry nm_work_list[NM_MAX_LIST_ENTRIES];
static uint32_t nm_work_count = 0;
// Set by nm_init, or on first use by nm_name_planets when nm_init has not run, so a planet naming
// never divides by zero.
uint32_t nm_list_count = 0;
// NM_MAX_CITIES rows of NM_NAME_SIZE bytes, allocated once and then refilled from row 0 on each
// nm_init.
char (*nm_city_names)[NM_NAME_SIZE] = nullptr; // "City Names"
uint32_t nm_city_count = 0;

/*
==================
nm_list

List `i` of the built-in name lists (0-22), ended by an entry of type NM_END_OF_LIST.
==================
*/
const NMT_name_entry *nm_list(uint32_t i)
{
    // Indexes past the last list give null rather than reading the sentinel or beyond it.
    return i < NM_LIST_COUNT ? nm_name_lists[i] : nullptr;
}

/*
==================
nm_init

Counts the name lists and reads the city names; a missing "galaxy/city.txt" ends the program.
==================
*/
void nm_init()
{
    nm_list_count = 0;
    // Stops at the null entry; this gives 23 with the table as it stands.
    while (nm_name_lists[nm_list_count])
        ++nm_list_count;
    // Allocated only on the first call, so calling nm_init again reuses the buffer instead of
    // allocating a second one.
    if (!nm_city_names)
        nm_city_names = static_cast<char (*)[NM_NAME_SIZE]>(
            in_malloc(NM_MAX_CITIES * NM_NAME_SIZE, "City Names"));
    nm_city_count = 0;
    const char *path = "galaxy/city.txt";
    FILE *fp = std::fopen(path, "r");
    if (!fp)
        LOG_FATAL("Unable to open File %s", path);
    char line[IN_LINE_SIZE];
    // Reading stops when the buffer is full or in_read_line returns nonzero, whichever comes
    // first.
    while (nm_city_count < NM_MAX_CITIES && in_read_line(fp, line) == 0) {
        size_t len = std::strlen(line);
        // A name plus its terminator must fit a row. A line of NM_NAME_SIZE characters would need
        // NM_NAME_SIZE + 1 bytes, so it is skipped whole rather than cut, and it takes no row.
        if (len >= NM_NAME_SIZE)
            continue;
        // Copies len + 1 bytes, so the terminator comes with the name.
        std::memcpy(nm_city_names[nm_city_count++], line, len + 1);
    }
    std::fclose(fp);
    ut_diag("\nNumber of Cities %d", static_cast<int>(nm_city_count));
}

/*
==================
nm_name_planets

Names planets 1 .. count - 1 from the list the system's seed picks, by planet type.
==================
*/
void nm_name_planets(PLT_planet *planets, uint32_t count)
{
    if (!planets || count == 0)
        return;
    // Only the first PL_MAX_PLANETS planets are named; the rest of the array is left alone.
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    if (nm_list_count == 0)
        while (nm_name_lists[nm_list_count])
            ++nm_list_count;
    // Seeding the shared generator with the system's id makes the same system get the same names
    // on every visit. It also resets the sequence that every other user of mt_rand draws from.
    mt_srand(planets[0].hip_id);
    // mt_srand already made one draw, so the list is chosen by the second draw after seeding.
    const NMT_name_entry *list = nm_name_lists[mt_rand() % nm_list_count];
    nm_work_count = 0;
    // Copying stops at the end entry or at NM_MAX_LIST_ENTRIES, whichever comes first; the end
    // entry itself is never copied.
    for (; list[nm_work_count].type != NM_END_OF_LIST && nm_work_count < NM_MAX_LIST_ENTRIES;
         ++nm_work_count)
        nm_work_list[nm_work_count] = list[nm_work_count];
    // Every planet gets this call before any list name is given. Planets still unnamed once the
    // list runs out keep whatever this call left in them.
    for (uint32_t i = 1; i < count; ++i)
        nm_det_planet_number_name(&planets[i]);
    // The loop ends early when the work list is empty. With 15 entries and 20 planets, planets 16
    // to 19 get no list name.
    for (uint32_t i = 1; i < count && nm_work_count > 0; ++i) {
        uint32_t type = planets[i].type;
        // Holds the work-list indexes whose type suits this planet; n counts them.
        uint32_t candidates[NM_MAX_LIST_ENTRIES];
        uint32_t n = 0;
        for (uint32_t k = 0; k < nm_work_count; ++k) {
            uint32_t t = nm_work_list[k].type;
            // Entry types run 0 to 6. A planet of type 7 also takes type-3 entries, and one of
            // type 8 also takes type-4 entries; any other planet type matches only its own type.
            if (t == type || (type == 7 && t == 3) || (type == 8 && t == 4))
                candidates[n++] = k;
        }
        // When no remaining entry suits the type, any remaining entry is drawn instead, so every
        // planet gets a name while the list lasts. Either branch makes exactly one draw.
        uint32_t chosen = n > 0 ? candidates[mt_rand() % n] : mt_rand() % nm_work_count;
        // Planet names are limited to 30 characters, whatever the list holds.
        std::snprintf(planets[i].name, sizeof planets[i].name, "%.30s", nm_work_list[chosen].name);
        // The last entry moves into the used slot and the count drops by one. For example, with
        // count 15 and chosen 4, entry 14 moves to slot 4 and the count becomes 14. This
        // reordering shapes the later candidate lists, so changing it changes which names are
        // given.
        nm_work_list[chosen] = nm_work_list[--nm_work_count];
    }
}

/*
==================
nm_name_cities

Gives every city and base of planets 1 .. count - 1 a name from "City Names"; with no names
loaded the cities keep empty names.
==================
*/
void nm_name_cities(PLT_planet *planets, uint32_t count)
{
    if (!planets || count == 0)
        return;
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    // The reseed uses the same id as the planet names, so city picks are repeatable for a system
    // whatever the planet naming drew.
    mt_srand(planets[0].hip_id);
    for (uint32_t i = 1; i < count; ++i) {
        // Bases are named from the same pool as cities and share the same slots, cities first.
        uint32_t cities = planets[i].city_count + planets[i].base_count;
        for (uint32_t c = 0; c < cities; ++c) {
            // Slots past PL_MAX_CITIES have nowhere to store a name, but they still make their
            // draw below. This keeps the later cities' picks the same as they would be without the
            // limit.
            char *name = c < static_cast<uint32_t>(PL_MAX_CITIES) ? planets[i].cities[c].name : nullptr;
            // With no names loaded, no draw is made, and each stored name is emptied so no stale
            // text is shown.
            if (nm_city_count == 0) {
                if (name)
                    name[0] = '\0';
                continue;
            }
            // Names are drawn with replacement, so two cities, even on one planet, can share a
            // name.
            uint32_t pick = mt_rand() % nm_city_count;
            if (name)
                std::snprintf(name, NM_NAME_SIZE, "%s", nm_city_names[pick]);
        }
    }
}
