#pragma once
#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Fills a record from JSON by member name (the record's static fields(v, self) lists them).
// A missing key leaves the field as it is; a value of the wrong type is an error naming the
// field's path, "propList[3].propLevel: expected an integer, got string". Unknown keys are
// ignored, or with refuseUnknownKeys an error naming the key.
class JsonRecordReader {
public:
    template <class T>
    static std::optional<std::string> read(const nlohmann::json& value, T& out, bool refuseUnknownKeys = false) {
        JsonRecordReader reader;
        reader.refuseUnknownKeys_ = refuseUnknownKeys;
        reader.readValue(value, out, "");
        return reader.error_;
    }

    // Member visitor used by the records' fields().
    template <class T>
    void operator()(const char* key, T& field) {
        if (error_) return;
        auto it = object_->find(key);
        if (it == object_->end()) return;
        readValue(*it, field, join(key));
    }

    // Text from the file, its control bytes as \xNN so that the message stays one line.
    static std::string printable(const std::string& text) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7f) out += c;
            else out += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        }
        return out;
    }

private:
    JsonRecordReader() = default;

    struct KeyLister {
        std::vector<std::string> keys;
        template <class T>
        void operator()(const char* key, T&) { keys.emplace_back(key); }
    };

    std::string join(const char* key) const { return path_.empty() ? std::string(key) : path_ + "." + key; }

    void fail(const std::string& path, const std::string& expected, const nlohmann::json& got) {
        error_ = (path.empty() ? std::string("top level") : path) + ": expected " + expected + ", got " +
                 (got.is_number_float() ? "a fraction" : std::string(got.type_name()));
    }

    void readValue(const nlohmann::json& v, int& out, const std::string& path) {
        if (v.is_number_integer()) {
            const auto wide = v.is_number_unsigned() ? (long long)(std::min<unsigned long long>(v.get<unsigned long long>(), LLONG_MAX))
                                                     : v.get<long long>();
            if (wide < INT_MIN || wide > INT_MAX) {
                error_ = path + ": " + std::to_string(wide) + " does not fit an integer";
                return;
            }
            out = int(wide);
            return;
        }
        // The parser keeps an integer too long for 64 bits as a double: it is no fraction.
        if (v.is_number_float()) {
            const double d = v.get<double>();
            if (d == std::floor(d) && (d > INT_MAX || d < INT_MIN)) {
                error_ = path + ": a whole number too " + (d > 0 ? "large" : "small") + " for an integer";
                return;
            }
        }
        fail(path, "an integer", v);
    }

    void readValue(const nlohmann::json& v, float& out, const std::string& path) {
        if (v.is_number()) {
            // Beyond the float range the conversion is undefined, not infinity.
            if (const double d = v.get<double>(); !(std::fabs(d) <= FLT_MAX)) {
                error_ = path + ": a number too " + (d > 0 ? "large" : "small") + " for a float";
                return;
            }
            out = v.get<float>();
            return;
        }
        fail(path, "a number", v);
    }

    void readValue(const nlohmann::json& v, std::string& out, const std::string& path) {
        if (v.is_string()) {
            out = v.get<std::string>();
            return;
        }
        if (v.is_null()) {  // an absent text
            out.clear();
            return;
        }
        fail(path, "a text", v);
    }

    template <class T>
    void readValue(const nlohmann::json& v, std::vector<T>& out, const std::string& path) {
        if (!v.is_array()) {
            fail(path, "a list", v);
            return;
        }
        std::vector<T> items(v.size());
        for (size_t i = 0; i < v.size() && !error_; ++i) readValue(v[i], items[i], path + "[" + std::to_string(i) + "]");
        if (!error_) out = std::move(items);
    }

    template <class T>
    void readValue(const nlohmann::json& v, T& record, const std::string& path) {
        if (!v.is_object()) {
            fail(path, "an object", v);
            return;
        }
        const nlohmann::json* outerObject = object_;
        std::string outerPath = path_;
        object_ = &v;
        path_ = path;
        T::fields(*this, record);
        object_ = outerObject;
        path_ = std::move(outerPath);
        if (refuseUnknownKeys_ && !error_) refuseUnknown(v, record, path);
    }

    // A misspelt key would leave its field at the default without a word.
    template <class T>
    void refuseUnknown(const nlohmann::json& v, T& record, const std::string& path) {
        KeyLister lister;
        T::fields(lister, record);
        for (const auto& item : v.items()) {
            bool known = false;
            for (const std::string& k : lister.keys) known = known || k == item.key();
            if (known) continue;
            std::string fields;
            for (const std::string& k : lister.keys) fields += (fields.empty() ? "" : ", ") + k;
            error_ = (path.empty() ? "" : path + ".") + printable(item.key()) + ": unknown field, not one of " + fields;
            return;
        }
    }

    const nlohmann::json* object_ = nullptr;
    std::string path_;
    std::optional<std::string> error_;
    bool refuseUnknownKeys_ = false;
};
