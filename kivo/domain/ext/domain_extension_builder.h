// The builder of the domain extension file: it collects what the parser reads into records and
// hands each finished block to the applier. The first failure is kept and stops every later
// operation; a syntax error replaces it.
#pragma once

#include "kivo/domain/ext/domain_extension_actions.h"
#include "kivo/domain/ext/domain_extension_records.h"
#include "kivo/foundation/kivo_status.h"

#include <memory>

// Makes the definitions of finished blocks take effect in the domains. The builder has split the
// qualified class name and applied the domain filter before it calls.
class KivoDomainExtensionApplier {
public:
  virtual ~KivoDomainExtensionApplier() = default;
  virtual void applySubclassDefinition(KivoStatus &status, const KivoSubclassDefinition &definition,
                                       const KivoString &domainName,
                                       const KivoString &className) = 0;
  virtual void applyClassExtension(KivoStatus &status, const KivoClassExtension &extension,
                                   const KivoString &domainName, const KivoString &className) = 0;
};

class KivoDomainExtensionBuilder : public KivoDomainExtensionActions {
public:
  // An empty filter applies the blocks of every domain.
  KivoDomainExtensionBuilder(const KivoString &domainFilter, KivoDomainExtensionApplier &applier);

  const KivoStatus &getStatus() const { return status_; }

  void make_subclass(const KivoString &text) override;
  void add_subclass_name(const KivoString &text) override;
  void add_class_name(const KivoString &text) override;
  void add_criteria(const KivoString &text) override;
  void add_script_name(const KivoString &text) override;
  void add_script_arg(const KivoString &text) override;
  void add_remove_attr(const KivoString &text) override;
  void add_remove_reln(const KivoString &text) override;
  void finish_subclass() override;

  void begin_existing_class(const KivoString &text) override;
  void set_existing_class_name(const KivoString &text) override;
  void begin_unary_reln() override;
  void begin_nary_reln() override;
  void enter_reln_name(const KivoString &text) override;
  void enter_reln_target(const KivoString &text) override;
  void enter_reln_variable(const KivoString &text) override;
  void enter_reln_text(const KivoString &text) override;
  void add_reln() override;
  void begin_script_attr() override;
  void enter_attr_name(const KivoString &text) override;
  void enter_attr_command(const KivoString &text) override;
  void add_attr_arg(const KivoString &text) override;
  void add_script_attr() override;
  void begin_source() override;
  void enter_source_variable(const KivoString &text) override;
  void begin_keyword() override;
  void enter_keyword_name(const KivoString &text) override;
  void enter_keyword_text(const KivoString &text) override;
  void enter_keyword_end(const KivoString &text) override;
  void add_keyword() override;
  void add_source() override;
  void apply_existing_class() override;

  void reportDomainExtensionError(const KivoString &message, int line) override;

private:
  // The record under construction; null when there is none or a failure stopped the builder.
  template <class Record> Record *open(const std::unique_ptr<Record> &record) const {
    return status_.isOk() ? record.get() : nullptr;
  }
  // Starts a fresh record, unless a failure stopped the builder.
  template <class Record> Record *start(std::unique_ptr<Record> &record) {
    if (status_.isOk())
      record = std::make_unique<Record>();
    return open(record);
  }
  // The domain and class of a block's qualified name; false when the name is malformed (a
  // failure) or the block belongs to a domain the filter leaves out (no failure).
  bool selectBlock(const KivoString &qualifiedName, KivoString &domainName, KivoString &className);

  std::unique_ptr<KivoSubclassDefinition> subclass_;
  std::unique_ptr<KivoClassExtension> extension_;
  std::unique_ptr<KivoRelationshipDefinition> relationship_;
  std::unique_ptr<KivoScriptAttributeDefinition> scriptAttribute_;
  std::unique_ptr<KivoKeywordSource> keywordSource_;
  std::unique_ptr<KivoKeywordDefinition> keyword_;
  KivoStatus status_;
  KivoString domainFilter_;
  KivoDomainExtensionApplier &applier_;
};
