// The statuses with which the domain model reports a missing domain, class, member or object.
#pragma once

#include "kivo/foundation/kivo_status.h"

#include <vector>

// Status code of everything in the domain model that cannot be found.
inline constexpr int kDomainNotFoundCode = 63;
// Status code of a relationship that leads to no object: not a failure where "none" is an answer.
inline constexpr int kNothingRelatedCode = 54;

[[nodiscard]] KivoStatus domainNotFoundStatus(const KivoString &name);
// A domain, class, attribute or relationship that a name asks for and the domain model lacks,
// told to the person who wrote the name: what kind of name it is, the closest names there are (or
// that blanks around it are the fault), and the `kivo schema` call that lists them. An empty name
// (a gap in a command's text) is told as empty, with what to write there.
[[nodiscard]] KivoStatus unknownDomainStatus(const KivoString &name,
                                             const std::vector<KivoString> &domains);
[[nodiscard]] KivoStatus unknownClassStatus(const KivoString &className,
                                            const KivoString &domainName,
                                            const std::vector<KivoString> &classes);
enum class KivoMemberKind { Attribute, Relationship };
[[nodiscard]] KivoStatus unknownMemberStatus(KivoMemberKind kind, const KivoString &name,
                                             const KivoString &className,
                                             const KivoString &domainName,
                                             const std::vector<KivoString> &members);
class KivoClass;
// The hint below for an attribute name that the class lacks.
[[nodiscard]] KivoString unknownAttributeHint(const KivoClass &owner, const KivoString &name);
// "The class has no attribute named Feild03." and that hint: what a command that names the
// attribute says, a DISPLAY's, a condition's and a sort key's alike; an empty name is told as
// empty.
[[nodiscard]] KivoString unknownAttributeMessage(const KivoClass &owner, const KivoString &name);
// An attribute operand whose attribute's place is empty, told as a colon too many, and where the
// class's attributes are listed; no name is suggested, since none was written.
[[nodiscard]] KivoString emptyAttributeOperandMessage(const KivoClass &owner);
// What follows a message about an unknown name: "Did you mean A or B?" (or that blanks around it
// are the fault) and the listing, such as "kivo schema lists the domains.".
[[nodiscard]] KivoString unknownNameHint(const KivoString &name,
                                         const std::vector<KivoString> &candidates,
                                         const KivoString &listing);
[[nodiscard]] KivoStatus undefinedObjectStatus();
[[nodiscard]] KivoStatus notLocalClassStatus(const KivoString &className);
[[nodiscard]] KivoStatus undefinedMemberStatus(const KivoString &name);
