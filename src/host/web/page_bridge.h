// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Everything that passes between the page's scripts (web/vantrel-page.js,
// web/vantrel-controls.js) and the program, and nothing of it elsewhere:
// each call below is one property of the program's Module object, which
// the page fills when it starts the program (or reads afterwards).
//
// From the page, queued until the program looks:
//   vantrelKeys      key events: {down, code, key, alt, ctrl, repeat}
//   vantrelRequests  the page's requests: {request: PageRequest, phaseInShow | songNs}
//   vantrelVolume    the volume, 0 to 1 (read by the sound, web_audio_output.cpp)
// From the program, each a function the page gives (see the calls below),
// but vantrelPicture (the picture to draw) and vantrelAudio (the sound's
// context and gain, web_audio_output.cpp), which the page reads.
//
// The build writes the numbers of PageRequest and PortAction (port_keys.h)
// into the site's vantrel-bridge.js as window.VantrelBridge, by name
// (cmake/WebBridge.cmake), so the page's scripts never repeat them.
//
// For the study view (web/vantrel-study.js):
//   vantrelStudy, set by the page:
//     {shown: bool, opened: number,
//      panel: {x, y} | null,     // the pointer on the panels, in their canvas pixels
//      picture: {x, y} | null}   // the pointer on the picture, in its 320x200 pixels
//     `opened` counts the times the view was opened: each opening wants
//     panels drawn afresh, whatever was handed before.
//   vantrelStudyPanels, set by the program:
//     {address, width, height, retrace, opened, firstLine, endLine, drawn}
//     the panels for the picture handed last (RGBA bytes in the program's
//     memory, valid until the next hand-over), the retrace they belong to,
//     the opening they were drawn for, and the text lines (16 pixel rows
//     each) that changed since the page last drew them; the page draws
//     those with that picture (vantrelPictureReady) and sets `drawn`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture/study_panels.h"
#include "host/port_keys.h"
#include "host/show_position.h"

namespace vantrel::page_bridge {

// What the page asks for besides keys. The numbers are the page's too.
enum class PageRequest : int {
  PhaseSeek = 1,     // to the first retrace of a phase, by its place in the show (1: scene 1's first)
  SongTimeSeek = 2,  // to a song time (a link to a moment), in whole ns below 2^53
  PlaySilent = 3,    // the viewer's answer to the page's offer to play on without sound
};

struct Request {
  PageRequest request;
  int phaseInShow = 0;
  int64_t songNs = 0;
};
// The oldest request waiting, taken from the queue.
std::optional<Request> takeRequest();

struct KeyEvent {
  bool down = false;
  std::string code;  // the event's `code` and `key`
  std::string key;
  bool alt = false;  // the left Alt; AltGr is the layout's
  bool ctrl = false;
  bool repeat = false;
};
// Whether a key event waits, and whether the oldest is a press.
bool keyWaiting();
bool oldestKeyIsPress();
KeyEvent takeKey();

// The picture to draw, RGBA in the program's memory, drawn at the page's
// next display frame.
void presentPicture(const uint32_t* rgba, int width, int height);

// Where the show stands (vantrelPosition): the fields of ShowPosition (the
// song times in ns, null when none), the position display's lines as one
// text, whether the show is paused, and whether this is where a run (a
// start or a seek) was handed to the page.
enum class Landing : uint8_t { GoingOn, Landed };
void reportPosition(const ShowPosition& position, bool paused, Landing landing);
void reportPaused(bool paused);
// Whether the page shows its line that no sound plays, with its offer to
// play on without.
void reportNoSound(bool shown);
// The message the show ended with, its lines joined by newlines.
void handEndMessage(const std::vector<std::string>& lines);
// The page's share of the port's keys: everything but the pause, which
// the program keeps (vantrelPortAction, by PortAction's number).
void handPortAction(PortAction action);
// The key list the page shows for F1 and '?', a line each.
void handKeyList(const std::vector<std::string>& lines);

// The run is over (vantrelEnded): its status and report line, the show
// time it covered, the milliseconds it took, and with --digests the
// digests (three words a retrace: mode, 'G' or 'T', then picture and DAC
// hashes).
void reportShowEnded(int status, std::string_view report, int64_t showNs, double ms,
                     const std::vector<uint32_t>* digests);

// The study view.
struct PageStudyRequest {
  bool shown = false;
  int opened = 0;
  StudyPointer pointer;
};

// What the page asks of the study view now.
PageStudyRequest pageStudyRequest();

// The text lines first .. end - 1 of the panels.
struct StudyLines {
  int first = 0, end = 0;
  bool operator==(const StudyLines&) const = default;
};

// Hands the page the panels for the picture of `retrace`, drawn for the
// page's opening `opened`, of which `changed` differ from the panels
// handed before.
void handStudyPanels(const uint32_t* rgba, int width, int height, int64_t retrace, int opened, StudyLines changed);

}  // namespace vantrel::page_bridge
