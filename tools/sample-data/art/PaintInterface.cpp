// Windows, buttons, icons, cursors, labels and the full-screen pictures. Every
// key button shows its key: the menu buttons their digit (and, for 0-6, the
// letter of the letter pad), the page buttons "+" and "-".

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/ArtPainters.h"

namespace art {

namespace {

// The window colours every panel shares.
constexpr Rgba kWindowTop = Opaque(34, 44, 88), kWindowBottom = Opaque(12, 16, 40);
constexpr Rgba kGold = Opaque(214, 180, 96), kGoldDark = Opaque(110, 80, 30);

// A window of rounded corners: a blue gradient, a gold rim.
void WindowBox(Image& out, Rect r, double radius) {
  out.FillRoundRect(r, radius, kGoldDark);
  out.FillRoundRect({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, radius - 1, kGold);
  Image inner(r.w - 6, r.h - 6);
  inner.Gradient({0, 0, inner.Width(), inner.Height()}, kWindowTop, kWindowBottom);
  Image mask(inner.Width(), inner.Height());
  mask.FillRoundRect({0, 0, inner.Width(), inner.Height()}, std::max(1.0, radius - 3), Opaque(255, 255, 255));
  for (int y = 0; y < inner.Height(); ++y)
    for (int x = 0; x < inner.Width(); ++x)
      out.Blend(r.x + 3 + x, r.y + 3 + y, inner.At(x, y), mask.At(x, y).a * 256 / 255);
}

// The letter of the letter pad that answers digit n (0-6), else none.
const char* PadLetter(int n) {
  static const char* const kLetters[7] = {"M", "J", "K", "L", "U", "I", "O"};
  return n >= 0 && n < 7 ? kLetters[n] : nullptr;
}

// A small button face of the menus: plain, marked (gold) or hovered (light).
void ButtonFace(Image& out, int look) {
  const int w = out.Width(), h = out.Height();
  const Rgba rim = look == 1 ? Opaque(255, 220, 120) : look == 2 ? Opaque(200, 230, 255) : Opaque(150, 140, 120);
  const Rgba top = look == 1 ? Opaque(150, 100, 30) : look == 2 ? Opaque(70, 110, 170) : Opaque(60, 64, 90);
  const Rgba bottom = look == 1 ? Opaque(90, 50, 10) : look == 2 ? Opaque(30, 50, 100) : Opaque(24, 26, 44);
  out.FillRoundRect({0, 0, w, h}, 5, Opaque(10, 10, 16));
  out.FillRoundRect({1, 1, w - 2, h - 2}, 4, rim);
  Image face(w - 4, h - 4);
  face.Gradient({0, 0, w - 4, h - 4}, top, bottom);
  out.Put(face, {0, 0, w - 4, h - 4}, 2, 2);
  out.FillRect({2, 2, w - 4, 1}, WithAlpha(Opaque(255, 255, 255), 70));
}

}  // namespace

Source PaintWindowPanel(ArtSet& /*a*/, const CellJob& /*job*/, Image& out) {
  WindowBox(out, {0, 0, out.Width(), out.Height()}, 8);
  return Source::Drawn;
}

Source PaintWindowTail(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // Three tails pointing down (their tips left, middle, right), then three up.
  const bool up = job.index >= 3;
  const double tip = 6 + 10 * (job.index % 3);
  const double w = out.Width(), h = out.Height();
  const double base = up ? h - 1 : 0, end = up ? 2 : h - 3;
  out.FillPolygon({{w / 2 - 9, base}, {w / 2 + 9, base}, {tip, end}}, kGold);
  out.FillPolygon({{w / 2 - 6, base}, {w / 2 + 6, base}, {tip + (w / 2 - tip) * 0.2, end + (up ? 4 : -4)}},
                  kWindowBottom);
  return Source::Drawn;
}

Source PaintMenuButton(ArtSet& a, const CellJob& job, Image& out) {
  // The run's "keys" list gives each cell's key ("none": a row frame of the
  // mouse mode); "look" 0 plain, 1 marked, 2 hovered; "pressed" lists the
  // cells drawn pressed.
  const std::vector<std::string> list = ArgList(job, "keys");
  const std::string key = job.index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(job.index)] : "none";
  const std::vector<int> pressed = IntList(Arg(job, "pressed"));
  const bool down = std::find(pressed.begin(), pressed.end(), job.index) != pressed.end();
  const int look = down ? 1 : ArgInt(job, "look", 0);
  const int w = out.Width(), h = out.Height();
  if (key == "none") {
    // A lamp at the right of the cell, beside its row's words: the words of
    // the row before it may run under the cell's left part (the settings'
    // value rows stand 88 pixels apart).
    const double cx = w - 7, cy = h / 2.0;
    const Rgba lit = look == 1 ? Opaque(255, 215, 90) : look == 2 ? Opaque(150, 215, 255) : Opaque(70, 78, 110);
    out.FillEllipse(cx, cy, 6.5, 6.5, Opaque(12, 12, 18));
    out.FillEllipse(cx, cy, 5.5, 5.5, kGold);
    out.FillEllipse(cx, cy, 4, 4, lit);
    out.FillEllipse(cx - 1.5, cy - 1.5, 2, 2, WithAlpha(Opaque(255, 255, 255), look == 0 ? 60 : 170));
    return Source::Drawn;
  }
  ButtonFace(out, look);
  const bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
  const char* letter = digit ? PadLetter(key[0] - '0') : nullptr;
  TextStyle s = KeyTextStyle(letter != nullptr ? 17 : 19);
  a.Text().DrawFitted(out, {letter != nullptr ? 1 : 2, 1, letter != nullptr ? w - 9 : w - 4, h - 2}, key, s);
  if (letter != nullptr) {
    TextStyle small = KeyTextStyle(9);
    small.fill = Opaque(170, 210, 255);
    a.Text().Draw(out, w - 9, h - 12, letter, small);
  }
  return Source::Drawn;
}

Source PaintSubButton(ArtSet& a, const CellJob& job, Image& out) {
  // 3 looks of each image: normal, highlighted, disabled; the run's "words"
  // list names the images.
  const std::vector<std::string> words = ArgList(job, "words");
  const int image = job.index / 3, look = job.index % 3;
  const int w = out.Width(), h = out.Height();
  const Rgba rim = look == 1 ? Opaque(255, 220, 120) : look == 2 ? Opaque(90, 90, 90) : Opaque(170, 160, 140);
  const Rgba top = look == 1 ? Opaque(160, 110, 40) : look == 2 ? Opaque(60, 60, 60) : Opaque(56, 70, 110);
  out.FillRoundRect({0, 2, w, h - 4}, 6, Opaque(8, 8, 12));
  out.FillRoundRect({1, 3, w - 2, h - 6}, 5, rim);
  out.FillRoundRect({3, 5, w - 6, h - 10}, 4, top);
  const std::string word = image < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(image)] : "";
  TextStyle s = LabelTextStyle(13);
  if (look == 2) s.fill = Opaque(150, 150, 150);
  a.Text().DrawFitted(out, {3, 5, w - 6, h - 10}, word, s);
  return Source::Drawn;
}

