// Actions that only record the parser's calls, one "name text" line per call, so that tests
// can compare what the parser did with what the grammar asks for.
#pragma once

#include "kivo/domain/ext/domain_extension_actions.h"

#include <string>
#include <vector>

namespace kivo_test {

// Keeps no parser state and checks nothing: calls are appended in the order they arrive, so a
// wrong order shows up as a different list.
class RecordingActions : public KivoDomainExtensionActions {
public:
  // Not emptied between parses; a recorder used twice holds both runs.
  std::vector<std::string> calls;

// The method name is also turned into the recorded word, so the two cannot drift apart:
// add_criteria called with "x" records "add_criteria x". Since the methods are marked override, a
// name or signature that the base class lacks fails to compile.
#define KIVO_RECORD_TEXT(name)                                                                     \
  void name(const KivoString &text) override { calls.push_back(#name " " + text.str()); }
// For actions without an argument; the line is the bare name with no trailing space.
#define KIVO_RECORD(name)                                                                          \
  void name() override { calls.push_back(#name); }
  KIVO_RECORD_TEXT(make_subclass)
  KIVO_RECORD_TEXT(add_subclass_name)
  KIVO_RECORD_TEXT(add_class_name)
  KIVO_RECORD_TEXT(add_criteria)
  KIVO_RECORD_TEXT(add_script_name)
  KIVO_RECORD_TEXT(add_script_arg)
  KIVO_RECORD_TEXT(add_remove_attr)
  KIVO_RECORD_TEXT(add_remove_reln)
  KIVO_RECORD(finish_subclass)
  KIVO_RECORD_TEXT(begin_existing_class)
  KIVO_RECORD_TEXT(set_existing_class_name)
  KIVO_RECORD(begin_unary_reln)
  KIVO_RECORD(begin_nary_reln)
  KIVO_RECORD_TEXT(enter_reln_name)
  KIVO_RECORD_TEXT(enter_reln_target)
  KIVO_RECORD_TEXT(enter_reln_variable)
  KIVO_RECORD_TEXT(enter_reln_text)
  KIVO_RECORD(add_reln)
  KIVO_RECORD(begin_script_attr)
  KIVO_RECORD_TEXT(enter_attr_name)
  KIVO_RECORD_TEXT(enter_attr_command)
  KIVO_RECORD_TEXT(add_attr_arg)
  KIVO_RECORD(add_script_attr)
  KIVO_RECORD(begin_source)
  KIVO_RECORD_TEXT(enter_source_variable)
  KIVO_RECORD(begin_keyword)
  KIVO_RECORD_TEXT(enter_keyword_name)
  KIVO_RECORD_TEXT(enter_keyword_text)
  KIVO_RECORD_TEXT(enter_keyword_end)
  KIVO_RECORD(add_keyword)
  KIVO_RECORD(add_source)
  KIVO_RECORD(apply_existing_class)
#undef KIVO_RECORD
#undef KIVO_RECORD_TEXT

  void reportDomainExtensionError(const KivoString &message, int line) override {
    calls.push_back("reportDomainExtensionError " + message.str() + " " + std::to_string(line));
  }
};

} // namespace kivo_test
