/*
 * Takes a locator text from the registry to a generated report. startRemoteReport reads the text
 * through the XML generator and hands it to RemoteReportWizard, which splits it into domain, class
 * items and login, then looks the domain up in the registry. The class items become keywords for
 * the template chooser, and the chosen template is opened and made the generation document. The
 * chooser's result then decides between a normal generation run and an HTML file passed to the XML
 * generator. A login in the locator is set as the TALQ credentials before either path starts.
 */
#include "kivo/shell/remote_report.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/talq/talq_credentials.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/generation/generation_runs.h"
#include "kivo/shell/common_handler.h"
#include "kivo/shell/entry_points.h"
#include "kivo/wizards/template_chooser.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/comment_positions_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/fields_facade.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include "host/com/class_registry.h"
#include "host/components/interfaces/xml_generator.h"

using host::com::Bstr;
using host::com::ComPtr;
using host::components::XMLGenerate;

namespace {

// The comma belongs to the marker, so cutting the locator at its position leaves no trailing
// comma.
constexpr char kUserNameMarker[] = ",UserName";
constexpr char kPasswordMarker[] = ",Password";

// The XML generator, or null after message 40534.
ComPtr<XMLGenerate> createXmlGenerator() {
  ComPtr<XMLGenerate> generator;
  if (host::com::FAILED(host::com::createInstance(host::components::kXmlGeneratorProgId, generator,
                                                  host::com::CLSCTX_ALL)) ||
      !generator) {
    showMessage(kMsgXmlGeneratorMissing, 0, -1);
    return nullptr;
  }
  return generator;
}

// The position must not be negative: the cast would turn -1 into a huge count and give back the
// whole text. Callers test the result of find first.
KivoString before(const KivoString &text, int position) {
  return KivoString(text.str().substr(0, static_cast<std::size_t>(position)));
}

// Takes any position, unlike before(): a negative one, or one at or past the end, gives an empty
// text. Callers can therefore pass colon + 1 even when the colon is the last character.
KivoString after(const KivoString &text, int position) {
  return position < 0 || position >= text.length()
             ? KivoString()
             : KivoString(text.str().substr(static_cast<std::size_t>(position)));
}

// What the locator says: the domain's name and the rest, and the login when both credential
// markers are in it.
struct RemoteLocator {
  KivoString domainName;
  // Everything after the first colon, with the login still in it when there is one.
  KivoString rest;
  bool hasLogin = false;
  KivoString userName;
  KivoString password;
  // The locator cut before the login.
  KivoString withoutLogin;

  // Splits "D:C:A=1,UserName=ann,Password=pw" into domainName "D", userName "ann", password "pw"
  // and withoutLogin "D:C:A=1". Without a colon the whole text is the domain name and rest stays
  // empty.
  explicit RemoteLocator(const KivoString &text) {
    const int colon = text.find(':');
    domainName = colon < 0 ? text : before(text, colon);
    rest = colon < 0 ? KivoString() : after(text, colon + 1);
    const int userAt = text.find(kUserNameMarker);
    const int passwordAt = text.find(kPasswordMarker);
    // One marker alone does not count as a login: the text then stays whole and both login fields
    // stay empty.
    hasLogin = userAt >= 0 && passwordAt >= 0;
    withoutLogin = hasLogin ? before(text, userAt) : text;
    if (!hasLogin)
      return;
    // The search starts at the marker, so an "=" in the class items before it is passed over.
    const int userValue = text.find('=', userAt);
    if (userValue >= 0) {
      // The name runs up to the password marker and not to the next comma, so it may contain
      // commas itself.
      const int userEnd = passwordAt > userValue ? passwordAt : text.length();
      userName = KivoString(text.str().substr(static_cast<std::size_t>(userValue + 1),
                                              static_cast<std::size_t>(userEnd - userValue - 1)));
    }
    // The password runs to the end of the text, so commas, colons and further "=" signs belong to
    // it.
    const int passwordValue = text.find('=', passwordAt);
    if (passwordValue >= 0)
      password = after(text, passwordValue + 1);
  }
  ~RemoteLocator() { wipeText(password); }
  RemoteLocator(const RemoteLocator &) = delete;
  RemoteLocator &operator=(const RemoteLocator &) = delete;
};

// The registered domain of the name in any letter case, in registry order.
bool findDomainName(const KivoString &name, KivoString &ownName) {
  QX_TUnboundedSequence<KivoDomain> &domains = getDomainRegistry().getList(0);
  for (std::uint32_t index = 0; index < domains.Length(); ++index) {
    // Both sides are upper-cased for the comparison only; ownName receives the registry's spelling
    // and is left untouched when nothing matches.
    if (toUpper(domains[index].getName()) == toUpper(name)) {
      ownName = domains[index].getName();
      return true;
    }
  }
  return false;
}

// The aliases of the classes that the class items name, in item order.
KivoString keywordText(const KivoDomain &domain, KivoString rest) {
  // Class items are separated by "|", and a colon ends the class name in each. "C1:a|C2:b" gives
  // the alias of C1, a colon, then the alias of C2.
  KivoString keywords;
  for (int colon = rest.find(':'); colon >= 0; colon = rest.find(':')) {
    KivoStatus lookup;
    const KivoClass named(domain, before(rest, colon), lookup);
    keywords += named.getAlias();
    rest = after(rest, colon + 1);
    const int bar = rest.find('|');
    // Skipping to the next bar drops the item's arguments, including any colons in them. Without a
    // bar the rest becomes empty, which ends the loop.
    rest = bar < 0 ? KivoString() : after(rest, bar + 1);
    // The separator is added only when another item follows, so the keywords never end with one.
    if (rest.find(':') >= 0)
      keywords += ":";
  }
  return keywords;
}

// Replaces the extension with ".htm", counting a dot only after the last slash: "a/plan.docx"
// gives "a/plan.htm", while "a.b/plan" keeps its folder and gives "a.b/plan.htm".
KivoString htmlName(const KivoString &path) {
  std::string name = path.str();
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    name.resize(dot);
  return KivoString(name + ".htm");
}

// The template saved as HTML and handed to the XML generator with the whole locator.
void makeXmlReport(const KivoString &templatePath, const KivoString &domainName,
                   const KivoString &locator) {
  KivoString path = lookupSetting("GeneratedRptDir");
  if (path.isEmpty())
    path = wordGetDocumentsPath();
  path += "/";
  path += getActiveDocumentName();
  hideCommentMarks();
  saveActiveDocumentAsHtml(0, htmlName(path));
  updateDateFields();
  saveActiveDocument();
  // Read before the close, because afterwards this document is no longer the active one.
  const KivoString fullName = getActiveDocumentFullName();
  closeActiveDocument(0);
  const KivoString attached = getAttachedTemplateName();
  if (!findDocumentWithTemplate(attached))
    openDocument(templatePath, 1);
  // By now the HTML file is written and the document closed, so a missing generator ends the
  // report but leaves that file in place.
  const ComPtr<XMLGenerate> generator = createXmlGenerator();
  if (!generator)
    return;
  // Starts at 0, which means no: generation goes on only if the generator sets another value.
  host::com::LONG canGenerate = 0;
  host::com::checkResult(generator->CanGenerate(&canGenerate), generator.get(), XMLGenerate::iid);
  if (canGenerate == 0)
    return;
  host::com::checkResult(generator->GenerateXmlReport(kivoStringToBstr(fullName).get(),
                                                      kivoStringToBstr(domainName).get(),
                                                      kivoStringToBstr(locator).get()),
                         generator.get(), XMLGenerate::iid);
}

} // namespace

