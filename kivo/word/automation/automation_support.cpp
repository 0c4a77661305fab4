/*
 * Resolves the objects the facades work on and converts values on their way to and from Word.
 * Every path to a Word object that is not passed in starts at application(), which raises
 * E_POINTER while wordApplication is empty, so callers need no connection check of their own. Text
 * goes out as a BSTR and comes back from UTF-16 into the code page that KivoString holds.
 */
#include "kivo/word/automation/automation_support.h"

#include "kivo/foundation/com_text.h"
#include "kivo/foundation/text_utilities.h"

namespace kivo_automation {

// Returns the shared pointer itself by reference, not a copy, so the caller sees any later change
// of wordApplication.
const ComPtr<Application> &application() {
  if (!wordApplication) {
    raiseComError(E_POINTER);
  }
  return wordApplication;
}

ComPtr<Selection> selection() { return wordGet(application(), &Application::get_Selection); }

ComPtr<Document> activeDocument() {
  return wordGet(application(), &Application::get_ActiveDocument);
}

ComPtr<Window> activeWindow() { return wordGet(application(), &Application::get_ActiveWindow); }

ComPtr<View> activeView() { return wordGet(activeWindow(), &Window::get_View); }

ComPtr<Options> wordOptions() { return wordGet(application(), &Application::get_Options); }

Bstr toBstr(const KivoString &text) { return kivoStringToBstr(text); }

KivoString fromWord(const std::u16string &text) { return KivoString(codePageFromUtf16(text)); }

KivoString variantText(const VARIANT &value) {
  Variant text;
  // Converts into a variant of its own, which leaves the caller's value untouched.
  if (FAILED(VariantChangeType(text.get(), &value, 0, VT_BSTR))) {
    return KivoString();
  }
  return bstrToKivoString(text.get()->bstrVal);
}

void selectBounds(long start, long end) {
  ComPtr<Selection> current = selection();
  // Word pulls the other end along when the two would cross. From 10-20 to 50-60, Start makes it
  // 50-50 and End then widens it to 50-60; an end before start leaves the selection collapsed at
  // end.
  wordCall(current, &Selection::put_Start, static_cast<LONG>(start));
  wordCall(current, &Selection::put_End, static_cast<LONG>(end));
}

} // namespace kivo_automation

namespace kivo_automation {

ComPtr<Range> documentRange(const ComPtr<Document> &document, long start, long end) {
  Variant from = longVariant(start);
  Variant to = longVariant(end);
  return wordGet(document, &Document::Range, from.get(), to.get());
}

} // namespace kivo_automation

namespace kivo_automation {

bool sameName(const KivoString &a, const KivoString &b) { return toUpper(a) == toUpper(b); }

ComPtr<Window> windowWithCaption(const KivoString &caption) {
  ComPtr<Windows> windows = wordGet(application(), &Application::get_Windows);
  const LONG count = guardedCount(windows);
  // Generation looks windows up several times per value: the name is folded once, not once
  // per window.
  const KivoString wanted = toUpper(caption);
  // Word's collections count from 1. If the count could not be read it is 0, and the result is
  // null as if no window matched.
  for (LONG i = 1; i <= count; ++i) {
    Variant position = longVariant(i);
    ComPtr<Window> window = wordGet(windows, &Windows::Item, position.get());
    if (toUpper(fromWord(wordGet(window, &Window::get_Caption))) == wanted)
      return window;
  }
  return ComPtr<Window>();
}

void activateWindow(const ComPtr<Window> &window) {
  if (wordGet(window, &Window::get_Active) == VARIANT_FALSE)
    wordCall(window, &Window::Activate);
}

} // namespace kivo_automation

namespace kivo_automation {

Variant boolVariantHolding(long value) {
  // The constructor sets the boolean type; the value is then overwritten, so that 1 stays 1
  // instead of becoming -1.
  Variant flag(false);
  flag.get()->boolVal = static_cast<VARIANT_BOOL>(value);
  return flag;
}

ComPtr<Template> attachedTemplateOf(const ComPtr<Document> &document) {
  Variant holder = wordGet(document, &Document::get_AttachedTemplate);
  ComPtr<Template> found;
  // The type is tested first because pdispVal shares its storage with the variant's other values.
  // Anything but a live object leaves found empty and ends in E_NOINTERFACE below.
  if (holder.get()->vt == VT_DISPATCH && holder.get()->pdispVal != nullptr) {
    checkResult(ComPtr<IDispatch>(holder.get()->pdispVal).queryInterface(found));
  }
  if (!found) {
    raiseComError(E_NOINTERFACE);
  }
  return found;
}

} // namespace kivo_automation
