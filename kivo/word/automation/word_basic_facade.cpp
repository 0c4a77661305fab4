/*
 * Calls WordBasic members by name: callWordBasic takes the WordBasic object from the application,
 * looks up the name's id and invokes it, and the public functions differ in the name, call kind
 * and result type they pass.
 */
#include "kivo/word/automation/word_basic_facade.h"

#include "host/com/dispatch_driver.h"
#include "host/com/dispatch_exception.h"
#include "kivo/word/automation/automation_support.h"

#include <initializer_list>

using namespace kivo_automation;

namespace {

constexpr LCID kUserDefaultLocale = 0x0400;

// The id of the name as WordBasic gives it; its status is not looked at, an unknown name
// fails at the call.
DISPID idOf(IDispatch *wordBasic, const char16_t *name) {
  // GetIDsOfNames takes a non-const pointer to the name, so it gets a writable copy.
  std::u16string text(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  wordBasic->GetIDsOfNames(IID_NULL, names, 1, kUserDefaultLocale, &id);
  return id;
}

Variant callWordBasic(const char16_t *name, WORD flags, VARTYPE resultType,
                      std::initializer_list<Variant> arguments) {
  DispatchDriver wordBasic(wordGet(application(), &Application::get_WordBasic).detach());
  // An id belongs to the object that gave it, so lookup and call go to the same one.
  return wordBasic.InvokeHelper(idOf(wordBasic.object(), name), flags, resultType, arguments);
}

void statement(const char16_t *name, std::initializer_list<Variant> arguments) {
  callWordBasic(name, DISPATCH_METHOD, VT_EMPTY, arguments);
}

} // namespace

void wordBasicEditGoto(const KivoString &target) {
  statement(u"WW7_EditGoto", {textVariant(target)});
}

void wordBasicStyle(const KivoString &styleName) {
  // Any failure leads to the second try, not just an unknown style; if Normal fails too, that
  // exception reaches the caller.
  try {
    statement(u"Style", {textVariant(styleName)});
  } catch (...) {
    statement(u"Style", {textVariant("Normal")});
  }
}

KivoString wordBasicStyleName() {
  Variant name = callWordBasic(u"StyleName$", DISPATCH_PROPERTYGET, VT_BSTR, {});
  return variantText(*name.get());
}

int wordBasicAddCommand(short moduleId, const KivoString &name) {
  // By COM convention a null BSTR is an empty string, so the third argument is still typed as
  // text.
  Variant nullText;
  nullText.get()->vt = VT_BSTR;
  nullText.get()->bstrVal = nullptr;
  try {
    statement(u"wdAddCommand", {shortVariant(moduleId), textVariant(name), nullText});
  } catch (const DispatchException &error) {
    return error.wCode();
  }
  return 0;
}
