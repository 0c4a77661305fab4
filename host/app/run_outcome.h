// What a run of the add-in left behind that its one-line result must follow: a box that told a
// failure, and whether a document's file was written by the run or is older.
#pragma once

#include "host/word/automation/word_engine.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace host::app {

// The text of the first box shown since `boxesBefore` that told of a failure: one that asks
// nothing (its only button is OK) and is not a mere notice. Empty when none was shown.
[[nodiscard]] std::string failureBoxSince(std::size_t boxesBefore);

// The text of the add-in's warning, shown since `boxesBefore`, that a run stopped short of its
// report's end (cancelled or failed), or was cancelled before its save, and left the report
// unsaved; empty when none was shown.
[[nodiscard]] std::string stoppedRunBoxSince(std::size_t boxesBefore);

// True when the document holds no unsaved change and its file was written at `start` or later.
[[nodiscard]] bool writtenSince(const host::word::automation::OpenDocument &document,
                                std::filesystem::file_time_type start);

} // namespace host::app
