#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where the game runs, as the platform checks see it. The desktop build plays as the editor
// by default: adverts and the desktop shortcut answer at once. As a device it forwards every
// request as a phone would (the command line's --platform device).
enum class RuntimePlatformKind { WindowsEditor, Android, Desktop };

class RuntimePlatform {
public:
    static RuntimePlatformKind current();
    static void set(RuntimePlatformKind kind);
    static bool isEditor() { return current() == RuntimePlatformKind::WindowsEditor; }
    static bool isAndroid() { return current() == RuntimePlatformKind::Android; }

    // "editor" and "device" (a phone); nullopt for anything else.
    static std::optional<RuntimePlatformKind> fromOption(std::string_view name);
};
