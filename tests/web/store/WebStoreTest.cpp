// The web build's save store against a stand-in localStorage (localStorage-shim.js), under
// node. Prints a PASS or FAIL line for each check and a count at the end; exits 1 on a failure.
// tools/web-store-test.sh builds and runs it.
#include <emscripten/emscripten.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

// Drives KeyValueStore through its own calls while the shim_ functions reach past it into
// gongdeTestStorage, to plant raw items, inspect what was stored and switch how the storage
// behaves. Each group resets that storage, opens its own stores, then compares what they return
// with the raw items and with the warnings logged meanwhile. Results go through check, which
// prints and counts but does not stop, so later checks in a group still run after a failed one.
// The storage, the two counters and the log sink are shared by all groups, which therefore run one
// after another.
EM_JS(void, shim_mode, (const char* mode), { gongdeTestStorage.control.mode = UTF8ToString(mode); });
EM_JS(void, shim_clear, (), { gongdeTestStorage.items.clear(); });
// Writes straight into the shim's map, whatever the mode, so a test can plant text the store
// itself would not produce. UTF8ToString stops at the first NUL, so planted text cannot contain
// one.
EM_JS(void, shim_put, (const char* key, const char* value), {
    gongdeTestStorage.items.set(UTF8ToString(key), UTF8ToString(value));
});
// The item's UTF-8 byte count, copied into out; -1 when there is no such item.
EM_JS(int, shim_get, (const char* key, char* out, int capacity), {
    var value = gongdeTestStorage.items.get(UTF8ToString(key));
    if (value === undefined) return -1;
    var bytes = new TextEncoder().encode(value);
    if (bytes.length > capacity) return -2;
    HEAPU8.set(bytes, out);
    return bytes.length;
});
// Counts the items of every save together, copies set aside included, so an exact count needs a
// storage cleared beforehand.
EM_JS(int, shim_count, (), { return gongdeTestStorage.items.size; });

using eng::KeyValueStore;

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    // Both operands are int variables, so the conditional yields the variable itself and the
    // increment lands on the chosen counter.
    ++(ok ? passed : failed);
}

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the raw item behind the store's back. Both negative results become nullopt, -1 for a
// missing item and -2 for one over 4096 bytes, so keep items inspected this way within the buffer.
// The text is built from the returned length because shim_get writes no terminator.
std::optional<std::string> item(const std::string& key) {
    std::vector<char> buffer(4096);
    const int n = shim_get(key.c_str(), buffer.data(), int(buffer.size()));
    if (n < 0) return std::nullopt;
    return std::string(buffer.data(), size_t(n));
}

// Compares representations because == would take -0.0f for 0.0f, and a lost sign has to count as a
// difference.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Hexadecimal form shows the exact value, for example 0x1p-1 for 0.5, so two neighbouring floats
// never get the same label.
std::string show(float v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%a", double(v));
    return buffer;
}

// Collects the warnings logged while it lives.
class Warnings {
public:
    // The sink holds this, so the object must stay where it was built until the destructor puts
    // the previous sink back. Meanwhile messages come here instead of to that sink; those below or
    // above Warning are dropped. Each text is copied into a string, as a view need not outlive the
    // call.
    Warnings() {
        previous_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            if (level == eng::LogLevel::Warning) lines.emplace_back(text);
        });
    }
    ~Warnings() { eng::Debug::setSink(std::move(previous_)); }
    std::vector<std::string> lines;

private:
    eng::Debug::Sink previous_;
};

// Each group starts on an empty, working storage.
void fresh() {
    // The mode survives a clearing of the items, so it is reset too; a group entered in mode
    // "full" would otherwise see its first writes refused.
    shim_mode("ok");
    shim_clear();
}

