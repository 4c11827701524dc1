#include "restarter/rekindlemain.h"

#include "common/appfonts.h"
#include "common/applog.h"
#include "restarter/rekindlelanguage.h"
#include "restarter/rekindlewindow.h"
#include "resources/tesselresources.h"

#include <QApplication>

namespace Rekindle {

int main(int argc, char *argv[])
{
    // Like the main program without "-d": only warnings reach the terminal.
    installMessageHandler(false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rekindle"));
    initTesselResources();
    installFontFallbacks();
    loadSysLanguage();
    MainWindow window;
    window.show();
    return app.exec();
}

} // namespace Rekindle
