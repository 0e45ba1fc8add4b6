#pragma once

#include <ctime>
#include <string>

namespace quorvane {

// The local date of `when` as "YYYY-MM-DD", the version text of lists that
// carry none; empty when the time cannot be converted.
std::string LocalDateText(time_t when);

}  // namespace quorvane
