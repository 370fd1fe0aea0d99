// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/gdm_writer.h"

#include <algorithm>
#include <cstddef>

namespace vantrel::data {
namespace {

// Serialises a song into one GDM byte stream held in memory. writeGdm lays down a header of fixed
// size whose four offset fields start as zero, then appends orders, patterns, sample headers and
// sample data, filling in each offset just before its section is written. The helpers append to
// the same ByteWriter, so the order of calls is the layout of the module. Sample headers and
// sample data must follow the same order, because a header gives a length but no position.
constexpr size_t kHeaderSize = 157;
constexpr uint8_t kOriginalFormatS3m = 3;
constexpr uint8_t kSetVolumeEffect = 0x0C;
constexpr uint8_t kUnusedChannel = 255;

// A growing little-endian buffer. Fields whose value is known only later are written as zeros and
// overwritten in place.
class ByteWriter {
 public:
  std::vector<uint8_t>& bytes() { return bytes_; }
  size_t size() const { return bytes_.size(); }
  void u8(uint8_t value) { bytes_.push_back(value); }
  // Only the low 16 bits are kept, which lets u32 pass its upper half straight in.
  void u16(uint32_t value) {
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
  }
  void u32(uint32_t value) {
    u16(value & 0xFFFF);
    u16(value >> 16);
  }
  // Writes exactly `width` bytes: a longer string is cut, a shorter one padded with zeros, so
  // later fields keep their positions.
  void text(const std::string& value, size_t width) {
    for (size_t i = 0; i < width; ++i) u8(i < value.size() ? static_cast<uint8_t>(value[i]) : 0);
  }
  // The four bytes must already have been written; this overwrites and never grows the buffer.
  void put32At(size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Looks only at patterns the orders play, so a note in an unplayed pattern does not count as use.
// An order that names no pattern is skipped.
bool channelUsed(const GdmSong& song, int channel) {
  for (uint8_t order : song.orders) {
    if (order >= song.patterns.size()) continue;
    for (const auto& row : song.patterns[order].cells)
      if (!row[channel].empty()) return true;
  }
  return false;
}

// Set Volume is read on effect channel 0, everything else on channel 1:
// both players agree on that split (channel 3 loses step in one of them).
uint8_t effectByte(const GdmEffect& effect, bool anotherFollows) {
  // Bits 0-4 hold the effect, bit 5 says another follows, bits 6-7 hold the effect channel. Set
  // Volume with an effect after it gives 0x2C; effect 0x0F standing last gives 0x4F.
  const uint8_t effectChannel = effect.number == kSetVolumeEffect ? 0 : 1;
  return static_cast<uint8_t>((effect.number & 0x1F) | (anotherFollows ? 0x20 : 0) | (effectChannel << 6));
}

// Channel 3 with a note and an effect starts with 0x63: channel in the low five bits, 0x20 for
// note and sample, 0x40 for effects. A cell that isn't empty sets at least one flag, so its first
// byte can't be mistaken for the zero that ends a row.
void writeCell(ByteWriter& out, int channel, const GdmCell& cell) {
  const bool hasNote = cell.note != 0 || cell.sample != 0;
  const bool hasEffects = !cell.effects.empty();
  out.u8(static_cast<uint8_t>(channel | (hasNote ? 0x20 : 0) | (hasEffects ? 0x40 : 0)));
  if (hasNote) {
    out.u8(cell.note);
    out.u8(cell.sample);
  }
  for (size_t i = 0; i < cell.effects.size(); ++i) {
    out.u8(effectByte(cell.effects[i], i + 1 < cell.effects.size()));
    out.u8(cell.effects[i].parameter);
  }
}

// `markChannel` >= 0 puts a bare channel byte for that channel into row 0,
// so that a reader counting used channels sees the whole pan map in use.
void writePattern(ByteWriter& out, const GdmPattern& pattern, int channels, int markChannel) {
  // The length is unknown until the rows are out, so two bytes are reserved here and filled in at
  // the end. The length counts these two bytes as well.
  const size_t start = out.size();
  out.u16(0);
  for (int row = 0; row < kGdmRows; ++row) {
    for (int channel = 0; channel < channels; ++channel) {
      const GdmCell& cell = pattern.cells[row][channel];
      if (!cell.empty())
        writeCell(out, channel, cell);
      else if (row == 0 && channel == markChannel)
        out.u8(static_cast<uint8_t>(channel));
    }
    // Each row ends in a zero, even one without cells, so a reader can count 64 rows.
    out.u8(0);
  }
  const size_t length = out.size() - start;
  out.bytes()[start] = static_cast<uint8_t>(length);
  out.bytes()[start + 1] = static_cast<uint8_t>(length >> 8);
}

void writeSampleHeader(ByteWriter& out, const GdmSample& sample) {
  const uint32_t length = static_cast<uint32_t>(sample.pcm.size());
  out.text(sample.name, 32);
  out.text("", 12);
  out.u8(0);  // EMS handle
  out.u32(length);
  // One player clamps the loop end to the length, the other takes one off:
  // length + 1 makes both loop [begin, length).
  out.u32(sample.loop ? sample.loopBegin : 0);
  out.u32(sample.loop ? length + 1 : 0);
  // A looped sample gets 0x05, an unlooped one 0x04.
  out.u8(static_cast<uint8_t>((sample.loop ? 0x01 : 0) | 0x04));  // default volume, no default pan
  out.u16(sample.c4Rate);
  out.u8(std::min<uint8_t>(sample.volume, 64));
  out.u8(255);
}

}  // namespace

std::vector<uint8_t> writeGdm(const GdmSong& song) {
  // Keeps channel indexes within the 32 cells of a row and makes `channels - 1` a valid channel.
  const int channels = std::clamp(song.channels, 1, kGdmMaxChannels);
  ByteWriter out;
  out.text("GDM\xFE", 4);
  out.text(song.title, 32);
  out.text(song.musician, 32);
  out.u8(0x0D);
  out.u8(0x0A);
  out.u8(0x1A);
  out.text("GMFS", 4);
  out.u8(1);  // format version 1.0
  out.u8(0);
  out.u16(0);  // tracker id
  out.u8(1);   // tracker version 1.0
  out.u8(0);
  for (int channel = 0; channel < kGdmMaxChannels; ++channel) {
    const bool used = channel < channels;
    const uint8_t pan = static_cast<size_t>(channel) < song.pan.size() ? song.pan[channel] : 8;
    out.u8(used ? pan : kUnusedChannel);
  }
  out.u8(song.masterVolume);
  out.u8(song.speed);
  out.u8(song.bpm);
  out.u16(kOriginalFormatS3m);
  const size_t orderOffsetField = out.size();
  out.u32(0);
  // Counts are stored less one, so a byte covers lists of 1 to 256 entries: 12 orders are written
  // as 11.
  out.u8(static_cast<uint8_t>(song.orders.size() - 1));
  const size_t patternOffsetField = out.size();
  out.u32(0);
  out.u8(static_cast<uint8_t>(song.patterns.size() - 1));
  const size_t sampleHeaderOffsetField = out.size();
  out.u32(0);
  const size_t sampleDataOffsetField = out.size();
  out.u32(0);
  out.u8(static_cast<uint8_t>(song.samples.size() - 1));
  while (out.size() < kHeaderSize) out.u8(0);  // no message, scrolly or text graphic

  out.put32At(orderOffsetField, static_cast<uint32_t>(out.size()));
  for (uint8_t order : song.orders) out.u8(order);

  out.put32At(patternOffsetField, static_cast<uint32_t>(out.size()));
  // The mark is needed only when no played pattern uses the last channel. It goes into the pattern
  // played first, as a mark in an unplayed one would not be met by following the orders.
  const int markChannel = channelUsed(song, channels - 1) ? -1 : channels - 1;
  const size_t markedPattern = song.orders.empty() ? 0 : song.orders.front();
  for (size_t i = 0; i < song.patterns.size(); ++i)
    writePattern(out, song.patterns[i], channels, i == markedPattern ? markChannel : -1);

  out.put32At(sampleHeaderOffsetField, static_cast<uint32_t>(out.size()));
  for (const GdmSample& sample : song.samples) writeSampleHeader(out, sample);

  out.put32At(sampleDataOffsetField, static_cast<uint32_t>(out.size()));
  for (const GdmSample& sample : song.samples)
    out.bytes().insert(out.bytes().end(), sample.pcm.begin(), sample.pcm.end());
  return out.bytes();
}

}  // namespace vantrel::data
