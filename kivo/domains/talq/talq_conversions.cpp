/*
 * Translates between the COM objects of the data-source layer and the program's own texts, classes
 * and argument values. For a locator text, newLocator creates a locator from the class's artifact
 * type, fillLocatorArguments sets its arguments, and locatorText reads the result.
 * makeTALQConstructorArguments goes the other way, from an artifact's identity locator to a list
 * of values. Failed calls leave through checkTALQ as raised errors, so a function that changes a
 * locator can end with only some of its arguments set.
 */
#include "kivo/domains/talq/talq_conversions.h"

#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/platform/path_names.h"

#include "host/com/variant_date.h"

#include <cctype>
#include <cstdio>
#include <string>

using namespace host::com;
using namespace host::talq;

namespace {

KivoString formatted(const char *format, double value) {
  // The longest "%f" text of a double has 317 characters (sign, 309 digits, point, six decimals),
  // so it fits. 2.5 becomes "2.500000".
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value);
  return KivoString(buffer);
}

KivoString dateDisplayText(DATE date) {
  static constexpr const char *days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
  SYSTEMTIME time{};
  // A date outside the range that the system call can convert gives an empty text, not an error.
  if (VariantTimeToSystemTime(date, &time) == 0)
    return {};
  char buffer[64];
  // SYSTEMTIME counts weekdays from Sunday as 0, which fixes the order of the table; the remainder
  // keeps the index inside its seven entries.
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u %s", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond, days[time.wDayOfWeek % 7]);
  return KivoString(buffer);
}

template <class Item, class Collection> ComPtr<Item> itemAt(Collection *collection, LONG index) {
  return talqItem<Item>(collection, index);
}

template <class Collection> LONG countOf(Collection *collection) { return talqCount(collection); }

template <class I> KivoString nameOf(I *object) { return talqName(object); }

ComPtr<TALQLocatorArguments> argumentsOf(TALQLocator *locator) {
  ComPtr<TALQLocatorArguments> arguments;
  checkTALQ(locator->get_Arguments(arguments.put()), locator);
  return arguments;
}

KivoString typeNameOf(TALQLocatorArgument *argument) {
  Bstr name;
  checkTALQ(argument->get_TypeName(name.put()), argument);
  return bstrToKivoString(name.get());
}

LONG kindOf(TALQLocatorArgument *argument) {
  LONG kind = 0;
  checkTALQ(argument->get_Kind(&kind), argument);
  return kind;
}

void setValue(TALQLocatorArgument *argument, const Variant &value) {
  checkTALQ(argument->put_Value(value), argument);
}

void setText(TALQLocatorArgument *argument, const KivoString &text) {
  setValue(argument, Variant(kivoStringToBstr(text)));
}

bool hasLoginArgument(TALQLocator *locator) {
  const ComPtr<TALQLocatorArguments> arguments = argumentsOf(locator);
  const LONG count = countOf(arguments.get());
  for (LONG i = 0; i < count; ++i) {
    const LONG kind = kindOf(itemAt<TALQLocatorArgument>(arguments.get(), i).get());
    // One of the two is enough: a locator that asks for a password but no user name counts as
    // well.
    if (kind == kUserNameArgument || kind == kPasswordArgument)
      return true;
  }
  return false;
}

bool isPasswordName(const KivoString &name) {
  static constexpr std::string_view password = "password";
  const std::string &text = name.str();
  if (text.size() != password.size())
    return false;
  // The constant is in lower case, so only the argument's name needs folding. The cast matters
  // because tolower is undefined for negative char values.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != password[i])
      return false;
  return true;
}

} // namespace

KivoString variantToText(const VARIANT &value, int &dateFlag, KivoString &dateText) {
  dateFlag = 0;
  // The switch compares the whole type code, so arrays, by-reference values, VT_EMPTY and VT_NULL
  // end in the default branch as an empty text. dateText is written for dates only; callers must
  // look at dateFlag before they use it.
  switch (value.vt) {
  case VT_I2:
    return KivoString(std::to_string(value.iVal));
  case VT_I4:
    return KivoString(std::to_string(value.lVal));
  case VT_R4:
    return formatted("%f", static_cast<double>(value.fltVal));
  case VT_R8:
    return formatted("%f", value.dblVal);
  case VT_DATE: {
    Variant text;
    // The returned text is the system's own conversion of the date, while dateText gets the fixed
    // layout. The flag is set after the conversion, so it stays 0 when that raises.
    checkResult(VariantChangeType(text.get(), &value, 0, VT_BSTR));
    dateFlag = 1;
    dateText = dateDisplayText(value.date);
    return bstrToKivoString(text.bstrVal);
  }
  case VT_BSTR:
    return bstrToKivoString(value.bstrVal);
  case VT_BOOL:
    // VARIANT_TRUE is -1, so the test is for nonzero and not for 1.
    return KivoString(value.boolVal != 0 ? "True" : "False");
  case VT_UI1:
    // A byte is passed on as one character, not as decimal digits like the other integers.
    return KivoString(static_cast<char>(value.bVal));
  default:
    return {};
  }
}

