/*
 * Replaces path separators, wildcards, angle brackets and double quotes in place, one byte for
 * one, so the length never changes.
 */
#include "util/FileNameUtil.h"

namespace quorvane {

void MakeFileNameSafe(std::string& text) {
  for (char& c : text) {
    switch (c) {
      case '/':
      case '\\':
      case '|': c = '-'; break;
      case '?':
      case '*':
      case '<':
      case '>': c = '_'; break;
      case '"': c = '\''; break;
      default: break;
    }
  }
}

}  // namespace quorvane
