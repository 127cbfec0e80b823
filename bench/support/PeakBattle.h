#pragma once
// The battle scene at its heaviest, held there for as long as a benchmark runs:
//   - three guns firing at the fire-rate blessing's interval (0.05 s) at the longest range;
//   - ten blocks on the lane, five of them in the line of fire;
//   - the boss walking down the lane (past its entrance, taking hits);
//   - a hundred experience orbs hopping and homing in on the player;
//   - the hit effects of the bullets, the blocks' glows and the boss's aura alive;
//   - a finger dragging the player left and right.
// The blocks and the boss carry health that never runs out, and whatever comes near the
// player is sent back up the lane, so that nothing breaks, dies or ends the run: every frame
// is a frame of the same fight. The orbs that reach the player are replaced by new ones
// released at a block, as a breaking block releases them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class World;
class GameObject;
}  // namespace eng
class ExpController;
class Prop;
class Enemy;

class PeakBattle {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kGuns = 3;
    static constexpr int kBlocks = 10;
    static constexpr int kOrbs = 100;
    static constexpr float kBlessedFiringRate = 0.05f;

    // Builds the scene in a fresh world with a save store of its own under storeDir.
    explicit PeakBattle(const std::filesystem::path& storeDir, std::uint64_t seed = 7);
    ~PeakBattle();
    PeakBattle(const PeakBattle&) = delete;
    PeakBattle& operator=(const PeakBattle&) = delete;

    // Empty when the scene holds the heaviest fight; otherwise what is missing.
    std::string problem() const;

    // One frame of the fight: the finger's move, the world's step, then the lane kept full.
    void frame();
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    eng::World& world() { return *world_; }

    // What the last frame held, for the benchmark's counters.
    struct Census {
        int bulletsInFlight = 0;
        int orbs = 0;
        int effectsAlive = 0;  // hit and block-break effects out of the pool
        int colliders = 0;
        int particles = 0;
    };
    Census census() const;

    // The character's current model (at the top title every 90 merit the step repeats and the
    // title's model is shown again).
    const eng::GameObject* playerModel() const;
    // Frames so far in which the title stepped (the experience bar dropped back).
    long long titleSteps() const { return titleSteps_; }

private:
    void buildFight();
    void keepLaneFull();
    void releaseOrb();
    void queueFinger();

    std::filesystem::path savePath_;
    std::unique_ptr<eng::World> world_;
    std::vector<Prop*> blocks_;
    Enemy* boss_ = nullptr;
    std::vector<ExpController*> orbs_;
    std::vector<ExpController*> stillFlying_;
    long long frame_ = 0;
    long long titleSteps_ = 0;
    std::uint32_t orbSeed_ = 1;
    bool fingerDown_ = false;
    std::string problem_;
};
