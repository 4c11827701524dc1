#pragma once

// Building a form by hand: one child widget with its object name, place and
// look, as a designer form would make it.

#include <QRect>
#include <QString>
#include <QWidget>

template<typename Widget>
Widget *formChild(QWidget *parent, const char *name, const QRect &geometry,
                  const QString &style = QString())
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    if (!style.isEmpty())
        widget->setStyleSheet(style);
    return widget;
}
