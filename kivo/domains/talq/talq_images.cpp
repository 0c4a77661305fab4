// The image export of repository objects: the facade picks a file name in a folder of the user's
// temp folder (or the one the graphic names), asks the artifact to write its picture there in a
// property-bag request, and reads the answer back into the graphic.
#include "kivo/domain/current_document.h"
#include "kivo/domains/talq/talq_failures.h"
#include "kivo/domains/talq/talq_facade.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/property_bag.h"
#include "kivo/foundation/system_utilities.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

#include <filesystem>

using namespace host::com;
using namespace host::talq;

namespace {

std::string lowered(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The word serves twice: as the file extension and as the format name that chooseFormat looks for,
// so it has to stay lower case. Codes other than 3, 4 and 5, the undefined format included, ask
// for wmf.
const char *requestWord(int format) {
  switch (format) {
  case 3:
    return "bmp";
  case 4:
    return "png";
  case 5:
    return "asis";
  default:
    return "wmf";
  }
}

// The position in the table is the format code, so the order matters: "a/b.PNG" gives 4, the code
// that requestWord turns back into "png". A name without a dot, or with another extension, gives
// the undefined format.
int formatOfExtension(const std::string &fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : lowered(fileName.substr(dot + 1));
  static constexpr const char *words[] = {"eps", "mif", "wmf", "bmp", "png"};
  for (int code = 0; code < 5; ++code)
    if (extension == words[code])
      return code;
  return KivoGraphic::kUndefinedFormat;
}

// Makes one level only, so the parent has to exist. An error is dropped here; a folder that could
// not be made shows up in uniqueName, where mkstemps fails.
void makeFolder(const std::string &folder) {
  std::error_code ignored;
  if (!isDirectory(KivoString(folder)))
    std::filesystem::create_directory(folder, ignored);
}

// The document's name without folder and extension; empty for a name without a folder.
std::string documentBaseName() {
  std::string name = getCurrentDocumentName().str();
  const std::size_t dot = name.rfind('.');
  // Only the last dot is cut: "/work/plan.v2.doc" ends as "plan.v2".
  if (dot != std::string::npos)
    name.erase(dot);
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : name.substr(separator + 1);
}

std::string imageFolder(TALQArtifact *artifact, const KivoGraphic &graphic) {
  // A graphic made without a file name says "<UNDEFINED>": that is no folder either.
  const KivoString named = graphic.getFileName();
  if (!named.isEmpty() && named != KivoString("<UNDEFINED>")) {
    makeFolder(graphic.getFileName().str());
    return graphic.getFileName().str();
  }
  ComPtr<TALQDataSourceType> source;
  checkTALQ(artifact->get_DataSourceType(source.put()), artifact);
  Bstr sourceName;
  checkTALQ(source->get_Name(sourceName.put()), source.get());
  const std::string temp =
      KivoConfigVariable(loadString(kMsgUserDataVariable)).getValue().str() + "/temp";
  const std::string sourceFolder = temp + "/" + bstrToKivoString(sourceName.get()).str();
  // The source's folder comes first because the document's folder lies inside it and makeFolder
  // creates no parents.
  makeFolder(sourceFolder);
  const std::string folder = sourceFolder + "/" + documentBaseName() + ".images";
  makeFolder(folder);
  return folder;
}

// A name no file of the folder has yet, without extension.
std::string uniqueName(const std::string &folder) {
  std::string pattern = folder + "/XXXXXX.tmp";
  // The 4 is the length of ".tmp"; mkstemps replaces the six X before it in place, so pattern then
  // holds the chosen name.
  const int file = mkstemps(pattern.data(), 4);
  if (file < 0)
    raiseComError(E_FAIL);
  // mkstemps also creates and opens the file. Only its name is wanted, so the descriptor is closed
  // and the empty file removed.
  close(file);
  std::remove(pattern.c_str());
  pattern.erase(pattern.size() - 4);
  return pattern;
}

// An exact match ends the search; otherwise the type's wmf format stands in. The result is null
// when the type offers neither.
ComPtr<TALQImageFormat> chooseFormat(TALQArtifact *artifact, const std::string &word) {
  ComPtr<TALQArtifactType> type;
  checkTALQ(artifact->get_ArtifactType(type.put()), artifact);
  ComPtr<TALQImageFormats> formats;
  checkTALQ(type->get_ImageFormats(formats.put()), type.get());
  LONG count = 0;
  checkTALQ(formats->get_Count(&count), formats.get());
  ComPtr<TALQImageFormat> fallback;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<TALQImageFormat> format;
    checkTALQ(formats->get_Item(Variant(i), format.put()), formats.get());
    Bstr name;
    checkTALQ(format->get_Name(name.put()), format.get());
    const std::string formatName = lowered(bstrToKivoString(name.get()).str());
    if (formatName == word)
      return format;
    if (formatName == "wmf")
      fallback = format;
  }
  return fallback;
}

// Truncates to whole thousandths of an inch: 2.5 becomes 2500. The factor must agree with the
// UnitsPerInch value of the request, and the size must not be negative.
unsigned thousandths(float inches) { return static_cast<unsigned>(inches * 1000.0f); }

// Text that does not start with a number counts as 0, which for the units makes readImageResult
// leave the size alone.
int decimal(const Bstr &text) { return std::atoi(bstrToKivoString(text.get()).c_str()); }

} // namespace

