// Work done in a forked child that answers in text: what it does to its memory, its limits or its
// address space stays there, and a child that dies or hangs past its alarm cannot take the test
// with it.
#pragma once

#include <functional>
#include <string>

namespace kivo_test {

struct ChildAnswer {
  bool finished = false; // the child ran `work` to its end and exited with status 0
  std::string text;      // what `work` returned, as far as the child wrote it
};

// Runs `work` in a child and returns its answer.
ChildAnswer answerOfChild(const std::function<std::string()> &work);

} // namespace kivo_test
