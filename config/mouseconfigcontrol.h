#pragma once

// The keeper of a model's configurations on disk. For the model in use it
// creates configurations from the model's template, names, renames and
// deletes them, finds them by name or id, remembers the selected one in the
// model's "MouseSetting.ini" and announces a selection; it repairs
// configuration files that lack a name and makes sure the default macro
// folder exists.
//
// A configuration is the file Config<id>.json (id 1 to 998) in the model's
// AFile/ConfigJsonFile folder; its name is the file's top-level "configName".
// The configuration named "默认配置" is the model's default one.
//
// The session. The controller owns the open mouse's session: the mouse type
// and the selected configuration (config/mousesession.h). Both change only
// through changeSession(), which brings every holder into line in one step
// under the session lock: the controller's own values, "selectConfigId" in
// the model's "MouseSetting.ini", and the copies of the registered holders
// (the device facade's selected id, which the facade passes on to its
// manager). setMouseType(), setSelectConfigId(), the selections, loading and
// deleting the selected configuration all go through it. Readers on any
// thread use getMouseType(), getSelectConfigId() or session() (both values
// of one step).
//
// Threads. The controller is one QObject that lives on the main thread; the
// user-interface thread and the device thread both use it. init() creates it
// at start, before any worker thread runs. instance() on the main thread
// creates it when missing; on any other thread it never creates it: before
// init() it logs and returns nullptr. The mouse type, product id, log-in flag
// and selected id are atomic; compound steps that read and write them run
// under the session lock; "MouseSetting.ini" is reached under a mutex and
// its path lock; every change of a configuration file is one locked update.
// Lock order: session lock, then the settings mutex, then path locks.
// sig_selectConfigByModel is emitted on the thread that selected, outside
// the session lock; receivers connect with the automatic (or queued)
// connection type.
//
// Sharing and downloading configurations (mouseconfigcontrol_sharing.cpp):
// main thread only. The requests are reached through SharedCloudRequests
// (common/sharedcloudrequests.h), the dialogs through ShareDialogsCtl
// (common/sharedialogsctl.h); the share and download procedure is the one
// the macro and picture controllers share (config/sharedtransfer.h).
//
// The static path builders need no instance, create nothing and may be
// called from any thread.

#include "vocabulary/transfermodel.h"
#include "config/filehelpers.h"
#include "config/mousesession.h"
#include "config/paths.h"

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class SharedCloudRequests;
class SharedTransfer;

class MouseConfigControl : public QObject
{
    Q_OBJECT

public:
    // Sub-folder of the model folder that holds the configuration files.
    static inline const QString kConfigSubFolder = configSubFolder();
    // Name of the default configuration.
    static inline const QString kDefaultConfigName = QStringLiteral("默认配置");
    // Name of the default macro folder below ConfigFiles/MacroFiles.
    static inline const QString kDefaultMacroFolder = QStringLiteral("默认文件夹");
    // Configuration ids run from 1 to this.
    static constexpr int kMaxConfigId = 998;
    // At most this many "新配置<n>" names are handed out.
    static constexpr int kMaxNewConfigNumber = 199;
    // How long the controller's tips stay.
    static constexpr int kTipMilliseconds = 2000;

    // ---------------------------------------------------------------------
    // Instance
    // ---------------------------------------------------------------------

    // Creates the controller on the main thread (once; later calls return
    // it). Call at start, before the worker threads run. nullptr, with a
    // critical log line, when called on another thread.
    static MouseConfigControl *init();
    // The controller; see the class comment for the thread rule.
    static MouseConfigControl *instance();
    // Destroys the controller. For tests, between cases, on the main thread
    // while no other thread uses it.
    static void resetInstance();

    ~MouseConfigControl() override;

    // ---------------------------------------------------------------------
    // Plain state
    // ---------------------------------------------------------------------

    // Stores the type and reopens that model's settings file; the selection
    // becomes the one that file remembers (changeSession with the type only).
    void setMouseType(int mouseType);
    int getMouseType() const { return m_mouseType.load(); }

