#pragma once
#include <string>
#include <vector>

// One catalogue prop (a weapon or a book), a row of "Data/prop".
struct PropEntity {
    int propId = 0;
    std::string propName;
    std::string propEnName;
    int propLevel = 0;  // 0..4
    int propType = 0;   // 0 = weapon, anything else = book
    int propAddRate = 0;
    int propAddDamage = 0;
    int propAddRange = 0;
    int propModel = 0;

    bool operator==(const PropEntity&) const = default;

    // The JSON keys, for the reader and writer in JsonTool.
    template <class V, class S>
    static void fields(V& v, S& self) {
        v("propId", self.propId);
        v("propName", self.propName);
        v("propEnName", self.propEnName);
        v("propLevel", self.propLevel);
        v("propType", self.propType);
        v("propAddRate", self.propAddRate);
        v("propAddDamage", self.propAddDamage);
        v("propAddRange", self.propAddRange);
        v("propModel", self.propModel);
    }
};

struct PropList {
    std::vector<PropEntity> propList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("propList", self.propList); }
};
