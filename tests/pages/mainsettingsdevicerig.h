#pragma once

// The main settings page wired to the real device worker on a thread of
// its own, as the main window wires it (connectMainSettingPageToDevice),
// with a mouse double on the in-memory HID bus: a K516-line, KR610-line or
// KR740-line mouse on its cable. An opened device brings the page to its
// model, and a selected configuration to the picture editor, as the main
// window does.

#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "kr610double.h"
#include "kr740double.h"
#include "mainsettingstestworld.h"

#include "common/windowstypes.h"

#include <QList>

#include <QThread>

#include <functional>
#include <memory>

class DCDataHandle;
class MainSettingWidget;

class MainSettingsDeviceRig
{
public:
    static constexpr quint16 kVendor = 0x1A2B;

    // Sets the maker's vendor id, starts the worker's thread and wires the
    // page.
    explicit MainSettingsDeviceRig(MainSettingWidget &page);
    ~MainSettingsDeviceRig();

    K516Double &plugK516(int mouseType);
    Kr610Double &plugKr610(int mouseType);
    Kr740MouseDouble &plugKr740(int mouseType);
    // Opens the plugged mouse and answers "keep the mouse's settings": they
    // become the selected default configuration, which fills the page and
    // which the picture editor shows.
    void openKeepingMouseSettings();
    // Runs the request on the worker's thread and delivers what it sent.
    void run(const std::function<void(DCDataHandle &)> &request);
    // Waits until the worker handled every request queued so far, then
    // delivers its answers to the page.
    void sync();

    int mouseType() const;
    int defaultConfigId() const;

    FakeHidBus bus;
    FakeDeviceClock clock;
    QThread thread;
    DCDataHandle *facade = nullptr;
    std::unique_ptr<K516Double> mouse;
    std::unique_ptr<Kr610Double> kr610;
    std::unique_ptr<Kr740MouseDouble> kr740;

private:
    MainSettingWidget &m_page;
    int m_mouseType = 0;
    quint16 m_productId = 0;
};

// What every test of the page on the device worker starts from: a fresh
// world, the page shown, and the rig on it. The test's init() and
// cleanup() call these.
struct MainSettingsDeviceStage
{
    void init();
    void cleanup();

    MainSettingsTestWorld world;
    std::unique_ptr<MainSettingWidget> page;
    std::unique_ptr<MainSettingsDeviceRig> rig;
};

// The CPI levels a configuration file holds: the values and the enabled
// flags of its seven levels.
struct CpiLevels
{
    QList<DWORD> values;
    QList<BOOL> flags;
};
CpiLevels fileCpiLevels(int mouseType, int configId);
