// The common handler of the add-in's commands: a status thrown shows its message and code,
// anything else the generic failure, with what went wrong written to the log; nothing thrown
// reaches Word, and the command answers 0.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/message_boxes.h"

#include <exception>
#include <iostream>

template <class Body> short runCommand(Body body) {
  try {
    return body();
  } catch (const KivoStatus &status) {
    const KivoStatus shown = status;
    shown.display();
  } catch (const std::exception &error) {
    std::cerr << "*** The command failed: " << error.what() << std::endl;
    showMessage(kMsgGenericFailure, 0, -1);
  } catch (...) {
    showMessage(kMsgGenericFailure, 0, -1);
  }
  return 0;
}
