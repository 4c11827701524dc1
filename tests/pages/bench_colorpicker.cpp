// Times one paint of the colour picker at the lighting panel's size,
// 128 x 128: the first paint (which draws the hue ring once for the size)
// and later paints (a new shade ring and markers over the kept hue ring).
// Not a test: ./dev bench runs it and prints the figures.

#include "pages/colorpicker.h"

#include "benchmain.h"
#include "testenvironment.h"

#include "resources/tesselresources.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double paintMilliseconds(ColorPicker &picker, QImage &target)
{
    QElapsedTimer timer;
    timer.start();
    picker.render(&target);
    return double(timer.nsecsElapsed()) / 1e6;
}

int run()
{
    constexpr int kRounds = 200;
    std::vector<double> first;
    std::vector<double> later;
    QImage target(128, 128, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < 20; ++round) {
        ColorPicker picker;
        picker.resize(128, 128);
        first.push_back(paintMilliseconds(picker, target));
    }
    ColorPicker picker;
    picker.resize(128, 128);
    paintMilliseconds(picker, target);
    for (int round = 0; round < kRounds; ++round) {
        // A new colour each time, as while the user drags.
        picker.setColor(QColor::fromHsv((round * 7) % 360, 200, 220));
        later.push_back(paintMilliseconds(picker, target));
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    auto worst = [](const std::vector<double> &values) {
        return *std::max_element(values.begin(), values.end());
    };
    std::printf("colour picker paint at 128 x 128 (goal under 8 ms)\n");
    std::printf("  first paint (hue ring drawn): median %.3f ms, worst %.3f ms\n", median(first),
                worst(first));
    std::printf("  later paints:                 median %.3f ms, worst %.3f ms\n", median(later),
                worst(later));
    return 0;
}

} // namespace

TESSEL_WIDGET_BENCH_MAIN(run)
