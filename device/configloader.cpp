#include "device/configloader.h"

#include "vocabulary/logging.h"

#include "config/jsonhandle.h"
#include "device/oldfileconversion.h"
#include "device/recordconversion.h"

#include <QDebug>

namespace {

constexpr int kTemplateNumber = 0;
constexpr int kNoModel = 0;

} // namespace

MouseCommonStruct loadMouseCommonStructByNumber(int mouseType, int configNumber)
{
    executeOldVersionFile(mouseType, configNumber);
    MouseCommonStruct record = JsonHandle::getMouseCommonStructFromConfigFile(mouseType, configNumber);
    if (record.mouseType != kNoModel && record.mouseType != mouseType) {
        convertRecordToMouseType(record, mouseType);
        record.mouseType = quint8(mouseType);
        // The template is read-only: it is converted in memory only. A failed
        // write is logged, with its path, by the writer.
        if (configNumber > kTemplateNumber)
            JsonHandle::createDefaultConfigFile(record, mouseType, configNumber);
    }
    record.mouseType = quint8(mouseType);
    return record;
}
