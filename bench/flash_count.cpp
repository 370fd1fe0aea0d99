// SPDX-License-Identifier: GPL-2.0-or-later
// Counts the flashes of the default show as a viewer sees them: the mean
// relative luminance of every picture a headless run presents, measured by
// the general-flash rule, as presented normally and with --gentle. Prints
// the most flashes in any second and where that second ends.
//
//   build/bench/flash_count [DATA_DIR]
#include <cstdio>

#include "host/headless/headless_host.h"
#include "host/picture/flash_rule.h"
#include "host/picture/gentle_view.h"
#include "host/program_end.h"
#include "program/assembled_show.h"

namespace {

using namespace vantrel;

class FlashMeter : public CaptureSink {
 public:
  void frame(int64_t retrace, const Frame& picture) override {
    const int64_t t = retraceStartNs(retrace);
    plain.add(pictureLuminance(picture), t);
    gentle.add(pictureLuminance(view.pass(picture, t)), t);
  }
  void audio(const int16_t*, size_t, int) override {}

  FlashCounter plain, gentle;
  GentleView view;
};

void report(const char* name, const FlashCounter& counter) {
  const double end = static_cast<double>(counter.worstWindowEndNs()) / 1e9;
  std::printf("%-8s at most %d flashes (%d changes) in a second (the second ending at %.2f s, retrace %.0f)\n", name,
              counter.maxFlashesPerSecond(), counter.maxChangesPerSecond(), end,
              end * kRefreshNumerator / kRefreshDenominator);
}

}  // namespace

int main(int argc, char** argv) {
  HeadlessHost host;
  host.setAudioHeard(false);
  AssembledShow session(host, DataFiles(argc > 1 ? argv[1] : VANTREL_DATA_DIR), false);
  FlashMeter meter;
  host.addSink(&meter);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play();
  } catch (const ProgramEnd&) {
  }
  report("plain", meter.plain);
  report("gentle", meter.gentle);
  return meter.gentle.maxChangesPerSecond() <= 2 * kFlashesPerSecond ? 0 : 1;
}
