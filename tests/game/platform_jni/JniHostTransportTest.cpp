// The JNI host bridge against a real JVM: a stand-in host class compiled at build time receives
// every message the game sends and answers through the game's native entry.
#include <gtest/gtest.h>

#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/MainThreadQueue.h"
#include "game/foundation/EventCenter.h"
#include "game/platform/AndroidSdk.h"
#include "game/platform/jni/JniHostTransport.h"

namespace {

// Both pointers stay null until JvmEnvironment::SetUp has started the JVM, which happens before
// the first test.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;  // the main thread's

// One JVM for the whole program: a process can start only one.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Must live until JNI_CreateJavaVM returns, because the option keeps only a raw pointer
        // into this string.
        std::string classPath = std::string("-Djava.class.path=") + GONGDE_JNI_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = classPath.data();
        // Makes the JVM check the arguments of JNI calls, so misuse such as passing a stale
        // reference is reported instead of going unnoticed.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being skipped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
        // Binds the Java side's native method to the game's function. It needs the running JVM,
        // and without it no reply from the host class could reach the game.
        ASSERT_TRUE(JniHostTransport::registerNatives(g_env));
    }
};
// The initialiser runs before main, early enough for googletest to call SetUp ahead of the tests.
// Googletest takes ownership of the environment, so it must not be deleted here.
const auto* g_jvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// A JNIEnv and JavaVM in front of the real ones that keep count of the local references the
// bridge is handed, so a test can tell that every one of them was released. Only the functions
// the bridge calls are filled in; anything else would fail loudly.
struct CountingJni {
    // Everything is static because the table holds plain function pointers: only lambdas without
    // captures convert to them, so they have no other way to reach the shared state.
    static inline JNINativeInterface_ table{};
    static inline JNIInvokeInterface_ vmTable{};
    static inline JNIEnv_ env{};
    static inline JavaVM_ vm{};
    // Local references handed out and not yet deleted. A handle given out twice is listed twice
    // and needs two releases.
    static inline std::vector<jobject> open;

    // Null is no reference and needs no release, for example when ExceptionOccurred finds nothing
    // pending.
    static jobject track(jobject ref) {
        if (ref) open.push_back(ref);
        return ref;
    }

