#pragma once
// A page that reaches up into the main window.
#include "widgets/picturelabel.h"
#include "shell/mainwindow.h"
