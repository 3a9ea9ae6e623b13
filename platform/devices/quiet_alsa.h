#pragma once

namespace kubrano {

// Stops the ALSA library, which SDL brings with it on Linux, from writing its
// diagnostics to stderr, as it does on every start without sound hardware.
// Call it once SDL is loaded; nothing happens where SDL came without ALSA.
void QuietAlsaDiagnostics();

}  // namespace kubrano
