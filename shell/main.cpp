#include "cloud/analytics/ganalytics.h"
#include "shell/startup.h"

// The main window is not part of the program yet: the start-up ends after
// the application is named (runTesselDriver without a window), with status 0.
int main(int argc, char *argv[])
{
    StartupHooks hooks;
    hooks.createServices = [] { GAnalytics::init()->setSendInterval(5000); };
    return runTesselDriver(argc, argv, hooks);
}
