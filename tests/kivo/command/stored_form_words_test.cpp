// The words a person reads for a stored form's failures: every declared tag, at every code the
// command model fails with, reads as what is wrong and how it is written, the tag kept at the end.
#include "kivo/command/stored_form_words.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace {

class StoredFormWords : public ShippedResources {};

// Whether the text is one of the words told without their tag.
bool isToldWithoutTag(const std::string &text) {
  return std::ranges::any_of(kWordsWithoutTag,
                             [&](KivoMessageId id) { return loadResourceString(id) == text; });
}

// A new tag or code lands with words: each tag is walked at each code, bare and with words of its
// own, and each is told as a sentence of its declared message, never as the tag alone.
TEST_F(StoredFormWords, EveryTagAtEveryCodeReadsAsWordsWithTheTagAtTheEnd) {
  for (std::size_t index = 0; index < std::size(kFormTagTexts); ++index) {
    const FormTag tag = static_cast<FormTag>(index);
    const std::string text(tagText(tag));
    SCOPED_TRACE(text);
    for (const CodeWords &code : kCodeWords) {
      const std::string read = readableStatusMessage(failureStatus(code.code, tag)).str();
      EXPECT_EQ(read.ends_with(" (" + text + ")."), !isToldWithoutTag(read))
          << code.code << ": " << read;
      // A sentence of what is wrong and how to write it comes before the tag.
      EXPECT_GT(read.size(), text.size() + 60) << code.code << ": " << read;
      EXPECT_EQ(read.find('%'), std::string::npos) << code.code << ": " << read;
    }
    EXPECT_EQ(readableStatusMessage(failureStatus(kWrongKindCode, tag, "What is wrong.")).str(),
              "What is wrong (" + text + ").");
  }
  // Other messages are told as they stand.
  const KivoStatus worded(kMalformedFormCode, kMsgCommandHeadIncomplete);
  EXPECT_EQ(readableStatusMessage(worded), worded.getMessage());
}

// Each declared message says what is wrong and how to write it in one sentence that ends with
// the tag, and is short enough to be read whole (a longer one is cut at 255 bytes).
TEST_F(StoredFormWords, EachDeclaredMessageEndsWithItsTagAndIsReadWhole) {
  std::set<KivoMessageId> declared;
  for (const CodeWords &code : kCodeWords)
    declared.insert(code.words);
  std::set<std::pair<int, FormTag>> pairs;
  for (const TagWords &own : kTagWords) {
    declared.insert(own.words);
    EXPECT_TRUE(pairs.insert({own.code, own.tag}).second)
        << "words twice for " << tagText(own.tag) << " at " << own.code;
  }
  for (const KivoMessageId id : declared) {
    const std::string text = loadResourceString(id);
    const bool withoutTag = std::ranges::find(kWordsWithoutTag, id) != std::end(kWordsWithoutTag);
    EXPECT_EQ(text.ends_with(" (%1)."), !withoutTag) << id << ": " << text;
    EXPECT_EQ(text.find('%') == std::string::npos, withoutTag) << id << ": " << text;
    EXPECT_LT(text.size(), 255u) << id << ": " << text;
  }
}

} // namespace
