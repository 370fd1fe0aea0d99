// SPDX-License-Identifier: GPL-2.0-or-later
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

// Soft saturation: scaled to a peak of 1, then through tanh. The rare
// peaks of a sum of partials or of noise are rounded off, so the sample
// carries more level for the same 8-bit peak; `drive` sets how far.
std::vector<double> saturated(std::vector<double> wave, double drive) {
  double largest = 1e-9;
  for (double v : wave) largest = std::max(largest, std::abs(v));
  for (double& v : wave) v = std::tanh(drive * v / largest);
  return wave;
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

// A two-pole resonator around `hz` for a sample played at `playRate`: the
// body of a hat or a shaker sits in the presence band, where the ear
// hears it, and not only in the sizzle above.
std::vector<double> bandPassed(std::vector<double> wave, double hz, double playRate, double sharpness) {
  const double angle = kTwoPi * hz / playRate;
  double y1 = 0, y2 = 0;
  for (double& v : wave) {
    const double y = (1 - sharpness) * v + 2 * sharpness * std::cos(angle) * y1 - sharpness * sharpness * y2;
    y2 = y1;
    y1 = y;
    v = y;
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

SynthesizedInstrument looped(const char* name, std::vector<double> wave, int loopBegin, int pitchAtC4 = 60,
                             double peak = 0.95) {
  SynthesizedInstrument instrument = unlooped(name, std::move(wave), pitchAtC4, peak);
  instrument.sample.loop = true;
  instrument.sample.loopBegin = static_cast<uint32_t>(loopBegin);
  return instrument;
}

// Cymbals and hats are played at twice the sample rate (their C-4 is an
// octave up), so their noise reaches 16 kHz; they are rendered twice as
// long in samples to last as long.
constexpr int kDoubleRatePitch = 48;

SynthesizedInstrument kick() {
  double phase = 0;
  Noise noise;
  // A short, tight body and a bright click: the beat is heard without a
  // long low sustain filling the mix.
  return unlooped("kick", saturated(render(samplesFor(0.32),
                                           [&](int, double t) {
                                             phase += kTwoPi * (48 + 150 * std::exp(-t / 0.03)) / kRate;
                                             const double click = 0.5 * noise.next() * std::exp(-t / 0.0025);
                                             return std::sin(phase) * std::exp(-t / 0.11) + click;
                                           }),
                                    1.6));
}

SynthesizedInstrument snare() {
  Noise noise;
  const std::vector<double> hiss = brightNoise(samplesFor(0.35), noise);
  return unlooped("snare", saturated(render(samplesFor(0.35),
                                            [&](int n, double t) {
                                              const double body =
                                                  0.45 * std::sin(kTwoPi * 195 * t) * std::exp(-t / 0.045);
                                              return body + 0.8 * hiss[n] * std::exp(-t / 0.1);
                                            }),
                                     2.2));
}

// High-passed noise with some plain noise under it, so the hat has body
// below its sizzle.
SynthesizedInstrument hat(const char* name, double seconds, double decay) {
  Noise noise;
  const int count = samplesFor(2 * seconds);
  const std::vector<double> hiss = brightNoise(count, noise);
  std::vector<double> plain(static_cast<size_t>(count));
  for (double& v : plain) v = noise.next();
  const std::vector<double> presence = bandPassed(plain, 3200, 2 * kRate, 0.9);
  return unlooped(name,
                  saturated(render(count,
                                   [&](int n, double t) {
                                     return (hiss[n] + 2.5 * presence[n]) * std::exp(-t / (2 * decay)) *
                                            std::min(1.0, t / 0.0008);
                                   }),
                            1.8),
                  kDoubleRatePitch);
}

SynthesizedInstrument crash() {
  Noise noise;
  const std::vector<double> hiss = brightNoise(samplesFor(4.0), noise);
  // A few inharmonic square partials give the noise a ringing cymbal tone.
  const std::array<double, 4> partials = {523.0, 797.0, 1163.0, 1531.0};
  return unlooped("crash",
                  saturated(render(samplesFor(4.0),
                                   [&](int n, double t) {
                                     double ring = 0;
                                     for (double f : partials) ring += std::sin(kTwoPi * f * t) > 0 ? 0.06 : -0.06;
                                     return (hiss[n] + ring) * std::exp(-t / 1.0) * std::min(1.0, t / 0.004);
                                   }),
                            1.8),
                  kDoubleRatePitch);
}

// Noise through a low-pass whose cut-off sweeps up while it swells: 16 rows long.
SynthesizedInstrument riser() {
  Noise noise;
  double low = 0;
  const double seconds = 1.28;
  return unlooped("riser",
                  render(samplesFor(seconds),
                         [&](int, double t) {
                           const double x = t / seconds;
                           const double coefficient = 0.04 + 0.9 * x * x;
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
  // A 256-sample cycle: two octaves below middle C on note C-4. The upper
  // partials fade slower than they did, so the bass line is heard as notes
  // in the mids and not only felt.
  return unlooped("bass",
                  saturated(render(samplesFor(1.4),
                                   [](int n, double t) {
                                     const double brightness =
                                         partials(n, 256, 24, [t](int k) { return std::exp(-t * (k - 1) * 0.9) / k; });
                                     return brightness * std::min(1.0, t / 0.004) * std::exp(-t / 0.8);
                                   }),
                            2.0),
                  36);
}

// Three slightly detuned saw voices: 100, 101 and 102 cycles in 6464 samples,
// so one stretch of 6464 samples loops without a seam. Few partials that
// fall off steeply and a light saturation keep the chords thin: they sit
// behind the bass and the lead instead of filling the low mids, and the
// sample stays below full scale so the pads play softer at every volume.
SynthesizedInstrument pad() {
  constexpr int kLoop = 6464;
  const int attack = samplesFor(0.25);
  return looped("pad",
                saturated(render(attack + kLoop,
                                 [attack](int n, double) {
                                   double sum = 0;
                                   for (int cycles : {100, 101, 102})
                                     for (int k = 1; k <= 12; ++k)
                                       sum += std::sin(kTwoPi * k * cycles * n / kLoop + k * cycles) / std::pow(k, 1.3);
                                   return sum * std::min(1.0, static_cast<double>(n) / attack);
                                 }),
                          1.2),
                attack, 60, 0.5);
}

// A bright saw with softer even partials, up to 7 kHz at middle C.
SynthesizedInstrument lead() {
  constexpr int kAttack = 64 * 12;
  return looped("lead",
                saturated(render(kAttack + 64,
                                 [](int n, double) {
                                   const double edge =
                                       1.0 + 0.6 * std::max(0.0, 1.0 - static_cast<double>(n) / kAttack);
                                   return partials(n, 64, 27, [edge](int k) {
                                     const double odd = (k % 2 == 1) ? 1.0 : 0.6;
                                     const double presence = k >= 4 && k <= 9 ? 2.4 : 1.0;
                                     return presence * odd / std::pow(k, 1.0 / edge);
                                   });
                                 }),
                          1.8),
                kAttack);
}

SynthesizedInstrument pluck() {
  return unlooped("pluck", render(samplesFor(1.0), [](int n, double t) {
                    return partials(n, 64, 24, [t](int k) { return std::exp(-t * (2.0 + 0.9 * k)) / std::sqrt(k); }) *
                           std::min(1.0, t / 0.002);
                  }));
}

// Inharmonic partials of a struck bar; a 32-sample fundamental, an octave above middle C.
SynthesizedInstrument bell() {
  constexpr std::array<std::array<double, 3>, 5> kPartials = {
      {{1.0, 1.0, 1.6}, {2.0, 0.55, 1.0}, {2.76, 0.5, 0.8}, {5.4, 0.9, 0.6}, {8.93, 0.4, 0.3}}};
  return unlooped("bell",
                  render(samplesFor(2.2),
                         [&](int n, double t) {
                           double sum = 0;
                           for (const auto& [ratio, level, decay] : kPartials)
                             sum += level * std::sin(kTwoPi * ratio * n / 32) * std::exp(-t / decay);
                           return sum * std::min(1.0, t / 0.002);
                         }),
                  72);
}

// Band-limited noise with a soft attack: the sixteenths that keep a
// section moving and bright without the click of a hat.
SynthesizedInstrument shaker() {
  Noise noise;
  const int count = samplesFor(2 * 0.09);
  const std::vector<double> hiss = bandPassed(brightNoise(count, noise), 3800, 2 * kRate, 0.8);
  return unlooped("shaker",
                  render(count,
                         [&](int n, double t) {
                           const double real = t / 2;
                           return hiss[n] * std::min(1.0, real / 0.012) * std::exp(-real / 0.03);
                         }),
                  kDoubleRatePitch);
}

}  // namespace

std::array<SynthesizedInstrument, kInstrumentCount> synthesizeInstruments() {
  return {kick(),
          snare(),
          hat("closed hat", 0.12, 0.04),
          hat("open hat", 0.5, 0.16),
          crash(),
          riser(),
          bass(),
          pad(),
          lead(),
          pluck(),
          bell(),
          shaker()};
}

}  // namespace vantrel::data
