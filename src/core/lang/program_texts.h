#pragma once
// The program's own texts: messages the 201-line language tables have no
// line for (folders that cannot be prepared, files that cannot be read or
// written, a lost camera). One small table in the three languages, UTF-8,
// with "%1", "%2" where the caller puts a name or a reason.

#include <string_view>

namespace orvanto::lang {

enum class ProgramText {
  kProgramFolderUnusable,  // %1 folder, %2 reason
  kSetUnreadable,          // %1 reason
  kSetKeptUnreadable,      // %1 file
  kLanguageFileUnusable,   // %1 reason
  kSetNotSaved,            // %1 reason
  kPictureNotWritten,      // %1 file, %2 reason
  kRepeatTooLarge,         // %1 copies asked for, %2 largest number of copies
  kPicturesSkipped,        // %1 number of pictures that could not be read
  kLineFileUnreadable,     // %1 file, %2 reason
  kLineFileNotSaved,       // %1 file, %2 reason
};

// The text in language n (1 Traditional Chinese, 2 Simplified Chinese, 3
// English; other numbers give English).
std::string_view ProgramTextOf(ProgramText text, int language);

}  // namespace orvanto::lang
