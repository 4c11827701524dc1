#include "widgets/texthelpers.h"

#include "common/resultcodes.h"
#include "vocabulary/logging.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// The widget's font as it is shown: a style sheet sets it when the widget is
// polished.
QFont shownFont(QWidget *widget)
{
    widget->ensurePolished();
    return widget->font();
}

QString elidedFor(QWidget *widget, const QString &text, double factor)
{
    return getElidedText(text, shownFont(widget), int(widget->width() * factor));
}

} // namespace

QString getElidedText(const QString &text, const QFont &font, int width)
{
    const int limit = int(width * 0.8);
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) < limit)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, limit);
}

void setButtonTextElided(QAbstractButton *button, const QString &text, double factor)
{
    button->setText(elidedFor(button, text, factor));
    button->setToolTip(text);
}

void setButtonTextElidedDefault(QAbstractButton *button, const QString &text)
{
    setButtonTextElided(button, text, 1.2);
}

void setLabelTextElided(QLabel *label, const QString &text)
{
    label->setText(elidedFor(label, text, 1.2));
    label->setToolTip(text);
}

void setCheckBoxText(QCheckBox *checkBox, const QString &text)
{
    const QString shown = elidedFor(checkBox, text, 1.0);
    qCDebug(lcUi) << "setCheckBoxText" << shown;
    checkBox->setText(shown);
    checkBox->setToolTip(text);
}

void setPlaceholderElided(QLineEdit *lineEdit, const QString &text)
{
    lineEdit->setPlaceholderText(elidedFor(lineEdit, text, 1.0));
    lineEdit->setToolTip(text);
}

void setTextEdit(QTextEdit *textEdit, const QString &text)
{
    const int textWidth = QFontMetrics(shownFont(textEdit)).horizontalAdvance(text);
    const int boxWidth = textEdit->width();
    qCDebug(lcUi) << "setTextEdit" << textWidth << boxWidth;
    textEdit->setPlainText(text);
    if (textWidth <= boxWidth)
        textEdit->setAlignment(Qt::AlignHCenter);
}

void setResultCodeMessage(QLabel *label, int code)
{
    setLabelTextElided(label, getResultCodeMessage(code));
}
