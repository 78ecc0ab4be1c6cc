// Profile services: applications, keys and string values kept in a profile file.
#pragma once

#include "pmtypes.h"

// Opens the profile file; a bare name is resolved against the working directory, and a file
// that does not exist yet is created on the first write. Answers NULLHANDLE when the file can
// never be used (for example, the name is a directory).
HINI PrfOpenProfile(HAB hab, PCSZ fileName);
// Copies the value of key in application into buffer (at most bufferLength bytes, always NUL
// terminated when bufferLength > 0), or the default when the key is missing or unreadable.
// Answers the number of bytes stored, the terminator included.
ULONG PrfQueryProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ defaultValue,
                            PVOID buffer, ULONG bufferLength);
// Creates or replaces the value; a null value deletes the key, a null key the application.
BOOL PrfWriteProfileString(HINI profile, PCSZ application, PCSZ key, PCSZ value);
// Writes what changed to the file (atomically) and closes the handle.
BOOL PrfCloseProfile(HINI profile);
