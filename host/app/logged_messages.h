// The warnings and messages one run wrote to the add-in's log, told to the person afterwards:
// start-up sends the process's standard error into the log file, so a warning written there
// (a record without the field asked for, a domain that failed) is otherwise seen by nobody.
#pragma once

#include "host/app/person_streams.h"

#include <string>
#include <vector>

namespace host::app {

class LoggedMessages {
public:
  // Starts counting the lines this process writes.
  LoggedMessages();
  // Tells how many lines the run wrote to the log as a warning or message ("*** ..."), with the
  // log's path and the first few lines, on the person's standard error. Lines written while the
  // log was not open went to the person's own standard error and are not told again. The line
  // names the documents the run was given, so that runs side by side can be told apart; each line
  // after it starts with `label` (a generation's template), and all are written at once.
  void tell(PersonStreams &person, const std::vector<std::string> &documents,
            const std::string &label) const;
};

} // namespace host::app
