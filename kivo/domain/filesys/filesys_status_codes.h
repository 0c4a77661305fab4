// The status codes that the file system domain reports of its own.
#pragma once

// A file or folder that the object names does not exist.
inline constexpr int kNonexistentCode = 55;
// The file system refused a step: a file that cannot be read, a folder that cannot be listed.
inline constexpr int kFileSysErrorCode = 62;
