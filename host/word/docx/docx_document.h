// Opening and saving a .docx as a model Document: the document gets the package's content and
// name; saving writes the document's content into the package it came from (or a new one) and
// saves it beside the target, renamed over it at the end.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/docx/package.h"
#include "host/word/model/document.h"

#include <filesystem>
#include <memory>

namespace host::word::docx {

struct OpenedDocx {
  std::unique_ptr<Document> document;
  Package package;
};

// Throws DocxError naming the file and the fault; the file is never written. The bytes come from
// `source` when given (a name through a descriptor the caller holds); the document is `path`.
// It is read within `limits`, which its saves keep to.
OpenedDocx openDocx(const std::filesystem::path &path, const std::filesystem::path &source = {},
                    const PackageLimits &limits = {});

// Writes `document` to `path` through `package` (the one it was opened with, or
// newDocxPackage() for a new document). A name ending in ".dot" or ".dotx" saves a template,
// any other a document. Throws DocxError; the previous file then stays. Answers the warning that
// Kivo could not open it again, when `reopening` let it be written so; empty otherwise.
std::string saveDocx(const Document &document, Package &package, const std::filesystem::path &path,
                     Reopening reopening = Reopening::Required);

// The model made of what the reader took out of a package.
std::unique_ptr<Document> documentFrom(const DocxContent &content);

} // namespace host::word::docx