// The reader is opened before anything is written, so its checks pass only if a store sees values
// that another store wrote to the same save after both were opened.
void valuesReadBackExactly() {
    fresh();
    KeyValueStore store;
    check(store.open("exact"), "a working storage opens");
    KeyValueStore reader;
    reader.open("exact");

    for (const int v : {0, 1, -1, 7, INT_MAX, INT_MIN}) {
        const bool stored = store.SetInt("i", v);
        // The default 12345 is not among the tested values, so a read that fell back to it cannot
        // pass for a stored one.
        check(stored && store.GetInt("i", 12345) == v && reader.GetInt("i", 12345) == v,
              "int " + std::to_string(v) + " reads back, also through a second store");
    }
    // Covers the edges of the range: both zeros, the largest finite values, the smallest normal
    // FLT_MIN, the subnormal 1.4e-45f and the infinities. 16777217 is 2^24 + 1, which a float
    // cannot hold, so the literal is already 16777216 before it is stored.
    const float floats[] = {0.1f,    0.7f,    0.35f,   -0.0f,   0.0f,     1e-30f,   -123456.789f, 3.4e38f,
                            FLT_MAX, -FLT_MAX, FLT_MIN, 1.4e-45f, 16777217.0f, INFINITY, -INFINITY};
    for (const float v : floats) {
        const bool stored = store.SetFloat("f", v);
        check(stored && sameBits(store.GetFloat("f", 9.0f), v) && sameBits(reader.GetFloat("f", 9.0f), v),
              "float " + show(v) + " reads back bit for bit");
    }
    // NaN stands apart from the list because only its being a NaN is required, not the same bits.
    check(store.SetFloat("f", NAN) && std::isnan(reader.GetFloat("f", 9.0f)), "a NaN reads back as a NaN");

    // Text with a NUL inside needs an explicit length, since construction from a bare literal
    // would stop at the NUL: "nul\0inside" is 3 + 1 + 6 = 10 bytes. The byte-order mark is a
    // literal of its own because the "a" of "after" would otherwise be read as another hex digit
    // of \xBF.
    const struct {
        std::string value;
        const char* what;
    } texts[] = {
        {"", "empty text"},
        {"0,0,0,0,6,0,0,0,0,0", "a list of counts"},
        {"功德双倍", "Chinese text"},
        {"2026-12-23T15:10:17+08:00", "a timestamp"},
        {"\xEF\xBB\xBF" "after a byte-order mark", "text behind a byte-order mark"},
        {"a:b%3A%25 looks escaped", "text that looks escaped"},
        {"i:42", "text that looks like a stored int"},
        {"\xF0\x9F\x99\x8F four-byte characters", "four-byte characters"},
        {std::string("nul\0inside", 10), "a NUL inside"},
        {std::string("\xff\xfe not UTF-8", 14), "bytes that are not UTF-8"},
        {std::string("\xed\xa0\x80 a surrogate's bytes", 24), "a surrogate's bytes"},
        {std::string("\xc0\xaf an overlong slash", 20), "an overlong form"},
        {std::string("cut short \xe5\x8a", 12), "a character cut short"},
        {std::string(100000, 'x'), "100000 bytes"},
    };
    for (const auto& t : texts) {
        const bool stored = store.SetString("s", t.value);
        // The non-empty default tells stored empty text from a missing key: the first must give
        // "", the second would give "default".
        check(stored && store.GetString("s", "default") == t.value && reader.GetString("s", "default") == t.value,
              std::string("text reads back byte for byte: ") + t.what);
    }
}

// Pins the raw form, which saves already in a browser depend on: gongde:, the save's name, a
// colon, the key, and a value led by its type tag. Colons and percent signs inside a name or key
// are escaped, so key "a:b%" becomes a%3Ab%25. A float is expected with up to nine significant
// digits, enough to recover its bits, so 0.35f gives 0.349999994 and 1.5f just 1.5. Bytes that are
// not UTF-8 go in as hex under x:.
void itemsHaveTheirDocumentedForm() {
    fresh();
    KeyValueStore store;
    store.open("form");
    KeyValueStore odd;
    odd.open("x:y%");
    const struct {
        std::function<bool()> write;
        const char* item;
        const char* expected;
    } cases[] = {
        {[&] { return store.SetInt("PropCount", 42); }, "gongde:form:PropCount", "i:42"},
        {[&] { return store.SetInt("min", INT_MIN); }, "gongde:form:min", "i:-2147483648"},
        {[&] { return store.SetFloat("PlayerLmd", 0.35f); }, "gongde:form:PlayerLmd", "f:0.349999994"},
        {[&] { return store.SetFloat("half", 1.5f); }, "gongde:form:half", "f:1.5"},
        {[&] { return store.SetFloat("negzero", -0.0f); }, "gongde:form:negzero", "f:-0"},
        {[&] { return store.SetFloat("inf", INFINITY); }, "gongde:form:inf", "f:inf"},
        {[&] { return store.SetString("title", "大乘"); }, "gongde:form:title", "s:大乘"},
        {[&] { return store.SetString("bytes", std::string("\xff\x00", 2)); }, "gongde:form:bytes", "x:ff00"},
        {[&] { return store.SetInt("a:b%", 1); }, "gongde:form:a%3Ab%25", "i:1"},
        {[&] { return odd.SetInt("k", 2); }, "gongde:x%3Ay%25:k", "i:2"},
    };
    // The writes are held as lambdas and run here, each just before its item is inspected.
    for (const auto& c : cases) {
        const bool stored = c.write();
        // A missing item is an empty optional, which compares unequal to the expected text, so it
        // is reported as a failure like a wrong value.
        check(stored && item(c.item) == std::string(c.expected), std::string(c.item) + " holds " + c.expected);
    }
}

