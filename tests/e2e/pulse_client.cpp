/*
 * Each question is a pactl run of its own, pointed at the server by PULSE_SERVER in the child's
 * environment, so this process's own environment stays unchanged.
 */
#include "tests/e2e/pulse_client.h"

#include <QStringList>
#include <chrono>

#include "tests/e2e/spawned_process.h"

namespace kubrano::e2e {
namespace {

using namespace std::chrono_literals;

int Lines(const QString& address, const QString& what) {
    const auto listed =
        RunForOutput(QStringLiteral("pactl"), {"list", "short", what}, PulseClientEnvironment(address), 5s);
    if (!listed) return -1;
    // The short list has one line per stream. Skipping empty parts drops the piece after the last
    // newline, so two lines give 2 and no output gives 0, distinct from the -1 of a failed run.
    return static_cast<int>(QString::fromUtf8(*listed).split('\n', Qt::SkipEmptyParts).size());
}

}  // namespace

QProcessEnvironment PulseClientEnvironment(const QString& address) {
    QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
    client.insert("PULSE_SERVER", address);
    return client;
}

bool PulseAnswers(const QString& address) {
    return RunForOutput(QStringLiteral("pactl"), {"info"}, PulseClientEnvironment(address), 5s).has_value();
}

int PlaybackStreams(const QString& address) { return Lines(address, QStringLiteral("sink-inputs")); }

int RecordStreams(const QString& address) { return Lines(address, QStringLiteral("source-outputs")); }

bool SuspendSink(const QString& address, bool suspended) {
    return RunForOutput(QStringLiteral("pactl"), {"suspend-sink", "null", suspended ? "1" : "0"},
                        PulseClientEnvironment(address), 5s)
        .has_value();
}

QString PlaybackStreamDetails(const QString& address) {
    const auto listed =
        RunForOutput(QStringLiteral("pactl"), {"list", "sink-inputs"}, PulseClientEnvironment(address), 5s);
    // Empty both when pactl failed and when it printed nothing; PlaybackStreams tells the two
    // apart.
    return listed ? QString::fromUtf8(*listed) : QString();
}

}  // namespace kubrano::e2e
