#pragma once

// The connections between the main settings page and the device worker, as
// the main window makes them (automatic connections: the worker lives on
// its own thread, so each call arrives queued). The page's signals that go
// to the main window's own slots (share, shared centre, button dialog,
// loading for a while) are the window's to connect.

class DCDataHandle;
class MainSettingWidget;

void connectMainSettingPageToDevice(MainSettingWidget *page, DCDataHandle *facade);
