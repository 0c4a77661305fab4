// The QX library's core: how its operations state preconditions (an exception description and
// a check) and the catalogue of exception kinds and messages every QX header uses.
#pragma once

#include <cstddef>

// Messages indexed by error number; the library states its preconditions with these texts.
extern const char *const QX_ErrorMessage[16];

// A description of a failed precondition: its kind, the operation that states it, the message.
// Each text keeps at most 63 characters.
class QX_Exception {
public:
  static constexpr std::size_t TextSize = 64;

  QX_Exception(const char *name, const char *who, const char *what);

  const char *Name() const { return name; }
  const char *Who() const { return who; }
  const char *What() const { return what; }

  // Writes "name (who: who, what: what)" to the standard error stream, without a line end.
  void Report() const;
  // Writes "EXCEPTION: " and the report, then ends the process abnormally.
  [[noreturn]] void Abort() const;

private:
  char name[TextSize];
  char who[TextSize];
  char what[TextSize];
};

class QX_RangeError : public QX_Exception {
public:
  QX_RangeError(const char *who, const char *what) : QX_Exception("Range_Error", who, what) {}
};

class QX_Underflow : public QX_Exception {
public:
  QX_Underflow(const char *who, const char *what) : QX_Exception("Underflow", who, what) {}
};

class QX_StorageError : public QX_Exception {
public:
  QX_StorageError(const char *who, const char *what) : QX_Exception("Storage_Error", who, what) {}
};

class QX_IsNull : public QX_Exception {
public:
  QX_IsNull(const char *who, const char *what) : QX_Exception("Is_Null", who, what) {}
};

class QX_IllegalPattern : public QX_Exception {
public:
  QX_IllegalPattern(const char *who, const char *what)
      : QX_Exception("Illegal_Pattern", who, what) {}
};

// The precondition check. It is inert on purpose: callers keep the preconditions themselves,
// and nothing in the library reports, throws or stops when one is broken.
inline void QX_Check(bool, const QX_Exception &) {}

// Error numbers of the messages the library states.
enum QX_ErrorNumber {
  QX_DifferentStructures = 0,
  QX_AlreadyExists = 1,
  QX_IsEmpty = 2,
  QX_IsFull = 3,
  QX_BadPattern = 4,
  QX_OutOfRange = 5,
  QX_NotANumber = 6,
  QX_DoesNotExist = 7,
  QX_NotEmpty = 8,
  QX_NotAtRoot = 9,
  QX_ObjectIsNull = 10,
  QX_StorageExhausted = 11,
  QX_IsReferenced = 12,
  QX_RaceCondition = 13,
  QX_TooLarge = 14,
  QX_TooSmall = 15,
};
