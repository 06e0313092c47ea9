#pragma once
// Ctrl-C and SIGTERM: the first asks the game to quit after the frame it is in; a second ends the process
// at once, so a frame that never ends cannot hold it. Saved progress is committed on every write, so the
// hard end loses nothing that was acknowledged. Process-wide; install once.
namespace app {

void InstallQuitSignals();
// A quit signal has arrived; safe to read from any thread.
bool IsQuitSignalled();

}  // namespace app