Source PaintBadge(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // Difficulty badges: one to three stars on a plate.
  const int stars = job.index + 1;
  const int w = out.Width(), h = out.Height();
  const Rgba plate = stars == 1 ? Opaque(60, 130, 70) : stars == 2 ? Opaque(60, 90, 160) : Opaque(160, 50, 50);
  out.FillRoundRect({0, 1, w, h - 2}, 4, Opaque(20, 16, 10));
  out.FillRoundRect({1, 2, w - 2, h - 4}, 3, plate);
  for (int i = 0; i < stars; ++i) {
    const double cx = w / 2.0 + (i - (stars - 1) / 2.0) * 9, cy = h / 2.0, r = 4.5;
    std::vector<Point> star;
    for (int k = 0; k < 10; ++k) {
      const double ang = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.45 : r;
      star.push_back({cx + rr * std::cos(ang), cy + rr * std::sin(ang)});
    }
    out.FillPolygon(star, Opaque(255, 230, 110));
  }
  return Source::Drawn;
}

Source PaintIcon(ArtSet& a, const CellJob& job, Image& out) {
  // The pick's picture i (index + "offset"), fitted into the cell; "mark"
  // draws it lit on a gold disc, "dim" darker; "arrow" adds a direction;
  // "with" puts the pictures of further picks in front of it.
  const Image* p = a.Picture(Arg(job, "pick"), job.index + ArgInt(job, "offset", 0));
  if (p == nullptr) return Source::Missing;
  const int w = out.Width(), h = out.Height();
  const int s = std::min(w, h);
  if (ArgInt(job, "mark", 0) != 0) {
    out.FillEllipse(w / 2.0, h / 2.0, s / 2.0 - 0.5, s / 2.0 - 0.5, Opaque(120, 80, 20));
    out.FillEllipse(w / 2.0, h / 2.0, s / 2.0 - 2, s / 2.0 - 2, Opaque(250, 210, 110));
  }
  Look look;
  if (ArgInt(job, "dim", 0) != 0) look.multiply = Opaque(150, 150, 160);
  const Rect b = p->Bounds({0, 0, p->Width(), p->Height()});
  if (b.w == 0) return Source::Missing;
  const double scale = std::min(static_cast<double>(s) / std::max(b.w, b.h), ArgInt(job, "most", 4) * 1.0);
  const int dw = static_cast<int>(b.w * scale), dh = static_cast<int>(b.h * scale);
  out.Draw(*p, b, {(w - dw) / 2, (h - dh) / 2, dw, dh}, look);
  // "with": pictures of further picks in front, at half the cell, from the
  // lower left corner to the lower right one (a bag of goods).
  const std::vector<std::string> with = ArgList(job, "with");
  for (std::size_t k = 0; k < with.size(); ++k) {
    const Image* q = a.Picture(with[k]);
    if (q == nullptr) continue;
    const Rect qb = q->Bounds({0, 0, q->Width(), q->Height()});
    if (qb.w == 0) continue;
    const double qs = (s / 2.0 + 2) / std::max(qb.w, qb.h);
    const int qw = static_cast<int>(qb.w * qs), qh = static_cast<int>(qb.h * qs);
    const int qx = with.size() == 1 ? w - qw : static_cast<int>((w - qw) * k / (with.size() - 1));
    out.Draw(*q, qb, {qx, h - qh, qw, qh}, look);
  }
  const std::string arrow = Arg(job, "arrow");
  if (!arrow.empty()) {
    const char dir = arrow[static_cast<std::size_t>(job.index) % arrow.size()];
    const double r = s * 0.25, cx = w - r - 0.5, cy = h - r - 0.5;
    const int dx = dir == 'W' ? -1 : dir == 'E' ? 1 : 0, dy = dir == 'N' ? -1 : dir == 'S' ? 1 : 0;
    out.FillEllipse(cx, cy, r, r, Opaque(30, 30, 30));
    out.FillPolygon({{cx + dx * r * 0.85, cy + dy * r * 0.85}, {cx - dx * r * 0.4 + dy * r * 0.7, cy - dy * r * 0.4 + dx * r * 0.7},
                     {cx - dx * r * 0.4 - dy * r * 0.7, cy - dy * r * 0.4 - dx * r * 0.7}},
                    Opaque(255, 240, 160));
  }
  return Source::Tile;
}

