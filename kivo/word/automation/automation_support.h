// What every automation operation shares: the way from the application object to the active
// objects, text and variant conversions, and the guard that turns a failure into a neutral
// value.
#pragma once

#include "host/com/variant.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word/interfaces/word_object_model.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/automation/word_connection.h"

#include <exception>
#include <string>
#include <utility>

namespace kivo_automation {

using namespace host::com;
using namespace host::word::automation;

// Raise E_POINTER when not connected or when Word has no such object.
const ComPtr<Application> &application();
ComPtr<Selection> selection();
ComPtr<Document> activeDocument();
ComPtr<Window> activeWindow();
ComPtr<View> activeView();
ComPtr<Options> wordOptions();

Bstr toBstr(const KivoString &text);
KivoString fromWord(const std::u16string &text);
// The text of a variant: a text as it is, anything else converted; empty when it cannot be.
KivoString variantText(const VARIANT &value);

inline VARIANT_BOOL wordBool(long flag) { return flag != 0 ? VARIANT_TRUE : VARIANT_FALSE; }
inline Variant longVariant(long value) { return Variant(static_cast<LONG>(value)); }
inline Variant shortVariant(long value) { return Variant(static_cast<SHORT>(value)); }
inline Variant textVariant(const KivoString &text) { return Variant(toBstr(text)); }

// Runs the step; any exception gives the neutral value instead.
template <class Step, class Value> Value guarded(Step &&step, Value neutral) {
  try {
    return step();
  } catch (...) {
    return neutral;
  }
}

// A collection's Count, 0 when Word fails to give it.
template <class Collection> LONG guardedCount(const ComPtr<Collection> &collection) {
  return guarded([&] { return wordGet(collection, &Collection::get_Count); }, LONG{0});
}

// Selection.Start := start, then Selection.End := end.
void selectBounds(long start, long end);

} // namespace kivo_automation

namespace kivo_automation {

// ActiveDocument.Range(start, end), the positions as 4-byte integer variants.
ComPtr<Range> documentRange(const ComPtr<Document> &document, long start, long end);

// Runs the restore step when the scope ends, also when an error leaves it.
template <class Restore> class OnExit {
public:
  explicit OnExit(Restore restore) : restore_(std::move(restore)) {}
  OnExit(const OnExit &) = delete;
  OnExit &operator=(const OnExit &) = delete;
  ~OnExit() noexcept(false) {
    if (std::uncaught_exceptions() > exceptions_) {
      try {
        restore_();
      } catch (...) {
        // The error already on its way is the one to report.
      }
    } else {
      restore_();
    }
  }

private:
  Restore restore_;
  int exceptions_ = std::uncaught_exceptions();
};

} // namespace kivo_automation

namespace kivo_automation {

// Names compared as Word users expect: letter case does not matter.
bool sameName(const KivoString &a, const KivoString &b);
// The first of Word's windows whose caption is the name (letter case aside); null when none is.
ComPtr<Window> windowWithCaption(const KivoString &caption);
// Makes the window the active one unless it already is.
void activateWindow(const ComPtr<Window> &window);

} // namespace kivo_automation

namespace kivo_automation {

// A boolean variant holding the value as given (Word reads any nonzero value as true).
Variant boolVariantHolding(long value);
// The document's attached template; E_NOINTERFACE when it is not a Template object.
ComPtr<Template> attachedTemplateOf(const ComPtr<Document> &document);

} // namespace kivo_automation
