// The advert-control configuration against a real HTTP server on this machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TestHttpServer.h"
#include "game/platform/KGManager.h"
#include "game/platform/SDKParameter.h"

// The loopback server is the runtime tests' own; this program links the game's platform
// library, not theirs, so it is compiled in here as well.
#include "engine/platform/TestHttpServer.cpp"

namespace {

using platform_test::TestHttpServer;

// Adds nothing of its own; a coroutine needs a component to run on, and this is the plainest one.
class Fetcher : public eng::Behaviour {};

// The manager is a singleton and the id is a static, so both outlive a test. Set-up and tear-down
// each clear them, which keeps one test's result or host from deciding the next.
class AdvertControl : public ::testing::Test {
protected:
    void SetUp() override {
        kg().kgResult.reset();
        kg().host.clear();
        // A usable id: 24 hexadecimal digits in lower case. The same digits with capital letters
        // are refused further down.
        SDKParameter::kgSDK = "0123456789abcdef01234567";
        // Info lines are dropped, so an empty list means that nothing above that level was logged.
        previousSink_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            if (level != eng::LogLevel::Info) warnings.emplace_back(text);
        });
    }
    void TearDown() override {
        eng::Debug::setSink(std::move(previousSink_));
        kg().kgResult.reset();
        kg().host.clear();
        SDKParameter::kgSDK.clear();
    }
    static KGManager& kg() { return KGManager::Instance(); }

    // Runs one fetch to its end, as a component of the scene would.
    void fetch(const std::string& host) {
        kg().host = host;
        eng::World world;
        auto* runner = world.CreateGameObject("fetcher")->AddComponent<Fetcher>();
        eng::RoutineHandle routine = runner->StartCoroutine(kg().getKGSDK());
        // The reply comes from a real server in real time, while the frames here would otherwise
        // spin through at once. The 2 ms sleep gives it at least 6 seconds over 3000 frames, and
        // the limit turns a fetch that hangs into a failure instead of a stuck test.
        for (int frame = 0; frame < 3000 && routine.running(); ++frame) {
            // Work handed over by other threads is taken before the frame runs, so the coroutine
            // can see it in that same frame.
            eng::MainThreadQueue::drain();
            world.step(1.0f / 60.0f);
            if (routine.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(routine.running()) << "the fetch never ended";
    }
    // The server lives only as long as this call, so its requests are copied out before it goes. A
    // fetch made without this helper leaves the earlier requests in place.
    void fetchReply(int status, const std::string& body) {
        TestHttpServer server({status, body});
        fetch(server.url("").substr(0, server.url("").size()));
        requests = server.requests();
    }

    // What the game falls back to when the service cannot be reached, spelled out: a wrong text
    // in the game's own defaults must not pass by being compared with itself.
    static KGResult fallback() { return {"0", "1.30", "30,100", "1", "0", "60.30.1.5", "50", "", "", "1"}; }
    // Every member has a different value, so two parameters read into each other's place would
    // show.
    static KGResult served() {
        return {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"};
    }
    // Only the code varies. The data is complete and good whatever the code, so a test can tell
    // whether the code alone decides if it is used.
    static std::string reply(int code) {
        return R"({"code":)" + std::to_string(code) + R"(,"desc":"ok","data":{"p1":"a1","p2":"a2","p3":"a3","p4":"a4",)"
               R"("p5":"a5","p6":"a6","p7":"a7","p8":"a8","p9":"a9","p10":"a10"}})";
    }

    std::vector<std::string> warnings;
    std::vector<platform_test::ReceivedRequest> requests;

private:
    eng::Debug::Sink previousSink_;
};

TEST_F(AdvertControl, TheRequestIsACompactJsonPostToTheConfigurationPath) {
    fetchReply(200, reply(0));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/adCtrl/agd/conf");
    EXPECT_EQ(requests[0].header("content-type"), "application/json;charset=utf-8");
    // The body is compared as exact text, which fixes the order of the members, the absence of
    // spaces and an empty sid that is sent and not left out.
    EXPECT_EQ(requests[0].body, R"({"id":"0123456789abcdef01234567","sid":""})");
}

// Each row puts a result in place, runs one fetch and compares what is left, so keeping the old
// result and falling back to the defaults can be told apart.
TEST_F(AdvertControl, RepliesAndFailures) {
    const KGResult earlier{"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10"};
    struct Row {
        const char* what;
        int status;        // 0: nothing listens
        std::string body;
        std::optional<KGResult> before;
        // An empty optional means that there is no result at all, which differs from a result
        // whose members are empty strings.
        std::optional<KGResult> after;
        bool warned;
    };
    KGResult partial;  // members the reply left out stay empty
    partial.p1 = "only";
    // A failed exchange, by HTTP status or refused connection, replaces even an earlier good
    // result with the defaults, without a warning. A reply that arrives but cannot be read keeps
    // the earlier result and warns. Code 1 changes nothing. In the last row the code is missing
    // and the data is still taken: p1 becomes "only" and p2 becomes empty, not the earlier "e2",
    // so a reply replaces the result whole and is not merged into it.
    const std::vector<Row> rows = {
        {"code 0", 200, reply(0), fallback(), served(), false},
        {"code 1 after a failure", 200, reply(1), fallback(), fallback(), false},
        {"code 1 before any success", 200, reply(1), std::nullopt, std::nullopt, false},
        {"HTTP 500", 500, reply(0), earlier, fallback(), false},
        {"connection refused", 0, "", earlier, fallback(), false},
        {"not JSON", 200, "<html>busy</html>", earlier, earlier, true},
        {"cut JSON", 200, reply(0).substr(0, 40), earlier, earlier, true},
        {"code of the wrong type", 200, R"({"code":"0","data":{"p1":"x"}})", earlier, earlier, true},
        {"a parameter of the wrong type", 200, R"({"code":0,"data":{"p1":7}})", earlier, earlier, true},
        {"data that is no object", 200, R"({"code":0,"data":[1,2]})", earlier, earlier, true},
        {"a list at the top", 200, R"([{"code":0}])", earlier, earlier, true},
        {"missing members", 200, R"({"data":{"p1":"only"}})", earlier, partial, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        kg().kgResult = r.before;
        warnings.clear();
        if (r.status == 0)
            fetch("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()));
        else
            fetchReply(r.status, r.body);
        EXPECT_EQ(kg().kgResult, r.after);
        EXPECT_EQ(!warnings.empty(), r.warned);
        if (r.warned && !warnings.empty()) {
            EXPECT_NE(warnings[0].find("advert-control configuration"), std::string::npos);
        }
    }
}

// Settings that cannot be used end the fetch with the defaults and one warning, and that warning
// must contain the text in named, so whoever reads it knows which setting to change.
TEST_F(AdvertControl, UnusableSettingsAreNamedAndTheDefaultsApply) {
    struct Row {
        const char* host;
        const char* id;
        const char* named;
    };
    // Plain http is accepted for the loopback server of the other tests but not for a remote host.
    // The third row begins like the loopback address and is still a remote name, so comparing only
    // the start of the host would wrongly let it through.
    const Row rows[] = {
        {"", "0123456789abcdef01234567", "GONGDE_ADCTRL_HOST"},
        {"http://config.example.com", "0123456789abcdef01234567", "https://"},
        {"http://127.0.0.1.example.com", "0123456789abcdef01234567", "https://"},
        {"https://config.example.com", "0123456789ABCDEF01234567", "GONGDE_ADCTRL_ID"},
        {"https://config.example.com", "", "GONGDE_ADCTRL_ID"},
    };
    ::unsetenv(KGManager::hostVariable);
    ::unsetenv(KGManager::idVariable);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.host);
        SDKParameter::kgSDK = r.id;
        // With no result to begin with, the defaults found afterwards can only have come from this
        // fetch.
        kg().kgResult.reset();
        warnings.clear();
        fetch(r.host);
        EXPECT_EQ(kg().kgResult, fallback());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(r.named), std::string::npos) << warnings[0];
    }
}

TEST_F(AdvertControl, TheSettingsComeFromTheEnvironment) {
    ::setenv(KGManager::hostVariable, "https://config.example.com", 1);
    ::setenv(KGManager::idVariable, "00112233445566778899aabb", 1);
    // The id from set-up is cleared first, so the value checked below must have been read from the
    // environment.
    SDKParameter::kgSDK.clear();
    kg().readSettings();
    std::string problem;
    // The variable holds only the scheme and host; url() adds the fixed path. The problem text is
    // printed if no address comes back.
    EXPECT_EQ(kg().url(&problem), std::optional<std::string>("https://config.example.com/adCtrl/agd/conf")) << problem;
    EXPECT_EQ(SDKParameter::kgSDK, "00112233445566778899aabb");
    ::unsetenv(KGManager::hostVariable);
    ::unsetenv(KGManager::idVariable);
}

}  // namespace
