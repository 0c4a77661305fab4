// Which interpreter runs a command and how: "KivoComSpec" names a program that is given the
// command text; otherwise "ComSpec" (default /bin/sh -c) with the options its kind expects.
#pragma once

#include <string>
#include <vector>

struct KivoCommandInterpreter {
  std::string program;
  // The options as one text, for the command line shown in messages, and as words.
  std::string optionsText;
  std::vector<std::string> options;
  // A failed command replaces its output by the failure marker.
  bool writesFailureMarker = false;
  // One final line feed is dropped from the output.
  bool trimsLastLineFeed = false;
};

KivoCommandInterpreter chooseCommandInterpreter();
