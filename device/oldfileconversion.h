#pragma once

// Configuration files written by earlier versions of the program keep the
// settings of the receiver-and-cable line and of the KR610 line as raw
// device bytes. The configuration loader runs this on a configuration before
// reading it, so that an old file is rewritten once in the current format
// (USBDriverManger::executeOldVerisionFileOfZemko and ...OfMordai). Files of
// the current format, of the K516 line and the template (configuration 0)
// are left as they are. False only when an old file could not be rewritten.
bool executeOldVersionFile(int mouseType, int configNumber);
