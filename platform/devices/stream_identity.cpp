/*
 * Writes three values from the environment as one text of PipeWire stream properties, quoting each
 * value so that its own quotes and backslashes stay inside the string.
 */
#include "platform/devices/stream_identity.h"

#include <string>
#include <utility>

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

std::string PipeWireProperties(const EnvironmentLookup& environment) {
    std::string properties = "{";
    // An unset variable does not drop its key: the fallback is quoted and written in its place.
    for (const auto& [pulse, pipeWire] :
         {std::pair{"PULSE_PROP_application.icon_name", "application.icon-name"},
          std::pair{"PULSE_PROP_application.id", "application.id"},
          std::pair{"PULSE_PROP_media.role", "media.role"}})
        properties += std::string(" ") + pipeWire + " = " + Quoted(environment(pulse).value_or(""));
    return properties + " }";
}

}  // namespace kubrano
