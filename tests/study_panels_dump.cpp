// SPDX-License-Identifier: GPL-2.0-or-later
// The study view's panels as the native program draws them: the default
// show played headless, the panels filled and drawn for each retrace asked
// for, and written as raw RGBA bytes (kStudyCanvasWidth x kStudyCanvasHeight,
// as a page canvas holds them) to OUT_DIR/panels-RETRACE.rgba, with the
// pointer on the picture's pixel X,Y if given. The page's tests hold the
// page's panels against these.
//
// usage: study_panels_dump [--pixel X,Y] DATA_DIR OUT_DIR RETRACE...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/picture/study_panels.h"
#include "host/program_end.h"
#include "program/assembled_show.h"

namespace {

using namespace vantrel;

class PanelsAt : public CaptureSink {
 public:
  struct AllWritten {};
  struct CannotWrite {};
  PanelsAt(AssembledShow& session, std::filesystem::path out, std::set<int64_t> retraces, StudyPointer pointer)
      : session_(session), out_(std::move(out)), retraces_(std::move(retraces)), pointer_(pointer) {}

  void frame(int64_t retrace, const Frame& picture) override {
    if (!retraces_.contains(retrace)) return;
    session_.study.fill(snapshot_);
    drawStudyPanels(snapshot_, picture, pointer_, canvas_);
    std::ofstream file(out_ / ("panels-" + std::to_string(retrace) + ".rgba"), std::ios::binary);
    for (uint32_t p : canvas_.pixels) {
      const char bytes[4] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                             static_cast<char>(p >> 24)};
      file.write(bytes, sizeof bytes);
    }
    if (!file) throw CannotWrite{};
    retraces_.erase(retrace);
    if (retraces_.empty()) throw AllWritten{};
  }
  void audio(const int16_t*, size_t, int) override {}

  const std::set<int64_t>& missing() const { return retraces_; }

 private:
  AssembledShow& session_;
  std::filesystem::path out_;
  std::set<int64_t> retraces_;
  StudyPointer pointer_;
  StudySnapshot snapshot_;
  RgbFrame canvas_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  StudyPointer pointer;
  CanvasPoint pixel;
  if (args.size() >= 2 && args[0] == "--pixel" && std::sscanf(args[1].c_str(), "%d,%d", &pixel.x, &pixel.y) == 2 &&
      pixel.x >= 0 && pixel.y >= 0 && pixel.x < kGraphicsWidth && pixel.y < kGraphicsHeight) {
    pointer.onPicture = pixel;
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 3 || args[0].starts_with("--")) {
    std::fprintf(stderr, "usage: study_panels_dump [--pixel X,Y] DATA_DIR OUT_DIR RETRACE...\n");
    return 2;
  }
  std::set<int64_t> retraces;
  for (size_t i = 2; i < args.size(); ++i) retraces.insert(std::stoll(args[i]));
  HeadlessHost host;
  AssembledShow session(host, DataFiles(args[0]), false);
  PanelsAt panels(session, args[1], retraces, pointer);
  host.addSink(&panels);
  session.pc.keyboard().pushCharacter('1');
  try {
    session.play();
  } catch (const PanelsAt::AllWritten&) {
    return 0;
  } catch (const PanelsAt::CannotWrite&) {
    std::fprintf(stderr, "study_panels_dump: cannot write into %s\n", args[1].c_str());
    return 1;
  } catch (const ProgramEnd&) {
  }
  for (int64_t retrace : panels.missing())
    std::fprintf(stderr, "study_panels_dump: retrace %lld never shown\n", static_cast<long long>(retrace));
  return 1;
}
