// The entry point of the desktop module, looked up by name when the program
// starts in dialog mode.
#include "app/Desktop.h"

extern "C" __attribute__((visibility("default"))) int quorvane_run_desktop(int argc, char** argv) {
  return quorvane::RunDesktop(argc, argv);
}
