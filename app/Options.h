#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for. Defaults are the values a plain `gongde` runs with.
struct Options {
    bool headless = false;
    std::string scriptPath;       // empty: no automation script
    std::string screenshotPath;   // empty: no screenshot
    double afterSeconds = 1.0;    // game time before the screenshot is taken
    std::string savePath;         // empty: the store's default place
    std::string dataDir;          // always set once parsed
    bool dataDirGiven = false;    // --data named it: its tables are checked before the game starts
    std::optional<std::uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    int msaa = -1;                // samples per pixel; -1: 4, or none on a software rasteriser
    std::string scene;            // empty: the game's start scene
    std::optional<long long> maxFrames;
    std::optional<double> maxSeconds;  // game time
    bool quiet = false;
    bool reportFps = false;       // a window run prints how steadily it drew when it ends
    std::string platform = "editor";  // "editor": adverts and shortcuts answer at once; "device": as on a phone
    bool checkData = false;       // validate the data tables and exit
    std::string checkDataDir;     // empty: the data folder
    // A battle started from the command line; the range checks are the App's (one line, exit 2).
    std::optional<long long> floor;        // 1..10; implies the battle scene
    bool autoplay = false;                 // the bot plays the battle
    long long revives = 0;                 // revives the bot may take for an advert
    std::string hostAnswer = "overlay";    // how the stand-in host answers adverts
    std::optional<double> maxGameSeconds;  // with --autoplay: the battle's game-time bound
};
