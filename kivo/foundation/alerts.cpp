/*
 * Shows alert boxes owned by one process-wide window and loads string resources, raising an alert
 * when one is missing. That alert uses literal text and the overload that loads nothing, so a
 * missing string cannot lead to endless recursion.
 */
#include "kivo/foundation/alerts.h"

#include "host/ui/message_box.h"
#include "host/win32/string_resources.h"
#include "kivo/foundation/messages.h"

#include <atomic>
#include <optional>

namespace {

using namespace host::ui;

// Counts the terminating null, so a longer string is cut to 255 characters.
constexpr int alertBufferSize = 256;

// Zero until setWordWindowHandle is called, and boxes shown before then have no owner. Being
// atomic, it can be set and read from different threads.
std::atomic<HWND> wordWindow{0};

int showAlert(const KivoString &text, unsigned type, std::optional<UINT> id) {
  MessageBeep(MB_ICONHAND);
  return MessageBox(wordWindow.load(), text.str(), "Kivo Alert", type, id);
}

} // namespace

host::win32::HWND wordWindowHandle() { return wordWindow.load(); }

void setWordWindowHandle(host::win32::HWND window) { wordWindow.store(window); }

int alertMessage(const KivoString &text, unsigned type) {
  return showAlert(text, type, std::nullopt);
}

int alertMessage(KivoMessageId id, unsigned type) {
  char buffer[alertBufferSize];
  int length = loadStringBuffer(id, buffer, alertBufferSize);
  return showAlert(KivoString(std::string_view(buffer, static_cast<std::size_t>(length))), type,
                   id);
}

int loadStringBuffer(KivoMessageId id, char *buffer, int bufferSize,
                     host::win32::HINSTANCE module) {
  int length = host::win32::LoadString(module != nullptr ? module : kivoResourceModule(), id,
                                       buffer, bufferSize);
  if (length == 0)
    alertMessage("String resource ID not found (HINSTANCE may be bad)!", MB_ICONERROR | MB_OK);
  return length;
}

// A missing string gives an empty result after the alert.
KivoString loadStringChecked(KivoMessageId id, host::win32::HINSTANCE module) {
  char buffer[alertBufferSize];
  int length = host::win32::LoadString(module != nullptr ? module : kivoResourceModule(), id,
                                       buffer, alertBufferSize);
  if (length == 0) {
    alertMessage("String resource ID not found!", MB_ICONERROR | MB_OK);
    return KivoString();
  }
  return KivoString(std::string_view(buffer, static_cast<std::size_t>(length)));
}
