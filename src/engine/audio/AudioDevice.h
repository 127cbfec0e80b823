#pragma once
#include "engine/audio/AudioBackend.h"

namespace eng {

// The process's sound output, which every AudioSource plays through.
class AudioDevice {
public:
    // Chooses the backend. Headless: the silent one, without touching the sound device. Otherwise
    // the build's device backend (the mixer on the desktop, OpenAL in the browser); when no
    // device can be opened, one warning naming the reason and the silent one.
    // Replaces (closes) a backend already open.
    static AudioBackend& open(bool headless);
    // Stops every sound and releases the device; sources then play silently until the next open.
    static void close();
    // The backend in use; a silent one when nothing was opened.
    static AudioBackend& backend();
    static bool isOpen();
    // Changes whenever the backend is replaced, so sources know their voice is gone.
    static unsigned generation();
};

}  // namespace eng
