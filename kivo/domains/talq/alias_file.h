// KivoAliasFile: a repository domain's alias file, "<home>/domains/talq/<domain>.als", in which a
// site renames the repository's schema for templates and dialogs (aliases and akas of the
// domain, its classes, members and constructor arguments), hides the domain or members, and
// orders classes and members. Sections are read on first request and kept for the object's life.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <map>
#include <memory>
#include <vector>

struct KivoAliasSection {
  // Key to value; a key met again holds its later value.
  std::map<KivoString, KivoString> values;
  // The keys in file order, one per entry, without those beginning with "ALIAS", "AKA" or "ARG".
  std::vector<KivoString> keys;
};

class KivoAliasFile {
public:
  explicit KivoAliasFile(const KivoString &domainName);
  KivoAliasFile(const KivoAliasFile &) = delete;
  KivoAliasFile &operator=(const KivoAliasFile &) = delete;

  // Empty when the home folder is not set: then there is no alias file.
  [[nodiscard]] const KivoString &getPath() const { return path; }
  [[nodiscard]] const KivoString &getDomainName() const { return domainName; }

  const KivoAliasSection &getSection(const KivoString &sectionName);
  [[nodiscard]] KivoString getValue(const KivoString &sectionName, const KivoString &key);
  [[nodiscard]] bool hasKey(const KivoString &sectionName, const KivoString &key);

  // With an empty class name they answer for the domain; with an empty member name for the
  // class; otherwise for the member of the class.
  [[nodiscard]] KivoString getAlias(const KivoString &className, const KivoString &memberName);
  [[nodiscard]] KivoString getAka(const KivoString &className, const KivoString &memberName);
  [[nodiscard]] bool isHidden(const KivoString &className, const KivoString &memberName);

  [[nodiscard]] const std::vector<KivoString> &getKeys(const KivoString &sectionName);
  // True, with the key cut to the member name, when it begins with "HIDE.".
  static bool stripHidePrefix(KivoString &key);
  // Every section name of the file, lower-cased, with its 1-based position; a name met again in
  // any letter case takes the later position.
  void getSectionOrder(std::map<KivoString, int> &order);

private:
  KivoString path;
  KivoString domainName;
  std::map<KivoString, std::unique_ptr<KivoAliasSection>> sections;
};
