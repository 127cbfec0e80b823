/*
 * Holds the current platform kind and maps option names to kinds. Change the kind through set,
 * which also updates MiniGameSDK::desktopEditor; storing to g_kind alone would leave the facade in
 * its old mode.
 */
#include "game/platform/RuntimePlatform.h"

#include <atomic>

#include "game/platform/MiniGameSDK.h"

namespace {
std::atomic<RuntimePlatformKind> g_kind{RuntimePlatformKind::WindowsEditor};
}

RuntimePlatformKind RuntimePlatform::current() { return g_kind.load(); }

void RuntimePlatform::set(RuntimePlatformKind kind) {
    g_kind.store(kind);
    // The facade answers adverts and the shortcut itself only in the editor.
    MiniGameSDK::desktopEditor = kind == RuntimePlatformKind::WindowsEditor;
}

// Matching is exact, so "Editor" gives nullopt.
std::optional<RuntimePlatformKind> RuntimePlatform::fromOption(std::string_view name) {
    if (name == "editor") return RuntimePlatformKind::WindowsEditor;
    if (name == "device") return RuntimePlatformKind::Android;
    return std::nullopt;
}
