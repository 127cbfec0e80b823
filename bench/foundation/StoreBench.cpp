// The save store: one setter (a committed transaction, synchronous=FULL, so one or two fsyncs)
// and everything a battle writes from its start to its victory screen.
//
// The file lives under the build folder, on the same disk as the work tree: a RAM-backed /tmp
// would hide the cost of the flushes that make every write durable.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PlayerStorage.h"

namespace {

std::string storePath(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(GONGDE_BINARY_DIR) / "bench-store";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    return file.string();
}

bool openFresh(benchmark::State& state, eng::KeyValueStore& store, const char* name) {
    if (store.open(storePath(name))) return true;
    state.SkipWithError("cannot open the save store");
    return false;
}

void BM_StoreSetInt(benchmark::State& state) {
    eng::KeyValueStore store;
    if (!openFresh(state, store, "set-int.sqlite")) return;
    int value = 0;
    for (auto _ : state)
        if (!store.SetInt("PropCount", ++value)) state.SkipWithError("SetInt failed");
}
// Real time: the flushes wait on the disk, not the CPU.
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreSetString(benchmark::State& state) {
    eng::KeyValueStore store;
    if (!openFresh(state, store, "set-string.sqlite")) return;
    int value = 0;
    for (auto _ : state)
        if (!store.SetString("PlayerLevelXiaoYao", "3,4,4,5,5,6,6,7,8," + std::to_string(++value % 9)))
            state.SkipWithError("SetString failed");
}
BENCHMARK(BM_StoreSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

// For comparison: a read does not touch the disk once the page is cached.
void BM_StoreGetInt(benchmark::State& state) {
    eng::KeyValueStore store;
    if (!openFresh(state, store, "get-int.sqlite")) return;
    store.SetInt("PropCount", 42);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("PropCount", 0));
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

// A won run of the last floor with its eight bosses, through the game's own storage calls in the
// order the battle makes them: the drag setting read at the start, the boss count after every
// boss, then the title and merit and, on the victory screen, the floor won and the count again.
// Every iteration starts from an empty store, so each best value really rises and is written.
void BM_RunWrites(benchmark::State& state) {
    if (!eng::KeyValueStore::openShared(storePath("run.sqlite"))) {
        state.SkipWithError("cannot open the save store");
        return;
    }
    eng::KeyValueStore& store = eng::KeyValueStore::shared();
    PlayerStorage& storage = PlayerStorage::Instance();
    constexpr int floor = GameConst::FLOOR_COUNT - 1;
    constexpr int bosses = 8;
    for (auto _ : state) {
        state.PauseTiming();
        store.DeleteAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(storage.getLmd());
        for (int beaten = 1; beaten <= bosses; ++beaten) storage.setBossCount(floor, beaten);
        storage.setTitle(7);
        storage.setGongDe(123456);
        storage.setCurLevel(floor);
        storage.setBossCount(floor, bosses);
    }
    if (storage.getBossCount(floor) != bosses || storage.getCurLevel() != floor || storage.getGongDe() != 123456)
        state.SkipWithError("the run's values were not stored");
    state.counters["writes/run"] = bosses + 3;
    store.close();
}
BENCHMARK(BM_RunWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