    void setMousePid(quint16 pid) { m_mousePid.store(pid); }
    quint16 getMousePid() const { return m_mousePid.load(); }

    void setLogin(bool loggedIn) { m_loggedIn.store(loggedIn); }
    bool isLogin() const { return m_loggedIn.load(); }

    // The selected id as stored in the controller (no file access).
    int getSelectConfigId() const { return m_selectConfigId.load(); }
    // "selectConfigId" of the model's settings file; -1 when absent.
    int getSelectConfigIdFromIni() const;
    // Stores the id and writes it to the settings file at once. False when
    // the file could not be written (the stored id is set anyway).
    bool setSelectConfigId(int id);

    // ---------------------------------------------------------------------
    // The session (see the class comment)
    // ---------------------------------------------------------------------

    // The one function that changes the mouse type and the selected
    // configuration. In one step under the session lock: stores the type
    // (reopening the model's settings file, with "init" written, when the
    // type changes or no id is given); stores the id, or without one the
    // id that model's settings file remembers (-1 for a number that names no
    // model); writes a given id as "selectConfigId" of that file; hands the
    // session to every registered holder. Any thread. False when the
    // settings file could not be written (the session changes anyway).
    bool changeSession(int mouseType, std::optional<int> configId = std::nullopt);
    // Type and selected id of the same step.
    MouseSession session() const;
    // Registers a holder of a copy of the session; it gets the current
    // session at once. A holder removes itself before it goes. Any thread.
    void addSessionHolder(MouseSessionHolder *holder);
    void removeSessionHolder(MouseSessionHolder *holder);

    // Opens the current model's "MouseSetting.ini" (the model folder is
    // created when missing) and writes "init" = true.
    void settingUpdataPath();
    // The current model's settings file path.
    QString settingsFilePath() const;

    // ---------------------------------------------------------------------
    // Selection
    // ---------------------------------------------------------------------

    // Selects configuration id (changeSession with the current type) and
    // emits sig_selectConfigByModel with the id and the file's name (empty
    // when the file is missing).
    void selectConfigById(int id, bool writeToMouse);
    // Selects the configuration stored in the settings file when it names an
    // existing, named configuration; otherwise rebuilds the default one when
    // fallbackToDefault is set, or does nothing.
    void selectConfigFromIni(bool fallbackToDefault, bool writeToMouse);
    // Rebuilds the default configuration from the template (its picture
    // folder emptied), announces the change and selects it with
    // writeToMouse set.
    void selectDefaultConfig();

    // ---------------------------------------------------------------------
    // Creation, renaming, deletion (current mouse type)
    // ---------------------------------------------------------------------

    // Creates "新配置<n>" with the smallest free n (1 to 199) from the
    // template, with tips. localId is -1 on failure.
    TransferModel addNewConfig();
    // Writes the template under the first free id with the given name.
    // shareType 1, configName = name, localId = the new id or -1 on failure
    // (template missing, no free id, file not written).
    TransferModel addConfigFromDefault(const QString &name, bool showTip);
    // Sets the configuration's name. False, and nothing written, when the
    // file is missing or holds no valid JSON object, or the write failed.
    // A renamed selected configuration is announced again (writeToMouse
    // false).
    bool renameConfig(int id, const QString &newName);
    // Removes Config<id>.json. The selected one is refused unless force is
    // set; when it is removed nothing is selected any more (id -1 in every
    // holder), so no later change is saved into a file that is gone. Its
    // picture folder is left alone.
    bool deleteConfigById(int id, bool force);
    // deleteConfigById of the configuration with that name; ids 0 and below
    // count as not found.
    bool deleteConfigByName(const QString &name, bool force);

    // ---------------------------------------------------------------------
    // Lookup helpers. Walks list the visible files of the folder, oldest
    // modification first (files of equal time by descending name); "the
    // first" means the first in that order.
    // ---------------------------------------------------------------------

