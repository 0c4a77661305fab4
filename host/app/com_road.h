// The COM road into the add-in, as Word takes it at its start: every add-in registered under
// Word's add-in key whose LoadBehavior asks to load it at start-up is created through COM (its
// ProgID is the key's name) and connected through IDTExtensibility2; at the end Word quits and
// disconnects each.
#pragma once

#include "host/com/com_ptr.h"
#include "host/word/interfaces/addin_connection.h"
#include "host/word/interfaces/word_object_model.h"

#include <string>
#include <vector>

namespace host::app {

// Word's add-in key under HKEY_CURRENT_USER.
inline constexpr char kWordAddInsKey[] = "Software\\Microsoft\\Office\\Word\\Addins";

class ComAddIns {
public:
  ComAddIns() = default;
  ComAddIns(const ComAddIns &) = delete;
  ComAddIns &operator=(const ComAddIns &) = delete;

  // Connects the add-ins that load at start-up; false with the reason when none could be.
  [[nodiscard]] bool connect(host::word::automation::Application *application, std::string &error);
  // Tells each connected add-in of the shut-down and disconnects it.
  void disconnect();

private:
  std::vector<host::com::ComPtr<host::word::automation::IDTExtensibility2>> addIns_;
};

// Clicks the control of the active menu bar (its pop-ups walked) whose Tag is the text, or with
// `byCaption` whose caption reads so ('&' and a closing "..." aside): Word fires the button's
// Click to the add-in. False with the reason when no control has it.
[[nodiscard]] bool clickMenuControl(host::word::automation::Application *application,
                                    const std::string &tag, std::string &error,
                                    bool byCaption = false);

} // namespace host::app
