/*
 * Fetches the configuration with one POST and settles the outcome in kgResult. getKGSDK fills in
 * the settings, has url check them, posts requestBody and then waits frame by frame until the
 * reply callback has run applyReply. The host and SDKParameter::kgSDK must be in place before url
 * is called, which is why readSettings comes first.
 */
#include "game/platform/KGManager.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/foundation/JsonTool.h"
#include "game/platform/KGEntity.h"
#include "game/platform/SDKParameter.h"

namespace {

constexpr const char* kWho = "advert-control configuration: ";

// Uppercase is refused: 24 hexadecimal digits with one "A" among them fail.
bool validId(const std::string& id) {
    if (id.size() != 24) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Plain http only reaches this machine: a test server, never the real service.
bool loopback(const std::string& host) {
    for (const char* p : {"http://127.0.0.1", "http://localhost", "http://[::1]"})
        if (startsWith(host, p)) {
            // The character after the prefix must end the host name, or a name such as
            // "localhost.example" would count as this machine. End of text, a port (":8080") or a
            // path may follow.
            const char next = host.size() > std::string(p).size() ? host[std::string(p).size()] : '\0';
            if (next == '\0' || next == ':' || next == '/') return true;
        }
    return false;
}

}  // namespace

KGManager& KGManager::Instance() {
    static KGManager instance;
    return instance;
}

void KGManager::readSettings() {
    // A value already set wins over the environment, and an unset variable leaves the member empty
    // for url to report.
    if (host.empty())
        if (const char* h = std::getenv(hostVariable)) host = h;
    if (SDKParameter::kgSDK.empty())
        if (const char* id = std::getenv(idVariable)) SDKParameter::kgSDK = id;
}

std::optional<std::string> KGManager::url(std::string* problem) const {
    auto fail = [problem](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    if (host.empty()) return fail(std::string(hostVariable) + " is not set");
    if (!startsWith(host, "https://") && !loopback(host))
        return fail(std::string(hostVariable) + " must be an https:// address, not \"" + host + "\"");
    if (!validId(SDKParameter::kgSDK))
        return fail(std::string(idVariable) + " must be 24 lowercase hexadecimal characters");
    // The path starts with its own slash: a host ending in "//" would otherwise put three before
    // "adCtrl".
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string KGManager::requestBody(const std::string& id) {
    nlohmann::ordered_json body;
    body["id"] = id;
    body["sid"] = "";
    return body.dump();
}

void KGManager::applyReply(const eng::HttpResponse& reply) {
    if (reply.isNetworkError || reply.isHttpError) {
        // This replaces even a configuration fetched earlier, whereas an unreadable reply or a
        // nonzero code keeps it.
        kgResult = KGResult::defaults();
        return;
    }
    DataError error;
    std::optional<KGEntity> entity = JsonTool::parseRecord<KGEntity>(reply.text, "the configuration reply", &error);
    if (!entity) {
        eng::Debug::LogWarning(kWho + error.message + "; the configuration stays as it was");
        return;
    }
    if (entity->code == 0) kgResult = entity->data;
}

eng::Routine KGManager::getKGSDK() {
    readSettings();
    std::string problem;
    const std::optional<std::string> endpoint = url(&problem);
    if (!endpoint) {
        // Without a usable address the service is as good as unreachable.
        eng::Debug::LogWarning(kWho + problem + "; the built-in defaults apply");
        kgResult = KGResult::defaults();
        co_return;
    }
    // Shared by the routine and the callback, so the flag outlives whichever of them goes first.
    auto done = std::make_shared<bool>(false);
    eng::HttpClient::postAsync(*endpoint, requestBody(SDKParameter::kgSDK),
                               {{"Content-Type", "application/json;charset=utf-8"}},
                               [this, done](eng::HttpResponse reply) {
                                   // Applied before the flag is set, so kgResult is settled by the
                                   // time the routine ends.
                                   applyReply(reply);
                                   *done = true;
                               });
    // Polled a frame at a time: a condition holding a shared pointer is not safe to hand to
    // WaitUntil with this compiler (its temporary is destroyed twice).
    while (!*done) co_await eng::NextFrame{};
}
