/*
 * Owns the process's one audio backend and counts its replacements. open() and close() swap the
 * backend and raise the generation, by which holders of a voice id can tell that it belongs to a
 * backend that is gone.
 */
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

#include "engine/audio/DeviceBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::unique_ptr<AudioBackend> g_backend;
bool g_open = false;
unsigned g_generation = 1;

AudioBackend& install(std::unique_ptr<AudioBackend> backend) {
    g_backend = std::move(backend);
    ++g_generation;
    return *g_backend;
}
}  // namespace

AudioBackend& AudioDevice::open(bool headless) {
    // The old backend goes first, so its device is released before another is opened.
    close();
    g_open = true;
    if (headless) return install(std::make_unique<SilentAudioBackend>());
    std::string whyNot;
    if (auto device = openDeviceBackend(whyNot)) return install(std::move(device));
    Debug::LogWarning("No sound device (" + whyNot + "); the game plays silently");
    return install(std::make_unique<SilentAudioBackend>());
}

void AudioDevice::close() {
    if (!g_backend) return;
    g_backend.reset();  // a device backend releases its device here
    g_open = false;
    ++g_generation;
}

AudioBackend& AudioDevice::backend() {
    // Leaves g_open false: isOpen() tells an explicit open(), even a headless one, from this
    // silent stand-by.
    if (!g_backend) install(std::make_unique<SilentAudioBackend>());
    return *g_backend;
}

bool AudioDevice::isOpen() { return g_open; }

unsigned AudioDevice::generation() { return g_generation; }

}  // namespace eng
