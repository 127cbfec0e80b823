#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/foundation/DataError.h"
#include "game/foundation/JsonRecordReader.h"
#include "game/foundation/JsonRecordWriter.h"
#include "game/foundation/Singleton.h"

// Turns the text resource "Data/" + fileName into a typed record, and records into JSON text.
// A load that fails hands its one-line DataError to the load-error handler: by default it goes
// to the error log; the app installs one that prints the line and stops the game.
class JsonTool : public Singleton<JsonTool> {
public:
    using LoadErrorHandler = std::function<void(const DataError&)>;

    JsonTool() = default;

    // The record, or T{} after reporting the failure.
    template <class T>
    T LoadData(const std::string& fileName) {
        DataError error;
        if (auto record = TryLoadData<T>(fileName, &error)) return std::move(*record);
        reportLoadError(error);
        return T{};
    }

    // The record, or nullopt with the failure in error (nothing reported). A key the record does
    // not name is a failure: in a table it is a misspelling that would leave its field at the default.
    template <class T>
    std::optional<T> TryLoadData(const std::string& fileName, DataError* error) {
        std::string fileLabel;
        std::optional<std::string> text = readResource(fileName, &fileLabel, error);
        if (!text) return std::nullopt;
        return parseRecord<T>(*text, fileLabel, error, true);
    }

    template <class T>
    std::string convertToJson(const T& object) const {
        return JsonRecordWriter::write(object).dump();
    }

    // The record, or T{} after reporting the failure.
    template <class T>
    T convertToList(const std::string& text) {
        DataError error;
        if (auto record = parseRecord<T>(text, "JSON text", &error)) return std::move(*record);
        reportLoadError(error);
        return T{};
    }

    // sourceLabel names the text in the error ("data/prop.json", "advert configuration").
    // Our own tables name only fields the game reads (refuseUnknownKeys); a service's reply may
    // carry more than we use.
    template <class T>
    static std::optional<T> parseRecord(const std::string& text, const std::string& sourceLabel, DataError* error,
                                        bool refuseUnknownKeys = false) {
        std::optional<nlohmann::json> json = parseJson(text, sourceLabel, error);
        if (!json) return std::nullopt;
        T record{};
        if (std::optional<std::string> problem = JsonRecordReader::read(*json, record, refuseUnknownKeys)) {
            if (error) error->message = sourceLabel + ": " + *problem;
            return std::nullopt;
        }
        return record;
    }

    // "Data/" + fileName.
    static std::string resourcePath(const std::string& fileName) { return "Data/" + fileName; }
    // The file behind the resource, as messages name it ("data/levels/level3.json").
    static std::string fileLabel(const std::string& fileName);

    // Returns the previous handler. An empty handler restores the default (error log).
    static LoadErrorHandler setLoadErrorHandler(LoadErrorHandler handler);
    static void reportLoadError(const DataError& error);
    // For the app: from now on a load error prints its line on stderr and ends the process
    // with status 1, since the game cannot run on broken tables.
    static void exitOnLoadError();

private:
    static std::optional<std::string> readResource(const std::string& fileName, std::string* fileLabel,
                                                   DataError* error);
    static std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& sourceLabel,
                                                   DataError* error);
};
