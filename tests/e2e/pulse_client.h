#pragma once
// Asking a PulseAudio server, or PipeWire's pipewire-pulse, through pactl.

#include <QProcessEnvironment>
#include <QString>

namespace kubrano::e2e {

// This process's environment with PULSE_SERVER set to `address`.
QProcessEnvironment PulseClientEnvironment(const QString& address);

// Whether the server at `address` answers.
bool PulseAnswers(const QString& address);

// Playback streams the server has right now (pactl's sink inputs); -1 when it does not answer.
int PlaybackStreams(const QString& address);

// Record streams right now (pactl's source outputs); -1 when it does not answer.
int RecordStreams(const QString& address);

// Suspends the server's null sink, or resumes it, as when another program
// takes the sound card: its streams are asked for nothing meanwhile. False
// when pactl failed.
bool SuspendSink(const QString& address, bool suspended);

// The playback streams with all their properties, as `pactl list sink-inputs` shows them.
QString PlaybackStreamDetails(const QString& address);

}  // namespace kubrano::e2e
