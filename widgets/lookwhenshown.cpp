#include "widgets/lookwhenshown.h"

#include <QEvent>
#include <QString>
#include <QWidget>

namespace {

const QString kWaitingLookName = QStringLiteral("lookWhenShown");

// Lives as the widget's child until the widget's next Show event, which the
// widget gets after its children and before any of them paints.
class WaitingLook : public QObject
{
public:
    WaitingLook(QWidget *widget, const QString &styleSheet)
        : QObject(widget)
        , m_widget(widget)
        , m_styleSheet(styleSheet)
    {
        setObjectName(kWaitingLookName);
        widget->installEventFilter(this);
    }

    void setStyleSheet(const QString &styleSheet) { m_styleSheet = styleSheet; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            m_widget->setStyleSheet(m_styleSheet);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_widget;
    QString m_styleSheet;
};

} // namespace

void setStyleSheetWhenShown(QWidget *widget, const QString &styleSheet)
{
    QObject *waiting = widget->findChild<QObject *>(kWaitingLookName, Qt::FindDirectChildrenOnly);
    const bool same = widget->styleSheet() == styleSheet;
    if (widget->isVisible() || same) {
        delete waiting;
        if (!same)
            widget->setStyleSheet(styleSheet);
    } else if (waiting) {
        static_cast<WaitingLook *>(waiting)->setStyleSheet(styleSheet);
    } else {
        new WaitingLook(widget, styleSheet);
    }
}
