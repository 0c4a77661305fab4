#include "kivo/word/services/table_info_text.h"

namespace {

constexpr const char *kTailHead = "TABLEINFO:A:";
constexpr int kFlagOffset = 12; // the length of "TABLEINFO:A:"

// Where the tag field stands: between the flag's ':' and the next ':' (or the text's end) after
// the first "TABLEINFO:A:"; false when the text has no such head.
bool tagFieldBounds(const KivoString &text, int &start, int &end) {
  const int head = text.find(kTailHead);
  const int flagEnd = head < 0 ? -1 : text.find(':', head + kFlagOffset);
  if (flagEnd < 0) {
    return false;
  }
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
  if (result.isEmpty() || result.charAt(result.length() - 1) != ':') {
    result += ':';
  }
  result += kTailHead;
  result += twoRows != 0 ? "1:" : "0:";
  return result;
}

bool hasTableInfoMarker(KivoString text) { return text.find(tableInfoTag().str()) >= 0; }

bool hasTableMarker(KivoString text) { return tagField(text) == tableTag(); }

bool hasRowMarker(KivoString text) { return tagField(text) == rowTag(); }

KivoString withTableKind(const KivoString &text, const KivoString &kindWord) {
  int start = 0;
  int end = 0;
  if (!tagFieldBounds(text, start, end)) {
    return text;
  }
  std::string replaced = text.str();
  replaced.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start),
                   kindWord.str());
  return KivoString(std::move(replaced));
}

bool isTableInfoFlagSet(KivoString text) {
  int head = text.find(tableInfoTag().str());
  return head >= 0 && head + kFlagOffset < text.length() && text.charAt(head + kFlagOffset) == '1';
}
