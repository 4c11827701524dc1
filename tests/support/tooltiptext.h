#pragma once

// What a widget's tool tip shows when it pops up: Qt reads a tool tip that
// looks like markup as rich text and shows only its text, any other one as
// it stands.

#include <QTextDocument>
#include <QWidget>

inline QString shownToolTip(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
