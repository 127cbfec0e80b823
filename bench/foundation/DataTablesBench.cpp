// Loading the data tables: the five lists at start-up and the ten floors' boss lists.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/platform/TextResources.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"

namespace {

void useShippedData() { eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data"); }

// A table that fails to load would make every figure meaningless: stop the run instead.
void mustLoad(benchmark::State& state, bool ok, const std::string& what) {
    if (!ok) state.SkipWithError(("cannot load " + what).c_str());
}

void BM_LoadMainTables(benchmark::State& state) {
    useShippedData();
    DataManager manager;
    for (auto _ : state) {
        const bool ok = !manager.tryInitDataFromJson();
        mustLoad(state, ok, "the main tables");
        benchmark::DoNotOptimize(manager.propList.data());
    }
}
BENCHMARK(BM_LoadMainTables)->Unit(benchmark::kMicrosecond);

void BM_LoadFloorTable(benchmark::State& state) {
    useShippedData();
    DataManager manager;
    for (auto _ : state) {
        DataError error;
        auto bosses = manager.tryGetLevelData(9, &error);
        mustLoad(state, bosses.has_value(), "floor 10");
        benchmark::DoNotOptimize(bosses);
    }
}
BENCHMARK(BM_LoadFloorTable)->Unit(benchmark::kMicrosecond);

// Everything the game ever reads from data/: the five lists and all ten floors.
void BM_LoadAllTables(benchmark::State& state) {
    useShippedData();
    DataManager manager;
    for (auto _ : state) {
        bool ok = !manager.tryInitDataFromJson();
        for (int floor = 0; floor < GameConst::FLOOR_COUNT && ok; ++floor) {
            DataError error;
            auto bosses = manager.tryGetLevelData(floor, &error);
            ok = bosses.has_value();
            benchmark::DoNotOptimize(bosses);
        }
        mustLoad(state, ok, "the tables");
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

}  // namespace
