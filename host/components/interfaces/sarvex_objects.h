// The maker's shared-services library: the about box, extended help, the synchronizer and the
// display of errors, for the product that names itself when it makes the object. Here extended
// help, the synchronizer and the common user interface are not available, and errors and the
// about text are shown in message boxes.
#pragma once

#include "host/com/bstr.h"
#include "host/com/com_error.h"

#include <string>

namespace CorvaneSarvex {

using host::com::BSTR;

class SarvexObjects {
public:
  SarvexObjects(BSTR productId, float version);
  SarvexObjects(const SarvexObjects &) = delete;
  SarvexObjects &operator=(const SarvexObjects &) = delete;
  virtual ~SarvexObjects();

  virtual void AboutSarvex();
  virtual bool IsExtendedHelpAvailable();
  // Raises the COM error E_NOTIMPL: there is no extended help.
  virtual void InvokeExtendedHelp();
  virtual bool IsSynchronizerAvailable();
  virtual void InvokeSynchronizer();
  virtual bool IsCommonUIAvailable();
  virtual void DisplayError(BSTR text);
  // The product's identity, each a new COM text that the caller frees; empty here.
  virtual BSTR PathToMWLP();
  virtual BSTR ProductName();
  virtual BSTR Tool();
  virtual BSTR Item();
  virtual BSTR Operation();
  virtual BSTR Request();
  virtual void errorReport(BSTR text);
  virtual void errorDialog(BSTR caption, BSTR text);

  [[nodiscard]] const std::u16string &productId() const { return productId_; }
  [[nodiscard]] float version() const { return version_; }

private:
  std::u16string productId_;
  float version_;
};

// Shows the COM error (its description, else the text of its code) in a message box.
void DisplayError(const host::com::ComError &error);

} // namespace CorvaneSarvex
