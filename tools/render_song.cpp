// SPDX-License-Identifier: GPL-2.0-or-later
// Renders a module as the show plays it through one of its six outputs, into
// a WAV file, and prints the peak, the count of full-scale samples, where
// the song wraps to order 0 and the show stops it, for each order its start,
// RMS level, loudness (K-weighted over the order, and its loudest 400 ms),
// notes struck per row, spectral centroid and share of energy above 2 kHz;
// the tail from the wrap to the stop; and for each ORDER:ROW given (the
// rows the show's phases start on) the notes struck there and the loudness
// of the 200 ms before and after. The song's measuring script reads these
// lines.
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>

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

// In place, radix 2: `data.size()` is a power of two.
void fft(std::vector<std::complex<double>>& data) {
  const size_t n = data.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(length));
    for (size_t start = 0; start < n; start += length) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < length / 2; ++k, w *= step) {
        const auto odd = data[start + k + length / 2] * w;
        data[start + k + length / 2] = data[start + k] - odd;
        data[start + k] += odd;
      }
    }
  }
}

constexpr size_t kRows = 64;  // rows in each order's pattern

struct Figures {
  double rmsDb = -120, centroidHz = 0, shareAbove2kHz = 0;
};

// Over frames [first, last) of the mono mix: the power spectrum summed over
// Hann windows of 4096 frames, half overlapped.
Figures measure(const vantrel::data::SongRender& song, int64_t first, int64_t last) {
  constexpr size_t kWindow = 4096;
  std::vector<double> mono;
  for (int64_t frame = first; frame < last; ++frame) {
    double sum = 0;
    for (int c = 0; c < song.channels; ++c) sum += song.samples[static_cast<size_t>(frame * song.channels + c)];
    mono.push_back(sum / song.channels / 32768.0);
  }
  Figures figures;
  double power = 0;
  for (const double v : mono) power += v * v;
  if (mono.empty() || power == 0) return figures;
  figures.rmsDb = 10 * std::log10(power / static_cast<double>(mono.size()));
  std::vector<double> spectrum(kWindow / 2, 0);
  std::vector<std::complex<double>> block(kWindow);
  for (size_t start = 0; start + kWindow <= mono.size(); start += kWindow / 2) {
    for (size_t i = 0; i < kWindow; ++i)
      block[i] = mono[start + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kWindow));
    fft(block);
    for (size_t k = 0; k < kWindow / 2; ++k) spectrum[k] += std::norm(block[k]);
  }
  double total = 0, weighted = 0, high = 0;
  for (size_t k = 1; k < kWindow / 2; ++k) {
    const double hz = static_cast<double>(k) * song.rate / kWindow;
    total += spectrum[k];
    weighted += spectrum[k] * hz;
    if (hz >= 2000) high += spectrum[k];
  }
  if (total > 0) {
    figures.centroidHz = weighted / total;
    figures.shareAbove2kHz = high / total;
  }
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
