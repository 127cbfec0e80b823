/*
 * Owns the process-wide store and opens it at the default path only if no open was tried before.
 */
#include "engine/platform/KeyValueStore.h"

namespace eng {

namespace {

struct SharedStore {
    KeyValueStore store;
    bool openAttempted = false;
};

SharedStore& sharedStore() {
    static SharedStore s;
    return s;
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    SharedStore& s = sharedStore();
    if (!s.openAttempted) {
        // Set whatever open returns, so a failure is not retried on each call.
        s.openAttempted = true;
        s.store.open(defaultSavePath());
    }
    return s.store;
}

bool KeyValueStore::openShared(const std::string& path) {
    SharedStore& s = sharedStore();
    s.openAttempted = true;
    return s.store.open(path);
}

}  // namespace eng
