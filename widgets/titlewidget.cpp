/*
 * Moves the window while the title area is dragged. A press either hands the drag to the window
 * system or records the mouse's offset from the target window; moves reposition that window from
 * the offset; a release ends the drag.
 */
#include "widgets/titlewidget.h"

#include "vocabulary/logging.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

TitleWidget::TitleWidget(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("TitleWidget"));
    resize(820, 125);
    setWindowTitle(QStringLiteral("Form"));
}

bool TitleWidget::windowSystemMovesWindows()
{
    // Judged by the platform plugin's name alone.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QWidget *TitleWidget::draggedWindow() const
{
    QWidget *parent = parentWidget();
    if (parent && parent->parentWidget())
        return parent->parentWidget();
    return window();
}

void TitleWidget::mousePressEvent(QMouseEvent *event)
{
    qCDebug(lcUi) << "TitleWidget Press";
    QWidget *target = draggedWindow();
    // startSystemMove can still return false. Only on success is the manual drag skipped;
    // otherwise the offset path below runs.
    if (windowSystemMovesWindows() && target->windowHandle()
        && target->windowHandle()->startSystemMove()) {
        m_dragging = false;
        return;
    }
    m_dragging = true;
    // In global coordinates: a press at (300, 220) on a window at (100, 200) keeps (200, 20), and
    // a later move to (350, 260) places the window at (150, 240).
    m_offset = event->globalPos() - target->pos();
}

void TitleWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || event->buttons() == Qt::NoButton)
        return;
    const QPoint position = event->globalPos() - m_offset;
    if (position.manhattanLength() > QApplication::startDragDistance())
        draggedWindow()->move(position);
}

void TitleWidget::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Cleared on every release, so a move that arrives without a new press does nothing.
    m_dragging = false;
}
