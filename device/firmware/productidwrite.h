#pragma once

// The product id a mouse of the K516 line gets back after the firmware
// burner has run. The burner leaves every mouse under one product id; the
// program then writes the chosen model's own id into it over HID: on the
// last present interface of the maker's vendor id with that product id,
// top-level usage 1 on usage page 0xFF01, first a feature report (as long
// as the interface's feature reports: 0, 0x14, 0x01, then zeros), then one
// 33-byte output report (0, the id's low byte, its high byte, then zeros).
//
// Everything here but writeProductId is pure. writeProductId does blocking
// HID calls: device thread only (DCDataHandle::slot_WriteProductId).

#include <QByteArray>
#include <QtGlobal>

namespace KHID {
struct KHidDetail;
}

namespace ProductIdWrite {

inline constexpr quint16 kTargetUsage = 1;
inline constexpr quint16 kTargetUsagePage = 0xFF01;
inline constexpr int kOutputReportLength = 33;

// The product id the burner leaves a mouse with (the K81S's cable id).
quint16 burnedProductId();
// The id written for a chosen model: the cable id of the types 3 to 8, the
// K516C's cable id for any other type.
quint16 productIdForModel(int mouseType);

bool isTargetInterface(const KHID::KHidDetail &detail, quint16 vendorId);
// The feature report for an interface whose feature reports are that long
// (report id byte included); never shorter than the three bytes it sets.
QByteArray featureReport(int featureReportLength);
QByteArray outputReport(quint16 productId);

enum class Result {
    Written,       // both reports went out
    NoInterface,   // no matching interface present: nothing written
    OpenFailed,    // the interface could not be opened
    ReportsFailed, // one or both reports failed (the output follows a failed feature report)
};

// Finds the last matching interface and writes the id into it.
Result writeProductId(quint16 vendorId, quint16 productId);

} // namespace ProductIdWrite
