// The editors' context over the file-system domain and real templates: the schema passes, path
// resolution, the current objects at a selection (in templates the engine typed and in one that
// LibreOffice wrote), and Word's selection, which every road leaves where the user had it.
#include "kivo/edit/editor_context.h"

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/edit/edit_fixture.h"
#include "kivo/generation/editor_command_mode.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/saved_selection.h"
#include "support/folder_domain.h"
#include "support/scoped_env.h"

#include <functional>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

// Drives one context through its begin and next calls. The helpers turn a pass into a list of
// lines, so a test compares names, order and count in one go, and a pass that stops early or runs
// on shows up as a different list.
class EditorContextTest : public EditTest {
protected:
  void TearDown() override {
    // The mode is set by a free function, not in the context, so it would outlive the test and
    // change which objects the next one finds.
    setEditorCommandMode(kEditorIdle);
    EditTest::TearDown();
  }

  // Every entry of a pass, one line each.
  static Lines drain(const std::function<bool(std::string &)> &next) {
    Lines lines;
    for (std::string line; next(line);)
      lines.push_back(line);
    return lines;
  }
  // Reads whichever relationship pass was begun last, so a begin call comes first. With 1,
  // relationships to classes without collections of their own are passed over.
  Lines relationships(int onlyCollectionTargets = 0) {
    return drain([&](std::string &line) {
      KivoString alias;
      const bool more = context.nextRelationship(alias, onlyCollectionTargets);
      line = alias.str();
      return more;
    });
  }
  Lines attributes() {
    return drain([&](std::string &line) {
      KivoString alias;
      int type = -1;
      const bool more = context.nextAttribute(alias, type);
      line = alias.str() + " " + std::to_string(type);
      return more;
    });
  }
  // The current objects from the read position on: "name domain class", "*" before a
  // collection.
  Lines objects() {
    // Draining moves the read position to the end, so a second call gives an empty list until
    // resetObjects() sets it back.
    return drain([&](std::string &line) {
      int collection = -1;
      KivoString name, domain, objectClass;
      const bool more = context.nextObject(collection, name, domain, objectClass);
      line =
          (collection == 1 ? "*" : "") + name.str() + " " + domain.str() + " " + objectClass.str();
      return more;
    });
  }

  void setPath(const Lines &names) {
    context.clearPath(0);
    for (const std::string &name : names)
      context.appendPathName(name);
  }

  // The position just after the first occurrence of the text in the main story.
  long after(const std::string &text) const {
    const auto &model = engine().activeDocument().model();
    std::u16string all;
    // One character per position, so that an index into the string is also a position to select.
    for (host::word::Position at = 0; at < model.length(); ++at)
      all += model.charAt(at);
    const std::u16string wanted(text.begin(), text.end());
    const auto found = all.find(wanted);
    // An EXPECT, as ASSERT cannot leave a function that returns a value; a text not found fails
    // the test, but the caller goes on with a meaningless position.
    EXPECT_NE(found, std::u16string::npos) << text;
    return static_cast<long>(found + wanted.size());
  }
  static std::pair<long, long> selection() { return {getSelectionStart(), getSelectionEnd()}; }

  // An OPEN of the test folder named Dir, a MASTER with its REPEAT of the folder's contents,
  // a closed DISPLAY and an open LIMIT inside it, then the ENDs; texts mark the places.
  void makeFolderTemplate() {
    // The OPEN has no END, so its object reaches to the end of the document, while the REPEAT and
    // the LIMIT end at their marks. The texts let a test stand before, inside and behind both.
    makeTemplate("Context.docx", {{"OPEN", openText()},
                                  {nullptr, "open "},
                                  {"MASTER", kFilesMaster},
                                  {"REPEAT", kFiles},
                                  {nullptr, "repeat "},
                                  {"DISPLAY", kFileName},
                                  {nullptr, "NAME"},
                                  {"ENDDISP", kFileName},
                                  {nullptr, " shown "},
                                  {"LIMIT", kAll},
                                  {nullptr, "limit "},
                                  {"ENDLIM", kAll},
                                  {nullptr, " closed "},
                                  {"ENDREP", kFiles},
                                  {"ENDMAST", kFilesMaster},
                                  {nullptr, " after"}});
  }
  std::string openText() const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath());
  }

  // gtest builds a fixture object for each test, so a test starts with no source class, no target
  // class and an empty path.
  EditorContext context;
};

