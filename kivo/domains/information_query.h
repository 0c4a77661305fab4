// KivoInformationQuery: the system's side of the domain-library protocol. Each remote domain is
// served by a library "<domain>.so" in the domains folder of the home folder; a request line goes
// to its "Query" entry and the answer comes back as a header and a body of text. The libraries
// are loaded on first use into a table of at most 32 rows that lives, with the libraries, for
// the whole process.
#pragma once

#include "kivo/domains/query_response.h"
#include "kivo/foundation/kivo_status.h"

inline constexpr int kMaxDomainLibraries = 32;
// The status codes of a bad answer and of a library that cannot be reached.
inline constexpr int kQueryAnswerCode = 53;
inline constexpr int kQueryLibraryCode = 63;

struct DomainLibraryEntry {
  KivoString name;
  KivoQueryEntry entry = nullptr;
};

class KivoInformationQuery {
public:
  // Sends the request to the named domain's library; the body lands in the response, failures in
  // the status. A status that already holds an error sends nothing (the library is still
  // loaded) and is kept.
  static void makeQuery(const KivoString &domainName, const KivoString &request,
                        QueryResponse &response, KivoStatus &status);
  // The domain's row, its library loaded on first use; a row with a null entry after a failed
  // load. The shared failure row (empty name, no entry) when there is none to give.
  static const DomainLibraryEntry &callDomainLibrary(const KivoString &domainName,
                                                     KivoStatus &status);
};
