#pragma once
#include <memory>
#include <string>

namespace eng {

// What the game remembers between launches: typed integer, float and text values under string
// keys. A value that a setter reported stored survives a kill, and damage is set aside, never
// overwritten silently. Main thread only.
//
// Desktop: one SQLite table. Every write is its own committed transaction in a WAL journal with
// synchronous=FULL, so a stored value survives a power loss too. A file that is not a database,
// or a damaged one, is moved aside as NAME.corrupt-<timestamp> and a fresh store begins.
//
// Web: the browser's localStorage, which stores before setItem returns. The path names the
// save; each key is an item "gongde:<save>:<key>" (a ':' or '%' in either written %3A, %25)
// holding a type tag and the value ("i:42", "f:0.349999994", "s:text"). An item this store
// cannot read is moved aside to "gongde:<save>:corrupt:<key>" with one warning, and the key
// reads as never written.
class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens or creates the store at path (parent folders too). A file that cannot be written
    // opens for reading, with one warning. False, with one warning, when no store could be had
    // there; the store then reads defaults and refuses writes.
    // On the web there are no folders and a browser that refuses its storage (a private window,
    // storage turned off) is the store that cannot be had.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;
    const std::string& path() const { return path_; }

    // A missing key, or one stored under another type, reads as the default.
    // Not const: a read that finds the file (on the web, the item) damaged moves it aside.
    int GetInt(const std::string& key, int def = 0);
    float GetFloat(const std::string& key, float def = 0);
    std::string GetString(const std::string& key, std::string def = "");

    // False, with one warning, when the value could not be stored (disk full, read-only file,
    // the browser's quota); what was stored before stays as it was.
    // Desktop: while another program holds the file locked, a write waits a few milliseconds
    // at most and returns false; the value is kept in memory, read back from there, and written
    // on the first call after the lock has gone, or by close(), which waits up to 2 s for it.
    // One warning when the lock is met, one more only if close() cannot write what waits.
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
    // Paths::userDataDir() + "/save.sqlite"; on the web the save named "default".
    static std::string defaultSavePath();
    // Whether a store's path is a file the user named (the desktop), so that one that cannot be
    // opened is a mistake to report, or only a name in storage the device may refuse (the page,
    // which then plays on without saving).
    static bool pathIsAFile();

private:
    // The build's storage: SQLite on the desktop, localStorage on the web.
    struct Backend;

    std::string path_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace eng
