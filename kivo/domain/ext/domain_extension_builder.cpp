#include "kivo/domain/ext/domain_extension_builder.h"

#include "kivo/domain/ext/domain_extension_checks.h"
#include "kivo/domain/ext/domain_extension_text.h"

#include <iostream>
#include <string>

namespace {

void trace(const char *label, const KivoString &text = KivoString()) {
  std::cout << label << text << std::endl;
}

} // namespace

KivoDomainExtensionBuilder::KivoDomainExtensionBuilder(const KivoString &domainFilter,
                                                       KivoDomainExtensionApplier &applier)
    : domainFilter_(domainFilter), applier_(applier) {}

// Every operation first asks whether an earlier one failed, and whether the record it fills
// exists: both are what let the parser read on to the end of the file after a failure.

void KivoDomainExtensionBuilder::make_subclass(const KivoString &) {
  if (!status_.isOk())
    return;
  trace("make_subclass");
  subclass_ = std::make_unique<KivoSubclassDefinition>();
}

void KivoDomainExtensionBuilder::add_subclass_name(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_subclass_name", text);
  subclass_->subclassName = text;
}

void KivoDomainExtensionBuilder::add_class_name(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_class_name", text);
  subclass_->baseClass = text;
}

void KivoDomainExtensionBuilder::add_criteria(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_criteria", text);
  subclass_->criteria = stripString(text);
}

void KivoDomainExtensionBuilder::add_script_name(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_script_name", text);
  if (subclass_->scriptName.isEmpty())
    subclass_->scriptName = text;
  else
    std::cerr << text << " is a duplicate constructor " << std::flush;
}

void KivoDomainExtensionBuilder::add_script_arg(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_script_arg", text);
  subclass_->scriptArguments.Insert(text);
}

void KivoDomainExtensionBuilder::add_remove_attr(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_remove_attr", text);
  subclass_->namesToRemove.Insert(stripVariable(text));
}

void KivoDomainExtensionBuilder::add_remove_reln(const KivoString &text) {
  if (!status_.isOk() || !subclass_)
    return;
  trace("add_remove_reln", text);
  subclass_->namesToRemove.Insert(text);
}

bool KivoDomainExtensionBuilder::selectBlock(const KivoString &qualifiedName,
                                             KivoString &domainName, KivoString &className) {
  KivoStatus status;
  if (!splitQualifiedClassName(status, qualifiedName, domainName, className)) {
    status_ = status;
    return false;
  }
  return domainFilter_.isEmpty() || domainName == domainFilter_;
}

void KivoDomainExtensionBuilder::finish_subclass() {
  if (!status_.isOk() || !subclass_)
    return;
  std::unique_ptr<KivoSubclassDefinition> definition = std::move(subclass_);
  KivoString domainName, className;
  if (!selectBlock(definition->baseClass, domainName, className))
    return;
  KivoStatus status;
  applier_.applySubclassDefinition(status, *definition, domainName, className);
  if (!status.isOk())
    status_ = status;
}

void KivoDomainExtensionBuilder::begin_existing_class(const KivoString &) {
  if (!status_.isOk())
    return;
  extension_ = std::make_unique<KivoClassExtension>();
}

void KivoDomainExtensionBuilder::set_existing_class_name(const KivoString &text) {
  if (!status_.isOk() || !extension_)
    return;
  extension_->classText = text;
}

void KivoDomainExtensionBuilder::begin_unary_reln() {
  if (!status_.isOk())
    return;
  relationship_ = std::make_unique<KivoRelationshipDefinition>();
  relationship_->kind = 1;
}

void KivoDomainExtensionBuilder::begin_nary_reln() {
  if (!status_.isOk())
    return;
  relationship_ = std::make_unique<KivoRelationshipDefinition>();
  relationship_->kind = 0;
}

void KivoDomainExtensionBuilder::enter_reln_name(const KivoString &text) {
  if (!status_.isOk() || !relationship_)
    return;
  trace("enter_reln_name :", text);
  relationship_->relationshipName = text;
}

