#pragma once
// How Qt's X11 backing store sends the window's pixels to the server.
//
// Through shared memory Qt must make a round trip to the server before it
// paints again over pixels the server may still be reading: on the board,
// redrawn every few ticks, that wakes two threads each time. Sent over the
// connection instead, the pixels need no answer; the board is 160 KB.

namespace kubrano {

// Sets QT_XCB_NO_MITSHM unless the user set it. Before any thread exists and
// before the application object.
void SendPixelsOverTheConnection();

}  // namespace kubrano