TEST_F(EditorContextTest, PassesOverTheFileSystemSchema) {
  context.beginDomains();
  const Lines domains = drain([&](std::string &line) {
    KivoString name;
    const bool more = context.nextDomain(name);
    line = name.str();
    return more;
  });
  // Looks for the one name, not the whole list, since other tests here bring in the TestFiles
  // domain, which may be listed as well when they run in the same process.
  EXPECT_NE(std::find(domains.begin(), domains.end(), "FileSys"), domains.end());

  KivoStatus status;
  context.beginClasses("FileSys", status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(drain([&](std::string &line) {
              KivoString alias;
              const bool more = context.nextClass(alias);
              line = alias.str();
              return more;
            }),
            (Lines{"DirectoryObject", "Directory", "File", "FileRecord"}));

  // The three begin functions share a signature and their results are read by the same
  // nextRelationship(), so a pointer to member lets one loop cover them. ParentDirectory is listed
  // for File although it is defined on DirectoryObject: inherited relationships count.
  const struct {
    void (EditorContext::*begin)(const KivoString &, const KivoString &, KivoStatus &);
    const char *className;
    int onlyCollectionTargets;
    Lines aliases;
  } passes[] = {
      {&EditorContext::beginUnaryRelationships, "File", 0, {"ParentDirectory"}},
      {&EditorContext::beginNaryRelationships, "Directory", 0, {"Contents"}},
      {&EditorContext::beginNaryRelationships, "File", 0, {"Records"}},
      {&EditorContext::beginSubclassRelationships, "DirectoryObject", 0, {"Directory", "File"}},
      // A parent folder has contents of its own; a folder's contents and a file's records
      // lead to classes without any.
      {&EditorContext::beginUnaryRelationships, "File", 1, {"ParentDirectory"}},
      {&EditorContext::beginNaryRelationships, "Directory", 1, {}},
      {&EditorContext::beginNaryRelationships, "File", 1, {}},
  };
  for (const auto &pass : passes) {
    (context.*pass.begin)("FileSys", pass.className, status);
    // Two rows expect an empty list, which a failed begin would give as well; the status has to be
    // checked first to tell them apart.
    ASSERT_TRUE(status.isOk()) << pass.className;
    EXPECT_EQ(relationships(pass.onlyCollectionTargets), pass.aliases) << pass.className;
  }

  context.beginAttributes("FileSys", "File", status);
  ASSERT_TRUE(status.isOk());
  const Lines fileAttributes = attributes();
  for (const char *line : {"SimpleName 2", "Text 2", "Graphic 4"})
    EXPECT_NE(std::find(fileAttributes.begin(), fileAttributes.end(), line), fileAttributes.end())
        << line;

  context.beginConstructorAttributes("FileSys", "Directory", status);
  ASSERT_TRUE(status.isOk());
  KivoString owner, name, alias;
  int kind = -1;
  ASSERT_TRUE(context.nextConstructorAttribute(owner, name, alias, kind));
  EXPECT_EQ(name, "Filename");
  EXPECT_EQ(alias, "Filename");
  EXPECT_EQ(kind, 8) << "a folder's name";
  EXPECT_FALSE(context.nextConstructorAttribute(owner, name, alias, kind));
}

TEST_F(EditorContextTest, RelationshipsToAClassAcceptItsAncestorsAndOtherDomains) {
  KivoStatus status;
  // Called for its effect: the last row names the TestFiles domain, which has to exist by then.
  FolderDomain::instance();
  // The class asked for need not be the target itself. Contents leads to DirectoryObject, so File
  // fits as its subclass, while FileRecord is no directory object and gives an empty list.
  const struct {
    const char *domain;
    const char *className;
    Lines aliases;
  } rows[] = {
      {"FileSys", "File", {"Contents"}},        // a file is a directory object
      {"FileSys", "FileRecord", {}},            // no relationship leads to records
      {"", "FileRecord", {"Contents"}},         // no class named: all
      {"FileSys", "Nothing", {}},               // an unknown class: none at once
      {"TestFiles", "Directory", {"Contents"}}, // the target lies in another domain
  };
  for (const auto &row : rows) {
    // The filter goes to the next call and not to begin, so each row needs a pass of its own,
    // begun anew.
    context.beginNaryRelationships("FileSys", "Directory", status);
    EXPECT_EQ(drain([&](std::string &line) {
                KivoString alias;
                const bool more = context.nextRelationshipTo(alias, row.domain, row.className);
                line = alias.str();
                return more;
              }),
              row.aliases)
        << row.domain << " " << row.className;
  }
}

TEST_F(EditorContextTest, AFailedLookupEndsThePassAndWritesOneLine) {
  KivoStatus status;
  context.beginClasses("FileSys", status);
  KivoString alias;
  // Read to its end, so that the failed begin below would be caught if it set this pass back to
  // its start.
  while (context.nextClass(alias)) {
  }
  testing::internal::CaptureStdout();
  context.beginClasses("NoSuchDomain", status);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(status.isOk());
  // rfind() from position 0 asks whether the text starts this way. The line number that follows is
  // left out, so edits to editor_context.cpp do not break the test.
  EXPECT_EQ(line.rfind("Unsuccessful schema status: " + status.getMessage().str() +
                           " file: edit/editor_context.cpp , line: ",
                       0),
            0U)
      << line;
  EXPECT_FALSE(context.nextClass(alias));

  // A failed attribute pass lists nothing: not the rest of the class listed before.
  context.beginAttributes("FileSys", "File", status);
  int type = 0;
  ASSERT_TRUE(context.nextAttribute(alias, type));
  testing::internal::CaptureStdout();
  context.beginAttributes("FileSys", "NoSuchClass", status);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Unsuccessful schema status: "),
            std::string::npos);
  EXPECT_FALSE(status.isOk());
  EXPECT_FALSE(context.nextAttribute(alias, type));

  for (auto begin :
       {&EditorContext::beginUnaryRelationships, &EditorContext::beginConstructorAttributes}) {
    // gtest allows one capture of stdout at a time, so the text is fetched in each round even
    // though nobody looks at it.
    testing::internal::CaptureStdout();
    (context.*begin)("FileSys", "NoSuchClass", status);
    (void)testing::internal::GetCapturedStdout();
    EXPECT_FALSE(status.isOk());
  }
  EXPECT_EQ(relationships(), Lines{});
  KivoString owner, name;
  int kind = 0;
  EXPECT_FALSE(context.nextConstructorAttribute(owner, name, alias, kind));
}

