#include "device/oldfileconversion.h"

#include <QDebug>

void executeOldVersionFile(int mouseType, int configNumber)
{
    // Converting needs the device-to-record translators of the
    // receiver-and-cable line and of the KR610 line, which the program does
    // not have yet. Until they exist an old file is not converted: it is
    // read as it is (its settings read as the reader's defaults).
    Q_UNUSED(mouseType)
    Q_UNUSED(configNumber)
}