void prepareImageRequest(TALQArtifact *artifact, const KivoGraphic &graphic,
                         KivoPropertyBag &request, ComPtr<TALQImageFormat> &format) {
  if (artifact == nullptr)
    raiseComError(E_POINTER);
  const std::string word = requestWord(graphic.getFormat());
  std::string path = uniqueName(imageFolder(artifact, graphic));
  // "asis" names no file type, so that path goes out without an extension.
  if (word != "asis")
    path += "." + word;
  for (char &c : path)
    if (c == '\\')
      c = '/';
  request.addGroup("File", false);
  request.setProperty("File", "Path", kivoStringToBstr(KivoString(path)).get());
  request.addGroup("Format", false);
  // A size is requested only when the flag is 1; otherwise the request carries no Width or Height.
  if (graphic.getFlag() == 1) {
    const KivoGraphicSize inches = graphic.getSize().convertTo(0);
    request.setProperty("Format", "Width",
                        Bstr::fromUtf8(std::to_string(thousandths(inches.getWidth()))).get());
    request.setProperty("Format", "Height",
                        Bstr::fromUtf8(std::to_string(thousandths(inches.getHeight()))).get());
  }
  request.setProperty("Format", "UnitsPerInch", Bstr(u"1000").get());
  format = chooseFormat(artifact, word);
}

void getImageProperty(const KivoPropertyBag &bag, const KivoString &group, const KivoString &key,
                      Bstr &value) {
  // The bag reports a missing entry by throwing an int. Turned into a status here, it names the
  // entry, as in "Format(Width) " before the message text; left alone, getGraphicAttributeValue
  // would take the number for a message id.
  try {
    bag.getProperty(group, key, value);
  } catch (int) {
    KivoString missing = group;
    missing += "(";
    missing += key.str();
    missing += ") ";
    missing += loadString(kMsgTalqImagePropertyMissing).str();
    throw KivoStatus(63, loadString(kMsgTalqComError), loadString(kMsgTalqOpenFailed), missing);
  }
}

void readImageResult(const KivoPropertyBag &answer, KivoGraphic &graphic) {
  Bstr path;
  getImageProperty(answer, "File", "Path", path);
  const KivoString fileName = bstrToKivoString(path.get());
  graphic.setFileName(fileName);
  // The format follows the extension of the file named in the answer, not the one requested, since
  // chooseFormat may have fallen back to wmf.
  graphic.setFormat(formatOfExtension(fileName.str()));
  Bstr units;
  Bstr width;
  Bstr height;
  // The file name and format are already set when a missing size entry throws, so the graphic can
  // be left half changed. getGraphicAttributeValue therefore passes a copy.
  getImageProperty(answer, "Format", "UnitsPerInch", units);
  getImageProperty(answer, "Format", "Width", width);
  getImageProperty(answer, "Format", "Height", height);
  const int perInch = decimal(units);
  // A size in no units would divide by zero: the answer keeps the size the graphic had.
  if (perInch <= 0)
    return;
  const float divisor = static_cast<float>(perInch);
  // With 1000 units per inch, a width of 2500 becomes 2.5 inches; unit 0 is the one
  // prepareImageRequest converts to.
  graphic.setSize(KivoGraphicSize(static_cast<float>(decimal(width)) / divisor,
                                  static_cast<float>(decimal(height)) / divisor, 0));
}

void KivoTALQFacade::getGraphicAttributeValue(TALQArtifact *artifact,
                                              const KivoAttribute &attribute,
                                              const KivoGraphic &graphic,
                                              KivoAttributeValue &value, KivoStatus &status) {
  // The handlers are written out instead of using guardTALQ, which would catch a thrown int as any
  // other failure and lose its number. The value is assigned last, so a failure before that leaves
  // the caller's value as it was.
  try {
    KivoGraphic copy = graphic;
    KivoPropertyBag request("Default()");
    ComPtr<TALQImageFormat> format;
    prepareImageRequest(artifact, copy, request, format);
    Bstr answer;
    checkTALQ(artifact->GetImage(format.get(), request.toText().get(), answer.put()), artifact);
    const KivoPropertyBag answerBag(answer.get());
    readImageResult(answerBag, copy);
    value = KivoAttributeValue(attribute, copy);
  } catch (const ComError &error) {
    status = comFailure(kMsgTalqImageFailed, error);
  } catch (const KivoStatus &thrown) {
    status = thrown;
  } catch (int number) {
    // The number is taken as a message id, and its text becomes the detail of the status.
    status = KivoStatus(63, loadString(kMsgTalqFailure), loadString(kMsgTalqImageFailed),
                        loadString(static_cast<KivoMessageId>(number)));
  } catch (...) {
    status = otherFailure(kMsgTalqImageFailed);
  }
}
