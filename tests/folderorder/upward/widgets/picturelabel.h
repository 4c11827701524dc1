#pragma once
// A kit header that reaches up into a page.
#include "cloud/picturecache.h"
#include "pages/lightpage.h"
#include <QLabel>
