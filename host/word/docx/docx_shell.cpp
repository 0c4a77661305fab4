/*
 * Captures what remains of a just-read document once its body is deleted, and stamps its file so
 * that a later change shows. shellOf first checks that nothing anchored in the body would outlast
 * it, then stamps the file, and last copies the formats and settings. documentFromShell builds
 * from that copy alone and does not look at the stamp, so comparing stamps is up to its caller.
 */
#include "host/word/docx/docx_shell.h"

#include "host/word/docx/docx_document.h"

#include <fstream>
#include <vector>

#include <sys/stat.h>

namespace host::word::docx {

namespace {

// FNV-1a over the file's bytes, read a piece at a time.
std::optional<std::uint64_t> contentHash(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  std::vector<char> piece(std::size_t{1} << 16);
  while (in) {
    // The last read usually falls short and ends the loop, but gcount still tells how many bytes
    // it brought.
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i)
      hash = (hash ^ static_cast<unsigned char>(piece[static_cast<std::size_t>(i)])) *
             0x100000001b3ULL;
  }
  // Reaching the end sets eof and fail, not bad; after a read error the hash covers only part of
  // the file.
  if (in.bad())
    return std::nullopt;
  return hash;
}

// Whether deleting [0, last) takes the range along, as the model's deletion decides: a range
// with characters goes when it lies within, an empty one when it lies between the ends.
bool goesWithBody(TextRange range, Position last) {
  // With last at 10, a range 4 to 10 goes and 4 to 11 stays; an empty one goes at 4 and stays at 0
  // or 10.
  return range.start < range.end ? range.end <= last : 0 < range.start && range.start < last;
}

bool bodyTakesEverythingAnchored(const Document &document, Position last) {
  for (const Bookmark *bookmark : document.bookmarks())
    if (!goesWithBody(document.bookmarkRange(*bookmark), last))
      return false;
  for (const Revision *revision : document.revisions())
    if (!goesWithBody(document.revisionRange(*revision), last))
      return false;
  // Deleting exactly a wrapper's content empties it and keeps it.
  for (const Wrapper *wrapper : document.wrappers()) {
    const TextRange range = document.wrapperRange(*wrapper);
    if (!goesWithBody(range, last) || (range.start == 0 && range.end == last))
      return false;
  }
  return true;
}

} // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path &file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0)
    return std::nullopt;
  const std::optional<std::uint64_t> hash = contentHash(file);
  if (!hash)
    return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                   static_cast<std::uint64_t>(status.st_ino),
                   static_cast<std::uint64_t>(status.st_size), *hash};
}

std::optional<DocxShell> shellOf(const Document &document, const std::filesystem::path &file,
                                 const std::filesystem::path &read) {
  // The final paragraph mark holds the last position, so the body is everything before it.
  const Position last = document.length() - 1;
  if (last == 0 || !bodyTakesEverythingAnchored(document, last))
    return std::nullopt;
  const std::optional<FileStamp> stamp = stampOf(read);
  if (!stamp)
    return std::nullopt;
  DocxShell shell{{}, file, *stamp};
  DocxContent &content = shell.besideBody;
  content.finalMarkFormat = document.charFormatAt(last);
  content.finalParagraph = document.paragraphFormatAt(last);
  content.properties = document.properties;
  content.attachedTemplate = document.attachedTemplate;
  content.customXmlParts = document.customXmlParts;
  return shell;
}

std::unique_ptr<Document> documentFromShell(const DocxShell &shell) {
  return documentFrom(shell.besideBody);
}

} // namespace host::word::docx
