#pragma once
// SIGINT, SIGTERM and SIGHUP ask the game to close, the way "Ende" does, from the moment
// they are caught: also while it loads and before its window opens, when SDL's own handlers
// are not there yet. The backend asks at every event pump.
namespace zensora {

// Catches the three from now on (idempotent); the game's main does, first of all. A program
// that does not (a test) has no quit signals: SDL's own handlers stay off. SIGINT and
// SIGTERM are caught even when ignored (a program started in the background of a script
// inherits an ignored SIGINT); an ignored SIGHUP stays ignored (nohup).
void CatchQuitSignals();
// Whether one of them has arrived since.
bool QuitSignalArrived();

}  // namespace zensora