ComPtr<TALQArtifactType> artifactTypeOf(const KivoClass &objectClass) {
  if (objectClass.isNull())
    return nullptr;
  // attach takes over the reference that getArtifactType hands out, so it is released when this
  // pointer goes; as then asks for the typed interface.
  const ComPtr<IDispatch> type = ComPtr<IDispatch>::attach(objectClass.getArtifactType());
  return type.as<TALQArtifactType>();
}

KivoString nameOfArtifactType(TALQArtifactType *type) { return nameOf(type); }

void makeTALQConstructorArguments(TALQArtifact *artifact, const KivoClass &objectClass,
                                  KivoArgumentValues &list) {
  ComPtr<TALQLocator> locator;
  checkTALQ(artifact->GetLocator(kIdentityLocator, locator.put()), artifact);
  const ComPtr<TALQLocatorArguments> arguments = argumentsOf(locator.get());
  const LONG count = countOf(arguments.get());
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<TALQLocatorArgument> argument = itemAt<TALQLocatorArgument>(arguments.get(), i);
    const KivoString name = nameOf(argument.get());
    VARIANT_BOOL key = VARIANT_FALSE;
    checkTALQ(argument->get_IsKey(&key), argument.get());
    // Arguments that are not part of the key are left out, so the list holds only what identifies
    // the artifact.
    if (key == VARIANT_FALSE)
      continue;
    Variant value;
    checkTALQ(argument->get_Value(value.put()), argument.get());
    int dateFlag = 0;
    KivoString dateText;
    const KivoString text = variantToText(value, dateFlag, dateText);
    KivoStatus status;
    // The owner class is looked up in the object's own domain under the argument's type name. When
    // either lookup fails the loop ends, and the values appended so far stay in the list, so
    // callers can receive a shortened one.
    const KivoDomain domain(objectClass.getDomain().getName(), status);
    if (!status.isOk())
      return;
    const KivoClass owner(domain, typeNameOf(argument.get()), status);
    if (!status.isOk())
      return;
    // Whatever type the value had, it is passed on as a STRING attribute with the text from
    // variantToText; the separate date text is dropped.
    list.Append(KivoAttributeValue(KivoAttribute(name, STRING, owner), text));
  }
}

void fillLocatorArguments(TALQLocator *locator, const KivoArgumentValues &list,
                          const KivoString &folder, const KivoString &userName,
                          const KivoString &password) {
  ComPtr<TALQLocatorSource> source;
  checkTALQ(locator->get_Source(source.put()), locator);
  const KivoString sourceName = nameOf(source.get());
  const bool isWord = sourceName == KivoString("Word");
  const bool isFennmark = sourceName == KivoString("Fennmark");

  const ComPtr<TALQLocatorArguments> arguments = argumentsOf(locator);
  const LONG count = countOf(arguments.get());
  // The values follow the order of the locator's arguments: each search starts after the
  // argument that took the value before it.
  LONG searchFrom = 0;
  for (std::uint32_t i = 0; i < list.Length(); ++i) {
    const KivoAttributeValue &value = list[i];
    const KivoAttribute attribute = value.getAttribute();
    KivoString text = value.getText();
    // File names are made absolute against the document's folder; with an empty folder they go in
    // as given.
    if (!folder.isEmpty() && attribute.isFileName())
      text = absolutePath(folder, text);
    // With two arguments of the same type and name at 0 and 1, the first value takes 0 and the
    // second starts at 1, so it cannot overwrite the first. A value without a match is skipped and
    // leaves searchFrom as it was. For the arguments A, B a list in the order B, A places only B,
    // because the search for A starts at 2.
    for (LONG at = searchFrom; at < count; ++at) {
      const ComPtr<TALQLocatorArgument> argument = itemAt<TALQLocatorArgument>(arguments.get(), at);
      if (typeNameOf(argument.get()) == attribute.getClass().getName() &&
          nameOf(argument.get()) == attribute.getName()) {
        setText(argument.get(), text);
        searchFrom = at + 1;
        break;
      }
    }
  }

  // This pass has to follow the one above, since it gives defaults to arguments that are still
  // empty. The fixed settings and a nonempty user name or password replace what the list put
  // there.
  for (LONG at = 0; at < count; ++at) {
    const ComPtr<TALQLocatorArgument> argument = itemAt<TALQLocatorArgument>(arguments.get(), at);
    const KivoString typeName = typeNameOf(argument.get());
    const KivoString name = nameOf(argument.get());
    const LONG kind = kindOf(argument.get());
    if (isWord && typeName == KivoString("Document") && name == KivoString("Format")) {
      setValue(argument.get(), Variant(u"Clipboard"));
    } else if (isFennmark && typeName == KivoString("FMDatabase") &&
               name == KivoString("MinimizeSpace")) {
      setValue(argument.get(), Variant(fennmarkGetExtraFields()));
    } else if (kind == kUserNameArgument && !userName.isEmpty()) {
      setText(argument.get(), userName);
    } else if (kind == kPasswordArgument && !password.isEmpty()) {
      setText(argument.get(), password);
    } else {
      // A login argument also comes here when the caller gave no text for it, and so keeps its
      // value or gets its default.
      Variant current;
      checkTALQ(argument->get_Value(current.put()), argument.get());
      if (current.vt == VT_EMPTY) {
        Variant fallback;
        checkTALQ(argument->get_DefaultValue(fallback.put()), argument.get());
        setValue(argument.get(), fallback);
      }
    }
  }
}

