#include "host/app/kept_work.h"

#include "host/app/made_titles.h"
#include "host/app/run_outcome.h"
#include "host/com/bstr.h"
#include "host/ui/message_box.h"
#include "host/ui/user.h"
#include "host/win32/shown_name.h"
#include "host/win32/string_resources.h"
#include "host/word/interfaces/error_bookmarks.h"
#include "host/word/model/document.h"

#include <algorithm>
#include <filesystem>

namespace host::app {

namespace fs = std::filesystem;
using host::word::automation::OpenDocument;

namespace {

// The documents the add-in makes, known by the title it writes on their first line (its
// message text, up to the document's name), and the word their file name takes.
struct MadeKind {
  unsigned titleId;
  const char *suffix;
};
constexpr MadeKind kMadeKinds[] = {
    {kGenerationLogTitle, "Log"}, {40034, "UpgradeLog"}, {40048, "Changes"},
    {52000, "Changes"},           {52001, "CheckLog"},   {40144, "Links"},
};
constexpr char kOtherMade[] = "Output";

std::string lowered(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void clearLine(PersonStreams &person, const std::string &name) {
  person.err() << "kivo: the changes to " << host::win32::shownName(name)
               << " were not saved (--save, or --answer 59100=Yes, keeps them)\n";
}

} // namespace

KeptWork::KeptWork(WordHost &host)
    : host_(host), start_(std::filesystem::file_time_type::clock::now()) {
  for (const auto &document : host.engine().documents())
    own_.push_back(
        {document, document->model().contentRevision(), personsMarks(document->model())});
}

std::vector<KeptWork::Mark> KeptWork::personsMarks(const host::word::Document &model) {
  std::vector<Mark> marks;
  for (const host::word::Bookmark *bookmark : model.bookmarks()) {
    const std::string name = host::com::utf8FromUtf16(bookmark->name);
    if (lowered(name).starts_with(lowered(std::string(host::word::kErrorBookmarkPrefix))))
      continue;
    const host::word::TextRange range = model.bookmarkRange(*bookmark);
    marks.push_back({name, range.start, range.end});
  }
  return marks;
}

bool KeptWork::changed(const Own &own) const {
  const host::word::Document &model = own.document->model();
  return !model.saved() &&
         (model.contentRevision() != own.revision || personsMarks(model) != own.marks);
}

void KeptWork::saveMade(OpenDocument &made, std::vector<std::string> &used) {
  std::string suffix = kOtherMade;
  std::string owner;
  for (const MadeKind &kind : kMadeKinds)
    if (const auto named = nameInTitle(made.model(), kind.titleId)) {
      suffix = kind.suffix;
      owner = *named;
      break;
    }
  // The title names the document it belongs to; else it belongs to the person's document.
  fs::path beside(owner);
  std::error_code error;
  if (owner.empty() || !beside.is_absolute() || !fs::is_directory(beside.parent_path(), error)) {
    beside = fs::current_path() / "Document1.docx";
    for (const Own &own : own_)
      if (!own.document->model().path.empty()) {
        beside = own.document->model().fullName;
        break;
      }
  }
  const std::string extension = beside.has_extension() ? beside.extension().string() : ".docx";
  fs::path path = beside;
  path.replace_filename(beside.stem().string() + suffix + extension);
  for (int n = 2; std::find(used.begin(), used.end(), path.string()) != used.end(); ++n)
    path.replace_filename(beside.stem().string() + suffix + std::to_string(n) + extension);
  used.push_back(path.string());
  host_.engine().saveAs(made, host::com::utf16FromUtf8(path.string()), 0);
  host_.person().out() << made.model().fullName << "\n";
}

int AskToSaveChanges(const std::string &name) {
  return host::ui::MessageBox(0, "Save changes to " + name + "?", "kivo",
                              host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION |
                                  host::ui::MB_DEFBUTTON2,
                              kSaveChangesMessage);
}

int AskToReplace(const std::string &path, const std::string &reached) {
  // Only a file that is there is replaced: a lookup that fails (a name too long, a folder that
  // may not be searched) asks nothing, and the save tells why it cannot write.
  std::error_code error;
  if (!fs::exists(reached.empty() ? path : reached, error))
    return host::ui::IDYES;
  char text[1024] = {};
  (void)host::win32::LoadString(host::win32::GetResourceHandle(), kAlreadyExistsMessage, text,
                                sizeof text);
  std::string question = text;
  if (const std::size_t at = question.find("%1"); at != std::string::npos)
    question.replace(at, 2, path);
  else
    question = "The document " + path + " already exists. Continue?";
  return host::ui::MessageBox(0, question, "kivo",
                              host::ui::MB_YESNOCANCEL | host::ui::MB_ICONEXCLAMATION |
                                  host::ui::MB_DEFBUTTON2,
                              kAlreadyExistsMessage);
}

bool SaveOwnDocument(WordHost &host, OpenDocument &document) {
  if (document.model().path.empty()) {
    const std::string path = (fs::current_path() / (document.model().name + ".docx")).string();
    if (AskToReplace(path) != host::ui::IDYES)
      return false;
    host.engine().saveAs(document, host::com::utf16FromUtf8(path), 0);
  } else {
    host.engine().save(document);
  }
  host.person().out() << document.model().fullName << "\n";
  return true;
}

void KeptWork::keep() {
  auto &engine = host_.engine();
  std::vector<std::string> used;
  std::vector<const OpenDocument *> made;
  for (const auto &document : std::vector(engine.documents())) {
    const bool own = std::any_of(own_.begin(), own_.end(),
                                 [&](const Own &kept) { return kept.document == document; });
    if (!own && document->model().path.empty()) {
      saveMade(*document, used);
      made.push_back(document.get());
    }
  }
  // What the command wrote, under the name it wrote it: a report generated under a suffix is
  // the person's own document saved under the report's name, and the template opened again is
  // not what was written. A report left unsaved (a run cancelled) was not written.
  for (const auto &document : engine.documents())
    if (nameWritten_ && writtenSince(*document, start_) &&
        std::find(made.begin(), made.end(), document.get()) == made.end())
      host_.person().out() << document->model().fullName << "\n";
  for (const Own &own : own_) {
    if (!own.document->isOpen() || !changed(own))
      continue;
    const std::string name = own.document->model().name;
    if (host_.saveChanges()) {
      if (!SaveOwnDocument(host_, *own.document))
        clearLine(host_.person(), name);
      continue;
    }
    // The boxes the command showed are told first; the question itself is answered here.
    host_.tellMessageBoxes();
    for (;;) {
      const int answer = AskToSaveChanges(name);
      host_.forgetMessageBoxes();
      if (answer == host::ui::IDYES) {
        if (!SaveOwnDocument(host_, *own.document))
          clearLine(host_.person(), name);
        break;
      }
      // Cancel: back to the document, until the person closes it again; a person who leaves
      // instead keeps nothing, as No does.
      if (answer != host::ui::IDCANCEL || host::ui::RunDocumentLoop()) {
        clearLine(host_.person(), name);
        break;
      }
      if (!changed(own))
        break;
    }
  }
}

} // namespace host::app
