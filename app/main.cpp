// Start-up: application, main window, hidden splash window, message loop; the end.

#include <QApplication>

#include <cstdio>

#include "shell/look/application.h"
#include "platform/devices/stream_identity.h"
#include "platform/display/display_check.h"
#include "platform/display/image_transport.h"
#include "platform/display/window_frames.h"
#include "shell/draw/pixel_format.h"
#include "app/main_window.h"
#include "platform/process/process_end.h"
#include "platform/sound/pulse_client_config.h"
#include "platform/sound/server_buffering.h"
#include "app/splash_window.h"
#include "shell/look/first_placement.h"
#include "shell/look/window_look.h"

int main(int argc, char** argv) {
    // First: no thread may read the environment meanwhile.
    kubrano::ExportStreamIdentity();
    kubrano::ExportServerBuffering();
    kubrano::ExportPulseClientConfig();
    // Qt would abort with a hint about reinstalling; say what is really wrong.
    kubrano::DisplayCheck check;
    const auto connect = [&check](const kubrano::DisplayCandidate& c) { return check.Connect(c); };
    const auto candidates = kubrano::CandidateDisplays(kubrano::ProcessEnvironment);
    if (const auto problem = kubrano::DisplayProblem(candidates, connect)) {
        std::fprintf(stderr, "kubrano: %s\n", problem->c_str());
        return 1;
    }
    kubrano::ApplyFrameRoute(kubrano::ChooseFrameRoute(
        check.Reached(), check.CompositorDrawsFrames(), kubrano::ProcessEnvironment, [&] {
            const auto x11 = kubrano::X11Candidate(candidates);
            return x11 && connect(*x11);
        }));
    kubrano::SendPixelsOverTheConnection();
    QApplication app(argc, argv);
    check.Release();  // Qt has its own connection now
    // A window that cannot be painted shows nothing at all, not even a box to say so.
    if (const auto problem = kubrano::UnpaintableScreen()) {
        std::fprintf(stderr, "kubrano: %s\n", problem->c_str());
        return 1;
    }
    kubrano::SetUpApplication();
    QTranslator qtGerman;
    kubrano::InstallQtGermanStrings(qtGerman);

    int status = 0;
    {  // the windows, with the sound and the joystick, are closed when this block ends
        kubrano::TFAnwendung FAnwendung;
        kubrano::TFSplash FSplash(&FAnwendung);
        FAnwendung.SetSplash(&FSplash);

        const kubrano::FirstPlacement placement(FAnwendung, kubrano::MainWindowOuterSize);
        FAnwendung.show();
        status = QApplication::exec();
    }
    return kubrano::EndProgram(status);
}
