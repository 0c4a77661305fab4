// Run-time class identity without the platform's type information: each class that takes part in
// kind tests draws one id, and objects answer their class's id so callers can compare.
#pragma once

#include <ostream>

class KivoClassId {
public:
  // Draws the next id of the run: 0, 1, 2, ... in the order ids are first made.
  KivoClassId();
  KivoClassId(const KivoClassId &) = default;
  KivoClassId &operator=(const KivoClassId &) = default;

  bool operator==(const KivoClassId &other) const { return id == other.id; }
  bool operator!=(const KivoClassId &other) const { return id != other.id; }
  int getValue() const { return id; }

private:
  int id;
};

std::ostream &operator<<(std::ostream &out, const KivoClassId &classId);

// The id of "no class", drawn from the same counter on first use, so it differs from every
// class's id.
KivoClassId nullClassId();
