// A person's work kept when a command ends, as Word keeps it: the documents the command made
// (change reports, logs, link reports) are saved beside the document they belong to and their
// paths printed, and so are the paths of the files it wrote (a report); a document the person
// opened or made that has unsaved changes is saved after the question "Save changes to NAME?" (or
// at once with --save). Bookmarks a program marks errors with ("KivoError...") are no change of the
// person's.
#pragma once

#include "host/app/word_host.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host::app {

// The host's own question, answered with --answer 59100=Yes|No|Cancel.
inline constexpr unsigned kSaveChangesMessage = 59100;
// The add-in's question before a file is replaced.
inline constexpr unsigned kAlreadyExistsMessage = 40156;

// Asks "Save changes to NAME?" (Yes, No, Cancel; No by default); answers IDYES, IDNO or IDCANCEL.
[[nodiscard]] int AskToSaveChanges(const std::string &name);
// Whether a file may be written at `path`: IDYES when no file is there or none can be looked
// for there (the save then says why it cannot write), else the answer to "The
// document PATH already exists. Continue?" (Yes, No, Cancel; No by default, so that nobody's
// answer replaces nothing). `reached`, when given, is where the file is looked for: the name
// through a folder the caller holds open.
[[nodiscard]] int AskToReplace(const std::string &path, const std::string &reached = {});
// Saves a person's document where it was opened from, or, never saved, in the current folder
// under its name once an existing file there may be replaced; prints its path. False when it was
// not saved.
bool SaveOwnDocument(WordHost &host, host::word::automation::OpenDocument &document);

class KeptWork {
public:
  // Takes the documents open now as the person's own, as they stand.
  explicit KeptWork(WordHost &host);
  // Saves what the command made and asks about the person's changed documents; a Cancel goes
  // back to the document until the person closes it again.
  void keep();
  // A command that failed wrote nothing to name: the copy it kept of a document before changing
  // it is no result of the person's.
  void leaveWrittenUnnamed() { nameWritten_ = false; }

private:
  struct Mark {
    std::string name;
    std::int64_t start;
    std::int64_t end;
    bool operator==(const Mark &) const = default;
  };
  struct Own {
    std::shared_ptr<host::word::automation::OpenDocument> document;
    std::uint64_t revision;
    std::vector<Mark> marks;
  };
  [[nodiscard]] static std::vector<Mark> personsMarks(const host::word::Document &model);
  [[nodiscard]] bool changed(const Own &own) const;
  void saveMade(host::word::automation::OpenDocument &made, std::vector<std::string> &used);

  WordHost &host_;
  std::vector<Own> own_;
  // When the command began: a document whose file was written since is what it wrote.
  std::filesystem::file_time_type start_;
  bool nameWritten_ = true;
};

} // namespace host::app
