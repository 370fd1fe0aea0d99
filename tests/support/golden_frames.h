// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The golden frames of the default show: what every retrace of a headless
// run with sound output 1 shows, as a digest per retrace, and where each
// phase begins. The list in tests/golden/show-frames.txt was recorded from a
// run that was checked frame by frame; the golden test compares every run
// with it, and tests/golden_frames_update.cpp records it again on purpose.
//
// The file (gzip-compressed text), one line each:
//   phase <scene>.<phase> frame <retrace> order <order> row <row>
//   <retrace> <G|T> <picture hash> <DAC hash> <bytes changed>
// A retrace whose digest equals the one before it is left out: the reader
// carries the last digest forward (waits and holds cost no lines).
#include <zlib.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/picture/frame_digest.h"
#include "host/picture/screen_renderer.h"
#include "host/program_end.h"
#include "program/assembled_show.h"
#include "show/show.h"

namespace vantrel::testing {

struct RetraceDigest {
  char mode = 'G';       // G: graphics, T: text
  uint32_t picture = 0;  // graphics: the 64,000 shown bytes; text: the rendered screen
  uint32_t dac = 0;      // the 256 entries, 768 bytes
  int changed = 0;       // frame-buffer bytes that differ from the retrace before
  bool sameShow(const RetraceDigest& o) const { return mode == o.mode && picture == o.picture && dac == o.dac; }
};

struct PhaseStart {
  int scene = 0, phase = 0;
  int64_t retrace = 0;
  unsigned order = 0, row = 0;
  bool operator==(const PhaseStart&) const = default;
};

struct GoldenRun {
  std::vector<RetraceDigest> retraces;  // index = retrace number
  std::vector<PhaseStart> phases;

  // The retrace of a phase's first picture. A phase of a scene's table that
  // waits for retraces draws it after the wait that follows its trace line,
  // which still shows the phase before's last frame; scene 1's fades,
  // waiting passes and clearing (phases 1 to 7 and 11) show it at that
  // wait. Retraces that hand over no picture are passed over.
  int64_t firstPictureOf(const PhaseStart& p) const {
    const bool atTheWait = p.scene == 1 && (p.phase <= 7 || p.phase == 11);
    auto retrace = static_cast<size_t>(p.retrace + (atTheWait ? 0 : 1));
    while (retrace < retraces.size() && retraces[retrace].sameShow(RetraceDigest{})) ++retrace;
    return static_cast<int64_t>(retrace);
  }

  // The phase that shows retrace `retrace`: the last one begun at or before it.
  const PhaseStart* phaseAt(int64_t retrace) const {
    const PhaseStart* found = nullptr;
    for (const PhaseStart& p : phases)
      if (p.retrace <= retrace) found = &p;
    return found;
  }
};

// Watches a headless run: a digest of every presented retrace, and the
// music position at each phase start, asked of the engine directly.
class GoldenRecorder : public CaptureSink, public PhaseWatcher {
 public:
  GoldenRecorder(const Host& host, MusicEngine& music) : host_(host), music_(music) {}

  void frame(int64_t retrace, const Frame& picture) override {
    RetraceDigest d;
    d.mode = picture.mode == FrameMode::Text ? 'T' : 'G';
    d.picture = pictureHash(picture, retrace, text_);
    d.dac = dacHash(picture);
    for (int i = 0; i < kGraphicsBytes; ++i) d.changed += picture.indices[i] != previous_[i];
    std::memcpy(previous_, picture.indices.data(), kGraphicsBytes);
    if (run.retraces.size() <= static_cast<size_t>(retrace)) run.retraces.resize(static_cast<size_t>(retrace) + 1);
    run.retraces[static_cast<size_t>(retrace)] = d;
  }
  void audio(const int16_t*, size_t, int) override {}
  void phaseStarted(int scene, int phase) override {
    const int64_t seen = heardMomentNs(host_, Decides::NextPicture);
    run.phases.push_back({scene, phase, host_.retraceCount(), music_.songOrder(255, seen), music_.songRow(seen)});
  }

