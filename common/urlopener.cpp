/*
 * Supplies the process-wide URL opener: a test-installed one if set, otherwise a static one that
 * forwards to QDesktopServices.
 */
#include "common/urlopener.h"

#include <QDebug>
#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// Not owned; the installer keeps it alive while it is set.
UrlOpener *installed = nullptr;

} // namespace

UrlOpener *UrlOpener::instance()
{
    static DesktopUrlOpener desktop;
    return installed ? installed : &desktop;
}

void UrlOpener::setInstance(UrlOpener *opener)
{
    installed = opener;
}

bool UrlOpener::openWebAddress(const QString &address, const char *what)
{
    const QUrl url(address);
    // Filters before any opener sees it, so neither the desktop nor a test opener receives a
    // non-web address.
    if (!isWebAddress(url)) {
        qWarning().noquote() << "no web address to open for" << what << ":" << address;
        return false;
    }
    return instance()->openUrl(url);
}
