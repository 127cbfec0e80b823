#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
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
// The store's mark: a random id, fixed when the store is made, in a row every commit rewrites,
// so that a journal left beside the file can be told to be its own or another store's.
constexpr const char* kMarkSchema = "CREATE TABLE IF NOT EXISTS store (id INTEGER NOT NULL, writes INTEGER NOT NULL)";
constexpr const char* kMarkRow = "INSERT INTO store (id, writes) VALUES (random(), 0)";

// The id in the mark of the store in file: empty when the file holds a database without one
// (or another table store), nothing at all when the file could not be read.
std::optional<std::string> markIn(const std::string& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> id;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        std::vector<std::string> tables;
        if (runQuery(db, "SELECT name FROM sqlite_schema WHERE name = 'store'", &tables) == SQLITE_OK)
            out = tables.empty() || runQuery(db, "SELECT id FROM store", &id) != SQLITE_OK || id.size() != 1
                      ? std::string()
                      : id[0];
    }
    sqlite3_close_v2(db);
    return out;
}

enum class Journal { Own, Foreign, Unknown };

// Whose journal walFile is, by the store's mark in mainFile alone and with the journal
// replayed, each read from a scratch copy: replaying it in place would write it into the file.
// Unknown for a store from before marks were kept, or when the copies cannot be made.
Journal whoseJournal(const std::string& mainFile, const std::string& walFile, const std::string& scratch) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto clean = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(scratch + suffix, ec);
    };
    Journal verdict = Journal::Unknown;
    clean();
    if (fs::copy_file(mainFile, scratch, ec)) {
        const std::optional<std::string> alone = markIn(scratch);
        if (alone && !alone->empty() && fs::copy_file(walFile, scratch + "-wal", ec)) {
            // A journal that leaves the store unreadable or with another mark is not its own.
            verdict = markIn(scratch) == alone ? Journal::Own : Journal::Foreign;
        }
    }
    clean();
    return verdict;
}

enum class ValueType { Integer = 1, Float = 2, Text = 3 };
enum class OpenResult { Ok, Corrupt, ReadOnly, NoRoom, Failed };

// One value as a setter hands it over and a getter hands it out.
struct Value {
    ValueType type = ValueType::Integer;
    sqlite3_int64 integer = 0;
    double real = 0;  // a NaN too, which SQLite keeps as NULL
    std::string text;
};

int bindValue(sqlite3_stmt* statement, const Value& v) {
    int rc = sqlite3_bind_int(statement, 2, int(v.type));
    if (rc != SQLITE_OK) return rc;
    switch (v.type) {
        case ValueType::Integer: return sqlite3_bind_int64(statement, 3, v.integer);
        case ValueType::Float: return sqlite3_bind_double(statement, 3, v.real);
        case ValueType::Text:
            return sqlite3_bind_text(statement, 3, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
    }
    return SQLITE_MISUSE;
}

bool isLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How long a call waits for another program's lock on the file. A write waits a few
// milliseconds, well inside a frame at 60 Hz; what it could not write waits in memory. Opening
// and closing wait longer. Reads in a write-ahead journal are not held up by a writer.
constexpr int kWriteWaitMs = 4;
constexpr int kReadWaitMs = 2000;

void warn(const std::string& message) { Debug::LogWarning(message); }

}  // namespace

struct KeyValueStore::Backend {
    explicit Backend(const std::string& path) : path_(path) {}
    ~Backend() { closeHandles(); }

