// KivoPropertyBag: named groups of key/value properties and their one-line text form, the
// parameter string ("Default()", "File(Path='c:\\x.bmp')|Format(Width='100' Height='50')"),
// through which image-export parameters pass to the repository layer. Failures are thrown as
// the int codes of KivoPropertyBagError.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include "host/com/bstr.h"

#include <map>
#include <string>

enum class KivoPropertyBagError {
  // A group or key that must exist is missing, or one that must not exist is present; also an
  // operation on the current group when there is none.
  Membership = 1,
  // The text cannot be read into tokens, or it ends inside a group.
  BadText = 2,
  // A token that is not expected where it stands.
  UnexpectedToken = 3,
};

class KivoPropertyBag {
public:
  // Parses the text into an empty bag; a null text gives an empty bag.
  explicit KivoPropertyBag(const char *text = nullptr);
  // The COM text is read in the process code page.
  explicit KivoPropertyBag(host::com::BSTR text);
  virtual ~KivoPropertyBag() = default;

  // The text form, kept as the bag's cached text until the next call.
  const host::com::Bstr &toText();
  // The cached text as bytes; the form of the last toText.
  const char *cachedText() const { return cachedBytes.c_str(); }

  void addGroup(const KivoString &name, bool makeCurrent);
  void selectGroup(const KivoString &name);
  bool hasGroup(const KivoString &name) const;

  // Values go in and out as COM texts; a null value is the empty text.
  void setProperty(const KivoString &group, const KivoString &key, host::com::BSTR value);
  void setProperty(const KivoString &key, host::com::BSTR value);
  void replaceProperty(const KivoString &group, const KivoString &key, host::com::BSTR value);
  void replaceProperty(const KivoString &key, host::com::BSTR value);
  void getProperty(const KivoString &group, const KivoString &key, host::com::Bstr &value) const;
  void getProperty(const KivoString &key, host::com::Bstr &value) const;
  bool hasProperty(const KivoString &group, const KivoString &key) const;
  bool hasProperty(const KivoString &key) const;

private:
  using Properties = std::map<std::string, std::string>;

  void parse(const std::string &text);
  Properties &groupNamed(const KivoString &name);
  const Properties &groupNamed(const KivoString &name) const;
  Properties &current() const;

  std::map<std::string, Properties> groups;
  Properties *currentGroup = nullptr;
  host::com::Bstr cached;
  std::string cachedBytes;
};
