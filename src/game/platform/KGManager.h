#pragma once
#include <optional>
#include <string>

#include "engine/platform/HttpClient.h"
#include "engine/routine/Routine.h"
#include "game/platform/KGResult.h"

// Fetches the advert-control configuration from the remote service and keeps the latest one.
// Where the service lives and the app's id there are deployment settings, never built in:
// the environment variables GONGDE_ADCTRL_HOST ("https://host[:port]") and GONGDE_ADCTRL_ID
// (24 lowercase hexadecimal characters), read once unless set here first.
class KGManager {
public:
    static constexpr const char* path = "/adCtrl/agd/conf";
    static constexpr const char* hostVariable = "GONGDE_ADCTRL_HOST";
    static constexpr const char* idVariable = "GONGDE_ADCTRL_ID";

    static KGManager& Instance();

    // Absent until a fetch has produced one.
    std::optional<KGResult> kgResult;
    // The service's scheme and host; plain http is accepted for this machine only (tests).
    std::string host;

    // One fetch, as a timed routine for a component to run; kgResult holds the outcome when it
    // ends. A failed exchange gives the defaults; a reply with another code, or one that cannot
    // be read, leaves the configuration as it was.
    eng::Routine getKGSDK();

    // The whole endpoint, or nullopt with the reason (for the log) when the settings are unusable.
    std::optional<std::string> url(std::string* problem) const;
    // {"id":"<id>","sid":""}, compact.
    static std::string requestBody(const std::string& id);
    // What a finished exchange does to kgResult.
    void applyReply(const eng::HttpResponse& reply);

    // Takes host and SDKParameter::kgSDK from the environment where they are still empty.
    void readSettings();

private:
    KGManager() = default;
};
