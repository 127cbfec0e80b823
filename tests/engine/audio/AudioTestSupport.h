#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

// Collects log lines while alive and restores the previous sink afterwards.
struct LogCapture {
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    eng::Debug::Sink previous;

    LogCapture() {
        previous = eng::Debug::setSink([this](eng::LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); });
    }
    ~LogCapture() { eng::Debug::setSink(std::move(previous)); }
    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const Line& l : lines) n += l.level == level;
        return n;
    }
};

// Sets SDL_AUDIODRIVER for one test and puts the old value back; closes the device at the end.
struct AudioDriverOverride {
    std::optional<std::string> previous;
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        eng::AudioDevice::close();
        if (previous)
            setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};