TEST_F(EditorContextTest, ResolvesPathsFromTheSourceClass) {
  KivoStatus status;
  context.setSourceClass("FileSys", "Directory", status);
  ASSERT_TRUE(status.isOk());
  // An empty path resolves to the source class itself. An attribute ends a path, so nothing may
  // follow SimpleName, and names are compared with case, so contents is unknown.
  const struct {
    Lines path;
    bool resolved;
    // The domain of the class reached, or empty when the path ends at an attribute; the type below
    // is then the attribute's.
    std::string text;
    std::string type;
    int collection;
    // Names and steps need not match in number: Contents, File, ParentDirectory are three names
    // but four steps, as the walk climbs from File to DirectoryObject, where ParentDirectory is
    // defined. An attribute adds no step, so Contents, File, Graphic has two.
    Lines walked; // the relationship list, "name>target"
  } rows[] = {
      {{}, true, "FileSys", "Directory", 0, {}},
      {{"SimpleName"}, true, "", "Text", 0, {}},
      {{"Contents"}, true, "FileSys", "DirectoryObject", 1, {"Contents>DirectoryObject"}},
      {{"Contents", "File", "Graphic"},
       true,
       "",
       "Graphic",
       0,
       {"Contents>DirectoryObject", "File>File"}},
      // The last step decides the flag; the chain up to where the relationship is defined
      // comes before it.
      {{"Contents", "File", "ParentDirectory"},
       true,
       "FileSys",
       "Directory",
       0,
       {"Contents>DirectoryObject", "File>File", "DirectoryObject>DirectoryObject",
        "ParentDirectory>Directory"}},
      {{"Contents", "File", "Records", "Field01"},
       true,
       "",
       "Text",
       0,
       {"Contents>DirectoryObject", "File>File", "Records>FileRecord"}},
      {{"Nothing"}, false, "", "", 0, {}},
      {{"Nothing", "SimpleName"}, false, "", "", 0, {}},
      {{"SimpleName", "Text"}, false, "", "", 0, {}},
      {{"contents"}, false, "", "", 0, {}},
  };
  for (const auto &row : rows) {
    setPath(row.path);
    KivoString text, type;
    int collection = -1;
    KivoRelationshipPath walked;
    // Without the emptying, this entry would stand first in the list read back below, even in the
    // rows whose walk is empty.
    walked.Append(KivoRelationship::undefinedRelationship()); // emptied first
    const bool resolved = context.resolvePath(EditorContext::fromSourceClass, text, type,
                                              collection, &walked, nullptr);
    const std::string name = testing::PrintToString(row.path);
    EXPECT_EQ(resolved, row.resolved) << name;
    if (!row.resolved)
      continue;
    EXPECT_EQ(text, row.text) << name;
    EXPECT_EQ(type, row.type) << name;
    EXPECT_EQ(collection, row.collection) << name;
    Lines steps;
    for (QX_TSingleListIterator<KivoRelationship> at(walked); !at.IsDone(); at.Next())
      steps.push_back(at.CurrentItem()->getAlias().str() + ">" +
                      at.CurrentItem()->getTargetClass().getName().str());
    EXPECT_EQ(steps, row.walked) << name;
  }
}