Source PaintArrow(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // Field arrows and pointers (28 x 28): the run's "shapes" list gives each
  // cell's shape: up, down, lit-up, lit-down, enter, lit-enter, pointer, cross.
  const std::vector<std::string> v = ArgList(job, "shapes");
  std::string shape = job.index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(job.index)] : "up";
  const bool lit = shape.rfind("lit-", 0) == 0;
  if (lit) shape = shape.substr(4);
  const double w = out.Width(), h = out.Height();
  const Rgba fill = lit ? Opaque(255, 235, 120) : Opaque(220, 220, 230);
  const Rgba edge = Opaque(20, 20, 30);
  if (shape == "up" || shape == "down" || shape == "enter") {
    const bool up = shape == "up";
    auto arrow = [&](double grow) {
      const double t = up ? 2 - grow : h - 2 + grow, m = h / 2;
      return std::vector<Point>{{w / 2, t}, {w - 3 + grow, m}, {w / 2 + 5 + grow / 2, m}, {w / 2 + 5 + grow / 2, up ? h - 3 + grow : 3 - grow},
                                {w / 2 - 5 - grow / 2, up ? h - 3 + grow : 3 - grow}, {w / 2 - 5 - grow / 2, m}, {3 - grow, m}};
    };
    out.FillPolygon(arrow(1.5), edge);
    out.FillPolygon(arrow(0), shape == "enter" ? (lit ? Opaque(140, 255, 160) : Opaque(90, 200, 110)) : fill);
  } else if (shape == "cross") {
    out.Line({4, 4}, {w - 4, h - 4}, 5, edge);
    out.Line({w - 4, 4}, {4, h - 4}, 5, edge);
    out.Line({5, 5}, {w - 5, h - 5}, 3, Opaque(255, 90, 80));
    out.Line({w - 5, 5}, {5, h - 5}, 3, Opaque(255, 90, 80));
  } else {
    // The field pointer: a pin whose point marks the spot (21 pixels down).
    out.FillEllipse(w / 2, 9, 8, 8, edge);
    out.FillPolygon({{w / 2 - 6, 12}, {w / 2 + 6, 12}, {w / 2, 22}}, edge);
    out.FillEllipse(w / 2, 9, 6.5, 6.5, fill);
    out.FillPolygon({{w / 2 - 4.5, 12}, {w / 2 + 4.5, 12}, {w / 2, 20}}, fill);
    out.FillEllipse(w / 2, 9, 2.5, 2.5, Opaque(200, 60, 60));
  }
  return Source::Drawn;
}

