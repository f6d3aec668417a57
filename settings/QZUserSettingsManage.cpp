#include "QZUserSettings/QZUserSettingsManage.h"

// The manager holds nothing: every operation gets what it needs within its call.
CQZUserSettingsManage::CQZUserSettingsManage() = default;

CQZUserSettingsManage::~CQZUserSettingsManage() = default;
