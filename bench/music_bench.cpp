// One minute of an 8-channel module played headless, through the whole
// engine (tick rendering, the position map, the host's lockstep pull),
// for each of the first three standard outputs. "x_real_time" is minutes
// of music per minute of CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/driver_pack.h"
#include "data/gdm_writer.h"
#include "display/data_files.h"
#include "display/keyboard.h"
#include "display/vga.h"
#include "host/headless/headless_host.h"
#include "sound/driver_image.h"
#include "sound/xmp_engine.h"

namespace vantrel {
namespace {

constexpr int kChannels = 8;
constexpr uint64_t kOneMinute = 60 * 44100;

// Every channel busy: a note every other row, four samples of different
// pitch, volume slides and vibrato, so the mixer has real work each tick.
std::vector<uint8_t> busySong() {
  data::GdmSong song;
  song.channels = kChannels;
  song.pan = {2, 13, 5, 10, 0, 15, 7, 9};
  for (int s = 0; s < 4; ++s) {
    data::GdmSample sample;
    sample.name = "tone";
    for (int i = 0; i < 6000; ++i)
      sample.pcm.push_back(static_cast<uint8_t>(128 + std::lround(100 * std::sin(i * (0.05 + 0.04 * s)))));
    sample.loop = true;
    sample.loopBegin = 2000;
    song.samples.push_back(sample);
  }
  song.patterns.resize(4);
  for (int p = 0; p < 4; ++p)
    for (int row = 0; row < data::kGdmRows; ++row)
      for (int channel = 0; channel < kChannels; ++channel) {
        data::GdmCell& cell = song.patterns[p].cells[row][channel];
        if ((row + channel) % 2 == 0) {
          cell.note = static_cast<uint8_t>(0x31 + 0x10 * (channel % 3) + (row + p) % 12);
          cell.sample = static_cast<uint8_t>(1 + (channel + p) % 4);
        } else {
          cell.effects = {{static_cast<uint8_t>(channel % 2 ? 0x04 : 0x0A), static_cast<uint8_t>(channel % 2 ? 0x46 : 0x02)}};
        }
      }
  song.orders = {0, 1, 2, 3};
  return data::writeGdm(song);
}

class MusicData {
 public:
  MusicData() : dir_(std::filesystem::temp_directory_path() / "vantrel_music_bench") {
    std::filesystem::create_directories(dir_);
    write("Vantrel.002", data::buildDriverPack());
    write("Vantrel.003", busySong());
  }
  ~MusicData() { std::filesystem::remove_all(dir_); }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir_;
};

void BM_OneMinuteHeadless(benchmark::State& state) {
  static const MusicData data;
  const auto key = static_cast<size_t>(state.range(0));
  Vga vga;
  Keyboard keyboard;
  for (auto _ : state) {
    HeadlessHost host;
    DataFiles files(data.dir());
    XmpEngine engine(host, files);
    if (engine.loadDeviceDriver("Vantrel.002", kDriverOffsetForKey[key - 1], 44, 4096, -1, 255, 255) != 0) {
      state.SkipWithError("driver did not load");
      return;
    }
    uint16_t flags = 0;
    ModuleHeader header{};
    engine.readModule(files.openHandle("Vantrel.003"), 0, flags, header);
    if (flags != 0) {
      state.SkipWithError("module did not load");
      return;
    }
    engine.openSoundOutput(kChannels, 1);
    engine.beginSong();
    engine.setSongVolume(63);
    // As the show does: one position query per frame.
    while (host.audibleSample() < kOneMinute) {
      host.waitRetrace(vga.frame(), keyboard);
      benchmark::DoNotOptimize(engine.songOrder(255));
    }
  }
  state.SetLabel(standardDriverImages()[key - 1].name);
  state.counters["x_real_time"] = benchmark::Counter(60.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneMinuteHeadless)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vantrel
