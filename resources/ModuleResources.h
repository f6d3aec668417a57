// The resources of the QZUserSettings module: its string table and version block, in the
// form the framework's module chain looks them up.
#pragma once

#include "fw/ModuleChain.h"

// The module's resource table. Its address is the module's instance handle.
extern const ModuleResources QZUserSettingsResources;
