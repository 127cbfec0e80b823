#pragma once
#include <string>

namespace eng {

// A shared library opened while the process runs rather than at its start, for what only some
// runs use: a headless process never opens a sound device nor draws a letter, and SDL_mixer and
// SDL_ttf with the two dozen libraries only they pull in cost a start milliseconds to map and bind.
// Once opened, a library stays for the process.
class SharedLibrary {
public:
    // Opens the library of that file name (as the dynamic loader finds it); false, with the
    // loader's reason in whyNot, when it cannot be.
    bool open(const char* fileName, std::string& whyNot);
    // Sets fn to the entry point of that name; false, naming it in whyNot, when there is none.
    template <class Fn>
    bool bind(Fn*& fn, const char* name, std::string& whyNot) const {
        fn = reinterpret_cast<Fn*>(find(name));
        if (!fn) whyNot = fileName_ + " has no " + name;
        return fn != nullptr;
    }

private:
    void* find(const char* name) const;

    void* handle_ = nullptr;
    std::string fileName_;
};

// A library's table of calls, opened and bound (Calls::bindAll) on the first ask and kept for
// the process; nullptr, with the reason in whyNot, when the library or one of its calls is
// missing (asked again, it says the same).
template <class Calls>
const Calls* loadCalls(const char* fileName, std::string& whyNot) {
    struct Loaded {
        Calls calls;
        bool ok = false;
        std::string whyNot;
    };
    static const Loaded loaded = [fileName] {
        Loaded l;
        static SharedLibrary library;
        l.ok = library.open(fileName, l.whyNot) && Calls::bindAll(library, l.calls, l.whyNot);
        return l;
    }();
    if (!loaded.ok) whyNot = loaded.whyNot;
    return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace eng
