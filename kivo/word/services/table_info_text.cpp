#include "kivo/word/services/table_info_text.h"

namespace {

constexpr const char *kTailHead = "TABLEINFO:A:";
constexpr int kFlagOffset = 12; // the length of "TABLEINFO:A:"

// The tag field: what stands between the flag's ':' and the next ':' after the first
// "TABLEINFO:A:"; empty when the text has no such head.
KivoString tagField(const KivoString &text) {
  int head = text.find(kTailHead);
  if (head < 0) {
    return KivoString();
  }
  int flagEnd = text.find(':', head + kFlagOffset);
  if (flagEnd < 0) {
    return KivoString();
  }
  int tagEnd = text.find(':', flagEnd + 1);
  KivoString tag = text;
  tag.keepCount(flagEnd + 1, (tagEnd < 0 ? text.length() : tagEnd) - flagEnd - 1);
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

bool isTableInfoFlagSet(KivoString text) {
  int head = text.find(tableInfoTag().str());
  return head >= 0 && head + kFlagOffset < text.length() && text.charAt(head + kFlagOffset) == '1';
}
