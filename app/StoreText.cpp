#include "app/StoreText.h"

#include "app/Numbers.h"
#include "engine/platform/KeyValueStore.h"

namespace StoreText {

std::optional<std::string> read(eng::KeyValueStore& store, const std::string& key) {
    if (!store.HasKey(key)) return std::nullopt;
    // The store reads a key of another type as the default, so a type shows itself as the
    // only one whose value does not follow the default asked for.
    if (store.GetInt(key, 0) == store.GetInt(key, 1)) return std::to_string(store.GetInt(key));
    if (store.GetFloat(key, 0) == store.GetFloat(key, 1)) return Numbers::shortest(store.GetFloat(key));
    return store.GetString(key);
}

}  // namespace StoreText
