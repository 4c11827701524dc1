#pragma once

// A look whose pictures wait until they are seen. Qt decodes every picture a
// widget's style sheet names when it polishes the widget, and the window
// polishes every page at its first showing, also the pages that stay hidden.
// A page gives its large pictures through this, so a start decodes only the
// pictures of the page it shows, and another page's when that page shows.
// Main thread only.

class QString;
class QStringList;
class QWidget;

// Gives the widget this style sheet: at once when the widget is visible,
// else when it is next shown, before that showing paints. A later call
// before then replaces the waiting sheet; a widget that takes its looks
// through this takes every one of them through it.
void setStyleSheetWhenShown(QWidget *widget, const QString &styleSheet);

// The pictures named by the sheets still waiting below root (root included)
// on widgets that show when root shows, each once. Decoding one beforehand
// (a QPixmap of its path, which Qt keeps in its pixmap cache) lets that
// showing find it decoded instead of decoding it there.
QStringList picturesWaitingToShow(const QWidget *root);
