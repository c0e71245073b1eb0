/*
 * Draws a PaneResult's items onto the displayed picture in list order: binary areas are copied in,
 * verdict texts are drawn as 5 x 7 glyphs, and outlines as lines, rectangles or ellipses. Painter
 * writes single pixels and ignores any that fall outside the picture. It turns a TColor (red in
 * the low byte) into B, G, R bytes on a 24-bit picture or into the nearest palette index on an
 * 8-bit one; other depths get nothing. Verdicts drawn before the first outline get a white
 * background, and those after it are drawn without one.
 */
#include "core/inspect/pane_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace orvanto::inspect {

namespace {

constexpr int kGlyphWidth = 5, kGlyphHeight = 7;

// 5 x 7 glyphs of the characters verdict texts use; others leave a blank.
struct Glyph {
  char c;
  // Each string is one glyph row, left to right, and '#' marks a lit pixel.
  const char* rows[kGlyphHeight];
};
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'h', {"#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p', {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'t', {".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
};

const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

class Painter {
 public:
  explicit Painter(Image& picture) : picture_(picture) {}

  void Pixel(int x, int y, shapes::TColor color) {
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return;
    uint8_t* p = picture_.Row(y);
    const auto r = static_cast<uint8_t>(color & 0xFF),
               g = static_cast<uint8_t>((color >> 8) & 0xFF),
               b = static_cast<uint8_t>((color >> 16) & 0xFF);
    // A 24-bit pixel is stored blue first, so 0x0000FF (red) is written as bytes 0, 0, 255.
    if (picture_.bitsPerPixel() == 24) {
      p += 3 * x;
      p[0] = b;
      p[1] = g;
      p[2] = r;
    } else if (picture_.bitsPerPixel() == 8) {
      p[x] = Nearest(r, g, b);
    }
  }

  // Gray bytes on a 24-bit picture; an 8-bit picture gets the byte itself,
  // whatever its palette holds. Only the part inside the picture is written.
  void Binary(const BinaryPicture& binary) {
    const int bytes = picture_.bitsPerPixel() / 8;
    // Depths other than 8 and 24 bits are left unpainted.
    if (bytes != 1 && bytes != 3) return;
    const Rect& r = binary.rect();
    const int left = std::max(r.left, 0), right = std::min(r.right(), picture_.width());
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom(), picture_.height());
    // The `left < right` test skips every row when the area lies entirely to the left or right of
    // the picture.
    for (int y = top; y < bottom && left < right; ++y)
      binary.PaintRow(y, left, right - left, bytes,
                      picture_.Row(y) + static_cast<ptrdiff_t>(left) * bytes);
  }

