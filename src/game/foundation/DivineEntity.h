#pragma once
#include <string>
#include <vector>

// One divination lot.
struct DivineEntity {
    int divineId = 0;  // index of the lot's word picture
    std::string divineName;
    std::string divineInfo;  // explanation shown with the result
    int divineModel = 0;     // blessing of a good lot: 0 double merit, 1 attack, 2 fire rate
    int divineValue = 0;
    int divineTime = 0;
    int divineWorth = 0;  // grade; 0 = a good lot
    std::string divineWord;  // the verse

    bool operator==(const DivineEntity&) const = default;

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("divineId", self.divineId);
        v("divineName", self.divineName);
        v("divineInfo", self.divineInfo);
        v("divineModel", self.divineModel);
        v("divineValue", self.divineValue);
        v("divineTime", self.divineTime);
        v("divineWorth", self.divineWorth);
        v("divineWord", self.divineWord);
    }
};

struct DivineList {
    std::vector<DivineEntity> divineList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("divineList", self.divineList); }
};