    // Smallest n in 1..998 for which Config<n>.json is not a file; -1 when
    // every one exists.
    static int getFreeConfigId(int mouseType);
    // The number after "Config" of a base name: -1 when the name does not
    // contain "Config"; 0 when the text after its first six characters is
    // not a number.
    static int getConfigIdFromFileName(const QString &baseName);
    // Id of the first file whose non-empty name equals name; -1 when none.
    static int getConfigIdByName(const QString &name, int mouseType,
                                 const QString &subFolder = kConfigSubFolder);
    // "configName" of the file; empty when absent or the file is unreadable.
    static QString getConfigNameOfFile(const QString &path);
    // The name of Config<id>.json; empty when it is not a file.
    static QString getConfigNameById(int id, int mouseType,
                                     const QString &subFolder = kConfigSubFolder);
    // Names of every file of the folder in walk order, empty for nameless.
    static QStringList getConfigNameList(int mouseType);
    // Whether some file has exactly that name; false for an empty name.
    static bool configNameExists(const QString &name, int mouseType,
                                 const QString &subFolder = kConfigSubFolder);
    // Whether <model folder>/<subFolder>/<baseName>.json is a file.
    static bool configFileExists(int mouseType, const QString &baseName,
                                 const QString &subFolder = kConfigSubFolder);
    // False for a negative id, else configFileExists of "Config<id>".
    static bool configIdExists(int id, int mouseType,
                               const QString &subFolder = kConfigSubFolder);
    // The parsed file; empty when unreadable.
    static QJsonObject readConfigJsonObject(const QString &path);
    // Writes the object as Config<id>.json of AFile/ConfigJsonFile (whatever
    // subFolder says). False when the file could not be written.
    static bool writeConfigJsonObject(int id, const QJsonObject &object, int mouseType,
                                      const QString &subFolder = kConfigSubFolder);
    // Visits the files of <model folder>/<subFolder>, not recursive.
    static void foreachConfigFolderByType(int mouseType, const FileVisitor &visitor,
                                          const QString &subFolder = kConfigSubFolder);

    // ---------------------------------------------------------------------
    // Repair and start-up
    // ---------------------------------------------------------------------

    // Gives a configuration file without "configName" its base name as name;
    // a file that is not a valid JSON object is left untouched. The walk
    // always goes on.
    static void repairConfigFile(const QFileInfo &file, bool &keepGoing);
    // Repairs every configuration file of the type.
    static void foreachConfigFileOfType(int mouseType);
    // Start-up: creates the default macro folder and repairs the
    // configuration files of mouse types 0 to 12.
    static void checkLocalFiles();

    // ---------------------------------------------------------------------
    // Path builders
    // ---------------------------------------------------------------------

    // ConfigFiles/MouseFile/<model>, followed by "/" and subFolder when
    // subFolder is not empty. These builders give an empty path for a type
    // without a model folder (0, no model).
    static QString getModelFolderPath(int mouseType, const QString &subFolder = QString());

    // "Config<id>.json".
    static QString getConfigFileName(int configId);

    // The model folder with subFolder, then "/Config<id>.json". Callers pass
    // "AFile/ConfigJsonFile" as subFolder.
    static QString getConfigFilePathById(int configId, int mouseType, const QString &subFolder);

    // ConfigFiles/MouseFile/<model>/AFile/PictureFile, followed by "/" and
    // subFolder when subFolder is not empty.
    static QString getPictureFolderPath(int mouseType, const QString &subFolder = QString());

    // ConfigFiles/MacroFiles below the program folder, followed by "/" and
    // subFolder when subFolder is not empty.
    static QString getMacroFolderPath(const QString &subFolder = QString());

    // The model folder name of a mouse type; empty for 0 and unknown numbers.
    static QString getModelName(int mouseType);

    // The template of a model: <model folder>/OriginalFile/Config0.json.
    static QString getTemplateFilePath(int mouseType);

