// SPDX-License-Identifier: GPL-2.0-or-later
// The command line: the port's own options, and the word SLOW in what is
// left over, searched as DOS would hand it to the show.
#include "program/command_line.h"

#include <gtest/gtest.h>

#include "program/help_text.h"

namespace vantrel {
namespace {

// Runs the command line parser on literal argument lists and compares the settings, leftover text,
// notes and errors it gives back. Arguments take one of three paths: options with their values
// fill Options, the remaining words are joined into showCommandLine for the show, and input that
// cannot be accepted throws CommandLineError. The search for SLOW is tested both after parsing,
// through this helper, and directly on raw text. Most tests walk a table of cases and share no
// state, so a case can be added without touching the others.
bool asksSlow(const std::vector<std::string>& args) {
  // Only the leftover text reaches the search, so a value consumed by an option cannot trigger it:
  // {"--data", "SLOW"} leaves nothing to find.
  return commandLineAsksSlow(parseCommandLine(args).showCommandLine);
}

struct SlowCase {
  std::vector<std::string> args;
  bool slow;
};

TEST(CommandLine, SlowRule) {
  // Leftover words are joined with a space, which is why "SLO" and "W" do not match: the text
  // searched is "SLO W". The match ignores case and needs no word boundary, as "extraslowly"
  // shows.
  const SlowCase cases[] = {
      {{}, false},
      {{"fast"}, false},
      {{"SLO", "W"}, false},  // the letters must stand in a row
      {{"S", "LOW"}, false},
      {{"SLOW"}, true},
      {{"slow"}, true},
      {{"sLoW"}, true},
      {{"/slow"}, true},
      {{"-slow"}, true},
      {{"extraslowly"}, true},
      {{"one", "two", "slow"}, true},
      {{"--headless", "slow"}, true},
      {{"--data", "/home/user/slow/data"}, false},  // an option's value is not the show's
      {{"--data", "SLOW"}, false},
      {{"--record", "slow.mkv"}, false},
      {{"--data", "/tmp/slow", "slow"}, true},
  };
  for (const SlowCase& c : cases) {
    std::string shown;
    // Quoting each argument keeps word boundaries visible in a failure: 'SLO' 'W' reads
    // differently from 'SLO W'.
    for (const auto& a : c.args) shown += "'" + a + "' ";
    EXPECT_EQ(asksSlow(c.args), c.slow) << shown;
  }
}

struct TailCase {
  std::string tail;
  bool slow;
};

// The show's own test on the text after the program name.
TEST(CommandLine, SlowInTheDosTail) {
  // The two cases with an embedded NUL give their length, 6, because a std::string built from the
  // bare literal would stop at the NUL and never contain what follows it.
  const TailCase cases[] = {
      {"", false},
      {"   ", false},
      {"   slow", true},
      {"\tSLOW", true},
      {"x\rSLOW", false},                  // cut at the carriage return
      {std::string("x\0SLOW", 6), false},  // cut at NUL
      {std::string("SLOW\0x", 6), true},
      {"s l o w", false},
  };
  for (const TailCase& c : cases) EXPECT_EQ(commandLineAsksSlow(c.tail), c.slow) << "'" << c.tail << "'";
}

TEST(CommandLine, PortOptions) {
  // The options come in mixed order, with and without values, and the one leftover word stands
  // last, so an option that took too many or too few arguments would disturb the checks below.
  Options o = parseCommandLine({"--headless", "--fullscreen", "--scale", "3", "--data", "dir", "--device", "2",
                                "--record", "out.mkv", "--trace", "slow"});
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.dataDir, "dir");
  // The device is kept as the character '2', not the number 2.
  EXPECT_EQ(o.device, '2');
  EXPECT_EQ(o.record, "out.mkv");
  EXPECT_TRUE(o.trace);
  EXPECT_FALSE(o.help);
  EXPECT_EQ(o.showCommandLine, "slow");
}

TEST(CommandLine, RecordingQualitySizeAndFrameRate) {
  struct Case {
    std::vector<std::string> args;
    RecordQuality quality;
    RecordSize size;
    RecordFrameRate rate;
    // Cases that leave out the fifth value expect the picture alone; only those that record or
    // dump together with --study name another view.
    RecordView view = RecordView::Picture;
  };
  // An explicit size or rate wins over the one a quality implies, in either order: "--size
  // 1280x800 --quality archive" stays at Blocks, although archive alone gives Native. With --study
  // in a capture, 3840x2160 gives StudyUhd, while 1080p still gives Hd.
  const Case cases[] = {
      {{}, RecordQuality::High, RecordSize::Blocks, RecordFrameRate::Show},
      // share and web are made for the screens of phones and browsers
      // unless told otherwise.
      {{"--quality", "share"}, RecordQuality::Share, RecordSize::Blocks, RecordFrameRate::Sixty},
      {{"--quality", "web"}, RecordQuality::Web, RecordSize::Blocks, RecordFrameRate::Sixty},
      {{"--quality", "web", "--size", "1080p", "--fps", "50"},
       RecordQuality::Web,
       RecordSize::Hd,
       RecordFrameRate::Fifty},
      {{"--quality", "share", "--fps", "70", "--size", "1600x1200"},
       RecordQuality::Share,
       RecordSize::Standard,
       RecordFrameRate::Show},
      {{"--size", "2160p"}, RecordQuality::High, RecordSize::Uhd, RecordFrameRate::Show},
      {{"--fps", "60"}, RecordQuality::High, RecordSize::Blocks, RecordFrameRate::Sixty},
      {{"--size", "1280x800", "--quality", "archive"},
       RecordQuality::Archive,
       RecordSize::Blocks,
       RecordFrameRate::Show},
      {{"--fps", "50", "--size", "1080p"}, RecordQuality::High, RecordSize::Hd, RecordFrameRate::Fifty},
      // An archive is kept at the picture's own size unless told otherwise.
      {{"--quality", "archive"}, RecordQuality::Archive, RecordSize::Native, RecordFrameRate::Show},
      {{"--quality", "archive", "--size", "1600x1200", "--fps", "60"},
       RecordQuality::Archive,
       RecordSize::Standard,
       RecordFrameRate::Sixty},
      {{"--size", "native", "--quality", "high"}, RecordQuality::High, RecordSize::Native, RecordFrameRate::Show},
      // A capture with the study view has a 16:9 size of its own.
      {{"--record", "s.mp4", "--study", "--quality", "share"},
       RecordQuality::Share,
       RecordSize::StudyHd,
       RecordFrameRate::Sixty,
       RecordView::WithStudy},
      {{"--headless", "--dump", "d", "--study", "--quality", "archive"},
       RecordQuality::Archive,
       RecordSize::StudyHd,
       RecordFrameRate::Show,
       RecordView::WithStudy},
      {{"--record", "s.mkv", "--study", "--size", "1080p"},
       RecordQuality::High,
       RecordSize::Hd,
       RecordFrameRate::Show,
       RecordView::WithStudy},
      {{"--size", "3840x2160", "--study", "--record", "s.mkv"},
       RecordQuality::High,
       RecordSize::StudyUhd,
       RecordFrameRate::Show,
       RecordView::WithStudy},
      // The window's study view leaves a recording's settings alone.
      {{"--study"}, RecordQuality::High, RecordSize::Blocks, RecordFrameRate::Show},
  };
  for (const Case& c : cases) {
    const Options o = parseCommandLine(c.args);
    // PrintToString is needed because a vector of strings has no stream operator of its own.
    EXPECT_EQ(o.recording.quality, c.quality) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.recording.size, c.size) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.recording.frameRate, c.rate) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.recording.view, c.view) << ::testing::PrintToString(c.args);
  }
  // The rate must be one of the listed words: "70.0863" is refused even though "70" is accepted.
  for (const char* rate : {"30", "70.0863", "", "sixty"}) {
    try {
      parseCommandLine({"--fps", rate});
      // ADD_FAILURE does not leave the test, so the remaining rates are still tried after one is
      // wrongly accepted.
      ADD_FAILURE() << "--fps '" << rate << "' was taken";
    } catch (const CommandLineError& error) {
      EXPECT_EQ(error.message, std::string("bad value for --fps: '") + rate + "' (70, 60 or 50)");
    }
  }
}