TEST_F(EditorContextTest, PathsNeedADefinedStartAndEndAtATypeShown) {
  KivoString text, type;
  int collection = 0;
  setPath({});
  EXPECT_FALSE(context.resolvePath(EditorContext::fromSourceClass, text, type, collection, nullptr,
                                   nullptr));
  EXPECT_FALSE(context.resolvePath(EditorContext::fromTargetClass, text, type, collection, nullptr,
                                   nullptr));
  KivoStatus status;
  context.setTargetClass("FileSys", "File", status);
  EXPECT_TRUE(context.resolvePath(EditorContext::fromTargetClass, text, type, collection, nullptr,
                                  nullptr));
  EXPECT_EQ(type, "File");
  testing::internal::CaptureStdout();
  // File was a good target until here. The failed call takes it away instead of keeping it, and
  // the path that resolved above no longer does.
  context.setTargetClass("FileSys", "NoSuchClass", status);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Unsuccessful schema status: "),
            std::string::npos);
  EXPECT_FALSE(status.isOk());
  EXPECT_FALSE(context.resolvePath(EditorContext::fromTargetClass, text, type, collection, nullptr,
                                   nullptr));
  context.setTargetClass("", "File", status);
  EXPECT_TRUE(status.isOk());

  // A file-name attribute is not shown, though the attribute has been found; aliases name
  // members as their names do.
  FolderDomain::instance();
  context.setSourceClass("TestFiles", "File", status);
  ASSERT_TRUE(status.isOk());
  KivoAttribute found;
  setPath({"Path"});
  EXPECT_FALSE(
      context.resolvePath(EditorContext::fromSourceClass, text, type, collection, nullptr, &found));
  EXPECT_EQ(found.getName(), "Path");
  setPath({"Parent", "Name"});
  EXPECT_TRUE(
      context.resolvePath(EditorContext::fromSourceClass, text, type, collection, nullptr, &found));
  EXPECT_EQ(type, "Text");
  // The path said Name and the attribute answers SimpleName: a path may use the alias, while found
  // gives the attribute under its own name. It also replaced the Path left from the call before.
  EXPECT_EQ(found.getName(), "SimpleName");
}

TEST_F(EditorContextTest, APathGrowsAsLongAsTheEditorTakesIt) {
  KivoStatus status;
  context.setSourceClass("FileSys", "Directory", status);
  // Contents leads to DirectoryObject and Directory steps down to the class the path began with,
  // so the pair can be repeated at will: 150 rounds make 300 names.
  for (int step = 0; step < 150; ++step) {
    context.appendPathName("Contents");
    context.appendPathName("Directory");
  }
  ASSERT_EQ(context.getPathLength(), 300U);
  KivoString text, type;
  int collection = 0;
  KivoRelationshipPath walked;
  ASSERT_TRUE(context.resolvePath(EditorContext::fromSourceClass, text, type, collection, &walked,
                                  nullptr));
  EXPECT_EQ(type, "Directory");
  // A step down to a subclass keeps the flag of the step before it. Contents set 1 and the closing
  // Directory leaves it, where ParentDirectory in the path table above sets 0.
  EXPECT_EQ(collection, 1);
  int steps = 0;
  for (QX_TSingleListIterator<KivoRelationship> at(walked); !at.IsDone(); at.Next())
    ++steps;
  EXPECT_EQ(steps, 300);

  // Keeps the first 299 names and drops the closing Directory. The path then ends at Contents, and
  // SimpleName is looked up on DirectoryObject, which has it too.
  context.clearPath(299);
  context.appendPathName("SimpleName");
  EXPECT_TRUE(context.resolvePath(EditorContext::fromSourceClass, text, type, collection, nullptr,
                                  nullptr));
  EXPECT_EQ(type, "Text");
  context.clearPath(0);
  EXPECT_EQ(context.getPathLength(), 0U);
}