Source PaintCursor(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // "frames" frames a shape; shapes by the run's list: arrow, west, north,
  // east, south, busy.
  const int frames = ArgInt(job, "frames", 8);
  const int shape = job.index / frames, f = job.index % frames;
  const std::vector<int> order = IntList(Arg(job, "shapes"));
  const int kind = shape < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(shape)] : 0;
  const double pulse = 0.5 + 0.5 * std::sin(f * 2 * M_PI / frames);
  const Rgba fill = Mix(Opaque(255, 255, 255), Opaque(255, 220, 120), static_cast<int>(pulse * 200));
  const Rgba edge = Opaque(10, 10, 20);
  if (kind == 0) {
    const std::vector<Point> arrow = {{1, 1}, {1, 14}, {4.5, 10.5}, {7, 15}, {9, 14}, {6.5, 9.5}, {11, 9.5}};
    out.FillPolygon({{0, 0}, {0, 16}, {4.5, 12}, {7, 16}, {10.5, 15}, {8, 10.5}, {13, 10.5}}, edge);
    out.FillPolygon(arrow, fill);
  } else if (kind >= 1 && kind <= 4) {
    // Walk pointers: an arrow toward west, north, east or south.
    static constexpr int kDx[5] = {0, -1, 0, 1, 0}, kDy[5] = {0, 0, -1, 0, 1};
    const double c = 8, r = 7;
    const double dx = kDx[kind], dy = kDy[kind];
    const std::vector<Point> tri = {{c + dx * r, c + dy * r}, {c - dx * 3 + dy * 6, c - dy * 3 + dx * 6},
                                    {c - dx * 3 - dy * 6, c - dy * 3 - dx * 6}};
    std::vector<Point> big;
    for (const Point& p : tri) big.push_back({c + (p.x - c) * 1.25, c + (p.y - c) * 1.25});
    out.FillPolygon(big, edge);
    out.FillPolygon(tri, fill);
  } else if (kind == 6 || kind == 7) {
    // The next cursor: a triangle bobbing (keys) or a mouse's button blinking.
    const double w = out.Width(), bob = 3 * pulse;
    if (kind == 6) {
      out.FillPolygon({{w / 2 - 7, 2 + bob}, {w / 2 + 7, 2 + bob}, {w / 2, 13 + bob}}, edge);
      out.FillPolygon({{w / 2 - 5, 3 + bob}, {w / 2 + 5, 3 + bob}, {w / 2, 11 + bob}}, fill);
    } else {
      out.FillRoundRect({static_cast<int>(w / 2 - 5), 1, 10, 14}, 5, edge);
      out.FillRoundRect({static_cast<int>(w / 2 - 4), 2, 8, 12}, 4, Opaque(230, 230, 235));
      out.FillRect({static_cast<int>(w / 2 - 4), 2, 4, 5}, WithAlpha(Opaque(255, 190, 60), static_cast<int>(80 + 175 * pulse)));
    }
  } else {
    // Busy: an hourglass whose sand runs.
    out.FillPolygon({{2, 1}, {14, 1}, {8, 8}}, edge);
    out.FillPolygon({{2, 15}, {14, 15}, {8, 8}}, edge);
    out.FillPolygon({{4, 2.5}, {12, 2.5}, {8, 7}}, Opaque(220, 220, 230));
    out.FillPolygon({{4, 13.5}, {12, 13.5}, {8, 9}}, Opaque(220, 220, 230));
    const double sand = 1.0 * f / frames;
    out.FillPolygon({{8 - 3 * (1 - sand), 3 + 4 * sand}, {8 + 3 * (1 - sand), 3 + 4 * sand}, {8, 7}}, Opaque(230, 190, 90));
    out.FillPolygon({{4, 13.5}, {12, 13.5}, {8, 13.5 - 4 * sand}}, Opaque(230, 190, 90));
  }
  return Source::Drawn;
}

