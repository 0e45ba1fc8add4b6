#pragma once

#include <string>

namespace quorvane {

// The folder of the running program file (from /proc/self/exe), ending in
// "/"; empty when it cannot be found out.
std::string ProgramFolder();

}  // namespace quorvane
