// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/headless/replay_host.h"

namespace vantrel {

ReplayHost::ReplayHost(Host& live, Target target, int64_t mixFrom)
    : live_(live), target_(std::move(target)), mixFrom_(mixFrom) {
  replay_.setAudioHeard(live.audioHeard());
  if (!target_) handOver();
}

void ReplayHost::handOver() {
  if (handedOver_) return;
  handedOver_ = true;
  live_.continueFrom(replay_.clockPoint());
  replay_.stopAudio();
  if (onHandOver) onHandOver();
}

void ReplayHost::waitRetrace(const Frame& picture, KeySink& keys) {
  if (handedOver_) {
    live_.waitRetrace(picture, keys);
  } else {
    replay_.waitRetrace(picture, keys);
    if (handOverDue_ || target_(replay_)) handOver();
  }
  if (afterRetrace) afterRetrace();
}

void ReplayHost::idle(const Frame& picture, KeySink& keys) {
  if (handedOver_) return live_.idle(picture, keys);
  replay_.idle(picture, keys);
}

void ReplayHost::pumpEvents(KeySink& keys) {
  if (handedOver_) live_.pumpEvents(keys);
}

bool ReplayHost::startAudio(const AudioFormat& format, AudioSource& source) {
  // The live host's device is opened at the hand-over: a device opened and
  // let go here would take samples from the source and move the music on.
  if (handedOver_) return live_.startAudio(format, source);
  return replay_.startAudio(format, source);
}

void ReplayHost::stopAudio() {
  if (handedOver_) return live_.stopAudio();
  replay_.stopAudio();
}

void ReplayHost::holdLastPicture(const Frame& picture, KeySink& keys) {
  endReachedUnseen_ = !handedOver_;
  handOver();
  live_.holdLastPicture(picture, keys);
}

}  // namespace vantrel
