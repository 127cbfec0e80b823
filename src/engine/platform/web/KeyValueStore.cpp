#include "engine/platform/KeyValueStore.h"

#include <optional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/StoredValue.h"

namespace eng {

namespace {

constexpr const char* kPrefix = "gongde:";
// Damaged items of one key kept aside before a further one has to stay where it is.
constexpr int kMaxAsideCopies = 100;

// Keeps the parts of an item's name apart: a save named "a:b" must not share items with "a".
std::string escaped(const std::string& part) {
    std::string out;
    out.reserve(part.size());
    for (const char c : part) {
        if (c == '%')
            out += "%25";
        else if (c == ':')
            out += "%3A";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& part) {
    std::string out;
    out.reserve(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        if (part.compare(i, 3, "%25") == 0) {
            out += '%';
            i += 2;
        } else if (part.compare(i, 3, "%3A") == 0) {
            out += ':';
            i += 2;
        } else {
            out += part[i];
        }
    }
    return out;
}

void warn(const std::string& message) { Debug::LogWarning(message); }

}  // namespace

struct KeyValueStore::Backend {
    explicit Backend(const std::string& save) : save_(save) {}

    // What an item of the save holds.
    enum class Look { Value, Missing, Unreadable, Blocked };

    // "gongde:<save>:": every value of this save, and nothing else, sits right behind it.
    std::string prefix() const { return kPrefix + escaped(save_) + ":"; }
    std::string itemOf(const std::string& key) const { return prefix() + escaped(key); }
    std::string asideOf(const std::string& key, int copy) const {
        return prefix() + "corrupt:" + escaped(key) + (copy > 1 ? ":" + std::to_string(copy) : "");
    }

    // Reads key's item. A damaged one is moved aside on the way (Missing) or, when that fails,
    // left in place (Blocked): never written over. Unreadable leaves the browser's reason in why.
    Look look(const std::string& key, std::optional<StoredValue>& value, std::string& why) {
        return look(itemOf(key), key, value, why);
    }
    Look look(const std::string& item, const std::string& key, std::optional<StoredValue>& value, std::string& why);
    // Moves raw to a free aside item and removes the original; one warning either way.
    bool setAside(const std::string& item, const std::string& key, const std::string& raw, const std::string& wrong);
    // The value of key for a getter: empty when absent, damaged or unreadable (with a warning).
    std::optional<StoredValue> read(const std::string& key);
    bool write(const std::string& key, const std::string& value);
    // Removes item, the one of key; a damaged one is set aside rather than deleted.
    void erase(const std::string& item, const std::string& key, bool& failed, std::string& why);

