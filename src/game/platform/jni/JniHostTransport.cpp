// Compiled for real only in the JNI build; elsewhere this file is an empty unit of the game's
// platform library.
#ifdef GONGDE_WITH_JNI

#include "game/platform/jni/JniHostTransport.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "game/platform/AndroidSdk.h"

namespace {

// Carries messages between the game and the Java side of the app through JNI. An outgoing message
// finds the current thread's JNI environment, opens the host class, looks up its static method,
// converts both strings and makes the call; a step found to fail is logged and ends that message.
// Incoming messages enter through a native function bound by registerNatives, which must run
// before Java first calls it. Text is converted by hand between UTF-8 and UTF-16 in both
// directions, because JNI's own UTF functions use a modified encoding.
constexpr const char* kWho = "host bridge: ";

// Releases a local reference when it goes out of scope, on every path out.
class LocalRef {
public:
    // Takes over a local reference. A native thread that stays attached never returns to Java, so
    // references left to the VM would pile up with each message.
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    jobject ref_;
};

// Writes one code point as one to four bytes. U+529F takes the three-byte branch: 0xE0 | 5, 0x80 |
// 0x0A and 0x80 | 0x1F give E5 8A 9F.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::vector<jchar> utf16Of(const std::string& s) {
    std::vector<jchar> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        // These defaults stand when no branch below matches: one U+FFFD and a step of one byte, so
        // the loop moves on and decoding resumes at the next byte. E5 8A 41 becomes U+FFFD,
        // U+FFFD, "A".
        char32_t c = 0xFFFD;
        size_t len = 1;
        const unsigned char b = p[i];
        // The bound is tested before the byte is read, so a sequence cut off at the end of the
        // string counts as malformed.
        auto cont = [&](size_t k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b < 0xE0 && cont(1)) {
            // C0 and C1 are kept out of this branch, since they could only spell values below 0x80
            // in overlong form.
            c = char32_t(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            len = 2;
        } else if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
            c = char32_t(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            len = 3;
            // Overlong forms and encoded surrogates are well-formed by their bytes but not valid.
            // The length is already 3, so ED A0 80 (D800) gives a single U+FFFD.
            if (c < 0x800 || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
        } else if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
            c = char32_t(((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) | (p[i + 3] & 0x3F));
            len = 4;
            // The lead byte F4 can still pass the Unicode limit: F4 90 80 80 decodes to 0x110000
            // and is replaced.
            if (c < 0x10000 || c > 0x10FFFF) c = 0xFFFD;
        }
        i += len;
        if (c >= 0x10000) {
            // Splits the 20 bits left after the subtraction into a surrogate pair: U+1F600 leaves
            // 0xF600, giving D83D and DE00.
            c -= 0x10000;
            out.push_back(jchar(0xD800 + (c >> 10)));
            out.push_back(jchar(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(jchar(c));
        }
    }
    return out;
}

// ClassLoader.loadClass wants dots in a class name, while FindClass wants slashes, so the host
// class may be given in either form.
std::string dotted(std::string name) {
    std::replace(name.begin(), name.end(), '/', '.');
    return name;
}

std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Runs on the Java thread that made the call. The object name appears only in the warning; the
// method name alone decides whether the message is delivered.
void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring methodName, jstring message) {
    const std::string method = JniHostTransport::toUtf8(env, methodName);
    if (method != "ReceiveAndroidMsg") {
        eng::Debug::LogWarning(std::string(kWho) + "a message for \"" + JniHostTransport::toUtf8(env, objectName) + "." +
                               method + "\" was dropped: the game only takes ReceiveAndroidMsg");
        return;
    }
    eng::HostTransport::deliver(JniHostTransport::toUtf8(env, message));
}

}  // namespace

JniHostTransport::JniHostTransport(JavaVM* vm, std::string hostClass, std::string method, jobject classLoader)
    : vm_(vm), hostClass_(std::move(hostClass)), method_(std::move(method)) {
    // The loader passed in may be a local reference, valid only during the caller's JNI call, so a
    // global one is kept. Without a loader or an environment the member stays null and lookups use
    // FindClass.
    if (JNIEnv* env = currentEnv(); env && classLoader) classLoader_ = env->NewGlobalRef(classLoader);
}

JniHostTransport::JniHostTransport(JavaVM* vm, jobject classLoader)
    : JniHostTransport(vm, AndroidSdk::androidPath, AndroidSdk::receiveMethodName, classLoader) {}

JniHostTransport::~JniHostTransport() {
    if (classLoader_)
        if (JNIEnv* env = currentEnv()) env->DeleteGlobalRef(classLoader_);
}

// An environment belongs to one thread, so it is asked for on each use and not stored. A detached
// thread is attached here.
JNIEnv* JniHostTransport::currentEnv() const {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    // The game's thread stays attached for the rest of its life.
#ifdef __ANDROID__
    if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    // The desktop jni.h declares this parameter as void**, Android's as JNIEnv**.
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    return env;
}

std::string JniHostTransport::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units) return {};
    std::string out;
    out.reserve(size_t(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Joins a pair into one code point, and the extra step skips its second half: D83D
            // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, units);
    return out;
}

jstring JniHostTransport::fromUtf8(JNIEnv* env, const std::string& text) {
    const std::vector<jchar> units = utf16Of(text);
    return env->NewString(units.data(), jsize(units.size()));
}

std::string JniHostTransport::takeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return {};
    LocalRef thrown(env, env->ExceptionOccurred());
    // Cleared before the calls below, since most JNI functions must not be called while an
    // exception is pending.
    env->ExceptionClear();
    if (!thrown) return "an exception";
    LocalRef type(env, env->GetObjectClass(thrown.get()));
    const jmethodID toString = env->GetMethodID(static_cast<jclass>(type.get()), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "an exception";
    }
    LocalRef text(env, env->CallObjectMethodA(thrown.get(), toString, nullptr));
    // toString is Java code and may throw as well; the fixed text keeps the result non-empty,
    // which send relies on to notice a failure.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception";
    }
    return toUtf8(env, static_cast<jstring>(text.get()));
}

