// A slot's name is complete before the slot is marked used, and the callers change the table
// with the ending signals blocked, so the handler never sees half a name.
#include "TemporaryTable.h"

#include <csignal>
#include <cstring>

namespace tools {

namespace {

const size_t kLongestName = 4096;

struct Slot {
    char name[kLongestName];
    volatile std::sig_atomic_t used;
};

Slot g_slots[kTemporarySlots];

} // namespace

bool RememberTemporary(const std::string &path) {
    if (path.size() >= kLongestName)
        return false;
    for (Slot &slot : g_slots) {
        if (!slot.used) {
            std::memcpy(slot.name, path.c_str(), path.size() + 1);
            slot.used = 1;
            return true;
        }
    }
    return false;
}

void ForgetTemporary(const std::string &path) {
    for (Slot &slot : g_slots) {
        if (slot.used && path == slot.name)
            slot.used = 0;
    }
}

void RemoveRememberedTemporaries(void (*remove)(const char *path)) {
    for (Slot &slot : g_slots) {
        if (slot.used)
            remove(slot.name);
    }
}

} // namespace tools
