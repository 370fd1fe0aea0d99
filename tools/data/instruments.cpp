#include "data/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace vantrel::data {
namespace {

// Every sample plays at this rate on note C-4; a 64-sample cycle is then
// exactly middle C.
constexpr uint16_t kRate = 16744;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A small seeded generator: the noise must be the same on every machine.
class Noise {
 public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_ = 0x9E3779B9u;
};

int samplesFor(double seconds) { return static_cast<int>(seconds * kRate); }

// Scales to a peak of `peak` (of full 8-bit scale) and quantises.
std::vector<uint8_t> toPcm(const std::vector<double>& wave, double peak = 0.95) {
  double largest = 1e-9;
  for (double v : wave) largest = std::max(largest, std::abs(v));
  std::vector<uint8_t> pcm;
  pcm.reserve(wave.size());
  for (double v : wave) {
    const long level = std::lround(128.0 + 127.0 * peak * v / largest);
    pcm.push_back(static_cast<uint8_t>(std::clamp(level, 0L, 255L)));
  }
  return pcm;
}

std::vector<double> render(int count, const std::function<double(int, double)>& at) {
  std::vector<double> wave(static_cast<size_t>(count));
  for (int n = 0; n < count; ++n) wave[n] = at(n, static_cast<double>(n) / kRate);
  return wave;
}

// High-passed noise: the metallic part of hats and cymbals.
std::vector<double> brightNoise(int count, Noise& noise) {
  std::vector<double> wave(static_cast<size_t>(count));
  double previous = 0;
  for (double& v : wave) {
    const double n = noise.next();
    v = n - previous;
    previous = n;
  }
  return wave;
}

SynthesizedInstrument unlooped(const char* name, std::vector<double> wave, int pitchAtC4 = 60, double peak = 0.95) {
  SynthesizedInstrument instrument;
  instrument.sample.name = name;
  instrument.sample.pcm = toPcm(wave, peak);
  instrument.sample.c4Rate = kRate;
  instrument.pitchAtC4 = pitchAtC4;
  return instrument;
}

SynthesizedInstrument looped(const char* name, std::vector<double> wave, int loopBegin, int pitchAtC4 = 60) {
  SynthesizedInstrument instrument = unlooped(name, std::move(wave), pitchAtC4);
  instrument.sample.loop = true;
  instrument.sample.loopBegin = static_cast<uint32_t>(loopBegin);
  return instrument;
}

SynthesizedInstrument kick() {
  double phase = 0;
  Noise noise;
  return unlooped("kick", render(samplesFor(0.4), [&](int, double t) {
                    phase += kTwoPi * (44 + 120 * std::exp(-t / 0.035)) / kRate;
                    const double click = t < 0.003 ? 0.35 * noise.next() : 0;
                    return std::sin(phase) * std::exp(-t / 0.16) + click;
                  }));
}

SynthesizedInstrument snare() {
  Noise noise;
  const std::vector<double> hiss = brightNoise(samplesFor(0.3), noise);
  return unlooped("snare", render(samplesFor(0.3), [&](int n, double t) {
                    const double body = 0.6 * std::sin(kTwoPi * 180 * t) * std::exp(-t / 0.05);
                    return body + 0.7 * hiss[n] * std::exp(-t / 0.075);
                  }));
}

SynthesizedInstrument hat(const char* name, double seconds, double decay) {
  Noise noise;
  const std::vector<double> hiss = brightNoise(samplesFor(seconds), noise);
  return unlooped(name, render(samplesFor(seconds), [&](int n, double t) { return hiss[n] * std::exp(-t / decay); }));
}

SynthesizedInstrument crash() {
  Noise noise;
  const std::vector<double> hiss = brightNoise(samplesFor(2.0), noise);
  // A few inharmonic square partials give the noise a ringing cymbal tone.
  const std::array<double, 4> partials = {523.0, 797.0, 1163.0, 1531.0};
  return unlooped("crash", render(samplesFor(2.0), [&](int n, double t) {
                    double ring = 0;
                    for (double f : partials) ring += std::sin(kTwoPi * f * t) > 0 ? 0.08 : -0.08;
                    return (hiss[n] + ring) * std::exp(-t / 0.55) * std::min(1.0, t / 0.002);
                  }));
}

// Noise through a low-pass whose cut-off sweeps up while it swells: 16 rows long.
SynthesizedInstrument riser() {
  Noise noise;
  double low = 0;
  const double seconds = 1.28;
  return unlooped("riser", render(samplesFor(seconds), [&](int, double t) {
                    const double x = t / seconds;
                    const double coefficient = 0.02 + 0.5 * x * x;
                    low += coefficient * (noise.next() - low);
                    return low * x * x;
                  }),
                  60, 0.8);
}

// Sum of sine partials of a 64-sample (or `period`) cycle, weights per partial and time.
double partials(int n, int period, int count, const std::function<double(int)>& weight) {
  double sum = 0;
  for (int k = 1; k <= count; ++k) sum += weight(k) * std::sin(kTwoPi * k * n / period);
  return sum;
}

SynthesizedInstrument bass() {
  // A 256-sample cycle: two octaves below middle C on note C-4.
  return unlooped("bass", render(samplesFor(1.4), [](int n, double t) {
                    const double brightness = partials(n, 256, 10, [t](int k) {
                      return std::exp(-t * (k - 1) * 2.5) / k;
                    });
                    return brightness * std::min(1.0, t / 0.004) * std::exp(-t / 0.9);
                  }),
                  36);
}

// Three slightly detuned saw voices: 100, 101 and 102 cycles in 6464 samples,
// so one stretch of 6464 samples loops without a seam.
SynthesizedInstrument pad() {
  constexpr int kLoop = 6464;
  const int attack = samplesFor(0.25);
  return looped("pad", render(attack + kLoop, [attack](int n, double) {
                  double sum = 0;
                  for (int cycles : {100, 101, 102})
                    for (int k = 1; k <= 10; ++k)
                      sum += std::sin(kTwoPi * k * cycles * n / kLoop) / std::pow(k, 1.4);
                  return sum * std::min(1.0, static_cast<double>(n) / attack);
                }),
                attack);
}

SynthesizedInstrument lead() {
  constexpr int kAttack = 64 * 12;
  return looped("lead", render(kAttack + 64, [](int n, double) {
                  const double edge = 1.0 + 1.5 * std::max(0.0, 1.0 - static_cast<double>(n) / kAttack);
                  return partials(n, 64, 14, [edge](int k) {
                    const double odd = (k % 2 == 1) ? 1.0 : 0.25;
                    return odd / std::pow(k, 1.7 / edge);
                  });
                }),
                kAttack);
}

SynthesizedInstrument pluck() {
  return unlooped("pluck", render(samplesFor(1.0), [](int n, double t) {
                    return partials(n, 64, 12, [t](int k) { return std::exp(-t * (2.0 + 1.6 * k)) / k; }) *
                           std::min(1.0, t / 0.002);
                  }));
}

// Inharmonic partials of a struck bar; a 32-sample fundamental, an octave above middle C.
SynthesizedInstrument bell() {
  constexpr std::array<std::array<double, 3>, 4> kPartials = {{
      {1.0, 1.0, 1.6}, {2.0, 0.5, 0.9}, {2.76, 0.35, 0.6}, {5.4, 0.2, 0.25}}};
  return unlooped("bell", render(samplesFor(2.2), [&](int n, double t) {
                    double sum = 0;
                    for (const auto& [ratio, level, decay] : kPartials)
                      sum += level * std::sin(kTwoPi * ratio * n / 32) * std::exp(-t / decay);
                    return sum * std::min(1.0, t / 0.002);
                  }),
                  72);
}

}  // namespace

std::array<SynthesizedInstrument, kInstrumentCount> synthesizeInstruments() {
  return {kick(),  snare(), hat("closed hat", 0.08, 0.018), hat("open hat", 0.45, 0.13),
          crash(), riser(), bass(),  pad(), lead(), pluck(), bell()};
}

}  // namespace vantrel::data
