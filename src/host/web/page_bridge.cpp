// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/page_bridge.h"

#include <emscripten.h>

// The EM_JS bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, web_take_request, (double* songNs, int* phaseInShow), {
  const requests = Module.vantrelRequests;
  if (!requests || requests.length === 0) return 0;
  const asked = requests.shift();
  HEAPF64[songNs >> 3] = asked.songNs || 0;
  HEAP32[phaseInShow >> 2] = asked.phaseInShow || 0;
  return asked.request;
});

// The page fills `vantrelKeys` at the end and this side takes from the front, so keys arrive in
// the order pressed. Unlike the request queue, the array itself has to exist before the first
// call.
EM_JS(int, web_key_waiting, (), { return Module.vantrelKeys.length > 0 ? 1 : 0; });
// Looks at the front event without removing it. On an empty queue there is no element 0 to read
// `down` from, so web_key_waiting must have returned 1 first.
EM_JS(int, web_oldest_key_is_press, (), { return Module.vantrelKeys[0].down ? 1 : 0; });

// Copies the oldest key event's code and key into the buffers, its Alt,
// Ctrl and repeat state into held[0..2].
EM_JS(int, web_take_key, (char* code, int codeSize, char* key, int keySize, int* held), {
  const event = Module.vantrelKeys.shift();
  stringToUTF8(event.code, code, codeSize);
  stringToUTF8(event.key, key, keySize);
  HEAP32[held >> 2] = event.alt ? 1 : 0;
  HEAP32[(held >> 2) + 1] = event.ctrl ? 1 : 0;
  HEAP32[(held >> 2) + 2] = event.repeat ? 1 : 0;
  return event.down ? 1 : 0;
});

// Passes on an address in the module's memory, not a copy of the pixels: they must stay in place
// until the page has read them. One slot holds the newest picture, so one not yet drawn is simply
// replaced.
EM_JS(void, web_present, (const uint32_t* rgba, int width, int height), {
  Module.vantrelPicture = {address: rgba, width: width, height: height};
  Module.vantrelPictureReady();
});

// A negative time stands for none and reaches the page as null, while 0 stays a real time. The
// 64-bit counts travel as doubles, exact up to 2^53. `lines` is decoded into a JavaScript string
// during the call, so its buffer may go afterwards.
EM_JS(void, web_position, (int scene, int phase, int order, int row, double retrace, double songNs,
                           double songLengthNs, const char* lines, int paused, int landed), {
  if (!Module.vantrelPosition) return;
  Module.vantrelPosition({scene: scene, phase: phase, order: order, row: row, retrace: retrace,
                          songNs: songNs < 0 ? null : songNs, songLengthNs: songLengthNs < 0 ? null : songLengthNs,
                          lines: UTF8ToString(lines), paused: !!paused, landed: !!landed});
});

// A page that has set no handler misses the report: nothing is queued for later. The same holds
// for the other guarded calls below.
EM_JS(void, web_paused, (int paused), { if (Module.vantrelPaused) Module.vantrelPaused(!!paused); });

EM_JS(void, web_no_sound, (int shown), { if (Module.vantrelNoSound) Module.vantrelNoSound(!!shown); });

EM_JS(void, web_end_message, (const char* text), {
  if (Module.vantrelEndMessage) Module.vantrelEndMessage(UTF8ToString(text));
});

EM_JS(void, web_port_action, (int action), { if (Module.vantrelPortAction) Module.vantrelPortAction(action); });

EM_JS(void, web_key_list, (const char* text), { if (Module.vantrelKeyList) Module.vantrelKeyList(UTF8ToString(text)); });

// `digests` is a byte address, so shifting it by 2 gives the index into the 32-bit heap view. Each
// retrace has three words: 2 retraces take 6. slice() copies them, so the page may keep the array
// after the C++ vector is gone.
EM_JS(void, web_show_ended,
      (int status, const char* report, double showNs, double ms, const uint32_t* digests, int retraces), {
  if (Module.vantrelEnded)
    Module.vantrelEnded({status: status, report: UTF8ToString(report), showNs: showNs, ms: ms,
                         digests: digests ? HEAPU32.slice(digests >> 2, (digests >> 2) + retraces * 3) : null});
});

// Fills `out` with shown, opened, then the panel's and the picture's
// pointer as x, y pairs (-1 where the pointer is not on them).
EM_JS(void, web_study_request, (int* out), {
  const study = Module.vantrelStudy;
  const words = [0, 0, -1, -1, -1, -1];
  if (study && study.shown) {
    words[0] = 1;
    // `| 0` makes a whole number of whatever the page holds: 12.7 becomes 12, a missing value 0.
    words[1] = study.opened | 0;
    if (study.panel) { words[2] = study.panel.x | 0; words[3] = study.panel.y | 0; }
    if (study.picture) { words[4] = study.picture.x | 0; words[5] = study.picture.y | 0; }
  }
  HEAP32.set(words, out >> 2);
});

