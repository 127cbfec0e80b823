#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resets a statement when the scope ends, whatever path leaves it. Holds the member itself:
// recovering from a damaged file replaces the statements meanwhile.
struct StatementUse {
    sqlite3_stmt*& statement;
    ~StatementUse() {
        if (!statement) return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// Runs sql, keeping the first column of each row; the result code of the last step.
int runQuery(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!rows) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows->push_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string compactLocalTime(Clock::time_point t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

// True unless the file holds bytes that cannot begin a database. Checked before SQLite sees the
// file, because SQLite resets a -wal and -shm it cannot match to the main file, and those are
// worth keeping with the damaged copy.
bool mayBeDatabase(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // absent, or unreadable: SQLite's own error says more
    char head[16];
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == 0 || (n == sizeof head && std::memcmp(head, "SQLite format 3", sizeof head) == 0);
}

// A file name as the path part of an SQLite URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

enum class ValueType { Integer = 1, Float = 2, Text = 3 };
enum class OpenResult { Ok, Corrupt, ReadOnly, Failed };

void warn(const std::string& message) { Debug::LogWarning(message); }

}  // namespace

struct KeyValueStore::Backend {
    explicit Backend(const std::string& path) : path_(path) {}
    ~Backend() { closeHandles(); }

    OpenResult tryOpen(std::string& why, bool readOnly);
    void closeHandles();
    // Moves the damaged file and its journal aside and opens a fresh store in its place.
    bool recover(const std::string& why);
    // Steps select_ for key; true with the row's type when the key exists.
    bool findRow(const std::string& key, int& type);
    bool write(const char* action, const std::string& key, const std::function<int(sqlite3_stmt*)>& bind);
    bool runSimple(sqlite3_stmt*& statement, const char* action, const std::string* key);

    // The owner's: open() sets it before the backend uses it.
    const std::string& path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

KeyValueStore::KeyValueStore() : backend_(std::make_unique<Backend>(path_)) {}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    close();
    path_ = path;
    std::string why;
    switch (backend_->tryOpen(why, false)) {
        case OpenResult::Ok:
            return true;
        case OpenResult::Corrupt:
            return backend_->recover(why);
        case OpenResult::ReadOnly: {
            // Keep what the player has earned visible even where nothing new can be kept.
            std::string readOnlyWhy;
            if (backend_->tryOpen(readOnlyWhy, true) == OpenResult::Ok) {
                warn("save store " + path_ + " cannot be written (" + why + "); reading it, changes will not be kept");
                return true;
            }
            break;
        }
        case OpenResult::Failed:
            break;
    }
    warn("cannot open save store " + path_ + ": " + why + "; nothing will be saved");
    return false;
}

void KeyValueStore::close() { backend_->closeHandles(); }

bool KeyValueStore::isOpen() const { return backend_->db_ != nullptr; }

void KeyValueStore::Backend::closeHandles() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

OpenResult KeyValueStore::Backend::tryOpen(std::string& why, bool readOnly) {
    std::string folderError;
    if (!Paths::ensureDirectory(Paths::parentOf(path_), &folderError)) {
        why = folderError;
        return OpenResult::Failed;
    }
    if (!mayBeDatabase(path_)) {
        why = "not a database file";
        return OpenResult::Corrupt;
    }
    // Read-only, the file is taken as unchanging: without write access SQLite could not share
    // the journal's index, and no other writer can exist where we may not write.
    int rc = readOnly ? sqlite3_open_v2(("file:" + uriPath(path_) + "?mode=ro&immutable=1").c_str(), &db_,
                                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                      : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        closeHandles();
        if (isCorruption(code)) return OpenResult::Corrupt;
        const int primary = code & 0xff;
        return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM
                   ? OpenResult::ReadOnly
                   : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game writing at the same moment waits briefly instead of failing.
    sqlite3_busy_timeout(db_, 2000);

    // The full check, not the quick one: only it matches the key index against the rows, and a
    // file cut short in the index's last page otherwise loses keys without a word.
    std::vector<std::string> check;
    if ((rc = runQuery(db_, "PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc);
    if (check.size() != 1 || check[0] != "ok") {
        why = "integrity check: " + (check.empty() ? std::string("no answer") : check[0]);
        closeHandles();
        return OpenResult::Corrupt;
    }
    // Before anything is changed: a database of some other program, with a kv table of
    // another shape, is left exactly as it is.
    std::vector<std::string> columns;
    if ((rc = runQuery(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", &columns)) != SQLITE_OK)
        return fail(rc);
    if (!columns.empty() && columns != std::vector<std::string>{"key", "type", "value"}) {
        why = "it holds a table kv that is not a save store's";
        closeHandles();
        return OpenResult::Failed;
    }

    std::vector<std::string> mode;
    if (!readOnly) {
        // WAL with FULL sync: each commit reaches the disk before the setter returns, so neither
        // a kill nor a power cut loses a value the game was told is stored. Writes are few.
        if ((rc = runQuery(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
        if ((rc = runQuery(db_, "PRAGMA synchronous=FULL", nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = runQuery(db_, kSchema, nullptr)) != SQLITE_OK) return fail(rc);
    }
    const char* statements[] = {
        "SELECT type, value FROM kv WHERE key = ?1",
        "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)",
        "DELETE FROM kv WHERE key = ?1",
        "DELETE FROM kv",
    };
    sqlite3_stmt** targets[] = {&select_, &upsert_, &delete_, &deleteAll_};
    for (size_t i = 0; i < 4; ++i) {
        rc = sqlite3_prepare_v3(db_, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        // A read-only file that never held a store has no table to read: it lands here.
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!readOnly && (mode.empty() || mode[0] != "wal"))
        warn("save store " + path_ + " runs without a write-ahead journal (" +
             (mode.empty() ? std::string("unknown") : mode[0]) + ")");
    return OpenResult::Ok;
}

bool KeyValueStore::Backend::recover(const std::string& why) {
    closeHandles();
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string stamp = compactLocalTime(Clock::now());
    std::string aside = path_ + ".corrupt-" + stamp;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);

    fs::rename(path_, aside, ec);
    if (ec) {
        // Without moving it we would have to write over it: keep it and save nothing.
        warn("save store " + path_ + " is damaged (" + why + ") and cannot be moved aside to " + aside + ": " +
             ec.message() + "; nothing will be saved");
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    warn("save store " + path_ + " is damaged (" + why + "); moved it aside to " + aside +
         " and started a fresh store");

    std::string again;
    if (tryOpen(again, false) == OpenResult::Ok) return true;
    warn("cannot start a fresh save store at " + path_ + ": " + again + "; nothing will be saved");
    closeHandles();
    return false;
}

bool KeyValueStore::Backend::findRow(const std::string& key, int& type) {
    if (!db_) return false;
    sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        type = sqlite3_column_int(select_, 0);
        return true;
    }
    if (rc != SQLITE_DONE) {
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(select_);
        if (isCorruption(rc))
            recover(why);
        else
            warn("cannot read \"" + key + "\" from save store " + path_ + ": " + why);
    }
    return false;
}

int KeyValueStore::GetInt(const std::string& key, int def) {
    Backend& b = *backend_;
    int type = 0;
    if (!b.db_) return def;
    StatementUse use{b.select_};
    if (!b.findRow(key, type) || type != int(ValueType::Integer)) return def;
    return int(sqlite3_column_int64(b.select_, 1));
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
    Backend& b = *backend_;
    int type = 0;
    if (!b.db_) return def;
    StatementUse use{b.select_};
    if (!b.findRow(key, type) || type != int(ValueType::Float)) return def;
    // SQLite keeps a NaN as NULL.
    if (sqlite3_column_type(b.select_, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return float(sqlite3_column_double(b.select_, 1));
}

std::string KeyValueStore::GetString(const std::string& key, std::string def) {
    Backend& b = *backend_;
    int type = 0;
    if (!b.db_) return def;
    StatementUse use{b.select_};
    if (!b.findRow(key, type) || type != int(ValueType::Text)) return def;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(b.select_, 1));
    return text ? std::string(text, size_t(sqlite3_column_bytes(b.select_, 1))) : std::string();
}

bool KeyValueStore::HasKey(const std::string& key) {
    Backend& b = *backend_;
    int type = 0;
    if (!b.db_) return false;
    StatementUse use{b.select_};
    return b.findRow(key, type);
}

bool KeyValueStore::Backend::write(const char* action, const std::string& key,
                                   const std::function<int(sqlite3_stmt*)>& bind) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) break;
        int rc;
        std::string why;
        {
            StatementUse use{upsert_};
            sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            rc = bind(upsert_);
            if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
            if (rc == SQLITE_DONE) return true;
            why = sqlite3_errmsg(db_);
        }
        if (attempt == 0 && isCorruption(rc) && recover(why)) continue;
        warn(std::string("cannot ") + action + " \"" + key + "\" in save store " + path_ + ": " + why);
        return false;
    }
    warn(std::string("cannot ") + action + " \"" + key + "\": save store " + path_ + " is not open");
    return false;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    return backend_->write("store", key, [value](sqlite3_stmt* s) {
        const int rc = sqlite3_bind_int(s, 2, int(ValueType::Integer));
        return rc != SQLITE_OK ? rc : sqlite3_bind_int64(s, 3, value);
    });
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return backend_->write("store", key, [value](sqlite3_stmt* s) {
        const int rc = sqlite3_bind_int(s, 2, int(ValueType::Float));
        return rc != SQLITE_OK ? rc : sqlite3_bind_double(s, 3, double(value));
    });
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return backend_->write("store", key, [&value](sqlite3_stmt* s) {
        const int rc = sqlite3_bind_int(s, 2, int(ValueType::Text));
        return rc != SQLITE_OK ? rc : sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    });
}

bool KeyValueStore::Backend::runSimple(sqlite3_stmt*& statement, const char* action, const std::string* key) {
    if (!db_) return false;
    int rc;
    std::string why;
    {
        StatementUse use{statement};
        if (key) sqlite3_bind_text(statement, 1, key->data(), int(key->size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return true;
        why = sqlite3_errmsg(db_);
    }
    // After a damaged file is moved aside the fresh store has nothing to delete.
    if (isCorruption(rc) && recover(why)) return true;
    warn(std::string("cannot ") + action + " in save store " + path_ + ": " + why);
    return false;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    Backend& b = *backend_;
    if (b.db_) b.runSimple(b.delete_, ("delete \"" + key + "\"").c_str(), &key);
}

void KeyValueStore::DeleteAll() {
    Backend& b = *backend_;
    if (b.db_) b.runSimple(b.deleteAll_, "delete every key", nullptr);
}

std::string KeyValueStore::defaultSavePath() { return Paths::userDataDir() + "/save.sqlite"; }

bool KeyValueStore::pathIsAFile() { return true; }

}  // namespace eng
