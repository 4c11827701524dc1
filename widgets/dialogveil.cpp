/*
 * Darkens the window behind a dialog while the dialog shows. attach creates a DialogVeil that is a
 * child of the dialog and so is deleted with it. Its event filter covers the window on Show and
 * uncovers it on Hide, and the destructor also uncovers.
 */
#include "widgets/dialogveil.h"

#include "widgets/mainwindowlookup.h"

#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace {

// The veil of the program's message overlay.
const QString kVeilStyle = QStringLiteral("QWidget#dialogVeil{background:rgba(0,0,0,0.8);}");

} // namespace

void DialogVeil::attach(QWidget *dialog)
{
    new DialogVeil(dialog);
}

DialogVeil::DialogVeil(QWidget *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

DialogVeil::~DialogVeil()
{
    uncover();
}

bool DialogVeil::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog) {
        if (event->type() == QEvent::Show)
            cover();
        else if (event->type() == QEvent::Hide)
            uncover();
    }
    return QObject::eventFilter(watched, event);
}

void DialogVeil::cover()
{
    QWidget *window = m_dialog->parentWidget() ? m_dialog->parentWidget()->window()
                                               : static_cast<QWidget *>(getTopLevelMainWindow());
    // Adds no second veil, and none when there is no window, when the dialog is its own window, or
    // when the window is hidden.
    if (m_veil || !window || window == m_dialog || !window->isVisible())
        return;
    m_veil = new QWidget(window);
    m_veil->setObjectName(QStringLiteral("dialogVeil"));
    m_veil->setStyleSheet(kVeilStyle);
    // The veil takes the window's size when it is made and is not resized afterwards.
    m_veil->setGeometry(window->rect());
    m_veil->raise();
    m_veil->show();
}

void DialogVeil::uncover()
{
    // Deleting a null pointer does nothing, so uncover also works when no veil is shown.
    delete m_veil.data();
}