// Lines changed in panels the page has not drawn yet are still to draw.
EM_JS(void, web_study_panels, (const uint32_t* rgba, int width, int height, double retrace, int opened, int first,
                                   int end), {
  const last = Module.vantrelStudyPanels;
  if (last && !last.drawn) {
    // One range has to cover both changes: 10 to 20 still undrawn and 40 to 50 now give 10 to 50,
    // with the unchanged lines between drawn as well.
    first = Math.min(first, last.firstLine);
    end = Math.max(end, last.endLine);
  }
  Module.vantrelStudyPanels = {address: rgba, width: width, height: height, retrace: retrace, opened: opened,
                               firstLine: first, endLine: end, drawn: false};
  Module.vantrelPictureReady();
});
// clang-format on

namespace vantrel::page_bridge {
namespace {

// Every line gets a newline, the last one too; no lines give an empty text.
std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The far edges are outside: in a 320x200 area 319,199 is a point and 320,199 is not. The -1 pair
// for an absent pointer fails the first test.
std::optional<CanvasPoint> pointWithin(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  return CanvasPoint{x, y};
}

}  // namespace

// Takes one request per call, oldest first. 0 is kept for an empty queue, so the page's request
// numbers must match PageRequest's values and start above it.
std::optional<Request> takeRequest() {
  double songNs = 0;
  int phaseInShow = 0;
  const int asked = web_take_request(&songNs, &phaseInShow);
  if (asked == 0) return std::nullopt;
  return Request{static_cast<PageRequest>(asked), phaseInShow, static_cast<int64_t>(songNs)};
}

bool keyWaiting() { return web_key_waiting() != 0; }

bool oldestKeyIsPress() { return web_oldest_key_is_press() != 0; }

// Call only when keyWaiting() says so: the event is removed from the queue, and an empty queue has
// none to read. Names longer than 31 bytes are cut to fit the buffers with their closing zero.
KeyEvent takeKey() {
  // DOM code and key names are short words; a key's text is one character.
  char code[32], key[32];
  int held[3] = {};
  KeyEvent event;
  // This call fills `code`, `key` and `held`, so it comes before the lines that read them.
  event.down = web_take_key(code, sizeof code, key, sizeof key, held) != 0;
  event.code = code;
  event.key = key;
  event.alt = held[0] != 0;
  event.ctrl = held[1] != 0;
  event.repeat = held[2] != 0;
  return event;
}

void presentPicture(const uint32_t* rgba, int width, int height) { web_present(rgba, width, height); }

void reportPosition(const ShowPosition& position, bool paused, Landing landing) {
  const auto nsOrNone = [](const std::optional<int64_t>& ns) { return ns ? static_cast<double>(*ns) : -1.0; };
  web_position(position.scene, position.phase, position.order, position.row, static_cast<double>(position.retrace),
               nsOrNone(position.songNs), nsOrNone(position.songLengthNs), joinedLines(position.lines).c_str(),
               paused ? 1 : 0, landing == Landing::Landed ? 1 : 0);
}

void reportPaused(bool paused) { web_paused(paused ? 1 : 0); }

void reportNoSound(bool shown) { web_no_sound(shown ? 1 : 0); }

// The joined text is a temporary that lives until the call returns, long enough for the page's
// side to decode it.
void handEndMessage(const std::vector<std::string>& lines) { web_end_message(joinedLines(lines).c_str()); }

void handPortAction(PortAction action) { web_port_action(static_cast<int>(action)); }

void handKeyList(const std::vector<std::string>& lines) { web_key_list(joinedLines(lines).c_str()); }

void reportShowEnded(int status, std::string_view report, int64_t showNs, double ms,
                     const std::vector<uint32_t>* digests) {
  // A string_view need not end in a zero byte, which UTF8ToString reads up to; the copy adds one.
  const std::string reportText(report);
  web_show_ended(status, reportText.c_str(), static_cast<double>(showNs), ms, digests ? digests->data() : nullptr,
                 digests ? static_cast<int>(digests->size() / 3) : 0);
}

PageStudyRequest pageStudyRequest() {
  // Left unset here because the page's side writes all six words on every call, also when no study
  // view is shown.
  int words[6];
  web_study_request(words);
  PageStudyRequest request;
  request.shown = words[0] != 0;
  request.opened = words[1];
  request.pointer.onCanvas = pointWithin(words[2], words[3], kStudyCanvasWidth, kStudyCanvasHeight);
  request.pointer.onPicture = pointWithin(words[4], words[5], kGraphicsWidth, kGraphicsHeight);
  return request;
}

void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace, int opened, StudyLines changed) {
  web_study_panels(rgba, width, height, static_cast<double>(retrace), opened, changed.first, changed.end);
}

}  // namespace vantrel::page_bridge
