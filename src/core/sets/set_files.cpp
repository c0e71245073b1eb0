/*
 * Maps the Set folder's files to what the set commands need. Each set is a pair of line files,
 * name.d1 and name.d2, found through ProgramFolder::SetFile, and loading, saving and deleting
 * always handle both. The chooser's list comes from scanning the folder for .d1 files. The
 * selected set is a key in the default set's ini file, which is rewritten with its other keys
 * kept.
 */
#include "core/sets/set_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "core/app/set_keys.h"
#include "core/base/text.h"
#include "core/shapes/line_file.h"

namespace orvanto::sets {

namespace fs = std::filesystem;

std::vector<std::string> ChooserSetNames(const fs::path& setDir) {
  // Files in name order, letter case ignored (as the chooser has always
  // listed them), so which of two names that differ only in case is shown
  // does not depend on the file system.
  std::vector<std::string> files;
  std::error_code ec;
  // The error_code overloads never throw: a folder that cannot be read ends the scan early, and an
  // entry whose type cannot be read counts as a file.
  for (fs::directory_iterator it(setDir, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) files.push_back(it->path().filename().string());
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = FoldCase(a), fb = FoldCase(b);
    // Names that fold equal fall back to a plain byte comparison, so "Abc.d1" sorts before
    // "abc.d1" and the order never depends on input order.
    return fa != fb ? fa < fb : a < b;
  });
  std::vector<std::string> names;
  std::vector<std::string> folded;
  for (const std::string& file : files) {
    const size_t lastDot = file.rfind('.');
    // Only the last extension is tested, with case kept: "a.b.d1" passes and is listed as "a",
    // while "x.D1" is skipped.
    if (lastDot == std::string::npos || file.substr(lastDot) != ".d1") continue;
    const std::string name = file.substr(0, file.find('.'));
    const std::string key = FoldCase(name);
    if (key == FoldCase(kDefaultSetName)) continue;
    // The files are sorted, so the spelling listed is the first one in that order.
    if (std::find(folded.begin(), folded.end(), key) != folded.end()) continue;
    folded.push_back(key);
    names.push_back(name);
  }
  return names;
}

bool IsValidNewSetName(std::string_view name) {
  if (!IsPlainSetName(name) || name.size() > 250) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F ||
        std::string_view(":*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return name.back() != '.' && name.back() != ' ';
}

bool CanCreateFile(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return true;
  // O_EXCL makes the probe fail instead of truncating a file that appeared after the exists check.
  // An existing file answers true with no write test.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(file.c_str());
  return true;
}

Status LoadSetLines(const ProgramFolder& folder, const std::string& name,
                    shapes::ShapeList& camera1, shapes::ShapeList& camera2) {
  camera1.clear();
  camera2.clear();
  std::error_code ec;
  const fs::path d1 = folder.SetFile(name, ".d1"), d2 = folder.SetFile(name, ".d2");
  Status first = Status::Ok();
  if (fs::exists(d1, ec)) first = shapes::LoadLineFile(camera1, d1);
  Status second = Status::Ok();
  if (fs::exists(d2, ec)) second = shapes::LoadLineFile(camera2, d2);
  // Both files are always tried; when both fail the .d1 error is returned, and camera2 may hold
  // shapes even when the result is an error.
  return first ? second : first;
}

Status SaveSetLines(const ProgramFolder& folder, const std::string& name,
                    const shapes::ShapeList& camera1, const shapes::ShapeList& camera2) {
  // If .d1 fails, .d2 is left as it was; a .d2 failure leaves the new .d1 in place.
  if (Status st = shapes::SaveLineFile(camera1, folder.SetFile(name, ".d1")); !st) return st;
  return shapes::SaveLineFile(camera2, folder.SetFile(name, ".d2"));
}

Status DeleteSetLines(const ProgramFolder& folder, const std::string& name) {
  for (const char* ext : {".d1", ".d2"}) {
    std::error_code ec;
    const fs::path file = folder.SetFile(name, ext);
    // A file that is already gone is not an error; a failure on .d1 stops the loop and leaves .d2
    // in place.
    fs::remove(file, ec);
    if (ec) return {StatusCode::FileCreateFailed, file.string() + ": " + ec.message()};
  }
  return Status::Ok();
}

Status RecordSelectedSet(const ProgramFolder& folder, const std::string& name) {
  TMemIniFile defaults;
  if (Status st = defaults.Open(folder.DefaultSetFile()); !st) return st;
  WriteKey(defaults, keys::SelectedSetFile, name);
  return defaults.UpdateFile();
}

}  // namespace orvanto::sets