void KivoDomainExtensionBuilder::enter_reln_target(const KivoString &text) {
  if (!status_.isOk() || !relationship_)
    return;
  relationship_->targetClass = text;
}

void KivoDomainExtensionBuilder::enter_reln_variable(const KivoString &text) {
  if (!status_.isOk() || !relationship_)
    return;
  relationship_->sourceVariable = text;
}

void KivoDomainExtensionBuilder::enter_reln_text(const KivoString &text) {
  if (!status_.isOk() || !relationship_)
    return;
  relationship_->pathText = stripString(text);
}

void KivoDomainExtensionBuilder::add_reln() {
  if (!status_.isOk() || !relationship_ || !extension_)
    return;
  extension_->relationships.insert(std::move(relationship_));
}

void KivoDomainExtensionBuilder::begin_script_attr() {
  if (!status_.isOk())
    return;
  scriptAttribute_ = std::make_unique<KivoScriptAttributeDefinition>();
}

void KivoDomainExtensionBuilder::enter_attr_name(const KivoString &text) {
  if (!status_.isOk() || !scriptAttribute_)
    return;
  scriptAttribute_->attributeName = text;
}

void KivoDomainExtensionBuilder::enter_attr_command(const KivoString &text) {
  if (!status_.isOk() || !scriptAttribute_)
    return;
  scriptAttribute_->command = text;
}

void KivoDomainExtensionBuilder::add_attr_arg(const KivoString &text) {
  if (!status_.isOk() || !scriptAttribute_)
    return;
  scriptAttribute_->argumentVariables.Append(text);
}

void KivoDomainExtensionBuilder::add_script_attr() {
  if (!status_.isOk() || !scriptAttribute_ || !extension_)
    return;
  extension_->scriptAttributes.insert(std::move(scriptAttribute_));
}

void KivoDomainExtensionBuilder::begin_source() {
  if (!status_.isOk())
    return;
  keywordSource_ = std::make_unique<KivoKeywordSource>();
}

void KivoDomainExtensionBuilder::enter_source_variable(const KivoString &text) {
  if (!status_.isOk() || !keywordSource_)
    return;
  keywordSource_->sourceVariable = text;
}

void KivoDomainExtensionBuilder::begin_keyword() {
  if (!status_.isOk())
    return;
  keyword_ = std::make_unique<KivoKeywordDefinition>();
}

void KivoDomainExtensionBuilder::enter_keyword_name(const KivoString &text) {
  if (!status_.isOk() || !keyword_)
    return;
  keyword_->attributeName = text;
}

void KivoDomainExtensionBuilder::enter_keyword_text(const KivoString &text) {
  if (!status_.isOk() || !keyword_)
    return;
  keyword_->keywordText = stripString(text);
}

// Without a second string this sees the line end or comment after the first, which strips to
// the empty terminator.
void KivoDomainExtensionBuilder::enter_keyword_end(const KivoString &text) {
  if (!status_.isOk() || !keyword_)
    return;
  keyword_->terminatorText = stripString(text);
}

void KivoDomainExtensionBuilder::add_keyword() {
  if (!status_.isOk() || !keyword_ || !keywordSource_)
    return;
  keywordSource_->keywords.insert(std::move(keyword_));
}

void KivoDomainExtensionBuilder::add_source() {
  if (!status_.isOk() || !keywordSource_ || !extension_)
    return;
  extension_->keywordSources.insert(std::move(keywordSource_));
}

void KivoDomainExtensionBuilder::apply_existing_class() {
  if (!status_.isOk() || !extension_)
    return;
  std::unique_ptr<KivoClassExtension> extension = std::move(extension_);
  KivoString domainName, className;
  if (!selectBlock(extension->classText, domainName, className))
    return;
  KivoStatus status;
  applier_.applyClassExtension(status, *extension, domainName, className);
  if (!status.isOk())
    status_ = status;
}

void KivoDomainExtensionBuilder::reportDomainExtensionError(const KivoString &message, int line) {
  status_ = KivoStatus(62, kMsgExtensionSyntaxError, message, KivoString(std::to_string(line)));
}
