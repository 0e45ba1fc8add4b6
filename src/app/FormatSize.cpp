/*
 * Turns a byte count into text by taking the first size class whose bound is above the count. The
 * count is divided by that class's unit and printed with the class's decimals in the given locale.
 */
#include "app/FormatSize.h"

#include <limits>

namespace quorvane {

namespace {

struct SizeClass {
  double below;  // the class holds sizes under this many bytes
  double unitBytes;
  int decimals;
  const char* unit;
};

constexpr double kKiB = 1024.0;
constexpr double kMiB = 1048576.0;
constexpr double kGiB = 1073741824.0;

constexpr SizeClass kClasses[] = {
    {1000.0, 1.0, 0, "Byte"},        {10240.0, kKiB, 2, "KB"},
    {102400.0, kKiB, 1, "KB"},       {1024000.0, kKiB, 0, "KB"},
    {10485760.0, kMiB, 2, "MB"},     {104857600.0, kMiB, 1, "MB"},
    {1048576000.0, kMiB, 0, "MB"},   {10737418240.0, kGiB, 2, "GB"},
    {107374182400.0, kGiB, 1, "GB"}, {std::numeric_limits<double>::infinity(), kGiB, 0, "GB"},
};

}  // namespace

QString FormatSize(double bytes, const QLocale& locale) {
  for (const SizeClass& size : kClasses) {
    if (bytes < size.below) {
      return locale.toString(bytes / size.unitBytes, 'f', size.decimals) + QLatin1Char(' ') + QLatin1String(size.unit);
    }
  }
  // The last bound is infinity, so only a NaN fails every comparison and reaches this point.
  return QString();  // NaN
}

}  // namespace quorvane
