#pragma once
// A file double for SQLite: a VFS over the default one that fails the Nth write, sync or truncate once
// armed, either once or from then on (a full disk). Process-wide; tests arm and disarm it around one store.
#include <sqlite3.h>

namespace engine {

class FaultyVfs {
  public:
    static constexpr const char* kName = "prefs-faulty";

    // Registers the VFS under kName (not as the default); safe to call repeatedly.
    static void Register();
    // Fails the `nth` write-side call from now (1 = the next one); `persistent` keeps failing after it.
    static void Arm(int nth, bool persistent);
    // Stops failing; HasFired still tells whether the last arming fired.
    static void Disarm();
    static bool HasFired();
};

}  // namespace engine