void missingKeysAndOtherTypesReadTheirDefaults() {
    fresh();
    KeyValueStore store;
    store.open("types");
    Warnings warnings;
    check(!store.HasKey("absent") && store.GetInt("absent", -1) == -1 && store.GetFloat("absent", 0.7f) == 0.7f &&
              store.GetString("absent", "默认") == "默认" && store.GetInt("absent") == 0 &&
              store.GetString("absent").empty(),
          "a missing key reads each default");

    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "12");
    // The reads run while this array is being initialised, after the three writes above and before
    // the loop reports them. The text "12" would parse as a number, so its rows show that the
    // stored type decides, not the content.
    const struct {
        const char* what;
        bool ok;
    } cases[] = {
        {"an int read as a float", store.GetFloat("int", -1.0f) == -1.0f},
        {"an int read as text", store.GetString("int", "d") == "d"},
        {"a float read as an int", store.GetInt("float", -1) == -1},
        {"a float read as text", store.GetString("float", "d") == "d"},
        {"text read as an int", store.GetInt("text", -1) == -1},
        {"text read as a float", store.GetFloat("text", -1.0f) == -1.0f},
    };
    for (const auto& c : cases) check(c.ok, std::string(c.what) + " gives the default");
    check(store.GetInt("int") == 5 && store.HasKey("float"), "reading under another type leaves the value");
    check(store.SetString("int", "now text") && store.GetInt("int", -7) == -7 && store.GetString("int") == "now text",
          "a write under another type replaces value and type");
    check(!store.HasKey("Int") && store.GetInt("Int", 0) == 0, "keys are case-sensitive");
    // Asking for the wrong type is an ordinary miss, unlike an item that cannot be parsed, which
    // does warn and is moved.
    check(warnings.lines.empty(), "none of this warns");
}

void foreignItemsAreSetAsideWithOneWarning() {
    // Among these are numbers out of range: 99999999999 is above INT_MAX, -2147483649 is one below
    // INT_MIN, and 1e999 and -1e39 lie beyond FLT_MAX, about 3.4e38. Others break the form: x:abc
    // has an odd count of hex digits, q: is no known tag, and I: shows that tags are
    // case-sensitive.
    const char* damaged[] = {"42",     "",      "i",      "i:",         "i:12x",  "i: 5",  "i:+5",
                             "i:1.5",  "i:99999999999", "i:-2147483649", "f:",     "f:abc", "f: 1",  "f:1e999",
                             "f:1.5x", "f:-1e39", "x:abc", "x:zz",     "q:1",    "I:5",   "功德", "{\"v\":1}"};
    for (const char* raw : damaged) {
        fresh();
        shim_put("gongde:foreign:keep", "i:7");
        shim_put("gongde:foreign:PlayerCurLevel", raw);
        KeyValueStore store;
        store.open("foreign");
        Warnings warnings;
        const std::string label = std::string("damaged item \"") + raw + "\": ";
        // This first read is what moves the item, so it has to come before the checks on the
        // warning and the copy.
        check(store.GetInt("PlayerCurLevel", -3) == -3, label + "reads the default");
        // The size is tested first, so lines[0] is not touched when nothing was logged.
        check(warnings.lines.size() == 1 && mentions(warnings.lines[0], "\"PlayerCurLevel\"") &&
                  mentions(warnings.lines[0], "gongde:foreign:corrupt:PlayerCurLevel"),
              label + "one warning naming the key and where it went");
        check(item("gongde:foreign:corrupt:PlayerCurLevel") == std::string(raw) &&
                  !item("gongde:foreign:PlayerCurLevel"),
              label + "moved aside unchanged");
        // With the item gone from its place, these reads find a missing key, so the warning count
        // must still be one.
        check(store.GetFloat("PlayerCurLevel", 0.5f) == 0.5f && store.GetString("PlayerCurLevel", "d") == "d" &&
                  !store.HasKey("PlayerCurLevel") && warnings.lines.size() == 1,
              label + "afterwards the key reads as never written, without more warnings");
        check(store.GetInt("keep") == 7 && item("gongde:foreign:keep") == std::string("i:7"),
              label + "other keys are untouched");
    }

    // Written by hand or by an older build, but values all the same.
    const struct {
        const char* raw;
        std::function<bool(KeyValueStore&)> reads;
    } readable[] = {
        {"i:-0", [](KeyValueStore& s) { return s.GetInt("k", 5) == 0; }},
        {"i:007", [](KeyValueStore& s) { return s.GetInt("k") == 7; }},
        {"f:1e-50", [](KeyValueStore& s) { return sameBits(s.GetFloat("k", 5), 0.0f); }},
        {"f:0.1", [](KeyValueStore& s) { return s.GetFloat("k") == 0.1f; }},
        {"f:-INF", [](KeyValueStore& s) { return s.GetFloat("k") == -INFINITY; }},
        {"s:", [](KeyValueStore& s) { return s.HasKey("k") && s.GetString("k", "d").empty(); }},
        {"x:", [](KeyValueStore& s) { return s.HasKey("k") && s.GetString("k", "d").empty(); }},
        {"x:E5A48F", [](KeyValueStore& s) { return s.GetString("k") == "夏"; }},
    };
    for (const auto& c : readable) {
        fresh();
        shim_put("gongde:foreign:k", c.raw);
        KeyValueStore store;
        store.open("foreign");
        Warnings warnings;
        // Comparing the raw item afterwards shows that reading does not rewrite it in the usual
        // form: i:007 stays i:007.
        check(c.reads(store) && warnings.lines.empty() && item("gongde:foreign:k") == std::string(c.raw),
              std::string("item \"") + c.raw + "\" reads as a value and stays");
    }
}

