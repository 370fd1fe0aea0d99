// SPDX-License-Identifier: GPL-2.0-or-later
#include "program/command_line.h"

#include <algorithm>

#include "program/option_table.h"

namespace vantrel {

Options parseCommandLine(const std::vector<std::string>& args) {
  Options options;
  std::string showWords;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (const OptionSpec* option = findOption(word)) {
      if (!option->valueName) {
        option->apply(options, {});
        continue;
      }
      if (i + 1 >= args.size()) throw CommandLineError{word + " needs a value"};
      option->apply(options, args[++i]);
      continue;
    }
    if (word.starts_with("--")) throw CommandLineError{"unknown option " + word};
    // The show's rule takes every other word, so one written with a single
    // dash stays the show's; the note says how the option is written.
    if (word.size() > 2 && word[0] == '-' && findOption("-" + word))
      options.notes.push_back("'" + word + "' is passed to the show; the option is -" + word);
    if (!showWords.empty()) showWords += ' ';
    showWords += word;
  }
  // --frames alone sets a last retrace to dump.
  if (options.dumpLast >= 0 && options.dumpDir.empty()) throw CommandLineError{"--frames needs --dump"};
  if (options.force && options.record.empty()) throw CommandLineError{"--force needs --record"};
  if (!options.recordingSizeGiven) options.recording.size = defaultSizeOf(options.recording.quality);
  if (!options.recordingFrameRateGiven) options.recording.frameRate = defaultFrameRateOf(options.recording.quality);
  // A capture with the study view draws the panels beside the picture, at
  // the size made for it unless another is asked for.
  if (options.study && (!options.record.empty() || !options.dumpDir.empty())) {
    options.recording.view = RecordView::WithStudy;
    if (!options.recordingSizeGiven) options.recording.size = RecordSize::StudyHd;
  }
  options.showCommandLine = showWords;
  return options;
}

bool commandLineAsksSlow(const std::string& dosTail) {
  std::string text = dosTail.substr(std::min(dosTail.find_first_not_of(' '), dosTail.size()));
  text = text.substr(0, text.find_first_of(std::string("\r\0", 2)));
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text.find("SLOW") != std::string::npos;
}

}  // namespace vantrel
