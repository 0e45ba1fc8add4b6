#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quorvane {

class OperationContext;
class OutputFile;
class SetList;
struct SetRecord;

// What the batch, Get, simple and link lists share.

// The list's title: the header's description, else its name, else the
// list's file path; empty when all three are.
const std::string& ListTitle(const SetList& list);

// Builds the line of one set (never called for a set without name).
using SetLineBuilder = std::function<void(std::string& out, const SetRecord& set)>;

struct SetSections {
  // Empty headings: games and resources follow each other with nothing
  // between. Otherwise each non-empty part stands under its heading, and a
  // blank line separates games from resources.
  std::string_view gamesHeading;
  std::string_view resourcesHeading;
  // Progress counts only the sets that got a line (else every set).
  bool countWrittenOnly = false;
};

// One line per named set, games first; polls for cancel before each set and
// reports progress after it.
void WriteSetSections(const SetList& list, OutputFile& file, OperationContext& context, const SetSections& sections,
                      const SetLineBuilder& buildLine);

}  // namespace quorvane
