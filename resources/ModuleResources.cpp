// The QZUserSettings module's string table and version block.
#include "resources/ModuleResources.h"

namespace {

const ResourceString strings[] = {
    // "ZOVOD－产品数据管理系统": the application title, language Chinese (PRC).
    {AFX_IDS_APP_TITLE, "ZOVOD\xA3\xAD\xB2\xFA\xC6\xB7\xCA\xFD\xBE\xDD\xB9\xDC\xC0\xED\xCF\xB5\xCD\xB3"},
};

const VersionInfo version = {
    // File and product version: the project's, given by the build.
    {QZ_VERSION_MAJOR, QZ_VERSION_MINOR, QZ_VERSION_PATCH, QZ_VERSION_TWEAK},
    {QZ_VERSION_MAJOR, QZ_VERSION_MINOR, QZ_VERSION_PATCH, QZ_VERSION_TWEAK},
    "QZUserSettings DLL",
    "QZUserSettings",
    "QZUserSettings.DLL",
    "QZUserSettings Dynamic Link Library",
};

}  // namespace

const ModuleResources QZUserSettingsResources = {
    "QZUserSettings",
    strings,
    static_cast<int>(sizeof strings / sizeof strings[0]),
    &version,
};
