// The catcher's meta-object lives in this file's translation unit.
#include "UrlCatcher.h"