void aSecondDamageKeepsTheFirstCopy() {
    fresh();
    KeyValueStore store;
    store.open("twice");
    Warnings warnings;
    shim_put("gongde:twice:MaxTitle", "first garbage");
    // Called for its side effect: the read finds the garbage and moves it, which frees the key for
    // the second planting.
    store.GetInt("MaxTitle");
    shim_put("gongde:twice:MaxTitle", "second garbage");
    store.GetInt("MaxTitle");
    // The first copy takes the plain name and the next gets the suffix :2, so neither overwrites
    // the other.
    check(item("gongde:twice:corrupt:MaxTitle") == std::string("first garbage") &&
              item("gongde:twice:corrupt:MaxTitle:2") == std::string("second garbage") && warnings.lines.size() == 2,
          "a second damage of a key goes to a copy of its own");
}

void writingOverADamagedItemSetsItAsideFirst() {
    fresh();
    shim_put("gongde:over:PlayerLevelXiaoYao", "1,2,3");
    KeyValueStore store;
    store.open("over");
    Warnings warnings;
    // Nothing has read the key yet, so the write itself has to notice the damaged item and move it
    // before storing.
    check(store.SetString("PlayerLevelXiaoYao", "0,0,0") && store.GetString("PlayerLevelXiaoYao") == "0,0,0",
          "a write to a key with a damaged item succeeds");
    check(item("gongde:over:corrupt:PlayerLevelXiaoYao") == std::string("1,2,3") && warnings.lines.size() == 1 &&
              mentions(warnings.lines[0], "\"PlayerLevelXiaoYao\""),
          "the damaged item was set aside first, with one warning");
}

void aDamagedItemThatCannotBeSetAsideIsNotWrittenOver() {
    fresh();
    shim_put("gongde:stuck:PropCount", "garbage");
    KeyValueStore store;
    store.open("stuck");
    Warnings warnings;
    // Switched only after the garbage is planted and the store is open. Setting aside needs a new
    // item for the copy, which a full storage refuses, so the original has to stay where it is.
    shim_mode("full");
    check(store.GetInt("PropCount", -1) == -1 && store.GetInt("PropCount", -1) == -1, "it reads the default");
    check(warnings.lines.size() == 1 && mentions(warnings.lines[0], "\"PropCount\"") &&
              mentions(warnings.lines[0], "QuotaExceededError"),
          "one warning however often it is read, naming the key and the browser's reason");
    // The second warning belongs to the write. Repeated reads of the stuck key stay quiet, but a
    // caller whose write was lost is told.
    check(!store.SetInt("PropCount", 3) && warnings.lines.size() == 2 && mentions(warnings.lines[1], "\"PropCount\""),
          "a write to it fails with a warning of its own");
    check(item("gongde:stuck:PropCount") == std::string("garbage"), "the damaged item is still there");
    shim_mode("ok");
    // The same store tries the move again on this write, so the earlier failure is not remembered
    // as final.
    check(store.SetInt("PropCount", 9) && store.GetInt("PropCount") == 9 &&
              item("gongde:stuck:corrupt:PropCount") == std::string("garbage"),
          "with room again it is set aside and the write goes through");
}

