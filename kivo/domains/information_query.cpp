#include "kivo/domains/information_query.h"

#include "host/win32/library_modules.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/kivo_directory.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

const char *const kLogPrefix = "*** KivoInformationQuery::makeQuery: ";

struct LibraryTable {
  DomainLibraryEntry rows[kMaxDomainLibraries];
  int used = 0;
  DomainLibraryEntry failureRow;
};

LibraryTable &table() {
  // Never destroyed: libraries stay loaded until the process ends, and so do their entries.
  static LibraryTable *const libraries = new LibraryTable();
  return *libraries;
}

// The entry of the folder whose name equals the file name ignoring case, as the folder writes
// it; empty when there is none.
KivoString findLibraryFile(const KivoString &folder, const KivoString &fileName) {
  KivoDirectory listing(folder);
  if (!listing.isOpen())
    return KivoString();
  for (KivoString entry = listing.nextName(".so"); !entry.isEmpty();
       entry = listing.nextName(".so"))
    if (toUpper(entry) == toUpper(fileName))
      return entry;
  return KivoString();
}

// The header as the log may quote it: its 20 bytes at most, up to a zero byte.
KivoString headerText(const char *header) {
  return KivoString(std::string_view(header, strnlen(header, kResponseHeaderBuffer)));
}

void logQueryLine(const KivoString &text) { std::cerr << kLogPrefix << text << std::endl; }

// A failure answer's error lines as a status message: the line end that closes the last line
// belongs to the answer's format, not to the message, which goes into log lines whole.
KivoString failureText(const char *body) {
  std::string_view text(body);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return KivoString(text);
}

} // namespace

const DomainLibraryEntry &KivoInformationQuery::callDomainLibrary(const KivoString &domainName,
                                                                  KivoStatus &status) {
  LibraryTable &libraries = table();
  libraries.failureRow.name.clear();
  for (int row = 0; row < libraries.used; ++row)
    if (libraries.rows[row].name == domainName)
      return libraries.rows[row];
  if (libraries.used == kMaxDomainLibraries) {
    status = KivoStatus(kQueryLibraryCode, kMsgTooManyDomainLibraries, domainName);
    return libraries.failureRow;
  }
  const bool diagnostics = lookupSetting("DebugArea") == KivoString("RSCHEMA");
  KivoString fileName = domainName;
  fileName += ".so";
  KivoString folder;
  KivoString path;
  const KivoConfigVariable home(loadString(kMsgHomeVariable));
  if (home.isDefined()) {
    folder = home.getValue();
    folder += "/domains";
    const KivoString found = findLibraryFile(folder, fileName);
    if (!found.isEmpty()) {
      path = folder;
      path += "/";
      path += found;
    }
  }
  if (path.isEmpty()) {
    status = KivoStatus(kQueryLibraryCode, kMsgDomainLibraryMissing, fileName, folder);
    logQueryLine(status.getMessage());
    return libraries.failureRow;
  }
  DomainLibraryEntry &row = libraries.rows[libraries.used++];
  row.name = domainName;
  std::string reason;
  if (host::win32::HMODULE module = host::win32::LoadLibrary(path.str(), &reason)) {
    row.entry = reinterpret_cast<KivoQueryEntry>(host::win32::GetProcAddress(module, "Query"));
    return row;
  }
  if (diagnostics) {
    KivoString text("The following library did not load: ");
    text += path;
    text += ".\nThe error message: ";
    text += reason;
    showMessage(text, 0, 0);
  }
  status = KivoStatus(kQueryLibraryCode, kMsgDomainLibraryNotLoaded, fileName, folder);
  logQueryLine(status.getMessage());
  return libraries.failureRow;
}

void KivoInformationQuery::makeQuery(const KivoString &domainName, const KivoString &request,
                                     QueryResponse &response, KivoStatus &status) {
  response.clear();
  const DomainLibraryEntry &row = callDomainLibrary(domainName, status);
  if (status.isError())
    return;
  KivoString line = request;
  if (line.find('\n') < 0)
    line += "\n";
  if (!row.entry) {
    status = KivoStatus(kQueryLibraryCode, kMsgDomainLibraryNoEntry, domainName);
    return;
  }
  char header[kResponseHeaderBuffer] = {};
  const char *data = nullptr;
  int delivered = 0;
  row.entry(line.c_str(), header, &data, &delivered);
  // Nothing past what the library delivered is read: the copy stops at its length or at a zero
  // byte, and a null body delivers nothing whatever length it claims.
  if (!data || delivered < 0)
    delivered = 0;
  const std::size_t copied = strnlen(data ? data : "", static_cast<std::size_t>(delivered));
  int failure = 0;
  int length = 0;
  if (!readResponseHeader(failure, length, header)) {
    KivoString message("The information source ");
    message += domainName;
    message += " returned an incorrect response header - \"";
    message += headerText(header);
    message += "\", check domain executable for extraneous output";
    status = KivoStatus(kQueryAnswerCode, message);
    KivoString log("Error reading from domain ");
    log += domainName;
    log += ": query => \"";
    log += request;
    log += "\", status => ";
    log += status.getMessage();
    logQueryLine(log);
    return;
  }
  response.setFailure(failure);
  const int kept =
      static_cast<int>(std::min<std::size_t>(copied, static_cast<std::size_t>(length)));
  response.appendBytes(data, kept);
  // What the header announces beyond the delivered bytes reads as zero bytes.
  response.setLength(length, 1);
  if (failure)
    status = KivoStatus(kQueryAnswerCode, failureText(response.getText()));
}
