// The chain of extension modules, newest first.
//
// Each link is a CDynLinkLibrary whose m_hResource is the module's ModuleResources table. One
// lock guards the chain; lookups return pointers into a module's own tables, which stay valid
// while that module is loaded.
#include "fw/ModuleChain.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Constant-initialised and trivially destroyed, so modules may load and unload at any time,
// also while the process starts and ends.
constinit std::mutex chainLock;
constinit CDynLinkLibrary* chainHead = nullptr;

const ModuleResources* resourcesOf(const CDynLinkLibrary* link)
{
    return static_cast<const ModuleResources*>(link->m_hResource);
}

// Unlinks `link` if it is in the chain; the caller holds the lock.
void unlinkLocked(CDynLinkLibrary* link)
{
    for (CDynLinkLibrary** at = &chainHead; *at != nullptr; at = &(*at)->m_pNextDLL) {
        if (*at == link) {
            *at = link->m_pNextDLL;
            link->m_pNextDLL = nullptr;
            return;
        }
    }
}

// Unlinks every link of the module hModule (of every module when hModule is null) and
// returns them; the caller holds the lock.
std::vector<CDynLinkLibrary*> takeLinksLocked(HINSTANCE hModule)
{
    std::vector<CDynLinkLibrary*> taken;
    for (CDynLinkLibrary** at = &chainHead; *at != nullptr;) {
        CDynLinkLibrary* link = *at;
        if (hModule == nullptr || link->m_hModule == hModule) {
            *at = link->m_pNextDLL;
            link->m_pNextDLL = nullptr;
            taken.push_back(link);
        } else {
            at = &link->m_pNextDLL;
        }
    }
    return taken;
}

const ModuleResources* findModuleLocked(const char* moduleName)
{
    if (moduleName == nullptr) return nullptr;
    for (const CDynLinkLibrary* link = chainHead; link != nullptr; link = link->m_pNextDLL) {
        const ModuleResources* resources = resourcesOf(link);
        if (resources->moduleName != nullptr && std::strcmp(resources->moduleName, moduleName) == 0) return resources;
    }
    return nullptr;
}

}  // namespace

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr)
{
    if (!state.bInitialized || m_hResource == nullptr) return;  // nothing to look resources up in
    std::lock_guard lock(chainLock);
    m_pNextDLL = chainHead;
    chainHead = this;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard lock(chainLock);
    unlinkLocked(this);
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HINSTANCE hModule)
{
    if (hModule == nullptr) return FALSE;
    if (state.bInitialized) return state.hModule == hModule ? TRUE : FALSE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized && !bAll) return;
    std::vector<CDynLinkLibrary*> taken;
    {
        std::lock_guard lock(chainLock);
        taken = takeLinksLocked(bAll ? nullptr : state.hModule);
    }
    // Already unlinked, so their destructors find nothing to unlink and other threads can
    // never reach them.
    for (CDynLinkLibrary* link : taken) delete link;
    state.bInitialized = FALSE;
}

const char* AfxFindStringResource(UINT id)
{
    std::lock_guard lock(chainLock);
    for (const CDynLinkLibrary* link = chainHead; link != nullptr; link = link->m_pNextDLL) {
        const ModuleResources* resources = resourcesOf(link);
        for (int i = 0; i < resources->stringCount; ++i)
            if (resources->strings[i].id == id) return resources->strings[i].text;
    }
    return nullptr;
}

const VersionInfo* AfxFindVersionResource(const char* moduleName)
{
    std::lock_guard lock(chainLock);
    const ModuleResources* resources = findModuleLocked(moduleName);
    return resources != nullptr ? resources->version : nullptr;
}

bool AfxIsModuleInChain(const char* moduleName)
{
    std::lock_guard lock(chainLock);
    return findModuleLocked(moduleName) != nullptr;
}
