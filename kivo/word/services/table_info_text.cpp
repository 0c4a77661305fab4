/*
 * Works on marker texts as plain strings, by offsets, without calling Word. The head and flag
 * positions come from tableInfoHead and tableInfoFlagStart; tagFieldBounds turns them into the
 * bounds of the tag field, on which the kind tests and withTableKind rest. A text without a record
 * gives false, an empty string or the unchanged text, not an error.
 */
#include "kivo/word/services/table_info_text.h"

namespace {

constexpr const char *kTailHead = "TABLEINFO:A:";

// Where the tag field stands: between the flag's ':' and the next ':' (or the text's end) after
// the record's head; false when the text has no such head.
bool tagFieldBounds(const KivoString &text, int &start, int &end) {
  const int head = tableInfoHead(text);
  // A failed lookup is passed on as -1, so no later search starts from a negative offset.
  const int flag = head < 0 ? -1 : tableInfoFlagStart(text, head);
  const int flagEnd = flag < 0 ? -1 : text.find(':', flag);
  if (flagEnd < 0) {
    return false;
  }
  // In "TABLEINFO:A:1:Table:" the flag's ':' is at 13, so the field runs from 14 up to 19.
  const int tagEnd = text.find(':', flagEnd + 1);
  start = flagEnd + 1;
  end = tagEnd < 0 ? text.length() : tagEnd;
  return true;
}

// The tag field's text; empty when the text has no such head.
KivoString tagField(const KivoString &text) {
  int start = 0;
  int end = 0;
  if (!tagFieldBounds(text, start, end)) {
    return KivoString();
  }
  KivoString tag = text;
  tag.keepCount(start, end - start);
  return tag;
}

} // namespace

KivoString textBeforeTableInfo(const KivoString &text) {
  const int head = tableInfoHead(text);
  return head < 0 ? text : KivoString(text.str().substr(0, static_cast<std::size_t>(head)));
}

KivoString tableInfoOf(const KivoString &text) {
  const int head = tableInfoHead(text);
  return head < 0 ? KivoString() : KivoString(text.str().substr(static_cast<std::size_t>(head)));
}

bool isTableInfoRecorded(const KivoString &text) {
  int start = 0;
  int end = 0;
  // "TABLEINFO:A:1:" is 14 long and its tag field would start at 14, so nothing is recorded; one
  // more character makes it true.
  return tagFieldBounds(text, start, end) && start < text.length();
}

const KivoString &tableInfoTag() {
  static const KivoString tag("TABLEINFO");
  return tag;
}

const KivoString &tableTag() {
  static const KivoString tag("Table");
  return tag;
}

const KivoString &rowTag() {
  static const KivoString tag("Row");
  return tag;
}

KivoString withTableInfoHead(const KivoString &text, int twoRows) {
  KivoString result = text;
  // The empty test comes first because charAt would otherwise be asked for index -1. An empty text
  // gets the leading ':' too.
  if (result.isEmpty() || result.charAt(result.length() - 1) != ':') {
    result += ':';
  }
  result += kTailHead;
  result += twoRows != 0 ? "1:" : "0:";
  return result;
}

bool hasTableInfoMarker(KivoString text) { return tableInfoHead(text) >= 0; }

bool hasTableMarker(KivoString text) { return tagField(text) == tableTag(); }

bool hasRowMarker(KivoString text) { return tagField(text) == rowTag(); }

KivoString withTableKind(const KivoString &text, const KivoString &kindWord) {
  int start = 0;
  int end = 0;
  if (!tagFieldBounds(text, start, end)) {
    return text;
  }
  std::string replaced = text.str();
  // The kind word may differ in length from the old one; later fields shift but keep their
  // content.
  replaced.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                   kindWord.str());
  return KivoString(std::move(replaced));
}

bool isTableInfoFlagSet(KivoString text) {
  const int head = tableInfoHead(text);
  const int flag = head < 0 ? -1 : tableInfoFlagStart(text, head);
  return flag > 0 && flag < text.length() && text.charAt(flag) == '1';
}
