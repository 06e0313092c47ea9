/*
 * Wraps SQLite's default VFS so that a chosen write-side call returns an I/O error. Open places
 * the real file right behind a small header whose method table, kMethods, forwards calls to it.
 * Write, Truncate and Sync ask Fault() first, and Fault() counts down the one process-wide
 * FaultState that Arm fills in. Register has to run before SQLite opens a file through this VFS,
 * because it sets the `base` pointer that Open and the other VFS functions forward to.
 */
#include "FaultyVfs.h"

#include <cassert>

namespace engine {

namespace {

struct FaultState {
    int countdown = 0;  // write-side calls left before the failure; 0 = disarmed
    bool persistent = false;
    bool failing = false;  // a persistent fault has started
    bool fired = false;
};

FaultState& State() {
    static FaultState state;
    return state;
}

// True when this write-side call must fail.
bool Fault() {
    FaultState& s = State();
    // Checked first: once a persistent fault has started the countdown is already 0, which the
    // next line would read as disarmed.
    if (s.failing) return true;
    // Testing for 0 before decrementing keeps a disarmed counter from going negative. After Arm(2,
    // false) the first call lowers 2 to 1 and passes, the second reaches 0 and fails, and the
    // third finds 0 and passes again.
    if (s.countdown == 0 || --s.countdown > 0) return false;
    s.fired = true;
    s.failing = s.persistent;
    return true;
}

// Our file: the header SQLite sees, followed in the same allocation by the real file.
struct File {
    // Has to stay the first member, since SQLite's sqlite3_file pointer is cast straight to File*.
    sqlite3_file base;
    // Points into the allocation SQLite made for this file, so it is not freed here.
    sqlite3_file* real;
};

sqlite3_file* R(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    return R(f)->pMethods->xClose(R(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return R(f)->pMethods->xRead(R(f), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    // A failing call does not reach the real file, so none of its bytes are written.
    return Fault() ? SQLITE_IOERR_WRITE : R(f)->pMethods->xWrite(R(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Fault() ? SQLITE_IOERR_TRUNCATE : R(f)->pMethods->xTruncate(R(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Fault() ? SQLITE_IOERR_FSYNC : R(f)->pMethods->xSync(R(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return R(f)->pMethods->xFileSize(R(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return R(f)->pMethods->xLock(R(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return R(f)->pMethods->xUnlock(R(f), level);
}
int CheckLock(sqlite3_file* f, int* out) {
    return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return R(f)->pMethods->xFileControl(R(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return R(f)->pMethods->xSectorSize(R(f));
}
int DeviceFlags(sqlite3_file* f) {
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return R(f)->pMethods->xShmMap(R(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    R(f)->pMethods->xShmBarrier(R(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return R(f)->pMethods->xFetch(R(f), o, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return R(f)->pMethods->xUnfetch(R(f), o, p);
}

// Filled by position, so the order has to match sqlite3_io_methods. Version 3 tells SQLite that
// the shared-memory and fetch entries are there too.
const sqlite3_io_methods kMethods = {
    3,           Close,      Read,        Write,  Truncate, Sync,       FileSize, Lock,  Unlock,  CheckLock,
    FileControl, SectorSize, DeviceFlags, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch,
};

sqlite3_vfs* base = nullptr;  // the default VFS we wrap

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // `file + 1` is the first byte after the header; the szOsFile set in Register leaves room for
    // both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = base->xOpen(base, name, file->real, flags, outFlags);
    // The forwarders call version 2 and 3 methods without checking, so the real file has to
    // provide them.
    assert(!file->real->pMethods || file->real->pMethods->iVersion >= 3);
    // SQLite may call xClose on a file whose pMethods is set even after a failed open, so a null
    // from the real VFS is passed on.
    file->base.pMethods = file->real->pMethods ? &kMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int FullPath(sqlite3_vfs*, const char* name, int n, char* out) {
    return base->xFullPathname(base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
    base->xDlError(base, n, out);
}
void (*DlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return base->xDlSym(base, lib, sym);
}
void DlClose(sqlite3_vfs*, void* lib) {
    base->xDlClose(base, lib);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return base->xRandomness(base, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
    return base->xSleep(base, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int LastError(sqlite3_vfs*, int n, char* out) {
    return base->xGetLastError(base, n, out);
}
int CurrentTime64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}

}  // namespace

void FaultyVfs::Register() {
    // Static because SQLite keeps the pointer for as long as the VFS is registered.
    static sqlite3_vfs vfs{};
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPath;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = LastError;
    vfs.xCurrentTimeInt64 = CurrentTime64;
    sqlite3_vfs_register(&vfs, 0);
}

void FaultyVfs::Arm(int nth, bool persistent) {
    // Replaces the whole state, so an earlier persistent fault or a set `fired` does not leak into
    // this arming.
    State() = FaultState{nth, persistent, false, false};
}

void FaultyVfs::Disarm() {
    State().countdown = 0;
    State().failing = false;
}

bool FaultyVfs::HasFired() {
    return State().fired;
}

}  // namespace engine
