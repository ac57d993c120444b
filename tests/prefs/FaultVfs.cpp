/*
 * Registers a default SQLite VFS that forwards calls to the former default and, in chosen cases,
 * returns an error instead. Set puts the fault and prefix into globals, xOpen wraps each file and
 * remembers its name, and the file methods look at both on later calls. The globals have no lock,
 * so change them while no other thread is inside SQLite.
 */
#include "prefs/FaultVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace fault_vfs {
namespace {

Fault g_fault = Fault::None;
std::string g_prefix;
// Null until install has run, which also makes it the flag that the shim is registered.
sqlite3_vfs* g_real = nullptr;

// SQLite allocates this and passes it around as a sqlite3_file*, so base must stay the first
// member for the cast in self() to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped file, in the same allocation right after this one
    const char* name;    // SQLite keeps it valid until the file is closed
    bool mainDb;
};

// A plain byte comparison: a database's path as prefix also covers its -wal, -shm and -journal
// files. An empty prefix matches nothing, and neither does a null name, which SQLite passes for
// temporary files.
bool underPrefix(const char* name) {
    return name && !g_prefix.empty() && std::strncmp(name, g_prefix.c_str(), g_prefix.size()) == 0;
}

File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return self(f)->real; }
// Asked at every call, so a fault set later reaches files opened before it.
bool hit(sqlite3_file* f, Fault fault) { return g_fault == fault && underPrefix(self(f)->name); }

int xClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // Limited to the main database, so reads of the write-ahead log still succeed under this
    // fault.
    if (hit(f, Fault::ReadErrors) && self(f)->mainDb) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Covers the log and journal as well as the database. It returns before the real write, so no
    // partial data lands on disk.
    if (hit(f, Fault::DiskFull)) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    if (hit(f, Fault::DiskFull) && extend) {
        // A region that is there maps; one that needs the file to grow fails as ENOSPC would.
        const int rc = real(f)->pMethods->xShmMap(real(f), page, size, 0, out);
        // With extend 0, a region that does not exist yet comes back as SQLITE_OK with a null
        // pointer. Passing that on would not look like a failure to grow, so it becomes an error
        // here.
        if (rc == SQLITE_OK && *out == nullptr) return SQLITE_IOERR_SHMSIZE;
        return rc;
    }
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return real(f)->pMethods->xUnfetch(real(f), off, p); }

// The entries must follow the member order of the struct. Version 3 promises the shared-memory and
// fetch methods, and the forwards call them unchecked, so the wrapped VFS must have them too.
const sqlite3_io_methods kMethods = {3,        xClose,      xRead,        xWrite,     xTruncate,
                                     xSync,    xFileSize,   xLock,        xUnlock,    xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap,
                                     xShmLock, xShmBarrier, xShmUnmap,    xFetch,     xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = self(file);
    // SQLite calls xClose after a failed open if pMethods is set. Null here keeps the injected
    // failure below from closing a real file that was never opened.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->name = name;
    f->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (g_fault == Fault::Unreadable && underPrefix(name)) return SQLITE_CANTOPEN;
    const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
    // Decided by the real file's methods and not by rc: a failed open that still set them needs
    // its xClose, which then arrives through the shim.
    if (f->real->pMethods) f->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*xDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return g_real->xDlSym(g_real, lib, sym); }
void xDlClose(sqlite3_vfs*, void* lib) { g_real->xDlClose(g_real, lib); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int micros) { return g_real->xSleep(g_real, micros); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

// Static because SQLite keeps the pointer after registration.
sqlite3_vfs g_vfs;

void install() {
    // A second pass would find the shim itself as the default, and every forward would then call
    // itself without end.
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // Room for both structs in one block: if File takes 32 bytes and the real VFS asks for 120,
    // SQLite allocates 152 and the real file starts at byte 32, where f + 1 points.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "longshot-fault";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default for connections opened from now on; those already open stay on
    // the real VFS, out of reach of any fault.
    sqlite3_vfs_register(&g_vfs, 1);
}

}  // namespace

// Read, write and shared-memory faults take effect at once on wrapped files, while Unreadable acts
// in xOpen and so leaves files that are already open alone.
void Set(Fault fault, const std::string& prefix) {
    install();
    g_fault = fault;
    g_prefix = prefix;
}

}  // namespace fault_vfs
