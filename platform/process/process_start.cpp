#include "platform/process/process_start.h"

#include "platform/display/window_frames.h"
#include "platform/environment/environment.h"
#include "platform/process/process_settings.h"

namespace kubrano {

ProcessStart::ProcessStart() {
    const auto connect = [this](const DisplayCandidate& candidate) { return check_.Connect(candidate); };
    const std::vector<DisplayCandidate> candidates = CandidateDisplays(ProcessEnvironment);
    problem_ = DisplayProblem(candidates, connect);
    if (problem_) return;
    ApplyProcessSettings(ChooseFrameRoute(check_.Reached(), check_.Compositor(), ProcessEnvironment, [&] {
        const auto x11 = X11Candidate(candidates);
        return x11 && connect(*x11);
    }));
}

}  // namespace kubrano
