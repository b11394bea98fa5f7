#include "YoruneDomain/Settings/Settings.h"
