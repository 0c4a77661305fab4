// Data files read through a generation are taken as they were when the run first looked at
// them: while a run holds the stamps, a file's identity, size and time are read from the disk
// once, not once per record that names the file again.
#pragma once

#include "host/win32/atomic_file.h"

#include <string>

// While one lives on a thread, fileStampOf on that thread answers each path from its first
// look. Runs nest: an inner one keeps what the outer one saw.
class KivoHeldFileStamps {
public:
  KivoHeldFileStamps();
  ~KivoHeldFileStamps();
  KivoHeldFileStamps(const KivoHeldFileStamps &) = delete;
  KivoHeldFileStamps &operator=(const KivoHeldFileStamps &) = delete;

private:
  bool outermost_;
};

// The stamp of the file at `path`: held for the run when one holds stamps, read anew otherwise.
host::win32::FileStamp fileStampOf(const std::string &path);
// The stamp read from the disk anew, and held from now on when a run holds stamps: for a reader
// that finds the file unlike what it knew of it.
host::win32::FileStamp freshFileStampOf(const std::string &path);
// True the first time a run asks about the notice (a warning about a file, say), false after:
// what a file's reader learns once and keeps beyond the run is told once in each run. Always
// true while no run holds stamps.
bool isFirstNoticeOfRun(const std::string &notice);
