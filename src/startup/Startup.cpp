// Start-up and exit steps of the system's modules in their fixed order.
#include "startup/Startup.h"

#include "frame/PixelScale.h"
#include "platform/ExePath.h"
#include "platform/KernelObjects.h"
#include "startup/CameraLog.h"
#include "tables/LightTable.h"
#include "tables/StatusKeys.h"
#include "tables/StatusPanel.h"
#include "tables/TChlcal.h"

namespace zdl {

namespace {

bool started = false;
bool exited = false;
KernelHandle vimbaMutex = nullptr;
KernelHandle timeoutEvent = nullptr;
KernelHandle imagingObjects[6] = {};

}  // namespace

void runStartup() {
  if (started) return;
  started = true;

  // The image platform's codec-library load and its TIFF picture-class
  // registration are left out: nothing in the system uses either, and the
  // TIFF output has its own writer.

  // Camera interface module.
  vimbaMutex = createNamedMutex(u"VimbaMutex", false);
  // Timeout module: an event, whatever its name says.
  timeoutEvent = createNamedEvent(u"TimeoutMutex", true, false);
  // Light-curve table and status modules.
  LightTable.Init();
  initStatusModule();
  // Imaging module.
  initPixelScale();
  setFramePixelCount();
  imagingObjects[0] = createNamedEvent(u"newhighFrame", true, true);
  imagingObjects[1] = createNamedMutex(u"FrameMutex", false);
  imagingObjects[2] = createNamedEvent(u"currentFramefree", true, true);
  imagingObjects[3] = createNamedMutex(u"CameraRunMutex", false);
  (void)createNamedMutex(u"showFrameMutex", false);  // its handle is not kept
  imagingObjects[4] = createNamedMutex(u"updatePicture", false);
  imagingObjects[5] = createNamedMutex(u"SioMutex", false);
  removeStaleCameraLog(executableDirectory());
}

void runExit() {
  if (!started || exited) return;
  exited = true;
  // The camera and imaging objects are never closed: they go with the process.
  releaseChlcal();
  releaseStatusPanel();
  releaseLightTable();
  closeKernelObject(timeoutEvent);
  timeoutEvent = nullptr;
}

}  // namespace zdl