  // A line without its last point, as the canvas draws it. A line reaching
  // far outside the picture is first cut to the picture's surroundings.
  void Line(int x1, int y1, int x2, int y2, shapes::TColor color) {
    // Without clipping, a line with far-off ends would step pixel by pixel through every
    // off-picture point.
    if (!ClipLine(x1, y1, x2, y2)) return;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    // The loop stops on reaching (x2, y2) without drawing it, so a line from a point to itself
    // draws nothing.
    while (x1 != x2 || y1 != y2) {
      Pixel(x1, y1, color);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x1 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y1 += sy;
      }
    }
  }

  void Ellipse(const Outline& o, shapes::TColor color) {
    if (o.x2 < 0 || o.y2 < 0 || o.x1 > picture_.width() || o.y1 > picture_.height()) return;
    // For x1 0 and x2 11, cx is 5 and rx is 5, so the ellipse spans columns 0 to 10 and stays
    // inside the exclusive right edge.
    const double cx = (o.x1 + o.x2 - 1) / 2.0, cy = (o.y1 + o.y2 - 1) / 2.0;
    const double rx = (o.x2 - o.x1 - 1) / 2.0, ry = (o.y2 - o.y1 - 1) / 2.0;
    // About eight samples per pixel of width plus height are enough to leave no gaps; a 10 x 10
    // box takes 168 steps, and the cap bounds huge boxes.
    const int steps = std::min(8 * (std::abs(o.x2 - o.x1) + std::abs(o.y2 - o.y1)) + 8, 1 << 20);
    for (int i = 0; i < steps; ++i) {
      const double a = 2 * 3.14159265358979323846 * i / steps;
      Pixel(static_cast<int>(std::lround(cx + rx * std::cos(a))),
            static_cast<int>(std::lround(cy + ry * std::sin(a))), color);
    }
  }

  void Text(int x, int y, std::string_view text, shapes::TColor color, bool opaque) {
    const int cell = kGlyphWidth + 1;
    if (opaque)
      for (int j = 0; j < kGlyphHeight + 2; ++j)
        for (int i = 0; i < cell * static_cast<int>(text.size()) + 1; ++i)
          Pixel(x + i, y + j, shapes::clWhite);
    for (size_t n = 0; n < text.size(); ++n) {
      const Glyph* g = GlyphOf(text[n]);
      // Characters without a glyph still take up their 6-pixel cell.
      if (g == nullptr) continue;
      for (int j = 0; j < kGlyphHeight; ++j)
        for (int i = 0; i < kGlyphWidth; ++i)
          if (g->rows[j][i] == '#') Pixel(x + 1 + cell * static_cast<int>(n) + i, y + 1 + j, color);
    }
  }

 private:
  // Cuts the line to a box one pixel around the picture (Liang-Barsky);
  // false when nothing of it is left. Lines inside the box stay untouched.
  bool ClipLine(int& x1, int& y1, int& x2, int& y2) const {
    const double lo[2] = {-1, -1}, hi[2] = {static_cast<double>(picture_.width()),
                                            static_cast<double>(picture_.height())};
    const double p0[2] = {static_cast<double>(x1), static_cast<double>(y1)};
    const double d[2] = {static_cast<double>(x2) - x1, static_cast<double>(y2) - y1};
    bool inside = true;
    for (int a = 0; a < 2; ++a)
      inside = inside && p0[a] >= lo[a] && p0[a] <= hi[a] && p0[a] + d[a] >= lo[a] &&
               p0[a] + d[a] <= hi[a];
    // A line left untouched keeps its exact end points, so the end pixel that Line leaves out
    // stays the same one.
    if (inside) return true;
    double t0 = 0, t1 = 1;
    for (int a = 0; a < 2; ++a) {
      for (const auto& [p, q] : {std::pair{-d[a], p0[a] - lo[a]}, std::pair{d[a], hi[a] - p0[a]}}) {
        // Here the line runs parallel to this edge; it is wholly outside when its start lies
        // beyond the edge.
        if (p == 0) {
          if (q < 0) return false;
          continue;
        }
        const double t = q / p;
        if (p < 0) {
          t0 = std::max(t0, t);
        } else {
          t1 = std::min(t1, t);
        }
      }
    }
    // When the entry parameter passes the exit parameter, the line misses the box.
    if (t0 > t1) return false;
    x1 = static_cast<int>(std::lround(p0[0] + t0 * d[0]));
    y1 = static_cast<int>(std::lround(p0[1] + t0 * d[1]));
    x2 = static_cast<int>(std::lround(p0[0] + t1 * d[0]));
    y2 = static_cast<int>(std::lround(p0[1] + t1 * d[1]));
    return true;
  }

  uint8_t Nearest(int r, int g, int b) const {
    const auto& pal = picture_.palette();
    int best = 0, bestDistance = 1 << 30;
    for (size_t i = 0; i < pal.size() && i < 256; ++i) {
      // Palette entries are read with red in bits 16 to 23 and blue in the low byte, the reverse
      // of the TColor layout used for r, g and b.
      const int pr = (pal[i] >> 16) & 0xFF, pg = (pal[i] >> 8) & 0xFF, pb = pal[i] & 0xFF;
      const int d = (pr - r) * (pr - r) + (pg - g) * (pg - g) + (pb - b) * (pb - b);
      // The comparison is strict, so a tie goes to the lower index; an empty palette gives index
      // 0.
      if (d < bestDistance) {
        bestDistance = d;
        best = static_cast<int>(i);
      }
    }
    return static_cast<uint8_t>(best);
  }

  Image& picture_;
};

}  // namespace

void PaintPaneItems(Image& picture, const PaneResult& result) {
  Painter painter(picture);
  // Set at the first outline and never reset, so every later verdict is drawn transparent.
  bool brushClear = false;
  for (const PaneItem& item : result.items) {
    switch (item.kind) {
      case PaneItem::kBinaryArea:
        painter.Binary(item.binary);
        break;
      case PaneItem::kVerdict:
        painter.Text(item.rect.left + 1, item.rect.top, item.text, item.color, !brushClear);
        break;
      case PaneItem::kOutline: {
        brushClear = true;
        const Outline& o = item.outline;
        if (o.figure == OutlineFigure::kLine) {
          painter.Line(o.x1, o.y1, o.x2, o.y2, item.color);
        } else if (o.figure == OutlineFigure::kRectangle) {
          // The right and bottom edges are exclusive, hence x2 - 1 and y2 - 1. Each line leaves
          // out its last point, but the next line starts there, so all four corners are drawn: box
          // (0, 0, 4, 3) traces (0,0), (3,0), (3,2), (0,2).
          painter.Line(o.x1, o.y1, o.x2 - 1, o.y1, item.color);
          painter.Line(o.x2 - 1, o.y1, o.x2 - 1, o.y2 - 1, item.color);
          painter.Line(o.x2 - 1, o.y2 - 1, o.x1, o.y2 - 1, item.color);
          painter.Line(o.x1, o.y2 - 1, o.x1, o.y1, item.color);
        } else {
          painter.Ellipse(o, item.color);
        }
        break;
      }
    }
  }
}

}  // namespace orvanto::inspect
