// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/gdm_check.h"

#include <algorithm>
#include <array>

#include "sound/music_engine.h"

namespace vantrel {
namespace {

constexpr size_t kHeaderSize = kModuleHeaderSize;
constexpr size_t kSampleHeaderSize = 62;
constexpr int kRows = 64;
constexpr int kChannels = 32;

uint32_t word16(std::span<const uint8_t> f, size_t at) { return f[at] | f[at + 1] << 8; }
uint32_t word32(std::span<const uint8_t> f, size_t at) {
  return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

// [offset, offset + length) lies inside the file.
bool inside(std::span<const uint8_t> f, uint64_t offset, uint64_t length) {
  return offset <= f.size() && length <= f.size() - offset;
}

// One pattern's rows, exactly filling `bytes`: 64 rows, each a run of
// cells ended by 0. Cells name a channel below 32 and a sample up to the
// count; effects come in pairs of number and parameter.
bool patternSound(std::span<const uint8_t> bytes, unsigned samples) {
  size_t at = 0;
  const auto take = [&]() -> int { return at < bytes.size() ? bytes[at++] : -1; };
  for (int row = 0; row < kRows; ++row) {
    while (true) {
      const int cell = take();
      if (cell < 0) return false;
      if (cell == 0) break;
      if ((cell & 0x1F) >= kChannels) return false;
      if (cell & 0x20) {
        const int note = take(), sample = take();
        if (note < 0 || sample < 0 || static_cast<unsigned>(sample) > samples) return false;
      }
      if (cell & 0x40) {
        int effect;
        do {
          effect = take();
          // Effect channel 3 is read without a parameter by one player and
          // with one by others: a file that uses it means two things.
          if (effect < 0 || take() < 0 || (effect >> 6) == 3) return false;
        } while (effect & 0x20);
      }
    }
  }
  return at == bytes.size();
}

constexpr std::array<uint8_t, 4> kMagic = {'G', 'D', 'M', 0xFE}, kFormatId = {'G', 'M', 'F', 'S'};

}  // namespace

std::optional<uint64_t> gdmLayoutEnd(const GdmReadAt& readAt) {
  std::array<uint8_t, kHeaderSize> header;
  if (!readAt(0, header) || !std::equal(kMagic.begin(), kMagic.end(), header.begin()) ||
      !std::equal(kFormatId.begin(), kFormatId.end(), header.begin() + 71))
    return std::nullopt;
  const std::span<const uint8_t> h(header);
  const unsigned orders = h[122] + 1u, patterns = h[127] + 1u, samples = h[136] + 1u;
  uint64_t end = kHeaderSize;
  const auto reaches = [&end](uint64_t offset, uint64_t length) { end = std::max(end, offset + length); };
  reaches(word32(h, 118), orders);
  reaches(word32(h, 137), word32(h, 141));
  reaches(word32(h, 145), word16(h, 149));
  reaches(word32(h, 151), word16(h, 155));

  uint64_t at = word32(h, 123);
  for (unsigned p = 0; p < patterns; ++p) {
    std::array<uint8_t, 2> length;
    if (!readAt(at, length) || word16(length, 0) < 2) {
      reaches(at, length.size());
      break;
    }
    at += word16(length, 0);
    reaches(at, 0);
  }

  const uint64_t sampleHeaderOffset = word32(h, 128);
  reaches(sampleHeaderOffset, uint64_t{samples} * kSampleHeaderSize);
  uint64_t data = 0;
  for (unsigned s = 0; s < samples; ++s) {
    std::array<uint8_t, kSampleHeaderSize> sample;
    if (!readAt(sampleHeaderOffset + s * kSampleHeaderSize, sample)) break;
    data += word32(sample, 45);
  }
  reaches(word32(h, 132), data);
  return end;
}

GdmVerdict checkGdm(std::span<const uint8_t> f) {
  if (f.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), f.begin())) return GdmVerdict::NotGdm;
  const auto corrupt = GdmVerdict::Corrupt;
  if (f.size() < kHeaderSize) return corrupt;
  if (!std::equal(kFormatId.begin(), kFormatId.end(), f.begin() + 71)) return GdmVerdict::NotGdm;
  if (f[68] != 0x0D || f[69] != 0x0A || f[70] != 0x1A) return corrupt;
  if (f[75] != 1 || f[76] != 0) return corrupt;  // format version 1.0
  if (f[113] > 64 || f[114] == 0 || f[115] < 32) return corrupt;

  const uint32_t orderOffset = word32(f, 118), patternOffset = word32(f, 123);
  const uint32_t sampleHeaderOffset = word32(f, 128), sampleDataOffset = word32(f, 132);
  const unsigned orders = f[122] + 1u, patterns = f[127] + 1u, samples = f[136] + 1u;
  // 256 samples do not fit the byte that counts them in some players.
  if (samples > 255) return corrupt;
  if (!inside(f, orderOffset, orders)) return corrupt;
  for (unsigned i = 0; i < orders; ++i)
    if (f[orderOffset + i] >= patterns) return corrupt;

  uint64_t at = patternOffset;
  for (unsigned p = 0; p < patterns; ++p) {
    if (!inside(f, at, 2)) return corrupt;
    const uint32_t length = word16(f, at);
    if (length < 2 || !inside(f, at, length)) return corrupt;
    if (!patternSound(f.subspan(at + 2, length - 2), samples)) return corrupt;
    at += length;
  }

  if (!inside(f, sampleHeaderOffset, uint64_t{samples} * kSampleHeaderSize)) return corrupt;
  uint64_t data = 0;
  for (unsigned s = 0; s < samples; ++s) {
    const size_t h = sampleHeaderOffset + s * kSampleHeaderSize;
    const uint32_t length = word32(f, h + 45), loopBegin = word32(f, h + 49), loopEnd = word32(f, h + 53);
    const uint8_t flags = f[h + 57];
    if (f[h + 60] > 64) return corrupt;
    // Loop ends are written one past the length by some trackers.
    if ((flags & 1) && (loopBegin > loopEnd || loopEnd > uint64_t{length} + 1)) return corrupt;
    if ((flags & 2) && length % 2 != 0) return corrupt;  // 16-bit samples in whole frames
    data += length;
  }
  if (!inside(f, sampleDataOffset, data)) return corrupt;

  // The song message, scrolly script and text graphic: offset and length.
  if (!inside(f, word32(f, 137), word32(f, 141)) || !inside(f, word32(f, 145), word16(f, 149)) ||
      !inside(f, word32(f, 151), word16(f, 155)))
    return corrupt;
  return GdmVerdict::Sound;
}

}  // namespace vantrel
