/*
 * Reads, writes, removes and lists localStorage items by passing byte ranges from C++ to small
 * JavaScript functions. Each function reports its result as a number and parks any text in a
 * single slot on Module, which reply() then fetches in two steps: length first, bytes second.
 * Since there is one slot, a parked text has to be taken before the next call that parks another.
 * A key search also keeps its matches in a second slot, from which they are fetched one at a time
 * by index.
 */
#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>

// Each call leaves its text answer (a value, a key, what the browser threw) in
// Module.gongdeStorageReply as UTF-8 bytes, which gongde_storage_take copies into wasm memory.
// Having the JavaScript side allocate instead would need malloc exported from the module.
// Decoding keeps a leading byte-order mark: it is part of the text.

EM_JS(int, gongde_storage_available, (), {
    try {
        var storage = globalThis.localStorage;
        if (storage) {
            // The value is thrown away: the read makes a storage object that throws on use fail
            // here, with a reason, instead of at the first real request.
            storage.length;
            return 1;
        }
        Module['gongdeStorageReply'] = new TextEncoder().encode('the page has no localStorage');
    } catch (e) {
        Module['gongdeStorageReply'] = new TextEncoder().encode('the browser refuses its storage (' + String(e) + ')');
    }
    return 0;
});

// 1: found, 0: no such item, -1: the browser threw.
EM_JS(int, gongde_storage_get, (const char* key, int keyBytes), {
    try {
        var decoder = new TextDecoder('utf-8', {ignoreBOM: true});
        // The length travels with the pointer, so the key needs no terminating null and may
        // contain one.
        var value = globalThis.localStorage.getItem(decoder.decode(HEAPU8.subarray(key, key + keyBytes)));
        // Only null means absent. An item holding an empty string is found and leaves a reply of
        // zero bytes, while a missing one leaves no reply to take.
        if (value === null) return 0;
        Module['gongdeStorageReply'] = new TextEncoder().encode(value);
        return 1;
    } catch (e) {
        Module['gongdeStorageReply'] = new TextEncoder().encode(String(e));
        return -1;
    }
});

EM_JS(int, gongde_storage_set, (const char* key, int keyBytes, const char* value, int valueBytes), {
    try {
        var decoder = new TextDecoder('utf-8', {ignoreBOM: true});
        globalThis.localStorage.setItem(decoder.decode(HEAPU8.subarray(key, key + keyBytes)),
                                        decoder.decode(HEAPU8.subarray(value, value + valueBytes)));
        return 1;
    } catch (e) {
        Module['gongdeStorageReply'] = new TextEncoder().encode(String(e));
        return 0;
    }
});

EM_JS(int, gongde_storage_remove, (const char* key, int keyBytes), {
    try {
        var decoder = new TextDecoder('utf-8', {ignoreBOM: true});
        globalThis.localStorage.removeItem(decoder.decode(HEAPU8.subarray(key, key + keyBytes)));
        return 1;
    } catch (e) {
        Module['gongdeStorageReply'] = new TextEncoder().encode(String(e));
        return 0;
    }
});

// The number of keys found, kept for gongde_storage_pick_key; -1 when the browser threw.
EM_JS(int, gongde_storage_find_keys, (const char* prefix, int prefixBytes), {
    try {
        var wanted = new TextDecoder('utf-8', {ignoreBOM: true}).decode(HEAPU8.subarray(prefix, prefix + prefixBytes));
        var storage = globalThis.localStorage;
        var keys = [];
        for (var i = 0; i < storage.length; ++i) {
            var key = storage.key(i);
            if (key !== null && key.startsWith(wanted)) keys.push(key);
        }
        // The matches are a snapshot, so indexes from 0 to the returned count minus one stay valid
        // even if the storage changes between picks. The next successful search replaces it.
        Module['gongdeStorageKeys'] = keys;
        return keys.length;
    } catch (e) {
        Module['gongdeStorageReply'] = new TextEncoder().encode(String(e));
        return -1;
    }
});

EM_JS(void, gongde_storage_pick_key, (int index), {
    Module['gongdeStorageReply'] = new TextEncoder().encode(Module['gongdeStorageKeys'][index]);
});

// Counts UTF-8 bytes, not characters, and has to run before gongde_storage_take, which empties the
// slot.
EM_JS(int, gongde_storage_reply_bytes, (), { return Module['gongdeStorageReply'].length; });

// Writes exactly the reply's bytes with no terminating null, so destination needs room for
// gongde_storage_reply_bytes() of them.
EM_JS(void, gongde_storage_take, (char* destination), {
    HEAPU8.set(Module['gongdeStorageReply'], destination);
    Module['gongdeStorageReply'] = null;
});

namespace eng {

namespace {

// Call it once, and only after a result that left a text: taking sets the slot to null, and asking
// null for its length throws in JavaScript.
std::string reply() {
    std::string text(size_t(gongde_storage_reply_bytes()), '\0');
    gongde_storage_take(text.data());
    return text;
}

}  // namespace

bool BrowserStorage::available(std::string& why) {
    if (gongde_storage_available()) return true;
    why = reply();
    return false;
}

BrowserStorage::Read BrowserStorage::get(const std::string& key, std::string& value, std::string& why) {
    switch (gongde_storage_get(key.data(), int(key.size()))) {
        case 1:
            value = reply();
            return Read::Found;
        case 0:
            return Read::Missing;
        default:
            why = reply();
            return Read::Failed;
    }
}

bool BrowserStorage::set(const std::string& key, const std::string& value, std::string& why) {
    if (gongde_storage_set(key.data(), int(key.size()), value.data(), int(value.size()))) return true;
    why = reply();
    return false;
}

bool BrowserStorage::remove(const std::string& key, std::string& why) {
    if (gongde_storage_remove(key.data(), int(key.size()))) return true;
    why = reply();
    return false;
}

bool BrowserStorage::keysStartingWith(const std::string& prefix, std::vector<std::string>& keys, std::string& why) {
    const int count = gongde_storage_find_keys(prefix.data(), int(prefix.size()));
    if (count < 0) {
        why = reply();
        return false;
    }
    // Cleared only once the search has succeeded, so a failure leaves the caller's list as it was.
    keys.clear();
    for (int i = 0; i < count; ++i) {
        gongde_storage_pick_key(i);
        keys.push_back(reply());
    }
    return true;
}

}  // namespace eng
