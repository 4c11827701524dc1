#pragma once

// Putting a text into a widget so that it never overflows: a text that is
// too wide is cut at the right end with an ellipsis, and the whole text
// becomes the widget's tool tip (also when nothing was cut). Texts are plain
// text, never markup: a label is switched to plain text, and a tool tip that
// Qt would read as markup is escaped, so it shows the text as it stands (a
// name may come from a server or another user). Widths are the
// widget's current width when the function runs, measured in the widget's
// own font (after its style sheet was applied). Main thread only.

#include <QString>

class QAbstractButton;
class QCheckBox;
class QFont;
class QLabel;
class QLineEdit;
class QTextEdit;

// The text unchanged when its advance width is below 80 % of width (the
// integer part), else cut with an ellipsis to that limit.
QString getElidedText(const QString &text, const QFont &font, int width);

// The button's text cut to (int)(its width x factor).
void setButtonTextElided(QAbstractButton *button, const QString &text, double factor);
// The same with factor 1.2.
void setButtonTextElidedDefault(QAbstractButton *button, const QString &text);
// The label's text cut to (int)(its width x 1.2).
void setLabelTextElided(QLabel *label, const QString &text);
// The check box's text cut to its width; logs "setCheckBoxText".
void setCheckBoxText(QCheckBox *checkBox, const QString &text);
// The line edit's placeholder cut to its width.
void setPlaceholderElided(QLineEdit *lineEdit, const QString &text);

// The whole text as plain text (never read as markup: messages may come
// from a server); the paragraph is centred when the text is not wider than
// the box. Logs "setTextEdit" with both widths.
void setTextEdit(QTextEdit *textEdit, const QString &text);

// Lays the text edit's text out at the width of its box, its lines narrowed
// to the least width that keeps their number and centred in the box: a
// wrapped message ends in a line about as long as the others, not in a
// lone word or character. Call again after every new text.
void balanceTextEditLines(QTextEdit *textEdit);

// setLabelTextElided with the message of a cloud result code.
void setResultCodeMessage(QLabel *label, int code);
