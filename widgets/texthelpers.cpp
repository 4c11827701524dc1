#include "widgets/texthelpers.h"

#include "common/resultcodes.h"
#include "vocabulary/logging.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScopedPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>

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

// The lines a document's text takes when laid out at a text width.
int lineCountAt(QTextDocument &document, int textWidth)
{
    document.setTextWidth(textWidth);
    document.size(); // lays the whole document out
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

void setSideMargins(QTextDocument *document, qreal left, qreal right)
{
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setLeftMargin(left);
    frame.setRightMargin(right);
    document->rootFrame()->setFrameFormat(frame);
}

// The whole text as the widget's tool tip, shown as it stands. Qt reads a
// tool tip that looks like markup as rich text, so such a text (a name from
// the server or from another user, say "<b>x") goes in escaped, inside a
// paragraph that keeps its blanks and line breaks.
void setWholeTextToolTip(QWidget *widget, const QString &text)
{
    if (!Qt::mightBeRichText(text)) {
        widget->setToolTip(text);
        return;
    }
    widget->setToolTip(QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped()
                       + QStringLiteral("</p>"));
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
    setWholeTextToolTip(button, text);
}

void setButtonTextElidedDefault(QAbstractButton *button, const QString &text)
{
    setButtonTextElided(button, text, 1.2);
}

void setLabelTextElided(QLabel *label, const QString &text)
{
    // Measured and cut as plain text, so shown as plain text too.
    label->setTextFormat(Qt::PlainText);
    label->setText(elidedFor(label, text, 1.2));
    setWholeTextToolTip(label, text);
}

void setCheckBoxText(QCheckBox *checkBox, const QString &text)
{
    const QString shown = elidedFor(checkBox, text, 1.0);
    qCDebug(lcUi) << "setCheckBoxText" << shown;
    checkBox->setText(shown);
    setWholeTextToolTip(checkBox, text);
}

void setPlaceholderElided(QLineEdit *lineEdit, const QString &text)
{
    lineEdit->setPlaceholderText(elidedFor(lineEdit, text, 1.0));
    setWholeTextToolTip(lineEdit, text);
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

void balanceTextEditLines(QTextEdit *textEdit)
{
    shownFont(textEdit);
    QTextDocument *document = textEdit->document();
    const qreal margin = document->documentMargin();
    setSideMargins(document, margin, margin);
    const int box = textEdit->contentsRect().width();
    // The narrowest text width that still takes no more lines than the box.
    QScopedPointer<QTextDocument> probe(document->clone());
    const int lines = lineCountAt(*probe, box);
    int narrow = 1;
    int wide = box;
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (lineCountAt(*probe, middle) <= lines)
            wide = middle;
        else
            narrow = middle + 1;
    }
    const int spare = box - wide;
    setSideMargins(document, margin + spare / 2, margin + spare - spare / 2);
    document->setTextWidth(box);
}

void setResultCodeMessage(QLabel *label, int code)
{
    setLabelTextElided(label, getResultCodeMessage(code));
}
