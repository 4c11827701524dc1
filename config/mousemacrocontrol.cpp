#include "config/mousemacrocontrol.h"

#include "common/mainthreadinstance.h"
#include "config/coremetatypes.h"
#include "config/macronames.h"
#include "config/mouseconfigcontrol.h"

#include "vocabulary/logging.h"

#include <QDebug>

namespace {

using MacroControlInstance = MainThreadInstance<MouseMacroControl>;

} // namespace

MouseMacroControl *MouseMacroControl::init()
{
    return MacroControlInstance::init("MouseMacroControl", [] { return new MouseMacroControl; });
}

MouseMacroControl *MouseMacroControl::instance()
{
    return MacroControlInstance::instance("MouseMacroControl",
                                          [] { return new MouseMacroControl; });
}

void MouseMacroControl::resetInstance()
{
    MacroControlInstance::reset();
}

MouseMacroControl::MouseMacroControl()
{
    qCDebug(lcConfig) << "+MouseMacroControl";
    registerCoreMetaTypes();
}

MouseMacroControl::~MouseMacroControl()
{
    qCDebug(lcConfig) << "-MouseMacroControl";
}

QString MouseMacroControl::getMacroNameOfFile(const QString &path)
{
    return readMacroName(path);
}

TransferModel MouseMacroControl::macroShareItem(const QString &path)
{
    TransferModel item;
    int mouseType = 0;
    if (MouseConfigControl *control = MouseConfigControl::instance())
        mouseType = control->getMouseType();
    item.deviceName = MouseConfigControl::getModelName(mouseType);
    item.shareType = ShareTypeMacro;
    item.configName = getMacroNameOfFile(path);
    item.localFileUrl = path;
    return item;
}

void MouseMacroControl::shareMacroFile(const QString &path)
{
    showShareMacroDialog(macroShareItem(path));
}

void MouseMacroControl::showShareMacroDialog(const TransferModel &item)
{
    qCDebug(lcConfig).noquote() << "showShareMacroDialog" << item.toString();
    emit sig_shareRequested(item);
}
