#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace eng {

// The timeline behind a Sequence handle. Items are kept in order of their start times
// (insertion order among equal ones); the play position moves over them and each tween item
// is put at its own position, each callback run when the position crosses it.
class SequenceCore : public TweenCore {
public:
    explicit SequenceCore(GameObject* target);

    // False (with a warning) for a tween that cannot be placed.
    bool place(double at, const std::shared_ptr<TweenCore>& tween);
    void placeCallback(double at, std::function<void()> callback);
    void extendTo(double end);
    double lastStart() const { return lastStart_; }

    double loopDuration() const override;
    void collectNested(std::vector<std::shared_ptr<TweenCore>>& out) override;
    void rewind() override;

protected:
    void render(int loopIndex, double loopTime, bool backwards, bool silent) override;
    void release() override;

private:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        double lastPos = -1;  // where its tween was last put; -1 before the first time
    };
    void insert(std::shared_ptr<Item> item);
    // Moves the play position within the current loop; false when a callback ended the sequence.
    bool moveTo(double local, bool silent);
    bool moveTween(Item& item, double local, bool silent);
    bool stillRunning();

    std::vector<std::shared_ptr<Item>> items_;
    double end_ = 0;
    double lastStart_ = 0;
    int loop_ = 0;
    double local_ = -1;  // the play position; -1 before the start, so callbacks at 0 fire
};

}  // namespace eng
