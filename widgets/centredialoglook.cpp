/*
 * Provides the pieces of the shared centre's dialogs. Functions return the style sheets of the
 * three button looks. setUpDialog sets up the dialog window itself. Factory functions make each
 * child through formChild and then set its text, alignment or limits. The style sheets take the
 * font family through arg: the filled button and the title always use kFamily, while the outlined
 * button takes the family it is given.
 */
#include "widgets/centredialoglook.h"

#include "widgets/dialogveil.h"
#include "widgets/formchild.h"
#include "widgets/mainwindowlookup.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace CentreDialogLook {

QString filledButtonStyle()
{
    // Hover gives a darker fill and pressing a lighter one.
    return QStringLiteral("QPushButton{background-color:#00a2ba;border:none;color:#ffffff;"
                          "font-family:\"%1\";font-size:13px;}"
                          "QPushButton:hover{background-color:#068da1;}"
                          "QPushButton:pressed{background-color:#02c3e0;}")
        .arg(kFamily);
}

QString outlinedButtonStyle(const QString &family)
{
    return QStringLiteral("QPushButton{background:transparent;border:1px solid #68aeb4;color:#68aeb4;"
                          "font-family:\"%1\";font-size:13px;}"
                          "QPushButton:hover{border-color:#068da1;color:#068da1;}"
                          "QPushButton:pressed{border-color:#02c3e0;color:#02c3e0;}")
        .arg(family);
}

QString closeButtonStyle()
{
    return QStringLiteral("QPushButton{border-image:url(:/close_normal.png);}"
                          "QPushButton:hover{border-image:url(:/close_hover.png);}"
                          "QPushButton:pressed{border-image:url(:/close_press.png);}");
}

void setUpDialog(QDialog *dialog, const QString &title, QSize size)
{
    dialog->setFixedSize(size);
    // setWindowFlags replaces any flags set before, leaving only a frameless dialog.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowTitle(title);
    // The panel colour for the dialog itself only; its children keep their own looks.
    dialog->setStyleSheet(QStringLiteral("#%1{background-color: rgba( 9,32,37, 0.89 );}")
                              .arg(dialog->objectName()));
    moveToMainWindowCenter(dialog);
    // The veil is attached before the dialog is shown, so its filter sees the Show event that
    // first covers the main window.
    DialogVeil::attach(dialog);
}

QLabel *title(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *result = formChild<QLabel>(
        parent, name, geometry,
        QStringLiteral("QLabel{font-family:\"%1\";font-size:20px;font-weight:normal;color:#68aeb4;"
                       "background:transparent;}")
            .arg(kFamily));
    result->setAlignment(Qt::AlignCenter);
    result->setText(text);
    return result;
}

QWidget *divider(QWidget *parent, const char *name, int y, int width)
{
    return formChild<QWidget>(parent, name, QRect(0, y, width, 1),
                              QStringLiteral("background-color: rgba(104, 174, 180, 0.07);"));
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, int px, const QString &text,
              const QString &colour)
{
    auto *result = formChild<QLabel>(
        parent, name, geometry,
        QStringLiteral("QLabel{font-size:%1px;color:%2;background:transparent;}").arg(px).arg(colour));
    // Plain text format keeps text from the server or other users from being read as rich text
    // markup.
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    return result;
}

void setElidedText(QLabel *label, const QString &text)
{
    // The label's font is the one its style sheet gives it.
    label->ensurePolished();
    // The width measured is the contents rectangle, without margins. The label then holds the cut
    // text, so text() no longer returns the full string.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width()));
}

QLineEdit *entry(QWidget *parent, const char *name, const QRect &geometry, int maxLength,
                 const QString &placeholder, int px)
{
    auto *result = formChild<QLineEdit>(
        parent, name, geometry,
        QStringLiteral("QLineEdit{background-color:#0c1314;color:#638c95;border:none;"
                       "padding-left:8px;font-size:%1px;}")
            .arg(px));
    // Without a context menu, the field offers no right-click menu.
    result->setContextMenuPolicy(Qt::NoContextMenu);
    result->setMaxLength(maxLength);
    result->setPlaceholderText(placeholder);
    return result;
}

QPushButton *filledButton(QWidget *parent, const char *name, const QRect &geometry,
                          const QString &text)
{
    auto *result = formChild<QPushButton>(parent, name, geometry, filledButtonStyle());
    result->setText(text);
    return result;
}

QPushButton *outlinedButton(QWidget *parent, const char *name, const QRect &geometry,
                            const QString &text, const QString &family)
{
    auto *result = formChild<QPushButton>(parent, name, geometry, outlinedButtonStyle(family));
    result->setText(text);
    return result;
}

QPushButton *closeButton(QWidget *parent, const char *name, int x, int y)
{
    auto *result = formChild<QPushButton>(parent, name, QRect(x, y, 17, 15), closeButtonStyle());
    // The close button takes no keyboard focus, so it never shows a focus frame or catches Enter.
    result->setFocusPolicy(Qt::NoFocus);
    return result;
}

} // namespace CentreDialogLook
