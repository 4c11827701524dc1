#pragma once

// Finding and opening a HID interface by an identifier text
// "VID_xxxx&PID_xxxx" (four hexadecimal digits each, any letter case), for
// the receiver-and-cable line's driver and the firmware update. An empty or
// malformed text matches no device.
//
// Framing of GetInputReport: the caller zeroes its buffer and puts the report
// id in byte 0 (0xBA for the mouse protocol). The request to the device
// carries that id in byte 0 followed by `length` zero bytes; on success the
// caller's buffer receives the answer without its id: byte 0 is the first
// payload byte (the command status of the mouse protocol) and the answer
// follows from byte 1. A shorter answer leaves the rest of the buffer zero.
// Output reports are written on the returned connection unchanged (report id
// in byte 0).

#include "device/hid/hidbackend.h"

#include <QString>

#include <memory>

// Opens the first present interface whose vendor and product id the text
// names and which has a collection of the usage page and usage (0 matches
// any of each). The two trailing arguments are reserved and must be 0.
// Null when no such interface can be opened.
std::unique_ptr<HidConnection> OpenHidDevice(quint16 usagePage, quint16 usage,
                                             const QString &identifier, int reserved1 = 0,
                                             int reserved2 = 0);

// Asks the device for the input report whose id is buffer[0] and fills the
// buffer (length bytes) as described above, waiting at most timeoutMs. False
// when the connection or the buffer is missing or the device gives no report
// in time; the buffer is then unchanged.
bool GetInputReport(HidConnection *connection, quint8 *buffer, int length, int timeoutMs);

// Whether an interface with the vendor and product id of the text is
// present. Opens nothing.
bool FindHidDevice(const QString &identifier);
