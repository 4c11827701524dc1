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
    // Installs an opener; nullptr puts the desktop's back.
    static void setInstance(UrlOpener *opener);
};