Source PaintLabel(ArtSet& a, const CellJob& job, Image& out) {
  // Words of the run's "texts" list ("_" a space, "|" a new line; "-": a small frame,
  // "*": a marker gem), at the left ("align=left", "crisp" without soft edges) or
  // in the middle; "frames" > 1 animates a rising shine over the word.
  const std::vector<std::string> texts = ArgList(job, "texts");
  const int frames = ArgInt(job, "frames", 1);
  const int which = job.index / frames, f = job.index % frames;
  std::string text = texts.empty() ? "" : texts[static_cast<std::size_t>(std::min<int>(which, texts.size() - 1))];
  std::replace(text.begin(), text.end(), '_', ' ');  // the table's words hold no spaces
  const int w = out.Width(), h = out.Height();
  if (text == "-") {
    out.FillRoundRect({w - 40, 2, 18, h - 4}, 3, WithAlpha(kGold, 200));
    out.FillRoundRect({w - 38, 4, 14, h - 8}, 2, Opaque(20, 24, 50));
    return Source::Drawn;
  }
  if (text == "*") {
    const double cx = w / 2.0, cy = h / 2.0;
    out.FillPolygon({{cx, cy - 9}, {cx + 7, cy}, {cx, cy + 9}, {cx - 7, cy}}, Opaque(60, 30, 10));
    out.FillPolygon({{cx, cy - 7}, {cx + 5, cy}, {cx, cy + 7}, {cx - 5, cy}}, Opaque(255, 210, 90));
    return Source::Drawn;
  }
  TextStyle s = LabelTextStyle(ArgInt(job, "height", 14));
  s.fill = ArgColour(job, "rgb", s.fill);
  const std::vector<int> colours = IntList(Arg(job, "colours"));
  if (static_cast<int>(colours.size()) >= which * 3 + 3)
    s.fill = Opaque(colours[static_cast<std::size_t>(which * 3)], colours[static_cast<std::size_t>(which * 3 + 1)],
                    colours[static_cast<std::size_t>(which * 3 + 2)]);
  if (ArgInt(job, "outline", 0) != 0) s.outline = Opaque(40, 20, 0), s.shadow = {};
  if (ArgInt(job, "disc", 0) != 0) {
    // A seal: the sign on a disc of its own colour.
    static constexpr Rgba kDiscs[9] = {Opaque(70, 90, 200),  Opaque(200, 180, 40), Opaque(120, 60, 160),
                                       Opaque(200, 110, 40), Opaque(120, 120, 120), Opaque(190, 30, 30),
                                       Opaque(220, 80, 160), Opaque(160, 90, 50),  Opaque(60, 60, 70)};
    const Rgba disc = kDiscs[static_cast<std::size_t>(which) % 9];
    out.FillRoundRect({0, 0, w, h}, h / 2.0, Opaque(20, 16, 12));
    out.FillRoundRect({1, 1, w - 2, h - 2}, h / 2.0 - 1, disc);
    s.fill = Opaque(255, 255, 255), s.shadow = WithAlpha(Opaque(0, 0, 0), 160);
    a.Text().DrawFitted(out, {0, 0, w, h}, text, s);
    return Source::Drawn;
  }
  if (Arg(job, "align") == "left") {
    // "top" puts the line's top there (a label beside a line of the game's
    // text, at that text's height); else the line stands in the middle.
    a.Text().Draw(out, 1, ArgInt(job, "top", (h - s.height) / 2), text, s);
    if (ArgInt(job, "crisp", 0) != 0) {
      // Whole pixels only: a keyed cell would stipple the letters' soft edges.
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Rgba c = out.At(x, y);
          out.Set(x, y, c.a >= 112 ? WithAlpha(c, 255) : Rgba{});
        }
    }
  } else {
    Image word(w, h);
    const int lift = frames > 1 ? (frames - 1 - f) * 2 : 0;
    std::vector<std::string> lines;
    for (std::size_t from = 0;;) {
      const std::size_t bar = text.find('|', from);
      lines.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    // Lines share the height, each fitted in its band with the same letters' height.
    const int band = (h - lift) / static_cast<int>(lines.size());
    for (const std::string& line : lines) s.height = std::min(s.height, a.Text().FittedHeight(w, band, line, s));
    for (std::size_t i = 0; i < lines.size(); ++i)
      a.Text().DrawFitted(word, {0, static_cast<int>(i) * band, w, band}, lines[i], s);
    if (frames > 1) {
      // A band of light that sweeps across the word.
      const int band = w * (f + 1) / frames;
      for (int y = 0; y < h; ++y)
        for (int x = std::max(0, band - 12); x < std::min(w, band); ++x) {
          Rgba c = word.At(x, y);
          if (c.a > 0) word.Set(x, y, WithAlpha(Mix(c, Opaque(255, 255, 255), 180), c.a));
        }
    }
    out.DrawWhole(word, {0, 0, w, h});
  }
  return Source::Drawn;
}

