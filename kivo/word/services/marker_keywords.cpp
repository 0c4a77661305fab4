/*
 * Ties marker types 0 to 5 to their texts through one table, read in both directions. Lookups by
 * type check the range before indexing and answer with a fixed error text otherwise, so a bad type
 * never reaches the array. Of the two readers of a comment mark, parseMarkerReference needs only a
 * three-letter code, while hasKeywordInitials demands a whole keyword.
 */
#include "kivo/word/services/marker_keywords.h"

#include <array>
#include <string_view>

namespace {

struct MarkerTypeNames {
  std::string_view start;
  std::string_view end;
  std::string_view code;
  std::string_view className;
};

// Indexed by marker type 0-5.
constexpr std::array<MarkerTypeNames, 6> kTypeNames = {{
    {"OPEN", "", "OPE", "Connector"},
    {"DISPLAY", "ENDDISP", "DIS", "Field"},
    {"REPEAT", "ENDREP", "REP", "Replicator"},
    {"MASTER", "ENDMAST", "MAS", "MasterSection"},
    {"LIMIT", "ENDLIM", "LIM", "Stipulator"},
    {"LINK", "ENDLINK", "LIN", "Link"},
}};

bool isCommandType(int type) { return type >= kMarkerOpen && type <= kMarkerLink; }

const KivoString &typeNotFound() {
  static const KivoString text("Error: Marker type not found");
  return text;
}

// The initials of a mark: between the bracket and the comment number.
std::string_view initialsOf(std::string_view mark) {
  if (!mark.empty() && mark.front() == '[') {
    mark.remove_prefix(1);
  }
  if (!mark.empty() && mark.back() == ']') {
    mark.remove_suffix(1);
  }
  // Digits go only after the bracket is off, as they stand before it: "[ENDREP12]" becomes
  // "ENDREP12" and then "ENDREP".
  while (!mark.empty() && mark.back() >= '0' && mark.back() <= '9') {
    mark.remove_suffix(1);
  }
  return mark;
}

// One KivoString per command type, built on first use from one column of the table.
using TypeTexts = std::array<KivoString, kTypeNames.size()>;

// The member pointer picks the column, so one loop serves the start, end and class name texts;
// index i stays the marker type.
TypeTexts textsOf(std::string_view MarkerTypeNames::*column) {
  TypeTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = KivoString(kTypeNames[i].*column);
  }
  return texts;
}

} // namespace

const KivoString &markerStartKeyword(int type) {
  static const TypeTexts keywords = textsOf(&MarkerTypeNames::start);
  return isCommandType(type) ? keywords[static_cast<std::size_t>(type)] : typeNotFound();
}

const KivoString &markerEndKeyword(int type) {
  static const TypeTexts keywords = textsOf(&MarkerTypeNames::end);
  // The range starts at DISPLAY because OPEN's end column is empty, and an empty keyword would be
  // returned in place of the error text.
  return type >= kMarkerDisplay && type <= kMarkerLink ? keywords[static_cast<std::size_t>(type)]
                                                       : typeNotFound();
}

const KivoString &markerTypeClassName(int type) {
  static const TypeTexts names = textsOf(&MarkerTypeNames::className);
  static const KivoString unknown("<UNKNOWN MARKER TYPE>");
  static const KivoString invalid("<INVALID MARKER TYPE>");
  if (isCommandType(type)) {
    return names[static_cast<std::size_t>(type)];
  }
  return type == kMarkerUnknown ? unknown : invalid;
}

int markerTypeFromClassName(const KivoString &name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (name.str() == kTypeNames[i].className) {
      return static_cast<int>(i);
    }
  }
  return kMarkerUnknown;
}

KivoMarkerReference parseMarkerReference(const KivoString &referenceText) {
  std::string_view rest = referenceText.str();
  KivoMarkerReference result{kMarkerUnknown, 0};
  // "[ENDREP12]" loses four characters, leaving "REP12]" and the code "REP", type 2 with endFlag
  // 1; "[REPEAT12]" loses only the bracket and gives type 2 with endFlag 0.
  if (rest.starts_with("[END")) {
    result.endFlag = 1;
    rest.remove_prefix(4);
  } else if (!rest.empty()) {
    rest.remove_prefix(1);
  }
  // A whole code only: a mark cut short is no marker.
  if (rest.size() < 3) {
    // The END flag found above survives here: "[END1]" leaves "1]", so the result is type 7 with
    // endFlag 1.
    return result;
  }
  const std::string_view code = rest.substr(0, 3);
  for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
    if (code == kTypeNames[i].code) {
      result.type = static_cast<int>(i);
    }
  }
  return result;
}

bool hasKeywordInitials(const KivoString &referenceText) {
  const std::string_view initials = initialsOf(referenceText.str());
  for (const MarkerTypeNames &names : kTypeNames) {
    // Without the test for an empty end keyword, a mark with no initials, such as "[12]", would
    // match OPEN's empty column.
    if (initials == names.start || (!names.end.empty() && initials == names.end)) {
      return true;
    }
  }
  return false;
}
