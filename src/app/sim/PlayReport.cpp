/*
 * Boils simulated runs down to one LevelReport per level and renders a list of those as CSV text
 * or as an SVG chart. SummarizeLevel does the counting and takes the medians; ReportCsv and
 * ReportSvg then read the finished reports and return the whole text, leaving any file writing to
 * the caller. Nothing is kept between calls. A median of 0 can mean that nothing finished, so both
 * writers test finished before they show one.
 */
#include "app/sim/PlayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace kestrix {
namespace {

// snprintf is held to the buffer's size, so a very long number would be cut, not written past the
// end. With one digit, 42.46 becomes "42.5".
std::string Fixed(double v, int digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Goes over the source one character at a time, so the ampersands it adds are not escaped again.
// Quotes pass unchanged: the result suits text between tags, not an attribute's value.
std::string Escaped(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == '&')
            s += "&amp;";
        else if (c == '<')
            s += "&lt;";
        else if (c == '>')
            s += "&gt;";
        else
            s += c;
    }
    return s;
}

// 1, 2, 5, 10, 20, 50, ... levels between x ticks, so that there are at most about ten.
int TickStep(int span) {
    int step = 1;
    // Halving before multiplying stays exact, since that branch only meets 2, 20, 200 and so on. A
    // span of 100 goes 1, 2, 5, 10 and stops there, as 100 / 10 is no longer above 10.
    for (int k = 0; span / step > 10; ++k) step = (k % 3 == 1 ? step / 2 * 5 : step * 2);
    return step;
}

}  // namespace

// Takes its own copy because it sorts; the caller's list keeps its order. 10, 20, 30, 40 give 25.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The three lists are filled together but sorted apart, so the median time, shots and coins may
// come from three different runs.
LevelReport SummarizeLevel(int level, const std::vector<SimResult>& attempts) {
    LevelReport r;
    r.level = level;
    r.attempts = static_cast<int>(attempts.size());
    std::vector<double> seconds, shots, coins;
    for (const SimResult& a : attempts) {
        if (a.outcome != SimOutcome::Finished) continue;
        ++r.finished;
        seconds.push_back(a.seconds);
        shots.push_back(a.shots);
        coins.push_back(a.coins);
    }
    r.medianSeconds = Median(seconds);
    r.medianShots = Median(shots);
    r.medianCoins = Median(coins);
    return r;
}

std::string ReportCsv(const std::vector<LevelReport>& levels) {
    std::ostringstream s;
    s << "level,attempts,finished,success_rate,median_seconds,median_shots,median_coins\n";
    for (const LevelReport& r : levels) {
        s << r.level << ',' << r.attempts << ',' << r.finished << ',' << Fixed(r.successRate(), 3) << ',';
        // The row already ends in a comma here, so two more leave three empty cells and the row
        // keeps its seven columns.
        if (r.finished > 0)
            s << Fixed(r.medianSeconds, 2) << ',' << Fixed(r.medianShots, 1) << ',' << Fixed(r.medianCoins, 1);
        else
            s << ",,";
        s << '\n';
    }
    return s.str();
}

