/*
 * Builds an SVG chart as one string, with a panel for each series stacked from top to bottom. All
 * panels share one scale for turns, so their heights can be compared, while each has its own axis
 * of level numbers. Within a panel the grid and labels come first, then the joining line, then the
 * markers, because later SVG elements paint over earlier ones.
 */
#include "tools/level-check/plot.h"

#include <algorithm>
#include <cstdio>

namespace levelcheck {
namespace {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

std::string DifficultySvg(const std::vector<PlotSeries>& series) {
  constexpr double kWidth = 900, kPanel = 260, kLeft = 60, kRight = 20, kTop = 40, kBottom = 40;
  // Starting at 4 keeps the scale above zero even when no point has turns, as Y divides by it.
  int maxTurns = 4;
  for (const auto& s : series)
    for (const auto& p : s.points)
      if (p.turns) maxTurns = std::max(maxTurns, *p.turns);
  // Rounds up to a multiple of 4: 9 becomes 12, while 8 stays 8.
  maxTurns = (maxTurns + 3) / 4 * 4;
  // Must match the step added to top after each panel, or the last panels would be cut off.
  const double height = static_cast<double>(series.size()) * (kPanel + kTop + kBottom);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) + "\" height=\"" + Num(height) +
                    "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  double top = 0;
  for (const auto& s : series) {
    int last = 1;
    for (const auto& p : s.points) last = std::max(last, p.number);
    const double y0 = top + kTop, plotW = kWidth - kLeft - kRight;
    // Each level gets an equal slot and is drawn at its middle. With last = 9 the 820 units make
    // ten slots of 82, so level 0 sits at 60 + 41 = 101.
    auto X = [&](int n) { return kLeft + plotW * (static_cast<double>(n) + 0.5) / static_cast<double>(last + 1); };
    // SVG y grows downwards, so 0 turns lies on the panel's bottom edge and maxTurns on its top
    // edge.
    auto Y = [&](double t) { return y0 + kPanel - kPanel * t / maxTurns; };
    svg += "<text x=\"" + Num(kLeft) + "\" y=\"" + Num(top + 24) + "\" font-size=\"15\" font-weight=\"bold\">" +
           s.title + "</text>\n";
    // The step is at least 1, as 4 / 8 gives 0 and the loop would never end. A maximum of 20 gives
    // lines at 0, 2, 4 up to 20.
    for (int t = 0; t <= maxTurns; t += std::max(1, maxTurns / 8)) {
      svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(t)) + "\" y2=\"" +
             Num(Y(t)) + "\" stroke=\"#e3e6ee\"/>\n";
      svg += "<text x=\"" + Num(kLeft - 8) + "\" y=\"" + Num(Y(t) + 4) + "\" text-anchor=\"end\">" + std::to_string(t) +
             "</text>\n";
    }
    for (int n = 0; n <= last; n += (last > 30 ? 5 : 2))
      svg += "<text x=\"" + Num(X(n)) + "\" y=\"" + Num(y0 + kPanel + 18) + "\" text-anchor=\"middle\">" +
             std::to_string(n) + "</text>\n";
    svg += "<text x=\"" + Num(kLeft + plotW / 2) + "\" y=\"" + Num(y0 + kPanel + 34) +
           "\" text-anchor=\"middle\" fill=\"#555\">level number</text>\n";
    svg += "<text transform=\"translate(" + Num(16) + " " + Num(y0 + kPanel / 2) +
           ") rotate(-90)\" text-anchor=\"middle\" fill=\"#555\">turns to the catch</text>\n";
    std::string path;
    // Points without turns are left out, so the line runs straight from the solved level before a
    // gap to the next one after it.
    for (const auto& p : s.points)
      if (p.turns) path += (path.empty() ? "M" : " L") + Num(X(p.number)) + " " + Num(Y(*p.turns));
    if (!path.empty()) svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#9aa5c4\" stroke-width=\"1.5\"/>\n";
    for (const auto& p : s.points) {
      // A level with no result has no height to plot, so a red x stands just above the base line
      // at its number.
      if (!p.turns) {
        svg += "<text x=\"" + Num(X(p.number)) + "\" y=\"" + Num(Y(0) - 4) +
               "\" text-anchor=\"middle\" fill=\"#d22\" font-weight=\"bold\">x</text>\n";
        continue;
      }
      const std::string cx = Num(X(p.number)), cy = Num(Y(*p.turns));
      svg += p.chance ? "<circle cx=\"" + cx + "\" cy=\"" + cy +
                            "\" r=\"4.5\" fill=\"#ffffff\" stroke=\"#e0708a\" stroke-width=\"2.2\"/>\n"
                      : "<circle cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"4\" fill=\"#3b5bdb\"/>\n";
    }
    top += kPanel + kTop + kBottom;
  }
  // The legend is placed once, at a fixed height in the title band of the first panel; its marker
  // styles must be kept the same as those above.
  const double ly = 22;
  svg += "<circle cx=\"" + Num(kWidth - 330) + "\" cy=\"" + Num(ly - 4) + "\" r=\"4\" fill=\"#3b5bdb\"/>";
  svg += "<text x=\"" + Num(kWidth - 320) + "\" y=\"" + Num(ly) + "\">forced catch</text>";
  svg += "<circle cx=\"" + Num(kWidth - 210) + "\" cy=\"" + Num(ly - 4) +
         "\" r=\"4.5\" fill=\"#fff\" stroke=\"#e0708a\" stroke-width=\"2.2\"/>";
  svg += "<text x=\"" + Num(kWidth - 200) + "\" y=\"" + Num(ly) + "\">99 % chance (girl levels)</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace levelcheck
