/*
 * Works out what a field shows and writes it into the document. updateField flattens the field's
 * code to text, with nested fields replaced by their results, parses that into arguments and
 * switches, and picks the computation by field type. Results depend on document properties, the
 * session's clock, earlier sequence fields or a picture file. A COMMENTS field with an argument
 * also writes a property, so the order of updates can matter. addField inserts a field with an
 * empty result and then sends it through the same update.
 */
#include "host/word/editing/field_edits.h"

#include "host/word/docx/utf.h"
#include "host/word/editing/date_format.h"
#include "host/word/editing/editing_error.h"
#include "host/word/editing/tracked_edits.h"
#include "host/word/model/image_header.h"
#include "host/word/model/picture_file.h"

namespace host::word {

namespace {

// A field code's arguments and switches; "\*" and "\@" take the word after them.
struct ParsedCode {
  std::vector<std::u16string> arguments; // after the keyword
  std::vector<std::pair<std::u16string, std::u16string>> switches;
  // The first of repeated switches wins. The pointer leads into `switches`, so it holds only while
  // this ParsedCode lives unchanged.
  const std::u16string *switchValue(std::u16string_view name) const {
    for (const auto &[key, value] : switches)
      if (key == name)
        return &value;
    return nullptr;
  }
  // True also for a switch without a value.
  bool has(std::u16string_view name) const { return switchValue(name) != nullptr; }
};

// Word 0 is the keyword and is skipped. With words SEQ, Fig, \r, 5, \h the result is the argument
// Fig and the switches \R with "5" and \H with nothing; "\r5" in one word gives the same \R.
ParsedCode parseCode(std::u16string_view code) {
  std::vector<std::u16string> words = fieldCodeWords(code);
  ParsedCode parsed;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::u16string &word = words[i];
    if (word.size() >= 2 && word[0] == u'\\') {
      std::u16string key = word.substr(0, 2);
      // Switch letters are stored in upper case, so lookups must ask for \R, \C and \H.
      if (key[1] >= u'a' && key[1] <= u'z')
        key[1] = static_cast<char16_t>(key[1] - u'a' + u'A');
      std::u16string value = word.substr(2);
      // Other switches leave the next word alone, so in "\h Fig" the word Fig is still an
      // argument.
      bool takesValue = key == u"\\*" || key == u"\\@" || key == u"\\R";
      if (value.empty() && takesValue && i + 1 < words.size())
        value = words[++i];
      parsed.switches.emplace_back(key, value);
    } else {
      parsed.arguments.push_back(word);
    }
  }
  return parsed;
}

// Characters that stand for objects cannot be part of a result: a property's text could hold
// them.
std::u16string plainText(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text)
    if (!isObjectChar(c))
      out += c;
  return out;
}

// The code as Word reads it: a field nested in the code stands for its result.
std::u16string evaluatedCode(const Document &document, const Field &field) {
  FieldBounds bounds = document.fieldBounds(field);
  // A negative separator means the field has no result part, and the code then runs up to the end
  // mark.
  Position codeEnd = bounds.separator >= 0 ? bounds.separator : bounds.end;
  std::u16string out;
  for (Position p = bounds.begin + 1; p < codeEnd;) {
    char16_t c = document.charAt(p);
    Field *nested = c == wch::FieldBegin ? document.fieldBeginningAtOrAfter(p) : nullptr;
    if (nested) {
      // Takes the result the nested field shows now; it is not updated first.
      out += plainText(document.fieldResult(*nested));
      // Jumps past the nested end mark, so that the nested code and marks do not leak into the
      // outer code.
      p = document.fieldBounds(*nested).end + 1;
      continue;
    }
    if (!isObjectChar(c))
      out += c;
    ++p;
  }
  return out;
}

// Words are rejoined with one space each, whatever spacing the code had.
std::u16string joined(const std::vector<std::u16string> &words) {
  std::u16string out;
  for (const std::u16string &word : words) {
    if (!out.empty())
      out += u' ';
    out += word;
  }
  return out;
}

std::u16string toU16(long long value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Folds a to z only; other letters must match exactly.
bool sameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] >= u'a' && a[i] <= u'z' ? a[i] - 32 : a[i];
    char16_t y = b[i] >= u'a' && b[i] <= u'z' ? b[i] - 32 : b[i];
    if (x != y)
      return false;
  }
  return true;
}

