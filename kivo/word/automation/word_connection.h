// The connection to the running Word: the program-wide reference to its application object,
// taken from the running-object table, that every automation operation starts from.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/word_object_model.h"

// Null until connectToWord succeeds; owns one reference, released once at exit.
extern host::com::ComPtr<host::word::automation::Application> wordApplication;

// 1 when connected (Word is then made visible); 0 when Word is not running or does not give its
// application interface. Raises the COM error when Word cannot be made visible.
int connectToWord();
// An owned reference, null when not connected.
[[nodiscard]] host::com::ComPtr<host::word::automation::Application> getWordApplication();
