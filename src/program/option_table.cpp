// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/option_table.h"

#include <charconv>

#include "host/os/printable_name.h"

namespace vantrel {
namespace {

// Reads a whole number in decimal for --scale, --volume and the two ends of --frames. Both bounds
// are included, and the error shows them, so a caller's range is also what the user reads. The
// result is a long; --scale and --volume cast it to int, which loses nothing because their upper
// bounds are 16 and 100.
long parseNumber(const std::string& option, const std::string& text, long low, long high) {
  long value = 0;
  // from_chars ignores the locale and skips no blanks: " 4" and "+4" fail, while "-4" parses and
  // is left to the range check. An empty text or a number too large for long sets error and leaves
  // value at 0.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The test on end refuses trailing characters: for "4x" the parse succeeds with 4 but stops at
  // the x, one short of the text's end. Without it "4x" would pass as 4. The test on error has to
  // stand beside the range test, since a failed parse leaves 0, which is within range for --volume
  // and --frames.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    throw CommandLineError{"bad value for " + option + ": " + quotedValue(text) + " (" + std::to_string(low) + " to " +
                           std::to_string(high) + ")"};
  return value;
}

// Fills dumpFirst and dumpLast, both ends included, from "N" or "A-B". As neither part may be
// below 0, a range given here cannot produce the -1 that dumpLast starts with in Options, so that
// value still means no range was asked for.
void parseFrameRange(Options& options, const std::string& text) {
  // Each part is checked alone, but a fault names the whole value.
  const auto part = [&](const std::string& digits, long low) {
    // parseNumber's own message would name one part and its numeric bounds, such as 50 to
    // 1073741824 for the second part of "50-20". It is caught here and replaced by one that shows
    // the accepted forms.
    try {
      // The ceiling of 2 to the power 30 (1073741824) fits a long even where that type has 32
      // bits.
      return parseNumber("--frames", digits, low, 1L << 30);
    } catch (const CommandLineError&) {
      throw CommandLineError{"bad value for --frames: " + quotedValue(text) + " (want N or A-B, A <= B)"};
    }
  };
  // The split is at the first dash, so a negative number cannot get through: "-5" becomes an empty
  // first part and 5, and the empty part is refused. In "1-2-3" the second part is "2-3", which
  // parseNumber refuses at its dash.
  auto dash = text.find('-');
  if (dash == std::string::npos) {
    // A single number is a range of one: "120" gives first 120 and last 120.
    options.dumpFirst = options.dumpLast = part(text, 0);
    return;
  }
  // Must be stored before the next line, which takes it as its lower bound.
  options.dumpFirst = part(text.substr(0, dash), 0);
  // Passing the first number as the lower bound is what enforces A <= B: "50-20" fails because 20
  // is below 50, while "50-50" passes. An open range such as "50-" fails too, its second part
  // being empty.
  options.dumpLast = part(text.substr(dash + 1), options.dumpFirst);
}

// Lets an entry check and assign in one expression. It hands back the reference it was given, so
// the result lives as long as the argument; the entries below copy it into a string of Options at
// once. An empty name has to be refused here because Options uses an empty string for "not given":
// play() tests record and dumpDir that way.
const std::string& nonEmpty(const std::string& value, const char* what) {
  if (value.empty()) throw CommandLineError{what};
  return value;
}

// The largest --scale: 16 x 320x240 is 5120x3840, beyond any desktop today.
constexpr long kLargestScale = 16;

// The fields are positional, in OptionSpec's order: name, short name, value name, summary,
// details, apply. A null value name marks a switch, whose function leaves its second parameter
// unnamed. The functions capture nothing, which is what lets them convert to the plain pointer in
// OptionSpec, so all they know comes in through their arguments. They judge one value alone; rules
// between options, such as --dump needing --headless, are checked in play() once the whole line
// has been read.
const OptionSpec kOptions[] = {
    {"--help", "-h", nullptr, "print this help and exit", "", [](Options& o, const std::string&) { o.help = true; }},
    {"--version", nullptr, nullptr, "print the version and exit", "",
     [](Options& o, const std::string&) { o.version = true; }},
    {"--data", nullptr, "DIR", "read the data files from DIR instead of the usual folders",
     "Names match without regard to case, as on DOS. Without this option the program looks beside itself, "
     "then in ../share/vantrel beside itself, then in vantrel/ under each folder of $XDG_DATA_DIRS.",
     [](Options& o, const std::string& v) { o.dataDir = nonEmpty(v, "--data needs a directory name"); }},
    {"--headless", nullptr, nullptr, "no window and no sound device; runs on a virtual clock, fast",
     "Every run is the same, retrace for retrace. The menu is answered with 1 unless --device says otherwise.",
     [](Options& o, const std::string&) { o.headless = true; }},
    {"--fullscreen", nullptr, nullptr, "start in desktop fullscreen (Alt+Enter or F11 toggles)", "",
     [](Options& o, const std::string&) { o.fullscreen = true; }},
    {"--scale", nullptr, "N", "window of N x 320x240 (the picture is shown 4:3)",
     "N is 1 to 16. A window larger than the desktop is made the largest that fits, with a note on standard "
     "error. Without this option the window is the largest whole multiple that fits in nine tenths of the "
     "desktop.",
     [](Options& o, const std::string& v) { o.scale = static_cast<int>(parseNumber("--scale", v, 1, kLargestScale)); }},
    {"--present", nullptr, "HOW", "in step with the display: auto (default), vsync or free",
     "The show runs at 70.09 retraces a second, most displays at 60, some at 75, 120 or 144 refreshes. vsync "
     "waits for each refresh and shows on it the retrace on the screen at its middle, as --fps does for "
     "videos: no tearing and an even cadence (at 60 Hz six retraces of every seven, one refresh each; at 75 Hz "
     "and above every retrace), each picture within half a refresh of its sound. It needs the graphics "
     "card's path (see --renderer) and a display that says its rate; without them the window presents free. "
     "free presents every retrace at its own moment and waits for nothing: right on a variable-refresh "
     "display, which follows it; elsewhere the picture may tear or a compositor drops pictures unevenly. auto "
     "is vsync where the window can wait for the display, free where it cannot.",
     [](Options& o, const std::string& v) {
       // The comparison is exact, so "Auto" or "vs" ends in the error below.
       if (v == "auto")
         o.present = PresentMode::Auto;
       else if (v == "vsync")
         o.present = PresentMode::Vsync;
       else if (v == "free")
         o.present = PresentMode::Free;
       else
         throw CommandLineError{"bad value for --present: '" + v + "' (auto, vsync or free)"};
     }},
    {"--renderer", nullptr, "WHO", "who scales the picture: auto (default), card or software",
     "card has the graphics card scale it, through SDL's renderer: the picture goes up at 320x200 and the "
     "card enlarges it by the same sharp rule the CPU follows, and can wait for the display's refresh (see "
     "--present). software scales it on the CPU straight into the window's pixels, which cannot wait for the "
     "display. auto is card where SDL has a renderer on a graphics card, software where the only renderers "
     "draw on the CPU themselves (SDL's own, or OpenGL on a software rasteriser such as llvmpipe). The "
     "picture is the same either way; screenshots are the show's own pixels on both.",
     [](Options& o, const std::string& v) {
       // Sets the renderer alone and leaves present as it is, so the two options may come in
       // either order.
       if (v == "auto")
         o.renderer = WindowRenderer::Auto;
       else if (v == "card")
         o.renderer = WindowRenderer::Card;
       else if (v == "software")
         o.renderer = WindowRenderer::Software;
       else
         throw CommandLineError{"bad value for --renderer: '" + v + "' (auto, card or software)"};
     }},
    {"--device", nullptr, "N", "answer the sound-device menu with key N (9 declines)",
     "Any key other than 1 to 6 declines, as it would in the menu; see SOUND OUTPUTS.",
     [](Options& o, const std::string& v) {
       // size() counts bytes: an empty value, "10" and a character that takes several bytes in
       // UTF-8 are all refused.
       if (v.size() != 1) throw CommandLineError{"--device takes one character, such as 1"};
       // The character is kept as typed, not turned into a number, because play() passes it on as
       // the key that answers the menu. Letters are therefore accepted. Left unset, a headless run
       // uses '1'.
       o.device = v[0];
     }},
    {"--record", nullptr, "FILE", "render the whole show into a video (.mkv, .mp4) with ffmpeg",
     "Implies --headless. One video frame per retrace at exactly 700863/10000 frames per second (the time "
     "scale of .mp4 and .mov; .mkv keeps milliseconds), or at the rate --fps asks for, with the music at "
     "44,100 Hz stereo; see --quality and --size. One ffmpeg takes the pictures and the sound and writes the "
     "one file, which is checked with ffprobe before it is put in place; if ffmpeg is missing, fails or is "
     "stuck for 30 s, no file is left behind. An existing FILE is refused unless --force is given; a "
     "directory always.",
     [](Options& o, const std::string& v) {
       // The test for an empty name comes first, so that case gets its own message instead of the
       // one about file name forms.
       o.record = nonEmpty(v, "--record needs a file name");
       // The result serves just as a yes or no: the name must be of a form the recorder can write.
       // Refusing it here ends the program before any of the show is played.
       if (!containerNamed(v))
         throw CommandLineError{"bad value for --record: " + quotedValue(v) + " (" + kRecordNameForms + ")"};
     }},
    {"--quality", nullptr, "Q", "of the video: high (default), archive, share or web",
     "high looks the same as the show (H.264 4:2:0; FLAC sound in .mkv, AAC in .mp4 and .mov). archive is "
     "lossless: decoded, every pixel is the show's own (H.264 lossless RGB; FLAC or ALAC sound). share is "
     "small, for sending around and for phones: H.264 at 60 frames a second unless --fps says otherwise, "
     "with AAC sound. web is as small, sharper and slower to make, for browsers and upload sites: AV1 in "
     ".mp4 or .mkv at 60 frames a second, with AAC sound.",
     [](Options& o, const std::string& v) {
       const auto quality = recordQualityNamed(v);
       if (!quality)
         throw CommandLineError{"bad value for --quality: " + quotedValue(v) + " (archive, high, share or web)"};
       // Changes the quality and nothing else. Size and frame rate stay as they are even for a
       // quality with defaults of its own, since --size or --fps may still follow on the command
       // line.
       o.recording.quality = *quality;
     }},
    {"--size", nullptr, "S", "1280x800 (default), 1600x1200, 2160p, 1080p, native, ...",
     "The rest are 1920x1080 and 3840x2160, made for --study (1920x1080 its default). archive is native unless "
     "told otherwise. 1280x800 makes each pixel a 4x4 block and stores a 5:6 pixel aspect, so players show it 4:3. "
     "1600x1200 makes each pixel a 5x6 block of square pixels, "
     "for players and sites that ignore a stored aspect. 2160p is 2880x2160 for upload sites: 9 wide by "
     "10.8 tall, the pixels repeated 9x10 and the rows then stretched linearly, which blends only the seams "
     "between rows, as the window does. 1080p is 1440x1080 by the same rule. native is 320x200 with a 5:6 "
     "pixel aspect stored, so players show it 4:3; the text screens are reduced to it. With --study, "
     "1920x1080 and 3840x2160 are 16:9 frames for upload sites: the panels at the right at a whole scale (1 and 2, "
     "each dot of their font a square of whole pixels) and the 4:3 picture beside them at the left (752x564 and "
     "1504x1128, by the sharp rule); 1600x1200, 1080p and 2160p put the panels beside the picture at that size, "
     "which makes the frame wider (2768x1200, 2608x1080 and 5216x2160). 1280x800 and native store a pixel aspect, "
     "which the panels cannot share: with --study they are an error (status 2), as 1920x1080 and 3840x2160 are "
     "without it.",
     [](Options& o, const std::string& v) {
       const auto size = recordSizeNamed(v);
       if (!size)
         throw CommandLineError{"bad value for --size: " + quotedValue(v) +
                                " (1280x800, 1600x1200, 2160p, 1080p, native, 1920x1080 or 3840x2160)"};
       o.recording.size = *size;
       // The size by itself cannot tell a typed 1280x800 from the default one. This flag keeps the
       // difference, which matters where the default depends on another option, as with archive or
       // --study.
       o.recordingSizeGiven = true;
     }},
    {"--fps", nullptr, "N", "frames a second of the video: 70 (default), 60 or 50",
     "70 is the show's own rate, one frame per retrace. At 60 or 50 each frame is the picture on the screen "
     "at the middle of that frame's time, whole, never blended, so every picture is at most half a frame "
     "from its moment and nothing drifts over the show; pictures no frame falls on are left out. The sound "
     "is the same at every rate. share and web are 60 unless told otherwise.",
     [](Options& o, const std::string& v) {
       const auto rate = recordFrameRateNamed(v);
       if (!rate) throw CommandLineError{"bad value for --fps: " + quotedValue(v) + " (70, 60 or 50)"};
       o.recording.frameRate = *rate;
       // Same reason as for the size: a typed 70 must be distinguishable from the default 70,
       // because share and web default to 60.
       o.recordingFrameRateGiven = true;
     }},
    {"--force", nullptr, nullptr, "with --record: replace FILE if it exists", "",
     [](Options& o, const std::string&) { o.force = true; }},
    {"--trace", nullptr, nullptr, "one line per phase start on standard error",
     "Each line gives the time, the retrace, the scene, the phase, the order and the row.",
     [](Options& o, const std::string&) { o.trace = true; }},
    {"--dump", nullptr, "DIR", "with --headless: write frames as PNG and raw files into DIR",
     "The raw file holds the 64,000 frame-buffer bytes, then the 768 DAC bytes. Files already in DIR are "
     "never replaced: the run ends instead.",
     [](Options& o, const std::string& v) { o.dumpDir = nonEmpty(v, "--dump needs a directory name"); }},
    {"--frames", nullptr, "A-B", "the retraces to dump (default: all)",
     "A single number dumps one retrace. A range that dumps nothing (past the show's end, before --start, or "
     "where the show waits for the music without drawing) says why in one line.",
     [](Options& o, const std::string& v) { parseFrameRange(o, v); }},
    {"--start", nullptr, "WHERE", "start at scene 3, phase 3.5 or song time 2:15.5",
     "The title and the menu come first (or --device answers it); then the show goes on from the first frame "
     "of that phase, or the frame at that time of the song, exactly as a run from the start shows it there: "
     "the show is played from its start silently and unseen up to that point, which takes a fraction of a "
     "second. Works in the window, headless, with --trace, --dump and --record (the video starts there). A "
     "song time at or past the song's end is refused with the song's length, status 2; so is 3.0 (phases count "
     "from 1).",
     [](Options& o, const std::string& v) {
       // An empty result means the text has none of the accepted forms. Whether the show has such
       // a place is not decided here: that takes the song's length, so play() calls
       // checkStartPlace once the data folder is known.
       o.start = parseStartPlace(v);
       if (!o.start) throw CommandLineError{"bad value for --start: " + quotedValue(v) + " (" + kStartPlaceForms + ")"};
       // Kept beside the parsed place so that later messages can quote the user's own words.
       o.startText = v;
     }},
    {"--end", nullptr, "WHERE", "end before scene 4, phase 4.3 or song time 2:30 (as --start)",
     "The run ends just before the picture that --start with the same WHERE begins with, so a clip up to a place "
     "and one from it meet without a gap or an overlap. Works in the window (the program ends there, as Q "
     "does), headless, with --dump and --record (the video ends there, without the closing text). A phase the "
     "show does not have, a song time at or past the song's end, or a place not after --start is refused "
     "before the show starts, status 2.",
     [](Options& o, const std::string& v) {
       // Uses the same parser as --start, so one WHERE names the same place for both. Its order
       // against --start is not tested here, as --start may come later on the command line.
       o.end = parseStartPlace(v);
       if (!o.end) throw CommandLineError{"bad value for --end: '" + v + "' (" + kStartPlaceForms + ")"};
       o.endText = v;
     }},
    {"--gentle", nullptr, nullptr, "limit flashes to three a second (for photosensitive viewers)",
     "The window and --record hold the presented picture wherever the show would flash more often (in a "
     "video, counted on the frames it shows), as the general-flash rule counts them (a pair of opposing changes of a "
     "tenth of the luminance, the darker side "
     "below 0.8). The show itself, --dump and --trace are unchanged.",
     [](Options& o, const std::string&) { o.gentle = true; }},
    {"--study", nullptr, nullptr, "the study view (F2) beside the picture (window, video)",
     "The window widens for three panels, updated every retrace in step with the picture: the song's pattern "
     "around the row heard, with the order list and a level meter per channel; the scene's phase list with the "
     "phase that made the picture, the rows left until its end, the drifts and the frame's terms; the 256 DAC "
     "entries as swatches, naming the entry and the picture's pixel under the pointer. With --record or --dump "
     "the video's frames and the dumped PNG files hold the picture with the panels beside it, drawn for the "
     "retrace each frame shows, as the window draws them (see --size); without those, --headless with it is an "
     "error (status 2). Screenshots and the raw dumps never hold a panel.",
     [](Options& o, const std::string&) { o.study = true; }},
    {"--volume", nullptr, "N", "start the window's sound at N % (0 to 100)",
     "The level scales only what the sound device plays: recordings, dumps and the song's figures never "
     "change with it.",
     [](Options& o, const std::string& v) { o.volume = static_cast<int>(parseNumber("--volume", v, 0, 100)); }},
    {"--no-warning", nullptr, nullptr, "do not show the strobe warning before the show", "",
     [](Options& o, const std::string&) { o.strobeWarning = false; }},
    {"--info", nullptr, nullptr, "show the info file Vantrel.nfo and exit",
     "Through the pager ($PAGER, or less) when standard output is a terminal.",
     [](Options& o, const std::string&) { o.info = true; }},
};

}  // namespace

// The span views the static table without copying it, so it and the entries' addresses stay valid
// for the whole run.
std::span<const OptionSpec> optionTable() { return kOptions; }

// Matches the whole word, case included: "--scal" and "--scale=2" find nothing. The pointer refers
// into the static table, so the caller must not free it.
const OptionSpec* findOption(const std::string& word) {
  // The null test must come before the second comparison, because comparing a std::string with a
  // null pointer is undefined and most entries have no short name.
  for (const OptionSpec& option : kOptions)
    if (word == option.name || (option.shortName && word == option.shortName)) return &option;
  // An unknown word is no error at this level; the caller decides what it means.
  return nullptr;
}

}  // namespace vantrel