    OpenResult tryOpen(std::string& why, bool readOnly);
    // A store that holds nothing and takes nothing, in memory: every key reads its default.
    bool openDefaultsOnly();
    int prepareStatements();
    void closeHandles();
    // Moves the damaged file and its journal aside and opens a fresh store in its place.
    bool recover(const std::string& why);
    // Before SQLite replays a journal left beside the file by a kill: one that belongs to
    // another store is moved aside, one left without its store joins the copy it belongs to.
    void settleJournal();
    // Steps select_ for key; true with the row's type when the key exists.
    bool findRow(const std::string& key, int& type);
    // The value of key, the one waiting to be written first; empty when there is none or the
    // row is not one this store could have written.
    std::optional<Value> read(const std::string& key);
    // The row select_ stands on as a value.
    std::optional<Value> rowValue(const std::string& key);
    bool write(const std::string& key, const Value& value);
    enum class Written { Yes, Locked, Recovered, Failed };
    // Writes the values that wait, in one transaction, waiting up to waitMs for another
    // program's lock. Locked leaves them waiting; Failed (warned) drops them; Recovered: the
    // file was damaged and a fresh store took its place, where they still wait.
    Written writeWaiting(int waitMs);
    bool runSimple(sqlite3_stmt*& statement, const char* action, const std::string* key);
    // A row this store could not have written (edited by hand or by another program): one
    // warning per key until it is written again; the getter then returns its default.
    void unreadable(const std::string& key, const std::string& what);
    void setWait(int ms) {
        if (db_) sqlite3_busy_timeout(db_, ms);
    }

    // The owner's: open() sets it before the backend uses it.
    const std::string& path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::set<std::string> reported_;
    // Written while another program held the file locked: the newest value of each key, kept
    // here (and read from here) until the lock goes. Survives a recovery, not a close.
    std::map<std::string, Value> waiting_;
    // A write found the file locked and nothing has been written since.
    bool lockMet_ = false;
};

KeyValueStore::KeyValueStore() : backend_(std::make_unique<Backend>(path_)) {}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    close();
    path_ = path;
    backend_->settleJournal();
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
        case OpenResult::NoRoom: {
            // Not a mistake in where the save is: the game plays on, with what it can read.
            std::string readOnlyWhy;
            if (backend_->tryOpen(readOnlyWhy, true) == OpenResult::Ok) {
                warn("no room on the disk for save store " + path_ + " (" + why +
                     "); reading it, changes will not be kept");
                return true;
            }
            if (backend_->openDefaultsOnly()) {
                warn("no room on the disk for save store " + path_ + " (" + why +
                     "); playing on the defaults, nothing will be saved");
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

bool KeyValueStore::Backend::openDefaultsOnly() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        runQuery(db_, kSchema, nullptr) != SQLITE_OK || runQuery(db_, kMarkSchema, nullptr) != SQLITE_OK ||
        runQuery(db_, "PRAGMA query_only=1", nullptr) != SQLITE_OK) {
        closeHandles();
        return false;
    }
    if (prepareStatements() == SQLITE_OK) return true;
    closeHandles();
    return false;
}

