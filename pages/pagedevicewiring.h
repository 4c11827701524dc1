#pragma once

// The connections between the device worker and the pages of this folder,
// written once for the main window and the tests: every connection is
// automatic, so a page's request runs on the worker's thread and the
// worker's answer on the page's.

class DCDataHandle;
class LightMain;
class SupportWidget;
class UpdateMouseDialog;

// The firmware requests of the dialog and their answers: the image write
// of the receiver-and-cable line and the close on its success, the product
// id write after the burner and its answer.
void connectUpdateDialogToDevice(UpdateMouseDialog *dialog, DCDataHandle *device);

// The firmware version the worker reads from the mouse, shown on the
// support page.
void connectSupportPageToDevice(SupportWidget *page, DCDataHandle *device);

// The lighting page's four changes to the worker; the worker's parameter
// record and its four echoes to the page.
void connectLightPageToDevice(LightMain *page, DCDataHandle *device);
