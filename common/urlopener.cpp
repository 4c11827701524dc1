#include "common/urlopener.h"

#include <QDesktopServices>

namespace {

class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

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
