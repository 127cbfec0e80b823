// Any bytes as each of the six data tables: either a record or one line naming what is wrong,
// and a record that passes the game's checks writes back to JSON that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/foundation/DataRules.h"
#include "game/foundation/JsonTool.h"

namespace {

template <class T>
void tryTable(const std::string& text) {
    DataError error;
    std::optional<T> table = JsonTool::parseRecord<T>(text, "fuzz.json", &error);
    if (!table) {
        fuzz::require(fuzz::oneLine(error.message) && error.message.rfind("fuzz.json: ", 0) == 0,
                      "a refused table gives one line naming the file: " + error.message);
        return;
    }
    if (std::optional<std::string> problem = DataRules::check(*table)) {
        fuzz::require(fuzz::oneLine(*problem), "a broken rule is one line: " + *problem);
        return;
    }
    const std::string written = JsonTool::Instance().convertToJson(*table);
    DataError again;
    std::optional<T> reread = JsonTool::parseRecord<T>(written, "written", &again);
    fuzz::require(reread.has_value(), "a checked table writes JSON that reads back: " + again.message);
    fuzz::require(JsonTool::Instance().convertToJson(*reread) == written, "a checked table reads back the same");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    tryTable<PropList>(text);
    tryTable<TitleList>(text);
    tryTable<RankList>(text);
    tryTable<LevelsList>(text);
    tryTable<LevelList>(text);
    tryTable<DivineList>(text);
    return 0;
}
