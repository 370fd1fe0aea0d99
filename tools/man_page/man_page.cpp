// SPDX-License-Identifier: GPL-2.0-or-later
#include "man_page/man_page.h"

#include <cctype>

#include "program/help_text.h"
#include "program/option_table.h"

namespace vantrel {
namespace {

// Text for roff: backslashes escaped, dashes as minus signs (so options
// can be searched and copied), each sentence on a line of its own (as
// roff wants, to space sentences), and no line starting with a dot or a
// quote, which would read as a request.
bool endsSentence(const std::string& text, size_t space) {
  return space >= 2 && text[space - 1] == '.' && text[space - 2] != '.' && space + 1 < text.size() &&
         std::isupper(static_cast<unsigned char>(text[space + 1]));
}

std::string roff(const std::string& text) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    lineStart = false;
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == ' ' && endsSentence(text, i)) {
      out += '\n';
      lineStart = true;
    } else {
      out += c;
    }
  }
  return out;
}

std::string sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text + ".";
}

std::string optionHeading(const OptionSpec& option) {
  std::string text = option.shortName ? "\\fB" + roff(option.shortName) + "\\fR, " : "";
  text += "\\fB" + roff(option.name) + "\\fR";
  if (option.valueName) text += " \\fI" + roff(option.valueName) + "\\fR";
  return text;
}

const char* const kPreamble = R"(.SH NAME
vantrel \- a five\-scene VGA show in step with its music
.SH SYNOPSIS
.B vantrel
[\fIOPTION\fR]... [\fBSLOW\fR]
.SH DESCRIPTION
.B vantrel
plays a show of five scenes of full\-screen 320x200, 256\-colour effects that
move in step with a tracker module.
It opens with a title on a text screen; a menu then asks how the music should
play (see
.BR "SOUND OUTPUTS" ).
After that the show runs by itself for about five and a half minutes and ends
with a short closing text.
Every phase of every scene ends when the music reaches a given order or row,
so the picture follows the song, not a clock.
.PP
Words of the command line that are not options belong to the show.
The show looks for the letters
.B SLOW
in a row anywhere in them, in either case, and then does extra work on its
picture frames.
A word that is an option written with a single dash, such as
.BR \-headless ,
is such a word too; the program says so on standard error.
.SH PHOTOSENSITIVITY WARNING
The show contains a fast white strobe at the end of its first scene and
rapid changes of colour.
Before the show starts, the window says so in one line for four seconds
(a key ends it early);
.B \-\-no\-warning
leaves it out.
With
.B \-\-gentle
the window and
.B \-\-record
hold the picture wherever it would flash more than three times in a second;
the show itself is not changed.
)";

const char* const kClosing = R"(.SH FILES
.TP
.IR Vantrel.000 " ... " Vantrel.009
The ten data files of the show: pictures, the menu palette, the pack of sound
outputs and the music module.
Names match without regard to case.
Without
.B \-\-data
they are looked for in this order, and the first folder that holds any of them
is used:
the folder of the program itself;
.I ../share/vantrel
beside that folder (as after an install, for example
.IR /usr/share/vantrel );
then
.I vantrel
under each folder of
.BR $XDG_DATA_DIRS ,
or of
.I /usr/local/share:/usr/share
when it is not set.
A missing file ends the show with one line that names it and the folders
that were searched.
.TP
.I Vantrel.nfo
The info file the closing text asks the viewer to read: what the show is,
its scenes, outputs and keys, and this warning.
It lies beside the data files;
.B \-\-info
shows it.
.TP
.I vantrel\-NNNN.png
Screenshots (F12), written into the current folder; an existing file is never
overwritten.
.SH ENVIRONMENT
.TP
.B XDG_DATA_DIRS
Folders searched for
.I vantrel/
and its data files, as above.
.TP
.BR SDL_VIDEODRIVER ", " SDL_AUDIODRIVER
Choose the window system and the sound system, as for any SDL program.
.SH EXIT STATUS
.TP
.B 0
The show ended: it played to its end, Esc was pressed, or the window was
closed.
.TP
.B 1
The show could not go on: a data file is missing or unreadable, the sound
output was declined in the menu or does not work, no window could be opened,
or a recording or frame dump could not be written.
.TP
.B 2
The command line is wrong: an unknown option or a bad value.
.TP
.BR 129 ", " 130 ", " 143
A signal stopped a headless run or a recording: 128 plus the signal's number,
for SIGHUP, SIGINT (Ctrl+C) and SIGTERM.
A partial video is removed.
In a window these signals close the window, with status 0.
They are caught from the program's first moment, the strobe warning
included.
A signal that is ignored when the program starts stays ignored, as
.BR nohup (1)
and a shell's background jobs ask: under
.B nohup vantrel \-\-record show.mkv &
a closed terminal does not end the recording.
.SH EXAMPLES
.TP
.B vantrel
Play the show in a window.
.TP
.B vantrel \-\-fullscreen slow
Play it fullscreen, in the show's slow mode.
.TP
.B vantrel \-\-record show.mkv \-\-device 2
Render the whole show into a video with the crisp sound output.
.SH SEE ALSO
.BR ffmpeg (1)
)";

}  // namespace

std::string manPage(const std::string& version) {
  std::string page = ".\\\" Made from the program's option tables; do not edit.\n";
  page += ".TH VANTREL 6 \"\" \"vantrel " + roff(version) + "\" \"Games Manual\"\n";
  page += kPreamble;
  page += ".SH OPTIONS\n";
  for (const OptionSpec& option : optionTable()) {
    page += ".TP\n" + optionHeading(option) + "\n" + roff(sentence(option.summary)) + "\n";
    if (*option.details) page += roff(option.details) + "\n";
  }
  page +=
      ".SH SOUND OUTPUTS\n"
      "The menu key, or the value of\n.BR \\-\\-device ,\n"
      "chooses one of the six outputs of the data set that comes with the program:\n";
  for (const OutputHelp& output : outputTable())
    page += ".TP\n.B " + std::string(1, output.key) + "\n" + roff(output.name) + "\n";
  page += ".PP\nAny other key declines, and the show ends with status 1.\n";
  page += ".SH KEYS\n";
  for (const KeyHelp& key : keyTable()) page += ".TP\n.B " + roff(key.keys) + "\n" + roff(sentence(key.action)) + "\n";
  page += ".PP\nClosing the window, or Ctrl+C, stops the show at once.\n";
  page += kClosing;
  return page;
}

}  // namespace vantrel
