// The refusals of a document name on the command line, told before the engine is asked to read
// it: each answers true after a one-line reason on the person's standard error.
#pragma once

#include "host/app/person_streams.h"

#include <string>

namespace host::app {

// A name that is no readable file: missing, or a folder.
bool refuseUnreadable(PersonStreams &person, const std::string &path);
// A name that can be no document, existing or new: a folder, or a file in a folder that is not
// there. A name no file has yet is fit: it starts a new document.
bool refuseUnfit(PersonStreams &person, const std::string &path);

} // namespace host::app
