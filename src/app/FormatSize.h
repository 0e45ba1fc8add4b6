#pragma once

#include <QLocale>
#include <QString>

namespace quorvane {

// A byte count as the size field shows it: "999 Byte", "0,98 KB",
// "1,50 MB", "150 GB" (German locale). The unit is chosen so that at most
// three or four digits show; the number uses the locale's decimal and
// grouping separators.
QString FormatSize(double bytes, const QLocale& locale = QLocale());

}  // namespace quorvane
