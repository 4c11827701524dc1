#pragma once

// Opening web pages and local files in the desktop's handler. Callers go
// through UrlOpener::instance(), which is the desktop's opener unless a test
// installed its own (tests/support/recordingurlopener.h). Main thread only.

#include "common/webaddress.h"

#include <QUrl>

class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the handler; false when none took it.
    virtual bool openUrl(const QUrl &url) = 0;

    // The installed opener, or the desktop's.
    static UrlOpener *instance();
    // Opens an address from the settings or the server through the
    // installed opener when it is a web address (isWebAddress); anything
    // else, the empty text included, opens nothing and is logged with what
    // it stands for. False when nothing was opened.
    static bool openWebAddress(const QString &address, const char *what);
    // Installs an opener; nullptr puts the desktop's back.
    static void setInstance(UrlOpener *opener);
};