    // Rebuilds both tables and empties the list, so a handle left open by one test is not blamed
    // on the next. The entries ignore the env they are given and forward to g_env, so they may be
    // used on the main thread only.
    static void install() {
        table = {};
        table.GetStringLength = [](JNIEnv*, jstring s) { return g_env->GetStringLength(s); };
        table.GetStringChars = [](JNIEnv*, jstring s, jboolean* copy) { return g_env->GetStringChars(s, copy); };
        table.ReleaseStringChars = [](JNIEnv*, jstring s, const jchar* c) { g_env->ReleaseStringChars(s, c); };
        table.NewString = [](JNIEnv*, const jchar* c, jsize n) { return jstring(track(g_env->NewString(c, n))); };
        table.ExceptionCheck = [](JNIEnv*) { return g_env->ExceptionCheck(); };
        table.ExceptionOccurred = [](JNIEnv*) { return jthrowable(track(g_env->ExceptionOccurred())); };
        table.ExceptionClear = [](JNIEnv*) { g_env->ExceptionClear(); };
        table.GetObjectClass = [](JNIEnv*, jobject o) { return jclass(track(g_env->GetObjectClass(o))); };
        // Method IDs are not references, so they are passed on without being tracked.
        table.GetMethodID = [](JNIEnv*, jclass c, const char* n, const char* s) { return g_env->GetMethodID(c, n, s); };
        // Only the A form, which takes an array of arguments, is filled in. The variadic C++
        // wrappers go through a different table entry, which is null here, so a bridge that
        // switched to them would crash.
        table.CallObjectMethodA = [](JNIEnv*, jobject o, jmethodID m, const jvalue* a) {
            return track(g_env->CallObjectMethodA(o, m, a));
        };
        table.FindClass = [](JNIEnv*, const char* n) { return jclass(track(g_env->FindClass(n))); };
        table.GetStaticMethodID = [](JNIEnv*, jclass c, const char* n, const char* s) {
            return g_env->GetStaticMethodID(c, n, s);
        };
        table.CallStaticVoidMethodA = [](JNIEnv*, jclass c, jmethodID m, const jvalue* a) {
            g_env->CallStaticVoidMethodA(c, m, a);
        };
        // Takes one entry off the list per call and forwards the release even for a handle it
        // never tracked.
        table.DeleteLocalRef = [](JNIEnv*, jobject o) {
            auto it = std::find(open.begin(), open.end(), o);
            if (it != open.end()) open.erase(it);
            g_env->DeleteLocalRef(o);
        };
        // Global references are not counted: an empty list says nothing about whether they were
        // released.
        table.NewGlobalRef = [](JNIEnv*, jobject o) { return g_env->NewGlobalRef(o); };
        table.DeleteGlobalRef = [](JNIEnv*, jobject o) { g_env->DeleteGlobalRef(o); };
        env.functions = &table;
        vmTable = {};
        // Reports every thread as attached and hands out the counting env, so the bridge never
        // needs AttachCurrentThread, which has no entry here.
        vmTable.GetEnv = [](JavaVM*, void** out, jint) {
            *out = &env;
            return jint(JNI_OK);
        };
        vm.functions = &vmTable;
        open.clear();
    }
};

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_env, nullptr);
        CountingJni::install();
        // Called only to empty the host class's list, which is static on the Java side and may
        // still hold messages from an earlier test.
        takeReceived();
        // Everything logged at a level other than Info lands in problems, where tests look for the
        // bridge's reports.
        previousSink_ = eng::Debug::setSink([this](eng::LogLevel level, std::string_view text) {
            if (level != eng::LogLevel::Info) problems.emplace_back(text);
        });
    }
    void TearDown() override {
        // The order matters. The sink captures this fixture and has to go before the fixture does.
        // The receiver is removed before the drain because it may capture locals of the finished
        // test; leftover replies are then flushed without reaching it or the next test.
        eng::Debug::setSink(std::move(previousSink_));
        eng::HostTransport::setReceiver({});
        eng::MainThreadQueue::drain();
    }

    // Gives a new local reference each time, which the caller has to delete. FindClass wants
    // slashes in the name, whereas JniHostTransport is given dots.
    jclass host() { return g_env->FindClass("com/pelmora/main/MainActivity"); }
    // Calls a static void method whose parameters are all strings. The signature must name as many
    // strings as the vector holds: for replyTo the two strings fill values[0] and values[1], and
    // for "()V" the vector is empty. A failed ASSERT leaves this helper only, and the test carries
    // on.
    void callHost(const char* method, const char* signature, std::vector<std::string> strings) {
        jclass type = host();
        jmethodID m = g_env->GetStaticMethodID(type, method, signature);
        ASSERT_NE(m, nullptr) << method;
        std::vector<jvalue> values(strings.size());
        std::vector<jstring> made;
        for (size_t i = 0; i < strings.size(); ++i) {
            made.push_back(JniHostTransport::fromUtf8(g_env, strings[i]));
            values[i].l = made.back();
        }
        g_env->CallStaticVoidMethodA(type, m, values.data());
        ASSERT_FALSE(g_env->ExceptionCheck());
        for (jstring s : made) g_env->DeleteLocalRef(s);
        g_env->DeleteLocalRef(type);
    }
    // What the stand-in host has received since the last call, as "key|args".
    std::vector<std::string> takeReceived() {
        jclass type = host();
        jmethodID m = g_env->GetStaticMethodID(type, "takeReceived", "()[Ljava/lang/String;");
        auto list = static_cast<jobjectArray>(g_env->CallStaticObjectMethod(type, m));
        std::vector<std::string> out;
        if (g_env->ExceptionCheck() || !list) {
            // A pending Java exception would make most later JNI calls illegal, so it is cleared
            // before returning. ADD_FAILURE is used because the ASSERT macros cannot return from a
            // function that yields a value.
            g_env->ExceptionClear();
            ADD_FAILURE() << "takeReceived failed";
            return out;
        }
        for (jsize i = 0; i < g_env->GetArrayLength(list); ++i) {
            auto s = static_cast<jstring>(g_env->GetObjectArrayElement(list, i));
            out.push_back(JniHostTransport::toUtf8(g_env, s));
            // Released inside the loop: the main thread never returns to Java, so nothing would
            // free these references on its own.
            g_env->DeleteLocalRef(s);
        }
        g_env->DeleteLocalRef(list);
        g_env->DeleteLocalRef(type);
        return out;
    }

    std::vector<std::string> problems;

