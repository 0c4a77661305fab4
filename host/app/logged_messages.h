// The warnings and messages one run wrote to the add-in's log, told to the person afterwards:
// start-up sends the process's standard error into the log file, so a warning written there
// (a record without the field asked for, a domain that failed) is otherwise seen by nobody.
#pragma once

#include "host/app/person_streams.h"

#include <string>
#include <sys/types.h>

namespace host::app {

class LoggedMessages {
public:
  // Marks where the log stands now; call after the add-in's start-up opened it.
  LoggedMessages();
  // Tells how many lines the run wrote to the log as a warning or message ("*** ..."), with the
  // log's path and the first few lines, on the person's standard error.
  void tell(PersonStreams &person) const;

private:
  std::string path_;
  off_t start_ = 0;
};

} // namespace host::app
