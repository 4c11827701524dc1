// Timing of the mouse-picture swap while the pointer moves over the button
// markers: each hover enter or leave sets the page's picture style sheet,
// and the widget repaints with the new picture. Prints the mean and the
// slowest swap per model family; the goal is a frame, 16 ms.

#include "benchmain.h"
#include "mainsettingstestworld.h"

#include "common/mousebuttonlayout.h"
#include "pages/mousekeybutton.h"
#include "pages/showmousewidget.h"
#include "vocabulary/mousetype.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHoverEvent>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRounds = 20;

void hover(QWidget *button, QEvent::Type type)
{
    QHoverEvent event(type, QPointF(3, 3), QPointF(-1, -1));
    QCoreApplication::sendEvent(button, &event);
}

int runBenchmark()
{
    useProgramLook();
    for (int type : {int(K81S), int(KR610), int(KR740), int(KR160)}) {
        ShowMouseWidget widget;
        widget.resize(600, 527);
        widget.show();
        widget.setMouseType(type);
        widget.repaint();
        double total = 0;
        double slowest = 0;
        int swaps = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const ButtonPlacement &placement : buttonPlacements(type)) {
                for (QEvent::Type kind : {QEvent::HoverEnter, QEvent::HoverLeave}) {
                    QElapsedTimer timer;
                    timer.start();
                    hover(widget.marker(placement.button), kind);
                    widget.repaint();
                    const double ms = timer.nsecsElapsed() / 1e6;
                    total += ms;
                    slowest = std::max(slowest, ms);
                    ++swaps;
                }
            }
        }
        std::printf("mouse picture swap on hover, %s: mean %.2f ms, slowest %.2f ms over %d swaps "
                    "(goal under 16 ms)\n",
                    qPrintable(getMouseTypeFolderName(type)), total / swaps, slowest, swaps);
    }
    return 0;
}

} // namespace

TESSEL_WIDGET_BENCH_MAIN(runBenchmark)
