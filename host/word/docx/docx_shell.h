// What a document's file holds beside its body, kept as the document is read, so that the file
// emptied of its body can be had again without parsing it: the final paragraph mark's formats,
// the properties, the attached template and the custom XML parts, with the file as it stood then
// (its identity, size and a hash of its bytes) to tell that it did not change since.
#pragma once

#include "host/word/docx/docx_content.h"
#include "host/word/model/document.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace host::word::docx {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::uint64_t contentHash = 0; // of the bytes: a file written again within one clock tick
  bool operator==(const FileStamp &) const = default;
};

// None when the file cannot be examined or read.
std::optional<FileStamp> stampOf(const std::filesystem::path &file);

struct DocxShell {
  DocxContent besideBody; // its body empty
  std::filesystem::path file;
  FileStamp stamp;
};

// The shell of `document`, just read from `file` (its full name) through `read` (the name or a
// descriptor's); none when the file cannot be examined, the body is empty, or deleting the body
// would leave more than the final paragraph mark: a bookmark, wrapper or revision that is not
// wholly inside it.
std::optional<DocxShell> shellOf(const Document &document, const std::filesystem::path &file,
                                 const std::filesystem::path &read);

// The document the shell's file gives with its body deleted.
std::unique_ptr<Document> documentFromShell(const DocxShell &shell);

} // namespace host::word::docx
