// Link resolution and source navigation over a generated report. The resolver serves the link
// editor: for the LINK element at the selection it gives the text the link shows and the objects
// the link may point to (those its REPEAT yields in the context rebuilt there), and rewrites the
// link to another object. Source navigation shows, in its own application, the domain object
// behind the command region at the selection; showing goes through the domain, never through a
// shell command line.
#pragma once

#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/generation/link_context.h"

class KivoElement;
class KivoGenDoc;

class KivoLinkResolver {
public:
  // The document is the caller's; it must outlive the resolver.
  explicit KivoLinkResolver(KivoGenDoc *document);
  KivoLinkResolver(const KivoLinkResolver &) = delete;
  KivoLinkResolver &operator=(const KivoLinkResolver &) = delete;
  virtual ~KivoLinkResolver();

  // For the LINK element at the selection: the objects its REPEAT (the last REPEAT among the
  // link's siblings) yields there, and the text the link shows: its object's display text, or
  // the link text after its last ':' unescaped when no object can be made of it.
  KivoStatus resolve(KivoElement &element, QX_TUnboundedSequence<KivoObject> &objects,
                     KivoString &text);
  // Gives the element's markers the object's image as their LINK text; status 14 for an element
  // that is no region, or a REPEAT or LIMIT.
  KivoStatus setLink(KivoElement &element, const KivoObject &object);

  [[nodiscard]] const KivoStatus &getStatus() const { return status_; }

private:
  KivoGenDoc *document_;
  KivoStatus status_;
  KivoLinkContext context_;
};

// Loads the schemas of the domains the active document's OPEN commands name.
void loadDocumentDomainSchemas();
// Shows the object behind the element at the selection; in plain text, the object of the next
// REPEAT comment of a report (a status with message 40181 when there is none). A failure is not
// shown here: the caller shows it.
KivoStatus visitSourceObject();
// Shows the element's source object: a LINK's own object, a DISPLAY's bound object, an OPEN's
// object; other regions lead to their parent.
KivoStatus visitElementSource(KivoElement &element);
