// Attribute values that objects compute themselves: script attributes run through the real
// /bin/sh, keyword attributes cut a piece out of their base attribute's text.
#include "record_domain.h"

#include "support/temp_dir.h"

#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The order of the members matters: handle is built from the address of domain, so domain has to
// be declared before it. file is looked up once in SetUp and then shared by the tests.
class ObjectAttributes : public ShippedResources {
protected:
  void SetUp() override {
    ShippedResources::SetUp();
    KivoStatus status;
    file = handle.getClass("File", status);
  }

  // Looks the name up at the time of the call, so it also finds attributes that a test adds to the
  // class after SetUp fetched file.
  const KivoAttribute &attribute(const char *name) {
    KivoStatus status;
    return file.findAttribute(name, status);
  }
  // A script of the temporary folder, executable.
  std::string script(const std::string &name, const std::string &body) {
    const auto path = folder.write(name, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  kivo_test::TempDir folder;
  RecordDomain domain;
  KivoDomain handle{&domain};
  KivoClass file;
};

TEST_F(ObjectAttributes, ScriptArgumentsArriveAsOneWordEachAndRunNothing) {
  const std::string marker = (folder.path() / "PWNED").string();
  const char *const hostile[] = {
      "a b",          "it's \"quoted\"", "x; touch MARK",   "$(touch MARK)",
      "`touch MARK`", "a|touch MARK",    "a && touch MARK",
  };
  QX_TUnboundedSequence<KivoAttribute> arguments;
  arguments.Append(attribute("Name"));
  arguments.Append(attribute("Filename"));
  domain.addScriptAttribute(
      "Words", file, script("words.sh", "echo \"$#\"\nfor a; do echo \"[$a]\"; done\n"), arguments);
  for (const char *pattern : hostile) {
    std::string value = pattern;
    // Each search starts at the beginning of the value again, so the loop ends only if the marker
    // path does not itself contain MARK. After it, a value that the shell ran as a command would
    // create the marker file.
    for (std::size_t at; (at = value.find("MARK")) != std::string::npos;)
      value.replace(at, 4, marker);
    // Mode 3 makes the record from Name and Folder, so it has no argument called Filename and
    // filenameOf answers with empty text. The script must still get that as a word of its own: the
    // count is 2 and the last line is "[]".
    const KivoObject object =
        makeRecord(handle, "File", {{"Name", value.c_str()}, {"Folder", "/f"}}, 3);
    KivoStatus status;
    const KivoAttributeValue words = object.getAttributeValue(attribute("Words"), status);
    ASSERT_TRUE(status.isOk()) << value << ": " << status.getMessage();
    EXPECT_EQ(words.getText().str(), "2\n[" + value + "]\n[]") << value;
    EXPECT_EQ(words.getType(), STRING);
    EXPECT_FALSE(std::filesystem::exists(marker)) << value;
  }
}

TEST_F(ObjectAttributes, ScriptOutputLosesOneLineFeedThenOneBlank) {
  // The shell's printf turns the characters \n into a line feed. "out \n" loses the line feed and
  // then the blank, giving "out". "out\n\n" loses one line feed and keeps the other, since a line
  // feed does not count as the blank. "out  " has no line feed to lose and drops one of its two
  // blanks.
  const struct {
    const char *printed;
    const char *value;
  } cases[] = {
      {"out \\n", "out"},
      {"out\\n\\n", "out\n"},
      {"out  ", "out "},
      {"", ""},
  };
  // The attributes stay on the class for the whole test, so the running number gives each row its
  // own attribute and script file.
  int index = 0;
  for (const auto &row : cases) {
    const std::string name = "Out" + std::to_string(index++);
    domain.addScriptAttribute(name.c_str(), file,
                              script(name + ".sh", std::string("printf '") + row.printed + "'\n"),
                              {});
    KivoStatus status;
    const KivoObject object = makeRecord(handle, "File", {{"Filename", "/f"}});
    EXPECT_EQ(object.getAttributeValue(attribute(name.c_str()), status).getText(), row.value)
        << row.printed;
  }
}

TEST_F(ObjectAttributes, AFailingScriptGivesAnUndefinedValue) {
  const std::string failing = script("fail.sh", "exit 3\n");
  domain.addScriptAttribute("Broken", file, failing, {});
  const KivoObject object = makeRecord(handle, "File", {{"Filename", "/f"}});
  KivoStatus status;
  testing::internal::CaptureStderr();
  const KivoAttributeValue value = object.getAttributeValue(attribute("Broken"), status);
  const std::string errors = testing::internal::GetCapturedStderr();
  // The script's exit code 3 is not passed on: the caller sees status 62, and the path of the
  // script appears on stderr.
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_FALSE(value.hasAttribute());
  EXPECT_NE(errors.find("Error in executing " + failing + "\n"), std::string::npos) << errors;
}

TEST_F(ObjectAttributes, KeywordsCutTheirPieceOutOfTheBaseText) {
  // Without the end mark the piece runs on, so "ab<cdef" gives "cdef". Without the start mark, as
  // in "abcdef", the piece is empty, and the status is still ok.
  const struct {
    const char *text;
    const char *start;
    const char *end;
    const char *piece;
  } cases[] = {
      {"ab<cd>ef", "<", ">", "cd"},  {"a=b\nc=d", "=", "", "b"},
      {"ab<cdef", "<", ">", "cdef"}, {"title: Plan\nauthor: Ann", "author: ", "", "Ann"},
      {"<>", "<", ">", ""},          {"ab<", "<", ">", ""},
      {"abcdef", "<", ">", ""},      {"abcdef", "", ">", ""},
  };
  int index = 0;
  for (const auto &row : cases) {
    const std::string name = "Key" + std::to_string(index++);
    domain.addKeywordAttribute(name.c_str(), file, attribute("Text"), row.start, row.end);
    // textOf reads this static when the value is asked for, not when the record is made, so it has
    // to be set before getAttributeValue.
    RecordObject::text = row.text;
    const KivoObject object = makeRecord(handle, "File", {{"Filename", "/f"}});
    KivoStatus status;
    const KivoAttributeValue piece = object.getAttributeValue(attribute(name.c_str()), status);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(piece.getText(), row.piece) << row.text;
    EXPECT_EQ(piece.getAttribute().getName(), name);
  }
  // The text is static and SetUp does not reset it, so the last row would otherwise reach later
  // tests.
  RecordObject::text = "";
}

} // namespace