void savesAreKeptApart() {
    fresh();
    shim_put("another-app:setting", "untouched");
    KeyValueStore a, b, ab;
    a.open("a");
    b.open("b");
    ab.open("a:b");
    a.SetInt("PlayerCurLevel", 1);
    b.SetInt("PlayerCurLevel", 2);
    // Without escaping, this key and the next write would both land on gongde:a:b:k. Escaped, they
    // are gongde:a:b%3Ak and gongde:a%3Ab:k.
    a.SetInt("b:k", 3);
    ab.SetInt("k", 4);
    // A copy set aside shares the prefix gongde:a: with the save's values, so DeleteAll has to
    // skip it explicitly and not go by the prefix alone.
    shim_put("gongde:a:corrupt:old", "kept");
    check(a.GetInt("PlayerCurLevel") == 1 && b.GetInt("PlayerCurLevel") == 2, "two saves keep their own values");
    check(a.GetInt("b:k") == 3 && ab.GetInt("k") == 4 && !ab.HasKey("PlayerCurLevel"),
          "a save named \"a:b\" shares nothing with the key \"b:k\" of save \"a\"");

    a.DeleteAll();
    check(!a.HasKey("PlayerCurLevel") && !a.HasKey("b:k"), "DeleteAll empties its own save");
    check(b.GetInt("PlayerCurLevel") == 2 && ab.GetInt("k") == 4, "and leaves the other saves");
    check(item("another-app:setting") == std::string("untouched") &&
              item("gongde:a:corrupt:old") == std::string("kept"),
          "and the page's other items and the copies set aside");
    check(a.SetInt("PlayerCurLevel", 5) && a.GetInt("PlayerCurLevel") == 5, "the emptied save takes writes again");
}

void deleteKeyAndDeleteAll() {
    fresh();
    KeyValueStore store;
    store.open("delete");
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    shim_put("gongde:delete:d", "garbage");
    Warnings warnings;
    store.DeleteKey("a");
    check(!store.HasKey("a") && store.GetInt("a", -1) == -1 && store.HasKey("b"), "DeleteKey removes one key");
    store.DeleteAll();
    // Of the four items, a went with DeleteKey and b and c go here, while d is moved to its
    // corrupt: name; that copy is the one item counted.
    check(!store.HasKey("b") && !store.HasKey("c") && shim_count() == 1, "DeleteAll removes the rest");
    check(item("gongde:delete:corrupt:d") == std::string("garbage") && warnings.lines.size() == 1,
          "a damaged item is set aside, not deleted, with its warning");
    store.DeleteKey("never there");
    check(warnings.lines.size() == 1, "deleting a missing key is no fault");
}

void aRefusedStoragePlaysOnWithDefaults() {
    for (const char* mode : {"private", "absent"}) {
        fresh();
        shim_mode(mode);
        const std::string label = std::string("storage ") + mode + ": ";
        KeyValueStore store;
        // Created before open, so the warning from the failed opening is collected as well.
        Warnings warnings;
        check(!store.open("refused") && !store.isOpen(), label + "the store does not open");
        check(warnings.lines.size() == 1 && mentions(warnings.lines[0], "refused"),
              label + "one warning naming the save: " + (warnings.lines.empty() ? "" : warnings.lines[0]));
        check(store.GetInt("MaxTitle", 2) == 2 && store.GetString("t", "d") == "d" && !store.HasKey("MaxTitle"),
              label + "reads give the defaults");
        // Exactly two lines, one from open and one from this write, also show that the reads in
        // between logged nothing.
        check(!store.SetInt("MaxTitle", 3) && warnings.lines.size() == 2 && mentions(warnings.lines[1], "\"MaxTitle\""),
              label + "a write fails with one warning naming the key");
        shim_mode("ok");
        check(shim_count() == 0, label + "nothing was written");
    }

    fresh();
    KeyValueStore store;
    store.open("revoked");
    store.SetInt("MaxTitle", 4);
    shim_mode("private");
    Warnings warnings;
    // Unlike a store that failed to open, one that loses its storage later warns on a read. The -1
    // also shows that it does not answer from a remembered 4.
    check(store.GetInt("MaxTitle", -1) == -1 && warnings.lines.size() == 1 &&
              mentions(warnings.lines[0], "\"MaxTitle\""),
          "storage taken away after opening: a read gives the default with a warning");
    check(!store.SetInt("MaxTitle", 5) && warnings.lines.size() == 2, "and a write fails with a warning");
    shim_mode("ok");
    // The failed read and write must not have changed the item or taken it for damaged, so the 4
    // written before comes back.
    check(store.GetInt("MaxTitle") == 4, "given back, it holds what it held");
}

