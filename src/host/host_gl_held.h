// What GL is known to hold of one piece of its state, so that a setter sends only a change.
#pragma once

#include <cstring>
#include <type_traits>

// One value GL holds, or nothing known: after a device reset, a context made anew, or code that
// set GL itself, the next value is sent whatever it is. Values are compared byte for byte, so a
// record is made of whole words without padding.
template <typename T>
struct HostGlHeld {
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    bool known = false;

    // Whether `v` must go to GL (not held, or `resend`: every value goes, as DEEPFIELD_GL_RESEND
    // asks); it is held from now on either way.
    bool send(const T &v, bool resend = false)
    {
        if (known && !resend && std::memcmp(&value, &v, sizeof(T)) == 0)
            return false;
        std::memcpy(&value, &v, sizeof(T));
        known = true;
        return true;
    }
    bool holds(const T &v) const { return known && std::memcmp(&value, &v, sizeof(T)) == 0; }
    void forget() { known = false; }
};
