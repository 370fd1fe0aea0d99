// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/xmp_song_facts.h"

#include <algorithm>

namespace vantrel {
namespace {

// libxmp's own effect numbers: those of the MOD format for 0x00..0x0F,
// its own above.
constexpr uint8_t kXmpArpeggio = 0x00;
constexpr uint8_t kXmpJump = 0x0B;
constexpr uint8_t kXmpSetVolume = 0x0C;
constexpr uint8_t kXmpBreak = 0x0D;
constexpr uint8_t kXmpGlobalVolume = 0x10;
constexpr uint8_t kXmpSetSpeed = 0xA3;
constexpr uint8_t kXmpSetTempo = 0xAB;

// The letter a tracker shows for an effect: the MOD digits, G for the
// global volume, F for the speed and T for the tempo as S3M trackers
// write them; '?' for one this view does not name.
char effectLetter(uint8_t type) {
  if (type <= 0x0F) return "0123456789ABCDEF"[type];
  switch (type) {
    case kXmpGlobalVolume: return 'G';
    case kXmpSetSpeed: return 'F';
    case kXmpSetTempo: return 'T';
    default: return '?';
  }
}

SongCell cellOf(const xmp_event& event) {
  SongCell cell;
  cell.note = event.note;
  cell.instrument = event.ins;
  if (event.vol > 0) cell.volume = static_cast<int8_t>(event.vol - 1);
  // A set-volume effect shows in the volume column, the other effect
  // beside it.
  const std::pair<uint8_t, uint8_t> effects[] = {{event.fxt, event.fxp}, {event.f2t, event.f2p}};
  for (const auto& [type, parameter] : effects) {
    if (type == kXmpSetVolume && cell.volume < 0) {
      cell.volume = static_cast<int8_t>(std::min<int>(parameter, 64));
    } else if ((type != kXmpArpeggio || parameter != 0) && !cell.effect) {
      cell.effect = effectLetter(type);
      cell.parameter = parameter;
    }
  }
  return cell;
}

bool endsOrder(const xmp_event& event) {
  return event.fxt == kXmpBreak || event.fxt == kXmpJump || event.f2t == kXmpBreak || event.f2t == kXmpJump;
}

}  // namespace

SongPatterns readSongPatterns(xmp_context context) {
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  const xmp_module& module = *info.mod;
  SongPatterns song;
  song.channels = module.chn;
  song.orders.assign(module.xxo, module.xxo + module.len);
  song.patterns.resize(static_cast<size_t>(module.pat));
  for (int p = 0; p < module.pat; ++p) {
    SongPattern& pattern = song.patterns[static_cast<size_t>(p)];
    pattern.rows = module.xxp[p]->rows;
    pattern.cells.resize(static_cast<size_t>(pattern.rows * module.chn));
    for (int channel = 0; channel < module.chn; ++channel) {
      const xmp_track& track = *module.xxt[module.xxp[p]->index[channel]];
      for (int row = 0; row < std::min(pattern.rows, track.rows); ++row)
        pattern.cells[static_cast<size_t>(row * module.chn + channel)] = cellOf(track.event[row]);
    }
  }
  for (uint8_t p : song.orders) {
    int last = p < module.pat ? module.xxp[p]->rows - 1 : 0;
    if (p < module.pat)
      for (int row = 0; row < last; ++row) {
        bool ends = false;
        for (int channel = 0; channel < module.chn && !ends; ++channel) {
          const xmp_track& track = *module.xxt[module.xxp[p]->index[channel]];
          ends = row < track.rows && endsOrder(track.event[row]);
        }
        if (ends) last = row;
      }
    song.lastRows.push_back(static_cast<uint8_t>(last));
  }
  return song;
}

ChannelLevels channelLevels(const xmp_frame_info& info) {
  ChannelLevels levels{};
  for (int c = 0; c < std::min(kMostSongChannels, XMP_MAX_CHANNELS); ++c)
    levels[static_cast<size_t>(c)] = static_cast<uint8_t>(std::min<int>(info.channel_info[c].volume, 64));
  return levels;
}

}  // namespace vantrel
