#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/Options.h"

namespace eng {
class World;
}
class AutoPlayer;

// A battle started from the command line (--floor, --autoplay): the floor handed over as the
// menu would hand it, without starting props; the bot when asked; its summary line.
class BattleLaunch {
public:
    explicit BattleLaunch(const Options& options);

    // Whether the command line asks for a battle.
    static bool wanted(const Options& options);
    // What is wrong with the battle's options, in one line; empty when they are fine.
    static std::string check(const Options& options);

    // The seed of the run: --seed, else for autoplay one taken from the clock, so that the
    // summary can name it and the run can be played again.
    std::optional<std::uint64_t> seed() const { return seed_; }

    // Before the battle scene loads: the hand-over record with the floor.
    void beforeLoad(eng::World& world) const;
    // After it has loaded: the bot, if asked for.
    void afterLoad(eng::World& world);
    // The bot's one-line JSON summary once the battle is over.
    std::optional<std::string> summary() const;

private:
    const Options& options_;
    std::optional<std::uint64_t> seed_;
    AutoPlayer* bot_ = nullptr;
};
