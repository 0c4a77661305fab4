// Source: the base of the commands that make objects available to a region (OPEN, REPEAT and
// LIMIT). It holds the kind letter, the name later commands refer to and the objects' class,
// and reads and writes the head all their stored forms begin with.
#pragma once

#include "kivo/command/stored_form_tags.h"
#include "kivo/command/stored_form_text.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/foundation/qx/qx_stack.h"

#include <optional>

class SourceBinding;

// Cuts "domain:class:" off the front of the text and finds the class. A missing ':' gives
// status 35 with the tag of the field it should close; a failed lookup the lookup's status.
bool decodeClassFields(KivoStatus &status, KivoString &text, KivoClass &found, FormTag domainTag,
                       FormTag classTag);
bool decodeClassFields(KivoStatus &status, StoredFormText &text, KivoClass &found,
                       FormTag domainTag, FormTag classTag);
// "domain:class:" of the class.
KivoString encodeClassFields(const KivoClass &objectClass);
// The generator's bindings of the enclosing commands, innermost (item 0) on top.
using KivoBindingStack = QX_TUnboundedStack<SourceBinding>;

class Source {
public:
  virtual Source *clone() const = 0;
  virtual ~Source();
  // Kind, name and class are all present.
  virtual bool isValid() const;
  virtual char getKind() const;
  // Empty when absent.
  virtual KivoString getName() const;
  // The undefined class when absent.
  virtual KivoClass getClass() const;
  virtual void setKind(char letter);
  virtual void setName(const KivoString &text);
  virtual void setClass(const KivoClass &objectClass);
  virtual KivoString encode(KivoStatus &status) const = 0;
  virtual QX_TUnboundedSequence<KivoObject>
  evaluate(KivoStatus &status, const KivoBindingStack &bindings, int sortFlag) = 0;

  // Equal when both are valid with equal kinds, names (byte for byte) and the same class.
  bool operator==(const Source &other) const;
  bool operator!=(const Source &other) const { return !(*this == other); }

  // "kind:name:domain:class:".
  KivoString encodeHead(KivoStatus &status) const;

protected:
  Source() = default;
  Source(char kind, const KivoString &name, const KivoClass &objectClass);
  // Reads the head "kind:name:domain:class:" off the front of the text. The name is kept from
  // the moment it is read; the class only when it is found.
  Source(KivoStatus &status, char kind, KivoString &text);
  // The same for a source whose kind is set; without `kindWritten` the head begins at the name
  // (a nested REPEAT's text).
  void decodeHead(KivoStatus &status, StoredFormText &text, bool kindWritten);
  Source(const Source &other) = default;
  Source &operator=(const Source &other) = default;

private:
  char kind = 0;
  std::optional<KivoString> name;
  std::optional<KivoClass> objectClass;
};
