// A small in-memory picture with a transparent state per pixel, and the
// drawing helpers every sheet of the generator uses.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace assetGen {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

inline int ClampChannel(double v) { return static_cast<int>(std::clamp(std::lround(v), 0L, 255L)); }

// t = 0 gives a, t = 1 gives b.
inline Rgb Mix(Rgb a, Rgb b, double t) {
  return {ClampChannel(a.r + (b.r - a.r) * t), ClampChannel(a.g + (b.g - a.g) * t),
          ClampChannel(a.b + (b.b - a.b) * t)};
}

inline Rgb Shade(Rgb c, double factor) {
  return {ClampChannel(c.r * factor), ClampChannel(c.g * factor), ClampChannel(c.b * factor)};
}

inline Rgb Lighten(Rgb c, double t) { return Mix(c, Rgb{255, 255, 255}, t); }

// The game keys every picture on black. A colour that would land on the key
// after the 5:6:5 conversion is what "transparent" means; everything drawn
// here is meant to be seen, so the writer lifts such colours just above it.
class Canvas {
 public:
  Canvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

  int width() const { return width_; }
  int height() const { return height_; }

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool Opaque(int x, int y) const { return Inside(x, y) && pixels_[Index(x, y)] != 0; }
  Rgb At(int x, int y) const {
    std::uint32_t p = Inside(x, y) ? pixels_[Index(x, y)] : 0;
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
  }

  void Set(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    pixels_[Index(x, y)] = 0x01000000u | (static_cast<std::uint32_t>(c.r) << 16) |
                           (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
  }
  void Clear(int x, int y) {
    if (Inside(x, y)) pixels_[Index(x, y)] = 0;
  }
  // Mixes c over what is there (over transparent pixels it just sets c).
  void Blend(int x, int y, Rgb c, double alpha) {
    if (!Inside(x, y)) return;
    Set(x, y, Opaque(x, y) ? Mix(At(x, y), c, alpha) : c);
  }

  void Fill(int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Set(i, j, c);
  }
  void FillAll(Rgb c) { Fill(0, 0, width_, height_, c); }
  void ClearRect(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Clear(i, j);
  }
  // A one-pixel frame just inside the rectangle.
  void Frame(int x, int y, int w, int h, Rgb c) {
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
  }
  // A raised (or, with sunken, pressed-in) bevel of the given thickness.
  void Bevel(int x, int y, int w, int h, Rgb light, Rgb dark, int thickness = 1,
             bool sunken = false) {
    if (sunken) std::swap(light, dark);
    for (int t = 0; t < thickness; ++t) {
      Fill(x + t, y + t, w - 2 * t, 1, light);
      Fill(x + t, y + t, 1, h - 2 * t, light);
      Fill(x + t, y + h - 1 - t, w - 2 * t, 1, dark);
      Fill(x + w - 1 - t, y + t, 1, h - 2 * t, dark);
    }
  }

  void Line(int x0, int y0, int x1, int y1, Rgb c) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Set(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  // Pixels whose centre lies within radius r of (cx, cy).
  void Disc(double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= r * r) Set(x, y, c);
      }
  }
  void Ring(double cx, double cy, double inner, double outer, Rgb c) {
    for (int y = static_cast<int>(cy - outer - 1); y <= static_cast<int>(cy + outer + 1); ++y)
      for (int x = static_cast<int>(cx - outer - 1); x <= static_cast<int>(cx + outer + 1); ++x) {
        double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        double d2 = dx * dx + dy * dy;
        if (d2 <= outer * outer && d2 >= inner * inner) Set(x, y, c);
      }
  }

  // Copies the opaque pixels of a region of src, scaled up by a whole factor.
  void Paste(const Canvas& src, int sx, int sy, int w, int h, int dx, int dy, int scale = 1,
             bool mirror = false) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int si = mirror ? sx + w - 1 - i : sx + i;
        if (!src.Opaque(si, sy + j)) continue;
        Fill(dx + i * scale, dy + j * scale, scale, scale, src.At(si, sy + j));
      }
  }
  void Paste(const Canvas& src, int dx, int dy, int scale = 1) {
    Paste(src, 0, 0, src.width(), src.height(), dx, dy, scale);
  }

  // Puts a dark rim around everything opaque inside the region, so small
  // figures read against any background.
  void Outline(int x, int y, int w, int h, Rgb c, bool diagonals = false) {
    std::vector<std::pair<int, int>> rim;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        if (Opaque(i, j)) continue;
        bool near = false;
        for (int dj = -1; dj <= 1 && !near; ++dj)
          for (int di = -1; di <= 1 && !near; ++di) {
            if (di == 0 && dj == 0) continue;
            if (!diagonals && di != 0 && dj != 0) continue;
            int ni = i + di, nj = j + dj;
            if (ni < x || nj < y || ni >= x + w || nj >= y + h) continue;
            near = Opaque(ni, nj);
          }
        if (near) rim.emplace_back(i, j);
      }
    for (auto [i, j] : rim) Set(i, j, c);
  }

  // Draws a picture given as rows of characters; '.' and ' ' leave the
  // pixel as it is, every other character looks its colour up in the key.
  template <typename Lookup>
  void Stamp(int x, int y, const std::vector<std::string>& rows, Lookup colourOf,
             bool mirror = false) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const std::string& row = rows[j];
      int n = static_cast<int>(row.size());
      for (int i = 0; i < n; ++i) {
        char ch = mirror ? row[n - 1 - i] : row[i];
        if (ch == '.' || ch == ' ') continue;
        Set(x + i, y + static_cast<int>(j), colourOf(ch));
      }
    }
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace assetGen
