#pragma once
#include <string>

#include "game/platform/KGResult.h"

// The configuration service's reply. Members missing from it keep these initial values.
struct KGEntity {
    int code = 0;  // 0: success
    std::string desc;
    KGResult data;

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("code", self.code);
        v("desc", self.desc);
        v("data", self.data);
    }
};
