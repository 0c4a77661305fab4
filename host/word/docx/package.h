// An Open Packaging Conventions package in memory: every part of the file kept, in file order,
// as bytes until someone asks for its XML; content types and relationships as structures. The
// Word reader and writer work on it; parts nobody touched are written back byte for byte.
#pragma once

#include "host/word/docx/content_types.h"
#include "host/word/docx/deflated_text.h"
#include "host/word/docx/memory_budget.h"
#include "host/word/docx/package_limits.h"
#include "host/word/docx/relationships.h"
#include "host/word/docx/xml_part.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host::word::docx {

// Parts of at least this size that the file holds deflated are held so until they are asked for,
// and checked then (or by checkHeldParts): each is inflated once while a document is read.
inline constexpr std::uint64_t kHeldDeflatedFrom = std::uint64_t{1} << 20;

// A slice's tree takes a few times its text: a few megabytes at a time.
inline constexpr std::size_t kXmlSliceBytes = std::size_t{1} << 20;

class Package {
public:
  // A package with nothing in it but what `save` writes from the structures.
  Package();
  Package(Package &&) noexcept;
  Package &operator=(Package &&) noexcept;
  ~Package();

  // Reads the package at `path`, or at `source` when given (a name through a descriptor the
  // caller holds), the package then still known by `path`. Throws DocxError naming the file and
  // the fault; a package whose parts would take more memory than `limits` allow is refused
  // before any is inflated.
  static Package open(const std::filesystem::path &path, const PackageLimits &limits = {},
                      const std::filesystem::path &source = {});

  // Another package holding what this one would save, for a document of its own: each part as
  // its bytes (a tree as it serializes) or held deflated as read, to be parsed when asked for;
  // known by `file`, errors name it.
  Package copy(const std::filesystem::path &file) const;

  // The file the package was read from ("" for a new one); errors name it.
  const std::string &file() const { return file_; }

  // The bounds the package was read within (the defaults for a new one), which its saves keep to.
  const PackageLimits &limits() const { return limits_; }

  // Part names in package order, without the content types and relationships parts.
  std::vector<std::string> partNames() const;
  bool hasPart(const std::string &name) const;
  // The size of the part's bytes as they would be saved, without copying them when they are held
  // as bytes. Throws DocxError when there is no such part.
  std::size_t partSize(const std::string &name) const;

  // The bytes of a part as they would be saved. Throws DocxError when there is no such part.
  std::string bytes(const std::string &name) const;
  // Whether the first `within` of those bytes hold `text`; a part held as bytes is read where
  // it lies, not copied, and one held deflated is inflated no further than `text` is found.
  // Throws as bytes() does.
  bool holds(const std::string &name, std::string_view text,
             std::size_t within = std::string_view::npos) const;
  // A part held deflated is checked (its size and checksum) the first time it is inflated
  // whole; this checks every one not inflated so yet, so that a damaged part is told when the
  // document is read, not when it is saved. Throws DocxError naming the part.
  void checkHeldParts() const;
  // Replaces (or adds, at the end) a part given as bytes, with its content type.
  void setBytes(const std::string &name, std::string bytes, const std::string &contentType = {});
  // The parsed XML of a part, parsed once; changes to it are saved. Throws DocxError when the
  // part is missing, is not acceptable XML or its tree would pass the memory budget.
  pugi::xml_document &xml(const std::string &name);
  // Reads the XML part `name` a slice of its root's children at a time: `visit` gets each slice
  // of about `sliceBytes`, cut after an end tag of a `child` element, as a document of its own,
  // the part's root holding only that slice, parsed under the memory budget and dropped before
  // the next. For a part the writers make anew from what was read: afterwards it holds its root
  // element alone. Throws as xml() does.
  void readXmlInSlices(const std::string &name, std::string_view child,
                       const std::function<void(const pugi::xml_document &)> &visit,
                       std::size_t sliceBytes = kXmlSliceBytes);
  // Holds the bulk of the XML part `name` as text: the part's tree keeps the rest, with
  // `placeholder`, a processing instruction in it, where `text` is written when the part is
  // saved. xml() gives the whole part as a tree again.
  void setTextAt(const std::string &name, pugi::xml_node placeholder, TextPieces text);
  // The same with text held deflated, as a writer made it.
  void setTextAt(const std::string &name, pugi::xml_node placeholder, DeflatedText text);
  // The tree of the XML part `name` without the text set at its placeholder, which goes with
  // the placeholder: for the writer that writes that text anew. Throws as xml() does.
  pugi::xml_document &xmlWithoutText(const std::string &name);
  // Adds an empty XML part with its content type and returns its document.
  pugi::xml_document &createXml(const std::string &name, const std::string &contentType);
  void removePart(const std::string &name);

  ContentTypes &contentTypes() { return contentTypes_; }
  const ContentTypes &contentTypes() const { return contentTypes_; }
  // The relationships of `sourcePart` ("" for the package); created empty when absent.
  Relationships &relationships(const std::string &sourcePart);
  const Relationships *findRelationships(const std::string &sourcePart) const;

  // The part that the first internal relationship of `type` from `sourcePart` ("" for the
  // package) reaches, or "" when there is none or the part is missing.
  std::string relatedPart(const std::string &sourcePart, const std::string &type) const;
  // The part the package's officeDocument relationship names ("word/document.xml"), or "".
  std::string mainPart() const;

  // What reading this package has taken so far; readers count what they build from it here.
  MemoryBudget &memoryBudget() { return budget_; }

  // Writes the package to `path` (temporary file beside it, then rename) at deflate `level`;
  // one it could not be read back within its limits, or that holds a damaged part, is not
  // written, as writeZipEntries tells under `reopening`; answers its warning.
  std::string save(const std::filesystem::path &path, int level = 6,
                   Reopening reopening = Reopening::Required) const;

private:
  struct Part;
  Part *find(const std::string &name);
  Part &addPart(const std::string &name);
  // The text of a part held deflated; DocxError when it is damaged.
  std::string inflatedBytes(const Part &part) const;
  // Inflates a part held deflated as inflateHeldPart does, noting when it was checked.
  bool inflateHeld(const Part &part, const std::function<bool(std::string_view)> &take) const;
  // Makes a part held deflated bytes again, counted against the budget.
  void inflate(Part &part);
  const Part *find(const std::string &name) const;

  std::string file_;
  PackageLimits limits_;
  MemoryBudget budget_{{}, PackageLimits{}.maxMemory};
  // In package order; a list, as a package may hold a great many parts and saving removes
  // those nothing reaches any more one at a time.
  std::list<Part> parts_;
  std::unordered_map<std::string, std::list<Part>::iterator> byName_;
  ContentTypes contentTypes_;
  std::map<std::string, Relationships> relationships_;
};

} // namespace host::word::docx
