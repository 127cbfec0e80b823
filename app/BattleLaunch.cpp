/*
 * Carries a battle asked for on the command line through a run. The seed is settled on
 * construction, the floor is handed over before the battle scene loads, and the bot joins once it
 * has loaded. The bot lives in the world, so its report has to be read before that world is torn
 * down.
 */
#include "app/BattleLaunch.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/AutoPlayer.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PassData.h"

BattleLaunch::BattleLaunch(const Options& options) : options_(options), seed_(options.seed) {
    // The remainder keeps a clock seed between 0 and 1000000006, a number that --seed accepts when
    // the run is repeated.
    if (!seed_ && options.autoplay)
        seed_ = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ULL;
}

bool BattleLaunch::wanted(const Options& o) { return o.autoplay || o.floor.has_value(); }

std::string BattleLaunch::check(const Options& o) {
    if (o.floor && (*o.floor < 1 || *o.floor > GameConst::FLOOR_COUNT))
        return "--floor expects a floor from 1 to " + std::to_string(GameConst::FLOOR_COUNT) + ", not " +
               std::to_string(*o.floor);
    if (o.revives < 0) return "--revives expects 0 or more, not " + std::to_string(o.revives);
    return {};
}

void BattleLaunch::beforeLoad(eng::World& world) const {
    auto* pass = world.CreateGameObject(PassData::objectName)->AddComponent<PassData>();
    // Floors count from 1 on the command line and from 0 here: floor 3 is stored as 2.
    pass->SelectLevel = int(options_.floor.value_or(1) - 1);
}

void BattleLaunch::afterLoad(eng::World& world) {
    if (!options_.autoplay) return;
    bot_ = world.CreateGameObject("AutoPlayer")->AddComponent<AutoPlayer>();
    bot_->revivesAllowed = int(options_.revives);
    // In a window the results stay on screen for whoever watches, unless the run was given an
    // end: then it ends as a headless one does.
    bot_->quitWhenDone = options_.headless || options_.maxGameSeconds.has_value();
    // Zero can only mean that no limit was given, since the command line refuses it.
    bot_->maxGameSeconds = options_.maxGameSeconds.value_or(0);
    bot_->report.floor = int(options_.floor.value_or(1));
    bot_->report.seed = seed_.value_or(0);
}

std::optional<std::string> BattleLaunch::summary() const {
    if (!bot_ || !bot_->finished()) return std::nullopt;
    return bot_->report.toJson();
}
