// A large XML part read a slice of its root's children at a time, so that no more than a slice
// is ever held as a tree: the part's bytes are scanned for where a child of the root ends, which
// in well-formed XML only markup can tell (comments, CDATA sections, processing instructions and
// quoted attribute values are stepped over whole).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::word::docx {

struct XmlSlices {
  // The root's content lies in [contentStart, contentEnd): before it the prolog and the root's
  // start tag, after it the root's end tag and what follows.
  std::size_t contentStart = 0;
  std::size_t contentEnd = 0;
  // Where each slice of the content starts, the first at contentStart; each slice ends where the
  // next starts, the last at contentEnd.
  std::vector<std::size_t> starts;

  // Slice `i` as a part of its own: the part around it, holding only it.
  std::string slice(std::string_view bytes, std::size_t i) const;
  // The part around slice `i` and all after it.
  std::string from(std::string_view bytes, std::size_t i) const;
  // The part with an empty root.
  std::string emptied(std::string_view bytes) const;

private:
  std::string around(std::string_view bytes, std::size_t start, std::size_t end) const;
};

// The slices of about `sliceBytes` of the UTF-8 part `bytes`, cut between children of its root;
// nothing when the part is not plainly so (another encoding, a document type, a prolog or an end
// past a few kilobytes, markup that does not close): it is then parsed whole, which reports what
// is wrong with it as ever.
std::optional<XmlSlices> sliceXmlPart(std::string_view bytes, std::size_t sliceBytes);

// The same, each cut right after the first end tag `</child>` past a slice's size, found by a
// search instead of a walk through the markup: a fraction of the work, but such an end tag in a
// comment, a CDATA section or a processing instruction, or of a `child` nested in another, cuts
// where no child ends, and one of the slices it bounds then does not parse. Nothing when the
// part's prolog or end are not plain as above; markup between them is not looked at.
std::optional<XmlSlices> sliceXmlPartAfter(std::string_view bytes, std::size_t sliceBytes,
                                           std::string_view child);

} // namespace host::word::docx
