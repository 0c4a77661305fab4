// Helpers of the object-model tests: optional arguments, texts, the error a call raises, and a
// small real picture.
#pragma once

#include "host/com/bstr.h"
#include "host/com/variant.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word/interfaces/word_object_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kivo_test {

using namespace host::word::automation;

// An omitted optional argument.
inline Variant missing() { return Variant::missing(); }

// The COM error the call raises; a failure of the test when it raises none.
template <class Call> ComError comErrorOf(Call call) {
  try {
    call();
  } catch (const ComError &error) {
    return error;
  }
  ADD_FAILURE() << "no COM error raised";
  return ComError(S_OK);
}

inline Variant number(LONG value) { return Variant(value); }
inline Variant text(std::u16string_view value) { return Variant(value); }

// A 1 x 1 PNG, enough for the picture's header to be read.
inline void writePng(const std::filesystem::path &file) {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
      0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char *>(png), sizeof png);
}

// A new empty document, made active.
inline ComPtr<Document> addDocument(const ComPtr<Application> &word) {
  Variant none = missing();
  auto documents = wordGet(word, &Application::get_Documents);
  return wordGet(documents, &Documents::Add, &none, &none, &none, &none);
}

inline ComPtr<Range> rangeOf(const ComPtr<Document> &document, LONG start, LONG end) {
  Variant from = number(start);
  Variant to = number(end);
  return wordGet(document, &Document::Range, &from, &to);
}

} // namespace kivo_test