    // ---------------------------------------------------------------------
    // Sharing and downloading (main thread)
    // ---------------------------------------------------------------------

    // The share button of a local configuration: the default configuration
    // is refused (tip "不能分享默认配置"), then without a login only
    // sig_jumpToLogin is emitted; otherwise the share dialog opens with the
    // item (deviceName set to the current model).
    void shareConfig(TransferModel item);
    // The share dialog's confirmation (name, description and shareType set):
    // checks Config<localId>.json of the current model and uploads it; the
    // share request follows the upload's answer.
    void uploadConfigFile(const TransferModel &item);
    // Downloads a shared configuration. newName is empty, or the name the
    // user chose on a clash. The checked name (newName, else configName) must
    // not be taken: else the tip "文件已经存在" and nothing is sent. The body
    // must be one JSON object; it is stored under the first free id (taken
    // and written under the folder's lock) carrying the checked name, then
    // sig_configFileChange is emitted once and the download counted.
    void downloadSharedConfig(TransferModel item, const QString &newName);
    // downloadSharedConfig for a caller that asks for another name on a
    // clash: a taken name answers false with no tip and nothing sent; the
    // name is checked once (the store checks it again under the lock, from
    // the names already read).
    bool downloadSharedConfigUnlessNameTaken(const TransferModel &item, const QString &newName);
    // Tells the server an item was downloaded, through one process-wide
    // request; a count asked for while one is out is dropped (logged). The
    // answer is only logged ("增加成功" / "增加失败").
    static void addSharedDownloadCount(int shareId);

    // The dialogs of the centre's configuration lists, through the dialog
    // hook.
    void showShareConfigDialog(TransferModel item);
    void showSmartConfigInfoDialog(const TransferModel &item);
    void showTraditionConfigInfoDialog(const TransferModel &item);

signals:
    // Sharing needs a login: the main window offers it.
    void sig_jumpToLogin();
    // The set of configuration files of the model changed.
    void sig_configFileChange();
    // A configuration was selected: the record carries its id (localId) and
    // name (configName); writeToMouse asks the receiver to write it into the
    // mouse.
    void sig_selectConfigByModel(TransferModel model, bool writeToMouse);

private:
    MouseConfigControl();

    // One locked read-modify-write of a configuration file that must already
    // hold a valid JSON object: a missing or broken file is never replaced.
    static bool updateExistingConfigFile(const QString &path,
                                         const std::function<bool(QJsonObject &)> &change);

    void showTip(const QString &text, int type) const;

    SharedTransfer &transfer();
    void onDownloadConfigFinished(bool ok, const QString &message, const TransferModel &item,
                                  const QByteArray &data, const QString &newName);
    // Writes a downloaded configuration under the first free id; the id, or
    // -1 (no free id), -2 (name taken meanwhile), -3 (write failed).
    int storeDownloadedConfig(QJsonObject object, const QString &name);
    // Opens the current model's settings file; the caller holds the session
    // lock.
    void openSettingsFile();
    // "selectConfigId" of the open settings file, or the default.
    int readSelectionFromIni(int absent) const;
    bool writeSelectionToIni(int id);

    std::atomic<int> m_mouseType{0};
    std::atomic<int> m_selectConfigId{-1};
    std::atomic<quint16> m_mousePid{0};
    std::atomic<bool> m_loggedIn{false};

    // Held around every compound step on the session (changeSession and the
    // selections that call it); recursive, so a selection can hold it
    // across its own changeSession.
    mutable QRecursiveMutex m_sessionMutex;
    QList<MouseSessionHolder *> m_sessionHolders;
    // Guards the settings file path; held around every use of the file.
    mutable QMutex m_settingsMutex;
    QString m_settingsPath;

    // Main thread only; made on first use.
    std::unique_ptr<SharedTransfer> m_transfer;
    std::unique_ptr<SharedCloudRequests> m_countRequests;
};
