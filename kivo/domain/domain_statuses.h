// The statuses with which the domain model reports a missing domain, class, member or object.
#pragma once

#include "kivo/foundation/kivo_status.h"

// Status code of everything in the domain model that cannot be found.
inline constexpr int kDomainNotFoundCode = 63;
// Status code of a relationship that leads to no object: not a failure where "none" is an answer.
inline constexpr int kNothingRelatedCode = 54;

[[nodiscard]] KivoStatus domainNotFoundStatus(const KivoString &name);
// As domainNotFoundStatus for the name of a domain, or of an attribute or relationship; an empty
// name (a gap in a command's text) is told as empty, with what to write there.
[[nodiscard]] KivoStatus domainNameNotFoundStatus(const KivoString &name);
[[nodiscard]] KivoStatus memberNotFoundStatus(const KivoString &name);
[[nodiscard]] KivoStatus classNotFoundStatus(const KivoString &className,
                                             const KivoString &domainName);
[[nodiscard]] KivoStatus undefinedObjectStatus();
[[nodiscard]] KivoStatus notLocalClassStatus(const KivoString &className);
[[nodiscard]] KivoStatus undefinedMemberStatus(const KivoString &name);
