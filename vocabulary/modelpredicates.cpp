/*
 * Answers model questions from the model table. Each predicate finds the row of a mouse type
 * through modelOrNone and compares its line, family or a capability column, or checks the type
 * against a short explicit list. An unknown type gets the no-model row, so it belongs to no line
 * or family and has no light zones, screen or firmware minimum.
 */
#include "vocabulary/modelpredicates.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/modeltable.h"

#include <algorithm>
#include <initializer_list>

namespace {

bool isOneOf(int mouseType, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), mouseType) != types.end();
}

// The None check matters: an unknown type's row has line None, so without it, asking for None
// would be true for every number outside the table.
bool isOfLine(int mouseType, ModelLine line)
{
    return line != ModelLine::None && modelOrNone(mouseType).line == line;
}

// The same guard applies to the family column, whose unknown value is also None.
bool isOfFamily(int mouseType, ModelFamily family)
{
    return family != ModelFamily::None && modelOrNone(mouseType).capabilities.family == family;
}

const ModelCapabilities &capabilitiesOf(int mouseType)
{
    return modelOrNone(mouseType).capabilities;
}

} // namespace

bool isK516C(int mouseType) { return isOfFamily(mouseType, ModelFamily::K516C); }
bool isK516CModel(int mouseType) { return isK516C(mouseType); }
bool isNotK516C(int mouseType) { return !isK516C(mouseType); }
bool isK516Line(int mouseType) { return isOfLine(mouseType, ModelLine::K516); }
bool isK516LineButK516C(int mouseType) { return isK516Line(mouseType) && !isK516C(mouseType); }
bool isNotK516Line(int mouseType) { return !isK516Line(mouseType); }
bool isK516LineOrKR830Family(int mouseType) { return isK516Line(mouseType) || isKR830Family(mouseType); }
bool isK516LineOrKR740Line(int mouseType) { return isK516Line(mouseType) || isKR740Line(mouseType); }

bool isK516LineButK516COrKR160Family(int mouseType)
{
    return isK516LineButK516C(mouseType) || isKR160Family(mouseType);
}

bool isNotK516OrKR610Line(int mouseType) { return !isK516Line(mouseType) && !isKR610Line(mouseType); }
bool isKR610Line(int mouseType) { return isOfLine(mouseType, ModelLine::KR610); }
bool isKR610LineOrKR740(int mouseType) { return isKR610Line(mouseType) || mouseType == KR740; }
bool isKR610(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR610); }
// The models with a screen.
bool isKR610KR740OrKR740Q(int mouseType) { return hasScreen(mouseType); }
bool isKR610KR740OrKR830S(int mouseType) { return isOneOf(mouseType, {KR610, KR740, KR830S}); }

bool isKR610KR740KR420SOrKR830S(int mouseType)
{
    return isOneOf(mouseType, {KR610, KR740, KR420S, KR830S});
}

bool isKR420(int mouseType) { return mouseType == KR420; }
bool isKR420S(int mouseType) { return mouseType == KR420S; }
bool isKR420Family(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR420); }
bool isKR420OrKR830(int mouseType) { return isOneOf(mouseType, {KR420, KR830}); }
bool isKR830(int mouseType) { return mouseType == KR830; }
bool isKR830Family(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR830); }
bool isKR740Line(int mouseType) { return isOfLine(mouseType, ModelLine::KR740); }
bool isKR740Family(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR740); }
// The receiver-and-cable models with a screen.
bool isKR740OrKR740Q(int mouseType) { return isKR740Line(mouseType) && hasScreen(mouseType); }
bool isKR160(int mouseType) { return mouseType == KR160; }
bool isKR160Family(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR160); }
bool isKR64OrK420(int mouseType) { return isOfFamily(mouseType, ModelFamily::KR64); }

// An unknown type reads the no-model row, which is not supported.
bool isSupportedModel(int mouseType) { return modelOrNone(mouseType).supported; }

// A type with no row reads the no-model row: 0 zones, no screen and a 0 x 0 size.
int lightZoneCount(int mouseType) { return capabilitiesOf(mouseType).lightZones; }
bool hasScreen(int mouseType) { return capabilitiesOf(mouseType).screen.exists(); }
int screenWidth(int mouseType) { return capabilitiesOf(mouseType).screen.width; }
int screenHeight(int mouseType) { return capabilitiesOf(mouseType).screen.height; }

bool isReceiverProductId(quint16 productId)
{
    // Boot ids and ids the table does not know have no match, so they give false.
    const std::optional<ProductIdMatch> match = lookUpProductId(productId);
    return match && match->throughReceiver;
}

bool isBatteryLevelExact(int mouseType, int firmwareVersion)
{
    // For example, the KR740 with firmware 31 gives false and with 32 gives true; every type other
    // than 11 and 19 gives false.
    return mouseType == KR740Q || (mouseType == KR740 && firmwareVersion >= 32);
}

quint32 oldestWorkingFirmware(int mouseType)
{
    if (isK516C(mouseType))
        return 0x206;
    // 0x110 applies only to types 3 to 6, since the KR64 (7) and K420 (8) are excluded here and
    // fall through to 0.
    if (isK516LineButK516C(mouseType) && mouseType != KR64 && mouseType != K420)
        return 0x110;
    return 0;
}

bool isFirmwareTooOld(int mouseType, quint32 version)
{
    // This is an unsigned comparison, so a minimum of 0 lets every version pass. A K81S at 0x10F
    // is too old, and at 0x110 it is not.
    return version < oldestWorkingFirmware(mouseType);
}
