// KivoDialogCallback: an operation of a controller bound for its dialog, so that the dialog
// calls its controller without knowing the controller's class. A dialog keeps its own copies.
#pragma once

#include <memory>

class KivoDialogCallback {
public:
  virtual ~KivoDialogCallback() = default;
  virtual void call(int argument) = 0;
  [[nodiscard]] virtual std::unique_ptr<KivoDialogCallback> clone() const = 0;
};

template <class Target> class KivoBoundCallback : public KivoDialogCallback {
public:
  using Operation = void (Target::*)(int);
  KivoBoundCallback(Target &target, Operation operation)
      : target_(&target), operation_(operation) {}

  void call(int argument) override { (target_->*operation_)(argument); }
  [[nodiscard]] std::unique_ptr<KivoDialogCallback> clone() const override {
    return std::make_unique<KivoBoundCallback>(*this);
  }

private:
  Target *target_;
  Operation operation_;
};
