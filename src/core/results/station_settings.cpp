/*
 * Reads and writes the station's log and broker settings through an in-memory INI object, and
 * loads and saves Station.ini in the program folder. LoadStationSettings parses the file with
 * ReadStationSettings; when the file is missing it creates it with the defaults through
 * SaveStationSettings. SaveStationSettings merges the settings into what the file already holds
 * and writes it back with WriteFileAtomic. DescribeStationSettings reuses the writer to produce
 * text with the password masked. Numeric keys outside their range read as the key's default.
 */
#include "core/results/station_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <system_error>

#include "core/app/set_keys.h"
#include "core/base/file_io.h"

namespace orvanto::results {

namespace {

inline constexpr std::string_view kSectionLog = "Log";
inline constexpr std::string_view kSectionBroker = "Broker";

namespace key {
// Each key's section, name and default live here, and both reading and writing go through this
// table, so renaming a key changes both.
inline constexpr BoolKey Pictures{kSectionLog, "Pictures", true};
inline constexpr IntKey MaxSizeMB{kSectionLog, "MaxSizeMB", 500};
inline constexpr IntKey MaxAgeDays{kSectionLog, "MaxAgeDays", 30};
inline constexpr BoolKey Enabled{kSectionBroker, "Enabled", false};
inline constexpr TextKey Host{kSectionBroker, "Host", "localhost"};
inline constexpr IntKey Port{kSectionBroker, "Port", 1883};
inline constexpr TextKey Station{kSectionBroker, "Station", ""};
inline constexpr TextKey TopicPrefix{kSectionBroker, "TopicPrefix", "orvanto"};
inline constexpr TextKey User{kSectionBroker, "User", ""};
inline constexpr TextKey Password{kSectionBroker, "Password", ""};
inline constexpr BoolKey Tls{kSectionBroker, "TLS", false};
inline constexpr TextKey CaFile{kSectionBroker, "CAFile", ""};
}  // namespace key

// The key's value when it lies in [low, high], else its default.
int ReadInRange(const TMemIniFile& ini, const IntKey& k, int low, int high) {
  const int value = ReadKey(ini, k);
  // Example: MaxSizeMB=0 reads as 500, and Port=70000 reads as 1883.
  return value >= low && value <= high ? value : k.fallback;
}

bool Storable(std::string_view value) {
  // The explicit length of 3 keeps the NUL in the set of characters searched for; the plain
  // literal would end at the NUL.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The buffer starts zeroed and gethostname is given one byte less than its size, so the name
  // stays terminated even if it is truncated.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

StationSettings ReadStationSettings(const TMemIniFile& ini, std::string_view hostName) {
  StationSettings s;
  s.log.pictures = ReadKey(ini, key::Pictures);
  s.log.maxSizeMB = ReadInRange(ini, key::MaxSizeMB, 1, INT_MAX);
  s.log.maxAgeDays = ReadInRange(ini, key::MaxAgeDays, 1, INT_MAX);
  BrokerSettings& b = s.broker;
  b.enabled = ReadKey(ini, key::Enabled);
  b.host = ReadKey(ini, key::Host);
  // Only Host and Station fall back when empty; TopicPrefix, User, Password and CAFile may stay
  // empty.
  if (b.host.empty()) b.host = key::Host.fallback;
  b.port = ReadInRange(ini, key::Port, 1, 65535);
  b.station = ReadKey(ini, key::Station);
  if (b.station.empty()) b.station = hostName;
  b.topicPrefix = ReadKey(ini, key::TopicPrefix);
  b.user = ReadKey(ini, key::User);
  b.password = ReadKey(ini, key::Password);
  b.tls = ReadKey(ini, key::Tls);
  b.caFile = ReadKey(ini, key::CaFile);
  return s;
}

void WriteStationSettings(TMemIniFile& ini, const StationSettings& s) {
  WriteKey(ini, key::Pictures, s.log.pictures);
  WriteKey(ini, key::MaxSizeMB, s.log.maxSizeMB);
  WriteKey(ini, key::MaxAgeDays, s.log.maxAgeDays);
  const BrokerSettings& b = s.broker;
  WriteKey(ini, key::Enabled, b.enabled);
  WriteKey(ini, key::Host, b.host);
  WriteKey(ini, key::Port, b.port);
  WriteKey(ini, key::Station, b.station);
  WriteKey(ini, key::TopicPrefix, b.topicPrefix);
  WriteKey(ini, key::User, b.user);
  WriteKey(ini, key::Password, b.password);
  WriteKey(ini, key::Tls, b.tls);
  WriteKey(ini, key::CaFile, b.caFile);
}

std::string DescribeStationSettings(const StationSettings& s) {
  // Written from a copy of the keys, with the password masked.
  StationSettings shown = s;
  // Only a non-empty password is masked, so an empty one still shows as empty.
  if (!shown.broker.password.empty()) shown.broker.password = "***";
  TMemIniFile ini;
  WriteStationSettings(ini, shown);
  std::string text;
  for (const std::string& section : ini.ReadSections())
    for (const std::string& name : ini.ReadSection(section))
      text += section + "." + name + "=" + ini.ReadString(section, name, "") + "\n";
  return text;
}

std::filesystem::path StationFile(const std::filesystem::path& appDir) {
  return appDir / kStationFileName;
}

namespace {

// Makes an empty file readable and writable by its owner only, so that the
// safe writer, which keeps an existing file's mode, keeps it private.
// Succeeds when the file already exists.
Status CreatePrivateFile(const std::filesystem::path& file) {
  // O_EXCL means an existing file is never truncated or given a new mode, and O_NOFOLLOW refuses a
  // link at the path.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return Status::Ok();
    return {StatusCode::FileCreateFailed, file.string() + ": " + SystemReason(errno)};
  }
  ::close(fd);
  return Status::Ok();
}

}  // namespace

Status LoadStationSettings(const std::filesystem::path& appDir, StationSettings& settings,
                           std::string_view hostName) {
  TMemIniFile ini;
  const std::filesystem::path file = StationFile(appDir);
  std::string bytes;
  Status read = ReadFileBytes(file, bytes, kMaxTextFileBytes);
  // When the file is missing, `settings` already holds the defaults before the save; a failed save
  // is returned, but those defaults stay.
  if (read.code() == StatusCode::FileNotFound) {
    settings = ReadStationSettings(ini, hostName);
    return SaveStationSettings(appDir, settings);
  }
  if (!read) {
    // A read failure other than a missing file leaves the file untouched, and `settings` gets the
    // defaults.
    settings = ReadStationSettings(ini, hostName);
    return read;
  }
  ini.SetText(bytes);
  settings = ReadStationSettings(ini, hostName);
  return Status::Ok();
}

Status SaveStationSettings(const std::filesystem::path& appDir, const StationSettings& settings) {
  const BrokerSettings& b = settings.broker;
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"Host", &b.host}, {"Station", &b.station},   {"TopicPrefix", &b.topicPrefix},
      {"User", &b.user}, {"Password", &b.password}, {"CAFile", &b.caFile}};
  // Every text value is checked before the file is touched, so a refused value leaves the file as
  // it was.
  for (const auto& [name, value] : texts)
    if (!Storable(*value))
      return {StatusCode::InvalidArgument, std::string(kSectionBroker) + "." + std::string(name) +
                                               ": line break or NUL in the value"};

  const std::filesystem::path file = StationFile(appDir);
  TMemIniFile ini;
  // Keep what the file holds besides the program's keys; a file that cannot
  // be read is not replaced.
  std::string bytes;
  Status read = ReadFileBytes(file, bytes, kMaxTextFileBytes);
  // The existing text is loaded first so that sections and keys the program does not know survive
  // when WriteStationSettings overwrites the known keys.
  if (read) {
    ini.SetText(bytes);
  } else if (read.code() != StatusCode::FileNotFound) {
    return read;
  } else if (Status made = CreatePrivateFile(file); !made) {
    return made;
  }
  WriteStationSettings(ini, settings);
  return WriteFileAtomic(file, ini.GetText());
}

}  // namespace orvanto::results
