#pragma once

class TimedScreenTestPanel;
struct DrillSession;

// Reads one prepared drill session in the screen test window, modally, as
// the drill commands and the wizard's drill activities both do: no banner, no
// speech, no result logged. The window's view takes over the session's text.
// Returns YES when the reading was cancelled.
bool runDrillSessionOnScreen(TimedScreenTestPanel& screen, DrillSession& session);
