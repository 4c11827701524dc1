#include "cloud/analytics/ganalytics.h"
#include "common/dataroot.h"
#include "common/windowstypes.h"
#include "config/factorypictures.h"
#include "config/mouseconfigcontrol.h"
#include "config/records.h"
#include "config/mousekeystate.h"
#include "config/templates.h"
#include "resources/tesselresources.h"

#include <QCoreApplication>
#include <QDebug>

// The window and its pages are not part of the program yet: it starts,
// reports its version and data root, and exits.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("K420Driver"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.001005.1229"));
    registerWindowsMetaTypes();
    registerConfigMetaTypes();
    registerMouseKeyStateMetaTypes();
    initTesselResources();
    if (!installTemplates())
        qWarning() << "Not every model template could be installed";
    if (!installFactoryPictures())
        qWarning() << "Not every factory screen picture could be installed";
    GAnalytics::init()->setSendInterval(5000);
    MouseConfigControl::init();
    MouseConfigControl::instance()->checkLocalFiles();

    qInfo().noquote() << "TesselDriver" << QCoreApplication::applicationVersion()
                      << "data root" << getApplicationDirPath();
    return 0;
}
