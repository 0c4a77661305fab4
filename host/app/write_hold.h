// A test holds a save with its work half done, to end kivo there with a signal: with
// KIVO_WRITE_HOLD naming a pipe, the first document kivo saves reads a line from it once its
// temporary file is written whole, before that file takes the document's name. Nothing holds
// without it.
#pragma once

namespace host::app {

void holdWriteFromEnvironment();

} // namespace host::app
