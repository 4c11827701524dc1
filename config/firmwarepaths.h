#pragma once

// The firmware files below the program folder's "Update" folder: what ships
// with the program lies under "Update/Local/<model>", what the support page
// downloads under "Update/Clouds/<model>" (K516-line firmware is always
// local). The burner works in "Update/Local/Tessel" on copies of a model's
// three files. Only data lie here, under fixed names: programs are always
// taken from beside the executable. Nothing here creates a folder. A mouse
// type without a model folder name (0) gives an empty path. Any thread.

#include <QString>
#include <QStringList>

// The program folder followed by "/Update/".
QString firmwareUpdateFolder();
// Update/Local/<model> or Update/Clouds/<model>.
QString modelFirmwareFolder(int mouseType, bool local);
// Update/Clouds/: the folder the support page makes for downloads.
QString cloudFirmwareFolder();

// The image of the receiver-and-cable line: <model folder>/Nuc123.bin.
QString receiverLineImagePath(int mouseType, bool local);

// The burner's work folder, Update/Local/Tessel, and the three files it
// reads, relative to a model's local folder and to the work folder alike.
QString burnerWorkFolder();
QStringList burnerFileNames();

// The file a firmware download for the mouse type is stored in: Nuc123.bin
// of the receiver-and-cable line (Clouds), the new burner firmware of the
// K516 line (Local/<model>/new_version/newFirmware.MTP), the second brand's
// UpdateCodeTool.mtp (Clouds) for any other type.
QString downloadedFirmwarePath(int mouseType);
