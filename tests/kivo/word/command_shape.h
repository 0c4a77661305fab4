// A recorded command in a compact form for tables of expected shapes:
// "189/2 stmt F276? F279?", "33138/2 text(11) L0 L10", "168/2 stmt F1='Mark' F152=1".
#pragma once

#include "kivo/word/recording_dispatcher.h"

#include <string>
#include <vector>

namespace kivo_test {

std::string commandShape(const RecordedCommand &call);
std::vector<std::string> commandShapes(const std::vector<RecordedCommand> &calls);

} // namespace kivo_test