std::string ReportSvg(const std::vector<LevelReport>& levels, const std::string& title) {
    constexpr double kWidth = 960, kHeight = 420;
    constexpr double kLeft = 64, kRight = 64, kTop = 44, kBottom = 52;
    constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;
    // The range is found by the loop below, so the list need not start at its lowest level. An
    // empty list gives an axis with the single level 1.
    int first = levels.empty() ? 1 : levels.front().level, last = first;
    double slowest = 90;  // the time axis always shows the wanted 30-90 s band
    for (const LevelReport& r : levels) {
        first = std::min(first, r.level);
        last = std::max(last, r.level);
        if (r.finished > 0) slowest = std::max(slowest, r.medianSeconds);
    }
    // Rounds up to a whole 30 s: a slowest median of 100 gives 120. Starting from 90 also keeps
    // the divisor in yTime above zero.
    const double timeTop = std::ceil(slowest / 30.0) * 30.0;
    // At least 1, or a report on a single level would divide by zero in x(); that level then sits
    // on the left edge.
    const int span = std::max(last - first, 1);
    auto x = [&](int level) { return kLeft + kPlotW * (level - first) / span; };
    // SVG's y grows downwards, hence the 1 - rate: a rate of 1 lands at 44, the top of the plot,
    // and a rate of 0 at 368, its bottom.
    auto ySuccess = [&](double rate) { return kTop + kPlotH * (1.0 - rate); };
    auto yTime = [&](double s) { return kTop + kPlotH * (1.0 - s / timeTop); };
    auto f = [](double v) { return Fixed(v, 1); };

    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s << "<text x=\"" << kWidth / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">" << Escaped(title)
      << "</text>\n";
    // The wanted play-time band, then the grid.
    s << "<rect x=\"" << kLeft << "\" y=\"" << f(yTime(90)) << "\" width=\"" << kPlotW << "\" height=\""
      << f(yTime(30) - yTime(90)) << "\" fill=\"#fff1dc\"/>\n";
    // The five lines serve both axes. At k = 1 the left label is 25% and, with a time axis up to
    // 90, the right one 22.5 s.
    for (int k = 0; k <= 4; ++k) {
        const double y = ySuccess(k / 4.0);
        s << "<line x1=\"" << kLeft << "\" y1=\"" << f(y) << "\" x2=\"" << kLeft + kPlotW << "\" y2=\"" << f(y)
          << "\" stroke=\"#ddd\"/>\n";
        s << "<text x=\"" << kLeft - 6 << "\" y=\"" << f(y + 4) << "\" text-anchor=\"end\" fill=\"#1f5fbf\">" << k * 25
          << "%</text>\n";
        s << "<text x=\"" << kLeft + kPlotW + 6 << "\" y=\"" << f(y + 4) << "\" fill=\"#c05a00\">"
          << f(timeTop * k / 4.0) << " s</text>\n";
    }
    // Ticks count from the first level, not from round numbers: levels 1 to 100 give a step of 10
    // and the labels 1, 11, up to 91.
    const int step = TickStep(span);
    for (int level = first; level <= last; level += step) {
        s << "<text x=\"" << f(x(level)) << "\" y=\"" << kTop + kPlotH + 18 << "\" text-anchor=\"middle\">" << level
          << "</text>\n";
    }
    s << "<text x=\"" << kLeft + kPlotW / 2 << "\" y=\"" << kHeight - 12 << "\" text-anchor=\"middle\">level</text>\n";
    s << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kPlotW << "\" height=\"" << kPlotH
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
    // Success rate: one line through every level.
    s << "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"";
    // Points are joined in list order, so the levels must come in rising order or the line doubles
    // back.
    for (const LevelReport& r : levels) s << f(x(r.level)) << ',' << f(ySuccess(r.successRate())) << ' ';
    s << "\"/>\n";
    // Median time: broken where no attempt finished.
    std::string run;
    // Ends the current stretch of the time line. With nothing gathered it draws nothing, so
    // several unfinished levels in a row are harmless.
    auto flush = [&] {
        if (!run.empty())
            s << "<polyline fill=\"none\" stroke=\"#c05a00\" stroke-width=\"2\" stroke-dasharray=\"5,3\" points=\""
              << run << "\"/>\n";
        run.clear();
    };
    for (const LevelReport& r : levels) {
        if (r.finished == 0) {
            flush();
            continue;
        }
        run += f(x(r.level)) + ',' + f(yTime(r.medianSeconds)) + ' ';
    }
    // The last stretch has no unfinished level after it to end it.
    flush();
    // Markers come after the lines so that they lie on top. A finished level between two
    // unfinished ones has no line segment and shows only by its square.
    for (const LevelReport& r : levels) {
        std::string tip = "level " + std::to_string(r.level) + ": " + std::to_string(r.finished) + "/" +
                          std::to_string(r.attempts) + " finished";
        if (r.finished > 0) tip += ", " + f(r.medianSeconds) + " s";
        s << "<circle cx=\"" << f(x(r.level)) << "\" cy=\"" << f(ySuccess(r.successRate()))
          << "\" r=\"3\" fill=\"#1f5fbf\"><title>" << tip << "</title></circle>\n";
        if (r.finished > 0)
            s << "<rect x=\"" << f(x(r.level) - 2.5) << "\" y=\"" << f(yTime(r.medianSeconds) - 2.5)
              << "\" width=\"5\" height=\"5\" fill=\"#c05a00\"/>\n";
    }
    s << "<text x=\"" << kLeft + 8 << "\" y=\"" << kTop - 8 << "\" fill=\"#1f5fbf\">success rate</text>\n";
    s << "<text x=\"" << kLeft + kPlotW - 8 << "\" y=\"" << kTop - 8
      << "\" text-anchor=\"end\" fill=\"#c05a00\">median time of finished runs (30-90 s shaded)</text>\n";
    s << "</svg>\n";
    return s.str();
}

}  // namespace kestrix
