#include "platform/devices/stream_identity.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/process/environment.h"

namespace kubrano {
namespace {

// A string in the relaxed JSON that PipeWire's properties are written in.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

void ExportStreamIdentity() {
    // SDL's hints name the program and the stream; its PulseAudio output
    // passes on no icon, id or role. PulseAudio's client library, which
    // pipewire-pulse's clients use too, adds these to every stream.
    constexpr int keepTheUsers = 0;
    setenv("PULSE_PROP_application.icon_name", DesktopEntryId, keepTheUsers);
    setenv("PULSE_PROP_application.id", DesktopEntryId, keepTheUsers);
    setenv("PULSE_PROP_media.role", StreamRole, keepTheUsers);
    // PipeWire's client library takes the same from PIPEWIRE_PROPS, for a
    // stream of PipeWire's own; whatever the user set above holds there too.
    std::string properties = "{";
    for (const auto& [pulse, pipeWire] :
         {std::pair{"PULSE_PROP_application.icon_name", "application.icon-name"},
          std::pair{"PULSE_PROP_application.id", "application.id"},
          std::pair{"PULSE_PROP_media.role", "media.role"}})
        properties += std::string(" ") + pipeWire + " = " + Quoted(ProcessEnvironment(pulse).value_or(""));
    setenv("PIPEWIRE_PROPS", (properties + " }").c_str(), keepTheUsers);
}

}  // namespace kubrano
