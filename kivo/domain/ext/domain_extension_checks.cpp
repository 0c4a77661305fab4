#include "kivo/domain/ext/domain_extension_checks.h"

#include <iostream>

bool splitQualifiedClassName(KivoStatus &status, const KivoString &text, KivoString &domainName,
                             KivoString &className) {
  status = KivoStatus();
  const std::string &s = text.str();
  const std::size_t dot = s.size() < 3 ? std::string::npos : s.find('.', 1);
  if (dot == std::string::npos) {
    std::cerr << "Token name " << s << " not in the form DOMAINNAME.CLASSNAME" << std::endl;
    status = KivoStatus(62, kMsgNotQualifiedClassName, text);
    return false;
  }
  domainName = KivoString(s.substr(0, dot));
  className = KivoString(s.substr(dot + 1));
  return true;
}

bool checkFileSystemDomain(KivoStatus &status, const KivoString &domainName) {
  status = KivoStatus();
  if (domainName == "FileSys" || domainName == "Unix")
    return true;
  std::cerr << "Domain " << domainName << " is not a File System or Unix domain" << std::endl;
  status = KivoStatus(62, kMsgNotFileSystemDomain, domainName);
  return false;
}
