#pragma once

// The screen pictures that belong to configurations: one picture folder per
// configuration number and model (AFile/PictureFile/<n> below the model
// folder), whose first file in walk order is the configuration's picture.
// This controller looks pictures up, removes a deleted configuration's
// folder, and offers the two file steps of a shared picture: storing a
// fetched picture file as the selected configuration's "drawImage.BMP", and
// writing downloaded bytes into a folder the user chose. Each step shows
// its tip and, when it changed a picture, emits sig_oledFileChange, which
// the main window answers by reloading the picture editor. In front of them
// stands the cloud side: sharing a configuration's picture (the procedure of
// config/sharedtransfer.h, without a login test or usage events), fetching a
// shared picture through the picture cache and waiting for it, downloading
// one for a save elsewhere, the dialogs (through ShareDialogsCtl) and the
// download counts.
//
// One QObject on the main thread: init() at start, or instance() there on
// first use; instance() on another thread never creates it. The current
// model and the selection are read from MouseConfigControl.

#include "vocabulary/transfermodel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class SharedTransfer;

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

    // --- The cloud side (main thread) ---

    // Opens the share dialog for the picture of configuration localId (the
    // KR740's own dialog for that model), with localFileUrl and deviceName
    // filled in. No login test.
    void shareOLEDPicture(TransferModel item);
    // The share dialog's confirmation: checks localFileUrl and uploads it;
    // the share request follows the upload's answer.
    void uploadOLEDFile(const TransferModel &item);
    // Fetches the picture at fileUrl through the picture cache, waiting in a
    // local event loop for at most pictureWaitMs(), and stores it in the
    // selected configuration; then counts the download. A picture whose MD5
    // differs from the item's fileMd5 is not stored (and leaves the cache).
    // A call while an earlier one still waits is refused. Failures show
    // "文件保存失败" and keep the old picture. True when stored.
    bool saveSharedOLEDToCurrentConfig(const TransferModel &item);
    // Downloads the picture and writes it into the folder
    // (savePictureToFolder); then counts the download. A failed download
    // shows "下载失败".
    void saveAsSharedOLED(const TransferModel &item, const QString &folder);
    // The preview of a shared picture: the KR740's own dialog for an item
    // made for it (model names compare without regard to case).
    void showOLEDPreviewDialog(const TransferModel &item);

    // The time limit of the picture wait.
    static constexpr int kDefaultPictureWaitMs = 60000;
    int pictureWaitMs() const { return m_pictureWaitMs; }
    void setPictureWaitMs(int milliseconds) { m_pictureWaitMs = milliseconds; }
    // The wait ends this long after the answer came.
    static constexpr int kAnswerSettleMs = 50;

signals:
    void sig_oledFileChange();

private:
    MouseOLEDControl();
    SharedTransfer &transfer();
    // The local file of the picture, or empty after the failure was logged.
    QString waitForPicture(const TransferModel &item);

    std::unique_ptr<SharedTransfer> m_transfer;
    bool m_waitingForPicture = false;
    int m_pictureWaitMs = kDefaultPictureWaitMs;
};
