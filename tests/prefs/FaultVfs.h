#pragma once
// A file-system shim under SQLite for the store's tests. It wraps the default VFS and, for
// files whose path starts with a chosen prefix, fails what a full disk, an unreadable file or
// a failing disk would fail. Deterministic, and independent of who runs the test (root reads
// files whatever their permissions say).
#include <string>

namespace fault_vfs {

enum class Fault {
    None,
    DiskFull,    // writes fail with SQLITE_FULL, growing the shared memory with SQLITE_IOERR_SHMSIZE
    Unreadable,  // opening fails with SQLITE_CANTOPEN, as for a file the game may not read
    ReadErrors,  // reads of the database file fail with SQLITE_IOERR_READ
};

// Installs the shim as SQLite's default VFS (the first time) and sets the fault for every file
// under `prefix`.
void Set(Fault fault, const std::string& prefix);
inline void Clear() { Set(Fault::None, ""); }

}  // namespace fault_vfs