int KeyValueStore::Backend::prepareStatements() {
    const char* statements[] = {
        "SELECT type, value FROM kv WHERE key = ?1",
        "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)",
        "DELETE FROM kv WHERE key = ?1",
        "DELETE FROM kv",
    };
    sqlite3_stmt** targets[] = {&select_, &upsert_, &delete_, &deleteAll_};
    for (size_t i = 0; i < 4; ++i) {
        const int rc = sqlite3_prepare_v3(db_, statements[i], -1, SQLITE_PREPARE_PERSISTENT, targets[i], nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

void KeyValueStore::close() {
    Backend& b = *backend_;
    if (!b.waiting_.empty() && b.writeWaiting(kReadWaitMs) == Backend::Written::Locked) {
        std::string keys;
        for (const auto& [key, value] : b.waiting_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        warn("save store " + path_ + " is still locked by another program; closing without " + keys);
    }
    b.waiting_.clear();
    b.lockMet_ = false;
    b.closeHandles();
}

bool KeyValueStore::isOpen() const { return backend_->db_ != nullptr; }

void KeyValueStore::Backend::closeHandles() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    reported_.clear();
}

OpenResult KeyValueStore::Backend::tryOpen(std::string& why, bool readOnly) {
    std::string folderError;
    if (!Paths::ensureDirectory(Paths::parentOf(path_), &folderError)) {
        why = folderError;
        return OpenResult::Failed;
    }
    // SQLite would wait on a FIFO for ever, and a device is nothing a store may write over.
    if (const std::string kind = Paths::specialKind(path_); !kind.empty()) {
        why = "it is " + kind + ", not a file";
        return OpenResult::Failed;
    }
    // SQLite's own word for a folder, "unable to open database file", says neither what nor why.
    if (std::error_code ec; std::filesystem::is_directory(path_, ec)) {
        why = "it is a folder, not a file";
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
        const int error = db_ ? sqlite3_system_errno(db_) : 0;
        closeHandles();
        if (isCorruption(code)) return OpenResult::Corrupt;
        const int primary = code & 0xff;
        // Making the journal's index (32 KiB) or the first page is the first write.
        if (primary == SQLITE_FULL ||
            (primary == SQLITE_IOERR && (error == ENOSPC || error == EDQUOT || error == EFBIG))) {
            if (error != 0) why += std::string(" (") + std::strerror(error) + ")";
            return OpenResult::NoRoom;
        }
        return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM
                   ? OpenResult::ReadOnly
                   : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game writing at the same moment waits briefly instead of failing.
    sqlite3_busy_timeout(db_, kReadWaitMs);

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
        // The mark first: in a new store the key index then takes the last page, where a file
        // cut short breaks what the integrity check compares.
        if ((rc = runQuery(db_, kMarkSchema, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = runQuery(db_, kSchema, nullptr)) != SQLITE_OK) return fail(rc);
        // Only a new store is written to here: opening one that another program holds locked
        // must not wait for the lock.
        std::vector<std::string> marks;
        if ((rc = runQuery(db_, "SELECT count(*) FROM store", &marks)) != SQLITE_OK) return fail(rc);
        if (marks.empty() || marks[0] == "0") {
            if ((rc = runQuery(db_, kMarkRow, nullptr)) != SQLITE_OK) return fail(rc);
        }
    }
    // A read-only file that never held a store has no table to read: it fails here.
    if ((rc = prepareStatements()) != SQLITE_OK) return fail(rc);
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

    // The journal goes with the file as one step: it is linked to its new name first, so that
    // a kill at any moment leaves the copy with its journal (a name left twice is settled at
    // the next opening). Where links cannot be made it follows the file.
    std::vector<std::string> linked, toMove;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(path_ + suffix, ec)) continue;
        fs::create_hard_link(path_ + suffix, aside + suffix, ec);
        (ec ? toMove : linked).push_back(suffix);
    }
    fs::rename(path_, aside, ec);
    if (ec) {
        for (const std::string& suffix : linked) fs::remove(aside + suffix, ec);
        // Without moving it we would have to write over it: keep it and save nothing.
        warn("save store " + path_ + " is damaged (" + why + ") and cannot be moved aside to " + aside + ": " +
             ec.message() + "; nothing will be saved");
        return false;
    }
    for (const std::string& suffix : linked) fs::remove(path_ + suffix, ec);
    for (const std::string& suffix : toMove) fs::rename(path_ + suffix, aside + suffix, ec);
    warn("save store " + path_ + " is damaged (" + why + "); moved it aside to " + aside +
         " and started a fresh store");

    std::string again;
    if (tryOpen(again, false) == OpenResult::Ok) return true;
    warn("cannot start a fresh save store at " + path_ + ": " + again + "; nothing will be saved");
    closeHandles();
    return false;
}

void KeyValueStore::Backend::settleJournal() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string wal = path_ + "-wal";
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0) return;
    // Not a store: opening says so.
    if (!Paths::specialKind(path_).empty() || fs::is_directory(path_, ec)) return;
    const std::string stamp = compactLocalTime(Clock::now());
    auto moveJournal = [&](const std::string& to) {
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, to + suffix, ec);
        return !ec;
    };
    auto freeName = [&](const std::string& base) {
        std::string name = base + stamp;
        for (int n = 2; fs::exists(name + "-wal", ec); ++n) name = base + stamp + "-" + std::to_string(n);
        return name;
    };

    if (fs::exists(path_, ec) && fs::file_size(path_, ec) > 0) {
        // Unknown leaves it to SQLite, as before marks were kept.
        if (whoseJournal(path_, wal, path_ + ".journal-check") != Journal::Foreign) return;
        const std::string aside = freeName(path_ + ".foreign-");
        if (moveJournal(aside))
            warn("save store " + path_ + ": the journal beside it belongs to another store; moved it aside to " +
                 aside + "-wal and opened the store without it");
        return;
    }

    // No store for it: the journal of one moved aside as damaged, by an earlier build that a
    // kill stopped between moving the file and its journal, or by this one between its link and
    // the old name's removal. It goes to the newest such copy, when that has none.
    const std::string folder = Paths::parentOf(path_), prefix = fs::path(path_).filename().string() + ".corrupt-";
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = entry.path().filename().string();
        const bool journal = name.size() > 4 && (name.ends_with("-wal") || name.ends_with("-shm"));
        if (name.starts_with(prefix) && !journal) copies.push_back(entry.path().string());
    }
    std::sort(copies.begin(), copies.end());
    for (const std::string& copy : copies) {
        if (!fs::exists(copy + "-wal", ec) || !fs::equivalent(wal, copy + "-wal", ec)) continue;
        // The same file under both names: the copy has it already.
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(copy + suffix, ec) && fs::equivalent(path_ + suffix, copy + suffix, ec))
                fs::remove(path_ + suffix, ec);
        return;
    }
    if (!copies.empty() && !fs::exists(copies.back() + "-wal", ec)) {
        if (moveJournal(copies.back()))
            warn("save store " + path_ + ": a journal was left without its store; moved it to " + copies.back() +
                 "-wal, beside the damaged copy it belongs to");
        return;
    }
    const std::string aside = freeName(path_ + ".orphan-");
    if (moveJournal(aside))
        warn("save store " + path_ + ": a journal was left without its store; moved it aside to " + aside + "-wal");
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