// Without a generator it returns at once, and the closing of empty new documents at the end is
// skipped too.
void startRemoteReport() {
  const ComPtr<XMLGenerate> generator = createXmlGenerator();
  if (!generator)
    return;
  const Bstr root(u"HKLM");
  const Bstr key(u"SOFTWARE\\Corvane Software\\KivoWord");
  const Bstr value(u"LOCATOR");
  Bstr answer;
  // A read that fails or gives an empty text is repeated once with the same arguments. The second
  // result code is not looked at; an answer still empty becomes an empty locator.
  if (host::com::FAILED(
          generator->ReadRegistryText(root.get(), key.get(), value.get(), answer.put())) ||
      answer.view().empty()) {
    answer = Bstr();
    (void)generator->ReadRegistryText(root.get(), key.get(), value.get(), answer.put());
  }
  KivoString locator = bstrToKivoString(answer.get());
  RemoteReportWizard(locator.c_str());
  // The wipe has to wait for the wizard to return, since the wizard is given a pointer into this
  // text.
  wipeText(locator);
  closeEmptyNewDocuments();
}

// Answers 0 without a message when the locator's domain is not registered. An answer of 1 does not
// prove that a report exists: a cancelled chooser gives 1 as well.
extern "C" short RemoteReportWizard(const char *text) {
  const KivoString locator(text);
  const bool tracing = lookupSetting("DebugArea") == KivoString("KIVOWORD");
  if (tracing)
    showDebugMessage(KivoString("LocatorStr: ") += std::string_view(maskLocatorText(locator)), 0);
  const RemoteLocator parts(locator);
  KivoString domainName;
  if (!findDomainName(parts.domainName, domainName))
    return 0;
  KivoStatus lookup;
  const KivoDomain domain(domainName, lookup);
  const KivoString keywords = keywordText(domain, parts.rest);
  if (tracing)
    showDebugMessage(KivoString("KeyWord: ") += std::string_view(keywords), 0);
  return runCommand([&]() -> short {
    KivoTemplateChooser chooser(domainName, keywords);
    const int result = chooser.doModal();
    const KivoString templatePath = chooser.getTemplatePath();
    if (result == kChooserCancelled || templatePath.isEmpty())
      return 1;
    openDocumentFile(templatePath, 0);
    KivoStatus status;
    registerActiveDocument();
    const KivoGenDoc document = currentGenDoc(status);
    // The domain is named as it names itself, however the locator spells it.
    KivoString generationText = domainName;
    // The part cut off is as long as the locator's own spelling of the domain, so the text added
    // starts at the colon: "talq:C:A=1" with the registered name "TALQ" becomes "TALQ:C:A=1".
    generationText += std::string_view(after(parts.withoutLogin, parts.domainName.length()));
    // The generation text no longer holds the login, so the credentials have to be set before the
    // run below starts.
    if (parts.hasLogin) {
      setTALQLocator(domainName.c_str());
      setTALQUserName(parts.userName.c_str());
      setTALQPassword(parts.password.c_str());
    }
    // Only the chooser's HTML result goes to the XML generator; any other result that was not
    // cancelled makes a normal run.
    if (result != kChooserHtml) {
      KivoRunRequest request;
      request.mode = 2;
      request.arguments = generationText;
      generateReportFrom(document, request);
    } else {
      makeXmlReport(templatePath, domainName, locator);
    }
    return 1;
  });
}
