// The envelope that holds any Source command, and the bindings through which the generator
// gives enclosing commands' current objects to the commands and operands inside their regions.
#pragma once

#include "kivo/command/source.h"

#include <memory>

class GeneralSource : public Source {
public:
  // Holds a clone of the command.
  explicit GeneralSource(const Source &command);
  GeneralSource(const GeneralSource &other);
  GeneralSource &operator=(const GeneralSource &other);
  ~GeneralSource() override;

  // Null only for an envelope without command, which answers as an empty Source does and
  // refuses encode and evaluate with status 39.
  const Source *getCommand() const { return command.get(); }

  Source *clone() const override;
  bool isValid() const override;
  char getKind() const override;
  KivoString getName() const override;
  KivoClass getClass() const override;
  void setKind(char letter) override;
  void setName(const KivoString &text) override;
  void setClass(const KivoClass &objectClass) override;
  KivoString encode(KivoStatus &status) const override;
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &bindings,
                                             int sortFlag) override;

private:
  std::unique_ptr<Source> command;
};

class SourceBinding {
public:
  SourceBinding() = default;
  SourceBinding(const GeneralSource &source, const KivoObject &object);
  SourceBinding(const SourceBinding &other);
  SourceBinding &operator=(const SourceBinding &other);
  ~SourceBinding();

  // Null for an empty binding.
  const GeneralSource *getSource() const { return source.get(); }
  const KivoObject &getObject() const { return object; }
  void setObject(const KivoObject &value) { object = value; }

  bool operator==(const SourceBinding &other) const;

private:
  std::unique_ptr<GeneralSource> source;
  KivoObject object;
};

// The topmost binding whose command has the name, byte for byte; null when none has.
const SourceBinding *findBinding(const KivoBindingStack &bindings, const KivoString &name);

// The failure of a command that names `binding` with another class than its command's: a slip
// of the name or of the class written after it, so the status names the name and its class.
[[nodiscard]] KivoStatus wrongBindingClassStatus(const SourceBinding &binding);

// The current object of the binding named `sourceName`, which must be bound by a command of
// `sourceClass` or a subclass of it: status 42 (no such binding), 40 (wrong class) or 63 (the
// binding has no object) and the undefined object otherwise.
KivoObject boundObject(KivoStatus &status, const KivoBindingStack &bindings,
                       const KivoString &sourceName, const KivoClass &sourceClass);
