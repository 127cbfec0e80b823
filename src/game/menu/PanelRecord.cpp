/*
 * Drives one button through recording, stopping and sharing. A click is read against two flags:
 * while recording it stops, with a finished recording waiting it shares, and otherwise it starts a
 * new one. The counter coroutine adds up the seconds in recordTime, and stopRecord uses that
 * number to accept or refuse the recording before resetting it.
 */
#include "game/menu/PanelRecord.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/platform/MiniGameSDK.h"

void PanelRecord::Start() {
    BtnRecord = gameObject()->Find("BtnRecord");
    if (BtnRecord) {
        if (eng::GameObject* caption = BtnRecord->Find("RecordText"))
            RecordText = caption->GetComponentInChildren<eng::Text>(true);
        if (eng::GameObject* icon = BtnRecord->Find("RecordIcon"))
            RecordIcon = icon->GetComponentInChildren<eng::Image>(true);
    }
    if (eng::GameObject* tip = gameObject()->Find("RecordTipText")) RecordTipText = tip->GetComponent<eng::Text>();
    if (!BtnRecord || !RecordText || !RecordIcon || !RecordTipText)
        eng::Debug::LogError("PanelRecord: the panel lacks BtnRecord with RecordText and RecordIcon, or RecordTipText");
}

void PanelRecord::onBtnRecordClick() {
    if (ifRecording) {
        stopRecord();
        return;
    }
    // Sharing uses the recording up: the flag falls, so the next click starts a new one.
    if (ifRecordSuccessed) {
        MiniGameSDK::Instance().shareVideo();
        ifRecordSuccessed = false;
        setIcon(0);
        setTip("分享游戏视频");
        setCaption("开始录制");
        return;
    }
    MiniGameSDK::Instance().shareVideoStart();
    setIcon(1);
    setTip("正在录制");
    // The flag goes up before the counter starts, because its loop ends once it finds the flag
    // down. The pre-increment gives this counter a number no earlier one holds.
    ifRecording = true;
    StartCoroutine(countRecordTime(++recordingNumber));
}

eng::Routine PanelRecord::countRecordTime(int recording) {
    // A counter of a refused recording may still be in its one-second wait when the next one
    // starts; it must end there rather than count the new recording a second time.
    while (ifRecording && recording == recordingNumber) {
        ++recordTime;
        setCaption(std::to_string(recordTime) + "秒");
        if (recordTime == longestRecording) {
            // The longest recording the platform keeps: it ends as if the player had stopped.
            stopRecord();
            co_return;
        }
        co_await eng::WaitSeconds{1.0f};
    }
}

// Reached from the button and from the counter at its limit. The length is judged before the
// reset, which would otherwise leave 0 and refuse it: a count of 3 passes, 2 does not.
void PanelRecord::stopRecord() {
    if (recordTime > 2)
        finishRecord();
    else
        finishRecordNo3();
    recordTime = 0;
    ifRecording = false;
}

void PanelRecord::finishRecord() {
    MiniGameSDK::Instance().shareVideoStop();
    ifRecordSuccessed = true;
    setIcon(2);
    setTip("");
    setCaption("分享视频");
}

void PanelRecord::finishRecordNo3() {
    ifRecordSuccessed = false;
    setIcon(0);
    setTip("时长必须大于3秒");
    setCaption("重新录制");
}

void PanelRecord::setIcon(int index) {
    // With fewer pictures than states the icon stays as it is.
    if (RecordIcon && index >= 0 && size_t(index) < recordStateImage.size())
        RecordIcon->sprite = recordStateImage[size_t(index)];
}

void PanelRecord::setTip(const char* text) {
    if (RecordTipText) RecordTipText->setText(text);
}

void PanelRecord::setCaption(const std::string& text) {
    if (RecordText) RecordText->setText(text);
}
