#pragma once
// A cloud header that reaches up into the widget kit and into Qt Widgets.
#include "device/facade.h"
#include "widgets/picturelabel.h"
#include <QObject>
#include <QLabel>
