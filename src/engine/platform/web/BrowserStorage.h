#pragma once
#include <string>
#include <vector>

namespace eng {

// The page's localStorage, reached from C++. Keys and values cross as UTF-8. Whatever the
// browser throws (SecurityError where it refuses storage, QuotaExceededError when it is full)
// is caught and handed back as text in why; nothing thrown reaches the game.
class BrowserStorage {
public:
    enum class Read { Found, Missing, Failed };

    // True when the page has a localStorage it lets us use.
    static bool available(std::string& why);
    static Read get(const std::string& key, std::string& value, std::string& why);
    // The browser keeps the item before this returns; on failure the old item stays.
    static bool set(const std::string& key, const std::string& value, std::string& why);
    static bool remove(const std::string& key, std::string& why);
    // Every key beginning with prefix, in the browser's order.
    static bool keysStartingWith(const std::string& prefix, std::vector<std::string>& keys, std::string& why);
};

}  // namespace eng