std::optional<Value> KeyValueStore::Backend::rowValue(const std::string& key) {
    Value v;
    const int type = sqlite3_column_int(select_, 0);
    const int held = sqlite3_column_type(select_, 1);
    switch (type) {
        case int(ValueType::Integer):
            v.type = ValueType::Integer;
            if (held != SQLITE_INTEGER) break;
            v.integer = sqlite3_column_int64(select_, 1);
            if (v.integer < std::numeric_limits<int>::min() || v.integer > std::numeric_limits<int>::max()) {
                unreadable(key, std::to_string(v.integer) + ", beyond the integer range");
                return std::nullopt;
            }
            return v;
        case int(ValueType::Float):
            v.type = ValueType::Float;
            if (held == SQLITE_NULL) {
                v.real = std::numeric_limits<double>::quiet_NaN();
                return v;
            }
            if (held != SQLITE_FLOAT) break;
            v.real = sqlite3_column_double(select_, 1);
            // Every float this store writes is a double that is a float; a larger finite one is not.
            if (std::isfinite(v.real) && std::fabs(v.real) > double(std::numeric_limits<float>::max())) {
                unreadable(key, std::to_string(v.real) + ", beyond the float range");
                return std::nullopt;
            }
            return v;
        case int(ValueType::Text): {
            v.type = ValueType::Text;
            if (held != SQLITE_TEXT) break;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
            if (text) v.text.assign(text, size_t(sqlite3_column_bytes(select_, 1)));
            return v;
        }
        default:
            unreadable(key, "a value of an unknown type " + std::to_string(type));
            return std::nullopt;
    }
    static const char* const what[] = {"", "a value that is not an integer", "a value that is not a number",
                                       "a value that is not text"};
    unreadable(key, what[type]);
    return std::nullopt;
}

std::optional<Value> KeyValueStore::Backend::read(const std::string& key) {
    if (!db_) return std::nullopt;
    // Whatever waits is written the moment the lock has gone; a frame never waits for it here.
    if (!waiting_.empty()) writeWaiting(0);
    if (auto it = waiting_.find(key); it != waiting_.end()) return it->second;
    int type = 0;
    StatementUse use{select_};
    if (!findRow(key, type)) return std::nullopt;
    return rowValue(key);
}

void KeyValueStore::Backend::unreadable(const std::string& key, const std::string& what) {
    if (reported_.insert(key).second)
        warn("save store " + path_ + ": \"" + key + "\" holds " + what + "; it reads as the default");
}

int KeyValueStore::GetInt(const std::string& key, int def) {
    const std::optional<Value> v = backend_->read(key);
    return v && v->type == ValueType::Integer ? int(v->integer) : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
    const std::optional<Value> v = backend_->read(key);
    return v && v->type == ValueType::Float ? float(v->real) : def;
}

