/*
 * Plain leaderboard data: a row, and the list holding the rows, each pair their members with JSON
 * keys in a static fields function that a visitor walks.
 */
#pragma once
#include <string>
#include <vector>

// One fixed row of the leaderboard.
struct RankEntity {
    int rankId = 0;
    std::string rankNickName;
    int rankAvator = 0;
    int rankTitle = 0;  // title level 0..7
    int rankCount = 0;  // merit

    bool operator==(const RankEntity&) const = default;

    // S is deduced, so one body serves a const row and a mutable one.
    template <class V, class S>
    static void fields(V& v, S& self) {
        v("rankId", self.rankId);
        v("rankNickName", self.rankNickName);
        v("rankAvator", self.rankAvator);
        v("rankTitle", self.rankTitle);
        v("rankCount", self.rankCount);
    }
};

struct RankList {
    std::vector<RankEntity> rankList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("rankList", self.rankList); }
};
