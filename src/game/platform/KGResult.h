#pragma once
#include <string>

// The advert-control configuration: ten opaque text parameters. The game gives them no meaning.
struct KGResult {
    std::string p1, p2, p3, p4, p5, p6, p7, p8, p9, p10;

    bool operator==(const KGResult&) const = default;

    // What the game uses when the service cannot be reached.
    static KGResult defaults() { return {"0", "1.30", "30,100", "1", "0", "60.30.1.5", "50", "", "", "1"}; }

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("p1", self.p1);
        v("p2", self.p2);
        v("p3", self.p3);
        v("p4", self.p4);
        v("p5", self.p5);
        v("p6", self.p6);
        v("p7", self.p7);
        v("p8", self.p8);
        v("p9", self.p9);
        v("p10", self.p10);
    }
};
