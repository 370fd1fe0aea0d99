// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The music engine as the show calls it: load a device driver image, read
// a module, start the song, ask where it is, stop it. Error codes are those
// the show prints (0 for success).
#include <array>
#include <cstdint>
#include <string>

namespace vantrel {

// The module's file header as read; the pan map sits at kPanMapOffset.
inline constexpr int kModuleHeaderSize = 157;
inline constexpr int kPanMapOffset = 81;
using ModuleHeader = std::array<uint8_t, kModuleHeaderSize>;

class MusicEngine {
 public:
  virtual ~MusicEngine() = default;

  // rate 44 means 44,100 Hz. baseIo -1, irq 255 and dma 255 mean "detect".
  virtual int loadDeviceDriver(const std::string& file, uint32_t offset, int rateSetting, int bufferSize, int baseIo,
                               int irq, int dma) = 0;
  // A hint given as soon as the device is chosen, before the menu fades
  // out: the engine may start on that driver and module ahead of time.
  virtual void prepareSong(const std::string& /*driverFile*/, uint32_t /*offset*/, const std::string& /*moduleFile*/) {}
  virtual bool hasExpandedMemory() = 0;
  // flags: in 1 with expanded memory, else 0; out the module code.
  virtual void readModule(int fileHandle, uint32_t fileOffset, uint16_t& flags, ModuleHeader& header) = 0;
  virtual int openSoundOutput(uint8_t channels, uint8_t option) = 0;
  virtual void beginSong() = 0;
  virtual int setSongVolume(uint8_t volume) = 0;
  // The order and row the listener hears at show time `heardAtNs`: now, or
  // the moment a picture that the answer decides is seen, a little ahead.
  // The show always passes 255.
  virtual uint8_t songOrder(uint8_t which, int64_t heardAtNs) = 0;
  virtual uint8_t songRow(int64_t heardAtNs) = 0;
  // How often the song has passed its end so far; a song that stopped for
  // good counts as having passed it without limit.
  virtual int songEndsPassed() { return 0; }
  virtual void endSong() = 0;
  virtual void closeSoundOutput() = 0;
  virtual void releaseModule() = 0;
  virtual void releaseDeviceDriver() = 0;
};

}  // namespace vantrel
