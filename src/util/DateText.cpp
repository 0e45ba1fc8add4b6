/*
 * Formats times as local calendar dates, either given directly or taken from a file's modification
 * time through stat.
 */
#include "util/DateText.h"

#include <sys/stat.h>

#include <cstdio>

namespace quorvane {

std::string LocalDateText(time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return std::string();
  char text[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

std::string ModificationDateText(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? LocalDateText(status.st_mtime) : std::string();
}

}  // namespace quorvane
