#pragma once
#include <cstddef>
#include <vector>

namespace sound {

// A feedback delay: each repeat comes delay seconds after the last, feedback times as loud,
// and slightly darker, like a sound answered by a hall. wet is the level of the repeats.
class Echo {
public:
    Echo(float delaySeconds, float feedback, float wet, int rate);

    // Inline: it runs for every sample of minutes of tune.
    float process(float x) {
        const float delayed = line_[pos_];
        // A gentle low-pass on the repeats so that they fade into the distance.
        damp_ += 0.6f * (delayed - damp_);
        line_[pos_] = x + feedback_ * damp_;
        if (++pos_ == line_.size()) pos_ = 0;
        return x + wet_ * damp_;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_;
    float wet_;
    float damp_ = 0;  // low-passed state of the repeats
};

}  // namespace sound
