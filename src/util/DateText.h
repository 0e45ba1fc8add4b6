#pragma once

#include <ctime>
#include <string>

namespace quorvane {

// The local date of `when` as "YYYY-MM-DD", the version text of lists that
// carry none; empty when the time cannot be converted.
std::string LocalDateText(time_t when);

// The local date of the path's last modification, "YYYY-MM-DD"; empty when
// the file status cannot be read.
std::string ModificationDateText(const std::string& path);

}  // namespace quorvane
