#pragma once
// What the game asks of the system it runs on: where its files live, opening web links, and
// asking the frame loop to stop.
#include <string>
#include <string_view>
#include <vector>

namespace engine::Platform {

// The per-user data directory (store, progress file, log, journals). An empty argument goes
// back to the system default. Trailing slashes are dropped.
void SetDataDir(std::string dir);
// The directory set above, else SDL's preference path for the game. Created when missing.
const std::string& DataDir();
// DataDir() joined with fileName by '/'.
std::string DataPath(std::string_view fileName);

// Opens a web link in the user's browser. Only plain https links to a sane host pass; the rest
// are refused with a warning. Accepted links are logged and remembered; they reach the browser
// only when external links are enabled (window builds), so headless runs never spawn anything.
bool OpenURL(std::string_view url);
// Why a link would be refused, or empty when it is acceptable.
std::string LinkProblem(std::string_view url);
void SetExternalLinksEnabled(bool enabled);
const std::vector<std::string>& OpenedLinks();
void ClearOpenedLinks();

// The frame loop ends the run once a quit was requested.
void Quit();
bool QuitRequested();
void ClearQuitRequest();

}  // namespace engine::Platform