void aFullStorageKeepsTheOldValue() {
    fresh();
    KeyValueStore store;
    store.open("full");
    store.SetInt("PropCount", 120);
    store.SetString("PlayerDivineTime", "2026-12-23T15:10:17+08:00");
    shim_mode("full");
    Warnings warnings;
    check(!store.SetString("PlayerDivineTime", std::string(20000, 'z')), "a write beyond the quota fails");
    check(warnings.lines.size() == 1 && mentions(warnings.lines[0], "\"PlayerDivineTime\"") &&
              mentions(warnings.lines[0], "QuotaExceededError"),
          "with one warning naming the key and the browser's reason");
    // Checked while the mode is still "full": only writing is refused, and the failed write must
    // not have removed the old text first.
    check(store.GetString("PlayerDivineTime") == "2026-12-23T15:10:17+08:00" && store.GetInt("PropCount") == 120,
          "what was stored before stays");
    shim_mode("ok");
    check(store.SetInt("PropCount", 130) && warnings.lines.size() == 1, "with room again writing works");
    // A store opened afresh has to take its values from the storage, so this does not rest on
    // anything the first store keeps.
    KeyValueStore again;
    again.open("full");
    check(again.GetInt("PropCount") == 130 && again.GetString("PlayerDivineTime") == "2026-12-23T15:10:17+08:00",
          "and a reopened store reads it all");
}

void aClosedStoreRefusesWrites() {
    fresh();
    KeyValueStore store;
    store.open("closed");
    store.SetInt("MaxTitle", 2);
    store.close();
    Warnings warnings;
    check(!store.isOpen() && store.GetInt("MaxTitle", -1) == -1 && !store.HasKey("MaxTitle"),
          "a closed store reads defaults");
    // The single line comes from this write, so closing the store and reading from it afterwards
    // logged nothing.
    check(!store.SetInt("MaxTitle", 3) && warnings.lines.size() == 1 && mentions(warnings.lines[0], "\"MaxTitle\""),
          "and refuses a write with a warning");
    check(item("gongde:closed:MaxTitle") == std::string("i:2"), "what it held stays in the browser");
    KeyValueStore unopened;
    check(!unopened.SetString("t", "x") && !unopened.HasKey("t"), "so does a store never opened");
}

void theSharedStore() {
    fresh();
    check(KeyValueStore::defaultSavePath() == "default", "the default save is named \"default\"");
    // Here path() returns the save's name, the same text that appears in the item keys.
    check(KeyValueStore::openShared("web-shared") && KeyValueStore::shared().path() == "web-shared",
          "openShared points the process store at a save");
    check(KeyValueStore::shared().SetInt("PlayerAddDesktop", 1) &&
              item("gongde:web-shared:PlayerAddDesktop") == std::string("i:1"),
          "and it writes there");
}

}  // namespace

// Each group clears the storage for itself, so groups can be reordered or left out without
// changing what the others see. theSharedStore leaves the process-wide store open on "web-shared".
int main() {
    valuesReadBackExactly();
    itemsHaveTheirDocumentedForm();
    missingKeysAndOtherTypesReadTheirDefaults();
    foreignItemsAreSetAsideWithOneWarning();
    aSecondDamageKeepsTheFirstCopy();
    writingOverADamagedItemSetsItAsideFirst();
    aDamagedItemThatCannotBeSetAsideIsNotWrittenOver();
    savesAreKeptApart();
    deleteKeyAndDeleteAll();
    aRefusedStoragePlaysOnWithDefaults();
    aFullStorageKeepsTheOldValue();
    aClosedStoreRefusesWrites();
    theSharedStore();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