    // The owner's path: open() sets it before the backend uses it.
    const std::string& save_;
    bool open_ = false;
    // Damaged keys that could not be set aside and were reported: warned about once only.
    std::set<std::string> blocked_;
};

KeyValueStore::Backend::Look KeyValueStore::Backend::look(const std::string& item, const std::string& key,
                                                         std::optional<StoredValue>& value, std::string& why) {
    std::string raw;
    switch (BrowserStorage::get(item, raw, why)) {
        case BrowserStorage::Read::Missing:
            return Look::Missing;
        case BrowserStorage::Read::Failed:
            return Look::Unreadable;
        case BrowserStorage::Read::Found:
            break;
    }
    std::string wrong;
    value = StoredValue::read(raw, wrong);
    if (value) {
        // Repaired meanwhile, by another tab or by hand: a new damage is worth a new warning.
        if (!blocked_.empty()) blocked_.erase(key);
        return Look::Value;
    }
    return setAside(item, key, raw, wrong) ? Look::Missing : Look::Blocked;
}

bool KeyValueStore::Backend::setAside(const std::string& item, const std::string& key, const std::string& raw,
                                      const std::string& wrong) {
    auto cannot = [&](const std::string& aside, const std::string& why) {
        if (blocked_.insert(key).second)
            warn("save store " + save_ + ": \"" + key + "\" is damaged (" + wrong + ") and cannot be moved aside to " +
                 aside + ": " + why + "; it reads as the default and is not written over");
        return false;
    };
    std::string aside, why, existing;
    int copy = 1;
    for (;; ++copy) {
        aside = asideOf(key, copy);
        const BrowserStorage::Read r = BrowserStorage::get(aside, existing, why);
        if (r == BrowserStorage::Read::Missing) break;
        if (r == BrowserStorage::Read::Failed) return cannot(aside, why);
        if (copy == kMaxAsideCopies) return cannot(aside, "every one of " + std::to_string(copy) + " places is taken");
    }
    if (!BrowserStorage::set(aside, raw, why)) return cannot(aside, why);
    if (!BrowserStorage::remove(item, why)) return cannot(aside, "the damaged item cannot be removed: " + why);
    blocked_.erase(key);
    warn("save store " + save_ + ": \"" + key + "\" is damaged (" + wrong + "); moved it aside to " + aside +
         ", the key reads as never written");
    return true;
}

std::optional<StoredValue> KeyValueStore::Backend::read(const std::string& key) {
    if (!open_) return std::nullopt;
    std::optional<StoredValue> value;
    std::string why;
    if (look(key, value, why) == Look::Unreadable)
        warn("cannot read \"" + key + "\" from save store " + save_ + ": " + why);
    return value;
}

bool KeyValueStore::Backend::write(const std::string& key, const std::string& value) {
    if (!open_) {
        warn("cannot store \"" + key + "\": save store " + save_ + " is not open");
        return false;
    }
    std::optional<StoredValue> old;
    std::string why;
    // An unreadable item is left to setItem, whose own failure is the one to report.
    if (look(key, old, why) == Look::Blocked) {
        warn("cannot store \"" + key + "\" in save store " + save_ + ": its damaged value could not be moved aside");
        return false;
    }
    if (BrowserStorage::set(itemOf(key), value, why)) return true;
    warn("cannot store \"" + key + "\" in save store " + save_ + ": " + why);
    return false;
}

void KeyValueStore::Backend::erase(const std::string& item, const std::string& key, bool& failed, std::string& why) {
    std::optional<StoredValue> old;
    const Look found = look(item, key, old, why);
    if (found == Look::Unreadable) {
        failed = true;
        return;
    }
    if (found == Look::Value && !BrowserStorage::remove(item, why)) failed = true;
}

KeyValueStore::KeyValueStore() : backend_(std::make_unique<Backend>(path_)) {}

KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& path) {
    close();
    path_ = path;
    std::string why;
    if (!BrowserStorage::available(why)) {
        warn("cannot open save store " + path_ + ": " + why + "; nothing will be saved");
        return false;
    }
    backend_->open_ = true;
    return true;
}

void KeyValueStore::close() {
    backend_->open_ = false;
    backend_->blocked_.clear();
}

bool KeyValueStore::isOpen() const { return backend_->open_; }

int KeyValueStore::GetInt(const std::string& key, int def) {
    const std::optional<StoredValue> v = backend_->read(key);
    return v && v->type == StoredValue::Type::Integer ? v->integer : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
    const std::optional<StoredValue> v = backend_->read(key);
    return v && v->type == StoredValue::Type::Float ? v->real : def;
}

std::string KeyValueStore::GetString(const std::string& key, std::string def) {
    std::optional<StoredValue> v = backend_->read(key);
    return v && v->type == StoredValue::Type::Text ? std::move(v->text) : def;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    return backend_->write(key, StoredValue::ofInt(value));
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return backend_->write(key, StoredValue::ofFloat(value));
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return backend_->write(key, StoredValue::ofText(value));
}

bool KeyValueStore::HasKey(const std::string& key) { return backend_->read(key).has_value(); }

void KeyValueStore::DeleteKey(const std::string& key) {
    if (!backend_->open_) return;
    bool failed = false;
    std::string why;
    backend_->erase(backend_->itemOf(key), key, failed, why);
    if (failed) warn("cannot delete \"" + key + "\" in save store " + path_ + ": " + why);
}

void KeyValueStore::DeleteAll() {
    if (!backend_->open_) return;
    const std::string prefix = backend_->prefix();
    std::vector<std::string> items;
    bool failed = false;
    std::string why;
    if (!BrowserStorage::keysStartingWith(prefix, items, why)) {
        failed = true;
    } else {
        for (const std::string& item : items) {
            const std::string rest = item.substr(prefix.size());
            // Copies set aside carry a further ':' and outlive DeleteAll, as damaged files do.
            if (rest.find(':') == std::string::npos) backend_->erase(item, unescaped(rest), failed, why);
        }
    }
    if (failed) warn("cannot delete every key in save store " + path_ + ": " + why);
}

std::string KeyValueStore::defaultSavePath() { return "default"; }

bool KeyValueStore::pathIsAFile() { return false; }

}  // namespace eng
