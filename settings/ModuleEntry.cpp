// The module's entry routine, run by the shared library's load and unload hooks.
//
// Loading the library joins the framework's chain of extension modules, so that the host's
// framework finds the module's resources; unloading it leaves the chain. A load hook cannot
// make dlopen() fail, so a failed join is reported on standard error instead, and the
// library stays loaded without its resources in the chain.
#include <cstdio>

#include "fw/ModuleChain.h"
#include "resources/ModuleResources.h"

namespace {

// The module's extension-module record: filled at load, handed back at unload.
AFX_EXTENSION_MODULE QZUserSettingsDLL = {FALSE, nullptr, nullptr};

// Whether the process attach succeeded; only then is there anything to detach.
bool attached = false;

HINSTANCE moduleInstance()
{
    return const_cast<ModuleResources*>(&QZUserSettingsResources);
}

// Returns 1 when the module is ready for `reason`, 0 when it must not be used.
int DllMain(HINSTANCE hInstance, DWORD reason, void* /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(QZUserSettingsDLL, hInstance)) return 0;
        // The chain owns the link from here on; AfxTermExtensionModule deletes it.
        new CDynLinkLibrary(QZUserSettingsDLL);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(QZUserSettingsDLL);
    }
    return 1;
}

__attribute__((constructor)) void onLoad()
{
    attached = DllMain(moduleInstance(), DLL_PROCESS_ATTACH, nullptr) != 0;
    if (!attached)
        std::fputs("QZUserSettings: could not join the framework's module chain; its resources are unavailable\n",
                   stderr);
}

__attribute__((destructor)) void onUnload()
{
    if (attached) DllMain(moduleInstance(), DLL_PROCESS_DETACH, nullptr);
    attached = false;
}

}  // namespace
