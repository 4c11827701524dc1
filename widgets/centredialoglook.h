#pragma once

// The look shared by the shared-configuration centre's dialogs and its
// confirm dialogs, and the pieces their hand-built forms are made of: the
// dark panel, the title, the divider, small labels, entry fields, the
// filled and the outlined button and the close button. Every piece gets its
// object name, place and look as a designer form would give it. Labels that
// show text of the server or other users are plain text only. Main thread
// only.

#include <QRect>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace CentreDialogLook {

// The font of the centre's titles and buttons.
inline const QString kFamily = QStringLiteral("Source Han Sans CN");

// Button looks: filled (OK, save as) and outlined (cancel, download), 13 px;
// the outlined one may name another font family.
QString filledButtonStyle();
QString outlinedButtonStyle(const QString &family = kFamily);
// The close button: no text, the pictures ":/close_normal.png",
// ":/close_hover.png" when hovered and ":/close_press.png" when pressed.
QString closeButtonStyle();

// Makes the dialog a frameless modal dialog window with the centre's panel
// colour, the given window title (also its usage-event screen name) and size,
// centred over the main window when there is one, which a veil darkens
// while the dialog shows (dialogveil.h).
void setUpDialog(QDialog *dialog, const QString &title, QSize size);

// A title label: 20 px, normal weight, #68aeb4, centred.
QLabel *title(QWidget *parent, const char *name, const QRect &geometry, const QString &text);
// The one-pixel divider across the dialog.
QWidget *divider(QWidget *parent, const char *name, int y, int width);
// A plain-text label of px pixels in the colour given (#638c95 by default).
QLabel *label(QWidget *parent, const char *name, const QRect &geometry, int px, const QString &text,
              const QString &colour = QStringLiteral("#638c95"));
// Shows text in the label, cut at the right end with "…" where it is wider
// than the label in the label's own font.
void setElidedText(QLabel *label, const QString &text);
// An entry field: #0c1314 ground, #638c95 text, no border, 8 px left padding,
// no context menu, at most maxLength characters.
QLineEdit *entry(QWidget *parent, const char *name, const QRect &geometry, int maxLength,
                 const QString &placeholder, int px = 13);
QPushButton *filledButton(QWidget *parent, const char *name, const QRect &geometry,
                          const QString &text);
QPushButton *outlinedButton(QWidget *parent, const char *name, const QRect &geometry,
                            const QString &text, const QString &family = kFamily);
// The 17 x 15 close button at (x, y).
QPushButton *closeButton(QWidget *parent, const char *name, int x, int y);

} // namespace CentreDialogLook
