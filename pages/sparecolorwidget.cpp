/*
 * Lays out a row of square preset colour buttons, one for each preset, and reports which one was
 * clicked. Every resize recomputes each button's side and gap from the row's current width.
 */
#include "pages/sparecolorwidget.h"

#include "vocabulary/logging.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

// The design width of the row and, at that width, a button's side and the
// gap between two buttons.
constexpr int kDesignWidth = 264;
constexpr int kDesignButton = 21;
constexpr int kDesignGap = 6;

} // namespace

SpareColorWidget::SpareColorWidget(QWidget *parent)
    : QWidget(parent)
{
    qCDebug(lcUi) << "测试";
    for (int i = 0; i < kPresetColorCount; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("spareColor_%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/deng_%1.png);}").arg(i));
        // The lambda captures i by value, so each button reports its own number, 0 to
        // kPresetColorCount - 1.
        connect(button, &QPushButton::clicked, this, [this, i] { emit signal_colorClicked(i); });
        m_buttons.append(button);
    }
    placeButtons();
}

void SpareColorWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void SpareColorWidget::placeButtons()
{
    // Integer division rounds down: a width of 264 gives a side of 21 and a gap of 6, so button i
    // starts at i * 27; a width of 200 gives a side of 15 and a gap of 4.
    const int side = width() * kDesignButton / kDesignWidth;
    const int gap = width() * kDesignGap / kDesignWidth;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setGeometry(i * (side + gap), 0, side, side);
}
