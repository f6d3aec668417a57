// The QZUserSettings module's string table and version block.
#include "resources/ModuleResources.h"

namespace {

const ResourceString strings[] = {
    // "ZOVOD－产品数据管理系统": the application title, language Chinese (PRC).
    {AFX_IDS_APP_TITLE, "ZOVOD\xA3\xAD\xB2\xFA\xC6\xB7\xCA\xFD\xBE\xDD\xB9\xDC\xC0\xED\xCF\xB5\xCD\xB3"},
};

const VersionInfo version = {
    {1, 0, 0, 1},     {1, 0, 0, 1},         "QZUserSettings DLL",
    "QZUserSettings", "QZUserSettings.DLL", "QZUserSettings Dynamic Link Library",
};

}  // namespace

const ModuleResources QZUserSettingsResources = {
    "QZUserSettings",
    strings,
    static_cast<int>(sizeof strings / sizeof strings[0]),
    &version,
};
