#pragma once
#include <cstddef>
#include <string>
#include <vector>

// How steadily a window run drew: the time between frames and the work of each frame (the
// step and the draw, without the wait for the next frame), summed up at the end of a run for
// --fps.
class FrameStats {
public:
    // One frame: seconds since the previous frame began, and seconds of work in this one.
    void add(double interval, double work);

    std::size_t frames() const { return intervals_.size(); }
    double framesPerSecond() const;
    // The interval below which the given share (0..1) of frames stayed.
    double intervalPercentile(double share) const;
    double longestInterval() const;
    double meanWork() const;
    // Share of frames that took longer than a 60 Hz display's refresh, with a little slack
    // for the timer (1/60 s + 2 ms): the frames a player sees as a stutter.
    double shareMissing60() const;

    // One line, e.g. "fps: 60.0 over 1800 frames; 99 % of frames within 17.1 ms, slowest 21.0 ms;
    // 0.2 % missed 60 Hz; work 9.4 ms a frame".
    std::string summary() const;

private:
    std::vector<double> intervals_;
    double workTotal_ = 0;
};