ComPtr<TALQLocator> newLocator(const KivoClass &objectClass, int locatorMode) {
  const ComPtr<TALQArtifactType> type = artifactTypeOf(objectClass);
  if (!type)
    raiseComError(E_POINTER);
  ComPtr<TALQLocator> locator;
  checkTALQ(type->NewLocator(locatorMode, locator.put()), type.get());
  return locator;
}

KivoString locatorText(TALQLocator *locator, int locatorMode) {
  Bstr text;
  checkTALQ(locator->GetText(locatorMode, text.put()), locator);
  return bstrToKivoString(text.get());
}

KivoString makeLocatorText(const KivoClass &objectClass, const KivoArgumentValues &arguments,
                           int locatorMode, const KivoString &folder, const KivoString &userName,
                           const KivoString &password) {
  // The same mode creates the locator and reads its text.
  const ComPtr<TALQLocator> locator = newLocator(objectClass, locatorMode);
  fillLocatorArguments(locator.get(), arguments, folder, userName, password);
  return locatorText(locator.get(), locatorMode);
}

ComPtr<TALQLocator> loginLocator(TALQLocator *locator) {
  if (locator == nullptr)
    raiseComError(E_POINTER);
  ComPtr<TALQLocator> current(locator);
  for (;;) {
    ComPtr<TALQLocator> parent;
    checkTALQ(current->get_Parent(parent.put()), current.get());
    // The climb ends at the root or at the first parent without a login argument. The starting
    // locator itself is not tested, so it is the answer whenever its direct parent has none.
    if (!parent || !hasLoginArgument(parent.get()))
      return current;
    current = std::move(parent);
  }
}

KivoString credentialKey(TALQLocator *locator, int locatorMode) {
  // Locators that climb to the same login locator share one key, so a login remembered for one of
  // them serves the others.
  return locatorText(loginLocator(locator).get(), locatorMode);
}

void maskPasswordArguments(TALQLocator *locator) {
  const ComPtr<TALQLocatorArguments> arguments = argumentsOf(locator);
  const LONG count = countOf(arguments.get());
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<TALQLocatorArgument> argument = itemAt<TALQLocatorArgument>(arguments.get(), i);
    // The choice goes by name, not by argument kind as in fillLocatorArguments. The locator is
    // changed in place, so it can no longer be used to log in; an empty password becomes "****"
    // too.
    if (isPasswordName(nameOf(argument.get())))
      setValue(argument.get(), Variant(u"****"));
  }
}

ComPtr<TALQArtifact> topContainerOf(TALQArtifact *artifact) {
  if (artifact == nullptr)
    raiseComError(E_POINTER);
  ComPtr<TALQArtifact> current(artifact);
  for (;;) {
    ComPtr<TALQArtifact> parent;
    checkTALQ(current->get_Parent(parent.put()), current.get());
    if (!parent)
      return current;
    current = std::move(parent);
  }
}

bool fennmarkGetExtraFields() {
  // The static is set on the first call, so a later change of the setting has no effect in the
  // running process. The answer is inverted against the setting's name: "false" gives true, which
  // fillLocatorArguments stores in MinimizeSpace, and any other text gives false.
  static const bool minimize = [] {
    std::string value = KivoConfigVariable("FennmarkGetExtraFields").getValue().str();
    for (char &c : value)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value == "false";
  }();
  return minimize;
}

void findRelationshipFilter(TALQArtifact *artifact, const KivoString &name,
                            ComPtr<TALQFilter> &filter) {
  ComPtr<TALQArtifactType> type;
  checkTALQ(artifact->get_ArtifactType(type.put()), artifact);
  ComPtr<TALQRelationshipMembers> members;
  checkTALQ(type->GetRelationshipMembers(0, members.put()), type.get());
  const LONG count = countOf(members.get());
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<TALQRelationshipMember> member = itemAt<TALQRelationshipMember>(members.get(), i);
    if (nameOf(member.get()) == name) {
      // The filter is fetched into a local first, so the caller's pointer keeps its old value if
      // the call raises. The first relationship with the name wins.
      ComPtr<TALQFilter> found;
      checkTALQ(member->get_Filter(found.put()), member.get());
      filter = found;
      return;
    }
  }
}
