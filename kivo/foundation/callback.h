// Callback objects: a component told at construction whom to notify clones the callbacks it is
// given and calls its clones when the event comes, without knowing the receiver's class.
#pragma once

#include <memory>

class KivoCallback {
public:
  KivoCallback() = default;
  KivoCallback(const KivoCallback &) = default;
  KivoCallback &operator=(const KivoCallback &) = default;
  virtual ~KivoCallback() = default;

  // The argument may be null; the base ignores it.
  virtual void call(int *) {}
  virtual std::unique_ptr<KivoCallback> clone() const { return std::make_unique<KivoCallback>(); }

  // One process-wide callback that does nothing, for callers with nothing to be told.
  static KivoCallback &nullCallback();
};

// Calls one member operation of one target. The target is not owned and must outlive every
// callback bound to it, clones included.
template <class Target> class KivoMemberCallback : public KivoCallback {
public:
  using Operation = void (Target::*)(int *);

  KivoMemberCallback(Target *target, Operation operation) : target(target), operation(operation) {}

  void call(int *argument) override { (target->*operation)(argument); }
  std::unique_ptr<KivoCallback> clone() const override {
    return std::make_unique<KivoMemberCallback>(target, operation);
  }

private:
  Target *target;
  Operation operation;
};
