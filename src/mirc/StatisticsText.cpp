/*
 * Builds statistics text from ListStatistics counts: a single line for display, and a three-line
 * block with bold tags and a status bar for IRC. The kind decides which counts appear; None gives
 * an empty string.
 */
#include "mirc/StatisticsText.h"

#include <cstdint>

#include "mirc/StatusBar.h"

namespace quorvane {

namespace {

// Counts are printed like C's "%d": 32-bit, wrapped.
std::string Number(uint32_t value) { return std::to_string(static_cast<int32_t>(value)); }

// Wraps like Number, so 4294967295 becomes -1, and BuildStatusBar takes that as its count.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

std::string ExtraInfoLine(const ListStatistics& s) {
  switch (s.kind) {
    case ListStatistics::Kind::ScanLog:
      return "Max " + Number(s.max) + " - Have " + Number(s.have) + " - Wrong " + Number(s.wrong) + " - Miss " +
             Number(s.miss);
    case ListStatistics::Kind::HaveList:
      return "Max " + Number(s.max) + " - Have " + Number(s.have) + " - Miss " + Number(s.miss);
    case ListStatistics::Kind::MissList:
      // A miss list's max holds only the collected sets, so the shown Max adds the excluded ones:
      // max 90 with excluded 10 gives "Max 100 - Excluded 10 - Collected 90".
      return "Max " + Number(s.max + s.excluded) + " - Excluded " + Number(s.excluded) + " - Collected " +
             Number(s.max) + " - Have " + Number(s.have) + " - Miss " + Number(s.miss);
    case ListStatistics::Kind::None: break;
  }
  return std::string();
}

std::string IrcStatisticsText(const ListStatistics& s) {
  switch (s.kind) {
    case ListStatistics::Kind::ScanLog:
      return "- " + s.name + " stats:\n- Max^b " + Number(s.max) + " ^b- Have^b " + Number(s.have) + " ^b- Wrong^b " +
             Number(s.wrong) + " ^b- Miss^b " + Number(s.miss) + " ^b\n- " +
             BuildStatusBar(Signed(s.max), 0, Signed(s.have), 40);
    case ListStatistics::Kind::HaveList:
      return "- " + s.name + " (" + s.version + ") stats:\n- Max^b " + Number(s.max) + " ^b- Have^b " + Number(s.have) +
             " ^b- Miss^b " + Number(s.miss) + " ^b\n- " + BuildStatusBar(Signed(s.max), 0, Signed(s.have), 40);
    case ListStatistics::Kind::MissList: {
      // The bar's total includes the excluded sets, which become its grey share, so the bar reads
      // complete exactly when have equals max.
      const uint32_t total = s.max + s.excluded;
      return "- " + s.name + " (" + s.version + ") stats:\n- Max^b " + Number(total) + " ^b- Excluded^b " +
             Number(s.excluded) + " ^b- Collected^b " + Number(s.max) + " ^b- Have^b " + Number(s.have) +
             " ^b- Miss^b " + Number(s.miss) + " ^b\n- " +
             BuildStatusBar(Signed(total), Signed(s.excluded), Signed(s.have), 40);
    }
    case ListStatistics::Kind::None: break;
  }
  return std::string();
}

}  // namespace quorvane
