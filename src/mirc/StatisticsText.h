#pragma once

#include <string>

#include "model/ListStatistics.h"

namespace quorvane {

// The one-line statistics text shown as "Extra Info" and written by the
// simple list, e.g. "Max 100 - Have 84 - Wrong 6 - Miss 10"; empty when the
// list states no statistics.
std::string ExtraInfoLine(const ListStatistics& statistics);

// The statistics block sent to IRC as action lines: a heading, the counts
// with "^b" bold tags, and the have/miss bar, separated by "\n"; empty when
// the list states no statistics.
std::string IrcStatisticsText(const ListStatistics& statistics);

}  // namespace quorvane
