#pragma once

// The screen pictures that belong to configurations: one picture folder per
// configuration number and model (AFile/PictureFile/<n> below the model
// folder), whose first file in walk order is the configuration's picture.
// This controller looks pictures up, removes a deleted configuration's
// folder, and offers the two file steps of a shared picture: storing a
// fetched picture file as the selected configuration's "drawImage.BMP", and
// writing downloaded bytes into a folder the user chose. Each step shows
// its tip and, when it changed a picture, emits sig_oledFileChange, which
// the main window answers by reloading the picture editor. The cloud side
// (loading, downloading, waiting, dialogs, download counts) stands in front
// of these steps.
//
// One QObject on the main thread: init() at start, or instance() there on
// first use; instance() on another thread never creates it. The current
// model and the selection are read from MouseConfigControl.

#include <QByteArray>
#include <QObject>
#include <QString>

class MouseOLEDControl : public QObject
{
    Q_OBJECT

public:
    // The file name of a stored picture.
    static inline const QString kPictureFileName = QStringLiteral("drawImage.BMP");
    // How long the controller's tips stay.
    static constexpr int kTipMilliseconds = 2000;
    // Numbered names tried for a save elsewhere: "<name> (1)" up to this.
    static constexpr int kMaxNumberedName = 999;

    static MouseOLEDControl *init();
    static MouseOLEDControl *instance();
    // Destroys the controller. Tests, between cases.
    static void resetInstance();

    ~MouseOLEDControl() override;

    // The picture folder of configuration n of the current model; creates
    // nothing.
    static QString pictureFolder(int configNumber);
    // The absolute path of the configuration's picture: the first file of
    // its folder (oldest first); empty when the folder holds none.
    QString getOLEDPictureFile(int configNumber) const;
    // Removes the configuration's picture folder with its content. False
    // when it could not be removed.
    bool deleteOLEDPicture(int configNumber);

    // Stores a fetched picture file as the selected configuration's
    // "drawImage.BMP" and removes every other file of its folder. Refused,
    // with the tip "文件保存失败", when no configuration is selected, or the
    // file is empty or is no picture; a failed copy keeps the old picture.
    bool storePictureInSelectedConfig(const QString &pictureFile);
    // Writes downloaded picture bytes into the folder under the name that
    // ends the address (made safe, with a picture suffix); an existing file
    // is never replaced: the next free "<name> (k)" is taken. The written
    // path, or empty after the tip "文件写入失败". configName is for the log.
    QString savePictureToFolder(const QByteArray &bytes, const QString &folder,
                                const QString &fileUrl, const QString &configName);

    // The name a save elsewhere starts from: the last segment of the
    // address made safe, ending in its picture suffix (".BMP" when it has
    // none); "drawImage.BMP" when nothing usable remains.
    static QString localPictureName(const QString &fileUrl);

signals:
    void sig_oledFileChange();

private:
    MouseOLEDControl();
};
