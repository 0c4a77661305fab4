// The shared-services object of the add-in: the maker's shared services told that they serve
// "kivo_word" 3.5, with the product's identity texts. One object for the process, made on first
// use and kept to its end.
#pragma once

#include "host/components/interfaces/sarvex_objects.h"

class KivoSarvexObjects : public CorvaneSarvex::SarvexObjects {
public:
  KivoSarvexObjects();

  host::com::BSTR PathToMWLP() override;
  host::com::BSTR ProductName() override;
  host::com::BSTR Tool() override;
  host::com::BSTR Item() override;
  host::com::BSTR Operation() override;
  host::com::BSTR Request() override;
};

[[nodiscard]] KivoSarvexObjects *getSarvexObjects();
