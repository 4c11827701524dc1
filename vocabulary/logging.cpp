/*
 * Defines the five logging categories the header declares, one per subsystem.
 */
#include "vocabulary/logging.h"

Q_LOGGING_CATEGORY(lcDevice, "tessel.device")
Q_LOGGING_CATEGORY(lcHid, "tessel.hid")
Q_LOGGING_CATEGORY(lcConfig, "tessel.config")
Q_LOGGING_CATEGORY(lcCloud, "tessel.cloud")
Q_LOGGING_CATEGORY(lcUi, "tessel.ui")