TEST_F(EditorContextTest, CurrentObjectsAtTheSelection) {
  makeFolderTemplate();
  const struct {
    const char *place;
    bool selectIt; // the text selected, else the insertion point after it
    // Innermost first, with the OPEN's object last. The closed DISPLAY adds nothing, and a LIMIT
    // that has ended is gone, so the place after it lists the same two as the place before.
    Lines objects;
  } rows[] = {
      {"open ", false, {"Dir FileSys Directory"}},
      {"repeat ", false, {"*Files FileSys File", "Dir FileSys Directory"}},
      {"repeat ", true, {"*Files FileSys File", "Dir FileSys Directory"}},
      {" shown ", false, {"*Files FileSys File", "Dir FileSys Directory"}},
      {"limit ", false, {"All FileSys Directory", "*Files FileSys File", "Dir FileSys Directory"}},
      {"limit ", true, {"All FileSys Directory", "*Files FileSys File", "Dir FileSys Directory"}},
      {" closed ", false, {"*Files FileSys File", "Dir FileSys Directory"}},
      {" after", false, {"Dir FileSys Directory"}},
  };
  for (const auto &row : rows) {
    const long end = after(row.place);
    // For limit with its blank, six characters, the selection runs from end - 6 to end; otherwise
    // start and end are the same insertion point.
    const long start = row.selectIt ? end - static_cast<long>(std::string(row.place).size()) : end;
    setSelectionRange(start, end);
    KivoStatus status;
    context.resetObjects(1, status);
    EXPECT_TRUE(status.isOk()) << row.place;
    EXPECT_EQ(objects(), row.objects) << row.place;
    EXPECT_EQ(selection(), std::make_pair(start, end)) << row.place;
  }
}

TEST_F(EditorContextTest, TheCommandBeingChangedIsNoCurrentObject) {
  makeFolderTemplate();
  // Two back from the end of the text puts the insertion point before the t, well inside the LIMIT
  // and away from its end mark.
  const long inLimit = after("limit ") - 2;
  KivoStatus status;
  setSelectionRange(inLimit, inLimit);
  setEditorCommandMode(kEditorModifiesCommand);
  context.resetObjects(1, status);
  // The place stands inside the LIMIT, which is the command changed.
  EXPECT_EQ(objects(), (Lines{"*Files FileSys File", "Dir FileSys Directory"}));

  setEditorCommandMode(kEditorAddsCommand);
  const KivoCurrentObject made{0, "Mine", "FileSys", "File"};
  context.setExtraObject(&made);
  // A command is being added this time, so the LIMIT encloses the new one and counts again. The
  // extra object comes last, behind the OPEN's.
  context.resetObjects(1, status);
  EXPECT_EQ(objects(), (Lines{"All FileSys Directory", "*Files FileSys File",
                              "Dir FileSys Directory", "Mine FileSys File"}));
  EXPECT_EQ(selection(), std::make_pair(inLimit, inLimit));
  context.setExtraObject(nullptr);

  // The LIMIT's region selected whole, marks included: changing it, or wrapping it in a new
  // command, the LIMIT encloses nothing.
  const long regionStart = after(" shown ");
  // The end mark takes up one position, and the + 1 brings it into the selection.
  const long regionEnd = after("limit ") + 1;
  for (int mode : {kEditorModifiesCommand, kEditorAddsCommand}) {
    setEditorCommandMode(mode);
    setSelectionRange(regionStart, regionEnd);
    context.resetObjects(1, status);
    EXPECT_EQ(objects(), (Lines{"*Files FileSys File", "Dir FileSys Directory"})) << mode;
    EXPECT_EQ(selection(), std::make_pair(regionStart, regionEnd));
  }
}

