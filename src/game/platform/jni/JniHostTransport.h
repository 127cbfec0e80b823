#pragma once
// Built only where a JDK or the Android NDK provides jni.h (cmake/Jni.cmake); the desktop game
// talks to its simulated host instead.
#include <jni.h>

#include <string>

#include "engine/platform/HostTransport.h"

// Messages to the phone's host app over JNI: each one is a call of the host class's static
// ReceiveGameMsg(String key, String args). A new class handle is opened for every message and
// released whether the call succeeds or fails; a failing call is reported in the log and the
// game goes on. Replies come back through the native method of the game's Java class
// com.pelmora.main.GameMessages, sendMessage(String objectName, String methodName, String
// message), which hands messages for "ReceiveAndroidMsg" to HostTransport::deliver from
// whichever thread the host calls on.
class JniHostTransport : public eng::HostTransport {
public:
    static constexpr const char* messagesClass = "com/pelmora/main/GameMessages";

    // hostClass in the dotted form ("com.pelmora.main.MainActivity"). With a class loader
    // (the app's, taken on the Java side), classes are looked up through it: a thread the app
    // did not start sees only the system classes through FindClass.
    JniHostTransport(JavaVM* vm, std::string hostClass, std::string method, jobject classLoader = nullptr);
    // The host class and method of the Android bridge.
    explicit JniHostTransport(JavaVM* vm, jobject classLoader = nullptr);
    ~JniHostTransport() override;
    JniHostTransport(const JniHostTransport&) = delete;
    JniHostTransport& operator=(const JniHostTransport&) = delete;

    void send(const std::string& key, const std::string& args) override;

    // Binds GameMessages.sendMessage to its native entry; false, with the reason logged, when
    // the class is missing.
    static bool registerNatives(JNIEnv* env);

    // Java strings to and from UTF-8 (unpaired surrogates and malformed bytes become U+FFFD).
    static std::string toUtf8(JNIEnv* env, jstring text);
    static jstring fromUtf8(JNIEnv* env, const std::string& text);

private:
    JNIEnv* currentEnv() const;
    jclass openHostClass(JNIEnv* env) const;
    // The pending exception's text, cleared; empty when there is none.
    static std::string takeException(JNIEnv* env);

    JavaVM* vm_;
    std::string hostClass_;
    std::string method_;
    jobject classLoader_ = nullptr;  // a global reference
};
