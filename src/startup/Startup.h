// Start-up and exit steps of the system's modules.
#pragma once

namespace zdl {

// Runs every module's start-up step in its fixed order: the camera and timeout
// kernel objects, the light-curve table, the status module (key sets and
// reserved blocks), the pixel scale, the imaging kernel objects and the removal
// of a stale "Vimba.log" beside the executable. Runs only once per process; a
// later call does nothing. Reports nothing: failed creations and a failed
// deletion are ignored.
void runStartup();

// Runs the exit steps in reverse order: closes the timeout event and releases
// the strings of the instrument tables. Does nothing unless runStartup ran,
// and only once. Touches no file.
void runExit();

}  // namespace zdl
