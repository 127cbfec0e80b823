/*
 * Small helpers: a weighted random draw, a toast message, and lookups in lists of numbers held as
 * text.
 */
#include "game/foundation/CustomFun.h"

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/foundation/ToastView.h"

// total should be the sum of the weights: a larger one sends the surplus draws to index 0, a
// smaller one cuts off the last entries.
int CustomFun::rand(const std::vector<int>& rate, int total) {
    return drawIndex(rate, eng::Random::Range(1, total + 1));
}

// Returns the first index whose running sum reaches r. With weights 50, 30, 20, r = 50 gives 0, 51
// gives 1 and 81 gives 2. For r from 1 up, an entry of weight 0 is passed over; an r beyond the
// sum gives 0.
int CustomFun::drawIndex(const std::vector<int>& rate, int r) {
    int sum = 0;
    for (size_t i = 0; i < rate.size(); ++i) {
        sum += rate[i];
        if (r <= sum) return int(i);
    }
    return 0;
}

eng::GameObject* CustomFun::showAdTips(eng::GameObject* parentObj, const eng::Prefab& tipsObj, const std::string& strValue) {
    if (!tipsObj) {
        eng::Debug::LogWarning("CustomFun::showAdTips: no toast template for \"" + strValue + "\"");
        return nullptr;
    }
    eng::World& world = parentObj ? parentObj->world() : eng::World::current();
    eng::GameObject* toast = world.Instantiate(tipsObj, parentObj);
    if (!toast) return nullptr;
    toast->transform().setLocalPosition(eng::Vec3(0, -150, 0));
    // The label and the ToastView are both optional; a template without them is still shown and
    // returned.
    if (eng::GameObject* label = toast->Find("txtTips")) {
        if (auto* text = label->GetComponentInChildren<eng::Text>(true)) text->setText(strValue);
    }
    if (auto* view = toast->GetComponent<ToastView>()) view->show(strValue);
    return toast;
}

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool CustomFun::ifNumInStringList(const std::vector<std::string>& strList, int num) const {
    for (const std::string& element : strList) {
        std::string_view digits = trimmed(element);
        // from_chars takes a minus sign but no plus, so " +7 " matches 7 only because of the trim
        // and this step.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        int value = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Elements that are not whole decimal numbers match nothing.
        if (ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value == num) return true;
    }
    return false;
}

// Counts the parts between commas, empty ones included: "1,,2" gives 3, and blank text gives 0.
int CustomFun::stringListNumber(const std::string& str) const {
    if (trimmed(str).empty()) return 0;
    int parts = 1;
    for (char c : str)
        if (c == ',') ++parts;
    return parts;
}
