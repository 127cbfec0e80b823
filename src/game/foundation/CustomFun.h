#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/foundation/Singleton.h"

// Weighted draws and a few small helpers.
class CustomFun : public Singleton<CustomFun> {
public:
    CustomFun() = default;

    // Draws r uniformly from 1..total and returns drawIndex(rate, r).
    int rand(const std::vector<int>& rate, int total);
    // The first index whose running weight sum reaches r; 0 when none does.
    static int drawIndex(const std::vector<int>& rate, int r);

    // A copy of the toast template tipsObj under parentObj at local (0, -150, 0), showing
    // strValue in its "txtTips" text (and through its ToastView, if it has one). Returns the copy.
    eng::GameObject* showAdTips(eng::GameObject* parentObj, const eng::Prefab& tipsObj, const std::string& strValue);

    // True when some element, read as a decimal integer, equals num.
    bool ifNumInStringList(const std::vector<std::string>& strList, int num) const;
    // 0 for a blank text, else the number of ','-separated parts (empty parts count).
    int stringListNumber(const std::string& str) const;
};
