#pragma once

#include "common/windowstypes.h"
#include "config/keycodes.h"
#include "config/records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TranslateStructZemko;
class ZemkoUSBDriver;

// The manager of one model line: keeps the configuration of the current
// mouse, translates it into the line's device data, saves it in the
// configuration files and moves it through the line's driver. The device
// facade reaches every line only through this interface.
//
// Every operation has a default body: the ones that report a result return
// 1 (success) and do nothing else, the others do nothing; out arguments are
// left as the caller set them. Opening, the driver and the ids are the
// lines' own. A manager owns its driver and translator and deletes them with
// itself. Managers live on the device worker thread and are used only there;
// "profile" is the profile number the facade passes.
class USBDriverManger : public QObject
{
    Q_OBJECT

public:
    explicit USBDriverManger(QObject *parent = nullptr);
    ~USBDriverManger() override;

    // A new translator of the receiver-and-cable line for the mouse type (the
    // model table's translator of the type), or null for a type of another
    // line or no model. The caller owns the result.
    static TranslateStructZemko *createTranslatorByMouseType(int mouseType);

    // The UTF-16 text of a buffer of lengthInBytes bytes, up to the first NUL
    // within that length (an odd last byte is not part of any character).
    // Nothing beyond the given length is read.
    static QString wideBufferToString(const char16_t *buffer, int lengthInBytes);

    // The factory key table of the second brand's default profile: sixteen
    // four-byte device key records.
    static void fillDefaultButtonTable(KeyTable16 &table);

    // Rewrite configuration configNumber of the mouse type, stored in the old
    // format of the receiver-and-cable line (a 128-byte profile and fourteen
    // raw macros) or of the KR610 line (the 234-byte settings region and
    // sixteen device macros), in the current form: settings and macros under
    // their keys; the two old members go, every other member stays. One
    // locked update of the file; false when nothing was written
    // (device/oldfileconversion.cpp).
    static bool executeOldVerisionFileOfZemko(int mouseType, int configNumber);
    static bool executeOldVerisionFileOfMordai(int mouseType, int configNumber);

signals:
    // A button holds (or no longer holds) its factory function.
    void sig_CurrentButtonIsOriginalButton(bool state, int button);
    // A change was refused because no button would keep the left-button
    // function; the number is the warning to show.
    void sig_WarningOnlyLeftButton(int warningNumber);
    // Result of a firmware update run by the manager.
    void sig_ZemkoMouseUpdateResult(bool result);
    // The value a button assignment really got.
    void sig_TrueMouseValue(int currentButton, int changeType, int trueValue, int modifyValue);

public slots:
    // Takes the driver; the manager owns it from now on.
    virtual void SetUSBDriver(ZemkoUSBDriver *driver) = 0;
    // Opens the mouse through the driver; success flag.
    virtual bool OpenDevice() = 0;
    virtual void CloseDevice();
    // The ids the driver looks for.
    virtual void SetVidPid(USHORT productId, USHORT vendorId) = 0;

    virtual bool SetCurrentProfile(int profile);
    virtual bool GetCurrentProfile(int &profile);
    // Report-rate index 0 to 3 (125, 250, 500, 1000 Hz).
    virtual bool GetReportRate(int &index, int profile);
    virtual bool SetReportRate(int index, int profile);
    virtual bool GetSilentHeight(int &value, int profile);
    virtual bool SetSilentHeight(int value, int profile);
    virtual bool GetCPIStageMatrix(QList<DWORD> &values, QList<BOOL> &enables);
    virtual bool SetCPIListValue(const QList<DWORD> &values, const QList<BOOL> &enables,
                                 int profile);
    // The recoil point.
    virtual bool GetWorkByte(quint8 &value, int profile);
    virtual bool SetWorkByte(quint8 value, int profile);
    virtual bool WriteLightSettings(const LightColorParam &light, int profile);
    virtual bool GetLightParameter(LightColorParam &light, int profile);
    // One light zone: the wheel zone when wheel is true, else the logo zone.
    virtual bool SetMouseColor(bool wheel, COLORREF colour, int profile);
    virtual bool SetMouseLightMode(bool wheel, int mode, int profile);
    virtual bool SetMouseContinueLightDegree(bool wheel, int brightness, int profile);
    virtual bool SetMouseBreathSpeed(bool wheel, int speed, int profile);
    // One button assignment: key or function code, modifier bits (1 Ctrl,
    // 2 Shift, 4 Alt, 8 Win) and change type.
    virtual bool ChangeButtonToKey(int button, int keyCode, int modifiers, int changeType,
                                   int profile);
    virtual bool WriteSingleMacro(int button, const QString &macroPath);
    virtual bool WriteListMacro(const QStringList &macroPaths);
    // Assigns a macro to a button; the use of the two values is the line's.
    virtual bool SetChangeButtonToMacro(int button, int value, int extra);
    virtual bool writeImageToMouse(int mouseType, const QString &configNumber, int pictureIndex,
                                   int profile);
    virtual bool readImageFromMouse(int mouseType, const QString &configNumber, int pictureIndex);
    virtual bool SetExtraSettings(const QList<DWORD> &words);
    virtual bool GetExtraSettings(QList<DWORD> &words, int profile);
    // Product id of the mouse paired with the receiver; 0 when unknown.
    virtual bool GetMousePid(int &productId);
    // Screen mode 0 off, 1 CPI, 2 APM, 3 picture.
    virtual bool SetOLEDScreenParameter(int mode);
    virtual bool SetOLEDScreenLightIntensity(int brightness);
    // The facade passes the model folder name.
    virtual void SetConnectionText(const QString &text);
    // True when the mouse equals the selected stored configuration.
    virtual bool CompareFileAndMouse();
    virtual bool ReadAllFromMouse();
    virtual bool WriteAllToMouse();
    virtual bool GetFwVersion(DWORD &version);
    virtual bool SetConfigureNumber(int number);
    virtual bool LoadConfigFileByNumber(int number);
    virtual void SaveConfigFileByConfigureNumber(int number);
    // Translates the record and writes it; by default the same as writing
    // everything.
    virtual bool WriteRecordToMouse();
    // Battery level in percent.
    virtual bool GetBatteryPower(int &level);
    virtual void TurnOldTxtFileToNewJsonFile();
    virtual void SaveToOldTxtFile();
    virtual void RemoveOldTxtFile();
    virtual int getOLEDScreenLightIntensity();
    virtual int GetOLEDScreenParameter();
    // Number of failed transfers counted by the manager.
    virtual int GetFailureCount();

public:
    // Refusals. A request the line has no form for (a change type it cannot
    // encode, a key it cannot press, a macro that does not fit, values out of
    // range) is refused before anything is sent: the manager logs why, marks
    // the refusal and reports failure, and neither the mouse, the record nor
    // the files changed. The facade clears the mark before each request and
    // reads it after a failure, so that a refusal is never shown as a failed
    // transfer.
    void clearRefusal() { m_refused = false; }
    bool wasRefused() const { return m_refused; }

protected:
    // Marks the request in hand as refused; returns false, its result.
    bool refuse()
    {
        m_refused = true;
        return false;
    }

private:
    bool m_refused = false;
};
