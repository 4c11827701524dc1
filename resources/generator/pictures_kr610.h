#pragma once

#include "resourcegenerator.h"

// The factory screen pictures of the KR610 line's models: 128 x 32 one-bit
// BMP files, colour index 0 lit (white), index 1 dark. Written as
// pictures/screen/<model>/drawImage.BMP and listed as
// ":/factorypictures/<model>/drawImage.BMP". False when a file could not be
// written.
bool generateKr610ScreenPictures(const QDir &output, QList<ResourceEntry> &entries);
