#include "host/win32/unfinished_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace host::win32 {

namespace {

// As many writers at once as a process has (the registry, a profile, documents saved side by
// side); a writer beyond them leaves its file, if it must, to the next writer's clean-up.
constexpr int kSlots = 16;

// The name is written only while `named` is false and no end has begun, so that an end reads
// it whole.
struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<bool> named{false};
  char name[PATH_MAX];
};

Slot slots[kSlots];
// Writers between naming a file and creating it; an end waits for them, and none starts after it.
std::atomic<int> creating{0};
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler reads them");

int takeSlot() {
  for (int i = 0; i < kSlots; ++i) {
    bool free = false;
    if (slots[i].taken.compare_exchange_strong(free, true))
      return i;
  }
  return -1;
}

// Six letters and digits, as mkstemp gives them.
std::string randomLetters() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned long> drawn{0};
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's randomness, the clock and a count still differ from try to try.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) ^
                          (drawn.fetch_add(1) * 0x9E3779B97F4A7C15UL) ^
                          (static_cast<unsigned long>(::getpid()) << 20);
    for (unsigned char &byte : bytes) {
      byte = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005UL + 1442695040888963407UL;
    }
  }
  std::string letters;
  for (const unsigned char byte : bytes)
    letters += kLetters[byte % (sizeof kLetters - 1)];
  return letters;
}

} // namespace

UnfinishedFile::UnfinishedFile() : slot_(takeSlot()) {}

UnfinishedFile::~UnfinishedFile() {
  if (slot_ < 0)
    return;
  slots[slot_].named = false;
  slots[slot_].taken = false;
}

int UnfinishedFile::create(const std::string &prefix, std::string &name) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = prefix + randomLetters();
    const int fd = createKnown(name);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

int UnfinishedFile::createKnown(const std::string &name) {
  constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC;
  if (slot_ < 0 || name.size() >= sizeof slots[slot_].name)
    return ::open(name.c_str(), kFlags, 0600);
  Slot &slot = slots[slot_];
  creating.fetch_add(1);
  if (ending) {
    creating.fetch_sub(1);
    errno = ECANCELED;
    return -1;
  }
  slot.named = false;
  std::memcpy(slot.name, name.c_str(), name.size() + 1);
  slot.named = true;
  const int fd = ::open(name.c_str(), kFlags, 0600);
  const int error = errno;
  if (fd < 0)
    slot.named = false;
  creating.fetch_sub(1);
  errno = error;
  return fd;
}

void removeUnfinishedFiles() noexcept {
  ending = true;
  // A writer that named its file goes on to create it first; one that cannot go on (this
  // thread's own, interrupted by a signal) creates nothing more.
  constexpr int kWaits = 200;
  const timespec moment{0, 1'000'000};
  for (int waited = 0; creating.load() != 0 && waited < kWaits; ++waited)
    ::nanosleep(&moment, nullptr);
  for (Slot &slot : slots)
    if (slot.named)
      ::unlink(slot.name);
}

} // namespace host::win32
