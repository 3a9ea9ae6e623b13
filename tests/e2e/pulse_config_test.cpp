// The game's PulseAudio client configuration as the real client library reads
// it, handed to a child as the game's sound connection gets it: shared memory
// off, and the user's own settings still in force.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/e2e/sound_server.h"
#include "platform/process/process_settings.h"
#include "platform/sound/pulse_client_config.h"

namespace {

using kubrano::e2e::PrivateSoundServer;

// What `pactl info` logs while it connects with this process's environment.
QString ConnectionLog() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("PULSE_SERVER");  // the user's file names the server
    environment.insert("PULSE_LOG", "4");
    QProcess pactl;
    pactl.setProcessEnvironment(environment);
    pactl.setProcessChannelMode(QProcess::MergedChannels);
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) return {};
    return QString::fromUtf8(pactl.readAll());
}

TEST(PulseClientConfig, TurnsSharedMemoryOffAndKeepsTheUsersSettings) {
    const PrivateSoundServer server;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath(".config/pulse"));
    QFile userFile(home.filePath(".config/pulse/client.conf"));
    ASSERT_TRUE(userFile.open(QIODevice::WriteOnly));
    userFile.write(("default-server = " + server.Address() + "\n").toUtf8());
    userFile.close();
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    for (const char* name : {"PULSE_CLIENTCONFIG", "PULSE_CONFIG_PATH"}) unsetenv(name);

    const QString before = ConnectionLog();
    ASSERT_TRUE(before.contains("Server Name: pulseaudio")) << "the user's server was not reached:\n"
                                                             << before.toStdString();
    ASSERT_TRUE(before.contains("Negotiated SHM: yes")) << before.toStdString();

    kubrano::ApplyProcessSettings();
    ASSERT_NE(getenv("PULSE_CLIENTCONFIG"), nullptr);
    const QString after = ConnectionLog();
    EXPECT_TRUE(after.contains("Server Name: pulseaudio")) << "the user's server was not reached:\n"
                                                            << after.toStdString();
    EXPECT_TRUE(after.contains("Negotiated SHM: no")) << after.toStdString();
}

}  // namespace