TEST_F(EditorContextTest, ReadingTheObjectsAgainNeedsAReset) {
  makeFolderTemplate();
  const long place = after("repeat ");
  setSelectionRange(place, place);
  KivoStatus status;
  context.resetObjects(1, status);
  EXPECT_EQ(objects().size(), 2U);
  EXPECT_EQ(objects(), Lines{});
  // Without refresh the list stays what it was, wherever the selection went.
  const long outside = after(" after");
  setSelectionRange(outside, outside);
  // Sets the read position back without looking at the selection, which is why the two objects
  // found in the REPEAT are listed outside of it; the call with 1 then finds just the OPEN's.
  context.resetObjects(0, status);
  EXPECT_EQ(objects().size(), 2U);
  context.resetObjects(1, status);
  EXPECT_EQ(objects(), Lines{"Dir FileSys Directory"});
}

TEST_F(EditorContextTest, CurrentObjectsInATemplateLibreOfficeWrote) {
  ScopedEnv root("KIVO_TEST_ROOT", folderPath());
  openFixture("generation_files_libreoffice.docx");
  const struct {
    const char *place;
    int editingMode;
    Lines objects;
  } rows[] = {
      {"files:", kEditorAddsCommand, {"Dir FileSys Directory"}},
      {"File ", kEditorAddsCommand, {"*Files FileSys File", "Dir FileSys Directory"}},
      // A command cannot be added inside a DISPLAY; the DISPLAY changed offers what encloses it.
      {"NAME", kEditorAddsCommand, {}},
      {"NAME", kEditorModifiesCommand, {"*Files FileSys File", "Dir FileSys Directory"}},
  };
  for (const auto &row : rows) {
    setEditorCommandMode(row.editingMode);
    // One back from the end, so NAME gives the place before its E, which is still within the
    // DISPLAY and not at its end mark.
    const long place = after(row.place) - 1;
    setSelectionRange(place, place);
    KivoStatus status;
    context.resetObjects(1, status);
    EXPECT_EQ(objects(), row.objects) << row.place;
    EXPECT_EQ(selection(), std::make_pair(place, place)) << row.place;
  }
}

TEST_F(EditorContextTest, PathsFromACurrentObjectStartAtTheNearestOfItsName) {
  // A REPEAT inside the folder's OPEN takes the OPEN's name for the folder's contents.
  makeTemplate("Shadow.docx",
               {{"OPEN", openText()},
                {"MASTER", "M:Dir:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:"},
                {"REPEAT", "R:Dir:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:"},
                {nullptr, "inner "},
                {"ENDREP", "R:Dir:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:"},
                {"ENDMAST", "M:Dir:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:"},
                {nullptr, " outer"}});
  KivoStatus status;
  // Inside the REPEAT, Dir is its DirectoryObject, which has no Contents, and the search does not
  // go on to the outer Dir, though that is a Directory and has one. Behind the ENDs the outer Dir
  // is the nearest, and the same path resolves. The first name picks the object, so an empty path
  // has no start, unlike one from the source class.
  const struct {
    const char *place;
    Lines path;
    bool resolved;
    std::string text;
    std::string type;
    // Comes from the steps of the path, so Dir alone gives 0 even where a REPEAT made it.
    int collection;
  } rows[] = {
      {"inner ", {"Dir"}, true, "FileSys", "DirectoryObject", 0},
      {"inner ", {"Dir", "SimpleName"}, true, "", "Text", 0},
      {"inner ", {"Dir", "Contents"}, false, "", "", 0},
      {" outer", {"Dir", "Contents"}, true, "FileSys", "DirectoryObject", 1},
      {" outer", {"Nobody"}, false, "", "", 0},
      {" outer", {}, false, "", "", 0},
  };
  for (const auto &row : rows) {
    const long place = after(row.place);
    setSelectionRange(place, place);
    context.resetObjects(1, status);
    setPath(row.path);
    KivoString text, type;
    int collection = -1;
    const std::string name = std::string(row.place) + testing::PrintToString(row.path);
    ASSERT_EQ(context.resolvePath(EditorContext::fromCurrentObject, text, type, collection, nullptr,
                                  nullptr),
              row.resolved)
        << name;
    if (row.resolved) {
      EXPECT_EQ(text, row.text) << name;
      EXPECT_EQ(type, row.type) << name;
      EXPECT_EQ(collection, row.collection) << name;
    }
  }

  // An object whose domain has gone does not resolve, and says why on the log.
  const KivoCurrentObject ghost{0, "Ghost", "NoSuchDomain", "Thing"};
  // The name is in no command of the template, so the lookup gets as far as this object and fails
  // at its domain.
  context.setExtraObject(&ghost);
  context.resetObjects(1, status);
  setPath({"Ghost"});
  KivoString text, type;
  int collection = 0;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(context.resolvePath(EditorContext::fromCurrentObject, text, type, collection,
                                   nullptr, nullptr));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Unsuccessful schema status: "),
            std::string::npos);
}

