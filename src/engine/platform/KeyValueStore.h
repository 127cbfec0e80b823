#pragma once
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// What the game remembers between launches: typed integer, float and text values under string
// keys, one SQLite table. Every write is its own committed transaction in a WAL journal with
// synchronous=FULL, so a value that a setter reported stored survives a kill and a power loss.
// A file that is not a database, or a damaged one, is moved aside as NAME.corrupt-<timestamp>
// and a fresh store begins; nothing is overwritten silently. Main thread only.
class KeyValueStore {
public:
    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at path (parent folders too). A file that cannot be written
    // opens for reading, with one warning. False, with one warning, when no store could be had
    // there; the store then reads defaults and refuses writes.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // A missing key, or one stored under another type, reads as the default.
    // Not const: a read that finds the file damaged moves it aside and starts afresh.
    int GetInt(const std::string& key, int def = 0);
    float GetFloat(const std::string& key, float def = 0);
    std::string GetString(const std::string& key, std::string def = "");

    // False, with one warning, when the value could not be stored (disk full, read-only file);
    // what was stored before stays as it was.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The process-wide store. Opened at defaultSavePath() on first use unless openShared ran first.
    static KeyValueStore& shared();
    // (Re)opens the process-wide store at path: the app's --save option, tests' temporary files.
    static bool openShared(const std::string& path);
    // Paths::userDataDir() + "/save.sqlite".
    static std::string defaultSavePath();

private:
    enum class ValueType { Integer = 1, Float = 2, Text = 3 };
    enum class OpenResult { Ok, Corrupt, ReadOnly, Failed };

    OpenResult tryOpen(std::string& why, bool readOnly);
    void closeHandles();
    // Moves the damaged file and its journal aside and opens a fresh store in its place.
    bool recover(const std::string& why);
    // Steps select_ for key; true with the row's type when the key exists.
    bool findRow(const std::string& key, int& type);
    bool write(const char* action, const std::string& key, const std::function<int(sqlite3_stmt*)>& bind);
    bool runSimple(sqlite3_stmt*& statement, const char* action, const std::string* key);
    void warn(const std::string& message) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
