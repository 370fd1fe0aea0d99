// SPDX-License-Identifier: GPL-2.0-or-later
// Renders a module as the show plays it through one of its six outputs, into
// a WAV file, and prints the peak, the count of full-scale samples, where
// the song wraps to order 0 and the show stops it, for each order its start,
// RMS level, loudness (K-weighted over the order, and its loudest 400 ms),
// notes struck per row, spectral centroid and share of energy above 2 kHz;
// for each scene its shares of energy in 250-500 Hz and 2-4 kHz and its
// side/mid energy; the tail from the wrap to the stop; and for each ORDER:ROW given (the
// rows the show's phases start on) the notes struck there and the loudness
// of the 200 ms before and after. The song's measuring script reads these
// lines.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "data/band_energy.h"
#include "data/loudness.h"
#include "data/song_render.h"

namespace {

void put16(std::ofstream& out, uint32_t value) {
  out.put(static_cast<char>(value & 0xFF)).put(static_cast<char>(value >> 8));
}
void put32(std::ofstream& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

bool writeWav(const std::string& path, const vantrel::data::SongRender& song) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto dataBytes = static_cast<uint32_t>(song.samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, static_cast<uint32_t>(song.channels));
  put32(out, static_cast<uint32_t>(song.rate));
  put32(out, static_cast<uint32_t>(song.rate * song.channels * 2));
  put16(out, static_cast<uint32_t>(song.channels * 2));
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (const int16_t sample : song.samples) put16(out, static_cast<uint16_t>(sample));
  return static_cast<bool>(out);
}

constexpr size_t kRows = 64;  // rows in each order's pattern

// The first order of each scene, and the farewell's, which stands alone.
constexpr std::array<size_t, 6> kSceneStarts = {0, 5, 20, 35, 50, 61};

struct Figures {
  double rmsDb = -120, centroidHz = 0, shareAbove2kHz = 0;
};

// Over frames [first, last) of the mono mix.
Figures measure(const vantrel::data::SongRender& song, int64_t first, int64_t last) {
  double power = 0;
  for (int64_t frame = first; frame < last; ++frame) {
    double sum = 0;
    for (int c = 0; c < song.channels; ++c) sum += song.samples[static_cast<size_t>(frame * song.channels + c)];
    power += std::pow(sum / song.channels / 32768.0, 2);
  }
  Figures figures;
  if (last <= first || power == 0) return figures;
  figures.rmsDb = 10 * std::log10(power / static_cast<double>(last - first));
  const vantrel::data::BandEnergy bands(song, first, last);
  figures.centroidHz = bands.centroidHz();
  figures.shareAbove2kHz = bands.share(2000, song.rate);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: vantrel-render-song MODULE OUTPUT-KEY(1-6) WAV-FILE [ORDER:ROW]...\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> module{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const int key = std::atoi(argv[2]);
  const auto& outputs = vantrel::standardDriverImages();
  if (key < 1 || key > static_cast<int>(outputs.size())) {
    std::cerr << "vantrel-render-song: the output key is 1 to 6\n";
    return 2;
  }
  const auto& output = outputs[static_cast<size_t>(key - 1)];
  const auto song = vantrel::data::renderSong(module, output, 2.0);
  if (song.samples.empty()) {
    std::cerr << "vantrel-render-song: cannot play " << argv[1] << "\n";
    return 1;
  }
  if (!writeWav(argv[3], song)) {
    std::cerr << "vantrel-render-song: cannot write " << argv[3] << "\n";
    return 1;
  }
  const double rate = song.rate;
  std::printf("output %d %s\n", key, output.name.c_str());
  std::printf("peak %d clipped %d\n", song.peak, song.clippedSamples);
  std::printf("wrap %.4f stop %.4f\n", song.wrapFrame / rate,
              song.wrapFrame / rate + vantrel::data::kStopAfterWrapSeconds);
  const vantrel::data::KWeighted weighted(song.samples, song.channels, song.rate);
  for (size_t order = 0; order < song.orderStarts.size(); ++order) {
    const int64_t end = order + 1 < song.orderStarts.size() ? song.orderStarts[order + 1] : song.wrapFrame;
    const Figures figures = measure(song, song.orderStarts[order], end);
    const size_t firstRow = order * kRows;
    int notes = 0;
    for (size_t row = firstRow; row < firstRow + kRows && row < song.notesInRow.size(); ++row)
      notes += song.notesInRow[row];
    std::printf("order %zu start %.2f rms %.1f lufs %.1f loudest %.1f notes/row %.2f centroid %.0f above2k %.1f\n",
                order, song.orderStarts[order] / rate, figures.rmsDb, weighted.loudness(song.orderStarts[order], end),
                weighted.loudestMomentary(song.orderStarts[order], end), notes / static_cast<double>(kRows),
                figures.centroidHz, 100 * figures.shareAbove2kHz);
  }
  const auto startOf = [&](size_t order) {
    return order < song.orderStarts.size() ? song.orderStarts[order] : song.wrapFrame;
  };
  for (size_t scene = 0; scene + 1 < kSceneStarts.size(); ++scene) {
    const int64_t first = startOf(kSceneStarts[scene]), last = startOf(kSceneStarts[scene + 1]);
    const vantrel::data::BandEnergy bands(song, first, last);
    std::printf("scene %zu 250-500Hz %.1f 2-4kHz %.1f side/mid %.3f\n", scene + 1, 100 * bands.share(250, 500),
                100 * bands.share(2000, 4000), vantrel::data::sideToMid(song, first, last));
  }
  const Figures whole = measure(song, 0, song.wrapFrame);
  std::printf("song rms %.1f centroid %.0f above2k %.1f\n", whole.rmsDb, whole.centroidHz, 100 * whole.shareAbove2kHz);
  const auto stop = song.wrapFrame + static_cast<int64_t>(vantrel::data::kStopAfterWrapSeconds * rate);
  std::printf("before-stop rms %.1f\n", measure(song, stop - song.rate / 20, stop).rmsDb);
  int tailPeak = 0;
  for (int64_t i = song.wrapFrame * song.channels; i < stop * song.channels; ++i)
    tailPeak = std::max(tailPeak, std::abs(static_cast<int>(song.samples[static_cast<size_t>(i)])));
  std::printf("tail from %.2f to %.2f peak %.1f dBFS rms %.1f\n", song.wrapFrame / rate, stop / rate,
              tailPeak > 0 ? 20 * std::log10(tailPeak / 32768.0) : -120.0, measure(song, song.wrapFrame, stop).rmsDb);
  for (int i = 4; i < argc; ++i) {
    unsigned order = 0, row = 0;
    const size_t index = std::sscanf(argv[i], "%u:%u", &order, &row) == 2 ? order * kRows + row : SIZE_MAX;
    if (index >= song.rowStarts.size()) {
      std::cerr << "vantrel-render-song: no row " << argv[i] << " in the song\n";
      return 2;
    }
    const int64_t at = song.rowStarts[index], span = song.rate / 5;
    std::printf("onset %u:%u at %.2f notes %d before %.1f after %.1f\n", order, row, at / rate, song.notesInRow[index],
                weighted.loudness(at - span, at), weighted.loudness(at, at + span));
  }
  return 0;
}
