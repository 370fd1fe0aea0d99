// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/study_filler.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "program/song_clock.h"
#include "scenes/kernel_names.h"
#include "show/phase.h"

namespace vantrel {
namespace {

// Describes the picture now on the screen for the study view. fill() takes one reading of what is
// heard at that picture's moment and hands it to both halves, so the pattern rows and the count of
// rows left belong to the same instant. fillSong() centres a window of pattern rows on the heard
// row; fillShow() finds the phase behind the picture and lists its table and terms. The snapshot
// carries over between calls, so each list must be emptied or overwritten before it is filled.
// Text from printed() is cut at 95 characters.
std::string printed(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string drawsText(const Phase& phase) {
  if (phase.picture) return std::string("picture ") + phase.picture;
  return kernelName(phase.draw);
}

std::string endsText(const Phase& phase) {
  if (phase.repeat == RepeatWhile::Order) return printed("to the end of order %d", phase.order);
  return printed("until order %d row %d", phase.order, phase.row);
}

// The rows still to be heard before the phase's end test fails, from the
// heard position: 0 on its last frame.
int rowsLeft(const Phase& phase, const AudiblePosition& heard, const SongPatterns& song) {
  if (heard.order != phase.order) return 0;
  const int lastRow = heard.order < song.lastRows.size() ? song.lastRows[heard.order] : 63;
  // The row limit counts only while it lies ahead; from that row on, the order's last row takes
  // over. With limit row 31 and last row 63, row 20 leaves 30 - 20 = 10 and row 40 leaves 23.
  const bool endsAtRow = phase.repeat != RepeatWhile::Order && heard.row < phase.row;
  return std::max(0, (endsAtRow ? phase.row - 1 : lastRow) - heard.row);
}

std::string driftText(const char* name, const Drift& drift) {
  return printed("%-6s %3d step %2d", name, drift.position, drift.step);
}

}  // namespace

void StudyFiller::fill(StudySnapshot& snapshot) {
  if (!song_) {
    SongPatterns song = music_.songPatterns();
    // An empty result is not kept, so the next fill asks again; storing it would leave the view
    // without a song for good.
    if (!song.orders.empty()) song_ = std::move(song);
  }
  const HeardMusic::Heard heard = music_.heardAt(pictureMomentNs(host_));
  fillSong(snapshot, heard);
  fillShow(snapshot, heard);
}

void StudyFiller::fillSong(StudySnapshot& s, const HeardMusic::Heard& heard) {
  s.songKnown = song_ && heard.playing;
  // The other song fields keep their earlier values here, so a reader must test songKnown first.
  if (!s.songKnown) return;
  const SongPatterns& song = *song_;
  s.order = heard.position.order;
  s.row = heard.position.row;
  s.pattern = s.order < static_cast<int>(song.orders.size()) ? song.orders[static_cast<size_t>(s.order)] : 0;
  s.orderPatterns.assign(song.orders.begin(), song.orders.end());
  s.channels = song.channels;
  const int rows =
      static_cast<size_t>(s.pattern) < song.patterns.size() ? song.patterns[static_cast<size_t>(s.pattern)].rows : 0;
  s.rows.resize(2 * kStudyRowsAround + 1);
  for (int i = 0; i < static_cast<int>(s.rows.size()); ++i) {
    StudySnapshot::PatternRow& row = s.rows[static_cast<size_t>(i)];
    // Rows before or after the pattern keep their number but get no cells, so the heard row stays
    // at index kStudyRowsAround even at the pattern's edges.
    row.row = s.row - kStudyRowsAround + i;
    row.cells.clear();
    if (row.row < 0 || row.row >= rows) continue;
    for (int c = 0; c < song.channels; ++c) row.cells.push_back(trackerText(song.cell(s.order, row.row, c)));
  }
  s.levels.assign(heard.levels.begin(), heard.levels.begin() + std::min(song.channels, kMostSongChannels));
}

void StudyFiller::fillShow(StudySnapshot& s, const HeardMusic::Heard& heard) const {
  // The picture presented now is the last a table's phase made when it
  // was made after the last retrace wait; else plain code made it (a fade,
  // a picture) in the phase begun last.
  const PhaseRecord::Made& made = playing_.made;
  // A table picture made at retrace 500 counts only while the host's count is still 500; at 501,
  // without a newer one, the phase begun last is described instead.
  const bool madeByTable = made.by.table && made.retrace == host_.retraceCount();
  const PhaseRecord::Begun& by = madeByTable ? made.by : playing_.begun;
  s.scene = by.scene;
  s.phases.clear();
  s.terms.clear();
  // -1 means that no count applies, as for plain code or an unknown song; 0 is a real count.
  s.rowsLeft = -1;
  if (by.scene == 0) {
    s.currentPhase = -1;
    s.phaseNote.clear();
    return;
  }
  const std::string number = printed("%d.%d", by.scene, by.phase);
  if (!by.table) {
    s.phases.push_back({number, "a fade or a picture", ""});
    s.currentPhase = 0;
    s.phaseNote = "phase " + number + ": plain code, no end test";
    return;
  }
  // Numbering goes on from the table's first phase: with firstPhase 6 in scene 1, entry 2 is
  // listed as 1.8.
  for (size_t i = 0; i < by.tableSize; ++i)
    s.phases.push_back({printed("%d.%d", by.scene, by.firstPhase + static_cast<int>(i)), drawsText(by.table[i]),
                        endsText(by.table[i])});
  s.currentPhase = static_cast<int>(by.index);
  if (!madeByTable) {
    s.phaseNote = "phase " + number + " has ended: plain code follows (a fade)";
    return;
  }
  const Phase& phase = by.table[by.index];
  if (song_ && heard.playing) {
    s.rowsLeft = rowsLeft(phase, heard.position, *song_);
    s.phaseNote = printed("phase %s: %d row%s left", number.c_str(), s.rowsLeft, s.rowsLeft == 1 ? "" : "s");
  } else {
    s.phaseNote = "phase " + number;
  }
  const auto& d = made.drifts;
  s.terms.push_back(driftText("driftX", d[0]) + "   " + driftText("driftY", d[1]));
  s.terms.push_back(driftText("drift1", d[2]) + "   " + driftText("drift2", d[3]));
  s.terms.push_back(driftText("drift3", d[4]) + "   " + driftText("drift4", d[5]));
  std::string terms = printed("level %d", made.level);
  // Optional terms appear only for phases that use them; a phase that resets t shows it even with
  // a step of 0.
  if (phase.resetScroll || phase.scrollStep != 0) terms += printed("  t %d", made.scroll);
  if (phase.reveal) terms += printed("  reveal row %d", made.revealLimit);
  if (phase.readsRowAfterRetrace) terms += printed("  row n %d", made.terms.songRow);
  if (phase.mask1 || phase.mask2) terms += printed("  masks %d %d", phase.mask1, phase.mask2);
  s.terms.push_back(terms);
}

}  // namespace vantrel
