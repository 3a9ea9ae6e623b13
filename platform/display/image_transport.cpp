/*
 * Turns off Qt's shared-memory transfer through the environment; setenv's last argument, 0, keeps
 * an existing value.
 */
#include "platform/display/image_transport.h"

#include <cstdlib>

namespace kubrano {

void SendPixelsOverTheConnection() { setenv("QT_XCB_NO_MITSHM", "1", 0); }

}  // namespace kubrano
