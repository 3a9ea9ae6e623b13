#pragma once

namespace kubrano {

// Stops the ALSA library (which SDL loads on Linux) from writing its diagnostics to
// stderr, as it does on every start without sound hardware. No-op without ALSA.
void QuietAlsaDiagnostics();

}  // namespace kubrano