  GoldenRun run;

 private:
  const Host& host_;
  MusicEngine& music_;
  RgbFrame text_;
  uint8_t previous_[kGraphicsBytes] = {};
};

// The default show, headless, the menu answered with 1; `extraSink` also
// sees every frame (a dumper for a failing retrace).
inline GoldenRun recordShow(const std::filesystem::path& dataDir, bool slowMode, CaptureSink* extraSink = nullptr) {
  HeadlessHost host;
  AssembledShow session(host, DataFiles(dataDir), slowMode);
  GoldenRecorder recorder(host, session.music);
  host.addSink(&recorder);
  if (extraSink) host.addSink(extraSink);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play(&recorder);
  } catch (const ProgramEnd&) {
  }
  return std::move(recorder.run);
}

inline std::string formatGolden(const GoldenRun& run) {
  std::string text;
  char line[96];
  size_t nextPhase = 0;
  for (size_t k = 0; k < run.retraces.size(); ++k) {
    for (; nextPhase < run.phases.size() && run.phases[nextPhase].retrace <= static_cast<int64_t>(k); ++nextPhase) {
      const PhaseStart& p = run.phases[nextPhase];
      std::snprintf(line, sizeof line, "phase %d.%d frame %" PRId64 " order %u row %u\n", p.scene, p.phase, p.retrace,
                    p.order, p.row);
      text += line;
    }
    const RetraceDigest& d = run.retraces[k];
    if (k > 0 && d.sameShow(run.retraces[k - 1])) continue;
    std::snprintf(line, sizeof line, "%zu %c %08" PRIx32 " %08" PRIx32 " %d\n", k, d.mode, d.picture, d.dac, d.changed);
    text += line;
  }
  for (; nextPhase < run.phases.size(); ++nextPhase) {
    const PhaseStart& p = run.phases[nextPhase];
    std::snprintf(line, sizeof line, "phase %d.%d frame %" PRId64 " order %u row %u\n", p.scene, p.phase, p.retrace,
                  p.order, p.row);
    text += line;
  }
  std::snprintf(line, sizeof line, "end %zu\n", run.retraces.size());
  return text + line;
}

// The whole text of a gzip file; empty when it cannot be read.
inline std::string gunzipFile(const std::filesystem::path& file) {
  std::string text;
  gzFile in = gzopen(file.c_str(), "rb");
  if (!in) return text;
  char buffer[65536];
  for (int n; (n = gzread(in, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  gzclose(in);
  return text;
}

// Reads the list back; false on a line it does not understand.
inline bool parseGolden(std::istream& in, GoldenRun& run) {
  std::string line;
  size_t end = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    PhaseStart p;
    unsigned long long retrace = 0;
    char mode = 0;
    RetraceDigest d;
    if (std::sscanf(line.c_str(), "phase %d.%d frame %" SCNd64 " order %u row %u", &p.scene, &p.phase, &p.retrace,
                    &p.order, &p.row) == 5) {
      run.phases.push_back(p);
    } else if (std::sscanf(line.c_str(), "end %zu", &end) == 1) {
      break;
    } else if (std::sscanf(line.c_str(), "%llu %c %" SCNx32 " %" SCNx32 " %d", &retrace, &mode, &d.picture, &d.dac,
                           &d.changed) == 5) {
      d.mode = mode;
      RetraceDigest carried = run.retraces.empty() ? d : run.retraces.back();
      carried.changed = 0;
      run.retraces.resize(retrace, carried);
      run.retraces.push_back(d);
    } else {
      return false;
    }
  }
  if (end < run.retraces.size()) return false;
  // Hold-over lines after the last listed one repeat it (a digest equal to
  // the one before, so it has no line), up to the recorded end.
  if (!run.retraces.empty()) {
    RetraceDigest carried = run.retraces.back();
    carried.changed = 0;
    run.retraces.resize(end, carried);
  }
  return true;
}

}  // namespace vantrel::testing
