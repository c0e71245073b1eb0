// Station.ini: made with defaults, read with fallbacks, kept private.

#include "core/results/station_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>

#include "test_dir.h"

namespace orvanto::results {
namespace {

namespace fs = std::filesystem;

class StationSettingsTest : public test::TempDirTest {
 protected:
  fs::path File() const { return StationFile(dir()); }
  mode_t Mode() const {
    struct stat info {};
    EXPECT_EQ(::stat(File().c_str(), &info), 0);
    return info.st_mode & 07777;
  }
};

TEST_F(StationSettingsTest, FirstUseMakesAPrivateFileWithTheDefaults) {
  const mode_t oldMask = ::umask(0);  // even a permissive umask
  StationSettings s;
  s.log.maxAgeDays = 1;
  const Status st = LoadStationSettings(dir(), s, "bench-3");
  ::umask(oldMask);
  ASSERT_TRUE(st) << st.detail();
  EXPECT_EQ(Mode(), 0600);
  EXPECT_EQ(ReadAll(File()),
            "[Log]\r\nPictures=1\r\nMaxSizeMB=500\r\nMaxAgeDays=30\r\n\r\n"
            "[Broker]\r\nEnabled=0\r\nHost=localhost\r\nPort=1883\r\nStation=bench-3\r\n"
            "TopicPrefix=orvanto\r\nUser=\r\nPassword=\r\nTLS=0\r\nCAFile=\r\n\r\n");
  EXPECT_TRUE(s.log.pictures);
  EXPECT_EQ(s.log.MaxBytes(), 500u << 20);
  EXPECT_EQ(s.log.maxAgeDays, 30);
  EXPECT_EQ(s.log.MaxAge(), std::chrono::hours(30 * 24));
  EXPECT_FALSE(s.broker.enabled);
  EXPECT_EQ(s.broker.station, "bench-3");
  EXPECT_EQ(s.broker.port, 1883);
}

TEST_F(StationSettingsTest, SavingKeepsTheFilesModeAndTheKeysItDoesNotKnow) {
  const struct {
    bool exists;
    mode_t mode;
    mode_t expected;
  } cases[] = {{false, 0, 0600}, {true, 0600, 0600}, {true, 0640, 0640}};
  for (const auto& c : cases) {
    fs::remove(File());
    if (c.exists) {
      WriteAll(File(), "[Broker]\r\nHost=plant\r\nKeepMe=yes\r\n");
      ASSERT_EQ(::chmod(File().c_str(), c.mode), 0);
    }
    StationSettings s;
    s.broker.password = "s3cret";
    ASSERT_TRUE(SaveStationSettings(dir(), s));
    EXPECT_EQ(Mode(), c.expected) << c.mode;
    if (c.exists) {
      EXPECT_NE(ReadAll(File()).find("KeepMe=yes\r\n"), std::string::npos);
    }
    StationSettings back;
    ASSERT_TRUE(LoadStationSettings(dir(), back, "host"));
    EXPECT_EQ(back.broker.password, "s3cret");
    EXPECT_EQ(back.broker.host, "localhost");
  }
}

TEST_F(StationSettingsTest, MissingAndMalformedValuesReadAsDefaults) {
  const struct {
    const char* text;
    int port, maxSizeMB, maxAgeDays;
    std::string host, station;
  } cases[] = {
      {"", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=8883\nHost=mq.plant\nStation=line 7\n", 8883, 500, 30, "mq.plant", "line 7"},
      {"[Broker]\nPort=1\n[Log]\nMaxSizeMB=1\nMaxAgeDays=1\n", 1, 1, 1, "localhost", "here"},
      {"[Broker]\nPort=65535\n", 65535, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=0\n", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=65536\n", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=-1\n", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=18x83\n", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nPort=99999999999\n", 1883, 500, 30, "localhost", "here"},
      {"[Log]\nMaxSizeMB=0\nMaxAgeDays=-3\n", 1883, 500, 30, "localhost", "here"},
      {"[Log]\nMaxSizeMB=big\nMaxAgeDays=\n", 1883, 500, 30, "localhost", "here"},
      {"[Broker]\nHost=\nStation=\n", 1883, 500, 30, "localhost", "here"},
  };
  for (const auto& c : cases) {
    TMemIniFile ini;
    ini.SetText(c.text);
    const StationSettings s = ReadStationSettings(ini, "here");
    EXPECT_EQ(s.broker.port, c.port) << c.text;
    EXPECT_EQ(s.log.maxSizeMB, c.maxSizeMB) << c.text;
    EXPECT_EQ(s.log.maxAgeDays, c.maxAgeDays) << c.text;
    EXPECT_EQ(s.broker.host, c.host) << c.text;
    EXPECT_EQ(s.broker.station, c.station) << c.text;
  }
}

TEST(LogSettings, LimitsInBytesAndSecondsDoNotOverflow) {
  LogSettings s;
  s.maxSizeMB = INT_MAX;
  s.maxAgeDays = INT_MAX;
  EXPECT_EQ(s.MaxBytes(), std::uint64_t{INT_MAX} << 20);
  EXPECT_EQ(s.MaxAge().count(), std::int64_t{INT_MAX} * 86400);
}

TEST_F(StationSettingsTest, AnExistingFileIsReadAsItIsAndNotRewritten) {
  const std::string text = "[broker]\nenabled=1\nTLS=1\nCAFile=/etc/ca.pem\nUser=op\n";
  WriteAll(File(), text);
  StationSettings s;
  ASSERT_TRUE(LoadStationSettings(dir(), s, "here"));
  EXPECT_TRUE(s.broker.enabled);
  EXPECT_TRUE(s.broker.tls);
  EXPECT_EQ(s.broker.caFile, "/etc/ca.pem");
  EXPECT_EQ(s.broker.user, "op");
  EXPECT_EQ(ReadAll(File()), text);
}

TEST_F(StationSettingsTest, AnUnreadableFileIsReportedAndKept) {
  fs::create_directory(File());  // something that cannot be read as a file
  StationSettings s;
  s.broker.port = 1;
  const Status st = LoadStationSettings(dir(), s, "here");
  EXPECT_EQ(st.code(), StatusCode::FileOpenFailed);
  EXPECT_EQ(s.broker.port, 1883);
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_FALSE(SaveStationSettings(dir(), s));
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(StationSettingsTest, ValuesWithLineBreaksAreRefusedAndTheFileStays) {
  ASSERT_TRUE(SaveStationSettings(dir(), StationSettings{}));
  const std::string before = ReadAll(File());
  const std::string bad[] = {"a\r\nEnabled=1", "a\nb", "a\rb", std::string("a\0b", 3)};
  for (const std::string& value : bad) {
    StationSettings s;
    s.broker.password = value;
    const Status st = SaveStationSettings(dir(), s);
    EXPECT_EQ(st.code(), StatusCode::InvalidArgument);
    EXPECT_EQ(st.detail(), "Broker.Password: line break or NUL in the value");
    s = {};
    s.broker.host = value;
    EXPECT_EQ(SaveStationSettings(dir(), s).detail(),
              "Broker.Host: line break or NUL in the value");
  }
  EXPECT_EQ(ReadAll(File()), before);
}

TEST(StationSettingsText, MasksThePassword) {
  StationSettings s;
  s.broker.user = "op";
  s.broker.password = "s3cret";
  const std::string text = DescribeStationSettings(s);
  EXPECT_EQ(text.find("s3cret"), std::string::npos);
  EXPECT_NE(text.find("Broker.Password=***\n"), std::string::npos);
  EXPECT_NE(text.find("Broker.User=op\n"), std::string::npos);
  EXPECT_NE(text.find("Log.MaxSizeMB=500\n"), std::string::npos);
  s.broker.password.clear();
  EXPECT_NE(DescribeStationSettings(s).find("Broker.Password=\n"), std::string::npos);
}

}  // namespace
}  // namespace orvanto::results
