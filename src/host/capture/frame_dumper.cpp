// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/capture/frame_dumper.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "host/os/create_new_file.h"
#include "host/picture/png_writer.h"
#include "host/picture/screen_renderer.h"
#include "host/program_end.h"

namespace vantrel {
namespace {

// Saves each picture whose retrace lies in the chosen range as a PNG and a raw file under one
// numbered stem. The constructor makes the folder first; frame() then renders into picture_ for
// the PNG and hands the unrendered picture to writeRaw(). Folder and file errors end in fail(),
// which throws and so never returns to its caller.
[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
  throw ProgramEnd{1, "cannot write frame dump: " + path.string() + ": " + reason};
}

}  // namespace

FrameDumper::FrameDumper(std::filesystem::path dir, int64_t first, int64_t last, std::optional<StudyFrameLayout> study)
    : dir_(std::move(dir)), first_(first), last_(last), study_(study) {
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (error) fail(dir_, error.message());
}

void FrameDumper::frame(int64_t retrace, const Frame& picture) {
  // Both ends are included; with first_ 10 and last_ -1, retrace 9 is skipped and everything from
  // 10 on is kept.
  if (retrace < first_ || (last_ >= 0 && retrace > last_)) return;
  char name[32];
  // Even a 20-character number fits: 6 + 20 + the final zero is 27 of 32 bytes.
  std::snprintf(name, sizeof name, "frame-%06lld", static_cast<long long>(retrace));
  const std::filesystem::path stem = dir_ / name;

  if (study_) {
    studyPainter_.paint(picture, retrace, *study_, picture_);
  } else {
    renderScreen(picture, retrace, picture_);
  }
  std::string error;
  const std::filesystem::path png = std::filesystem::path(stem).replace_extension(".png");
  if (!writePng(png, picture_, error)) fail(png, error);
  writeRaw(std::filesystem::path(stem).replace_extension(".raw"), picture);
}

void FrameDumper::writeRaw(const std::filesystem::path& path, const Frame& picture) const {
  uint8_t bytes[kRawBytes];
  std::memcpy(bytes, picture.indices.data(), kGraphicsBytes);
  uint8_t* dac = bytes + kGraphicsBytes;
  for (const DacEntry& entry : picture.dac)
    for (uint8_t component : entry) *dac++ = component;

  std::FILE* file = createNewFile(path);
  if (!file) fail(path, std::strerror(errno));
  // errno is kept now, since fclose() may overwrite it.
  int reason = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes ? 0 : errno;
  // Buffered bytes may reach the disk only here, so a full disk can first show at closing.
  if (std::fclose(file) != 0 && reason == 0) reason = errno;
  if (reason != 0) {
    std::remove(path.c_str());  // no frame that looks whole but is not
    fail(path, std::strerror(reason));
  }
}

}  // namespace vantrel
