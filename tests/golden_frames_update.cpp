// SPDX-License-Identifier: GPL-2.0-or-later
// Records the golden frames again: `cmake --build build --target
// update-golden-frames`. Right only when a change of the frames is intended
// and has been checked (dumps looked at, the kernel references passing);
// wrong as a way to make a failing golden test pass.
#include <zlib.h>

#include <cstdio>
#include <string>

#include "support/golden_frames.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR GOLDEN_FILE\n", argv[0]);
    return 2;
  }
  const vantrel::testing::GoldenRun normal = vantrel::testing::recordShow(argv[1], false);
  const vantrel::testing::GoldenRun slow = vantrel::testing::recordShow(argv[1], true);
  const std::string text = vantrel::testing::formatGolden(normal);
  if (vantrel::testing::formatGolden(slow) != text) {
    std::fprintf(stderr, "SLOW and normal runs differ; nothing written\n");
    return 1;
  }
  const std::string file =
      "# Golden frames of the default show, headless, sound output 1 (normal and SLOW alike).\n"
      "# Written by tests/golden_frames_update.cpp; read tests/golden_frames.h for the format.\n" +
      text;
  // gzip: the hashes are most of the text and do not compress, the retrace
  // numbers and the rest do; zcat shows the list.
  gzFile out = gzopen(argv[2], "wb9");
  const bool written =
      out && gzwrite(out, file.data(), static_cast<unsigned>(file.size())) == static_cast<int>(file.size());
  if (gzclose(out) != Z_OK || !written) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%s: %zu retraces, %zu phase starts\n", argv[2], normal.retraces.size(), normal.phases.size());
  return 0;
}