Source PaintFlash(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // Eight frames of a spark of light that swells and fades beside the slot
  // row being written: a soft glow and a four-pointed star, no box (it
  // stands on the slot list's wall, not on a plate of its own).
  const int f = job.index % 8, kind = job.index / 8;
  const Rgba colour = kind == 0 ? Opaque(255, 230, 140) : kind == 1 ? Opaque(150, 200, 255) : Opaque(255, 255, 255);
  const double t = std::sin((f + 1) * M_PI / 9);
  const int w = out.Width(), h = out.Height();
  const double cx = w / 2.0, cy = h / 2.0;
  const double glow = (0.35 + 0.65 * t) * (h / 2.0 - 2);
  for (int ring = 4; ring >= 1; --ring)
    out.FillEllipse(cx, cy, glow * ring / 2.0, glow * ring / 4.0, WithAlpha(colour, static_cast<int>(40 * t)));
  const double rx = (0.3 + 0.7 * t) * (w / 2.0 - 2), ry = (0.3 + 0.7 * t) * (h / 2.0 - 2), waist = 3 + 3 * t;
  const Rgba star = WithAlpha(Opaque(255, 255, 255), static_cast<int>(120 + 135 * t));
  out.FillPolygon({{cx - rx, cy}, {cx - waist, cy - waist}, {cx, cy - ry}, {cx + waist, cy - waist},
                   {cx + rx, cy}, {cx + waist, cy + waist}, {cx, cy + ry}, {cx - waist, cy + waist}},
                  star);
  out.FillEllipse(cx, cy, waist + 2, waist + 2, WithAlpha(colour, 255));
  return Source::Drawn;
}

Source PaintGauge(ArtSet& /*a*/, const CellJob& job, Image& out) {
  const int w = out.Width(), h = out.Height();
  if (job.index == 0) {
    // The morale gauge: high (green) at the top, low (red) at the bottom.
    out.Fill(Opaque(20, 20, 20));
    out.Gradient({1, 1, w - 2, h - 2}, Opaque(80, 220, 90), Opaque(220, 60, 40));
  } else {
    out.FillPolygon({{0, 0}, {w - 1.0, h / 2.0}, {0, h - 1.0}}, Opaque(255, 240, 160));
  }
  return Source::Drawn;
}

