#pragma once
// The program's own words, exactly as the player sees them.

namespace kubrano::texts {

inline constexpr const char* ApplicationTitle = "kubrano.exe";  // caption of every message box
inline constexpr const char* WindowCaption = "Kubrano";

inline constexpr const char* PauseQuestion = "Weiterspielen?";

// Lines are separated by a single carriage return, as stored; see DisplayText.
inline constexpr const char* Help =
    "Tasten:\r"
    "\r"
    "links: Pfeiltaste links oder R\r"
    "rechts: Pfeiltaste rechts oder T\r"
    "links drehen: Pfeiltaste unten oder O\r"
    "rechts drehen: Pfeiltaste oben oder P\r"
    "fallen lassen: Space oder K\r"
    "Pause: F5";

inline constexpr const char* MenuGame = "Game";
inline constexpr const char* MenuNew = "Neues Spiel";
inline constexpr const char* MenuPause = "Pause";
inline constexpr const char* MenuClose = "Beenden";
inline constexpr const char* MenuHelp = "Hilfe";
inline constexpr const char* MenuHelpText = "Anleitung";
inline constexpr const char* MenuSplash = "Splash";
// The Ctrl key as the menu names it in a shortcut: "Strg+H".
inline constexpr const char* CtrlKey = "Strg";

inline constexpr const char* ScoreCaption = "Score";
inline constexpr const char* LinesCaption = "Lines";
inline constexpr const char* CounterAtStart = "000000";

// Every text above, for the fonts chosen to draw them: a text added above
// belongs here too.
inline constexpr const char* All[] = {
    ApplicationTitle, WindowCaption, PauseQuestion, Help,         MenuGame,
    MenuNew,          MenuPause,     MenuClose,     MenuHelp,     MenuHelpText,
    MenuSplash,       CtrlKey,       ScoreCaption,  LinesCaption, CounterAtStart,
};

}  // namespace kubrano::texts
