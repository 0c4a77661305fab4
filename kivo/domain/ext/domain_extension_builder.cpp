/*
 * Gathers the parser's calls into one record per open construct and hands each finished class
 * block to the applier. Records nest: keywords go into a keyword source, and sources,
 * relationships and script attributes into the class extension, each moved into its parent by its
 * add call. Finishing a block moves it out of the builder, splits its qualified class name, drops
 * it when the filter names another domain, and otherwise applies it at once. All calls share
 * status_: after a failure the records are neither filled nor applied, but nothing applied before
 * is taken back.
 */
#include "kivo/domain/ext/domain_extension_builder.h"

#include "kivo/domain/ext/domain_extension_checks.h"
#include "kivo/domain/ext/domain_extension_text.h"

#include <iostream>
#include <string>

namespace {

// Called only once open() or start() has given a record, so a stopped builder prints nothing more.
void trace(const char *label, const KivoString &text = KivoString()) {
  std::cout << label << text << std::endl;
}

} // namespace

// The applier is held by reference and must outlive the builder; the filter is copied.
KivoDomainExtensionBuilder::KivoDomainExtensionBuilder(const KivoString &domainFilter,
                                                       KivoDomainExtensionApplier &applier)
    : domainFilter_(domainFilter), applier_(applier) {}

// Every operation goes through open() or start(), which answer nothing once an operation has
// failed or when the record is missing: that is what lets the parser read on to the end of the
// file after a failure.

void KivoDomainExtensionBuilder::make_subclass(const KivoString &) {
  if (start(subclass_))
    trace("make_subclass");
}

void KivoDomainExtensionBuilder::add_subclass_name(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_subclass_name", text);
    record->subclassName = text;
  }
}

void KivoDomainExtensionBuilder::add_class_name(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_class_name", text);
    record->baseClass = text;
  }
}

void KivoDomainExtensionBuilder::add_criteria(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_criteria", text);
    record->criteria = stripString(text);
  }
}

// A second constructor line keeps the first script but adds its variables to the same list.
void KivoDomainExtensionBuilder::add_script_name(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_script_name", text);
    // A duplicate is only announced: status_ stays OK, so the block is still built and applied.
    if (record->scriptName.isEmpty())
      record->scriptName = text;
    else
      std::cerr << text << " is a duplicate constructor " << std::flush;
  }
}

void KivoDomainExtensionBuilder::add_script_arg(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_script_arg", text);
    record->scriptArguments.Insert(text);
  }
}

void KivoDomainExtensionBuilder::add_remove_attr(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_remove_attr", text);
    // Attributes and relationships to remove share one list, which does not tell the two apart. An
    // attribute is written as a variable and is stripped to its name here; add_remove_reln inserts
    // its text as read.
    record->namesToRemove.Insert(stripVariable(text));
  }
}

void KivoDomainExtensionBuilder::add_remove_reln(const KivoString &text) {
  if (auto *record = open(subclass_)) {
    trace("add_remove_reln", text);
    record->namesToRemove.Insert(text);
  }
}

// A caller cannot tell the two kinds of false apart by the answer, only by status_. With the
// filter "Unix", the block "FileSys.File" gives false and leaves status_ OK, so later blocks are
// still read; a name without a dot sets status_ and stops them. The domain is compared exactly,
// letter case included.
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
  if (!open(subclass_))
    return;
  // Moved out before the name is looked at, so that a block which is left out or fails does not
  // stay behind as the open record. The definition is destroyed on return: the applier gets a
  // reference that holds only during its call.
  std::unique_ptr<KivoSubclassDefinition> definition = std::move(subclass_);
  KivoString domainName, className;
  if (!selectBlock(definition->baseClass, domainName, className))
    return;
  KivoStatus status;
  applier_.applySubclassDefinition(status, *definition, domainName, className);
  if (!status.isOk())
    status_ = status;
}

void KivoDomainExtensionBuilder::begin_existing_class(const KivoString &) { start(extension_); }

