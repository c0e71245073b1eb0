#include "core/shapes/coordinates.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "core/app/set_keys.h"
#include "core/base/text.h"

namespace orvanto::shapes {

namespace {

// 1 is added to the decimal digits (no sign, no point), carrying as far as
// needed.
void Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// A float rate from a double, when the float holds it.
std::optional<float> AsRate(double value) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return static_cast<float>(value);
}

std::string Pair(std::string_view x, std::string_view y) {
  std::string s = "( ";
  s += x;
  s += ", ";
  s += y;
  s += " )";
  return s;
}

}  // namespace

int RatePromptText(CoordinateSystem system) {
  return system == CoordinateSystem::Metric ? 161 : 160;
}

int UnitText(CoordinateSystem system) {
  switch (system) {
    case CoordinateSystem::Imperial:
      return 163;
    case CoordinateSystem::Metric:
      return 164;
    default:
      return 162;
  }
}

std::string FormatCoord(int value, const CoordFormat& format) {
  // An int times a float is exact in long double, so the rounding below
  // works on the true product.
  const long double x = static_cast<long double>(value) * format.convRate;
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";

  // The exact digits, far enough past the point that the first digit
  // dropped by the rounding is among them.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.60Lf", std::fabs(x));
  std::string text(buf);
  const size_t point = text.find('.');
  const std::string digits = text.substr(0, point) + text.substr(point + 1);
  const int intLength = static_cast<int>(point);

  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return std::string("0") + format.decimalSeparator + "000";
  // Place of a digit: 0 for units, -1 for tenths, 1 for tens.
  const int leading = intLength - 1 - static_cast<int>(first);
  const int last = std::max(leading - 6, -3);  // place of the last digit kept
  const int keep = intLength - last;           // digits kept from the start
  std::string kept = digits.substr(0, keep);
  if (digits[keep] >= '5') Increment(kept);
  // Thousandths as one integer text: the kept digits and zeros down to 10^-3.
  std::string milli = kept + std::string(last + 3, '0');
  const size_t nonZero = milli.find_first_not_of('0');
  milli = nonZero == std::string::npos ? "0" : milli.substr(nonZero);
  const bool zero = nonZero == std::string::npos;
  if (milli.size() < 4) milli.insert(0, 4 - milli.size(), '0');

  std::string out = (x < 0 && !zero) ? "-" : "";
  out += milli.substr(0, milli.size() - 3);
  out += format.decimalSeparator;
  out += milli.substr(milli.size() - 3);
  return out;
}

std::optional<float> ParseConvRate(std::string_view text, char decimalSeparator) {
  std::string s(Trim(text));
  if (decimalSeparator != '.') {
    if (s.find('.') != std::string::npos) return std::nullopt;
    std::replace(s.begin(), s.end(), decimalSeparator, '.');
  }
  std::optional<double> value = ParseDouble(s);
  if (!value) return std::nullopt;
  return AsRate(*value);
}

std::optional<Coordinates> ReadCoordinates(const TMemIniFile& set) {
  const int system = ReadKey(set, keys::Coordinate);
  if (system == 1) return Coordinates{};
  if (system != 2 && system != 3) return std::nullopt;
  return Coordinates{static_cast<CoordinateSystem>(system),
                     AsRate(ReadKey(set, keys::ConvRate)).value_or(1.0f)};
}

void WriteCoordinates(TMemIniFile& set, const Coordinates& coordinates) {
  WriteKey(set, keys::ConvRate, static_cast<double>(coordinates.convRate));
  WriteKey(set, keys::Coordinate, static_cast<int>(coordinates.system));
}

std::optional<Coordinates> ChoosePixelSystem(const Coordinates& active) {
  if (active.system == CoordinateSystem::Pixel) return std::nullopt;
  return Coordinates{};
}

std::optional<Coordinates> ChooseUnitSystem(CoordinateSystem system,
                                            std::optional<std::string_view> answer,
                                            char decimalSeparator) {
  if (!answer) return std::nullopt;
  std::optional<float> rate = ParseConvRate(*answer, decimalSeparator);
  if (!rate) return std::nullopt;
  return Coordinates{system, *rate};
}

std::string MouseReadout(Point onPicture, int pictureHeight, const CoordFormat& format) {
  return Pair(FormatCoord(onPicture.x, format),
              FormatCoord(std::min(onPicture.y, pictureHeight - 1), format));
}

std::string VerticalLineReadout(int column, const CoordFormat& format) {
  return Pair(FormatCoord(column, format), " 0");
}

std::string HorizontalLineReadout(int row, const CoordFormat& format) {
  return Pair(" 0", FormatCoord(row, format));
}

std::string CornerReadout(Point corner, const CoordFormat& format) {
  return Pair(FormatCoord(corner.x, format), FormatCoord(corner.y, format));
}

int ReadoutBar(int pane, int monitorCount, bool camera2Bound, bool singlePanel) {
  if (pane == 2) return 2;
  return (monitorCount == 2 || !camera2Bound || singlePanel) ? 1 : 2;
}

}  // namespace orvanto::shapes
