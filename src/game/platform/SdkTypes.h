#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Outcome of a rewarded video.
enum class REWARDRESULT : std::int32_t { SUCCESS = 0, FAIL = 1, CLOSE = 2 };
// Outcome of adding the desktop shortcut.
enum class SHORTCUTRESULT : std::int32_t { SUCCESS = 0, FAIL = 1 };
// Side of a grid advert.
enum class GRIDPOSITION : std::int32_t { BOTH = 0, LEFT = 1, RIGHT = 2 };
// Edge of a horizontal grid advert.
enum class GRIDHTOP : std::int32_t { TOP = 0, BOTTOM = 1 };
// State of the screen recording.
enum class SHAREVIDEOSTATE : std::int32_t { NONE = 0, RECORD = 1 };
// Which mini-game platform the build talks to.
enum class SDKTYPE : std::int32_t { WEIXIN = 0, DOUYIN = 1, OPPO = 2, VIVO = 3 };

// An analytics event's values, in the order they were added.
using AnalyticsValues = std::vector<std::pair<std::string, std::int32_t>>;
