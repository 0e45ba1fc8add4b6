/*
 * Decides from the arguments what one run does. Any conversion option or switch hands all
 * arguments to RunCommandLine. Otherwise --help or --version print and end the run, and only then
 * is a window tried. The window needs a display and a build with the desktop module, which is
 * loaded at run time with dlopen and given argc and argv unchanged.
 */
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "export/OutputFormats.h"
#include "platform/Version.h"

#ifdef QUORVANE_WITH_GUI
#include <dlfcn.h>

#include "platform/ProgramFolder.h"
#endif

namespace {

// The usage text; the output kinds come from the table of formats.
std::string Usage() {
  std::string switches;
  std::string kinds;
  for (const quorvane::OutputFormat& format : quorvane::OutputFormats()) {
    // Formats without a switch are left out of both the switch list and the kind lines.
    if (format.commandSwitch == nullptr) continue;
    // Switches are joined with " | ", with none before the first.
    switches += switches.empty() ? "" : " | ";
    switches += format.commandSwitch;
    std::string line = "  ";
    line += format.commandSwitch;
    // Two spaces and the switch, padded to ten characters: "/txt" becomes "  /txt" plus four
    // spaces before its usage text.
    line.resize(10, ' ');
    kinds += line + format.usage + "\n";
  }
  return "Usage: quorvane [FILE|FOLDER...]   opens the desktop window (with the files, as if dropped on it)\n"
         "       quorvane \"/l=INPUT\" [\"/m=FILE\"] [\"/r=FILE\"] [\"/f=PATTERN\" [/keep] [/desc] [/nocase]]\n"
         "                [\"/s=OUTPUT\"] [" +
         switches +
         "] [/irc=names|desc|both|extra]\n"
         "       quorvane \"/l=INPUT\" \"/l=INPUT\"... [list operations] \"/s=OUTPUT\" [KIND]\n"
         "       quorvane \"/l=INPUT\"... \"/o=FOLDER\" [KIND...]\n"
         "Converts a list file (ClrMamePro, RomCenter or Logiqx XML DAT, MAME -listxml output,\n"
         "ClrMamePro scan log, GoodTools have, miss or rename list, MESS CRC file, emulator or\n"
         "GoodTools program) into the chosen kind of output:\n" +
         kinds +
         "A folder as INPUT is scanned (sub-folders, ZIP archives and loose files become sets).\n"
         "List operations run after loading, in the order given, before the list is written:\n"
         "  /m=FILE     merges the list in FILE into the input\n"
         "  /r=FILE     removes every ROM and sample that FILE holds, and the sets left empty\n"
         "  /f=PATTERN  removes the sets whose names match PATTERN (\"*\" any text, \"?\" one\n"
         "              character); with /keep the matching sets are kept and the others removed,\n"
         "              /desc matches the descriptions, /nocase lets letter case not matter\n"
         "Several /l= with /s= merge all inputs into one list (\"MultiList\"), which the list\n"
         "operations then work on. Several /l= with /o=FOLDER convert each input into FOLDER, once\n"
         "per kind switch given (/cmdat without any), named after the list's description; /cmdat\n"
         "with /rcdat, or /txt with /get, would write the same files. Inputs that fail (folders and\n"
         "rename logs among several inputs are skipped) are reported after the others are done.\n"
         "/irc= sends the list (set names, descriptions or both) or its statistics (extra) to the\n"
         "running IRC client (WeeChat with its fifo plugin) after the operations; the list is then\n"
         "written only when /s= or a kind switch is given.\n"
         "Messages (what the operations removed or added, what the written file lacks) go to\n"
         "standard error. An argument beginning with an option (/l= /s= /m= /r= /f= /o= /irc=) or\n"
         "being a switch selects the conversion; no window is opened.\n"
         "\n"
         "Exit status: 0 done, 2 a usage error (no input option, an empty filter pattern, several\n"
         "inputs without /s= or /o=, an /irc= value other than names, desc, both, extra, ...), 3 a\n"
         "list named by /l=, /m= or /r= cannot be loaded, 4 the IRC client cannot be reached, 5\n"
         "output cannot be written, 6 output would overwrite an input. Without a display (no DISPLAY\n"
         "or WAYLAND_DISPLAY) the window cannot open: a one-line message and exit status 2.\n";
}

// Whether a window could be shown: a display to connect to, or a Qt
// platform chosen by name (offscreen, vnc, ...) in the environment or with
// "-platform".
bool HasDisplay(const std::vector<std::string>& args) {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    // A variable set to an empty value counts as unset.
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return true;
  }
  for (const std::string& arg : args) {
    // Only the option's name is looked for; its value is not checked.
    if (arg == "-platform" || arg == "--platform") return true;
  }
  return false;
}

#ifdef QUORVANE_WITH_GUI
// Loads the desktop module from beside the program (build tree) or from the
// library folder of an install, and runs the main window.
int RunDesktopModule(int argc, char** argv) {
  const std::string folder = quorvane::ProgramFolder();
  std::string errors;
  for (const std::string& path :
       {folder + QUORVANE_DESKTOP_MODULE, folder + QUORVANE_INSTALLED_MODULE_DIR QUORVANE_DESKTOP_MODULE}) {
    // RTLD_NOW resolves every symbol at load time, so a module with unresolved ones fails here and
    // the next path is tried.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      using Entry = int (*)(int, char**);
      // The value the entry returns becomes the program's exit status.
      if (auto entry = reinterpret_cast<Entry>(dlsym(module, "quorvane_run_desktop"))) return entry(argc, argv);
    }
    // Reached when dlopen or dlsym failed; dlerror gives that call's reason, one line per path
    // tried.
    errors += std::string("\n  ") + dlerror();
  }
  std::cerr << "quorvane: the desktop window cannot be started:" << errors << "\n";
  return 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Conversion needs no display: no Qt object exists on this path.
  if (quorvane::IsConversionMode(args)) return quorvane::RunCommandLine(args, std::cerr);
  for (const std::string& arg : args) {
    // Whichever of --help, -h or --version comes first in the arguments decides.
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage();
      return 0;
    }
    if (arg == "--version") {
      std::cout << "quorvane " << quorvane::kProductVersion << "\n";
      return 0;
    }
  }
  // Qt would abort without a display (over ssh, in a service): one line
  // instead, with the way to the conversion mode.
  if (!HasDisplay(args)) {
    std::cerr << "quorvane: no window can be opened (neither DISPLAY nor WAYLAND_DISPLAY is set); conversions use "
                 "\"/l=\" without a window (quorvane --help)\n";
    // Exit status 2, the same as for a usage error.
    return 2;
  }
#ifdef QUORVANE_WITH_GUI
  return RunDesktopModule(argc, argv);
#else
  // A build without Qt prints the usage after the reason and ends with status 1.
  std::cerr << "quorvane: this build has no desktop window (built without Qt)\n" << Usage();
  return 1;
#endif
}
