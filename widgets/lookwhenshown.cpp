/*
 * Holds a widget's style sheet back until its next Show event. A WaitingLook child, found again by
 * its object name, keeps the pending sheet and filters the widget's events; on Show it applies the
 * sheet and deletes itself. setStyleSheetWhenShown creates, updates or drops that child, and
 * picturesWaitingToShow reads the pending sheets to list their url() pictures.
 */
#include "widgets/lookwhenshown.h"

#include <QEvent>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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
    const QWidget *widget() const { return m_widget; }
    const QString &styleSheet() const { return m_styleSheet; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            // The filter is removed before the sheet is set so it acts once; deleteLater is used
            // because this object is still inside its own eventFilter call.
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
    // A visible widget, or a sheet already in place, drops any waiting sheet so an older one
    // cannot overwrite this one at the next showing.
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

QStringList picturesWaitingToShow(const QWidget *root)
{
    // Captures the path inside url(...) without quotes or surrounding spaces; e.g. url( "a.png" )
    // gives a.png.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*[\"']?([^\"')]+?)[\"']?\\s*\\)"));
    QStringList pictures;
    for (const QObject *found : root->findChildren<QObject *>(kWaitingLookName)) {
        const auto *waiting = dynamic_cast<const WaitingLook *>(found);
        // Skips a waiting sheet whose widget would stay hidden when root is shown.
        if (!waiting || (waiting->widget() != root && !waiting->widget()->isVisibleTo(root)))
            continue;
        QRegularExpressionMatchIterator matches = url.globalMatch(waiting->styleSheet());
        while (matches.hasNext()) {
            const QString picture = matches.next().captured(1);
            if (!pictures.contains(picture))
                pictures << picture;
        }
    }
    return pictures;
}
