// Fuzz target of the catalogue construction readers: the first byte chooses the Hipparcos main
// file (then read again as designations and as names) or the comma-separated star list; the rest
// is the file. The designation and spectral parsers also take the bytes as a text.
#include "fuzz_support.h"
#include "galaxy/galaxy.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One table, Hipparcos index and pair of star-order indexes sized to their maxima; the gl_
// pointers are aimed at them once in LLVMFuzzerInitialize and reused by every run.
std::vector<GLT_galaxy_db> fz_table(GL_MAX_STARS);
std::vector<int32_t> fz_hip(GL_MAX_HIP_ID), fz_galactic(GL_MAX_STARS), fz_near(GL_MAX_STARS);

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        // The leading byte 1 is odd, so this seed takes the comma-separated reader; its two rows
        // end one with CRLF and one with LF.
        const char csv[] = "\x01id,hip,hd,aux,gliese,designation,name,ra,dc,distance,app_mag,abs_mag,spectral,ci\n"
                           "1,3821,4614,,Gl 34,24Eta Cas,Achird,0.818,57.815,5.95,3.46,4.59,F9V,0.58\r\n"
                           "2,32349,48915,,,9Alp CMa,Sirius,6.752,-16.716,2.64,-1.46,1.42,A1/A2V,0.0\n";
        fz_write_seed("list.csv", reinterpret_cast<const uint8_t *>(csv), sizeof csv - 1);
        // A fixed-column record: 450 spaces with fields dropped at set offsets, then a selector
        // byte 0 (even, so the Hipparcos path) in front and CRLF behind.
        std::string hip(450, ' ');
        hip.replace(8, 6, "  3821").replace(17, 11, "00 49 06.29").replace(29, 11, "+57 48 54.7");
        hip.replace(79, 7, " 167.99").replace(274, 7, "  3.460").replace(390, 6, "  4614");
        hip.replace(397, 10, "B+57   150").replace(435, 12, "G8III/IV    ");
        hip = std::string(1, '\0') + hip + "\r\n";
        fz_write_seed("main.dat", reinterpret_cast<const uint8_t *>(hip.data()), hip.size());
        std::exit(0);
    }
    const char *const folders[] = {"galaxy", nullptr};
    fz_enter_folder(folders);
    gl_galaxy_db = fz_table.data();
    gl_hip_indexes = fz_hip.data();
    gl_galactic_indexes = fz_galactic.data();
    gl_near_indexes = fz_near.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The file holds everything after the selector byte, so a one-byte input gives an empty file.
    if (!fz_write_file("stars.dat", data + 1, size - 1))
        return 0;
    fz_run([&] {
        // The Hipparcos path reads the same file three times: the index is built from the main
        // read before designations and names are added to it.
        if (data[0] % 2 == 0) {
            gldbhp_read_galaxy_file("stars.dat", gl_galaxy_db);
            gldb_create_hipparcos_table();
            gldbhp_add_designations("stars.dat", gl_galaxy_db);
            gldbhp_add_common_name("stars.dat", gl_galaxy_db);
        } else {
            gldbpk_read_galaxy_file("stars.dat", gl_galaxy_db);
        }
    });
    // The input bytes carry no terminator, so the copy gives the text parsers a NUL-ended string;
    // an embedded NUL ends their text early.
    std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    // One zeroed record goes to all three parsers in turn, so each later parser sees what the
    // earlier ones left in it.
    GLT_galaxy_db star = {};
    gldb_read_designation(text.c_str(), &star);
    gldbhp_read_designation(text.c_str(), &star);
    gldb_read_spectral_type(text.c_str(), &star);
    return 0;
}
