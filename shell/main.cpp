#include "cloud/analytics/ganalytics.h"
#include "cloud/sharedcloudrequestset.h"
#include "common/appsettings.h"
#include "common/terminationsignals.h"
#include "pages/sharedialogs/centredialogpresenter.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

int main(int argc, char *argv[])
{
    // The window paints with the raster engine only; without this the X11
    // platform loads the OpenGL stack at start, a large part of the time to
    // the first window. A value the user set stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    StartupHooks hooks;
    hooks.createServices = [] {
        GAnalytics *analytics = GAnalytics::init();
        analytics->setTrackingID(AppSettings::current().analyticsPropertyId);
        analytics->setSendInterval(5000);
        // The configuration, macro and picture controllers reach the shared
        // centre's requests through this.
        installSharedCloudRequests();
    };
    hooks.createMainWindow = []() -> QMainWindow * {
        auto *window = new MainWindow;
        // The controllers' share, detail and preview dialogs open over the window.
        registerCentreDialogPresenter(window);
        // A request of the system to end (logout, a terminal's interrupt)
        // takes the same way out as the tray's exit.
        runOnTerminationSignals(window, [window] { window->on_exitAppAction(); });
        return window;
    };
    return runTesselDriver(argc, argv, hooks);
}
