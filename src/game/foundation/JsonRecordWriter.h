/*
 * Turns a record into a JSON tree by overload on each field's type. Numbers and strings become
 * plain values, vectors become arrays, and a record passes a fresh writer to its static fields(),
 * which calls back into toJson for each member.
 */
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Writes a record as JSON with its members as keys, the inverse of JsonRecordReader.
class JsonRecordWriter {
public:
    template <class T>
    static nlohmann::json write(const T& record) {
        return toJson(record);
    }

    template <class T>
    void operator()(const char* key, const T& field) {
        (*object_)[key] = toJson(field);
    }

private:
    explicit JsonRecordWriter(nlohmann::json* object) : object_(object) {}

    static nlohmann::json toJson(int v) { return v; }
    static nlohmann::json toJson(float v) { return v; }
    static nlohmann::json toJson(const std::string& v) { return v; }
    template <class T>
    static nlohmann::json toJson(const std::vector<T>& items) {
        // Starting from array() makes an empty list come out as [] rather than null.
        nlohmann::json array = nlohmann::json::array();
        for (const T& item : items) array.push_back(toJson(item));
        return array;
    }
    template <class T>
    static nlohmann::json toJson(const T& record) {
        nlohmann::json object = nlohmann::json::object();
        JsonRecordWriter writer(&object);
        T::fields(writer, record);
        return object;
    }

    // Borrowed: points at the local object of the toJson call that made this writer.
    nlohmann::json* object_;
};
