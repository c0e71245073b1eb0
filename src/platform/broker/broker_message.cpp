/*
 * Builds what a pane's verdict is published as: the JSON message and its topic. Utf8SequenceLength
 * checks one UTF-8 sequence at a time, and both FitsTopic and EscapeJson walk their text with it.
 * FitsTopic refuses a name at the first bad byte, while EscapeJson replaces each bad byte with
 * U+FFFD. PaneMessageJson writes the fields in a fixed order through the Append helpers, with the
 * time from IsoLocalTime. PaneTopic checks every part before it joins them.
 */
#include "platform/broker/broker_message.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace orvanto::platform {

namespace {

// The length of the UTF-8 sequence starting at `at`, or 0 when the bytes
// there are not one (overlong forms, surrogates and code points past
// U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The second byte's range narrows for E0, ED, F0 and F4. For example, ED A0 80 (a surrogate)
  // fails because A0 is above 0x9F.
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as invalid rather than reading past it.
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// Whether a name can be part of a topic: UTF-8 without wildcards, NUL or
// the control characters the broker refuses (U+0001..U+001F, U+007F..U+009F).
bool FitsTopic(std::string_view name) {
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = Utf8SequenceLength(name, at);
    if (length == 0) return false;
    const auto lead = static_cast<unsigned char>(name[at]);
    // Continuation bytes are all 0x80 or above, so an ASCII '+', '#' or control character can only
    // appear as a lead byte.
    if (lead < 0x20 || lead == 0x7F || name[at] == '+' || name[at] == '#') return false;
    // The C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
    if (lead == 0xC2 && static_cast<unsigned char>(name[at + 1]) <= 0x9F) return false;
    at += length;
  }
  return true;
}

void AppendNumber(std::string& out, double value, int decimals) {
  // JSON has no NaN or infinity, so these are written as null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // Fixed notation of a huge value does not fit in 64 characters: 1e300 needs 301 digits, so it
  // becomes null.
  if (result.ec != std::errc()) {
    out += "null";
    return;
  }
  out.append(buffer, result.ptr);
}

// Only the value is escaped; every key passed here is a plain literal.
void AppendString(std::string& out, std::string_view key, std::string_view value) {
  out += '"';
  out += key;
  out += "\":\"";
  out += EscapeJson(value);
  out += '"';
}

void AppendInteger(std::string& out, std::string_view key, std::int64_t value) {
  out += '"';
  out += key;
  out += "\":";
  out += std::to_string(value);
}

void AppendDecimal(std::string& out, std::string_view key, double value, int decimals) {
  out += '"';
  out += key;
  out += "\":";
  AppendNumber(out, value, decimals);
}

}  // namespace

std::string_view VerdictName(inspect::PaneVerdict verdict) {
  return inspect::PaneVerdictName(verdict);
}

std::string EscapeJson(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
      out += "\\ufffd";
      ++at;
      continue;
    }
    if (length > 1) {
      // Valid multibyte sequences are copied unchanged, since JSON allows them raw.
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0x0F];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++at;
  }
  return out;
}

std::string IsoLocalTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = time.time_since_epoch();
  // floor rather than truncation keeps the milliseconds within 0..999 before the epoch. For
  // example, -0.5 s gives whole seconds of -1 and millis of 500.
  const auto wholeSeconds = floor<seconds>(sinceEpoch);
  const auto millis = duration_cast<milliseconds>(sinceEpoch - wholeSeconds).count();
  const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
  std::tm local{};
  // If the local time cannot be worked out, the message's "time" field is an empty string.
  if (localtime_r(&seconds, &local) == nullptr) return {};
  const long offsetMinutes = local.tm_gmtoff / 60;
  // The sign is written separately from the magnitude, so an offset of -330 minutes prints as
  // "-05:30".
  const long absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(millis), offsetMinutes < 0 ? '-' : '+',
                absMinutes / 60, absMinutes % 60);
  return text;
}

std::string PaneMessageJson(const PaneMessage& message) {
  const PaneCounts& counts = message.counts;
  std::string out = "{";
  AppendString(out, "station", message.station);
  out += ',';
  AppendString(out, "set", message.set);
  out += ',';
  AppendInteger(out, "pane", message.pane);
  out += ',';
  AppendString(out, "verdict", VerdictName(message.verdict));
  out += ",\"counters\":{";
  AppendInteger(out, "passes", counts.passes);
  out += ',';
  AppendInteger(out, "ok", counts.ok);
  out += ',';
  AppendInteger(out, "ng", counts.ng);
  out += ',';
  AppendDecimal(out, "ngRate", counts.ngRate, 4);
  out += ',';
  AppendInteger(out, "ngEvents", counts.ngEvents);
  out += ',';
  AppendDecimal(out, "medianMs", counts.medianMs, 1);
  out += ',';
  AppendDecimal(out, "worstMs", counts.worstMs, 1);
  out += "},";
  AppendString(out, "time", IsoLocalTime(message.time));
  out += '}';
  return out;
}

Status PaneTopic(std::string_view prefix, std::string_view station, int pane, std::string& topic) {
  if (station.empty()) return {StatusCode::InvalidArgument, "station name is empty"};
  // Only the station is limited to a single level; the prefix may contain '/'.
  if (station.find('/') != std::string_view::npos || !FitsTopic(station)) {
    return {StatusCode::InvalidArgument, "station name cannot be a topic level"};
  }
  // An empty prefix passes this check, and then no leading '/' is added.
  if (!FitsTopic(prefix)) return {StatusCode::InvalidArgument, "topic prefix cannot be a topic"};
  if (pane < 1) return {StatusCode::InvalidArgument, "pane number below 1"};
  std::string result;
  if (!prefix.empty()) {
    result.append(prefix);
    result += '/';
  }
  result.append(station);
  result += "/pane";
  result += std::to_string(pane);
  // The broker takes topics of at most 65535 bytes.
  if (result.size() > 65535) return {StatusCode::InvalidArgument, "topic too long"};
  // The caller's topic is assigned only after every check has passed.
  topic = std::move(result);
  return Status::Ok();
}

}  // namespace orvanto::platform
