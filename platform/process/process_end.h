#pragma once
// How the program ends once its windows have closed.

namespace kubrano {

// Returns `status` for main to return, so the toolkit is taken down as usual;
// on Wayland it ends the process here instead. Qt 6.4's Wayland client can
// stop its event thread with a read still prepared on the connection, and its
// second event thread then waits for that read for ever. Called with every
// window and device already closed, so nothing of the game is left undone.
int EndProgram(int status);

}  // namespace kubrano