// Returns a local reference that the caller must release, or null.
jclass JniHostTransport::openHostClass(JNIEnv* env) const {
    if (!classLoader_) {
        jclass found = env->FindClass(slashed(hostClass_).c_str());
        return env->ExceptionCheck() ? nullptr : found;
    }
    LocalRef loaderType(env, env->GetObjectClass(classLoader_));
    const jmethodID loadClass =
        env->GetMethodID(static_cast<jclass>(loaderType.get()), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loadClass) return nullptr;
    LocalRef name(env, fromUtf8(env, dotted(hostClass_)));
    jvalue arg;
    arg.l = name.get();
    jobject found = env->CallObjectMethodA(classLoader_, loadClass, &arg);
    // A failed lookup leaves its exception pending for the caller to report.
    return env->ExceptionCheck() ? nullptr : static_cast<jclass>(found);
}

void JniHostTransport::send(const std::string& key, const std::string& args) {
    JNIEnv* env = currentEnv();
    if (!env) {
        eng::Debug::LogError(std::string(kWho) + "no Java VM for this thread; \"" + key + "\" was not sent");
        return;
    }
    LocalRef host(env, openHostClass(env));
    if (!host) {
        eng::Debug::LogError(std::string(kWho) + "the host class " + hostClass_ + " was not found (" + takeException(env) +
                             "); \"" + key + "\" was not sent");
        return;
    }
    const jmethodID receive = env->GetStaticMethodID(static_cast<jclass>(host.get()), method_.c_str(),
                                                     "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!receive) {
        eng::Debug::LogError(std::string(kWho) + hostClass_ + " has no static " + method_ + "(String, String) (" +
                             takeException(env) + "); \"" + key + "\" was not sent");
        return;
    }
    LocalRef jkey(env, fromUtf8(env, key));
    LocalRef jargs(env, fromUtf8(env, args));
    jvalue values[2];
    values[0].l = jkey.get();
    values[1].l = jargs.get();
    env->CallStaticVoidMethodA(static_cast<jclass>(host.get()), receive, values);
    // The Java method returns void, so a pending exception is the only sign that it failed. Taking
    // it also clears it before the next JNI call.
    if (std::string failure = takeException(env); !failure.empty())
        eng::Debug::LogError(std::string(kWho) + hostClass_ + "." + method_ + "(\"" + key + "\") failed: " + failure);
}

bool JniHostTransport::registerNatives(JNIEnv* env) {
    LocalRef messages(env, env->FindClass(messagesClass));
    if (!messages) {
        eng::Debug::LogError(std::string(kWho) + "the class " + messagesClass + " was not found (" + takeException(env) + ")");
        return false;
    }
    // The signature must agree with the three jstring parameters of nativeSendMessage, because the
    // cast to void* hides any mismatch from the compiler.
    JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeSendMessage)},
    };
    if (env->RegisterNatives(static_cast<jclass>(messages.get()), methods, 1) != JNI_OK) {
        eng::Debug::LogError(std::string(kWho) + "GameMessages.sendMessage could not be bound (" + takeException(env) + ")");
        return false;
    }
    return true;
}

#endif  // GONGDE_WITH_JNI
