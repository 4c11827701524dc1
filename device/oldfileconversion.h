#pragma once

// Configuration files written by earlier versions of the program keep the
// settings of the receiver-and-cable line and of the KR610 line as raw
// device bytes. The configuration loader runs this on a configuration before
// reading it, so that an old file is rewritten once in the current format.
// K516-line files are never in an old format and are left as they are.
void executeOldVersionFile(int mouseType, int configNumber);
