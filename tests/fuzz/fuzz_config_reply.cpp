// Any reply from the advert-control configuration service: a failed exchange gives the
// defaults, a reply that cannot be read leaves the configuration as it was with one warning
// line, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/HttpClient.h"
#include "game/foundation/JsonTool.h"
#include "game/platform/KGEntity.h"
#include "game/platform/KGManager.h"

namespace {

std::vector<std::string> warnings;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Debug::setSink([](eng::LogLevel level, std::string_view text) {
        if (level != eng::LogLevel::Info) warnings.emplace_back(text);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says how the exchange went; the rest is the reply's body.
    eng::HttpResponse reply;
    reply.isNetworkError = data[0] & 1;
    reply.isHttpError = data[0] & 2;
    reply.code = reply.isNetworkError ? 0 : (data[0] & 2) ? 500 : 200;
    reply.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    KGManager& manager = KGManager::Instance();
    const KGResult marker{"before", "", "", "", "", "", "", "", "", "x"};
    manager.kgResult = marker;
    warnings.clear();
    manager.applyReply(reply);

    if (reply.isNetworkError || reply.isHttpError) {
        fuzz::require(manager.kgResult == KGResult::defaults(), "a failed exchange gives the defaults");
        return 0;
    }
    DataError error;
    const bool readable = JsonTool::parseRecord<KGEntity>(reply.text, "reply", &error).has_value();
    fuzz::require(manager.kgResult.has_value(), "the configuration went missing");
    if (!readable) {
        fuzz::require(*manager.kgResult == marker, "an unreadable reply changed the configuration");
        fuzz::require(warnings.size() == 1 && fuzz::oneLine(warnings[0]), "an unreadable reply gives one warning line");
    } else {
        fuzz::require(warnings.empty(), "a readable reply warns");
    }
    return 0;
}