TEST(CommandLine, HowTheWindowPresentsAndWhoScales) {
  struct Case {
    std::vector<std::string> args;
    PresentMode present;
    // The last case repeats --renderer to pin that the later value replaces the earlier one, card
    // then auto giving Auto.
    WindowRenderer renderer;
  } const cases[] = {
      {{}, PresentMode::Auto, WindowRenderer::Auto},
      {{"--present", "vsync"}, PresentMode::Vsync, WindowRenderer::Auto},
      {{"--present", "free", "--renderer", "card"}, PresentMode::Free, WindowRenderer::Card},
      {{"--renderer", "software", "--present", "auto"}, PresentMode::Auto, WindowRenderer::Software},
      {{"--renderer", "card", "--renderer", "auto"}, PresentMode::Auto, WindowRenderer::Auto},
  };
  for (const Case& c : cases) {
    const Options o = parseCommandLine(c.args);
    EXPECT_EQ(o.present, c.present) << ::testing::PrintToString(c.args);
    EXPECT_EQ(o.renderer, c.renderer) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(parseCommandLine({"-h"}).help);
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  EXPECT_TRUE(parseCommandLine({"--version"}).version);
  EXPECT_FALSE(parseCommandLine({"-h"}).version);
  // -h is consumed as an option despite its single dash, so it must not reach the show's text.
  EXPECT_EQ(parseCommandLine({"-h"}).showCommandLine, "");
}

TEST(CommandLine, SingleDashWordsBelongToTheShow) {
  EXPECT_EQ(parseCommandLine({"-x", "/y"}).showCommandLine, "-x /y");
}

struct NoteCase {
  std::vector<std::string> args;
  std::string showCommandLine;
  std::vector<std::string> notes;
};

// An option written with one dash stays the show's word, with a note.
TEST(CommandLine, SingleDashOptionsAreTheShowsWithANote) {
  // A note appears only when the word matches a real option with one dash missing: "-trace" gets
  // one, "-slow" and "-x" do not. The value after "-record" also stays with the show, since no
  // option consumed it.
  const NoteCase cases[] = {
      {{"-headless"}, "-headless", {"'-headless' is passed to the show; the option is --headless"}},
      {{"-record", "x.mkv"}, "-record x.mkv", {"'-record' is passed to the show; the option is --record"}},
      {{"-slow", "-trace", "--fullscreen"}, "-slow -trace", {"'-trace' is passed to the show; the option is --trace"}},
      {{"-x", "-", "-h"}, "-x -", {}},
      {{"--headless", "slow"}, "slow", {}},
  };
  for (const NoteCase& c : cases) {
    const Options o = parseCommandLine(c.args);
    EXPECT_EQ(o.showCommandLine, c.showCommandLine) << c.args[0];
    EXPECT_EQ(o.notes, c.notes) << c.args[0];
  }
}

TEST(CommandLine, Rejected) {
  // An unknown word with two dashes is an error rather than the show's, so "--slow" fails where
  // "-slow" passes through. The other cases cover missing values, numbers out of range or with
  // trailing letters, and names in the wrong case, such as "1600X1200" and "Card".
  const std::vector<std::vector<std::string>> cases = {
      {"--slow"},
      {"--bogus"},
      {"--data"},
      {"--scale"},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--scale", "2x"},
      {"--device", "12"},
      {"--device", ""},
      {"--frames", "9-3"},
      {"--quality", "best"},
      {"--quality"},
      {"--size", "4k"},
      {"--size", "1600X1200"},
      {"--record", "show.avi"},
      {"--record", "mkv"},
      {"--present", "adaptive"},
      {"--present"},
      {"--renderer", "gpu"},
      {"--renderer", "Card"},
  };
  for (const auto& args : cases) {
    // The size check guards args[1], which the cases with a lone option do not have.
    EXPECT_THROW(parseCommandLine(args), CommandLineError) << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

TEST(CommandLine, ErrorNamesTheOption) {
  try {
    parseCommandLine({"--bogus"});
    FAIL() << "no error";
  } catch (const CommandLineError& error) {
    // Only the presence of the option's name is checked, so the message can be reworded freely.
    EXPECT_NE(error.message.find("--bogus"), std::string::npos) << error.message;
  }
}

TEST(CommandLine, UsageAndHelpMentionTheOptions) {
  EXPECT_TRUE(usageLine().starts_with("usage: vantrel"));
  // The list mixes options with some of their values, so a value dropped from the help text is
  // noticed too.
  for (const char* option : {"--help", "--version", "--data", "--headless", "--fullscreen", "--scale", "--quality",
                             "--size", "archive", "share", "2160p", "native"})
    EXPECT_NE(helpText().find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace vantrel
