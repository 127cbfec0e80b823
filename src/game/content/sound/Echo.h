#pragma once
#include <cstddef>
#include <vector>

namespace sound {

// A feedback delay: each repeat comes delay seconds after the last, feedback times as loud,
// and slightly darker, like a sound answered by a hall. wet is the level of the repeats.
class Echo {
public:
    Echo(float delaySeconds, float feedback, float wet, int rate);

    float process(float x);

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float feedback_;
    float wet_;
    float damp_ = 0;  // low-passed state of the repeats
};

}  // namespace sound