private:
    eng::Debug::Sink previousSink_;
};

const std::vector<std::string> kAllKeys = {"moregame",   "privacy",     "agreement",   "show_prop",
                                           "show_result", "show_adicon", "hide_adicon", "ad_divine",
                                           "ad_change",  "ad_anther",   "ad_getall",   "ad_revive"};

TEST_F(JniBridge, EveryKeyReachesTheHostClassWithItsArgument) {
    JniHostTransport transport(&CountingJni::vm);
    for (const std::string& key : kAllKeys) {
        transport.send(key, "");
        EXPECT_TRUE(CountingJni::open.empty()) << key << ": a handle was kept";
    }
    std::vector<std::string> expected;
    // An empty argument still arrives, leaving nothing after the bar, as in "privacy|".
    for (const std::string& key : kAllKeys) expected.push_back(key + "|");
    EXPECT_EQ(takeReceived(), expected);

    // The last character takes four bytes in UTF-8 and two UTF-16 units in Java, so it comes back
    // intact only if both conversions handle surrogate pairs.
    transport.send("show_result", "第三层 功德 128 \xF0\x9D\x84\x9E");
    EXPECT_EQ(takeReceived(), std::vector<std::string>{"show_result|第三层 功德 128 \xF0\x9D\x84\x9E"});
    EXPECT_TRUE(problems.empty());
}

TEST_F(JniBridge, TheBridgesMessagesGoThroughTheInstalledTransport) {
    eng::HostTransport::setCurrent(std::make_unique<JniHostTransport>(&CountingJni::vm));
    {
        // The world ends with the block, so the AndroidSdk component is gone before the transport
        // is taken away.
        eng::World world;
        world.CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
        AndroidSdk::Instance->sendMsg("privacy");
    }
    eng::HostTransport::setCurrent(nullptr);
    EXPECT_EQ(takeReceived(), std::vector<std::string>{"privacy|"});
}

