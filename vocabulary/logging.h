#pragma once

// One logging category per subsystem; the names are shared by every folder,
// so they sit at the bottom of the folder order with the vocabulary. Code logs through the category of its
// folder: qCDebug(lcDevice) << ...; a failure is logged once, as a warning
// with the value that failed, by the code that knows that value. Nothing is
// written to standard output. The trace lines of common/trace.h keep the
// default category.
//
//   tessel.device  device/ (but the HID layer), the managers and drivers
//   tessel.hid     device/hid/: the HID backend, KHID, identifier texts
//   tessel.config  config/, vocabulary/ and common/: the configuration store
//                  and the shared helpers
//   tessel.cloud   cloud/: requests and the analytics client; no line of it
//                  holds a password, a verification code or the login token
//   tessel.ui      widgets/, pages/, shell/, and the hooks from core to the UI

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)
Q_DECLARE_LOGGING_CATEGORY(lcHid)
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
Q_DECLARE_LOGGING_CATEGORY(lcCloud)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
