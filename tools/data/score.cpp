// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/score.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::data {

// Collects notes and effects on one long run of rows, then cuts it into patterns for the module.
// note sets its volume through volume, which stores it through effect, so the row check and the
// one-effect-per-number rule hold for all three. toSong copies the rows and leaves the score
// unchanged.
Score::Score(int orders, const std::array<SynthesizedInstrument, kInstrumentCount>& instruments)
    : rows_(static_cast<size_t>(orders) * kGdmRows), instruments_(instruments) {}

void Score::note(int row, int channel, Instrument instrument, int pitch, int volume) {
  if (row < 0 || row >= rows()) return;
  const int index = static_cast<int>(instrument);
  // The module's note that sounds `pitch` on this sample.
  const int modulePitch = pitch + 60 - instruments_[index].pitchAtC4;
  // Pitch 40 on a sample with pitchAtC4 = 36 gives modulePitch 64: octave 4, semitone 4, stored as
  // 0x45. The check comes before the cell is touched, so a throw leaves it as it was.
  const int octave = modulePitch / 12 - 1;
  if (octave < 0 || octave > 7) throw std::out_of_range("note outside the module's eight octaves");
  GdmCell& cell = rows_[row][channel];
  cell.note = static_cast<uint8_t>((octave << 4) | (modulePitch % 12 + 1));
  cell.sample = static_cast<uint8_t>(index + 1);
  // level_ is a percentage, rounded to nearest: volume 64 at 50 gives 32. Direct calls to volume
  // are not scaled.
  this->volume(row, channel, (volume * level_ + 50) / 100);
}

void Score::volume(int row, int channel, int volume) {
  effect(row, channel, {kSetVolume, static_cast<uint8_t>(std::clamp(volume, 0, 64))});
}

void Score::effect(int row, int channel, GdmEffect effect) {
  if (row < 0 || row >= rows()) return;
  auto& effects = rows_[row][channel].effects;
  auto same =
      std::find_if(effects.begin(), effects.end(), [&](const GdmEffect& e) { return e.number == effect.number; });
  // A later effect with the same number replaces the earlier one, so rewriting a note updates its
  // volume and keeps the cell's other effects.
  if (same != effects.end())
    *same = effect;
  else
    effects.push_back(effect);
}

void Score::clear(int row, int channel) {
  if (row >= 0 && row < rows()) rows_[row][channel] = GdmCell{};
}

GdmSong Score::toSong() const {
  GdmSong song;
  song.channels = kChannelCount;
  for (const auto& instrument : instruments_) song.samples.push_back(instrument.sample);
  const int orders = rows() / kGdmRows;
  song.patterns.resize(static_cast<size_t>(orders));
  for (int order = 0; order < orders; ++order) {
    song.orders.push_back(static_cast<uint8_t>(order));
    for (int row = 0; row < kGdmRows; ++row)
      std::copy(rows_[order * kGdmRows + row].begin(), rows_[order * kGdmRows + row].end(),
                song.patterns[order].cells[row].begin());
  }
  return song;
}

}  // namespace vantrel::data