// The counter of a sequence after a field with these switches.
long long nextSequenceValue(const ParsedCode &code, long long current) {
  // A reset outranks \C. A \R with no value, or one that stoll cannot read or hold, counts on by
  // one as if it were absent.
  if (const std::u16string *reset = code.switchValue(u"\\R"); reset && !reset->empty()) {
    try {
      return std::stoll(std::string(reset->begin(), reset->end()));
    } catch (const std::exception &) {
      return current + 1;
    }
  }
  return code.has(u"\\C") ? current : current + 1;
}

// No counter is stored: it is recounted from the codes of the fields before this one, which have
// 1-based indexes, and not from the results they show. For one sequence with the codes plain, \r
// 10, \c and plain, the values are 1, 10, 10 and 11.
std::u16string sequenceResult(const Document &document, const Field &field,
                              const ParsedCode &code) {
  if (code.arguments.empty())
    return u"";
  long long counter = 0;
  for (std::size_t i = 1; i < document.fieldIndex(field); ++i) {
    const Field &earlier = document.fieldByIndex(i);
    if (document.fieldType(earlier) != field_type::Sequence)
      continue;
    ParsedCode other = parseCode(evaluatedCode(document, earlier));
    if (!other.arguments.empty() && sameIgnoringCase(other.arguments[0], code.arguments[0]))
      counter = nextSequenceValue(other, counter);
  }
  counter = nextSequenceValue(code, counter);
  // \H hides the number but not the step: later fields of the sequence still count this one.
  return code.has(u"\\H") ? u"" : toU16(counter);
}

// A property that is absent or not held as a double gives no date, which formatOleDate shows as
// zeros.
std::optional<OleDate> datePropertyValue(const Document &document, int number) {
  auto it = document.properties.builtIn.find(number);
  if (it == document.properties.builtIn.end())
    return std::nullopt;
  if (const double *value = std::get_if<double>(&it->second.value))
    return *value;
  return std::nullopt;
}

std::u16string dateResult(const Document &document, const EditingSession &session, int type,
                          const ParsedCode &code) {
  std::optional<OleDate> date;
  // A view of a literal or of a switch value in `code`, both of which outlive the formatting
  // below. This default serves the three dates read from properties.
  std::u16string_view picture = u"M/d/yyyy h:mm:ss AM/PM";
  switch (type) {
  case field_type::CreateDate:
    date = datePropertyValue(document, builtin_property::CreationTime);
    break;
  case field_type::SaveDate:
    date = datePropertyValue(document, builtin_property::LastSaveTime);
    break;
  case field_type::PrintDate:
    date = datePropertyValue(document, builtin_property::LastPrintTime);
    break;
  case field_type::Date:
    date = session.clock();
    picture = u"M/d/yyyy";
    break;
  default:
    date = session.clock();
    picture = u"h:mm AM/PM";
  }
  // A given picture wins over each default, even an empty one, which makes the result empty.
  if (const std::u16string *given = code.switchValue(u"\\@"))
    picture = *given;
  return formatOleDate(date, picture);
}

std::u16string commentsResult(Document &document, const ParsedCode &code) {
  std::u16string argument = joined(code.arguments);
  auto &properties = document.properties.builtIn;
  if (!argument.empty()) {
    // Creates the property or replaces it, so COMMENTS fields without an argument show the new
    // text when they are next updated.
    properties[builtin_property::Comments] =
        DocumentProperty{u"Comments", property_type::String, argument};
    return argument;
  }
  auto it = properties.find(builtin_property::Comments);
  if (it == properties.end())
    return u"";
  const std::u16string *text = std::get_if<std::u16string>(&it->second.value);
  return text ? *text : u"";
}

