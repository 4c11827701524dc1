#pragma once

// Pictures of widgets for a person to look at: every page and dialog test
// renders what it built into build/screenshots/<name>.png, with the CJK
// font, so clipped texts, missing pictures and overlaps show there.

#include <QString>

class QWidget;

// The program's font fallbacks and Noto Sans CJK SC as the application
// font. Call once in a widget test before widgets are built.
void useCjkFont();

// Renders the widget (and its children) into the screenshot folder. False,
// with a warning, when the file could not be written.
bool saveScreenshot(QWidget *widget, const QString &name);

// The folder the screenshots go to.
QString screenshotFolder();