TEST_F(EditorContextTest, AnUndecodableCommandAddsNoObject) {
  const char *broken = "S:Broken:NoSuchDomain:Thing:Dir:FileSys:Directory::";
  makeTemplate("Broken.docx",
               {{"OPEN", openText()}, {"LIMIT", broken}, {nullptr, "inside"}, {"ENDLIM", broken}});
  const long place = after("ins");
  setSelectionRange(place, place);
  KivoStatus status;
  context.resetObjects(1, status);
  // The broken LIMIT is left out without an error, and the OPEN around it is still found.
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(objects(), Lines{"Dir FileSys Directory"});
  KivoElement element;
  // The return value does not say whether an object was added: the broken command gives true and
  // adds none, while the OPEN gives false and adds the second Dir seen below.
  EXPECT_TRUE(context.establishFromLinkData(KivoContext::stipulatorData, broken, "", element));
  EXPECT_FALSE(context.establishFromLinkData(KivoContext::openCommand, openText(), "", element));
  // OMIT and OTHERWISE make no object.
  EXPECT_FALSE(context.establishFromLinkData(
      KivoContext::stipulatorData, "S:Other:FileSys:File:Files:FileSys:File:..OMIT", "", element));
  // With 1 the list would be built again from the template and the Dir added by hand would be
  // lost; 0 just goes back to its start.
  context.resetObjects(0, status);
  EXPECT_EQ(objects(), (Lines{"Dir FileSys Directory", "Dir FileSys Directory"}));
}

TEST_F(EditorContextTest, TheSelectionComesBackAfterAFailure) {
  // An OPEN that cannot be decoded stops the schema loading.
  makeTemplate("BadOpen.docx",
               {{"OPEN", "C:Dir:NoSuchDomain:Thing:Filename=x"}, {nullptr, "some text after"}});
  // Selects the word text, four characters, and not a bare insertion point, so that a lost start
  // or end would show.
  const long end = after("text");
  setSelectionRange(end - 4, end);
  KivoStatus status;
  context.getDynamicSchema(status);
  EXPECT_FALSE(status.isOk());
  EXPECT_EQ(selection(), std::make_pair(end - 4, end));

  // A selection that starts on an END mark has no element.
  makeTemplate(
      "EndSelected.docx",
      {{"OPEN", openText()}, {"LIMIT", kAll}, {nullptr, "x"}, {"ENDLIM", kAll}, {nullptr, "tail"}});
  const long endMark = after("x");
  // The place after x is that of the ENDLIM mark; three positions take in the mark and the first
  // two letters of tail.
  setSelectionRange(endMark, endMark + 3);
  context.resetObjects(1, status);
  EXPECT_FALSE(status.isOk());
  // The OPEN stands before this place as well, but the error leaves the list empty rather than
  // half filled.
  EXPECT_EQ(objects(), Lines{});
  EXPECT_EQ(selection(), std::make_pair(endMark, endMark + 3));
  context.getDynamicSchema(status);
  EXPECT_FALSE(status.isOk());
  EXPECT_EQ(selection(), std::make_pair(endMark, endMark + 3));
}

TEST_F(EditorContextTest, TheSchemaAtTheSelectionLoadsAndKeepsTheSelection) {
  makeFolderTemplate();
  // The generator keeps the program's saved selection around its OPEN pass, which runs an
  // editor: the context keeps its own.
  KivoStatus status;
  setSelectionRange(1, 1);
  saveSelection(status);
  const long end = after("limit ");
  setSelectionRange(end - 3, end);
  context.getDynamicSchema(status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(selection(), std::make_pair(end - 3, end));
  context.resetObjects(1, status);
  EXPECT_EQ(selection(), std::make_pair(end - 3, end));
  // Still the save from the start: had the context used the same store, this would bring back the
  // selection in the LIMIT's text instead of position 1.
  restoreSelection(status);
  EXPECT_EQ(selection(), std::make_pair(1L, 1L));
}

} // namespace
} // namespace kivo_test
