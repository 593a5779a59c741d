// modules: game_core_save
// The saved game's cost per save and per load, for a 60-flag state: the stream codec alone (with how many
// times faster it is than .NET's BinaryFormatter on the same state, run under Mono on the development
// machine: 9.6 us to serialise, 8.5 us to deserialise; the goal is 20 times), and the
// whole call with the file written and read but not flushed; the flush to disk is measured apart, since
// it depends on the storage more than on our code. Runs in a scratch folder made in the current folder
// (so on the same disk as the build), or under $PORCELAIN_BENCH_DIR.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "game/core/save/GameData.h"
#include "game/core/save/GameDataCodec.h"
#include "game/core/save/SaveSystem.h"

namespace {

game::GameData SixtyFlagState() {
  std::vector<bool> flags(60, false);
  for (int i : {0, 5, 12, 13, 24, 33, 41, 49}) flags[i] = true;
  return game::GameData(flags, 14, 3, {0.7f, -0.7f}, {2, 1}, {4, 2, 7}, {1, 23, 45}, true);
}

// One scratch folder for the whole run, removed at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = std::getenv("PORCELAIN_BENCH_DIR");
    std::string pattern = std::string(base ? base : ".") + "/porcelain-bench-save-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return pattern;
  }();
  return folder;
}

void Setup(bool sync) {
  engine::Log::SetQuiet(true);  // LoadData logs the path on every call
  game::SaveSystem::SetFolder(Folder());
  game::SaveSystem::SetSyncToDisk(sync);
}

bool Save(const game::GameData& d) {
  return game::SaveSystem::SaveData(d.events_done, d.index_room, d.pos, d.look_dir, d.events_value, d.item_index,
                                    d.playTime, d.postprocess);
}

// BinaryFormatter's time for one call, as a rate counter: iterations x its time / our time gives the speed-up.
constexpr double kBinaryFormatterSerialise = 9.6e-6, kBinaryFormatterDeserialise = 8.5e-6;

void BM_Encode(benchmark::State& state) {
  const game::GameData data = SixtyFlagState();
  for (auto _ : state) benchmark::DoNotOptimize(game::EncodeGameData(data));
  state.counters["x_BinaryFormatter"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBinaryFormatterSerialise, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = game::EncodeGameData(SixtyFlagState()).bytes;
  for (auto _ : state) benchmark::DoNotOptimize(game::DecodeGameData(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["x_BinaryFormatter"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBinaryFormatterDeserialise, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode);

// A stream in another layout (the ids renumbered, as another writer may give them) goes through the
// general reader.
void BM_DecodeOtherLayout(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = game::EncodeGameData(SixtyFlagState()).bytes;
  bytes[1] = 9;  // root id 1 -> 9, in the header and in the class record
  for (size_t i = 6; i + 5 < bytes.size(); ++i)
    if (bytes[i] == 5 && bytes[i + 1] == 1 && bytes[i + 2] == 0 && bytes[i + 3] == 0 && bytes[i + 4] == 0) {
      bytes[i + 1] = 9;
      break;
    }
  if (!game::DecodeGameData(bytes).data) state.SkipWithError("the renumbered stream does not decode");
  for (auto _ : state) benchmark::DoNotOptimize(game::DecodeGameData(bytes));
  state.counters["x_BinaryFormatter"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBinaryFormatterDeserialise, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOtherLayout);

void BM_SaveDataWithoutFlush(benchmark::State& state) {
  Setup(false);
  const game::GameData data = SixtyFlagState();
  for (auto _ : state) {
    if (!Save(data)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveDataWithoutFlush)->UseRealTime();

void BM_LoadData(benchmark::State& state) {
  Setup(false);
  if (!Save(SixtyFlagState())) state.SkipWithError("save failed");
  for (auto _ : state) {
    const game::LoadResult result = game::SaveSystem::LoadData();
    if (result.status != game::LoadStatus::Loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_LoadData)->UseRealTime();

// The whole save as the game does it: file and folder flushed before the call returns.
void BM_SaveDataWithFlush(benchmark::State& state) {
  Setup(true);
  const game::GameData data = SixtyFlagState();
  for (auto _ : state) {
    if (!Save(data)) state.SkipWithError("save failed");
  }
  game::SaveSystem::SetSyncToDisk(true);
}
BENCHMARK(BM_SaveDataWithFlush)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
