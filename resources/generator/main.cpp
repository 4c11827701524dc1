// Writes the generated content of the resource bundle and its two .qrc
// files: the models' mouse pictures, most of the bundle's bytes and needed
// only once a mouse is open, in a list of their own, so they lie apart from
// what every start reads.
//   tessel_resourcegen <output folder> <qrc file> <model pictures qrc file>

#include "pictures_kr610.h"
#include "pictures_pages.h"
#include "pictures_sharecentre.h"
#include "resourcegenerator.h"

#include <QCoreApplication>
#include <QDebug>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4) {
        qCritical("usage: tessel_resourcegen <output folder> <qrc file> <model pictures qrc file>");
        return 2;
    }
    const QDir output(arguments.at(1));
    QList<ResourceEntry> entries;
    bool ok = generateTemplates(output, entries);
    ok = generateTipsPictures(output, entries) && ok;
    ok = generateKr610ScreenPictures(output, entries) && ok;
    ok = generateShellPictures(output, entries) && ok;
    ok = generateFramePictures(output, entries) && ok;
    ok = generateWindowPictures(output, entries) && ok;
    ok = generateMacroTreePictures(output, entries) && ok;
    ok = generateMacroEditorPictures(output, entries) && ok;
    ok = generateMainSettingsPictures(output, entries) && ok;
    ok = generateRestarterTexts(output, entries) && ok;
    ok = generateLightingPictures(output, entries) && ok;
    ok = generatePairingPictures(output, entries) && ok;
    ok = generateFirmwarePictures(output, entries) && ok;
    ok = generateShareCentrePictures(output, entries) && ok;
    ok = generateAccountPictures(output, entries) && ok;
    ok = generateCloudSyncPictures(output, entries) && ok;
    ok = writeResourceList(arguments.at(2), entries) && ok;
    QList<ResourceEntry> modelEntries;
    ok = generateModelPictures(output, modelEntries) && ok;
    ok = writeResourceList(arguments.at(3), modelEntries) && ok;
    if (!ok) {
        qCritical() << "tessel_resourcegen: could not write every output below" << output.path();
        return 1;
    }
    return 0;
}