std::string KeyValueStore::GetString(const std::string& key, std::string def) {
    std::optional<Value> v = backend_->read(key);
    return v && v->type == ValueType::Text ? std::move(v->text) : def;
}

bool KeyValueStore::HasKey(const std::string& key) {
    Backend& b = *backend_;
    int type = 0;
    if (!b.db_) return false;
    if (!b.waiting_.empty()) b.writeWaiting(0);
    if (b.waiting_.count(key)) return true;
    StatementUse use{b.select_};
    return b.findRow(key, type);
}

KeyValueStore::Backend::Written KeyValueStore::Backend::writeWaiting(int waitMs) {
    if (waiting_.empty()) return Written::Yes;
    if (!db_) return Written::Failed;
    setWait(waitMs);
    int rc = runQuery(db_, "BEGIN IMMEDIATE", nullptr);
    for (auto it = waiting_.begin(); rc == SQLITE_OK && it != waiting_.end(); ++it) {
        StatementUse use{upsert_};
        sqlite3_bind_text(upsert_, 1, it->first.data(), int(it->first.size()), SQLITE_TRANSIENT);
        rc = bindValue(upsert_, it->second);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Every commit touches the store's mark, so that any journal of this store carries its id.
    if (rc == SQLITE_OK) rc = runQuery(db_, "UPDATE store SET writes = writes + 1", nullptr);
    if (rc == SQLITE_OK) rc = runQuery(db_, "COMMIT", nullptr);
    setWait(kReadWaitMs);
    if (rc == SQLITE_OK) {
        if (lockMet_)
            Debug::Log("save store " + path_ + " is free again: wrote the " + std::to_string(waiting_.size()) +
                       " values kept meanwhile");
        lockMet_ = false;
        for (const auto& [key, value] : waiting_) reported_.erase(key);
        waiting_.clear();
        return Written::Yes;
    }
    const std::string why = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) runQuery(db_, "ROLLBACK", nullptr);
    if (isLocked(rc)) return Written::Locked;
    // The fresh store takes what waits.
    if (isCorruption(rc) && recover(why)) return Written::Recovered;
    // Not the lock: the disk refuses them, as it would have refused each write.
    std::string keys;
    for (const auto& [key, value] : waiting_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    warn("cannot store " + keys + " in save store " + path_ + ": " + why);
    waiting_.clear();
    return Written::Failed;
}

bool KeyValueStore::Backend::write(const std::string& key, const Value& value) {
    if (!db_) {
        warn("cannot store \"" + key + "\": save store " + path_ + " is not open");
        return false;
    }
    // While values wait, the file was locked a moment ago: this one joins them at once.
    const bool lockedBefore = lockMet_;
    waiting_[key] = value;
    Written result = writeWaiting(lockedBefore ? 0 : kWriteWaitMs);
    if (result == Written::Recovered) result = writeWaiting(kWriteWaitMs);
    switch (result) {
        case Written::Yes:
            return true;
        case Written::Locked:
            if (!lockedBefore)
                warn("save store " + path_ + " is locked by another program; \"" + key +
                     "\" and what follows wait and are written when it is free");
            lockMet_ = true;
            return false;
        case Written::Recovered:
        case Written::Failed:
            break;
    }
    return false;
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    Value v;
    v.type = ValueType::Integer;
    v.integer = value;
    return backend_->write(key, v);
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.type = ValueType::Float;
    v.real = double(value);
    return backend_->write(key, v);
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.type = ValueType::Text;
    v.text = value;
    return backend_->write(key, v);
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
    b.waiting_.erase(key);
    if (b.db_) b.runSimple(b.delete_, ("delete \"" + key + "\"").c_str(), &key);
}

void KeyValueStore::DeleteAll() {
    Backend& b = *backend_;
    b.waiting_.clear();
    if (b.db_) b.runSimple(b.deleteAll_, "delete every key", nullptr);
}

std::string KeyValueStore::defaultSavePath() { return Paths::userDataDir() + "/save.sqlite"; }

bool KeyValueStore::pathIsAFile() { return true; }

}  // namespace eng