TEST_F(JniBridge, AFailingHostCallIsReportedAndEveryHandleReleased) {
    struct Row {
        const char* what;
        const char* hostClass;
        bool hostThrows;
        // The text that tells this failure from the others; every report must also name the
        // message that was lost.
        const char* named;  // part of the log line
    };
    const Row rows[] = {
        {"the host throws", "com.pelmora.main.MainActivity", true, "host busy"},
        {"no such class", "com.pelmora.main.NoSuchActivity", false, "NoSuchActivity"},
        {"no static method", "com.pelmora.main.HostWithoutReceiver", false, "no static ReceiveGameMsg"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        problems.clear();
        // Arms the host class to throw on one message only. The other two rows fail before any
        // host method is called.
        if (r.hostThrows) callHost("failNextMessage", "()V", {});
        JniHostTransport transport(&CountingJni::vm, r.hostClass, AndroidSdk::receiveMethodName);
        transport.send("ad_revive", "");
        EXPECT_TRUE(CountingJni::open.empty()) << "a handle was kept";
        EXPECT_FALSE(g_env->ExceptionCheck()) << "the Java exception was left pending";
        // One lost message gives exactly one report, and the size must be certain before
        // problems[0] is read.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(r.named), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("ad_revive"), std::string::npos) << problems[0];
        EXPECT_TRUE(takeReceived().empty());
    }
    // The next message goes through as usual.
    JniHostTransport transport(&CountingJni::vm);
    transport.send("ad_revive", "");
    EXPECT_EQ(takeReceived(), std::vector<std::string>{"ad_revive|"});
}

TEST_F(JniBridge, TheHostClassCanBeLookedUpThroughTheAppsClassLoader) {
    jclass loaderType = g_env->FindClass("java/lang/ClassLoader");
    jmethodID system = g_env->GetStaticMethodID(loaderType, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = g_env->CallStaticObjectMethod(loaderType, system);
    ASSERT_FALSE(g_env->ExceptionCheck());
    {
        JniHostTransport transport(&CountingJni::vm, loader);
        // Deleted straight after construction, so the send below works only if the transport holds
        // a reference of its own to the loader.
        g_env->DeleteLocalRef(loader);
        transport.send("moregame", "");
        EXPECT_TRUE(CountingJni::open.empty());
    }
    g_env->DeleteLocalRef(loaderType);
    EXPECT_EQ(takeReceived(), std::vector<std::string>{"moregame|"});
}

TEST_F(JniBridge, RepliesArriveOnTheMainThreadWhicheverThreadTheHostCallsFrom) {
    struct Got {
        std::string message;
        std::thread::id thread;
    };
    std::vector<Got> got;
    // Records the thread as well as the text, since a reply handed over directly on the host's
    // thread would carry the same message.
    eng::HostTransport::setReceiver([&](const std::string& m) { got.push_back({m, std::this_thread::get_id()}); });

    callHost("reply", "(Ljava/lang/String;)V", {"ad_revive"});
    callHost("replyFromThread", "(Ljava/lang/String;)V", {"ad_divine"});
    callHost("reply", "(Ljava/lang/String;)V", {"奖励 \xF0\x9D\x84\x9E"});
    // The three replies are only queued so far. The checks by index below rely on each call having
    // queued its reply before it returns, the one from another thread included.
    EXPECT_TRUE(got.empty()) << "nothing is handed over before the main thread's drain";
    eng::MainThreadQueue::drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, "ad_revive");
    EXPECT_EQ(got[1].message, "ad_divine");
    EXPECT_EQ(got[2].message, "奖励 \xF0\x9D\x84\x9E");
    for (const Got& g : got) EXPECT_EQ(g.thread, std::this_thread::get_id());

    // The first string names the receiving object. A name other than the game's own is reported
    // once and not handed over, so got stays at three.
    callHost("replyTo", "(Ljava/lang/String;Ljava/lang/String;)V", {"SomethingElse", "ad_getall"});
    eng::MainThreadQueue::drain();
    EXPECT_EQ(got.size(), 3u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("SomethingElse"), std::string::npos);
}

TEST_F(JniBridge, AReplyBecomesTheBridgesEvent) {
    eng::World world;
    world.CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
    int granted = 0;
    // Only its address is used, as the listener's owner; together with the name "count" it
    // identifies the listener.
    int self = 0;
    EventCenter::Instance().AddEventListener("reviveSuccess", EventListener(&self, "count", [&](const EventInfo&) { ++granted; }));
    callHost("replyFromThread", "(Ljava/lang/String;)V", {"ad_revive"});
    callHost("reply", "(Ljava/lang/String;)V", {"AD_REVIVE"});
    eng::MainThreadQueue::drain();
    // Two replies were sent but one event came: keys are matched by case, so AD_REVIVE grants
    // nothing.
    EXPECT_EQ(granted, 1);
    // The event centre outlives the test and the listener captures granted by reference, so it has
    // to be removed here. Owner and name are enough to find it, which is why the function is null.
    EventCenter::Instance().RemoveEventListener("reviveSuccess", EventListener(&self, "count", nullptr));
}

}  // namespace