Source PaintPanel(ArtSet& a, const CellJob& job, Image& out) {
  // style: bar (a status display background; "panels" draws the member
  // frames 200 pixels apart from x 24), caption (the caption bar's pieces),
  // paper, leather, frame (a keyed frame around an empty middle; "height"
  // keeps it to the cell's top rows, the rest left empty), window, black.
  const std::string style = Arg(job, "style", "bar");
  const int w = out.Width(), h = out.Height();
  if (style == "bar") {
    out.Gradient({0, 0, w, h}, Opaque(40, 48, 84), Opaque(14, 18, 40));
    out.FillRect({0, 0, w, 2}, kGold);
    out.FillRect({0, h - 2, w, 2}, kGoldDark);
    const int top = ArgInt(job, "panels", -1);
    if (top >= 0)
      for (int i = 0; i < 5; ++i) {
        const Rect r{16 + 200 * i, top, 192, std::min(h - top - 6, 112)};
        out.FillRoundRect(r, 6, WithAlpha(Opaque(0, 0, 0), 90));
        out.Frame({r.x, r.y, r.w, r.h}, 1, WithAlpha(kGold, 150));
      }
    return Source::Drawn;
  }
  if (style == "caption") {
    // First, middle and last tile of a bar 30 pixels high.
    const int piece = ArgInt(job, "piece", 1);
    out.FillRect({piece == 0 ? 6 : 0, 3, piece == 0 || piece == 2 ? w - 6 : w, h - 6}, kGold);
    out.FillRect({piece == 0 ? 8 : 0, 5, piece == 0 || piece == 2 ? w - 10 : w, h - 10}, kWindowBottom);
    if (piece == 0) out.FillEllipse(8, h / 2.0, 6, h / 2.0 - 3, kGold), out.FillEllipse(9, h / 2.0, 4, h / 2.0 - 5, kWindowBottom);
    if (piece == 2) out.FillEllipse(w - 8, h / 2.0, 6, h / 2.0 - 3, kGold), out.FillEllipse(w - 9, h / 2.0, 4, h / 2.0 - 5, kWindowBottom);
    return Source::Drawn;
  }
  if (style == "paper" || style == "leather") {
    const Image* texture = a.Picture(style == "paper" ? "panel.paper" : "panel.leather", job.index);
    if (texture == nullptr) return Source::Missing;
    out.Tile(*texture, {0, 0, w, h}, 2);
    out.Gradient({0, 0, w, h / 6}, WithAlpha(Opaque(0, 0, 0), 70), WithAlpha(Opaque(0, 0, 0), 0));
    if (style == "paper") out.Frame({6, 6, w - 12, h - 12}, 2, WithAlpha(Opaque(120, 80, 40), 160));
    return Source::Tile;
  }
  if (style == "frame" || style == "window") {
    if (style == "window") {
      WindowBox(out, {0, 0, w, h}, 10);
    } else {
      const int fh = std::clamp(ArgInt(job, "height", h), 17, h);
      out.FillRoundRect({0, 0, w, fh}, 10, kGoldDark);
      out.FillRoundRect({2, 2, w - 4, fh - 4}, 9, kGold);
      out.FillRoundRect({5, 5, w - 10, fh - 10}, 7, Opaque(14, 18, 40));
      for (int y = 8; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (y >= fh || (y < fh - 8 && x >= 8 && x < w - 8)) out.Set(x, y, {});
    }
    return Source::Drawn;
  }
  if (style == "picture") {
    // A splash picture covering the cell: cut to the cell's shape, never stretched.
    const Image* p = a.Picture(Arg(job, "pick"));
    if (p == nullptr) return Source::Missing;
    const double scale = std::max(static_cast<double>(w) / p->Width(), static_cast<double>(h) / p->Height());
    const int cw = static_cast<int>(w / scale), ch = static_cast<int>(h / scale);
    out.Draw(*p, {(p->Width() - cw) / 2, (p->Height() - ch) / 3, cw, ch}, {0, 0, w, h});
    out.Frame({0, 0, w, h}, 2, kGold);
    return Source::Tile;
  }
  if (style == "black") {
    out.Fill(Opaque(0, 0, 0));
    return Source::Drawn;
  }
  return Source::Missing;
}

Source PaintScreen(ArtSet& a, const CellJob& job, Image& out) {
  // A full-screen picture: a tiled ground ("ground", at 2x), then splash
  // pictures framed on it: "pictures" lists picks, "places" their boxes
  // (x,y,w,h each, the picture fitted without stretching), "shade" darkens
  // a box (x,y,w,h) for the words the screen shows over it; "tint" colours
  // the whole; "decor" stands sprites of a pick along the floor line "floor".
  const int w = out.Width(), h = out.Height();
  const Image* ground = a.Picture(Arg(job, "ground", "screen.ground"), job.index);
  if (ground == nullptr) return Source::Missing;
  out.Tile(*ground, {0, 0, w, h}, 2);
  const int floor = ArgInt(job, "floor", -1);
  if (floor >= 0) {
    const Image* boards = a.Picture(Arg(job, "floor-pick", "screen.floor"), job.index);
    if (boards != nullptr) out.Tile(*boards, {0, floor, w, h - floor}, 2);
    out.Gradient({0, floor, w, 24}, WithAlpha(Opaque(0, 0, 0), 150), WithAlpha(Opaque(0, 0, 0), 0));
    // The facilities' menu rows stand at the left (x 40 to some 220): the
    // decor starts right of them.
    const std::string decor = Arg(job, "decor");
    const int n = static_cast<int>(a.PickList(decor).size());
    constexpr int FirstDecorPlace = 2;
    for (int i = FirstDecorPlace; n > 0 && i < 9; ++i) {
      const Image* thing = a.Picture(decor, i + job.index);
      if (thing != nullptr) StandAt(out, *thing, 60 + i * 113.0, floor + 6.0, 2.0);
    }
  }
  out.Gradient({0, 0, w, h}, WithAlpha(Opaque(0, 0, 0), 40), WithAlpha(Opaque(0, 0, 0), 110));
  const std::vector<int> places = IntList(Arg(job, "places"));
  const std::vector<std::string> names = ArgList(job, "pictures");
  for (std::size_t k = 0; k < names.size() && k * 4 + 3 < places.size(); ++k) {
    const Image* p = a.Picture(names[k], job.index);
    if (p == nullptr) return Source::Missing;
    const Rect box{places[k * 4], places[k * 4 + 1], places[k * 4 + 2], places[k * 4 + 3]};
    const double scale = std::min(static_cast<double>(box.w) / p->Width(), static_cast<double>(box.h) / p->Height());
    const int pw = static_cast<int>(p->Width() * scale), ph = static_cast<int>(p->Height() * scale);
    const Rect at{box.x + (box.w - pw) / 2, box.y + (box.h - ph) / 2, pw, ph};
    out.FillRect({at.x - 6, at.y - 6, at.w + 12, at.h + 12}, kGoldDark);
    out.FillRect({at.x - 4, at.y - 4, at.w + 8, at.h + 8}, kGold);
    out.FillRect({at.x - 2, at.y - 2, at.w + 4, at.h + 4}, Opaque(20, 14, 8));
    out.DrawWhole(*p, at);
  }
  const std::vector<int> shade = IntList(Arg(job, "shade"));
  for (std::size_t k = 0; k + 3 < shade.size(); k += 4) {
    const Rect r{shade[k], shade[k + 1], shade[k + 2], shade[k + 3]};
    out.FillRoundRect(r, 12, WithAlpha(Opaque(6, 8, 20), 190));
    out.FillRoundRect({r.x, r.y, r.w, 2}, 1, WithAlpha(kGold, 160));
    out.FillRoundRect({r.x, r.y + r.h - 2, r.w, 2}, 1, WithAlpha(kGold, 160));
  }
  const Rgba tint = ArgColour(job, "tint", Opaque(255, 255, 255));
  out.Multiply(tint);
  return Source::Tile;
}

}  // namespace art
