// Path names: uniform separators, absolute and relative paths, folder and file-name parts, full
// paths, and the copy of a linked file. Both '/' and '\' read as separators; '/' is written.
// Every part of the system that handles file names goes through these functions.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

// What fullPathOf answers when it cannot make a full path; callers compare against them.
inline constexpr const char *kInvalidInputPathname = "<INVALID INPUT PATHNAME>";
inline constexpr const char *kLinkedFileNonexistent = "<LINKED FILE NONEXISTENT>";

inline constexpr char kPathSeparator = '/';

void normalizePathInPlace(KivoString &path);
KivoString normalizePath(const KivoString &path);
// Puts double quotes around a path that holds a blank and no double quote.
void quotePath(KivoString &path);
KivoString currentDirectory();

// Starts with a separator, has ':' second (a drive), or starts with "http:" in any case.
bool isAbsolutePath(const KivoString &path);
// Drops one final separator, but never from a path of one character.
KivoString stripTrailingSeparator(const KivoString &path);

// The target relative to the base folder: relativePath("/a/b", "/a/x/y") is "../x/y". When either
// is relative the target comes back normalised; when they share no named component, unchanged.
KivoString relativePath(const KivoString &base, const KivoString &target);
// The path resolved against the base folder; ".." at the base's root (or drive) stays there.
KivoString absolutePath(const KivoString &base, const KivoString &path);

// The full path of an existing file or folder, else one of the two marker texts.
KivoString fullPathOf(const KivoString &path);
// The text before (after) the last separator; a separator at index 0 is never taken.
KivoString directoryOf(const KivoString &path);
KivoString fileNameOf(const KivoString &path);
KivoString canonicalFilePath(const KivoString &path);

// Copies source over destination (which must not exist unless overwrite is non-zero); on
// failure writes the reason to standard error and sets status code 62. Status is only written
// on failure.
void copyLinkedFile(const KivoString &source, const KivoString &destination, int overwrite,
                    KivoStatus &status);
