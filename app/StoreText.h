#pragma once
#include <optional>
#include <string>

namespace eng {
class KeyValueStore;
}

// A stored value as a script writes it: an integer in decimal, a float in its shortest
// round-trip form ("0.1", "3"), text as it is; nullopt when the key is not stored.
namespace StoreText {
std::optional<std::string> read(eng::KeyValueStore& store, const std::string& key);
}
