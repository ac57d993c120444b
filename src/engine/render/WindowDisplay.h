#pragma once
// Screen::SetResolution and Screen::currentResolution answered by the program's window: the
// desktop mode of the display it is on, and resizes or full screen applied to it.
namespace engine {

// After Window::Open; Screen::SetDisplay({}) takes it away again.
void InstallWindowDisplay();

}  // namespace engine
