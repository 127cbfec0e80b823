#pragma once
#include <string>
#include <vector>

// One title of the battle's title bar; the row index is the title level.
struct TitleEntity {
    int titleId = 0;
    std::string titleName;
    std::string titleEnName;
    int titleExp = 0;       // experience that fills this title's bar
    int titleAddition = 0;  // bullet damage added on reaching this title

    bool operator==(const TitleEntity&) const = default;

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("titleId", self.titleId);
        v("titleName", self.titleName);
        v("titleEnName", self.titleEnName);
        v("titleExp", self.titleExp);
        v("titleAddition", self.titleAddition);
    }
};

struct TitleList {
    std::vector<TitleEntity> titleList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("titleList", self.titleList); }
};
