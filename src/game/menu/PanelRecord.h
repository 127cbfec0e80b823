#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace eng

// One button that records the screen through the platform and then offers to share the
// recording: idle "开始录制" -> recording (a seconds counter) -> recorded "分享视频".
// A stop within the first three seconds is refused.
class PanelRecord : public eng::Behaviour {
public:
    static constexpr int longestRecording = 300;  // seconds

    std::vector<std::shared_ptr<eng::Texture>> recordStateImage;  // 0 idle, 1 recording, 2 recorded
    eng::Text* RecordTipText = nullptr;
    eng::Text* RecordText = nullptr;
    eng::Image* RecordIcon = nullptr;
    eng::GameObject* BtnRecord = nullptr;
    int recordTime = 0;
    bool ifRecording = false;
    bool ifRecordSuccessed = false;

    void Start() override;
    void onBtnRecordClick();
    void stopRecord();

private:
    void finishRecord();
    void finishRecordNo3();
    void setIcon(int index);
    void setTip(const char* text);
    void setCaption(const std::string& text);
    eng::Routine countRecordTime(int recording);

    int recordingNumber = 0;  // recordings started so far: each counter counts only its own
};
