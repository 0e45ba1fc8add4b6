#pragma once

#include <string>
#include <string_view>

#include "import/TextFile.h"
#include "model/Result.h"

namespace quorvane {

class OperationContext;
class SetList;
struct ListSource;

// Reads a ClrMamePro DAT into `list` (reset first): header, games and
// resources, sorted by name. Failed = the file could not be opened, Done =
// read (also when it held no sets), Cancelled (the list has been emptied).
Result ReadClrMameProDat(SetList& list, const ListSource& source, OperationContext& context);

// Replaces the escapes \\ \' \? \" \n \t; other backslashes stay.
std::string Unescape(std::string_view text);

// The token reader of the DAT grammar. It owns the pending line: the part of
// the current line not yet consumed. Tokens never span lines.
class ClrMameProTokenizer {
 public:
  explicit ClrMameProTokenizer(TextFile& file) : file_(file) {}

  // The next token, valid until the next call; false at the end of the file
  // (token unchanged). With splitParens "(" and ")" end a token and stand as
  // tokens of their own.
  bool NextToken(std::string_view& token, bool splitParens);

 private:
  TextFile& file_;
  std::string_view pending_;
  std::string unescaped_;
};

}  // namespace quorvane
