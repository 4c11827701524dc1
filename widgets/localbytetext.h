#pragma once

// Cutting names and descriptions for the rows of the shared-configuration
// centre, the local configuration list and the bottom bar. Byte counts are
// those of the GBK encoding (a Latin letter or digit 1 byte, a Chinese
// character 2), the encoding the program's names were always measured in,
// whatever the locale of the desktop. Any thread.

#include <QString>

// The text up to, not including, the first character that would bring the
// running GBK byte count above maxBytes, followed by suffix when anything
// was left out. The text unchanged when it fits.
QString truncateByLocalBytes(const QString &text, int maxBytes, const QString &suffix);

// The same walk measured in pixels: the text up to the first character that
// would make the bounding width of the kept text exceed maxWidth in a font
// of the family and point size, followed by suffix when anything was left
// out.
QString elideByPixelWidth(const QString &text, int maxWidth, const QString &suffix, int pointSize,
                          const QString &family);