void KivoDomainExtensionBuilder::set_existing_class_name(const KivoString &text) {
  if (auto *record = open(extension_))
    record->classText = text;
}

void KivoDomainExtensionBuilder::begin_unary_reln() {
  // kind is 1 for a relationship to one object and 0 for one to many. Either begin call replaces a
  // relationship that was started but never added.
  if (auto *record = start(relationship_))
    record->kind = 1;
}

void KivoDomainExtensionBuilder::begin_nary_reln() {
  if (auto *record = start(relationship_))
    record->kind = 0;
}

void KivoDomainExtensionBuilder::enter_reln_name(const KivoString &text) {
  if (auto *record = open(relationship_)) {
    trace("enter_reln_name :", text);
    record->relationshipName = text;
  }
}

void KivoDomainExtensionBuilder::enter_reln_target(const KivoString &text) {
  if (auto *record = open(relationship_))
    record->targetClass = text;
}

void KivoDomainExtensionBuilder::enter_reln_variable(const KivoString &text) {
  if (auto *record = open(relationship_))
    record->sourceVariable = text;
}

void KivoDomainExtensionBuilder::enter_reln_text(const KivoString &text) {
  if (auto *record = open(relationship_))
    record->pathText = stripString(text);
}

void KivoDomainExtensionBuilder::add_reln() {
  // Needs both the class block and a started relationship; if either is missing, nothing is added.
  // Ownership passes to the class block, so each relationship needs its own begin call.
  if (auto *record = open(extension_); record && relationship_)
    record->relationships.insert(std::move(relationship_));
}

void KivoDomainExtensionBuilder::begin_script_attr() { start(scriptAttribute_); }

void KivoDomainExtensionBuilder::enter_attr_name(const KivoString &text) {
  if (auto *record = open(scriptAttribute_))
    record->attributeName = text;
}

void KivoDomainExtensionBuilder::enter_attr_command(const KivoString &text) {
  if (auto *record = open(scriptAttribute_))
    record->command = text;
}

void KivoDomainExtensionBuilder::add_attr_arg(const KivoString &text) {
  if (auto *record = open(scriptAttribute_))
    record->argumentVariables.Append(text);
}

void KivoDomainExtensionBuilder::add_script_attr() {
  if (auto *record = open(extension_); record && scriptAttribute_)
    record->scriptAttributes.insert(std::move(scriptAttribute_));
}

void KivoDomainExtensionBuilder::begin_source() { start(keywordSource_); }

void KivoDomainExtensionBuilder::enter_source_variable(const KivoString &text) {
  if (auto *record = open(keywordSource_))
    record->sourceVariable = text;
}

void KivoDomainExtensionBuilder::begin_keyword() { start(keyword_); }

void KivoDomainExtensionBuilder::enter_keyword_name(const KivoString &text) {
  if (auto *record = open(keyword_))
    record->attributeName = text;
}

void KivoDomainExtensionBuilder::enter_keyword_text(const KivoString &text) {
  if (auto *record = open(keyword_))
    record->keywordText = stripString(text);
}

// Without a second string this sees the line end or comment after the first, which strips to
// the empty terminator.
void KivoDomainExtensionBuilder::enter_keyword_end(const KivoString &text) {
  if (auto *record = open(keyword_))
    record->terminatorText = stripString(text);
}

void KivoDomainExtensionBuilder::add_keyword() {
  // Must come before add_source: that call moves the source away, and a keyword added later would
  // find no open source and be left out.
  if (auto *record = open(keywordSource_); record && keyword_)
    record->keywords.insert(std::move(keyword_));
}

void KivoDomainExtensionBuilder::add_source() {
  if (auto *record = open(extension_); record && keywordSource_)
    record->keywordSources.insert(std::move(keywordSource_));
}

void KivoDomainExtensionBuilder::apply_existing_class() {
  if (!open(extension_))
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
  // Set without asking open(), so a syntax error is reported even after another failure. From here
  // on open() answers null, and the block being read is never applied.
  status_ = KivoStatus(62, kMsgExtensionSyntaxError, message, KivoString(std::to_string(line)));
}
