// The calls the extension-file parser makes as it recognises each construct, in grammar order.
// The builder that turns them into domain definitions implements it; tests record the calls.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Each call that takes a text receives the text of the token read last.
class KivoDomainExtensionActions {
public:
  virtual ~KivoDomainExtensionActions() = default;

  // Class blocks: a new subclass of a file-system class.
  virtual void make_subclass(const KivoString &text) = 0;
  virtual void add_subclass_name(const KivoString &text) = 0;
  virtual void add_class_name(const KivoString &text) = 0;
  virtual void add_criteria(const KivoString &text) = 0;
  virtual void add_script_name(const KivoString &text) = 0;
  virtual void add_script_arg(const KivoString &text) = 0;
  virtual void add_remove_attr(const KivoString &text) = 0;
  virtual void add_remove_reln(const KivoString &text) = 0;
  virtual void finish_subclass() = 0;

  // Existing-class blocks: members added to a class of any domain.
  virtual void begin_existing_class(const KivoString &text) = 0;
  virtual void set_existing_class_name(const KivoString &text) = 0;
  virtual void begin_unary_reln() = 0;
  virtual void begin_nary_reln() = 0;
  virtual void enter_reln_name(const KivoString &text) = 0;
  virtual void enter_reln_target(const KivoString &text) = 0;
  virtual void enter_reln_variable(const KivoString &text) = 0;
  virtual void enter_reln_text(const KivoString &text) = 0;
  virtual void add_reln() = 0;
  virtual void begin_script_attr() = 0;
  virtual void enter_attr_name(const KivoString &text) = 0;
  virtual void enter_attr_command(const KivoString &text) = 0;
  virtual void add_attr_arg(const KivoString &text) = 0;
  virtual void add_script_attr() = 0;
  virtual void begin_source() = 0;
  virtual void enter_source_variable(const KivoString &text) = 0;
  virtual void begin_keyword() = 0;
  virtual void enter_keyword_name(const KivoString &text) = 0;
  virtual void enter_keyword_text(const KivoString &text) = 0;
  // Receives the optional second string, or the text of the line end or comment that follows
  // the first one when there is none.
  virtual void enter_keyword_end(const KivoString &text) = 0;
  virtual void add_keyword() = 0;
  virtual void add_source() = 0;
  virtual void apply_existing_class() = 0;

  // The parser's error sink: a syntax error with the line it was found on.
  virtual void reportDomainExtensionError(const KivoString &message, int line) = 0;
};
