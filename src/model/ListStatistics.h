#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// The counts a scan log or a GoodTools have/miss list states about a
// collection. The readers only count; the extra-info line and the IRC text
// are made from the counts where they are shown (mirc/StatisticsText).
// Counts are unsigned so that damaged numbers wrap like C's int.
struct ListStatistics {
  enum class Kind {
    None,      // the list states no statistics
    ScanLog,   // max, have, wrong, miss
    HaveList,  // max, have, miss
    MissList,  // max (the collected sets), excluded, have, miss
  };
  Kind kind = Kind::None;
  // The list's name and version as the source named itself, for the IRC
  // heading ("- name stats:", "- name (version) stats:").
  std::string name;
  std::string version;
  uint32_t max = 0;
  uint32_t have = 0;
  uint32_t wrong = 0;
  uint32_t miss = 0;
  uint32_t excluded = 0;

  bool Present() const { return kind != Kind::None; }
};

}  // namespace quorvane
