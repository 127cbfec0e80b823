#pragma once
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Fills a record from JSON by member name (the record's static fields(v, self) lists them).
// A missing key leaves the field as it is; a value of the wrong type is an error naming the
// field's path, "propList[3].propLevel: expected an integer, got string". Unknown keys are ignored.
class JsonRecordReader {
public:
    template <class T>
    static std::optional<std::string> read(const nlohmann::json& value, T& out) {
        JsonRecordReader reader;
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

private:
    JsonRecordReader() = default;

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
        fail(path, "an integer", v);
    }

    void readValue(const nlohmann::json& v, float& out, const std::string& path) {
        if (v.is_number()) {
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
    }

    const nlohmann::json* object_ = nullptr;
    std::string path_;
    std::optional<std::string> error_;
};
