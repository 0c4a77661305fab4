/*
 * Gives the answers of an operand without optional parts: the has-operations say no and the
 * getters return empty parts, unless a derived operand overrides them.
 */
#include "kivo/command/primary.h"

Primary::~Primary() = default;

bool Primary::hasValue() const { return false; }
bool Primary::hasAttribute() const { return false; }
bool Primary::hasPath() const { return false; }
bool Primary::hasClass() const { return false; }
bool Primary::hasSourceName() const { return false; }
KivoValue Primary::getValue() const { return KivoValue(); }
KivoAttribute Primary::getAttribute() const { return KivoAttribute(); }
KivoRelationshipPath Primary::getPath() const { return KivoRelationshipPath(); }
KivoString Primary::getSourceName() const { return "Error"; }
KivoClass Primary::getClass() const { return KivoClass(); }
// The setters drop their argument silently; an operand that holds the part must override them.
void Primary::setValue(const KivoValue &) {}
void Primary::setAttribute(const KivoAttribute &) {}
void Primary::setPath(const KivoRelationshipPath &) {}
void Primary::setSource(const KivoClass &, const std::optional<KivoString> &) {}
