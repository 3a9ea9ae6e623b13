/*
 * Keeps the defaults for environment variables and SDL hints in tables, each value beside the
 * reason for it, and puts them in force in stages. ApplyProcessSettings writes the variables at
 * once and leaves the hints in a callback that runs when SDL is loaded. FontSettings later chooses
 * the fonts in the background, and its Apply hands the result to fontconfig. PlayerChose is asked
 * before a variable, the GTK theme or the fonts are touched, while for the hints SDL itself
 * compares priorities.
 */
#include "platform/process/process_settings.h"

#include <SDL_hints.h>
#include <QGuiApplication>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/devices/quiet_alsa.h"
#include "platform/devices/sdl_library.h"
#include "platform/devices/stream_identity.h"
#include "platform/environment/environment.h"
#include "platform/sound/pulse_client_config.h"
#include "platform/sound/server_buffering.h"

namespace kubrano {
namespace {

using Value = std::optional<std::string>;

struct EnvironmentDefault {
    // Not only description: row.name is the variable that ApplyProcessSettings looks up and sets.
    ProcessSetting row;
    // Called while the settings are applied, not when the table is built, since a value may depend
    // on the route or on variables written by earlier rows.
    std::function<Value(FrameRoute)> value;  // nothing: left unset
};

// Gives the conditional expressions below a type that std::nullopt converts to; a bare string
// literal beside it would not compile. `value` must not be null, as a std::string is built from
// it.
Value Always(const char* value) { return value; }

// In the order they are made: PIPEWIRE_PROPS repeats the PULSE_PROP_ values before it.
const std::vector<EnvironmentDefault>& EnvironmentDefaults() {
    static const std::vector<EnvironmentDefault> defaults = {
        {{SettingKind::Environment, "QT_QPA_PLATFORM",
          "xcb where a Wayland compositor draws no frames (GNOME, Weston) and runs an X server whose windows "
          "it would not enlarge: its window manager frames, centres and stacks the windows, and no GL driver "
          "is loaded (window_frames.h)",
          "Qt 6.4, whose Wayland client draws frames only through its GL buffer integration"},
         [](FrameRoute route) { return route == FrameRoute::X11Frames ? Always("xcb") : std::nullopt; }},
        {{SettingKind::Environment, "QT_WAYLAND_DISABLE_WINDOWDECORATION",
          "1 where the Wayland compositor offers to draw the frames (sway, KDE): no frames of Qt's, "
          "no GL driver",
          "Qt 6.4, whose Wayland client draws frames only through its GL buffer integration"},
         [](FrameRoute route) { return route == FrameRoute::CompositorFrames ? Always("1") : std::nullopt; }},
        {{SettingKind::Environment, "QT_XCB_NO_MITSHM",
          "the pixels go over the X connection: through shared memory Qt waits for the server's answer "
          "before it paints again, which woke two threads on every redraw of the board",
          "Qt 6.4's X11 backing store"},
         [](FrameRoute) { return Always("1"); }},
        {{SettingKind::Environment, "QT_IM_MODULE",
          "none: the game takes no text, so no input method; Qt would load its compose plugin for every "
          "program, and an input method named would see every key before the game",
          "Qt 6.4, which gives every program an input context"},
         [](FrameRoute) { return Always("none"); }},
        {{SettingKind::Environment, "PULSE_PROP_application.icon_name",
          "the icon desktops' sound settings show beside the stream",
          "SDL 2.26, whose PulseAudio output names none"},
         [](FrameRoute) { return Always(DesktopEntryId); }},
        {{SettingKind::Environment, "PULSE_PROP_application.id", "the desktop entry the stream belongs to",
          "SDL 2.26, whose PulseAudio output names none"},
         [](FrameRoute) { return Always(DesktopEntryId); }},
        {{SettingKind::Environment, "PULSE_PROP_media.role",
          "the stream's role, by which volume is remembered per application",
          "SDL 2.26, whose PulseAudio output names none"},
         [](FrameRoute) { return Always(StreamRole); }},
        {{SettingKind::Environment, "PIPEWIRE_PROPS",
          "the same icon, id and role for a stream of PipeWire's own, as the user's PULSE_PROP_ values "
          "give them",
          "SDL 2.26, whose PipeWire output names none"},
         [](FrameRoute) { return Value(PipeWireProperties(ProcessEnvironment)); }},
        {{SettingKind::Environment, "PULSE_LATENCY_MSEC",
          "four buffers held at the server: asked to hold one, the server refilled it in quarters and SDL's "
          "thread woke for each (server_buffering.h)",
          "SDL 2.26, which asks the server to hold one buffer"},
         [](FrameRoute) { return Value(std::to_string(ServerHeldMs)); }},
        {{SettingKind::Environment, "PULSE_CLIENTCONFIG",
          "a file in memory that turns shared memory off, then reads the user's files: through the socket "
          "SDL's thread wakes once per buffer, not twice (pulse_client_config.h)",
          "PulseAudio 16's client library, which takes that choice from its files only"},
         [](FrameRoute) { return PulseClientConfigInMemory(); }},
    };
    return defaults;
}

// The row's name is the key handed to SDL. At normal priority SDL refuses the hint where an
// environment variable of that name is set; at override priority the hint wins over the variable.
struct SdlHintDefault {
    ProcessSetting row;
    const char* value;
    SDL_HintPriority priority;
};

const std::vector<SdlHintDefault>& SdlHintDefaults() {
    static const std::vector<SdlHintDefault> hints = {
        {{SettingKind::SdlHint, SDL_HINT_NO_SIGNAL_HANDLERS,
          "SDL would take SIGINT and SIGTERM from the program; at override priority, so no variable "
          "brings that back",
          "SDL 2"},
         "1",
         SDL_HINT_OVERRIDE},
        {{SettingKind::SdlHint, SDL_HINT_AUDIO_DEVICE_APP_NAME, "the program's name on its stream",
          "SDL 2.26"},
         StreamAppName,
         SDL_HINT_NORMAL},
        {{SettingKind::SdlHint, SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "what the stream carries", "SDL 2.26"},
         StreamName,
         SDL_HINT_NORMAL},
        {{SettingKind::SdlHint, SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "the stream's role", "SDL 2.26"},
         StreamRole,
         SDL_HINT_NORMAL},
        {{SettingKind::SdlHint, SDL_HINT_AUDIODRIVER,
          "SDL's own choice, made now so that the hint exists before any thread reads SDL's list of hints: "
          "the sound's start names pipewire in it for one try where PipeWire runs, and only then "
          "(audio_driver_choice.h)",
          "SDL 2.26, which tries PulseAudio before PipeWire"},
         "",
         SDL_HINT_NORMAL},
    };
    return hints;
}

// Descriptions only: no code here reads these rows to act on them. The work is done in
// ApplyProcessSettings (timer slack, GTK theme), FontSettings and ConfigureSdl, so a change there
// needs its row changed by hand.
const std::vector<ProcessSetting>& ProcessOwnSettings() {
    static const std::vector<ProcessSetting> rows = {
        {SettingKind::Process, "timer slack 1 ns",
         "of the window thread and the threads it starts: the default 50 us would eat most of the game "
         "timer's precision",
         "Linux"},
        {SettingKind::Process, "Qt's GTK platform theme",
         "not loaded where the windows go to X11 on a GTK desktop (desktop settings unaware, so Qt takes "
         "its generic theme): it loads GTK 3, some fifty libraries, GTK's start and its own connections "
         "to the display and the accessibility bus (20 ms, 13 MB), only for the font of menus and boxes "
         "and the icon theme, which the program reads from GTK's settings itself (gtk_look.h). Loaded "
         "where GTK's theme is dark: only it gives Qt the dark palette",
         "Qt 6.4's GTK 3 platform theme, on GTK 3.24"},
        {SettingKind::Process, "fontconfig's configuration",
         "once the application exists, before its first text: the system's and the user's files with "
         "their rendering settings, and of the installed fonts only the families Qt draws the program's "
         "texts with, found as Qt finds them (font_selection.h), chosen on a thread of its own while "
         "the window thread goes on; Qt reads every face into its database",
         "Qt 6.4's font database, on fontconfig 2.14"},
        {SettingKind::Process, "ALSA's error handler",
         "silent, made when SDL has loaded ALSA: a machine without a sound card is not worth a word "
         "on stderr",
         "alsa-lib 1.2"},
    };
    return rows;
}

// The player's own setting wins, even an empty one; an empty QT_QPA_PLATFORM
// names no platform, to Qt as well.
bool PlayerChose(const char* name) {
    const std::optional<std::string> set = ProcessEnvironment(name);
    // An empty PULSE_LATENCY_MSEC counts as chosen, an empty QT_QPA_PLATFORM does not. The name is
    // made a std::string because == on two char pointers would compare addresses, not text.
    return set && !(set->empty() && std::string(name) == "QT_QPA_PLATFORM");
}

// Runs as the loader's callback with the functions just loaded. The result of each call is
// ignored: a refused hint means that the player's variable stands.
void ConfigureSdl(const SdlFunctions& sdl) {
    for (const SdlHintDefault& hint : SdlHintDefaults())
        sdl.SetHintWithPriority(hint.row.name, hint.value, hint.priority);
    QuietAlsaDiagnostics();
}

}  // namespace

// Copies the rows without calling a value function, so listing the settings changes nothing and
// makes no file in memory. A row is listed even where its variable stays unset: 10 variables, 5
// hints and 4 process rows give 19.
std::vector<ProcessSetting> ProcessSettings() {
    std::vector<ProcessSetting> rows;
    for (const EnvironmentDefault& variable : EnvironmentDefaults()) rows.push_back(variable.row);
    for (const SdlHintDefault& hint : SdlHintDefaults()) rows.push_back(hint.row);
    for (const ProcessSetting& own : ProcessOwnSettings()) rows.push_back(own);
    return rows;
}

std::optional<GtkLook> ApplyProcessSettings(FrameRoute route, const std::optional<GtkLook>& gtkLook) {
    for (const EnvironmentDefault& variable : EnvironmentDefaults()) {
        // Checked before the value is asked for, so that nothing is prepared for a variable the
        // player has set.
        if (PlayerChose(variable.row.name)) continue;
        // Written at once, not gathered first, because PIPEWIRE_PROPS reads the variables set
        // before it. The final 1 lets setenv replace an existing value, which an empty
        // QT_QPA_PLATFORM needs. With FrameRoute::X11Frames that becomes xcb, and
        // QT_WAYLAND_DISABLE_WINDOWDECORATION is left alone.
        if (const Value value = variable.value(route)) setenv(variable.row.name, value->c_str(), 1);
    }
#ifdef __linux__
    // Slack belongs to the calling thread and is inherited by threads it creates, so this has to
    // run on the window thread before it starts others. One nanosecond is the least that can be
    // asked for: 0 would restore the default. The arguments are unsigned long because prctl is
    // variadic and converts nothing.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    ConfigureSdlOnLoad(ConfigureSdl);
    // No look given means there is no GTK theme to keep out; testing that first also guards the
    // dereference. Even an empty QT_QPA_PLATFORMTHEME counts as the player's choice. The empty
    // result tells the caller that Qt's theme loading was left as it was.
    if (!gtkLook || gtkLook->dark || PlayerChose("QT_QPA_PLATFORMTHEME")) return std::nullopt;
    // Qt reads this flag while the application object is constructed, so setting it later would
    // have no effect.
    QGuiApplication::setDesktopSettingsAware(false);
    return gtkLook;
}

FontSettings::FontSettings(std::vector<FontRequest> requests, std::u32string text) {
    // Leaves choice_ without a state, which the destructor and Apply both recognise by valid().
    if (PlayerChose("FONTCONFIG_FILE")) return;
    // The lambda owns the requests and the text, since the constructor's parameters are gone
    // before the thread has finished with them.
    auto choose = [requests = std::move(requests), text = std::move(text)] {
        return OnlyFontsDrawnWith(requests, text);
    };
    try {
        // Passed as a copy on purpose: if no thread can be started, the handler still needs
        // `choose` with its requests and text intact. The explicit launch policy matters too, as
        // the default one may put the work off until the result is asked for.
        choice_ = std::async(std::launch::async, choose);
    } catch (const std::system_error&) {
        // No thread to be had: chosen on the window thread when applied.
        choice_ = std::async(std::launch::deferred, std::move(choose));
    }
}

FontSettings::~FontSettings() {
    // After Apply the future is empty and there is nothing to wait for; waiting on an empty future
    // is undefined, hence the check.
    if (choice_.valid()) choice_.wait();
}

// get() blocks until the choice is ready, moves it out and empties the future, so a second call
// returns false. False also comes back when the player named the configuration file, or when the
// choice is null and fontconfig's current configuration stays.
bool FontSettings::Apply() { return choice_.valid() && MakeCurrent(choice_.get()); }

}  // namespace kubrano
