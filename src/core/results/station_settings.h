#pragma once
// The station's own settings, kept apart from the sets in Station.ini in the
// program folder (same INI rules as a set file). The file is made with the
// defaults on first use, readable by its owner only, as it may hold the
// broker's password.
//
//   [Log]     Pictures=1  MaxSizeMB=500  MaxAgeDays=30
//   [Broker]  Enabled=0  Host=localhost  Port=1883  Station=<host name>
//             TopicPrefix=orvanto  User=  Password=  TLS=0  CAFile=
//
// A missing key, or a value that is not a number where one is wanted or is
// out of its range, reads as the default.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/ini_file.h"
#include "core/base/status.h"

namespace orvanto::results {

inline constexpr std::string_view kStationFileName = "Station.ini";

struct LogSettings {
  bool pictures = true;  // save NG pictures
  int maxSizeMB = 500;   // 1 and more; 1 MB = 2^20 bytes
  int maxAgeDays = 30;   // 1 and more

  std::uint64_t MaxBytes() const { return static_cast<std::uint64_t>(maxSizeMB) << 20; }
  std::chrono::seconds MaxAge() const { return std::chrono::hours(24) * std::int64_t{maxAgeDays}; }
};

struct BrokerSettings {
  bool enabled = false;
  std::string host = "localhost";
  int port = 1883;      // 1 to 65535
  std::string station;  // empty: the host name (see ReadStationSettings)
  std::string topicPrefix = "orvanto";
  std::string user;
  std::string password;
  bool tls = false;
  std::string caFile;
};

struct StationSettings {
  LogSettings log;
  BrokerSettings broker;
};

// The name of this computer, "" when the system does not tell it.
std::string HostName();

// The settings in `ini`, defaults where keys are missing or malformed. A
// missing or empty Station reads as `hostName`.
StationSettings ReadStationSettings(const TMemIniFile& ini, std::string_view hostName);
// Writes every key into `ini`, in the order of the list above.
void WriteStationSettings(TMemIniFile& ini, const StationSettings& settings);

// The settings as text for a log or a message, one "Section.Key=value" per
// line; the password shows as "***" when there is one.
std::string DescribeStationSettings(const StationSettings& settings);

// appDir/Station.ini
std::filesystem::path StationFile(const std::filesystem::path& appDir);

// Reads appDir/Station.ini into `settings`. A missing file is made with the
// defaults (mode 0600) and those are given. A file that cannot be read is
// left alone: `settings` gets the defaults and the read's failure is
// returned. `hostName` stands in for a missing Station.
Status LoadStationSettings(const std::filesystem::path& appDir, StationSettings& settings,
                           std::string_view hostName);

// Replaces appDir/Station.ini with the settings (temporary file and rename).
// The file keeps its mode; a new one is made with mode 0600. A value holding
// a line break or NUL cannot be kept in the file and is refused
// (InvalidArgument naming the key), and the file stays as it was. Keys of the
// file that the program does not know stay.
Status SaveStationSettings(const std::filesystem::path& appDir, const StationSettings& settings);

}  // namespace orvanto::results
