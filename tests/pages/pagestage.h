#pragma once

// Shows a page or dialog as the main window would: the application style
// sheet and the CJK font on the whole program, the page on the window's
// dark background at its design size. Screenshots of the stage show the
// page as a user sees it.

#include "screenshots.h"

#include "widgets/stylesheets.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

// Installs the program's look once per test program: fonts, style sheet.
inline bool usePageLook()
{
    useCjkFont();
    QString sheet;
    if (!readApplicationStyleSheet(sheet))
        return false;
    qApp->setStyleSheet(sheet);
    return true;
}

// Types text into a widget the way an input method commits it (Chinese
// included; QTest's key clicks only know Latin letters).
inline void commitText(QWidget *widget, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

class PageStage
{
public:
    // Takes the page (or dialog) and shows it on a background of its size.
    explicit PageStage(QWidget *page, const QSize &size)
        : m_page(page)
    {
        m_host.setObjectName(QStringLiteral("pageStage"));
        m_host.setStyleSheet(QStringLiteral("QWidget#pageStage{background:#061317;}"));
        m_host.resize(size);
        page->setParent(&m_host);
        page->move(0, 0);
        m_host.show();
        page->show();
    }

    QWidget *host() { return &m_host; }
    bool save(const QString &name) { return saveScreenshot(&m_host, name); }

private:
    QWidget m_host;
    QWidget *m_page;
};