// Reloads the picture of a linked-picture field from its file; a missing or unreadable file
// keeps the picture as it was.
bool reloadPicture(Document &document, const Field &field, const ParsedCode &code) {
  if (code.arguments.empty())
    return false;
  std::u16string name;
  const std::u16string &quoted = code.arguments[0];
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    name += quoted[i];
    // Each pair becomes one backslash and a single one stays: "pics\\\\a.png" with four becomes
    // "pics\\a.png" with two.
    if (quoted[i] == u'\\' && i + 1 < quoted.size() && quoted[i + 1] == u'\\')
      ++i; // the code doubles backslashes
  }
  // The name comes from the document: read only a regular file, never a device or pipe that
  // would block or never end, nor one larger than a document may hold.
  PictureFileRead read = readPictureFile(docx::toUtf8(name));
  // Leaves before anything in the document is touched.
  if (!read.problem.empty())
    return false;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(read.bytes));
  std::optional<ImageHeader> header = readImageHeader(*bytes);
  FieldBounds bounds = document.fieldBounds(field);
  Picture *picture = nullptr;
  // Finds the first picture in the result; without a separator there is none to look for.
  for (Position p = bounds.separator + 1; bounds.separator >= 0 && p < bounds.end && !picture; ++p)
    picture = document.pictureAt(p);
  PictureData data = picture ? picture->data : PictureData{};
  // Read before the sizes are overwritten, so that a resized picture keeps its scale: at 50
  // percent a new file 300 points wide is shown 150 wide.
  double scaleWidth = data.scaleWidth(), scaleHeight = data.scaleHeight();
  data.bytes = bytes;
  data.linkedFile = docx::toUtf8(name);
  // Without a readable header the new bytes still go in, under the old content type and sizes.
  if (header) {
    data.contentType = header->contentType;
    data.naturalWidth = header->widthPoints;
    data.naturalHeight = header->heightPoints;
    data.width = header->widthPoints * scaleWidth / 100.0;
    data.height = header->heightPoints * scaleHeight / 100.0;
  }
  if (picture) {
    picture->data = std::move(data);
    document.propertiesChanged(*picture);
  } else {
    // Clearing the result changes the field's extent, so the bounds are asked for again. Inserting
    // at the end mark's position puts the picture before that mark, inside the result.
    document.setFieldResult(field, u"");
    document.insertPicture(document.fieldBounds(field).end, std::move(data));
  }
  return true;
}

} // namespace

bool updateField(Document &document, const EditingSession &session, const Field &field) {
  int type = document.fieldType(field);
  ParsedCode code = parseCode(evaluatedCode(document, field));
  switch (type) {
  case field_type::Comments:
    // Filtered here because the stored property's text, unlike the code's, has not been through
    // evaluatedCode.
    document.setFieldResult(field, plainText(commentsResult(document, code)));
    return true;
  case field_type::CreateDate:
  case field_type::SaveDate:
  case field_type::PrintDate:
  case field_type::Date:
  case field_type::Time:
    document.setFieldResult(field, dateResult(document, session, type, code));
    return true;
  case field_type::Sequence:
    document.setFieldResult(field, sequenceResult(document, field, code));
    return true;
  case field_type::IncludePicture:
    // False also when the file could not be read, so updateFieldsIn does not count that field.
    return reloadPicture(document, field, code);
  default:
    return false;
  }
}

int updateFieldsIn(Document &document, const EditingSession &session, TextRange range) {
  // Ids, not pointers: an update may rewrite results that hold other fields.
  std::vector<std::uint64_t> ids;
  for (Field *field : document.fieldsIn(range))
    ids.push_back(field->id);
  int updated = 0;
  // A field that an earlier update removed is no longer found by its id; it is skipped and not
  // counted.
  for (std::uint64_t id : ids)
    if (Field *field = document.fieldById(id); field && updateField(document, session, *field))
      ++updated;
  return updated;
}

Field &addField(Selection &selection, TextRange range, int type,
                std::optional<std::u16string_view> text, bool preserveFormatting) {
  std::u16string code;
  // For this type the text is the whole code, keyword included. For a sequence with the text "Fig"
  // and formatting preserved, the code becomes "SEQ Fig \* MERGEFORMAT". An unknown type throws
  // before the document is changed.
  if (type == field_type::Empty) {
    code = text.value_or(u"");
  } else {
    code = fieldTypeKeyword(type);
    if (code.empty())
      throw EditingError(EditingErrorCode::BadArgument, "unknown field type");
    if (text && !text->empty())
      code += u" " + std::u16string(*text);
  }
  if (preserveFormatting)
    code += u" \\* MERGEFORMAT";
  Document &document = selection.document();
  const EditingSession &session = selection.session();
  Position at = range.start;
  if (range.start < range.end)
    at = deleteTracked(document, session, range).end;
  Field &field = document.insertField(at, code, u"");
  // The answer is ignored: a type with nothing to update keeps the empty result.
  updateField(document, session, field);
  // Taken after the update, so that the recorded insertion covers the result as well as the code.
  TextRange whole = document.fieldRange(field);
  recordInsertion(document, session, whole);
  selection.select({whole.end, whole.end});
  return field;
}

} // namespace host::word
