#pragma once

// A receiver-and-cable mouse with its receiver on the in-memory bus and the
// device worker on its thread, on a fake clock, over a fresh data root with
// the templates installed. Shared by the facade tests of the line.

#include "facaderig.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "filetestutils.h"
#include "kr740double.h"
#include "recordingtips.h"
#include "testenvironment.h"
#include "testvalues.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/templates.h"
#include "vocabulary/mousetype.h"

#include <memory>

class Kr740FacadeFixture
{
public:
    static constexpr quint16 kVendor = FacadeRig::kVendor;

    // Fresh data root, controller and bus; no mouse yet.
    bool setUp()
    {
        if (!FacadeRig::prepareDataRoot())
            return false;
        tips = std::make_unique<RecordingTips>();
        bus = std::make_unique<FakeHidBus>();
        rig = std::make_unique<FacadeRig>(clock);
        return true;
    }

    void tearDown()
    {
        rig.reset();
        receiver.reset();
        mouse.reset();
        bus.reset();
        tips.reset();
        MouseConfigControl::resetInstance();
    }

    // A mouse of the type with its receiver, paired.
    Kr740MouseDouble &plug(int mouseType, quint32 firmware = 32)
    {
        type = mouseType;
        receiver.reset();
        mouse = std::make_unique<Kr740MouseDouble>(
            *bus, Kr740MouseDouble::Identity{kVendor, mouseType, firmware});
        receiver = std::make_unique<Kr740ReceiverDouble>(
            *bus, Kr740ReceiverDouble::Identity{kVendor, mouseType}, mouse.get());
        return *mouse;
    }

    void open(bool throughReceiver)
    {
        const quint16 pid = throughReceiver ? receiverProductIdOf(type) : cableProductIdOf(type);
        rig->run([pid](DCDataHandle &f) { f.slot_OpenDevice(pid, kVendor); });
    }

    int defaultConfigId() const
    {
        return MouseConfigControl::getConfigIdByName(MouseConfigControl::kDefaultConfigName, type);
    }

    // Opens the mouse and selects its default configuration; the events
    // are cleared.
    bool openWithDefaultSelected(bool throughReceiver)
    {
        open(throughReceiver);
        const int id = defaultConfigId();
        if (id <= 0 || !MouseConfigControl::instance()->setSelectConfigId(id))
            return false;
        FacadeRig::deliver();
        events().clear();
        mouse->clearRecords();
        receiver->clearRecords();
        return true;
    }

    QString configPath(int configId) const { return getConfigJsonFilePath(type, configId); }
    QByteArray configBytes(int configId) const { return FileTest::readBytes(configPath(configId)); }
    MouseCommonStruct configRecord(int configId) const
    {
        return JsonHandle::getMouseCommonStructFromConfigFile(type, configId);
    }

    QStringList &events() { return rig->log.events; }

    QString folder() const { return getMouseTypeFolderName(type); }
    QString opened(bool throughReceiver) const
    {
        return QStringLiteral("usage 打开设备成功|") + (throughReceiver ? "无线" : "有线") + folder();
    }
    QString result(bool ok, bool throughReceiver) const
    {
        return QStringLiteral("result %1 %2 %3")
            .arg(ok ? 1 : 0)
            .arg(type)
            .arg(throughReceiver ? 1 : 0);
    }

    int type = 0;
    FakeDeviceClock clock;
    std::unique_ptr<RecordingTips> tips;
    std::unique_ptr<FakeHidBus> bus;
    std::unique_ptr<Kr740MouseDouble> mouse;
    std::unique_ptr<Kr740ReceiverDouble> receiver;
    std::unique_ptr<FacadeRig> rig;
};
