#pragma once

// The button assignment dialog's three assignment signals to the device
// facade, queued (the facade lives on the device thread). Function-pointer
// connections: the signal's modifier bits are uint and the facade's slot
// takes int, which a queued connection by name refuses. Main thread.

class DCDataHandle;
class KeySettingDialog;

void connectKeySettingDialogToFacade(KeySettingDialog *dialog, DCDataHandle *facade);
