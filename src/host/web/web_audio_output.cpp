// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/web_audio_output.h"

#include <emscripten.h>

// Blocks of about 23 ms at 44.1 kHz, kept about 90 ms ahead of the output:
// the page's timers run every retrace (14 ms) and may be late by a frame or
// two on a busy machine without the sound running dry.
static constexpr int kBlockFrames = 1024;
static constexpr double kLeadSeconds = 0.09;

// The page keeps one context in Module.vantrelAudio. `segments` maps context
// time to sample numbers: one entry at the start and one after every gap
// (a tab in the background stops the timers and so the scheduling).
// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, web_audio_open, (int rate, int channels, double firstSample), {
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextClass) return 0;
  let context;
  try {
    context = new AudioContextClass({sampleRate: rate, latencyHint: "interactive"});
  } catch (error) {
    console.warn("vantrel: no audio context: " + error);
    return 0;
  }
  // A context closed meanwhile (a seek opens a new one) rejects these.
  if (context.state === "suspended") context.resume().catch(() => {});
  // One gain for the page's volume and mute (Module.vantrelVolume, 0 to 1).
  const gain = context.createGain();
  gain.gain.value = Module.vantrelVolume === undefined ? 1 : Module.vantrelVolume;
  gain.connect(context.destination);
  const audio = {context: context, gain: gain, rate: rate, channels: channels, next: 0, handed: firstSample,
                 segments: [], heard: firstSample, stamps: {trusted: true, last: null}};
  // The context time heard at performance time `now` (ms). The output
  // timestamp is the best word on it where the engine tells the truth:
  // taken in the past, its two times advancing together, and no further
  // behind the context's own time than any output's latency. A context
  // whose stamp is not (an engine seen stamping performance times at twice
  // the real rate) is not asked again; its own time less its latencies,
  // as far as they are plausible, stands in.
  const kMostLatency = 1.0;
  audio.heardTime = (now) => {
    const running = context.state === "running";
    const stamp = context.getOutputTimestamp && audio.stamps.trusted ? context.getOutputTimestamp() : null;
    if (stamp && stamp.performanceTime > 0) {
      const last = audio.stamps.last;
      const time = stamp.contextTime + (running ? (now - stamp.performanceTime) / 1000 : 0);
      const lag = context.currentTime - time;
      const plausible = stamp.performanceTime <= now && lag >= -0.05 && lag <= kMostLatency &&
                        (!last || Math.abs((stamp.performanceTime - last.performanceTime) / 1000 -
                                           (stamp.contextTime - last.contextTime)) <=
                                      0.01 + 0.05 * (stamp.contextTime - last.contextTime));
      if (plausible) {
        audio.stamps.last = {performanceTime: stamp.performanceTime, contextTime: stamp.contextTime};
        return time;
      }
      audio.stamps.trusted = false;
    }
    const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
    return context.currentTime - Math.min(kMostLatency, Math.max(0, latency));
  };
  Module.vantrelAudio = audio;
  return 1;
});

EM_JS(int, web_audio_frames_due, (double leadSeconds, int blockFrames), {
  const audio = Module.vantrelAudio;
  if (!audio || audio.context.state !== "running") return 0;
  const now = audio.context.currentTime;
  if (audio.next < now + 0.005) {
    audio.next = now + 0.02;
    audio.segments.push({time: audio.next, sample: audio.handed});
  }
  return audio.next < now + leadSeconds ? blockFrames : 0;
});

EM_JS(void, web_audio_queue, (const int16_t* samples, int frames), {
  const audio = Module.vantrelAudio;
  const buffer = audio.context.createBuffer(audio.channels, frames, audio.rate);
  const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * audio.channels);
  for (let c = 0; c < audio.channels; ++c) {
    const out = buffer.getChannelData(c);
    for (let i = 0; i < frames; ++i) out[i] = pcm[i * audio.channels + c] / 32768;
  }
  const node = audio.context.createBufferSource();
  node.buffer = buffer;
  node.connect(audio.gain);
  node.start(audio.next);
  audio.next += frames / audio.rate;
  audio.handed += frames;
});

// The sample that is audible now. Never goes back.
EM_JS(double, web_audio_audible_sample, (), {
  const audio = Module.vantrelAudio;
  if (!audio) return 0;
  if (audio.segments.length === 0) return audio.heard;
  const time = audio.heardTime(performance.now());
  let sample = 0;
  for (let i = 0; i < audio.segments.length; ++i) {
    const segment = audio.segments[i];
    if (segment.time > time) break;
    const end = i + 1 < audio.segments.length ? audio.segments[i + 1].sample : audio.handed;
    sample = Math.min(end, segment.sample + Math.floor((time - segment.time) * audio.rate));
  }
  audio.heard = Math.max(audio.heard, sample);
  return audio.heard;
});

// The performance time (ms) at which the first sample handed over is heard,
// by the same heard time; -1 while nothing is scheduled yet (a new context
// starts running a while after it is made).
EM_JS(double, web_audio_first_heard_ms, (), {
  const audio = Module.vantrelAudio;
  if (!audio || audio.segments.length === 0) return -1;
  const now = performance.now();
  return now + (audio.segments[0].time - audio.heardTime(now)) * 1000;
});

// Whether the context plays: a context the browser never lets run (no
// sound device, a policy that blocks it) stays suspended.
EM_JS(int, web_audio_running, (), {
  const audio = Module.vantrelAudio;
  return audio && audio.context.state === "running" ? 1 : 0;
});

EM_JS(void, web_audio_pause, (int paused), {
  const audio = Module.vantrelAudio;
  if (audio) (paused ? audio.context.suspend() : audio.context.resume()).catch(() => {});
});

EM_JS(void, web_audio_close, (), {
  const audio = Module.vantrelAudio;
  Module.vantrelAudio = null;
  if (audio) audio.context.close().catch(() => {});
});
// clang-format on

namespace vantrel {

bool WebAudioOutput::open(const AudioFormat& format, AudioSource& source, uint64_t firstSample) {
  close();
  if (!web_audio_open(format.sampleRate, format.channels, static_cast<double>(firstSample))) return false;
  source_ = &source;
  channels_ = format.channels;
  sampleRate_ = format.sampleRate;
  ahead_ = {};
  block_.resize(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(channels_));
  // Nothing is rendered yet: the song usually begins right after the
  // output opens, and sound rendered ahead before then would be silence
  // that puts the song's start that much later.
  return true;
}

void WebAudioOutput::close() {
  if (!source_) return;
  web_audio_close();
  source_ = nullptr;
}

void WebAudioOutput::topUp() {
  if (!source_) return;
  while (const int frames = web_audio_frames_due(kLeadSeconds, kBlockFrames)) {
    source_->render(block_.data(), static_cast<size_t>(frames));
    web_audio_queue(block_.data(), frames);
  }
}

bool WebAudioOutput::running() const { return source_ && web_audio_running(); }

void WebAudioOutput::pause(bool paused) {
  if (source_) web_audio_pause(paused ? 1 : 0);
}

std::optional<int64_t> WebAudioOutput::firstSampleHeardWallNs() const {
  if (!source_) return std::nullopt;
  const double ms = web_audio_first_heard_ms();
  if (ms < 0) return std::nullopt;
  return static_cast<int64_t>(ms * 1e6);
}

uint64_t WebAudioOutput::audibleSampleAt(int64_t showNs, int64_t nowNs) const {
  if (!source_) return 0;
  return ahead_.at(static_cast<uint64_t>(web_audio_audible_sample()), showNs, nowNs, sampleRate_);
}

}  // namespace vantrel
