#include "core/app/program_folder.h"

#include <system_error>

#include "core/app/set_keys.h"
#include "core/base/file_io.h"
#include "core/lang/language.h"

namespace orvanto {

std::filesystem::path ProgramFolder::SetFile(const std::string& name, const char* extension) const {
  return SetDir() / (name + extension);
}

namespace {

Status EnsureFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return Status::Ok();
  if (!std::filesystem::create_directory(dir, ec) || ec)
    return {StatusCode::FileCreateFailed, dir.string()};
  return Status::Ok();
}

// Creates an empty file where none exists; tells whether it had to.
Status EnsureFile(const std::filesystem::path& file, bool& created) {
  std::error_code ec;
  created = false;
  if (std::filesystem::exists(file, ec)) return Status::Ok();
  created = true;
  return WriteFileAtomic(file, "");
}

}  // namespace

Status PrepareProgramFolder(const ProgramFolder& folder, bool& firstRun) {
  firstRun = false;
  if (Status st = EnsureFolder(folder.SetDir()); !st) return st;
  if (Status st = EnsureFolder(folder.LanguageDir()); !st) return st;

  bool created = false;
  if (Status st = EnsureFile(folder.DefaultSetFile(), created); !st) return st;
  std::error_code ec;
  firstRun = created || std::filesystem::file_size(folder.DefaultSetFile(), ec) == 0;

  for (int n : {lang::kEnglish, lang::kTraditionalChinese, lang::kSimplifiedChinese}) {
    const auto file = folder.LanguageDir() / std::string(lang::LanguageFileName(n));
    if (Status st = EnsureFile(file, created); !st) return st;
  }
  return Status::Ok();
}

Status OpenCurrentSet(const ProgramFolder& folder, TMemIniFile& set) {
  if (Status st = set.Open(folder.DefaultSetFile()); !st) return st;
  const std::string selected =
      set.ReadString(kSectionSet, "SelectedSetFile", std::string(kDefaultSetName));
  if (selected == kDefaultSetName) return Status::Ok();
  if (!IsPlainSetName(selected)) {
    // A name that would lead out of the folder Set: the default set stays
    // open and becomes the selected one, as when the selected set is missing.
    set.WriteString(kSectionSet, "SelectedSetFile", kDefaultSetName);
    return Status::Ok();
  }
  set.Rename(folder.SetFile(selected, ".ini"));
  return set.Reload();
}

}  // namespace orvanto
